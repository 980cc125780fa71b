// The recipe window's rescale as a cook meets it: the window opened from its
// menu entry in the frame, the recipe from its tree, the counts and the
// target typed with real keys, «Ricalcola» clicked with the mouse.
//   - A rescale that would lose the recipe is refused in words, with every
//     quantity, the portions and the final weight kept as they were and
//     nothing stored by a later Applica: from a count past its box (typed
//     and still waiting for its correction), to a target that would take a
//     counted row to 0, or bring weighed rows of different weights all to
//     the one smallest step. The refusal names the rescale's box by its
//     frame, apart from the header's box of the same caption.
//   - A rescale that rounds one weighed row, or counted rows, up to that
//     step goes on, is stored as shown, and the shares' grid beside it
//     shows the new quantities.

#include "platform/dao/dao.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/KeyedList.h"
#include "services/CasellaNumero.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

constexpr int Porzioni = 4, PesoOttenuto = 9;

QLineEdit* Casella(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i)); }

// A row of the fixture: product, its unit ("010" weighed, "040" counted),
// the quantity stored (kilograms, or pieces).
struct Riga {
    QString nome;
    QString unita;
    double quantita;
};
using Righe = QList<Riga>;

// A recipe of these rows; a base recipe ("200") stores no portions.
qint64 Ricetta(const QString& nome, bool base, const QVariant& porzioni, const QVariant& pesoOttenuto,
               const Righe& righe)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Chef, Porzioni, PesoOttenuto, "
                                               "DoruVaze, Data) VALUES (?, 'Mario Bianchi', ?, ?, 30, '2026-03-02')"),
                                {nome, porzioni, pesoOttenuto});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, Base) "
                             "VALUES (?, ?, '010', '070', ?)"),
              {id, base ? QStringLiteral("200") : QStringLiteral("100"), base ? QStringLiteral("1") : QString()});
    QList<QPair<qint64, double>> ingredienti;
    for (const Riga& r : righe) {
        const bool pezzi = r.unita == QLatin1String("040");
        ingredienti << qMakePair(Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                          "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, "
                                                          "PesoRiferimento) VALUES (?, '010', '010', ?, ?, 4.5, ?)"),
                                           {r.nome, r.unita, r.unita, pezzi ? QVariant(0.06) : QVariant()}),
                                 r.quantita);
    }
    supporto::InserisciIngredienti(id, ingredienti);
    return id;
}

// The chocolate dish of 13 portions the fault was met on.
const Righe kCioccolato{{QStringLiteral("Cioccolato fondente 70%"), QStringLiteral("010"), 0.537},
                        {QStringLiteral("Panna fresca"), QStringLiteral("010"), 0.811},
                        {QStringLiteral("Latte intero"), QStringLiteral("010"), 0.91},
                        {QStringLiteral("Uova fresche"), QStringLiteral("040"), 9},
                        {QStringLiteral("Baccello di vaniglia"), QStringLiteral("040"), 1},
                        {QStringLiteral("Zucchero semolato"), QStringLiteral("010"), 0.348}};
// A base recipe of 900 g.
const Righe kFondo{{QStringLiteral("Burro di malga"), QStringLiteral("010"), 0.5},
                   {QStringLiteral("Farina tipo 00"), QStringLiteral("010"), 0.3},
                   {QStringLiteral("Zucchero a velo"), QStringLiteral("010"), 0.18}};

// The rows as the list shows them: product, quantity, unit, cost.
QStringList Mostrate(QWidget* w)
{
    QStringList l;
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    if (!lista)
        return {QStringLiteral("no list")};
    for (int i = 1; i <= lista->Count(); ++i) {
        const widgets::ListItem it = lista->Item(i);
        l << QStringList{it.Text(), it.SubItem(1), it.SubItem(2), it.SubItem(4)}.join(u'|');
    }
    return l;
}

// The stored quantities of the recipe's rows in order, then its portions
// and its final weight.
QString Archivio(qint64 id)
{
    const QStringList quantita = supporto::RigheQuery(
        G().DB, QStringLiteral("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? ORDER BY Posizione"), {id});
    const QStringList testata = supporto::RigheQuery(
        G().DB, QStringLiteral("SELECT Porzioni, PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?"), {id});
    return (quantita + testata).join(u'|');
}

// The target typed into the rescale box, as a cook types it.
void Obiettivo(QWidget* w, const QString& obiettivo)
{
    auto* casella = w->findChild<QLineEdit*>(QStringLiteral("TxtIRip"));
    QVERIFY(casella);
    supporto::Digita(casella, obiettivo);
}

// «Ricalcola» clicked, and its answer waited for: a box, or the rescale
// done (its box emptied).
void Ricalcola(Cornice& c, QWidget* w)
{
    auto* casella = w->findChild<QLineEdit*>(QStringLiteral("TxtIRip"));
    auto* ricalcola = w->findChild<QPushButton*>(QStringLiteral("SSCommand5"));
    QVERIFY(casella && ricalcola);
    QVERIFY(ricalcola->isEnabled());
    c.amb.boxes.clear();
    QTest::mouseClick(ricalcola, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!c.amb.boxes.isEmpty() || casella->text().isEmpty(), supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
}

} // namespace

class TestRiparametraRicetta : public QObject {
    Q_OBJECT
private slots:
    void rifiutata_data();
    void rifiutata();
    void arrotondata_data();
    void arrotondata();
};

void TestRiparametraRicetta::rifiutata_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<int>("um");             // 1 kilograms shown, 0 grams
    QTest::addColumn<bool>("base");
    QTest::addColumn<QString>("porzioni");   // typed before the rescale, "" none
    QTest::addColumn<QString>("obiettivo");
    // the words: "box" the count's box's own refusal; else the message
    // number, with the products it names
    QTest::addColumn<QString>("parole");
    QTest::addColumn<QStringList>("nomi");
    QTest::addColumn<QString>("casella");    // the rescale box as the words name it

    QTest::newRow("13 portions typed as 42003650094674, to 125")
        << "Italiano" << 1 << false << "42003650094674" << "125" << "box" << QStringList() << "";
    QTest::newRow("99.999 portions to 1: the eggs would be 0")
        << "Italiano" << 1 << false << "99999" << "1" << "1125" << QStringList{QStringLiteral("Uova fresche")}
        << "Riparametra ricetta › Numero porzioni";
    QTest::newRow("99.999 portions to 1, grams shown")
        << "English" << 0 << false << "99999" << "1" << "1125" << QStringList{QStringLiteral("Uova fresche")}
        << "Rescale recipe › Number of portions";
    QTest::newRow("base of 900 g to 1 g: every row 1 g")
        << "Italiano" << 1 << true << "" << "1" << "1126"
        << QStringList{QStringLiteral("Burro di malga"), QStringLiteral("Farina tipo 00")}
        << "Riparametra ricetta › Peso finale della ricetta g";
    QTest::newRow("base of 900 g to 2 g, grams shown: two rows 1 g")
        << "English" << 0 << true << "" << "2" << "1126"
        << QStringList{QStringLiteral("Farina tipo 00"), QStringLiteral("Zucchero a velo")}
        << "Rescale recipe › Final weight of the recipe g";
}

// Refused in words, the focus in the box to correct; the rows, the
// portions and the final weight as they were, and Applica (when an edit
// turned it on) stores no quantity changed.
void TestRiparametraRicetta::rifiutata()
{
    QFETCH(QString, lingua);
    QFETCH(int, um);
    QFETCH(bool, base);
    QFETCH(QString, porzioni);
    QFETCH(QString, obiettivo);
    QFETCH(QString, parole);
    QFETCH(QStringList, nomi);
    QFETCH(QString, casella);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("UM=%1").arg(um), QStringLiteral("Fisso=0"),
                                                    QStringLiteral("Wizard=0")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    const QString nome = base ? QStringLiteral("Fondo bruno") : QStringLiteral("Ricetta 40 Cioccolato");
    const qint64 id = base ? Ricetta(nome, true, QVariant(), 900, kFondo) : Ricetta(nome, false, 13, QVariant(), kCioccolato);
    const QString archivio = Archivio(id);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), nome);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    if (!porzioni.isEmpty())
        supporto::Digita(Casella(w, Porzioni), porzioni);
    if (QTest::currentTestFailed())
        return;
    const QStringList righe = Mostrate(w);
    QCOMPARE(righe.size(), base ? kFondo.size() : kCioccolato.size());
    const QString conteggi = Casella(w, Porzioni)->text() + u'|' + Casella(w, PesoOttenuto)->text();
    Obiettivo(w, obiettivo);
    if (QTest::currentTestFailed())
        return;
    const bool applica = supporto::ApplicaAcceso(w);

    Ricalcola(c, w);
    if (QTest::currentTestFailed())
        return;
    auto* rip = w->findChild<QLineEdit*>(QStringLiteral("TxtIRip"));
    QString atteso;
    QWidget* fuoco = rip;
    if (parole == QLatin1String("box")) {
        const CasellaNumero* n = CasellaNumero::di(Casella(w, Porzioni));
        QVERIFY(n);
        atteso = TestoMessaggio(964).arg(n->nome(), QStringLiteral("0"), QStringLiteral("999.999.999"));
        fuoco = Casella(w, Porzioni);
    } else {
        // the rescale's own box, named apart from the header's count
        QCOMPARE(CasellaNumero::NomeCasella(rip), casella);
        atteso = TestoMessaggio(parole.toInt()).arg(casella, nomi.value(0));
        if (nomi.size() > 1) {
            // the step as the list shows it, with the rows' unit
            const QString unita = righe.first().section(u'|', 2, 2).trimmed();
            atteso = atteso.arg(nomi.value(1), (um == 1 ? QStringLiteral("0,001 ") : QStringLiteral("1 ")) + unita);
        }
    }
    QVERIFY2(!atteso.contains(QLatin1String("%")), qPrintable(atteso));
    QVERIFY2(c.amb.boxCon(atteso), qPrintable(atteso + QStringLiteral("\n---\n") + c.amb.testi().join(u'\n')));
    QCOMPARE(c.amb.boxes.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), fuoco, supporto::Attesa());
    QCOMPARE(Mostrate(w), righe);
    QCOMPARE(Casella(w, Porzioni)->text() + u'|' + Casella(w, PesoOttenuto)->text(), conteggi);
    QCOMPARE(rip->text(), obiettivo);
    // the refusal changed nothing, so it turned nothing on
    QCOMPARE(supporto::ApplicaAcceso(w), applica);

    if (applica) {
        c.amb.boxes.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApplica")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!c.amb.boxes.isEmpty() || !supporto::ApplicaAcceso(w), supporto::Attesa());
        QVERIFY(supporto::Assestato(w));
    }
    // the quantities stored as they were; the portions typed within their
    // box stored with them
    QString dopo = archivio;
    if (porzioni == QLatin1String("99999"))
        dopo.replace(QStringLiteral("|13|"), QStringLiteral("|99999|"));
    QCOMPARE(Archivio(id), dopo);
}

void TestRiparametraRicetta::arrotondata_data()
{
    QTest::addColumn<int>("um");
    QTest::addColumn<bool>("cioccolato");    // the chocolate dish, else the butter
    QTest::addColumn<QString>("obiettivo");
    QTest::addColumn<QString>("archivio");   // quantities, portions, final weight
    // 4 portions of 0,5 kg of butter and 2 eggs: for 1 portion half an egg
    // is one, and the butter keeps its weight
    QTest::newRow("kilograms shown, to 1 portion") << 1 << false << "1" << "0.125|1|1|";
    QTest::newRow("grams shown, to 3 portions") << 0 << false << "3" << "0.375|2|3|";
    // 9 eggs and a vanilla pod for 13: one of each for a single portion
    QTest::newRow("chocolate dish, 13 portions to 1") << 1 << true << "1" << "0.042|0.063|0.07|1|1|0.027|1|";
    QTest::newRow("chocolate dish, 13 portions to 1, grams shown") << 0 << true << "1"
                                                                   << "0.042|0.063|0.07|1|1|0.027|1|";
}

// A rescale that rounds rows up goes on, the shares' grid beside it shows
// the rows as the list does, and Applica stores what the list shows.
void TestRiparametraRicetta::arrotondata()
{
    QFETCH(int, um);
    QFETCH(bool, cioccolato);
    QFETCH(QString, obiettivo);
    QFETCH(QString, archivio);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=%1").arg(um), QStringLiteral("Wizard=0")});
    QVERIFY(c.m);
    CaricaMessaggi();
    const QString nome = cioccolato ? QStringLiteral("Ricetta 40 Cioccolato") : QStringLiteral("Burro montato");
    const qint64 id = cioccolato ? Ricetta(nome, false, 13, QVariant(), kCioccolato)
                                 : Ricetta(nome, false, 4, QVariant(),
                                           {{QStringLiteral("Burro di malga"), QStringLiteral("010"), 0.5},
                                            {QStringLiteral("Uova fresche"), QStringLiteral("040"), 2}});
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), nome);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    const QStringList prima = Mostrate(w);
    Obiettivo(w, obiettivo);
    Ricalcola(c, w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
    QCOMPARE(Casella(w, Porzioni)->text(), obiettivo);
    // the grid on the same tab: each row's quantity and share as the list
    // now shows them
    const QStringList dopo = Mostrate(w);
    QVERIFY(dopo != prima);
    auto* g = w->findChild<widgets::CellGrid*>(QStringLiteral("grdIngPerc"));
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(g && lista);
    QCOMPARE(g->Rows() - 1, lista->Count());
    for (int r = 1; r <= lista->Count(); ++r) {
        QCOMPARE(g->TextMatrix(r, 2), lista->Item(r).SubItem(1));
        QCOMPARE(g->TextMatrix(r, 4), lista->Item(r).SubItem(3));
    }
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Archivio(id), archivio);
}

QTEST_MAIN(TestRiparametraRicetta)
#include "tst_riparametraricetta.moc"
