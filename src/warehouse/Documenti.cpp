/*
 * Reads, checks, saves and deletes stock documents, a header row in Carico with its lines in
 * Movimenti, for receipts and issues alike. A save first checks the whole document and stops at
 * the first refusal, having shown its message. One transaction then writes the header, moves stock
 * and lots by what each line changed, takes back the removed lines and settles a stored receipt's
 * total. Inside the transaction a refusal is noted in an outcome owned by the caller and Rifiuto
 * is thrown; that outcome afterwards tells a refusal from a failure. A deletion takes its lines
 * back through the same stock code.
 */
#include "warehouse/Documenti.h"

#include "warehouse/Lotti.h"

#include "costing/FigureArchivio.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetfold.h"
#include "services/CasellaNumero.h"
#include "services/ChiaveRecord.h"
#include "services/EsisteRiga.h"
#include "services/FiguraCalcolata.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "services/Riprova.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

// A save or a deletion retries up to 10 times in all.
constexpr int kRiproveDocumento = 10;

// An absent figure becomes an empty variant, so a cost nobody knows stays distinct from a cost of
// 0 on its way to the archive.
QVariant opzionale(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// A line without an expiry has an invalid QDate, which is passed on as an empty variant.
// DataDaCampo turns a Null back into an invalid date, so a later save finds the two equal.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Null and content that does not convert both give nothing. The null test comes first because a
// null variant of a numeric type converts to 0 with success, and an unknown cost would turn into a
// cost of nothing.
std::optional<double> numeroOpzionale(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Builds the outcome without showing anything: the message has been shown before each call. `riga`
// is the index in doc.righe, from 0, and stays -1 when the refusal points to no single line.
EsitoCarico rifiutato(int messaggio, CampoCarico campo, int riga = -1)
{
    EsitoCarico e;
    e.tipo = EsitoCarico::Rifiutato;
    e.messaggio = messaggio;
    e.campo = campo;
    e.riga = riga;
    return e;
}

// The outcome for an error, as opposed to input turned down: no message number and no field is
// set, since there is nothing for the user to correct in a box.
EsitoCarico fallito()
{
    EsitoCarico e;
    e.tipo = EsitoCarico::Fallito;
    return e;
}

// "002" with the name of the missing item on its second line.
EsitoCarico manca(int voce, CampoCarico campo, int riga = -1)
{
    Messaggio(QStringLiteral("002") + TestoMessaggio(voce));
    return rifiutato(2, campo, riga);
}

// A figure beyond what the window's boxes and columns show: it would be
// stored, then shown empty or cut when the document is opened again.
bool oltreCasella(double v, double massimo = MassimoCifra)
{
    // The finite test is needed for NaN, which compares false with everything and would otherwise
    // pass as within the limit. The sign does not count, and a figure exactly on the limit is
    // accepted.
    return !std::isfinite(v) || std::fabs(v) > massimo;
}

// The caption of a column of the line list, in the language shown.
QString colonnaRighe(int colonna, const char* italiano)
{
    const QString chiave = colonna == 0 ? QStringLiteral("Carico.ListView1.X")
                                        : QStringLiteral("Carico.ListView1.%1.X").arg(colonna);
    return TestoLingua(chiave, QString::fromUtf8(italiano)).trimmed();
}

} // namespace

// Works in two passes, the figures of each line first and the document's total after, and returns
// at the first excess, so one message is shown at a time. The document is only read; an empty
// outcome means that every figure fits.
EsitoCarico ControllaCifreDocumento(const DocumentoCarico& doc)
{
    const QString massimo = vb::Format(MassimoCifra, QStringLiteral("###,##0.00"));
    auto rifiuta = [](int messaggio, const QString& testo, int riga) {
        MostraBox(testo, 48);
        return rifiutato(messaggio, riga >= 0 ? CampoCarico::Riga : CampoCarico::Nessuno, riga);
    };
    // Each line's figures, by the column that shows them.
    for (int i = 0; i < doc.righe.size(); ++i) {
        const RigaMovimento& r = doc.righe[i];
        // each held to the rule of the movement's column it is stored in,
        // as the product card's movement boxes are
        const struct {
            std::optional<double> valore; int colonna; const char* nome; const char* formato; const char16_t* campo;
        } cifre[] = {
            {r.quantita, 2, "Quantit\u00e0", "###,##0.000", u"M_Quantita"},
            {r.costoUnitario, 4, "Costo Unitario", "###,##0.00", u"M_CostoUnitario"},
            {r.costoTotale, 5, "Costo Totale", "###,##0.00", u"M_CostoTotale"},
        };
        for (const auto& c : cifre) {
            // The limit belongs to the column the figure is stored in, while the total further
            // down is held to MassimoCifra. An absent cost is skipped. The message counts lines
            // from 1 and the outcome from 0: the line at index 2 is named as 3.
            const double limite = figure::RegolaColonna(u"Movimenti", c.campo).massimo;
            if (c.valore && oltreCasella(*c.valore, limite))
                return rifiuta(1061, TestoMessaggio(1061).arg(QString::number(i + 1), r.descrizione,
                                                        colonnaRighe(c.colonna, c.nome),
                                                        vb::Format(*c.valore, QLatin1String(c.formato)),
                                                        vb::Format(limite, QStringLiteral("###,##0.00"))),
                               i);
        }
    }
    // The total: the one the header stores and, for a receipt, the sum of
    // its lines the window shows in its place when the document is opened
    // again. Named with the lines it is the sum of, the largest first looked
    // at by the window.
    double somma = 0;
    for (const RigaMovimento& r : doc.righe)
        somma += r.costoTotale.value_or(0);
    // Rounded to the cent before it is compared, because sums of doubles leave a residue (0.1 +
    // 0.2 gives 0.30000000000000004) that could carry a total lying on the limit just past it.
    somma = vb::Round(somma, 2);
    std::optional<double> oltre;
    // The header's own figure comes first. For an issue it is the only total examined; a receipt
    // is also held to the sum of its lines, even when its header carries no total.
    if (doc.testata.importo && oltreCasella(*doc.testata.importo))
        oltre = *doc.testata.importo;
    else if (doc.testata.carico && oltreCasella(somma))
        oltre = somma;
    if (!oltre)
        return {};
    constexpr int kRigheNominate = 10;
    QStringList righe;
    // The index of the line with the largest total in absolute value, the first one on a tie:
    // totals of 50, -900 and 20 give index 1. Lines past the tenth take part too, although they
    // are not named. It stays -1 when no line has a total other than 0, and the refusal then
    // points to no line.
    int maggiore = -1;
    int nominate = 0;
    for (int i = 0; i < doc.righe.size(); ++i) {
        const std::optional<double>& t = doc.righe[i].costoTotale;
        if (!t || *t == 0)
            continue;
        if (maggiore < 0 || std::fabs(*t) > std::fabs(*doc.righe[maggiore].costoTotale))
            maggiore = i;
        // The counter goes on after the tenth line: with 13 totals to name, ten are listed and
        // `nominate` ends at 13, which adds the ellipsis below.
        if (nominate++ < kRigheNominate)
            righe << TestoMessaggio(1062).arg(QString::number(i + 1), doc.righe[i].descrizione,
                                              vb::Format(*t, QStringLiteral("###,##0.00")));
    }
    if (nominate > kRigheNominate)
        righe << QStringLiteral("\u2026");
    const QString totale = TestoLingua(QStringLiteral("Carico.SSPanel3.C"), QStringLiteral("Totale Documento")).trimmed();
    return rifiuta(1060, TestoMessaggio(1060).arg(totale, vb::Format(*oltre, QStringLiteral("###,##0.00")), massimo)
                       + QLatin1Char('\n') + righe.join(QLatin1Char('\n')),
                   maggiore);
}

// The time of day is dropped, so two readings of the same day compare equal. The save depends on
// this to recognise a date that was not changed. Null gives an invalid date.
QDate DataDaCampo(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

std::optional<QDate> LeggiDataDocumento(const QString& testo)
{
    QString t = testo.trimmed();
    if (!ControllaData(t))
        return std::nullopt;
    // The parse wants the full day, month and four-digit year, so it works on `t`, the copy that
    // went through ControllaData, and not on the text as typed. Nothing is returned for a text
    // that is not a date.
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Callers put this name into the SQL text, because a table name cannot be passed as a parameter.
// It comes from this fixed list and never from typed text.
QString NomeTabella(TabellaCodici tabella)
{
    switch (tabella) {
    case TabellaCodici::Documenti: return QStringLiteral("T_DOCUMENTI");
    case TabellaCodici::Pagamenti: return QStringLiteral("T_PAGAMENTI");
    case TabellaCodici::Fornitori: return QStringLiteral("FORNITORI");
    case TabellaCodici::Responsabili: return QStringLiteral("T_RESPONSABILE");
    }
    return QString();
}

// Nothing means that the text is no number, which callers can tell from a typed 0. The rounding is
// the one the save applies to the line, so the figure shown and the figure stored agree.
std::optional<double> LeggiQuantita(const QString& testo)
{
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v)
        return std::nullopt;
    return ArrotondaQuantita(*v);
}

// Amounts are kept to the cent, as the save stores them: 4.567 becomes 4.57. A text that is no
// number gives nothing, not 0.
std::optional<double> LeggiImporto(const QString& testo)
{
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v)
        return std::nullopt;
    return vb::Round(*v, 2);
}

// The unit cost is rounded first and the total is computed from the rounded figure, so the two
// columns agree with each other: 3 pieces at 1.004 give a unit cost of 1.00 and a total of 3.00,
// where the raw price would give 3.01.
void CostiDaPrezzo(RigaMovimento& r, std::optional<double> prezzo)
{
    r.costoUnitario = prezzo && std::isfinite(*prezzo) ? std::optional<double>(vb::Round(*prezzo, 2)) : std::nullopt;
    // Any earlier total goes first, so none survives from another price or quantity. Without a
    // price and a quantity above 0 it stays empty, which means unknown; a price of 0 leaves a unit
    // cost of 0 and no total.
    r.costoTotale.reset();
    if (r.costoUnitario && *r.costoUnitario > 0 && std::isfinite(r.quantita) && r.quantita > 0)
        r.costoTotale = vb::Round(r.quantita * *r.costoUnitario, 2);
}

// Gives the index, from 0, of the first new line of a receipt whose total is missing, or -1.
// Issues are not examined, and neither are lines already stored (idMovimento other than 0), since
// these may keep an empty total.
int RigaSenzaTotale(const DocumentoCarico& doc)
{
    if (!doc.testata.carico)
        return -1;
    for (int i = 0; i < doc.righe.size(); ++i)
        if (doc.righe[i].idMovimento == 0 && !doc.righe[i].costoTotale)
            return i;
    return -1;
}

ArchivioCarico::ArchivioCarico()
    : ArchivioCarico(G().DB, G().WS)
{
}

// Statements run on `db` while transactions are opened on `ws`, so the database given must belong
// to that workspace for a transaction to cover the writes.
ArchivioCarico::ArchivioCarico(dao::Database& db, dao::Workspace& ws)
    : m_db(db)
    , m_ws(ws)
{
}

// ---------------------------------------------------------------- look-ups

QString ArchivioCarico::LeggiCodice(TabellaCodici tabella, qint64 codice)
{
    // Code 0 stands for a field left blank, the counterpart of LeggiDescrizione giving 0 for an
    // empty text, so no query is made. A code whose row is gone gives an empty text as well.
    if (codice == 0)
        return QString();
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Descrizione FROM %1 WHERE Codice = ?").arg(NomeTabella(tabella)), {codice},
        dao::dbOpenSnapshot);
    const QString d = rs.Eof() ? QString() : ValoreCampo(rs.Fields(0));
    rs.Close();
    return d;
}

namespace {

// The rows of a code list bearing `descrizione` under the names' rule; more
// than one is refused, each named with its code, for none may be picked by
// the order of the keys.
QList<NomeTrovato> UnaVoce(dao::Database& db, const QString& tabella, const QString& descrizione)
{
    const QList<NomeTrovato> trovati = CercaNome(db, tabella, QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                                                 descrizione);
    if (trovati.size() > 1)
        throw NomeAmbiguo(TestoMessaggio(MsgVociStessoNome).arg(ValoreMostrato(NomeArchivio(descrizione)),
                                                                 VociDistinte(trovati)));
    return trovati;
}

} // namespace

// There are three results to keep apart: 0 for a blank description, nothing for a text that names
// no row, and otherwise the code. The save stores the 0 but refuses the missing value, so merging
// the two would let a mistyped name through as a blank. A name borne by several rows throws
// NomeAmbiguo.
std::optional<qint64> ArchivioCarico::LeggiDescrizione(TabellaCodici tabella, const QString& descrizione)
{
    if (descrizione.isEmpty())
        return 0;
    const QList<NomeTrovato> trovati = UnaVoce(m_db, NomeTabella(tabella), descrizione);
    if (trovati.isEmpty())
        return std::nullopt;
    return NumeroChiave(trovati.first().chiaveLetta);   // a code that is no number names no row
}

// True means refused, with the box already shown, so the caller only returns the outcome. Code 0,
// a blank field, goes through the same test as the others.
bool ArchivioCarico::CodiceRifiutato(const QString& descrizione, qint64 codice)
{
    if (!ChiaveFuoriNumerazione(QString::number(codice)))
        return false;
    MostraBox(TestoMessaggio(1101) + ValoreMostrato(descrizione) + QStringLiteral(" (") + QString::number(codice)
                  + QLatin1Char(')'),
              48);
    return true;
}

// Returns the name found in the archive, not the text typed, so that a box can take over that
// form. Nothing typed and nothing found both give an empty text; several matches throw, as in
// LeggiDescrizione.
QString ArchivioCarico::Verificacombo(TabellaCodici tabella, const QString& testo)
{
    if (testo.isEmpty())
        return QString();
    const QList<NomeTrovato> trovati = UnaVoce(m_db, NomeTabella(tabella), testo);
    return trovati.isEmpty() ? QString() : trovati.first().nome;
}

QStringList ArchivioCarico::ElencoCodici(TabellaCodici tabella, const QString& digitato)
{
    QString sql = QStringLiteral("SELECT Descrizione FROM %1").arg(NomeTabella(tabella));
    // Suppliers alone are filtered by the typed text and sorted. The other lists ignore `digitato`
    // and come whole, in whatever order the table yields them.
    if (tabella == TabellaCodici::Fornitori) {
        // One character: the names starting with it; more: the names
        // holding them; nothing typed: every supplier.
        const QString t = digitato.trimmed();
        const QString modello = ApiciSql(TestoLike(t));
        // Typing "a" gives the pattern 'a*' and "ab" gives '*ab*'. An empty text takes the second
        // form too and becomes '**', which matches every description that is not Null.
        sql += t.size() == 1 ? QStringLiteral(" WHERE Descrizione LIKE '%1*'").arg(modello)
                             : QStringLiteral(" WHERE Descrizione LIKE '*%1*'").arg(modello);
        sql += QStringLiteral(" ORDER BY Descrizione");
    }
    QStringList elenco;
    dao::Recordset rs = m_db.OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        elenco << ValoreCampo(rs.Fields(0));
        rs.MoveNext();
    }
    rs.Close();
    return elenco;
}

QList<ProdottoMagazzino> ArchivioCarico::ProdottiCheIniziano(const QString& testo)
{
    QList<ProdottoMagazzino> elenco;
    // An empty text would turn into the pattern '*' and bring the whole product table into the
    // drop-down.
    if (testo.isEmpty())
        return elenco;
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Id_Prodotto, Descrizione FROM Prodotti WHERE Descrizione LIKE '%1*' ORDER BY Descrizione")
            .arg(ApiciSql(TestoLike(testo))),
        dao::dbOpenSnapshot);
    // How many entries bear each name under the names' rule.
    QHash<QString, int> quanti;
    while (!rs.Eof()) {
        ProdottoMagazzino p;
        p.id = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        p.descrizione = p.voce = ValoreCampo(rs.Fields(1));
        // Names are counted under their folded form, so the counting must be complete before any
        // entry can be marked as a double. That is why a second pass follows once the recordset is
        // closed. Only `voce`, the text shown in the list, is changed there; `descrizione` keeps
        // the stored name.
        ++quanti[dao::detail::jetFold(NomeArchivio(p.descrizione))];
        elenco << p;
        rs.MoveNext();
    }
    rs.Close();
    // Products of one name are shown apart, for the cook to pick one.
    for (ProdottoMagazzino& p : elenco)
        if (quanti.value(dao::detail::jetFold(NomeArchivio(p.descrizione))) > 1)
            p.voce = ProdottoDistinto(m_db, p.id);
    return elenco;
}

std::optional<ProdottoMagazzino> ArchivioCarico::Prodotto(qint64 id)
{
    // The outer joins keep a product that has no stock row or no purchase unit. With inner joins
    // it would look as if it were no longer in the archive.
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Prodotti.Id_Prodotto, Prodotti.Descrizione, Prodotti.Prezzo,"
                       " Prodotti_Ext.ext_Id_Prodotto, Prodotti_Ext.ext_CodiceBarre, Prodotti_Ext.ext_Giacenza,"
                       " T_UnitaMisura.Sigla1"
                       " FROM (Prodotti LEFT JOIN Prodotti_Ext ON Prodotti.Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto)"
                       " LEFT JOIN T_UnitaMisura ON Prodotti.Id_UnitaMisuraAcq = T_UnitaMisura.Id_UnitaMisura"
                       " WHERE Prodotti.Id_Prodotto = ?"),
        {id}, dao::dbOpenSnapshot);
    std::optional<ProdottoMagazzino> p;
    if (!rs.Eof()) {
        ProdottoMagazzino r;
        r.id = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        r.descrizione = ValoreCampo(rs.Fields(1));
        r.prezzo = numeroOpzionale(rs.Fields(2).Value());
        // The key of the joined row tells whether a stock row exists at all. A Null stock in an
        // existing row reads as 0 with conGiacenza true, while a product without the row reads as
        // 0 with conGiacenza false.
        r.conGiacenza = !rs.Fields(3).isNull();
        r.codiceBarre = ValoreCampo(rs.Fields(4));
        r.giacenza = rs.Fields(5).isNull() ? 0.0 : rs.Fields(5).Value().toDouble();
        r.unita = ValoreCampo(rs.Fields(6)).trimmed();
        p = r;
    }
    rs.Close();
    return p;
}

// Resolves the name to a key and then reads the product by that key, so the result carries price,
// stock and unit like any other reading. It gives nothing when no product has the name and throws
// when several have it; callers must be ready for both.
std::optional<ProdottoMagazzino> ArchivioCarico::VerificaProdotto(const QString& descrizione)
{
    if (NomeArchivio(descrizione).isEmpty())
        return std::nullopt;
    const QList<NomeTrovato> trovati =
        CercaNome(m_db, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"), QStringLiteral("Descrizione"),
                  descrizione);
    if (trovati.isEmpty())
        return std::nullopt;
    // Several products of the name: none is taken by the order of the keys.
    if (trovati.size() > 1) {
        QList<qint64> ids;
        for (const NomeTrovato& t : trovati)
            ids << t.chiave;
        throw NomeAmbiguo(TestoMessaggio(MsgProdottiStessoNome)
                              .arg(ValoreMostrato(NomeArchivio(descrizione)), ProdottiDistinti(m_db, ids)));
    }
    return Prodotto(trovati.first().chiave);
}

// A missing stock row and a Null stock both read as 0. Where the difference matters, Prodotto
// reports it in conGiacenza.
double ArchivioCarico::VisualizzaGiacenza(qint64 id)
{
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), {id}, dao::dbOpenSnapshot);
    const double g = rs.Eof() || rs.Fields(0).isNull() ? 0.0 : rs.Fields(0).Value().toDouble();
    rs.Close();
    return g;
}

// ---------------------------------------------------------------- reads

namespace {

// The stored header, with the description each of its codes shows in the
// window's boxes.
dao::Recordset ApriTestata(dao::Database& db, qint64 id)
{
    // Outer joins again: a code of 0, or one whose row was deleted, leaves its description Null
    // and the header still opens. SalvaDati runs this same query to compare the boxes with the
    // stored header and reads the columns by name, so an alias changed here must be changed there
    // and in Carica.
    return db.OpenRecordset(
        QStringLiteral("SELECT Carico.Id_Carico, Carico.NrDocumento, Carico.DataCarico, Carico.Anno, Carico.Importo,"
                       " Carico.Cs, T_DOCUMENTI.Descrizione AS DescDocumento, T_PAGAMENTI.Descrizione AS DescPagamento,"
                       " Fornitori.Descrizione AS DescFornitore, T_RESPONSABILE.Descrizione AS DescResponsabile"
                       " FROM (((Carico LEFT JOIN T_DOCUMENTI ON Carico.CodDocumento = T_DOCUMENTI.Codice)"
                       " LEFT JOIN T_PAGAMENTI ON Carico.CodPagamento = T_PAGAMENTI.Codice)"
                       " LEFT JOIN Fornitori ON Carico.CodFornitore = Fornitori.Codice)"
                       " LEFT JOIN T_RESPONSABILE ON Carico.CodResponsabile = T_RESPONSABILE.Codice"
                       " WHERE Carico.Id_Carico = ?"),
        {id}, dao::dbOpenSnapshot);
}

} // namespace

std::optional<TestataLetta> ArchivioCarico::Carica(qint64 id)
{
    dao::Recordset rs = ApriTestata(m_db, id);
    std::optional<TestataLetta> t;
    if (!rs.Eof()) {
        TestataLetta r;
        r.id = NumeroChiave(rs.Fields(QStringLiteral("Id_Carico")).Value()).value_or(0);
        r.numero = ValoreCampo(rs.Fields(QStringLiteral("NrDocumento"))).trimmed();
        r.data = DataDaCampo(rs.Fields(QStringLiteral("DataCarico")).Value());
        r.importo = numeroOpzionale(rs.Fields(QStringLiteral("Importo")).Value());
        // Whatever is not S counts as a receipt, Null and blank included. leggiRigaSalvata and
        // Elimina read the kind of a line by the same rule; if one of them differed, a line could
        // be taken back in the wrong direction.
        r.carico = ValoreCampo(rs.Fields(QStringLiteral("Cs"))).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) != 0;
        r.documento = ValoreCampo(rs.Fields(QStringLiteral("DescDocumento")));
        r.pagamento = ValoreCampo(rs.Fields(QStringLiteral("DescPagamento")));
        r.fornitore = ValoreCampo(rs.Fields(QStringLiteral("DescFornitore")));
        r.responsabile = ValoreCampo(rs.Fields(QStringLiteral("DescResponsabile")));
        t = r;
    }
    rs.Close();
    return t;
}

QList<RigaMovimento> ArchivioCarico::CaricaMovimenti(qint64 id)
{
    QList<RigaMovimento> righe;
    // The product is joined from outside, so a line whose product was deleted is still loaded,
    // with an empty description. Ordering by key gives the lines the same sequence at each
    // reading.
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT Movimenti.M_Id_Movimento, Movimenti.M_Id_Prodotto, Movimenti.M_Quantita,"
                       " Movimenti.M_CostoUnitario, Movimenti.M_CostoTotale, Movimenti.M_DataScadenza,"
                       " Movimenti.M_Qta_Usata, Prodotti.Descrizione, Prodotti_Ext.ext_CodiceBarre, T_UnitaMisura.Sigla1"
                       " FROM ((Movimenti LEFT JOIN Prodotti ON Movimenti.M_Id_Prodotto = Prodotti.Id_Prodotto)"
                       " LEFT JOIN Prodotti_Ext ON Movimenti.M_Id_Prodotto = Prodotti_Ext.ext_Id_Prodotto)"
                       " LEFT JOIN T_UnitaMisura ON Prodotti.Id_UnitaMisuraAcq = T_UnitaMisura.Id_UnitaMisura"
                       " WHERE Movimenti.M_Id_Carico = ? ORDER BY Movimenti.M_Id_Movimento"),
        {id}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        RigaMovimento r;
        r.idMovimento = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        r.idProdotto = NumeroChiave(rs.Fields(1).Value()).value_or(0);
        r.quantita = rs.Fields(2).isNull() ? 0.0 : ArrotondaQuantita(rs.Fields(2).Value().toDouble());
        // The costs are handed over as stored, without rounding. The save compares them with the
        // row to decide whether to write them, and a rounded copy would pass for an edit: a stored
        // 12.345 must come back as 12.345 to be left alone.
        r.costoUnitario = numeroOpzionale(rs.Fields(3).Value());
        r.costoTotale = numeroOpzionale(rs.Fields(4).Value());
        r.scadenza = DataDaCampo(rs.Fields(5).Value());
        r.qtaUsata = rs.Fields(6).isNull() ? 0.0 : rs.Fields(6).Value().toDouble();
        r.descrizione = ValoreCampo(rs.Fields(7));
        r.codiceBarre = ValoreCampo(rs.Fields(8));
        r.unita = ValoreCampo(rs.Fields(9)).trimmed();
        righe << r;
        rs.MoveNext();
    }
    rs.Close();
    return righe;
}

// ---------------------------------------------------------------- checks

EsitoCarico ArchivioCarico::CampiObbligatoriTestata(const TestataCarico& t)
{
    // The checks stop at the first gap, so the user gets one message and one field at a time. The
    // kind decides which party is required, the supplier for a receipt and the responsible person
    // for an issue. The payment is not checked here and may stay blank.
    if (t.numero.trimmed().isEmpty())
        return manca(352, CampoCarico::Numero);
    if (t.data.trimmed().isEmpty())
        return manca(353, CampoCarico::Data);
    // SalvaDati dereferences the result of LeggiDataDocumento straight after these checks, so an
    // unreadable date has to be refused here.
    if (!LeggiDataDocumento(t.data)) {
        Messaggio(QStringLiteral("016"));
        return rifiutato(16, CampoCarico::Data);
    }
    if (t.documento.trimmed().isEmpty())
        return manca(354, CampoCarico::Documento);
    if (t.carico && t.fornitore.trimmed().isEmpty())
        return manca(356, CampoCarico::Fornitore);
    if (!t.carico && t.responsabile.trimmed().isEmpty())
        return manca(357, CampoCarico::Responsabile);
    return {};
}

// True means that a duplicate was found and its message shown. Number, year, party and document
// type must all coincide: number 15 of the same year from two suppliers is two documents. The
// query does not leave out the document being edited, which would find itself, so the save calls
// this for new documents only.
bool ArchivioCarico::CampiUnivoci(const TestataCarico& t)
{
    const std::optional<qint64> documento = LeggiDescrizione(TabellaCodici::Documenti, t.documento);
    const std::optional<qint64> parte = t.carico ? LeggiDescrizione(TabellaCodici::Fornitori, t.fornitore)
                                                 : LeggiDescrizione(TabellaCodici::Responsabili, t.responsabile);
    // A party or type that names no row cannot belong to a stored document, so there is nothing to
    // compare. SalvaDati has already refused such names by the time it gets here.
    if (!documento || !parte)
        return false;
    // The year the save stores: the typed date's own year ("10/3/24" is
    // 2024), not its last four characters.
    const std::optional<QDate> data = LeggiDataDocumento(t.data);
    // Anno is compared as text, so it is padded to four digits exactly as SalvaDati writes it. The
    // two expressions have to stay alike or duplicates would go unnoticed.
    const QString anno = data ? QString::number(data->year()).rightJustified(4, QLatin1Char('0'))
                              : t.data.right(4);
    const QString sql = t.carico
        ? QStringLiteral("SELECT Id_Carico FROM Carico WHERE NrDocumento = ? AND Anno = ? AND CodFornitore = ?"
                         " AND CodDocumento = ?")
        : QStringLiteral("SELECT Id_Carico FROM Carico WHERE NrDocumento = ? AND Anno = ? AND CodResponsabile = ?"
                         " AND CodDocumento = ?");
    const bool doppio = EsisteRiga(m_db, sql, {t.numero, anno, *parte, *documento});
    if (doppio)
        Messaggio(QStringLiteral("128"));
    return doppio;
}

// ---------------------------------------------------------------- save

namespace {

// The work of one save or deletion inside its transaction: stock and lots.
class Movimentazione {
public:
    // Everything is held by reference, so the object must not outlive the transaction body that
    // creates it. `rifiuto` belongs to the caller and still holds the reason once the throw has
    // ended the body.
    Movimentazione(dao::Database& db, dao::Workspace& ws, TransazioneRiprovata& t, EsitoCarico& rifiuto)
        : m_db(db), m_ws(ws), m_t(t), m_rifiuto(rifiuto) {}

    // The stock moved by `delta`. One the move carries beyond what a stock
    // box holds is stored nowhere: the document is refused naming the
    // product (the line `riga`, from 0, where there is one); a stock another
    // tool left beyond, moved back toward the range, stays savable.
    void cambiaGiacenza(qint64 prodotto, double delta, int riga = -1)
    {
        // A line whose quantity did not change stops here, so it writes nothing and cannot be
        // refused for a stock that was already out of range.
        if (delta == 0)
            return;
        // The sum is made by the database on the stock it holds at that moment, not on a value
        // read earlier, and a Null stock counts as 0. The result is read back below and checked
        // after the write; a refusal relies on the transaction being abandoned to undo it. A
        // product without a stock row is left as it is.
        m_t.esegui([&] {
            m_db.Execute(QStringLiteral("UPDATE Prodotti_Ext SET ext_Giacenza = Round(Nz(ext_Giacenza, 0) + ?, 3)"
                                        " WHERE ext_Id_Prodotto = ?"),
                         {delta, prodotto}, dao::dbFailOnError);
        });
        struct Giacenza { bool riga = false; double valore = 0; QString descrizione; };
        const Giacenza g = m_t.esegui([&] {
            Giacenza r;
            dao::Recordset rs = m_db.OpenRecordset(
                QStringLiteral("SELECT Prodotti_Ext.ext_Giacenza, Prodotti.Descrizione FROM Prodotti_Ext"
                               " LEFT JOIN Prodotti ON Prodotti_Ext.ext_Id_Prodotto = Prodotti.Id_Prodotto"
                               " WHERE Prodotti_Ext.ext_Id_Prodotto = ?"),
                {prodotto}, dao::dbOpenSnapshot);
            if (!rs.Eof() && !rs.Fields(0).isNull()) {
                r.riga = true;
                r.valore = rs.Fields(0).Value().toDouble();
                r.descrizione = ValoreCampo(rs.Fields(1)).trimmed();
            }
            rs.Close();
            return r;
        });
        const RegolaNumero regola = RegolaNumero::ConSegno();
        // Beyond the range, only the direction of the move decides. If the maximum were 1000, a
        // stock of 1500 lowered by 100 would pass at 1400, while 950 raised by 100 would be
        // refused at 1050. The minimum works the same way with the signs reversed.
        if (!g.riga || FiguraAmmessa(g.valore, regola) || (g.valore > regola.massimo && delta < 0)
            || (g.valore < regola.minimo && delta > 0))
            return;
        const QLocale it(QLocale::Italian, QLocale::Italy);
        MostraBox(TestoMessaggio(1110).arg(g.descrizione, it.toString(g.valore, 'f', 3),
                                           it.toString(regola.minimo, 'f', 0), it.toString(regola.massimo, 'f', 0)),
                  48);
        m_rifiuto = rifiutato(1110, riga >= 0 ? CampoCarico::Riga : CampoCarico::Nessuno, riga);
        throw Rifiuto();
    }

    // An issue of `quantita`: the stock must cover it (a product without a
    // stock row passes unchecked); the lots give it out.
    void scarica(qint64 prodotto, double quantita, int riga)
    {
        // The negated form also sends NaN away, since every comparison with it is false. A line of
        // quantity 0 ends here and touches neither stock nor lots.
        if (!(quantita > 0))
            return;
        struct Giacenza { bool riga = false; QVariant valore; QString descrizione; };
        const Giacenza g = m_t.esegui([&] {
            Giacenza r;
            dao::Recordset rs = m_db.OpenRecordset(
                QStringLiteral("SELECT Prodotti_Ext.ext_Giacenza, Prodotti.Descrizione FROM Prodotti_Ext"
                               " INNER JOIN Prodotti ON Prodotti_Ext.ext_Id_Prodotto = Prodotti.Id_Prodotto"
                               " WHERE Prodotti_Ext.ext_Id_Prodotto = ?"),
                {prodotto}, dao::dbOpenSnapshot);
            if (!rs.Eof()) {
                r.riga = true;
                r.valore = rs.Fields(0).Value();
                r.descrizione = ValoreCampo(rs.Fields(1));
            }
            rs.Close();
            return r;
        });
        if (g.riga) {
            // A Null stock covers nothing. The difference is rounded before the test: 0.3 in stock
            // against a request summed from 0.1 and 0.2 leaves a tiny negative residue, which
            // would refuse an issue that empties the stock exactly.
            const bool coperto = !g.valore.isNull() && ArrotondaQuantita(g.valore.toDouble() - quantita) >= 0;
            if (!coperto) {
                Messaggio(QStringLiteral("126") + g.descrizione);
                m_rifiuto = rifiutato(126, CampoCarico::Riga, riga);
                throw Rifiuto();
            }
            cambiaGiacenza(prodotto, -quantita);
        }
        // The lots are updated for a product without a stock row as well, because this call stands
        // outside the test above. It comes after the cover check, so a refused issue never reaches
        // the lots.
        AggiornaQtaUsata(m_db, m_ws, prodotto, quantita, QStringLiteral("+"));
    }

    // An issue taken back: the lots get it back, then the stock.
    void restituisci(qint64 prodotto, double quantita)
    {
        // Expects the quantity as a positive number: for an issue lowered from 5 to 3 the save
        // passes 2. No line index goes along, so a refusal raised by the stock range here points
        // to no line.
        if (!(quantita > 0))
            return;
        AggiornaQtaUsata(m_db, m_ws, prodotto, quantita, QStringLiteral("-"));
        cambiaGiacenza(prodotto, quantita);
    }

    // Takes back the whole effect of a stored row.
    void annullaRiga(qint64 prodotto, double quantita, bool carico)
    {
        // A receipt of 10 is undone by moving the stock by -10. An issue of 10 had also drawn on
        // the lots, so it must go through restituisci, which gives the 10 back to both.
        if (carico)
            cambiaGiacenza(prodotto, -quantita);
        else
            restituisci(prodotto, quantita);
    }

private:
    dao::Database& m_db;
    dao::Workspace& m_ws;
    TransazioneRiprovata& m_t;
    EsitoCarico& m_rifiuto;
};

// A movement as its row stands before the save touches it. The save takes from it both the
// quantity still to be moved and the columns that need writing. Elimina fills only the product,
// the quantity and the kind, and leaves the rest at the defaults.
struct RigaSalvata {
    qint64 prodotto = 0;
    double quantita = 0;
    double usata = 0;
    bool carico = true;
    // the row's other columns as the window reads them, for a save to leave
    // those it hands back unchanged as they are stored
    std::optional<double> costoTotale;
    std::optional<double> costoUnitario;
    QDate scadenza;
    QDate dataAcquisto;
    std::optional<qint64> fornitore;
};

// The document's key is part of the condition, so a movement that belongs to another document
// counts as missing. What a missing row means is left to the caller: the save refuses an edited
// line but passes over a removed one.
std::optional<RigaSalvata> leggiRigaSalvata(dao::Database& db, qint64 idMovimento, qint64 idCarico)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT M_Id_Prodotto, M_Quantita, M_Qta_Usata, M_CarScar, M_CostoTotale, M_CostoUnitario,"
                       " M_DataScadenza, M_DataAcquisto, M_CodFornitore FROM Movimenti"
                       " WHERE M_Id_Movimento = ? AND M_Id_Carico = ?"),
        {idMovimento, idCarico}, dao::dbOpenSnapshot);
    std::optional<RigaSalvata> r;
    if (!rs.Eof()) {
        RigaSalvata s;
        s.prodotto = NumeroChiave(rs.Fields(0).Value()).value_or(0);
        s.quantita = rs.Fields(1).isNull() ? 0.0 : ArrotondaQuantita(rs.Fields(1).Value().toDouble());
        s.usata = rs.Fields(2).isNull() ? 0.0 : ArrotondaQuantita(rs.Fields(2).Value().toDouble());
        s.carico = ValoreCampo(rs.Fields(3)).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) != 0;
        // Unlike the quantities above, the costs are not rounded, so they match what
        // CaricaMovimenti handed to the window.
        s.costoTotale = numeroOpzionale(rs.Fields(4).Value());
        s.costoUnitario = numeroOpzionale(rs.Fields(5).Value());
        s.scadenza = DataDaCampo(rs.Fields(6).Value());
        s.dataAcquisto = DataDaCampo(rs.Fields(7).Value());
        // A Null supplier stays nothing and is not read as code 0. An issue's line stores 0, so a
        // row holding Null there differs from it and gets the 0 at its next save.
        s.fornitore = rs.Fields(8).isNull() ? std::nullopt : NumeroChiave(rs.Fields(8).Value());
        r = s;
    }
    rs.Close();
    return r;
}

// A figure of a line as the save stores it: a new one to the cent its box
// keeps, one handed back as the row holds it left as stored (the decimals
// another tool or a change of currency left in it included).
QVariant importoRiga(const std::optional<double>& v)
{
    return opzionale(v ? std::optional<double>(vb::Round(*v, 2)) : std::nullopt);
}

} // namespace

// The mode "A" adds a document; any other value updates the one in doc.id. All the checks up to
// the duplicate search run before the transaction, so a refusal there has written nothing.
// Refusals that depend on the current stock or on what issues used can only come later, from
// inside the transaction.
EsitoCarico ArchivioCarico::SalvaDati(DocumentoCarico& doc, const QString& modo)
{
    const TestataCarico& t = doc.testata;
    const bool nuovo = modo == QLatin1String("A");

    struct Codici { qint64 documento = 0, fornitore = 0, responsabile = 0, pagamento = 0; } codici;
    QDate dataDocumento;
    // The checks read the archive outside the transaction, so an exception here is shown and
    // reported as a failure on the spot, before the first write.
    try {
        if (EsitoCarico e = CampiObbligatoriTestata(t); !e)
            return e;
        dataDocumento = *LeggiDataDocumento(t.data);
        if (doc.righe.isEmpty()) {
            Messaggio(QStringLiteral("117"));
            return rifiutato(117, CampoCarico::Prodotto);
        }
        // Every description must still name a row: its code is what the
        // header stores.
        struct Voce { TabellaCodici tabella; const QString* testo; qint64* codice; const char* messaggio; CampoCarico campo; };
        // Each entry ties a description to its table, to the variable that receives its code and
        // to the refusal. The number is kept as text because it serves twice, as the message to
        // show and, converted, as the number in the outcome: "119" gives 119.
        const Voce voci[] = {
            {TabellaCodici::Documenti, &t.documento, &codici.documento, "119", CampoCarico::Documento},
            {TabellaCodici::Fornitori, &t.fornitore, &codici.fornitore, "120", CampoCarico::Fornitore},
            {TabellaCodici::Responsabili, &t.responsabile, &codici.responsabile, "123", CampoCarico::Responsabile},
            {TabellaCodici::Pagamenti, &t.pagamento, &codici.pagamento, "121", CampoCarico::Pagamento},
        };
        for (const Voce& v : voci) {
            // The party of the other kind is skipped and its code stays 0, so text left over in
            // that box cannot cause a refusal.
            if ((v.tabella == TabellaCodici::Fornitori && !t.carico)
                || (v.tabella == TabellaCodici::Responsabili && t.carico))
                continue;
            // A blank payment gives code 0 and passes. The type and the party cannot be blank at
            // this point, as CampiObbligatoriTestata has required them.
            const std::optional<qint64> c = LeggiDescrizione(v.tabella, v.testo->trimmed());
            if (!c) {
                Messaggio(QLatin1String(v.messaggio));
                return rifiutato(QByteArray(v.messaggio).toInt(), v.campo);
            }
            if (CodiceRifiutato(v.testo->trimmed(), *c))
                return rifiutato(1101, v.campo);
            *v.codice = *c;
        }
        for (int i = 0; i < doc.righe.size(); ++i) {
            const RigaMovimento& r = doc.righe[i];
            // A product can be deleted while the document is open, so its row is looked for again;
            // the key alone does not prove that it still exists.
            if (r.idProdotto == 0 || !EsisteRiga(m_db, QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Prodotto = ?"),
                                             {r.idProdotto})) {
                Messaggio(QStringLiteral("122"));
                return rifiutato(122, CampoCarico::Riga, i);
            }
            // NaN is not below 0, so it needs the finite test. A quantity of 0 is accepted; the
            // line is stored and moves no stock.
            if (!std::isfinite(r.quantita) || r.quantita < 0)
                return manca(360, CampoCarico::Riga, i);
        }
        // No figure is stored beyond the box that shows it, the total the
        // lines add up to included.
        if (EsitoCarico e = ControllaCifreDocumento(doc); !e)
            return e;
        if (nuovo && CampiUnivoci(t))
            return rifiutato(128, CampoCarico::Numero);
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
        return fallito();
    }

    const QString tipo = t.carico ? QStringLiteral("C") : QStringLiteral("S");
    const QVariant numero = t.numero.trimmed().isEmpty() ? QVariant() : QVariant(t.numero);
    const QVariant importo = opzionale(t.importo ? std::optional<double>(vb::Round(*t.importo, 2)) : std::nullopt);
    const QString anno = QString::number(dataDocumento.year()).rightJustified(4, QLatin1Char('0'));
    // Lines carry the supplier only on a receipt; those of an issue store 0.
    const qint64 fornitoreRighe = t.carico ? codici.fornitore : 0;

    // `rifiuto` and `id` are declared outside the transaction body because they are read after it
    // has ended. `doc` itself is not changed until the save is known to have succeeded.
    EsitoCarico rifiuto;
    qint64 id = nuovo ? 0 : doc.id;
    const bool salvato = InTransazione(m_ws, kRiproveDocumento, [&](TransazioneRiprovata& tr) {
        Movimentazione mov(m_db, m_ws, tr, rifiuto);
        if (nuovo) {
            // Numbered by the data layer, read whole; at the end of the
            // numbering nothing is added and the save is refused in words.
            id = tr.esegui([&] {
                // The party that does not belong to the kind is stored as 0. Importo is the
                // header's figure as given: the settling of the total at the end applies to stored
                // receipts only.
                return AggiungiRigaNumerata(
                    m_db, QStringLiteral("Carico"), QStringLiteral("Id_Carico"),
                    {{QStringLiteral("NrDocumento"), numero}, {QStringLiteral("DataCarico"), dataDocumento},
                     {QStringLiteral("Anno"), anno}, {QStringLiteral("Importo"), importo},
                     {QStringLiteral("CodDocumento"), codici.documento},
                     {QStringLiteral("CodFornitore"), t.carico ? codici.fornitore : 0},
                     {QStringLiteral("CodResponsabile"), t.carico ? 0 : codici.responsabile},
                     {QStringLiteral("CodPagamento"), codici.pagamento}, {QStringLiteral("Cs"), tipo}});
            });
        } else {
            // Another user may have deleted the document while it was shown. The UPDATE would then
            // match no row without raising an error, and new lines would be stored under a header
            // that does not exist.
            const bool presente = tr.esegui([&] {
                return EsisteRiga(m_db, QStringLiteral("SELECT Id_Carico FROM Carico WHERE Id_Carico = ?"), {id});
            });
            if (!presente) {
                Messaggio(TestoMessaggio(602));
                rifiuto = rifiutato(602, CampoCarico::Nessuno);
                throw Rifiuto();
            }
            tr.esegui([&] {
                // A receipt keeps the responsible stored, an issue the supplier.
                const char* parte = t.carico ? "CodFornitore" : "CodResponsabile";
                struct Colonna { const char* nome; QVariant valore; bool comeLetta; };
                // The flags below are set by position, from 0 for the number to 7 for the kind, so
                // a column inserted in the middle means renumbering them. A flag left false gets
                // its column written; true leaves the column out of the UPDATE.
                std::vector<Colonna> colonne = {
                    {"NrDocumento", numero, false}, {"DataCarico", dataDocumento, false}, {"Anno", anno, false},
                    {"Importo", importo, false}, {"CodDocumento", codici.documento, false},
                    {parte, t.carico ? codici.fornitore : codici.responsabile, false},
                    {"CodPagamento", codici.pagamento, false}, {"Cs", tipo, false}};
                // A box still showing what the stored header shows leaves its
                // column as stored: a payment box left empty over a Null (or
                // over a code without its row) is no code 0, a date of the
                // same day keeps its stored form and year.
                {
                    dao::Recordset rs = ApriTestata(m_db, id);
                    const auto mostra = [&rs](const char* colonna, const QString& testo) {
                        return ValoreCampo(rs.Fields(QLatin1String(colonna))).trimmed() == testo.trimmed();
                    };
                    if (!rs.Eof()) {
                        const bool stessoTipo = (ValoreCampo(rs.Fields(QStringLiteral("Cs"))).trimmed()
                                                     .compare(QLatin1String("S"), Qt::CaseInsensitive) != 0) == t.carico;
                        colonne[0].comeLetta = mostra("NrDocumento", t.numero);
                        // Date and year share one result, so Anno is rewritten together with the
                        // date and never on its own.
                        colonne[1].comeLetta = colonne[2].comeLetta =
                            DataDaCampo(rs.Fields(QStringLiteral("DataCarico")).Value()) == dataDocumento;
                        // the total to the cent it is shown and stored to
                        const std::optional<double> totale = numeroOpzionale(rs.Fields(QStringLiteral("Importo")).Value());
                        // a receipt's total follows its lines: settled
                        // once they are written
                        colonne[3].comeLetta = t.carico || (importo.isNull() ? !totale
                                                                : totale && vb::Round(*totale, 2) == importo.toDouble());
                        colonne[4].comeLetta = mostra("DescDocumento", t.documento);
                        // When the kind has changed, the party is written whatever the box shows:
                        // the column now concerned is the other one, and the earlier kind may have
                        // left anything in it.
                        colonne[5].comeLetta = stessoTipo && (t.carico ? mostra("DescFornitore", t.fornitore)
                                                                       : mostra("DescResponsabile", t.responsabile));
                        colonne[6].comeLetta = mostra("DescPagamento", t.pagamento);
                        colonne[7].comeLetta = stessoTipo;
                    }
                    rs.Close();
                }
                // Names and values are added side by side, so each marker meets its own value. The
                // document's key goes in last, for the marker of the WHERE clause.
                QStringList assegna;
                QVariantList valori;
                for (const Colonna& c : colonne)
                    if (!c.comeLetta) {
                        assegna << QLatin1String(c.nome) + QStringLiteral(" = ?");
                        valori << c.valore;
                    }
                // An UPDATE with nothing to set would not be valid SQL. The return leaves this
                // step alone; the lines are still processed afterwards.
                if (assegna.isEmpty())
                    return;
                m_db.Execute(QStringLiteral("UPDATE Carico SET %1 WHERE Id_Carico = ?").arg(assegna.join(QStringLiteral(", "))),
                             valori << id, dao::dbFailOnError);
            });
        }

        // What the cook changed of the lines' totals: a stored receipt's
        // total moves by that alone.
        bool righeCambiate = false;
        // The net change of the lines' totals, an absent one counting as 0. A line going from
        // 10.00 to 12.50, a new one of 4.00 and a removed one of 3.00 make 2.50 + 4.00 - 3.00 =
        // 3.50.
        double variazione = 0;
        for (int i = 0; i < doc.righe.size(); ++i) {
            const RigaMovimento& r = doc.righe[i];
            const double q = ArrotondaQuantita(r.quantita);
            // The order is that of the markers in the INSERT below, from M_CodFornitore to
            // M_CostoUnitario, and has to change together with it. M_Id_Rettifica and M_Qta_Usata
            // are written as 0 in the statement itself and take no value from the list.
            const QVariantList valori = {fornitoreRighe, dataDocumento, q, data(r.scadenza),
                                         importoRiga(r.costoTotale), importoRiga(r.costoUnitario)};
            if (r.idMovimento == 0) {
                righeCambiate = true;
                variazione += r.costoTotale.value_or(0);
                tr.esegui([&] {
                    // Every new lot starts unused: a lot without a used
                    // quantity would never be given out. Numbered as every
                    // new row is, never by the engine past the range.
                    const qint64 movimento = ChiaveNuovaRiga(m_db, QStringLiteral("Movimenti"), QStringLiteral("M_Id_Movimento"));
                    m_db.Execute(QStringLiteral("INSERT INTO Movimenti (M_Id_Movimento, M_Id_Prodotto, M_Id_Carico, M_Id_Rettifica,"
                                                " M_CodFornitore, M_DataAcquisto, M_Quantita, M_DataScadenza, M_CostoTotale,"
                                                " M_CostoUnitario, M_Qta_Usata, M_CarScar) VALUES (?,?,?,0,?,?,?,?,?,?,0,?)"),
                                 QVariantList{movimento, r.idProdotto, id} + valori + QVariantList{tipo}, dao::dbFailOnError);
                });
                // A new line has no earlier effect, so its whole quantity applies: a receipt adds
                // it, an issue must find it covered. The index goes along so that a refusal can
                // point to the line.
                if (t.carico)
                    mov.cambiaGiacenza(r.idProdotto, q, i);
                else
                    mov.scarica(r.idProdotto, q, i);
                continue;
            }

            // A stored line: what it did is read back from its row.
            const std::optional<RigaSalvata> prima = tr.esegui([&] { return leggiRigaSalvata(m_db, r.idMovimento, id); });
            if (!prima) {
                Messaggio(TestoMessaggio(602));
                rifiuto = rifiutato(602, CampoCarico::Riga, i);
                throw Rifiuto();
            }
            // With the same product and kind, only the difference moves. A receipt line of 10 with
            // 4 used, lowered to 7, leaves 3 unused and takes 3 off the stock; lowered to 3 it
            // would leave 3 - 4 = -1 and is refused, since issues have already given those goods
            // out.
            if (prima->prodotto == r.idProdotto && prima->carico == t.carico) {
                const double diff = ArrotondaQuantita(q - prima->quantita);
                if (t.carico) {
                    if (ArrotondaQuantita(q - prima->usata) < 0) {
                        Messaggio(QStringLiteral("124"));
                        rifiuto = rifiutato(124, CampoCarico::Riga, i);
                        throw Rifiuto();
                    }
                    mov.cambiaGiacenza(r.idProdotto, diff, i);
                } else if (diff > 0) {
                    // An issue raised from 5 to 8 needs cover for 3 only, because the stored 5
                    // have already left the stock. Asking for all 8 would refuse issues that the
                    // stock can cover.
                    mov.scarica(r.idProdotto, diff, i);
                } else if (diff < 0) {
                    mov.restituisci(r.idProdotto, -diff);
                }
            } else {
                // Another product (or kind): the old line comes back whole,
                // the new one applies whole. A lot already used by issues
                // cannot become another product's.
                if (prima->carico && prima->usata > 0) {
                    Messaggio(QStringLiteral("124"));
                    rifiuto = rifiutato(124, CampoCarico::Riga, i);
                    throw Rifiuto();
                }
                // The old effect is undone before the new one is applied. When a receipt becomes
                // an issue of the same product, the cover check must look at a stock that no
                // longer counts the receipt being replaced.
                mov.annullaRiga(prima->prodotto, prima->quantita, prima->carico);
                if (t.carico)
                    mov.cambiaGiacenza(r.idProdotto, q, i);
                else
                    mov.scarica(r.idProdotto, q, i);
            }
            // Only what differs from the row as the window read it is
            // written: a line handed back as loaded keeps every decimal and
            // every empty figure it holds.
            const bool stessoProdotto = prima->prodotto == r.idProdotto && prima->carico == t.carico;
            struct Colonna { const char* nome; QVariant valore; bool comeLetta; };
            // Comparing doubles for equality works here because both quantities went through the
            // same rounding and untouched costs come back as they were read. Two absent costs are
            // equal, so a Null stays Null, while an absent cost and a 0 differ and the 0 is
            // written.
            const Colonna colonne[] = {
                {"M_Id_Prodotto", r.idProdotto, prima->prodotto == r.idProdotto},
                {"M_CodFornitore", fornitoreRighe, prima->fornitore == fornitoreRighe},
                {"M_DataAcquisto", dataDocumento, prima->dataAcquisto == dataDocumento},
                {"M_Quantita", q, stessoProdotto && prima->quantita == q},
                {"M_DataScadenza", data(r.scadenza), prima->scadenza == r.scadenza},
                {"M_CostoTotale", importoRiga(r.costoTotale), prima->costoTotale == r.costoTotale},
                {"M_CostoUnitario", importoRiga(r.costoUnitario), prima->costoUnitario == r.costoUnitario},
                {"M_CarScar", tipo, prima->carico == t.carico},
            };
            // Filling an empty total with 0 counts as a change although it moves `variazione` by
            // nothing: the line now has a known total, which can let the receipt be summed in full
            // below.
            if (!(prima->costoTotale == r.costoTotale)) {
                righeCambiate = true;
                variazione += r.costoTotale.value_or(0) - prima->costoTotale.value_or(0);
            }
            QStringList assegna;
            QVariantList valoriCambiati;
            for (const Colonna& c : colonne)
                if (!c.comeLetta) {
                    assegna << QLatin1String(c.nome) + QStringLiteral(" = ?");
                    valoriCambiati << c.valore;
                }
            if (assegna.isEmpty())
                continue;
            tr.esegui([&] {
                m_db.Execute(QStringLiteral("UPDATE Movimenti SET %1 WHERE M_Id_Movimento = ?").arg(assegna.join(QStringLiteral(", "))),
                             valoriCambiati << r.idMovimento, dao::dbFailOnError);
            });
        }

        // The lines removed since the document was loaded: each is taken
        // back by what its row holds.
        if (!nuovo) {
            for (const qint64 idMovimento : doc.rimosse) {
                // Key 0 marks a line that was never stored, so there is no row to take back.
                if (idMovimento == 0)
                    continue;
                const std::optional<RigaSalvata> r = tr.esegui([&] { return leggiRigaSalvata(m_db, idMovimento, id); });
                if (!r)
                    continue;   // already gone
                // The quantity comes from the row and not from the window, where the line may have
                // been edited before it was removed; what the stock holds is the effect of the
                // stored figure.
                mov.annullaRiga(r->prodotto, r->quantita, r->carico);
                righeCambiate = true;
                variazione -= r->costoTotale.value_or(0);
                tr.esegui([&] {
                    m_db.Execute(QStringLiteral("DELETE FROM Movimenti WHERE M_Id_Movimento = ?"), {idMovimento},
                                 dao::dbFailOnError);
                });
            }
        }

        // A stored receipt's total: as stored while its lines' totals are
        // as they were; the lines' sum once they changed and every line has
        // its total; otherwise (a line without a total, whose cost nobody
        // knows) the stored total moved by what the cook changed, never a
        // sum that reads the unknown cost as 0.
        if (!nuovo && t.carico && righeCambiate) {
            // With totals of 10.00 and 5.50 and none missing, the receipt becomes 15.50. If one
            // line has no total, a stored 100.00 and a change of 2.50 give 102.50 instead. Removed
            // lines are no longer in doc.righe, so the sum leaves them out by itself.
            const bool completo = std::all_of(doc.righe.cbegin(), doc.righe.cend(),
                                              [](const RigaMovimento& r) { return r.costoTotale.has_value(); });
            tr.esegui([&] {
                QVariant totale;
                if (completo) {
                    double somma = 0;
                    for (const RigaMovimento& r : doc.righe)
                        somma += *r.costoTotale;
                    totale = vb::Round(somma, 2);
                } else {
                    dao::Recordset rs = ApriTestata(m_db, id);
                    // The figure is read inside the transaction, so the change is added to the
                    // total the header holds now and not to the one the window loaded.
                    const std::optional<double> stored = rs.Eof() ? std::nullopt
                                                                   : numeroOpzionale(rs.Fields(QStringLiteral("Importo")).Value());
                    rs.Close();
                    if (!stored)
                        return;   // unknown it was, unknown it stays
                    totale = vb::Round(*stored + variazione, 2);
                }
                m_db.Execute(QStringLiteral("UPDATE Carico SET Importo = ? WHERE Id_Carico = ?"), {totale, id},
                             dao::dbFailOnError);
            });
        }
    });

    // A transaction that did not go through can mean a refusal or an error. `rifiuto` is filled
    // only by a refusal, so if it was left untouched the outcome is a failure.
    if (!salvato)
        return rifiuto.tipo == EsitoCarico::Rifiutato ? rifiuto : fallito();
    // The document gets its key and forgets its removed lines, so a second save does not process
    // them again. Lines just added keep idMovimento 0 here; the document has to be loaded again
    // before another save, or they would be inserted once more.
    doc.id = id;
    doc.rimosse.clear();
    return {};
}

// ---------------------------------------------------------------- delete

EsitoCarico ArchivioCarico::Elimina(qint64 id)
{
    // Stock, lots and rows change in one transaction, so a refusal or an error halfway leaves the
    // document with its effects intact. As in a save, `rifiuto` carries the reason out of the
    // body.
    EsitoCarico rifiuto;
    const bool eliminato = InTransazione(m_ws, kRiproveDocumento, [&](TransazioneRiprovata& tr) {
        Movimentazione mov(m_db, m_ws, tr, rifiuto);
        const bool presente = tr.esegui([&] {
            return EsisteRiga(m_db, QStringLiteral("SELECT Id_Carico FROM Carico WHERE Id_Carico = ?"), {id});
        });
        // A document already deleted elsewhere is refused and not reported as deleted, so the user
        // learns that it was gone before.
        if (!presente) {
            Messaggio(TestoMessaggio(604));
            rifiuto = rifiutato(604, CampoCarico::Nessuno);
            throw Rifiuto();
        }
        // The lines are read whole and the recordset is closed before any stock moves, so none is
        // left open on Movimenti while the lots are worked on.
        const QList<RigaSalvata> righe = tr.esegui([&] {
            QList<RigaSalvata> elenco;
            dao::Recordset rs = m_db.OpenRecordset(
                QStringLiteral("SELECT M_Id_Prodotto, M_Quantita, M_CarScar FROM Movimenti WHERE M_Id_Carico = ?"
                               " ORDER BY M_Id_Movimento"),
                {id}, dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                RigaSalvata s;
                s.prodotto = NumeroChiave(rs.Fields(0).Value()).value_or(0);
                s.quantita = rs.Fields(1).isNull() ? 0.0 : ArrotondaQuantita(rs.Fields(1).Value().toDouble());
                s.carico = ValoreCampo(rs.Fields(2)).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) != 0;
                elenco << s;
                rs.MoveNext();
            }
            rs.Close();
            return elenco;
        });
        // The effects are taken back while the rows still exist. No line index is passed, so a
        // stock carried out of range refuses the deletion by naming the product alone.
        for (const RigaSalvata& r : righe)
            mov.annullaRiga(r.prodotto, r.quantita, r.carico);
        // The lines go before their header, so at no step is there a line whose document is
        // missing.
        tr.esegui([&] {
            m_db.Execute(QStringLiteral("DELETE FROM Movimenti WHERE M_Id_Carico = ?"), {id}, dao::dbFailOnError);
        });
        tr.esegui([&] {
            m_db.Execute(QStringLiteral("DELETE FROM Carico WHERE Id_Carico = ?"), {id}, dao::dbFailOnError);
        });
    });
    // The same reading as at the end of a save: a filled `rifiuto` is returned as it is, anything
    // else is a failure.
    if (!eliminato)
        return rifiuto.tipo == EsitoCarico::Rifiutato ? rifiuto : fallito();
    return {};
}
