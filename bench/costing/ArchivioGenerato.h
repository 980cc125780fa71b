#pragma once
// The generated archive of kitchen size the benchmarks share: 5,000
// products (four in five weighed, the rest counted), 300 base recipes nested
// four levels deep (each level above the first holding two base products of
// the levels below), 3,000 recipes of about ten ingredients with two base
// products each, 500 banquet menus. Made once per benchmark program, in a
// temporary folder, from data/schema.sql.

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include "support/ArchivioVuoto.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <random>

namespace archivio_bench {

using ::Esegui;

constexpr int kProdotti = 5000;
constexpr int kBasi = 300;                 // base recipes, 4 levels
constexpr int kRicette = 3000;             // other recipes
constexpr int kMenu = 500;
constexpr int kUtilizzatori = 200;         // recipes holding the saved product
const int kLivelli[4] = {120, 90, 60, 30}; // base recipes per level

// ---- the generated archive --------------------------------------------

struct Archivio {
    QTemporaryDir dir;
    dao::Workspace ws{QStringLiteral("BENCH")};
    dao::Database db;
    qint64 prodottoSalvato = 0;
    QList<qint64> ricette;                 // every recipe id
    QList<qint64> ricetteOrdinarie;        // the recipes that are no base recipes
    QList<qint64> prodottiOrdinari;        // the products that stand for no base recipe
};

class Inserimento {
public:
    Inserimento(sqlite3* h, const char* sql)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &m_st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(h));
    }
    ~Inserimento() { sqlite3_finalize(m_st); }
    Inserimento& operator<<(double v) { sqlite3_bind_double(m_st, ++m_i, v); return *this; }
    Inserimento& operator<<(qint64 v) { sqlite3_bind_int64(m_st, ++m_i, v); return *this; }
    Inserimento& operator<<(int v) { sqlite3_bind_int64(m_st, ++m_i, v); return *this; }
    Inserimento& operator<<(const char* v) { sqlite3_bind_text(m_st, ++m_i, v, -1, SQLITE_TRANSIENT); return *this; }
    Inserimento& operator<<(const QByteArray& v) { sqlite3_bind_text(m_st, ++m_i, v.constData(), v.size(), SQLITE_TRANSIENT); return *this; }
    Inserimento& operator<<(std::nullptr_t) { sqlite3_bind_null(m_st, ++m_i); return *this; }
    qint64 fine(sqlite3* h)
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            qFatal("insert: %s", sqlite3_errmsg(h));
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        m_i = 0;
        return sqlite3_last_insert_rowid(h);
    }
private:
    sqlite3_stmt* m_st = nullptr;
    int m_i = 0;
};

// The lookups the recipe windows list: two courses (one the base recipes'),
// a category, a season and the three units.
inline void VociRicette(sqlite3* h)
{
    Esegui(h, "INSERT INTO T_Portate VALUES ('010', 'Aperitivi'), ('200', 'Ricette base')");
    Esegui(h, "INSERT INTO T_Categorie VALUES ('010', 'Cucina tradizionale')");
    Esegui(h, "INSERT INTO T_Stagioni VALUES ('010', 'Primavera')");
    Esegui(h, "INSERT INTO T_UnitaMisura VALUES ('010', 'Chilogrammo', 'Kg', 'gr'), "
              "('020', 'Litro', 'Lt', 'ml'), ('040', 'Pezzi', 'NR', 'NR')");
}

inline Archivio& A()
{
    static Archivio* a = [] {
        auto* a = new Archivio;
        const QString percorso = a->dir.filePath(QStringLiteral("bench.mdb"));
        CreaArchivioVuoto(a->ws, percorso);
        a->db = a->ws.OpenDatabase(percorso, kChiaveBench);
        sqlite3* h = a->db.handle();
        std::mt19937 rnd(20240611);
        auto tra = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rnd); };
        auto indice = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd)); };

        Esegui(h, "BEGIN");
        Inserimento prodotto(h, "INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_UnitaMisura, Prezzo, "
                                "QtaContenuta, PesoRiferimento, PercScarto, KiloCalorie, Proteine, Lipidi, "
                                "Glucidi, Fibre, QtaPorzione, Id_Base) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Inserimento ricetta(h, "INSERT INTO Ricette (Descrizione, Porzioni, PesoOttenuto, PesoPorzione, "
                               "PesoBanchetto, QtaImpiegata, Ricarico) VALUES (?,?,?,?,?,?,?)");
        Inserimento classe(h, "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (?,?)");
        Inserimento riga(h, "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) "
                            "VALUES (?,?,?,?)");
        Inserimento menu(h, "INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti) VALUES (?,?,?)");
        Inserimento linea(h, "INSERT INTO Menu_Ricette (Id_Menu, Tipo, Id_Ricetta, Porzioni_Coperti, "
                             "GrammaturaUsata, Posizione) VALUES (?,?,?,?,?,?)");

        // Ordinary products: four in five weighed, the rest counted pieces.
        QList<qint64> ordinari;
        for (int i = 0; i < kProdotti - kBasi; ++i) {
            const bool pezzi = i % 5 == 4;
            prodotto << "Prodotto" << "010" << (pezzi ? "020" : "010") << tra(0.5, 30.0);
            if (i % 3 == 0) prodotto << tra(0.5, 5.0); else prodotto << nullptr;
            if (pezzi) prodotto << tra(0.02, 0.5); else prodotto << nullptr;
            prodotto << tra(0, 20) << tra(10, 600) << tra(0, 30) << tra(0, 40) << tra(0, 80) << tra(0, 10)
                     << tra(10, 200) << nullptr;
            ordinari << prodotto.fine(h);
        }
        a->prodottiOrdinari = ordinari;
        a->prodottoSalvato = ordinari[7 * 5];     // weighed, with a contained quantity

        auto nuovaRicetta = [&](bool base) {
            ricetta << (base ? "Base" : "Ricetta") << (1 + indice(10));
            if (indice(3) == 0) ricetta << tra(500, 5000); else ricetta << nullptr;
            ricetta << tra(80, 400) << tra(60, 300) << tra(500, 5000) << tra(0, 150);
            const qint64 id = ricetta.fine(h);
            classe << id << (base ? "200" : "010");
            classe.fine(h);
            a->ricette << id;
            return id;
        };
        // Ingredient rows: about ten, `dallaBase` of them base products.
        auto righe = [&](qint64 id, int n, const QList<qint64>& basi, int dallaBase, bool salvato) {
            int pos = 0;
            if (salvato)
                riga << id << a->prodottoSalvato << ++pos << tra(0.05, 1.5), riga.fine(h);
            for (int k = 0; k < dallaBase && !basi.isEmpty(); ++k)
                riga << id << basi[indice(int(basi.size()))] << ++pos << tra(0.05, 1.0), riga.fine(h);
            while (pos < n) {
                qint64 p;
                do p = ordinari[indice(int(ordinari.size()))]; while (p == a->prodottoSalvato);
                riga << id << p << ++pos << tra(0.01, 2.0), riga.fine(h);
            }
        };

        // Base recipes, level by level, each with the product standing for it;
        // a level uses the products of the levels below. 20 of the first
        // level hold the saved product.
        QList<qint64> prodottiBase;
        int conSalvato = 0;
        for (int livello = 0; livello < 4; ++livello) {
            QList<qint64> nuovi;
            for (int i = 0; i < kLivelli[livello]; ++i) {
                const qint64 id = nuovaRicetta(true);
                const bool salvato = livello == 0 && conSalvato < 20;
                conSalvato += salvato;
                righe(id, 6 + indice(5), prodottiBase, livello == 0 ? 0 : 2, salvato);
                prodotto << "Base" << "300" << "010" << 10.0 << nullptr << nullptr << nullptr << 0.0 << 0.0
                         << 0.0 << 0.0 << 0.0 << 100.0 << QByteArray::number(id);
                nuovi << prodotto.fine(h);
            }
            prodottiBase += nuovi;
        }
        // Recipes: 180 hold the saved product; two rows in ten are base products.
        QList<qint64> ricetteOrdinarie;
        for (int i = 0; i < kRicette; ++i) {
            const qint64 id = nuovaRicetta(false);
            righe(id, 8 + indice(5), prodottiBase, 2, i < kUtilizzatori - 20);
            ricetteOrdinarie << id;
            a->ricetteOrdinarie << id;
        }
        // Banquet menus of 50 covers: six recipe lines and two product lines.
        for (int m = 0; m < kMenu; ++m) {
            menu << "Menu" << "020" << 50;
            const qint64 id = menu.fine(h);
            for (int l = 0; l < 8; ++l) {
                const bool r = l < 6;
                linea << id << (r ? "R" : "P")
                      << (r ? ricetteOrdinarie[indice(kRicette)] : ordinari[indice(int(ordinari.size()))])
                      << 50 << (l % 2 ? "1" : "2") << l + 1;
                linea.fine(h);
            }
        }
        Esegui(h, "COMMIT");
        Esegui(h, "ANALYZE");
        G().MascheraBase = QStringLiteral(".00");
        return a;
    }();
    return *a;
}

} // namespace archivio_bench
