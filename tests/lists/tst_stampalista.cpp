// Stampe > Spesa Menu prints the last list computed, as the window shows it:
// the menu with its type and covers (or several menus and their covers),
// the products by type, quantities, units, costs and totals; after a stop
// it prints no product.

#include "ArchivioListe.h"

#include "lists/CalcoloLista.h"
#include "printing/ComandiStampa.h"
#include "printing/ControlloReport.h"
#include "services/Globali.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace lists;

namespace {

// The text of a printed PDF, one string a line with blanks squeezed.
QStringList RighePdf(const QString& percorso)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), percorso, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    QStringList righe;
    for (const QString& r : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!r.trimmed().isEmpty())
            righe << r.simplified();
    return righe;
}

// The list's archive with the program folder holding the delivered
// shopping-list template.
class Ambiente : public ArchivioListe {
public:
    Ambiente()
    {
        QVERIFY(m_cartella.isValid());
        const QString programma = m_cartella.filePath(QStringLiteral("programma/"));
        QDir().mkpath(programma);
        QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/SpesaMenu.rpt"),
                    programma + QStringLiteral("SpesaMenu.rpt"));
        G().PercorsoProgramma = programma;
        G().DB = db();
        ControlloReport::Istanza().Azzera();
        ControlloReport::Istanza().setDestination(ControlloReport::File);
        ControlloReport::Istanza().FileDestinazione = m_cartella.filePath(QStringLiteral("lista.pdf"));

        inserisci(QStringLiteral("T_TipoMenu"), {{"Id_TipoMenu", "020"}, {"Descrizione", "Banchetti"}});
        pane = articolo(QStringLiteral("Pane"), {{"QtaPorzione", 100}, {"Prezzo", 3.0}});
        olio = articolo(QStringLiteral("Olio"), {{"QtaPorzione", 10}, {"Prezzo", 8.0}});
        uova = articolo(QStringLiteral("Uova"), {{"Id_Tipo", "140"}, {"Id_UnitaMisura", "040"},
                                                 {"Id_UnitaMisuraAcq", "050"}, {"QtaContenuta", 1},
                                                 {"PesoRiferimento", 1},
                                                 {"QtaPorzione", 1000}, {"Prezzo", 2.5}});
        pranzo = menu({{"Descrizione", "Pranzo"}, {"Id_TipoMenu", "020"}, {"Coperti", 10}},
                      {{"P", pane, 0, "1"}, {"P", uova, 2, "1"}});
        cena = menu({{"Descrizione", "Cena"}, {"Id_TipoMenu", "020"}, {"Coperti", 5}},
                    {{"P", olio, 0, "1"}, {"P", pane, 0, "1"}});
    }
    ~Ambiente()
    {
        ControlloReport::Istanza().Azzera();
        G().DB = dao::Database();
    }

    QStringList stampa()
    {
        QFile::remove(ControlloReport::Istanza().FileDestinazione);
        StampaSpesaMenu();
        return RighePdf(ControlloReport::Istanza().FileDestinazione);
    }

    qint64 pane = 0, olio = 0, uova = 0, pranzo = 0, cena = 0;

private:
    QTemporaryDir m_cartella;
};

} // namespace

class TestStampaLista : public QObject {
    Q_OBJECT

private slots:
    void unMenu()
    {
        Ambiente a;
        a.calcolaMenu(a.cena);
        const QStringList righe = a.stampa();
        QVERIFY2(righe.contains(QStringLiteral("Menu: Cena (Banchetti) Coperti: 5")), qPrintable(righe.join('\n')));
        QVERIFY(righe.contains(QStringLiteral("Latticini")));
        QVERIFY(righe.contains(QStringLiteral("Olio Formaggi 50 gr 0,400")));
        QVERIFY(righe.contains(QStringLiteral("Pane Formaggi 500 gr 1,500")));
        QVERIFY(righe.contains(QStringLiteral("Totale Latticini 1,90")));
        QVERIFY(righe.contains(QStringLiteral("2 prodotti Totale spesa 1,90")));
        QVERIFY(a.boxes.isEmpty());
    }

    // Several menus: their total covers; kilograms with three decimals,
    // packs whole (two packs of one kilogram, 2000 g).
    void piuMenu()
    {
        Ambiente a;
        a.calcolaPiu({a.pranzo, a.cena});
        const QStringList righe = a.stampa();
        QVERIFY2(righe.contains(QStringLiteral("Più menu Coperti totali: 15")), qPrintable(righe.join('\n')));
        QVERIFY(righe.contains(QStringLiteral("Pane Formaggi 1,500 Kg 4,500")));
        QVERIFY(righe.contains(QStringLiteral("Uova 2 Conf 5,000")));
        QVERIFY(righe.contains(QStringLiteral("3 prodotti Totale spesa 9,90")));
    }

    // Rows costing a fraction of a cent: the paper shows each row at the
    // list's three decimals, as the window does, so its totals are the sum
    // of the printed rows (three rows of 0,125 print 0,375 and total 0,38;
    // rows rounded to the cent would add to 0,39).
    void totaliDelleRighe()
    {
        Ambiente a;
        QList<ArchivioProva::Linea> linee;
        for (const char* nome : {"Sale", "Pepe", "Timo"})
            linee.append({QStringLiteral("P"), a.articolo(QLatin1String(nome), {{"QtaPorzione", 25}, {"Prezzo", 5.0}}), 1,
                          QStringLiteral("1")});
        const qint64 m = a.menu({{"Descrizione", "Spezie"}, {"Id_TipoMenu", "020"}, {"Coperti", 1}}, linee);
        const EsitoLista e = a.calcolaMenu(m);
        QCOMPARE(e.totale, QStringLiteral("0,38"));
        const QStringList righe = a.stampa();
        for (const char* nome : {"Sale", "Pepe", "Timo"})
            QVERIFY2(righe.contains(QStringLiteral("%1 Formaggi 25 gr 0,125").arg(QLatin1String(nome))),
                     qPrintable(righe.join('\n')));
        QVERIFY(righe.contains(QStringLiteral("Totale Latticini 0,38")));
        QVERIFY(righe.contains(QStringLiteral("3 prodotti Totale spesa 0,38")));
    }

    // After a stop the last list is gone: nothing to buy is printed.
    void dopoUnaSospensione()
    {
        Ambiente a;
        a.calcolaMenu(a.cena);
        a.calcolaMenu(4242);
        const QStringList righe = a.stampa();
        QVERIFY2(righe.contains(QStringLiteral("Nessun prodotto da acquistare")), qPrintable(righe.join('\n')));
        QVERIFY(righe.contains(QStringLiteral("0 prodotti Totale spesa 0,00")));
        QVERIFY(!righe.join('\n').contains(QStringLiteral("Olio")));
        QVERIFY(!righe.join('\n').contains(QStringLiteral("Menu:")));
    }

    // Eggs counted by the piece and bought in boxes, without the weight of
    // one nor the eggs a box holds: the list cannot say how many boxes nor
    // what they cost. Their row prints neither (never "0,000" and "0,00")
    // and says the cost is not worked out,
    // the totals leave it out and say so; bread, whose cost is known, is
    // the whole total.
    void costoIgnotoInBianco()
    {
        Ambiente a;
        const qint64 uova = a.articolo(QStringLiteral("Uova fresche"),
                                       {{"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"}, {"Prezzo", 3.0}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{uova, 5}});
        const qint64 m = a.menu({{"Descrizione", "Colazione"}, {"Id_TipoMenu", "020"}, {"Coperti", 50}},
                                {{"R", r, 0, "1"}, {"P", a.pane, 0, "1"}});
        const EsitoLista e = a.calcolaMenu(m);
        // 5 kg of bread at 3,00, said to leave the eggs out
        QCOMPARE(e.totale, QStringLiteral("<1191:15,00>"));
        const QStringList righe = a.stampa();
        const QString testo = righe.join('\n');
        QVERIFY2(righe.contains(QStringLiteral("Uova fresche Formaggi Conf non calcolato")), qPrintable(testo));
        // the type's total says it too
        QVERIFY2(righe.contains(QStringLiteral("Totale Latticini (esclusi i prodotti senza costo noto) 15,00")),
                 qPrintable(testo));
        QVERIFY(righe.contains(QStringLiteral("2 prodotti Totale spesa 15,00")));
        QVERIFY(righe.contains(QStringLiteral("I totali non comprendono i prodotti senza costo noto.")));

        // With every cost known, no such line.
        a.calcolaMenu(a.cena);
        QVERIFY(!a.stampa().join('\n').contains(QStringLiteral("senza costo")));
    }

    // A type whose only product has no known cost: its total is blank, never
    // "0,00" for what it left out, and says why.
    void totaleDiTipoSenzaCosti()
    {
        Ambiente a;
        const qint64 uova = a.articolo(QStringLiteral("Uova fresche"),
                                       {{"Id_Tipo", "020"}, {"Id_UnitaMisura", "040"}, {"Id_UnitaMisuraAcq", "050"},
                                        {"Prezzo", 3.0}});
        const qint64 r = a.ricetta({{"Porzioni", 10}}, {{uova, 5}});
        const qint64 m = a.menu({{"Descrizione", "Colazione"}, {"Id_TipoMenu", "020"}, {"Coperti", 50}},
                                {{"R", r, 0, "1"}, {"P", a.pane, 0, "1"}});
        a.calcolaMenu(m);
        const QStringList righe = a.stampa();
        const QString testo = righe.join('\n');
        QVERIFY2(righe.contains(QStringLiteral("Totale Verdure (esclusi i prodotti senza costo noto)")), qPrintable(testo));
        QVERIFY(!testo.contains(QStringLiteral("Totale Verdure 0,00")));
        QVERIFY(righe.contains(QStringLiteral("Totale Latticini 15,00")));
        QVERIFY(righe.contains(QStringLiteral("2 prodotti Totale spesa 15,00")));
    }
};

QTEST_MAIN(TestStampaLista)
#include "tst_stampalista.moc"
