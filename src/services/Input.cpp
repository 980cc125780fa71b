#include "services/Input.h"

#include "platform/shell/Shell.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {
const char* const PropColoreNormale = "mestolixColoreNormale";
const char* const PropNoInvio = "mestolixNoInvio";
const char* const PropNoSelezione = "mestolixNoSelezione";
const char* const PropNoEvidenza = "mestolixNoEvidenza";
const char* const PropOsservato = "mestolixMeccanicaInput";

void impostaColore(QWidget* w, QPalette::ColorRole ruolo, const QColor& colore)
{
    QPalette p = w->palette();
    p.setColor(ruolo, colore);
    w->setPalette(p);
}

bool textBox(QWidget* w) { return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w); }

bool readOnly(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->isReadOnly();
    if (auto* te = qobject_cast<QTextEdit*>(w)) return te->isReadOnly();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return pe->isReadOnly();
    if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) return sb->isReadOnly();
    if (auto* cc = qobject_cast<widgets::CodedCombo*>(w)) return cc->Locked();
    return false;
}

// The box that takes the colour when `w` is an editable box: a text box that
// is not read-only, or the edit line of an editable combo box (the combo's own
// palette would colour its drop-down list too); null otherwise.
QWidget* casellaScrivibile(QWidget* w)
{
    if (!w || !w->isEnabled())
        return nullptr;
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (readOnly(cb) || !cb->isEditable() || !cb->lineEdit())
            return nullptr;
        return cb->lineEdit();
    }
    if (textBox(w) && !readOnly(w))
        return w;
    return nullptr;
}

bool listBox(QWidget* w) { return qobject_cast<QListView*>(w) || qobject_cast<widgets::KeyedList*>(w); }

// The control a focus or key event belongs to: the edit line of a combo or
// spin box stands for the box.
QWidget* controlloDi(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return nullptr;
    if (QWidget* p = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return p;
    }
    return w;
}

bool invioSpostaFuoco(QWidget* c)
{
    if (c->property(PropNoInvio).toBool())
        return false;
    if (qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c))
        return false;   // a multi-line box keeps its Enter for new lines
    if (qobject_cast<widgets::CellGrid*>(c))
        return false;   // the grids run their own Enter
    // A tree's Enter moves on too (Space opens its node, as a click does).
    return qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c)
        || qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c) || listBox(c)
        || qobject_cast<widgets::KeyedTree*>(c);
}
}

void ColoreSfondo(QWidget* w, const QColor& colore)
{
    if (w)
        impostaColore(w, QPalette::Base, colore);
}

// ---------------------------------------------------------------- CercaCodiceLista

int CercaCodiceLista(QWidget* lista, const QString& codice)
{
    if (codice.isEmpty() || !lista)
        return -1;
    const QString cercato = codice.trimmed();
    if (auto* cc = qobject_cast<widgets::CodedCombo*>(lista)) {
        const int n = cc->ListCount();
        for (int i = 0; i < n; ++i)
            if (widgets::itemCode(cc->List(i)) == cercato)
                return i;
        return -1;
    }
    if (auto* cl = qobject_cast<widgets::CodedListBox*>(lista)) {
        const int n = cl->ListCount();
        for (int i = 0; i < n; ++i)
            if (widgets::itemCode(cl->List(i)) == cercato)
                return i;
        return -1;
    }
    if (auto* cb = qobject_cast<QComboBox*>(lista)) {
        const int n = cb->count();
        for (int i = 0; i < n; ++i)
            if (widgets::itemCode(cb->itemText(i)) == cercato)
                return i;
        return -1;
    }
    if (auto* lw = qobject_cast<QListWidget*>(lista)) {
        const int n = lw->count();
        for (int i = 0; i < n; ++i)
            if (widgets::itemCode(lw->item(i)->text()) == cercato)
                return i;
        return -1;
    }
    return -1;
}

// ---------------------------------------------------------------- EvidenziaCampo

void EvidenziaCampo(QWidget* c, bool attivo, const QColor& colore)
{
    Q_UNUSED(colore);
    // Only a box the user types in turns yellow: lists, options, check boxes,
    // buttons and panels keep their own colours (yellow there made a selected
    // option's text, a whole result list or a disabled button unreadable).
    QWidget* bersaglio = casellaScrivibile(c);
    if (!bersaglio)
        return;
    impostaColore(bersaglio, QPalette::Base, attivo ? ColoreFuoco : ColoreBianco);
    // dark text on the yellow, whatever the desktop's theme
    impostaColore(bersaglio, QPalette::Text, QColor(0, 0, 0));
}

// ---------------------------------------------------------------- SelezionaTesto, AggiornaSplitter

void LimiteDigitazione(QLineEdit* casella, int limite)
{
    casella->setMaxLength(std::max(limite, int(casella->text().size())));
}

void ScriviTestoIntero(QLineEdit* casella, const QString& testo)
{
    if (testo.size() > casella->maxLength())
        casella->setMaxLength(int(testo.size()));
    if (casella->text() != testo)
        casella->setText(testo);
}

void SelezionaTesto(QWidget* c)
{
    if (auto* le = qobject_cast<QLineEdit*>(c)) {
        if (qobject_cast<QComboBox*>(le->parentWidget()))
            return;   // the edit line of a combo box is no text box
        // selected from its end back to its start: the cursor stays at the
        // start, so a text longer than its box shows its first words
        le->setSelection(int(le->text().size()), -int(le->text().size()));
        return;
    }
    if (auto* te = qobject_cast<QTextEdit*>(c)) {
        te->selectAll();
        return;
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
        pe->selectAll();
        return;
    }
}

void FuocoNellaPagina(QTabWidget* schede)
{
    QWidget* pagina = schede ? schede->currentWidget() : nullptr;
    if (!pagina || QApplication::focusWidget() != pagina)
        return;
    shell::spostaFuoco(pagina, true);
}

void AggiornaSplitter(QWidget* barra)
{
    if (barra)
        barra->repaint();
}

// ---------------------------------------------------------------- MeccanicaInput

MeccanicaInput::MeccanicaInput(QWidget* finestra)
    : QObject(finestra), m_finestra(finestra)
{
}

MeccanicaInput* MeccanicaInput::installa(QWidget* finestra)
{
    if (!finestra)
        return nullptr;
    if (auto* gia = finestra->findChild<MeccanicaInput*>(QString(), Qt::FindDirectChildrenOnly))
        return gia;
    auto* m = new MeccanicaInput(finestra);
    m->osserva(finestra);
    return m;
}

void MeccanicaInput::osserva(QObject* o)
{
    if (!o->isWidgetType() || o->property(PropOsservato).toBool())
        return;
    o->setProperty(PropOsservato, true);
    o->installEventFilter(this);
    // Tab in a multi-line box moves to the next control, as in every other
    // box; a tab character has no place in a method or a note.
    if (auto* pe = qobject_cast<QPlainTextEdit*>(o))
        pe->setTabChangesFocus(true);
    else if (auto* te = qobject_cast<QTextEdit*>(o))
        te->setTabChangesFocus(true);
    for (QObject* figlio : o->children())
        osserva(figlio);
}

void MeccanicaInput::impostaColoreNormale(QWidget* controllo, const QColor& colore)
{
    if (controllo)
        controllo->setProperty(PropColoreNormale, colore);
}

void MeccanicaInput::escludiInvio(QWidget* controllo, bool escludi)
{
    if (controllo)
        controllo->setProperty(PropNoInvio, escludi);
}

void MeccanicaInput::escludiSelezione(QWidget* controllo, bool escludi)
{
    if (controllo)
        controllo->setProperty(PropNoSelezione, escludi);
}

void MeccanicaInput::escludiEvidenza(QWidget* controllo, bool escludi)
{
    if (controllo)
        controllo->setProperty(PropNoEvidenza, escludi);
}

bool MeccanicaInput::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        osserva(static_cast<QChildEvent*>(e)->child());
        break;
    case QEvent::FocusIn: {
        QWidget* c = controlloDi(o);
        if (c && c != m_finestra && !c->property(PropNoEvidenza).toBool()) {
            EvidenziaCampo(c, true);
            if (!c->property(PropNoSelezione).toBool())
                SelezionaTesto(c);
        }
        break;
    }
    case QEvent::FocusOut: {
        QWidget* c = controlloDi(o);
        if (c && c != m_finestra && !c->property(PropNoEvidenza).toBool())
            EvidenziaCampo(c, false, c->property(PropColoreNormale).value<QColor>());
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget* c = controlloDi(o);
            if (c && invioSpostaFuoco(c)) {
                if (auto* cb = qobject_cast<QComboBox*>(c); cb && cb->view() && cb->view()->isVisible())
                    break;   // Enter in an open drop-down list picks the item
                shell::spostaFuoco(c, true);
                return true;   // swallowed
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

bool FuocoLasciato(QWidget* controllo, QEvent* e)
{
    if (!controllo || !e || e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
        return false;
    // A pop-up open (a drop-down list, a context menu) closes before the focus
    // really moves on; the focus comes back to the control when it closes.
    if (QApplication::activePopupWidget())
        return false;
    QWidget* nuovo = QApplication::focusWidget();
    if (!nuovo)
        return true;
    // The list of a combo lives in a window of its own, parented to the
    // combo: the parents are followed across windows.
    for (QWidget* w = nuovo; w; w = w->parentWidget())
        if (w == controllo)
            return false;
    return true;
}
