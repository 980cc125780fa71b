/*
 * Fills, reads and sets an editable product box against the stock archive. Its entries carry the
 * product's key as item data, so a pick is resolved by key and free text by name. Rewriting the
 * box is done with its signals blocked, so its own signals start no handler halfway through.
 */
#include "warehouse/ComboProdotto.h"

#include "services/ChiaveRecord.h"
#include "services/Clessidra.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"

#include <QComboBox>
#include <QSignalBlocker>

void ElencaProdotti(QComboBox* box, ArchivioCarico& archivio)
{
    const QString testo = box->currentText().trimmed();
    Clessidra clessidra;
    const QSignalBlocker b(box);
    box->clear();
    if (!testo.isEmpty()) {
        Protetto(QString(), [&] {
            for (const ProdottoMagazzino& p : archivio.ProdottiCheIniziano(testo))
                box->addItem(p.voce, p.id);
        });
    }
    // The first entry added to an empty box becomes current and shows its text, so the selection
    // is dropped before the typed text is written back.
    box->setCurrentIndex(-1);
    box->setEditText(testo);
}

std::optional<ProdottoMagazzino> ProdottoScelto(QComboBox* box, ArchivioCarico& archivio, bool* letto)
{
    const QString testo = box->currentText().trimmed();
    std::optional<ProdottoMagazzino> p;
    const bool riuscito = Protetto(QString(), [&] {
        const int i = box->currentIndex();
        const QVariant id = i >= 0 ? box->itemData(i) : QVariant();
        // The index can outlive an edit of the text, so the key counts only while the entry still
        // reads as the box does.
        if (id.isValid() && box->itemText(i).trimmed() == testo)
            p = archivio.Prodotto(NumeroChiave(id).value_or(0));
        if (!p)
            p = archivio.VerificaProdotto(testo);
    });
    if (letto)
        *letto = riuscito;
    return p;
}

void MostraProdottoNelBox(QComboBox* box, const std::optional<ProdottoMagazzino>& p)
{
    const QSignalBlocker b(box);
    box->clear();
    box->setEditText(QString());
    if (!p)
        return;
    box->addItem(p->descrizione, p->id);
    box->setCurrentIndex(0);
}

ProdottoRiga ProdottoDellaRiga(ArchivioCarico& archivio, const QString& testo, qint64 idMostrato)
{
    ProdottoRiga r;
    if (idMostrato != 0) {
        std::optional<ProdottoMagazzino> p = archivio.Prodotto(idMostrato);
        if (p && (testo.isEmpty() || StessoNome(p->descrizione, testo))) {
            r.prodotto = std::move(p);
            r.mostrato = true;
            return r;
        }
    }
    if (!testo.isEmpty())
        r.prodotto = archivio.VerificaProdotto(testo);
    return r;
}
