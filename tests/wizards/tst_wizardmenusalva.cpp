// The menu wizard's save without the window: the rows written (header,
// sections, lines by course with their positions, Perc by menu type), the
// Italian numbers, the stored costs, the recipe/product twins refused and
// the failures rolled back.

#include "support/MotiviRicalcolo.h"
#include "ArchivioWizardMenuProva.h"

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "menus/RigheCarta.h"
#include "services/FiguraCalcolata.h"
#include "services/Riprova.h"
#include "support/Archivi.h"
#include "support/Guasti.h"
#include "wizards/SalvaWizardMenu.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>
#include <QScopeGuard>
#include <QTest>

using namespace wizards;

namespace {
// The header of a menu of that type, with every section and nothing chosen.
DatiWizardMenu Testata(const QString& tipo, const QString& doruVaze = QStringLiteral("30"))
{
    DatiWizardMenu d;
    d.descrizione = QStringLiteral("Pranzo di nozze");
    d.tipoScelto = true;
    d.tipo = tipo;
    d.grammatura = QStringLiteral("2");
    d.coperti = QStringLiteral("12");
    d.iva = QStringLiteral("10");
    d.doruVaze = doruVaze;
    d.etichettaCoperti = QStringLiteral(" Numero Coperti");
    d.etichettaIva = QStringLiteral(" Aliquota IVA");
    d.etichettaDoruVaze = QStringLiteral(" % Food cost");
    d.gruppi = CaricaListaGruppi();
    return d;
}

// The available item of course `corso` whose description is `descrizione`.
QString Voce(int corso, const QString& descrizione)
{
    for (const QString& e : CaricaListaCorso(corso))
        if (LeggiCandidato(e).descrizione == descrizione)
            return e;
    qFatal("no item %s", qPrintable(descrizione));
    return {};
}
} // namespace

class TstWizardMenuSalva : public QObject {
    Q_OBJECT
private slots:
    void soloTestata();
    void righePerTipo_data();
    void righePerTipo();
    void posizioniPerCorso();
    void caselleRifiutate_data();
    void caselleRifiutate();
    void prezziAllaCarta();
    void gemelliRifiutati_data();
    void gemelliRifiutati();
    void costiMemorizzati();
    void prodottoSenzaPrezzo();
    void menuNonCostabile_data();
    void menuNonCostabile();
    void chiaveDuplicata();
    void altroErrore();
    void fallimentoNelSalvataggio_data();
    void fallimentoNelSalvataggio();
};

void TstWizardMenuSalva::soloTestata()
{
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    const EsitoWizardMenu e = SalvaWizardMenu(Testata(QStringLiteral("020")));
    QVERIFY(e.salvato);
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 1);
    QCOMPARE(a.righe(QStringLiteral("SELECT Id_Menu, Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, "
                                    "AliquotaIVA, DoruVaze FROM Menu")),
             QStringList{QStringLiteral("%1|Pranzo di nozze|020|12|2|10|30").arg(e.id)});
    const QDateTime data = a.valore(QStringLiteral("Menu"), QStringLiteral("Data"), e.id).toDateTime();
    QVERIFY(qAbs(data.secsTo(QDateTime::currentDateTime())) < 120);
    const QStringList gruppi = a.righe(
        QStringLiteral("SELECT Id_Gruppo, Titolo, Posizione FROM Menu_Gruppi WHERE Id_Menu = ? ORDER BY Posizione"),
        {e.id});
    QCOMPARE(gruppi.size(), 15);
    QCOMPARE(gruppi.first(), QStringLiteral("G010|Aperitivi|1"));
    QCOMPARE(gruppi.last(), QStringLiteral("G150|Liquori|15"));
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette")), 0);
}

void TstWizardMenuSalva::righePerTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("doruVaze");
    QTest::addColumn<double>("percentuale");
    QTest::addColumn<bool>("conPerc");
    QTest::newRow("banchetto") << "020" << "30" << 30.0 << false;
    QTest::newRow("alla carta") << "010" << "30" << 30.0 << true;
    // The default percentage the forward move writes has its decimal comma.
    QTest::newRow("alla carta 32,5") << "010" << "32,5" << 32.5 << true;
    QTest::newRow("banchetto 32,5") << "020" << "32,5" << 32.5 << false;
    // a menu sold below its cost, as the menu window stores it
    QTest::newRow("banchetto 150") << "020" << "150" << 150.0 << false;
    QTest::newRow("alla carta 100,5") << "010" << "100,5" << 100.5 << true;
}

void TstWizardMenuSalva::righePerTipo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, doruVaze);
    QFETCH(double, percentuale);
    QFETCH(bool, conPerc);
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    DatiWizardMenu d = Testata(tipo, doruVaze);
    d.scelti[0] << Voce(0, QStringLiteral("Spritz della casa"));
    d.scelti[12] << Voce(12, QStringLiteral("Acqua minerale"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(e.salvato);
    QCOMPARE(a.numero(QStringLiteral("Menu"), QStringLiteral("DoruVaze"), e.id), percentuale);
    const QStringList righe = a.righe(
        QStringLiteral("SELECT Id_Gruppo, Tipo, Id_Ricetta, Descrizione, Porzioni_Coperti, GrammaturaUsata, Perc "
                       "FROM Menu_Ricette WHERE Id_Menu = ? ORDER BY Id_Gruppo"),
        {e.id});
    const QString perc = conPerc ? QString::number(percentuale) : QString();
    QCOMPARE(righe, (QStringList{QStringLiteral("G010|R|%1|Spritz della casa|12|2|%2").arg(a.spritz).arg(perc),
                                 QStringLiteral("G130|P|%1|Acqua minerale|12|2|%2").arg(a.acqua).arg(perc)}));
}

void TstWizardMenuSalva::posizioniPerCorso()
{
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[0] << Voce(0, QStringLiteral("Spritz della casa"));
    d.scelti[1] << Voce(1, QStringLiteral("Bruschetta"));
    // In the order chosen, not the list's.
    d.scelti[2] << Voce(2, QStringLiteral("Risotto")) << Voce(2, QStringLiteral("Lasagne"));
    d.scelti[7] << Voce(7, QStringLiteral("Asiago stagionato")) << Voce(7, QStringLiteral("Zuppa di formaggi"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(e.salvato);
    // Fifteen sections: every course numbers its lines from 16.
    QCOMPARE(a.righe(QStringLiteral("SELECT Id_Gruppo, Descrizione, Posizione FROM Menu_Ricette "
                                    "WHERE Id_Menu = ? ORDER BY Id_MenuRicetta"),
                     {e.id}),
             (QStringList{"G010|Spritz della casa|16", "G020|Bruschetta|16", "G030|Risotto|16",
                          "G030|Lasagne|17", "G080|Asiago stagionato|16", "G080|Zuppa di formaggi|17"}));
}

// What the boxes would refuse is refused by the save too, before anything
// is written, in the box's own words naming it.
void TstWizardMenuSalva::caselleRifiutate_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    const QString nonNumero = QStringLiteral("Il valore di «%1» non è un numero: scriverlo in cifre o lasciare vuota la casella.");
    const QString fuori = QStringLiteral("Il valore di «%1» è fuori dai limiti: scriverne uno da %2 a %3, o lasciare vuota la casella.");
    const QString coperti = QStringLiteral("Numero Coperti"), iva = QStringLiteral("Aliquota IVA"),
                  fc = QStringLiteral("% Food cost");
    QTest::newRow("negative covers") << "coperti" << "-5" << fuori.arg(coperti, "1", "999");
    QTest::newRow("covers with a decimal") << "coperti" << "1,5" << nonNumero.arg(coperti);
    QTest::newRow("covers over three digits") << "coperti" << "1000" << fuori.arg(coperti, "1", "999");
    QTest::newRow("no covers") << "coperti" << "" << "Manca un dato obbligatorio:\nNumero Coperti";
    QTest::newRow("zero covers") << "coperti" << "00" << fuori.arg(coperti, "1", "999");
    QTest::newRow("VAT with a point") << "iva" << "1.5" << nonNumero.arg(iva);
    QTest::newRow("VAT over 100") << "iva" << "101" << fuori.arg(iva, "0", "100");
    QTest::newRow("food cost with two commas") << "doruVaze" << "3,2,5" << nonNumero.arg(fc);
    QTest::newRow("food cost in exponent form") << "doruVaze" << "3e1" << nonNumero.arg(fc);
    QTest::newRow("food cost past the largest figure") << "doruVaze" << "1000000000"
                                                       << fuori.arg(fc, "0", "999.999.999");
}

void TstWizardMenuSalva::caselleRifiutate()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    DatiWizardMenu d = Testata(QStringLiteral("010"));
    d.scelti[1] << Voce(1, QStringLiteral("Bruschetta"));
    (casella == QLatin1String("coperti") ? d.coperti : casella == QLatin1String("iva") ? d.iva : d.doruVaze) = testo;
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(!e.salvato);
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.testo(0), messaggio);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu")), 0);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette")), 0);
}

// An à la carte menu stores each line's price: the recipe's à la carte
// serving (or the banquet one under banquet weights) and the product's
// portion, at the menu's percentage, with VAT.
void TstWizardMenuSalva::prezziAllaCarta()
{
    for (const QString& grammatura : {QStringLiteral("1"), QStringLiteral("2")}) {
        ArchivioWizardMenuProva a;
        BoxRegistrati box;
        DatiWizardMenu d = Testata(QStringLiteral("010"), QStringLiteral("25"));
        d.grammatura = grammatura;
        d.scelti[1] << Voce(1, QStringLiteral("Bruschetta"));
        d.scelti[11] << Voce(11, QStringLiteral("Barolo"));
        const EsitoWizardMenu e = SalvaWizardMenu(d);
        QVERIFY(e.salvato);
        QCOMPARE(box.conta(), 0);
        // At 25 % the price is four times the cost, to the cent, and VAT
        // 10 % on it, to the cent.
        auto prezzo = [](double costo) { return std::round(std::round(costo * 4 * 100) * 1.1) / 100; };
        const double ricetta = prezzo(CostoRicettaGrammatura(QString::number(a.bruschetta),
                                                             grammatura == QLatin1String("1") ? "C" : "B"));
        const double servizioVino = menus::CostoServizioRiga(QString::number(a.barolo), QStringLiteral("P"));
        QVERIFY(ricetta > 0);
        QVERIFY(servizioVino > 0);
        const QStringList righe = a.righe(QStringLiteral("SELECT Descrizione, Importo FROM Menu_Ricette "
                                                         "WHERE Id_Menu = ? ORDER BY Id_MenuRicetta"),
                                          {e.id});
        QCOMPARE(righe.size(), 2);
        QCOMPARE(righe[0].section(u'|', 0, 0), QStringLiteral("Bruschetta"));
        QCOMPARE(righe[0].section(u'|', 1).toDouble(), ricetta);
        QCOMPARE(righe[1].section(u'|', 0, 0), QStringLiteral("Barolo"));
        QCOMPARE(righe[1].section(u'|', 1).toDouble(), prezzo(servizioVino));
    }
}

// Each recipe and each product once: the same recipe chosen twice is
// refused, named, with nothing written; a recipe and a product that share a
// number are two lines, both stored.
void TstWizardMenuSalva::gemelliRifiutati_data()
{
    QTest::addColumn<QString>("prima");      // kind of the line on the first course page
    QTest::addColumn<QString>("seconda");    // kind of the line on the last
    QTest::addColumn<bool>("salvato");
    QTest::newRow("ricetta poi prodotto") << "R" << "P" << true;
    QTest::newRow("prodotto poi ricetta") << "P" << "R" << true;
    QTest::newRow("la stessa ricetta due volte") << "R" << "R" << false;
}

void TstWizardMenuSalva::gemelliRifiutati()
{
    QFETCH(QString, prima);
    QFETCH(QString, seconda);
    QFETCH(bool, salvato);
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    // A product that shares the recipe's id.
    a.db().Execute(QStringLiteral("UPDATE Prodotti SET Id_Prodotto = ? WHERE Id_Prodotto = ?"),
                   {a.spritz, a.grappa}, dao::dbFailOnError);
    DatiWizardMenu d = Testata(QStringLiteral("020"));
    const QString ricetta = Voce(0, QStringLiteral("Spritz della casa"));
    const QString prodotto = Voce(14, QStringLiteral("Grappa"));
    QCOMPARE(LeggiCandidato(prodotto).id, LeggiCandidato(ricetta).id);
    // the course order decides which is first
    d.scelti[0] << (prima == QLatin1String("R") ? ricetta : prodotto);
    d.scelti[14] << (seconda == QLatin1String("R") ? ricetta : prodotto);
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QCOMPARE(e.salvato, salvato);
    if (salvato) {
        QVERIFY2(box.conta() == 0, qPrintable(box.testo()));
        QCOMPARE(a.righe(QStringLiteral("SELECT Tipo, Id_Gruppo FROM Menu_Ricette WHERE Id_Ricetta = ? ORDER BY Tipo"),
                         {a.spritz}),
                 (QStringList{QStringLiteral("P|") + (prima == QLatin1String("P") ? "G010" : "G150"),
                              QStringLiteral("R|") + (prima == QLatin1String("R") ? "G010" : "G150")}));
        return;
    }
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.stile(), 48);
    QCOMPARE(box.testo(), G().TestiMessaggi[811] + QLatin1Char('\n') + QStringLiteral("Spritz della casa"));
    for (const char* t : {"Menu", "Menu_Gruppi", "Menu_Ricette"})
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0);
}

void TstWizardMenuSalva::costiMemorizzati()
{
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[0] << Voce(0, QStringLiteral("Spritz della casa"));
    d.scelti[12] << Voce(12, QStringLiteral("Acqua minerale"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(e.salvato);
    QCOMPARE(box.conta(), 0);
    const double coperto = a.campoMenu("CostoCoperto", e.id);
    const double menu = a.campoMenu("CostoMenu", e.id);
    QVERIFY(coperto > 0);
    // The engine's own figures.
    a.db().Execute(QStringLiteral("UPDATE Menu SET CostoCoperto = NULL, CostoMenu = NULL"), dao::dbFailOnError);
    RicalcolaMenu(a.db());
    QCOMPARE(a.campoMenu("CostoCoperto", e.id), coperto);
    QCOMPARE(a.campoMenu("CostoMenu", e.id), menu);
}

void TstWizardMenuSalva::prodottoSenzaPrezzo()
{
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = NULL WHERE Id_Prodotto = ?"), {a.acqua},
                   dao::dbFailOnError);
    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[12] << Voce(12, QStringLiteral("Acqua minerale"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    // A product without a price costs 0, as the menu editor costs it (and
    // names it when it opens the menu): the menu is stored with its costs
    // (it was stored without any, a box giving a bare error 13).
    QVERIFY(e.salvato);
    QCOMPARE(box.conta(), 0);
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {e.id}), 1);
    QCOMPARE(a.campoMenu("CostoCoperto", e.id), 0.0);
    QCOMPARE(a.campoMenu("CostoMenu", e.id), 0.0);
}

// An older banquet menu the engine cannot cost (a recipe it serves whose
// butter's purchase unit holds nothing, or whose row holds no quantity or
// one that is no number; no covers; a line without portions) is none of the
// new menu's business: the new menu is stored whole with its costs, the
// engine's own figures for it, and nothing is said; the older menu keeps
// its costs as they stood (the new menu was once stored without its costs,
// the box naming the older menu).
void TstWizardMenuSalva::menuNonCostabile_data()
{
    QTest::addColumn<QVariant>("contenuta");
    QTest::addColumn<QVariant>("quantita");
    QTest::addColumn<QVariant>("coperti");
    QTest::addColumn<QVariant>("porzioni");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("butter holding nothing")
        << QVariant(0) << QVariant(0.25) << QVariant(40) << QVariant(40)
        << QStringLiteral("<M:Pranzo di nozze Bianchi><C:Pasta frolla:Burro>");
    QTest::newRow("a row without quantity")
        << QVariant(0.5) << QVariant() << QVariant(40) << QVariant(40)
        << QStringLiteral("<M:Pranzo di nozze Bianchi><Q:Pasta frolla:Burro>");
    QTest::newRow("a row whose quantity is a text")
        << QVariant(0.5) << QVariant(QStringLiteral("tre etti")) << QVariant(40) << QVariant(40)
        << QStringLiteral("<M:Pranzo di nozze Bianchi><T:Pasta frolla:Burro>");
    QTest::newRow("no covers") << QVariant(0.5) << QVariant(0.25) << QVariant(0) << QVariant(40)
                               << QStringLiteral("<K:Pranzo di nozze Bianchi|Numero di coperti>");
    QTest::newRow("a line without portions")
        << QVariant(0.5) << QVariant(0.25) << QVariant(40) << QVariant()
        << QStringLiteral("<N:Pranzo di nozze Bianchi|Pasta frolla|Numero di porzioni>");
}

void TstWizardMenuSalva::menuNonCostabile()
{
    QFETCH(QVariant, contenuta);
    QFETCH(QVariant, quantita);
    QFETCH(QVariant, coperti);
    QFETCH(QVariant, porzioni);
    QFETCH(QString, motivo);
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    supporto::SegniMotiviRicalcolo();
    const bool testo = quantita.typeId() == QMetaType::QString;
    const qint64 burro = a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 4.5}, {"QtaContenuta", contenuta}});
    const qint64 frolla = a.ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 10}, {"PesoBanchetto", 80}},
                                    {{a.farina, 0.5}, {burro, testo ? QVariant(0.25) : quantita}});
    if (testo)
        // (written past the data layer, which refuses a text there itself)
        QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral("UPDATE Ingredienti SET Quantita = '%1' "
                                                              "WHERE Id_Prodotto = %2")
                                                   .arg(quantita.toString(), QString::number(burro))));
    const qint64 nozze = a.menu({{"Descrizione", "Pranzo di nozze Bianchi"}, {"Id_TipoMenu", "020"},
                                 {"Coperti", coperti}, {"CostoCoperto", 0.25}, {"CostoMenu", 10}},
                                {{"R", frolla, porzioni}});
    // the older menu is one the engine refuses, in these words
    try {
        RicalcolaMenu(a.db());
        QFAIL("the older menu was costed");
    } catch (const costing::RicalcoloFermato& f) {
        QCOMPARE(f.motivo(), motivo);
    }

    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[12] << Voce(12, QStringLiteral("Acqua minerale"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(e.salvato);
    QVERIFY2(box.conta() == 0, qPrintable(box.testo()));
    QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu = ?"), {e.id}), 1);
    const double coperto = a.campoMenu("CostoCoperto", e.id);
    const double menu = a.campoMenu("CostoMenu", e.id);
    QVERIFY(coperto > 0);
    QCOMPARE(a.campoMenu("CostoCoperto", nozze), 0.25);
    QCOMPARE(a.campoMenu("CostoMenu", nozze), 10.0);
    // the engine's own figures for the new menu, the older one out of the way
    a.db().Execute(QStringLiteral("DELETE FROM Menu_Ricette WHERE Id_Menu = ?"), {nozze}, dao::dbFailOnError);
    a.db().Execute(QStringLiteral("UPDATE Menu SET CostoCoperto = NULL, CostoMenu = NULL"), dao::dbFailOnError);
    RicalcolaMenu(a.db());
    QCOMPARE(a.campoMenu("CostoCoperto", e.id), coperto);
    QCOMPARE(a.campoMenu("CostoMenu", e.id), menu);
}

void TstWizardMenuSalva::chiaveDuplicata()
{
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    // An index that refuses two lines of one menu at one position.
    QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral(
        "CREATE UNIQUE INDEX \"Menu_Ricette.Prova\" ON \"Menu_Ricette\"(\"Id_Menu\", \"Posizione\")")));
    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[0] << Voce(0, QStringLiteral("Spritz della casa"));
    d.scelti[1] << Voce(1, QStringLiteral("Bruschetta"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(!e.salvato);
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.testo(), G().TestiMessaggi[19]);
    QCOMPARE(box.stile(), 48);
    for (const char* t : {"Menu", "Menu_Gruppi", "Menu_Ricette"})
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0);
}

void TstWizardMenuSalva::altroErrore()
{
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    // A line the archive refuses, once the header and sections are written.
    QVERIFY(supporto::EseguiGrezzo(a.db(), QStringLiteral(
        "CREATE TRIGGER \"Menu_Ricette.Prova\" BEFORE INSERT ON \"Menu_Ricette\" "
        "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END")));
    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[0] << Voce(0, QStringLiteral("Spritz della casa"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);
    QVERIFY(!e.salvato);
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.stile(), 16);
    QVERIFY(box.testo().startsWith(QStringLiteral("#001\n") + G().TestiMessaggi[222]));
    for (const char* t : {"Menu", "Menu_Gruppi", "Menu_Ricette"})
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0);
}

void TstWizardMenuSalva::fallimentoNelSalvataggio_data()
{
    // where: 0 an older banquet menu whose cost per cover passes its box
    // (a price brought in beyond any kitchen's), 2 a failure raised as the
    // costs' recalculation ends, 1 one raised as the whole save ends;
    // kind: 0 a refusal in words, 1 an archive error, 2 any other failure
    QTest::addColumn<int>("dove");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("salvato");
    // an older menu is not costed by this save: nothing to say of it
    QTest::newRow("an older menu's cost beyond its box") << 0 << 0 << true;
    QTest::newRow("a refusal ending the costs") << 2 << 0 << true;
    QTest::newRow("an archive error ending the costs") << 2 << 1 << true;
    QTest::newRow("a plain failure ending the costs") << 2 << 2 << true;
    QTest::newRow("a refusal ending the save") << 1 << 0 << false;
    QTest::newRow("an archive error ending the save") << 1 << 1 << false;
    QTest::newRow("a plain failure ending the save") << 1 << 2 << false;
}

// Whatever stops the save or its costs, the workspace is as deep as it was
// and another connection to the file sees what the program sees: the menu
// whole, told it has no costs yet and why, or nothing of it, told so.
void TstWizardMenuSalva::fallimentoNelSalvataggio()
{
    QFETCH(int, dove);
    QFETCH(int, tipo);
    QFETCH(bool, salvato);
    ArchivioWizardMenuProva a;
    BoxRegistrati box;
    const QString gala = QStringLiteral("Cena di gala");
    if (dove == 0) {
        const qint64 caviale = a.prodotto({{QStringLiteral("Descrizione"), QStringLiteral("Caviale")},
                                           {QStringLiteral("Prezzo"), 1e300}, {QStringLiteral("QtaPorzione"), 100}});
        a.menu({{QStringLiteral("Descrizione"), gala}, {QStringLiteral("Id_TipoMenu"), QStringLiteral("020")},
                {QStringLiteral("Coperti"), 100}},
               {{QStringLiteral("P"), caviale, 100}});
    }
    const auto ripristina = qScopeGuard([] { ImpostaPrimaDellaConferma({}); });
    if (dove > 0)
        ImpostaPrimaDellaConferma([dove, tipo](int livello) {
            if (livello != dove)
                return;
            supporto::SollevaGuasto(tipo);
        });
    const int prima = a.conta(QStringLiteral("SELECT COUNT(*) FROM Menu"));

    DatiWizardMenu d = Testata(QStringLiteral("020"));
    d.scelti[0] << Voce(0, QStringLiteral("Spritz della casa"));
    const EsitoWizardMenu e = SalvaWizardMenu(d);

    QCOMPARE(e.salvato, salvato);
    QCOMPARE(a.ws().TransactionLevel(), 0);
    dao::Workspace altro(QStringLiteral("Altro"));
    dao::Database visto = altro.OpenDatabase(a.percorso(), ArchivioWizardMenuProva::chiave(), true);
    const QString nuovo = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_Menu IN "
                                         "(SELECT Id_Menu FROM Menu WHERE Descrizione = 'Pranzo di nozze')");
    for (const char* t : {"Menu", "Menu_Gruppi", "Menu_Ricette"}) {
        const QString sql = nuovo.arg(QLatin1String(t));
        const int qui = a.conta(sql);
        QCOMPARE(supporto::ValoreQuery(visto, sql).toInt(), qui);
        QCOMPARE(qui > 0, salvato);
    }
    QCOMPARE(supporto::ValoreQuery(visto, QStringLiteral("SELECT COUNT(*) FROM Menu")).toInt(),
             prima + (salvato ? 1 : 0));
    visto.Close();
    altro.Close();

    if (dove == 0) {
        // the new menu stored with its costs, the older one left as it was
        QCOMPARE(box.conta(), 0);
        QVERIFY(a.campoMenu("CostoCoperto", e.id) > 0);
        return;
    }
    // (the words themselves are the program's, read where it starts)
    QCOMPARE(box.conta(), 1);
    QCOMPARE(box.testo().startsWith(G().TestiMessaggi[812]), salvato);
    if (salvato)
        QVERIFY(a.valore(QStringLiteral("Menu"), QStringLiteral("CostoCoperto"), e.id).isNull());
    else if (tipo != 0)
        QVERIFY2(box.testo().startsWith(QStringLiteral("#001\n") + G().TestiMessaggi[222]), qPrintable(box.testo()));
}

QTEST_GUILESS_MAIN(TstWizardMenuSalva)
#include "tst_wizardmenusalva.moc"
