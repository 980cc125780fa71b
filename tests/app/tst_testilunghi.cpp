// Texts of any length, in the windows a cook opens from the menu inside the
// frame: a megabyte pasted into the notes pad, a note, a recipe's method and
// names stored far beyond what their boxes hold (an older archive, another
// tool). Each opens showing no more of the text than its box's limit and a
// little beyond; what is typed or pasted is held to the limit with the
// message that says so; a save of a text beyond its limit is
// refused naming the box, the cook's other edit kept on the card and
// nothing written.

#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/Lingue.h"
#include "support/RegistroBox.h"
#include "support/Tempi.h"

#include "services/FileShell.h"
#include "services/LimiteColonna.h"
#include "services/Messaggi.h"
#include "services/TestoColonna.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace supporto;

namespace {

QString TestoDi(int caratteri)
{
    return QStringLiteral("Montare i tuorli con lo zucchero, unire la farina setacciata a pioggia. ")
        .repeated(caratteri / 72 + 1)
        .left(caratteri);
}

QString Leggi(const QString& sql)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    const QString t = rs.Eof() ? QString() : rs.Fields(0).Value().toString();
    rs.Close();
    return t;
}

// The message that names a box to shorten, as the program words it.
bool NominaCasella(const RegistroBox& box, const QString& nome)
{
    const QString inizio = TestoMessaggio(1004).section(QStringLiteral("%1"), 0, 0);
    for (const QString& t : box.testi())
        if (t.startsWith(inizio) && t.contains(nome))
            return true;
    return false;
}

} // namespace

class TestTestiLunghi : public QObject {
    Q_OBJECT
private slots:
    void appuntoIncollato_data();
    void appuntoIncollato();
    void appuntoMemorizzato();
    void schedaLunga_data();
    void schedaLunga();
    void metodoIncollatoDalMenu_data();
    void metodoIncollatoDalMenu();
    void carattereNulloIncollato_data();
    void carattereNulloIncollato();
};

// A megabyte pasted into the notes pad, by Ctrl+V (at the cursor) or by the
// Edit menu's Incolla (over the whole text): taken in the memo limit at once,
// with the message that says the rest was not inserted; saved, and the pad
// opened again from its menu entry shows the note.
void TestTestiLunghi::appuntoIncollato_data()
{
    QTest::addColumn<bool>("dalMenu");
    QTest::newRow("Ctrl+V") << false;
    QTest::newRow("Modifica, Incolla") << true;
}

void TestTestiLunghi::appuntoIncollato()
{
    QFETCH(bool, dalMenu);
    Cornice c({}, Partenza::Programma);
    QVERIFY(c.m);
    RegistroBox box;
    c.amb.esegui(QStringLiteral("DELETE FROM Appunti"));
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_11"));
    QVERIFY(sw);
    auto* testo = sw->widget()->findChild<QPlainTextEdit*>(QStringLiteral("TxtTesto"));
    QVERIFY(testo);
    testo->setFocus();
    const auto incolla = [&](const QString& appunti) {
        testo->setPlainText(QStringLiteral("Spesa: "));
        testo->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(appunti);
        if (dalMenu)
            c.comando(QStringLiteral("Menu_07_05"));
        else
            QTest::keyClick(testo, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    };
    // The megabyte is taken in and trimmed in one pass: it costs at most
    // what its sixteen times the limit's characters cost once each, set
    // against a note that fits the limit pasted the same way, never the
    // square of it (a trimming a character at a time).
    const double volte = supporto::VolteIlRiferimento([&] { incolla(TestoDi(kMassimoTestoMemo - 7)); },
                                                      [&] { incolla(TestoDi(1024 * 1024)); });
    QVERIFY2(volte < 50, qPrintable(QString::number(volte)));
    testo->clear();
    box.azzera();

    QTest::keyClicks(testo, QStringLiteral("Spesa: "));
    QApplication::clipboard()->setText(TestoDi(1024 * 1024));
    if (dalMenu)
        c.comando(QStringLiteral("Menu_07_05"));
    else
        QTest::keyClick(testo, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(testo->toPlainText().size(), kMassimoTestoMemo);
    QVERIFY(testo->toPlainText().startsWith(dalMenu ? QStringLiteral("Montare") : QStringLiteral("Spesa: Montare")));
    QCOMPARE(box.testi(), QStringList{TestoMessaggio(1003)});
    // the paste and its trimming are one edit of the cook's: Ctrl+Z gives
    // back what was there, Ctrl+Y the note at its limit
    QTest::keyClick(testo, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(testo->toPlainText(), QStringLiteral("Spesa: "), supporto::Attesa());
    QTest::keyClick(testo, Qt::Key_Y, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(testo->toPlainText().size(), kMassimoTestoMemo, supporto::Attesa());
    QCOMPARE(box.boxes.size(), 1);

    // one more key goes nowhere, said in the status line
    QTest::keyClick(testo, Qt::Key_X);
    QCOMPARE(testo->toPlainText().size(), kMassimoTestoMemo);
    QCOMPARE(box.boxes.size(), 1);

    QAction* salva = sw->widget()->findChild<QAction*>(QStringLiteral("Salva"));
    QVERIFY(salva && salva->isEnabled());
    salva->trigger();
    QCOMPARE(Leggi(QStringLiteral("SELECT Testo FROM Appunti")).size(), kMassimoTestoMemo);

    QPointer<QWidget> chiusa(sw->widget());
    sw->close();
    QTRY_VERIFY_WITH_TIMEOUT(!chiusa, supporto::Attesa());
    c.comando(QStringLiteral("Menu_01_11"));
    QTRY_VERIFY_WITH_TIMEOUT((sw = c.m->AreaMdi()->activeSubWindow()), supporto::Attesa());
    testo = sw->widget()->findChild<QPlainTextEdit*>(QStringLiteral("TxtTesto"));
    QVERIFY(testo);
    QApplication::processEvents();
    QCOMPARE(testo->toPlainText().size(), kMassimoTestoMemo);
}

// A note an older file stored beyond the limit opens, its start shown; typed on and
// saved, it is refused naming the pad's box, and the stored note stays.
void TestTestiLunghi::appuntoMemorizzato()
{
    Cornice c({}, Partenza::Programma);
    QVERIFY(c.m);
    RegistroBox box;
    c.amb.esegui(QStringLiteral("DELETE FROM Appunti"));
    const QString lungo = TestoDi(1024 * 1024);
    c.inserisci(QStringLiteral("INSERT INTO Appunti (Testo) VALUES (?)"), {lungo});
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_11"));
    QVERIFY(sw);
    auto* testo = sw->widget()->findChild<QPlainTextEdit*>(QStringLiteral("TxtTesto"));
    QVERIFY(testo);
    QApplication::processEvents();
    QVERIFY(lungo.startsWith(testo->toPlainText()));
    // beyond the limit, so the save names it, but no more of the megabyte
    // laid out than that
    QVERIFY(testo->toPlainText().size() > kMassimoTestoMemo);
    QVERIFY(testo->toPlainText().size() <= limite::kMassimoTestoMostrato);

    // the cook's edit: a word typed at the start is refused, as the note is
    // full already; a character deleted is an edit
    testo->setFocus();
    testo->moveCursor(QTextCursor::Start);
    const QString mostrato = testo->toPlainText();
    QTest::keyClicks(testo, QStringLiteral("Oggi"));
    QCOMPARE(testo->toPlainText(), mostrato);
    QTest::keyClick(testo, Qt::Key_Delete);
    QCOMPARE(testo->toPlainText(), mostrato.mid(1));
    QAction* salva = sw->widget()->findChild<QAction*>(QStringLiteral("Salva"));
    QVERIFY(salva && salva->isEnabled());
    salva->trigger();
    QVERIFY2(box.boxCon(QStringLiteral("65.535")) && box.boxes.first().testo.startsWith(TestoMessaggio(1004).section(QStringLiteral("%1"), 0, 0)),
             qPrintable(box.testi().join(QLatin1Char('\n'))));
    QVERIFY(salva->isEnabled());
    QCOMPARE(testo->toPlainText(), mostrato.mid(1));
    QCOMPARE(Leggi(QStringLiteral("SELECT Testo FROM Appunti")), lungo);
}

// A recipe or a product whose text an older archive stored beyond its box's
// limit: opened through its tree, its start shown; the cook types in another box
// and applies: refused naming the long text's box, the other edit still on
// the card, the archive as it was.
void TestTestiLunghi::schedaLunga_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("tabella");      // the table whose text is long
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("nomeCasella");   // what the refusal names
    QTest::addColumn<QString>("altraCasella");  // where the cook types
    QTest::addColumn<QString>("sqlAltra");      // that box's stored text
    QTest::addColumn<QString>("lingua");

    QTest::newRow("recipe method 5 MB") << "Menu_06_02" << "Esecuzioni" << "Testo" << 5 * 1024 * 1024
                                        << "Esecuzione" << "txt1_1" << "SELECT Chef FROM Ricette" << "Italiano";
    QTest::newRow("recipe name 1 MB") << "Menu_06_02" << "Ricette" << "Descrizione" << 1024 * 1024
                                      << "Descrizione" << "txt1_1" << "SELECT Chef FROM Ricette" << "Italiano";
    QTest::newRow("product name 1 MB") << "Menu_06_01" << "Prodotti" << "Descrizione" << 1024 * 1024
                                       << "Descrizione" << "txt1_16" << "SELECT Note FROM Prodotti" << "Italiano";
    QTest::newRow("product name 1 MB, English") << "Menu_06_01" << "Prodotti" << "Descrizione" << 1024 * 1024
                                                << "Description" << "txt1_16" << "SELECT Note FROM Prodotti"
                                                << "English";
}

void TestTestiLunghi::schedaLunga()
{
    QFETCH(QString, voce);
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    QFETCH(int, lunghezza);
    QFETCH(QString, nomeCasella);
    QFETCH(QString, altraCasella);
    QFETCH(QString, sqlAltra);
    QFETCH(QString, lingua);

    Cornice c(supporto::PreferenzeInLingua(lingua), Partenza::Programma);
    QVERIFY(c.m);
    RegistroBox box;
    const QString nome = QStringLiteral("Pan di Spagna");
    const QString lungo = nome + QLatin1Char(' ') + TestoDi(lunghezza);
    if (voce == QLatin1String("Menu_06_02")) {
        const qint64 ricetta = c.inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 8)"),
                                           {nome});
        c.inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                   "VALUES (?, '160', '010', '010')"),
                    {ricetta});
        const qint64 prodotto = c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                           "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                           "VALUES ('Uova', '010', '010', '010', '010', 1, 2.5)"),
                                            {});
        c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                   "VALUES (?, ?, 0.25, 1)"),
                    {ricetta, prodotto});
        c.inserisci(QStringLiteral("INSERT INTO Esecuzioni (Id_Ricetta, Testo) VALUES (?, 'Cuocere.')"), {ricetta});
        if (tabella == QLatin1String("Esecuzioni"))
            G().DB.Execute(QStringLiteral("UPDATE Esecuzioni SET Testo = ? WHERE Id_Ricetta = ?"), {lungo, ricetta},
                           dao::dbFailOnError);
        else
            G().DB.Execute(QStringLiteral("UPDATE Ricette SET Descrizione = ? WHERE Id_Ricetta = ?"), {lungo, ricetta},
                           dao::dbFailOnError);
    } else {
        c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                   "Id_UnitaMisuraAcq, QtaContenuta, Prezzo) VALUES (?, '010', '010', '010', '010', 1, 4.5)"),
                    {lungo});
    }
    const QString primaAltra = Leggi(sqlAltra);

    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    ApriDalAlbero(w, nome);
    QApplication::processEvents();

    // the card shows the record, from its long text's start
    auto* altra = w->findChild<QLineEdit*>(altraCasella);
    QVERIFY(altra);
    QWidget* lunga = nullptr;
    if (tabella == QLatin1String("Esecuzioni")) {
        auto* metodo = w->findChild<QPlainTextEdit*>(QStringLiteral("txtE"));
        QVERIFY(metodo);
        QVERIFY(metodo->toPlainText().size() > kMassimoTestoMemo);
        // no more of the megabytes laid out than what is over the limit
        QVERIFY(metodo->toPlainText().size() <= limite::kMassimoTestoMostrato);
        QVERIFY(lungo.startsWith(metodo->toPlainText()));
        lunga = metodo;
    } else {
        auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
        QVERIFY(descrizione);
        QVERIFY(descrizione->text().startsWith(nome));
        QVERIFY(descrizione->text().size() <= limite::kMassimoTestoMostrato);
        QVERIFY(lungo.startsWith(descrizione->text()));
        lunga = descrizione;
    }

    // the cook's other edit, then Applica
    if (auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
        for (int i = 0; i < schede->count(); ++i)
            if (schede->widget(i)->isAncestorOf(altra))
                schede->setCurrentIndex(i);
    }
    QTRY_VERIFY_WITH_TIMEOUT(altra->isVisible(), supporto::Attesa());
    altra->setFocus();
    altra->selectAll();
    QTest::keyClicks(altra, QStringLiteral("Bosco"));
    QCOMPARE(altra->text(), QStringLiteral("Bosco"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);

    QVERIFY2(NominaCasella(box, nomeCasella), qPrintable(box.testi().join(QLatin1Char('\n'))));
    QCOMPARE(box.boxes.size(), 1);
    // its limit and the length stored, grouped as the boxes group figures
    // in either language (a limit under a thousand has no separator)
    const int massimo = lunga->property(limite::kProprieta).toInt();
    QVERIFY(massimo > 0);
    const QLocale cifre(QLocale::Italian, QLocale::Italy);
    QString atteso = TestoMessaggio(1004);
    atteso.replace(QStringLiteral("%1"), nomeCasella)
        .replace(QStringLiteral("%2"), cifre.toString(massimo))
        .replace(QStringLiteral("%3"), cifre.toString(qint64(lungo.size())));
    QCOMPARE(box.boxes.first().testo, atteso);
    QVERIFY(applica->isEnabled());
    QCOMPARE(altra->text(), QStringLiteral("Bosco"));
    QCOMPARE(Leggi(sqlAltra), primaAltra);
    QCOMPARE(Leggi(QStringLiteral("SELECT %1 FROM %2").arg(colonna, tabella)), lungo);
}

// A megabyte pasted into a recipe's method or notes by the Edit menu's
// Incolla: the box takes the memo limit and says, in the program's
// language, that the rest was not inserted, as Ctrl+V does.
void TestTestiLunghi::metodoIncollatoDalMenu_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("lingua");
    QTest::newRow("method, Italian") << "txtE" << "Italiano";
    QTest::newRow("method, English") << "txtE" << "English";
    QTest::newRow("notes, Italian") << "txtN" << "Italiano";
}

void TestTestiLunghi::metodoIncollatoDalMenu()
{
    QFETCH(QString, casella);
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    ApriDalAlbero(w, QStringLiteral("Crostata di frutta fresca"));
    auto* testo = w->findChild<QPlainTextEdit*>(casella);
    QVERIFY(testo);
    if (auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        for (int i = 0; i < schede->count(); ++i)
            if (schede->widget(i)->isAncestorOf(testo))
                schede->setCurrentIndex(i);
    QTRY_VERIFY_WITH_TIMEOUT(testo->isVisible(), supporto::Attesa());
    testo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(testo->hasFocus(), supporto::Attesa());
    RegistroBox box;
    QApplication::clipboard()->setText(TestoDi(1024 * 1024));
    QVERIFY(c.m->Voce(QStringLiteral("Menu_07_05")));
    c.m->Voce(QStringLiteral("Menu_07_05"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(testo->toPlainText().size(), kMassimoTestoMemo, supporto::Attesa());
    QVERIFY(testo->toPlainText().startsWith(QStringLiteral("Montare")));
    QCOMPARE(box.testi(), QStringList{TestoMessaggio(947)});
}


// A NUL pasted from another program into a product's or a recipe's name:
// Applica refuses it naming the box, in the language spoken, and nothing is
// written (the program's own package of the record would be refused for it).
void TestTestiLunghi::carattereNulloIncollato_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("nomeCasella");
    QTest::addColumn<QString>("lingua");
    QTest::newRow("product name") << "Menu_06_01" << "Prodotti" << "Descrizione" << "Italiano";
    QTest::newRow("product name, English") << "Menu_06_01" << "Prodotti" << "Description" << "English";
    QTest::newRow("recipe name") << "Menu_06_02" << "Ricette" << "Descrizione" << "Italiano";
}

void TestTestiLunghi::carattereNulloIncollato()
{
    QFETCH(QString, voce);
    QFETCH(QString, tabella);
    QFETCH(QString, nomeCasella);
    QFETCH(QString, lingua);

    Cornice c(supporto::PreferenzeInLingua(lingua), Partenza::Programma);
    QVERIFY(c.m);
    RegistroBox box;
    const QString nome = QStringLiteral("Burro");
    const qint64 prodotto = c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                       "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                       "VALUES (?, '010', '010', '010', '010', 1, 4.5)"),
                                        {nome});
    if (tabella == QLatin1String("Ricette")) {
        const qint64 ricetta = c.inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 8)"),
                                           {nome});
        c.inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                   "VALUES (?, '160', '010', '010')"),
                    {ricetta});
        c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                   "VALUES (?, ?, 0.25, 1)"),
                    {ricetta, prodotto});
    }
    const QString sql = QStringLiteral("SELECT Descrizione FROM %1").arg(tabella);

    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    ApriDalAlbero(w, nome);
    QApplication::processEvents();
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(descrizione);
    QTRY_COMPARE_WITH_TIMEOUT(descrizione->text(), nome, supporto::Attesa());
    if (auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        for (int i = 0; i < schede->count(); ++i)
            if (schede->widget(i)->isAncestorOf(descrizione))
                schede->setCurrentIndex(i);
    QTRY_VERIFY_WITH_TIMEOUT(descrizione->isVisible(), supporto::Attesa());
    descrizione->setFocus(Qt::TabFocusReason);
    descrizione->selectAll();
    QApplication::clipboard()->setText(nome + QChar(0) + QStringLiteral(" fresco"));
    // by the Edit menu's Incolla, as the cook pastes
    c.comando(QStringLiteral("Menu_07_05"));
    QTRY_VERIFY_WITH_TIMEOUT(descrizione->text().contains(QChar(0)), supporto::Attesa());
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);

    QCOMPARE(box.testi(), QStringList{TestoMessaggio(MsgTestoNonAmmesso).arg(nomeCasella)});
    QVERIFY(applica->isEnabled());
    QCOMPARE(Leggi(sql), nome);
    QCOMPARE(Leggi(QStringLiteral("SELECT Count(*) FROM %1").arg(tabella)), QStringLiteral("1"));
}

QTEST_MAIN(TestTestiLunghi)
#include "tst_testilunghi.moc"
