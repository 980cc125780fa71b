#pragma once
// The shopping list (Operazioni > Spesa Menu, window "SpesaMenu", key
// "SPESAMENU", settings section SPESAMENU) and the issue list (window
// "ScaricoMenu", key "SCARICOMENU", section SCARICOMENU), registered with
// the main window as working windows.
//
// The issue list is opened by the stock-document window (its cmdMenu,
// through Main::ApriFinestra("ScaricoMenu")). Its "Crea lista" hands the
// listed products over to the window registered under the name "Carico"
// by calling that window's procedure proc::AggiungiRigheScarico with one
// argument: a QVariantList holding one QVariantMap a line, in list order,
// with the keys
//     "descrizione"  line column 0, the product's description
//     "codiceBarre"  line column 1, its barcode
//     "quantita"     line column 2, the quantity as the user writes numbers
//     "unita"        line column 3, the unit the issue is recorded in
//     "idProdotto"   hidden line column 7, the product id
// (lists/CreaLista.h: RigaDocumento, DaVarianti). The receiver appends the
// lines after those it has, leaves their other columns empty, and returns
// the number of lines added; the issue list then closes. Without a receiver
// the issue list says so and stays open.

namespace lists {
void Registra();
}
