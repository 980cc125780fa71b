#include "shell/Mnemonici.h"
#include "shell/Main.h"

#include "shell/AlberoMenu.h"
#include "shell/Avvio.h"
#include "shell/BarraStrumenti.h"
#include "shell/Comandi.h"
#include "shell/GruppiComandi.h"
#include "shell/MenuPopUp.h"
#include "shell/Grafica.h"
#include "shell/Strumenti.h"
#include "shell/PannelloTesto.h"
#include "shell/SottoFinestra.h"

#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Grafica.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Rotella.h"
#include "services/StatoMessaggio.h"
#include "services/Stile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QHoverEvent>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

Main* s_istanza = nullptr;

// Status-bar geometry in twips, as designed.
constexpr int kAltezzaBarra = 420;
constexpr int kMessaggiLeft = 30;
constexpr int kPannelloTop = 15;
constexpr int kPannelloAltezza = 375;
constexpr int kLarghezzaStato = 2985;
// A toolbar button is at most this wide (a quarter of the frame's first
// width): its caption is a file's text, and the frame is never narrower
// than its first button. Every caption the program brings fits well
// within it; a longer one is cut on the button and whole in its tooltip.
constexpr int kLarghezzaMassimaPulsante = 3840;
constexpr int kLarghezzaData = 2715;

int px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

QString chiaveToolbar(const QString& pulsante, const QString& chiave)
{
    return (pulsante + QLatin1Char('|') + chiave).toUpper();
}

// The message whose text the "Stampe" button's tooltip is (0: its caption).
const char kMessaggioTooltip[] = "messaggioTooltip";
// The menu item whose caption the tooltip is, when a window gives no text
// of its own: it reads in the language of the menu bar.
const char kVoceTooltip[] = "voceTooltip";

// The tooltip of the "Stampe" button for the print of menu item `nome`: the
// item's caption in the current language, without its key letter's mark.
QString TooltipVoce(const Main& m, const QString& nome)
{
    const QAction* voce = m.Voce(nome);
    QString testo = TestoLingua(QStringLiteral("Main.") + nome + QStringLiteral(".C"), voce ? voce->text() : QString());
    testo.remove(QLatin1Char('&'));
    return testo.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + testo.trimmed() + QLatin1Char(' ');
}

// The toolbar's captions, its entries' and its tooltips in the current
// language: written at its building and at each switch of language.
void scriviTestiToolbar(Main& m)
{
    for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar())
        if (QToolButton* b = m.Pulsante(p.chiave))
            b->setText(shell::TestoLingua(p));
    for (const shell::VoceTendina& v : shell::VociTendina())
        if (QAction* a = v.separatore() ? nullptr : m.VoceToolbar(v.pulsante, v.chiave))
            a->setText(shell::TestoLingua(v));
    // The hide-amounts entry shows a message text once the command ran.
    if (QAction* t = m.VoceToolbar(QStringLiteral("Utilita"), QStringLiteral("NascoImpo"));
        t && t->property("testoMessaggio").toBool())
        t->setText(TestoMessaggio(m.Voce(QStringLiteral("Menu_01_03"))->isChecked() ? 385 : 386));
    if (QToolButton* b = m.Pulsante(QStringLiteral("Stampe"))) {
        const int messaggio = b->property(kMessaggioTooltip).toInt();
        const QString voce = messaggio > 0 ? QString() : TooltipVoce(m, b->property(kVoceTooltip).toString());
        b->setToolTip(messaggio > 0 ? TestoMessaggio(messaggio) : !voce.isEmpty() ? voce : b->text());
    }
}

// A panel of the bar: the two that show messages are read whole however
// long their text (PannelloTesto), the date panel widens for its date.
template <class Pannello = QLabel>
Pannello* pannello(QWidget* parent, const QString& nome)
{
    auto* l = new Pannello(parent);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setIndent(2);
    return l;
}

} // namespace

Main::Main(QWidget* parent)
    : QMainWindow(parent)
{
    s_istanza = this;
    // One wheel rule for every window of the program, dialogs included.
    InstallaRegolaRotella();
    // One look for every window's buttons, dialogs included.
    InstallaStileApplicazione();
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral(" Pradimor Doru Vaze"));
    setWindowIcon(shell::IconaToolbar(QStringLiteral("Utilita")));

    auto* centro = new QWidget(this);
    auto* vbox = new QVBoxLayout(centro);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    m_area = new QMdiArea(centro);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->viewport()->installEventFilter(this);
    // A window that closes hands the activity, and the keyboard, back to the
    // window the cook worked in before it, not to the one opened first.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    vbox->addWidget(m_area, 1);
    setCentralWidget(centro);
    shell::PrecedenzaMnemonici::installa(m_area);
    // Every frame in the area closes on Ctrl+F4, previews too.
    connect(m_area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* s) { shell::TastoChiusura(s); });

    costruisciMenu();
    shell::PrecedenzaScorciatoie::installa(menuBar());
    costruisciToolbar();
    costruisciBarraStato();
    vbox->addWidget(m_barraStato);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(60000);
    connect(m_timer1, &QTimer::timeout, this, &Main::Timer1_Timer);
    m_timer1->start();
    m_timerSt = new QTimer(this);
    m_timerSt->setObjectName(QStringLiteral("TimerSt"));
    m_timerSt->setInterval(5000);
    connect(m_timerSt, &QTimer::timeout, this, &Main::TimerSt_Timer);

    registraComandiInterni();
    connect(&shell::Registro::istanza(), &shell::Registro::cambiato, this, &Main::aggiornaDisponibilita);
    aggiornaDisponibilita();

    G().PannelliStato = this;
    m_registrazione = std::make_unique<RegistraFinestra>(this, QStringLiteral("Main"));
    // The first size fits the screen (a small laptop's too); the title bar
    // and borders are taken off it once the frame is shown and they are
    // known (collocaNelloSchermo).
    QSize prima(1024, 720);
    if (const QScreen* s = screen())
        prima = prima.boundedTo(s->availableGeometry().size());
    resize(prima);
    m_dimensionePropria = prima;
}

bool Main::event(QEvent* e)
{
    const bool esito = QMainWindow::event(e);
    if (m_dimensionePropria
        && (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize))
        collocaNelloSchermo();
    return esito;
}

void Main::collocaNelloSchermo()
{
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    // A size set by someone else (a test's, the window manager's own) is
    // theirs to keep.
    if (size() != *m_dimensionePropria) {
        m_dimensionePropria.reset();
        return;
    }
    const QScreen* schermo = screen();
    const QWindow* w = windowHandle();
    if (!schermo || !w)
        return;
    const QMargins bordi = w->frameMargins();
    const QRect cornice = geometry().marginsAdded(bordi);
    const QRect dentro = CorniceDentro(cornice, schermo->availableGeometry());
    if (dentro != cornice) {
        // (the new size first: it is what every event of the move compares)
        const QSize nuova = dentro.marginsRemoved(bordi).size();
        m_dimensionePropria = nuova;
        resize(nuova);
        move(dentro.topLeft());
    }
    // Margins known: the placement is done. Without them (no window manager
    // yet, or none at all) the frame's own size already fits.
    if (!bordi.isNull())
        m_dimensionePropria.reset();
}

Main::~Main()
{
    if (G().PannelliStato == this)
        G().PannelliStato = nullptr;
    if (s_istanza == this)
        s_istanza = nullptr;
}

Main* Main::Istanza()
{
    return s_istanza;
}

void Main::AdottaBlocco(std::unique_ptr<QLockFile> blocco)
{
    m_blocco = std::move(blocco);
}

// ---------------------------------------------------------------- building

void Main::costruisciMenu()
{
    QMenuBar* barra = menuBar();
    QMenu* principale = nullptr;
    QMenu* sottomenu = nullptr;
    for (const shell::VoceMenu& v : shell::AlberoMenu()) {
        QAction* a = nullptr;
        if (v.livello == 0) {
            principale = barra->addMenu(v.caption);
            principale->setObjectName(v.nome);
            seguiVoci(principale);
            ridaiFuocoAllaChiusura(principale);
            sottomenu = nullptr;
            a = principale->menuAction();
            if (v.nome == QLatin1String("Menu_04")) {
                m_menuFinestre = principale;
                costruisciMenuFinestre();
            }
        } else {
            QMenu* contenitore = (v.livello == 2 && sottomenu) ? sottomenu : principale;
            if (v.livello == 1)
                sottomenu = nullptr;
            if (v.separatore()) {
                a = contenitore->addSeparator();
            } else if (shell::IntestazioneMenu(v.nome)) {
                sottomenu = contenitore->addMenu(v.caption);
                sottomenu->setObjectName(v.nome);
                seguiVoci(sottomenu);
                a = sottomenu->menuAction();
            } else {
                a = contenitore->addAction(v.caption);
                a->setObjectName(v.nome);
                if (!v.scorciatoia.isEmpty())
                    a->setShortcut(QKeySequence(v.scorciatoia));
                if (v.nome == QLatin1String("Menu_01_03") || v.nome == QLatin1String("Menu_01_12"))
                    a->setCheckable(true);
                const QString nome = v.nome;
                connect(a, &QAction::triggered, this, [this, a, nome] {
                    // A command was chosen: the focus goes where it puts it
                    // (a window it opens takes the keyboard), not back to
                    // the control the menu was opened from.
                    m_fuocoPrimaDelMenu = nullptr;
                    // The commands set the tick themselves.
                    if (a->isCheckable())
                        a->setChecked(!a->isChecked());
                    // Watched: the command's own dialogs and boxes run
                    // modal loops, under which this window may be closed.
                    const QPointer<QMdiSubWindow> prima = m_area->activeSubWindow();
                    Protetto(QString(), [&] { EseguiVoce(nome); });
                    if (QMdiSubWindow* dopo = m_area->activeSubWindow(); dopo && dopo != prima)
                        tieniDavanti(dopo, prima);
                });
            }
        }
        a->setVisible(v.visibile);
        m_voci.insert(v.nome, a);
        m_stati.insert(a, v.abilitata);
    }
}

// A menu of the bar closed with no command chosen (Escape, a click
// elsewhere) gives the cursor back to the control it was opened from, its
// text and caret as they were: the platform may leave the focus on the bar,
// or on nothing, where the cook's next key is lost.
void Main::ridaiFuocoAllaChiusura(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this] {
        QWidget* f = QApplication::focusWidget();
        if (f && f != menuBar() && !qobject_cast<QMenu*>(f) && isAncestorOf(f))
            m_fuocoPrimaDelMenu = f;
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            QWidget* f = QApplication::focusWidget();
            if (QApplication::activePopupWidget() || (f && f != menuBar()) || !m_fuocoPrimaDelMenu
                || !m_fuocoPrimaDelMenu->isVisible() || !m_fuocoPrimaDelMenu->isEnabled())
                return;
            activateWindow();
            m_fuocoPrimaDelMenu->setFocus(Qt::PopupFocusReason);
            m_fuocoPrimaDelMenu = nullptr;
        });
    });
}

// The menu bar, left by the keys (Alt, a letter, Enter), gives the focus
// back to the control that had it before Alt once the command has run: the
// window that control lies in would come back to the front over the one the
// command opened. The window opened stays in front, with the keyboard. A
// command that puts another of its own windows in front once it has run
// (the recipe card asked for, over the base cards printed after it) keeps
// that one there: only a return to the window active before the command is
// undone.
void Main::tieniDavanti(QMdiSubWindow* finestra, const QPointer<QMdiSubWindow>& prima)
{
    QPointer<QMdiSubWindow> davanti(finestra);
    QTimer::singleShot(0, this, [this, davanti, prima] {
        if (!davanti || davanti->mdiArea() != m_area || !davanti->isVisible() || QApplication::activeModalWidget()
            || QApplication::activePopupWidget() || m_area->activeSubWindow() == davanti)
            return;
        if (QMdiSubWindow* ora = m_area->activeSubWindow(); ora && ora != prima)
            return;
        m_area->setActiveSubWindow(davanti);
        if (QWidget* w = davanti->widget(); w && !w->isAncestorOf(QApplication::focusWidget()))
            (w->focusWidget() ? w->focusWidget() : w)->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void Main::seguiVoci(QMenu* menu)
{
    // Tooltips of the items show (only items that have one of their own),
    // and the pointer over an item is followed for the status line.
    menu->setToolTipsVisible(true);
    menu->installEventFilter(this);
}

void Main::costruisciToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setWindowTitle(QStringLiteral("Toolbar1"));
    // Its captions follow the language by rows of their own, written by
    // code (scriviTestiToolbar), not by the window's translator.
    m_toolbar->setProperty("nonTradurre", true);
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar()) {
        auto* b = new QToolButton(m_toolbar);
        b->setObjectName(p.chiave);
        b->setProperty("nonTradurre", true);
        b->setText(shell::TestoLingua(p));
        b->setToolTip(b->text());
        b->setMaximumWidth(px(kLarghezzaMassimaPulsante));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        if (p.tendina) {
            auto* lista = new QMenu(b);
            lista->setObjectName(p.chiave + QStringLiteral("_lista"));
            lista->setProperty("nonTradurre", true);
            seguiVoci(lista);
            for (const shell::VoceTendina& v : shell::VociTendina()) {
                if (v.pulsante != p.chiave)
                    continue;
                if (v.separatore()) {
                    lista->addSeparator();
                    continue;
                }
                QAction* a = lista->addAction(shell::TestoLingua(v));
                a->setData(v.chiave);
                m_vociToolbar.insert(chiaveToolbar(p.chiave, v.chiave), a);
                m_stati.insert(a, true);
                const QString pulsante = p.chiave, chiave = v.chiave;
                connect(a, &QAction::triggered, this, [this, pulsante, chiave] {
                    Protetto(QString(), [&] { Toolbar1_ButtonMenuClick(pulsante, chiave); });
                });
            }
            b->setMenu(lista);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        const QString chiave = p.chiave;
        connect(b, &QToolButton::clicked, this, [this, chiave] {
            Protetto(QString(), [&] { Toolbar1_ButtonClick(chiave); });
        });
        m_toolbar->addWidget(b);
        m_pulsanti.insert(p.chiave, b);
        b->installEventFilter(this);
    }
}

void Main::costruisciBarraStato()
{
    m_barraStato = new QFrame(this);
    m_barraStato->setObjectName(QStringLiteral("StatusBar"));
    m_barraStato->setFrameShape(QFrame::Panel);
    m_barraStato->setFrameShadow(QFrame::Raised);
    m_barraStato->setFixedHeight(px(kAltezzaBarra));
    m_barraStato->installEventFilter(this);
    m_messaggi = pannello<PannelloTesto>(m_barraStato, QStringLiteral("Messaggi"));
    m_stato = pannello<PannelloTesto>(m_barraStato, QStringLiteral("Stato"));
    m_data = pannello(m_barraStato, QStringLiteral("Data"));
    m_data->setAlignment(Qt::AlignCenter);
    m_stato->resize(px(kLarghezzaStato), px(kPannelloAltezza));
    m_data->resize(px(kLarghezzaData), px(kPannelloAltezza));
    m_messaggi->move(px(kMessaggiLeft), px(kPannelloTop));
    DisponiBarraStato();
}

// ---------------------------------------------------------------- frame

void Main::DisponiBarraStato()
{
    // The date panel ends 45 twips before the right edge, the free-text panel
    // sits left of it, the coded-message panel stretches up to 30 twips
    // before the free-text panel.
    const int larghezza = m_barraStato->width();
    const int top = px(kPannelloTop);
    const int h = px(kPannelloAltezza);
    const int leftData = larghezza - m_data->width() - px(45);
    m_data->setGeometry(leftData, top, m_data->width(), h);
    const int leftStato = leftData - m_stato->width();
    m_stato->setGeometry(leftStato, top, m_stato->width(), h);
    const int leftMessaggi = px(kMessaggiLeft);
    m_messaggi->setGeometry(leftMessaggi, top, std::max(0, leftStato - px(30) - leftMessaggi), h);
}

void Main::DisegnaSfondo()
{
    if (m_area->viewport()->size().isEmpty())
        return;
    m_sfondoDaStendere = false;
    m_area->setBackground(QBrush(StretchToBackground(m_area, 201)));
    m_area->viewport()->update();
}

void Main::ImpostaImmaginiToolbar()
{
    for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar())
        if (QToolButton* b = m_pulsanti.value(p.chiave))
            b->setIcon(shell::IconaToolbar(p.immagine));
}

QString Main::TestoData(const QDate& data)
{
    // Day and month names in the program's language.
    const QLocale lingua = LocaleLingua();
    return lingua.toString(data, QStringLiteral("dddd")) + QStringLiteral(", ")
           + lingua.toString(data, QStringLiteral("d MMMM yyyy"));
}

void Main::Timer1_Timer()
{
    MostraData(QDate::currentDate());
}

void Main::MostraData(const QDate& data)
{
    m_data->setText(TestoData(data));
    adattaPannelloData();
}

void Main::adattaPannelloData()
{
    // The date panel keeps its designed width and widens for a longer date
    // (a long weekday and month, another language's names): the date shows
    // whole, the coded-message panel giving up the room.
    const int cornice = 2 * m_data->frameWidth() + 2 * std::max(0, m_data->indent()) + 4;
    const int necessaria = m_data->fontMetrics().horizontalAdvance(m_data->text()) + cornice;
    const int larghezza = std::max(px(kLarghezzaData), necessaria);
    if (larghezza == m_data->width())
        return;
    m_data->resize(larghezza, m_data->height());
    DisponiBarraStato();
    adattaPannelloStato();
}

void Main::TimerSt_Timer()
{
    ImpostaStato(QStringLiteral(" "));
    m_spiegazioneMostrata = false;
    m_timerSt->stop();
}

void Main::ImpostaMessaggi(const QString& testo)
{
    m_messaggi->setText(testo);
    m_messaggi->Aggiorna();
    m_messaggi->repaint();
}

void Main::ImpostaStato(const QString& testo)
{
    m_stato->setText(testo);
    adattaPannelloStato();
    m_stato->Aggiorna();
    m_stato->repaint();
}

void Main::adattaPannelloStato()
{
    // The free-text panel keeps its designed width, and widens for a longer
    // text as far as the bar allows (the coded-message panel gives up the
    // room); what still cannot fit the panel shows cut, whole in its tooltip
    // and in a box at a click (PannelloTesto).
    const QString testo = m_stato->text();
    const int cornice = 2 * m_stato->frameWidth() + 2 * std::max(0, m_stato->indent()) + 4;
    const int necessaria = m_stato->fontMetrics().horizontalAdvance(testo) + cornice;
    const int massima = std::max(px(kLarghezzaStato),
                                 m_barraStato->width() - m_data->width() - px(45) - px(kMessaggiLeft) - px(30));
    const int larghezza = std::clamp(necessaria, px(kLarghezzaStato), massima);
    if (larghezza == m_stato->width())
        return;
    m_stato->resize(larghezza, m_stato->height());
    DisponiBarraStato();
}

void Main::AttivaTimerStato(bool on)
{
    // Enabling restarts the five seconds, as re-enabling the timer did.
    if (on)
        m_timerSt->start();
    else
        m_timerSt->stop();
}

void Main::AttivaTimerOrologio(bool on)
{
    if (on)
        m_timer1->start();
    else
        m_timer1->stop();
}

void Main::Toolbar1_ButtonClick(const QString& chiave)
{
    for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar()) {
        if (p.chiave != chiave)
            continue;
        if (chiave == QLatin1String("Stampe")) {
            StampeMain(TagStampe(), 0);
        } else if (!p.voce.isEmpty()) {
            if (!EseguiVoce(p.voce)) {
                // The button's own window is not there yet: offer its list.
                if (QToolButton* b = m_pulsanti.value(chiave); b && b->menu())
                    b->showMenu();
            }
        }
        return;
    }
}

void Main::Toolbar1_ButtonMenuClick(const QString& pulsante, const QString& chiave)
{
    const QString k = chiave.toUpper();
    for (const shell::VoceTendina& v : shell::VociTendina()) {
        if (v.separatore() || v.pulsante != pulsante || v.chiave.toUpper() != k)
            continue;
        if (v.voce.isEmpty())
            return;   // "Importa" and "Esporta" of the menu list have no command
        if (!v.formAttivo.isEmpty())
            G().FormAttivo = v.formAttivo;
        EseguiVoce(v.voce);
        return;
    }
}

void Main::StampeMain(const QString& nome, int destinazione)
{
    // The dispatch is the printing subsystem's; without it nothing prints.
    const auto dispatch = shell::AgganciStampe().StampeMain;
    if (!dispatch)
        return;
    dispatch(
        nome, destinazione,
        [this](const QString& voce) {
            QAction* a = Voce(voce);
            return a && a->isEnabled();
        },
        [this](const QString& voce) { EseguiVoce(voce); });
}

int Main::DestinazioneStampa()
{
    const auto destinazione = shell::AgganciStampe().Destinazione;
    return destinazione ? destinazione() : 0;
}

void Main::ImpostaTagStampe(const QString& nome, const QString& tooltip)
{
    if (QToolButton* b = m_pulsanti.value(QStringLiteral("Stampe"))) {
        b->setProperty("Tag", nome);
        // No text given: the caption of the item printed, in the current
        // language and in the next one at a switch.
        const QString voce = tooltip.isEmpty() && !nome.isEmpty() ? TooltipVoce(*this, nome) : QString();
        b->setProperty(kVoceTooltip, voce.isEmpty() ? QString() : nome);
        b->setToolTip(!tooltip.isEmpty() ? tooltip : !voce.isEmpty() ? voce : b->text());
        // The windows give a message text: the message it is follows a
        // switch of language (0: the button's own caption).
        int messaggio = 0;
        for (int n = 1; !tooltip.isEmpty() && n < G().TestiMessaggi.size() && !messaggio; ++n)
            if (TestoMessaggio(n) == tooltip)
                messaggio = n;
        b->setProperty(kMessaggioTooltip, messaggio);
    }
    aggiornaDisponibilita();
}

QString Main::TagStampe() const
{
    QToolButton* b = m_pulsanti.value(QStringLiteral("Stampe"));
    return b ? b->property("Tag").toString() : QString();
}

// ---------------------------------------------------------------- items

QAction* Main::Voce(const QString& nome) const
{
    return m_voci.value(nome);
}

QAction* Main::VoceToolbar(const QString& pulsante, const QString& chiave) const
{
    return m_vociToolbar.value(chiaveToolbar(pulsante, chiave));
}

QToolButton* Main::Pulsante(const QString& chiave) const
{
    return m_pulsanti.value(chiave);
}

bool Main::StatoVoce(const QString& nome) const
{
    QAction* a = Voce(nome);
    return a && m_stati.value(a, false);
}

bool Main::StatoVoceToolbar(const QString& pulsante, const QString& chiave) const
{
    QAction* a = VoceToolbar(pulsante, chiave);
    return a && m_stati.value(a, false);
}

void Main::AbilitaVoce(const QString& nome, bool abilitata)
{
    if (QAction* a = Voce(nome)) {
        m_stati[a] = abilitata;
        applicaStato(a, abilitata, shell::IntestazioneMenu(nome) || ComandoDisponibile(nome));
        // The drop-down entries that run this item (or an item of this
        // sub-menu) follow it.
        const bool intestazione = shell::IntestazioneMenu(nome);
        for (const shell::VoceTendina& v : shell::VociTendina())
            if (!v.separatore() && (intestazione || v.voce == nome))
                applicaStatoTendina(v);
    }
}

void Main::AbilitaVoceToolbar(const QString& pulsante, const QString& chiave, bool abilitata)
{
    if (QAction* a = VoceToolbar(pulsante, chiave)) {
        m_stati[a] = abilitata;
        for (const shell::VoceTendina& v : shell::VociTendina())
            if (!v.separatore() && v.pulsante.compare(pulsante, Qt::CaseInsensitive) == 0
                && v.chiave.compare(chiave, Qt::CaseInsensitive) == 0)
                applicaStatoTendina(v);
    }
}

bool Main::applicaStatoTendina(const shell::VoceTendina& v)
{
    // An entry and the menu item it runs have one state: the entry is
    // usable only while its item is (the entries that create a recipe or a
    // menu whatever window is active excepted), and an item hidden from the
    // menu is hidden from the list too.
    QAction* a = VoceToolbar(v.pulsante, v.chiave);
    if (!a)
        return false;
    const bool disponibile = voceTendinaDisponibile(v.pulsante, v.chiave);
    bool stato = m_stati.value(a, true);
    if (QAction* voce = Voce(v.voce); voce && v.formAttivo.isEmpty()) {
        // The item counts with the sub-menus that hold it.
        bool abilitata = voce->isEnabled();
        bool visibile = voce->isVisible();
        for (auto* menu = qobject_cast<QMenu*>(voce->parent()); menu; menu = qobject_cast<QMenu*>(menu->parent())) {
            abilitata = abilitata && menu->menuAction()->isEnabled();
            visibile = visibile && menu->menuAction()->isVisible();
        }
        // An item kept out of the menu (the removable-media backup and its
        // restore, the assistance archive, the optional sheets) is reached
        // from its entry only: the entry keeps a state of its own, which the
        // command groups and the windows switch.
        if (visibile)
            stato = stato && abilitata;
    }
    applicaStato(a, stato, disponibile);
    return disponibile;
}

void Main::SpuntaVoce(const QString& nome, bool spuntata)
{
    if (QAction* a = Voce(nome)) {
        a->setCheckable(true);
        a->setChecked(spuntata);
    }
}

void Main::applicaStato(QAction* a, bool stato, bool disponibile)
{
    a->setEnabled(stato && disponibile);
    // An item whose window is not part of this version says so in its
    // tooltip and, while the pointer is on it, in the status line.
    const QString spiegazione = disponibile ? QString() : TestoMessaggio(670);
    if (a->statusTip() != spiegazione) {
        a->setToolTip(spiegazione);
        a->setStatusTip(spiegazione);
    }
}

QString Main::SpiegazioneVoce(const QAction* a)
{
    return a ? a->statusTip() : QString();
}

void Main::spiegaVoce(const QString& spiegazione)
{
    // The free status panel shows the explanation while the pointer is on
    // an item that has one, and is emptied when it leaves.
    // It goes by itself a few seconds later too (the status timer), and at
    // the next command.
    if (!spiegazione.isEmpty()) {
        ImpostaStato(QLatin1Char(' ') + spiegazione);
        m_spiegazioneMostrata = true;
        AttivaTimerStato(true);
    } else if (m_spiegazioneMostrata) {
        ImpostaStato(QStringLiteral(" "));
        m_spiegazioneMostrata = false;
    }
}

void Main::ConfiguraTasti_Menu(int codice)
{
    for (const shell::MembroGruppo& m : shell::GruppoComandi(codice)) {
        if (m.inToolbar()) {
            AbilitaVoceToolbar(m.pulsante, m.voceToolbar, m.abilitata);
        } else {
            AbilitaVoce(m.voce, m.abilitata);
        }
    }
    m_toolbar->update();
    ++m_ridisegniToolbar;
}

void Main::aggiornaDisponibilita()
{
    for (auto it = m_voci.cbegin(); it != m_voci.cend(); ++it) {
        QAction* a = it.value();
        if (a->isSeparator())
            continue;
        const bool intestazione = shell::IntestazioneMenu(it.key());
        applicaStato(a, m_stati.value(a, true), intestazione || ComandoDisponibile(it.key()));
    }
    QHash<QString, bool> qualcunaDisponibile;
    for (const shell::VoceTendina& v : shell::VociTendina()) {
        if (v.separatore())
            continue;
        if (applicaStatoTendina(v))
            qualcunaDisponibile[v.pulsante] = true;
    }
    for (const shell::PulsanteToolbar& p : shell::PulsantiToolbar()) {
        QToolButton* b = m_pulsanti.value(p.chiave);
        bool abilitato = qualcunaDisponibile.value(p.chiave, false);
        if (!p.voce.isEmpty() && ComandoDisponibile(p.voce))
            abilitato = true;
        if (p.chiave == QLatin1String("Stampe") && !TagStampe().isEmpty())
            abilitato = true;
        b->setEnabled(abilitato);
        // A button none of whose windows is part of this version says so.
        const QString spiegazione = abilitato ? QString() : TestoMessaggio(670);
        b->setProperty("spiegazione", spiegazione);
        if (p.chiave != QLatin1String("Stampe"))
            b->setToolTip(spiegazione.isEmpty() ? b->text() : b->text() + QLatin1Char('\n') + spiegazione);
    }
}

bool Main::voceTendinaDisponibile(const QString& pulsante, const QString& chiave) const
{
    for (const shell::VoceTendina& v : shell::VociTendina()) {
        if (v.separatore() || v.pulsante.compare(pulsante, Qt::CaseInsensitive) != 0
            || v.chiave.compare(chiave, Qt::CaseInsensitive) != 0)
            continue;
        if (v.voce.isEmpty() || !ComandoDisponibile(v.voce))
            return false;
        // "Nuova Ricetta" and "Nuovo Menu" need their editor.
        return v.formAttivo.isEmpty() || shell::Registro::istanza().finestraPerChiave(v.formAttivo);
    }
    return false;
}

void Main::costruisciMenuFinestre()
{
    // The menu always holds its own items: an empty menu that is filled only
    // when it opens does not open again on some desktops once it opened
    // empty.
    auto comando = [this](const char* nome, const char* testo, auto azione) {
        QAction* a = m_menuFinestre->addAction(QString::fromUtf8(testo));
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, m_area, azione);
        return a;
    };
    m_sovrapponi = comando("mnuSovrapponi", "&Sovrapponi", &QMdiArea::cascadeSubWindows);
    m_affianca = comando("mnuAffianca", "&Affianca", &QMdiArea::tileSubWindows);
    m_menuFinestre->addSeparator();
    m_nessunaFinestra = m_menuFinestre->addAction(QStringLiteral("Nessuna finestra aperta"));
    m_nessunaFinestra->setObjectName(QStringLiteral("mnuNessunaFinestra"));
    m_nessunaFinestra->setEnabled(false);
    connect(m_menuFinestre, &QMenu::aboutToShow, this, &Main::riempiMenuFinestre);
    riempiMenuFinestre();
}

QList<QAction*> Main::VociMenuFinestre() const
{
    return m_vociFinestre;
}

void Main::riempiMenuFinestre()
{
    // Only the list of windows is rebuilt; the menu's own items stay.
    for (QAction* a : std::as_const(m_vociFinestre)) {
        m_menuFinestre->removeAction(a);
        a->deleteLater();
    }
    m_vociFinestre.clear();
    const QList<QMdiSubWindow*> finestre = m_area->subWindowList(QMdiArea::CreationOrder);
    int n = 0;
    for (QMdiSubWindow* s : finestre) {
        if (!s->isVisible() && !s->isMinimized())
            continue;
        ++n;
        QString titolo = s->windowTitle();
        if (titolo.isEmpty() && s->widget())
            titolo = s->widget()->windowTitle();
        auto* a = new QAction((n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) + titolo,
                              m_menuFinestre);
        a->setCheckable(true);
        a->setChecked(s == m_area->activeSubWindow());
        QPointer<QMdiSubWindow> ps(s);
        connect(a, &QAction::triggered, this, [this, ps] {
            if (!ps)
                return;
            if (ps->isMinimized())
                ps->showNormal();
            m_area->setActiveSubWindow(ps);
        });
        m_menuFinestre->addAction(a);
        m_vociFinestre.append(a);
    }
    m_nessunaFinestra->setVisible(n == 0);
    m_sovrapponi->setEnabled(n > 0);
    m_affianca->setEnabled(n > 0);
}

// ---------------------------------------------------------------- events

bool Main::eventFilter(QObject* o, QEvent* e)
{
    if (auto* menu = qobject_cast<QMenu*>(o)) {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::HoverMove) {
            const QPoint pos = e->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(e)->position().toPoint()
                                                              : static_cast<QHoverEvent*>(e)->position().toPoint();
            spiegaVoce(SpiegazioneVoce(menu->actionAt(pos)));
        } else if (e->type() == QEvent::Hide || e->type() == QEvent::Leave) {
            spiegaVoce(QString());
        }
        return QMainWindow::eventFilter(o, e);
    }
    if (auto* pulsante = qobject_cast<QToolButton*>(o); pulsante && m_pulsanti.value(pulsante->objectName()) == pulsante) {
        if (e->type() == QEvent::Enter)
            spiegaVoce(pulsante->isEnabled() ? QString() : pulsante->property("spiegazione").toString());
        else if (e->type() == QEvent::Leave)
            spiegaVoce(QString());
        return QMainWindow::eventFilter(o, e);
    }
    if (o == m_area->viewport()) {
        if (e->type() == QEvent::Resize)
            m_sfondoDaStendere = true;
        else if (e->type() == QEvent::Paint && m_sfondoDaStendere)
            DisegnaSfondo();
        return QMainWindow::eventFilter(o, e);
    }
    if (e->type() == QEvent::Resize) {
        if (o == m_barraStato) {
            DisponiBarraStato();
            adattaPannelloStato();
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// The close key of the active window reaches its frame from inside it. Where
// no control of a window holds the focus (the toolbar after a drop-down, a
// window whose boxes are all switched off, nothing at all) the key comes up
// to the frame unused: it closes the active window all the same, as its
// close button does.
void Main::keyPressEvent(QKeyEvent* e)
{
    if (QKeySequence(e->keyCombination()) == shell::TastoChiusura() && !QApplication::activeModalWidget()
        && !QApplication::activePopupWidget()) {
        if (QMdiSubWindow* s = m_area->activeSubWindow()) {
            e->accept();
            s->close();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void Main::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        // The texts the frame sets by code (the toolbar's among them); the
        // designed captions follow through AggiornaFinestre.
        Timer1_Timer();
        scriviTestiToolbar(*this);
        aggiornaDisponibilita();
        // A message left in the status panel reads in the new language;
        // composed again once the working windows have translated their
        // captions (they get the event after the frame), for the boxes it
        // names by them.
        auto rileggi = [this] {
            if (const QString stato = StatoNellaLingua(m_stato->text()); stato != m_stato->text())
                ImpostaStato(stato);
        };
        rileggi();
        QTimer::singleShot(0, this, rileggi);
    }
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_caricata)
        QTimer::singleShot(0, this, [this] { if (isActiveWindow()) MDIForm_Activate(); });
}

void Main::closeEvent(QCloseEvent* e)
{
    // The working windows close first, each storing its placement; one that
    // keeps its edits (its own question answered Cancel) stops the closing.
    m_area->closeAllSubWindows();
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        if (s->isVisible() || s->isMinimized()) {
            e->ignore();
            return;
        }
    }

    // The calculator this program started goes with it.
    shell::chiudiCalcolatrice();
    // Hidden helper windows would keep the program alive.
    MenuPopUp::Scarica();
    QWidget* pdf = nullptr;
    if (FormAperta(QStringLiteral("frmPdf"), &pdf) && pdf)
        pdf->close();
    m_timer1->stop();
    m_timerSt->stop();
    if (G().PannelliStato == this)
        G().PannelliStato = nullptr;
    e->accept();
}

// ---------------------------------------------------------------- helpers for windows

namespace shell {

void ConfiguraTasti_Menu(int codice)
{
    if (Main* m = Main::Istanza())
        m->ConfiguraTasti_Menu(codice);
}

void AbilitaVoceMenu(const QString& nome, bool abilitata)
{
    if (Main* m = Main::Istanza())
        m->AbilitaVoce(nome, abilitata);
}

void SpuntaVoceMenu(const QString& nome, bool spuntata)
{
    if (Main* m = Main::Istanza())
        m->SpuntaVoce(nome, spuntata);
}

void AbilitaVoceToolbar(const QString& pulsante, const QString& chiave, bool abilitata)
{
    if (Main* m = Main::Istanza())
        m->AbilitaVoceToolbar(pulsante, chiave, abilitata);
}

bool StatoVoceToolbar(const QString& pulsante, const QString& chiave)
{
    Main* m = Main::Istanza();
    return m && m->StatoVoceToolbar(pulsante, chiave);
}

void ImpostaTagStampe(const QString& nome, const QString& tooltip)
{
    if (Main* m = Main::Istanza())
        m->ImpostaTagStampe(nome, tooltip);
}

bool EseguiVoceMenu(const QString& nome)
{
    Main* m = Main::Istanza();
    return m && m->EseguiVoce(nome);
}

void ApplicaTastiCondivisi()
{
    ConfiguraTasti_Menu(G().TastoNuovo);
    ConfiguraTasti_Menu(G().TastiCopiaElimina);
    ConfiguraTasti_Menu(G().TastoElimina);
}

void ImpostaTastiCopiaElimina(int codice)
{
    // Only the Copy-and-Delete codes belong in this slot: any other code
    // stored here would be applied again at every activation.
    if (codice != 3 && codice != 4)
        return;
    G().TastiCopiaElimina = qint16(codice);
    ConfiguraTasti_Menu(codice);
}

void DocumentoMagazzinoAperto()
{
    ImpostaTastiCopiaElimina(3);
    ConfiguraTasti_Menu(7);
}

} // namespace shell
