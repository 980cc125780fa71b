#pragma once
// The lines of an open menu without any window: the entries of the pick
// list the user composes the menu from, the serving cost a line shows, and
// the pricing of the lines of an à la carte menu (each dish with its own
// food-cost percentage and selling price, the menu's food cost as the plain
// average of its lines).
//
// A pick-list entry is one text: the display text padded to 99 characters,
// the kind ("R" recipe, "P" product) at character 100 and the id from
// character 101. The shell's context menu and the window refresh read it so.

#include "menus/ModelloMenu.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/RegolaNumero.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace menus {

// ---- the pick list

constexpr int kLarghezzaTesto = 99;      // display text; the kind follows
constexpr int kFineImporto = 65;         // the amount column ends here

// One entry. `importo` is the formatted amount, nothing when amounts are
// hidden (the description then takes all 65 characters). The amount column
// is 6 characters wide for a recipe, 11 for a product, and grows, at the
// description's expense, for an amount longer than that: an amount is never
// cut.
QString VoceScelta(const QString& descrizione, const QString& tipo, const QString& id,
                   const std::optional<QString>& importo);
// What an entry shows: its description and its amount (empty when the list
// shows no amounts), so that a narrow list can keep the amount in sight.
std::pair<QString, QString> PartiVoceScelta(const QString& voce, bool conImporto);
// The kind (character 100) and the id (from character 101) of an entry.
QString TipoVoce(const QString& voce);
QString IdVoce(const QString& voce);

// What a product costs on the list: its whole price, or, when its sub-type
// is not sold whole and it has a portion weight, the price of that portion
// (the cost engine's product portion rule: the portion's kilograms times the
// price of one kilogram). A price that cannot be worked out (no price, a
// zero divisor) is 0.
double PrezzoSceltaProdotto(const QVariant& prezzo, const QVariant& prezzoIntero, const QVariant& qtaPorzione,
                            const QVariant& qtaContenuta, const QVariant& unitaMisura,
                            const QVariant& pesoRiferimento);

struct ListaScelte {
    QStringList voci;          // in the order of the rows
    int righe = 0;             // rows the query returned
};
// The entries of `sql`'s rows as `entita` ("R" recipes, "P" products; any
// other kind lists nothing). Recipes: base recipes and rows of a recipe
// already listed by this call are left out; each costs its à la carte
// serving. Products: priced by PrezzoSceltaProdotto. `nascondi` leaves the
// amounts out. A query the archive refuses reaches the caller.
// `parametri` are the values of the statement's "?" marks, in order (the
// search window hands its filters over so).
ListaScelte LeggiScelte(const QString& sql, const QVariantList& parametri, const QString& entita, bool nascondi,
                        dao::Database db = G().DB);

// The two queries of the pick list's source: the recipes of a course (not
// base recipes, only recipes with ingredients) and the products of a type
// offered in menus. The code is a bound value.
struct SqlScelte {
    QString sql;
    QVariantList parametri;
};
SqlScelte SqlRicettePortata(const QString& portata);
// Every recipe outside the base recipes' course: what a new menu offers.
SqlScelte SqlTutteLeRicette();
SqlScelte SqlProdottiTipo(const QString& tipo);

// What a line added from the pick list is called: the recipe's or product's
// own description; senzaPorzione when a product has no portion weight (its
// line will cost 0). Nothing when the record is not there.
struct DescrizioneScelta {
    QString descrizione;
    bool senzaPorzione = false;
};
std::optional<DescrizioneScelta> LeggiDescrizioneScelta(const QString& id, const QString& tipo,
                                                        dao::Database db = G().DB);

// ---- the serving cost of a line

// A recipe line: the à la carte serving of the recipe; a product line: the
// portion of the product as the menu's costing prices it (0 when it cannot
// be priced). Never fails on the menu's data.
double CostoServizioRiga(const QString& codice, const QString& tipo, dao::Database db = G().DB);

// ---- à la carte pricing

struct PrezzoRiga {
    double prezzo = 0;         // without VAT
    double finale = 0;         // with VAT
    double controvalore = 0;   // of the final price; 0 when the final price is not above 0
    double margine = 0;        // final price minus the serving cost; 0 likewise
    // The final price worked out is beyond what the line's price box takes
    // (a food cost of a hundredth of a percent on a dish that costs
    // something): it is not the line's; the figures are those of the price
    // the line holds (`tenuto`), as for a price PrezzoTenuto keeps.
    bool oltre = false;
};
// The rule of a line's final price box: what the panel shows, what a line's
// worked-out price may become and what the save stores.
RegolaNumero RegolaFinale();
// A line's price (`finale` above 0) stands as it is, never priced again from
// its food cost:
// - when nothing prices it: a serving that costs nothing, or no percentage.
//   A price the cook put on such a line is kept, as the recipe window keeps
//   the price of a portion that costs nothing: an empty box or a 0 never
//   turns it into the cost or into 0;
// - when it is the price the line's food cost was worked out from: the
//   share, kept to two decimals, is the one the price means today (at this
//   cost and VAT rate). A price the cook typed is stored and shown as
//   typed; pricing it again from its rounded share would move it by cents,
//   or by much more on a dish that costs little. A share typed otherwise, a
//   new cost or a new VAT rate price the line from its share again.
bool PrezzoTenuto(double costo, double perc, double finale, double aliquota);
// The line price from the serving cost and the percentage (both regional
// numbers, 0 when no number) and the VAT box (its leading whole number):
// the cost itself at no percentage, else 100 / perc * cost to the cent;
// VAT added to the cent when the rate is at least 1. `tenuto` is the final
// price the line holds: when PrezzoTenuto, or when the price worked out is
// beyond RegolaFinale (`oltre`), the figures are that price's (its price
// without VAT, counter-value and margin over the cost).
PrezzoRiga CalcolaRigaCarta(const QString& costo, const QString& perc, const QString& iva, double tenuto = 0);
double PrezzoCarta(double costo, double perc);
double FinaleConIva(double prezzo, double aliquota);

// From a final price typed back to the line's percentage (nothing stored).
struct DaFinale {
    double netto = 0;          // the final price without its VAT
    double perc = 0;
};
DaFinale PercDaFinale(const QString& costo, const QString& finale, const QString& iva);
DaFinale PercDaFinale(double costo, double finale, double aliquota);

// CalcoliRicetteCarta: for an à la carte menu ("010"), every recipe line's
// Finale from its serving ("C" for grammage 1, else "B"), its percentage and
// the VAT box, but for a price PrezzoTenuto keeps; the menu's food cost as
// the plain average of the percentages of every line (a line at 0 % counts;
// product lines count, their Finale stays). Nothing for any other type, nor
// when no line has a percentage above 0, nor when the average is beyond the
// food-cost box's rule: the food cost the menu holds stays. A line whose
// worked-out price is beyond RegolaFinale keeps the Finale it holds; its
// position in `righe` (from 1) goes into `tenute`.
std::optional<double> CalcoliRicetteCarta(const QString& tipo, const QString& iva, RigheMenu& righe,
                                          dao::Database db = G().DB, QList<int>* tenute = nullptr);
// The average as the food-cost box shows it: the plain number in the
// regional form, no thousands separator (18,33).
QString TestoMedia(double media);

} // namespace menus
