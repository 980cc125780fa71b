#pragma once
// The course tree of the recipe window, built from the archive: the root
// "Nuova Ricetta", one node per course that has recipes (key "R" and the
// course code in six digits), under the base-recipe course "200" one group a
// kind (the course key, "RB" and the kind in six digits), and the recipes
// (key "R" and the id, the id as tag) in order of description.

#include "platform/widgets/KeyedTree.h"

#include <QString>

namespace widgets { class CodedCombo; }

namespace albero_ricette {

inline const QString Radice = QStringLiteral("Radice");
// The node of the recipes without a course (no classification row, or a
// course the course table lacks), after the courses, and its caption.
inline const QString SenzaPortata = QStringLiteral("R------");
QString TestoSenzaPortata();

QString ChiavePortata(const QString& codicePortata);            // "R000200"
QString ChiaveGruppo(const QString& codicePortata, int base);  // "R000200RB000001"
QString ChiaveRicetta(qint64 id);                               // "R57"
// The text of a base-recipe group: message entry 410 + kind.
QString TestoGruppo(int base);

// The image keys of the tree, drawn once and added to its image list.
void ImpostaImmagini(widgets::KeyedTree* albero);

// Clears the tree and builds it from the archive. `filtro` is the code of a
// course (only its recipes), "*" for every course, "" for none (only the
// root). The status line shows entry 178 meanwhile. A failure shows the box
// "#045" and ends the build; the nodes added so far stay. A base recipe
// without a kind stands right under the course node; with every course
// shown, the recipes without one stand under the node SenzaPortata.
void CostruisciAlbero(widgets::KeyedTree* albero, const QString& filtro);

// The node a recipe of that course (and kind, for a base recipe) goes
// under, added when missing: the course node under the root, with the
// course text; the group node under the base-recipe course.
widgets::TreeNode NodoPadre(widgets::KeyedTree* albero, const QString& codicePortata,
                            const QString& testoPortata, int base);

// Adds a recipe's node under its parent.
widgets::TreeNode AggiungiRicetta(widgets::KeyedTree* albero, const widgets::TreeNode& padre, qint64 id,
                                  const QString& descrizione);

// Collapses every course node (every child of the root); deeper nodes keep
// their state.
void ChiudiPortate(widgets::KeyedTree* albero);

// The course filter: "Tutte" (code "*"), then every course by code.
void CaricaFiltroPortate(widgets::CodedCombo* filtro);

} // namespace albero_ricette
