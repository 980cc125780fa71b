#pragma once
// The purchase price a product shows in the pick lists of menus and in the
// search list: the whole price for a subtype sold whole (a bottle, a can),
// otherwise the cost of one portion: the price per gram of the contained
// quantity times the portion. A contained quantity of 0 gives 0.

#include <QVariant>

// prezzo: Prodotti.Prezzo; prezzoIntero: T_SottoTipoProdotto.PrezzoIntero;
// qtaContenuta, qtaPorzione: Prodotti.QtaContenuta, QtaPorzione (Null when
// empty). A Null price is 0.
double PrezzoPorzioneProdotto(const QVariant& prezzo, const QVariant& prezzoIntero,
                              const QVariant& qtaContenuta, const QVariant& qtaPorzione);
