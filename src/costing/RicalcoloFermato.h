#pragma once
// What stops a recalculation of stored figures before it writes one: a
// recipe whose cost would leave a product out (RicetteNonPrezzabili), a
// recipe row without a quantity, a menu serving a recipe by a weight one of
// its rows cannot give (a piece without the weight of one), a banquet menu with no covers to share its
// cost by, or a line of one with no portions (the menu window takes them
// for none while open and for one when it saves: the figure is not there).
// Another tool or an older version may have left any of them. The
// windows show no cost for such a recipe or menu; every recalculation
// (after a product save, a bulk price update, a change of the waste option,
// the wizards' saves) reads them the same way: it stops, naming the recipe
// or menu and the product, row or figure, and its caller rolls back what it
// had written, so no figure is stored without the product it leaves out.

#include "costing/RegoleIngredienti.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "services/Messaggi.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>
#include <stdexcept>

namespace costing {

// The reasons, without what the caller saved or not.
constexpr int MsgRicettaNonCostabile = 1161;   // recipe, product whose unit holds nothing
constexpr int MsgRicettaNonCostabilePezzo = 1160;  // recipe, counted product whose piece weighs nothing
constexpr int MsgRigaSenzaQuantita = 1162;     // recipe, product of a row without quantity
constexpr int MsgRigaIlleggibile = 1208;       // recipe, product of a row whose quantity is no number
constexpr int MsgMenuSenzaCoperti = 1163;      // menu, the caption of its covers
constexpr int MsgMenuNonCostabile = 1164;      // menu, the reason of the recipe it serves
constexpr int MsgProdottoNelMenu = 1167;       // menu, product whose unit holds nothing
constexpr int MsgRigaSenzaPorzioni = 1179;     // menu, recipe or product of the line, the caption of its portions
// What a save whose whole work is refused adds to the reason.
constexpr int MsgNullaSalvato = 1165;

class RicalcoloFermato : public std::runtime_error, public ErroreDetto {
public:
    // `motivo` names what stops the work; `testo` is the box of a save
    // refused whole by it (the reason and that nothing was saved).
    RicalcoloFermato(const QString& motivo, const QString& testo);
    // The reason alone: a caller that keeps part of its work (the rest of
    // the configuration, a new menu without its costs) says what it kept.
    const QString& motivo() const { return m_motivo; }

    // A recipe whose cost would leave `escluso.prodotto` out.
    static RicalcoloFermato NonPrezzabile(const ProdottoEscluso& escluso);
    // A row of `prodotto` in recipe `ricetta` holding no quantity.
    static RicalcoloFermato SenzaQuantita(const QString& ricetta, const QString& prodotto);
    // A row of `prodotto` in recipe `ricetta` whose quantity is stored as
    // something that is no number (another tool's text): it is no quantity
    // the cost could count.
    static RicalcoloFermato QuantitaIlleggibile(const QString& ricetta, const QString& prodotto);
    // A row of `prodotto` in recipe `ricetta`, counted by the piece, whose
    // piece has no weight while its purchase unit holds some: what the row
    // weighs is not known.
    static RicalcoloFermato PezzoNonPesato(const QString& ricetta, const QString& prodotto);
    // A menu line of a priced product whose purchase unit holds nothing.
    static RicalcoloFermato ProdottoNelMenu(const QString& menu, const QString& prodotto);
    // A banquet menu whose covers are empty, 0 or below.
    static RicalcoloFermato SenzaCoperti(const QString& menu);
    // A line of `menu` serving `riga` (its recipe or product) whose
    // portions are empty: how many it serves is not there to cost.
    static RicalcoloFermato SenzaPorzioni(const QString& menu, const QString& riga);
    // The same reason, said of the menu `menu` serving the recipe.
    RicalcoloFermato NelMenu(const QString& menu) const;
    // For a recipe whose cost would leave a product out (NonPrezzabile, and
    // that said of a menu), the recipe and the product: the windows name it
    // in their own words.
    const std::optional<ProdottoEscluso>& escluso() const { return m_escluso; }

private:
    QString m_motivo;
    std::optional<ProdottoEscluso> m_escluso;
};

// The recipes a recalculation is about to compute, checked once for all of
// them: those RicetteNonPrezzabili names. Each recipe is then refused, when
// its turn comes and before any figure of it is written, by Controlla, which
// also refuses a row of it without a quantity or with one that is no number
// (its cost and weight would count as nothing).
class RicetteDaCostare {
public:
    RicetteDaCostare() = default;
    RicetteDaCostare(dao::Database& db, const QVector<qint64>& ricette);
    void Controlla(dao::Database& db, qint64 ricetta, const QVector<RigaProdotto>& righe) const;
    void Controlla(dao::Database& db, qint64 ricetta, const QVector<Ingrediente>& righe) const;
    // Only whether its cost leaves a product out.
    void Controlla(qint64 ricetta) const;
    // The same two for a recipe line of the menu `menu` (its description):
    // the reason said of the menu (NelMenu). `righe` the recipe's rows and
    // `pesi` its weights, both null for a recipe not there (only whether
    // its cost leaves a product out is asked). A menu also serves the
    // recipe by weight: without an obtained weight its rows' weights are
    // what a gram of it costs and what a derived serving weighs, so a row
    // of a product counted by the piece whose piece has no weight while its
    // purchase unit holds some (PezzoSenzaPeso), priced or not, stops it
    // (PezzoNonPesato): the serving would be costed and weighed as if the
    // row weighed nothing.
    void ControllaNelMenu(dao::Database& db, const QString& menu, qint64 ricetta,
                          const QVector<RigaProdotto>* righe, const PesiServizio* pesi) const;

private:
    QHash<qint64, ProdottoEscluso> m_escluse;
};

// The name a box gives a product: its description, or its number.
QString NomeProdotto(dao::Database& db, qint64 id);

// A product line of the menu `menu`: a priced product (`prezzo` as read)
// whose purchase unit holds nothing (`qtaContenuta` as stored, read only for
// a priced product) has no cost a portion, so the menu has none: it stops
// the work naming the menu and the product (ProdottoNelMenu), never costed
// without it nor stopped by a bare division by zero. A product without a
// price is no stop: it counts at 0 and its reader names it.
void ControllaProdottoNelMenu(dao::Database& db, const QString& menu, qint64 prodotto,
                              const std::optional<double>& prezzo, const QVariant& qtaContenuta);

// A line of a menu as a window or the menu wizard holds it before it is
// stored: its kind ("R" a recipe; any other a product, as Menu_Ricette.Tipo
// reads) and the text of its recipe's or product's id.
struct LineaDelMenu {
    QString tipo;
    QString codice;
};

// What would stop every recalculation from costing the banquet menu `menu`
// (its description) holding `linee`: for the first line, in their order,
// that stops it, the reason as the recalculation tells it (a recipe whose
// cost would leave a product out or with a row without a quantity, a priced
// product whose purchase unit holds nothing); nothing when every line can
// be costed (a product without a price, a recipe or product no longer
// there, a text that is no id, a number that cannot be read: their readers
// count and name them). The menu window, the quote and the menu wizard ask
// it before they show or store a cost, so none stores one the recalculation
// would refuse. A failure of the archive reaches the caller.
std::optional<RicalcoloFermato> MenuNonCostabile(dao::Database& db, const QString& menu,
                                                 const QVector<LineaDelMenu>& linee);
// The same asked of every line of `linee`, in their order: what stops each
// (nothing for a line that can be costed). A window that prices its lines
// one by one (an à la carte menu) leaves those lines at the price they hold
// and costs the others at their own figures.
QVector<std::optional<RicalcoloFermato>> LineeNonCostabili(dao::Database& db, const QString& menu,
                                                           const QVector<LineaDelMenu>& linee);

} // namespace costing
