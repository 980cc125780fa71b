/*
 * Reduces names to one comparable form and uses it to find, group and describe records that share
 * a name. A search has two stages: a LIKE query fetches candidates, then the trimmed comparison
 * keeps the real matches. Those matches carry the key both as a number and as read, and the
 * describing functions turn keys or matches into text. No state is kept between calls.
 */
#include "services/NomiArchivio.h"

#include "platform/dao/jetfold.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QHash>

QString NomeArchivio(const QString& nome)
{
    return nome.trimmed();
}

bool StessoNome(const QString& a, const QString& b)
{
    return dao::detail::jetCompare(NomeArchivio(a), NomeArchivio(b)) == 0;
}

QList<NomeTrovato> CercaNome(dao::Database db, const QString& tabella, const QString& chiave,
                             const QString& colonna, const QString& nome)
{
    // Every stored name holding the name is a candidate (whatever stands
    // around it); the rule picks the ones that are it.
    const QString cercato = NomeArchivio(nome);
    // Table and column names are spliced into the SQL because a parameter can only stand for a
    // value; the searched name travels as the parameter.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 LIKE ? ORDER BY %1").arg(chiave, colonna, tabella),
        QVariantList{QLatin1Char('*') + TestoLike(cercato) + QLatin1Char('*')}, dao::dbOpenSnapshot);
    QList<NomeTrovato> trovati;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString registrato = ValoreCampo(rs.Fields(1));
        // With "Pane" searched, a stored "Pane integrale" passes the LIKE but is dropped here,
        // while "Pane " is kept.
        if (StessoNome(registrato, cercato))
            trovati.append({rs.Fields(0).Value().toLongLong(), registrato, rs.Fields(0).Value()});
    }
    rs.Close();
    return trovati;
}

QList<NomeTrovato> AltriDiNome(dao::Database db, const QString& tabella, const QString& chiave,
                               const QString& colonna, const QString& nome, qint64 escluso)
{
    QList<NomeTrovato> altri = CercaNome(db, tabella, chiave, colonna, nome);
    // Zero excludes nothing, so a record not yet stored sees every bearer of the name.
    altri.removeIf([escluso](const NomeTrovato& t) { return escluso != 0 && t.chiave == escluso; });
    return altri;
}

QString ProdottoDistinto(dao::Database db, qint64 id)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Prodotti.Descrizione, Prodotti.Prezzo, Fornitori.Descrizione"
                       " FROM (Prodotti LEFT JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto)"
                       " LEFT JOIN Fornitori ON Prodotti_Ext.ext_CodFornitore = Fornitori.Codice"
                       " WHERE Prodotti.Id_Prodotto = ?"),
        {id}, dao::dbOpenSnapshot);
    QString nome, prezzo, fornitore;
    if (!rs.Eof()) {
        nome = ValoreCampo(rs.Fields(0));
        const QVariant p = rs.Fields(1).Value();
        // Stays false for a Null or non-numeric price, which then shows the "none" word; a price
        // of 0 converts and is formatted as a figure.
        bool numero = false;
        const double v = p.isNull() ? 0.0 : p.toDouble(&numero);
        if (numero)
            prezzo = FormatoCifra(v, QStringLiteral("#,##0.00"));
        fornitore = ValoreCampoTrim(rs.Fields(2));
    }
    rs.Close();
    const QString nessuno = TestoMessaggio(MsgNessuno);
    // One arg call with all four texts fills the places in a single pass, so a "%1" inside a
    // product name is not replaced in turn.
    return TestoMessaggio(MsgProdottoDistinto)
        .arg(ValoreMostrato(nome), QString::number(id),
             fornitore.isEmpty() ? nessuno : ValoreMostrato(fornitore), prezzo.isEmpty() ? nessuno : prezzo);
}

QString ProdottiDistinti(dao::Database db, const QList<qint64>& ids)
{
    QStringList voci;
    for (qint64 id : ids)
        voci << ProdottoDistinto(db, id);
    return voci.join(QStringLiteral("; "));
}

QString VociDistinte(const QList<NomeTrovato>& trovati)
{
    QStringList voci;
    for (const NomeTrovato& t : trovati)
        voci << TestoMessaggio(MsgVoceDistinta).arg(ValoreMostrato(t.nome), ValoreCampo(t.chiaveLetta));
    return voci.join(QStringLiteral("; "));
}

QList<std::pair<QString, int>> NomiRipetuti(const QStringList& nomi)
{
    QList<std::pair<QString, int>> gruppi;
    QHash<QString, qsizetype> indice;
    for (const QString& n : nomi) {
        // The folded name serves only as the lookup key; the group keeps the trimmed spelling
        // first met. "Pane ", "pane", "Riso" give Pane with 2 and Riso with 1, and only Pane is
        // returned.
        const QString chiave = dao::detail::jetFold(NomeArchivio(n));
        const auto it = indice.constFind(chiave);
        if (it == indice.constEnd()) {
            indice.insert(chiave, gruppi.size());
            gruppi.append({NomeArchivio(n), 1});
        } else {
            ++gruppi[*it].second;
        }
    }
    // Removal waits until the loop ends, since the hash holds positions in this list that an
    // earlier removal would shift.
    gruppi.removeIf([](const std::pair<QString, int>& g) { return g.second < 2; });
    return gruppi;
}
