#pragma once
// A recipe as the recipe window shows it: every value as the text its control
// holds, indexed as the controls are (txt1(4) is txt1[4]). The store fills
// one from the archive and writes one back; the window copies it into and out
// of its controls. The columns each control stands for are the tags of the
// window's controls; the tables below are the same, for code without a window.

#include "costing/FigureArchivio.h"
#include "services/RegolaNumero.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>

namespace ricetta {

constexpr int NumeroTxt1 = 17;
constexpr int NumeroTxtPr = 4;
constexpr int NumeroEtichette = 26;     // lblPnl(0) .. lblPnl(25), lbl100 alike
constexpr int NumeroChk1 = 15;          // chk1(1) .. chk1(14); index 0 unused

// Columns of table Ricette behind txt1(0) .. txt1(16).
extern const std::array<const char*, NumeroTxt1> ColonneTxt1;
// Columns of table Ricette behind TxtPr(0) .. TxtPr(3).
extern const std::array<const char*, NumeroTxtPr> ColonneTxtPr;
// Columns of table Classificazioni behind chk1(1) .. chk1(14) (index 0 empty).
extern const std::array<const char*, NumeroChk1> ColonneChk1;

// A stored figure shown in a result label: label index and column.
struct EtichettaColonna {
    int indice;
    const char* colonna;
};
// lblPnl labels whose captions the save stores, in the order written.
extern const std::array<EtichettaColonna, 17> EtichettePnl;
// lbl100 labels, in the order written; the column is "X100" + the name.
extern const std::array<EtichettaColonna, 12> Etichette100;

// Indexes of the boxes the store reads by meaning.
enum Txt1 {
    Descrizione = 0, Chef = 1, Porzioni = 4, PesoOttenuto = 9, PrezzoV = 13, DoruVaze = 14,
    PrezzoVPorzione = 16
};
// Result labels read by meaning.
enum Pnl {
    KiloCalorie = 0, CostoBanchetto = 6, CostoKg = 7, ControvalorePrezzoVBanchetto = 8,
    QtaImpiegata = 10, KiloJoule = 11, CostoPorzione = 12, PrezzoVBanchetto = 13,
    ControvalorePrezzoVPorzione = 14, ControvalorePrezzoV = 15
};

// The course code of base recipes (a row's unit is costing::UnitaRiga's).
inline const QString PortataBase = QStringLiteral("200");

// A recipe's final weight in grams, as every box that takes one holds it
// (the recipe window's, the wizard's) and the rescale's target: the stored
// figure's rule (none, or at least one gram). A 0 is no weight: the recipe
// would be costed and its nutrition divided on nothing, so it is refused in
// words where it is typed, never stored (one another tool stored is read as
// none). The window's box takes whole grams, the wizard's decimals.
inline RegolaNumero RegolaPesoOttenuto(bool decimali = false)
{
    RegolaNumero r = *figure::FiguraColonna(u"Ricette", u"PesoOttenuto")->regola;
    r.decimali = decimali;
    return r;
}

} // namespace ricetta

struct SchedaRicetta {
    std::array<QString, ricetta::NumeroTxt1> txt1;
    std::array<QString, ricetta::NumeroTxtPr> txtPr;
    QString vino;                 // lblVino: Id_Prodotto of the suggested wine, "" for none
    QString descrizioneVino;      // cboVino
    std::array<QString, ricetta::NumeroEtichette> lblPnl;
    std::array<QString, ricetta::NumeroEtichette> lbl100;
    bool valori100 = false;       // optValori(1) chosen: X100Flag 1

    // Classification: the codes of the selected items ("" for none).
    QString categoria, portata, stagione, regione;
    QString testoPortata;         // display part of the selected course item
    std::array<bool, ricetta::NumeroChk1> chk1{};
    int difficolta = 0;           // optDifficolta(1..3) chosen, 0 none
    int base = 0;                 // optBase(1..2) chosen, 0 none
    QString localita;             // txtC

    QString esecuzione;           // txtE
    QString note;                 // txtN
    QString percorsoFoto;         // lblPath: folder of the photo
    QString fileFoto;             // lblFile: its file name, "" for no photo

    // What the archive held when the recipe was read, by column: the text
    // shown and the value behind it. While a control still shows that text
    // the save writes the value back unchanged (no rounding of the display
    // creeps into the stored figures).
    struct Letto {
        QString testo;
        QVariant valore;
    };
    QHash<QString, Letto> letti;

    bool ricettaBase() const { return portata == ricetta::PortataBase; }
};
