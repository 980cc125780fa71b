// The manual's kitchen whose eggs have lost the weight of one egg (the
// reference weight another tool left empty), while their box holds 1,8 kg:
// what one egg costs is not known. The shopping list (Operazioni > Spesa
// Menu) of the wedding banquet, after the program's own start, in either
// language, for purchase and for consumption: the eggs are named once in
// the words the recipes use for such a piece; their row shows no figure
// and says its cost is not worked out, never a 0 nor a blank; both totals
// say they leave them out; so do the print's row and totals (Stampe >
// Spesa menu).

#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Lingue.h"
#include "support/StampaPdf.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace {

using supporto::Cornice;

const QString kPranzo = QStringLiteral("Pranzo di nozze Bianchi");

// A row of the list as shown: its columns from the product on.
QStringList Riga(QWidget* w, const QString& prodotto)
{
    auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    for (int i = 1; l && i <= l->Count(); ++i)
        if (l->Item(i).SubItem(1) == prodotto)
            return {l->Item(i).SubItem(1), l->Item(i).SubItem(2), l->Item(i).SubItem(3), l->Item(i).SubItem(4),
                    l->Item(i).SubItem(5)};
    return {};
}

QString Etichetta(QWidget* w, const char* nome)
{
    auto* l = w->findChild<QLabel*>(QLatin1String(nome));
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

class TestSpesaSenzaCosto : public QObject {
    Q_OBJECT
private slots:
    void uovaSenzaPeso_data();
    void uovaSenzaPeso();
    void porzioneSenzaPeso_data();
    void porzioneSenzaPeso();
};

void TestSpesaSenzaCosto::uovaSenzaPeso_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("consumo");
    for (const char* lingua : supporto::kLingue)
        for (bool consumo : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(lingua),
                                                                  consumo ? QStringLiteral("consumption")
                                                                          : QStringLiteral("purchase"))))
                << QString::fromLatin1(lingua) << consumo;
}

void TestSpesaSenzaCosto::uovaSenzaPeso()
{
    QFETCH(QString, lingua);
    QFETCH(bool, consumo);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    supporto::CucinaManuale();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET PesoRiferimento = NULL WHERE Descrizione = 'Uova'"), {},
                   dao::dbFailOnError);
    // the shortcrust's portion weight on its card (its rows, the eggs at
    // 60 g, over 10 portions): its banquet portion is shared by a weight
    // that is there, not by one its rows give without the eggs
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET PesoPorzione = 118 WHERE Descrizione = 'Pasta frolla'"), {},
                   dao::dbFailOnError);
    QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/SpesaMenu.rpt"),
                G().PercorsoProgramma + QStringLiteral("SpesaMenu.rpt"));

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw && sw->widget());
    QPointer<QWidget> spesa = sw->widget();
    QStringList boxes = supporto::ScegliDalAlbero(c, spesa, kPranzo);
    // flour, bought by the 1 kg sack, used by the kilogram
    QString farina = QStringLiteral("Sac");
    if (consumo) {
        auto* opzione = spesa->findChild<QRadioButton*>(QStringLiteral("Option2_1"));
        QVERIFY(opzione);
        c.amb.azzera();
        // on its round box: the option is wider than its caption
        QTest::mouseClick(opzione, Qt::LeftButton, {}, QPoint(8, opzione->height() / 2));
        farina = QStringLiteral("Kg");
        QVERIFY(supporto::Quando([&] { return Riga(spesa, QStringLiteral("Farina 00")).value(2) == farina; }));
        QVERIFY(supporto::FinitoDaSe(spesa));
        boxes = c.amb.testi();
    }
    QCOMPARE(Riga(spesa, QStringLiteral("Farina 00")).value(2), farina);

    // The eggs named in the words the recipes use for them, once.
    const QString parole = TestoMessaggio(1192).arg(QStringLiteral("Uova"));
    QVERIFY2(boxes.count(parole) == 1, qPrintable(boxes.join(u'\n')));

    // Their row: no figure, its cost said not to be known.
    const QStringList uova = Riga(spesa, QStringLiteral("Uova"));
    QCOMPARE(uova.value(1), QString());
    QCOMPARE(uova.value(3), TestoMessaggio(1190));
    QCOMPARE(uova.value(4), QString());
    // the other rows with their costs, and the totals of them said partial
    double somma = 0;
    for (const char* p : {"Farina 00", "Burro", "Zucchero"}) {
        const std::optional<double> costo = NumeroDigitato(Riga(spesa, QLatin1String(p)).value(3));
        QVERIFY2(costo && *costo > 0, p);
        somma += *costo;
    }
    const QString totale = Etichetta(spesa, "lblPnl_0");
    QCOMPARE(totale, TestoMessaggio(1191).arg(FormattaNumero(somma, G().MascheraBase)));
    QCOMPARE(Etichetta(spesa, "lblPnl_1"), TestoMessaggio(1191).arg(FormattaNumero(
                                                CalcolaImporto(somma, G().FattoreCambio), G().MascheraControvalore)));

    // The print: the eggs' row and every total say it.
    QAction* stampa = c.m->Voce(QStringLiteral("Menu_03_09"));
    QVERIFY(stampa && stampa->isEnabled());
    QStringList pagine;
    for (const QString& pagina : supporto::StampaSuPdf(c.amb, [&] { stampa->trigger(); }))
        for (const QString& riga : pagina.split(u'\n'))
            pagine << riga.simplified();
    const QString testo = pagine.join(u'\n');
    QVERIFY2(pagine.contains(QStringLiteral("Uova Uova fresche Conf non calcolato"))
                 || pagine.contains(QStringLiteral("Uova Uova fresche NR non calcolato")),
             qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("Totale Uova e ovoprodotti (esclusi i prodotti senza costo noto)")),
             qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("I totali non comprendono i prodotti senza costo noto.")), qPrintable(testo));
}

void TestSpesaSenzaCosto::porzioneSenzaPeso_data()
{
    uovaSenzaPeso_data();
}

// The same kitchen with no portion weight on the shortcrust's card: the
// weight its rows give leaves the eggs out, and its banquet portion of 80 g
// shared by it would buy the flour, butter and sugar many times over (3
// packs of butter and 12,07 where about 4). The list stops in words naming
// the shortcrust and the eggs, and shows no row.
void TestSpesaSenzaCosto::porzioneSenzaPeso()
{
    QFETCH(QString, lingua);
    QFETCH(bool, consumo);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    supporto::CucinaManuale();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET PesoRiferimento = NULL WHERE Descrizione = 'Uova'"), {},
                   dao::dbFailOnError);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw && sw->widget());
    QPointer<QWidget> spesa = sw->widget();
    if (consumo) {
        auto* opzione = spesa->findChild<QRadioButton*>(QStringLiteral("Option2_1"));
        QVERIFY(opzione);
        QTest::mouseClick(opzione, Qt::LeftButton, {}, QPoint(8, opzione->height() / 2));
        QVERIFY(supporto::FinitoDaSe(spesa));
    }
    const QStringList boxes = supporto::ScegliDalAlbero(c, spesa, kPranzo);
    const QString parole =
        TestoMessaggio(1209).arg(ValoreMostrato(QStringLiteral("Pasta frolla")), ValoreMostrato(QStringLiteral("Uova")));
    QVERIFY2(boxes.contains(parole), qPrintable(boxes.join(u'\n')));
    for (const char* p : {"Farina 00", "Burro", "Zucchero", "Uova"})
        QVERIFY2(Riga(spesa, QLatin1String(p)).isEmpty(), p);
}

QTEST_MAIN(TestSpesaSenzaCosto)
#include "tst_spesasenzacosto.moc"
