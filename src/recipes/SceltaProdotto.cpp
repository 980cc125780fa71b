/*
 * Turns the text of a product box into a pattern query on Prodotti, a list of entries, or a single
 * product id. Filling and resolving lean on each other: the fill gives entries that share a name
 * their id as code, and ProdottoNominato looks for such a coded entry before it falls back to the
 * lookup by name. The combo's own list and the caller's ricarica flag are the only state carried
 * between calls.
 */
#include "recipes/SceltaProdotto.h"

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "services/Clessidra.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "platform/dao/jetfold.h"

#include <QHash>

#include <QSignalBlocker>

namespace {

struct VoceProdotto {
    qint64 id = 0;
    QString descrizione;
};

QList<VoceProdotto> VociProdotti(const QString& testo)
{
    const QString t = testo.trimmed();
    QList<VoceProdotto> voci;
    if (t.isEmpty())
        return voci;
    // A single "p" becomes "p*" and matches beginnings; "pan" becomes "*pan*" and matches
    // anywhere.
    const QString modello = t.size() == 1 ? t + QLatin1Char('*') : QLatin1Char('*') + t + QLatin1Char('*');
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Descrizione LIKE ? ORDER BY Descrizione"),
        {modello}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        voci.append({rs.Fields(0).Value().toLongLong(), ValoreCampo(rs.Fields(1))});
    rs.Close();
    return voci;
}

// The key under which two descriptions count as one name. AggiungiProdotti must count and look up
// by this same key, or namesakes would slip through as plain entries.
QString Piegato(const QString& nome)
{
    return dao::detail::jetFold(NomeArchivio(nome));
}

} // namespace

QStringList ElencoProdotti(const QString& testo)
{
    QStringList voci;
    for (const VoceProdotto& v : VociProdotti(testo))
        voci << v.descrizione;
    return voci;
}

qint64 ProdottoNominato(const widgets::CodedCombo* cbo)
{
    const QString testo = cbo->currentText().trimmed();
    if (testo.isEmpty())
        return 0;
    // An entry of the list that shows a product apart from its namesakes.
    for (int i = 0; i < cbo->count(); ++i)
        if (!cbo->Code(i).isEmpty() && widgets::itemDisplay(cbo->List(i)).trimmed() == testo)
            return cbo->Code(i).toLongLong();
    // Plain entries have an empty code, so even one picked from the list is resolved here by its
    // name.
    return ProdottoDiNome(testo);
}

qint64 ProdottoDiNome(const QString& testo)
{
    if (NomeArchivio(testo).isEmpty())
        return 0;
    const QList<NomeTrovato> trovati =
        CercaNome(G().DB, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"), QStringLiteral("Descrizione"), testo);
    if (trovati.size() > 1) {
        QList<qint64> ids;
        for (const NomeTrovato& t : trovati)
            ids << t.chiave;
        throw NomeAmbiguo(TestoMessaggio(MsgProdottiStessoNome)
                              .arg(ValoreMostrato(NomeArchivio(testo)), ProdottiDistinti(G().DB, ids)));
    }
    return trovati.isEmpty() ? 0 : trovati.first().chiave;
}

void AggiungiProdotti(widgets::CodedCombo* cbo, const QList<std::pair<qint64, QString>>& prodotti)
{
    // How many entries bear each name: those of one name are shown apart.
    QHash<QString, int> quanti;
    for (const auto& p : prodotti)
        ++quanti[Piegato(p.second)];
    // Every text is built before the first AddItem, so a failure in ProdottoDistinto leaves the
    // combo untouched. For the names A, B, A both A entries get a distinct text, while B gets an
    // empty string, which marks it as plain.
    QStringList voci;
    for (const auto& p : prodotti)
        voci << (quanti.value(Piegato(p.second)) > 1 ? ProdottoDistinto(G().DB, p.first) : QString());
    for (qsizetype i = 0; i < prodotti.size(); ++i) {
        if (voci[i].isEmpty())
            cbo->AddItem(prodotti[i].second);
        else
            cbo->AddItem(voci[i], QString::number(prodotti[i].first));
    }
}

void RiempiSceltaProdotto(widgets::CodedCombo* cbo, bool& ricarica)
{
    if (!ricarica)
        return;
    // Read before the list is cleared; this trimmed copy is what goes back into the edit line.
    const QString t = cbo->currentText().trimmed();
    const QSignalBlocker fermo(cbo);
    if (t.isEmpty()) {
        cbo->Clear();
        cbo->setEditText(t);
        return;
    }
    Clessidra clessidra;
    cbo->Clear();
    cbo->setEditText(t);
    try {
        QList<std::pair<qint64, QString>> prodotti;
        for (const VoceProdotto& v : VociProdotti(t))
            prodotti.append({v.id, v.descrizione});
        AggiungiProdotti(cbo, prodotti);
    } catch (const std::exception&) {
        // A failed query leaves an empty list, and ricarica still turns false below, so the same
        // text is not queried again until the caller sets the flag.
        cbo->Clear();
    }
    // Adding the first entry puts it in the edit line: the typed text goes back.
    cbo->setEditText(t);
    ricarica = false;
}
