#include "services/FileShell.h"

#include "platform/dao/storedtext.h"
#include "platform/file/LetturaFile.h"
#include "platform/shell/Shell.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// ---------------------------------------------------------------- files and folders

bool EsisteFile(const QString& percorso)
{
    if (percorso.isEmpty())
        return false;
    QFileInfo fi(percorso);
    const QString nome = fi.fileName();
    if (nome.contains(QLatin1Char('*')) || nome.contains(QLatin1Char('?'))) {
        QDir cartella = fi.dir();
        if (!cartella.exists())
            return false;
        // "*.*" matches every file, also one without a dot in its name
        QString filtro = nome;
        if (filtro == QLatin1String("*.*"))
            filtro = QStringLiteral("*");
        const QStringList trovati = cartella.entryList({filtro}, QDir::Files | QDir::Hidden | QDir::System);
        return !trovati.isEmpty();
    }
    return fi.isFile();
}

QString CercaPercorso(const QString& percorso)
{
    QString p = percorso.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    if (p.isEmpty())
        return QString();
    const bool cartella = p.endsWith(QLatin1Char('/')) && p.size() > 1;
    if (cartella)
        p.chop(1);
    if (QFileInfo::exists(p))
        return cartella ? p + QLatin1Char('/') : p;

    // Part by part from the root (or the current folder), each found by name
    // without regard to case when it is not there as written.
    QString trovato = p.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QStringList parti = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parti.size(); ++i) {
        const QString& parte = parti[i];
        const QString base = trovato.isEmpty() ? QStringLiteral(".") : trovato;
        QString prossimo = trovato + parte;
        if (!QFileInfo::exists(prossimo)) {
            const QFileInfo fb(base);
            if (!fb.isDir())
                return QString();
            const QStringList voci = QDir(base).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            prossimo.clear();
            for (const QString& v : voci)
                if (v.compare(parte, Qt::CaseInsensitive) == 0) {
                    prossimo = trovato + v;
                    break;
                }
            if (prossimo.isEmpty())
                return QString();
        }
        trovato = prossimo;
        if (i + 1 < parti.size())
            trovato += QLatin1Char('/');
    }
    return cartella ? trovato + QLatin1Char('/') : trovato;
}

bool EsisteCartella(const QString& percorso)
{
    if (!percorso.isEmpty() && QFileInfo(percorso).isDir())
        return true;
    Messaggio(QStringLiteral("101 ") + percorso);
    return false;
}

namespace {

// A name chosen to read a text from that is no plain file (a folder, a
// pipe, a device) or holds a wildcard.
constexpr int MessaggioNonFileNormale = 1069;

void DiciNonFileNormale(const QString& percorso)
{
    MostraBox(TestoMessaggio(MessaggioNonFileNormale) + QLatin1Char('\n') + QDir::toNativeSeparators(percorso), 48);
}

} // namespace

namespace {
// The bytes as UTF-16 in the given order; false when they are none (an odd
// count, a surrogate without its pair).
bool daUtf16(QByteArrayView dati, QStringDecoder::Encoding ordine, QString* testo)
{
    if (dati.size() % 2 != 0)
        return false;
    QStringDecoder decoder(ordine, QStringDecoder::Flag::Stateless);
    *testo = decoder.decode(dati);
    if (decoder.hasError())
        return false;
    // (the decoder hands a surrogate without its pair on as it is)
    for (qsizetype i = 0; i < testo->size(); ++i) {
        const QChar c = testo->at(i);
        if (c.isHighSurrogate() && i + 1 < testo->size() && testo->at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// A character no text of a kitchen's editors holds: a control character
// other than the tab and the line ends (NUL among them).
bool carattereDiControllo(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n')
           && c != QLatin1Char('\r');
}

bool haCaratteriDiControllo(const QString& testo)
{
    return std::any_of(testo.cbegin(), testo.cend(), carattereDiControllo);
}

// UTF-16 without a byte-order mark, told by its NUL bytes: a text of UTF-8
// or of a code page has none, while UTF-16 has one beside every Latin
// letter, always on the same side. Recognised only when every NUL stands on
// one side and the bytes read as UTF-16 that way with no control character.
bool utf16SenzaMarca(const QByteArray& dati, QString* testo)
{
    if (dati.size() < 2 || dati.size() % 2 != 0)
        return false;
    bool pari = false, dispari = false;
    for (qsizetype i = 0; i < dati.size(); ++i)
        if (dati[i] == '\0')
            (i % 2 == 0 ? pari : dispari) = true;
    if (pari == dispari)   // no NUL at all, or on both sides
        return false;
    // The high byte of a Latin character comes first in big-endian order.
    const auto ordine = pari ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE;
    return daUtf16(dati, ordine, testo) && !haCaratteriDiControllo(*testo);
}

// The text of a file's bytes: UTF-16 in either order or UTF-8 as its
// byte-order mark says; otherwise UTF-16 recognised by its NUL bytes, UTF-8
// when the bytes are valid UTF-8, else the Western Windows code page.
// False when the bytes are not the text their mark declares.
bool decodifica(const QByteArray& dati, QString* testo)
{
    if (dati.startsWith("\xFF\xFE"))
        return daUtf16(QByteArrayView(dati).sliced(2), QStringDecoder::Utf16LE, testo);
    if (dati.startsWith("\xFE\xFF"))
        return daUtf16(QByteArrayView(dati).sliced(2), QStringDecoder::Utf16BE, testo);
    const QByteArrayView corpo = dati.startsWith("\xEF\xBB\xBF") ? QByteArrayView(dati).sliced(3) : QByteArrayView(dati);
    if (corpo.size() == dati.size() && utf16SenzaMarca(dati, testo))
        return true;
    // UTF-8, else the Western code page: as the archive's stored text reads
    *testo = dao::storedText(corpo.data(), corpo.size());
    return true;
}
}

QString LeggiFileTesto(const QString& percorso)
{
    // A name with a wildcard, a folder, a pipe or a device holds no text to
    // take in: said, naming it, rather than taking nothing without a word.
    const QFileInfo scelto(percorso);
    const bool jolly = percorso.contains(QLatin1Char('*')) || percorso.contains(QLatin1Char('?'));
    if (!percorso.isEmpty() && (jolly || (scelto.exists() && !scelto.isFile()))) {
        DiciNonFileNormale(percorso);
        return QString();
    }
    if (!EsisteFile(percorso))
        return QString();
    // Only a plain file, never waited on, and never one larger than any
    // method text: a file of gigabytes is refused before it is read.
    const lettura::Lettura letto = lettura::LeggiFile(percorso, kMassimoFileTesto, lettura::Collegamenti::Segui);
    switch (letto.esito) {
    case lettura::Esito::Letto:
        break;
    case lettura::Esito::TroppoGrande:
        Messaggio(QStringLiteral("962") + QDir::toNativeSeparators(percorso));
        return QString();
    case lettura::Esito::Illeggibile:
        ErroreCritico(QStringLiteral("#033"), 57, TestoMessaggio(886));
        return QString();
    case lettura::Esito::Assente:
        // gone since it was looked at: as a missing file
        return QString();
    case lettura::Esito::NonSemplice:
        // no plain file any more since it was looked at
        DiciNonFileNormale(percorso);
        return QString();
    }
    const QByteArray& dati = letto.dati;
    if (dati.isEmpty())
        return QString();

    // A text whose bytes are not what they declare, or that still holds a
    // NUL or another control character once read (UTF-32, a document of a
    // word processor, a file that is no text), is not taken in: stored in
    // the method it would be a text no box shows as it is and no package
    // carries. The box names the file.
    QString testo;
    if (!decodifica(dati, &testo) || haCaratteriDiControllo(testo)) {
        MostraBox(TestoMessaggio(1089) + QLatin1Char('\n') + QDir::toNativeSeparators(percorso), 48);
        return QString();
    }
    QString risultato;
    risultato.reserve(testo.size() + testo.size() / 20 + 2);
    const qsizetype n = testo.size();
    qsizetype inizio = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = testo.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            risultato += QStringView(testo).mid(inizio, i - inizio);
            risultato += QStringLiteral("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < n && testo.at(i + 1) == QLatin1Char('\n'))
                ++i;
            inizio = i + 1;
        }
        ++i;
    }
    if (inizio < n) {
        risultato += QStringView(testo).mid(inizio);
        risultato += QStringLiteral("\r\n");
    }
    return risultato;
}

// ---------------------------------------------------------------- RunFile

namespace {
// The texts of the box RunFile shows, in the current language: caption
// rows of their own (a row a line; the line breaks are the box's).
QString TestoRunFile(const char* chiave, const char* italiano)
{
    return TestoLingua(QStringLiteral("FileShell.%1.C").arg(QLatin1String(chiave)), QString::fromUtf8(italiano));
}

QString righePercorso(const QString& file, const QString& parametri, const QString& cartella)
{
    const QChar cr = QLatin1Char('\r');
    QString s = TestoRunFile("Percorso", "Percorso") + QStringLiteral(": '") + file.trimmed() + QLatin1Char('\'') + cr;
    if (!cartella.trimmed().isEmpty())
        s += TestoRunFile("Cartella", "Cartella") + QStringLiteral(": '") + cartella.trimmed() + QLatin1Char('\'') + cr;
    if (!parametri.trimmed().isEmpty())
        s += TestoRunFile("Parametri", "Parametri") + QStringLiteral(": '") + parametri.trimmed() + QLatin1Char('\'');
    return s;
}

void mostraErrore(const QString& testo)
{
    MostraBox(testo, 16, TestoRunFile("Titolo", "RunFile: Errore di esecuzione"));
}
}

QString TestoErroreRunFile(int esito, const QString& file, const QString& parametri,
                           const QString& cartella)
{
    const QChar cr = QLatin1Char('\r');
    // Each text ends with a blank, as the box has always shown it.
    const auto riga = [](const char* chiave, const char* italiano) {
        return TestoRunFile(chiave, italiano) + QLatin1Char(' ');
    };
    QString testo;
    switch (esito) {
    case shell::esito::MemoriaEsaurita:
        testo = riga("MemoriaEsaurita", "Memoria o risorse del sistema esaurite.");
        break;
    case shell::esito::FileNonTrovato:
        testo = riga("FileNonTrovato", "Impossibile trovare il file.");
        break;
    case shell::esito::CartellaNonTrovata:
        testo = riga("CartellaNonTrovata", "Impossibile trovare la cartella.");
        break;
    case shell::esito::FormatoNonValido:
        testo = riga("FormatoNonValido", "Il formato del file non è valido.");
        break;
    case shell::esito::NessunaAssociazione:
        // What a Linux desktop offers: a program for the type, or "Open with".
        testo = riga("NessunaAssociazione.1", "Nessun programma del desktop apre questo tipo di file.")
              + cr + riga("NessunaAssociazione.2", "Installare un programma adatto (per i PDF un visualizzatore di "
                                                   "documenti) oppure sceglierne uno con \"Apri con\" nel gestore dei file.");
        break;
    case shell::esito::ApritoreAssente:
        testo = riga("ApritoreAssente", "Manca il programma xdg-open (pacchetto xdg-utils), che affida i file al desktop.");
        break;
    case shell::esito::AperturaFallita:
        testo = riga("AperturaFallita", "Il desktop non è riuscito ad aprire il file.");
        break;
    default:
        return QString();
    }
    return testo + cr + cr + righePercorso(file, parametri, cartella);
}

void RunFile(QWidget* proprietario, const QString& file, const QString& parametri,
             const QString& cartella, int /*modoVisualizzazione*/)
{
    try {
        const int esito = shell::apriFile(file, parametri, cartella);
        if (esito > 32)
            return;
        const QString testo = TestoErroreRunFile(esito, file, parametri, cartella);
        if (testo.isEmpty())
            return;
        mostraErrore(testo);
        QCoreApplication::processEvents();
        if (proprietario) {
            proprietario->close();
            proprietario->deleteLater();
        }
    } catch (const std::exception& e) {
        const QChar cr = QLatin1Char('\r');
        // (in the user's words; the library's English goes to the log)
        mostraErrore(QStringLiteral("[5]: ") + LeggiErrore(e).descrizione + cr + cr
                     + righePercorso(file, parametri, cartella));
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------- calculator

namespace {
const QString NomeCalcolatrice = QStringLiteral("Calcolatrice");

QString programmaCalcolatrice()
{
    QString configurato;
    if (!G().PercorsoProgramma.isEmpty() && QFileInfo::exists(FileIni()))
        configurato = LeggiIni(QStringLiteral("PREFERENZE"), QStringLiteral("Calcolatrice"), QString(), FileIni()).trimmed();
    if (!configurato.isEmpty())
        return configurato;
    return shell::trovaProgramma({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                  QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"),
                                  QStringLiteral("mate-calc"), QStringLiteral("xcalc")});
}
}

bool AvviaCalcolatrice()
{
    if (shell::programmaInEsecuzione(NomeCalcolatrice))
        return true;
    // the setting may carry arguments after the program ("xcalc -rpn")
    QStringList parti = QProcess::splitCommand(programmaCalcolatrice());
    if (parti.isEmpty())
        return false;
    const QString programma = parti.takeFirst();
    return shell::avviaProgramma(NomeCalcolatrice, programma, parti);
}

bool CalcolatriceAperta(const QString& /*titolo*/)
{
    return shell::programmaInEsecuzione(NomeCalcolatrice);
}

void ChiudiCalcolatrice()
{
    shell::chiudiProgramma(NomeCalcolatrice);
}

// ---------------------------------------------------------------- Attendi

namespace {
qint64 g_nsInAttesa = 0;
}

double SecondiInAttesa()
{
    return double(g_nsInAttesa) / 1e9;
}

void Attendi(double secondi)
{
    if (!(secondi > 0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The pause runs from the call: the events waiting now (a window's first
    // drawing, say) are handled inside it, not before it.
    const qint64 ms = secondi >= 86400.0 * 365 ? qint64(86400) * 365 * 1000 : qint64(secondi * 1000.0 + 0.5);
    QElapsedTimer durata;
    durata.start();
    struct Conta {
        QElapsedTimer& t;
        ~Conta() { g_nsInAttesa += t.nsecsElapsed(); }
    } conta{durata};
    QDeadlineTimer scadenza(ms, Qt::PreciseTimer);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!scadenza.hasExpired()) {
        // sleeps until an event arrives or the time is up, instead of spinning
        QEventLoop ciclo;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &ciclo, &QEventLoop::quit);
        timer.start(int(std::min<qint64>(scadenza.remainingTime(), 100)));
        ciclo.exec();
    }
}
