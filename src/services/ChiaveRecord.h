#pragma once
// The key of a record as a window's tree or list holds it: the record's
// number in the archive, as text.

#include <QString>

// False for a number beyond the archive's numbering (a Long), which only
// another tool can have written: no record can be opened by it, and the
// user is told so in one box naming the number (message 987), in place of
// the archive's conversion error or a "deleted meanwhile" that is not
// true. True for any other key (the window opens it, or finds it gone).
bool ChiaveApribile(const QString& chiave);

// The same test without the box.
bool ChiaveFuoriNumerazione(const QString& chiave);
