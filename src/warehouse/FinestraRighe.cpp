/*
 * Runs a window that edits a document made of header fields and a list of lines, leaving the
 * saving and the line buttons' actions to other methods. A window hands its controls over through
 * collegaRighe, which has to come before whatever reads m_c; avvia then registers the procedures
 * others call. Typing marks the header or the line as changed, and the enabled apply button is
 * itself the record of unsaved work. Leaving a box goes through eventFilter to its check, and a
 * refusal through rifiuta, which calls the focus back. The product of the current line is known by
 * the id label alone.
 */
#include "warehouse/FinestraRighe.h"

#include "platform/shell/Shell.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "services/ChiaveRecord.h"
#include "services/CasellaNumero.h"
#include "services/CaricamentoDati.h"
#include "services/Colonne.h"
#include "services/Clessidra.h"
#include "services/CresciFinestra.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "shell/Main.h"
#include "warehouse/AspettoRighe.h"
#include "warehouse/ComboProdotto.h"
#include "warehouse/Lotti.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <limits>

FinestraRighe::FinestraRighe(const QString& nome, const QString& chiave, QWidget* parent)
    : FinestraLavoro(nome, chiave, parent)
{
}

// Finds the box by its object name, so index 3 is the child named txt1_3. The indices given to
// collegaRighe must each have such a box, because the loops there use the result at once.
QLineEdit* FinestraRighe::txt1(int i) const
{
    return findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i));
}

// There is no separate flag for unsaved work: disabling the apply button declares the document
// unchanged, enabling it makes closing ask. Without an apply button the answer is false.
bool FinestraRighe::InSospeso() const
{
    return m_c.applica && m_c.applica->isEnabled();
}

// The indices in testata and dettaglio decide what typing does: a header box marks the document, a
// line box only enables the buttons of the line.
void FinestraRighe::collegaRighe(const Controlli& c, const QList<int>& testata, const QList<int>& dettaglio,
                                 const QList<CodiceTestata>& codici)
{
    m_c = c;
    m_codici = codici;
    m_c.righe->setRootIsDecorated(false);
    m_c.righe->setAllColumnsShowFocus(true);
    // The buttons are paired with member pointers so that one loop connects them all. The pointer
    // is copied into the lambda as g, since a structured binding cannot be captured by name before
    // C++20.
    const std::pair<QAbstractButton*, void (FinestraRighe::*)()> pulsanti[] = {
        {c.nuovo, &FinestraRighe::Command1_Click},        {c.apri, &FinestraRighe::Command2_Click},
        {c.applica, &FinestraRighe::cmdApplica_Click},    {c.annulla, &FinestraRighe::cmdAnnulla_Click},
        {c.aggiungiT, &FinestraRighe::cmdAggiungiT_Click}, {c.modificaT, &FinestraRighe::cmdModificaT_Click},
        {c.eliminaT, &FinestraRighe::cmdEliminaT_Click},  {c.annullaT, &FinestraRighe::cmdAnnullaT_Click}};
    for (const auto& [pulsante, gestore] : pulsanti)
        connect(pulsante, &QAbstractButton::clicked, this, [this, g = gestore] { (this->*g)(); });
    m_caselle = testata + dettaglio;
    for (int i : m_caselle) {
        QLineEdit* b = txt1(i);
        b->installEventFilter(this);
        const bool riga = dettaglio.contains(i);
        // Qt emits textEdited for the user's typing and not for setText, so boxes filled by code
        // do not count as changed here.
        connect(b, &QLineEdit::textEdited, this, [this, b, riga] {
            m_digitate.insert(b);
            if (!riga) {
                segnaModifica();
                return;
            }
            segnaModificaRiga();
            if (b == m_c.barre && G().DatiCaricati) {
                // An edited barcode no longer stands beside the old product.
                const QSignalBlocker blocco(m_c.prodotto);
                m_c.prodotto->clear();
                m_c.prodotto->setEditText(QString());
                // With the id gone prodottoMostrato gives 0, so casellaLasciata looks the product
                // up again even if the same barcode is typed back.
                m_c.idProdotto->clear();
            }
        });
    }
    for (const CodiceTestata& ct : m_codici) {
        // Both the combo and the edit inside it are watched: the focus checks compare with the
        // combo itself, while a key seen at the inner edit is traced to its parent in eventFilter.
        ct.box->installEventFilter(this);
        if (ct.box->lineEdit())
            ct.box->lineEdit()->installEventFilter(this);
        // The entry is captured by value, so the handler does not depend on the list it was read
        // from.
        connect(ct.box, &widgets::CodedCombo::DropDown, this, [this, ct] { elencaCodici(ct); });
        connect(ct.box, qOverload<int>(&QComboBox::activated), this, [this] { segnaModifica(); });
        if (ct.testoModifica && ct.box->lineEdit())
            connect(ct.box->lineEdit(), &QLineEdit::textEdited, this, [this] { segnaModifica(); });
    }
    // The unit and a date show whole, whatever room the layout would leave.
    m_c.unita->setMinimumWidth(m_c.unita->fontMetrics().horizontalAdvance(QStringLiteral("conf.")) + 2 * m_c.unita->frameWidth()
                               + m_c.unita->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    for (int i : std::as_const(m_caselle)) {
        QLineEdit* b = txt1(i);
        // The same Tag value makes casellaLasciata check the text as a date.
        if (b->property("Tag").toString() == QLatin1String("Data"))
            b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    }
    // Typed text stays as typed: the list offers the matches, it never
    // completes the text over what the user typed.
    m_c.prodotto->setCompleter(nullptr);
    m_c.prodotto->installEventFilter(this);
    if (m_c.prodotto->lineEdit())
        m_c.prodotto->lineEdit()->installEventFilter(this);
    connect(m_c.prodotto, &widgets::CodedCombo::DropDown, this, [this] { cboProdotto_DropDown(); });
    connect(m_c.prodotto, qOverload<int>(&QComboBox::activated), this, [this] { cboProdotto_Click(); });
}

// The opener is copied into the stored procedure and so outlives this call.
void FinestraRighe::avvia(std::function<bool(qint64)> apri)
{
    installaMeccanicaInput();
    procedura(proc::Nuovo, [this] { Nuovo(); });
    procedura(proc::Apri, [apri](const QVariantList& a) {
        // The id arrives from outside as a variant, so it is checked before apri sees it: text
        // that is no number, 0, a negative id or one above UltimaChiave gives false and opens
        // nothing.
        const std::optional<qint64> id = NumeroChiave(a.value(0));
        return id && *id > 0 && *id <= UltimaChiave && apri(*id);
    });
    procedura(proc::ModificheInSospeso, [this] { return InSospeso(); });
    procedura(proc::Applica, [this] { return Applica(); });
    connect(this, &FinestraLavoro::attivata, this, [this] { Form_Activate(); });
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });
    G().TastoNuovo = 1;
    G().TastiCopiaElimina = 4;
    G().TastoElimina = 5;
}

// ---------------------------------------------------------------- frame

void FinestraRighe::segnaModificaRiga()
{
    // While DatiCaricati is false a change does not come from the user, and the line's buttons
    // stay as they are.
    if (!G().DatiCaricati)
        return;
    m_c.aggiungiT->setEnabled(true);
    m_c.annullaT->setEnabled(true);
}

// Enabling the apply button is what turns InSospeso true, so from here on closing the window asks
// first.
void FinestraRighe::documentoCambiato()
{
    m_c.applica->setEnabled(true);
    m_c.annulla->setEnabled(true);
}

// The first header box must already be enabled when this runs, because fuoco passes over a
// disabled one.
void FinestraRighe::nuovoPronto()
{
    QLineEdit* primo = txt1(0);
    fuoco(primo);
    EvidenziaCampo(primo, true);
    SelezionaTesto(primo);
    MenuStampa(false);
}

void FinestraRighe::annullaPronto()
{
    shell::ImpostaTastiCopiaElimina(4);
    fuoco(m_c.parcheggio);
}

void FinestraRighe::annullaFinito()
{
    QWidget* nuovo = m_c.nuovo;
    // A hidden or disabled button cannot hold the focus, so in that case the shell chooses where
    // it goes.
    if (nuovo && nuovo->isEnabled() && nuovo->isVisible())
        fuoco(nuovo);
    else
        shell::spostaFuoco(this, true);
}

void FinestraRighe::fuoco(QWidget* w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// Aperti enables, unlocks and whitens the fields; any other state disables and greys them. Chiusi
// also leaves the read-only and locked flags as they were, while the remaining case sets them.
void FinestraRighe::impostaCampi(const QList<int>& caselle, std::initializer_list<widgets::CodedCombo*> combo,
                                 StatoCampi stato)
{
    const bool aperti = stato == StatoCampi::Aperti;
    const QColor& colore = aperti ? ColoreBianco : GrigioBloccato;
    for (int i : caselle) {
        if (stato != StatoCampi::Chiusi)
            txt1(i)->setReadOnly(!aperti);
        txt1(i)->setEnabled(aperti);
        sfondo(txt1(i), colore);
    }
    for (widgets::CodedCombo* c : combo) {
        if (stato != StatoCampi::Chiusi)
            c->setLocked(!aperti);
        c->setEnabled(aperti);
        sfondo(c, colore);
    }
}

void FinestraRighe::rifiuta(QWidget* box, const QString& messaggio)
{
    // Recorded before the message box opens, because that box moves the focus too and the checks
    // of the other fields ask rifiutoAltrove before adding a refusal of their own.
    m_rifiutato = box;
    if (!messaggio.isEmpty())
        Messaggio(messaggio);
    // The focus is given back from the event loop, once the change in progress is over. Having the
    // box as context drops the call if the box is destroyed first.
    QTimer::singleShot(0, box, [this, box] {
        // The user who went on to another window meanwhile stays there.
        if (QWidget* f = QApplication::focusWidget(); f && !nellaFinestra(f)) {
            // Forgetting the refusal here matters: left set, it would go on naming a box that the
            // focus is not returning to.
            m_rifiutato = nullptr;
            return;
        }
        fuoco(box);
        // A box that cannot take the focus back holds no other box up.
        if (box->hasFocus() || !box->isEnabled() || !box->isVisible())
            m_rifiutato = nullptr;
    });
}

// The walk follows parentWidget across window borders, which isAncestorOf would not do. A null
// widget gives false, as when nothing in the program has the focus.
bool FinestraRighe::nellaFinestra(const QWidget* w) const
{
    // A combo's list lives in a window of its own, parented to the combo.
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

bool FinestraRighe::lasciatoNellaFinestra(QWidget* box, QEvent* e) const
{
    // (a focus taken away to no control is no leaving: FuocoLasciato)
    return FuocoLasciato(box, e) && nellaFinestra(QApplication::focusWidget());
}

// True means the window may be left. No gives up the edits, Yes depends on the save, so a refused
// save keeps the window, and any other answer, such as closing the box, stays.
bool FinestraRighe::lasciaInSospeso()
{
    if (!InSospeso())
        return true;
    const int risposta = Messaggio(QStringLiteral("125"), vbTrue);
    if (risposta == vbNo)
        return true;
    if (risposta != vbYes)
        return false;
    return salvaInSospeso();
}

void FinestraRighe::closeEvent(QCloseEvent* e)
{
    // The exit command has asked about every window's edits already.
    if (!G().UscitaInCorso && !lasciaInSospeso()) {
        e->ignore();
        return;
    }
    // The shared key state is changed only past the question, so a close that was called off
    // leaves the shell as it stood.
    G().TastoElimina = 6;
    shell::ConfiguraTasti_Menu(6);
    shell::ConfiguraTasti_Menu(2);
    chiusa();
    e->accept();
}

// Rows count from 0 here and from 1 in the list: with three lines, 0 to 2 are valid and row 2 is
// Item(3). The -1 of an outcome that concerns no line is ignored.
void FinestraRighe::mostraRiga(int riga)
{
    if (riga < 0 || riga >= m_c.righe->Count())
        return;
    widgets::ListItem item = m_c.righe->Item(riga + 1);
    m_c.righe->setSelectedItem(item);
    item.EnsureVisible();
    fuoco(m_c.righe);
}

// The widths come in twips and are divided down to pixels. The columns must exist before
// adattaColonne runs, which skips any figure whose column is not there yet.
void FinestraRighe::creaIntestazione(std::initializer_list<Intestazione> colonne)
{
    m_c.righe->ClearColumns();
    for (const Intestazione& c : colonne)
        m_c.righe->AddColumn(QString::fromUtf8(c.testo), c.larghezza / TwipsPerPixel, c.allineamento);
}

// The samples are kept so that the version without arguments can measure again later, for instance
// when the titles have changed length.
void FinestraRighe::adattaColonne(std::initializer_list<Figura> figure)
{
    m_figure = figure;
    adattaColonne();
}

void FinestraRighe::adattaColonne()
{
    widgets::KeyedList* l = m_c.righe;
    const int margine = 2 * (l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1) + 8;
    const QFontMetrics fm = l->fontMetrics();
    const QFontMetrics fmTitolo = l->header()->fontMetrics();
    int cifre = 0;
    for (const Figura& f : std::as_const(m_figure)) {
        if (f.colonna >= l->columnCount())
            continue;
        // A figure column takes the wider of its title and its sample, plus the margin. With a
        // style margin of 2 the margin is 2 * (2 + 1) + 8 = 14, so a 60 pixel title over a 48
        // pixel sample gives 74.
        l->setColumnWidth(f.colonna, std::max(fmTitolo.horizontalAdvance(l->headerItem()->text(f.colonna)),
                                              fm.horizontalAdvance(QLatin1String(f.campione))) + margine);
        cifre += l->columnWidth(f.colonna);
    }
    const int nome = fm.horizontalAdvance(QStringLiteral("Farina di grano tenero tipo 00")) + margine;
    // The scroll bar's width is counted even when it is not showing, so its appearance takes no
    // room from the names or the figures.
    l->setMinimumWidth(cifre + nome + 2 * l->frameWidth() + l->verticalScrollBar()->sizeHint().width());
    colonne::Riempi(l, 0, nome);
}

void FinestraRighe::allargaPerNomi()
{
    widgets::KeyedList* l = m_c.righe;
    // The growth asked for is what the longest name lacks: 260 pixels needed in a column of 200
    // asks for 60, and names that already fit give zero or less. The cast is needed because
    // QTreeView makes sizeHintForColumn protected while QAbstractItemView has it public.
    if (l->columnCount() > 0)
        CresciFinestra(this, static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(0) - l->columnWidth(0), 0);
}

void FinestraRighe::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    // It runs now and once more from the timer, so dopoTraduzione has to give the same result when
    // repeated.
    dopoTraduzione();
    // The designed captions are translated again after this event: what the
    // window adds goes back beside them once that is done.
    QTimer::singleShot(0, this, [this] { dopoTraduzione(); });
}

// Clearing the id makes prodottoMostrato give 0, so the next product counts as the line's first.
// The barcode box is not touched.
void FinestraRighe::pulisciProdotto()
{
    {
        const QSignalBlocker b(m_c.prodotto);
        m_c.prodotto->clear();
        m_c.prodotto->setEditText(QString());
    }
    m_c.idProdotto->clear();
    m_c.unita->clear();
}

// ---------------------------------------------------------------- the product of the line

void FinestraRighe::riempiDaProdotto(const ProdottoMagazzino& p)
{
    // The guard lasts until the method returns, so completaProdotto runs under it too. Callers
    // that count the pick as an edit mark the line afterwards.
    CaricamentoDati c;
    // the product the line held before this pick (0: none yet)
    const qint64 prima = prodottoMostrato();
    // The previous id had to be read before this line, which overwrites the label it comes from.
    m_c.idProdotto->setText(QString::number(p.id));
    {
        const QSignalBlocker b(m_c.prodotto);
        m_c.prodotto->setEditText(p.descrizione);
    }
    m_c.barre->setText(p.codiceBarre);
    m_c.unita->setText(p.unita);
    // The flag tells a replaced product from a first one: going from 12 to 15 gives true, from
    // none to 15 or from 12 to 12 gives false.
    completaProdotto(p, prima != 0 && prima != p.id);
}

// An empty or unreadable label counts as 0, meaning no product.
qint64 FinestraRighe::prodottoMostrato() const
{
    return NumeroChiave(m_c.idProdotto->text()).value_or(0);
}

void FinestraRighe::mostraProdotto(qint64 id, bool avvisa)
{
    std::optional<ProdottoMagazzino> p;
    Protetto(QString(), [&] { p = m_archivio.Prodotto(id); });
    MostraProdottoNelBox(m_c.prodotto, p);
    if (!p) {
        m_c.idProdotto->clear();
        if (avvisa)
            Messaggio(QStringLiteral("122"));
        return;
    }
    riempiDaProdotto(*p);
    segnaModificaRiga();
}

// Refuses only when there is no picked entry, no text and no barcode. Whether what was given names
// a real product is left to risolviProdotto.
bool FinestraRighe::prodottoIndicato()
{
    if (m_c.prodotto->currentIndex() == -1 && m_c.prodotto->currentText().isEmpty() && m_c.barre->text().isEmpty()) {
        Messaggio(QStringLiteral("002") + TestoMessaggio(601));
        fuoco(m_c.prodotto);
        return false;
    }
    return true;
}

bool FinestraRighe::risolviProdotto()
{
    const QString testo = m_c.prodotto->currentText().trimmed();
    std::optional<ProdottoMagazzino> p;
    // A failure, or a name several products bear, has said so in its box.
    const bool letto = Protetto(QString(), [&] { p = ProdottoDellaRiga(m_archivio, testo, prodottoMostrato()).prodotto; });
    if (!p) {
        // Only a look-up that ran and found nothing shows 122; after a failure a second box would
        // follow the one already shown.
        if (letto)
            Messaggio(QStringLiteral("122"));
        fuoco(m_c.prodotto);
        return false;
    }
    // The product is filled in only when it differs from the line's own, since filling again would
    // overwrite the barcode and unit and run completaProdotto over what was typed.
    if (p->id != prodottoMostrato()) {
        riempiDaProdotto(*p);
    } else if (testo.isEmpty()) {
        const QSignalBlocker b(m_c.prodotto);
        m_c.prodotto->setEditText(p->descrizione);
    }
    return true;
}

void FinestraRighe::cboProdotto_DropDown()
{
    ElencaProdotti(m_c.prodotto, m_archivio);
}

void FinestraRighe::cboProdotto_Click()
{
    if (m_c.prodotto->currentText().trimmed().isEmpty())
        return;
    bool letto = true;
    const std::optional<ProdottoMagazzino> p = ProdottoScelto(m_c.prodotto, m_archivio, &letto);
    if (!p) {
        if (letto)
            Messaggio(QStringLiteral("122"));
        return;
    }
    riempiDaProdotto(*p);
    segnaModificaRiga();
}

// Text that matches nothing is refused with 122 only if the line had no product before the look-up
// or has none after it. Empty text passes, as it may be a line not begun.
void FinestraRighe::cboProdotto_LostFocus()
{
    const QString testo = m_c.prodotto->currentText().trimmed();
    if (testo.isEmpty() || rifiutoAltrove(m_c.prodotto))
        return;
    // Already the product of the line: what was typed beside it stays.
    const qint64 id = prodottoMostrato();
    std::optional<ProdottoMagazzino> p;
    const bool letto = Protetto(QString(), [&] {
        const ProdottoRiga r = ProdottoDellaRiga(m_archivio, testo, id);
        p = r.prodotto;
        if (p && !r.mostrato)
            riempiDaProdotto(*p);
    });
    // A name several products bear has named them in its box: the box
    // takes the focus back for the cook to pick one.
    if (!letto)
        rifiuta(m_c.prodotto, QString());
    else if (!p && (id == 0 || prodottoMostrato() == 0))
        rifiuta(m_c.prodotto, QStringLiteral("122"));
}

// ---------------------------------------------------------------- header look-ups

void FinestraRighe::elencaCodici(const CodiceTestata& c)
{
    const QString testo = c.box->currentText().trimmed();
    Clessidra clessidra;
    const QSignalBlocker b(c.box);
    c.box->clear();
    Protetto(QString(), [&] {
        for (const QString& d : m_archivio.ElencoCodici(c.tabella, testo))
            c.box->addItem(d);
    });
    // QComboBox makes the first item added to an empty list current, which would put its text over
    // the typed one; the selection is dropped and the text restored, also after a failed read.
    c.box->setCurrentIndex(-1);
    c.box->setEditText(testo);
}

void FinestraRighe::verificaCodice(const CodiceTestata& c)
{
    const QString testo = c.box->currentText();
    if (testo.trimmed().isEmpty() || rifiutoAltrove(c.box))
        return;
    QString trovato;
    // A name several rows bear has named them in its box.
    if (!Protetto(QString(), [&] { trovato = m_archivio.Verificacombo(c.tabella, testo.trimmed()); })) {
        rifiuta(c.box, QString());
        return;
    }
    if (!trovato.isEmpty()) {
        // The look-up uses the trimmed text but the comparison the raw one, so stray spaces and
        // different letter case are both replaced by the stored spelling: " contanti " becomes
        // "Contanti" if that is the row.
        if (trovato != testo) {
            const QSignalBlocker b(c.box);
            c.box->setEditText(trovato);
        }
        return;
    }
    rifiuta(c.box, QLatin1String(c.messaggio));
}

// ---------------------------------------------------------------- text boxes

bool FinestraRighe::casellaLasciata(QLineEdit* box)
{
    // Empty passes here, so a required field has to be checked elsewhere.
    if (box->text().isEmpty())
        return true;
    const QString tag = box->property("Tag").toString();
    if (tag == QLatin1String("Data")) {
        if (rifiutoAltrove(box))
            return false;
        QString t = box->text();
        if (!ControllaData(t)) {
            rifiuta(box, QStringLiteral("016"));
            return false;
        }
        // ControllaData works on the copy, and whatever form it leaves there is what the box
        // shows.
        box->setText(t);
    } else if (box == m_c.barre && !box->text().trimmed().isEmpty()) {
        QString id;
        if (!Protetto(QString(), [&] { id = CercaCodiceBarre(box->text()); }))
            return false;
        if (id.isEmpty()) {
            // A barcode not found gives false without rifiuta, so no return of the focus is queued
            // from here, unlike for a wrong date.
            Messaggio(QStringLiteral("118"));
            return false;
        }
        const qint64 trovato = NumeroChiave(id).value_or(0);
        // When the barcode belongs to the product already shown nothing is refilled, and the
        // line's other values stay.
        if (trovato != prodottoMostrato())
            mostraProdotto(trovato, true);
    }
    return true;
}

// Nothing comes back both for a box without a CasellaNumero and for one that has no value to give.
std::optional<double> FinestraRighe::cifraRiga(int indice) const
{
    const CasellaNumero* n = CasellaNumero::di(txt1(indice));
    return n ? n->valore() : std::nullopt;
}

// A box the user cannot edit, or one that holds no number, is accepted unchecked; controlla comes
// last so that it runs only for a box open to typing.
bool FinestraRighe::casellaRigaAccettata(int indice)
{
    QLineEdit* box = txt1(indice);
    CasellaNumero* n = CasellaNumero::di(box);
    return !n || !box->isEnabled() || box->isReadOnly() || n->controlla();
}

void FinestraRighe::mostraCifraRiga(QLineEdit* box, QString (*formato)(double))
{
    const CasellaNumero* n = CasellaNumero::di(box);
    // Without a figure nothing is written, so the text in the box stays as it is.
    if (const std::optional<double> v = n ? n->cifra() : std::nullopt)
        ScriviTestoIntero(box, formato(*v));
}

bool FinestraRighe::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        for (int i : m_caselle) {
            // A true from FiltraTasto stops the key before the box receives it.
            if (o == txt1(i))
                return FiltraTasto(txt1(i), i, static_cast<QKeyEvent*>(e)) || QWidget::eventFilter(o, e);
        }
        // The lists are filled as they open, with what matches the text
        // typed: Down opens them, as Alt+Down does (with nothing in them
        // yet, Down alone would do nothing).
        auto* k = static_cast<QKeyEvent*>(e);
        auto* lista = qobject_cast<widgets::CodedCombo*>(o);
        if (!lista && qobject_cast<QLineEdit*>(o))
            lista = qobject_cast<widgets::CodedCombo*>(o->parent());
        // The keypad flag is masked out because arrow keys can carry it; Shift, Ctrl or Alt with
        // Down is left to the combo. An open list keeps Down for moving through its entries.
        if (lista && k->key() == Qt::Key_Down && !(k->modifiers() & ~Qt::KeypadModifier) && lista->isEnabled()
            && !(lista->view() && lista->view()->isVisible())) {
            static_cast<QComboBox*>(lista)->showPopup();
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        // The box refused has the focus back: the other boxes check again.
        if (o == m_rifiutato.data())
            m_rifiutato = nullptr;
    } else if (e->type() == QEvent::FocusOut) {
        // Checked when the user leaves the box for another of this window:
        // not when its own list opens, a box or another window takes the
        // focus for a while, nor when the user goes to another window.
        for (int i : m_caselle) {
            QLineEdit* b = txt1(i);
            if (o == b) {
                // Disabling a box that has the focus makes Qt move the focus away as well; the
                // enabled test keeps that from counting as the user leaving it.
                if (b->isEnabled() && !b->isReadOnly() && lasciatoNellaFinestra(b, e))
                    txt1_LostFocus(i);
                return QWidget::eventFilter(o, e);
            }
        }
        if (o == m_c.prodotto) {
            if (m_c.prodotto->isEnabled() && lasciatoNellaFinestra(m_c.prodotto, e))
                cboProdotto_LostFocus();
            return QWidget::eventFilter(o, e);
        }
        for (const CodiceTestata& c : m_codici) {
            if (o == c.box) {
                if (c.box->isEnabled() && c.box->isVisible() && lasciatoNellaFinestra(c.box, e))
                    verificaCodice(c);
                break;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}
