#include "settings/CopiaGiornaliera.h"

#include "services/Messaggi.h"

#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "settings/CopieSicurezza.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariantList>

#include <stdexcept>

namespace {

const QString kBaseCopia = QStringLiteral("VorkanaFC");

// A clock that was never set shows this day: no copy is made on it.
const QDate kOrologioNonImpostato(1995, 8, 24);

QString CartellaCopie()
{
    QString cartella = G().PercorsoBackup;
    while (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\')))
        cartella.chop(1);
    return cartella;
}

} // namespace

QString NomeCopiaGiornaliera(const QDate& giorno)
{
    return kBaseCopia + QLatin1Char('_') + giorno.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral(".mdb");
}

QDate DataCopiaGiornaliera(const QString& nomeFile)
{
    static const QRegularExpression copia(
        QStringLiteral("^VorkanaFC_([0-9]{4})([0-9]{2})([0-9]{2})\\.mdb$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = copia.match(nomeFile);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

void EliminaVecchiDb(const QDate& oggi)
{
    const QString cartella = CartellaCopie();
    if (cartella.isEmpty())
        return;
    const QDir dir(cartella);
    if (!dir.exists())
        return;
    const QStringList nomi = dir.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden,
                                           QDir::Name);
    for (const QString& nome : nomi) {
        const QDate giorno = DataCopiaGiornaliera(nome);
        if (giorno.isValid() && giorno.daysTo(oggi) >= 7) {
            QFile file(dir.filePath(nome));
            if (!file.remove())
                qWarning("The old copy %s cannot be removed: %s", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
        }
        QCoreApplication::processEvents();
    }
}

void BackupAutomatico(const QDate& oggi)
{
    if (oggi == kOrologioNonImpostato)
        return;
    const QString giorno = oggi.toString(QStringLiteral("dd/MM/yyyy"));
    // The day in the settings is the user's, shared by every archive the user
    // opens: it spares the copy only when this archive has its copy of the
    // day too, so a second archive opened the same day gets its own.
    if (giorno == G().Impostazioni.AutoBackup && !CartellaCopie().isEmpty()
        && QFileInfo::exists(CartellaCopie() + QLatin1Char('/') + NomeCopiaGiornaliera(oggi)))
        return;

    CompattaArchivio();

    const QString cartella = CartellaCopie();
    if (cartella.isEmpty())
        throw std::runtime_error(TestoMessaggio(893).toLocal8Bit().toStdString());
    if (!QDir().mkpath(cartella))
        throw std::runtime_error(
            (TestoMessaggio(894) + QDir::toNativeSeparators(cartella)).toLocal8Bit().toStdString());

    const QString origine = PercorsoDatabase();
    const QString destinazione = cartella + QLatin1Char('/') + NomeCopiaGiornaliera(oggi);
    // The copy is written whole under a temporary name and then replaces an
    // earlier copy of the day; its reasons read in the user's language, as
    // the box around them.
    try {
        settings::CopiaFile(origine, destinazione);
    } catch (const settings::ErroreFile& e) {
        throw std::runtime_error((TestoMessaggio(896) + QDir::toNativeSeparators(origine) + QStringLiteral(" -> ")
                                  + QDir::toNativeSeparators(destinazione) + QLatin1Char('\n') + e.descrizione())
                                     .toLocal8Bit()
                                     .toStdString());
    }
    ScriviIni(QStringLiteral("AUTOBACKUP"), QStringLiteral("AutoBackup"), giorno, FileIni());
}

void AggiornaPercorsiFoto()
{
    try {
        const QString cartella =
            LeggiIni(QStringLiteral("PERCORSI"), QStringLiteral("PercorsoImmagini"), QString(), FileIni());

        // The rows first, then the updates: the snapshot is closed before
        // anything is written.
        QVariantList ricette;
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT Id_Ricetta, PathFile FROM Fotografie"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            if (!ValoreCampo(rs.Fields(QStringLiteral("PathFile"))).isEmpty())
                ricette << rs.Fields(QStringLiteral("Id_Ricetta")).Value();
            rs.MoveNext();
        }
        rs.Close();

        for (const QVariant& id : ricette) {
            try {
                G().DB.Execute(QStringLiteral("UPDATE Fotografie SET PathFile = ? WHERE Id_Ricetta = ?"),
                               QVariantList{cartella, id}, dao::dbFailOnError);
            } catch (const std::exception& e) {
                qWarning("Photo folder of recipe %s not updated: %s", qPrintable(id.toString()), e.what());
            }
        }
    } catch (const std::exception& e) {
        qWarning("Photo folders not updated: %s", e.what());
    }
}
