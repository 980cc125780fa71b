#pragma once
// The recipe tests' archive: a copy of the supplied database file (its
// courses, categories, seasons, units and message texts) opened as the
// program's archive, a photo folder, the settings the recipe window reads,
// and builders for products, recipes with their rows, and menus.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/Interrogazioni.h"
#include "support/RegistroBox.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class BancoRicette : public supporto::RegistroBox {
public:
    BancoRicette()
        : foto(m_dir.filePath(QStringLiteral("foto/")))
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(foto);
        const QString copia = supporto::CopiaFornito(m_dir.path());
        QVERIFY2(!copia.isEmpty(), "the supplied database file is not built");
        Globali& g = G();
        ChiudiArchivio();
        g.DB = g.WS.OpenDatabase(copia, PasswordArchivio());
        g.Impostazioni = RecordImpostazioni();
        g.Impostazioni.UM = 0;
        g.Impostazioni.DoruVaze = 30;
        g.Impostazioni.PercorsoImmagini = foto;
        g.Impostazioni.CognomeNome = QStringLiteral("Chef Prova");
        g.MascheraBase = QStringLiteral(".00");
        g.MascheraControvalore = QStringLiteral(".00");
        g.FattoreCambio = 2;
        g.DatiCaricati = true;
        g.UscitaInCorso = false;
        g.ModalitaCopia = false;
        CaricaMessaggi();
    }
    ~BancoRicette()
    {
        while (G().WS.TransactionLevel() > 0)
            G().WS.Rollback();
        ChiudiArchivio();
    }

    dao::Database& db() { return G().DB; }
    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    // A row of any table from column -> value pairs; the AutoNumber it got.
    qint64 inserisci(const QString& tabella, const QVariantMap& valori)
    {
        return supporto::InserisciRiga(db(), tabella, valori);
    }

    // A weighed product (unit "010") unless the values say otherwise.
    qint64 prodotto(QVariantMap valori = {})
    {
        valori.insert(QStringLiteral("Id_UnitaMisura"), valori.value(QStringLiteral("Id_UnitaMisura"), QStringLiteral("010")));
        valori.insert(QStringLiteral("Descrizione"), valori.value(QStringLiteral("Descrizione"), QStringLiteral("Prodotto")));
        valori.insert(QStringLiteral("Id_Tipo"), valori.value(QStringLiteral("Id_Tipo"), QStringLiteral("010")));
        return inserisci(QStringLiteral("Prodotti"), valori);
    }

    // A recipe with its classification (course, category "010", season
    // "010" unless given) and product rows at positions 1, 2, ...
    qint64 ricetta(QVariantMap valori, const QList<QPair<qint64, QVariant>>& righe = {},
                   QVariantMap classe = {})
    {
        valori.insert(QStringLiteral("Descrizione"), valori.value(QStringLiteral("Descrizione"), QStringLiteral("Ricetta")));
        const qint64 id = inserisci(QStringLiteral("Ricette"), valori);
        classe.insert(QStringLiteral("Id_Ricetta"), id);
        classe.insert(QStringLiteral("Id_Portata"), classe.value(QStringLiteral("Id_Portata"), QStringLiteral("020")));
        classe.insert(QStringLiteral("Id_Categoria"), classe.value(QStringLiteral("Id_Categoria"), QStringLiteral("010")));
        classe.insert(QStringLiteral("Id_Stagione"), classe.value(QStringLiteral("Id_Stagione"), QStringLiteral("010")));
        inserisci(QStringLiteral("Classificazioni"), classe);
        int posizione = 0;
        for (const auto& r : righe)
            inserisci(QStringLiteral("Ingredienti"),
                      {{QStringLiteral("Id_Ricetta"), id}, {QStringLiteral("Id_Prodotto"), r.first},
                       {QStringLiteral("Quantita"), r.second}, {QStringLiteral("Posizione"), ++posizione}});
        return id;
    }

    // A single value of the archive ("SELECT x FROM ... WHERE ...").
    QVariant valore(const QString& sql, const QVariantList& parametri = {})
    {
        return supporto::ValoreQuery(db(), sql, parametri);
    }
    int conta(const QString& sql, const QVariantList& parametri = {})
    {
        return valore(sql, parametri).toInt();
    }

private:
    QTemporaryDir m_dir;

public:
    const QString foto;         // the photo folder of the settings, ending in "/"
};

// Every value of a query's rows, one row after the other.
inline QVariantList Riga(BancoRicette& b, const QString& sql, const QVariantList& parametri = {})
{
    QVariantList valori;
    dao::Recordset rs = b.db().OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i)
            valori << rs.Fields(i).Value();
    rs.Close();
    return valori;
}
