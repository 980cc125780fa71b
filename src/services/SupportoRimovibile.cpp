/*
 * Turns a configured folder into a path ending in a slash, or into an empty string when the user
 * gives up. CartellaEffettiva hands back ordinary folders unchecked and replaces drive A: or B:
 * with the folder saved in the settings file, asking for one when none is saved and again while it
 * cannot be used. CartellaAltroBackup stands apart: it checks its own setting and reports a
 * problem instead of asking for another folder.
 */
#include "services/SupportoRimovibile.h"

#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kSezione = QStringLiteral("PERCORSI");
const QString kChiave = QStringLiteral("SupportoRimovibile");
constexpr int kTitoloScelta = 821;   // "choose the removable-media folder"

SceltaCartella& Scelta()
{
    static SceltaCartella s;
    return s;
}

QString ConBarra(QString cartella)
{
    cartella = QDir::fromNativeSeparators(cartella.trimmed());
    // Empty stays empty: a cancelled dialog would otherwise become "/", the root folder.
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

QString Chiedi(QWidget* genitore, const QString& iniziale)
{
    const QString titolo = TestoMessaggio(kTitoloScelta);
    if (Scelta())
        return Scelta()(titolo, iniziale);
    return QFileDialog::getExistingDirectory(genitore, titolo, iniziale);
}

bool CartellaPresente(const QString& cartella)
{
    const QFileInfo fi(cartella);
    // A folder that cannot be written counts as missing, so the user is asked again.
    return fi.isDir() && fi.isWritable();
}

} // namespace

bool CartellaSupportoRimovibile(const QString& cartella)
{
    QString c = cartella.trimmed().toUpper();
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the bare drive matches: "a:\" becomes "A:/" and is accepted, while "A:/Ricette" stays
    // an ordinary folder.
    return c == QLatin1String("A:/") || c == QLatin1String("B:/") || c == QLatin1String("A:")
           || c == QLatin1String("B:");
}

QString CartellaSupportoRimovibileSalvata()
{
    return ConBarra(LeggiIni(kSezione, kChiave, QString(), FileIni()));
}

void ImpostaSceltaCartella(SceltaCartella scelta)
{
    Scelta() = std::move(scelta);
}

QString CartellaSupportoRimovibileScelta(QWidget* genitore)
{
    QString cartella = CartellaSupportoRimovibileSalvata();
    if (cartella.isEmpty()) {
        cartella = ConBarra(Chiedi(genitore, QDir::homePath()));
        if (cartella.isEmpty())
            return {};
        // Saved before it is checked, so a choice whose medium is not inserted is still remembered
        // for the next call.
        ScriviIni(kSezione, kChiave, cartella, FileIni());
    }
    while (!CartellaPresente(cartella)) {
        const QString testo = TestoMessaggio(164) + QStringLiteral("\r\n") + TestoMessaggio(51)
                              + QStringLiteral("\r\n") + QDir::toNativeSeparators(cartella);
        if (MostraBox(testo, 49) != vbOK)
            return {};
        const QString nuova = ConBarra(Chiedi(genitore, cartella));
        if (nuova.isEmpty())
            return {};
        // Choosing the same folder again writes nothing; the loop just checks it once more, which
        // succeeds if the medium has been put in meanwhile.
        if (nuova != cartella) {
            cartella = nuova;
            ScriviIni(kSezione, kChiave, cartella, FileIni());
        }
    }
    return cartella;
}

QString CartellaEffettiva(const QString& cartella, QWidget* genitore)
{
    if (!CartellaSupportoRimovibile(cartella))
        return ConBarra(cartella);
    return CartellaSupportoRimovibileScelta(genitore);
}

// An empty result comes after a message, for an unset folder and for a missing one alike.
QString CartellaAltroBackup()
{
    QString cartella = G().Impostazioni.AltroBackup.trimmed();
    if (cartella.isEmpty()) {
        Messaggio(QStringLiteral("101") + TestoMessaggio(841));
        return QString();
    }
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    if (!QFileInfo(cartella).isDir()) {
        Messaggio(QStringLiteral("101 ") + QDir::toNativeSeparators(cartella));
        return QString();
    }
    return cartella;
}
