#include "services/NomiArchivio.h"

#include "platform/dao/jetfold.h"
#include "services/Funzioni.h"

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
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 LIKE ? ORDER BY %1").arg(chiave, colonna, tabella),
        QVariantList{QLatin1Char('*') + TestoLike(cercato) + QLatin1Char('*')}, dao::dbOpenSnapshot);
    QList<NomeTrovato> trovati;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString registrato = ValoreCampo(rs.Fields(1));
        if (StessoNome(registrato, cercato))
            trovati.append({rs.Fields(0).Value().toLongLong(), registrato});
    }
    rs.Close();
    return trovati;
}
