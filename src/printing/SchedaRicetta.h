#pragma once
// The work data of one recipe card: its picture and its lines.
//
// Before a card is printed the card picture is rewritten (the recipe's photo,
// or the blank picture) and the work table [x rptIngredienti] is emptied and
// refilled with the card's lines: every ingredient with its quantity and cost
// scaled for what the card is printed for, and the group titles, both in one
// position numbering so the card orders them together. A base recipe's card
// also gets the weight to prepare.
//
// Every step runs on its own: a step that fails shows the critical box
// "#036" and the preparation goes on with the next one, so a card is still
// printed with what could be prepared.

#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QString>
#include <QVariant>
#include <optional>

// The four scale factors of a card. A line prints its stored quantity
// divided by pesoRicetta, multiplied by pesoUtilizzato, divided by porzioni
// and multiplied by coperti. Each may be a number, a numeric text or a
// database value; an empty, Null, zero or unreadable one counts as 1.
struct FattoriScheda {
    QVariant coperti;
    QVariant porzioni;
    QVariant pesoRicetta;
    QVariant pesoUtilizzato;

    // A factor as the card uses it (1 for an empty one).
    static double valore(const QVariant& fattore);
    // True when the factor was given (not empty, Null, zero or unreadable).
    static bool dato(const QVariant& fattore);
};

// What the preparation found out about the card.
struct SchedaPreparata {
    bool ricettaEsiste = false;
    // A base recipe (its classification's Base above 0): the grams to
    // prepare, used weight / portions x covers.
    std::optional<double> pesoDaPreparare;
    // The card was scaled by a used weight (other than 1): a base recipe
    // printed for the recipe that uses it, or for its obtained weight. A
    // card printed as stored, or for a menu line, has no weight to prepare
    // worth showing.
    bool scalataPerPeso = false;
    // The recipe's cost would leave this product out (a priced one whose
    // unit holds nothing, in a line or in a base recipe a line stands
    // for): such lines are written without a cost, and the card prints no
    // total (CostoEscluso among its values); the caller names them.
    std::optional<costing::ProdottoEscluso> escluso;
};

// Prepares the picture and the lines of the card of `idRicetta`. It does not
// touch the card list [x rptSchedeRicette]: the batch printing writes the
// weight to prepare into the row of the card it prints.
SchedaPreparata PreparaScheda(const QString& idRicetta, const FattoriScheda& fattori,
                              dao::Database db = G().DB);

// The preparation of one card as the print commands call it: PreparaScheda,
// then a base recipe's weight to prepare written into PesoRicetta of its rows
// of [x rptSchedeRicette]. With only the id the card shows the recipe as
// stored.
SchedaPreparata PreparaSchedaRicetta(const QString& idRicetta, const QVariant& coperti = QVariant(),
                                     const QVariant& porzioni = QVariant(),
                                     const QVariant& pesoRicetta = QVariant(),
                                     const QVariant& pesoUtilizzato = QVariant(),
                                     dao::Database db = G().DB);
