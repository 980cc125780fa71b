#include "platform/ini/ProfileFile.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace ini {

namespace {

// "[name]" (leading blanks allowed): the trimmed name, or a null string when
// the line is no section header.
QString headerName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const int close = t.indexOf(QLatin1Char(']'));
    const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.trimmed().isNull() ? QStringLiteral("") : name.trimmed();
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

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileText::ProfileText(const QString& text)
{
    if (text.isEmpty())
        return;
    if (text.contains(QLatin1String("\r\n")))
        m_eol = QStringLiteral("\r\n");
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_finalEol = t.endsWith(QLatin1Char('\n'));
    if (m_finalEol)
        t.chop(1);
    m_lines = t.split(QLatin1Char('\n'));
}

lettura::Lettura readProfileBytes(const QString& path)
{
    // A link to a plain file is read as that file: a user may keep the
    // settings elsewhere and link them in; what it points to is judged.
    return lettura::LeggiFile(path, MaxFileSize, lettura::Collegamenti::Segui);
}

bool ProfileText::load(const QString& path, lettura::Esito* esito)
{
    lettura::Lettura letto = readProfileBytes(path);
    if (esito)
        *esito = letto.esito;
    if (!letto.letto())
        return false;
    QByteArray bytes = std::move(letto.dati);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-8 when it is valid, otherwise the Western code page of older files.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    *this = ProfileText(text);
    return true;
}

bool ProfileText::save(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text().toUtf8());
    return f.commit();
}

QString ProfileText::text() const
{
    if (m_lines.isEmpty())
        return QString();
    QString t = m_lines.join(m_eol);
    if (m_finalEol)
        t += m_eol;
    return t;
}

int ProfileText::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = headerName(m_lines[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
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
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString k = lineKey(m_lines[i]);
        if (!k.isNull() && sameName(k, key))
            return i;
    }
    return -1;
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
    const QString newLine = key.trimmed() + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << newLine;
        m_finalEol = true;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // Keep the key as the file spells it.
        const QString line = m_lines[k];
        const int eq = line.indexOf(QLatin1Char('='));
        m_lines[k] = line.left(eq).trimmed() + QLatin1Char('=') + value;
        return;
    }
    // After the last non-blank line of the section.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, newLine);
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
