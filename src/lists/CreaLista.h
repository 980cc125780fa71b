#pragma once
// "Crea lista" of the issue list: the list's rows become lines of the stock
// document being edited.
//
// The receiver is the stock-document window, found in the window registry
// by its name "Carico", through its procedure proc::AggiungiRigheScarico
// (services/Finestre.h). The argument is one QVariantList of lines, each a
// QVariantMap (ComeVarianti / DaVarianti convert both ways) with the keys
// "descrizione", "codiceBarre", "quantita", "unita" and "idProdotto"; the
// window appends one line a map at the end of its line list, in order, with
// the other columns empty, and answers how many it added.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace lists {

// The window the lines go to, and the procedure that takes them.
inline const QString FinestraRicevente = QStringLiteral("Carico");

struct RigaDocumento {
    QString prodotto;       // line column 0: the product description
    QString codiceBarre;    // column 1: barcode
    QString quantita;       // column 2: quantity, as the user writes numbers
    QString unita;          // column 3: the unit the issue is recorded in
    QString idProdotto;     // hidden column 7: product id
    bool operator==(const RigaDocumento&) const = default;
};

// The lines of the issue list's rows (columns as the list shows them, 0 to
// 8), in order. A row without a quantity, or with a quantity of 0, gives no
// line. The quantity goes over as shown when the row is in the issue unit
// or counted ("NR" in any case); otherwise, shown in thousandths of the
// issue unit, it is divided by 1000 (plain decimal text, no grouping).
QVector<RigaDocumento> RigheDocumento(const QVector<QStringList>& righe);

// The lines as the receiver's argument, and back.
QVariantList ComeVarianti(const QVector<RigaDocumento>& righe);
QVector<RigaDocumento> DaVarianti(const QVariantList& righe);

} // namespace lists
