#pragma once
// The picture printed on a recipe card. It is rewritten for every card, so it
// lives in a writable folder of the archive (its TEMP folder), never in the
// program folder, which an installed system may not let the program write.
// The card templates read it as "${WORK}/Ricetta.bmp".

#include <QSize>
#include <QString>

// The writable folder of the printing work files, ending with "/": the
// archive's TEMP folder, or the user's application-data folder when no
// archive folder is set. Created when missing.
QString CartellaLavoroStampe();

// The card picture: CartellaLavoroStampe() followed by "Ricetta.bmp".
QString PercorsoImmagineScheda();

// The size of the photo on the card (3540 x 2820 twips), in pixels.
QSize DimensioneImmagineScheda();

// Writes `destinazione` from the picture `origine`: stretched to `dimensione`
// when its size differs, its own pixels when it already has that size. Saved
// as a bitmap. Raises dao::DaoError (481 "Invalid picture", 75 "Path/File
// access error") when the picture cannot be read or the file written.
void RidimensionaImmagine(const QString& origine, const QString& destinazione,
                          const QSize& dimensione = DimensioneImmagineScheda());

// The card picture for a recipe photo (folder and file name joined; empty
// when the recipe has none): the photo resized when it exists, otherwise the
// blank picture "RicBianca.bmp" of the program folder. A photo that is no
// picture shows message 983 naming it and the card gets the blank picture;
// a missing blank picture is drawn white in its place. The previous card's
// picture never stays.
void PreparaImmagineScheda(const QString& percorsoFoto);
