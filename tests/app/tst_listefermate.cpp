// A dish that cannot be shared out over a banquet's portions, as a cook
// meets it after the program's own start: paper cups counted by the piece
// without a reference weight (the product card asks for none) priced on
// their card, «Bignè in pirottino» of 8 cups in 4 portions given a banquet
// weight of 80 in the recipe window (both opened from their menu entries,
// real keys, Applica: saved without a word). On a 40-cover banquet menu the
// shopping list (Operazioni > Spesa Menu) and the issue list (Magazzino >
// Carico / Scarico, "Crea lista da menu") stop naming the dish in words,
// never a coded error; nothing is listed, Stampe > Spesa Menu and "Crea
// lista" are off, and the work table holds none of it. The same dish on an
// à la carte menu is a quarter of its cups a portion: the list is whole,
// printed and handed over, and a stop after it turns both off again.

#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/StampaPdf.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

const QString kDolce = QStringLiteral("Bignè in pirottino");
const QString kBanchetto = QStringLiteral("Banchetto di nozze Rossi");
const QString kCarta = QStringLiteral("Carta dei dolci di giugno");
const QString kPirottini = QStringLiteral("Pirottini di carta");

QVariant Letto(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreRiga(G().DB, sql, parametri);
}

qint64 Prodotto(const QString& nome, const char* tipo, const char* unita, double prezzo)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                               "Id_UnitaMisuraAcq, Prezzo, CostoLordo) VALUES (?, ?, '010', ?, ?, ?, ?)"),
                                {nome, QLatin1String(tipo), QLatin1String(unita), QLatin1String(unita), prezzo, prezzo});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (?, 1000)"), {id});
    return id;
}

qint64 Ricetta(const QString& nome, const char* portata, int porzioni, const QList<QPair<qint64, double>>& righe)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, ?)"),
                                {nome, porzioni});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, ?, '010', '010')"),
              {id, QLatin1String(portata)});
    supporto::InserisciIngredienti(id, righe);
    return id;
}

// A menu of `coperti` covers; its lines (recipe or product, id, name) each
// served once a cover, with the menu's weighing: "2" a banquet's, "1" à
// la carte.
void Menu(const QString& nome, int coperti, const char* grammatura,
          const QList<std::tuple<const char*, qint64, QString>>& linee)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                               "VALUES (?, '020', ?, ?)"),
                                {nome, coperti, QLatin1String(grammatura)});
    int posizione = 0;
    for (const auto& [tipo, ricetta, descrizione] : linee)
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Posizione) VALUES (?, 'G010', ?, ?, ?, ?, ?, ?)"),
                  {id, ricetta, descrizione, QLatin1String(tipo), coperti, QLatin1String(grammatura), ++posizione});
}

// The kitchen: bread, rice and butter weighed, the cups counted; a risotto
// and the dish; a banquet of 40 covers needing the four products, and an
// à la carte menu of 10 serving the dish.
struct Cucina {
    qint64 pirottini = 0, dolce = 0;
    Cucina()
    {
        QFile::copy(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program/SpesaMenu.rpt"),
                    G().PercorsoProgramma + QStringLiteral("SpesaMenu.rpt"));
        const qint64 pane = Prodotto(QStringLiteral("Pane casereccio"), "010", "010", 3.2);
        G().DB.Execute(QStringLiteral("UPDATE Prodotti SET QtaPorzione = 80 WHERE Id_Prodotto = ?"), QVariantList{pane});
        const qint64 riso = Prodotto(QStringLiteral("Riso Carnaroli"), "020", "010", 4.5);
        const qint64 burro = Prodotto(QStringLiteral("Burro di centrifuga"), "060", "010", 9.0);
        pirottini = Prodotto(kPirottini, "140", "040", 0.03);
        const qint64 risotto = Ricetta(QStringLiteral("Risotto al burro"), "020", 10, {{riso, 0.8}, {burro, 0.1}});
        dolce = Ricetta(kDolce, "160", 4, {{pirottini, 8}});
        Menu(kBanchetto, 40, "2",
             {{"P", pane, QStringLiteral("Pane casereccio")}, {"R", risotto, QStringLiteral("Risotto al burro")},
              {"R", dolce, kDolce}});
        Menu(kCarta, 10, "1", {{"R", dolce, kDolce}});
    }
};

// A list's rows as shown: product and quantity.
QStringList Righe(QWidget* w)
{
    QStringList righe;
    auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    for (int i = 1; l && i <= l->Count(); ++i)
        righe << l->Item(i).SubItem(1) + QLatin1Char(' ') + l->Item(i).SubItem(2);
    return righe;
}

// The stop's words as the cook reads them: the dish named, no code.
void Fermata(const QStringList& boxes)
{
    QCOMPARE(boxes, QStringList{TestoMessaggio(1124).arg(kDolce)});
    QVERIFY(!boxes.first().contains(QLatin1String("#04")));
    QVERIFY(!boxes.first().startsWith(QLatin1String("1124")));
}

int RigheTabella(const char* tabella)
{
    return Letto(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(tabella))).toInt();
}

} // namespace

class TestListeFermate : public QObject {
    Q_OBJECT
private slots:
    void dolceSenzaPeso_data() { supporto::InOgniLingua(); }
    void dolceSenzaPeso();
};

void TestListeFermate::dolceSenzaPeso()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const Cucina k;

    // The cups' price typed on their card: saved without a word, still
    // without a reference weight.
    QWidget* prodotti = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_01"), kPirottini);
    QVERIFY(prodotti);
    QCOMPARE(supporto::Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_0"))->text(), kPirottini);
    supporto::Digita(supporto::Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_22")), QStringLiteral("0,04"));
    supporto::Digita(supporto::Controllo<QLineEdit>(prodotti, QStringLiteral("txt1_23")), QStringLiteral("0"));
    supporto::SalvataInSilenzio(c, prodotti);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Id_Prodotto = ?"), {k.pirottini}).toDouble(), 0.04);
    QCOMPARE(Letto(QStringLiteral("SELECT PesoRiferimento FROM Prodotti WHERE Id_Prodotto = ?"), {k.pirottini})
                 .toDouble(),
             0.0);

    // The dish's banquet weight typed in the recipe window: saved without
    // a word.
    QWidget* ricette = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), kDolce);
    QVERIFY(ricette);
    supporto::Digita(supporto::Controllo<QLineEdit>(ricette, QStringLiteral("txt1_5")), QStringLiteral("80"));
    supporto::SalvataInSilenzio(c, ricette);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Letto(QStringLiteral("SELECT PesoBanchetto FROM Ricette WHERE Id_Ricetta = ?"), {k.dolce}).toDouble(), 80.0);

    // Operazioni > Spesa Menu.
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw && sw->widget());
    QPointer<QWidget> spesa = sw->widget();
    QAction* stampa = c.m->Voce(QStringLiteral("Menu_03_09"));
    QVERIFY(stampa);

    // The à la carte menu first: 8 cups in 4 portions, 10 covers.
    QVERIFY2(supporto::ScegliDalAlbero(c, spesa, kCarta).isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
    QTRY_COMPARE_WITH_TIMEOUT(Righe(spesa), QStringList{kPirottini + QStringLiteral(" 20")}, supporto::Attesa());
    QVERIFY(stampa->isEnabled());
    const QString pagine = supporto::StampaSuPdf(c.amb, [&] { stampa->trigger(); }).join(u'\n');
    QVERIFY2(pagine.contains(kPirottini), qPrintable(pagine));

    // The banquet: stopped in words naming the dish; nothing to print.
    Fermata(supporto::ScegliDalAlbero(c, spesa, kBanchetto));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Righe(spesa).isEmpty());
    QVERIFY(!stampa->isEnabled());
    QCOMPARE(RigheTabella("x rptSpesamenu"), 0);
    // and again after the list made whole: off once more
    QVERIFY(supporto::ScegliDalAlbero(c, spesa, kCarta).isEmpty());
    QVERIFY(stampa->isEnabled());
    Fermata(supporto::ScegliDalAlbero(c, spesa, kBanchetto));
    QVERIFY(!stampa->isEnabled());
    supporto::ChiudiFinestra(spesa);

    // Magazzino > Carico / Scarico, a new issue, "Crea lista da menu".
    QPointer<QWidget> documento, scarico;
    supporto::ListaDaMenu(c, documento, scarico);
    if (QTest::currentTestFailed())
        return;
    auto* crea = scarico->findChild<QAbstractButton*>(QStringLiteral("cmdCreaLista"));
    QVERIFY(crea);

    Fermata(supporto::ScegliDalAlbero(c, scarico, kBanchetto));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Righe(scarico).isEmpty());
    QVERIFY(!crea->isEnabled());
    QCOMPARE(RigheTabella("x rptScaricoMenu"), 0);

    QVERIFY(supporto::ScegliDalAlbero(c, scarico, kCarta).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(Righe(scarico), QStringList{kPirottini + QStringLiteral(" 20")}, supporto::Attesa());
    QVERIFY(crea->isEnabled());
    QTest::mouseClick(crea, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(scarico.isNull(), supporto::Attesa());
    auto* linee = documento->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(linee);
    QCOMPARE(linee->Count(), 1);
    QCOMPARE(linee->Item(1).Text(), kPirottini);
    QCOMPARE(linee->Item(1).SubItem(2), QStringLiteral("20,000"));
}

QTEST_MAIN(TestListeFermate)
#include "tst_listefermate.moc"
