#include "printing/ImmagineScheda.h"
#include "platform/dao/dao.h"
#include "platform/file/LetturaFile.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>

namespace {

constexpr int ErrAccessoFile = 75;
constexpr int ErrImmagineNonValida = 481;

QString conBarra(const QString& cartella)
{
    QString c = QDir::fromNativeSeparators(cartella);
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

} // namespace

QString CartellaLavoroStampe()
{
    const QString archivio = G().Impostazioni.PercorsoArchivi;
    QString cartella;
    if (!archivio.trimmed().isEmpty())
        cartella = conBarra(archivio) + QStringLiteral("TEMP/");
    else
        cartella = conBarra(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) + QStringLiteral("TEMP/");
    QDir().mkpath(cartella);
    return cartella;
}

QString PercorsoImmagineScheda()
{
    return CartellaLavoroStampe() + QStringLiteral("Ricetta.bmp");
}

QSize DimensioneImmagineScheda()
{
    return QSize(3540 / TwipsPerPixel, 2820 / TwipsPerPixel);
}

void RidimensionaImmagine(const QString& origine, const QString& destinazione, const QSize& dimensione)
{
    // The images folder may be anyone's: only a plain file is read, so a
    // pipe or a device put in the photo's place is never waited on.
    const std::unique_ptr<QFile> file = lettura::ApriFileSemplice(origine, lettura::Collegamenti::Segui);
    if (!file)
        throw dao::DaoError(ErrImmagineNonValida, QStringLiteral("Invalid picture: %1").arg(origine));
    QImageReader lettore(file.get());
    lettore.setAutoTransform(true);
    // A photo larger than the card's picture is decoded straight at the
    // card's size (a camera's photo is many times larger: decoding it whole
    // for every card of a batch is most of the batch's time).
    QSize propria = lettore.size();
    if (lettore.transformation() & QImageIOHandler::TransformationRotate90)
        propria.transpose();
    if (propria.isValid() && propria != dimensione && lettore.supportsOption(QImageIOHandler::ScaledSize)) {
        QSize scalata = dimensione;
        if (lettore.transformation() & QImageIOHandler::TransformationRotate90)
            scalata.transpose();
        lettore.setScaledSize(scalata);
    }
    QImage immagine = lettore.read();
    if (immagine.isNull())
        throw dao::DaoError(ErrImmagineNonValida, QStringLiteral("Invalid picture: %1").arg(origine));
    if (immagine.size() != dimensione) {
        QImage tela(dimensione, QImage::Format_RGB32);
        tela.fill(Qt::white);
        QPainter p(&tela);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(QPoint(0, 0), dimensione), immagine);
        p.end();
        immagine = tela;
    } else {
        immagine = immagine.convertToFormat(QImage::Format_RGB32);
    }
    QFile::remove(destinazione);
    if (!immagine.save(destinazione, "BMP"))
        throw dao::DaoError(ErrAccessoFile, QStringLiteral("Path/File access error: %1").arg(destinazione));
}

void PreparaImmagineScheda(const QString& percorsoFoto)
{
    // Whatever happens below, the previous card's picture never stays: a
    // picture that cannot be written at all leaves the card without one.
    const QString scheda = PercorsoImmagineScheda();
    QFile::remove(scheda);

    if (!percorsoFoto.trimmed().isEmpty() && QFileInfo(percorsoFoto).isFile()) {
        try {
            RidimensionaImmagine(percorsoFoto, scheda);
            return;
        } catch (const dao::DaoError& e) {
            // Said as the recipe window says it, naming the photo; the card
            // is printed without it (the blank picture below).
            if (e.number() == ErrImmagineNonValida)
                Messaggio(QStringLiteral("983") + QDir::toNativeSeparators(percorsoFoto));
            else
                MostraBox(TestoMessaggio(970) + QLatin1Char('\n') + QDir::toNativeSeparators(scheda), 48);
        }
        if (QFileInfo::exists(scheda))
            return;
    }
    const QString bianca = G().PercorsoProgramma + QStringLiteral("RicBianca.bmp");
    if (QFileInfo(bianca).isFile() && QFile::copy(bianca, scheda)) {
        QFile(scheda).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return;
    }
    // Without the program's blank picture, a white one of the card's size:
    // the card never shows the previous one's photo, and needs no box for it.
    if (!QFileInfo(bianca).isFile())
        qWarning("The blank card picture %s is missing: a white one is drawn", qPrintable(bianca));
    QImage bianco(DimensioneImmagineScheda(), QImage::Format_RGB32);
    bianco.fill(Qt::white);
    if (!bianco.save(scheda, "BMP"))
        MostraBox(TestoMessaggio(970) + QLatin1Char('\n') + QDir::toNativeSeparators(scheda), 48);
}
