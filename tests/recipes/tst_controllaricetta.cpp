// The required-field check of a recipe: its rules in their order, the
// control that takes the focus and the tab shown, and the obtained weight a
// base recipe gets filled in.
#include "recipes/ArchivioRicette.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "support/Cartelle.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A recipe to be served that passes every rule.
SchedaRicetta Valida(RigheIngredienti& righe)
{
    // Starting point for the rows of both tests. Four portions, course 040 and one product row
    // keep it clear of the base-recipe rules, so a row that spoils a single field fails on that
    // field alone.
    SchedaRicetta s;
    s.txt1[ricetta::Descrizione] = QStringLiteral("Risotto");
    s.txt1[ricetta::Porzioni] = QStringLiteral("4");
    s.categoria = QStringLiteral("010");
    s.portata = QStringLiteral("040");
    s.stagione = QStringLiteral("010");
    // The weight of the ingredients, held as text. The check copies it into the obtained weight of
    // a base recipe that has none; for an ordinary recipe like this one the obtained weight stays
    // empty.
    s.lblPnl[ricetta::QtaImpiegata] = QStringLiteral("1.250");
    RigaIngrediente r;
    // A P row satisfies the ingredient rule; the T row that Titolo builds does not.
    r.tag = QStringLiteral("P");
    r.chiave = QStringLiteral("0001I5");
    r.codice = QStringLiteral("I5");
    righe.aggiungi(r);
    return s;
}

using Modifica = std::function<void(SchedaRicetta&, RigheIngredienti&)>;

RigaIngrediente Titolo()
{
    RigaIngrediente t;
    t.tag = QStringLiteral("T");
    t.chiave = t.codice = QStringLiteral("T001");
    return t;
}

} // namespace

// Qt needs this to carry the std::function in a QVariant, which is how addColumn and QFETCH pass a
// test column. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Modifica)

class TestControllaRicetta : public QObject {
    Q_OBJECT
private slots:
    // A row holds a change to Valida's recipe and the answer the check must give. Together the
    // rows fix the order: description before the rest, portions before the course, category before
    // the season and the ingredients.
    void regole_data()
    {
        QTest::addColumn<Modifica>("modifica");
        QTest::addColumn<QString>("messaggio");     // "" when every rule holds
        QTest::addColumn<QString>("controllo");
        // The tab to show: 0 for the three combo boxes, 1 for the ingredient list, and -1 both
        // when nothing fails and when the focus goes to txt1_0, txt1_4 or optBase_1.
        QTest::addColumn<int>("scheda");
        QTest::addColumn<QString>("pesoOttenuto");  // txt1(9) afterwards

        // Turns the valid recipe into a complete base one: course 200, a kind, no portions, a
        // weight. The 900 differs from the ingredients' 1.250, so the last column tells a kept
        // weight from a filled one. The rows capture this lambda by value because their functions
        // run after regole_data has returned.
        auto base = [](SchedaRicetta& s) {
            s.portata = QStringLiteral("200");
            s.base = 1;
            s.txt1[ricetta::Porzioni].clear();
            s.txt1[ricetta::PesoOttenuto] = QStringLiteral("900");
        };

        QTest::newRow("tutto valido") << Modifica([](SchedaRicetta&, RigheIngredienti&) {}) << "" << "" << -1 << "";
        QTest::newRow("tutto mancante: prima la descrizione")
            << Modifica([](SchedaRicetta& s, RigheIngredienti& r) { s = SchedaRicetta(); r.svuota(); })
            << "002Descrizione della ricetta" << "txt1_0" << -1 << "";
        QTest::newRow("descrizione di spazi")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[0] = QStringLiteral("   "); })
            << "002Descrizione della ricetta" << "txt1_0" << -1 << "";
        // Without a course the recipe is not taken for a base one, so it still needs portions.
        QTest::newRow("senza portata né porzioni: prima le porzioni")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.portata.clear(); s.txt1[4].clear(); })
            << "002Numero di porzioni" << "txt1_4" << -1 << "";
        QTest::newRow("porzioni 0") << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[4] = "0"; })
                                     << "002Numero di porzioni" << "txt1_4" << -1 << "";
        QTest::newRow("porzioni 0,5 (si legge 0)")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[4] = "0,5"; })
            << "002Numero di porzioni" << "txt1_4" << -1 << "";
        QTest::newRow("porzioni di spazi")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[4] = "  "; })
            << "002Numero di porzioni" << "txt1_4" << -1 << "";
        // Together with the 0,5 row this pins the reading: only the whole part counts, so 2,5
        // passes as 2 while 0,5 is refused as 0.
        QTest::newRow("porzioni 2,5 (si legge 2)")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[4] = "2,5"; }) << "" << "" << -1 << "";
        // base() has to run first, since it sets the kind to 1 that the next statement takes away.
        // The 900 comes through the failed check untouched.
        QTest::newRow("base senza tipo")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) { base(s); s.base = 0; })
            << "002Tipo di ricetta base" << "optBase_1" << -1 << "900";
        // The portions rule is turned round for a base recipe: the 4 that passes in an ordinary
        // one is refused here, with the same field name and focus but 061 in place of 002.
        QTest::newRow("base con porzioni valide")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) { base(s); s.txt1[4] = "4"; })
            << "061Numero di porzioni" << "txt1_4" << -1 << "900";
        QTest::newRow("base senza peso ottenuto: preso dagli ingredienti")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) { base(s); s.txt1[9].clear(); })
            << "" << "" << -1 << "1.250";
        // ingredients that weigh nothing give no final weight, never a 0
        QTest::newRow("base senza peso ottenuto, ingredienti che non pesano")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) {
                   base(s);
                   s.txt1[9].clear();
                   s.lblPnl[ricetta::QtaImpiegata] = QStringLiteral("0");
               })
            << "" << "" << -1 << "";
        // An empty ingredient weight gives nothing to copy, and the check still passes: a missing
        // obtained weight is no failed rule.
        QTest::newRow("base senza peso ottenuto né peso lordo")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) {
                   base(s);
                   s.txt1[9].clear();
                   s.lblPnl[ricetta::QtaImpiegata].clear();
               })
            << "" << "" << -1 << "";
        // The check writes into the recipe it is given even when it then refuses it. The weight is
        // filled before the category is looked at, so the caller gets 1.250 back along with the
        // refusal.
        QTest::newRow("base senza peso ottenuto né categoria: il peso resta")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) {
                   base(s);
                   s.txt1[9].clear();
                   s.categoria.clear();
               })
            << "002Categoria della ricetta" << "cboCategoria" << 0 << "1.250";
        QTest::newRow("senza categoria")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.categoria.clear(); })
            << "002Categoria della ricetta" << "cboCategoria" << 0 << "";
        QTest::newRow("porzioni date, senza portata")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.portata.clear(); })
            << "002Tipo di portata" << "cboPortata" << 0 << "";
        QTest::newRow("senza stagione")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.stagione.clear(); })
            << "002Stagionalità della ricetta" << "cboStagione" << 0 << "";
        // The title takes the place of the product row, and the answer is the same as for the
        // empty list in the next row.
        QTest::newRow("solo titoli di gruppo")
            << Modifica([](SchedaRicetta&, RigheIngredienti& r) { r.imposta({Titolo()}); })
            << "8" << "cboIng" << 1 << "";
        QTest::newRow("nessuna riga") << Modifica([](SchedaRicetta&, RigheIngredienti& r) { r.svuota(); })
                                      << "8" << "cboIng" << 1 << "";
        QTest::newRow("più regole mancate: vale la prima")
            << Modifica([](SchedaRicetta& s, RigheIngredienti& r) {
                   s.stagione.clear();
                   s.categoria.clear();
                   r.svuota();
               })
            << "002Categoria della ricetta" << "cboCategoria" << 0 << "";
    }
    void regole()
    {
        QFETCH(Modifica, modifica);
        QFETCH(QString, messaggio);
        RigheIngredienti righe;
        // Built afresh for the row and changed in place. The same object is read again after the
        // check, because the check may fill in its obtained weight.
        SchedaRicetta s = Valida(righe);
        modifica(s, righe);

        const EsitoControllo e = ControllaCampiObbligatori(s, righe);

        // The flag and the text must agree: ok is true exactly when the message is empty.
        QCOMPARE(e.ok, messaggio.isEmpty());
        QCOMPARE(e.messaggio, messaggio);
        QTEST(e.controllo, "controllo");
        QTEST(e.scheda, "scheda");
        QTEST(s.txt1[ricetta::PesoOttenuto], "pesoOttenuto");
    }

    // The missing field is named in the language in use: English after a
    // switch, the same Italian as ever after the switch back.
    void regoleNellaLingua_data()
    {
        QTest::addColumn<Modifica>("modifica");
        QTest::addColumn<QString>("inglese");
        QTest::addColumn<QString>("italiano");
        // Unlike the helper in regole_data, this one leaves the kind unset and the portions at 4.
        // The rows complete it: the one about the kind clears the portions, the one about the
        // portions sets the kind.
        auto base = [](SchedaRicetta& s) {
            s.portata = QStringLiteral("200");
            s.txt1[ricetta::PesoOttenuto] = QStringLiteral("900");
        };
        QTest::newRow("description")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[ricetta::Descrizione].clear(); })
            << "002Recipe description" << "002Descrizione della ricetta";
        QTest::newRow("portions")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.txt1[ricetta::Porzioni].clear(); })
            << "002Number of portions" << "002Numero di porzioni";
        QTest::newRow("kind of base recipe")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) {
                   base(s);
                   s.txt1[ricetta::Porzioni].clear();
               })
            << "002Kind of base recipe" << "002Tipo di ricetta base";
        QTest::newRow("portions of a base recipe")
            << Modifica([base](SchedaRicetta& s, RigheIngredienti&) {
                   base(s);
                   s.base = 1;
               })
            << "061Number of portions" << "061Numero di porzioni";
        QTest::newRow("category")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.categoria.clear(); })
            << "002Recipe category" << "002Categoria della ricetta";
        QTest::newRow("course")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.portata.clear(); }) << "002Course"
            << "002Tipo di portata";
        QTest::newRow("season")
            << Modifica([](SchedaRicetta& s, RigheIngredienti&) { s.stagione.clear(); }) << "002Recipe season"
            << QString::fromUtf8("002Stagionalità della ricetta");
    }
    void regoleNellaLingua()
    {
        QFETCH(Modifica, modifica);
        QFETCH(QString, inglese);
        QFETCH(QString, italiano);
        // Declared before the database so that it is destroyed after it; its destructor removes
        // the folder with the copy inside.
        QTemporaryDir dir;
        const QString copia = supporto::CopiaFornito(dir.path());
        QVERIFY2(!copia.isEmpty(), "the supplied database file is not built");
        dao::Workspace ws(QStringLiteral("WSControllo"));
        dao::Database db = ws.OpenDatabase(copia, PasswordArchivio());
        // Gives the check's message in one language. The recipe is built and changed anew on each
        // call, so the second language meets the same missing field and nothing the first check
        // left behind.
        const auto messaggio = [&](const char* lingua) {
            // The setting is written first because ImpostaLingua is handed the database, not the
            // language.
            G().Impostazioni.Lingua = QLatin1String(lingua);
            ImpostaLingua(db);
            RigheIngredienti righe;
            SchedaRicetta s = Valida(righe);
            modifica(s, righe);
            return ControllaCampiObbligatori(s, righe).messaggio;
        };
        // English comes first so that the Italian is a real switch back, which also leaves Italian
        // in use when the row ends.
        QCOMPARE(messaggio("English"), inglese);
        QCOMPARE(messaggio("Italiano"), italiano);
        db.Close();
    }
};

QTEST_MAIN(TestControllaRicetta)
#include "tst_controllaricetta.moc"
