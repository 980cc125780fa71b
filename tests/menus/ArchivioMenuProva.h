/*
 * Building an ArchivioMenuProva makes its test database the global G().DB, sets the formats and
 * message texts the menu code reads, and seeds T_TipoMenu and T_Gruppi. Functions such as SaveMenu
 * and LeggiMenu take no database argument and work through those globals, so a test declares the
 * archive first and keeps it alive while it calls them. menuCompleto writes rows straight to the
 * tables without going through the save, and conta and righe read back what the code under test
 * left there. The destructor takes the database out of the globals again.
 */
#pragma once
// The cost engine's small archive, made the program's open archive, with
// the menu lookups the menu editor reads (types, default groups, courses,
// product types) and the message texts its boxes show.

#include "costing/ArchivioProva.h"

#include "menus/ArchivioMenu.h"
#include "services/Globali.h"

#include <QTest>

class ArchivioMenuProva : public ArchivioProva {
public:
    ArchivioMenuProva()
    {
        G().DB = db();
        G().MascheraBase = QStringLiteral(".00");
        G().MascheraControvalore = QStringLiteral(".00");
        G().FattoreCambio = 2;
        // The old list is replaced by 800 empty texts, valid at 0 to 799; a test that needs a
        // higher number, such as 957 or 1112, must enlarge the list after this constructor has
        // run.
        G().TestiMessaggi = QStringList(800);
        const QList<QPair<int, const char*>> testi = {
            {2, "Manca un dato obbligatorio:"}, {15, "I dati sono stati modificati."},
            {16, "Salvare le modifiche?"}, {17, "Eliminare il menu?"}, {19, "Esiste già un menu uguale."},
            {26, "Descrizione"}, {222, "Errore n. "},
            {700, "Il menu contiene righe che non si possono mostrare:"},
            {701, "Il menu non può essere salvato né copiato."}, {702, "ricetta"}, {703, "prodotto"},
            {704, "Prodotto senza prezzo:"}, {705, "Il nome non può essere vuoto."},
            {706, "Descrizione del menu"}, {707, "Tipo di menu"}, {708, "Numero di coperti"},
            {709, "Tipo di grammatura da usare"}};
        for (const auto& [n, t] : testi)
            G().TestiMessaggi[n] = QString::fromUtf8(t);
        // elementiCombo counts these types: four here and the "*" entry make the five it expects
        // in the filter.
        const char* tipi[][2] = {{"010", "Menu alla carta"}, {"020", "Banchetto"}, {"030", "Matrimonio"},
                                 {"050", "Buffet"}};
        for (const auto& t : tipi)
            inserisci(QStringLiteral("T_TipoMenu"), {{QStringLiteral("Id_TipoMenu"), t[0]},
                                                     {QStringLiteral("Descrizione"), t[1]}});
        const char* gruppi[][2] = {{"010", "Aperitivi"}, {"020", "Antipasti"}, {"030", "Primi"}};
        for (const auto& g : gruppi)
            inserisci(QStringLiteral("T_Gruppi"), {{QStringLiteral("Id_Gruppo"), g[0]},
                                                   {QStringLiteral("Descrizione"), g[1]}});
    }
    // This body runs before the base class is destroyed, so the global handle is let go before the
    // archive behind it.
    ~ArchivioMenuProva() { G().DB = dao::Database(); }

    // A stored menu with its groups ({key, title}) and lines ({group, id,
    // kind, description, portions}).
    struct LineaSalvata {
        QString gruppo;
        // Number of a recipe or of a product, as tipo says ("R" or "P"); the two may share a
        // number.
        qint64 id;
        QString tipo;
        QString descrizione;
        int porzioni = 1;
    };
    // Returns the new Id_Menu. Nothing is checked, so a test can store what a tree cannot show,
    // such as the same product twice or a line whose group is not in the menu.
    qint64 menuCompleto(const QVariantMap& testata, const QList<QPair<QString, QString>>& gruppi,
                        const QList<LineaSalvata>& linee)
    {
        const qint64 m = inserisci(QStringLiteral("Menu"), testata);
        // One counter runs over the groups and then the lines: two groups and two lines get
        // positions 1, 2 and then 3, 4, in the order the caller lists them.
        int p = 0;
        for (const auto& g : gruppi)
            inserisci(QStringLiteral("Menu_Gruppi"), {{QStringLiteral("Id_Menu"), m}, {QStringLiteral("Id_Gruppo"), g.first},
                                                      {QStringLiteral("Titolo"), g.second},
                                                      {QStringLiteral("Posizione"), ++p}});
        for (const LineaSalvata& l : linee)
            inserisci(QStringLiteral("Menu_Ricette"),
                      {{QStringLiteral("Id_Menu"), m}, {QStringLiteral("Id_Gruppo"), l.gruppo},
                       {QStringLiteral("Id_Ricetta"), l.id}, {QStringLiteral("Tipo"), l.tipo},
                       {QStringLiteral("Descrizione"), l.descrizione},
                       {QStringLiteral("Porzioni_Coperti"), l.porzioni},
                       {QStringLiteral("GrammaturaUsata"), QStringLiteral("2")},
                       {QStringLiteral("Posizione"), ++p}});
        return m;
    }

    int conta(const QString& sql, const QVariantList& parametri = {})
    {
        // A null value reads as 0, and any single number can be read this way, not just a COUNT.
        return supporto::ValoreQuery(db(), sql, parametri).toInt();
    }
    // Rows of a query, each as its values joined with "|".
    QStringList righe(const QString& sql, const QVariantList& parametri = {})
    {
        return supporto::RigheQuery(db(), sql, parametri);
    }
};
