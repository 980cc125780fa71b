#pragma once
// Stock lots and the barcode lookup, shared by the stock documents and the
// inventory adjustments.
//
// Every receipt line (a Movimenti row with M_CarScar 'C') is a lot: a
// quantity of one product taken in, its expiry date and the part of it that
// issues have used (M_Qta_Usata). An issue uses the product's lots earliest
// expiry first (a lot without expiry first of all, then the older row); a
// return gives quantity back to the used lots the other way round. A
// quantity the lots cannot take is not recorded. The stock figure itself is
// the caller's.

#include <QString>

namespace dao { class Database; class Workspace; }

// Quantities are kept to three decimals (grams of a kilogram, millilitres of
// a litre): every figure of the warehouse is rounded so.
double ArrotondaQuantita(double quantita);

// Uses ("+") or gives back (any other sign) `quantita` of the product's lots,
// in a transaction level of its own (nested in the caller's), retrying a
// busy or locked database up to 11 times one second apart. When it gives up,
// or on any other failure, its level is rolled back and the failure goes on
// to the caller, whose work must not be committed without it.
void AggiornaQtaUsata(qint64 idProdotto, double quantita, const QString& segno);
void AggiornaQtaUsata(dao::Database& db, dao::Workspace& ws, qint64 idProdotto, double quantita,
                      const QString& segno);

// The id (as text) of the product whose barcode is `codice` (blanks at
// either end aside); "" when no product carries it, or the code is empty.
// Several products carrying it raise NomeAmbiguo, naming them all. A
// database failure goes to the caller.
QString CercaCodiceBarre(const QString& codice);
QString CercaCodiceBarre(dao::Database& db, const QString& codice);
