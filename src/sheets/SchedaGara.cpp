/*
 * Edits one card of text boxes at a time, picked by title from an editable list or started empty,
 * and reads and writes it through m_archivio. CmbSchede and Combo1 are twin lists: row i of the
 * first holds a title and row i of the second that card's key, so both are filled and moved
 * together. The enabled state of the Salva button marks pending edits: typing sets it, and
 * opening, saving, starting or closing a card clears it. m_esistente and m_codice tell whether the
 * card is stored and under which key, which decides between update and insert.
 */
#include "sheets/SchedaGara.h"

#include "services/ChiaveRecord.h"
#include "services/LimiteColonna.h"
#include "ui_SchedaGara.h"

#include "sheets/ComboSchede.h"

#include "services/CaricamentoDati.h"
#include "services/Clessidra.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextOption>
#include <QToolBar>
#include <QToolButton>

namespace sheets {

namespace {

const QColor kGrigio(192, 192, 192);
// Pixel figures here take 15 twips to the pixel: 60 twips give 4, and 500 give 33.3, kept as 33.
constexpr int kMargine = 4;             // 60 twips
// The fixed scroll range of the card panel: its Top runs from 60 down to
// -9300 twips, in steps of 500 and pages of 1000.
constexpr int kInizioScorrimento = 4;    // 60 twips
constexpr int kFineScorrimento = -620;   // -9300 twips
constexpr int kPassoPiccolo = 33;        // 500 twips
constexpr int kPassoGrande = 67;         // 1000 twips

} // namespace

SchedaGara::SchedaGara(QWidget* parent)
    : FinestraLavoro(QStringLiteral("SchedaGara"), QStringLiteral("SCHEDAGARA"), parent)
    , ui(std::make_unique<Ui::SchedaGara>())
    , m_archivio(G().DB)
{
    ui->setupUi(this);
    CostruisciScheda();
    // The toolbar has to stand before the first ConfiguraTasti below, which looks its buttons up
    // by key.
    ImpostaToolbar();

    // Qt's scroll bar grows downwards; its value v puts the panel's Top at
    // 60 twips - v, so the range is the designed one turned round.
    QScrollBar* s = ui->VScroll1;
    // The range is 0 to 4 + 620 = 624: value 0 puts the panel's top at 4, value 624 puts it at
    // -620.
    s->setRange(0, kInizioScorrimento - kFineScorrimento);
    s->setSingleStep(kPassoPiccolo);
    s->setPageStep(kPassoGrande);
    connect(s, &QScrollBar::valueChanged, this, [this](int v) { ui->pct1->move(ui->pct1->x(), kInizioScorrimento - v); });

    ComboSchede* c = ui->CmbSchede;
    c->primaDiAprire = [this] { Protetto(QString(), [this] { CmbSchede_DropDown(); }); };
    connect(c, &QComboBox::activated, this, [this](int i) { CmbSchede_Click(i); });
    // Text set by the program raises this signal too, so code that rewrites the list blocks its
    // signals unless it wants CmbSchede_Change to run.
    connect(c, &QComboBox::editTextChanged, this, &SchedaGara::CmbSchede_Change);
    c->installEventFilter(this);

    connect(this, &FinestraLavoro::attivata, this, &SchedaGara::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    procedura(proc::ModificheInSospeso, [this] { return SalvaAbilitato(); });
    procedura(proc::Applica, [this] { return Salva(); });
    procedura(proc::Elimina, [this] { Delete(); });
    procedura(proc::Changed, [this] { return Changed(); });
    procedura(proc::ImpostaChanged, [this](const QVariantList& a) { setChanged(a.value(0).toBool()); });

    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    ConfiguraTasti(1);
    Protetto(QStringLiteral("#019"), [this] { CaricaSchede(m_archivio.ElencoSchede()); });
    Abilita_Disab(false, kGrigio);
    ConfiguraTasti(4);
    ConfiguraTasti(6);
    // Cleared last, so that a change signal raised during the set-up does not count as an edit.
    m_modificato = false;
    MenuStampa(true);
}

SchedaGara::~SchedaGara() = default;

ComboSchede* SchedaGara::CmbSchede() const { return ui->CmbSchede; }
QComboBox* SchedaGara::Combo1() const { return ui->Combo1; }
QScrollBar* SchedaGara::VScroll1() const { return ui->VScroll1; }
QWidget* SchedaGara::pct0() const { return ui->pct0; }
QWidget* SchedaGara::pct1() const { return ui->pct1; }

// Gives null for a key that no button carries. Callers use the result unchecked, so their keys
// must be spelled exactly as in ImpostaToolbar.
QAction* SchedaGara::pulsante(const QString& chiave) const
{
    for (QAction* a : m_toolbar->actions())
        if (a->property("Key").toString() == chiave)
            return a;
    return nullptr;
}

bool SchedaGara::SalvaAbilitato() const { return pulsante(QStringLiteral("Salva"))->isEnabled(); }

void SchedaGara::setChanged(bool modificata)
{
    // False: the edits are dropped and the window closes without asking.
    pulsante(QStringLiteral("Salva"))->setEnabled(modificata);
}

// ---------------------------------------------------------------- building

void SchedaGara::CostruisciScheda()
{
    // Position i in m_txt1 must be the box txt1_i, for the rest of the class reaches boxes by that
    // number. The form has to hold all of them, from 0 to kCaselle - 1.
    for (int i = 0; i < kCaselle; ++i) {
        QWidget* w = findChild<QWidget*>(QStringLiteral("txt1_%1").arg(i));
        m_txt1 << w;
        w->installEventFilter(this);
        if (auto* le = qobject_cast<QLineEdit*>(w))
            connect(le, &QLineEdit::textChanged, this, &SchedaGara::Campo_Change);
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            connect(pe, &QPlainTextEdit::textChanged, this, &SchedaGara::Campo_Change);
    }
    // The two cost columns are right-aligned.
    for (int i : {6, 7}) {
        auto* pe = qobject_cast<QPlainTextEdit*>(m_txt1[i]);
        // QPlainTextEdit has no alignment setter of its own, so the alignment goes through its
        // document. Starting from the present option keeps the other settings, such as the
        // wrapping.
        QTextOption o = pe->document()->defaultTextOption();
        o.setAlignment(Qt::AlignRight);
        pe->document()->setDefaultTextOption(o);
    }
    for (QLabel* l : ui->pct1->findChildren<QLabel*>())
        l->setAutoFillBackground(true);
    // each box names its column: it holds no more than the column does
    limite::LegaColonne(this, QStringLiteral("SchedaGara"));
}

void SchedaGara::ImpostaToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setGeometry(0, 0, 84, 26);
    const QList<QPair<QString, QStyle::StandardPixmap>> tasti = {
        {QStringLiteral("Nuovo"), QStyle::SP_FileIcon},
        {QStringLiteral("Elimina"), QStyle::SP_TrashIcon},
        {QStringLiteral("Salva"), QStyle::SP_DialogSaveButton}};
    for (const auto& [chiave, icona] : tasti) {
        QAction* a = m_toolbar->addAction(style()->standardIcon(icona), QString());
        // The Key property is the button's identity: pulsante searches by it, and the click
        // handler receives the same word.
        a->setProperty("Key", chiave);
        a->setObjectName(QStringLiteral("Toolbar1_") + chiave);
        connect(a, &QAction::triggered, this, [this, chiave] { Toolbar1_ButtonClick(chiave); });
        // every command is reached by keys: Tab comes to the button after
        // the card's last box, Space presses it
        if (auto* pulsante = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(a))) {
            pulsante->setObjectName(QStringLiteral("Toolbar1_") + chiave);
            pulsante->setFocusPolicy(Qt::TabFocus);
        }
    }
}

// ---------------------------------------------------------------- boxes

QString SchedaGara::Testo(int indice) const
{
    // An index out of range gives a null box, which fails both casts and ends in an empty text.
    QWidget* w = m_txt1.value(indice);
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    return QString();
}

// Writes only a text that differs: setting an equal one would still move the cursor and drop the
// box's undo history.
void SchedaGara::ImpostaTesto(int indice, const QString& testo)
{
    QWidget* w = m_txt1.value(indice);
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (le->text() != testo)
            le->setText(testo);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        if (pe->toPlainText() != testo)
            pe->setPlainText(testo);
    }
}

TestiGara SchedaGara::TestiScheda() const
{
    TestiGara t;
    // The Tag of each box is the key its text travels under; CaricaScheda reads with the same
    // tags, so a changed tag must match what the archive uses.
    for (int i = 0; i < kCaselle; ++i)
        t.insert(m_txt1[i]->property("Tag").toString(), Testo(i));
    return t;
}

void SchedaGara::Campo_Change()
{
    // While DatiCaricati is false the change comes from the program filling the boxes, not from
    // the user, and must not enable Salva.
    if (!G().DatiCaricati)
        return;
    m_modificato = true;
    ConfiguraTasti(5);
}

// Empties the boxes on screen and leaves the stored card alone. Called bare, as proc::Elimina
// does, it counts as an edit that a later save would store; callers that want no edit wrap it in
// CaricamentoDati.
void SchedaGara::Delete()
{
    for (int i = 0; i < kCaselle; ++i)
        ImpostaTesto(i, QString());
}

void SchedaGara::Abilita_Disab(bool abilita, const QColor& colore)
{
    for (QWidget* w : m_txt1) {
        w->setEnabled(abilita);
        ColoreSfondo(w, colore);
    }
}

void SchedaGara::ConfiguraTasti(int n)
{
    static const char* const chiavi[] = {"Nuovo", "Elimina", "Salva"};
    // Numbers go in pairs, one pair to a button, odd to enable and even to disable: 5 gives (5 -
    // 1) / 2 = 2, Salva, enabled; 6 gives 5 / 2 = 2, Salva again, disabled. Other numbers change
    // nothing.
    if (n >= 1 && n <= 6)
        pulsante(QLatin1String(chiavi[(n - 1) / 2]))->setEnabled(n % 2 == 1);
    m_toolbar->update();
}

bool SchedaGara::ControllaDati()
{
    // The title is required: Salva stops here before it asks the archive anything, and the focus
    // goes to the first box.
    if (!Titolo().isEmpty())
        return true;
    Messaggio(QStringLiteral("002") + TestoMessaggio(792));
    m_txt1[0]->setFocus();
    return false;
}

// ---------------------------------------------------------------- window

void SchedaGara::Form_Activate()
{
    for (int c : {2, 5})
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
    MenuStampa(true);
}

// The print entries belong to the main window, so they follow this sheet: on when it is activated,
// off when it is deactivated or closes.
void SchedaGara::MenuStampa(bool attivo)
{
    Passo([&] {
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_11"), attivo);
        shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("SchedaG"), attivo);
        if (attivo)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_11"), TestoMessaggio(343));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

void SchedaGara::closeEvent(QCloseEvent* e)
{
    if (!G().UscitaInCorso && SalvaAbilitato()) {
        const int r = Messaggio(QStringLiteral("14"), vbTrue);
        // Yes lets the window close only if the save succeeds; No goes on and drops the edits.
        // While the whole program is leaving, the question is not asked here.
        if (r == vbCancel || (r == vbYes && !Salva())) {
            e->ignore();
            return;
        }
    }
    Passo([this] { MenuStampa(false); });
    e->accept();
}

QSize SchedaGara::sizeHint() const
{
    // The height counts from the panel's unscrolled top, not from its present one, so the hint
    // does not change with the scroll position.
    return {ui->pct0->x() + ui->pct1->x() + ui->pct1->width() + ui->VScroll1->width() + kMargine,
            ui->pct0->y() + kInizioScorrimento + ui->pct1->height() + kMargine};
}

void SchedaGara::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    if (isMinimized())
        return;
    QWidget* p = ui->pct0;
    QScrollBar* s = ui->VScroll1;
    const int h = height() - p->y() - kMargine;
    const int w = width() - p->x() - kMargine - s->width();
    // A window too small for the view gives zero or less here; the view then keeps its former
    // size.
    p->resize(w > 0 ? w : p->width(), h > 0 ? h : p->height());
    // Placed after the view is resized, because the bar takes its position and height from it.
    s->setGeometry(p->x() + p->width(), p->y(), s->width(), p->height());
}

bool SchedaGara::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    // An object that is no widget becomes null and is not found. The filter only watches: the
    // event goes on to the base class in every case.
    const int i = m_txt1.indexOf(w);
    if (i >= 0) {
        if (e->type() == QEvent::FocusIn) {
            EvidenziaCampo(w, true);
            MostraCampo(w);
        } else if (e->type() == QEvent::FocusOut) {
            EvidenziaCampo(w, false);
        }
    } else if (o == ui->CmbSchede && e->type() == QEvent::FocusIn) {
        // Back from its own drop-down or from the question's box is no
        // entry into the list.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
            CmbSchede_GotFocus();
    }
    return FinestraLavoro::eventFilter(o, e);
}

// Keeps the focused box in view: the panel steps by the small change
// towards the end of the fixed range until the box is in view or the range
// is at its end.
void SchedaGara::MostraCampo(QWidget* campo)
{
    QScrollBar* s = ui->VScroll1;
    QWidget* vista = ui->pct0;
    auto sotto = [&] { return ui->pct1->y() + campo->y() + campo->height() + kMargine > vista->height(); };
    auto sopra = [&] { return ui->pct1->y() + campo->y() < 0; };
    // Each setValue moves the panel at once through the valueChanged connection, which is what
    // makes the loop end. With the panel at 4, a box at 500 that is 40 high ends at 548 with the
    // margin; in a view of 400 it needs a scroll of 148, reached on the fifth step, 5 * 33 = 165.
    if (sotto()) {
        while (sotto() && s->value() < s->maximum())
            s->setValue(qMin(s->value() + kPassoPiccolo, s->maximum()));
    } else {
        while (sopra() && s->value() > s->minimum())
            s->setValue(qMax(s->value() - kPassoPiccolo, s->minimum()));
    }
}

// ---------------------------------------------------------------- the list

void SchedaGara::CaricaSchede(const QList<VoceGara>& voci)
{
    const QSignalBlocker a(ui->CmbSchede);
    const QSignalBlocker b(ui->Combo1);
    // Rows are appended, so a caller that replaces the list has to clear both combos first. Title
    // and key go in as a pair to keep the rows aligned.
    for (const VoceGara& v : voci) {
        ui->CmbSchede->addItem(v.titolo);
        ui->Combo1->addItem(v.chiave);
    }
    // Qt selects the first row when an empty combo is filled, so the selection is taken off again
    // and no card looks chosen.
    ui->CmbSchede->setCurrentIndex(-1);
    ui->Combo1->setCurrentIndex(-1);
}

void SchedaGara::CmbSchede_Change(const QString& testo)
{
    // Any change of the text makes the rows stale, and the next drop-down searches again with the
    // new text.
    m_ricaricaLista = true;
    if (!testo.isEmpty())
        return;
    // An emptied list text closes the card, unless the user chose to keep
    // its edits (Cancel, or a save that was refused).
    if (m_trattieni && SalvaAbilitato())
        return;
    ChiudiScheda();
}

// Brings the sheet back to no card: boxes empty and grey, Salva and Elimina off. It leaves the
// list's text alone, so CmbSchede_Change can call it without setting itself off again.
void SchedaGara::ChiudiScheda()
{
    {
        CaricamentoDati caricamento;
        Delete();
    }
    m_esistente = false;
    // Code 0 stands for no stored card; Elimina skips the archive for it.
    m_codice = 0;
    m_trattieni = false;
    ConfiguraTasti(6);
    ConfiguraTasti(4);
    Abilita_Disab(false, kGrigio);
}

// Settles pending edits as the user enters the list, before another card can be picked. Cancel or
// a refused save sets m_trattieni, which makes CmbSchede_Change and CmbSchede_Click hold the card
// while Salva is still enabled. After No the edits stay on screen until another card replaces
// them.
void SchedaGara::CmbSchede_GotFocus()
{
    m_trattieni = false;
    if (!SalvaAbilitato())
        return;
    const int r = Messaggio(QStringLiteral("14"), vbTrue);
    if (r == vbYes)
        m_trattieni = !Salva();
    else if (r == vbCancel)
        m_trattieni = true;
}

void SchedaGara::CmbSchede_DropDown()
{
    if (!m_ricaricaLista)
        return;
    ComboSchede* c = ui->CmbSchede;
    // Read before the clearing below, which empties the edit text as well.
    const QString s = c->currentText().trimmed();
    Clessidra clessidra;
    // The search comes before the clearing, so if it throws, the old rows stay and m_ricaricaLista
    // still asks for a reload.
    const QList<VoceGara> voci = m_archivio.CercaSchede(s);
    {
        // Without the blocker the emptied text would reach CmbSchede_Change and could close the
        // card on screen.
        const QSignalBlocker a(c);
        const QSignalBlocker b(ui->Combo1);
        c->clear();
        ui->Combo1->clear();
    }
    CaricaSchede(voci);
    {
        const QSignalBlocker a(c);
        // CaricaSchede leaves no row selected and so an empty text; what the user typed is put
        // back.
        c->setEditText(s);
    }
    // The rows are new, so the position of the open card in the old list means nothing any more.
    m_indiceScheda = -1;
    m_ricaricaLista = false;
}

void SchedaGara::CmbSchede_Click(int indice)
{
    if (indice < 0)
        return;
    if (m_trattieni && SalvaAbilitato()) {
        // The card on screen keeps its edits: the list shows it again.
        const QSignalBlocker a(ui->CmbSchede);
        // A stored card is shown by its row, or by none if the list was reloaded since; a new card
        // has no row, so its title is written as plain text.
        ui->CmbSchede->setCurrentIndex(m_esistente ? m_indiceScheda : -1);
        if (!m_esistente)
            ui->CmbSchede->setEditText(Testo(0));
        return;
    }
    // a number another tool stored that the program cannot hold is named,
    // and the list shows the card on screen again
    const std::optional<qint64> scelta = ChiaveDaAprire(ui->Combo1->itemText(indice));
    if (!scelta) {
        const QSignalBlocker a(ui->CmbSchede);
        ui->CmbSchede->setCurrentIndex(m_esistente ? m_indiceScheda : -1);
        if (!m_esistente)
            ui->CmbSchede->setEditText(Testo(0));
        return;
    }
    const qint64 codice = *scelta;
    Abilita_Disab(true, ColoreBianco);
    {
        // The selection is set again here so that Combo1 stands on the same row, with no signal
        // reaching the handlers.
        const QSignalBlocker a(ui->CmbSchede);
        const QSignalBlocker b(ui->Combo1);
        ui->CmbSchede->setCurrentIndex(indice);
        ui->Combo1->setCurrentIndex(indice);
    }
    m_codice = codice;
    CaricaScheda(codice);
    ConfiguraTasti(3);
    ConfiguraTasti(6);
    m_esistente = true;
    m_indiceScheda = indice;
    m_trattieni = false;
}

void SchedaGara::CaricaScheda(qint64 codice)
{
    MostraStato(QStringLiteral("174"), true);
    // The filling happens under this guard so that Campo_Change does not take the loaded texts for
    // edits.
    CaricamentoDati caricamento;
    const bool letta = Protetto(QStringLiteral("#019"), [&] {
        const TestiGara t = m_archivio.CaricaScheda(codice);
        for (int i = 0; i < kCaselle; ++i)
            ImpostaTesto(i, t.value(m_txt1[i]->property("Tag").toString()));
    });
    Q_UNUSED(letta);
    MostraStato(QString(), false);
}

// ---------------------------------------------------------------- toolbar

void SchedaGara::Toolbar1_ButtonClick(const QString& chiave)
{
    if (chiave == QLatin1String("Nuovo"))
        Nuovo();
    else if (chiave == QLatin1String("Elimina"))
        Elimina();
    else if (chiave == QLatin1String("Salva"))
        Salva();
}

// Starts an empty card. Cancel, or a save that fails after Yes, leaves the present card untouched;
// No drops its edits.
void SchedaGara::Nuovo()
{
    if (SalvaAbilitato()) {
        const int r = Messaggio(QStringLiteral("14"), vbTrue);
        if (r == vbCancel)
            return;
        if (r == vbYes && !Salva())
            return;
    }
    Abilita_Disab(true, ColoreBianco);
    {
        CaricamentoDati caricamento;
        Delete();
    }
    ConfiguraTasti(6);
    ConfiguraTasti(4);
    {
        // Taking the selection off empties the list's text; unblocked, that would run ChiudiScheda
        // and disable the boxes just enabled.
        const QSignalBlocker a(ui->CmbSchede);
        const QSignalBlocker b(ui->Combo1);
        ui->CmbSchede->setCurrentIndex(-1);
        ui->Combo1->setCurrentIndex(-1);
    }
    m_txt1[0]->setFocus();
    // With no stored card behind it, the next Salva checks the title for duplicates and inserts
    // instead of updating.
    m_esistente = false;
    m_codice = 0;
    m_trattieni = false;
}

void SchedaGara::Elimina()
{
    if (Messaggio(QStringLiteral("90"), vbTrue) != vbYes)
        return;
    // A code no longer stored deletes nothing.
    if (m_codice > 0)
        Protetto(QString(), [this] { m_archivio.Elimina(m_codice); });
    {
        CaricamentoDati caricamento;
        Delete();
    }
    // Lowered before the text is emptied, so that CmbSchede_Change does not hold the card for its
    // owner's earlier Cancel.
    m_trattieni = false;
    ui->CmbSchede->setEditText(QString());
    // Called directly too, because a list text that was already empty raises no change signal.
    ChiudiScheda();
    // The removed title is still among the rows; this makes the next drop-down read the list
    // afresh.
    m_ricaricaLista = true;
    ConfiguraTasti(4);
    ConfiguraTasti(6);
}

bool SchedaGara::Salva()
{
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything else is asked of the card.
    if (!limite::TestiAmmessi(this))
        return false;
    const bool ricaricaPrima = m_ricaricaLista;
    m_ricaricaLista = true;
    if (!ControllaDati()) {
        // A missing title stops the save before the archive is touched, so the list is as fresh or
        // as stale as it was. The later refusals leave the flag raised, and the next drop-down
        // reloads.
        m_ricaricaLista = ricaricaPrima;
        return false;
    }
    if (!m_esistente) {
        // A new card's title must be new: a duplicate would make two cards
        // that no one can tell apart in the list.
        bool doppio = false;
        // If the check itself fails the card is not stored, since nothing then shows that the
        // title is free.
        if (!Protetto(QStringLiteral("#020"), [&] { doppio = m_archivio.TitoloEsistente(Titolo()); }))
            return false;
        if (doppio) {
            Messaggio(QStringLiteral("91"));
            return false;
        }
    }
    if (!SalvaDati(m_esistente))
        return false;
    // Has to run while m_esistente still holds its old value: that is how AggiornaCombo knows a
    // new card needs a row added.
    AggiornaCombo();
    {
        const QSignalBlocker a(ui->CmbSchede);
        ui->CmbSchede->setEditText(Testo(0));
    }
    ConfiguraTasti(6);
    ConfiguraTasti(3);
    m_ricaricaLista = false;
    m_esistente = true;
    m_trattieni = false;
    return true;
}

bool SchedaGara::SalvaDati(bool esistente)
{
    // Until some box has been edited there is nothing to write, and the call still reports
    // success.
    if (!m_modificato)
        return true;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    MostraStato(QStringLiteral("174"), true);
    const TestiGara testi = TestiScheda();
    const bool salvata = Protetto(QStringLiteral("#020"), [&] {
        if (esistente) {
            // An update that finds no such card is turned into an error, so Protetto returns false
            // and the card is not taken as saved.
            if (!m_archivio.Aggiorna(m_codice, testi))
                throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
        } else {
            // The key given by the archive is kept for the row AggiornaCombo adds and for later
            // updates and deletion.
            m_codice = m_archivio.Inserisci(testi);
        }
    });
    MostraStato(QString(), false);
    return salvata;
}

void SchedaGara::AggiornaCombo()
{
    const QSignalBlocker a(ui->CmbSchede);
    const QSignalBlocker b(ui->Combo1);
    if (!m_esistente) {
        ui->Combo1->addItem(QString::number(m_codice));
        // The new row is the last: with five rows before, the count is now six and the index 5.
        // The title is added to CmbSchede at the same place.
        m_indiceScheda = ui->Combo1->count() - 1;
        ui->Combo1->setCurrentIndex(m_indiceScheda);
        ui->CmbSchede->addItem(Titolo());
    }
    // A stored card has index -1 once the list has been reloaded; its row is then unknown and no
    // title is rewritten. Otherwise the row takes the title as just saved.
    if (m_indiceScheda >= 0 && m_indiceScheda < ui->CmbSchede->count()) {
        ui->CmbSchede->setItemText(m_indiceScheda, Testo(0));
        ui->CmbSchede->setCurrentIndex(m_indiceScheda);
    }
}

} // namespace sheets
