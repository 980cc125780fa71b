// The commands of the main window's menu items: opening the working windows
// and dialogs, New / Copy / Delete / Search on the active window, exit,
// utilities, maintenance and help.

#include "shell/Main.h"

#include "shell/AlberoMenu.h"
#include "shell/Comandi.h"
#include "shell/Informazioni.h"
#include "shell/LettureFinestre.h"
#include "shell/MessaggiManutenzione.h"
#include "shell/SottoFinestra.h"
#include "shell/Strumenti.h"
#include "shell/VociFinestre.h"

#include "platform/shell/Shell.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "services/SupportoRimovibile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <initializer_list>

namespace {

// Resets a flag when the scope ends, also through an exception.
struct Ripristina {
    bool& flag;
    bool valore;
    ~Ripristina() { flag = valore; }
};

// The keys whose windows New, Copy and Delete may load on first use.
const QStringList kChiaviNuovo = {"PRODOTTI", "RICETTE", "MENU", "PREVENTIVI", "RUBRICA",
                                  "FORNITORI", "GESTIONEMAGAZZINO", "RETTIFICHE"};
const QStringList kChiaviCopia = {"PRODOTTI", "RICETTE", "MENU", "PREVENTIVI", "RUBRICA", "FORNITORI"};
const QStringList kChiaviElimina = {"PRODOTTI", "RICETTE", "GESTIONEMAGAZZINO", "MENU", "PREVENTIVI",
                                    "RUBRICA", "SCHEDACOP", "SCHEDAGARA", "FORNITORI"};

// The order in which the exit command saves: the editors first, as the user
// knows them, then every other window with pending edits in load order.
const QStringList kOrdineSalvataggio = {"Prodotti", "Ricette", "Menu", "Preventivi", "Rubrica",
                                        "SchedaGara", "SchedaCoperti"};

} // namespace

// ---------------------------------------------------------------- command table

void Main::registraComandiInterni()
{
    auto sempre = [] { return true; };
    auto interno = [this](const QString& nome, std::function<void()> f,
                          std::function<bool()> disponibile) {
        m_interni.insert(nome, {std::move(f), std::move(disponibile)});
    };
    interno("Menu_01_01", [this] { Menu_01_01_Click(); }, sempre);
    interno("Menu_07_01", [this] { Menu_07_01_Click(); }, sempre);
    interno("Menu_07_03", [this] { Menu_07_03_Click(); }, sempre);
    interno("Menu_07_04", [this] { Menu_07_04_Click(); },
            [] { return shell::Registro::istanza().finestra("Ricerca") != nullptr; });
    interno("Menu_01_09", [this] { Menu_01_09_Click(); }, sempre);
    interno("Menu_01_03", [this] { Menu_01_03_Click(); }, sempre);
    interno("Menu_01_07", [this] { Menu_01_07_Click(); },
            [] { return bool(shell::AgganciImpostazioni().Configurazione); });
    interno("Menu_01_10", [this] { Menu_01_10_Click(); },
            [] { return !shell::ProgrammaCalcolatrice().isEmpty(); });
    interno("Menu_01_12", [this] { Menu_01_12_Click(); },
            [] { return shell::Registro::istanza().finestra("VisualRicetta") != nullptr; });
    interno("Menu_07_05", [this] { Menu_07_05_Click(); }, sempre);
    interno("Menu_05_01", [this] { Menu_05_01_Click(); }, sempre);
    interno("Menu_05_03", [this] { Menu_05_03_Click(); }, sempre);
    interno("Menu_05_02", [this] { Menu_05_02_Click(); }, sempre);
    interno("Menu_08_01_01", [this] { Menu_08_01_01_Click(); }, sempre);
    interno("Menu_08_01_03", [this] { Menu_08_01_03_Click(); }, sempre);
    interno("Menu_08_03_01", [this] { Menu_08_03_01_Click(); },
            [] { return bool(shell::AgganciImpostazioni().SalvaSuDischetto); });
    interno("Menu_08_03_03", [this] { Menu_08_03_03_Click(); },
            [] { return bool(shell::AgganciImpostazioni().RipristinaDaDischetto); });
    interno("Menu_08_03_07", [this] { Menu_08_03_07_Click(); },
            [] { return bool(shell::AgganciImpostazioni().CopiaAltroBackup); });
    interno("Menu_08_03_08", [this] { Menu_08_03_08_Click(); },
            [] { return bool(shell::AgganciImpostazioni().RipristinaAltroBackup); });
    interno("Menu_08_10_01", [this] { Menu_08_10_01_Click(); },
            [] { return bool(shell::AgganciImpostazioni().CreaZipPosta); });

    // Items that show a working window.
    for (const auto& f : shell::VociFinestre())
        m_finestraVoce.insert(QLatin1String(f.first), QLatin1String(f.second));

    // Items that show a modal dialog.
    m_dialogoVoce.insert("Menu_02_05", "AggiornaPrezzo");
    m_dialogoVoce.insert("Menu_09_09", "AzzeramentoGiacenzaMov");
    m_dialogoVoce.insert("Menu_09_10", "AggiornaGiacenze");
}

QString Main::finestraDellaVoce(const QString& nome) const
{
    return m_finestraVoce.value(nome);
}

QString Main::dialogoDellaVoce(const QString& nome) const
{
    return m_dialogoVoce.value(nome);
}

bool Main::ComandoDisponibile(const QString& nome) const
{
    const shell::Registro& r = shell::Registro::istanza();
    if (r.comando(nome))
        return r.comandoDisponibile(nome);
    if (auto it = m_interni.constFind(nome); it != m_interni.cend())
        return it->disponibile();
    if (const QString f = finestraDellaVoce(nome); !f.isEmpty())
        return r.finestra(f) != nullptr;
    if (const QString d = dialogoDellaVoce(nome); !d.isEmpty())
        return bool(r.dialogo(d));
    return false;
}

bool Main::EseguiVoce(const QString& nome)
{
    // An explanation of an item that is not there goes at the next command.
    spiegaVoce(QString());
    const shell::Registro& r = shell::Registro::istanza();
    if (shell::Comando c = r.comando(nome)) {
        c();
        return true;
    }
    if (auto it = m_interni.constFind(nome); it != m_interni.cend()) {
        if (!it->disponibile())
            return false;
        const auto esegui = it->esegui;   // the table may change while it runs
        esegui();
        return true;
    }
    if (const QString f = finestraDellaVoce(nome); !f.isEmpty())
        return ApriFinestra(f) != nullptr;
    if (const QString d = dialogoDellaVoce(nome); !d.isEmpty()) {
        if (ApriDialogo(d) == -1)
            return false;
        // The main window comes back to the front.
        raise();
        activateWindow();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- windows

QMdiSubWindow* Main::sottoFinestra(QWidget* w) const
{
    for (QMdiSubWindow* s : m_area->subWindowList())
        if (s->widget() == w)
            return s;
    return nullptr;
}

QWidget* Main::finestraAttivaMdi() const
{
    QMdiSubWindow* s = m_area->activeSubWindow();
    return s ? s->widget() : nullptr;
}

QWidget* Main::creaFinestra(const QString& nome)
{
    const shell::FabbricaFinestra* f = shell::Registro::istanza().finestra(nome);
    if (!f || !f->crea)
        return nullptr;
    QWidget* w = f->crea();
    if (!w)
        return nullptr;
    auto* sub = new SottoFinestra(f->sezione);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(w);
    sub->setWindowTitle(w->windowTitle());
    sub->setWindowIcon(w->windowIcon().isNull() ? windowIcon() : w->windowIcon());
    m_area->addSubWindow(sub);
    // A window that closes itself takes its frame along.
    // The frame is the connection's context, and its destructor ends it:
    // a frame being destroyed is never reached from here.
    connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
    connect(w, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    sub->ripristina();
    switch (sub->statoMemorizzato()) {
    case 2: sub->showMaximized(); break;
    case 1: sub->showMinimized(); break;
    default:
        sub->show();
        if (!sub->posizioneMemorizzata())
            sub->dimensioneIniziale();
        break;
    }
    return w;
}

QWidget* Main::ApriFinestra(const QString& nome)
{
    QWidget* w = nullptr;
    if (!FormAperta(nome, &w) || !w) {
        w = creaFinestra(nome);
        if (!w)
            return nullptr;
    }
    if (QMdiSubWindow* s = sottoFinestra(w)) {
        if (s->isMinimized())
            s->showNormal();
        else
            s->show();
        m_area->setActiveSubWindow(s);
        s->raise();
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

QWidget* Main::FinestraPerChiave(const QString& chiave)
{
    if (QWidget* w = Finestre().perChiave(chiave))
        return w;
    const shell::FabbricaFinestra* f = shell::Registro::istanza().finestraPerChiave(chiave);
    return f ? creaFinestra(f->nome) : nullptr;
}

int Main::ApriDialogo(const QString& nome)
{
    const auto crea = shell::Registro::istanza().dialogo(nome);
    if (!crea)
        return -1;
    std::unique_ptr<QDialog> d(crea());
    if (!d)
        return -1;
    if (!d->parent())
        d->setParent(this, d->windowFlags() | Qt::Dialog);
    return d->exec();
}

// ---------------------------------------------------------------- New, Copy, Delete, Search

void Main::Menu_01_01_Click()
{
    // Run with failures ignored step by step: a step that fails leaves the
    // next ones to run.
    const QString k = G().FormAttivo.toUpper();
    QWidget* w = Finestre().perChiave(k);
    if (!w && kChiaviNuovo.contains(k))
        w = FinestraPerChiave(k);
    if (!w)
        return;
    try {
        Finestre().chiama(w, proc::Nuovo);
    } catch (...) {
    }
    try {
        if (k == QLatin1String("RICETTE") && G().Impostazioni.Wizard != 0)
            ApriDialogo(QStringLiteral("frmWizard"));
        else if (k == QLatin1String("MENU") && G().Impostazioni.WizardMenu != 0)
            ApriDialogo(QStringLiteral("frmWizardMenu"));
    } catch (...) {
    }
}

void Main::Menu_07_01_Click()
{
    const QString k = G().FormAttivo.toUpper();
    QWidget* w = Finestre().perChiave(k);
    if (!w && kChiaviCopia.contains(k))
        w = FinestraPerChiave(k);
    if (!w || !Finestre().haProcedura(w, proc::Copia))
        return;
    G().ModalitaCopia = true;
    Ripristina fine{G().ModalitaCopia, false};
    Finestre().chiama(w, proc::Copia);
}

void Main::Menu_07_03_Click()
{
    const QString k = G().FormAttivo.toUpper();
    QWidget* w = Finestre().perChiave(k);
    if (!w && kChiaviElimina.contains(k))
        w = FinestraPerChiave(k);
    if (!w)
        return;
    Finestre().chiama(w, proc::Elimina);
}

void Main::Menu_07_04_Click()
{
    // The results go to the menu editor's pick list when that editor is the
    // active, not minimised window and its pick list takes entries.
    bool perMenu = false;
    QWidget* menu = nullptr;
    if (FormAperta(QStringLiteral("Menu"), &menu) && menu) {
        QMdiSubWindow* s = sottoFinestra(menu);
        const bool attiva = finestraAttivaMdi() == menu;
        const bool minimizzata = s ? s->isMinimized() : menu->isMinimized();
        perMenu = attiva && !minimizzata && shell::ListaScelteAttiva(menu);
    }
    G().ChiamanteRicerca = perMenu ? QStringLiteral("Menu") : QStringLiteral("Main");

    QWidget* ricerca = nullptr;
    try {
        ricerca = ApriFinestra(QStringLiteral("Ricerca"));
    } catch (...) {
    }
    if (!ricerca)
        return;
    try {
        RegolaEsportaRicerca(ricerca);
        shell::FuocoRicerca(ricerca);
    } catch (...) {
    }
}

void Main::RegolaEsportaRicerca(QWidget* ricerca)
{
    switch (shell::SchedaRicerca(ricerca)) {
    case 0:
    case 2:
    case 3:
        ConfiguraTasti_Menu(8);
        break;
    case 1:
        ConfiguraTasti_Menu(shell::ChiaviRisultati(ricerca).isEmpty() ? 8 : 7);
        break;
    default:
        break;   // the other archives leave Export recipes as it is
    }
}

// ---------------------------------------------------------------- exit

void Main::Menu_01_09_Click()
{
    RegistroFinestre& reg = Finestre();

    // Every loaded window that can tell whether it holds unsaved edits is
    // asked, whichever archive it edits.
    struct InSospeso {
        QPointer<QWidget> finestra;
        QString nome;
    };
    QList<InSospeso> sospesi;
    for (const RegistroFinestre::Voce& v : reg.voci()) {
        if (!v.finestra || v.finestra == this)
            continue;
        bool modifiche = false;
        QVariant r;
        try {
            if (reg.chiama(v.finestra, proc::ModificheInSospeso, {}, &r) && r.toBool())
                modifiche = true;
            if (!modifiche && reg.chiama(v.finestra, proc::Changed, {}, &r) && r.toBool())
                modifiche = true;
        } catch (...) {
        }
        if (modifiche)
            sospesi.append({v.finestra, v.nome});
    }
    std::stable_sort(sospesi.begin(), sospesi.end(), [](const InSospeso& a, const InSospeso& b) {
        auto posizione = [](const QString& n) {
            for (int i = 0; i < kOrdineSalvataggio.size(); ++i)
                if (kOrdineSalvataggio[i].compare(n, Qt::CaseInsensitive) == 0)
                    return i;
            return int(kOrdineSalvataggio.size());
        };
        return posizione(a.nome) < posizione(b.nome);
    });

    if (!sospesi.isEmpty()) {
        const int risposta = Messaggio(QStringLiteral("023"), vbTrue);
        if (risposta == vbCancel)
            return;
        if (risposta == vbYes) {
            for (const InSospeso& s : sospesi) {
                if (!s.finestra)
                    continue;
                bool salvato = true;
                if (reg.haProcedura(s.finestra, proc::Applica)) {
                    QVariant r;
                    try {
                        reg.chiama(s.finestra, proc::Applica, {}, &r);
                        if (r.typeId() == QMetaType::Bool && !r.toBool())
                            salvato = false;
                    } catch (const std::exception& e) {
                        ErroreCritico(QString(), e);
                        salvato = false;
                    }
                    QVariant ancora;
                    if (salvato && s.finestra
                        && ((reg.chiama(s.finestra, proc::ModificheInSospeso, {}, &ancora) && ancora.toBool())
                            || (reg.chiama(s.finestra, proc::Changed, {}, &ancora) && ancora.toBool())))
                        salvato = false;
                } else {
                    // A window without a save of its own asks its own question
                    // when it closes.
                    QMdiSubWindow* sub = sottoFinestra(s.finestra);
                    if (sub)
                        sub->close();
                    else
                        s.finestra->close();
                    if (s.finestra && s.finestra->isVisible())
                        salvato = false;
                }
                // A save that failed or was refused stops the exit: the
                // program keeps running with the edits in place.
                if (!salvato)
                    return;
            }
        } else {
            for (const InSospeso& s : sospesi)
                if (s.finestra)
                    reg.chiama(s.finestra, proc::ImpostaChanged, {false});
        }
    } else {
        if (Messaggio(QStringLiteral("001"), vbTrue) == vbNo)
            return;
    }

    G().UscitaInCorso = true;
    if (close()) {
        // Only now that the main window has really gone.
        ChiudiArchivio();
    } else {
        G().UscitaInCorso = false;
    }
}

void Main::TerminaProgramma()
{
    m_terminato = true;
    G().UscitaInCorso = true;
    close();
    ChiudiArchivio();
    QCoreApplication::exit(1);
}

// ---------------------------------------------------------------- utilities

void Main::Menu_01_03_Click()
{
    QAction* voce = Voce(QStringLiteral("Menu_01_03"));
    const bool on = !voce->isChecked();
    voce->setChecked(on);
    if (QAction* t = VoceToolbar(QStringLiteral("Utilita"), QStringLiteral("NascoImpo"))) {
        t->setText(TestoMessaggio(on ? 385 : 386));
        t->setProperty("testoMessaggio", true);
    }
    G().Impostazioni.Nascondi = on ? -1 : 0;
    ScriviIni(QStringLiteral("PREFERENZE"), QStringLiteral("Nascondi"),
              on ? QStringLiteral("-1") : QStringLiteral("0"), FileIni());
    AggiornaFinestre(QString(), false);
}

void Main::Menu_01_07_Click()
{
    if (auto configura = shell::AgganciImpostazioni().Configurazione)
        configura();
}

void Main::Menu_01_10_Click()
{
    shell::ApriCalcolatrice();
}

void Main::Menu_01_12_Click()
{
    QAction* voce = Voce(QStringLiteral("Menu_01_12"));
    if (voce->isChecked()) {
        QWidget* w = nullptr;
        if (FormAperta(QStringLiteral("VisualRicetta"), &w) && w) {
            if (QMdiSubWindow* s = sottoFinestra(w))
                s->close();
            else
                w->close();
        }
    } else {
        ApriFinestra(QStringLiteral("VisualRicetta"));
    }
}

void Main::Menu_07_05_Click()
{
    QWidget* attiva = finestraAttivaMdi();
    QWidget* casella = attiva ? attiva->focusWidget() : nullptr;
    if (!casella || !attiva->isAncestorOf(casella))
        return;
    // a number box takes a pasted text by its own rule, as a typed one,
    // and names itself when it refuses it
    if (CasellaNumero* numero = CasellaNumero::di(casella)) {
        if (shell::appuntiHaTesto() && !numero->casella()->isReadOnly()) {
            numero->casella()->selectAll();
            numero->incolla(shell::testoAppunti());
        }
        return;
    }
    // a sheet whose cells take keys without an editor pastes into its
    // current cell by its own rule
    if (Finestre().haProcedura(attiva, QStringLiteral("IncollaCella")) && shell::appuntiHaTesto()) {
        QVariant preso;
        if (Finestre().chiama(attiva, QStringLiteral("IncollaCella"), {shell::testoAppunti()}, &preso) && preso.toBool())
            return;
    }
    shell::incollaInCasella(casella);
}

void Main::Menu_05_01_Click()
{
    shell::ApriManuale(G().PercorsoProgramma + QStringLiteral("Pradimor.pdf"));
}

void Main::Menu_05_03_Click()
{
    shell::ApriManuale(G().PercorsoProgramma + QStringLiteral("PradimorG.pdf"));
}

void Main::Menu_05_02_Click()
{
    Informazioni dialogo(this);
    dialogo.exec();
    raise();
}

// ---------------------------------------------------------------- maintenance

void Main::manutenzione(const std::function<bool()>& domande, const std::function<void()>& lavoro,
                        bool verifica)
{
    if (!FinestreChiuse())
        return;
    if (!domande())
        return;
    ChiudiArchivio();
    try {
        lavoro();
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
    }
    // The archive comes back whatever the work reported.
    try {
        ApriArchivio();
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#038"), e);
        TerminaProgramma();
        return;
    }
    if (verifica && !VerificaArchivio())
        TerminaProgramma();
}

namespace {
bool nonNo(const QString& codice)
{
    return Messaggio(codice, vbTrue) != vbNo;
}

// The questions of a backup or a restore, asked in turn: the first one
// declined ends the command with the words of what was not done (entry
// `nonFatto`), so that an answer given with Return, which takes the
// question's preselected No, is never taken for the work done.
bool DomandeOppureNonFatto(std::initializer_list<std::function<bool()>> domande, int nonFatto)
{
    for (const std::function<bool()>& domanda : domande)
        if (!domanda()) {
            MostraBox(TestoMessaggio(nonFatto), 64);
            return false;
        }
    return true;
}

// A compaction, with the archive file's size before and after for the
// report that ends the command.
struct Compattazione {
    bool fatta = false;
    qint64 prima = 0;
    qint64 dopo = 0;

    void esegui()
    {
        prima = QFileInfo(PercorsoDatabase()).size();
        fatta = CompattaArchivio();
        dopo = QFileInfo(PercorsoDatabase()).size();
    }
    // "3,2 MB → 2,9 MB": with the decimal comma the boxes use, in either
    // language.
    QString dimensioni() const
    {
        const QLocale cifre(QLocale::Italian, QLocale::Italy);
        return cifre.formattedDataSize(prima) + QStringLiteral(" \u2192 ") + cifre.formattedDataSize(dopo);
    }
};
} // namespace

void Main::Menu_08_01_01_Click()
{
    // The question says what compacting does; the end says it is done and
    // what it gained (a failure has shown its own message).
    Compattazione compattazione;
    manutenzione([] { return nonNo("672"); }, [&] { compattazione.esegui(); }, false);
    if (compattazione.fatta && !m_terminato)
        Messaggio(QStringLiteral("673") + compattazione.dimensioni());
}

void Main::Menu_08_01_03_Click()
{
    // As compacting: the question says what the repair does, the end what
    // the check found, what was rebuilt and the compaction that follows. A
    // repair that fails has shown its own box and reports nothing more.
    EsitoRiparazione riparazione;
    Compattazione compattazione;
    manutenzione([] { return nonNo("863"); },
                 [&] {
                     if (RiparaArchivio(&riparazione))
                         compattazione.esegui();
                 },
                 false);
    if (!riparazione.riuscita || m_terminato)
        return;
    // (a file that lacked indexes had something to repair, damage or none)
    QStringList parti;
    if (riparazione.ricostruita)
        parti << TestoMessaggio(866) + QLatin1Char('\n') + riparazione.trovato;
    if (!riparazione.rifatti.isEmpty())
        parti << riparazione.testoRifatti();
    if (parti.isEmpty())
        parti << TestoMessaggio(865);
    QString esito = parti.join(QLatin1Char('\n'));
    esito += QLatin1Char('\n');
    esito += compattazione.fatta ? TestoMessaggio(673) + QLatin1Char(' ') + compattazione.dimensioni()
                                 : TestoMessaggio(867);
    Messaggio(QStringLiteral("864") + esito);
}

void Main::Menu_08_03_01_Click()
{
    int risposta = 0;
    manutenzione(
        [&risposta] {
            if (!DomandeOppureNonFatto({[] { return nonNo("029"); }}, MsgNessunaCopiaFatta))
                return false;
            risposta = Messaggio(QStringLiteral("102"), vbTrue);
            return true;
        },
        [&risposta] {
            if (auto f = shell::AgganciImpostazioni().SalvaSuDischetto)
                f(risposta);
        },
        false);
}

void Main::Menu_08_03_03_Click()
{
    manutenzione(
        [] {
            return DomandeOppureNonFatto({[] { return nonNo("030"); }, [] { return nonNo("031"); },
                                          [] { return Messaggio(QStringLiteral("042"), vbTrue) != vbCancel; }},
                                         MsgNullaRipristinato);
        },
        [] {
            if (auto f = shell::AgganciImpostazioni().RipristinaDaDischetto)
                f();
        },
        true);
}

void Main::Menu_08_03_07_Click()
{
    // A folder not set or not reachable is said before any question names it.
    manutenzione([] {
                     return !CartellaAltroBackup().isEmpty()
                            && DomandeOppureNonFatto(
                                {[] { return nonNo(QStringLiteral("092 ") + G().Impostazioni.AltroBackup); }},
                                MsgNessunaCopiaFatta);
                 },
                 [] {
                     if (auto f = shell::AgganciImpostazioni().CopiaAltroBackup)
                         f();
                 },
                 false);
}

void Main::Menu_08_03_08_Click()
{
    manutenzione([] {
                     return !CartellaAltroBackup().isEmpty()
                            && DomandeOppureNonFatto(
                                {[] { return nonNo(QStringLiteral("094 ") + G().Impostazioni.AltroBackup); },
                                 [] { return nonNo("031"); }},
                                MsgNullaRipristinato);
                 },
                 [] {
                     if (auto f = shell::AgganciImpostazioni().RipristinaAltroBackup)
                         f();
                 },
                 true);
}

void Main::Menu_08_10_01_Click()
{
    manutenzione([] { return nonNo("137"); },
                 [] {
                     CompattaArchivio();
                     if (auto f = shell::AgganciImpostazioni().CreaZipPosta)
                         f();
                     if (Messaggio(QStringLiteral("471"), vbTrue) == vbYes)
                         if (auto m = shell::AgganciImpostazioni().InviaArchivioPosta)
                             m();
                 },
                 false);
}
