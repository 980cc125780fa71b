#pragma once
// The figures a print of a menu or a quote leaves out where they would
// leave out a product that cannot be costed (a priced one whose purchase
// unit holds nothing, in a recipe the menu serves or a base recipe it
// uses): the templates read the values below and print those lines without
// the figure, and the print's caller names the recipe and the product in
// the status line once the print is done.

#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace stampe {

struct CostiStampati {
    // "CostoEscluso": true when a recipe line of the menu would leave a
    // product out (the menu's price per cover, and a quote's, came from
    // its cost); "RigheSenzaCosto": such lines by their Id_MenuRicetta text
    // (an à la carte line's price came from its recipe's cost). Empty when
    // every figure can be printed.
    QVariantMap parametri;
    // The first such line's recipe (in the menu's order) and the product.
    std::optional<costing::ProdottoEscluso> escluso;
};

// For the menu `menu`. A failure of the archive reaches the caller.
CostiStampati CostiMenuStampati(qint64 menu, dao::Database db = G().DB);
// For the quote `preventivo`: those of the menu it quotes.
CostiStampati CostiPreventivoStampati(qint64 preventivo, dao::Database db = G().DB);

// The template `modello` of the program folder printed with the selection
// `formula` and the values above (read by the caller from `costi`), then
// the recipe and the product named in the status line, in the language
// spoken while it shows.
void StampaConCosti(const QString& modello, const QString& titolo, const QString& formula,
                    const CostiStampati& costi);

// `escluso`, when there is one, named in the status line as above.
void NominaEscluso(const std::optional<costing::ProdottoEscluso>& escluso);

// "Menu da tavolo" of the menu `menu` on template `modello`.
void StampaMenuDaTavola(const QString& modello, const QString& menu);
// "Preventivo cliente" of the quote `preventivo`.
void StampaPreventivoCliente(const QString& preventivo);

} // namespace stampe
