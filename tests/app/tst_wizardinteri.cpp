// The two wizards' saves as a cook meets them: each wizard started by
// File > Nuovo over its window, its pages filled with keys and clicks, Fine
// clicked. Whatever stops a save (a refusal in words, an error of the
// archive, any other failure; met in the data or raised as the work ends),
// the workspace is as deep as it was and another connection to the file
// sees what the program sees: the record whole, or nothing of it, as the
// words say.
//   - Recipe wizard: a recipe whose cost the recipe window refuses to store
//     leaves nothing written, the wizard open with everything typed.
//   - Menu wizard: a banquet menu already in the archive whose cost per
//     cover would pass its box leaves the new menu saved whole, told it has
//     no costs yet and why; a second one saved after it the same.

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "services/FiguraCalcolata.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"
#include "support/Guasti.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/NelDialogo.h"
#include "support/WizardMenu.h"
#include "wizards/ListeWizardMenu.h"
#include "wizards/frmWizardMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QScopeGuard>

#include <stdexcept>

namespace {

using supporto::Cornice;

int Qui(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreQuery(G().DB, sql, parametri).toInt();
}

// The same count read by another program on the file: what is committed.
int DaAltri(const Ambiente& amb, const QString& sql, const QVariantList& parametri = {})
{
    dao::Workspace ws(QStringLiteral("AltroProgramma"));
    dao::Database db = ws.OpenDatabase(amb.archivio(), PasswordArchivio(), true);
    const int n = supporto::ValoreQuery(db, sql, parametri).toInt();
    db.Close();
    ws.Close();
    return n;
}

qint64 Prodotto(const QString& nome, double prezzo)
{
    return supporto::Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                              "Id_UnitaMisuraAcq, QtaContenuta, QtaPorzione, Prezzo) "
                                              "VALUES (?, '010', '010', '010', '010', 1, 100, ?)"),
                               {nome, prezzo});
}

// The failure a case raises as the level `livello` of a save ends (1 the
// whole save, 2 a level of its own inside), the `volta`-th time such a level
// ends: kind 0 a refusal in words, 1 an error of the archive, 2 any other.
void Guasto(int livello, int volta, int tipo)
{
    auto contate = std::make_shared<int>(0);
    ImpostaPrimaDellaConferma([=](int l) {
        if (l != livello || ++*contate != volta)
            return;
        supporto::SollevaGuasto(tipo);
    });
}

QLineEdit* Casella(QDialog* d, const char* nome) { return d->findChild<QLineEdit*>(QLatin1String(nome)); }

} // namespace

class TestWizardInteri : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ImpostaPrimaDellaConferma({}); }
    void ricetta_data();
    void ricetta();
    void menuBanchetto_data();
    void menuBanchetto();
};

void TestWizardInteri::ricetta_data()
{
    // caso: 0 nothing in the way, 1 the recipe's cost beyond what the recipe
    // window stores (two rows of 150.000.000 g at 4.000 €/kg: each row within
    // its box, their sum not), 2 the archive refusing the recipe window's
    // save (a trigger another tool left), 3 a failure raised as the whole
    // save ends, 4 one raised as the wizard's own rows end, 5 a banquet of
    // 1.200 portions, typed and stored whole
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("salvata");
    QTest::newRow("saved") << 0 << -1 << true;
    QTest::newRow("the recipe's cost refused by the recipe window") << 1 << 0 << false;
    QTest::newRow("the archive refusing the recipe window's save") << 2 << 1 << false;
    QTest::newRow("a refusal ending the save") << 3 << 0 << false;
    QTest::newRow("an archive error ending the save") << 3 << 1 << false;
    QTest::newRow("a plain failure ending the save") << 3 << 2 << false;
    QTest::newRow("a plain failure ending the wizard's rows") << 4 << 2 << false;
    QTest::newRow("a banquet's portions") << 5 << -1 << true;
}

void TestWizardInteri::ricetta()
{
    QFETCH(int, caso);
    QFETCH(int, tipo);
    QFETCH(bool, salvata);
    Cornice c(supporto::PreferenzeInLingua(QStringLiteral("Italiano"), {QStringLiteral("Wizard=1")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    const double prezzo = caso == 1 ? 4000 : 12;
    Prodotto(QStringLiteral("Tartufo bianco"), prezzo);
    Prodotto(QStringLiteral("Tartufo nero"), prezzo);
    const QString grammi = caso == 1 ? QStringLiteral("150000000") : caso == 5 ? QStringLiteral("6000")
                                                                                : QStringLiteral("50");
    const QString porzioni = caso == 5 ? QStringLiteral("1200") : QStringLiteral("4");
    if (caso == 2)
        QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral(
            "CREATE TRIGGER \"Ricette.Prova\" BEFORE UPDATE ON \"Ricette\" "
            "BEGIN SELECT RAISE(ABORT, 'ricetta rifiutata'); END")));
    if (caso == 3)
        Guasto(1, 1, tipo);
    if (caso == 4)
        Guasto(2, 1, tipo);
    const QString nome = QStringLiteral("Tagliolini al tartufo");
    const QString ricette = QStringLiteral("SELECT COUNT(*) FROM Ricette WHERE Descrizione = ?");
    const QString righe = QStringLiteral("SELECT COUNT(*) FROM Ingredienti WHERE Id_Ricetta IN "
                                         "(SELECT Id_Ricetta FROM Ricette WHERE Descrizione = ?)");
    const int tutte = Qui(QStringLiteral("SELECT COUNT(*) FROM Ricette"));

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QVERIFY(supporto::Assestato(sw->widget()));
    bool visto = false, rifiutata = false;
    const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("frmWizard"), [&](QDialog* wz) {
        visto = true;
        supporto::Digita(Casella(wz, "txtDescr"), nome);
        supporto::Digita(Casella(wz, "txtNumPorz"), porzioni);
        supporto::CliccaNelDialogo(wz, "cmdAvanti");
        for (const char* combo : {"cboCategoria", "cboPortata", "cboStagione"}) {
            auto* cb = wz->findChild<widgets::CodedCombo*>(QLatin1String(combo));
            QVERIFY(cb);
            int indice = 0;
            if (qstrcmp(combo, "cboPortata") == 0)
                for (int i = 0; i < cb->ListCount(); ++i)
                    if (cb->Code(i) == QLatin1String("020"))
                        indice = i;
            cb->setListIndex(indice);
        }
        supporto::CliccaNelDialogo(wz, "cmdAvanti");
        auto* ingrediente = wz->findChild<widgets::CodedCombo*>(QStringLiteral("cboIng"));
        QVERIFY(ingrediente);
        for (const QString& p : {QStringLiteral("Tartufo bianco"), QStringLiteral("Tartufo nero")}) {
            supporto::Digita(ingrediente, p);
            supporto::Digita(Casella(wz, "txtI"), grammi);
            supporto::CliccaNelDialogo(wz, "cmdAggiungi");
        }
        auto* lista = wz->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QVERIFY(lista);
        QCOMPARE(lista->Count(), 2);
        c.amb.boxes.clear();
        supporto::CliccaNelDialogo(wz, "cmdFine");
        if (salvata)
            return;
        // Refused: said once, the wizard open with everything typed, and
        // nothing of the recipe anywhere; the workspace as deep as before.
        QVERIFY2(c.amb.boxes.size() == 1, qPrintable(c.amb.testi().join(u'\n')));
        QVERIFY(wz->isVisible());
        QCOMPARE(Casella(wz, "txtDescr")->text(), nome);
        QCOMPARE(lista->Count(), 2);
        QCOMPARE(G().WS.TransactionLevel(), 0);
        QCOMPARE(Qui(ricette, {nome}), 0);
        QCOMPARE(DaAltri(c.amb, ricette, {nome}), 0);
        QCOMPARE(Qui(righe, {nome}), 0);
        QCOMPARE(Qui(QStringLiteral("SELECT COUNT(*) FROM Ricette")), tutte);
        if (caso == 1)
            QVERIFY2(c.amb.boxCon(QStringLiteral("Nulla è stato salvato")), qPrintable(c.amb.testi().join(u'\n')));
        rifiutata = true;
        ImpostaPrimaDellaConferma({});
    });
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    QVERIFY(supporto::Quando([] { return !QApplication::activeModalWidget(); }));
    QVERIFY(supporto::Assestato());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rifiutata, !salvata);
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(Qui(ricette, {nome}), salvata ? 1 : 0);
    QCOMPARE(DaAltri(c.amb, ricette, {nome}), salvata ? 1 : 0);
    QCOMPARE(DaAltri(c.amb, righe, {nome}), salvata ? 2 : 0);
    if (salvata) {
        QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
        // stored with the costs the recipe window works out: 2 x 50 g at 12
        // in 4 portions, 2 x 6 kg in 1.200 (10 g a portion)
        QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Porzioni FROM Ricette WHERE Descrizione = ?"),
                                       {nome}).toDouble(),
                 porzioni.toDouble());
        QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Descrizione = ?"),
                                       {nome}).toDouble(),
                 caso == 5 ? 0.12 : 0.3);
    }
}

void TestWizardInteri::menuBanchetto_data()
{
    // caso: 0 an older banquet menu whose cost per cover would pass its box,
    // 1 a failure raised as the costs' own level ends, 2 one raised as the
    // whole save ends
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("salvato");
    QTest::newRow("an older menu's cost beyond its box") << 0 << 0 << true;
    QTest::newRow("an archive error ending the costs") << 1 << 1 << true;
    QTest::newRow("a plain failure ending the costs") << 1 << 2 << true;
    QTest::newRow("a refusal ending the save") << 2 << 0 << false;
    QTest::newRow("a plain failure ending the save") << 2 << 2 << false;
}

// Fine clicked twice, on two new menus: each stands whole, or not at all, as
// its box says, and no transaction is left open under the cook's next work.
void TestWizardInteri::menuBanchetto()
{
    QFETCH(int, caso);
    QFETCH(int, tipo);
    QFETCH(bool, salvato);
    Cornice c(supporto::PreferenzeInLingua(QStringLiteral("Italiano"), {QStringLiteral("WizardMenu=1")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    c.archivio();
    const QString gala = QStringLiteral("Cena di gala");
    if (caso == 0) {
        const qint64 caviale = Prodotto(QStringLiteral("Caviale Beluga"), 1e300);
        const qint64 menu = supporto::Inserisci(
            QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                           "VALUES (?, '020', 100, '2')"),
            {gala});
        supporto::Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                           "Porzioni_Coperti, Posizione, GrammaturaUsata) "
                                           "VALUES (?, 'G020', ?, 'Caviale Beluga', 'P', 100, 1, '2')"),
                            {menu, caviale});
    }
    // a starter to choose: a dish of the starters' course
    const qint64 tonno = Prodotto(QStringLiteral("Tonno sott'olio"), 14);
    const qint64 vitello = supporto::Inserisci(
        QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES ('Vitello tonnato', 10)"), {});
    supporto::Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                       "VALUES (?, '020', '010', '010')"),
                        {vitello});
    supporto::InserisciIngredienti(vitello, {{tonno, 0.3}});
    const QString menu = QStringLiteral("SELECT COUNT(*) FROM Menu WHERE Descrizione = ?");
    const QString righe = QStringLiteral("SELECT COUNT(*) FROM Menu_Ricette WHERE Id_Menu IN "
                                         "(SELECT Id_Menu FROM Menu WHERE Descrizione = ?)");

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QVERIFY(supporto::Assestato(sw->widget()));
    for (const QString& nome : {QStringLiteral("Pranzo aziendale"), QStringLiteral("Cena aziendale")}) {
        if (caso == 1)
            Guasto(2, 1, tipo);
        if (caso == 2)
            Guasto(1, 1, tipo);
        bool visto = false;
        const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("frmWizardMenu"), [&](QDialog* d) {
            visto = true;
            auto* z = qobject_cast<frmWizardMenu*>(d);
            QVERIFY(z);
            supporto::BanchettoNelWizard(z, nome, QStringLiteral("40"), QStringLiteral("10"), QStringLiteral("30"));
            if (QTest::currentTestFailed())
                return;
            supporto::CliccaNelDialogo(d, "cmdAvanti");
            supporto::CliccaNelDialogo(d, "cmdAvanti");
            supporto::ScegliNelWizard(z, 1, QStringLiteral("Vitello tonnato"));
            QCOMPARE(z->Lista(1, 1)->count(), 1);
            c.amb.boxes.clear();
            supporto::CliccaNelDialogo(d, "cmdFine");
            // as the box says: the whole menu, or nothing of it
            QCOMPARE(G().WS.TransactionLevel(), 0);
            if (caso == 0) {
                // the older menu is none of this save's business: neither
                // recalculated nor named, the new menu saved without a word
                QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
            } else {
                QVERIFY2(c.amb.boxes.size() == 1, qPrintable(c.amb.testi().join(u'\n')));
                const QString detto = c.amb.boxes.first().testo;
                const bool nulla = detto.contains(QStringLiteral("Nulla è stato salvato"));
                QCOMPARE(nulla, caso == 2 && tipo == 0);
                QCOMPARE(detto.startsWith(G().TestiMessaggi[812]), salvato);
            }
            for (const QString& sql : {menu, righe}) {
                QCOMPARE(Qui(sql, {nome}), salvato ? 1 : 0);
                QCOMPARE(DaAltri(c.amb, sql, {nome}), salvato ? 1 : 0);
            }
            ImpostaPrimaDellaConferma({});
        });
        QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
        QVERIFY2(visto, "the wizard did not open");
        QVERIFY(supporto::Quando([] { return !QApplication::activeModalWidget(); }));
        QVERIFY(supporto::Assestato());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }
    // what another program sees is what the program sees
    const QString tutti = QStringLiteral("SELECT COUNT(*) FROM Menu");
    QCOMPARE(DaAltri(c.amb, tutti), Qui(tutti));
}

QTEST_MAIN(TestWizardInteri)
#include "tst_wizardinteri.moc"
