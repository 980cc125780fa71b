#include "keyderivation.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>

// The library's own PBKDF2 prepares the HMAC's key anew, and allocates its
// digest states, on every one of the format's tens of thousands of rounds:
// two thirds of the time of a derivation, paid on every start. Here the
// HMAC's inner and outer states are keyed once; a round copies each into a
// work state made once (a copy that allocates nothing) and finishes it on
// the 20-byte digest, one compression each. The result is the standard
// function's, bit for bit (the tests hold it to the library's).

namespace dao {

namespace {

constexpr int kBloccoSha1 = 64;
constexpr int kImprontaSha1 = 20;

struct LiberaContesto {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Contesto = std::unique_ptr<EVP_MD_CTX, LiberaContesto>;

Contesto nuovoContesto() { return Contesto(EVP_MD_CTX_new()); }

// One HMAC over `dati`: the keyed state `chiave` copied into `lavoro` and
// finished, then the outer state likewise over the inner digest.
bool hmac(const Contesto& interno, const Contesto& esterno, const Contesto& lavoro,
          const unsigned char* dati, size_t n, unsigned char* uscita)
{
    unsigned int lunghezza = 0;
    return EVP_MD_CTX_copy_ex(lavoro.get(), interno.get()) == 1
        && EVP_DigestUpdate(lavoro.get(), dati, n) == 1
        && EVP_DigestFinal_ex(lavoro.get(), uscita, &lunghezza) == 1
        && EVP_MD_CTX_copy_ex(lavoro.get(), esterno.get()) == 1
        && EVP_DigestUpdate(lavoro.get(), uscita, kImprontaSha1) == 1
        && EVP_DigestFinal_ex(lavoro.get(), uscita, &lunghezza) == 1;
}

} // namespace

QByteArray DerivePbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int rounds, int bytes)
{
    if (rounds <= 0 || bytes <= 0)
        return {};
    const EVP_MD* sha1 = EVP_sha1();
    // HMAC's key block: a password longer than a block is hashed first.
    unsigned char chiave[kBloccoSha1] = {};
    if (password.size() > kBloccoSha1) {
        unsigned int n = 0;
        if (EVP_Digest(password.constData(), size_t(password.size()), chiave, &n, sha1, nullptr) != 1)
            return {};
    } else if (!password.isEmpty()) {
        std::memcpy(chiave, password.constData(), size_t(password.size()));
    }
    const Contesto interno = nuovoContesto(), esterno = nuovoContesto(), lavoro = nuovoContesto();
    bool ok = interno && esterno && lavoro;
    unsigned char pad[kBloccoSha1];
    for (int i = 0; i < kBloccoSha1; ++i)
        pad[i] = chiave[i] ^ 0x36;
    ok = ok && EVP_DigestInit_ex(interno.get(), sha1, nullptr) == 1
        && EVP_DigestUpdate(interno.get(), pad, kBloccoSha1) == 1;
    for (int i = 0; i < kBloccoSha1; ++i)
        pad[i] = chiave[i] ^ 0x5c;
    ok = ok && EVP_DigestInit_ex(esterno.get(), sha1, nullptr) == 1
        && EVP_DigestUpdate(esterno.get(), pad, kBloccoSha1) == 1
        && EVP_DigestInit_ex(lavoro.get(), sha1, nullptr) == 1;
    OPENSSL_cleanse(chiave, sizeof chiave);
    OPENSSL_cleanse(pad, sizeof pad);

    QByteArray risultato(bytes, Qt::Uninitialized);
    QByteArray primo = salt + QByteArray(4, '\0');
    for (int parte = 1; ok && (parte - 1) * kImprontaSha1 < bytes; ++parte) {
        unsigned char u[kImprontaSha1], t[kImprontaSha1];
        char* numero = primo.data() + salt.size();
        numero[0] = char(parte >> 24);
        numero[1] = char(parte >> 16);
        numero[2] = char(parte >> 8);
        numero[3] = char(parte);
        ok = hmac(interno, esterno, lavoro, reinterpret_cast<const unsigned char*>(primo.constData()),
                  size_t(primo.size()), u);
        std::memcpy(t, u, kImprontaSha1);
        for (int r = 1; ok && r < rounds; ++r) {
            ok = hmac(interno, esterno, lavoro, u, kImprontaSha1, u);
            for (int j = 0; j < kImprontaSha1; ++j)
                t[j] ^= u[j];
        }
        const int n = std::min(kImprontaSha1, bytes - (parte - 1) * kImprontaSha1);
        std::memcpy(risultato.data() + (parte - 1) * kImprontaSha1, t, size_t(n));
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(t, sizeof t);
    }
    // The keyed states hold the password's equivalent: the library clears a
    // state's memory when it frees it.
    if (!ok) {
        OPENSSL_cleanse(risultato.data(), size_t(risultato.size()));
        return {};
    }
    return risultato;
}

} // namespace dao
