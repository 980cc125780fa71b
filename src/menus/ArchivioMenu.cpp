/*
 * Reads a stored menu into plain records, checks what its card holds and writes it back. LeggiMenu
 * loads the header, the groups and the lines from three tables; SaveMenu stores the same three in
 * one transaction, header first because groups and lines carry its key, and Delete empties them
 * together. Values are kept as read beside the ones worked out, and the save compares the two so
 * that a figure nobody changed goes back as it was stored. The other functions fill the tree and
 * the choice lists and build the keys of the tree's nodes.
 */
#include "menus/ArchivioMenu.h"
#include "services/Lingua.h"

#include "costing/FigureArchivio.h"
#include "costing/NomiColonne.h"
#include "menus/RigheCarta.h"
#include "services/CifraCaricata.h"
#include "services/FiguraCalcolata.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/TestiRicerca.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/RigheInSede.h"
#include "services/ValoriRiga.h"
#include "services/Riprova.h"

#include <QDateTime>
#include <QSet>

#include <limits>

namespace menus {

// The position in this array is the box's index in caselle, for reading and for saving alike.
// Descrizione must stay first: SaveMenu takes box 0 as the menu's name and writes a copy's new
// name there.
const std::array<const char*, kCaselle> kColonneCaselle = {"Descrizione", "Coperti", "Note", "Intestazione",
                                                           "PieDiPagina"};

namespace {

// An id typed or kept as text, as the number the key columns hold; nothing
// for a text that is no whole number (it names no menu).
std::optional<qint64> IdMenu(const QString& id)
{
    // Blanks around the number are accepted, so " 12 " gives 12, while "12a" and an empty text
    // give nothing.
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A key value for a bound parameter: the number when the text is one.
QVariant ValoreChiave(const QString& id)
{
    // A text that is no whole number is bound as it stands instead of failing here. Leading zeros
    // go with the conversion: "007" is bound as 7.
    const std::optional<qint64> n = IdMenu(id);
    return n ? QVariant(*n) : QVariant(id);
}

// Cuts a text to the size of its column, so that the save can tell the user what was shortened. A
// column that is not found, or has no positive size, sets no limit and the text comes back whole.
QString Tagliato(const QString& testo, const dao::FieldDef* campo)
{
    if (!campo || campo->size <= 0)
        return testo;
    return TagliaCaratteri(testo, campo->size);
}

} // namespace

// ---------------------------------------------------------------- the tree

QList<VoceAlbero> LeggiAlbero(const QString& tipo, dao::Database db)
{
    // The order by type keeps the menus of one type next to each other, sorted by name within it.
    // The inner join drops the menus whose type has no row, which is why a second query follows.
    QString sql = QStringLiteral(
        "SELECT Menu.Id_Menu, Menu.Descrizione, Menu.Id_TipoMenu, T_TipoMenu.Descrizione "
        "FROM Menu INNER JOIN T_TipoMenu ON Menu.Id_TipoMenu = T_TipoMenu.Id_TipoMenu ");
    QVariantList parametri;
    if (!tipo.isEmpty()) {
        sql += QStringLiteral("WHERE T_TipoMenu.Id_TipoMenu = ? ");
        parametri << tipo;
    }
    sql += QStringLiteral("ORDER BY Menu.Id_TipoMenu, Menu.Descrizione");
    QList<VoceAlbero> voci;
    dao::Recordset rs = db.OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        voci.append({ValoreCampo(rs.Fields(0)), ValoreCampo(rs.Fields(1)), ValoreCampo(rs.Fields(2)),
                     ValoreCampo(rs.Fields(3))});
    rs.Close();
    // With a type asked for, the menus without one cannot belong to the list, so the second query
    // is left out.
    if (!tipo.isEmpty())
        return voci;
    // Menus without a type, or with one the type table lacks (older data),
    // close the list with no type: the tree still reaches them.
    dao::Recordset senza = db.OpenRecordset(
        QStringLiteral("SELECT Id_Menu, Descrizione FROM Menu WHERE Id_TipoMenu IS NULL OR Id_TipoMenu NOT IN "
                       "(SELECT Id_TipoMenu FROM T_TipoMenu WHERE Id_TipoMenu IS NOT NULL) ORDER BY Descrizione"),
        QVariantList{}, dao::dbOpenSnapshot);
    // The two empty strings stand for the type's code and name, and ChiaveTipo turns an empty code
    // into the key of the untyped branch. The subquery skips Null codes because NOT IN against a
    // list with a Null is never true in SQL, and menus with an unknown type would be lost.
    for (; !senza.Eof(); senza.MoveNext())
        voci.append({ValoreCampo(senza.Fields(0)), ValoreCampo(senza.Fields(1)), QString(), QString()});
    senza.Close();
    return voci;
}

// Type and menu keys both begin with M. The padding to six digits tells them apart: type 010
// becomes M000010, while ChiaveMenu makes M10 of menu 10.
QString ChiaveTipo(const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return ChiaveSenzaTipo;
    return QStringLiteral("M") + vb::Format(codice, QStringLiteral("000000"));
}

QString TestoSenzaTipo()
{
    return TestoLingua(QStringLiteral("Menu.SenzaTipo.C"), QStringLiteral("(non classificati)"));
}

QString ChiaveMenu(const QString& id)
{
    // Every blank is removed, not just those at the ends, so " 12" and "12" name the same node.
    return QStringLiteral("M") + QString(id).remove(QLatin1Char(' '));
}

// ---------------------------------------------------------------- lookups

namespace {

// Makes one entry per row, in the order the query gives. The columns are fetched by name, so the
// callers can select the whole table whatever the order of its columns.
QStringList Elementi(dao::Database& db, const QString& sql, const QString& testo, const QString& codice)
{
    QStringList e;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        e << ElementoCodificato(ValoreCampo(rs.Fields(testo)), ValoreCampo(rs.Fields(codice)));
    rs.Close();
    return e;
}

} // namespace

QStringList ElementiFiltroTipi(dao::Database db)
{
    // The star entry comes first and stands for all types. LeggiAlbero expects an empty text for
    // that, so the star has to be turned into one before it is passed there as a type.
    return QStringList{ElementoCodificato(TestoLingua(QStringLiteral("Menu.Tutti.C"), QStringLiteral("Tutti")), QStringLiteral("*"))}
        + Elementi(db, QStringLiteral("SELECT * FROM T_TipoMenu ORDER BY Id_TipoMenu"), QStringLiteral("Descrizione"),
                   QStringLiteral("Id_TipoMenu"));
}

QStringList ElementiTipiMenu(dao::Database db)
{
    // Sorted by name for choosing a menu's type, where the filter above goes by code; there is no
    // entry for all types here.
    return Elementi(db, QStringLiteral("SELECT * FROM T_TipoMenu ORDER BY Descrizione"), QStringLiteral("Descrizione"),
                    QStringLiteral("Id_TipoMenu"));
}

QStringList ElementiPortate(dao::Database db)
{
    // The courses that also bring the products of a type.
    static const QHash<QString, QString> prodottiPortata = {
        {QStringLiteral("140"), QStringLiteral("P060")}, {QStringLiteral("150"), QStringLiteral("P110")},
        {QStringLiteral("160"), QStringLiteral("P100")}, {QStringLiteral("180"), QStringLiteral("P010")}};
    // A product type gets an entry of its own when it is in this list and its row also has VisMenu
    // set; either condition alone is not enough.
    static const QStringList tipiProdotto = {QStringLiteral("080"), QStringLiteral("120"), QStringLiteral("130"),
                                             QStringLiteral("140")};
    QStringList e;
    // The code is compared as text, so the limit follows the order of characters and not that of
    // numbers.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT T_Portate.Descrizione, T_Portate.Id_Portata FROM T_Portate "
                       "WHERE T_Portate.Id_Portata < '200'"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The entry ends in R and the course code, followed directly by the product code where the
        // table above has one. Course 140 ends in R140P060; a course without products gets an
        // empty text there and ends in its R code.
        const QString codice = ValoreCampo(rs.Fields(1));
        e << ElementoCodificato(ValoreCampo(rs.Fields(0)), QStringLiteral("R") + codice)
                + prodottiPortata.value(codice);
    }
    rs.Close();
    rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T_TipoProdotto WHERE VisMenu = True"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        // The name is padded or cut to exactly 104 characters, so the code starts at the same
        // place whatever the name's length: type 120 gives 104 characters and then P120.
        const QString codice = ValoreCampo(rs.Fields(QStringLiteral("Id_Tipo")));
        if (tipiProdotto.contains(codice))
            e << (ValoreCampo(rs.Fields(QStringLiteral("Descrizione"))) + QString(104, QLatin1Char(' '))).left(104)
                    + QStringLiteral("P") + codice;
    }
    rs.Close();
    return e;
}

// Looks the title up in capitals, so "Primi" gives 3. Blanks are not trimmed, and a title outside
// the table, a translated one included, gives -1. Some titles share a number, so the result does
// not identify the course.
int PosizionePortata(const QString& titolo)
{
    static const QHash<QString, int> posizioni = {
        {QStringLiteral("APERITIVI"), 0},       {QStringLiteral("ANTIPASTI"), 1},
        {QStringLiteral("PRIMI"), 3},           {QStringLiteral("PIATTI DI MEZZO"), 5},
        {QStringLiteral("SECONDI PESCE"), 6},   {QStringLiteral("SECONDI CARNE"), 7},
        {QStringLiteral("CONTORNI"), 9},        {QStringLiteral("FORMAGGI"), 13},
        {QStringLiteral("PANE"), 17},           {QStringLiteral("FRUTTA"), 19},
        {QStringLiteral("DESSERT"), 15},        {QStringLiteral("VINI"), 21},
        {QStringLiteral("BEVANDE"), 20},        {QString::fromUtf8("CAFFÈ"), 20},
        {QStringLiteral("LIQUORI"), 21}};
    return posizioni.value(titolo.toUpper(), -1);
}

QList<Gruppo> LeggiGruppiPredefiniti(dao::Database db)
{
    QList<Gruppo> g;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T_Gruppi ORDER BY Id_Gruppo;"),
                                         dao::dbOpenSnapshot);
    // The G is put before the code here because the table holds the bare code. LeggiMenu adds no
    // letter to the groups it reads, since SaveMenu stores the card's group keys as they stand.
    for (; !rs.Eof(); rs.MoveNext())
        g.append({QStringLiteral("G") + ValoreCampo(rs.Fields(QStringLiteral("Id_Gruppo"))),
                  ValoreCampo(rs.Fields(QStringLiteral("Descrizione")))});
    rs.Close();
    return g;
}

// ---------------------------------------------------------------- loading

std::optional<MenuLetto> LeggiMenu(const QString& id, dao::Database db)
{
    // An id that is no number ends like a menu that is not found, without a query.
    const std::optional<qint64> numero = IdMenu(id);
    if (!numero)
        return std::nullopt;
    MenuLetto m;
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Menu WHERE Id_Menu = ?"),
                                             QVariantList{*numero}, dao::dbOpenSnapshot);
        if (rs.Eof())
            return std::nullopt;
        m.id = ValoreCampo(rs.Fields(QStringLiteral("Id_Menu")));
        for (int i = 0; i < kCaselle; ++i)
            m.caselle[i] = ValoreCampo(rs.Fields(QLatin1String(kColonneCaselle[i])));
        m.tipo = ValoreCampo(rs.Fields(QStringLiteral("Id_TipoMenu")));
        m.grammatura = ValoreCampo(rs.Fields(QStringLiteral("GrammaturaUsata")));
        m.doruVaze = ValoreCampo(rs.Fields(QStringLiteral("DoruVaze")));
        m.iva = ValoreCampo(rs.Fields(QStringLiteral("AliquotaIVA")));
        m.prezzoVCop = ValoreCampo(rs.Fields(QStringLiteral("PrezzoVCop")));
        m.prezzoVMenu = ValoreCampo(rs.Fields(QStringLiteral("PrezzoVMenu")));
        m.costoCoperto = ValoreCampo(rs.Fields(QStringLiteral("CostoCoperto")));
        m.costoMenu = ValoreCampo(rs.Fields(QStringLiteral("CostoMenu")));
        rs.Close();
    }
    // Collects the group keys kept for this menu. The lines below are tested against it, so the
    // groups have to be read before them.
    QSet<QString> gruppi;
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Id_Gruppo, Titolo, Posizione FROM Menu_Gruppi WHERE Id_Menu = ? ORDER BY Posizione"),
            QVariantList{*numero}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString chiave = ValoreCampo(rs.Fields(0));
            // A group stored twice shows once: its lines go under the first.
            if (chiave.isEmpty() || gruppi.contains(chiave))
                continue;
            gruppi.insert(chiave);
            m.gruppi.append({chiave, ValoreCampo(rs.Fields(1))});
            // The position is kept as the raw value and not as text, so that the save can tell a
            // Null from a number when it checks the order.
            m.posizioniGruppi.insert(chiave, rs.Fields(2).Value());
        }
        rs.Close();
    }
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Id_Gruppo, Id_Ricetta, Descrizione, Tipo, Porzioni_Coperti, GrammaturaUsata, "
                           "Perc, Importo, Posizione FROM Menu_Ricette WHERE Id_Menu = ? ORDER BY Posizione"),
            QVariantList{*numero}, dao::dbOpenSnapshot);
        // Keys of the lines accepted so far. The save holds the columns in a hash by line key,
        // where a second line with the same key would replace the first.
        QSet<QString> chiavi;
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaLetta r;
            r.idGruppo = ValoreCampo(rs.Fields(0));
            r.id = ValoreCampo(rs.Fields(1));
            r.descrizione = ValoreCampo(rs.Fields(2));
            r.tipo = ValoreCampo(rs.Fields(3));
            r.porzioniCoperti = ValoreCampo(rs.Fields(4));
            r.grammatura = ValoreCampo(rs.Fields(5));
            r.perc = ValoreCampo(rs.Fields(6));
            r.importo = ValoreCampo(rs.Fields(7));
            // All the columns of the query are also kept untouched by name. They are what the save
            // writes back for a column the card left alone.
            for (int i = 0; i < rs.FieldCount(); ++i)
                r.colonne.insert(rs.Fields(i).Name(), rs.Fields(i).Value());
            // A line is set aside when its key has already been accepted or its group is not among
            // those read. A key counts as taken once its line is accepted, so a line in an unknown
            // group does not shut out a later one with the same key in a good group.
            if (chiavi.contains(r.chiave()) || !gruppi.contains(r.idGruppo)) {
                m.escluse.append(r);
                continue;
            }
            chiavi.insert(r.chiave());
            m.righe.append(r);
        }
        rs.Close();
    }
    return m;
}

// Builds the notice in one text: the opening message, one row for each line as "- name (kind id)",
// and the closing message. Any type other than P is worded as the kind of message 702.
QString TestoRigheEscluse(const QList<RigaLetta>& escluse)
{
    QString testo = TestoMessaggio(700);
    for (const RigaLetta& r : escluse) {
        const QString tipo = r.tipo == QLatin1String("P") ? TestoMessaggio(703) : TestoMessaggio(702);
        testo += QStringLiteral("\n- ") + r.descrizione + QStringLiteral(" (") + tipo + QLatin1Char(' ') + r.id
            + QLatin1Char(')');
    }
    return testo + QLatin1Char('\n') + TestoMessaggio(701);
}

// ---------------------------------------------------------------- required fields

CampoMancante ControllaDati(const QString& descrizione, bool tipoScelto, const QString& tipo,
                            const QString& coperti, int grammatura)
{
    // The tests run in the order of the card and the first one that fails is returned, so the user
    // is told of one field at a time.
    if (descrizione.trimmed().isEmpty())
        return CampoMancante::Descrizione;
    if (!tipoScelto)
        return CampoMancante::Tipo;
    // An à la carte menu may go without covers. Val reads the leading number, so "12 x" passes
    // here as 12 and goes on to the rule below, where a text that yields no number counts as 1 so
    // that it is still put to the rule and not taken for no covers.
    if (tipo.trimmed() != kTipoAllaCarta && (coperti.trimmed().isEmpty() || vb::Val(coperti) == 0))
        return CampoMancante::Coperti;
    if (grammatura != 1 && grammatura != 2)
        return CampoMancante::Grammatura;
    // no covers (an à la carte menu) are no figure beyond the box
    if (!coperti.trimmed().isEmpty() && NumeroDigitato(coperti).value_or(1) != 0 && !CopertiAccettati(coperti))
        return CampoMancante::CopertiOltre;
    return CampoMancante::Nessuno;
}

std::optional<qint32> CopertiAccettati(const QString& testo)
{
    // The rule is applied before the conversion because the cast further down needs a value that
    // fits 32 bits; the rule's limits must therefore stay within that range.
    if (StatoTesto(testo, RegolaCoperti()) != StatoNumero::Valida)
        return std::nullopt;
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v)
        return std::nullopt;
    return qint32(*v);
}

QString EtichettaCampo(CampoMancante campo)
{
    // The names are message texts, so the user reads them in the language
    // chosen.
    switch (campo) {
    case CampoMancante::Descrizione: return TestoMessaggio(706);
    case CampoMancante::Tipo: return TestoMessaggio(707);
    case CampoMancante::Coperti: return TestoMessaggio(708);
    case CampoMancante::Grammatura: return TestoMessaggio(709);
    // These two name no box, so the result is empty and the caller has to word them itself.
    // Without a default branch, the compiler can warn when a new value is added to the
    // enumeration.
    case CampoMancante::CopertiOltre: case CampoMancante::Nessuno: break;
    }
    return QString();
}

// ---------------------------------------------------------------- saving

RegolaNumero RegolaCoperti()
{
    return figure::RegolaColonna(u"Menu", u"Coperti");   // the same covers as the menu wizard's
}

double ArrotondaMoneta(double valore)
{
    // Rounds by writing the number with the currency's mask and reading it back, so the decimals
    // kept are those of the mask: with two, 3.14159 becomes 3.14. Two amounts are the same money
    // when both come out equal here.
    return vb::CDbl(FormattaNumero(valore, G().MascheraBase));
}

QHash<QString, QVariantMap> ColonneRighe(const SchedaMenu& s, dao::Database db,
                                         QList<QPair<QString, QString>>* testiTagliati)
{
    // In an à la carte menu the lines take their covers from CopertiSpesa and the weight choice
    // from the menu; in the others each line has its own portions and weight choice.
    const bool allaCarta = s.tipoScelto && s.tipo.trimmed() == kTipoAllaCarta;
    const QString grammaturaMenu = s.grammatura == 1 || s.grammatura == 2 ? QString::number(s.grammatura)
                                                                           : QString();
    const dao::TableDef defRighe = db.TableDefs(QStringLiteral("Menu_Ricette"));
    const dao::FieldDef* campoDescrizione = defRighe.field(QStringLiteral("Descrizione"));
    // Keyed by line, so the order of the nodes is lost here; RigheDaScrivere walks the nodes again
    // to restore it.
    QHash<QString, QVariantMap> righe;
    for (const NodoComposizione& n : s.nodi) {
        // The nodes hold groups and lines together, and the tag R marks the lines.
        if (n.tag != QLatin1String("R"))
            continue;
        const QString chiave = n.chiave;
        // A card with no set of records at all is treated like a missing record: the first line
        // node stops the save.
        const RigaMenu* r = s.righe ? s.righe->Riga(chiave) : nullptr;
        // Every line node has its record; one without would store no
        // figures, so the save stops rather than write an empty line.
        if (!r)
            throw dao::DaoError(dao::err::ConversionError,
                                QStringLiteral("The line %1 has no figures.").arg(n.testo));
        const QString testo = Tagliato(n.testo, campoDescrizione);
        // The pair holds the node's key and the shortened text, so that the caller can show what
        // was really stored. The list is optional.
        if (testo != n.testo && testiTagliati)
            testiTagliati->append({n.chiave, testo});
        // A line is stored with at least one portion when its count is 0, whichever of the two
        // counts it comes from.
        qint32 porzioni = allaCarta ? r->CopertiSpesa : r->Porzioni;
        if (porzioni == 0)
            porzioni = 1;
        const QString grammatura = allaCarta ? grammaturaMenu : QString::number(r->Grammatura);
        righe.insert(chiave, {{QStringLiteral("Id_Gruppo"), n.chiavePadre},
                          {QStringLiteral("Id_Ricetta"), ValoreChiave(IdChiaveRiga(chiave))},
                          {QStringLiteral("Descrizione"), testo},
                          {QStringLiteral("Porzioni_Coperti"), porzioni},
                          {QStringLiteral("GrammaturaUsata"), grammatura},
                          {QStringLiteral("Posizione"), n.indice},
                          {QStringLiteral("Tipo"), r->Tipo},
                          {QStringLiteral("Perc"), r->Perc},
                          {QStringLiteral("Importo"), r->Finale}});
    }
    return righe;
}

namespace {

// The lines in the composition's order, each column the card would still
// write as it did when the lines were read written back as read. The
// positions read stand only while they still give every group's lines in
// the order the tree shows (the lines are read back by position into their
// groups); otherwise every line takes its node's place.
QList<QPair<QString, QVariantMap>> RigheDaScrivere(const SchedaMenu& s, const QHash<QString, QVariantMap>& calcolate)
{
    const QString posizione = QStringLiteral("Posizione");
    QList<QPair<QString, QVariantMap>> righe;
    for (const NodoComposizione& n : s.nodi) {
        if (n.tag != QLatin1String("R"))
            continue;
        const QString chiave = n.chiave;
        // Three views of a line meet here: the columns as worked out now, as read from the table,
        // and as the card worked them out at loading. When the first and the last agree, nothing
        // was changed and the value read is written. With 12.3456 stored and 12.35 worked out at
        // loading, an Importo still at 12.35 goes back as 12.3456, while 13 is written as 13.
        QVariantMap colonne = calcolate.value(chiave);
        const QVariantMap lette = s.righeLette.value(chiave);
        const QVariantMap caricate = s.righeCaricate.value(chiave);
        for (auto it = colonne.begin(); it != colonne.end(); ++it)
            if (lette.contains(it.key()) && caricate.contains(it.key()) && caricate.value(it.key()) == it.value())
                it.value() = lette.value(it.key());
        righe.append({chiave, colonne});
    }
    // Positions have to rise strictly within a group, while different groups may use the same
    // numbers. Two equal positions count as out of order, since reading back by position could
    // then give either line first.
    QHash<QString, double> ultima;   // by group, the last position
    bool inOrdine = true;
    for (const auto& [chiave, colonne] : righe) {
        const QVariant v = colonne.value(posizione);
        bool numero = false;
        // A Null position leaves the flag false and so counts as out of order, as does a text that
        // is no number.
        const double p = v.isNull() ? 0 : v.toDouble(&numero);
        const QString gruppo = colonne.value(QStringLiteral("Id_Gruppo")).toString();
        if (!numero || (ultima.contains(gruppo) && p <= ultima.value(gruppo))) {
            inOrdine = false;
            break;
        }
        ultima.insert(gruppo, p);
    }
    // All the lines are renumbered, not just the one out of place, because old and new numbers do
    // not mix. With lines stored at 10 and 20 and a new one put between them at place 2, the
    // sequence read is 10, 2, 3, so the three are written as 1, 2, 3.
    if (!inOrdine)
        for (auto& [chiave, colonne] : righe)
            colonne.insert(posizione, calcolate.value(chiave).value(posizione));
    return righe;
}

// The refusal of the first line whose price or food cost is one its box
// would refuse; a figure stored so before (another tool's) and left as it was
// read is written back as it stands.
std::optional<QString> RifiutoRighe(const SchedaMenu& s)
{
    // Nothing can be tested without records. ColonneRighe stops the save later if the card does
    // have lines.
    if (!s.righe)
        return std::nullopt;
    for (const NodoComposizione& n : s.nodi) {
        if (n.tag != QLatin1String("R"))
            continue;
        const RigaMenu* r = s.righe->Riga(n.chiave);
        // A line without its record is passed over here, because ColonneRighe raises the error for
        // it.
        if (!r)
            continue;
        const QVariantMap lette = s.righeLette.value(n.chiave);
        struct Figura {
            double valore;
            const char* colonna;
            RegolaNumero regola;
            QString nome;
        };
        for (const Figura& f : {Figura{r->Finale, "Importo", RegolaFinale(), s.nomeFinale},
                                Figura{r->Perc, "Perc", RegolaNumero::DoruVaze(), s.nomePerc}}) {
            // The exception for stored figures needs the exact value read: a figure out of range
            // that was changed to another one out of range is refused.
            const QVariant letto = lette.value(QLatin1String(f.colonna));
            if (FiguraAmmessa(f.valore, f.regola) || (!letto.isNull() && letto.toDouble() == f.valore))
                continue;
            // A figure without a caption is named by its column, so the message has a name in any
            // case.
            const QString nome = f.nome.isEmpty() ? QLatin1String(f.colonna) : f.nome;
            const QString limite = QStringLiteral("###,###,##0");
            return TestoMessaggio(1112).arg(r->Descrizione, nome, vb::Format(f.valore, QStringLiteral("###,##0.#0")),
                                            vb::Format(f.regola.minimo, limite), vb::Format(f.regola.massimo, limite));
        }
    }
    return std::nullopt;
}

} // namespace

EsitoSalvataggio SaveMenu(const SchedaMenu& s, dao::Database db)
{
    EsitoSalvataggio e;
    // A text that is no figure was the window's to refuse by its box's name;
    // one that reaches here stops the save before anything is written, named
    // by its box's caption, never stored as 0.
    for (const auto& [testo, colonna] : {std::pair{s.iva, "AliquotaIVA"}, std::pair{s.doruVaze, "DoruVaze"},
                                         std::pair{s.prezzoVCop, "PrezzoVCop"}, std::pair{s.prezzoVMenu, "PrezzoVMenu"}})
        if (NumeroMalformato(testo)) {
            MostraBox(TestoMessaggio(957).arg(costing::NomeColonna(u"Menu", QString::fromLatin1(colonna))), 48);
            return e;
        }
    // Like the test above, this runs before the transaction starts, so a refusal has nothing to
    // undo. The result returned is the empty one, with salvato not set.
    if (const std::optional<QString> r = RifiutoRighe(s)) {
        MostraBox(*r, 48);
        return e;
    }
    dao::Workspace ws = db.workspace();
    TransazioneRiprovata transazione(ws, 0);
    try {
        const bool inserimento = s.modoEdit == QLatin1String("~INS~");
        // A copy adds a row just as an insertion does. The flag also turns off the comparisons
        // with stored values further down, since a new row has no earlier figures to keep.
        const bool nuovo = inserimento || s.copia;
        const dao::TableDef defMenu = db.TableDefs(QStringLiteral("Menu"));
        const dao::TableDef defGruppi = db.TableDefs(QStringLiteral("Menu_Gruppi"));

        transazione.inizia();

        // Opened as a table because Seek works through an index, which has to be set before the
        // call.
        dao::Recordset menu = db.OpenRecordset(QStringLiteral("Menu"), dao::dbOpenTable);
        menu.setIndex(QStringLiteral("Id_Menu"));
        QString descrizione = s.caselle[0];
        if (nuovo) {
            menu.AddNew();
            // The key is read between AddNew and Update, as the counter is already assigned by
            // then. The groups and lines need it below.
            e.id = ValoreCampo(menu.Fields(QStringLiteral("Id_Menu")));
            // A copy is named after the menu, cut to what the column holds.
            if (!inserimento)
                descrizione = Tagliato(NomeCopia(QStringLiteral("M"), s.caselle[0]),
                                       defMenu.field(QStringLiteral("Descrizione")));
        } else {
            e.id = s.id.trimmed();
            const std::optional<qint64> id = IdMenu(e.id);
            if (id)
                menu.Seek(QStringLiteral("="), *id);
            // An id that is no number and a menu that is no longer there end alike: the error goes
            // to the handler below, which rolls back and reports it.
            if (!id || menu.NoMatch())
                throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
            menu.Edit();
        }
        // Taken before the first assignment, to find out at the end whether the header has
        // changed.
        const QVariantList letti = ValoriRiga(menu);

        // The header boxes by the type of their column.
        for (int i = 0; i < kCaselle; ++i) {
            const dao::FieldDef* campo = defMenu.field(QLatin1String(kColonneCaselle[i]));
            // A box whose column the table lacks is skipped and does not stop the save.
            if (!campo)
                continue;
            const QString testo = s.caselle[i];
            dao::Field f = menu.Fields(campo->name);
            switch (campo->type) {
            case dao::DataType::Integer:
            case dao::DataType::Long:
            case dao::DataType::Double:
            case dao::DataType::Date:
                // An empty box is stored as Null, because these column types have no empty text.
                f.setValue(testo.trimmed().isEmpty() ? QVariant() : QVariant(testo));
                break;
            case dao::DataType::Text:
            case dao::DataType::Memo:
                // Box 0 is written from descrizione, which for a copy holds the new name and
                // otherwise the box's own text.
                f.setValue(i == 0 ? descrizione : testo);
                break;
            default:
                break;
            }
        }
        // The figures as their number boxes read them (an empty box is 0).
        // A stored menu's Null shows as an empty box, or a cost of 0, and is
        // written back as the Null it was read from.
        auto scrivi = [&](const char* colonna, bool vuota, double valore) {
            dao::Field f = menu.Fields(QLatin1String(colonna));
            if (!nuovo && vuota && f.Value().isNull())
                return;
            f.setValue(valore);
        };
        // A figure still shown as stored (its box shows fewer decimals
        // than a change of currency left in it) is left as it is: the save
        // writes back only what the cook changed.
        const QStringList maschere = {QStringLiteral("###,##0.#0"), G().MascheraBase};
        auto figura = [&](const char* colonna, const QString& testo) {
            if (!nuovo && CifraComeMostrata(testo, menu.Fields(QLatin1String(colonna)).Value(), maschere))
                return;
            // Malformed texts have already stopped the save, so the 0 serves the empty box, which
            // scrivi may still leave as Null.
            scrivi(colonna, testo.trimmed().isEmpty(), NumeroDigitato(testo).value_or(0.0));
        };
        // The rate skips the comparison with the figure shown, so for a stored menu just the empty
        // box over a Null is left alone.
        scrivi("AliquotaIVA", s.iva.trimmed().isEmpty(), vb::Val(s.iva));
        figura("DoruVaze", s.doruVaze);
        figura("PrezzoVCop", s.prezzoVCop);
        figura("PrezzoVMenu", s.prezzoVMenu);
        // the costs worked out again: one that comes out as stored, to the
        // currency's decimals, keeps the figure stored
        for (const auto& [colonna, costo] : {std::pair{"CostoCoperto", s.costoCoperto}, std::pair{"CostoMenu", s.costoMenu}}) {
            // Both sides are rounded before they are compared: with two decimals, a stored 4.1234
            // stays when the new cost is 4.12 and gives way when it is 4.13.
            const QVariant letto = menu.Fields(QLatin1String(colonna)).Value();
            if (!nuovo && !letto.isNull() && ArrotondaMoneta(letto.toDouble()) == ArrotondaMoneta(costo))
                continue;
            scrivi(colonna, costo == 0, ArrotondaMoneta(costo));
        }
        if (s.tipoScelto) {
            // The comparison has to come before the assignment, which overwrites the old type in
            // the record. A new menu does not count as a change of type.
            e.tipoCambiato = !nuovo && s.tipo != ValoreCampo(menu.Fields(QStringLiteral("Id_TipoMenu")));
            menu.Fields(QStringLiteral("Id_TipoMenu")).setValue(s.tipo);
        }
        const QString grammaturaMenu = s.grammatura == 1 || s.grammatura == 2 ? QString::number(s.grammatura)
                                                                               : QString();
        menu.Fields(QStringLiteral("GrammaturaUsata")).setValue(grammaturaMenu);
        // a header the save leaves as it was keeps its date
        if (ValoriRiga(menu) != letti)
            menu.Fields(QStringLiteral("Data")).setValue(QDateTime::currentDateTime());
        // The header is stored and its recordset closed before the other two tables are written
        // with its key.
        menu.Update();
        menu.Close();

        const QVariant idMenu = ValoreChiave(e.id);
        // The groups and lines in place: a line the cook left as it stood is
        // stored as it was, its key and text's bytes kept.
        const dao::FieldDef* campoTitolo = defGruppi.field(QStringLiteral("Titolo"));
        // The groups' stored positions stand while they still give the
        // groups in the order the card shows; otherwise each takes its place.
        bool posizioniInOrdine = true;
        // The same test as for the lines, on the groups. Positions 1, 3, 7 stand; the first two
        // groups swapped give 3, 1, 7, and the three are written as 1, 2, 3. A group just added
        // has no stored position, so it too causes the renumbering.
        for (int i = 0; i < s.gruppi.size() && posizioniInOrdine; ++i) {
            const QVariant p = s.posizioniGruppi.value(s.gruppi[i]);
            bool numero = false;
            const double v = p.isNull() ? 0 : p.toDouble(&numero);
            posizioniInOrdine = numero && (i == 0 || v > s.posizioniGruppi.value(s.gruppi[i - 1]).toDouble());
        }
        QList<QVariantMap> gruppi;
        for (int i = 0; i < s.gruppi.size(); ++i) {
            const QString chiave = s.gruppi[i];
            QString titolo;
            // The title comes from the tree node with the group's key, so a title the user has
            // edited is the one stored. The search ends at the first match, and a group without a
            // node gets an empty title.
            for (const NodoComposizione& n : s.nodi)
                if (n.chiave == chiave) {
                    titolo = Tagliato(n.testo, campoTitolo);
                    if (titolo != n.testo)
                        e.testiTagliati.append({chiave, titolo});
                    break;
                }
            gruppi.append({{QStringLiteral("Id_Gruppo"), chiave},
                           {QStringLiteral("Titolo"), titolo},
                           {QStringLiteral("Posizione"),
                            posizioniInOrdine ? s.posizioniGruppi.value(chiave) : QVariant(i + 1)}});
            // The positions really written go back to the caller, so that its copy matches the
            // table whether or not they were renumbered.
            e.posizioniGruppi.insert(chiave, gruppi.last().value(QStringLiteral("Posizione")));
        }
        RiscriviRighe(db, QStringLiteral("Menu_Gruppi"), QStringLiteral("Id_MenuGruppo"), QStringLiteral("Id_Menu"),
                      idMenu, gruppi);

        // This can throw for a line without its record. The header and groups are already written
        // by then, but in the same transaction, so they are undone with it.
        const QHash<QString, QVariantMap> calcolate = ColonneRighe(s, db, &e.testiTagliati);
        const QList<QPair<QString, QVariantMap>> scritte = RigheDaScrivere(s, calcolate);
        QList<QVariantMap> righe;
        for (const auto& [chiave, colonne] : scritte)
            righe.append(colonne);
        RiscriviRighe(db, QStringLiteral("Menu_Ricette"), QStringLiteral("Id_MenuRicetta"), QStringLiteral("Id_Menu"),
                      idMenu, righe);

        // The result is marked as saved after the commit, so a commit that fails cannot be
        // reported as a success.
        transazione.conferma();
        for (const auto& [chiave, colonne] : scritte)
            e.righeScritte.insert(chiave, colonne);
        // The columns as written and as worked out are returned as two separate sets, because
        // RigheDaScrivere needs both kinds to recognise an unchanged column.
        e.righeCalcolate = calcolate;
        e.salvato = true;
        e.nuovo = nuovo;
        e.descrizione = descrizione;
    } catch (const std::exception& errore) {
        // The rollback comes before the message, so that the transaction is not held open while
        // the box waits for the user.
        transazione.annulla();
        const auto* d = dynamic_cast<const dao::DaoError*>(&errore);
        if (d && d->number() == dao::err::DuplicateKey)
            Messaggio(QStringLiteral("17"));
        else
            ErroreCritico(QStringLiteral("#001"), errore);
        // Drops the id, the cut texts and the positions gathered before the failure, which
        // describe rows that were rolled back.
        e = EsitoSalvataggio{};
    }
    return e;
}

// ---------------------------------------------------------------- deleting

bool Delete(const QString& id, dao::Database db)
{
    dao::Workspace ws = db.workspace();
    TransazioneRiprovata transazione(ws, 0);
    try {
        const QVariant chiave = ValoreChiave(id);
        transazione.inizia();
        // The three deletions stand or fall together, so no groups or lines remain without their
        // menu. The option makes a failed statement raise an error, which leads to the rollback.
        // An id that matches no row deletes nothing and still returns true.
        db.Execute(QStringLiteral("DELETE FROM Menu WHERE Id_Menu = ?"), QVariantList{chiave}, dao::dbFailOnError);
        db.Execute(QStringLiteral("DELETE FROM Menu_Gruppi WHERE Id_Menu = ?"), QVariantList{chiave},
                   dao::dbFailOnError);
        db.Execute(QStringLiteral("DELETE FROM Menu_Ricette WHERE Id_Menu = ?"), QVariantList{chiave},
                   dao::dbFailOnError);
        transazione.conferma();
        return true;
    } catch (const std::exception& errore) {
        // As in SaveMenu, the changes are undone before the error is shown; false tells the caller
        // that the menu is still there.
        transazione.annulla();
        ErroreCritico(QStringLiteral("#002"), errore);
        return false;
    }
}

} // namespace menus
