/*
 * Keeps a recipe's rows in one vector and mirrors its changes into two list controls through
 * signals. An index or key that can be refused is checked before the vector is touched, so a throw
 * leaves rows and controls as they were. The signal goes out after the vector has changed, and the
 * view's slots read the row back from the model by the index they receive. They therefore need to
 * run at once, while that index still fits. Indexes start at 1 in the calls, the signals and the
 * list view, and at 0 in the vector and the code list.
 */
#include "recipes/RigheIngredienti.h"

#include "platform/widgets/ControlError.h"
#include "platform/widgets/KeyedList.h"
#include "services/Formato.h"

#include <QListWidget>
#include <QSignalBlocker>

using widgets::ControlError;

// The reference points into the vector, so it holds only until the rows next change; copy the row
// to keep it longer.
const RigaIngrediente& RigheIngredienti::riga(int indice) const
{
    controllaIndice(indice, conta());
    return m_righe[indice - 1];
}

int RigheIngredienti::indiceDi(const QString& chiave) const
{
    for (int i = 0; i < m_righe.size(); ++i)
        if (m_righe[i].chiave == chiave)
            return i + 1;
    return 0;
}

// An empty list, or one of titles alone, gives false.
bool RigheIngredienti::haProdotti() const
{
    for (const RigaIngrediente& r : m_righe)
        if (r.prodotto())
            return true;
    return false;
}

// The caller picks the upper limit: conta() for a row that must exist, conta() + 1 for an
// insertion point. With no rows the first refuses every index and the second accepts only 1.
void RigheIngredienti::controllaIndice(int indice, int massimo) const
{
    if (indice < 1 || indice > massimo)
        throw ControlError(widgets::err::InvalidIndex, QStringLiteral("Index out of bounds"));
}

// `tranne` is the one row allowed to hold the key already: replacing row 3 under its own key
// passes, under the key of row 5 it throws. The default 0 exempts no row, as indexes start at 1.
void RigheIngredienti::controllaChiave(const QString& chiave, int tranne) const
{
    const int i = indiceDi(chiave);
    if (i != 0 && i != tranne)
        throw ControlError(widgets::err::KeyNotUnique, QStringLiteral("Key is not unique in collection"));
}

void RigheIngredienti::svuota()
{
    if (m_righe.isEmpty())
        return;
    m_righe.clear();
    emit azzerate();
}

void RigheIngredienti::imposta(const QVector<RigaIngrediente>& righe)
{
    // The new rows are gathered aside, so a duplicate key halfway through throws with the old list
    // whole and no signal sent.
    QVector<RigaIngrediente> nuove;
    nuove.reserve(righe.size());
    for (const RigaIngrediente& r : righe) {
        for (const RigaIngrediente& n : nuove)
            if (n.chiave == r.chiave)
                throw ControlError(widgets::err::KeyNotUnique, QStringLiteral("Key is not unique in collection"));
        nuove.append(r);
    }
    m_righe = std::move(nuove);
    emit azzerate();
}

void RigheIngredienti::aggiungi(const RigaIngrediente& riga)
{
    inserisci(conta() + 1, riga);
}

void RigheIngredienti::inserisci(int indice, const RigaIngrediente& riga)
{
    controllaIndice(indice, conta() + 1);
    controllaChiave(riga.chiave);
    m_righe.insert(indice - 1, riga);
    emit inserita(indice);
}

void RigheIngredienti::sostituisci(int indice, const RigaIngrediente& riga)
{
    controllaIndice(indice, conta());
    controllaChiave(riga.chiave, indice);
    m_righe[indice - 1] = riga;
    emit modificata(indice);
}

void RigheIngredienti::rimuovi(int indice)
{
    controllaIndice(indice, conta());
    m_righe.removeAt(indice - 1);
    emit rimossa(indice);
}

void RigheIngredienti::sposta(int da, int a)
{
    controllaIndice(da, conta());
    controllaIndice(a, conta());
    if (da == a)
        return;
    // `a` is the place in the finished list and needs no correction after the removal: in A B C D,
    // moving 1 to 3 leaves B C D, then inserts at offset 2 and gives B C A D. Each half is
    // signalled before the next begins, so the views match the vector at both steps.
    const RigaIngrediente r = m_righe.takeAt(da - 1);
    emit rimossa(da);
    m_righe.insert(a - 1, r);
    emit inserita(a);
}

void RigheIngredienti::impostaPercentuale(int indice, const QString& testo)
{
    controllaIndice(indice, conta());
    m_righe[indice - 1].percentuale = testo;
    emit modificata(indice);
}

void RigheIngredienti::impostaCosto(int indice, const QString& testo)
{
    controllaIndice(indice, conta());
    m_righe[indice - 1].costo = testo;
    emit modificata(indice);
}

void RigaIngrediente::impostaValore(double q, int um)
{
    const costing::UnitaRiga u = unitaRiga();
    // The figure is kept as given; only the text beside it is formatted for the unit mode.
    valore = q;
    quantita = u.testo(q, um);
    impostaSigla(um);
}

void RigaIngrediente::impostaSigla(int um)
{
    // A row whose unit's symbols are not known keeps the one it shows.
    if (!sigla1.isEmpty() || !sigla2.isEmpty())
        sigla = unitaRiga().sigla(um);
}

void RigheIngredienti::impostaQuantita(int indice, double quantita, int um, const QString& testo)
{
    controllaIndice(indice, conta());
    m_righe[indice - 1].impostaValore(quantita, um);
    // Replaces the shown text alone, leaving the value and symbol just set. The signal waits until
    // after this, so the views draw the final text.
    if (!testo.isEmpty())
        m_righe[indice - 1].quantita = testo;
    emit modificata(indice);
}

QString RigheIngredienti::ProssimaChiave(const QString& idProdotto) const
{
    QString c = QStringLiteral("0000");
    // There is no break, so the last matching row wins. For "0002I57" the product is what follows
    // the fifth character, "57", and the counter is "0002", which leads to "0003"; with no match
    // "0000" leads to "0001".
    for (const RigaIngrediente& r : m_righe)
        if (r.chiave.mid(5) == idProdotto)
            c = r.chiave.left(4);
    qint64 n = qint64(vb::Val(c)) + 1;
    // Rows of one product moved out of their order can hold the counter the
    // rule gives: the next free one keeps the keys unique.
    const QString codice = QStringLiteral("I") + idProdotto;
    // With "0002I57" placed before "0001I57" the last counter gives 2, which is taken, so the
    // result is "0003". Only the counter is returned, and the caller has to add the "I" and the
    // product id.
    while (indiceDi(QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + codice) != 0)
        ++n;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString RigheIngredienti::ChiaveTitolo(int posizione) const
{
    const QString base = QStringLiteral("T") + vb::Format(posizione, QStringLiteral("000"));
    QString chiave = base;
    for (int k = 2; indiceDi(chiave) != 0; ++k)
        chiave = base + QLatin1Char('.') + QString::number(k);
    return chiave;
}

// ---------------------------------------------------------------- views

VistaIngredienti::VistaIngredienti(RigheIngredienti* righe, widgets::KeyedList* lista,
                                   QListWidget* codici, QObject* parent)
    : QObject(parent), m_righe(righe), m_lista(lista), m_codici(codici)
{
    // The view holds plain pointers to both controls, so they must live as long as the model can
    // still signal it. Rows already in the model raise no signal, hence the redraw below.
    connect(m_righe, &RigheIngredienti::azzerate, this, &VistaIngredienti::ridisegna);
    connect(m_righe, &RigheIngredienti::inserita, this, &VistaIngredienti::inserita);
    connect(m_righe, &RigheIngredienti::rimossa, this, &VistaIngredienti::rimossa);
    connect(m_righe, &RigheIngredienti::modificata, this, &VistaIngredienti::modificata);
    ridisegna();
}

namespace {

// Sub-item 1 is the second column, as the first is the item's own text.
void Scrivi(widgets::ListItem& item, const RigaIngrediente& r)
{
    item.setText(r.testo);
    item.setSubItem(1, r.quantita);
    item.setSubItem(2, r.sigla);
    item.setSubItem(3, r.percentuale);
    item.setSubItem(4, r.costo);
    item.setTag(r.tag);
}

} // namespace

void VistaIngredienti::ridisegna()
{
    m_lista->setUpdatesEnabled(false);
    m_lista->Clear();
    m_codici->clear();
    QStringList codici;
    codici.reserve(m_righe->conta());
    for (const RigaIngrediente& r : m_righe->righe()) {
        widgets::ListItem item = m_lista->Add(0, r.chiave, r.testo);
        Scrivi(item, r);
        codici << r.codice;
    }
    m_codici->addItems(codici);
    m_lista->setUpdatesEnabled(true);
}

void VistaIngredienti::inserita(int indice)
{
    const RigaIngrediente& r = m_righe->riga(indice);
    widgets::ListItem item = m_lista->Add(indice, r.chiave, r.testo);
    Scrivi(item, r);
    m_codici->insertItem(indice - 1, r.codice);
}

void VistaIngredienti::rimossa(int indice)
{
    m_lista->Remove(indice);
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    delete m_codici->takeItem(indice - 1);
}

void VistaIngredienti::modificata(int indice)
{
    const RigaIngrediente& r = m_righe->riga(indice);
    widgets::ListItem item = m_lista->Item(indice);
    // A replaced row may bring a new key. The item is then removed and added again at the same
    // index, which yields a new item, so the selection is noted first and put back after.
    if (item.Key() != r.chiave) {
        const bool scelta = item.Selected();
        m_lista->Remove(indice);
        item = m_lista->Add(indice, r.chiave, r.testo);
        if (scelta)
            m_lista->setSelectedItem(item);
    }
    Scrivi(item, r);
    if (QListWidgetItem* c = m_codici->item(indice - 1))
        c->setText(r.codice);
}
