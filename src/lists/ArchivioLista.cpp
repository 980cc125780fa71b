/*
 * Reads menus, recipes and products in blocks and keeps them in caches by id, where a null entry
 * means looked for and not found. Precarica fills the caches ahead, going from menus to recipes,
 * from these to their products and on to base recipes; menu(), ricetta() and prodotto() use the
 * same loaders, so an id not loaded ahead is read when asked for. Many fields are held as a
 * Lettura, which keeps a failed reading and throws it only when the value is used. Types, subtypes
 * and units are sought one by one in tables opened by the constructor, and cached as well.
 */
#include "lists/ArchivioLista.h"

#include "costing/RicalcoloFermato.h"

#include "lists/Letture.h"
#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/NumeroDelRecord.h"
#include "costing/RicalcoloFermato.h"
#include "costing/RegoleIngredienti.h"
#include "services/Formato.h"

#include <QSet>

namespace lists {

// Throws again the failure met when the field was read, so a bad value in a record stops the work
// only if somebody needs it. Callers that must go on ask riuscita() first.
double Lettura::valore() const
{
    if (m_errore)
        std::rethrow_exception(m_errore);
    return m_valore;
}

// A Null field is held as no text and fails here with error 94, at its use; an empty text is a
// value and is returned.
QString TestoDiretto::valore() const
{
    if (!testo)
        throw dao::DaoError(94, QStringLiteral("Invalid use of Null"));
    return *testo;
}

// True for a unit other than "010" whose reference weight was read and is 0. riuscita() is tested
// before valore(), so an unreadable weight gives false here instead of an exception.
bool Prodotto::contatoSenzaPeso() const
{
    // A reference weight that cannot be read keeps failing where it is used.
    return unita != QLatin1String("010") && pesoRiferimento.riuscita() && pesoRiferimento.valore() == 0;
}

// Decides whether the list counts the product by weight. Unit "010" and products without a weight
// are ruled out first; a unit of UnitaDiMigliaia then passes only for a purchase made in "010",
// and the remaining units pass for either purpose.
bool Prodotto::pesatoNellaLista(Scopo scopo) const
{
    if (unita == QLatin1String("010") || contatoSenzaPeso())
        return false;
    if (UnitaDiMigliaia(unita))
        return scopo == Scopo::Acquisto && unitaAcquisto == QLatin1String("010");
    return true;
}

// Gathers what the pricing needs. The price goes with the purchase unit for Scopo::Acquisto and
// with the recipe unit otherwise, while unitaRicetta carries the recipe unit in both cases.
DatiPrezzo Prodotto::datiPrezzo(Scopo scopo, const QString& tipoProdotto) const
{
    DatiPrezzo d;
    d.unita = scopo == Scopo::Acquisto ? unitaAcquisto : unita;
    d.tipo = tipoProdotto;
    d.prezzo = prezzo;
    d.qtaContenuta = qtaContenuta;
    d.pesoRiferimento = pesoRiferimentoValore;
    d.unitaRicetta = unita;
    d.senzaPeso = contatoSenzaPeso();
    // The stored weight is 0 here; it is passed on as no weight, so that the pricing does not take
    // 0 for a real one.
    if (d.senzaPeso)
        d.pesoRiferimento = std::nullopt;
    // True for a UnitaDiMigliaia unit that the list does not weigh. Bought in "010" with a weight
    // of 50 it is weighed and this is false; with a weight of 0 pesatoNellaLista refuses it and
    // this is true.
    d.misuraPropria = unita != QLatin1String("010") && UnitaDiMigliaia(unita) && !pesatoNellaLista(scopo);
    return d;
}

namespace {

// A stored number as the pricing takes it: nullopt for an empty field.
std::optional<double> Numero(const QVariant& v)
{
    // Only Null and a text of no length count as empty; a text of blanks goes on to Locale like
    // any other.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return std::nullopt;
    return Locale(v);
}

// A menu's covers by their leading number; a text with none at all (a
// word such as "tanti") is no count of covers and fails as a type mismatch.
double CopertiLetti(const QVariant& valore)
{
    // Only texts are checked, and only by their first character after trimming: "12 persone" goes
    // on to be read by its leading number, "tanti" throws. An empty text passes the check too.
    if (valore.typeId() == QMetaType::QString) {
        const QString t = valore.toString().trimmed();
        if (!t.isEmpty()) {
            const QChar c = t.front();
            if (!c.isDigit() && c != u'+' && c != u'-' && c != u'.' && c != u'&')
                throw dao::DaoError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
        }
    }
    return NumeroIniziale(valore);
}

// A reading of a number column whose failure, where the walk meets it,
// names the record and the column (the one reader's words).
template <class F, class R>
Lettura LetturaDi(const QVariant& valore, costing::ColonnaLetta colonna, F&& leggi, R&& record)
{
    // The lambda holds its arguments by reference, which is enough because the reading is done at
    // once and only its value or its failure is kept.
    return Lettura::da([&] { return costing::LettoDi(valore, colonna, leggi, record); });
}

TestoDiretto Diretto_(const QVariant& v)
{
    // Null leaves testo unset, which TestoDiretto::valore() later turns into an error; an empty
    // text stays a text.
    TestoDiretto t;
    if (!v.isNull())
        t.testo = Testo(v);
    return t;
}

// One table opened for seeks, with the fields read from it.
struct Tabella {
    // The field objects are fetched by name once and then asked for their value after each seek.
    // apri() does not empty campi, so each Tabella is opened only once.
    dao::Recordset rs;
    QHash<QString, dao::Field> campi;

    void apri(dao::Database& db, const QString& tabella, const QString& indice)
    {
        // Seek works only on a table-type recordset with its index already set, hence the open
        // mode and the order of these two lines.
        rs = db.OpenRecordset(tabella, dao::dbOpenTable);
        rs.setIndex(indice);
    }
    bool cerca(const QVariantList& chiavi)
    {
        // The keys go in the order of the index's columns. After a failed seek there is no current
        // record to rely on, so fields are read only when this returns true.
        rs.Seek(QStringLiteral("="), chiavi);
        return !rs.NoMatch();
    }
    QVariant operator()(const QString& nome)
    {
        auto it = campi.find(nome);
        if (it == campi.end())
            it = campi.insert(nome, rs.Fields(nome));
        return it->Value();
    }
};

} // namespace

struct ArchivioLista::Tabelle {
    dao::Database db;
    Tabella tipi, sottoTipi, unita;
    // Whether caricaProdotti also queries Prodotti_Ext.
    bool conEstensione = false;
};

// Opens just the three lookup tables; menus, recipes and products are read later, on request.
// conEstensione may be true only for an archive that has the table Prodotti_Ext.
ArchivioLista::ArchivioLista(dao::Database db, bool conEstensione)
    : m_t(std::make_unique<Tabelle>())
{
    m_t->db = db;
    m_t->conEstensione = conEstensione;
    m_t->tipi.apri(db, QStringLiteral("T_TipoProdotto"), QStringLiteral("Id_Tipo"));
    m_t->sottoTipi.apri(db, QStringLiteral("T_SottoTipoProdotto"), QStringLiteral("Id_SottoTipo"));
    m_t->unita.apri(db, QStringLiteral("T_UnitaMisura"), QStringLiteral("Id_UnitaMisura"));
}

ArchivioLista::~ArchivioLista() = default;

// ---------------------------------------------------------------- reading in blocks

namespace {

// The ids of `ids` not yet in the cache, each once.
template <class T>
QVector<qint64> Mancanti(const QHash<qint64, std::shared_ptr<T>>& cache, const QVector<qint64>& ids)
{
    // Keeps the order of first appearance. With 5 in the cache, the ids 5, 7, 7, 9 give 7, 9. A
    // null entry counts as cached, so a record known to be missing is not queried again.
    QVector<qint64> m;
    QSet<qint64> visti;
    for (qint64 id : ids)
        if (!cache.contains(id) && !visti.contains(id)) {
            visti.insert(id);
            m << id;
        }
    return m;
}

// Ids read from a key column; a value that is no whole number is none.
std::optional<qint64> Chiave(const QVariant& v)
{
    return costing::IdDa(v);
}

// Records of `ids` not found: known to be missing.
template <class T>
void SegnaAssenti(QHash<qint64, std::shared_ptr<T>>& cache, const QVector<qint64>& ids)
{
    // Must run after the queries, as it takes whatever is still not cached for missing: of 7 and 9
    // asked for with only 7 found, 9 gets a null entry.
    for (qint64 id : ids)
        if (!cache.contains(id))
            cache.insert(id, nullptr);
}

} // namespace

// Loads the menus in two passes, the headers first, because each line is attached to a menu
// already in the cache.
void ArchivioLista::caricaMenu(const QVector<qint64>& richiesti)
{
    const QVector<qint64> ids = Mancanti(m_menu, richiesti);
    if (ids.isEmpty())
        return;
    dao::Database& db = m_t->db;
    costing::PerBlocchi(db, QStringLiteral("SELECT Id_Menu, Coperti, Descrizione FROM Menu WHERE Id_Menu IN (%1)"),
                        costing::Varianti(ids), [&](const dao::Recordset& rs) {
                            const auto id = Chiave(rs.Fields(0).Value());
                            if (!id)
                                return;
                            auto m = std::make_shared<MenuLista>();
                            const QVariant coperti = rs.Fields(1).Value();
                            m->descrizione = Testo(rs.Fields(2).Value());
                            // A menu whose covers cannot be read is still cached, and the failure
                            // waits in coperti. The description is set before this, since the name
                            // of the record in the error message uses it.
                            m->coperti = LetturaDi(
                                coperti, {"Menu", "Coperti"}, [&] { return CopertiLetti(coperti); },
                                [&] { return costing::RecordMenu(*id, m->descrizione); });
                            m_menu.insert(*id, m);
                            // Counts the menu, recipe and product records read, not their lines,
                            // ingredients or extension rows.
                            ++m_letture;
                        });
    // The lines of each menu in their natural order.
    costing::PerBlocchi(db, QStringLiteral("SELECT Id_Menu, Id_Ricetta, Porzioni_Coperti, GrammaturaUsata, Tipo, "
                                           "Descrizione FROM Menu_Ricette WHERE Id_Menu IN (%1) "
                                           "ORDER BY Id_Menu, Id_MenuRicetta"),
                        costing::Varianti(ids), [&](const dao::Recordset& rs) {
                            const auto id = Chiave(rs.Fields(0).Value());
                            // The plain pointer is good for the whole callback because the cache
                            // owns the menu. Lines with an unusable key or without a cached menu
                            // are skipped.
                            MenuLista* m = id ? m_menu.value(*id).get() : nullptr;
                            if (!m)
                                return;
                            RigaMenu r;
                            r.id = Intero(NumeroIniziale(rs.Fields(1).Value()));
                            r.porzioni = Intero(NumeroIniziale(rs.Fields(2).Value()));
                            r.grammatura = Testo(rs.Fields(3).Value());
                            // An empty field becomes the text "1", so whoever reads the line finds
                            // a text in any case.
                            if (r.grammatura.isEmpty())
                                r.grammatura = QStringLiteral("1");
                            r.tipo = Testo(rs.Fields(4).Value());
                            r.descrizione = Testo(rs.Fields(5).Value());
                            m->righe << r;
                        });
    SegnaAssenti(m_menu, ids);
}

// Works like caricaMenu: the recipes go into the cache first, then their ingredients are attached
// to them, and the ids not found are marked last.
void ArchivioLista::caricaRicette(const QVector<qint64>& richiesti)
{
    const QVector<qint64> ids = Mancanti(m_ricette, richiesti);
    if (ids.isEmpty())
        return;
    dao::Database& db = m_t->db;
    costing::PerBlocchi(db, QStringLiteral("SELECT Id_Ricetta, Porzioni, PesoBanchetto, PesoPorzione, PesoOttenuto, "
                                           "QtaImpiegata, Descrizione FROM Ricette WHERE Id_Ricetta IN (%1)"),
                        costing::Varianti(ids), [&](const dao::Recordset& rs) {
                            const auto id = Chiave(rs.Fields(0).Value());
                            if (!id)
                                return;
                            auto r = std::make_shared<Ricetta>();
                            r->porzioni = Intero(NumeroIniziale(rs.Fields(1).Value()));
                            const QVariant pb = rs.Fields(2).Value();
                            const QVariant pp = rs.Fields(3).Value();
                            const QVariant descrizione = rs.Fields(6).Value();
                            r->descrizione = Testo(descrizione);
                            const auto record = [&] { return costing::RecordRicetta(*id, Testo(descrizione)); };
                            // A recipe saved without a portion weight is
                            // served at the weight the cost engine derives.
                            r->pesoPorzione = Lettura::da([&] {
                                // A stored weight other than zero wins: 0.25 stays 0.25. Only a
                                // reading of zero goes on to the cost engine, which is given the
                                // database to work from.
                                const double wp = costing::LettoDi(pp, {"Ricette", "PesoPorzione"},
                                                                   [&] { return LocaleOZero(pp); }, record);
                                if (wp != 0)
                                    return wp;
                                qint64 senzaPeso = 0;
                                // When no weight is certain, senzaPeso brings back the id of the
                                // product that prevents it, used below to name that product.
                                const std::optional<double> derivato =
                                    PesoPorzioneRicettaNoto(QString::number(*id), senzaPeso, db);
                                // Rows that weigh nothing known at all give no
                                // weight, and the stop says the recipe has none;
                                // some known beside one unknown would give a
                                // weight, and a wrong one.
                                if (!derivato && PesoPorzioneRicetta(QString::number(*id), db) > 0)
                                    r->prodottoSenzaPeso = costing::NomeProdotto(db, senzaPeso);
                                // An unknown weight is returned as 0, not as a failure;
                                // prodottoSenzaPeso, when filled, tells which product is the
                                // cause.
                                return derivato.value_or(0);
                            });
                            // As stored: without one the walk serves a
                            // banquet portion as a portion, whatever the
                            // portion weighs.
                            r->pesoBanchetto = LetturaDi(pb, {"Ricette", "PesoBanchetto"}, [&] { return LocaleOZero(pb); },
                                                         record);
                            // Both weights are taken by their leading number. The nutrients are
                            // left empty, since only the base weight is wanted here.
                            r->pesoBase = costing::PesoRicettaBase(
                                {.pesoOttenuto = NumeroIniziale(rs.Fields(4).Value()),
                                 .qtaImpiegata = NumeroIniziale(rs.Fields(5).Value()),
                                 .nutrienti = {}});
                            m_ricette.insert(*id, r);
                            ++m_letture;
                        });
    // The ingredients of each recipe in their natural order.
    costing::PerBlocchi(db, QStringLiteral("SELECT Id_Ricetta, Id_Prodotto, Quantita FROM Ingredienti "
                                           "WHERE Id_Ricetta IN (%1) ORDER BY Id_Ricetta, Id_Ingrediente"),
                        costing::Varianti(ids), [&](const dao::Recordset& rs) {
                            const auto id = Chiave(rs.Fields(0).Value());
                            Ricetta* r = id ? m_ricette.value(*id).get() : nullptr;
                            if (!r)
                                return;
                            const QVariant p = rs.Fields(1).Value();
                            const QVariant q = rs.Fields(2).Value();
                            Ingrediente i;
                            i.testoIdProdotto = Testo(p);
                            // the row named by its product's name, in its recipe's
                            const auto riga = [&] {
                                // The product's name needs a lookup in the database, so it is left
                                // to this lambda instead of being read with each row. A key that
                                // is no whole number is shown as its text.
                                const auto prodotto = Chiave(p);
                                return costing::RecordRigaRicetta(
                                    prodotto ? costing::NomeProdotto(db, *prodotto) : i.testoIdProdotto, *id,
                                    r->descrizione);
                            };
                            // A product key that cannot be read does not stop the load: the
                            // failure stays in the row, and Precarica passes over it by asking
                            // riuscita().
                            i.idProdotto = Lettura::da([&] { return Intero(Diretto(p)); });
                            // The same quantity is turned into grams in three ways, for uses that
                            // must keep their own rounding. A stored 0.1234 gives 123.4 here, 123
                            // in grammiBase and 123.4 again in grammiAnnidati, which has no
                            // rounding to whole grams.
                            i.grammiDiretti = LetturaDi(q, {"Ingredienti", "Quantita"}, [&] { return Diretto(q) * 1000; }, riga);
                            // In whole grams: written with "0" and read back.
                            i.grammiBase =
                                LetturaDi(q, {"Ingredienti", "Quantita"}, [&] { return Arrotonda(Locale(q) * 1000, 0); }, riga);
                            // Written as text and read by its leading number.
                            i.grammiAnnidati = LetturaDi(
                                q, {"Ingredienti", "Quantita"}, [&] { return NumeroIniziale(QVariant(Locale(q) * 1000)); }, riga);
                            r->ingredienti << i;
                        });
    SegnaAssenti(m_ricette, ids);
}

// Loads the products with one query, then adds the extension data with a second one if the archive
// has it. Base recipes are only noted by id, not loaded.
void ArchivioLista::caricaProdotti(const QVector<qint64>& richiesti)
{
    const QVector<qint64> ids = Mancanti(m_prodotti, richiesti);
    if (ids.isEmpty())
        return;
    dao::Database& db = m_t->db;
    costing::PerBlocchi(db, QStringLiteral("SELECT Id_Prodotto, Id_Base, Id_Tipo, Id_SottoTipo, Descrizione, "
                                           "Id_UnitaMisura, PesoRiferimento, QtaPorzione, Id_UnitaMisuraAcq, Prezzo, "
                                           "QtaContenuta FROM Prodotti WHERE Id_Prodotto IN (%1)"),
                        costing::Varianti(ids), [&](const dao::Recordset& rs) {
                            const auto id = Chiave(rs.Fields(0).Value());
                            if (!id)
                                return;
                            auto p = std::make_shared<Prodotto>();
                            p->id = *id;
                            p->idBase = Testo(rs.Fields(1).Value());
                            bool intero = false;
                            // The whole text must be a number: " 12 " gives recipe 12, while "12A"
                            // or an empty text leaves ricettaBase unset. idBase keeps the text as
                            // read.
                            const qint64 base = p->idBase.trimmed().toLongLong(&intero);
                            if (intero)
                                p->ricettaBase = base;
                            p->tipo = Diretto_(rs.Fields(2).Value());
                            p->sottoTipo = Diretto_(rs.Fields(3).Value());
                            const QVariant descrizione = rs.Fields(4).Value();
                            p->descrizione = Diretto_(descrizione);
                            p->testoDescrizione = Testo(descrizione);
                            p->unita = Testo(rs.Fields(5).Value());
                            const auto record = [&] { return costing::RecordProdotto(*id, p->testoDescrizione); };
                            const QVariant peso = rs.Fields(6).Value();
                            p->pesoRiferimento =
                                LetturaDi(peso, {"Prodotti", "PesoRiferimento"}, [&] { return LocaleOZero(peso); }, record);
                            const QVariant qtaPorzione = rs.Fields(7).Value();
                            // Recorded apart, so that an empty portion quantity can be told from a
                            // zero or an unreadable one without calling valore() on the reading
                            // below.
                            p->senzaQtaPorzione = qtaPorzione.isNull()
                                                  || (qtaPorzione.typeId() == QMetaType::QString
                                                      && qtaPorzione.toString().isEmpty());
                            p->qtaPorzione =
                                LetturaDi(qtaPorzione, {"Prodotti", "QtaPorzione"}, [&] { return Diretto(qtaPorzione); }, record);
                            p->unitaAcquisto = Testo(rs.Fields(8).Value());
                            const QVariant prezzo = rs.Fields(9).Value(), contenuta = rs.Fields(10).Value();
                            // An empty price or contained quantity stays nullopt, so the pricing
                            // can tell a missing figure from a stored 0.
                            p->prezzo = costing::LettoDi(prezzo, {"Prodotti", "Prezzo"},
                                                         [&] { return Numero(prezzo); }, record);
                            p->qtaContenuta = costing::LettoDi(contenuta, {"Prodotti", "QtaContenuta"},
                                                               [&] { return Numero(contenuta); }, record);
                            // The field of pesoRiferimento once more, here in the form datiPrezzo
                            // hands on: a number, or nullopt when the field is empty.
                            p->pesoRiferimentoValore = costing::LettoDi(peso, {"Prodotti", "PesoRiferimento"},
                                                                        [&] { return Numero(peso); }, record);
                            m_prodotti.insert(*id, p);
                            ++m_letture;
                        });
    if (m_t->conEstensione) {
        costing::PerBlocchi(db, QStringLiteral("SELECT ext_Id_Prodotto, ext_CodiceBarre FROM Prodotti_Ext "
                                               "WHERE ext_Id_Prodotto IN (%1)"),
                            costing::Varianti(ids), [&](const dao::Recordset& rs) {
                                const auto id = Chiave(rs.Fields(0).Value());
                                Prodotto* p = id ? m_prodotti.value(*id).get() : nullptr;
                                // The first extension row of a product wins; further rows with the
                                // same id are ignored, as estensione is already set.
                                if (!p || p->estensione)
                                    return;
                                p->estensione = true;
                                p->codiceBarre = Testo(rs.Fields(1).Value());
                            });
    }
    SegnaAssenti(m_prodotti, ids);
}

// Fills the caches for whole menus with few queries. A menu with recipe 3, whose product 8 stands
// for base recipe 5, loads 3 and 8 in the first round of the loop and 5 in the second.
void ArchivioLista::Precarica(const QVector<qint64>& menu)
{
    caricaMenu(menu);
    QVector<qint64> ricette, prodotti;
    for (qint64 id : menu) {
        const MenuLista* m = m_menu.value(id).get();
        if (!m)
            continue;
        for (const RigaMenu& r : m->righe) {
            // Only "R" and "P" lines name a record to load; lines of another type are passed over.
            if (r.tipo == QLatin1String("R"))
                ricette << qint64(r.id);
            else if (r.tipo == QLatin1String("P"))
                prodotti << qint64(r.id);
        }
    }
    // Products named by the menu itself. The loop below follows base recipes only from products it
    // loads itself; the base recipe of one of these is read when ricetta() asks for it, unless a
    // recipe brings it in.
    caricaProdotti(prodotti);
    // Level by level: the recipes, their products, the base recipes those
    // products stand for.
    while (!ricette.isEmpty()) {
        // This also ends the loop when recipes lead back to each other: with 3 using 5 and 5 using
        // 3, the second visit to 3 finds it cached, nothing new is gathered and ricette stays
        // empty.
        const QVector<qint64> nuove = Mancanti(m_ricette, ricette);
        caricaRicette(nuove);
        prodotti.clear();
        for (qint64 id : nuove)
            if (const Ricetta* r = m_ricette.value(id).get())
                for (const Ingrediente& i : r->ingredienti)
                    if (i.idProdotto.riuscita())
                        prodotti << qint64(i.idProdotto.valore());
        // Only products new to the cache are followed to their base recipes, so a product shared
        // by many recipes is handled once.
        const QVector<qint64> nuovi = Mancanti(m_prodotti, prodotti);
        caricaProdotti(nuovi);
        ricette.clear();
        for (qint64 id : nuovi)
            if (const Prodotto* p = m_prodotti.value(id).get(); p && p->ricettaBase)
                ricette << *p->ricettaBase;
    }
}

// Null when the archive has no such menu. The object belongs to the cache and lives as long as the
// ArchivioLista; an id already cached costs no query.
const MenuLista* ArchivioLista::menu(qint64 id)
{
    caricaMenu({id});
    return m_menu.value(id).get();
}

// Brings the recipe with its ingredient rows but not their products, which prodotto() reads one at
// a time unless Precarica has loaded them.
const Ricetta* ArchivioLista::ricetta(qint64 id)
{
    caricaRicette({id});
    return m_ricette.value(id).get();
}

// Null for an id without a record, such as an ingredient whose product was deleted, so the result
// must be tested before use.
const Prodotto* ArchivioLista::prodotto(qint64 id)
{
    caricaProdotti({id});
    return m_prodotti.value(id).get();
}

// No value means that the type has no record; a record with an empty description gives an empty
// text. Both answers are cached, so a missing type is sought only once.
std::optional<QString> ArchivioLista::descrizioneTipo(const QString& tipo)
{
    if (auto it = m_tipi.constFind(tipo); it != m_tipi.cend())
        return *it;
    std::optional<QString> d;
    if (m_t->tipi.cerca({tipo}))
        d = Testo(m_t->tipi(QStringLiteral("Descrizione")));
    m_tipi.insert(tipo, d);
    return d;
}

std::optional<QString> ArchivioLista::descrizioneSottoTipo(const QString& tipo, const QString& sottoTipo)
{
    // The line break keeps pairs apart that would otherwise join into the same key, such as "1"
    // with "23" and "12" with "3".
    const QString chiave = tipo + QLatin1Char('\n') + sottoTipo;
    if (auto it = m_sottoTipi.constFind(chiave); it != m_sottoTipi.cend())
        return *it;
    std::optional<QString> d;
    if (m_t->sottoTipi.cerca({tipo, sottoTipo}))
        d = Testo(m_t->sottoTipi(QStringLiteral("Descrizione")));
    m_sottoTipi.insert(chiave, d);
    return d;
}

const UnitaMisura* ArchivioLista::unita(const QString& codice)
{
    auto it = m_unita.find(codice);
    if (it == m_unita.end()) {
        std::optional<UnitaMisura> u;
        // An empty code is never sought; like an unknown one it is cached as having no unit.
        if (!codice.isEmpty() && m_t->unita.cerca({codice}))
            u = UnitaMisura{Testo(m_t->unita(QStringLiteral("Sigla1"))),
                            Testo(m_t->unita(QStringLiteral("Sigla2")))};
        it = m_unita.insert(codice, u);
    }
    // Null for a code without a unit. The pointer leads into the cache entry itself, so it is not
    // the caller's to delete.
    return it->has_value() ? &**it : nullptr;
}

} // namespace lists
