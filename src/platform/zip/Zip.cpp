/*
 * Reads and writes zip packages through libzip, handing back an Esito with a code and a detail.
 * Checking, reading and extracting pass through ApriControllato(), which opens the archive and
 * tests its whole directory against the names, limits and password in the options before a member
 * is read; NomiVoci() skips that test. Writing goes to a new file beside the target, renamed onto
 * it once complete. Extraction has two stages: members are inflated into temporary files in the
 * destination, then moved to their names, with a record of the moves so that a failure can undo
 * them.
 */
#include "platform/zip/Zip.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archiviozip {

namespace {

// Unix mode bits, which a zip entry keeps in the upper 16 bits of its external attributes.
// Controlla() shifts them down and masks them with kTipoFile; ScriviPacchetto() shifts
// kFileNormale up.
constexpr zip_uint32_t kTipoFile = 0170000;
constexpr zip_uint32_t kLink = 0120000;
constexpr zip_uint32_t kCartella = 0040000;
constexpr zip_uint32_t kFileNormale = 0100644;
// Bytes of one part of a path, as the file systems allow.
constexpr qsizetype kNomeMassimo = 255;

Esito esito(int codice, const QString& dettaglio = {})
{
    return Esito{codice, dettaglio};
}

QByteArray nomeLocale(const QString& percorso)
{
    return QFile::encodeName(percorso);
}

// A relative path below the destination: parts separated by "/" (or "\"),
// each a bare name; nothing absolute, no drive, no "..".
bool PercorsoRelativoSicuro(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\')))
        return false;
    QString s = nome;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One closing slash marks a folder and is dropped. The rest is tested part by part: a\b/c/
    // gives a, b and c, while a//b has an empty part, which NomeSemplice() refuses.
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    const QStringList parti = s.split(QLatin1Char('/'));
    for (const QString& p : parti)
        if (!NomeSemplice(p))
            return false;
    return true;
}

// Closes a libzip archive on every path out.
struct Archivio {
    // Stays null until Apri() succeeds. Discarding drops pending changes, which suits archives
    // opened for reading; ScriviPacchetto() closes its own handle by hand.
    zip_t* za = nullptr;
    ~Archivio()
    {
        if (za)
            zip_discard(za);
    }
};

// Closes an open member. Its users declare it after the Archivio, so it is destroyed first, while
// the archive is still open.
struct FileZip {
    zip_file_t* f = nullptr;
    ~FileZip()
    {
        if (f)
            zip_fclose(f);
    }
};

int CodiceApertura(int errore)
{
    switch (errore) {
    case ZIP_ER_NOENT:
        return ArchivioNonTrovato;
    default:
        return ArchivioNonValido;
    }
}

// Sorts libzip's read errors into password, format and the rest. A checksum or inflate error falls
// under the default, a damaged member.
int CodiceLettura(int errore)
{
    switch (errore) {
    case ZIP_ER_NOPASSWD:
        return PasswordMancante;
    case ZIP_ER_WRONGPASSWD:
        return PasswordErrata;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_INCONS:
    case ZIP_ER_NOZIP:
        return ArchivioNonValido;
    default:
        return VoceDanneggiata;
    }
}

Esito Apri(const QString& archivio, Archivio& a)
{
    const QFileInfo fi(archivio);
    if (!fi.exists())
        return esito(ArchivioNonTrovato, archivio);
    if (!fi.isFile())
        return esito(ArchivioNonValido, archivio);
    int errore = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks, so an archive that contradicts
    // itself fails here rather than during a read.
    a.za = zip_open(nomeLocale(archivio).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errore);
    if (!a.za)
        return esito(CodiceApertura(errore), archivio);
    return {};
}

// A directory entry that passed Controlla(). dimensione is the size the directory declares and
// stays 0, with dimensioneNota false, when it declares none; compressa stays -1 when unknown.
struct Voce {
    zip_uint64_t indice = 0;
    QString nome;
    qint64 dimensione = 0;
    bool dimensioneNota = false;
    qint64 compressa = -1;
    bool cartella = false;
};

// The directory check of an open package.
Esito Controlla(zip_t* za, const OpzioniEstrazione& o, QList<Voce>& voci)
{
    // Entries are gathered in directory order and the first that breaks a rule ends the check, so
    // voci is complete only on success.
    const zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0)
        return esito(ArchivioNonValido);
    if (n > o.limiti.voci)
        return esito(TroppeVoci, QString::number(n));
    QSet<QString> visti;
    qint64 totale = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return esito(ArchivioNonValido);
        const QString nome = QString::fromUtf8(st.name);
        Voce v;
        v.indice = zip_uint64_t(i);
        v.nome = nome;

        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &sistema, &attributi) != 0)
            return esito(ArchivioNonValido, nome);
        // The type bits count only when the entry says a Unix system wrote it, since other systems
        // use the attributes in their own way.
        const zip_uint32_t tipo = (attributi >> 16) & kTipoFile;
        if (sistema == ZIP_OPSYS_UNIX && tipo == kLink)
            return esito(VoceNonAmmessa, nome);
        const bool cartella = nome.endsWith(QLatin1Char('/'))
                              || (sistema == ZIP_OPSYS_UNIX && tipo == kCartella);
        if (o.soloNomiSemplici) {
            if (cartella || !NomeSemplice(nome))
                return esito(VoceNonAmmessa, nome);
        } else if (!PercorsoRelativoSicuro(nome)) {
            return esito(VoceNonAmmessa, nome);
        }
        // Two entries that would land on one path are refused: a\b, a/b and a/b/ share the key
        // a/b. The comparison tells upper from lower case.
        QString chiave = nome;
        chiave.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (chiave.endsWith(QLatin1Char('/')))
            chiave.chop(1);
        if (visti.contains(chiave))
            return esito(VoceNonAmmessa, nome);
        visti.insert(chiave);
        v.cartella = cartella;

        // Declared sizes allow a first test without inflating; EstraiPacchetto() counts the real
        // bytes again. The size is compared before the cast, so a value too large for qint64 does
        // not turn negative.
        if (st.valid & ZIP_STAT_SIZE) {
            if (st.size > zip_uint64_t(o.limiti.voce))
                return esito(VoceTroppoGrande, nome);
            v.dimensione = qint64(st.size);
            v.dimensioneNota = true;
            totale += v.dimensione;
            if (totale > o.limiti.totale)
                return esito(TotaleTroppoGrande, nome);
        }
        if (st.valid & ZIP_STAT_COMP_SIZE)
            v.compressa = qint64(st.comp_size);
        if ((st.valid & ZIP_STAT_COMP_METHOD)
            && !zip_compression_method_supported(st.comp_method, 0))
            return esito(ArchivioNonValido, nome);
        // A missing password is reported before an unsupported method, and before a member is
        // opened.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            if (o.password.isEmpty())
                return esito(PasswordMancante, nome);
            if (!zip_encryption_method_supported(st.encryption_method, 0))
                return esito(ArchivioNonValido, nome);
        }
        voci.push_back(v);
    }
    return {};
}

// Makes every folder of `relativa` below `base`; an existing part must be a
// real folder, never a link. The folders made are added to `fatte`.
bool CreaCartelle(const QString& base, const QString& relativa, QStringList& fatte)
{
    // Goes down one part at a time: for a/b it looks at base/a, then base/a/b. lstat() looks at
    // the link itself, so a link to a folder does not pass as one. Parents enter fatte before
    // their children and stay listed when a deeper part fails, so the caller can remove them in
    // reverse.
    QString corrente = base;
    for (const QString& parte : relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        corrente += QLatin1Char('/') + parte;
        struct stat st;
        const QByteArray p = nomeLocale(corrente);
        if (::lstat(p.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        if (::mkdir(p.constData(), 0755) != 0)
            return false;
        fatte << corrente;
    }
    return true;
}

// A new empty file of a name of its own beginning with `prefisso`, created
// with the mode the umask leaves of 0666 (never an existing name, never
// through a link). Empty when none can be made.
QString FileNuovo(const QString& prefisso)
{
    static const char cifre[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // O_EXCL makes the test for an existing name and the creation one step. A name already taken
    // leads to another try, up to 100; another error, such as a folder without write permission,
    // ends the search at once.
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        QString nome = prefisso;
        for (int i = 0; i < 8; ++i)
            nome += QLatin1Char(cifre[QRandomGenerator::global()->bounded(int(sizeof(cifre) - 1))]);
        const int fd = ::open(nomeLocale(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            // The file stays in place, empty, to hold the name until it is written to or a rename
            // replaces it.
            return nome;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

} // namespace

// Tells whether a name can stand as one part of a path. The length is tested in characters and
// again in encoded bytes: 200 letters of 2 bytes each make 400 and are refused. Testing the
// characters first spares encoding a huge text.
bool NomeSemplice(const QString& nome)
{
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    // A longer name cannot be created on the disk.
    if (nome.size() > kNomeMassimo || nomeLocale(nome).size() > kNomeMassimo)
        return false;
    for (QChar c : nome) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// Lists the files directly in the folder, hidden ones included, sorted by name and with absolute
// paths. isFile() follows links, so links are dropped by a test of their own.
QStringList FileDellaCartella(const QString& cartella)
{
    QStringList out;
    const QDir dir(cartella);
    const QFileInfoList elenco =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : elenco)
        if (!fi.isSymLink() && fi.isFile())
            out << fi.absoluteFilePath();
    return out;
}

Esito ScriviPacchetto(const QString& archivio, const QStringList& file, const OpzioniScrittura& o)
{
    if (file.isEmpty())
        return esito(NienteDaScrivere);

    // Bare name -> source; a later file of one name replaces an earlier one.
    QStringList nomi;
    QHash<QString, QString> sorgenti;
    // The whole list is tested before anything is written. Opening the files here finds an
    // unreadable one early, as libzip reads their contents only in zip_close().
    for (const QString& f : file) {
        const QFileInfo fi(f);
        const QString nome = fi.fileName();
        if (!NomeSemplice(nome))
            return esito(NomeNonValido, f);
        if (!fi.isFile())
            return esito(FileNonLeggibile, f);
        QFile prova(f);
        if (!prova.open(QIODevice::ReadOnly))
            return esito(FileNonLeggibile, f);
        // A repeated name keeps its first place and takes the last source: x/a, y/b, z/a gives a
        // then b, with a read from z.
        if (!sorgenti.contains(nome))
            nomi << nome;
        sorgenti.insert(nome, fi.absoluteFilePath());
    }

    // Written beside the final name, moved onto it once complete. The file
    // is made with the mode any file of the user gets (the umask decides).
    const QFileInfo destinazione(archivio);
    // In the same folder the new file is on the same file system as the target, where rename()
    // replaces the old package in one step.
    const QString provvisorio = FileNuovo(destinazione.absolutePath() + QLatin1String("/.")
                                          + destinazione.fileName() + QLatin1Char('.'));
    if (provvisorio.isEmpty())
        return esito(ArchivioNonScrivibile, archivio);
    // Later failures go through here, so the unfinished file does not stay behind. An open za is
    // discarded before the call.
    auto fallito = [&](int codice, const QString& dettaglio) {
        QFile::remove(provvisorio);
        return esito(codice, dettaglio);
    };

    int errore = 0;
    zip_t* za = zip_open(nomeLocale(provvisorio).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!za)
        return fallito(ArchivioNonScrivibile, archivio);
    const QByteArray password = o.password.toUtf8();
    // Held between 1 and 9: 0 becomes 1 and 12 becomes 9.
    const int livello = qBound(1, o.compressione, 9);
    for (const QString& nome : nomi) {
        const QString& sorgente = sorgenti.value(nome);
        zip_source_t* src = zip_source_file(za, nomeLocale(sorgente).constData(), 0, -1);
        if (!src) {
            zip_discard(za);
            return fallito(FileNonLeggibile, sorgente);
        }
        const zip_int64_t idx =
            zip_file_add(za, nome.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The archive takes over the source when the add succeeds; after a failure it still has to
        // be freed here.
        if (idx < 0) {
            zip_source_free(src);
            zip_discard(za);
            return fallito(ArchivioNonScrivibile, archivio);
        }
        bool ok = zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, zip_uint32_t(livello)) == 0
                  && zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX,
                                                      kFileNormale << 16) == 0;
        if (ok && !password.isEmpty())
            ok = zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_256, password.constData()) == 0;
        if (!ok) {
            zip_discard(za);
            return fallito(ArchivioNonScrivibile, archivio);
        }
    }
    // The sources are read, compressed and written in this call. On failure the archive stays
    // open, so the error is read from it first and then it is discarded.
    if (zip_close(za) != 0) {
        const int e = zip_error_code_zip(zip_get_error(za));
        zip_discard(za);
        return fallito(e == ZIP_ER_READ ? FileNonLeggibile : ArchivioNonScrivibile, archivio);
    }
    if (std::rename(nomeLocale(provvisorio).constData(), nomeLocale(archivio).constData()) != 0)
        return fallito(ArchivioNonScrivibile, archivio);
    return {};
}

// A package opened and its directory checked: what every reader does first.
Esito ApriControllato(const QString& archivio, const OpzioniEstrazione& o, Archivio& a, QList<Voce>& voci)
{
    // On success the archive stays open in a, and the indexes in voci refer to it.
    Esito e = Apri(archivio, a);
    if (!e)
        return e;
    return Controlla(a.za, o, voci);
}

Esito ControllaPacchetto(const QString& archivio, const OpzioniEstrazione& o, QList<VocePacchetto>* voci)
{
    Archivio a;
    QList<Voce> elenco;
    const Esito e = ApriControllato(archivio, o, a, elenco);
    if (e && voci) {
        voci->clear();
        for (const Voce& v : elenco)
            voci->push_back({v.nome, v.dimensione, v.compressa});
    }
    return e;
}

Esito LeggiInizioVoce(const QString& archivio, const QString& nome, qint64 massimo, QByteArray* inizio,
                      const OpzioniEstrazione& o)
{
    // Emptied at once, so a failure leaves no earlier content. The pointer must not be null.
    inizio->clear();
    Archivio a;
    QList<Voce> voci;
    if (Esito e = ApriControllato(archivio, o, a, voci); !e)
        return e;
    for (const Voce& v : voci) {
        if (v.cartella || v.nome != nome)
            continue;
        const QByteArray password = o.password.toUtf8();
        FileZip fz;
        fz.f = password.isEmpty() ? zip_fopen_index(a.za, v.indice, 0)
                                  : zip_fopen_index_encrypted(a.za, v.indice, 0, password.constData());
        if (!fz.f)
            return esito(CodiceLettura(zip_error_code_zip(zip_get_error(a.za))), v.nome);
        // Inflated into memory only, and no further than asked.
        QByteArray dati(int(std::clamp<qint64>(massimo, 0, 64 * 1024 * 1024)), Qt::Uninitialized);
        qint64 letti = 0;
        // zip_fread() may give less than asked, so it is called until the buffer is full or the
        // member ends. With massimo 1000 and a member of 300 bytes the result has 300 bytes. A
        // negative massimo is held at 0 and gives an empty result, and no more than 64 MiB is
        // read.
        while (letti < dati.size()) {
            const zip_int64_t n = zip_fread(fz.f, dati.data() + letti, zip_uint64_t(dati.size() - letti));
            if (n < 0)
                return esito(CodiceLettura(zip_error_code_zip(zip_file_get_error(fz.f))), v.nome);
            if (n == 0)
                break;
            letti += n;
        }
        dati.resize(int(letti));
        *inizio = dati;
        return {};
    }
    // A name that is absent, or belongs to a folder, gets the same code as a broken archive.
    return esito(ArchivioNonValido, nome);
}

Esito EstraiPacchetto(const QString& archivio, const QString& cartella, const OpzioniEstrazione& o,
                      QStringList* estratti)
{
    const QFileInfo dest(cartella);
    if (!dest.isDir())
        return esito(DestinazioneNonScrivibile, cartella);
    const QString base = dest.absoluteFilePath();

    Archivio a;
    QList<Voce> voci;
    if (Esito e = ApriControllato(archivio, o, a, voci); !e)
        return e;

    // A member's temporary file, the path it goes to and its name with forward slashes.
    struct Scritto {
        QString provvisorio;
        QString finale;
        QString nome;
    };
    QList<Scritto> scritti;
    // In the second stage some temporary files have been renamed already; unlinking their old
    // names then fails without effect.
    auto pulisci = [&] {
        for (const Scritto& s : scritti)
            ::unlink(nomeLocale(s.provvisorio).constData());
    };
    auto fallito = [&](int codice, const QString& dettaglio) {
        pulisci();
        return esito(codice, dettaglio);
    };

    const QByteArray password = o.password.toUtf8();
    qint64 totale = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const Voce& v : voci) {
        // Folders wait for the second stage, so a member that fails here leaves no folders behind.
        // o.scegli is asked about files alone.
        if (v.cartella || (o.scegli && !o.scegli(v.nome)))
            continue;
        FileZip fz;
        fz.f = password.isEmpty() ? zip_fopen_index(a.za, v.indice, 0)
                                  : zip_fopen_index_encrypted(a.za, v.indice, 0, password.constData());
        if (!fz.f)
            return fallito(CodiceLettura(zip_error_code_zip(zip_get_error(a.za))), v.nome);

        // A new file of its own, never an existing name or a link.
        QByteArray modello = nomeLocale(base + QLatin1String("/.~zip-XXXXXX"));
        const int fd = ::mkstemp(modello.data());
        if (fd < 0)
            return fallito(DestinazioneNonScrivibile, v.nome);
        QString relativa = v.nome;
        relativa.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Listed before the first write, so a failure from here on removes the file. mkstemp() has
        // put the chosen name into modello by now, and has made the file private to its owner,
        // hence the mode set next.
        scritti.push_back({QFile::decodeName(modello), base + QLatin1Char('/') + relativa, relativa});
        ::fchmod(fd, 0644);

        // A member stops at the size its directory declares: one byte more
        // shows it lied, and nothing beyond that is inflated.
        const qint64 massimo = v.dimensioneNota ? std::min(v.dimensione, o.limiti.voce) : o.limiti.voce;
        qint64 scrittiVoce = 0;
        for (;;) {
            // With 100 bytes declared the first request is for 101. A member of 100 gives those,
            // then a request for 1 gives 0 and the loop ends. scrittiVoce does not exceed massimo
            // here, so the request is at least 1.
            const qint64 chiesti = std::min<qint64>(buffer.size(), massimo - scrittiVoce + 1);
            const zip_int64_t letti = zip_fread(fz.f, buffer.data(), zip_uint64_t(chiesti));
            if (letti < 0) {
                const int codice = CodiceLettura(zip_error_code_zip(zip_file_get_error(fz.f)));
                ::close(fd);
                return fallito(codice, v.nome);
            }
            if (letti == 0)
                break;
            scrittiVoce += letti;
            totale += letti;
            // Past the limit the member is too large; past its declared size alone it is damaged.
            // With 100 declared and a limit of 1000, 101 bytes give VoceDanneggiata.
            if (scrittiVoce > massimo) {
                ::close(fd);
                return fallito(scrittiVoce > o.limiti.voce ? VoceTroppoGrande : VoceDanneggiata, v.nome);
            }
            if (totale > o.limiti.totale) {
                ::close(fd);
                return fallito(TotaleTroppoGrande, v.nome);
            }
            const char* p = buffer.constData();
            zip_int64_t resto = letti;
            // write() may take part of the data or be interrupted by a signal; both lead to
            // another round with what is left.
            while (resto > 0) {
                const ssize_t w = ::write(fd, p, size_t(resto));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    ::close(fd);
                    return fallito(DestinazioneNonScrivibile, v.nome);
                }
                p += w;
                resto -= w;
            }
        }
        // Some file systems report a failed write only at close.
        if (::close(fd) != 0)
            return fallito(DestinazioneNonScrivibile, v.nome);
        // Closed by hand so that an error reported at closing is seen. The null keeps FileZip from
        // closing it again.
        const int chiusura = zip_fclose(fz.f);
        fz.f = nullptr;
        if (chiusura != 0)
            return fallito(CodiceLettura(chiusura), v.nome);
    }

    // Every member is written: move them onto their names. A name that is a
    // link is replaced by the file, not followed. What stood at a name is
    // first moved aside, so that a failed move can put every name back as
    // it was: the files moved in go, the ones moved aside return, the
    // folders made are removed.
    QStringList cartelleFatte;
    struct Spostato {
        QString finale;
        QString accantonato;     // what stood there before, moved aside; empty when nothing
    };
    QList<Spostato> spostati;
    // Goes backwards. Files go first, since rmdir() removes only empty folders, and children go
    // before their parents, which cartelleFatte lists first. Renaming an old file back also
    // replaces the new one at that name.
    auto annulla = [&] {
        for (qsizetype i = spostati.size() - 1; i >= 0; --i) {
            const Spostato& m = spostati.at(i);
            const QByteArray finale = nomeLocale(m.finale);
            if (m.accantonato.isEmpty())
                ::unlink(finale.constData());
            else
                std::rename(nomeLocale(m.accantonato).constData(), finale.constData());
        }
        for (qsizetype i = cartelleFatte.size() - 1; i >= 0; --i)
            ::rmdir(nomeLocale(cartelleFatte.at(i)).constData());
    };
    auto fallitoSpostando = [&](int codice, const QString& dettaglio) {
        annulla();
        return fallito(codice, dettaglio);
    };
    for (const Voce& v : voci) {
        if (v.cartella && !CreaCartelle(base, QString(v.nome).replace(QLatin1Char('\\'), QLatin1Char('/')), cartelleFatte))
            return fallitoSpostando(DestinazioneNonScrivibile, v.nome);
    }
    for (const Scritto& s : scritti) {
        // For a/b/c.txt the folders are a/b, made here even when the archive has no entry for
        // them. A bare name gives -1 and needs none.
        const int taglio = s.nome.lastIndexOf(QLatin1Char('/'));
        if (taglio > 0 && !CreaCartelle(base, s.nome.left(taglio), cartelleFatte))
            return fallitoSpostando(DestinazioneNonScrivibile, s.nome);
        const QByteArray finale = nomeLocale(s.finale);
        Spostato m{s.finale, QString()};
        struct stat st;
        if (::lstat(finale.constData(), &st) == 0) {
            // A folder standing at the name ends the extraction instead of being moved aside.
            if (S_ISDIR(st.st_mode))
                return fallitoSpostando(DestinazioneNonScrivibile, s.nome);
            m.accantonato = FileNuovo(base + QLatin1String("/.~zip-prima-"));
            if (m.accantonato.isEmpty())
                return fallitoSpostando(DestinazioneNonScrivibile, s.nome);
            // FileNuovo() left an empty file under the new name, which this rename replaces. If it
            // fails, that file is removed and the old one is still in its place.
            if (std::rename(finale.constData(), nomeLocale(m.accantonato).constData()) != 0) {
                ::unlink(nomeLocale(m.accantonato).constData());
                return fallitoSpostando(DestinazioneNonScrivibile, s.nome);
            }
        }
        spostati.push_back(m);
        if (std::rename(nomeLocale(s.provvisorio).constData(), finale.constData()) != 0) {
            // Nothing was moved in under this name: only its old file returns.
            if (!m.accantonato.isEmpty())
                std::rename(nomeLocale(m.accantonato).constData(), finale.constData());
            // Taken off the record, or annulla() would act on this name a second time.
            spostati.removeLast();
            return fallitoSpostando(DestinazioneNonScrivibile, s.nome);
        }
    }
    // Done: what was moved aside goes; the temporary names are all used.
    for (const Spostato& m : spostati)
        if (!m.accantonato.isEmpty())
            ::unlink(nomeLocale(m.accantonato).constData());
    if (estratti) {
        estratti->clear();
        for (const Scritto& s : scritti)
            *estratti << s.nome;
    }
    return {};
}

// Gives the names as stored, without Controlla(), so names that extraction would refuse can be
// among them. An archive that cannot be opened gives an empty list, as one without entries does.
QStringList NomiVoci(const QString& archivio)
{
    QStringList out;
    Archivio a;
    if (!Apri(archivio, a))
        return out;
    const zip_int64_t n = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nome = zip_get_name(a.za, zip_uint64_t(i), 0);
        if (nome)
            out << QString::fromUtf8(nome);
    }
    return out;
}

} // namespace archiviozip
