#include "keyderivation.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

// The library's own PBKDF2 goes through its generic digest interface, which
// copies and frees a digest context twice a round: over the format's tens of
// thousands of rounds that is two thirds of the time of a derivation, paid
// on every start. Here each round is two compressions of one prepared block
// from the inner and outer states of the key, computed once. The result is
// the standard function's, bit for bit (the tests hold it to the library's).
// The digest's block interface is kept by the library for this kind of use
// but marked as outdated, hence the warnings silenced around it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace dao {

namespace {

constexpr int kBloccoSha1 = 64;
constexpr int kImprontaSha1 = 20;

// The state's five words, big-endian, as the digest of a finished message.
void statoInImpronta(const SHA_CTX& c, unsigned char* uscita)
{
    const SHA_LONG h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int i = 0; i < 5; ++i) {
        uscita[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        uscita[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        uscita[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        uscita[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

} // namespace

QByteArray DerivePbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int rounds, int bytes)
{
    if (rounds <= 0 || bytes <= 0)
        return {};
    // HMAC's key block: a password longer than a block is hashed first.
    unsigned char chiave[kBloccoSha1] = {};
    if (password.size() > kBloccoSha1)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), chiave);
    else if (!password.isEmpty())
        std::memcpy(chiave, password.constData(), size_t(password.size()));
    unsigned char pad[kBloccoSha1];
    SHA_CTX interno, esterno;
    for (int i = 0; i < kBloccoSha1; ++i)
        pad[i] = chiave[i] ^ 0x36;
    SHA1_Init(&interno);
    SHA1_Update(&interno, pad, kBloccoSha1);
    for (int i = 0; i < kBloccoSha1; ++i)
        pad[i] = chiave[i] ^ 0x5c;
    SHA1_Init(&esterno);
    SHA1_Update(&esterno, pad, kBloccoSha1);

    // A round hashes a 20-byte digest after the key block: one block holding
    // the digest, the end marker and the length in bits of 84 bytes.
    unsigned char blocco[kBloccoSha1] = {};
    blocco[kImprontaSha1] = 0x80;
    constexpr int kBit = (kBloccoSha1 + kImprontaSha1) * 8;
    blocco[kBloccoSha1 - 2] = static_cast<unsigned char>(kBit >> 8);
    blocco[kBloccoSha1 - 1] = static_cast<unsigned char>(kBit & 0xFF);

    QByteArray risultato(bytes, Qt::Uninitialized);
    for (int parte = 1; (parte - 1) * kImprontaSha1 < bytes; ++parte) {
        unsigned char u[kImprontaSha1], t[kImprontaSha1];
        const unsigned char numero[4] = {static_cast<unsigned char>(parte >> 24),
                                         static_cast<unsigned char>(parte >> 16),
                                         static_cast<unsigned char>(parte >> 8),
                                         static_cast<unsigned char>(parte)};
        SHA_CTX c = interno;
        SHA1_Update(&c, salt.constData(), size_t(salt.size()));
        SHA1_Update(&c, numero, sizeof numero);
        SHA1_Final(u, &c);
        c = esterno;
        SHA1_Update(&c, u, kImprontaSha1);
        SHA1_Final(u, &c);
        std::memcpy(t, u, kImprontaSha1);
        for (int r = 1; r < rounds; ++r) {
            std::memcpy(blocco, u, kImprontaSha1);
            c = interno;
            SHA1_Transform(&c, blocco);
            statoInImpronta(c, blocco);
            c = esterno;
            SHA1_Transform(&c, blocco);
            statoInImpronta(c, u);
            for (int j = 0; j < kImprontaSha1; ++j)
                t[j] ^= u[j];
        }
        const int n = std::min(kImprontaSha1, bytes - (parte - 1) * kImprontaSha1);
        std::memcpy(risultato.data() + (parte - 1) * kImprontaSha1, t, size_t(n));
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(t, sizeof t);
        OPENSSL_cleanse(&c, sizeof c);
    }
    OPENSSL_cleanse(chiave, sizeof chiave);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(blocco, sizeof blocco);
    OPENSSL_cleanse(&interno, sizeof interno);
    OPENSSL_cleanse(&esterno, sizeof esterno);
    return risultato;
}

} // namespace dao

#pragma GCC diagnostic pop
