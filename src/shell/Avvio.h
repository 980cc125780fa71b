#pragma once
// The splash window that starts the program. Its load reads the settings,
// takes the single-instance lock, opens the archive briefly to translate
// itself, load the message texts and read the company data; its first
// activation shows the main window, whose load is the real start-up, and
// the main window's first activation unloads the splash a second later.

#include "ui_Avvio.h"

#include "shell/Main.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLockFile;

class Avvio : public QWidget, public Ui::Avvio {
    Q_OBJECT
public:
    explicit Avvio(QWidget* parent = nullptr);
    ~Avvio() override;

    // The splash's load. False when the program must end (the reason has
    // been shown and the archive is closed again).
    bool Form_Load();
    // The first activation: progress, then the main window shown and loaded,
    // disabled, the splash in front. False when the main window's load
    // ended the program.
    bool Form_Activate();
    // Unloads the splash: the main window is enabled, the pointer normal.
    void ChiudiSplash();

    bool SplashAttivato() const { return m_attivato; }
    Main* FinestraPrincipale() const { return m_main; }
    // The single-instance lock, handed over to the main window.
    std::unique_ptr<QLockFile> CediBlocco();

    // Progress and status line, followed by the main window's load.
    void ImpostaProgresso(int percentuale);
    void ImpostaTesto(const QString& testo);

    // The whole start-up: the splash loaded and shown, its first activation,
    // the main window loaded and its first activation queued. Returns the
    // main window (the caller owns it), or nullptr when the program must end.
    static Main* AvviaProgramma();

    // The lock file of the archive folder that keeps a second copy out.
    static QString FileBlocco(const QString& cartellaArchivio);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The main window, built (hidden) once.
    void costruisciPrincipale();

    bool m_attivato = false;       // SplashAttivato
    bool m_inAttivazione = false;
    QPointer<Main> m_main;
    std::unique_ptr<QLockFile> m_blocco;
};

class QFontMetrics;

namespace shell {
// `testo` as the splash's status line shows it: on one line (line breaks and
// other controls as blanks), held to kMassimoMessaggio characters, and
// elided to `larghezza` pixels under `metrica` (no elision for a width of 0).
QString RigaSplash(const QString& testo, const QFontMetrics& metrica, int larghezza);
// The program's version as major, minor and build joined by points, without
// leading zeros ("1.6.195" for 1.06.0195).
QString TestoVersione(const QString& versione);
// The version of the running program.
QString VersioneProgramma();
// Takes the lock of the archive folder: nullptr when another running copy
// holds it (*occupato set), or when the folder cannot hold a lock file (a
// folder of that name among the reasons).
std::unique_ptr<QLockFile> BloccaIstanza(const QString& cartellaArchivio, bool* occupato);
// Takes the lock of the archive folder the settings name into `blocco`. The
// program never runs without it: when another running copy holds it, box
// 900 says so; when the folder is not set or does not exist, box 606 names
// the archive that is missing; when a folder stands under the lock's name,
// box 963 names it for the user to remove; when no lock file can be made
// there, box 609 names the read-only folder. Then the normal pointer comes back and the
// result is false.
bool PrendiBlocco(std::unique_ptr<QLockFile>& blocco);
} // namespace shell
