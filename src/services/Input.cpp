#include "services/Input.h"
#include "services/BoxDopoEvento.h"
#include "services/CasellaNumero.h"
#include "services/Colori.h"
#include "services/LimiteColonna.h"
#include "services/Messaggi.h"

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
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {
const char* const PropColoreNormale = "mestolixColoreNormale";
const char* const PropNoInvio = "mestolixNoInvio";
const char* const PropNoSelezione = "mestolixNoSelezione";
const char* const PropNoEvidenza = "mestolixNoEvidenza";
const char* const PropOsservato = "mestolixMeccanicaInput";
const char* const PropRitorno = "mestolixFuocoUscito";
const char* const PropPoliticaTab = "mestolixPoliticaTab";
const char* const PropRifiutato = "mestolixCampoRifiutato";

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

// The window a control works in: its working window inside the frame, or
// its own top-level window (a dialog, a message box, a menu).
QWidget* finestraDi(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

// A box that takes no typing leaves the Tab chain, so that the keys a cook
// types after Tab go to the next box instead of one that drops them; a
// click still reaches it (its text can be copied). The box and its edit
// line (a combo's or a spin box's, which takes Tab for it) each keep the
// policy they had, given back when the box takes typing again.
void politicaTab(QWidget* w, bool fuori)
{
    if (!w)
        return;
    const QVariant prima = w->property(PropPoliticaTab);
    if (fuori && !prima.isValid() && (w->focusPolicy() & Qt::TabFocus)) {
        w->setProperty(PropPoliticaTab, int(w->focusPolicy()));
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    } else if (!fuori && prima.isValid()) {
        w->setFocusPolicy(Qt::FocusPolicy(prima.toInt()));
        w->setProperty(PropPoliticaTab, QVariant());
    }
}

void regolaTab(QWidget* c)
{
    const bool fuori = readOnly(c);
    if (auto* cb = qobject_cast<QComboBox*>(c)) {
        if (!qobject_cast<widgets::CodedCombo*>(cb))
            return;   // only a coded list can be locked
        politicaTab(cb, fuori);
        politicaTab(cb->lineEdit(), fuori);
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(c)) {
        politicaTab(sb, fuori);
        if (auto* riga = sb->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            politicaTab(riga, fuori);
    } else if (textBox(c)) {
        politicaTab(c, fuori);
    }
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

// The editor a list, tree or grid opens over one of its items (a group's
// name being typed in a tree): it lies on the view's viewport.
bool editorDiVoce(const QWidget* c)
{
    const QWidget* p = c->parentWidget();
    const auto* vista = p ? qobject_cast<const QAbstractItemView*>(p->parentWidget()) : nullptr;
    return vista && vista->viewport() == p;
}

bool invioSpostaFuoco(QWidget* c)
{
    if (c->property(PropNoInvio).toBool())
        return false;
    // An item's editor keeps its Enter: the view takes what was typed, closes
    // the editor and keeps the focus. The focus moved on instead would take
    // the text in while the editor loses the focus, and a box its view shows
    // then would run while that focus change is still being delivered.
    if (editorDiVoce(c))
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
    // A refused box stays red, focused or not: the yellow would hide which
    // box is refused, and the white on leaving would drop the mark.
    const QColor fondo = CampoRifiutato(c) ? ColoreCampoRifiutato : attivo ? ColoreFuoco : ColoreBianco;
    impostaColore(bersaglio, QPalette::Base, fondo);
    // dark text on the yellow, whatever the desktop's theme
    impostaColore(bersaglio, QPalette::Text, QColor(0, 0, 0));
}

bool CampoRifiutato(const QWidget* c)
{
    if (!c)
        return false;
    if (c->property(PropRifiutato).toBool())
        return true;
    // the edit line of a combo box carries its combo's mark
    const QWidget* padre = c->parentWidget();
    return padre && qobject_cast<const QComboBox*>(padre) && padre->property(PropRifiutato).toBool();
}

void SegnaCampoRifiutato(QWidget* c, bool rifiutato)
{
    if (!c)
        return;
    c->setProperty(PropRifiutato, rifiutato);
    auto* combo = qobject_cast<QComboBox*>(c);
    QWidget* riga = combo ? combo->lineEdit() : nullptr;
    // the box as its mark and its focus ask: red, else yellow while it has
    // the focus (as EvidenziaCampo keeps it), else white
    QWidget* scrivibile = casellaScrivibile(c);
    const bool fuoco = scrivibile && (scrivibile->hasFocus() || c->hasFocus());
    const QColor fondo = rifiutato ? ColoreCampoRifiutato : fuoco ? ColoreFuoco : ColoreBianco;
    for (QWidget* w : {c, riga}) {
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, fondo);
        if (w == combo)
            p.setColor(QPalette::Button, fondo);
        // The "required" word an empty box still shows is grey on white, and
        // on the refusal's red that grey cannot be read: black there.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, QPalette::PlaceholderText, rifiutato ? ColoreSuggerimentoSuRosso : ColoreSuggerimento);
        w->setPalette(p);
    }
}

// ---------------------------------------------------------------- SelezionaTesto, AggiornaSplitter

void LimiteDigitazione(QLineEdit* casella, int limite)
{
    casella->setMaxLength(std::max(limite, int(casella->text().size())));
}

void ScriviTestoIntero(QLineEdit* casella, const QString& testo)
{
    limite::MostraTesto(casella, testo);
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

void SegnaUscita(QWidget* c, QEvent* e)
{
    if (!c || !e || e->type() != QEvent::FocusOut)
        return;
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
    QWidget* nuovo = QApplication::focusWidget();
    // the focus gone for a while: to a menu, a pop-up, a box or another
    // window, or to no control (the program's window left)
    const bool via = motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason
                     || motivo == Qt::MenuBarFocusReason || !nuovo || finestraDi(nuovo) != finestraDi(c);
    c->setProperty(PropRitorno, via ? QVariant(true) : QVariant());
}

bool SelezionaEntrando(QWidget* c, QEvent* e)
{
    if (!c || !e || e->type() != QEvent::FocusIn)
        return false;
    const bool ritorno = c->property(PropRitorno).toBool();
    c->setProperty(PropRitorno, QVariant());
    switch (static_cast<QFocusEvent*>(e)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        break;   // the cook came to the box
    default:
        if (ritorno)
            return false;   // the focus came back to where it was
        break;
    }
    SelezionaTesto(c);
    return true;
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
    regolaTab(controlloDi(o));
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

// A tab page given the focus itself (its tab clicked while a box of the
// page before had it, before the window enabled the page's controls) shows
// no cursor, and Tab never comes back to it: once the window is done with
// the change of page, the focus goes on to the page's first control that
// Tab reaches.
bool MeccanicaInput::passaAllaPrimaCasella(QObject* o)
{
    auto* pagina = qobject_cast<QWidget*>(o);
    if (!pagina || (pagina->focusPolicy() & Qt::TabFocus) || !qobject_cast<QStackedWidget*>(pagina->parentWidget()))
        return false;
    QMetaObject::invokeMethod(
        pagina,
        [pagina] {
            if (!pagina->hasFocus())
                return;
            for (QWidget* i = pagina->nextInFocusChain(); i && i != pagina; i = i->nextInFocusChain())
                if (pagina->isAncestorOf(i) && (i->focusPolicy() & Qt::TabFocus) && !i->focusProxy()
                    && i->isVisible() && i->isEnabled()) {
                    i->setFocus(Qt::TabFocusReason);
                    return;
                }
        },
        Qt::QueuedConnection);
    return true;
}

bool MeccanicaInput::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        osserva(static_cast<QChildEvent*>(e)->child());
        break;
    case QEvent::FocusIn: {
        if (passaAllaPrimaCasella(o))
            break;
        QWidget* c = controlloDi(o);
        if (c && c != m_finestra && !c->property(PropNoEvidenza).toBool()) {
            EvidenziaCampo(c, true);
            if (!c->property(PropNoSelezione).toBool())
                SelezionaEntrando(c, e);
        }
        break;
    }
    case QEvent::FocusOut: {
        QWidget* c = controlloDi(o);
        if (c && c != m_finestra && !c->property(PropNoEvidenza).toBool()) {
            EvidenziaCampo(c, false, c->property(PropColoreNormale).value<QColor>());
            SegnaUscita(c, e);
        }
        break;
    }
    case QEvent::ReadOnlyChange:
        regolaTab(controlloDi(o));
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Page Up and Page Down that a box does not take scroll no card the
        // box lies on: the box with the focus would go out of sight.
        if ((k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) && qobject_cast<QScrollArea*>(o)) {
            QWidget* f = QApplication::focusWidget();
            if (f && f != o && static_cast<QWidget*>(o)->isAncestorOf(f))
                return true;
        }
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

// ---------------------------------------------------------------- separators of number boxes

namespace {
// A figure that reads as whole thousands groups set off by points: an
// optional sign, one to three digits, then groups of three digits each
// after a point ("1.000", "-12.345.678").
bool gruppiDelleMigliaia(const QString& t)
{
    static const QRegularExpression punti(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{3})+$"));
    return punti.match(t).hasMatch();
}
}

TastoSeparatore DigitaSeparatore(const QString& testo, int cursore, QChar tasto, bool decimali)
{
    TastoSeparatore r;
    if (tasto != QLatin1Char(',') && tasto != QLatin1Char('.'))
        return r;
    if (!decimali) {
        r.messaggio = 960;
        return r;
    }
    cursore = std::clamp(cursore, 0, int(testo.size()));
    if (!testo.contains(QLatin1Char(',')) && !testo.contains(QLatin1Char('.'))) {
        r.accettato = true;
        r.testo = testo.left(cursore) + QLatin1Char(',') + testo.mid(cursore);
        r.cursore = cursore + 1;
        return r;
    }
    // The points of a figure written in whole thousands ("1.000", as the
    // program shows a figure or a cook pastes it) stay thousands points: at
    // its end a comma starts the decimals and a point another group. Any
    // other separator is a second decimal separator, or would give a point
    // already there another meaning; the comma already typed is never
    // turned into a thousands point ("1,000" and a comma is no 1.000,).
    if (!testo.contains(QLatin1Char(',')) && cursore == testo.size() && gruppiDelleMigliaia(testo)) {
        r.accettato = true;
        r.testo = testo + tasto;
        r.cursore = int(r.testo.size());
        return r;
    }
    r.messaggio = 959;
    return r;
}

QString RifiutoSeparatore(int messaggio, const QString& nome)
{
    // (an archive whose text has no place for the name gets it below)
    const QString testo = TestoMessaggio(messaggio);
    return testo.contains(QLatin1String("%1")) ? testo.arg(nome) : testo + QLatin1Char('\n') + nome;
}

void MostraRifiutoSeparatore(QWidget* dove, int messaggio, const QString& nome)
{
    const QString testo = RifiutoSeparatore(messaggio, nome);
    BoxDallaCasella(dove, [testo] { MostraBox(testo, 48); });
}

void SeparatoreInCasella(QLineEdit* casella, QChar tasto, bool decimali, const QString& nome)
{
    if (!casella || casella->isReadOnly())
        return;
    CasellaNumero* numero = CasellaNumero::di(casella);
    // a separator typed over the whole figure begins a new entry, also where
    // a window's own key rule judged the key before the box saw it
    if (numero && !casella->text().isEmpty() && casella->selectedText() == casella->text())
        numero->iniziaVoce();
    QString testo = casella->text();
    int cursore = casella->cursorPosition();
    if (casella->hasSelectedText()) {
        cursore = casella->selectionStart();
        testo.remove(cursore, casella->selectedText().size());
    }
    const TastoSeparatore t = DigitaSeparatore(testo, cursore, tasto, decimali);
    if (!t.accettato) {
        if (!t.messaggio)
            return;
        const QString parole =
            RifiutoSeparatore(t.messaggio, nome.isEmpty() ? CasellaNumero::NomeCasella(casella) : nome);
        // A number box refuses the separator as it refuses a decimal or a
        // character too many: the whole entry, the box given back as it was
        // before it began and the figure selected ("12,5" in a box of whole
        // numbers never leaves 12 behind).
        if (numero) {
            numero->rifiutaVoce(parole);
        } else {
            BoxDallaCasella(casella, [parole] { MostraBox(parole, 48); });
        }
        return;
    }
    // a separator past the box's length, or that would leave more
    // decimals than a number box takes, is refused in words
    if (CasellaNumero::RifiutaScrittura(casella, t.testo))
        return;
    casella->selectAll();
    casella->insert(t.testo);
    casella->setCursorPosition(t.cursore);
}

namespace {
// The whole part of a figure: what stands before its decimal comma.
QString parteIntera(const QString& t)
{
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    return virgola < 0 ? t : t.left(virgola);
}

int puntiPrima(const QString& t, int posizione)
{
    return int(t.left(posizione).count(QLatin1Char('.')));
}
}

std::optional<GruppiSciolti> SciogliGruppi(const QString& testo, int inizio, int fine, const QString& nuovo)
{
    inizio = std::clamp(inizio, 0, int(testo.size()));
    fine = std::clamp(fine, inizio, int(testo.size()));
    if (!gruppiDelleMigliaia(parteIntera(testo)))
        return std::nullopt;
    const QString dopo = parteIntera(testo.left(inizio) + nuovo + testo.mid(fine));
    if (!dopo.contains(QLatin1Char('.')) || gruppiDelleMigliaia(dopo))
        return std::nullopt;
    GruppiSciolti g;
    g.testo = testo;
    g.testo.remove(QLatin1Char('.'));
    g.inizio = inizio - puntiPrima(testo, inizio);
    g.fine = fine - puntiPrima(testo, fine);
    return g;
}

bool SciogliGruppiInCasella(QLineEdit* casella, int inizio, int fine, const QString& nuovo)
{
    if (!casella || casella->isReadOnly())
        return false;
    const std::optional<GruppiSciolti> g = SciogliGruppi(casella->text(), inizio, fine, nuovo);
    if (!g)
        return false;
    const bool selezione = casella->hasSelectedText();
    const bool cursoreInFondo = casella->cursorPosition() >= fine;
    // as an edit of the cook's: the same figure, its partners unchanged
    casella->selectAll();
    casella->insert(g->testo);
    if (selezione && cursoreInFondo)
        casella->setSelection(g->inizio, g->fine - g->inizio);
    else if (selezione)
        casella->setSelection(g->fine, g->inizio - g->fine);
    else
        casella->setCursorPosition(cursoreInFondo ? g->fine : g->inizio);
    return nuovo.isEmpty() && g->inizio == g->fine;
}

bool FuocoLasciato(QWidget* controllo, QEvent* e)
{
    if (!controllo || !e || e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason || motivo == Qt::MenuBarFocusReason)
        return false;
    // A pop-up open (a drop-down list, a context menu) closes before the focus
    // really moves on; the focus comes back to the control when it closes.
    if (QApplication::activePopupWidget())
        return false;
    // The focus taken away to no control (the working window put behind
    // another one opened from the menu, or closed) goes to no other box:
    // the user is not leaving the box for anything to be checked against.
    QWidget* nuovo = QApplication::focusWidget();
    if (!nuovo)
        return false;
    // The list of a combo lives in a window of its own, parented to the
    // combo: the parents are followed across windows.
    for (QWidget* w = nuovo; w; w = w->parentWidget())
        if (w == controllo)
            return false;
    return true;
}
