#pragma once
// A small kitchen written into the program's open archive (G().DB), the one
// the layout sweep walks the windows with and the one the manual's pictures
// show:
//
//   Cucina()           a cake under its course ("Crostata di frutta fresca",
//                      a flour with a thirteen-digit barcode), a banquet
//                      menu, the supplier whose code is 10 and a receipt of
//                      the flour;
//   CucinaManuale()    the manual's worked example on top: flour, butter,
//                      sugar and eggs priced as the manual's table prices
//                      them, the shortcrust "Pasta frolla" that recomputes
//                      by hand (10 portions, 80 g banquet portion, markup
//                      200, food cost 30), a 40-cover banquet menu serving
//                      it, a quote of that menu with 120,00 of flowers as
//                      its extra costs, and a dairy's receipt.
//
// Every date is fixed, so what a window shows of them is the same on every
// run.

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace supporto {

// Runs an insert on the open archive (a failure raises dao::DaoError); the
// new row's id.
inline qint64 Inserisci(const QString& sql, const QVariantList& parametri = {})
{
    G().DB.Execute(sql, parametri, dao::dbFailOnError);
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"), dao::dbOpenSnapshot);
    const qint64 id = rs.Fields(0).Value().toLongLong();
    rs.Close();
    return id;
}

// The ingredient rows of recipe `ricetta`, in order: product and quantity.
inline void InserisciIngredienti(qint64 ricetta, const QList<QPair<qint64, double>>& righe)
{
    int posizione = 0;
    for (const auto& r : righe)
        Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, ?, ?)"),
                  {ricetta, r.first, r.second, ++posizione});
}

// The product standing for base recipe `ricetta`, as the recipe window
// writes it: a kilogram of it costs `prezzo`.
inline qint64 ProdottoBase(qint64 ricetta, const QString& nome, double prezzo)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                               "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, Id_Base) "
                                               "VALUES (?, '300', '010', '010', '010', ?, ?)"),
                                {nome, prezzo, QString::number(ricetta)});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {id});
    return id;
}

struct ArchivioCucina {
    qint64 ricetta, menu, carico;
};

inline ArchivioCucina Cucina()
{
    ArchivioCucina a{};
    a.ricetta = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 12)"),
                          {QStringLiteral("Crostata di frutta fresca")});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, '160', '010', '010')"),
              {a.ricetta});
    const qint64 farina = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                   "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                   "VALUES (?, '010', '010', '010', '010', 1, 0.9)"),
                                    {QStringLiteral("Farina di grano tenero tipo 00")});
    Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodiceBarre) VALUES (?, ?)"),
              {farina, QStringLiteral("8000000123456")});
    Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                             "VALUES (?, ?, 0.5, 1)"),
              {a.ricetta, farina});
    Inserisci(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, PIvaCodFiscale) VALUES (10, ?, ?)"),
              {QStringLiteral("Ortofrutta Rossi e figli s.r.l."), QStringLiteral("01234567890")});
    a.menu = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                      "VALUES (?, '020', 120, '0')"),
                       {QStringLiteral("Banchetto di nozze Ferretti")});
    a.carico = Inserisci(QStringLiteral("INSERT INTO Carico (NrDocumento, DataCarico, Anno, CodFornitore, Cs) "
                                        "VALUES ('125', '2026-03-02', '2026', 10, 'C')"));
    Inserisci(QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_Quantita, "
                             "M_CostoUnitario, M_CostoTotale, M_CarScar) VALUES (?, ?, 10, 25, 0.9, 22.5, 'C')"),
              {farina, a.carico});
    return a;
}

struct EsempioManuale {
    qint64 burro, frolla, menu, preventivo, carico;
};

// The manual's worked example, on top of Cucina().
inline EsempioManuale CucinaManuale()
{
    EsempioManuale e{};
    Inserisci(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, Indirizzo, Cap, Localita, Provincia, "
                             "Telefono, PIvaCodFiscale, Persona) VALUES (20, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("Caseificio Valle Verde s.n.c."), QStringLiteral("Via dei Prati 14"),
               QStringLiteral("24020"), QStringLiteral("Gorno"), QStringLiteral("BG"), QStringLiteral("035 707112"),
               QStringLiteral("02345678901"), QStringLiteral("Anna Valli")});

    // The products of the manual's table: price, contained quantity, unit of
    // the recipes and reference weight as it gives them; type, purchase unit,
    // VAT, supplier, stock and nutrition values as a kitchen keeps them.
    struct Prodotto {
        const char* nome;
        const char* tipo;
        const char* sottotipo;
        const char* unita;
        const char* acquisto;
        double prezzo, contenuta, riferimento, iva, kcal, proteine, lipidi, glucidi, giacenza, scorta;
        int fornitore;
    };
    const Prodotto prodotti[] = {
        {"Farina 00", "020", "010", "010", "130", 0.9, 1, 0, 4, 340, 11, 0.7, 77.3, 18, 10, 10},
        {"Burro", "060", "060", "010", "050", 4.5, 0.5, 0, 4, 758, 0.8, 83.4, 1.1, 6, 4, 20},
        {"Zucchero", "180", "010", "010", "050", 1.2, 1, 0, 10, 392, 0, 0, 104.5, 12, 5, 10},
        {"Uova", "150", "010", "040", "050", 7.5, 1.8, 0.06, 4, 128, 12.4, 8.7, 0, 3, 2, 20},
    };
    qint64 id[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Prodotto& p = prodotti[i];
        id[i] = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                         "Id_UnitaMisuraAcq, Prezzo, CostoLordo, QtaContenuta, PesoRiferimento, Iva, "
                                         "KiloCalorie, Proteine, Lipidi, Glucidi, Data) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-03-02')"),
                          {QString::fromUtf8(p.nome), QLatin1String(p.tipo), QLatin1String(p.sottotipo),
                           QLatin1String(p.unita), QLatin1String(p.acquisto), p.prezzo, p.prezzo, p.contenuta,
                           p.riferimento > 0 ? QVariant(p.riferimento) : QVariant(), p.iva, p.kcal, p.proteine,
                           p.lipidi, p.glucidi});
        Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodFornitore, ext_Giacenza, "
                                 "ext_QuantitaScM) VALUES (?, ?, ?, ?)"),
                  {id[i], p.fornitore, p.giacenza, p.scorta});
    }
    e.burro = id[1];

    e.frolla = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Chef, Porzioni, PesoBanchetto, Ricarico, "
                                        "DoruVaze, TempoPreph, TempoPrepm, TempoEsech, TempoEsecm, TempCons, Data) "
                                        "VALUES ('Pasta frolla', 'Mario Bianchi', 10, 80, 200, 30, 0, 20, 0, 0, 4, "
                                        "'2026-03-02')"));
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, "
                             "Id_Difficolta, Vegetariano) VALUES (?, '160', '010', '070', '1', -1)"),
              {e.frolla});
    const double quantita[] = {0.5, 0.3, 0.2, 3};
    for (int i = 0; i < 4; ++i)
        Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, ?, ?)"),
                  {e.frolla, id[i], quantita[i], i + 1});
    Inserisci(QStringLiteral("INSERT INTO Esecuzioni (Id_Ricetta, Testo) VALUES (?, ?)"),
              {e.frolla, QStringLiteral("Lavorare il burro freddo a pezzetti con lo zucchero, unire le uova e infine "
                                        "la farina setacciata, senza scaldare l'impasto. Avvolgere nella pellicola e "
                                        "far riposare in frigorifero per un'ora prima di stenderla.")});

    // The banquet menu of the manual's example: the groups a new menu
    // takes, the shortcrust in the desserts for all 40 covers.
    e.menu = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, "
                                      "AliquotaIVA, DoruVaze, Data) VALUES (?, '020', 40, '2', 10, 30, '2026-03-02')"),
                       {QStringLiteral("Pranzo di nozze Bianchi")});
    const char* const gruppi[] = {"Aperitivi", "Antipasti", "Primi", "Piatti di mezzo", "Secondi pesce",
                                  "Secondi carne", "Contorni", "Formaggi", "Pane", "Frutta", "Dessert",
                                  "Vini", "Bevande", "Caffè", "Liquori"};
    for (int i = 0; i < 15; ++i)
        Inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES (?, ?, ?, ?)"),
                  {e.menu, QStringLiteral("G%1").arg((i + 1) * 10, 3, 10, QLatin1Char('0')),
                   QString::fromUtf8(gruppi[i]), i + 1});
    Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                             "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                             "VALUES (?, 'G110', ?, 'Pasta frolla', 'R', 40, '2', 1)"),
              {e.menu, e.frolla});

    e.preventivo = Inserisci(QStringLiteral("INSERT INTO Preventivi (Descrizione, Intestazione, AliquotaIva, "
                                            "PercDoruVaze, ImportoCostiVariabili, CostoCoperto, DataPrev, "
                                            "Accettazione, Id_Menu, DescrizioneMenu, Data) "
                                            "VALUES (?, ?, 10, 30, 120, 12, '2026-06-13', 0, ?, ?, '2026-03-02')"),
                             {QStringLiteral("Matrimonio Bianchi"), QStringLiteral("Gentili sposi Bianchi"), e.menu,
                              QStringLiteral("Pranzo di nozze Bianchi")});

    // The dairy's delivery note: butter and eggs, with their expiry dates.
    e.carico = Inserisci(QStringLiteral("INSERT INTO Carico (NrDocumento, DataCarico, Anno, Importo, CodFornitore, Cs) "
                                        "VALUES ('457', '2026-03-09', '2026', 60, 20, 'C')"));
    const struct {
        int prodotto;
        double quantita, costo;
        const char* scadenza;
    } righe[] = {{1, 10, 4.5, "2026-04-20"}, {3, 2, 7.5, "2026-03-30"}};
    for (const auto& r : righe)
        Inserisci(QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, "
                                 "M_Quantita, M_DataScadenza, M_CostoUnitario, M_CostoTotale, M_CarScar) "
                                 "VALUES (?, ?, 20, '2026-03-09', ?, ?, ?, ?, 'C')"),
                  {id[r.prodotto], e.carico, r.quantita, QLatin1String(r.scadenza), r.costo, r.quantita * r.costo});
    return e;
}

// What another tool leaves among the manual's menus (on top of
// CucinaManuale()): "Carta d'autunno", an à la carte menu whose two dishes
// are priced apart from their food cost (percentages 0, prices 4,50 and
// 3,50, the menu's food cost 30, no covers and lines of 0 covers, its
// groups numbered 10 and 20), and
// "Buffet della Pro Loco", a banquet stored with 0 covers, a price per cover
// of 12 and a line of 0 portions.
inline void MenuAltroStrumento(const EsempioManuale& e)
{
    const qint64 carta = Inserisci(
        QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, AliquotaIVA, DoruVaze, "
                       "Data) VALUES ('Carta d''autunno', '010', 0, '1', 10, 30, '2026-03-02')"));
    const qint64 buffet = Inserisci(
        QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, AliquotaIVA, DoruVaze, "
                       "PrezzoVCop, Data) VALUES ('Buffet della Pro Loco', '020', 0, '2', 10, 30, 12, '2026-03-02')"));
    // the other tool numbers the groups by tens
    const QString gruppo = QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                                          "VALUES (?, ?, ?, ?)");
    Inserisci(gruppo, {carta, QStringLiteral("G030"), QStringLiteral("Primi"), 10});
    Inserisci(gruppo, {carta, QStringLiteral("G110"), QStringLiteral("Dessert"), 20});
    Inserisci(gruppo, {buffet, QStringLiteral("G110"), QStringLiteral("Dessert"), 1});
    const QString riga = QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                        "Porzioni_Coperti, GrammaturaUsata, Posizione, Perc, Importo) "
                                        "VALUES (?, 'G110', ?, ?, ?, 0, ?, ?, ?, ?)");
    Inserisci(riga, {carta, e.frolla, QStringLiteral("Pasta frolla"), QStringLiteral("R"), QStringLiteral("1"), 1, 0, 4.5});
    Inserisci(riga, {carta, e.burro, QStringLiteral("Burro"), QStringLiteral("P"), QStringLiteral("1"), 2, 0, 3.5});
    Inserisci(riga, {buffet, e.frolla, QStringLiteral("Pasta frolla"), QStringLiteral("R"), QStringLiteral("2"), 1,
                     QVariant(), QVariant()});
}

} // namespace supporto
