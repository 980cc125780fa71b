#pragma once
// The filters of the search window's tabs, one record a tab, as the query
// and formula builders (QueryRicerca.h) read them. The window fills a record
// from its controls at Apply and Print; the builders never see a control.
//
// Text boxes are held as typed (the builders trim them where the rule says
// so); coded lists as their index (-1 nothing chosen, 0 the "all" row, above
// 0 a real entry) and the code of the chosen entry; check boxes as bool.

#include <QString>

#include <array>

namespace search {

// The choice of a coded list.
struct Scelta {
    int indice = -1;            // -1 none, 0 the "all" row, > 0 an entry
    QString codice{};           // the entry's code (from character 101)
    bool impostata() const { return indice > 0; }
};

// Tab 0, products.
struct FiltriProdotti {
    QString descrizione{};      // txtDescrizione
    Scelta tipo{};              // cboTipo
    Scelta sottotipo{};         // cboStipo
    Scelta fornitore{};         // cboForn (code Fornitori.Codice)
    QString codiceBarre{};      // txtCodiceBarre
    QString scortaMinima{};     // Text1(0)
    QString giacenza{};         // Text1(1)
    QString costoDa{};          // Text1(2)
    QString costoA{};           // Text1(3)
    bool congelato = false;     // chkCongelato
    bool deperibile = false;    // chkDeperibile
    QString ricarico{};         // Text1(4)
    QString prezzoVDa{};        // Text1(5)
    QString prezzoVA{};         // Text1(6)
};

// Tab 1, recipes.
struct FiltriRicette {
    QString descrizione{};      // txtDescrizioneR
    QString territorio{};       // txtTerritorio
    QString costoDa{};          // txtCostoDa
    QString costoA{};           // txtCostoA
    QString ingredienti{};      // txtIngrediente, items separated by commas
    Scelta categoria{};         // cboCategoria
    Scelta portata{};           // cboPortata
    Scelta regione{};           // cboRegione
    Scelta stagione{};          // cboStagione
    std::array<bool, 12> mesi{};   // chkMesi(1) .. chkMesi(12)
    bool vegetariana = false;   // chkVegetariana
    bool baseCucina = false;    // chkBase(1)
    bool basePasticceria = false;  // chkBase(2)
    QString kcal{};             // txtKcalR
    QString ricarico{};         // txtRicarico
    QString prezzoVDa{};        // txtPrezzoVDA
    QString prezzoVA{};         // txtPrezzoVA
};

// Tab 2, menus.
struct FiltriMenu {
    QString descrizione{};      // TxtDescrizioneM
    Scelta tipo{};              // CboTipoM
    QString coperti{};          // TxtCoperti
    QString costoDa{};          // TxtCostoCopDa
    QString costoA{};           // TxtCostoCopA
};

// Tab 3, quotes.
struct FiltriPreventivi {
    QString descrizione{};      // TxtDescrizioneP
    QString prezzoDa{};         // TxtPrezzoCopDa
    QString prezzoA{};          // TxtPrezzoCopA
    Scelta tipo{};              // CboTipoMPr
    bool accettato = false;     // ChkAccettato
};

// Tab 4, suppliers.
struct FiltriFornitori {
    QString codice{};           // txtCodice
    QString descrizione{};      // txtDesc
    QString localita{};         // txtLocalita
    QString partitaIva{};       // txtPartitaIVA
    QString persona{};          // txtPersona
};

// Tab 5, stock receipts ("Carico") and issues ("Scarico").
struct FiltriMovimenti {
    bool scarico = false;       // Option1(1) chosen
    QString numero{};           // NrDocumento
    QString data{};             // Data
    int prodottoIndice = -1;    // cboProdotto: -1 no entry chosen
    QString prodotto{};         // the chosen entry's description
    Scelta tipoDocumento{};     // cboTipoDocumento (code T_Documenti.Codice)
    Scelta fornitore{};         // cboFornitore
    Scelta responsabile{};      // cboResponsabile
};

// Tab 6, inventory adjustments.
struct FiltriRettifiche {
    QString numero{};           // txtNRettifica
    QString data{};             // txtDataR
    int prodottoIndice = -1;    // cboProd
    QString prodotto{};
    Scelta responsabile{};      // cboResp
};

// Tab 7, address book.
struct FiltriRubrica {
    QString ragioneSociale{};   // txtRagSoc
    QString cognome{};          // txtCognome
    QString nome{};             // txtNome
    QString localita{};         // txtLocRubrica
    QString telefono{};         // txtTelefono
    QString cellulare{};        // txtCellulare
    QString email{};            // txtEmail
    QString partitaIva{};       // txtPIVA
    QString codiceFiscale{};    // txtCodiceFiscale
};

} // namespace search
