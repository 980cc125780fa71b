#include "services/CasellaNumero.h"

#include "services/BoxDopoEvento.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* PropCasella = "mestolix_casellaNumero";
// The box's text as the cook last left it by a key or a paste.
constexpr const char* PropDigitato = "mestolix_testoDigitato";

// Every edit of the box's text that comes by no key the rule saw (the box's
// own paste and undo, a drop) is judged on the text it would leave: one that
// is no figure being typed is not made.
class ValidatoreNumero : public QValidator {
public:
    ValidatoreNumero(CasellaNumero* casella, QObject* padre) : QValidator(padre), m_casella(casella) {}
    State validate(QString& testo, int&) const override
    {
        // never Intermediate: the box's editingFinished and Enter keep working
        return !m_casella || TestoAmmesso(testo, m_casella->regola()) ? Acceptable : Invalid;
    }

private:
    QPointer<CasellaNumero> m_casella;
};

// The text the keys of `tasti` typed one by one at `cursore` in `testo`
// leave, under the separators' rule of every number box (DigitaSeparatore)
// and the thousands groups' (SciogliGruppi); nullopt when a key would be
// refused. `dopo` takes the caret after the last key.
std::optional<QString> TastiDigitati(QString testo, int cursore, const QString& tasti, bool decimali,
                                     int* dopo = nullptr)
{
    for (const QChar c : tasti) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            const TastoSeparatore t = DigitaSeparatore(testo, cursore, c, decimali);
            if (!t.accettato)
                return std::nullopt;
            testo = t.testo;
            cursore = t.cursore;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (const std::optional<GruppiSciolti> g = SciogliGruppi(testo, cursore, cursore, QString(c))) {
                testo = g->testo;
                cursore = g->inizio;
            }
            testo.insert(cursore++, c);
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && cursore == 0
                   && !testo.contains(QLatin1Char('-')) && !testo.contains(QLatin1Char('+'))) {
            testo.insert(cursore++, c);
        } else {
            return std::nullopt;
        }
    }
    if (dopo)
        *dopo = cursore;
    return testo;
}

} // namespace

QAction* AzioneIncolla(const QMenu* menu)
{
    if (!menu)
        return nullptr;
    // by its name where the toolkit gives it one, else by its shortcut
    // (or its caption, in the toolkit's own words)
    const QString tasti = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    const QString voce = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || (!tasti.trimmed().isEmpty() && a->text().endsWith(tasti))
            || a->text().section(QLatin1Char('\t'), 0, 0) == voce)
            return a;
    return nullptr;
}

CasellaNumero::CasellaNumero(QLineEdit* casella, const RegolaNumero& regola)
    : QObject(casella), m_casella(casella), m_oggetto(casella), m_regola(regola)
{
}

CasellaNumero* CasellaNumero::installa(QLineEdit* casella, const RegolaNumero& regola,
                                       std::function<QString()> didascalia)
{
    if (!casella)
        return nullptr;
    CasellaNumero* c = di(casella);
    if (!c) {
        c = new CasellaNumero(casella, regola);
        casella->setProperty(PropCasella, QVariant::fromValue<QObject*>(c));
        casella->installEventFilter(c);
        casella->setValidator(new ValidatoreNumero(c, c));
        QObject::connect(casella, &QLineEdit::textEdited, c,
                         [casella](const QString& t) { casella->setProperty(PropDigitato, t); });
        // a text the window writes (a record loaded, a figure worked out)
        // is where the cook's next entry begins
        QObject::connect(casella, &QLineEdit::textChanged, c, [c, casella](const QString& t) {
            if (!casella->isModified())
                c->m_inizioVoce = t;
        });
        c->m_inizioVoce = casella->text();
    }
    c->m_regola = regola;
    if (didascalia)
        c->m_didascalia = std::move(didascalia);
    return c;
}

CasellaNumero* CasellaNumero::di(const QObject* casella)
{
    if (!casella)
        return nullptr;
    return qobject_cast<CasellaNumero*>(casella->property(PropCasella).value<QObject*>());
}

StatoNumero CasellaNumero::stato() const
{
    if (!m_casella)
        return Stato::Vuota;
    const Stato s = StatoTesto(m_casella->text(), m_regola);
    if (s != Stato::FuoriLimiti)
        return s;
    // The range is the cook's: a figure typed or pasted out of it is
    // refused, also once the window has written it again in its own format.
    // A figure the window wrote itself (one loaded from the archive, one its
    // costing gave) is the window's to keep, and reads as what it is.
    return digitata() ? Stato::FuoriLimiti : Stato::Valida;
}

bool CasellaNumero::digitata() const
{
    if (!m_casella)
        return false;
    const QVariant digitato = m_casella->property(PropDigitato);
    const std::optional<double> figura = NumeroDigitato(m_casella->text());
    return digitato.isValid() && figura && NumeroDigitato(digitato.toString()) == figura;
}

std::optional<double> CasellaNumero::valore() const
{
    if (stato() != Stato::Valida)
        return std::nullopt;
    return NumeroDigitato(m_casella->text());
}

std::optional<double> CasellaNumero::cifra() const
{
    const Stato s = stato();
    if (s != Stato::Valida && s != Stato::FuoriLimiti)
        return std::nullopt;
    return NumeroDigitato(m_casella->text());
}

QString CasellaNumero::testoLetto() const
{
    if (!m_casella)
        return QString();
    const std::optional<double> v = cifra();
    if (!v)
        return m_casella->text().trimmed().isEmpty() ? QString() : m_casella->text();
    return TestoCifra(*v);
}

QString TestoLetto(const QLineEdit* casella)
{
    if (!casella)
        return QString();
    const CasellaNumero* c = CasellaNumero::di(casella);
    return c ? c->testoLetto() : casella->text();
}

QString CasellaNumero::nome() const
{
    if (m_didascalia)
        return PulisciDidascalia(m_didascalia());
    return DidascaliaAccanto(m_casella);
}

QString CasellaNumero::DidascaliaAccanto(const QLineEdit* casella)
{
    if (!casella)
        return QString();
    // the label that names the box: its buddy
    if (QWidget* finestra = casella->window())
        for (QLabel* l : finestra->findChildren<QLabel*>())
            if (l->buddy() == casella)
                return PulisciDidascalia(l->text());
    if (!casella->accessibleName().isEmpty())
        return PulisciDidascalia(casella->accessibleName());
    if (auto* g = qobject_cast<QGroupBox*>(casella->parentWidget()))
        return PulisciDidascalia(g->title());
    return PulisciDidascalia(casella->placeholderText());
}

QString CasellaNumero::NomeCasella(const QLineEdit* casella)
{
    const CasellaNumero* c = di(casella);
    return c ? c->nome() : DidascaliaAccanto(casella);
}

std::optional<QString> CasellaNumero::RifiutoScrittura(const QLineEdit* casella, const QString& risultato)
{
    if (!casella)
        return std::nullopt;
    if (risultato.size() > casella->maxLength()) {
        const QString testo = TestoMessaggio(MsgOltreCasella);
        return testo.isEmpty() ? testo
                               : testo.arg(NomeCasella(casella), QString::number(casella->maxLength()),
                                           risultato.trimmed());
    }
    if (const CasellaNumero* c = di(casella); c && c->regola().decimali && c->regola().cifreDecimali >= 0
                                              && DecimaliScritti(risultato) > c->regola().cifreDecimali)
        return RifiutoDecimali(c->nome(), risultato, c->regola()).value_or(QString());
    return std::nullopt;
}

bool CasellaNumero::RifiutaScrittura(QLineEdit* casella, const QString& risultato)
{
    const std::optional<QString> parole = RifiutoScrittura(casella, risultato);
    if (!parole)
        return false;
    if (CasellaNumero* c = di(casella))
        c->rifiutaVoce(*parole);
    else
        BoxDallaCasella(casella, [testo = *parole] { MostraBox(testo, 48); });
    return true;
}

QString CasellaNumero::inizioVoce() const
{
    return m_inizioVoce.value_or(m_casella ? m_casella->text() : QString());
}

void CasellaNumero::iniziaVoce()
{
    if (m_casella)
        m_inizioVoce = m_casella->text();
}

void CasellaNumero::rifiutaVoce(const QString& parole)
{
    QLineEdit* box = m_casella;
    if (!box)
        return;
    const QString inizio = inizioVoce();
    // a grid's cell editor keeps the keys before the refused one: its grid
    // commits or drops the cell as a whole
    QWidget* viewport = box->parentWidget();
    auto* vista = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    const bool editore = vista && vista->viewport() == viewport;
    if (!editore && box->text() != inizio) {
        // given back as an edit, so that the partners the window worked out
        // from the keys refused follow the figure back; the figure counts as
        // typed only when it did before
        const QVariant digitato = box->property(PropDigitato);
        box->selectAll();
        box->insert(inizio);
        if (box->text() != inizio)
            box->setText(inizio);
        box->setProperty(PropDigitato, digitato);
    }
    if (!editore)
        box->selectAll();
    BoxDallaCasella(box, [parole] { MostraBox(parole, 48); });
}

QString CasellaNumero::messaggioRifiuto() const
{
    if (!m_casella)
        return QString();
    const Stato s = stato();
    if (s == Stato::Vuota || s == Stato::Valida)
        return QString();
    if (m_rifiutoFuoriLimiti > 0 && s == Stato::FuoriLimiti)
        return TestoMessaggio(m_rifiutoFuoriLimiti);
    return MessaggioRifiuto(nome(), m_casella->text(), m_regola);
}

bool CasellaNumero::controlla()
{
    // the box's state decides, not the words of its refusal: a message
    // table missing a text still refuses the figure
    const Stato s = stato();
    if (s == Stato::Vuota || s == Stato::Valida)
        return true;
    MostraBox(messaggioRifiuto(), 48);
    MostraControllo(m_casella);
    return false;
}

bool CasellaNumero::ControllaCaselle(QWidget* finestra)
{
    if (!finestra)
        return true;
    // in the order Tab walks them, from the window's first control
    QList<CasellaNumero*> caselle;
    for (QLineEdit* le : finestra->findChildren<QLineEdit*>())
        if (CasellaNumero* c = di(le); c && le->isEnabled() && !le->isReadOnly())
            caselle.append(c);
    if (caselle.isEmpty())
        return true;
    QList<CasellaNumero*> ordinate;
    QWidget* w = finestra;
    for (int guardia = 0; guardia < 100000 && ordinate.size() < caselle.size(); ++guardia) {
        w = w->nextInFocusChain();
        if (!w || w == finestra)
            break;
        if (CasellaNumero* c = di(w); c && caselle.contains(c) && !ordinate.contains(c))
            ordinate.append(c);
    }
    for (CasellaNumero* c : caselle)
        if (!ordinate.contains(c))
            ordinate.append(c);
    for (CasellaNumero* c : ordinate)
        if (!c->controlla())
            return false;
    return true;
}

bool CasellaNumero::CaselleAccettate(const QWidget* contenitore)
{
    if (!contenitore)
        return true;
    for (const QLineEdit* le : contenitore->findChildren<QLineEdit*>()) {
        const CasellaNumero* c = di(le);
        if (!c || !le->isEnabled() || le->isReadOnly())
            continue;
        const Stato s = c->stato();
        if (s == Stato::Malformata || s == Stato::FuoriLimiti)
            return false;
    }
    return true;
}

bool CasellaNumero::incolla(const QString& testo)
{
    if (!m_casella || m_casella->isReadOnly() || !m_casella->isEnabled())
        return false;
    // a figure copied from a sheet's cell carries its line end
    QString pulito = testo.trimmed();
    QString base = m_casella->text();
    int inizio = m_casella->cursorPosition();
    int fine = inizio;
    if (m_casella->hasSelectedText()) {
        inizio = m_casella->selectionStart();
        fine = inizio + int(m_casella->selectedText().size());
    }
    if (!base.isEmpty() && m_casella->selectedText() == base)
        m_inizioVoce = base;   // a paste over the whole figure begins a new entry
    const bool separatori = pulito.contains(QLatin1Char('.')) || pulito.contains(QLatin1Char(','));
    // digits pasted into a figure written with thousands points go in as
    // typed there: where they would break its groups, into the same figure
    // written without them ("1.000" and a 5 at its end: 10005)
    const std::optional<GruppiSciolti> sciolti =
        separatori ? std::nullopt : SciogliGruppi(base, inizio, fine, pulito);
    if (sciolti) {
        base = sciolti->testo;
        inizio = sciolti->inizio;
        fine = sciolti->fine;
    }
    base.remove(inizio, fine - inizio);
    QString risultato = base;
    risultato.insert(inizio, pulito);
    int cursore = inizio + int(pulito.size());
    auto rifiuta = [this](const QString& parole) {
        BoxDallaCasella(m_casella, [parole] { MostraBox(parole, 48); });
        return false;
    };
    if (!TestoAmmesso(risultato, m_regola) || StatoTesto(risultato, m_regola) == Stato::Malformata) {
        // a fraction in a box of whole numbers is named as such
        RegolaNumero conDecimali = m_regola;
        conDecimali.decimali = true;
        if (!m_regola.decimali && StatoTesto(risultato, conDecimali) != Stato::Malformata)
            return rifiuta(RifiutoSeparatore(960, nome()));
        return rifiuta(TestoMessaggio(957).arg(nome()));
    }
    if (separatori && !base.trimmed().isEmpty()) {
        // A piece pasted into a figure already there reads as the same keys
        // typed there: "1" and ".500" is 1,5 typed, 1.500 written. A paste
        // that would read as another figure than those keys is refused.
        const std::optional<QString> digitato = TastiDigitati(base, inizio, pulito, m_regola.decimali, &cursore);
        if (!digitato || NumeroDigitato(*digitato) != NumeroDigitato(risultato))
            return rifiuta(TestoMessaggio(MsgIncollaAmbiguo).arg(nome(), pulito));
        risultato = *digitato;
    } else if (m_regola.decimali && !risultato.contains(QLatin1Char(',')) && risultato.count(QLatin1Char('.')) == 1
               && pulito.contains(QLatin1Char('.'))) {
        // A figure pasted whole reads as written: points grouping its
        // digits by three are thousands points ("1.500"); a lone point
        // that groups nothing ("12.5", "0.500") stands for the decimals and
        // goes in as the comma the keys make of it, so that the box's text
        // reads as one figure to whatever reads it.
        QString senzaPunto = risultato;
        senzaPunto.remove(QLatin1Char('.'));
        const std::optional<double> letto = NumeroDigitato(risultato);
        if (letto && letto != NumeroDigitato(senzaPunto))
            risultato.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    // a figure longer than the box holds, or with more decimals than it
    // takes, goes in neither cut nor rounded: it is refused in words
    if (const std::optional<QString> parole = RifiutoScrittura(m_casella, risultato)) {
        rifiutaVoce(*parole);
        return false;
    }
    if (!sciolti && risultato == base.left(inizio) + pulito + base.mid(inizio)) {
        m_casella->insert(pulito);
    } else {
        // as one edit of the cook's: the box's partners follow it
        m_casella->selectAll();
        m_casella->insert(risultato);
        m_casella->setCursorPosition(cursore);
    }
    return true;
}

bool CasellaNumero::tasto(QKeyEvent* k)
{
    QLineEdit* box = m_casella;
    if (k->matches(QKeySequence::Paste)) {
        if (!box->isReadOnly())
            incolla(QGuiApplication::clipboard()->text());
        return true;
    }
    // The box's own selection and copy, whatever letter the keyboard hands
    // over with the chord: Ctrl+A selects the whole figure in every box.
    if (k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Copy))
        return false;
    // A deletion in a figure written with thousands points that would
    // leave points grouping nothing drops them first (SciogliGruppi):
    // Backspace at the end of "1.000" leaves 100, not 1,00.
    if ((k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
        && !(k->modifiers() & ~Qt::KeypadModifier) && !box->isReadOnly()) {
        int inizio = box->cursorPosition();
        int fine = inizio;
        if (box->hasSelectedText()) {
            inizio = box->selectionStart();
            fine = inizio + int(box->selectedText().size());
        } else if (k->key() == Qt::Key_Backspace) {
            inizio = std::max(0, inizio - 1);
        } else {
            fine = std::min(int(box->text().size()), fine + 1);
        }
        if (inizio < fine && SciogliGruppiInCasella(box, inizio, fine, QString()))
            return true;
        return false;
    }
    const QString t = k->text();
    if (t.isEmpty())
        return false;   // no character: a movement, a deletion, a shortcut
    const QChar c = t.at(0);
    const Qt::KeyboardModifiers m = k->modifiers();
    // A chord types nothing into a figure: X11 hands over the letter of an
    // Alt chord no shortcut took, and AltGr types signs.
    if (m & (Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier))
        return c.isPrint();
    if (m & Qt::ControlModifier)
        return c.isPrint();
    if (!c.isPrint() || c.unicode() < 0x20)
        return false;   // Backspace, Enter, Tab: the box's and the input mechanics' business
    if (t.size() != 1)
        return true;    // a composed text is no key of a figure
    // a key over the whole figure begins a new entry: a refusal of it gives
    // back that figure
    if (!box->text().isEmpty() && box->selectedText() == box->text())
        m_inizioVoce = box->text();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && !box->isReadOnly()) {
        // a digit that would break the thousands groups of the figure
        // shown goes into the same figure written without them
        // (SciogliGruppi): "1.000" and a 5 at its end is 10005
        const int inizio = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int fine = box->hasSelectedText() ? inizio + int(box->selectedText().size()) : inizio;
        // A digit one decimal more than the box's rule takes is refused in
        // words: the box would otherwise keep a figure it shows and stores
        // as another.
        QString risultato = box->text();
        int da = inizio;
        int a = fine;
        if (const std::optional<GruppiSciolti> g = SciogliGruppi(risultato, inizio, fine, QString(c))) {
            risultato = g->testo;
            da = g->inizio;
            a = g->fine;
        }
        risultato.replace(da, a - da, QString(c));
        // A digit past the box's length is refused in words as one decimal
        // too many is: a figure silently cut to its first digits would be
        // stored as another.
        if (RifiutaScrittura(box, risultato))
            return true;
        SciogliGruppiInCasella(box, inizio, fine, QString(c));
    }
    if (box->isReadOnly() || m_tastiFinestra)
        return false;   // the window's filter, then the box's validator
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;   // the window's own filter, then the box
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        SeparatoreInCasella(box, c, m_regola.decimali);
        return true;
    }
    if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && m_regola.segno) {
        // one sign, in front
        QString resto = box->text();
        int cursore = box->cursorPosition();
        if (box->hasSelectedText()) {
            cursore = box->selectionStart();
            resto.remove(cursore, box->selectedText().size());
        }
        const bool haSegno = resto.contains(QLatin1Char('-')) || resto.contains(QLatin1Char('+'));
        if (haSegno || cursore != 0)
            return true;
        // a sign in front of a box already full is refused in words
        return RifiutaScrittura(box, QString(c) + resto);
    }
    return true;
}

bool CasellaNumero::eventFilter(QObject* o, QEvent* e)
{
    if (o != m_oggetto || !qobject_cast<QLineEdit*>(o))
        return QObject::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress)
        return tasto(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::FocusIn)
        m_inizioVoce = m_casella->text();
    if (e->type() == QEvent::ContextMenu) {
        // the box's own menu pastes through the rule too, as Ctrl+V does
        QMenu* menu = m_casella->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction* incolla = AzioneIncolla(menu)) {
            disconnect(incolla, &QAction::triggered, nullptr, nullptr);
            connect(incolla, &QAction::triggered, this,
                    [this] { this->incolla(QGuiApplication::clipboard()->text()); });
        }
        menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    if (e->type() == QEvent::Drop) {
        // A text dropped from elsewhere goes in as a paste at the drop point:
        // whole or not at all. The box's own insertion would first cut it to
        // the box's length (1000 dropped on three digits: 100).
        auto* d = static_cast<QDropEvent*>(e);
        const bool spostaInCasella = d->source() == m_casella && d->dropAction() == Qt::MoveAction;
        if (d->mimeData() && d->mimeData()->hasText() && !spostaInCasella) {
            if (!m_casella->isReadOnly()) {
                m_casella->deselect();
                m_casella->setCursorPosition(m_casella->cursorPositionAt(d->position().toPoint()));
                incolla(d->mimeData()->text());
            }
            d->acceptProposedAction();
            return true;
        }
    }
    if (e->type() == QEvent::ShortcutOverride) {
        // Ctrl+V is the box's paste, through the rule, before any menu
        // shortcut of the same keys
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Paste)) {
            e->accept();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

void MostraControllo(QWidget* controllo)
{
    if (!controllo)
        return;
    for (QWidget* w = controllo; w; w = w->parentWidget()) {
        QWidget* pila = w->parentWidget();
        auto* schede = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
        if (schede && schede->indexOf(w) >= 0)
            schede->setCurrentWidget(w);
    }
    controllo->setFocus(Qt::OtherFocusReason);
}
