// A price saved in the product window, as a cook saves it, stands whole or
// not at all: a recipe that cannot be costed leaves the price and every
// recipe as they were, is named in one box, and the card keeps the edits;
// base recipes on a circle keep their figures at every save and are named;
// the recipe window refuses the row that would close such a circle.

#include "costing/Costi.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Digitare.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace {

using supporto::Cornice;
using supporto::Inserisci;
using supporto::Apri;
using supporto::ApplicaAcceso;
using supporto::Clicca;
using supporto::Controllo;
using supporto::Digita;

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
    int posizione = 0;
    for (const auto& r : righe)
        Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, ?, ?)"),
                  {id, r.first, r.second, ++posizione});
    return id;
}

// The product standing for base recipe `ricetta`, as the recipe window writes it.
qint64 ProdottoBase(qint64 ricetta, const QString& nome, double prezzo)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                               "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, Id_Base) "
                                               "VALUES (?, '300', '010', '010', '010', ?, ?)"),
                                {nome, prezzo, QString::number(ricetta)});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {id});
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

QTEST_MAIN(TestSalvataggioIntero)
#include "tst_salvataggiointero.moc"
