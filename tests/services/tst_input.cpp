// Input conventions: finding a coded item, the focus colours by kind of
// control, text selection, and the input mechanics installed on a window
// (yellow focus, Enter moving on, controls added later).
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "services/Colori.h"
#include "services/Input.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QTest>

namespace {

// Adds the pairs in list order, so the n-th pair, counted from 0, is item n, which is what the
// expected indices rely on. The combo is built with a parent, so the test's window deletes it and
// the caller must not.
widgets::CodedCombo* comboDi(QWidget* parent, const QList<QPair<QString, QString>>& voci)
{
    auto* c = new widgets::CodedCombo(parent);
    for (const auto& v : voci)
        c->AddItem(v.first, v.second);
    return c;
}

} // namespace

// Qt Test runs the private slots by name: where x has an x_data companion, x runs once per table
// row and reads its columns with QFETCH, whose variable name must match the column name; the
// others run once. Widgets are built afresh on the stack in each run. The state that outlives a
// run is the global G(), which separatoreInCasella changes and resets at its end.
class TestInput : public QObject {
    Q_OBJECT

private slots:
    // Expected indices count from 0 and -1 means not found. With the items listed below, "7" sits
    // at 2 and 3 and the lower one must win, while "07" is a different code at 1, so codes are
    // compared as text and not as numbers.
    void cercaCodiceLista_data()
    {
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("indice");
        // items: ("Tutti","*"), ("Primi","07"), ("Secondi","7"), ("Dolci","7"), (120 x "L", "9"), ("Senza", "")
        QTest::newRow("code with blanks around") << "combo" << " 7 " << 2;
        QTest::newRow("7 is not 07") << "combo" << "7" << 2;
        QTest::newRow("07") << "combo" << "07" << 1;
        QTest::newRow("first of two equal codes") << "list" << "7" << 2;
        QTest::newRow("long display text, code still found") << "list" << "9" << 4;
        // Three blanks match the item whose code is empty (index 5), yet the empty string in the
        // next row must find nothing. The two cases part before blanks are trimmed, so trimming
        // first and then testing for empty would break one of them.
        QTest::newRow("blank code finds the item without code") << "combo" << "   " << 5;
        QTest::newRow("empty code") << "combo" << "" << -1;
        QTest::newRow("no such code") << "combo" << "8" << -1;
        QTest::newRow("plain combo with coded texts") << "qcombo" << "07" << 1;
        QTest::newRow("empty combo") << "vuota" << "7" << -1;
        QTest::newRow("a text box") << "testo" << "7" << -1;
    }
    void cercaCodiceLista()
    {
        QFETCH(QString, controllo);
        QFETCH(QString, codice);
        QFETCH(int, indice);
        const QList<QPair<QString, QString>> voci = {
            {"Tutti", "*"}, {"Primi", "07"}, {"Secondi", "7"}, {"Dolci", "7"}, {QString(120, QLatin1Char('L')), "9"}, {"Senza", ""}};
        QWidget w;
        QWidget* c = nullptr;
        if (controllo == QLatin1String("combo")) {
            c = comboDi(&w, voci);
        } else if (controllo == QLatin1String("list")) {
            // The list holds the same items as the combo, including the one with a text of 120
            // letters, so its code "9" must be found at 4 however long the text before it is.
            auto* l = new widgets::CodedListBox(&w);
            for (const auto& v : voci)
                l->AddItem(v.first, v.second);
            c = l;
        } else if (controllo == QLatin1String("qcombo")) {
            // A plain QComboBox gets one string holding both text and code, as codedItemText joins
            // them, so the search has to work on the item text alone here.
            auto* q = new QComboBox(&w);
            for (const auto& v : voci)
                q->addItem(widgets::codedItemText(v.first, v.second));
            c = q;
        } else if (controllo == QLatin1String("vuota")) {
            c = new widgets::CodedCombo(&w);
        } else {
            // The box holds a text coded with the very "7" being looked for, so the expected -1
            // comes from the kind of control and not from a missing code.
            c = new QLineEdit(widgets::codedItemText("x", "7"), &w);
        }
        QCOMPARE(CercaCodiceLista(c, codice), indice);
    }

    // Each row names a control, its state, the call's arguments and the one palette role to look
    // at. The role travels as an int and is cast back in the test. Yellow, white and black are
    // expected only for an open text box and for the edit line of an editable combo; the other
    // rows expect no change.
    void evidenziaCampo_data()
    {
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<bool>("abilitato");
        QTest::addColumn<bool>("attivo");
        QTest::addColumn<QColor>("colore");
        QTest::addColumn<int>("ruolo");
        QTest::addColumn<QColor>("atteso");   // invalid: left as it was
        const QColor giallo(255, 255, 0), bianco(255, 255, 255), ciano(0, 255, 255), grigio(192, 192, 192);
        // A default-built QColor is invalid. In the colour column it means that no colour is given
        // to the call, in the expected column that the role must keep the value it had before.
        const QColor faccia(212, 208, 200), nessuno;
        QTest::newRow("text box in") << "text" << true << true << nessuno << int(QPalette::Base) << giallo;
        QTest::newRow("text box out") << "text" << true << false << nessuno << int(QPalette::Base) << bianco;
        QTest::newRow("text box in: dark text") << "text" << true << true << nessuno << int(QPalette::Text) << QColor(0, 0, 0);
        QTest::newRow("locked text box") << "locked" << true << true << nessuno << int(QPalette::Base) << nessuno;
        QTest::newRow("disabled text box") << "text" << false << true << nessuno << int(QPalette::Base) << nessuno;
        // This row and the next make the same call on the same kind of control and differ only in
        // the widget looked at: the edit line must turn yellow while the combo around it stays as
        // it was.
        QTest::newRow("editable combo in: its edit line") << "editcombo" << true << true << nessuno << int(QPalette::Base) << giallo;
        QTest::newRow("editable combo in: not its list") << "editcombolist" << true << true << nessuno << int(QPalette::Base) << nessuno;
        QTest::newRow("drop-down list combo") << "combo" << true << true << nessuno << int(QPalette::Base) << nessuno;
        QTest::newRow("locked combo") << "lockedcombo" << true << true << nessuno << int(QPalette::Base) << nessuno;
        QTest::newRow("list in") << "list" << true << true << nessuno << int(QPalette::Base) << nessuno;
        QTest::newRow("check box in") << "check" << true << true << nessuno << int(QPalette::Window) << nessuno;
        QTest::newRow("check box out") << "check" << true << false << nessuno << int(QPalette::Window) << nessuno;
        QTest::newRow("option in: its text") << "option" << true << true << nessuno << int(QPalette::WindowText) << nessuno;
        // The one row that passes a colour of its own: even then an option button keeps its
        // background.
        QTest::newRow("option out, given colour") << "option" << true << false << faccia << int(QPalette::Window) << nessuno;
        QTest::newRow("button in") << "button" << true << true << nessuno << int(QPalette::Button) << nessuno;
        QTest::newRow("disabled button in") << "button" << false << true << nessuno << int(QPalette::Button) << nessuno;
        QTest::newRow("panel in: its text") << "panel" << true << true << nessuno << int(QPalette::WindowText) << nessuno;
        Q_UNUSED(ciano);
        Q_UNUSED(grigio);
    }
    void evidenziaCampo()
    {
        QFETCH(QString, controllo);
        QFETCH(bool, abilitato);
        QFETCH(bool, attivo);
        QFETCH(QColor, colore);
        QFETCH(int, ruolo);
        QFETCH(QColor, atteso);
        QWidget w;
        QWidget* c = nullptr;
        if (controllo == QLatin1String("text") || controllo == QLatin1String("locked")) {
            auto* le = new QLineEdit(&w);
            le->setReadOnly(controllo == QLatin1String("locked"));
            c = le;
        } else if (controllo.startsWith(QLatin1String("editcombo"))) {
            auto* cb = new QComboBox(&w);
            cb->setEditable(true);
            c = cb;
        } else if (controllo == QLatin1String("combo") || controllo == QLatin1String("lockedcombo")) {
            auto* cc = new widgets::CodedCombo(&w);
            cc->setLocked(controllo == QLatin1String("lockedcombo"));
            c = cc;
        } else if (controllo == QLatin1String("list")) {
            c = new widgets::CodedListBox(&w);
        } else if (controllo == QLatin1String("check")) {
            c = new QCheckBox(&w);
        } else if (controllo == QLatin1String("option")) {
            c = new QRadioButton(&w);
        } else if (controllo == QLatin1String("button")) {
            c = new QPushButton(&w);
        } else {
            // Whatever name was not matched above ends here as a group box. That is meant for
            // "panel", but a mistyped name in the table would land here too without any error.
            c = new QGroupBox(&w);
        }
        // Has to come before the colours are read: palette().color(role) answers for the widget's
        // current state, so enabling or disabling it later would compare colours of two different
        // groups.
        c->setEnabled(abilitato);
        const auto r = QPalette::ColorRole(ruolo);
        const QColor prima = c->palette().color(r);
        // an editable combo is coloured in its edit line; the combo itself
        // (and so its drop-down list) keeps its colours
        QWidget* visto = c;
        if (controllo == QLatin1String("editcombo"))
            visto = static_cast<QComboBox*>(c)->lineEdit();
        // Taken before the call, as this is the value expected back when the row gives no valid
        // colour.
        const QColor primaVisto = visto->palette().color(r);
        EvidenziaCampo(c, attivo, colore);
        QCOMPARE(visto->palette().color(r), atteso.isValid() ? atteso : primaVisto);
        Q_UNUSED(prima);
    }

    // A box marked refused keeps its red through the focus highlight, in
    // and out (an editable combo in its edit line, as the combo's mark),
    // and turns white (yellow while focused) once the mark is taken off.
    void campoRifiutato_data()
    {
        // The two rows matter because a text box is marked and looked at as one widget, while an
        // editable combo is marked as a whole and shows its colour in the edit line inside it.
        QTest::addColumn<bool>("combo");
        QTest::newRow("text box") << false;
        QTest::newRow("editable combo") << true;
    }
    // Walks one box through its states in order: marked, focus in and out while marked, mark taken
    // off, focus in and out again. Each step starts from the colours the one before left, so the
    // order cannot be changed freely.
    void campoRifiutato()
    {
        QFETCH(bool, combo);
        const QColor rosso(255, 0, 0), giallo(255, 255, 0), bianco(255, 255, 255);
        QWidget w;
        QWidget* c = nullptr;
        QWidget* visto = nullptr;
        if (combo) {
            auto* cb = new QComboBox(&w);
            cb->setEditable(true);
            c = cb;
            visto = cb->lineEdit();
        } else {
            c = visto = new QLineEdit(&w);
        }
        // Reads the palette anew at each call, so the same check serves after every step.
        auto colore = [visto] { return visto->palette().color(QPalette::Base); };
        SegnaCampoRifiutato(c, true);
        QVERIFY(CampoRifiutato(c));
        // The mark was set on the combo but must also be seen when asked of its edit line, since
        // the highlight may be called with either.
        QVERIFY(CampoRifiutato(visto));
        QCOMPARE(c->palette().color(QPalette::Base), rosso);
        QCOMPARE(colore(), rosso);
        // Tries the highlight through the combo and then through its edit line; for the plain text
        // box both names are the same widget, so the loop just repeats. Red must win over yellow
        // on the way in and over white on the way out.
        for (QWidget* entrato : {c, visto}) {
            EvidenziaCampo(entrato, true);
            QCOMPARE(colore(), rosso);
            EvidenziaCampo(entrato, false);
            QCOMPARE(colore(), rosso);
        }
        // Taken off through the combo and asked of the edit line, the reverse path of the mark.
        // The box must go white at once, without waiting for a focus change.
        SegnaCampoRifiutato(c, false);
        QVERIFY(!CampoRifiutato(visto));
        QCOMPARE(colore(), bianco);
        EvidenziaCampo(c, true);
        QCOMPARE(colore(), giallo);
        EvidenziaCampo(c, false);
        QCOMPARE(colore(), bianco);
    }

    void selezionaTesto()
    {
        QLineEdit le(QStringLiteral("Farina 00"));
        // Puts the cursor in the middle first, so that the positions checked below can only come
        // from the call. All 9 characters end up selected with the cursor at 0, which means the
        // selection runs backwards, from the end to the start.
        le.setCursorPosition(3);
        SelezionaTesto(&le);
        QCOMPARE(le.selectionStart(), 0);
        QCOMPARE(le.selectedText(), QStringLiteral("Farina 00"));
        // a name longer than its box shows from its first letter
        QCOMPARE(le.cursorPosition(), 0);

        QComboBox cb;
        cb.setEditable(true);
        cb.setEditText(QStringLiteral("abc"));
        cb.lineEdit()->setCursorPosition(1);
        // Called on the combo and then on its edit line: neither may select anything, so the rule
        // has to recognise an edit line that belongs to a combo.
        SelezionaTesto(&cb);
        SelezionaTesto(cb.lineEdit());
        QVERIFY(!cb.lineEdit()->hasSelectedText());
    }

    // Runs on a shown, active window with real focus changes and key presses, so the colours and
    // moves seen here come from the installed mechanics and not from direct calls. The controls
    // are created in the order a, note, b, chk, which is also Qt's default Tab order and so the
    // order in which Enter moves on.
    void meccanicaInput()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* a = new QLineEdit(QStringLiteral("uno"), &w);
        auto* note = new QTextEdit(&w);
        auto* b = new QLineEdit(QStringLiteral("due"), &w);
        auto* chk = new QCheckBox(&w);
        l->addWidget(a);
        l->addWidget(note);
        l->addWidget(b);
        l->addWidget(chk);
        MeccanicaInput::installa(&w);
        // Both calls come after the first installation and must give back the same result, so a
        // window set up twice does not handle its events twice.
        QCOMPARE(MeccanicaInput::installa(&w), MeccanicaInput::installa(&w));   // once per window
        MeccanicaInput::impostaColoreNormale(chk, QColor(192, 192, 192));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Keyboard focus belongs to the active window only; without this the hasFocus() checks
        // below could wait until they time out.
        QApplication::setActiveWindow(&w);

        a->setFocus();
        // The focus may arrive a little after setFocus(), so the check is retried while events
        // run, up to the limit that Attesa() gives.
        QTRY_VERIFY_WITH_TIMEOUT(a->hasFocus(), supporto::Attesa());
        QCOMPARE(a->palette().color(QPalette::Base), ColoreFuoco);
        QCOMPARE(a->selectedText(), QStringLiteral("uno"));

        // Enter moves on and is swallowed
        bool premuto = false;
        // QLineEdit emits returnPressed when the key reaches it, so a flag still false after the
        // press proves that the key was taken before the box saw it.
        QObject::connect(a, &QLineEdit::returnPressed, [&] { premuto = true; });
        QTest::keyClick(a, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(note->hasFocus(), supporto::Attesa());
        QVERIFY(!premuto);
        QCOMPARE(a->palette().color(QPalette::Base), ColoreBianco);

        // a multi-line box keeps its Enter
        QTest::keyClicks(note, QStringLiteral("x"));
        // Here Enter must do its usual work: "x" becomes "x" plus a line break, and the focus
        // stays. Moving on from a multi-line box would make a second line impossible to type.
        QTest::keyClick(note, Qt::Key_Return);
        QVERIFY(note->hasFocus());
        QCOMPARE(note->toPlainText(), QStringLiteral("x\n"));

        b->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(b->hasFocus(), supporto::Attesa());
        // Key_Enter is the one on the keypad, while the first press used Key_Return, the main one;
        // both must move on.
        QTest::keyClick(b, Qt::Key_Enter);
        QTRY_VERIFY_WITH_TIMEOUT(chk->hasFocus(), supporto::Attesa());
        // a check box with the focus keeps its colours (only boxes turn yellow)
        const QColor sfondoCheck = chk->palette().color(QPalette::Window);
        QVERIFY(sfondoCheck != ColoreFuoco);
        a->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(a->hasFocus(), supporto::Attesa());
        QCOMPARE(chk->palette().color(QPalette::Window), sfondoCheck);

        // a control added afterwards follows the same rules
        auto* c = new QLineEdit(QStringLiteral("tre"), &w);
        l->addWidget(c);
        // A child created after its parent was shown starts hidden, and a hidden widget cannot
        // hold the focus, so it is shown before being given it.
        c->show();
        c->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(c->hasFocus(), supporto::Attesa());
        QCOMPARE(c->palette().color(QPalette::Base), ColoreFuoco);
        QCOMPARE(c->selectedText(), QStringLiteral("tre"));
    }

    // A separator typed in a number box: the first is the decimal comma;
    // no key changes what a separator already in the box means, so a comma
    // there refuses any other separator, and the points of a figure in whole
    // thousands stay thousands points with decimals or a group after them;
    // anything else is refused with the message that says how figures are
    // written.
    void digitaSeparatore_data()
    {
        // The columns are the text in the box, the caret, the key, whether decimals are allowed,
        // then the text, message number and caret expected. For "125" with the caret at 1, a comma
        // gives "1,25" and the caret moves to 2. In refused rows the last caret is a mere filler,
        // as the test does not look at it.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("cursore");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<bool>("decimali");
        QTest::addColumn<QString>("dopo");      // "" refused
        QTest::addColumn<int>("messaggio");
        QTest::addColumn<int>("caret");         // after the key
        QTest::newRow("keypad point is the comma") << "12" << 2 << "." << true << "12," << 0 << 3;
        QTest::newRow("comma in the middle") << "125" << 1 << "," << true << "1,25" << 0 << 2;
        QTest::newRow("empty box") << "" << 0 << "," << true << "," << 0 << 1;
        QTest::newRow("a thousand in digits") << "1000" << 4 << "," << true << "1000," << 0 << 5;
        QTest::newRow("comma after thousands") << "1.000" << 5 << "," << true << "1.000," << 0 << 6;
        // The same box as the row before with the other key: after whole thousands a point stays a
        // point and opens the next group, instead of turning into a comma as it does after "12".
        QTest::newRow("point after thousands: another group") << "1.000" << 5 << "." << true << "1.000." << 0 << 6;
        QTest::newRow("millions") << "12.345.678" << 10 << "," << true << "12.345.678," << 0 << 11;
        QTest::newRow("signed thousands") << "-1.500" << 6 << "," << true << "-1.500," << 0 << 7;
        // a price shown with three decimals, retyped at its end
        QTest::newRow("comma after three decimals") << "1,000" << 5 << "," << true << "" << 959 << 0;
        QTest::newRow("point after three decimals") << "1,000" << 5 << "." << true << "" << 959 << 0;
        QTest::newRow("comma after a unit cost") << "0,800" << 5 << "," << true << "" << 959 << 0;
        QTest::newRow("point after a unit cost") << "0,800" << 5 << "." << true << "" << 959 << 0;
        QTest::newRow("signed decimals") << "-1,500" << 6 << "," << true << "" << 959 << 0;
        QTest::newRow("second comma, one decimal") << "1,5" << 3 << "," << true << "" << 959 << 0;
        QTest::newRow("point after one decimal") << "1,2" << 3 << "." << true << "" << 959 << 0;
        // The existing comma decides wherever the caret stands, here in front of it, so the
        // refusal cannot depend only on the text to the left of the caret.
        QTest::newRow("comma before the decimals") << "1,000" << 1 << "," << true << "" << 959 << 0;
        QTest::newRow("four digits before the comma") << "1234,567" << 8 << "," << true << "" << 959 << 0;
        QTest::newRow("decimals after thousands") << "1.234,567" << 9 << "," << true << "" << 959 << 0;
        QTest::newRow("comma inside thousands") << "1.234,5" << 2 << "," << true << "" << 959 << 0;
        // a lone point grouping nothing is a keypad's decimal point
        QTest::newRow("group not ended") << "1.23" << 4 << "," << true << "" << 959 << 0;
        QTest::newRow("keypad decimals pasted") << "2.5" << 3 << "," << true << "" << 959 << 0;
        // At 3 the caret stands inside the group, so a comma would give "1.0,00" and the point
        // could no longer mark thousands. Only with the caret at the end, as in the rows above, is
        // the key accepted.
        QTest::newRow("thousands, caret inside") << "1.000" << 3 << "," << true << "" << 959 << 0;
        QTest::newRow("thousands, caret in front") << "1.000" << 0 << "." << true << "" << 959 << 0;
        // Where decimals are not allowed, the key is refused with 960 instead of 959, whether the
        // box holds plain digits or whole thousands.
        QTest::newRow("whole numbers take none") << "12" << 2 << "." << false << "" << 960 << 0;
        QTest::newRow("whole numbers, thousands") << "1.000" << 5 << "," << false << "" << 960 << 0;
        // A digit is refused too, but with message 0, so the caller can tell a key that is not its
        // business from a separator to complain about.
        QTest::newRow("not a separator") << "12" << 2 << "5" << true << "" << 0 << 0;
    }
    void digitaSeparatore()
    {
        QFETCH(QString, testo);
        QFETCH(int, cursore);
        QFETCH(QString, tasto);
        QFETCH(bool, decimali);
        QFETCH(QString, dopo);
        QFETCH(int, messaggio);
        QFETCH(int, caret);
        // Only the first character of the key column is used, so a row must not leave it empty.
        const TastoSeparatore t = DigitaSeparatore(testo, cursore, tasto.at(0), decimali);
        QCOMPARE(t.accettato, !dopo.isEmpty());
        QCOMPARE(t.messaggio, messaggio);
        // Text and caret are compared only for an accepted key; for a refused one the table makes
        // no claim about them.
        if (t.accettato) {
            QCOMPARE(t.testo, dopo);
            QCOMPARE(t.cursore, caret);
        }
    }

    // Typed key by key into a box: a point goes in as the decimal comma and
    // a second separator is refused, the text left alone and the box saying
    // why; a figure in thousands the box holds takes its decimals; a
    // selection is replaced.
    void separatoreInCasella()
    {
        QStringList boxes;
        // Stands in for the message box: it notes the text and answers 1 at once, so the test does
        // not stop at a dialog. It holds a reference to the local list, which is why it must be
        // cleared before the test returns.
        G().Presentatore = [&](const QString& testo, int, const QString&) {
            boxes << testo;
            return 1;
        };
        QLineEdit e;
        // Does what a number box would do with its keys: comma and point go to SeparatoreInCasella
        // and end there, since returning true keeps the line edit from inserting them a second
        // time. Digits return false and are typed as usual.
        struct Filtro : QObject {
            bool eventFilter(QObject* o, QEvent* ev) override
            {
                if (ev->type() != QEvent::KeyPress)
                    return false;
                const QString t = static_cast<QKeyEvent*>(ev)->text();
                if (t != QLatin1String(",") && t != QLatin1String("."))
                    return false;
                SeparatoreInCasella(static_cast<QLineEdit*>(o), t.at(0));
                return true;
            }
        } filtro;
        e.installEventFilter(&filtro);
        // a box that is no number box is named by its caption
        e.setAccessibleName(QStringLiteral("Prezzo:"));
        // The message table is kept aside and replaced by 970 empty strings, enough for index 959
        // to exist; it is put back below, once the messages have been checked. The caption
        // "Prezzo:" has to show up in the text without its colon.
        const QStringList testi = G().TestiMessaggi;
        G().TestiMessaggi = QStringList(970);
        G().TestiMessaggi[959] = QStringLiteral("Separatore in «%1»");
        // The point comes right after "1" and goes in as a comma; the three zeros then follow as
        // plain digits, giving "1,000", a figure with decimals and not a thousand.
        QTest::keyClicks(&e, QStringLiteral("1.000"));
        QCOMPARE(e.text(), QStringLiteral("1,000"));
        QVERIFY(boxes.isEmpty());
        QTest::keyClicks(&e, QStringLiteral(","));
        QCOMPARE(e.text(), QStringLiteral("1,000"));
        QCOMPARE(boxes, QStringList{QStringLiteral("Separatore in «Prezzo»")});
        // the keys typed once the refusal was answered are read again
        QCoreApplication::processEvents();
        QTest::keyClicks(&e, QStringLiteral("."));
        QCOMPARE(e.text(), QStringLiteral("1,000"));
        QCOMPARE(boxes.size(), 2);
        QCoreApplication::processEvents();
        // setText() does not pass through the key filter, so the point stays a point, and it
        // leaves the cursor at the end. The comma then follows whole thousands and is accepted:
        // "1.234" becomes "1.234,50" and the count of messages stays at 2.
        e.setText(QStringLiteral("1.234"));
        QTest::keyClicks(&e, QStringLiteral(",50"));
        QCOMPARE(e.text(), QStringLiteral("1.234,50"));
        QCOMPARE(boxes.size(), 2);
        G().TestiMessaggi = testi;
        // The box holds "1.234,50", whose comma would refuse another separator. With everything
        // selected that text is about to go, so the key must be judged against an empty box and
        // leaves just ",".
        e.selectAll();
        QTest::keyClicks(&e, QStringLiteral("."));
        QCOMPARE(e.text(), QStringLiteral(","));
        // The filter still sees the key on a read-only box, so it is SeparatoreInCasella that must
        // leave the text alone.
        e.setReadOnly(true);
        e.clear();
        QTest::keyClicks(&e, QStringLiteral("."));
        QCOMPARE(e.text(), QString());
        G().Presentatore = nullptr;
    }

    // A box that takes no typing is out of the Tab chain while it does; a
    // locked list too; each is back in it when it opens again.
    void soloLetturaFuoriDalTab()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* a = new QLineEdit(&w);
        auto* grigia = new QLineEdit(&w);
        auto* lista = comboDi(&w, {{QStringLiteral("kg"), QStringLiteral("010")}});
        auto* b = new QLineEdit(&w);
        for (QWidget* c : {static_cast<QWidget*>(a), static_cast<QWidget*>(grigia), static_cast<QWidget*>(lista),
                           static_cast<QWidget*>(b)})
            l->addWidget(c);
        grigia->setReadOnly(true);   // greyed before the mechanics come
        MeccanicaInput::installa(&w);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Puts the focus on a widget, presses Tab and returns where it landed. When the focus sits
        // on a child of a combo, the combo is returned in its place, so results can be compared
        // with the controls created above.
        auto tab = [&](QWidget* da) {
            da->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            return f && qobject_cast<QComboBox*>(f->parentWidget()) ? f->parentWidget() : f;
        };
        // The controls stand in the order a, grigia, lista, b. With grigia read-only, Tab from a
        // must jump to lista; with lista locked as well, it must go on to b.
        QCOMPARE(tab(a), static_cast<QWidget*>(lista));
        lista->setLocked(true);
        QCOMPARE(tab(a), static_cast<QWidget*>(b));
        // Opened after the installation, so the box must come back into the chain as its state
        // changes and not only when the mechanics are set up.
        grigia->setReadOnly(false);
        QCOMPARE(tab(a), static_cast<QWidget*>(grigia));
        lista->setLocked(false);
        QCOMPARE(tab(grigia), static_cast<QWidget*>(lista));
        // a click still reaches a greyed box (to copy its text)
        grigia->setReadOnly(true);
        // Only the Tab part of the focus policy may go; taking the whole policy away would also
        // stop the mouse from reaching the text.
        QVERIFY(grigia->focusPolicy() & Qt::ClickFocus);
        QCOMPARE(tab(a), static_cast<QWidget*>(lista));
    }

    // Which focus-outs of a combo are the user leaving it: moving to another
    // field is; its own list opening (which takes the focus twice, once with
    // no reason) and another window coming forward are not.
    void fuocoLasciato_data()
    {
        QTest::addColumn<int>("azione");
        QTest::addColumn<bool>("lasciato");
        QTest::newRow("to another field") << 0 << true;
        QTest::newRow("its list opened by Alt+Down") << 1 << false;
        QTest::newRow("another window activated") << 2 << false;
    }
    void fuocoLasciato()
    {
        QFETCH(int, azione);
        QFETCH(bool, lasciato);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* c = comboDi(&w, {{QStringLiteral("Farina"), QStringLiteral("1")}, {QStringLiteral("Farro"), QStringLiteral("2")}});
        c->setEditable(true);
        auto* altro = new QLineEdit(&w);
        l->addWidget(c);
        l->addWidget(altro);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // An editable combo is the focus proxy of its edit line in Qt, so the focus events come to
        // the combo itself, which is where the spy listens.
        c->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(c->hasFocus(), supporto::Attesa());

        QList<bool> verdetti;
        // Asks FuocoLasciato about each focus-out the combo receives and keeps the answers in
        // order. It returns false so that the combo still handles the event, and holds plain
        // pointers to the combo and the list, both of which outlive it.
        struct Spia : QObject {
            QWidget* box;
            QList<bool>* v;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::FocusOut)
                    *v << FuocoLasciato(box, e);
                return false;
            }
        } spia;
        spia.box = c;
        spia.v = &verdetti;
        // Installed once the combo already has the focus, so the answers collected belong to the
        // action below and not to the preparation.
        c->installEventFilter(&spia);

        // Has no parent, so it is a window of its own and activating it takes the focus from the
        // first one.
        QWidget altraFinestra;
        switch (azione) {
        case 0:
            altro->setFocus(Qt::TabFocusReason);
            break;
        case 1:
            QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(c->view()->isVisible(), supporto::Attesa());
            break;
        default:
            altraFinestra.show();
            altraFinestra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&altraFinestra));
            break;
        }
        // First waits for at least one focus-out, as an empty list would pass the two false rows
        // without testing anything. Then a single true is enough to count as leaving, so when the
        // list opens each of its focus-outs must be answered false.
        QTRY_VERIFY_WITH_TIMEOUT(!verdetti.isEmpty(), supporto::Attesa());
        QCOMPARE(verdetti.contains(true), lasciato);
        if (azione == 1)
            c->hidePopup();
        c->removeEventFilter(&spia);
        // Not a focus-out at all, and no control: never a leaving.
        QFocusEvent dentro(QEvent::FocusIn, Qt::TabFocusReason);
        QVERIFY(!FuocoLasciato(c, &dentro));
        QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
        QVERIFY(!FuocoLasciato(nullptr, &fuori));
    }

    // The contrast measure itself: its two ends and a known middle value.
    void contrasto_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("rapporto");
        // The expected figures follow the ratio of luminances with 0.05 added to each: 1.05 / 0.05
        // = 21 for white and black, 1.05 / 1.05 = 1 for equal colours. Pure red has a luminance of
        // 0.2126, hence 1.05 / 0.2626 = 3.998 below.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        // pure red on white, a well-known 4.0
        QTest::newRow("red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 3.998;
    }
    void contrasto()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, rapporto);
        // The margin of 0.01 absorbs the rounding in the table; on a failure the measured ratio is
        // printed.
        QVERIFY2(qAbs(Contrasto(a, b) - rapporto) < 0.01, qPrintable(QString::number(Contrasto(a, b))));
    }

    // Every text colour the windows draw reads on its background.
    void tabellaColori()
    {
        const QList<CoppiaColori> tabella = TabellaColori();
        // An empty or nearly empty table would leave nothing to fail in the loop, so its size is
        // checked first.
        QVERIFY(tabella.size() > 10);
        // Pairs that fall short are gathered and reported together, each with its use, colours and
        // ratio, instead of stopping at the first.
        QStringList illeggibili;
        for (const CoppiaColori& c : tabella)
            if (Contrasto(c.testo, c.sfondo) < kContrastoMinimo)
                illeggibili << QStringLiteral("%1: %2 on %3, %4:1")
                                   .arg(QLatin1String(c.uso), c.testo.name(), c.sfondo.name())
                                   .arg(Contrasto(c.testo, c.sfondo), 0, 'f', 2);
        QVERIFY2(illeggibili.isEmpty(), qPrintable(illeggibili.join(QLatin1Char('\n'))));
    }

    // A disabled caption, box or button of a working window reads on the
    // window's ground, on white and on a locked box's grey; a control that
    // sets its own background keeps the readable disabled text.
    void testoDisabilitato()
    {
        QWidget finestra;
        // Called while the window has no children, so the controls created afterwards must still
        // get the readable colour.
        TestoDisabilitatoLeggibile(&finestra);
        auto* etichetta = new QLabel(QStringLiteral("Ricetta Base"), &finestra);
        auto* casella = new QLineEdit(QStringLiteral("10"), &finestra);
        auto* scelta = new QRadioButton(QStringLiteral("Pasta"), &finestra);
        ColoreSfondo(casella, ColoreSfondoGrigio);
        // Starts from the palette the button already has and changes only the background. Set
        // without a group, the colour holds for the disabled state too, which is the one measured
        // below.
        QPalette p = scelta->palette();
        p.setColor(QPalette::Window, ColoreSfondoGrigio);
        scelta->setPalette(p);
        for (QWidget* w : std::initializer_list<QWidget*>{etichetta, casella, scelta})
            w->setEnabled(false);
        // Names the Disabled group outright and takes the roles as arguments, because a line edit
        // draws Text on Base while a label or an option button draws WindowText on Window.
        const auto leggibile = [](QWidget* w, QPalette::ColorRole testo, QPalette::ColorRole sfondo) {
            const QPalette& q = w->palette();
            return Contrasto(q.color(QPalette::Disabled, testo), q.color(QPalette::Disabled, sfondo));
        };
        QVERIFY(leggibile(etichetta, QPalette::WindowText, QPalette::Window) >= kContrastoMinimo);
        QVERIFY(leggibile(casella, QPalette::Text, QPalette::Base) >= kContrastoMinimo);
        QVERIFY(leggibile(scelta, QPalette::WindowText, QPalette::Window) >= kContrastoMinimo);
        // Beyond being readable, the text must be the exact shared colour, so setting the grey
        // background must not have replaced it.
        QCOMPARE(casella->palette().color(QPalette::Disabled, QPalette::Text), ColoreTestoDisabilitato);
    }
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"
