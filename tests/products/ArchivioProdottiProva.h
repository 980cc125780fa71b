/*
 * Builds on the base test archive by filling the lookup tables and pointing the shared G() state
 * at its own database, so code that reads the globals and code handed db() work on the same data.
 * The object must therefore outlive the calls under test, and two alive at once would overwrite
 * each other's globals. Tests add rows through the insert helpers, run the product code, then read
 * the outcome back with the query helpers.
 */
#pragma once
// A small archive for the product tests: the cost engine's test archive with
// the lookup rows a product card needs, the archive set as the program's
// own, the message entries the product boxes show, and a card builder.

#include "costing/ArchivioProva.h"
#include "products/ArchivioProdotti.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"

class ArchivioProdotti : public ArchivioProva {
public:
    ArchivioProdotti()
    {
        G().DB = db();
        G().MascheraBase = QStringLiteral(".00");
        // Index 0 stays empty and entries 1 to 699 read "M1" to "M699", so a test can tell from
        // the text which message was shown. A test that needs a higher number must lengthen the
        // list first.
        G().TestiMessaggi = QStringList(700);
        for (int i = 1; i < 700; ++i)
            G().TestiMessaggi[i] = QStringLiteral("M%1").arg(i);
        const char* tipi[][2] = {{"010", "Carni"}, {"020", "Verdure"}, {"140", "Bevande"}, {"300", "Ricette base"}};
        for (const auto& t : tipi)
            inserisci(QStringLiteral("T_TipoProdotto"), {{"Id_Tipo", t[0]}, {"Descrizione", t[1]}});
        // A subtype code has meaning only together with its type: "010" is Bovino under type 010
        // but Foglia under 020.
        const char* sottoTipi[][3] = {{"010", "010", "Bovino"}, {"010", "020", "Suino"}, {"020", "010", "Foglia"},
                                      {"140", "010", "Vini"}};
        for (const auto& t : sottoTipi)
            inserisci(QStringLiteral("T_SottoTipoProdotto"),
                      {{"Id_Tipo", t[0]}, {"Id_SottoTipo", t[1]}, {"Descrizione", t[2]}});
        const char* unita[][3] = {{"010", "Chilogrammo", "kg"}, {"020", "Litro", "l"}, {"040", "Pezzo", "pz"}};
        for (const auto& u : unita)
            inserisci(QStringLiteral("T_UnitaMisura"), {{"Id_UnitaMisura", u[0]}, {"Descrizione", u[1]}, {"Sigla1", u[2]}});
        inserisci(QStringLiteral("Fornitori"), {{"Codice", 7}, {"Descrizione", "Macelleria Rossi"}});
        inserisci(QStringLiteral("Fornitori"), {{"Codice", 9}, {"Descrizione", "Ortofrutta Bianchi"}});
    }
    // Runs before the base class destructor, so the global handle is dropped before the base is
    // torn down.
    ~ArchivioProdotti() { G().DB = dao::Database(); }

    // A stored product with its extension row (stock `giacenza`).
    qint64 prodottoCompleto(const QString& descrizione, double prezzo, double giacenza = 0,
                            bool deperibile = false)
    {
        // The product goes in first because its extension row is keyed by the id returned here.
        const qint64 id = prodotto({{"Descrizione", descrizione}, {"Prezzo", prezzo}, {"Id_Tipo", "010"},
                                    {"Id_SottoTipo", "010"}, {"Id_UnitaMisuraAcq", "010"},
                                    {"Id_UnitaMisura", "010"}});
        inserisci(QStringLiteral("Prodotti_Ext"), {{"ext_Id_Prodotto", id}, {"ext_Giacenza", giacenza},
                                                   {"ext_Deperibile", deperibile ? -1 : 0}});
        return id;
    }
    // The product and quantity arguments replace any such keys in `altri`, while the defaults fill
    // only absent keys. A key passed with a null value counts as present and stays null.
    qint64 movimento(qint64 prodotto, double quantita, QVariantMap altri = {})
    {
        altri.insert(QStringLiteral("M_Id_Prodotto"), prodotto);
        altri.insert(QStringLiteral("M_Quantita"), quantita);
        if (!altri.contains(QStringLiteral("M_Id_Carico"))) altri.insert(QStringLiteral("M_Id_Carico"), 0);
        if (!altri.contains(QStringLiteral("M_Id_Rettifica"))) altri.insert(QStringLiteral("M_Id_Rettifica"), 0);
        if (!altri.contains(QStringLiteral("M_CarScar"))) altri.insert(QStringLiteral("M_CarScar"), QStringLiteral("C"));
        if (!altri.contains(QStringLiteral("M_CodFornitore"))) altri.insert(QStringLiteral("M_CodFornitore"), 7);
        return inserisci(QStringLiteral("Movimenti"), altri);
    }
    int conta(const QString& sql)
    {
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        // No row and a null first column both give 0.
        const int n = rs.Eof() ? 0 : rs.Fields(0).Value().toInt();
        rs.Close();
        return n;
    }
    QVariant giacenza(qint64 id)
    {
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = %1").arg(id), dao::dbOpenSnapshot);
        // A missing extension row gives an invalid QVariant, which a test can tell from a stored
        // stock of 0.
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
};

// A valid card of a weighed product of type 010, subtype 010.
inline products::SchedaProdotto SchedaValida(const QString& descrizione = QStringLiteral("Filetto"))
{
    products::SchedaProdotto s;
    s.txt1[products::kDescrizione] = descrizione;
    // Prices are held as typed text with a decimal comma, so this is twelve and a half.
    s.txt1[products::kPrezzo] = QStringLiteral("12,500");
    s.tipo = QStringLiteral("010");
    s.descrizioneTipo = QStringLiteral("Carni");
    s.sottoTipo = QStringLiteral("010");
    s.descrizioneSottoTipo = QStringLiteral("Bovino");
    s.unitaAcquisto = QStringLiteral("010");
    s.unitaRicetta = QStringLiteral("010");
    return s;
}
