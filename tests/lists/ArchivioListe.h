/*
 * Gives the tests an in-memory way to go from a few inserted products, recipes and menus to a
 * computed list and the work table rows behind it. The constructor seeds the lookup tables and the
 * global message texts, so it has to run before a computation. A case then adds records with the
 * helpers, runs one of the three calculation methods and reads back through the work table
 * queries. Texts and base mask live in the global object, not in the instance, so instances alive
 * together share them.
 */
#pragma once
// The lists' test archive: the cost engine's small keyed archive (products,
// recipes, base recipes, menus) with the units of measure and product types
// the lists read, the message texts replaced by markers ("<66>" for entry
// 66) so a box shows which entries it was made of, and the list
// computation run on it; message boxes are recorded, not shown.

#include "costing/ArchivioProva.h"
#include "lists/CalcoloLista.h"
#include "lists/ElencoMenu.h"
#include "services/Globali.h"
#include "support/RegistroBox.h"

#include <QStringList>

#include <algorithm>

class ArchivioListe : public ArchivioProva, public supporto::RegistroBox {
public:
    ArchivioListe()
        : RegistroBox(SempreOk)
    {
        // Each row is id, name (also used as the large symbol) and small symbol. Unit 030 is
        // absent, so a case that shows metres must insert it first.
        const QList<QStringList> unita = {{"010", "Kg", "gr"}, {"020", "Lt", "ml"}, {"040", "NR", "NR"},
                                          {"050", "Conf", "Conf"}};
        for (const QStringList& u : unita)
            inserisci(QStringLiteral("T_UnitaMisura"), {{"Id_UnitaMisura", u[0]}, {"Descrizione", u[1]},
                                                         {"Sigla1", u[1]}, {"Sigla2", u[2]}});
        const QList<QStringList> tipi = {{"010", "Latticini"}, {"020", "Verdure"}, {"140", "Uova"},
                                         {"300", "Basi"}};
        for (const QStringList& t : tipi)
            inserisci(QStringLiteral("T_TipoProdotto"), {{"Id_Tipo", t[0]}, {"Descrizione", t[1]}});
        inserisci(QStringLiteral("T_SottoTipoProdotto"),
                  {{"Id_Tipo", "010"}, {"Id_SottoTipo", "001"}, {"Descrizione", "Formaggi"}});

        QStringList testi;
        // The bound is the largest entry number used below, so the assignments by index stay
        // inside the list. Entry 0 stays empty.
        for (int n = 0; n <= std::max({1192, lists::MsgPorzioneNegativa, lists::MsgPorzioneNulla,
                                       lists::MsgPesoPorzioneIgnoto});
             ++n)
            testi << (n ? QStringLiteral("<%1>").arg(n) : QString());
        // the entries that name what they speak of
        for (int n : {1107, 1123, 1124, 1191, 1192, lists::MsgPorzioneNegativa})
            testi[n] = QStringLiteral("<%1:%2>").arg(n).arg(QStringLiteral("%1"));
        // The last call passes both markers at once. First the number gives "<N:%2 %3>", then %2
        // and %3 become "%1" and "%2" together. Chained single calls would replace the freshly
        // written "%1" again and give "<N:%2 %3>".
        testi[lists::MsgPorzioneNulla] = QStringLiteral("<%1:%2 %3>").arg(lists::MsgPorzioneNulla).arg(QStringLiteral("%1"), QStringLiteral("%2"));
        testi[lists::MsgPesoPorzioneIgnoto] =
            QStringLiteral("<%1:%2 %3>").arg(lists::MsgPesoPorzioneIgnoto).arg(QStringLiteral("%1"), QStringLiteral("%2"));
        G().TestiMessaggi = testi;
        // Set anew for each archive, because the destructor leaves it alone and a case may have
        // changed it.
        G().MascheraBase = QStringLiteral(".00");
    }
    ~ArchivioListe() { G().TestiMessaggi.clear(); }

    // A product of type 010 in kilograms, bought by the kilogram.
    qint64 articolo(const QString& descrizione, QVariantMap altri = {})
    {
        altri.insert(QStringLiteral("Descrizione"), descrizione);
        // The test is on the key, not on its value: a case passing an empty QVariant for Id_Tipo
        // keeps the column empty instead of getting 010.
        for (const auto& [k, v] : {std::pair{"Id_Tipo", "010"}, {"Id_SottoTipo", "001"},
                                   {"Id_UnitaMisuraAcq", "010"}})
            if (!altri.contains(QLatin1String(k)))
                altri.insert(QLatin1String(k), QLatin1String(v));
        if (!altri.contains(QStringLiteral("Prezzo")))
            altri.insert(QStringLiteral("Prezzo"), 1.0);
        const qint64 id = prodotto(altri);
        // The issue list stops on a product without this row. Cases that want that stop call
        // prodotto() directly. Product 7 gets barcode "B7".
        inserisci(QStringLiteral("Prodotti_Ext"), {{"ext_Id_Prodotto", id}, {"ext_CodiceBarre", QStringLiteral("B%1").arg(id)}});
        return id;
    }

    // A base recipe yielding `resa` grams and the product standing for it.
    std::pair<qint64, qint64> base(const QString& nome, double resa, const QList<Riga>& righe)
    {
        // The pair is recipe id first, product id second; ingredient lines of other recipes take
        // the second.
        auto [r, p] = ricettaBase({{"Descrizione", nome}, {"Porzioni", 1}, {"PesoOttenuto", resa}}, righe,
                                  {{"Descrizione", nome}, {"Id_SottoTipo", "010"}, {"Id_UnitaMisuraAcq", "010"}});
        inserisci(QStringLiteral("Prodotti_Ext"), {{"ext_Id_Prodotto", p}});
        return {r, p};
    }

    lists::EsitoLista calcola(const QString& menu, lists::Scopo scopo = lists::Scopo::Acquisto,
                              lists::Variante variante = lists::Variante::Spesa)
    {
        lists::ParametriLista p;
        p.variante = variante;
        p.idMenu = menu;
        p.scopo = scopo;
        p.mascheraBase = G().MascheraBase;
        p.mascheraControvalore = QStringLiteral(".00");
        // Makes the second currency amount twice the first: a cost of 7,992 shows as 15,98.
        p.fattoreCambio = 2;
        ultimoMenu.clear();
        lists::EsitoLista e = lists::CalcolaLista(p, db());
        // Read back after the run, since the computation may change the id in the parameters.
        ultimoMenu = p.idMenu;
        return e;
    }
    lists::EsitoLista calcolaMenu(qint64 menu, lists::Scopo scopo = lists::Scopo::Acquisto,
                                  lists::Variante variante = lists::Variante::Spesa)
    {
        return calcola(QString::number(menu), scopo, variante);
    }
    // An empty list leaves the selection untouched, which leads to the empty list stop. The order
    // counts: for 10000 then 1000, ultimoMenu ends as "1000".
    lists::EsitoLista calcolaPiu(const QList<qint64>& menu, lists::Variante variante = lists::Variante::Spesa)
    {
        lists::ParametriLista p;
        p.variante = variante;
        p.unMenu = false;
        for (qint64 m : menu)
            p.selezione = lists::AggiungiMenu(p.selezione, QString::number(m));
        p.mascheraBase = G().MascheraBase;
        p.mascheraControvalore = QStringLiteral(".00");
        p.fattoreCambio = 2;
        lists::EsitoLista e = lists::CalcolaLista(p, db());
        ultimoMenu = p.idMenu;
        return e;
    }

    // A column of the work table's row of a product (Null when no row).
    QVariant riga(qint64 prodotto, const QString& colonna,
                  lists::Variante variante = lists::Variante::Spesa)
    {
        // Column and table names cannot be bound as parameters, so they go into the text; only the
        // product id is bound.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE Id_Prodotto = ?").arg(colonna, lists::TabellaLavoro(variante)),
            QVariantList{prodotto}, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
    // Reads the Spesa table only, and a missing row gives 0 just like a stored 0. Use riga() to
    // tell them apart or to read the Scarico table.
    double quantita(qint64 prodotto) { return riga(prodotto, QStringLiteral("Quantita")).toDouble(); }
    int righeTabella(lists::Variante variante = lists::Variante::Spesa)
    {
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM ") + lists::TabellaLavoro(variante), dao::dbOpenSnapshot);
        return rs.Fields(0).Value().toInt();
    }

    QString ultimoMenu;
};
