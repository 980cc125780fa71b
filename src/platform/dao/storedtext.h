#pragma once
// The text of a stored value's bytes. An archive written by older tools and
// imports holds text in the Western code page (Windows-1252) beside UTF-8:
// such text is read as that code page, so no letter turns into a
// replacement character that a save would then store for good.

#include <QString>

namespace dao {

// UTF-8 where the bytes are valid UTF-8, otherwise the Western code page.
QString storedText(const char* bytes, qsizetype size);
// Whether the bytes are valid UTF-8 (no stray, cut or overlong sequence, no
// surrogate, nothing past U+10FFFF).
bool isValidUtf8(const char* bytes, qsizetype size);

} // namespace dao
