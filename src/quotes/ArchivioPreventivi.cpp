/*
 * Moves quotes between rows of Preventivi and a card made of text fields, where position i in the
 * card is column i of kColonne. A quote is loaded together with the present state of its menu,
 * edited as text, then checked and written back field by field according to the column types found
 * in the database. Salva runs neither ControllaDati nor CampoNonNumerico itself, so the caller has
 * to run both first. Save and delete each do their work inside a transaction helper, and their
 * results reach the caller through variables captured by the lambdas.
 */
#include "quotes/ArchivioPreventivi.h"

#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"
#include "services/ChiaveRecord.h"
#include "services/CifraCaricata.h"
#include "services/Messaggi.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/RigaTabella.h"
#include "services/RegolaNumero.h"
#include "services/Riprova.h"
#include "services/ValoriRiga.h"

#include <QDateTime>

namespace quotes {

namespace {

// The order is a contract: ControllaDati, CampoNonNumerico and importo address these columns by
// bare position, and RegolaCampo in the cost code lists positions 2 to 8 again. Moving or
// inserting a column means changing all of them together.
const std::array<const char*, kCampi> kColonne = {
    "Descrizione",    "Intestazione",          "AliquotaIva",           "PercDoruVaze", "PercCostiFissi",
    "ImportoCostiFissi", "PercCostiVariabili", "ImportoCostiVariabili", "CostoCoperto", "DataPrev",
};

// Amounts are stored as the base currency shows them.
bool importo(int campo)
{
    // Positions of ImportoCostiFissi, ImportoCostiVariabili and CostoCoperto; the other numeric
    // columns are percentages and are stored without the currency mask.
    return campo == 5 || campo == 7 || campo == 8;
}

constexpr int kRiprove = 10;

} // namespace

// Carica puts this in front of the caption and DescrizioneMenuDaPannello takes it off again, so
// both must use this one constant.
const QString kMenuEliminato = QStringLiteral(" (MENU' ELIMINATO) ");

const std::array<const char*, kCampi>& ColonnePreventivo()
{
    return kColonne;
}

QString DescrizioneMenuDaPannello(const QString& pannello)
{
    QString d = pannello.trimmed();
    // The caption has just lost its outer spaces, so the marker must lose its own too or
    // startsWith would miss it. Each pass shortens the text, so the loop ends: a caption with the
    // marker twice before "Pranzo" comes out as "Pranzo" after two passes.
    const QString marcatore = kMenuEliminato.trimmed();
    while (d.startsWith(marcatore))
        d = d.mid(marcatore.size()).trimmed();
    return d;
}

QString ArchivioPreventivi::ChiaveTipoMenu(const QString& codice)
{
    const QString c = codice.trimmed();
    bool ok = false;
    const qint64 n = c.toLongLong(&ok);
    // Six digits is a minimum width, so a longer number is not cut. A code that does not read as
    // an integer is kept as trimmed text, and an empty one gives just "M".
    return QStringLiteral("M") + (ok ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : c);
}

QList<NodoPreventivo> ArchivioPreventivi::CaricaNodi() const
{
    QList<NodoPreventivo> nodi;
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Preventivi.Id_Preventivo, Descrizione FROM Preventivi ORDER BY Descrizione "),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString id = ValoreCampo(rs.Fields(0));
        nodi.append({ChiaveNodo(id), ValoreCampo(rs.Fields(1)), id});
    }
    rs.Close();
    return nodi;
}

std::optional<PreventivoCaricato> ArchivioPreventivi::Carica(const QString& id) const
{
    PreventivoCaricato p;
    {
        dao::Recordset rs = ApriSuIndice(QStringLiteral("Preventivi"), QStringLiteral("Id_Preventivo"));
        if (!PosizionaSuId(rs, id)) {
            rs.Close();
            return std::nullopt;
        }
        for (int i = 0; i < kCampi; ++i) {
            const dao::Field f = rs.Fields(QString::fromLatin1(kColonne[i]));
            // A Null date takes the other branch, so Format is given real dates only.
            if (f.Type() == dao::DataType::Date && !f.isNull())
                p.scheda.campi[i] = vb::Format(f.Value(), QStringLiteral("DD/MM/YYYY"));
            else
                p.scheda.campi[i] = ValoreCampo(f);
        }
        const QVariant accettato = rs.Fields(QStringLiteral("Accettazione")).Value();
        // Any nonzero value counts as accepted, which covers the -1 Jet uses for True; Null counts
        // as not accepted.
        p.scheda.accettato = !accettato.isNull() && accettato.toInt() != 0;
        p.scheda.idMenu = ValoreCampo(rs.Fields(QStringLiteral("Id_Menu")));
        p.scheda.pannelloMenu = QLatin1Char(' ') + ValoreCampo(rs.Fields(QStringLiteral("DescrizioneMenu")));
        rs.Close();
    }
    // A menu another tool numbered beyond the archive's numbering can be
    // neither read through the quote nor stored back with it: the quote is
    // named by that number, not opened.
    if (ChiaveFuoriNumerazione(p.scheda.idMenu))
        throw ChiaveRifiutata(TestoMessaggio(1100), p.scheda.idMenu);
    dao::Recordset menu = ApriSuIndice(QStringLiteral("Menu"), QStringLiteral("Id_Menu"));
    if (PosizionaSuId(menu, p.scheda.idMenu)) {
        p.menuTrovato = true;
        // The present name replaces the stored one in the card, so saving this card also refreshes
        // DescrizioneMenu after a menu has been renamed.
        p.scheda.pannelloMenu = QLatin1Char(' ') + ValoreCampo(menu.Fields(QStringLiteral("Descrizione")));
        p.chiaveTipoMenu = ChiaveTipoMenu(ValoreCampo(menu.Fields(QStringLiteral("Id_TipoMenu"))));
        p.coperti = ValoreCampo(menu.Fields(QStringLiteral("Coperti")));
    } else {
        p.scheda.pannelloMenu = kMenuEliminato + p.scheda.pannelloMenu;
    }
    menu.Close();
    return p;
}

std::array<int, kCampi> ArchivioPreventivi::LunghezzeCampi() const
{
    // Starts at 0 throughout, so a column absent from the table, or of a type not tested below,
    // keeps 0.
    std::array<int, kCampi> n{};
    const dao::TableDef def = G().DB.TableDefs(QStringLiteral("Preventivi"));
    for (int i = 0; i < kCampi; ++i) {
        const dao::FieldDef* f = def.field(QString::fromLatin1(kColonne[i]));
        if (!f)
            continue;
        if (dao::IsNumericType(f->type))
            n[i] = LunghezzaCifraCasella;
        else if (f->type == dao::DataType::Date)
            n[i] = 10;
        else if (f->type == dao::DataType::Text)
            n[i] = f->size;
    }
    return n;
}

// On false the text is left as typed. The slashes are dropped rather than used as separators, so
// day and month are read by position and need two digits each.
bool ArchivioPreventivi::ControllaDataPreventivo(QString& testo)
{
    const QString d = SostituisciCarattere(testo.trimmed(), QLatin1Char('/'), QString());
    if (d.isEmpty()) {
        testo.clear();
        return true;
    }
    if (d.size() != 6 && d.size() != 8)
        return false;
    for (QChar c : d)
        if (!c.isDigit())
            return false;
    const int giorno = d.left(2).toInt(), mese = d.mid(2, 2).toInt();
    int anno = d.mid(4).toInt();
    // "150329" becomes 15/03/2029, while "150330" becomes 15/03/1930.
    if (d.size() == 6)
        anno += anno < 30 ? 2000 : 1900;     // the two-digit-year window
    const QDate data(anno, mese, giorno);
    if (!data.isValid())
        return false;
    testo = data.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

// The date is rewritten only after every other check has passed, so a card that fails comes back
// unchanged.
ArchivioPreventivi::Verifica ArchivioPreventivi::ControllaDati(SchedaPreventivo& s)
{
    if (s.pannelloMenu.trimmed().isEmpty())
        return {QStringLiteral("136"), -1};
    // Costs given both as a share and as an amount: two figures. A box
    // holding no figure (a lone comma) is no second way of giving them: its
    // own refusal names it.
    auto entrambi = [&](int a, int b) {
        for (int i : {a, b})
            if (s.campi[i].trimmed().isEmpty() || NumeroMalformato(s.campi[i]))
                return false;
        return true;
    };
    // Positions 4 and 5 are the share and the amount of the fixed costs, 6 and 7 those of the
    // variable ones. With "5" in 4 and "100" in 5 the answer is message 35 with the focus on 4.
    if (entrambi(4, 5))
        return {QStringLiteral("35"), 4};
    if (entrambi(6, 7))
        return {QStringLiteral("35"), 6};
    QString data = s.campi[9];
    if (!ControllaDataPreventivo(data))
        return {QStringLiteral("16"), 9};
    s.campi[9] = data;
    return {};
}

int ArchivioPreventivi::CampoNonNumerico(const SchedaPreventivo& s)
{
    for (int i = 2; i <= 8; ++i) {
        const QString testo = s.campi[i].trimmed();
        if (testo.isEmpty())
            continue;
        // Must mirror what Salva writes: an amount is tested after the mask, a percentage as
        // typed. If the two differ, a text can pass here and still fail in the save.
        const QString scritto = importo(i) ? FormattaNumero(testo, G().MascheraBase) : testo;
        if (!dao::parseRegionalNumber(scritto))
            return i;
    }
    return -1;
}

ArchivioPreventivi::Risultato ArchivioPreventivi::Salva(const SchedaPreventivo& s, const QString& idModifica,
                                                        bool copia)
{
    Risultato r;
    // A copy is a new row even when idModifica names the quote it was made from; that quote is not
    // touched.
    const bool nuovo = copia || idModifica.trimmed().isEmpty();
    const QString descrizione = copia ? NomeCopia(QStringLiteral("V"), s.campi[0]) : s.campi[0];
    const dao::TableDef def = G().DB.TableDefs(QStringLiteral("Preventivi"));

    InTransazioneSenzaBox(G().WS, kRiprove, [&](TransazioneRiprovata& t) {
        t.esegui([&] {
            // Opened inside the block, so that a repeated run starts again from a freshly read
            // row.
            dao::Recordset rs = ApriSuIndice(QStringLiteral("Preventivi"), QStringLiteral("Id_Preventivo"));
            const std::optional<QString> id = PreparaRiga(rs, nuovo, idModifica, QStringLiteral("Id_Preventivo"));
            if (!id) {
                r.esito = Esito::RecordAssente;
                // Leaves only the inner lambda: no field is written, r.id stays empty and
                // r.descrizione is still filled in below. Callers must look at esito first.
                return;
            }
            r.id = *id;
            MemorizzaRiga(rs, [&] {
                // Taken before any field is set, as the later comparison decides whether Data
                // moves.
                const QVariantList letti = ValoriRiga(rs);
                for (int i = 0; i < kCampi; ++i) {
                    const QString colonna = QString::fromLatin1(kColonne[i]);
                    const dao::FieldDef* f = def.field(colonna);
                    if (!f)
                        continue;
                    const QString testo = i == 0 ? descrizione : s.campi[i];
                    const bool vuoto = testo.trimmed().isEmpty();
                    if (f->type == dao::DataType::Text || f->type == dao::DataType::Memo) {
                        rs.Fields(colonna).setValue(testo);
                    } else if (dao::IsNumericType(f->type)) {
                        // a figure still shown as stored (every decimal, or
                        // to the base currency's) stays as it is
                        const QVariant letto = rs.Fields(colonna).Value();
                        const QString stored = letto.isNull() ? QString() : ValoreCampo(rs.Fields(colonna));
                        // With a two-decimal mask, a stored 12.3456 is shown as 12.35; writing
                        // that text back would lose decimals nobody edited. A new or copied row
                        // has no earlier figure to keep, so its fields are always written.
                        if (!nuovo && (CifraComeCaricata(testo, stored)
                                       || (importo(i) && !letto.isNull()
                                           && CifraComeCaricata(testo, FormattaNumero(letto, G().MascheraBase)))))
                            continue;
                        if (vuoto)
                            rs.Fields(colonna).setValue(QVariant());
                        else if (importo(i))
                            rs.Fields(colonna).setValue(FormattaNumero(testo.trimmed(), G().MascheraBase));
                        else
                            rs.Fields(colonna).setValue(testo.trimmed());
                    } else if (f->type == dao::DataType::Date) {
                        // The text is passed on as it stands, so it should already have been
                        // through ControllaDati.
                        rs.Fields(colonna).setValue(vuoto ? QVariant() : QVariant(testo.trimmed()));
                    }
                }
                rs.Fields(QStringLiteral("Accettazione")).setValue(s.accettato);
                const QString menu = s.idMenu.trimmed();
                rs.Fields(QStringLiteral("Id_Menu")).setValue(menu.isEmpty() ? QVariant() : QVariant(menu));
                rs.Fields(QStringLiteral("DescrizioneMenu")).setValue(DescrizioneMenuDaPannello(s.pannelloMenu));
                // a quote the save leaves as it was keeps its date
                if (ValoriRiga(rs) != letti)
                    rs.Fields(QStringLiteral("Data")).setValue(QDateTime::currentDateTime());
            });
        });
    });
    r.descrizione = descrizione;
    return r;
}

bool ArchivioPreventivi::Elimina(const QString& id)
{
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok);
    // An id that is not an integer cannot match a row, so it is answered before a transaction is
    // opened.
    if (!ok)
        return false;
    bool trovato = false;
    InTransazioneSenzaBox(G().WS, kRiprove, [&](TransazioneRiprovata& t) {
        t.esegui([&] {
            G().DB.Execute(QStringLiteral("DELETE FROM Preventivi WHERE Id_Preventivo = ?"), QVariantList{n},
                           dao::dbFailOnError);
            // Read straight after the DELETE, since the count belongs to the last statement
            // executed.
            trovato = G().DB.RecordsAffected() > 0;
        });
    });
    return trovato;
}

} // namespace quotes
