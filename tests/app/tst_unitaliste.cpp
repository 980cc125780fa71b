// What a kitchen's menus need, in the unit each product is bought, used and
// stocked in: milk and oil measured by the litre, kitchen string by the
// metre, peeled tomatoes bought in tins, sponge fingers counted by the piece
// and bought by the box. The shopping list opened from its menu entry shows
// it in both modes, stores it and prints it; the issue list opened from a
// stock document hands it over, and the stock after the issue is counted in
// tins and boxes; the product list prints what a box holds.

#include "support/Attese.h"
#include "support/Cornice.h"

#include "platform/report/PdfText.h"
#include "platform/widgets/KeyedList.h"
#include "printing/ControlloReport.h"
#include "services/Globali.h"
#include "warehouse/Carico.h"
#include "ui_Carico.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

namespace {

// A product of the test.
struct Prodotto {
    const char* nome;
    const char* tipo;
    const char* sottotipo;
    const char* unita;        // recipe unit
    const char* acquisto;     // purchase unit
    double prezzo;
    QVariant contenuta, riferimento;
    double quantita;          // per batch of the recipe, in the recipe unit
    double giacenza;          // stock before the issue, in purchase units
};

// A kitchen with its own unit of length beside the supplied ones, the five
// products each with a receipt of its stock, a recipe of ten portions using
// them and an à la carte menu of ten covers serving it once a cover: the
// list needs what one batch of the recipe needs.
struct Cucina {
    supporto::Cornice& c;
    QList<qint64> id;
    qint64 menu = 0;

    static const QList<Prodotto>& prodotti()
    {
        static const QList<Prodotto> p = {
            {"Pelati in latta", "070", "020", "010", "100", 3.0, 2.5, QVariant(), 5, 100},
            {"Olio extravergine", "090", "010", "020", "060", 9.0, 1, 0.92, 0.4, 20},
            {"Latte intero", "060", "050", "020", "020", 1.2, QVariant(), 1.03, 0.627, 50},
            {"Savoiardi", "100", "020", "040", "050", 1.8, 0.12, 0.012, 30, 100},
            {"Spago da cucina", "140", "020", "030", "050", 5.0, 50, QVariant(), 2.5, 10},
            // casing by the metre, bought by the bunch of 1,08 kg (90 m)
            {"Budello naturale", "050", "040", "030", "140", 18.0, 1.08, 0.012, 2.5, 10},
        };
        return p;
    }

    explicit Cucina(supporto::Cornice& cornice)
        : c(cornice)
    {
        // The templates the prints read, where the program looks for them.
        QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/SpesaMenu.rpt"),
                    G().PercorsoProgramma + QStringLiteral("SpesaMenu.rpt"));
        for (const QFileInfo& fi :
             QDir(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive")).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), G().Impostazioni.PercorsoArchivi + fi.fileName());

        c.inserisci(QStringLiteral("INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1, Sigla2) "
                                   "VALUES ('030', 'Metro', 'm', 'mm')"),
                    {});
        const qint64 carico = c.inserisci(QStringLiteral("INSERT INTO Carico (NrDocumento, DataCarico, Anno, "
                                                         "CodFornitore, Cs) VALUES ('7', '2026-03-02', '2026', 1, 'C')"),
                                          {});
        const qint64 ricetta = c.inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) "
                                                          "VALUES ('Tiramisù e sugo della casa', 10)"),
                                           {});
        c.inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                   "VALUES (?, '160', '010', '010')"),
                    {ricetta});
        int posizione = 0;
        for (const Prodotto& p : prodotti()) {
            const qint64 i = c.inserisci(
                QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                               "Id_UnitaMisuraAcq, Prezzo, QtaContenuta, PesoRiferimento) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromUtf8(p.nome), QLatin1String(p.tipo), QLatin1String(p.sottotipo), QLatin1String(p.unita),
                 QLatin1String(p.acquisto), p.prezzo, p.contenuta, p.riferimento});
            c.inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_CodiceBarre) "
                                       "VALUES (?, ?, ?)"),
                        {i, p.giacenza, QStringLiteral("80%1").arg(i)});
            c.inserisci(QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, "
                                       "M_DataAcquisto, M_Quantita, M_CostoUnitario, M_CostoTotale, M_CarScar) "
                                       "VALUES (?, ?, 1, '2026-03-02', ?, ?, ?, 'C')"),
                        {i, carico, p.giacenza, p.prezzo, p.giacenza * p.prezzo});
            c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                       "VALUES (?, ?, ?, ?)"),
                        {ricetta, i, p.quantita, ++posizione});
            id << i;
        }
        menu = c.inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                          "VALUES ('Cena di prova delle unità', '020', 10, '1')"),
                           {});
        c.inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                   "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                   "VALUES (?, 'G010', ?, 'Tiramisù e sugo della casa', 'R', 0, '1', 1)"),
                    {menu, ricetta});
    }

    double giacenza(int prodotto) const
    {
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext "
                                                                "WHERE ext_Id_Prodotto = ?"),
                                                 {id[prodotto]}, dao::dbOpenSnapshot);
        return rs.Eof() ? -1 : rs.Fields(0).Value().toDouble();
    }
};

// A list's rows as shown: product, quantity, unit, cost (columns 1 to 4).
QList<QStringList> Righe(QWidget* w)
{
    QList<QStringList> righe;
    auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    if (!l)
        return righe;
    for (int i = 1; i <= l->Count(); ++i) {
        const widgets::ListItem item = l->Item(i);
        righe << QStringList{item.SubItem(1), item.SubItem(2), item.SubItem(3), item.SubItem(4)};
    }
    return righe;
}

QString Testo(const QList<QStringList>& righe)
{
    QStringList t;
    for (const QStringList& r : righe)
        t << r.join(QLatin1String(" | "));
    return t.join(QLatin1Char('\n'));
}

void Scegli(QWidget* w, const char* opzione)
{
    auto* o = w->findChild<QRadioButton*>(QLatin1String(opzione));
    QVERIFY(o && o->isEnabled());
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(o->isChecked(), supporto::Attesa());
}

// The print of Stampe > Spesa Menu, one string a line with blanks squeezed.
QStringList StampaLista(supporto::Cornice& c, const QString& file)
{
    QFile::remove(file);
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = file;
    QAction* voce = c.m->Voce(QStringLiteral("Menu_03_09"));
    if (!voce || !voce->isEnabled())
        return {QStringLiteral("(Stampe > Spesa Menu is off)")};
    voce->trigger();
    QStringList righe;
    for (const QString& pagina : pdfPages(file))
        for (const QString& r : pagina.split(QLatin1Char('\n')))
            if (!r.trimmed().isEmpty())
                righe << r.simplified();
    return righe;
}

// Magazzino > Carico / Scarico, a new issue, "Crea lista da menu" in the
// list's mode `opzione` once it lists its `prodotti` rows: the document's
// lines (product, quantity, unit) as the issue list hands them over, then
// applied.
void Scarica(supporto::Cornice& c, const QString& opzione, int prodotti, QList<QStringList>& linee,
             const QString& numero = QStringLiteral("S1"))
{
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    auto* d = sw ? qobject_cast<Carico*>(sw->widget()) : nullptr;
    QVERIFY(d);
    Ui::Carico* u = d->controlli();
    d->Nuovo();
    u->txt1_0->setFocus();
    QTest::keyClicks(u->txt1_0, numero);
    u->txt1_1->setFocus();
    QTest::keyClicks(u->txt1_1, QStringLiteral("15/12/2026"));
    QTest::mouseClick(u->Option1_1, Qt::LeftButton, {}, QPoint(6, u->Option1_1->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(u->Option1_1->isChecked(), supporto::Attesa());
    u->cboDocumento->setFocus();
    QTest::keyClicks(u->cboDocumento, QStringLiteral("Buono di scarico per consumo"));
    u->cboResponsabile->setFocus();
    QTest::keyClicks(u->cboResponsabile, QStringLiteral("Executive chef"));
    u->cboProdotto->setFocus();

    QTest::mouseClick(u->cmdMenu, Qt::LeftButton);
    QPointer<QWidget> s = c.attivata(QStringLiteral("ScaricoMenu"));
    QVERIFY(s);
    supporto::ApriDalAlbero(s, QStringLiteral("Cena di prova delle unità"));
    Scegli(s, qPrintable(opzione));
    // the list filled in the mode chosen: a row for each product
    QTRY_COMPARE_WITH_TIMEOUT(int(Righe(s).size()), prodotti, supporto::Attesa());
    auto* crea = s->findChild<QAbstractButton*>(QStringLiteral("cmdCreaLista"));
    QVERIFY(crea && crea->isEnabled());
    QTest::mouseClick(crea, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), supporto::Attesa());

    for (int i = 1; i <= u->ListView1->Count(); ++i) {
        const widgets::ListItem item = u->ListView1->Item(i);
        linee << QStringList{item.Text(), item.SubItem(2), item.SubItem(3)};
    }
    QTest::mouseClick(u->cmdApplica, Qt::LeftButton);
}

// Stampe > Prodotti > Elenco Prodotti in Archivio from its menu entry,
// printed to a PDF: its text in `testo`.
void StampaElencoProdotti(supporto::Cornice& c, QString& testo)
{
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_03_01_01"));
    QVERIFY(sw && sw->widget());
    const QString file = c.amb.percorso(QStringLiteral("prodotti.pdf"));
    ControlloReport::Istanza().setDestination(ControlloReport::File);
    ControlloReport::Istanza().FileDestinazione = file;
    auto* stampa = sw->widget()->findChild<QAbstractButton*>(QStringLiteral("cmbStampa"));
    QVERIFY(stampa);
    QTest::mouseClick(stampa, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), supporto::Attesa());
    testo = pdfPages(file).join(QString());
}

} // namespace

class TestUnitaListe : public QObject {
    Q_OBJECT
private slots:
    void listaSpesa_data();
    void listaSpesa();
    void scaricoDaMenu_data();
    void scaricoDaMenu();
    void contenutoConfezione();
    void rigaRicetta();
    void litroAlChiloSenzaPeso_data();
    void litroAlChiloSenzaPeso();
};

void TestUnitaListe::listaSpesa_data()
{
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QList<QStringList>>("attese");
    // Purchase: whole tins and boxes, the bottle of oil and the roll of
    // string bought whole, the milk by the litre it is sold in; 627 ml of
    // milk costs 1,20 a litre, never weighed into 646 ml.
    QTest::newRow("acquisto") << "Option2_0"
                              << QList<QStringList>{{"Savoiardi", "3", "Conf", "5,400"},
                                                    {"Latte intero", "627", "ml", "0,752"},
                                                    {"Spago da cucina", "1", "Conf", "5,000"},
                                                    {"Olio extravergine", "1", "Bt", "9,000"},
                                                    {"Pelati in latta", "2", "Lat", "6,000"},
                                                    {"Budello naturale", "1", "Mz", "18,000"}};
    // Consumption: what the recipes use, in their units; 400 ml of oil,
    // never 368 ml, at the cost it always had; 2,5 m of casing at 0,20 a
    // metre, as the recipe costs them.
    QTest::newRow("consumo") << "Option2_1"
                             << QList<QStringList>{{"Savoiardi", "30", "NR", "5,400"},
                                                   {"Latte intero", "627", "ml", "0,752"},
                                                   {"Spago da cucina", "2,500", "m", "0,250"},
                                                   {"Olio extravergine", "400", "ml", "3,312"},
                                                   {"Pelati in latta", "5,000", "Kg", "6,000"},
                                                   {"Budello naturale", "2,500", "m", "0,500"}};
}

// Stampe > Spesa menu's window from its menu entry, the menu clicked in its
// tree: the list on screen, its work table and its print agree.
void TestUnitaListe::listaSpesa()
{
    QFETCH(QString, opzione);
    QFETCH(QList<QStringList>, attese);
    supporto::Cornice c;
    Cucina k(c);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw && sw->widget());
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Cena di prova delle unità"));
    Scegli(w, qPrintable(opzione));
    QTRY_COMPARE_WITH_TIMEOUT(Righe(w).size(), attese.size(), supporto::Attesa());
    QCOMPARE(Testo(Righe(w)), Testo(attese));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join('\n')));

    // Stored as shown: the work table the print reads.
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT DescrizioneP, QuantitaAcq, SiglaUM "
                                                            "FROM [x rptSpesamenu] WHERE DescrizioneP = 'Latte intero'"),
                                             dao::dbOpenSnapshot);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(1).Value().toDouble(), 627.0);
    QCOMPARE(rs.Fields(2).Value().toString(), QStringLiteral("ml"));
    rs.Close();

    // Printed as shown.
    const QStringList stampa = StampaLista(c, c.amb.percorso(QStringLiteral("lista.pdf")));
    const QString testo = stampa.join(QLatin1Char('\n'));
    for (const QStringList& r : attese) {
        bool trovata = false;
        for (const QString& riga : stampa)
            trovata = trovata || (riga.startsWith(r[0] + QLatin1Char(' ')) && riga.endsWith(r.mid(1).join(' ')));
        QVERIFY2(trovata, qPrintable(r.join(' ') + QStringLiteral(" not in:\n") + testo));
    }
}

void TestUnitaListe::scaricoDaMenu_data()
{
    QTest::addColumn<QString>("opzione");
    QTest::addColumn<QList<QStringList>>("righe");     // product, quantity, unit
    QTest::addColumn<QList<double>>("giacenze");       // after the issue, in the products' order
    // Consumption: 5 kg of tomatoes are two tins of 2,5 kg; 30 sponge
    // fingers of 12 g are three boxes of 0,12 kg; 2,5 m of string are a
    // twentieth of a roll of 50 m; 0,4 l of oil weighing 0,92 kg a litre
    // are 0,368 of a bottle of 1 kg, the share of it the recipe costs;
    // 2,5 m of casing are 2,5 of the 90 m a bunch of 1,08 kg holds.
    QTest::newRow("consumo") << "Option2_1"
                             << QList<QStringList>{{"Savoiardi", "3,000", "Conf"},
                                                   {"Latte intero", "0,627", "Lt"},
                                                   {"Spago da cucina", "0,050", "Conf"},
                                                   {"Olio extravergine", "0,368", "Bt"},
                                                   {"Pelati in latta", "2,000", "Lat"},
                                                   {"Budello naturale", "0,028", "Mz"}}
                             << QList<double>{98, 19.632, 49.373, 97, 9.95, 9.972};
    // Purchase: what the list buys, whole tins, boxes, bottles and rolls.
    QTest::newRow("acquisto") << "Option2_0"
                              << QList<QStringList>{{"Savoiardi", "3,000", "Conf"},
                                                    {"Latte intero", "0,627", "Lt"},
                                                    {"Spago da cucina", "1,000", "Conf"},
                                                    {"Olio extravergine", "1,000", "Bt"},
                                                    {"Pelati in latta", "2,000", "Lat"},
                                                    {"Budello naturale", "1,000", "Mz"}}
                              << QList<double>{98, 19, 49.373, 97, 9, 9};
}

// Magazzino > Carico / Scarico, a new issue, "Crea lista da menu": the issue
// list hands the menu's products over in the unit each is stocked in, and
// the issue takes that out of the stock.
void TestUnitaListe::scaricoDaMenu()
{
    QFETCH(QString, opzione);
    QFETCH(QList<QStringList>, righe);
    QFETCH(QList<double>, giacenze);
    supporto::Cornice c;
    Cucina k(c);
    QList<QStringList> linee;
    Scarica(c, opzione, int(righe.size()), linee);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join('\n')));
    QCOMPARE(Testo(linee), Testo(righe));
    for (int i = 0; i < giacenze.size(); ++i)
        QVERIFY2(qAbs(k.giacenza(i) - giacenze[i]) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(QString::fromUtf8(Cucina::prodotti()[i].nome))
                                .arg(k.giacenza(i)).arg(giacenze[i])));
}

// Stampe > Prodotti > Elenco Prodotti in Archivio: what a purchase unit
// holds, in the unit the recipes' cost reads it in: a box holds kilograms of
// sponge fingers (never "0,12 NR"), a bunch kilograms of casing (never
// "1,08 m"), a bottle a kilogram of oil, a roll metres of string (no weight
// of a metre), a tin kilograms of tomatoes; cream by the litre bought by the
// kilogram is bought by the kilogram (never "Kg da 1 Lt").
void TestUnitaListe::contenutoConfezione()
{
    supporto::Cornice c;
    Cucina k(c);
    // pieces counted by the box, no weight known: the box holds pieces
    c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                               "Id_UnitaMisuraAcq, Prezzo, QtaContenuta) "
                               "VALUES ('Uova fresche', '150', '010', '040', '050', 3, 6)"),
                {});
    c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                               "Id_UnitaMisuraAcq, Prezzo, QtaContenuta, PesoRiferimento) "
                               "VALUES ('Panna da cucina', '060', '050', '020', '010', 4, 1, 1.02)"),
                {});
    QString t;
    StampaElencoProdotti(c, t);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(hasLine(t, {"Savoiardi", "Conf da 0,12 Kg"}), qPrintable(t));
    QVERIFY(hasLine(t, {"Pelati in latta", "Lat da 2,5 Kg"}));
    QVERIFY(hasLine(t, {"Olio extravergine", "Bt da 1 Kg"}));
    QVERIFY(hasLine(t, {"Budello naturale", "Mz da 1,08 Kg"}));
    QVERIFY(hasLine(t, {"Spago da cucina", "Conf da 50 m"}));
    QVERIFY(hasLine(t, {"Uova fresche", "Conf da 6 NR"}));
    QVERIFY(hasLine(t, {"Panna da cucina", "Kg", "4,00"}));
    for (const char* mai : {"0,12 NR", "1,08 m", "da 1 Lt", "Kg da"})
        QVERIFY2(!t.contains(QLatin1String(mai)), mai);
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join('\n')));
}

// Ricette > Ricette, the recipe clicked in its tree: each row costs what
// the lists spend on it in consumption, casing 2,5 m at 0,20 a metre and
// oil 400 ml at 8,28 a litre, by the one cost rule.
void TestUnitaListe::rigaRicetta()
{
    supporto::Cornice c;
    Cucina k(c);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw && sw->widget());
    supporto::ApriDalAlbero(sw->widget(), QStringLiteral("Tiramisù e sugo della casa"));
    auto* l = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(l);
    QTRY_COMPARE_WITH_TIMEOUT(l->Count(), int(Cucina::prodotti().size()), supporto::Attesa());
    QHash<QString, QString> costi;
    for (int i = 1; i <= l->Count(); ++i)
        costi.insert(l->Item(i).Text(), l->Item(i).SubItem(4));
    QCOMPARE(costi.value(QStringLiteral("Budello naturale")), QStringLiteral("0,500"));
    QCOMPARE(costi.value(QStringLiteral("Olio extravergine")), QStringLiteral("3,312"));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join('\n')));
}

// A product measured in one unit and bought in another with no figure that
// turns one into the other: cream by the litre bought by the kilogram with
// no weight of a litre (whether or not a kilogram is said to hold one),
// sugar by the kilogram bought by the litre. One reading everywhere: the
// shopping list and its print use the half unit the recipe needs, in the
// recipe's unit, and name the product where they would buy it, never
// weighing litres into grams; an issue in either mode names it and moves
// none of its stock; the product list says in what it is bought.
void TestUnitaListe::litroAlChiloSenzaPeso_data()
{
    QTest::addColumn<QString>("unita");          // recipe unit
    QTest::addColumn<QString>("acquisto");       // purchase unit
    QTest::addColumn<QVariant>("contenuta");
    QTest::addColumn<QString>("consumo");        // the consumption row: quantity, unit, cost
    QTest::addColumn<QString>("elenco");         // the unit it is bought in, as every list prints it
    QTest::newRow("cream, a kilogram holding 1") << "020" << "010" << QVariant(1.0) << "500 ml 2,000" << "Kg";
    QTest::newRow("cream, no contents") << "020" << "010" << QVariant() << "500 ml 2,000" << "Kg";
    QTest::newRow("sugar bought by the litre") << "010" << "020" << QVariant() << "500 gr 2,000" << "Lt";
}

void TestUnitaListe::litroAlChiloSenzaPeso()
{
    QFETCH(QString, unita);
    QFETCH(QString, acquisto);
    QFETCH(QVariant, contenuta);
    QFETCH(QString, consumo);
    QFETCH(QString, elenco);
    supporto::Cornice c;
    Cucina k(c);
    const QString nome = QStringLiteral("Prodotto senza peso");
    const qint64 panna = c.inserisci(
        QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                       "Prezzo, QtaContenuta) VALUES (?, '060', '050', ?, ?, 4, ?)"),
        {nome, unita, acquisto, contenuta});
    c.inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (?, 10)"), {panna});
    c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                               "SELECT Id_Ricetta, ?, 0.5, 99 FROM Ricette"),
                {panna});
    auto giacenza = [&] {
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext "
                                                                "WHERE ext_Id_Prodotto = ?"),
                                                 {panna}, dao::dbOpenSnapshot);
        return rs.Eof() ? -1 : rs.Fields(0).Value().toDouble();
    };
    auto riga = [&](const QList<QStringList>& righe) {
        for (const QStringList& r : righe)
            if (r.value(0) == nome)
                return r.mid(1).join(QLatin1Char(' '));
        return QStringLiteral("(none)");
    };
    auto stampata = [&](const QString& file) {
        for (const QString& r : StampaLista(c, c.amb.percorso(file)))
            if (r.startsWith(nome + QLatin1Char(' ')))
                return r.mid(nome.size() + 1);
        return QStringLiteral("(none)");
    };

    // the shopping list: used, the half unit at the recipe's cost, on
    // screen and printed
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw && sw->widget());
    supporto::ApriDalAlbero(sw->widget(), QStringLiteral("Cena di prova delle unità"));
    Scegli(sw->widget(), "Option2_1");
    QTRY_COMPARE_WITH_TIMEOUT(riga(Righe(sw->widget())), consumo, supporto::Attesa());
    // (the product's kind printed between its name and its figures)
    const QString consumata = stampata(QStringLiteral("consumo.pdf"));
    QVERIFY2(consumata.endsWith(QLatin1Char(' ') + consumo), qPrintable(consumata));
    // bought in the other unit: named, never converted, on screen or printed
    c.amb.azzera();
    Scegli(sw->widget(), "Option2_0");
    QTRY_VERIFY_WITH_TIMEOUT(c.amb.boxCon(nome), supporto::Attesa());
    for (const QStringList& r : Righe(sw->widget()))
        if (r.value(0) == nome)
            QVERIFY2(r.value(1).isEmpty() && r.value(2) == elenco && r.value(3).isEmpty(),
                     qPrintable(r.join(QLatin1Char('|'))));
    // printed in the unit it is bought in, with no quantity
    const QString acquistata = stampata(QStringLiteral("acquisto.pdf"));
    QVERIFY2(acquistata.endsWith(QLatin1Char(' ') + elenco + QStringLiteral(" non calcolato")), qPrintable(acquistata));
    for (const char* unitaMai : {" gr", " ml", "500", "0,5"})
        QVERIFY2(!(QLatin1Char(' ') + acquistata).contains(QLatin1String(unitaMai)), qPrintable(acquistata));
    sw->close();

    // the issue, from what the list uses and from what it buys
    int documento = 0;
    for (const char* opzione : {"Option2_1", "Option2_0"}) {
        c.amb.azzera();
        QList<QStringList> linee;
        Scarica(c, QLatin1String(opzione), int(Cucina::prodotti().size()) + 1, linee,
                QStringLiteral("P%1").arg(++documento));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(c.amb.boxCon(nome), qPrintable(opzione));
        QCOMPARE(riga(linee), QStringLiteral("(none)"));
        QCOMPARE(giacenza(), 10.0);
    }

    // the product list: in what it is bought, never "Kg da 1 Lt"
    QString t;
    StampaElencoProdotti(c, t);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(hasLine(t, {QStringLiteral("Prodotto senza peso"), elenco, QStringLiteral("4,00")}), qPrintable(t));
    QVERIFY2(!hasLine(t, {QStringLiteral("Prodotto senza peso"), elenco, QStringLiteral("da")}), qPrintable(t));
}

QTEST_MAIN(TestUnitaListe)
#include "tst_unitaliste.moc"
