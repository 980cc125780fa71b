// Case- and accent-insensitive text comparison (the JETTEXT collation) and
// Jet's LIKE pattern matching.

#include "jetfold.h"

#include <array>
#include <stdexcept>

namespace dao::detail {

namespace {

// Folded values of the Latin ranges, computed once: the base letter of the
// canonical decomposition, case-folded.
constexpr char32_t kTableSize = 0x2000;

char32_t computeFold(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp > 0xFFFF)
        return cp;
    const QChar ch{char16_t(cp)};
    if (ch.category() == QChar::Mark_NonSpacing || ch.category() == QChar::Mark_Enclosing
        || ch.category() == QChar::Mark_SpacingCombining)
        return 0;
    char32_t base = cp;
    if (ch.decompositionTag() == QChar::Canonical || ch.decompositionTag() == QChar::Compat) {
        const QString d = ch.decomposition();
        if (!d.isEmpty() && !d.at(0).isHighSurrogate())
            base = d.at(0).unicode();
        // A decomposition may start with another decomposable letter (ǖ).
        if (base != cp)
            return computeFold(base);
    }
    // Letters without a decomposition that Jet treats as their base letter.
    switch (base) {
    case 0x00D8: case 0x00F8: return 'o';     // Ø ø
    case 0x0110: case 0x0111: return 'd';     // Đ đ
    case 0x0141: case 0x0142: return 'l';     // Ł ł
    default: break;
    }
    return QChar::toCaseFolded(base);
}

struct FoldTable {
    std::array<char32_t, kTableSize> map{};
    FoldTable()
    {
        for (char32_t c = 0; c < kTableSize; ++c)
            map[c] = computeFold(c);
    }
};

const FoldTable& foldTable()
{
    static const FoldTable t;
    return t;
}

} // namespace

char32_t foldCodePoint(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp < kTableSize)
        return foldTable().map[cp];
    return computeFold(cp);
}

int jetCompareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    // ASCII fast path: byte by byte while both sides are plain ASCII.
    while (a < ea && b < eb && *a < 0x80 && *b < 0x80) {
        unsigned char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) {
            // Either side may still be followed by a combining mark only if
            // the next byte is non-ASCII; a differing letter decides anyway.
            return x < y ? -1 : 1;
        }
        ++a; ++b;
    }
    for (;;) {
        char32_t x = 0, y = 0;
        while (a < ea && (x = foldCodePoint(decodeUtf8(a, ea))) == 0) {}
        while (b < eb && (y = foldCodePoint(decodeUtf8(b, eb))) == 0) {}
        if (x == 0 || y == 0)
            return x == y ? 0 : (x == 0 ? -1 : 1);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

int jetCompare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return jetCompareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                          reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size()));
}

namespace {

// Calls `visit` with each code point of `s` folded (a surrogate pair read as
// one code point, a lone surrogate as itself), leaving out those that fold
// to nothing.
template <class Visit>
void eachFolded(const QString& s, Visit visit)
{
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        char32_t cp = it->unicode();
        if (it->isHighSurrogate() && it + 1 != s.cend() && (it + 1)->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (const char32_t f = foldCodePoint(cp))
            visit(f);
    }
}

} // namespace

QString jetFold(const QString& s)
{
    QString out;
    out.reserve(s.size());
    eachFolded(s, [&](char32_t f) {
        if (f > 0xFFFF) {
            out.append(QChar(QChar::highSurrogate(f)));
            out.append(QChar(QChar::lowSurrogate(f)));
        } else {
            out.append(QChar(char16_t(f)));
        }
    });
    return out;
}

namespace {

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// One pattern element at p[pi]: does it match c? Sets next to the index
// after the element. Throws on an unclosed class.
bool elementMatches(const std::u32string& p, size_t pi, char32_t c, size_t& next)
{
    const char32_t pc = p[pi];
    if (pc == '?') { next = pi + 1; return true; }
    if (pc == '#') { next = pi + 1; return isDigit(c); }
    if (pc != '[') { next = pi + 1; return pc == c; }
    size_t j = pi + 1;
    bool negate = false;
    if (j < p.size() && p[j] == '!') { negate = true; ++j; }
    bool matched = false;
    while (j < p.size() && p[j] != ']') {
        const char32_t lo = p[j];
        char32_t hi = lo;
        if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
            hi = p[j + 2];
            j += 3;
        } else {
            ++j;
        }
        if (c >= lo && c <= hi)
            matched = true;
    }
    if (j >= p.size())
        throw std::invalid_argument("Invalid pattern string");
    next = j + 1;
    return matched != negate;
}

// Every element but '*' matches exactly one character, so one backtracking
// point (the last star) is enough: linear in practice, never exponential.
bool likeMatch(const std::u32string& t, const std::u32string& testo)
{
    // "[]" stands for no character at all, as VB reads it: the pairs go
    // before matching (a class ends at its first "]").
    std::u32string p;
    p.reserve(testo.size());
    for (size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] != '[') {
            p.push_back(testo[i]);
            continue;
        }
        const size_t chiusa = testo.find(U']', i + 1);
        if (chiusa == i + 1) {
            ++i;
            continue;
        }
        const size_t fine = chiusa == std::u32string::npos ? testo.size() : chiusa + 1;
        p.append(testo, i, fine - i);
        i = fine - 1;
    }
    size_t ti = 0, pi = 0;
    size_t starP = std::u32string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = ++pi;
            starT = ti;
            continue;
        }
        size_t next = 0;
        if (pi < p.size() && elementMatches(p, pi, t[ti], next)) {
            pi = next;
            ++ti;
            continue;
        }
        if (starP == std::u32string::npos)
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    if (pi < p.size() && p[pi] == '[') {
        size_t next = 0;
        elementMatches(p, pi, 0, next);     // reports an unclosed class
    }
    return pi == p.size();
}

std::u32string foldedCodePoints(const QString& s)
{
    std::u32string out;
    out.reserve(s.size());
    eachFolded(s, [&](char32_t f) { out.push_back(f); });
    return out;
}

std::u32string foldedCodePointsUtf8(const unsigned char* s, int n)
{
    std::u32string out;
    out.reserve(size_t(n));
    const unsigned char* e = s + n;
    while (s < e)
        if (const char32_t f = foldCodePoint(decodeUtf8(s, e)))
            out.push_back(f);
    return out;
}

} // namespace

bool jetLike(const QString& text, const QString& pattern)
{
    return likeMatch(foldedCodePoints(text), foldedCodePoints(pattern));
}

bool jetLikeUtf8(const unsigned char* text, int nt, const unsigned char* pattern, int np)
{
    return likeMatch(foldedCodePointsUtf8(text, nt), foldedCodePointsUtf8(pattern, np));
}

} // namespace dao::detail
