#include "platform/ini/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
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
    : m_text(text)
{
    // Each line keeps its own end: a line that ended with CR LF keeps its
    // CR, so that rewriting one key changes nothing else, whatever mix of
    // line ends the file has. New lines take the end most lines have.
    const qsizetype lf = text.count(QLatin1Char('\n'));
    const qsizetype crlf = text.count(QLatin1String("\r\n"));
    if (crlf > 0 && crlf * 2 >= lf)
        m_eol = QStringLiteral("\r\n");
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

QString decodeProfileBytes(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-8 when it is valid, otherwise the Western code page of older files.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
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
    *this = ProfileText(decodeProfileBytes(std::move(letto.dati)));
    // Indexed once here: the copies handed out share it.
    buildIndex();
    Ricorda(path, prima, *this, false);
    return true;
}

bool ProfileText::save(const QString& path) const
{
    // The keys set are written into the text here, in one pass.
    ProfileText scritto;
    scritto.m_text = text();
    scritto.m_eol = m_eol;
    const QByteArray bytes = scritto.m_text.toUtf8();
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
    scritto.indicizzaDopo(*this);
    Ricorda(path, std::nullopt, scritto, true);
    return true;
}

namespace {

// The line of `testo` that starts at `inizio`, without its LF (a CR before
// the LF stays), and where that LF is (the text's end when there is none).
QStringView Riga(const QString& testo, qsizetype inizio, qsizetype* fine = nullptr)
{
    qsizetype nl = testo.indexOf(QLatin1Char('\n'), inizio);
    if (nl < 0)
        nl = testo.size();
    if (fine)
        *fine = nl;
    return QStringView(testo).mid(inizio, nl - inizio);
}

// The last line of a text that ends with a LF, without that LF.
QStringView UltimaRiga(const QString& testo)
{
    const QStringView senza = QStringView(testo).chopped(1);
    const qsizetype nl = senza.lastIndexOf(QLatin1Char('\n'));
    return senza.mid(nl + 1);
}

QString ChiaveIndice(const QString& sezione, QStringView chiave)
{
    return sezione + QChar(0) + chiave.trimmed().toString().toCaseFolded();
}

} // namespace

QString ProfileText::text() const
{
    return inSospeso() ? applica() : m_text;
}

void ProfileText::buildIndex() const
{
    if (m_indexed)
        return;
    m_sectionIndex.clear();
    m_keyIndex.clear();
    QString sezione;            // case-folded name of the section the lines are in
    bool raccogli = false;      // in the first block of that section
    qsizetype dopoUltima = 0;   // after the block's last line that is not blank
    const auto chiudi = [&] {
        if (raccogli)
            m_sectionIndex[sezione].inserisci = dopoUltima;
    };
    const qsizetype n = m_text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype nl = 0;
        const QStringView line = Riga(m_text, pos, &nl);
        const qsizetype dopo = nl < n ? nl + 1 : -1;
        const QStringView t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            chiudi();
            sezione = headerName(line).toCaseFolded();
            raccogli = !m_sectionIndex.contains(sezione);
            if (raccogli)
                m_sectionIndex.insert(sezione, Sezione{pos, dopo});
            dopoUltima = dopo;
        } else if (raccogli && !t.isEmpty()) {
            dopoUltima = dopo;
            if (!t.startsWith(QLatin1Char(';'))) {
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq >= 0) {
                    const QString chiave = ChiaveIndice(sezione, line.left(eq));
                    if (!m_keyIndex.contains(chiave))
                        m_keyIndex.insert(chiave, pos);
                }
            }
        }
        pos = nl + 1;
    }
    chiudi();
    m_indexed = true;
}

bool ProfileText::trova(const QString& section, const QString& key, QString* valore) const
{
    const QString sezione = section.trimmed().toCaseFolded();
    const QString chiave = key.trimmed().toCaseFolded();
    buildIndex();
    const bool letta = m_sectionIndex.contains(sezione);
    if (letta) {
        const qsizetype inizio = m_keyIndex.value(ChiaveIndice(sezione, chiave), -1);
        if (inizio >= 0) {
            const auto riscritta = m_riscritte.constFind(inizio);
            if (valore)
                *valore = lineValue(riscritta != m_riscritte.cend() ? riscritta->testo
                                                                     : Riga(m_text, inizio).toString());
            return true;
        }
    }
    const auto aggiunte = m_aggiunte.constFind(sezione);
    if (aggiunte == m_aggiunte.cend())
        return false;
    for (const auto& [k, v] : aggiunte->righe) {
        if (k.toCaseFolded() == chiave) {
            if (valore)
                *valore = lineValue(k + QLatin1Char('=') + v);
            return true;
        }
    }
    return false;
}

bool ProfileText::contains(const QString& section, const QString& key) const
{
    return trova(section, key, nullptr);
}

QString ProfileText::value(const QString& section, const QString& key,
                           const QString& defaultValue) const
{
    QString v;
    return trova(section, key, &v) ? v : defaultValue;
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sezione = section.trimmed().toCaseFolded();
    const QString chiave = key.trimmed().toCaseFolded();
    buildIndex();
    // A key added since: its value changes.
    const auto aggiunte = m_aggiunte.find(sezione);
    if (aggiunte != m_aggiunte.end()) {
        for (auto& [k, v] : aggiunte->righe) {
            if (k.toCaseFolded() == chiave) {
                v = value;
                return;
            }
        }
    }
    if (aggiunte != m_aggiunte.end() && !m_sectionIndex.contains(sezione)) {
        aggiunte->righe.append({key.trimmed(), value});     // a section made since
        return;
    }
    if (m_sectionIndex.contains(sezione)) {
        const qsizetype inizio = m_keyIndex.value(ChiaveIndice(sezione, chiave), -1);
        if (inizio >= 0) {
            // Keep the key as the file spells it, and the line's own end.
            qsizetype fine = 0;
            const QStringView vecchia = Riga(m_text, inizio, &fine);
            const qsizetype eq = vecchia.indexOf(QLatin1Char('='));
            const bool cr = vecchia.endsWith(QLatin1Char('\r'));
            m_riscritte.insert(inizio, Riscritta{fine, vecchia.left(eq).trimmed().toString() + QLatin1Char('=') + value
                                                           + (cr ? QStringLiteral("\r") : QString())});
            return;
        }
        // After the last line of the section that is not blank.
        m_aggiunte[sezione].righe.append({key.trimmed(), value});
        return;
    }
    // A new section, at the end of the file.
    Aggiunte& nuova = m_aggiunte[sezione];
    nuova.nome = section.trimmed();
    nuova.righe.append({key.trimmed(), value});
    m_nuoveSezioni << sezione;
}

QString ProfileText::applica() const
{
    buildIndex();
    // Every change lies at an offset of the text read: rewritten lines, and
    // the points where a section read gets its new keys; taken in order.
    struct Passo {
        qsizetype dove;
        const Riscritta* riscritta;     // or, when null, new keys
        const Aggiunte* aggiunte;
    };
    QList<Passo> passi;
    passi.reserve(m_riscritte.size() + m_aggiunte.size());
    for (auto it = m_riscritte.cbegin(); it != m_riscritte.cend(); ++it)
        passi.append(Passo{it.key(), &it.value(), nullptr});
    const Aggiunte* inCoda = nullptr;   // keys of a section whose last line has no end
    for (auto it = m_aggiunte.cbegin(); it != m_aggiunte.cend(); ++it) {
        const auto s = m_sectionIndex.constFind(it.key());
        if (s == m_sectionIndex.cend())
            continue;                   // a new section, made at the end
        if (s->inserisci < 0)
            inCoda = &it.value();
        else
            passi.append(Passo{s->inserisci, nullptr, &it.value()});
    }
    std::stable_sort(passi.begin(), passi.end(), [](const Passo& a, const Passo& b) { return a.dove < b.dove; });

    QString out;
    out.reserve(m_text.size() + 4096);
    qsizetype letto = 0;
    for (const Passo& p : passi) {
        out += QStringView(m_text).mid(letto, p.dove - letto);
        letto = p.dove;
        if (p.riscritta) {
            out += p.riscritta->testo;
            letto = p.riscritta->fine;
        } else {
            for (const auto& [k, v] : p.aggiunte->righe)
                out += k + QLatin1Char('=') + v + m_eol;
        }
    }
    out += QStringView(m_text).mid(letto);
    // After the file's last line, which had no end: it gets one, and the
    // last new line is the last, without one.
    if (inCoda)
        for (const auto& [k, v] : inCoda->righe)
            out += m_eol + k + QLatin1Char('=') + v;
    for (const QString& sezione : m_nuoveSezioni) {
        const Aggiunte& nuova = *m_aggiunte.constFind(sezione);
        if (!out.isEmpty()) {
            // The last line gets its end, which it may have lacked, and a
            // blank line stands before the new section.
            if (!out.endsWith(QLatin1Char('\n')))
                out += m_eol;
            if (!UltimaRiga(out).trimmed().isEmpty())
                out += m_eol;
        }
        out += QLatin1Char('[') + nuova.nome + QLatin1Char(']') + m_eol;
        for (const auto& [k, v] : nuova.righe)
            out += k + QLatin1Char('=') + v + m_eol;
    }
    return out;
}

void ProfileText::indicizzaDopo(const ProfileText& prima) const
{
    // Only lines rewritten: every section and key stands where it stood,
    // moved by what the lines before it grew or shrank; no new pass.
    if (!prima.m_indexed || !prima.m_aggiunte.isEmpty()) {
        buildIndex();
        return;
    }
    QList<QPair<qsizetype, qsizetype>> scarti;          // line start, growth up to and with it
    qsizetype crescita = 0;
    for (auto it = prima.m_riscritte.cbegin(); it != prima.m_riscritte.cend(); ++it) {
        crescita += it->testo.size() - (it->fine - it.key());
        scarti.append({it.key(), crescita});
    }
    const auto sposta = [&scarti](qsizetype dove) {
        // the growth of the lines that start before `dove`
        const auto dopo = std::lower_bound(scarti.cbegin(), scarti.cend(), dove,
                                           [](const QPair<qsizetype, qsizetype>& s, qsizetype d) { return s.first < d; });
        return dopo == scarti.cbegin() ? dove : dove + std::prev(dopo)->second;
    };
    m_sectionIndex = prima.m_sectionIndex;
    m_keyIndex = prima.m_keyIndex;
    if (!scarti.isEmpty()) {
        for (auto it = m_sectionIndex.begin(); it != m_sectionIndex.end(); ++it) {
            it->intestazione = sposta(it->intestazione);
            if (it->inserisci >= 0)
                it->inserisci = sposta(it->inserisci);
        }
        for (auto it = m_keyIndex.begin(); it != m_keyIndex.end(); ++it)
            it.value() = sposta(it.value());
    }
    m_indexed = true;
}

void ProfileText::consolida()
{
    if (!inSospeso())
        return;
    m_text = applica();
    m_riscritte.clear();
    m_aggiunte.clear();
    m_nuoveSezioni.clear();
    m_indexed = false;
}

bool ProfileText::remove(const QString& section, const QString& key)
{
    consolida();
    buildIndex();
    const QString sezione = section.trimmed().toCaseFolded();
    if (!m_sectionIndex.contains(sezione))
        return false;
    const qsizetype inizio = m_keyIndex.value(ChiaveIndice(sezione, key), -1);
    if (inizio < 0)
        return false;
    qsizetype fine = 0;
    Riga(m_text, inizio, &fine);
    if (fine < m_text.size())
        m_text.remove(inizio, fine + 1 - inizio);       // the line with its end
    else if (inizio > 0)
        m_text.remove(inizio - 1, fine - inizio + 1);   // the last line, and the end before it
    else
        m_text.clear();
    m_indexed = false;
    return true;
}

QStringList ProfileText::sections() const
{
    if (inSospeso())
        return ProfileText(applica()).sections();
    QStringList out;
    const qsizetype n = m_text.size();
    for (qsizetype pos = 0; pos < n;) {
        qsizetype nl = 0;
        const QString name = headerName(Riga(m_text, pos, &nl));
        if (!name.isNull())
            out << name;
        pos = nl + 1;
    }
    return out;
}

QString ProfileText::textWithoutSection(const QString& section) const
{
    // The lines walked as buildIndex walks them: a line whose trimmed text
    // starts with "[" opens the section headerName names, and every line
    // up to the next such line is that section's.
    const QString testo = text();
    const QString tolta = section.trimmed().toCaseFolded();
    QString out;
    out.reserve(testo.size());
    QString sezione;   // case-folded name of the section the lines are in
    const qsizetype n = testo.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype nl = 0;
        const QStringView line = Riga(testo, pos, &nl);
        if (line.trimmed().startsWith(QLatin1Char('[')))
            sezione = headerName(line).toCaseFolded();
        if (sezione != tolta)
            out += QStringView(testo).mid(pos, (nl < n ? nl + 1 : n) - pos);
        pos = nl + 1;
    }
    return out;
}

QStringList ProfileText::keys(const QString& section) const
{
    if (inSospeso())
        return ProfileText(applica()).keys(section);
    QStringList out;
    buildIndex();
    const auto s = m_sectionIndex.constFind(section.trimmed().toCaseFolded());
    if (s == m_sectionIndex.cend())
        return out;
    const qsizetype n = m_text.size();
    qsizetype pos = 0;
    Riga(m_text, s->intestazione, &pos);
    for (++pos; pos < n;) {
        qsizetype nl = 0;
        const QStringView line = Riga(m_text, pos, &nl);
        if (!headerName(line).isNull())
            break;
        const QString k = lineKey(line.toString());
        if (!k.isNull() && !k.isEmpty())
            out << k;
        pos = nl + 1;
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
