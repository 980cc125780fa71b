#pragma once
// The prints of the right-click menus (the search window's menus and quotes
// tabs, the recipe editor's photo). They act on the selected row of the
// search window's result list (shell: MenuPopUp::ChiaveRicerca).

// "Stampa menu da tavola": the selected menu as a table menu, "MenuC.rpt"
// for an à la carte menu (type "010"), "MenuB.rpt" for any other.
void StampaMenuTavolaRicerca();
// "Stampa elenco": the whole quote list.
void StampaElencoPreventiviRicerca();
// "Stampa cliente": the selected quote for the customer.
void StampaPreventivoRicerca();
// "Stampa fotografia con dimensioni reali": the recipe editor's photo at the
// top-left corner of a page of the printer, at its own size.
void StampaFotoRicetta();
