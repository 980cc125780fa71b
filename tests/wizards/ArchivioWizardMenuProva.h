#pragma once
// The cost engine's small archive made the program's open archive, with what
// the menu wizard reads: menu types, the fifteen sections, product sub-types
// (some marked for menus), and a few recipes and products for each kind of
// course list, among them the ones no list may offer.

#include "costing/ArchivioProva.h"

#include "services/Globali.h"
#include "wizards/ListeWizardMenu.h"

#include <QTest>

class ArchivioWizardMenuProva : public ArchivioProva {
public:
    // Ids of the rows the tests look for.
    qint64 farina = 0, pane = 0, parmigiano = 0, gorgonzola = 0, acqua = 0, espresso = 0, grappa = 0, barolo = 0,
           mele = 0, gelato = 0, orfano = 0, senzaPrezzo = 0;
    qint64 spritz = 0, bruschetta = 0, risotto = 0, lasagne = 0, carote = 0, zucchine = 0, bietole = 0,
           asparagi = 0, fonduta = 0, focaccia = 0, tiramisu = 0, vuota = 0, fantasma = 0, fondo = 0;

    ArchivioWizardMenuProva()
    {
        G().DB = db();
        G().MascheraBase = QStringLiteral(".00");
        G().FattoreCambio = 1;
        Messaggi();

        const char* tipiMenu[][2] = {{"010", "Alla carta"}, {"020", "Banchetto"}, {"030", "Matrimonio"}};
        for (const auto& t : tipiMenu)
            inserisci(QStringLiteral("T_TipoMenu"),
                      {{QStringLiteral("Id_TipoMenu"), t[0]}, {QStringLiteral("Descrizione"), t[1]}});
        const char* gruppi[] = {"Aperitivi", "Antipasti", "Primi", "Piatti di mezzo", "Secondi pesce",
                                "Secondi carne", "Contorni", "Formaggi", "Pane", "Frutta", "Dessert", "Vini",
                                "Bevande", "Caffè", "Liquori"};
        // Stored out of order: the list follows the codes.
        for (int g = 15; g >= 1; --g)
            inserisci(QStringLiteral("T_Gruppi"),
                      {{QStringLiteral("Id_Gruppo"), QStringLiteral("%1").arg(g * 10, 3, 10, QLatin1Char('0'))},
                       {QStringLiteral("Descrizione"), QString::fromUtf8(gruppi[g - 1])}});
        // type, sub-type, marked for menus
        const char* sottoTipi[][3] = {{"010", "010", "-1"}, {"060", "010", "-1"}, {"060", "020", "0"},
                                      {"080", "010", "-1"}, {"100", "010", "-1"}, {"120", "030", "0"},
                                      {"120", "060", "0"}, {"130", "010", "0"}, {"130", "030", "0"},
                                      {"900", "010", "-1"}};
        for (const auto& s : sottoTipi)
            inserisci(QStringLiteral("T_SottoTipoProdotto"),
                      {{QStringLiteral("Id_Tipo"), s[0]}, {QStringLiteral("Id_SottoTipo"), s[1]},
                       {QStringLiteral("VisMenu"), QString::fromLatin1(s[2]).toInt()}});

        auto prod = [&](const char* descrizione, const char* tipo, const char* sotto, double prezzo = 10) {
            return prodotto({{QStringLiteral("Descrizione"), QString::fromUtf8(descrizione)},
                             {QStringLiteral("Id_Tipo"), tipo}, {QStringLiteral("Id_SottoTipo"), sotto},
                             {QStringLiteral("Prezzo"), prezzo}, {QStringLiteral("QtaPorzione"), 100}});
        };
        // Products numbered apart from recipes, so no two items share an id
        // unless a test makes them.
        supporto::EseguiGrezzo(db(), QStringLiteral("INSERT INTO Prodotti (Id_Prodotto) VALUES (100); "
                                                    "DELETE FROM Prodotti WHERE Id_Prodotto = 100"));
        farina = prod("Farina", "900", "010", 2);
        pane = prod("Pane casereccio", "010", "010");
        parmigiano = prod("Asiago stagionato", "060", "010");
        gorgonzola = prod("Gorgonzola", "060", "020");        // sub-type not for menus
        mele = prod("Mele", "080", "010");
        gelato = prod("Gelato", "100", "010");
        acqua = prod("Acqua minerale", "120", "030");          // drinks ignore the mark
        espresso = prod("Espresso", "120", "060");
        barolo = prod("Barolo", "130", "010");
        grappa = prod("Grappa", "130", "030");
        orfano = prod("Prodotto senza sottotipo", "060", "999"); // no pair in the sub-types

        auto ric = [&](const char* descrizione, const char* portata, QList<Riga> righe) {
            return ricetta({{QStringLiteral("Descrizione"), QString::fromUtf8(descrizione)},
                            {QStringLiteral("Porzioni"), 4}, {QStringLiteral("PesoBanchetto"), 200}},
                           righe, QString::fromLatin1(portata));
        };
        const QList<Riga> una = {{farina, 100}};
        spritz = ric("Spritz della casa", "010", una);
        bruschetta = ric("Bruschetta", "020", una);
        risotto = ric("Risotto", "040", una);
        lasagne = ric("  Lasagne", "030", una);           // leading blanks go
        zucchine = ric("Zucchine", "100", una);
        carote = ric("Carote", "100", una);
        bietole = ric("Bietole", "110", una);
        asparagi = ric("Asparagi", "120", una);
        fonduta = ric("Zuppa di formaggi", "140", {{farina, 50}, {farina, 60}, {farina, 70}});
        focaccia = ric("Focaccia", "180", una);
        tiramisu = ric("Tiramisù", "150", una);
        vuota = ric("Antipasto vuoto", "020", {});          // no ingredient
        fantasma = ric("Antipasto fantasma", "020", {{987654, 100}});   // only a product gone
        fondo = ricettaBase({{QStringLiteral("Descrizione"), QStringLiteral("Fondo bruno")}}, una).first;
    }
    ~ArchivioWizardMenuProva() { G().DB = dao::Database(); }

    // The message texts the wizard shows, set afresh.
    static void Messaggi()
    {
        G().TestiMessaggi = QStringList(965);
        const QList<QPair<int, const char*>> testi = {
            {19, "Valore già presente."}, {222, "Errore n. "}, {174, "Elaborazione in corso..."},
            {444, "Pagina 0"}, {445, "Pagina 1"}, {446, "Pagina 2"}, {447, "Pagina 3"}, {448, "Pagina 4"},
            {449, "Pagina 5"}, {450, "Pagina 6"}, {451, "Pagina 7"}, {452, "Pagina 8"}, {453, "Pagina 9"},
            {454, "Pagina 10"}, {455, "Pagina 11"}, {456, "Pagina 12"}, {457, "Pagina 13"},
            {458, "Pagina 14"}, {459, "Pagina 15"}, {460, "Pagina 16"}, {461, "Annullare il menu?"},
            {811, "Ricetta e prodotto con lo stesso codice. Già scelto:"},
            {812, "Menu salvato senza costi:"}, {2, "Manca un dato obbligatorio:"},
            {913, "Valore non valido nel campo:"},
            {957, "Il valore di «%1» non è un numero: scriverlo in cifre o lasciare vuota la casella."},
            {959, "Nel valore di «%1» c'è già un separatore dei decimali."},
            {960, "«%1» accetta solo numeri interi, senza separatori."},
            {964, "Il valore di «%1» è fuori dai limiti: scriverne uno da %2 a %3, o lasciare vuota la casella."}};
        for (const auto& [n, t] : testi)
            G().TestiMessaggi[n] = QString::fromUtf8(t);
    }

    int conta(const QString& sql, const QVariantList& parametri = {})
    {
        return supporto::ValoreQuery(db(), sql, parametri).toInt();
    }
    // Rows of a query, each as its values joined with "|".
    QStringList righe(const QString& sql, const QVariantList& parametri = {})
    {
        return supporto::RigheQuery(db(), sql, parametri);
    }
};

// An item as the lists show it, for the tables of cases: "R:Bruschetta".
inline QString Breve(const QString& elemento)
{
    const wizards::Candidato c = wizards::LeggiCandidato(elemento);
    return c.tipo + QLatin1Char(':') + c.descrizione;
}
inline QStringList Brevi(const QStringList& elementi)
{
    QStringList r;
    for (const QString& e : elementi)
        r << Breve(e);
    return r;
}
