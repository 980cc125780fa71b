#include "platform/ini/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <mutex>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace ini {

namespace {

// "[name]" (leading blanks allowed): the trimmed name, or a null string when
// the line is no section header.
QString headerName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    const QStringView name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    const QString nome = name.trimmed().toString();
    return nome.isNull() ? QStringLiteral("") : nome;
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';'));
}

// "key = value": the trimmed key, or a null string when the line has no "=".
QString lineKey(const QString& line)
{
    if (isComment(line))
        return QString();
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    const QString key = line.left(eq).trimmed();
    return key.isNull() ? QStringLiteral("") : key;
}

QString lineValue(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return line.mid(eq + 1).trimmed();
}

} // namespace

ProfileText::ProfileText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Each line keeps its own end: a line that ended with CR LF keeps its
    // CR, so that rewriting one key changes nothing else, whatever mix of
    // line ends the file has. New lines take the end most lines have.
    const qsizetype lf = text.count(QLatin1Char('\n'));
    const qsizetype crlf = text.count(QLatin1String("\r\n"));
    if (crlf > 0 && crlf * 2 >= lf)
        m_eol = QStringLiteral("\r\n");
    m_finalEol = text.endsWith(QLatin1Char('\n'));
    m_lines = (m_finalEol ? QStringView(text).chopped(1) : QStringView(text)).toString().split(QLatin1Char('\n'));
}

lettura::Lettura readProfileBytes(const QString& path)
{
    // A link to a plain file is read as that file: a user may keep the
    // settings elsewhere and link them in; what it points to is judged.
    return lettura::LeggiFile(path, MaxFileSize, lettura::Collegamenti::Segui);
}

namespace {

// What identifies one state of a file on disk: a file written again (by the
// program or by anyone) differs in one of these.
struct Impronta {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t dimensione = 0;
    timespec modifica {};
    timespec cambio {};
    bool operator==(const Impronta& o) const
    {
        return dispositivo == o.dispositivo && nodo == o.nodo && dimensione == o.dimensione
               && modifica.tv_sec == o.modifica.tv_sec && modifica.tv_nsec == o.modifica.tv_nsec
               && cambio.tv_sec == o.cambio.tv_sec && cambio.tv_nsec == o.cambio.tv_nsec;
    }
};

// The state of the plain file at path (a link followed); none for anything
// else.
std::optional<Impronta> ImprontaFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    Impronta i;
    i.dispositivo = st.st_dev;
    i.nodo = st.st_ino;
    i.dimensione = st.st_size;
    i.modifica = st.st_mtim;
    i.cambio = st.st_ctim;
    return i;
}

// The files read, each as it was when read.
struct Letto {
    Impronta impronta;
    ProfileText testo;
};

std::mutex& MutexLetti()
{
    static std::mutex m;
    return m;
}

QHash<QString, Letto>& Letti()
{
    static QHash<QString, Letto> letti;
    return letti;
}

// Whether a file changed so lately that another change in the same tick
// of the file system's clock could leave its size and times as they are:
// such a file is read again until it is older.
bool Recente(const Impronta& i)
{
    timespec ora {};
    clock_gettime(CLOCK_REALTIME, &ora);
    const qint64 ms = (qint64(ora.tv_sec) - i.modifica.tv_sec) * 1000 + (ora.tv_nsec - i.modifica.tv_nsec) / 1000000;
    return ms < 2000;
}

// Keeps the file as read (or written), when it is still what is on disk.
// What the program wrote itself is a new file (its own identity on disk),
// kept at once; what it read is kept once it has not changed for a while.
void Ricorda(const QString& path, const std::optional<Impronta>& prima, const ProfileText& testo, bool scritto)
{
    const std::optional<Impronta> dopo = ImprontaFile(path);
    std::lock_guard<std::mutex> guardia(MutexLetti());
    // Changed while it was read, or maybe still changing: not kept, read
    // again next time.
    if (!dopo || (prima && !(*prima == *dopo)) || (!scritto && Recente(*dopo))) {
        Letti().remove(path);
        return;
    }
    // Only the last few files: a program reads one or two.
    if (Letti().size() >= 8 && !Letti().contains(path))
        Letti().clear();
    Letti().insert(path, Letto{*dopo, testo});
}

void Dimentica(const QString& path)
{
    std::lock_guard<std::mutex> guardia(MutexLetti());
    Letti().remove(path);
}

} // namespace

bool ValueFitsOneLine(const QString& value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\t')
            continue;
        if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

bool ProfileText::load(const QString& path, lettura::Esito* esito)
{
    const std::optional<Impronta> prima = ImprontaFile(path);
    if (prima) {
        std::lock_guard<std::mutex> guardia(MutexLetti());
        const auto trovato = Letti().constFind(path);
        if (trovato != Letti().cend() && trovato->impronta == *prima) {
            *this = trovato->testo;
            if (esito)
                *esito = lettura::Esito::Letto;
            return true;
        }
    }
    lettura::Lettura letto = readProfileBytes(path);
    if (esito)
        *esito = letto.esito;
    if (!letto.letto()) {
        Dimentica(path);
        return false;
    }
    QByteArray bytes = std::move(letto.dati);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-8 when it is valid, otherwise the Western code page of older files.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    *this = ProfileText(text);
    // Indexed once here: the copies handed out share it.
    buildIndex();
    Ricorda(path, prima, *this, false);
    return true;
}

bool ProfileText::save(const QString& path) const
{
    const QByteArray bytes = text().toUtf8();
    // What the reader would refuse is not written: the next start would
    // take the program's own file for a damaged one.
    if (bytes.size() > MaxFileSize)
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        Dimentica(path);
        return false;
    }
    f.write(bytes);
    if (!f.commit()) {
        Dimentica(path);
        return false;
    }
    buildIndex();
    Ricorda(path, std::nullopt, *this, true);
    return true;
}

QString ProfileText::text() const
{
    if (m_lines.isEmpty())
        return QString();
    QString t = m_lines.join(QLatin1Char('\n'));
    if (m_finalEol)
        t += QLatin1Char('\n');
    return t;
}

QString ProfileText::newLine(const QString& content) const
{
    return m_eol.size() == 2 ? content + QLatin1Char('\r') : content;
}

void ProfileText::buildIndex() const
{
    if (m_indexed)
        return;
    m_sectionIndex.clear();
    m_keyIndex.clear();
    QString sezione;            // case-folded name of the section the lines are in
    bool raccogli = false;      // in the first block of that section
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        const QStringView t = QStringView(line).trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            sezione = headerName(line).toCaseFolded();
            raccogli = !m_sectionIndex.contains(sezione);
            if (raccogli)
                m_sectionIndex.insert(sezione, i);
            continue;
        }
        if (!raccogli || t.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString chiave = sezione + QChar(0) + QStringView(line).left(eq).trimmed().toString().toCaseFolded();
        if (!m_keyIndex.contains(chiave))
            m_keyIndex.insert(chiave, i);
    }
    m_indexed = true;
}

int ProfileText::findSection(const QString& section) const
{
    buildIndex();
    return m_sectionIndex.value(section.trimmed().toCaseFolded(), -1);
}

int ProfileText::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < m_lines.size() && headerName(m_lines[i]).isNull())
        ++i;
    return i;
}

int ProfileText::findKey(int sectionLine, const QString& key) const
{
    buildIndex();
    const QString sezione = headerName(m_lines[sectionLine]).toCaseFolded();
    return m_keyIndex.value(sezione + QChar(0) + key.trimmed().toCaseFolded(), -1);
}

bool ProfileText::contains(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString ProfileText::value(const QString& section, const QString& key,
                           const QString& defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    return lineValue(m_lines[k]);
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString line = key.trimmed() + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        // The last line gets its end, which it may have lacked.
        if (!m_lines.isEmpty() && !m_finalEol && m_eol.size() == 2)
            m_lines.last() += QLatin1Char('\r');
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << newLine(QString());
        m_lines << newLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')) << newLine(line);
        m_finalEol = true;
        m_indexed = false;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // Keep the key as the file spells it, and the line's own end.
        const QString& vecchia = m_lines[k];
        const int eq = vecchia.indexOf(QLatin1Char('='));
        const bool cr = vecchia.endsWith(QLatin1Char('\r'));
        m_lines[k] = vecchia.left(eq).trimmed() + QLatin1Char('=') + value + (cr ? QStringLiteral("\r") : QString());
        return;
    }
    // After the last non-blank line of the section.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    if (at == m_lines.size() && !m_finalEol) {
        // After the file's last line, which had no end: it gets one, and
        // the new line is the last, without one.
        if (m_eol.size() == 2)
            m_lines.last() += QLatin1Char('\r');
        m_lines.insert(at, line);
    } else {
        m_lines.insert(at, newLine(line));
    }
    m_indexed = false;
}

bool ProfileText::remove(const QString& section, const QString& key)
{
    const int s = findSection(section);
    if (s < 0)
        return false;
    const int k = findKey(s, key);
    if (k < 0)
        return false;
    m_lines.removeAt(k);
    m_indexed = false;
    return true;
}

QStringList ProfileText::sections() const
{
    QStringList out;
    for (const QString& line : m_lines) {
        const QString name = headerName(line);
        if (!name.isNull())
            out << name;
    }
    return out;
}

QStringList ProfileText::keys(const QString& section) const
{
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const QString k = lineKey(m_lines[i]);
        if (!k.isNull() && !k.isEmpty())
            out << k;
    }
    return out;
}

QString readProfileString(const QString& section, const QString& key,
                          const QString& defaultValue, const QString& path)
{
    ProfileText p;
    if (!p.load(path))
        return defaultValue.left(MaxValueLength);
    return p.value(section, key, defaultValue).left(MaxValueLength);
}

bool writeProfileString(const QString& section, const QString& key,
                        const QString& value, const QString& path)
{
    if (!ValueFitsOneLine(value))
        return false;
    ProfileText p;
    lettura::Esito esito = lettura::Esito::Illeggibile;
    if (!p.load(path, &esito) && esito != lettura::Esito::Assente)
        return false;
    p.setValue(section, key, value);
    return p.save(path);
}

bool deleteProfileKey(const QString& section, const QString& key, const QString& path)
{
    ProfileText p;
    if (!p.load(path))
        return false;
    if (!p.remove(section, key))
        return false;
    return p.save(path);
}

QStringList profileSections(const QString& path)
{
    ProfileText p;
    p.load(path);
    return p.sections();
}

QStringList profileKeys(const QString& section, const QString& path)
{
    ProfileText p;
    p.load(path);
    return p.keys(section);
}

} // namespace ini
