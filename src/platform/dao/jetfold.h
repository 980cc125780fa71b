#pragma once
// Case and accent folding shared by the JETTEXT collation, Jet's LIKE and
// the text compares of the recordset layer.

#include <QString>
#include <cstdint>

namespace dao::detail {

// The folded form of one code point: lower case, diacritics removed.
// Returns 0 for a combining mark, which compares as nothing.
char32_t foldCodePoint(char32_t cp);

// Decodes one UTF-8 code point at p (p < end), advancing p. Invalid bytes
// decode as themselves so that any byte string still orders consistently.
inline char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return 0xDC00 + c;                       // stray byte
    const unsigned char* q = p;
    for (int i = 0; i < extra; ++i) {
        if (q >= end || (*q & 0xC0) != 0x80)
            return 0xDC00 + c;
        cp = (cp << 6) | (*q++ & 0x3F);
    }
    p = q;
    return cp;
}

// Three-way compare of two UTF-8 texts without regard to case and accents.
int jetCompareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb);

// The same for QStrings.
int jetCompare(const QString& a, const QString& b);

// The folded text (lower case, no diacritics), for keys and hashing.
QString jetFold(const QString& s);

// Jet's LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!abc]
// classes; case- and accent-insensitive. Throws std::invalid_argument on a
// malformed pattern (an unclosed '[').
bool jetLike(const QString& text, const QString& pattern);
bool jetLikeUtf8(const unsigned char* text, int nt, const unsigned char* pattern, int np);

} // namespace dao::detail
