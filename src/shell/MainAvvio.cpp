// The main window's load (the real start-up of the program) and its
// activation.

#include "shell/Main.h"

#include "shell/Avvio.h"
#include "shell/Comandi.h"
#include "shell/Strumenti.h"

#include "platform/report/ReportPreview.h"
#include "services/FileShell.h"
#include "services/Grafica.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "services/Lingua.h"
#include "services/Multilingua.h"
#include "services/Passo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLayout>
#include <QLockFile>
#include <QResizeEvent>
#include <QToolBar>

namespace {

// Shown when the company name is empty and no configuration dialog is
// registered to ask for it.
QString testoSenzaConfigurazione()
{
    const bool inglese = G().Impostazioni.Lingua.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0;
    const QString archivio = PercorsoDatabase();
    if (inglese)
        return QStringLiteral("The company name has not been set yet and the configuration window is not "
                              "available in this version of the program.\n\nThe company name is the "
                              "RagioneSociale field of table Utente in the archive %1.")
            .arg(archivio);
    return QStringLiteral("La ragione sociale non \u00e8 ancora impostata e la finestra di configurazione non "
                          "\u00e8 disponibile in questa versione del programma.\n\nLa ragione sociale \u00e8 "
                          "il campo RagioneSociale della tabella Utente dell'archivio %1.")
        .arg(archivio);
}

} // namespace

bool Main::MDIForm_Load(Avvio* splash)
{
    m_splash = splash;
    auto progresso = [this](int p) { if (m_splash) m_splash->ImpostaProgresso(p); };
    auto stato = [this](const QString& t) { if (m_splash) m_splash->ImpostaTesto(t); };

    // Steps 1 to 28: a failure shows the box "#038" and ends the program.
    bool archivioAperto = false;
    try {
        shell::ImpostaPuntatore(true);
        G().AvvioCompletato = false;
        if (G().PercorsoProgramma.isEmpty())
            InizializzaPercorsoProgramma();
        G().TitoloApplicazione = QStringLiteral("Pradimor Doru Vaze");

        // One running copy per archive.
        if (!m_blocco) {
            LeggiConfigurazione();
            if (!shell::PrendiBlocco(m_blocco))
                return false;
        }
        if (!ControllaFileIni()) {
            shell::ImpostaPuntatore(false);
            return false;
        }
        progresso(30);
        LeggiConfigurazione();
        stato(TestoMessaggio(407));
        G().PercorsoBackup = G().Impostazioni.PercorsoArchivi + QStringLiteral("BackUp/");

        // The old copies go and the day's copy is made while no workspace
        // holds the archive open.
        shell::Agganci& agganci = shell::AgganciImpostazioni();
        if (agganci.EliminaVecchiDb)
            agganci.EliminaVecchiDb();
        if (agganci.BackupAutomatico) {
            // A copy that cannot be made (a full disk, a read-only folder)
            // leaves the archive as it is: the user is warned and the start
            // goes on; the next start tries again.
            try {
                agganci.BackupAutomatico();
            } catch (const std::exception& e) {
                shell::ImpostaPuntatore(false);
                const auto* d = dynamic_cast<const dao::DaoError*>(&e);
                Messaggio(QStringLiteral("608") + (d ? DescrizioneErrore(d->number(), d->description())
                                                     : QString::fromLocal8Bit(e.what())));
                shell::ImpostaPuntatore(true);
            }
        }

        progresso(50);
        stato(TestoMessaggio(410));
        try {
            ApriArchivio();
            archivioAperto = true;
        } catch (const std::exception& e) {
            ErroreCritico(QStringLiteral("#038"), e);
            RiparaArchivio();
            ChiudiArchivio();
            shell::ImpostaPuntatore(false);
            return false;
        }
        progresso(60);
        // The settings name the currency the archive's amounts are in: when a
        // configuration save was stopped between the two, the archive wins.
        AllineaValutaImpostazioni(G().DB);
        LeggiUtente();
        // The frame speaks the configured language before anything is shown
        // over it (the first-run dialog included).
        Passo([] { ImpostaLingua(); });
        Passo([this] { ClsMultilingua().CambiaLingua(this); });
        progresso(70);

        // First run: the configuration dialog until a company name is stored.
        if (G().Impostazioni.RagioneSociale.trimmed().isEmpty()) {
            do {
                shell::ImpostaPuntatore(false);
                if (!agganci.Configurazione) {
                    MostraBox(testoSenzaConfigurazione(), 48);
                    ChiudiArchivio();
                    return false;
                }
                const int esito = agganci.Configurazione();
                shell::ImpostaPuntatore(true);
                if (esito == 1) {
                    ChiudiArchivio();
                    shell::ImpostaPuntatore(false);
                    return false;
                }
            } while (G().Impostazioni.RagioneSociale.trimmed().isEmpty());
            if (agganci.AggiornaPercorsiFoto)
                agganci.AggiornaPercorsiFoto();
        }
        progresso(80);
        LeggiConfigurazione();
        AllineaValutaImpostazioni(G().DB);
        LeggiUtente();
        ImpostaImmaginiToolbar();
        progresso(90);

        m_toolbar->setVisible(G().Impostazioni.BarraStrumenti != 0);
        m_barraStato->setVisible(G().Impostazioni.BarraStato != 0);
        Voce(QStringLiteral("Menu_01_03"))->setChecked(G().Impostazioni.Nascondi != 0);
        // The bars are as they stay: the background for the area they leave
        // is stretched on another thread while the next steps run.
        PreparaDisegnoSfondo();

        // Prints saved as PDF go to the archive folder unless the user picks another.
        report::ReportPreview::setDefaultFolder(G().Impostazioni.PercorsoArchivi);

        const QString temp = G().Impostazioni.PercorsoArchivi + QStringLiteral("TEMP");
        if (!QDir(temp).exists())
            QDir().mkpath(temp);

        ConfiguraTasti_Menu(11);
        ConfiguraTasti_Menu(17);
        G().AvvioCompletato = true;
        G().UscitaInCorso = false;
        ClsMultilingua().CambiaLingua(this);
    } catch (const std::exception& e) {
        ErroreCritico(QStringLiteral("#038"), e);
        if (archivioAperto)
            ChiudiArchivio();
        shell::ImpostaPuntatore(false);
        return false;
    }

    caricaPassi29_32(m_splash);
    m_caricata = true;
    return true;
}

void Main::caricaPassi29_32(Avvio* splash)
{
    // From here the program can run even when a step fails: the failure is
    // shown (an object the engine does not find is only skipped) and the
    // next steps still run, so the command groups are never left half set.
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const dao::DaoError& e) {
            if (e.number() != 3011)
                ErroreCritico(QStringLiteral("#038"), e);
        } catch (const std::exception& e) {
            ErroreCritico(QStringLiteral("#038"), e);
        }
    };
    passo([] {
        G().FattoreCambio = LeggiCambio(G().Impostazioni.DivisaBase, G().Impostazioni.DivisaControvalore);
    });
    passo([this] {
        for (int codice : {8, 9, 11, 13, 16, 17, 19, 21, 23, 26, 27, 29, 31, 34,
                           13, 15, 21, 23, 25, 27, 33})
            ConfiguraTasti_Menu(codice);
    });
    passo([splash] {
        if (splash) {
            splash->ImpostaTesto(QString());
            splash->ImpostaProgresso(100);
        }
    });
    passo([this] { DisegnaSfondo(); });
}

void Main::ChiudiSplash()
{
    if (m_splash)
        m_splash->ChiudiSplash();
    m_splash = nullptr;
}

void Main::MDIForm_Activate()
{
    if (m_inAttivazione || !m_caricata)
        return;
    m_inAttivazione = true;
    // Every step runs even when the one before failed.
    Passo([] { shell::ImpostaPuntatore(true); });
    Passo([this] { DisponiBarraStato(); });
    Passo([this] { Timer1_Timer(); });
    if (m_splash && m_splash->SplashAttivato()) {
        Passo([] { Attendi(1); });
        Passo([this] { ChiudiSplash(); });
        Passo([] { QCoreApplication::processEvents(); });
    }
    Passo([] { AggiornaCambioEMaschere(); });
    Passo([this] { ImpostaMessaggi(QString()); });
    Passo([] { shell::ImpostaPuntatore(false); });
    m_inAttivazione = false;
}

void Main::PreparaDisegnoSfondo()
{
    // The sizes the layout gives now (also while the window is hidden, where
    // a show would give them): the style applied, the frame's layout and the
    // central one made, the area's viewport placed in it.
    ensurePolished();
    for (QLayout* l : {layout(), centralWidget()->layout()}) {
        if (l) {
            l->invalidate();
            l->activate();
        }
    }
    QResizeEvent dimensione(m_area->size(), QSize());
    QCoreApplication::sendEvent(m_area, &dimensione);
    PreparaSfondo(m_area->viewport()->size());
}
