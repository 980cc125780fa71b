#include "settings/ArchivioAssistenza.h"

#include "platform/ini/ProfileFile.h"
#include "platform/shell/Shell.h"
#include "platform/zip/Zip.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/MessaggiZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace settings {

namespace {

constexpr int kOggetto = 843;   // the mail's subject
constexpr int kTesto = 844;     // the mail's body

QString Nativo(const QString& percorso)
{
    return QDir::toNativeSeparators(QFileInfo(percorso).absoluteFilePath());
}

} // namespace

int& AttesaPosta()
{
    static int ms = 5000;
    return ms;
}

QString PercorsoArchivioAssistenza()
{
    return G().Impostazioni.PercorsoArchivi + QStringLiteral("Trev_Eml.zip");
}

QByteArray IniSenzaPassword(const QByteArray& ini)
{
    // The settings reader's own parse decides what the section is: a header
    // after a no-break space, an ideographic space or a byte-order mark is
    // the section it reads the passwords from, so it is the one left out.
    return ini::ProfileText(ini::decodeProfileBytes(ini)).textWithoutSection(QStringLiteral("DATABASE")).toUtf8();
}

bool CreaZipPosta()
{
    MostraStato(QStringLiteral("464"), true);
    const QString archivio = PercorsoArchivioAssistenza();
    if (QFileInfo::exists(archivio) && !QFile::remove(archivio))
        qWarning("The old assistance archive %s cannot be removed", qPrintable(archivio));

    // The settings go as a copy without their passwords, under their own
    // name, from a folder of their own.
    QTemporaryDir temporanea;
    QStringList file{PercorsoDatabase()};
    const lettura::Lettura impostazioni = ini::readProfileBytes(FileIni());
    if (temporanea.isValid() && impostazioni.letto()) {
        const QString copia = temporanea.filePath(QStringLiteral("Pradimor.ini"));
        QFile out(copia);
        if (out.open(QIODevice::WriteOnly) && out.write(IniSenzaPassword(impostazioni.dati)) >= 0) {
            out.close();
            file << copia;
        }
    }
    archiviozip::OpzioniScrittura opzioni;
    opzioni.compressione = 9;
    const archiviozip::Esito esito = archiviozip::ScriviPacchetto(archivio, file, opzioni);
    if (esito)
        Messaggio(QStringLiteral("138"));
    else
        MostraEsitoZip(esito, OperazioneZip::Scrittura);
    MostraStato(QString(), false);
    ScriviStato(QString());
    return true;
}

void InviaArchivioPosta()
{
    const QString archivio = PercorsoArchivioAssistenza();
    // Only the package the program wrote: a folder or a link in its place
    // (to whatever file it names) is never handed to the mail.
    const QFileInfo pacchetto(archivio);
    if (!pacchetto.isFile() || pacchetto.isSymLink()) {
        Messaggio(QStringLiteral("473"));
        return;
    }
    MostraStato(QStringLiteral("477"), true);
    Attendi(0);
    const QString indirizzo =
        LeggiIni(QStringLiteral("ASSISTENZA"), QStringLiteral("Indirizzo"), QString(), FileIni()).trimmed();
    MostraStato(QStringLiteral("478"), true);
    Attendi(0);
    const shell::EsitoPosta esito = shell::inviaPostaAttesa(
        indirizzo, TestoMessaggio(kOggetto), TestoMessaggio(kTesto), archivio, AttesaPosta());
    MostraStato(QString(), false);
    switch (esito) {
    case shell::EsitoPosta::Avviata:
        break;
    // The path as it is: on this system a path in capitals names no file.
    case shell::EsitoPosta::NessunProgramma:
        MostraBox(TestoMessaggio(474) + QStringLiteral("\n\n") + Nativo(archivio), 64);
        break;
    case shell::EsitoPosta::Fallita:
        MostraBox(TestoMessaggio(475) + QStringLiteral("\n\n") + Nativo(archivio), 64);
        break;
    }
}

} // namespace settings
