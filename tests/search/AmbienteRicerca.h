/*
 * The constructor rebuilds the program's global state from scratch, points it at temporary folders
 * through a one-key settings file, then opens the archive, loads the message texts and, by
 * default, inserts the sample rows. Tests then query or change that archive through the SQL
 * helpers, which work on the same global connection the program code uses. The destructor empties
 * the window registry, closes the archive and clears the search globals. Since this state is
 * process-wide, two instances alive at once would overwrite each other.
 */
#pragma once
// The world of the search tests: a program folder with its settings file and
// an archive folder holding a copy of the supplied database (lookup lists,
// messages, captions), open as the program's archive, with message boxes
// recorded; and a small archive of every kind the search window lists.

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"

#include <QString>
#include <QTest>

// The bases are built before this constructor's body and destroyed after this destructor's body,
// so the folder paths are ready when the settings are written, and the archive is closed before
// the bases are torn down.
class AmbienteRicerca : public supporto::CartelleProgramma, public supporto::RegistroBox {
public:
    // Pass false to keep the database as supplied, for a test that needs empty lists or inserts
    // its own rows.
    explicit AmbienteRicerca(bool conArchivioProva = true)
    {
        Globali& g = G();
        // An archive left open by an earlier test is closed before the paths and settings change
        // under it.
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        // A fresh record keeps values changed by an earlier test from surviving where the settings
        // file has no key for them.
        g.Impostazioni = RecordImpostazioni();
        g.UscitaInCorso = false;
        g.DatiCaricati = true;
        g.FormAttivo.clear();
        g.SqlRicerca.clear();
        g.EntitaRicerca.clear();
        g.ParametriRicerca.clear();
        g.ChiamanteRicerca = QStringLiteral("Main");
        Finestre().svuota();
        // The file has to exist before LeggiConfigurazione reads it, and the archive folder has to
        // be known before ApriArchivio runs.
        scriviIni({QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoArchivi=") + archivi});
        LeggiConfigurazione();
        ApriArchivio();
        CaricaMessaggi();
        // Set after the loading calls, so this value holds even if one of them writes the mask
        // too.
        g.MascheraBase = QStringLiteral(".00");
        if (conArchivioProva)
            riempi();
    }
    ~AmbienteRicerca()
    {
        // Windows go first, while the archive they may still be using is open.
        Finestre().svuota();
        ChiudiArchivio();
        G().Impostazioni = RecordImpostazioni();
        G().TestiMessaggi.clear();
        G().SqlRicerca.clear();
        G().EntitaRicerca.clear();
        G().ParametriRicerca.clear();
        G().UscitaInCorso = false;
        G().DatiCaricati = true;
    }

    // The text runs as it stands, with no parameters, so an apostrophe inside a value must be
    // doubled. It may hold several statements separated by semicolons, as the fixture does.
    void sql(const QString& testo) { supporto::EseguiGrezzo(G().DB, testo); }
    // Gives the first column of the first row as an integer. No row gives 0, as does a null, so a
    // missing record looks like a stored zero: Coperti of menu 3 gives 30, while menu 2 (stored 0)
    // and menu 99 (not inserted) both give 0.
    int conta(const QString& testo)
    {
        dao::Recordset rs = G().DB.OpenRecordset(testo, dao::dbOpenSnapshot);
        const int n = rs.Eof() ? 0 : rs.Fields(0).Value().toInt();
        rs.Close();
        return n;
    }

    // The fixture: products, recipes with their classification and lines,
    // menus, quotes, suppliers, stock documents, adjustments and contacts.
    void riempi()
    {
        // Many rows are edge cases, so check the searches before changing one. Names hold
        // apostrophes, brackets and a percent sign. Documents 1 and 2 share number A1 but not
        // supplier, and product 1 is in documents 1 to 4. Quote 3 points to menu 99, which is not
        // inserted here. Products 4 to 7 get no Prodotti_Ext row, and product 3 has 5 in both
        // ext_Giacenza and ext_QuantitaScM, the equal case. "Sugo base" is both product 5 and
        // recipe 4. True is stored as -1.
        sql(QStringLiteral(
            "INSERT INTO Fornitori (Codice, Descrizione, Localita, PIvaCodFiscale, Persona) VALUES"
            " (7, 'Oleificio Rossi', 'Bari', '01234567890', 'Sig. D''Amico'),"
            " (8, 'Conserve Sud', 'Napoli', '09876543210', 'Anna Neri');"
            "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Prezzo, PrezzoV, Ricarico,"
            " Congelato, QtaContenuta, QtaPorzione) VALUES"
            " (1, 'Olio d''oliva', '020', '020', 10, 15, 50, 0, 2, 150),"
            " (2, 'Pasta di semola', '020', '020', 2, 3, 50, 0, 1, 100),"
            " (3, 'Pomodoro pelato', '010', '010', 1234.5, 1500, 20, -1, NULL, NULL),"
            " (4, 'Acqua minerale', '120', '010', 0.5, 2, 300, 0, 1.5, 0.5),"
            " (5, 'Sugo base', '300', '010', 4, 6, 50, 0, 1, 100),"
            " (6, 'Gamberi [surgelati]', '010', '010', 20, 30, 50, -1, 0, 100),"
            " (7, 'Olio di semi 50%', '020', '020', 3, 4, 33, 0, 1, 10);"
            "UPDATE Prodotti SET Id_UnitaMisura = '010';"
            "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_CodFornitore, ext_Giacenza, ext_QuantitaScM,"
            " ext_CodiceBarre, ext_Deperibile) VALUES"
            " (1, 7, 5, 3, '8001', 0), (2, 7, 10, 5, 'ab''c', -1), (3, 8, 5, 5, NULL, -1);"
            "INSERT INTO Ricette (Id_Ricetta, Descrizione, PrezzoV, CostoPorzione, KiloCalorie, Ricarico, CostoKg,"
            " Porzioni, PesoOttenuto) VALUES"
            " (1, 'Spaghetti al pomodoro', 12, 2.5, 300, 2.5, 8, 4, 400),"
            " (2, 'Penne all''arrabbiata', 10, 3, 1000, 3, 9, 4, 400),"
            " (3, 'Insalata verde', 8, 1.2, 30, 4, 3, 2, 200),"
            " (4, 'Sugo base', NULL, NULL, NULL, NULL, 6.5, 10, 1000),"
            " (5, 'Crema pasticcera', NULL, NULL, NULL, NULL, 7.25, 10, 1000),"
            " (6, 'Zuppa di pesce', 1500, 12.5, 450, 2, 20, 4, 800);"
            "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Regione, Id_Stagione, Localita,"
            " Vegetariano, Base, Gennaio, Marzo) VALUES"
            " (1, '040', '010', '001', '010', 'Napoli', -1, NULL, -1, 0),"
            " (2, '040', '020', '002', '020', 'Roma', -1, NULL, 0, -1),"
            " (3, '020', '010', NULL, NULL, NULL, -1, NULL, -1, 0),"
            " (4, '200', NULL, NULL, NULL, NULL, 0, '1', 0, 0),"
            " (5, '200', NULL, NULL, NULL, NULL, 0, '2', 0, 0),"
            " (6, '030', '030', '009', NULL, 'Livorno', 0, NULL, 0, -1);"
            "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES"
            " (1, 2, 1, 0.32), (1, 3, 2, 0.4), (1, 1, 3, 0.02), (1, 5, 4, 0.1),"
            " (2, 2, 1, 0.32), (2, 3, 2, 0.4),"
            " (4, 3, 1, 1), (4, 1, 2, 0.05),"
            " (5, 7, 1, 0.1),"
            " (6, 6, 1, 0.5), (6, 1, 2, 0.03);"
            "INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti, CostoCoperto, CostoMenu) VALUES"
            " (1, 'Pranzo domenicale', '020', 50, 12.5, 625), (2, 'Menu d''estate', '010', 0, 0, 80),"
            " (3, 'Cena aziendale', '020', 30, 20, 600);"
            "INSERT INTO Preventivi (Id_Preventivo, Descrizione, CostoCoperto, Accettazione, Id_Menu) VALUES"
            " (1, 'Matrimonio Bianchi', 45, -1, 1), (2, 'Cena d''affari', 30, 0, 3), (3, 'Festa', 20, 0, 99);"
            "INSERT INTO Carico (Id_Carico, NrDocumento, DataCarico, CodDocumento, CodFornitore, CodResponsabile, Cs)"
            " VALUES (1, 'A1', '2024-03-05', 1, 7, NULL, 'C'), (2, 'A1', '2024-03-06', 2, 8, NULL, 'C'),"
            " (3, 'S1', '2024-03-05', 8, NULL, 2, 'S'), (4, 'O''1', '2024-04-01', 1, 7, NULL, 'C'),"
            " (5, 'B2', '2024-03-07', 1, 7, NULL, 'C');"
            "INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico) VALUES (1, 1), (2, 1), (1, 2), (3, 3), (1, 3),"
            " (1, 4), (4, 5);"
            "INSERT INTO Rettifica (Id_Rettifica, NrRettifica, DataRettifica, CodResponsabile) VALUES"
            " (1, 'R1', '2024-02-01', 1), (2, 'R2', '2024-02-02', 2), (3, 'R3', '2024-02-03', 99);"
            "INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto) VALUES (1, 1), (1, 2), (2, 1), (3, 1);"
            "INSERT INTO Rubrica (Id_Rubrica, RagioneSociale, Cognome, Nome, Localita, TelefonoCasa,"
            " TelefonoUfficio, Cellulare, \"E-Mail\", PartitaIva, CodiceFiscale) VALUES"
            " (1, 'Bianchi srl', 'Bianchi', 'Marco', 'Milano', '02 1234', '06 55', '333 1', 'm@b.it',"
            " '01234567890', 'BNCMRC80A01F205X'),"
            " (2, NULL, 'D''Angelo', 'Lucia', 'Roma', '06 55', NULL, '347 2', 'lucia@x.it', NULL, NULL),"
            " (3, 'Alfa', 'Verdi', 'Anna', 'Roma', '06 77', NULL, NULL, NULL, NULL, NULL)"));
    }
};
