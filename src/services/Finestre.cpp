#include "services/Finestre.h"
#include "services/RicaricaSilenziosa.h"
#include "services/Rotella.h"
#include "services/Stile.h"

#include "platform/dao/dao.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Colori.h"
#include "services/Funzioni.h"
#include "services/TestiRicerca.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QGuiApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// ---------------------------------------------------------------- registry

RegistroFinestre& Finestre()
{
    static RegistroFinestre registro;
    return registro;
}

void RegistroFinestre::pulisci() const
{
    m_voci.removeIf([](const Voce& v) { return v.finestra.isNull(); });
}

void RegistroFinestre::registra(const QString& nome, QWidget* finestra, const QString& chiave,
                                QHash<QString, Procedura> procedure, bool lavoro)
{
    if (!finestra)
        return;
    pulisci();
    QHash<QString, Procedura> perNome;
    for (auto it = procedure.begin(); it != procedure.end(); ++it)
        perNome.insert(it.key().toUpper(), it.value());
    for (Voce& v : m_voci) {
        if (v.finestra == finestra) {
            v.nome = nome;
            v.chiave = chiave;
            v.lavoro = lavoro;
            for (auto it = perNome.begin(); it != perNome.end(); ++it)
                v.procedure.insert(it.key(), it.value());
            return;
        }
    }
    Voce v;
    v.nome = nome;
    v.chiave = chiave;
    v.finestra = finestra;
    v.lavoro = lavoro;
    v.procedure = perNome;
    m_voci.append(v);
}

void RegistroFinestre::rimuovi(QWidget* finestra)
{
    m_voci.removeIf([finestra](const Voce& v) { return v.finestra.isNull() || v.finestra == finestra; });
}

void RegistroFinestre::aggiungiProcedura(QWidget* finestra, const QString& nome, Procedura p)
{
    for (Voce& v : m_voci)
        if (v.finestra == finestra) {
            v.procedure.insert(nome.toUpper(), std::move(p));
            return;
        }
}

QList<RegistroFinestre::Voce> RegistroFinestre::voci() const
{
    pulisci();
    return m_voci;
}

int RegistroFinestre::conta() const
{
    pulisci();
    return int(m_voci.size());
}

QWidget* RegistroFinestre::finestra(const QString& nome) const
{
    pulisci();
    for (auto it = m_voci.crbegin(); it != m_voci.crend(); ++it)
        if (it->nome.compare(nome, Qt::CaseInsensitive) == 0)
            return it->finestra.data();
    return nullptr;
}

QWidget* RegistroFinestre::perChiave(const QString& chiave) const
{
    if (chiave.isEmpty())
        return nullptr;
    pulisci();
    for (auto it = m_voci.crbegin(); it != m_voci.crend(); ++it)
        if (it->chiave.compare(chiave, Qt::CaseInsensitive) == 0)
            return it->finestra.data();
    return nullptr;
}

const RegistroFinestre::Voce* RegistroFinestre::voce(const QWidget* finestra) const
{
    pulisci();
    for (const Voce& v : m_voci)
        if (v.finestra == finestra)
            return &v;
    return nullptr;
}

bool RegistroFinestre::haProcedura(const QWidget* finestra, const QString& procedura) const
{
    const Voce* v = voce(finestra);
    return v && v->procedure.contains(procedura.toUpper());
}

bool RegistroFinestre::haProcedura(const QString& nome, const QString& procedura) const
{
    return haProcedura(finestra(nome), procedura);
}

bool RegistroFinestre::chiama(QWidget* finestra, const QString& procedura,
                              const QVariantList& argomenti, QVariant* risultato) const
{
    const Voce* v = voce(finestra);
    if (!v)
        return false;
    auto it = v->procedure.constFind(procedura.toUpper());
    if (it == v->procedure.constEnd() || !it.value())
        return false;
    // a copy: the procedure may register or close windows
    Procedura p = it.value();
    QVariant r = p(argomenti);
    if (risultato)
        *risultato = r;
    return true;
}

bool RegistroFinestre::chiama(const QString& nome, const QString& procedura,
                              const QVariantList& argomenti, QVariant* risultato) const
{
    return chiama(finestra(nome), procedura, argomenti, risultato);
}

bool RegistroFinestre::chiamaPerChiave(const QString& chiave, const QString& procedura,
                                       const QVariantList& argomenti, QVariant* risultato) const
{
    return chiama(perChiave(chiave), procedura, argomenti, risultato);
}

void RegistroFinestre::svuota()
{
    m_voci.clear();
}

// ---------------------------------------------------------------- FinestraLavoro

FinestraLavoro::FinestraLavoro(const QString& nome, const QString& chiave, QWidget* parent,
                               RegistroFinestre* registro)
    : QWidget(parent), m_nome(nome), m_chiave(chiave), m_registro(registro ? registro : &Finestre())
{
    setObjectName(nome);
    // Disabled captions and boxes read as clearly as a cook needs.
    TestoDisabilitatoLeggibile(this);
    m_registro->registra(nome, this, chiave, {}, true);
    // Drop-down lists and number boxes take the wheel only with the focus.
    InstallaRegolaRotella();
    // Disabled buttons drawn as plainly off.
    InstallaStileApplicazione();
}

FinestraLavoro::~FinestraLavoro()
{
    m_registro->rimuovi(this);
}

void FinestraLavoro::registraProcedura(const QString& nome, Procedura p)
{
    m_registro->aggiungiProcedura(this, nome, std::move(p));
}

void FinestraLavoro::installaMeccanicaInput()
{
    MeccanicaInput::installa(this);
}

void FinestraLavoro::fuocoIniziale(QWidget* controllo)
{
    m_primoFuoco = controllo;
    if (controllo)
        controllo->setFocus(Qt::OtherFocusReason);
}

void FinestraLavoro::segnaAttivazione(bool attiva)
{
    if (attiva == m_attiva)
        return;
    m_attiva = attiva;
    if (attiva) {
        if (!m_chiave.isEmpty())
            G().FormAttivo = m_chiave;
        emit attivata();
        // A working window of the frame made active with the focus outside
        // it (opened from a menu or the toolbar, whose button kept it): the
        // first control takes it, so that the keys a cook types reach the
        // window.
        // The control the window named as its first (fuocoIniziale) takes
        // it instead (the covers sheet's first cell, not the month list
        // before it).
        QTimer::singleShot(0, this, [this] {
            QWidget* f = QApplication::focusWidget();
            QWidget* primo = m_primoFuoco;
            m_primoFuoco = nullptr;
            if (!m_attiva || !m_cornice || !isVisible())
                return;
            if (primo && isAncestorOf(primo) && primo->isEnabled() && primo->isVisible()
                && primo->focusPolicy() != Qt::NoFocus && (!f || f->window() == window())) {
                // (the frame may have given the first control the focus)
                if (f != primo)
                    primo->setFocus(Qt::OtherFocusReason);
                return;
            }
            if (f && (f == this || isAncestorOf(f) || f->window() != window()))
                return;
            shell::spostaFuoco(this, true);
        });
    } else {
        emit disattivata();
    }
}

bool FinestraLavoro::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
    case QEvent::Show: {
        // An MDI child is activated through its frame.
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && sub != m_cornice) {
            if (m_cornice)
                disconnect(m_cornice, nullptr, this, nullptr);
            m_cornice = sub;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates, Qt::WindowStates now) {
                        segnaAttivazione(now.testFlag(Qt::WindowActive));
                    });
            if (sub->isActiveWindow() && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
                segnaAttivazione(true);
        }
        break;
    }
    case QEvent::WindowActivate:
        if (!m_cornice)
            segnaAttivazione(true);
        break;
    case QEvent::WindowDeactivate:
        if (!m_cornice)
            segnaAttivazione(false);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------- RegistraFinestra

RegistraFinestra::RegistraFinestra(QWidget* finestra, const QString& nome, const QString& chiave,
                                   RegistroFinestre* registro, bool lavoro)
    : m_finestra(finestra), m_registro(registro ? registro : &Finestre())
{
    m_registro->registra(nome, finestra, chiave, {}, lavoro);
}

RegistraFinestra::~RegistraFinestra()
{
    if (m_finestra)
        m_registro->rimuovi(m_finestra);
}

// ---------------------------------------------------------------- AggiornaFinestre

namespace {

// A window in an MDI frame counts as shown while its frame is shown, also
// minimised.
bool mostrata(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
        return sub->isVisible();
    return w->isVisible();
}

template <class T>
T* controllo(QWidget* finestra, const char* nome)
{
    return finestra->findChild<T*>(QLatin1String(nome));
}

} // namespace

void AggiornaFinestre(const QString& idProdotto, bool ritraduci, RegistroFinestre& registro)
{
    const QList<RegistroFinestre::Voce> voci = registro.voci();   // the count once, before the loop
    std::unique_ptr<ClsMultilingua> traduttore;
    // A refresh is no edit: what a window reloads or recomputes after a save
    // elsewhere is written as a load writes it, so a window without pending
    // edits stays without (Applica off, nothing for the exit to save) and
    // one with them keeps them. Held for each window, whatever the one
    // before left, and given back at the end.
    struct Caricamento {
        bool prima = G().DatiCaricati;
        ~Caricamento() { G().DatiCaricati = prima; }
    } caricamento;

    for (const RegistroFinestre::Voce& v : voci) {
        QWidget* w = v.finestra.data();
        if (!w)
            continue;
        G().DatiCaricati = false;
        if (ritraduci) {
            Passo([&] {
                if (!traduttore)
                    traduttore = std::make_unique<ClsMultilingua>();
                traduttore->CambiaLingua(w);
            });
        }
        const QString nome = v.nome.toUpper();
        if (nome == QLatin1String("RICETTE")) {
            Passo([&] { registro.chiama(w, proc::Aggiorna); });
        } else if (nome == QLatin1String("MENU")) {
            Passo([&] {
                auto* lista = controllo<QListWidget>(w, "lstRicette");
                if (!lista || lista->count() < 1)
                    return;
                int indice = lista->currentRow();
                registro.chiama(w, proc::CaricaLista, {proc::Silenziosa});
                if (indice >= lista->count())
                    return;   // the reloaded list is shorter: nothing to select again
                lista->setCurrentRow(indice);
                if (indice != -1)
                    lista->item(indice)->setSelected(true);
                else
                    lista->clearSelection();
            });
            Passo([&] { registro.chiama(w, proc::Calcoli); });
        } else if (nome == QLatin1String("PREVENTIVI")) {
            Passo([&] {
                auto* lista = controllo<QWidget>(w, "ListView1");
                auto* etichetta = controllo<QLabel>(w, "lblMenu");
                if (!lista || !lista->isEnabled() || !etichetta)
                    return;
                registro.chiama(w, proc::CaricaLista, {etichetta->text()});
                registro.chiama(w, proc::Calcoli);
            });
        } else if (nome == QLatin1String("SPESAMENU")) {
            Passo([&] {
                auto* lista = controllo<QWidget>(w, "ListView1");
                auto* albero = controllo<widgets::KeyedTree>(w, "TreeView1");
                if (!lista || !lista->isEnabled() || !albero)
                    return;
                widgets::TreeNode nodo = albero->SelectedItem();
                if (!nodo)
                    return;
                registro.chiama(w, proc::CaricaLista, {nodo.Tag()});
            });
        } else if (nome == QLatin1String("RICERCA")) {
            Passo([&] {
                if (mostrata(w))
                    registro.chiama(w, proc::CaricaLista, {proc::Silenziosa});
            });
        } else if (nome == QLatin1String("PRODOTTI")) {
            Passo([&] {
                if (mostrata(w))
                    registro.chiama(w, proc::Aggiorna, {idProdotto});
            });
        }
    }
}

// ---------------------------------------------------------------- FormAperta, FinestreChiuse

bool FormAperta(const QString& nome, QWidget** finestra, const RegistroFinestre& registro)
{
    QWidget* w = registro.finestra(nome);
    if (!w)
        return false;
    if (finestra)
        *finestra = w;
    return true;
}

bool FinestreChiuse(const RegistroFinestre& registro)
{
    // Only the working windows the user sees hold the archive busy; hidden
    // helpers (the context menus, the manuals' owner) do not count, and the
    // search window may stay open.
    int aperte = 0;
    for (const RegistroFinestre::Voce& v : registro.voci()) {
        if (!v.lavoro || !mostrata(v.finestra.data()))
            continue;
        if (v.nome == QLatin1String("Ricerca"))
            continue;
        ++aperte;
    }
    if (aperte == 0)
        return true;
    Messaggio(QStringLiteral("44"));
    return false;
}

// ---------------------------------------------------------------- database lookups

void LeggiUtente()
{
    Protetto(QStringLiteral("#053"), [] {
        RecordImpostazioni& imp = G().Impostazioni;
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Utente"), dao::dbOpenTable);
        // Each column into its setting, in this order; no row empties them all.
        const std::pair<const char*, QString RecordImpostazioni::*> campi[] = {
            {"RagioneSociale", &RecordImpostazioni::RagioneSociale}, {"CognomeNome", &RecordImpostazioni::CognomeNome},
            {"Indirizzo", &RecordImpostazioni::Indirizzo},           {"Cap", &RecordImpostazioni::Cap},
            {"Localita", &RecordImpostazioni::Localita},             {"Provincia", &RecordImpostazioni::Provincia}};
        for (const auto& [colonna, campo] : campi)
            imp.*campo = rs.Eof() ? QString() : ValoreCampo(rs.Fields(QLatin1String(colonna)));
        rs.Close();
    });
}

QString LeggiDescrizione(const QString& tipo, const QString& id)
{
    const QString chiave = id.trimmed();
    if (chiave.isEmpty())
        return QString();
    QString sql;
    if (tipo == QLatin1String("P"))
        sql = QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?");
    else if (tipo == QLatin1String("R"))
        sql = QStringLiteral("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?");
    else if (tipo == QLatin1String("M"))
        sql = QStringLiteral("SELECT Descrizione FROM Menu WHERE Id_Menu = ?");
    else
        throw std::invalid_argument("LeggiDescrizione: unknown kind");
    // The id is bound as a number, never spliced into the statement: a text
    // that is no number finds no row.
    bool ok = false;
    const qlonglong numero = chiave.toLongLong(&ok);
    if (!ok)
        return QString();
    dao::Recordset rs = G().DB.OpenRecordset(sql, {numero}, dao::dbOpenSnapshot);
    QString risultato;
    if (!rs.Eof())
        risultato = ValoreCampo(rs.Fields(QStringLiteral("Descrizione")));
    rs.Close();
    return risultato;
}

// The text as a LIKE pattern that matches only itself: the characters Jet's
// LIKE reads as wildcards or as the start of a class go inside a class.
static QString letteraleLike(const QString& testo)
{
    QString out;
    out.reserve(testo.size() + 8);
    for (QChar c : testo) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

namespace {

// The copy name for a base text, numbered after the names in use.
QString nomeCopiaDa(const QString& base, const QString& tabella, const QString& colonna)
{
    const QString sql = QStringLiteral("SELECT %1 AS CC FROM %2 WHERE %1 LIKE '%3*' ORDER BY %1 DESC")
                            .arg(colonna, tabella, ApiciSql(letteraleLike(base)));

    bool trovato = false;
    double massimo = 0;
    const QString cerca = base + QStringLiteral(" (");
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        trovato = true;
        const QString c = ValoreCampo(rs.Fields(QStringLiteral("CC")));
        const int p = int(c.indexOf(cerca));                  // with case
        if (p >= 0) {
            const int q = int(c.indexOf(QLatin1Char(')'), p));
            if (q >= 0) {
                // the characters after the base and " (", as many as from the
                // base's start to just before ")"
                const QString t = c.mid(p + base.size() + 2, q - p - 1);
                const double v = vb::Val(t);
                if (v > massimo)
                    massimo = std::nearbyint(v);                // half to even
            }
        }
        rs.MoveNext();
    }
    rs.Close();

    QString risultato = base;
    if (trovato)
        risultato = base + QStringLiteral(" (2)");
    if (massimo >= 1 && massimo < 9.0e15)
        risultato = base + QStringLiteral(" (%1)").arg(qint64(massimo) + 1);
    return risultato;
}

} // namespace

QString NomeCopia(const QString& tipo, const QString& descrizione)
{
    QString tabella, colonna = QStringLiteral("Descrizione");
    if (tipo == QLatin1String("P"))
        tabella = QStringLiteral("Prodotti");
    else if (tipo == QLatin1String("R"))
        tabella = QStringLiteral("Ricette");
    else if (tipo == QLatin1String("M"))
        tabella = QStringLiteral("Menu");
    else if (tipo == QLatin1String("V"))
        tabella = QStringLiteral("Preventivi");
    else if (tipo == QLatin1String("F"))
        tabella = QStringLiteral("Fornitori");
    else if (tipo == QLatin1String("B")) {
        tabella = QStringLiteral("Rubrica");
        colonna = QStringLiteral("Cognome");
    } else {
        throw std::invalid_argument("NomeCopia: unknown kind");
    }
    // The name must fit its column: the description is shortened until
    // "Copia di " + description + its number does, so a copy of a long name
    // is stored (and numbered) rather than refused.
    int larghezza = 0;
    try {
        const dao::TableDef def = G().DB.TableDefs(tabella);
        if (const dao::FieldDef* campo = def.field(colonna))
            larghezza = campo->size;
    } catch (const dao::DaoError&) {
        larghezza = 0;
    }
    const QString prefisso = QStringLiteral("Copia di ");
    QString testo = descrizione;
    QString nome = nomeCopiaDa(prefisso + testo, tabella, colonna);
    // The description loses whole characters only: a name ending in an
    // emoji keeps it or drops it, never half of it.
    while (larghezza > 0 && nome.size() > larghezza && !testo.isEmpty()) {
        testo = TagliaCaratteri(testo, testo.size() - std::min<qsizetype>(testo.size(), nome.size() - larghezza));
        nome = nomeCopiaDa(prefisso + testo, tabella, colonna);
    }
    if (larghezza > 0 && nome.size() > larghezza)
        nome = TagliaCaratteri(nome, larghezza);
    return nome;
}

void AttivaFinestra(QWidget* finestra)
{
    if (!finestra)
        return;
    QMdiSubWindow* cornice = nullptr;
    for (QWidget* w = finestra->parentWidget(); w && !cornice; w = w->parentWidget())
        cornice = qobject_cast<QMdiSubWindow*>(w);
    if (cornice && cornice->mdiArea()) {
        if (cornice->isMinimized())
            cornice->showNormal();
        cornice->mdiArea()->setActiveSubWindow(cornice);
        cornice->raise();
    } else {
        finestra->raise();
        finestra->activateWindow();
    }
    QWidget* attuale = QApplication::focusWidget();
    if (attuale && (attuale == finestra || finestra->isAncestorOf(attuale)))
        return;
    QWidget* ultimo = finestra->focusWidget();
    if (ultimo && ultimo->isEnabled() && ultimo->isVisible() && ultimo->focusPolicy() != Qt::NoFocus) {
        ultimo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The first control of the window that takes the focus.
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain()) {
        if (finestra->isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    finestra->setFocus(Qt::OtherFocusReason);
}

QRect GeometriaMemorizzata(const PosizioneFinestra& p, const QRect& area)
{
    if (p.Width <= 0 || p.Height <= 0 || area.isEmpty())
        return QRect();
    const QRect r(p.Left / TwipsPerPixel, p.Top / TwipsPerPixel, p.Width / TwipsPerPixel, p.Height / TwipsPerPixel);
    // Larger than twice the area and every screen: no window the program
    // ever stored.
    QSize massimo = area.size();
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        massimo = massimo.expandedTo(schermo->virtualSize());
    if (r.width() > 2 * massimo.width() || r.height() > 2 * massimo.height())
        return QRect();
    // The title bar in reach: its top inside the area, a piece of it wide
    // enough to take with the mouse.
    constexpr int kPresa = 40;
    constexpr int kTitolo = 20;
    if (r.top() < area.top() || r.top() > area.bottom() - kTitolo)
        return QRect();
    if (r.right() < area.left() + kPresa || r.left() > area.right() - kPresa)
        return QRect();
    return r;
}

QRect CorniceDentro(const QRect& cornice, const QRect& area)
{
    if (area.isEmpty() || cornice.isEmpty())
        return cornice;
    QRect r(cornice.topLeft(), cornice.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

QRect AreaLavoro(const QWidget* cornice)
{
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(cornice)) {
        if (const QMdiArea* area = sub->mdiArea()) {
            const QSize spazio = area->viewport()->size();
            if (spazio.width() >= 200 && spazio.height() >= 150)
                return QRect(QPoint(0, 0), spazio);
        }
    }
    const QScreen* schermo = cornice && cornice->screen() ? cornice->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return QRect();
    if (cornice && cornice->parentWidget())
        return QRect(QPoint(0, 0), schermo->availableSize());
    return schermo->availableGeometry();
}
