#pragma once
// The derivation that turns an archive's password into the key of its
// engine's file format: PBKDF2 with HMAC-SHA1.

#include <QByteArray>

namespace dao {

// PBKDF2-HMAC-SHA1 of password and salt over `rounds` rounds, `bytes` bytes
// long (the standard function, bit for bit); empty when rounds or bytes are
// not positive.
QByteArray DerivePbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int rounds, int bytes);

} // namespace dao
