#pragma once
// A small keyed archive for the cost engine's tests: a temporary database
// file made from data/schema.sql through the data layer, and compact
// builders for products, recipes with their ingredients, base recipes with
// the product that stands for them, and menus with their lines.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "support/Archivi.h"
#include "support/Interrogazioni.h"
#include "support/RegistroBox.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

class ArchivioProva {
public:
    // One ingredient row: the product and its quantity (Null for an empty one).
    struct Riga {
        qint64 prodotto;
        QVariant quantita;
    };
    // One menu line: "R" with a recipe id or "P" with a product id.
    struct Linea {
        QString tipo;
        qint64 id;
        QVariant porzioni;
        QVariant grammatura = QStringLiteral("2");
    };

    ArchivioProva()
    {
        // The data layer reads the table definitions when a statement first
        // names a table, so the new file is used as it stands (opening a
        // keyed file costs its key derivation: once a test row is enough).
        m_db = supporto::CreaArchivio(m_ws, percorso(), supporto::SchemaCatalogo(), chiave());
    }
    ~ArchivioProva()
    {
        m_db.Close();
        m_ws.Close();
    }

    static QString chiave() { return QStringLiteral("kitchenvault42"); }
    dao::Database& db() { return m_db; }
    dao::Workspace& ws() { return m_ws; }
    QString percorso() const { return m_dir.filePath(QStringLiteral("prova.mdb")); }

    // Closes the archive (for work another process does on the file) and
    // opens it again, as the next start of the program would.
    void chiudi() { m_db.Close(); }
    void riapri() { m_db = m_ws.OpenDatabase(percorso(), chiave()); }

    // Every row of a table, every column, in the order of `chiave`.
    QList<QVariantList> righe(const QString& tabella, const QString& chiave)
    {
        QList<QVariantList> tutte;
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(tabella, chiave), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList riga;
            for (int c = 0; c < rs.FieldCount(); ++c)
                riga << rs.Fields(c).Value();
            tutte << riga;
        }
        rs.Close();
        return tutte;
    }

    // A row of any table from column -> value pairs; the AutoNumber it got.
    qint64 inserisci(const QString& tabella, const QVariantMap& valori)
    {
        return supporto::InserisciRiga(m_db, tabella, valori);
    }

    // A product in the weight unit "010" unless the values say otherwise.
    qint64 prodotto(QVariantMap valori)
    {
        if (!valori.contains(QStringLiteral("Id_UnitaMisura")))
            valori.insert(QStringLiteral("Id_UnitaMisura"), QStringLiteral("010"));
        if (!valori.contains(QStringLiteral("Descrizione")))
            valori.insert(QStringLiteral("Descrizione"), QStringLiteral("Prodotto"));
        return inserisci(QStringLiteral("Prodotti"), valori);
    }

    // A recipe with its classification (course `portata`; a null portata
    // leaves the recipe without classification) and its ingredient rows in
    // the order given.
    qint64 ricetta(QVariantMap valori, const QList<Riga>& righe = {},
                   const QVariant& portata = QStringLiteral("010"))
    {
        if (!valori.contains(QStringLiteral("Descrizione")))
            valori.insert(QStringLiteral("Descrizione"), QStringLiteral("Ricetta"));
        const qint64 id = inserisci(QStringLiteral("Ricette"), valori);
        if (!portata.isNull())
            inserisci(QStringLiteral("Classificazioni"),
                      {{QStringLiteral("Id_Ricetta"), id}, {QStringLiteral("Id_Portata"), portata}});
        int posizione = 0;
        for (const Riga& r : righe)
            ingrediente(id, r.prodotto, r.quantita, ++posizione);
        return id;
    }

    void ingrediente(qint64 ricetta, qint64 prodotto, const QVariant& quantita, int posizione = 99)
    {
        inserisci(QStringLiteral("Ingredienti"),
                  {{QStringLiteral("Id_Ricetta"), ricetta}, {QStringLiteral("Id_Prodotto"), prodotto},
                   {QStringLiteral("Quantita"), quantita}, {QStringLiteral("Posizione"), posizione}});
    }

    // A base recipe (course "200") and the product of type "300" standing
    // for it; returns {recipe, product}.
    std::pair<qint64, qint64> ricettaBase(QVariantMap valori, const QList<Riga>& righe = {},
                                          const QVariantMap& prodottoBase = {})
    {
        const qint64 r = ricetta(std::move(valori), righe, QStringLiteral("200"));
        return {r, prodottoDi(r, prodottoBase)};
    }

    // One more product standing for base recipe `r`.
    qint64 prodottoDi(qint64 r, QVariantMap valori = {})
    {
        valori.insert(QStringLiteral("Id_Tipo"), QStringLiteral("300"));
        valori.insert(QStringLiteral("Id_Base"), QString::number(r));
        return prodotto(valori);
    }

    qint64 menu(QVariantMap valori, const QList<Linea>& linee)
    {
        const qint64 id = inserisci(QStringLiteral("Menu"), valori);
        int posizione = 0;
        for (const Linea& l : linee)
            inserisci(QStringLiteral("Menu_Ricette"),
                      {{QStringLiteral("Id_Menu"), id}, {QStringLiteral("Tipo"), l.tipo},
                       {QStringLiteral("Id_Ricetta"), l.id},
                       {QStringLiteral("Porzioni_Coperti"), l.porzioni},
                       {QStringLiteral("GrammaturaUsata"), l.grammatura},
                       {QStringLiteral("Posizione"), ++posizione}});
        return id;
    }

    // The value of one column of the row whose key column is `id`.
    QVariant valore(const QString& tabella, const QString& colonna, qint64 id)
    {
        static const QMap<QString, QString> chiavi = {
            {QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto")},
            {QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta")},
            {QStringLiteral("Menu"), QStringLiteral("Id_Menu")}};
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(colonna, tabella, chiavi.value(tabella)),
            QVariantList{id}, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
    double numero(const QString& tabella, const QString& colonna, qint64 id)
    {
        const QVariant v = valore(tabella, colonna, id);
        if (v.isNull())
            qFatal("%s.%s is Null", qPrintable(tabella), qPrintable(colonna));
        return v.toDouble();
    }
    double campoRicetta(const char* colonna, qint64 id) { return numero(QStringLiteral("Ricette"), QLatin1String(colonna), id); }
    double campoProdotto(const char* colonna, qint64 id) { return numero(QStringLiteral("Prodotti"), QLatin1String(colonna), id); }
    double campoMenu(const char* colonna, qint64 id) { return numero(QStringLiteral("Menu"), QLatin1String(colonna), id); }

private:
    QTemporaryDir m_dir;
    dao::Workspace m_ws{QStringLiteral("PROVA")};
    dao::Database m_db;
};

// Records the message boxes the engine shows instead of opening them, and
// sets the base currency's mask for the test.
class BoxRegistrati : public supporto::RegistroBox {
public:
    explicit BoxRegistrati(const QString& maschera = QStringLiteral(".00"))
        : RegistroBox(SempreOk)
    {
        G().MascheraBase = maschera;
    }
    const QList<supporto::BoxVisto>& box() const { return boxes; }
    int conta() const { return int(boxes.size()); }
    QString testo(int i = 0) const { return i < boxes.size() ? boxes[i].testo : QString(); }
    int stile(int i = 0) const { return i < boxes.size() ? boxes[i].stile : -1; }
};

using QVM = QVariantMap;
