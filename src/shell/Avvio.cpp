#include "shell/Avvio.h"
#include "platform/file/LetturaFile.h"
#include "shell/Comandi.h"

#include "shell/Grafica.h"
#include "shell/Main.h"
#include "shell/Strumenti.h"
#include "shell/TempiAvvio.h"

#include "services/FileShell.h"
#include "services/Grafica.h"
#include "services/Manutenzione.h"
#include "services/Finestre.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Lingua.h"
#include "services/Multilingua.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLockFile>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>

#include <future>

namespace shell {

QString TestoVersione(const QString& versione)
{
    QList<int> parti;
    for (const QString& p : versione.split(QLatin1Char('.')))
        parti.append(p.trimmed().toInt());
    while (parti.size() < 3)
        parti.append(0);
    return QStringLiteral("%1.%2.%3").arg(parti[0]).arg(parti[1]).arg(parti[2]);
}

QString VersioneProgramma()
{
    // The build's own version when the application was given none.
    const QString versione = QCoreApplication::applicationVersion();
    return TestoVersione(versione.isEmpty() ? QStringLiteral(MESTOLIX_VERSIONE_PROGETTO) : versione);
}

// A lock holds a process id, a program name and a host name.
constexpr qint64 kMassimoBlocco = 64 * 1024;

QString BloccoPercorso(const QString& cartellaArchivio)
{
    return QDir(cartellaArchivio).filePath(QStringLiteral("Mestolix.lock"));
}

std::unique_ptr<QLockFile> BloccaIstanza(const QString& cartellaArchivio, bool* occupato)
{
    if (occupato)
        *occupato = false;
    if (cartellaArchivio.trimmed().isEmpty() || !QDir(cartellaArchivio).exists())
        return nullptr;
    const QString percorso = BloccoPercorso(cartellaArchivio);
    // A folder under the lock's name can never be a lock, and is not the
    // program's to remove with what it may hold: no lock, and no other copy
    // either (the caller names the folder for the user to remove).
    const QFileInfo esistente(percorso);
    if (esistente.isDir() && !esistente.isSymLink())
        return nullptr;
    // The archive folder may be shared: what stands under the lock's name
    // and is no lock (a pipe, a device, a link, a file larger than any lock)
    // is removed, never followed, waited on or read; the lock is then taken
    // as on a folder without one.
    const lettura::Esito letto =
        lettura::LeggiFile(percorso, kMassimoBlocco, lettura::Collegamenti::Rifiuta).esito;
    if (letto == lettura::Esito::NonSemplice || letto == lettura::Esito::TroppoGrande)
        QFile::remove(percorso);
    auto blocco = std::make_unique<QLockFile>(percorso);
    // A lock left by a copy that died is recognised by its process id (and
    // by the program's name, should the id now belong to another program);
    // its age says nothing: a copy may run for days.
    blocco->setStaleLockTime(0);
    if (blocco->tryLock(0))
        return blocco;
    // A lock that names no process (empty, zero-filled or garbage: what a
    // power cut right after its creation leaves) can keep no copy running.
    // A copy that is taking the lock holds it locked from its creation on,
    // before it writes its id: the removal leaves such a lock in place.
    qint64 processo = 0;
    QString host, programma;
    if (blocco->error() == QLockFile::LockFailedError
        && (!blocco->getLockInfo(&processo, &host, &programma) || processo <= 0)) {
        qWarning("The lock file %s names no process: it is stale", qPrintable(percorso));
        if (blocco->removeStaleLockFile() && blocco->tryLock(0))
            return blocco;
    }
    if (blocco->error() == QLockFile::LockFailedError && occupato)
        *occupato = true;
    return nullptr;
}

bool PrendiBlocco(std::unique_ptr<QLockFile>& blocco)
{
    bool occupato = false;
    const QString cartella = G().Impostazioni.PercorsoArchivi;
    blocco = BloccaIstanza(cartella, &occupato);
    if (blocco)
        return true;
    // Without the lock two copies could work on one archive: no start.
    ImpostaPuntatore(false);
    if (occupato)
        // Where the lock is, should the copy that holds it be another
        // machine's that ended without removing it.
        Messaggio(QStringLiteral("900") + QDir::toNativeSeparators(QFileInfo(BloccoPercorso(cartella)).absoluteFilePath()));
    else if (cartella.trimmed().isEmpty())
        // No folder at all: naming a file of the current folder would point
        // the user at the wrong place.
        Messaggio(QStringLiteral("882"));
    else if (!QDir(cartella).exists())
        Messaggio(QStringLiteral("606") + QDir::toNativeSeparators(QFileInfo(PercorsoDatabase()).absoluteFilePath()));
    else if (const QFileInfo fi(BloccoPercorso(cartella)); fi.isDir() && !fi.isSymLink())
        Messaggio(QStringLiteral("963") + QDir::toNativeSeparators(fi.absoluteFilePath()));
    else
        Messaggio(QStringLiteral("609") + QDir::toNativeSeparators(QDir(cartella).absolutePath()));
    return false;
}

QString RigaSplash(const QString& testo, const QFontMetrics& metrica, int larghezza)
{
    QString riga = TestoEntro(testo, kMassimoMessaggio);
    for (QChar& c : riga)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return larghezza > 0 ? metrica.elidedText(riga, Qt::ElideRight, larghezza) : riga;
}

} // namespace shell

QString Avvio::FileBlocco(const QString& cartellaArchivio)
{
    return shell::BloccoPercorso(cartellaArchivio);
}

Avvio::Avvio(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setupUi(this);
    setFixedSize(size());
    setObjectName(QStringLiteral("Avvio"));
    shell::SegnaPrimoDisegno(this, "splash");
}

Avvio::~Avvio() = default;

std::unique_ptr<QLockFile> Avvio::CediBlocco()
{
    return std::move(m_blocco);
}

void Avvio::ImpostaProgresso(int percentuale)
{
    Perc->setValue(percentuale);
}

void Avvio::ImpostaTesto(const QString& testo)
{
    // The status line is one line of the splash: a text longer than it
    // shows its start, ending in "...". A message of the archive may be of
    // any length, and the whole of it would be measured and laid out at
    // every repaint of the start.
    Label2->setText(shell::RigaSplash(testo, Label2->fontMetrics(), Label2->contentsRect().width()));
    // On screen at once. Only the line changed: its repaint draws the
    // splash's background under it again and leaves the rest as drawn.
    Label2->repaint();
}

bool Avvio::Form_Load()
{
    shell::ImpostaPuntatore(true);
    if (G().PercorsoProgramma.isEmpty())
        InizializzaPercorsoProgramma();

    // The settings file comes before anything that reads it or opens the
    // archive; without it the message comes from the built-in texts.
    if (!ControllaFileIni()) {
        shell::ImpostaPuntatore(false);
        return false;
    }
    // The splash's pictures are drawn on another thread while the settings
    // are read and the archive opened; they are put in place before the
    // splash is shown.
    const QColor bianco = ColoreDaRgb(0x00FFFFFF), argento = ColoreDaRgb(0x00C0C0C0);
    auto immagine = std::async(std::launch::async, shell::ImmagineSplash, Image1->size());
    auto sfumatura = std::async(std::launch::async, ImmagineGradienteTri, size(), bianco, argento, argento, argento);
    try {
        LeggiConfigurazione();
        // The archive's key is derived in the background while the lock is
        // taken: the check of the archive needs it next.
        PreparaChiaveArchivio();
        if (!shell::PrendiBlocco(m_blocco))
            return false;

        if (const auto& ripristino = shell::AgganciImpostazioni().RipristinoInterrotto) {
            shell::ImpostaPuntatore(false);
            ripristino();
            shell::ImpostaPuntatore(true);
        }
        // An archive that is missing, empty, does not open or fails its
        // check ends the start with a box that says which and names it.
        // The connection that checked it is the one it is then read through.
        if (!VerificaEApriArchivio(ModoControllo::Avvio)) {
            m_blocco.reset();
            shell::ImpostaPuntatore(false);
            return false;
        }
        // A language the archive has no texts for: the program starts in
        // Italian, and says so once the texts are loaded. The settings file
        // keeps what it names.
        const QString linguaImpostata =
            LeggiIni(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua"), QStringLiteral("Italiano"), FileIni())
                .trimmed();
        ImpostaLingueDisponibili(LingueArchivio(G().DB));
        const bool linguaSconosciuta = !linguaImpostata.isEmpty() && !LinguaDisponibile(linguaImpostata);
        if (linguaSconosciuta)
            G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ClsMultilingua().CambiaLingua(this);
        CaricaMessaggi();
        ImpostaLingua();
        if (linguaSconosciuta) {
            shell::ImpostaPuntatore(false);
            Messaggio(QStringLiteral("982") + linguaImpostata.left(80));
            shell::ImpostaPuntatore(true);
        }
        // A folder the settings hold not whole (an older version's) was
        // read as none: said once, named, for the cook to give it whole in
        // the configuration. The settings file keeps what it names.
        if (const QStringList cartelle = CartelleNonIntere(); !cartelle.isEmpty()) {
            shell::ImpostaPuntatore(false);
            MostraBox(TestoMessaggio(1115) + QLatin1Char('\n') + cartelle.join(QLatin1Char('\n')), 48);
            shell::ImpostaPuntatore(true);
        }
        lblVersion->setText(lblVersion->text() + QStringLiteral("  ") + shell::VersioneProgramma());
        lblProductName->setText(G().TitoloApplicazione);
        LeggiUtente();
        ChiudiArchivio();
        Image1->setPixmap(QPixmap::fromImage(immagine.get()));
        clsGradientFill().GradientFillTri(this, bianco, argento, argento, argento, sfumatura.get());
    } catch (const dao::DaoError& e) {
        // An orderly stop: the box, the archive closed again, the end.
        ChiudiArchivio();
        shell::ImpostaPuntatore(false);
        MostraBox(TestoMessaggio(222) + QString::number(e.number()) + QStringLiteral("\n")
                      + DescrizioneErrore(e.number(), e.description()),
                  0);
        return false;
    } catch (const std::exception& e) {
        ChiudiArchivio();
        shell::ImpostaPuntatore(false);
        // (in the user's words; a control's or the library's English goes to
        // the log)
        MostraBox(TestoMessaggio(222) + QStringLiteral("5\n") + LeggiErrore(e).descrizione, 0);
        return false;
    }
    return true;
}

bool Avvio::Form_Activate()
{
    if (m_attivato || m_inAttivazione)
        return true;
    m_inAttivazione = true;
    ImpostaTesto(TestoMessaggio(408));
    ImpostaProgresso(10);
    // The main window is built, hidden, while the pause runs: it is shown
    // and loaded after it, as before.
    QTimer::singleShot(0, this, [this] { costruisciPrincipale(); });
    Attendi(1);
    ImpostaProgresso(20);
    m_attivato = true;

    shell::SegnaTappaAvvioOra("pausa1");
    costruisciPrincipale();
    Main* principale = m_main;
    principale->AdottaBlocco(CediBlocco());
    principale->show();
    shell::SegnaTappaAvvioOra("mostrata");
    if (!principale->MDIForm_Load(this)) {
        m_attivato = false;
        m_inAttivazione = false;
        delete principale;
        return false;
    }
    principale->setEnabled(false);
    raise();
    m_inAttivazione = false;
    return true;
}

void Avvio::costruisciPrincipale()
{
    if (m_main)
        return;
    m_main = new Main;
    m_main->PreparaDisegnoSfondo();
    shell::SegnaTappaAvvioOra("costruita");
}

void Avvio::ChiudiSplash()
{
    m_attivato = false;
    if (m_main)
        m_main->setEnabled(true);
    shell::ImpostaPuntatore(false);
    shell::SegnaTappaAvvio("pronto");
    hide();
    deleteLater();
}

void Avvio::keyPressEvent(QKeyEvent* e)
{
    // During the first activation the main window is still loading: the
    // splash goes only once that is done.
    if (m_inAttivazione || !m_main) {
        e->ignore();
        return;
    }
    ChiudiSplash();
}

Main* Avvio::AvviaProgramma()
{
    auto* splash = new Avvio;
    if (!splash->Form_Load()) {
        delete splash;
        return nullptr;
    }
    shell::SegnaTappaAvvioOra("caricato");
    splash->show();
    splash->raise();
    shell::SegnaTappaAvvioOra("mostrato");
    if (!splash->Form_Activate()) {
        delete splash;
        shell::ImpostaPuntatore(false);
        return nullptr;
    }
    shell::SegnaTappaAvvioOra("attivata");
    Main* principale = splash->FinestraPrincipale();
    // The main window's first activation follows the splash's.
    QTimer::singleShot(0, principale, [principale] { principale->MDIForm_Activate(); });
    return principale;
}
