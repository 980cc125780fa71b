// A NUL pasted from another program is taken by no text the archive keeps
// (the program's own recipe package is refused for one). Every working
// window opened from its menu entry inside the frame, a record opened from
// its tree (or a new one where the window has none), every page of its
// tabs, every text box the cook can type in found as the window stands:
// a text holding a NUL pasted into one box at a time, then the window's own
// save. It is refused in words naming the box, and the archive stays
// exactly as it stood. The same for what is typed outside the windows'
// boxes: an ingredient group's title, a lookup table's entry, an
// information table's cell, a menu group's name edited in its tree.

#include "reference/TabelleInfo.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/TestoColonna.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "support/CaselleTesto.h"
#include "support/Cornice.h"
#include "support/FotoArchivio.h"
#include "support/NelDialogo.h"
#include "support/Mouse.h"
#include "support/Schede.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <optional>

using namespace supporto;

namespace {

void ScriviTesto(QWidget* w, const QString& testo)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setText(testo);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setPlainText(testo);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setPlainText(testo);
}

// The pasted text: words (a number or date box refuses it as it refuses a
// letter typed) with a NUL inside, short enough for any text column.
QString TestoConNul()
{
    return QStringLiteral("Crema") + QChar(0) + QStringLiteral("pasticcera");
}

// The name the refusal gives, when `testo` is the refusal of a text no
// column takes; nothing otherwise.
std::optional<QString> NomeRifiutato(const QString& testo)
{
    const QString modello = TestoMessaggio(MsgTestoNonAmmesso);
    const qsizetype segnaposto = modello.indexOf(QLatin1String("%1"));
    if (segnaposto < 0)
        return std::nullopt;
    const QString prima = modello.left(segnaposto);
    const QString dopo = modello.mid(segnaposto + 2);
    if (!testo.startsWith(prima) || !testo.endsWith(dopo) || testo.size() < prima.size() + dopo.size())
        return std::nullopt;
    return testo.mid(prima.size(), testo.size() - prima.size() - dopo.size());
}

// Whether `nome` is words a cook reads: not empty, no control's own name.
bool Parole(const QString& nome)
{
    static const QRegularExpression controllo(QStringLiteral("^(txt|Text|cbo|Combo|lst|Grid|ListView|TreeView)"
                                                             "[0-9A-Za-z]*(_[0-9]+)?$"));
    return !nome.trimmed().isEmpty() && !controllo.match(nome).hasMatch();
}

QWidget* ApriFinestra(Cornice& c, const QString& voce, const QString& finestra)
{
    c.comando(voce);
    for (QMdiSubWindow* s : c.m->AreaMdi()->subWindowList())
        if (s->widget() && s->widget()->objectName() == finestra)
            return s->widget();
    return nullptr;
}

} // namespace

class TestTestiNulli : public QObject {
    Q_OBJECT
private slots:
    void finestre_data();
    void finestre();
    void tabelle();
    void titoloGruppo();
    void cellaTabelleInfo();
};

void TestTestiNulli::finestre_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    for (const auto& f : kFinestreDiLavoro)
        QTest::newRow(f.finestra) << QString::fromLatin1(f.voce) << QString::fromLatin1(f.finestra);
}

void TestTestiNulli::finestre()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    Cornice c({}, Partenza::Programma);
    c.archivioLungo();
    QWidget* w = ApriFinestra(c, voce, finestra);
    QVERIFY2(w, "the window did not open");
    // The window's own save: its Applica procedure, else its Salva on the
    // toolbar or its Applica or Conferma button.
    const auto salva = [w] {
        QVariant r;
        if (Finestre().chiama(w, proc::Applica, {}, &r))
            return;
        for (const char* nome : {"Salva", "Toolbar1_Salva"})
            if (auto* a = w->findChild<QAction*>(QLatin1String(nome)); a && a->isEnabled()) {
                a->trigger();
                return;
            }
        for (const char* nome : {"cmdApplica", "cmdConferma"})
            if (auto* b = w->findChild<QPushButton*>(QLatin1String(nome)); b && b->isEnabled() && b->isVisibleTo(w)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
    };
    const bool salvaPropria = Finestre().haProcedura(w, proc::Applica) || w->findChild<QAction*>(QStringLiteral("Salva"))
                              || w->findChild<QAction*>(QStringLiteral("Toolbar1_Salva"))
                              || w->findChild<QPushButton*>(QStringLiteral("cmdApplica"))
                              || w->findChild<QPushButton*>(QStringLiteral("cmdConferma"));
    if (!salvaPropria)
        QSKIP("the window saves nothing of what is typed in it (the lookup tables: tabelle())");
    // (the search window's Applica runs a search: its boxes filter, and
    // nothing typed in them is stored)
    if (finestra == QLatin1String("Ricerca"))
        QSKIP("the search window stores nothing of its filters");
    ApriDalAlbero(w, QString());
    const auto caselle = [w] {
        QList<QWidget*> out;
        for (QWidget* x : w->findChildren<QWidget*>())
            if (Scrivibile(x, w))
                out << x;
        return out;
    };
    // A window whose boxes stay closed until a record is made: a new one,
    // by the window's own New.
    if (!w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1")))
        for (const char* nome : {"Nuovo", "Toolbar1_Nuovo"})
            if (auto* nuovo = w->findChild<QAction*>(QLatin1String(nome)); nuovo && nuovo->isEnabled()) {
                nuovo->trigger();
                QVERIFY(supporto::FinitoDaSe(w));
                break;
            }
    // by the frame's File > Nuovo
    if (caselle().isEmpty()) {
        c.comando(QStringLiteral("Menu_01_01"));
        QVERIFY(supporto::FinitoDaSe(w));
    }
    if (caselle().isEmpty() && !w->findChildren<QAbstractItemView*>().isEmpty())
        QSKIP("a window of grids, no text box (its cells: cellaTabelleInfo())");

    const ArchivioIntero prima = FotoArchivio();
    QStringList difetti;
    QSet<QString> provate;
    int rifiutate = 0;
    auto prova = [&] {
        for (QWidget* x : caselle()) {
            const QString posto = Posto(x, w);
            if (provate.contains(posto))
                continue;
            provate.insert(posto);
            const QString era = Testo(x);
            x->setFocus(Qt::MouseFocusReason);
            if (auto* le = qobject_cast<QLineEdit*>(x))
                le->selectAll();
            QApplication::clipboard()->setText(TestoConNul());
            shell::incollaInCasella(x);
            // a box of figures or dates takes no letters, nor the NUL
            if (TestoAmmesso(Testo(x))) {
                ScriviTesto(x, era);
                continue;
            }
            c.amb.boxes.clear();
            salva();
            QVERIFY(supporto::Assestato());
            const QStringList testi = c.amb.testi();
            std::optional<QString> nome;
            for (const QString& t : testi)
                if (!nome)
                    nome = NomeRifiutato(t);
            if (!nome)
                difetti << posto + QStringLiteral(": the save said \"%1\"").arg(testi.join(QStringLiteral("\" \"")));
            else if (!Parole(*nome))
                difetti << posto + QStringLiteral(": the refusal names it \"%1\"").arg(*nome);
            else
                ++rifiutate;
            const QStringList cambiate = DifferenzeArchivio(prima, FotoArchivio());
            if (!cambiate.isEmpty())
                difetti << posto + QStringLiteral(": stored\n") + cambiate.join(QLatin1Char('\n'));
            // the box as it was, for the next one's turn
            ScriviTesto(x, era);
        }
    };
    prova();
    PerOgniAltraScheda(w, [&](QTabWidget*, int) { prova(); });
    QVERIFY2(!provate.isEmpty(), "no box to type in");
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    // (a window of figures only has no text a NUL reaches)
    qInfo() << finestra << provate.size() << "boxes," << rifiutate << "refused";
}

// The lookup tables window: every table its list offers, chosen as the cook
// does; the NUL pasted into each box it then shows, and Aggiungi refuses it
// by the box's name, the table as it stood.
void TestTestiNulli::tabelle()
{
    Cornice c({}, Partenza::Programma);
    QWidget* w = ApriFinestra(c, QStringLiteral("Menu_09_05"), QStringLiteral("Tabelle"));
    QVERIFY2(w, "the window did not open");
    auto* scelta = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* aggiungi = w->findChild<QPushButton*>(QStringLiteral("cmdAggiungi"));
    QVERIFY(scelta && aggiungi);
    QVERIFY2(scelta->count() > 0, "no table to choose");
    const ArchivioIntero prima = FotoArchivio();
    QStringList difetti;
    for (int i = 0; i < scelta->count(); ++i) {
        const QString tabella = scelta->itemText(i);
        QTest::mouseClick(scelta, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(scelta->view()->isVisible(), supporto::Attesa());
        scelta->setCurrentIndex(i);
        emit scelta->activated(i);
        scelta->hidePopup();
        QVERIFY(supporto::Assestato(w));
        QList<QWidget*> caselle;
        for (QWidget* x : w->findChildren<QWidget*>())
            if (Scrivibile(x, w) && x->objectName() != QLatin1String("txtF"))
                caselle << x;
        for (QWidget* x : caselle) {
            // every box filled (a code box with a code), then the NUL in
            // this one
            for (QWidget* y : caselle) {
                y->setFocus(Qt::MouseFocusReason);
                qobject_cast<QLineEdit*>(y)->selectAll();
                QApplication::clipboard()->setText(y == x ? TestoConNul() : QStringLiteral("975"));
                shell::incollaInCasella(y);
            }
            if (TestoAmmesso(Testo(x)))
                continue;   // a code box: figures only
            c.amb.boxes.clear();
            if (!aggiungi->isEnabled()) {
                difetti << tabella + QLatin1Char('/') + x->objectName() + QStringLiteral(": Aggiungi is off");
                continue;
            }
            QTest::mouseClick(aggiungi, Qt::LeftButton);
            QVERIFY(supporto::Assestato());
            std::optional<QString> nome;
            for (const QString& t : c.amb.testi())
                if (!nome)
                    nome = NomeRifiutato(t);
            if (!nome || !Parole(*nome))
                difetti << tabella + QLatin1Char('/') + x->objectName()
                               + QStringLiteral(": Aggiungi said \"%1\"").arg(c.amb.testi().join(QStringLiteral("\" \"")));
            // refused: the entry stays as typed, Aggiungi on to try again
            if (Testo(x) != TestoConNul() || !aggiungi->isEnabled())
                difetti << tabella + QLatin1Char('/') + x->objectName() + QStringLiteral(": the entry typed was not kept");
        }
    }
    const QStringList cambiate = DifferenzeArchivio(prima, FotoArchivio());
    if (!cambiate.isEmpty())
        difetti << QStringLiteral("stored:\n") + cambiate.join(QLatin1Char('\n'));
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

// An ingredient group's title, typed in its own box under the recipe's
// ingredient list: Enter with a NUL pasted in it is refused naming the box,
// the box stays open with the title to mend, and no title reaches the list.
void TestTestiNulli::titoloGruppo()
{
    Cornice c({}, Partenza::Programma);
    c.archivioLungo();
    QWidget* w = ApriFinestra(c, QStringLiteral("Menu_06_02"), QStringLiteral("Ricette"));
    QVERIFY(w);
    ApriDalAlbero(w, QString());
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* titolo = w->findChild<QAbstractButton*>(QStringLiteral("SSCommand3"));
    QVERIFY(lista && titolo);
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(lista))
                ScegliScheda(t, i);
    QTRY_VERIFY_WITH_TIMEOUT(lista->isVisible(), supporto::Attesa());
    const int righe = lista->topLevelItemCount();
    QVERIFY(righe > 0);
    // the last row clicked, as the cook picks where the title goes
    QTreeWidgetItem* ultima = lista->topLevelItem(righe - 1);
    lista->scrollToItem(ultima);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(ultima).center());
    QTRY_VERIFY_WITH_TIMEOUT(titolo->isVisible() && titolo->isEnabled(), supporto::Attesa());
    const ArchivioIntero prima = FotoArchivio();

    QStringList testiAlPrimoInvio;
    bool apertaDopo = false;
    QString rimasto;
    c.amb.boxes.clear();
    auto guardia = NelDialogo(w, QStringLiteral("Titoli"), [&](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(box);
        box->setFocus();
        QApplication::clipboard()->setText(TestoConNul());
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        testiAlPrimoInvio = c.amb.testi();
        apertaDopo = d->isVisible();
        rimasto = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(titolo, Qt::LeftButton);
    QVERIFY(supporto::Assestato());
    QCOMPARE(testiAlPrimoInvio.size(), 1);
    const std::optional<QString> nome = NomeRifiutato(testiAlPrimoInvio.first());
    QVERIFY2(nome && Parole(*nome), qPrintable(testiAlPrimoInvio.first()));
    QVERIFY(apertaDopo);
    QCOMPARE(rimasto, TestoConNul().toUpper());
    QCOMPARE(lista->topLevelItemCount(), righe);
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        QVERIFY(TestoAmmesso(lista->topLevelItem(i)->text(0)));
    QVERIFY(DifferenzeArchivio(prima, FotoArchivio()).isEmpty());
}

// An information table's cell, opened from the menu entry, the table picked
// from its list with the mouse: a NUL pasted into a text cell by Ctrl+V and
// the cell left by Tab is refused naming the column; the text stays in the
// cell to mend, and nothing is stored.
void TestTestiNulli::cellaTabelleInfo()
{
    Cornice c({}, Partenza::Programma);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_01_05"));
    auto* w = sw ? qobject_cast<reference::TabelleInfo*>(sw->widget()) : nullptr;
    QVERIFY(w);
    sw->showMaximized();
    QVERIFY(supporto::Assestato(c.m.get()));
    widgets::CodedCombo* elenco = w->Combo1();
    const QString tabella = QStringLiteral("Riferimenti cucchiaino");
    int posizione = -1;
    for (int i = 0; i < elenco->count(); ++i)
        if (widgets::itemDisplay(elenco->List(i)).trimmed() == tabella)
            posizione = i;
    QVERIFY(posizione >= 0);
    supporto::PremiFreccia(elenco);
    supporto::ScegliNellElenco(elenco, posizione);
    QVERIFY(supporto::FinitoDaSe(w));
    QCOMPARE(w->TabellaCorrente(), tabella);
    auto* griglia = w->findChild<widgets::DataGrid*>(QStringLiteral("Grid1"));
    QVERIFY(griglia && griglia->Rows() > 0);
    constexpr int colonna = 1;   // the ingredient's name
    QCOMPARE(griglia->ColumnType(colonna), dao::DataType::Text);
    const ArchivioIntero prima = FotoArchivio();

    // the cell opened by a double click, through the window as a hand
    // gives it, its text replaced by the paste
    const QModelIndex indice = griglia->model()->index(0, colonna);
    griglia->scrollTo(indice);
    QWindow* finestra = griglia->window()->windowHandle();
    QVERIFY(finestra);
    const QPoint punto =
        finestra->mapFromGlobal(griglia->viewport()->mapToGlobal(griglia->visualRect(indice).center()));
    QTest::mouseClick(finestra, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(finestra, Qt::LeftButton, {}, punto);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && griglia->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(TestoConNul());
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), TestoConNul());
    c.amb.boxes.clear();
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(supporto::Assestato());
    const QStringList testi = c.amb.testi();
    QCOMPARE(testi.size(), 1);
    const std::optional<QString> nome = NomeRifiutato(testi.first());
    QVERIFY2(nome, qPrintable(testi.first()));
    QCOMPARE(*nome, griglia->ColumnCaption(colonna));
    QCOMPARE(griglia->Text(0, colonna), TestoConNul());
    // stored by the row left, refused again; the table as it stood
    griglia->UpdateRow();
    QVERIFY(supporto::Assestato());
    QVERIFY(DifferenzeArchivio(prima, FotoArchivio()).isEmpty());
}

QTEST_MAIN(TestTestiNulli)
#include "tst_testinulli.moc"
