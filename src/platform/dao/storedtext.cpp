/*
 * Decodes a stored value in one of two ways, chosen for the value as a whole: a single malformed
 * sequence sends all its bytes, even well-formed multibyte ones, through the
 * one-byte-per-character path.
 */
#include "storedtext.h"

namespace dao {

bool isValidUtf8(const char* bytes, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* fine = p + size;
    while (p < fine) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int seguito = 0;
        unsigned char min = 0x80, max = 0xBF;   // the range of the byte after the lead
        // C0 and C1 could only begin overlong forms, so they fall through to the refusal below, as
        // does a stray 80..BF.
        if (b >= 0xC2 && b <= 0xDF) {
            seguito = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            seguito = 2;
            if (b == 0xE0)
                min = 0xA0;   // no overlong form
            else if (b == 0xED)
                max = 0x9F;   // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            seguito = 3;
            if (b == 0xF0)
                min = 0x90;
            else if (b == 0xF4)
                max = 0x8F;   // nothing past U+10FFFF
        } else {
            return false;
        }
        // The count includes the lead: E2 82 at the end leaves 2 with seguito 2, so it is cut.
        // Past this check, p[1] to p[seguito] can be read.
        if (fine - p <= seguito)
            return false;
        if (p[1] < min || p[1] > max)
            return false;
        for (int k = 2; k <= seguito; ++k)
            if (p[k] < 0x80 || p[k] > 0xBF)
                return false;
        p += seguito + 1;
    }
    return true;
}

QString storedText(const char* bytes, qsizetype size)
{
    if (isValidUtf8(bytes, size))
        return QString::fromUtf8(bytes, size);
    // Latin-1 but for 0x80..0x9F, where the code page has its own signs
    static const char16_t alti[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out(size, Qt::Uninitialized);
    QChar* q = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        // Without the cast, a signed char would make bytes from 0x80 up negative and miss the
        // table; 0x80 gives alti[0], U+20AC.
        const auto b = static_cast<unsigned char>(bytes[i]);
        q[i] = (b >= 0x80 && b < 0xA0) ? QChar(alti[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace dao
