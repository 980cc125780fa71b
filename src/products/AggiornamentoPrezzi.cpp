#include "products/AggiornamentoPrezzi.h"

#include "costing/Costi.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <optional>

namespace products {

namespace {

// A box's number: "0" when blank, else its text under the regional settings.
std::optional<double> valore(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0.0;
    if (!vb::IsNumeric(t))
        return std::nullopt;
    try {
        return vb::CDbl(t);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

SqlAggiornamento CreaSql(const SceltaAggiornamento& s)
{
    SqlAggiornamento q;
    q.sql = QStringLiteral("SELECT Prezzo, Id_Prodotto, Descrizione, PercScarto, PercPerditaPeso FROM Prodotti ");
    QStringList condizioni;
    const QString tipo = s.tipo.trimmed();
    const QString sotto = s.sottoTipo.trimmed();
    if (!tipo.isEmpty()) {
        condizioni << QStringLiteral("Id_Tipo = ?");
        q.parametri << tipo;
        if (!sotto.isEmpty() && sotto != QLatin1String("*")) {
            condizioni << QStringLiteral("Id_SottoTipo = ?");
            q.parametri << sotto;
        }
    }
    if (!s.da.trimmed().isEmpty() && !s.a.trimmed().isEmpty()) {
        condizioni << QStringLiteral("Prezzo >= ?") << QStringLiteral("Prezzo <= ?");
        q.parametri << valore(s.da).value_or(0) << valore(s.a).value_or(0);
    }
    if (!condizioni.isEmpty())
        q.sql += QStringLiteral("WHERE ") + condizioni.join(QStringLiteral(" AND "));
    return q;
}

double NuovoPrezzo(double prezzo, const SceltaAggiornamento& s, const QString& mascheraBase)
{
    const double variazione = !s.percentuale.trimmed().isEmpty()
                                  ? prezzo * valore(s.percentuale).value_or(0) / 100
                                  : valore(s.valore).value_or(0);
    double nuovo = s.direzione < 0 ? prezzo - variazione : prezzo + variazione;
    if (nuovo < 0.01)
        nuovo = 0.01;
    const QString maschera = mascheraBase == QLatin1String(".00") ? QStringLiteral(".000") : mascheraBase;
    return vb::CDbl(FormattaNumero(nuovo, maschera));
}

EsitoAggiornamento ApplicaAggiornamento(const SceltaAggiornamento& s, dao::Database db)
{
    EsitoAggiornamento e;
    // Every box must read as a number before anything is asked or changed.
    const struct { const QString* testo; const char* campo; } caselle[] = {
        {&s.percentuale, "txt1_0"}, {&s.valore, "txt1_1"}, {&s.da, "txt1_2"}, {&s.a, "txt1_3"}};
    for (const auto& c : caselle) {
        if (!valore(*c.testo)) {
            MostraBox(TestoMessaggio(620) + QStringLiteral(" \"") + c.testo->trimmed() + QStringLiteral("\""), 48);
            e.campo = QString::fromLatin1(c.campo);
            return e;
        }
    }
    const double p = *valore(s.percentuale);
    const double a = *valore(s.valore);
    const double da = *valore(s.da);
    const double fino = *valore(s.a);
    if (p == 0 && a == 0) {
        Messaggio(QStringLiteral("082"));
        e.campo = QStringLiteral("txt1_0");
        return e;
    }
    if (fino < da) {
        Messaggio(QStringLiteral("085") + s.a);
        e.campo = QStringLiteral("txt1_3");
        return e;
    }
    if (s.direzione == 0) {
        MostraBox(TestoMessaggio(621), 48);
        e.campo = QStringLiteral("Option1_0");
        return e;
    }
    if (s.direzione < 0 && p == 100) {
        Messaggio(QStringLiteral("089"));
        e.campo = QStringLiteral("txt1_0");
        return e;
    }
    if (Messaggio(QStringLiteral("087"), vbTrue) != vbYes)
        return e;

    MostraStato(QStringLiteral("197"), true);
    const SqlAggiornamento q = CreaSql(s);
    dao::Workspace ws = db.workspace();
    int contati = 0;
    bool fatto = false;
    ws.BeginTrans();
    try {
        dao::Recordset rs = db.OpenRecordset(q.sql, q.parametri, dao::dbOpenDynaset);
        while (!rs.Eof()) {
            ++contati;
            const double prezzo = vb::CDbl(rs.Fields(0).Value());
            rs.Edit();
            rs.Fields(0) = NuovoPrezzo(prezzo, s, G().MascheraBase);
            rs.Update();
            rs.MoveNext();
        }
        rs.Close();
        RicalcolaMenu(db);
        ws.CommitTrans();
        fatto = true;
    } catch (const std::exception& x) {
        ws.Rollback();
        MostraStato(QString(), false);
        ErroreCritico(TestoMessaggio(210), x);
    }
    if (!fatto)
        return e;
    MostraStato(QString(), false);
    Messaggio(contati == 0 ? QStringLiteral("088") : QStringLiteral("083"));
    e.aggiornati = contati;
    return e;
}

} // namespace products
