#pragma once
// The recipe import: a package unpacked into the work folder is checked and
// merged into the archive in one transaction. Recipes and products are
// matched by description; package ids never become ids of this archive. A
// description that several recipes, or several products, of this archive
// bear refuses the package before anything is written: which of them the
// package means cannot be told.
//
//     archiviozip::Esito e = DecomprimiPacchetto(file, codice);
//     ImportazioneRicette i(sovrascrivi);
//     int esaminate = i.ImportaRicette();   // -1 declined, 0 none
//
// Nothing is written from a package whose database fails its checks. While
// the transaction is open the frame stays drawn, but no input and no timer
// reach a window, so no window can save into it. Photos reach the images folder only after the commit, never
// over a file another recipe's photo names. Products whose values this
// import changed, or whose values differ from the package's, go through the
// cost engine's product cascade inside the transaction, so no stored cost
// disagrees with its lines.

#include "platform/dao/dao.h"
#include "platform/zip/Zip.h"
#include "products/CambioUnita.h"
#include "services/Globali.h"
#include "services/NomiArchivio.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace scambio {

// Empties nothing: unpacks `file` into the work folder with the package
// limits, with the package password when `codice` is not the empty string
// (a code of blanks counts). Clears the status line and the free status
// text. The hourglass shows and the frame stays drawn meanwhile. The result
// tells whether it unpacked; the caller shows a failure.
// A member that is neither the package's database nor a photo refuses the
// whole package before anything is unpacked: the result's code is then
// VoceEstranea and its detail the member's name.
archiviozip::Esito DecomprimiPacchetto(const QString& file, const QString& codice);
inline constexpr int VoceEstranea = 100;

// The words of the import's last box for the recipes it skipped because
// today's dated copy of them is already in the archive: why (with the list),
// one recipe and its copy, and how many more beyond those named.
constexpr int MsgRicetteSaltateOggi = 1138;
constexpr int MsgRicettaSaltata = 1139;
constexpr int MsgAltreRicetteSaltate = 1140;
// A product the package carries with other units than this archive's: the
// package's rows read in this archive's unit (1174), and the closing words of
// either refusal (1173) after the product rule's own (products::CambioUnita).
constexpr int MsgUnitaPacchetto = 1173;
constexpr int MsgRigheAltraUnita = 1174;
// The names of the package that more than one recipe (1182) or product
// (1183) of this archive bears, or that more than one recipe or product
// of the package itself bears: every such name, each as MsgNomeVolte words
// it (the name and how many bear it).
constexpr int MsgRicetteOmonime = 1182;
constexpr int MsgProdottiOmonimi = 1183;
constexpr int MsgPacchettoRicetteOmonime = 1194;
constexpr int MsgPacchettoProdottiOmonimi = 1195;
constexpr int MsgNomeVolte = 1196;
// The words naming names several records bear: each name shown, with how
// many bear it (MsgNomeVolte), joined.
QString ElencoOmonimi(const QList<std::pair<QString, int>>& nomi);

// A package the export would write with two recipes (1206) or two
// products (1207) of one name, refused in words naming them all: another
// archive could not tell which each row means.
constexpr int MsgEsportaRicetteOmonime = 1206;
constexpr int MsgEsportaProdottiOmonimi = 1207;

// The most skipped recipes the box names one by one.
inline constexpr int kRicetteSaltateNominate = 10;

// The dated name of a recipe: the name's first characters, "-", today's
// date in the short date format, blanks removed at both ends; it fits the
// 100 characters of a description.
QString NomeDatato(const QString& nome, const QDate& oggi);

class ImportazioneRicette {
public:
    explicit ImportazioneRicette(bool sovrascrivi, dao::Database archivio = G().DB);

    // The import of the package database of the work folder. Returns -1 when
    // the user declines question 81, 0 when the package holds no recipe,
    // kImportazioneNonEseguita when the package was refused or the import
    // failed (its one box, 221 and the reason, already shown), otherwise the
    // recipes examined. Shows its own messages (220 at the end).
    static constexpr int kImportazioneNonEseguita = -2;
    int ImportaRicette();

    // After an import: recipes inserted or overwritten.
    int Scritte() const { return m_scritte; }
    // After an import: the package's recipes skipped because the archive
    // holds today's dated copy of them, each with the name of that copy.
    struct Saltata {
        QString nome;
        QString copia;
    };
    const QList<Saltata>& Saltate() const { return m_saltate; }
    // The words the last box adds for the skipped recipes ("" for none),
    // in the language spoken when called.
    static QString TestoSaltate(const QList<Saltata>& saltate);

    // Tests: called before each write with a count of the writes so far; it
    // may raise to force a failure there.
    std::function<void(int)> PassoScrittura;

private:
    struct Foto {
        QString sorgente;
        QString destinazione;
    };

    void Importa(dao::Database& pacchetto);
    qint64 ProdottoLocale(dao::Database& pacchetto, qint64 idPacchetto);
    // The archive's one recipe or product of that name, under the names'
    // rule; none when no record bears it. Every lookup by name of the
    // import asks these: a name that more than one record of the kind
    // bears refuses the import, naming the name and how many bear it, for
    // the package cannot say which of them it means.
    std::optional<NomeTrovato> RicettaDiNome(const QString& nome);
    std::optional<NomeTrovato> ProdottoDiNome(const QString& nome);
    // Before anything is written: every name the import will look up, as
    // it will look it up, asked once; a name more than one record bears
    // refuses the package here.
    void ControllaNomi(dao::Database& pacchetto, const QList<QVariantList>& ricette, const QDate& oggi);
    void CopiaDipendenti(dao::Database& pacchetto, const QString& tabella, qint64 idPacchetto, qint64 idRicetta,
                         bool sostituisci);
    void Fotografia(qint64 idRicetta);
    QString NomeFotoLibero(const QString& nome, qint64 idRicetta);
    QSet<QString> FotoProprie(qint64 idRicetta);
    void Scrittura();
    void Esegui(const QString& sql, const QVariantList& valori);

    // The names several records of this archive bear, while the check
    // before the writes gathers them.
    struct Raccolta {
        QList<std::pair<QString, int>> ricette;
        QList<std::pair<QString, int>> prodotti;
    };
    Raccolta* m_raccolta = nullptr;

    bool m_sovrascrivi;
    dao::Database m_archivio;
    int m_scritte = 0;
    int m_esaminate = 0;
    QList<Saltata> m_saltate;
    int m_passi = 0;
    QHash<qint64, qint64> m_prodotti;            // package product -> this archive's
    // This archive's products whose units the import rewrote, with the
    // units they had; those whose package rows would be read in another
    // unit (no overwriting), with the package's recipe unit.
    QHash<qint64, products::UnitaProdotto> m_unitaPrima;
    QHash<qint64, QString> m_unitaPacchetto;
    QSet<qint64> m_cascata;                      // products whose recipes are recomputed
    QList<Foto> m_foto;                          // copied after the commit
    QHash<QString, qint64> m_nomiFoto;           // names given in this import -> recipe
    QSet<QString> m_proprie;                     // the recipe's own photo files before it is replaced
};

} // namespace scambio
