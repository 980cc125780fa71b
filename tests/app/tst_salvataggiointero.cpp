// A price saved in the product window, as a cook saves it, stands whole or
// not at all: a recipe that cannot be costed leaves the price and every
// recipe as they were, is named in one box, and the card keeps the edits;
// base recipes on a circle keep their figures at every save and are named;
// the recipe window refuses the row that would close such a circle. The
// waste option changed in the configuration recomputes every recipe or
// none, names a circle once, and stays as it was when a recipe cannot be
// costed. After a price saved, the complete recipe list prints the banquet
// cost and price the recipe window shows.

#include "costing/Costi.h"
#include "products/CambioUnita.h"
#include "services/Input.h"
#include "platform/ini/ProfileFile.h"
#include "platform/report/PdfText.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "printing/ControlloReport.h"
#include "services/Funzioni.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/ElencoStampato.h"
#include "support/NellaConfigurazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {

using supporto::Cornice;
using supporto::Inserisci;
using supporto::ProdottoBase;
using supporto::Apri;
using supporto::ApplicaAcceso;
using supporto::Clicca;
using supporto::Controllo;
using supporto::Digita;

// The entry of code `codice` chosen in a combo with the arrow keys, as a
// cook chooses it, and the combo left with Tab.
void ScegliConFrecce(widgets::CodedCombo* combo, const QString& codice)
{
    QVERIFY(combo);
    supporto::PortaInVista(combo);
    combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()), supporto::Attesa());
    const int voce = CercaCodiceLista(combo, codice);
    QVERIFY(voce >= 0);
    for (int n = 0; n < combo->count() && combo->ListIndex() != voce; ++n)
        QTest::keyClick(QApplication::focusWidget(), combo->ListIndex() < voce ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo->ListIndex(), voce);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(supporto::Assestato(combo->window()));
}

// A price typed as the card asks it: the gross cost and no discount.
void DigitaPrezzo(QWidget* prodotti, const QString& prezzo)
{
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), prezzo);
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
}

QList<QVariantList> Righe(const QString& tabella, const QString& chiave)
{
    QList<QVariantList> tutte;
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(tabella, chiave), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList riga;
        for (int i = 0; i < rs.FieldCount(); ++i)
            riga << rs.Fields(i).Value();
        tutte << riga;
    }
    rs.Close();
    return tutte;
}

// Every stored figure a product save can change.
QList<QVariantList> Archivio()
{
    return Righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
           + Righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"))
           + Righe(QStringLiteral("Prodotti_Ext"), QStringLiteral("ext_Id_Prodotto"));
}

QVariant Letto(const QString& sql, const QVariantList& parametri = {})
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant(QStringLiteral("<no row>")) : rs.Fields(0).Value();
    rs.Close();
    return v;
}

qint64 Prodotto(const QString& nome, double prezzo)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                               "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo) "
                                               "VALUES (?, '010', '010', '010', '010', ?)"),
                                {nome, prezzo});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {id});
    return id;
}

qint64 Ricetta(const QString& nome, const QString& portata, const QList<QPair<qint64, double>>& righe,
               double pesoOttenuto = 0)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, PesoPorzione, PesoOttenuto, "
                                               "Ricarico, CostoKg, CostoPorzione) VALUES (?, 4, 250, ?, 20, 1, 1)"),
                                {nome, pesoOttenuto > 0 ? QVariant(pesoOttenuto) : QVariant()});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, ?, '010', '010')"),
              {id, portata});
    supporto::InserisciIngredienti(id, righe);
    return id;
}

// Base recipes Fondo bruno and Fondo chiaro, each yielding 1000 g of 1,5 kg
// of the other's product and 0,5 kg of butter.
struct DueFondi {
    qint64 burro, bruno, chiaro, pBruno, pChiaro;
    DueFondi()
    {
        burro = Prodotto(QStringLiteral("Burro di centrifuga"), 8);
        bruno = Ricetta(QStringLiteral("Fondo bruno"), QStringLiteral("200"), {{burro, 0.5}}, 1000);
        chiaro = Ricetta(QStringLiteral("Fondo chiaro"), QStringLiteral("200"), {{burro, 0.5}}, 1000);
        pBruno = ProdottoBase(bruno, QStringLiteral("Fondo bruno"), 20);
        pChiaro = ProdottoBase(chiaro, QStringLiteral("Fondo chiaro"), 22);
        Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, 1.5, 2)"),
                  {bruno, pChiaro});
    }
    // The row that closes the circle.
    void chiudi()
    {
        Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, 1.5, 2)"),
                  {chiaro, pBruno});
    }
};

} // namespace

class TestSalvataggioIntero : public QObject {
    Q_OBJECT
private slots:
    void prezzoConRicettaNonCalcolabile();
    void circoloAdOgniSalvataggio();
    void rigaCheChiudeIlCircolo();
    void scartoTuttoONiente_data();
    void scartoTuttoONiente();
    void elencoDopoIlPrezzo();
    void unitaSottoLeCifre();
};

// Rice saved at a new price while a risotto holds ten billion kilograms of
// saffron at 1e300: one box naming the risotto as the recipe window names a
// row it cannot cost; the price, the rest of the card and every recipe as
// they were; the card still edited. With the row corrected the same Applica
// stores it all.
void TestSalvataggioIntero::prezzoConRicettaNonCalcolabile()
{
    Cornice c;
    c.archivio();
    CaricaMessaggi();
    const qint64 riso = Prodotto(QStringLiteral("Riso Carnaroli"), 2.6);
    const qint64 zafferano = Prodotto(QStringLiteral("Zafferano in pistilli"), 1e300);
    const qint64 bianco = Ricetta(QStringLiteral("Riso in bianco"), QStringLiteral("020"), {{riso, 0.4}});
    const qint64 base = Ricetta(QStringLiteral("Base per arancini"), QStringLiteral("200"), {{riso, 1}}, 1000);
    ProdottoBase(base, QStringLiteral("Base per arancini"), 2.6);
    Ricetta(QStringLiteral("Risotto alla milanese"), QStringLiteral("020"), {{riso, 0.32}, {zafferano, 1e10}});
    const QList<QVariantList> prima = Archivio();

    QWidget* prodotti = Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    supporto::ApriDalAlbero(prodotti, QStringLiteral("Riso Carnaroli"));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), QStringLiteral("Riso Carnaroli"));
    DigitaPrezzo(prodotti, QStringLiteral("2,90"));
    QVERIFY(ApplicaAcceso(prodotti));
    const QString lordo = Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22"))->text();
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");

    QCOMPARE(c.amb.boxes.size(), 1);
    const QString testo = c.amb.boxes.first().testo;
    QVERIFY2(!TestoMessaggio(901).isEmpty() && testo.startsWith(TestoMessaggio(901)), qPrintable(testo));
    QVERIFY2(testo.endsWith(QLatin1String("\nRisotto alla milanese")), qPrintable(testo));
    QCOMPARE(Archivio(), prima);
    QVERIFY(ApplicaAcceso(prodotti));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22"))->text(), lordo);

    // Corrected elsewhere, the row costs; the cook's Applica saves the card
    // and the recipes follow in the same save.
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 3000 WHERE Id_Prodotto = ?"), QVariantList{zafferano});
    G().DB.Execute(QStringLiteral("UPDATE Ingredienti SET Quantita = 0.0002 WHERE Id_Prodotto = ?"),
                   QVariantList{zafferano});
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
    QCOMPARE(c.amb.boxes.size(), 0);
    QVERIFY(!ApplicaAcceso(prodotti));
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {riso}).toDouble(), 2.9);
    // 0,4 kg at 2,90, and a kilogram of it in the base recipe's 1000 g.
    QCOMPARE(Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {bianco}).toDouble(), 2.9);
    QCOMPARE(Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {base}).toDouble(), 2.9);
}

// Butter saved at 9, 10, 9, 10 from its card while two base recipes hold
// each other: their figures stand as they were at every save, each save
// names both, and the price itself is stored.
void TestSalvataggioIntero::circoloAdOgniSalvataggio()
{
    Cornice c;
    c.archivio();
    CaricaMessaggi();
    DueFondi f;
    f.chiudi();
    const QList<QVariantList> fondi{
        {Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.bruno}),
         Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {f.pBruno})},
        {Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.chiaro}),
         Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {f.pChiaro})}};

    QWidget* prodotti = Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    supporto::ApriDalAlbero(prodotti, QStringLiteral("Burro di centrifuga"));
    for (const char* prezzo : {"9", "10", "9", "10"}) {
        DigitaPrezzo(prodotti, QString::fromLatin1(prezzo));
        c.amb.azzera();
        Clicca(prodotti, "cmdApplica");
        QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {f.burro}).toDouble(),
                 QByteArray(prezzo).toDouble());
        QVERIFY(!ApplicaAcceso(prodotti));
        QCOMPARE(c.amb.boxes.size(), 1);
        const QString testo = c.amb.boxes.first().testo;
        QVERIFY2(!TestoMessaggio(650).isEmpty() && testo.startsWith(TestoMessaggio(650)), qPrintable(testo));
        QVERIFY2(testo.contains(QLatin1String("Fondo bruno")) && testo.contains(QLatin1String("Fondo chiaro")),
                 qPrintable(testo));
        const QList<QVariantList> ora{
            {Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.bruno}),
             Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {f.pBruno})},
            {Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.chiaro}),
             Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {f.pChiaro})}};
        QCOMPARE(ora, fondi);
    }
}

// In the recipe window, Fondo chiaro given a row of Fondo bruno, which
// already holds Fondo chiaro: refused with the box naming both, the row not
// added; a row of butter goes in as ever.
void TestSalvataggioIntero::rigaCheChiudeIlCircolo()
{
    Cornice c;
    c.archivio();
    CaricaMessaggi();
    DueFondi f;
    QWidget* ricette = Apri(c, "Menu_06_02");
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Fondo chiaro"));
    auto* lista = Controllo<widgets::KeyedList>(ricette, QStringLiteral("ListView1"));
    QVERIFY(lista);
    QCOMPARE(lista->Count(), 1);

    const auto aggiungi = [&](const QString& prodotto) {
        Digita(Controllo<widgets::CodedCombo>(ricette, QStringLiteral("cboIng")), prodotto);
        Digita(Controllo<QLineEdit>(ricette, QStringLiteral("txtI")), QStringLiteral("100"));
        Clicca(ricette, "SSCommand2_0");
    };
    c.amb.azzera();
    aggiungi(QStringLiteral("Fondo bruno"));
    QCOMPARE(c.amb.boxes.size(), 1);
    const QString testo = c.amb.boxes.first().testo;
    QVERIFY2(!TestoMessaggio(650).isEmpty() && testo.startsWith(TestoMessaggio(650)), qPrintable(testo));
    QVERIFY2(testo.contains(QLatin1String("Fondo bruno")) && testo.contains(QLatin1String("Fondo chiaro")),
             qPrintable(testo));
    QCOMPARE(lista->Count(), 1);

    c.amb.azzera();
    aggiungi(QStringLiteral("Burro di centrifuga"));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1String(" | "))));
    QCOMPARE(lista->Count(), 2);
}

void TestSalvataggioIntero::scartoTuttoONiente_data()
{
    // 0 none, 1 a recipe that cannot be costed, 2 and 3 a price beyond its
    // box, its product with waste and without
    QTest::addColumn<int>("guasto");
    QTest::addColumn<bool>("inglese");   // English chosen in the same Conferma
    const char* const casi[] = {"a circle of base recipes among them", "a recipe that cannot be costed among them",
                                "a recipe whose price is beyond its box, its truffle with waste",
                                "a recipe whose price is beyond its box, its truffle without waste"};
    for (int guasto = 0; guasto < 4; ++guasto) {
        QTest::newRow(casi[guasto]) << guasto << false;
        QTest::newRow(qPrintable(QLatin1String(casi[guasto]) + QLatin1String(", English chosen too")))
            << guasto << true;
    }
}

// File > Configurazione, the waste option ticked and Conferma, while butter
// (20 % waste) is held by two base recipes on a circle and by a butter
// sauce; with a risotto beside that cannot be costed. The sauce's energy
// then counts 80 % of the butter, the circle keeps its figures and is named
// once; or, with the risotto, nothing is recomputed, the option stays off
// in the settings, one box names the risotto and says so, and the dialog
// stays open with the cook's tick and Conferma on; alike with a truffle
// risotto whose price per kg its markup of 20 % takes beyond its box, the
// truffle with or without waste (the option moves the energy, never the
// cost): the recipe and its figure are named as what to correct, not a
// product's waste.
void TestSalvataggioIntero::scartoTuttoONiente()
{
    QFETCH(int, guasto);
    QFETCH(bool, inglese);
    const bool nonCalcolabile = guasto == 1;
    Cornice c(supporto::IniCartelle(), supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    CaricaMessaggi();
    DueFondi f;
    f.chiudi();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET PercScarto = 20, KiloCalorie = 758 WHERE Id_Prodotto = ?"),
                   QVariantList{f.burro}, dao::dbFailOnError);
    const qint64 salsa = Ricetta(QStringLiteral("Salsa al burro"), QStringLiteral("020"), {{f.burro, 0.2}});
    if (nonCalcolabile) {
        const qint64 zafferano = Prodotto(QStringLiteral("Zafferano in pistilli"), 1e300);
        Ricetta(QStringLiteral("Risotto alla milanese"), QStringLiteral("020"), {{f.burro, 0.05}, {zafferano, 1e10}});
    }
    if (guasto == 2) {
        const qint64 tartufo = Prodotto(QStringLiteral("Tartufo bianco"), 900000000);
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET PercScarto = 20 WHERE Id_Prodotto = ?"),
                       QVariantList{tartufo}, dao::dbFailOnError);
        Ricetta(QStringLiteral("Risotto al tartufo"), QStringLiteral("020"), {{f.burro, 0.05}, {tartufo, 1}});
    }
    if (guasto == 3) {
        const qint64 tartufo = Prodotto(QStringLiteral("Tartufo bianco"), 900000000);
        Ricetta(QStringLiteral("Risotto al tartufo"), QStringLiteral("020"), {{f.burro, 0.05}, {tartufo, 1}});
    }
    const QList<QVariantList> prima = Archivio();
    const QVariantList fondi{Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.bruno}),
                             Letto(QStringLiteral("SELECT KiloCalorie FROM Ricette WHERE Id_Ricetta = ?"), {f.bruno}),
                             Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.chiaro}),
                             Letto(QStringLiteral("SELECT KiloCalorie FROM Ricette WHERE Id_Ricetta = ?"), {f.chiaro})};
    QCOMPARE(G().Impostazioni.UsaScarto, qint16(0));
    c.amb.azzera();

    bool aperta = false, confermaAccesa = false, spuntata = false, spuntataPrima = true;
    QVERIFY(supporto::NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        supporto::CompilaDitta(d);
        if (inglese)
            d->CmbLingua()->setCurrentIndex(d->CmbLingua()->findText(QStringLiteral("English")));
        QCheckBox* scarto = d->SSCheck1(0);
        spuntataPrima = scarto->isChecked();
        QTest::mouseClick(scarto, Qt::LeftButton);
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        aperta = d->isVisible();
        confermaAccesa = d->SSCommand1(0)->isEnabled();
        spuntata = scarto->isChecked();
    }));
    const QString tutti = c.amb.testi().join(QStringLiteral(" | "));
    QVERIFY(!spuntataPrima);
    QVERIFY(spuntata);
    const QString usaScarto =
        ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("UsaScarto"), QString(), FileIni());
    // The boxes of the save speak the language it chose: each check below
    // reads the texts as the program holds them now, in that language.
    QCOMPARE(G().Impostazioni.Lingua, inglese ? QStringLiteral("English") : QStringLiteral("Italiano"));

    if (guasto > 0) {
        const QString testo = c.amb.boxes.isEmpty() ? QString() : c.amb.boxes.last().testo;
        if (nonCalcolabile) {
            QCOMPARE(c.amb.contaBox(TestoMessaggio(901)), 1);
            QVERIFY2(testo.startsWith(TestoMessaggio(901)), qPrintable(tutti));
            QVERIFY2(testo.contains(QLatin1String("\nRisotto alla milanese")), qPrintable(testo));
        } else {
            // the recipe's own figure and the recipe to correct; no product
            // whose waste the option counts
            const QString figura = TestoMessaggio(1041).arg(NomeFiguraRicetta(u"PrezzoV"),
                                                            QStringLiteral("Risotto al tartufo"));
            QVERIFY2(!TestoMessaggio(1130).startsWith(QLatin1Char('('))
                         && testo.startsWith(TestoMessaggio(1130).section(QStringLiteral("%1"), 0, 0) + figura),
                     qPrintable(tutti));
            QVERIFY2(!testo.contains(QLatin1String("Burro")) && !testo.contains(QLatin1String("Tartufo bianco")),
                     qPrintable(testo));
            QCOMPARE(c.amb.contaBox(QStringLiteral("Risotto al tartufo")), 1);
        }
        QVERIFY2(!TestoMessaggio(1009).startsWith(QLatin1Char('(')) && testo.endsWith(TestoMessaggio(1009)),
                 qPrintable(testo));
        QCOMPARE(c.amb.contaBox(TestoMessaggio(650)), 0);
        QCOMPARE(Archivio(), prima);
        QCOMPARE(usaScarto, QStringLiteral("0"));
        QCOMPARE(G().Impostazioni.UsaScarto, qint16(0));
        QVERIFY(aperta && confermaAccesa);
        return;
    }
    QCOMPARE(c.amb.contaBox(TestoMessaggio(650)), 1);
    QVERIFY2(tutti.contains(QLatin1String("Fondo bruno")) && tutti.contains(QLatin1String("Fondo chiaro")),
             qPrintable(tutti));
    QCOMPARE(usaScarto, QStringLiteral("-1"));
    QVERIFY(G().Impostazioni.UsaScarto != 0);
    QVERIFY(!confermaAccesa);
    // 200 g of butter at 758 kcal in 100 g, 80 % of it counted, 4 portions
    QCOMPARE(Letto(QStringLiteral("SELECT KiloCalorie FROM Ricette WHERE Id_Ricetta = ?"), {salsa}).toDouble(), 303.0);
    const QVariantList fondiDopo{
        Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.bruno}),
        Letto(QStringLiteral("SELECT KiloCalorie FROM Ricette WHERE Id_Ricetta = ?"), {f.bruno}),
        Letto(QStringLiteral("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?"), {f.chiaro}),
        Letto(QStringLiteral("SELECT KiloCalorie FROM Ricette WHERE Id_Ricetta = ?"), {f.chiaro})};
    QCOMPARE(fondiDopo, fondi);
}

// The manual's shortcrust saved from the recipe window, butter then priced
// at 9,00 instead of 4,50 in the product window: Stampe > Ricette > Elenco
// completo prints the banquet cost and price the recipe window shows now,
// not those stored with the shortcrust before.
void TestSalvataggioIntero::elencoDopoIlPrezzo()
{
    Cornice c;
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    CaricaMessaggi();
    // (named apart from its subtype's "Burro e yogurt" in the product tree)
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Descrizione = 'Burro fresco' WHERE Id_Prodotto = ?"),
                   QVariantList{e.burro}, dao::dbFailOnError);
    const auto figure = [&](QWidget* ricette) {
        return QStringList{Controllo<QLabel>(ricette, QStringLiteral("lblPnl_6"))->text().trimmed(),
                           Controllo<QLabel>(ricette, QStringLiteral("lblPnl_13"))->text().trimmed()};
    };
    const auto chiudi = [](QWidget* w) {
        auto* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sw);
        sw->close();
        QVERIFY(supporto::Assestato());
    };

    QWidget* ricette = Apri(c, "Menu_06_02");
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Pasta frolla"));
    Digita(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_1")), QStringLiteral("Anna Valli"));
    Clicca(ricette, "cmdApplica");
    QVERIFY(!ApplicaAcceso(ricette));
    const QStringList prima = figure(ricette);
    QCOMPARE(FormattaNumero(Letto(QStringLiteral("SELECT CostoBanchetto FROM Ricette WHERE Id_Ricetta = ?"),
                                  {e.frolla}),
                            G().MascheraBase),
             prima.first());
    chiudi(ricette);

    QWidget* prodotti = Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    supporto::ApriDalAlbero(prodotti, QStringLiteral("Burro fresco"));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), QStringLiteral("Burro fresco"));
    DigitaPrezzo(prodotti, QStringLiteral("9"));
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
    QVERIFY2(!ApplicaAcceso(prodotti), qPrintable(c.amb.testi().join(QStringLiteral(" | "))));
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {e.burro}).toDouble(), 9.0);
    chiudi(prodotti);

    ricette = Apri(c, "Menu_06_02");
    QVERIFY(ricette);
    supporto::ApriDalAlbero(ricette, QStringLiteral("Pasta frolla"));
    const QStringList ora = figure(ricette);
    // 0,3 kg of butter now costs 1,35 more: the banquet serving too
    QVERIFY2(ora.first() != prima.first() && ora.last() != prima.last(),
             qPrintable(prima.join(QLatin1Char(' ')) + QStringLiteral(" / ") + ora.join(QLatin1Char(' '))));

    const QString t = supporto::ElencoRicetteStampato(c);
    const int ricetta = t.indexOf(QStringLiteral("Pasta frolla"));
    QVERIFY2(ricetta >= 0, qPrintable(t));
    const QString blocco = t.mid(ricetta);
    const struct {
        const char* voce;
        QString atteso;
    } stampate[] = {{"Costo banchetto", ora.first()}, {"Prezzo banchetto", ora.last()}};
    for (const auto& s : stampate) {
        const int dove = blocco.indexOf(QLatin1String(s.voce));
        QVERIFY2(dove > 0, qPrintable(blocco));
        QVERIFY2(QRegularExpression(QLatin1Char('^') + QLatin1String(s.voce) + QStringLiteral("\\s+")
                                    + QRegularExpression::escape(s.atteso) + QStringLiteral("\\b"))
                     .match(blocco.mid(dove))
                     .hasMatch(),
                 qPrintable(blocco.left(600)));
    }
}


// The manual's butter, 0,3 kg of it in the shortcrust and six packs in
// stock: its recipe unit turned to pieces on its card, then its purchase
// unit to kilograms, each chosen with the keys and Applica clicked. Each
// time one box names the shortcrust or the stock, nothing is stored, the
// unit refused takes the focus and the card keeps the edits.
void TestSalvataggioIntero::unitaSottoLeCifre()
{
    Cornice c;
    c.archivio();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    CaricaMessaggi();
    G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Descrizione = 'Burro fresco' WHERE Id_Prodotto = ?"),
                   QVariantList{e.burro}, dao::dbFailOnError);
    const QList<QVariantList> prima = Archivio() + Righe(QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente"));

    QWidget* prodotti = Apri(c, "Menu_06_01");
    QVERIFY(prodotti);
    supporto::ApriDalAlbero(prodotti, QStringLiteral("Burro fresco"));
    QCOMPARE(Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), QStringLiteral("Burro fresco"));
    auto* ricetta = Controllo<widgets::CodedCombo>(prodotti, QStringLiteral("cboUM"));
    auto* acquisto = Controllo<widgets::CodedCombo>(prodotti, QStringLiteral("cboUmAcq"));

    ScegliConFrecce(ricetta, QStringLiteral("040"));
    Digita(Controllo<QLineEdit>(prodotti, QStringLiteral("txtRif")), QStringLiteral("0,25"));
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
    QCOMPARE(c.amb.boxes.size(), 1);
    QVERIFY2(c.amb.boxes.first().testo.startsWith(TestoMessaggio(products::MsgUnitaRicettaInUso)
                                                      .arg(QStringLiteral("Burro fresco"), QStringLiteral("Pasta frolla"),
                                                           QStringLiteral("Chilogrammo"),
                                                           QStringLiteral("Numero (pezzi)"))),
             qPrintable(c.amb.boxes.first().testo));
    QCOMPARE(Archivio() + Righe(QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente")), prima);
    QVERIFY(ApplicaAcceso(prodotti));
    QTRY_VERIFY_WITH_TIMEOUT(ricetta->hasFocus() || ricetta->isAncestorOf(QApplication::focusWidget()),
                             supporto::Attesa());
    QCOMPARE(ricetta->SelectedCode(), QStringLiteral("040"));

    ScegliConFrecce(ricetta, QStringLiteral("010"));
    ScegliConFrecce(acquisto, QStringLiteral("010"));
    c.amb.azzera();
    Clicca(prodotti, "cmdApplica");
    QCOMPARE(c.amb.boxes.size(), 1);
    QVERIFY2(c.amb.boxes.first().testo.contains(QString::fromUtf8("«Confezione» (giacenza: 6,000)")),
             qPrintable(c.amb.boxes.first().testo));
    QCOMPARE(Archivio() + Righe(QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente")), prima);
    QTRY_VERIFY_WITH_TIMEOUT(acquisto->hasFocus() || acquisto->isAncestorOf(QApplication::focusWidget()),
                             supporto::Attesa());
}

QTEST_MAIN(TestSalvataggioIntero)
#include "tst_salvataggiointero.moc"
