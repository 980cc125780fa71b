// The recipe window's tabs and the input of its header and classification:
// the tab switch (which frame is live, where the focus goes, the percentage
// grid on "Utilità"), the course and the base kind, Backspace on the coded
// lists and options, the key filter of the number boxes, the suggested wine
// looked up as the user types, and the flags beside the translations.
#include "recipes/Ricette.h"
#include "recipes/SceltaProdotto.h"
#include "ui_Ricette.h"

#include "costing/Costi.h"
#include "platform/dao/dao.h"
#include "services/NomiArchivio.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/CodedItems.h"
#include "recipes/TastiRicetta.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using ricetta::Chef, ricetta::NumeroTxt1, ricetta::NumeroTxtPr, ricetta::PortataBase;

namespace {

const QColor kCiano(0, 255, 255);     // the base-kind frame of a base recipe
const QColor kGrigio(192, 192, 192);

void Sfondo(QWidget* w, const QColor& colore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colore);
    p.setColor(QPalette::Button, colore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The flags of the four translation boxes, drawn at the size asked.
QPixmap Bandiera(int lingua, QSize misura)
{
    QPixmap p(misura);
    p.fill(Qt::white);
    QPainter g(&p);
    const int w = misura.width(), h = misura.height();
    auto bande = [&](const QList<QColor>& colori, bool verticali) {
        const int n = int(colori.size());
        for (int i = 0; i < n; ++i) {
            if (verticali)
                g.fillRect(QRect(i * w / n, 0, (i + 1) * w / n - i * w / n, h), colori[i]);
            else
                g.fillRect(QRect(0, i * h / n, w, (i + 1) * h / n - i * h / n), colori[i]);
        }
    };
    switch (lingua) {
    case 0:     // French
        bande({QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, true);
        break;
    case 1: {   // English
        g.fillRect(p.rect(), QColor(1, 33, 105));
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(Qt::white, h / 4.0));
        g.drawLine(0, 0, w, h);
        g.drawLine(0, h, w, 0);
        g.setPen(QPen(QColor(200, 16, 46), h / 10.0));
        g.drawLine(0, 0, w, h);
        g.drawLine(0, h, w, 0);
        g.setRenderHint(QPainter::Antialiasing, false);
        g.fillRect(QRect(0, h * 2 / 6, w, h * 2 / 6), Qt::white);
        g.fillRect(QRect(w / 2 - h / 6, 0, h / 3, h), Qt::white);
        g.fillRect(QRect(0, h * 5 / 12, w, h / 6 + 1), QColor(200, 16, 46));
        g.fillRect(QRect(w / 2 - h / 12, 0, h / 6 + 1, h), QColor(200, 16, 46));
        break;
    }
    case 2:     // Spanish: the middle band twice as high
        g.fillRect(p.rect(), QColor(170, 21, 27));
        g.fillRect(QRect(0, h / 4, w, h / 2), QColor(241, 191, 0));
        break;
    default:    // German
        bande({Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false);
        break;
    }
    g.setPen(QColor(96, 96, 96));
    g.drawRect(p.rect().adjusted(0, 0, -1, -1));
    return p;
}

// Unsets the option that holds the focus (options of a group are exclusive:
// the group lets none be chosen for the moment).
void TogliScelta(QRadioButton* o)
{
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
}

} // namespace

// The keys, exits and focus of the tab's controls. A filter of its own, so
// the window's other handlers stay as they are.
class FiltroSchede : public QObject {
public:
    explicit FiltroSchede(Ricette* w) : QObject(w), m_w(w) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Ricette* m_w;
};

bool FiltroSchede::eventFilter(QObject* o, QEvent* e)
{
    Ui::Ricette& ui = m_w->ui();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter on the tabs moves on to the next control.
        if (o == ui.SSTab1->tabBar() && invio) {
            shell::spostaFuoco(ui.SSTab1->tabBar(), true);
            return true;
        }
        // Backspace leaves a classification list with no item chosen.
        if (k->key() == Qt::Key_Backspace) {
            for (widgets::CodedCombo* c : {ui.cboCategoria, ui.cboPortata, ui.cboStagione, ui.cboRegione}) {
                if (o == c) {
                    if (!c->Locked())
                        c->setListIndex(-1);
                    return true;
                }
            }
            if (auto* r = qobject_cast<QRadioButton*>(o); r && r->isEnabled()
                && (r->objectName().startsWith(QLatin1String("optBase_"))
                    || r->objectName().startsWith(QLatin1String("optDifficolta_")))) {
                if (r->isChecked()) {
                    TogliScelta(r);
                    m_w->SegnaModifica();
                }
                return true;
            }
        }
        // A key typed into the wine box is an edit, whatever is loading; Tab
        // and Shift+Tab type nothing (Shift+Tab is no Key_Tab, and may carry
        // a tab character as its text).
        if (o == ui.cboVino || o == ui.cboVino->lineEdit()) {
            const QString t = k->text();
            if (!invio && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab
                && !t.isEmpty() && t.at(0).isPrint() && !ui.cboVino->Locked() && !m_w->ModalitaRicetta().isEmpty())
                m_w->abilitaPulsanti(true, true);
            return false;
        }
        // The number boxes of the header.
        if (auto* box = qobject_cast<QLineEdit*>(o)) {
            const QString nome = box->objectName();
            if (!nome.startsWith(QLatin1String("txt1_")) || box->isReadOnly())
                return false;
            const QString t = k->text();
            // Tab and Shift+Tab move the focus, they type nothing: the
            // filter never sees them. Nor a chord (Ctrl+A selecting the
            // figure, Ctrl+C copying it): the box's own keys, whatever
            // character the keyboard hands over with them.
            if (invio || t.isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return false;
            const int indice = nome.mid(5).toInt();
            const QChar tasto = t.at(0);
            const QChar entra = FiltraTasti(indice, box->text(), box->selectionStart() >= 0 ? box->selectionStart()
                                                                                            : box->cursorPosition(),
                                            tasto);
            if (entra.isNull()) {
                if ((tasto == QLatin1Char(',') || tasto == QLatin1Char('.')) && CifreCasella(indice) > 0)
                    SeparatoreInCasella(box, tasto, CifreCasella(indice) == 2);
                return true;
            }
            if (entra != tasto || t.size() > 1) {
                box->insert(QString(entra));
                return true;
            }
            return false;
        }
        return false;
    }
    if (e->type() == QEvent::FocusOut && o == ui.cboVino) {
        const auto ragione = static_cast<QFocusEvent*>(e)->reason();
        // Opening the drop-down list is no exit; the focus going to a
        // control of another window (a box, another working window) is.
        if (ragione != Qt::PopupFocusReason) {
            QWidget* nuovo = QApplication::focusWidget();
            const bool altra = ragione == Qt::ActiveWindowFocusReason
                               || (nuovo && nuovo != m_w && !m_w->isAncestorOf(nuovo));
            m_w->cboVino_LostFocus(altra);
        }
    }
    return false;
}

// ---------------------------------------------------------------- set-up

void Ricette::collegaSchede()
{
    auto* filtro = new FiltroSchede(this);
    m_filtri << filtro;
    connect(m_ui->SSTab1, &QTabWidget::currentChanged, this, [this](int scheda) {
        const int lasciata = m_schedaCorrente;
        m_schedaCorrente = scheda;
        SSTab1_Click(lasciata);
    });
    m_ui->SSTab1->tabBar()->installEventFilter(filtro);
    for (widgets::CodedCombo* c : {m_ui->cboCategoria, m_ui->cboPortata, m_ui->cboStagione, m_ui->cboRegione})
        c->installEventFilter(filtro);
    for (int i = 1; i <= 2; ++i)
        optBase(i)->installEventFilter(filtro);
    for (int i = 1; i <= 3; ++i)
        optDifficolta(i)->installEventFilter(filtro);
    for (int i = 0; i < NumeroTxt1; ++i)
        txt1(i)->installEventFilter(filtro);
    // The figures of the header: number boxes named by the caption beside
    // them, each under its rule; the final weight is none or at least a
    // gram where the cook types it (a 0 an older version or a package
    // stored is read as none, and written back as read).
    for (int i = 2; i < NumeroTxt1; ++i)
        CasellaNumero::installa(txt1(i), *RegolaTxt1(i), [this, i] { return DidascaliaTxt1(i); });
    m_ui->cboVino->installEventFilter(filtro);
    if (m_ui->cboVino->lineEdit())
        m_ui->cboVino->lineEdit()->installEventFilter(filtro);

    connect(m_ui->cboPortata, &widgets::CodedCombo::Click, this, &Ricette::cboPortata_Click);
    connect(m_ui->cboVino, &QComboBox::editTextChanged, this, [this] { m_ricaricaVini = true; });
    connect(m_ui->cboVino, &widgets::CodedCombo::DropDown, this, &Ricette::cboVino_DropDown);

    // The method and the notes keep the caret where it is on entry; Enter
    // there starts a new line.
    for (QPlainTextEdit* t : {m_ui->txtE, m_ui->txtN})
        MeccanicaInput::escludiSelezione(t);

    for (int i = 0; i < NumeroTxtPr; ++i) {
        if (auto* l = findChild<QLabel*>(QStringLiteral("imgLingua_%1").arg(i))) {
            l->setToolTip(l->text());
            l->setPixmap(Bandiera(i, QSize(24, 16)));
        }
    }
    cboPortata_Click();
}

// ---------------------------------------------------------------- tabs

QWidget* Ricette::ControlloFuocoScheda(int scheda) const
{
    switch (scheda) {
    case 0: return m_ui->cboCategoria;
    case 1: return m_ui->cboIng;
    case 2: return m_ui->txtE;
    case 3: return m_ui->File1->isEnabled() ? static_cast<QWidget*>(m_ui->File1) : SSCommand1(1);
    case 4: return m_ui->txtN;
    case 5: return m_ui->TxtIRip;
    case 6: return txt1(Chef);
    default: return nullptr;
    }
}

void Ricette::SSTab1_Click(int lasciata)
{
    const int t = m_ui->SSTab1->currentIndex();
    Passo([this] { m_ui->SSTab1->setTabText(0, TestoMessaggio(319)); });
    const bool ricetta = !m_modalitaRicetta.isEmpty();
    auto fuoco = [this, t] {
        QWidget* c = ControlloFuocoScheda(t);
        if (c && c->isEnabled() && c->isVisible())
            c->setFocus(Qt::TabFocusReason);
        FuocoNellaPagina(m_ui->SSTab1);
    };
    if (ricetta) {
        // Only the frame of the tab shown is live: Tab reaches no control
        // of another tab.
        for (int i = 0; i <= 7; ++i)
            if (QFrame* f = Frame1(i))
                f->setEnabled(i == t);
        Passo(fuoco);
        if (t == 5)
            Passo([this] { CaricaGridIngPerc(); });
    }
    Passo([&] {
        if (QFrame* f = Frame1(lasciata))
            f->setEnabled(false);
        if (QFrame* f = Frame1(t))
            f->setEnabled(true);
    });
    if (ricetta)
        Passo(fuoco);
}

// ---------------------------------------------------------------- classification

// A base recipe alone chooses a kind; a recipe of another course never keeps
// one.
void Ricette::cboPortata_Click()
{
    const bool base = m_ui->cboPortata->SelectedCode() == PortataBase;
    m_ui->frmBase->setEnabled(base);
    const QColor colore = base ? kCiano : kGrigio;
    Sfondo(m_ui->frmBase, colore);
    for (int i = 1; i <= 2; ++i) {
        Sfondo(optBase(i), colore);
        MeccanicaInput::impostaColoreNormale(optBase(i), colore);
        if (!base)
            TogliScelta(optBase(i));
    }
}

// ---------------------------------------------------------------- wine

void Ricette::cboVino_DropDown()
{
    if (!m_ricaricaVini)
        return;
    widgets::CodedCombo* c = m_ui->cboVino;
    const QString s = c->currentText().trimmed();
    const QSignalBlocker fermo(c);
    c->Clear();
    c->setEditText(s);
    if (s.isEmpty())
        return;
    struct Clessidra {
        Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Clessidra() { QApplication::restoreOverrideCursor(); }
    } clessidra;
    // One character: the wines that begin with it; more: those that contain
    // the text. The text is a bound value and its wildcards match themselves.
    const QString modello = s.size() == 1 ? TestoLike(s) + QLatin1Char('*')
                                          : QLatin1Char('*') + TestoLike(s) + QLatin1Char('*');
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Descrizione LIKE ? "
                       "AND Id_Tipo = '130' AND Id_SottoTipo = '010' ORDER BY Descrizione"),
        {modello}, dao::dbOpenSnapshot);
    QList<std::pair<qint64, QString>> vini;
    for (; !rs.Eof(); rs.MoveNext())
        vini.append({rs.Fields(0).Value().toLongLong(), ValoreCampo(rs.Fields(1))});
    rs.Close();
    AggiungiProdotti(c, vini);
    c->setEditText(s);
    m_ricaricaVini = false;
}

void Ricette::cboVino_LostFocus(bool altraFinestra)
{
    m_ricaricaVini = true;
    widgets::CodedCombo* c = m_ui->cboVino;
    // The focus went to another window: the wine stays as it was.
    if (altraFinestra || c->Locked())
        return;
    m_ui->lblVino->clear();
    const QString s = c->currentText().trimmed();
    if (!s.isEmpty()) {
        // Any product's description is accepted, or the entry picked from
        // the list; none is refused, and one shared by several products is
        // refused naming them apart.
        int righe = 0;
        QString id, descrizione;
        std::optional<QString> ambiguo;
        Passo([&] {
            qint64 nominato = 0;
            try {
                nominato = ProdottoNominato(c);
            } catch (const NomeAmbiguo& a) {
                ambiguo = a.testoBox();
            }
            if (nominato == 0)
                return;
            dao::Recordset rs = G().DB.OpenRecordset(
                QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Id_Prodotto = ?"), {nominato},
                dao::dbOpenSnapshot);
            for (; !rs.Eof() && righe < 2; rs.MoveNext(), ++righe) {
                id = ValoreCampo(rs.Fields(0));
                descrizione = ValoreCampo(rs.Fields(1));
            }
            rs.Close();
        });
        if (ambiguo) {
            MostraBox(*ambiguo, 48);
            Passo([c] { c->setFocus(); });
            return;
        }
        if (righe != 1) {
            Messaggio(QStringLiteral("006"));
            Passo([c] { c->setFocus(); });
            return;
        }
        Passo([&] {
            const bool caricati = G().DatiCaricati;
            G().DatiCaricati = false;
            const QSignalBlocker fermo(c);
            c->Clear();
            c->AddItem(descrizione);
            c->setListIndex(0);
            c->setEditText(descrizione);
            G().DatiCaricati = caricati;
            m_ui->lblVino->setText(id);
        });
    }
    // The box keeps its text and an empty list.
    Passo([c] {
        const QString testo = c->currentText();
        const QSignalBlocker fermo(c);
        c->Clear();
        c->setEditText(testo);
    });
}
