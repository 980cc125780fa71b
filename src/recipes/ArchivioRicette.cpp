#include "recipes/ArchivioRicette.h"
#include "recipes/CalcoloRicetta.h"
#include "recipes/QuantitaRiga.h"

#include "costing/Costi.h"
#include "costing/Interni.h"
#include "costing/NumeroDelRecord.h"
#include "costing/RegoleIngredienti.h"
#include "costing/RicalcoloFermato.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"
#include "platform/widgets/ControlError.h"
#include "services/CasellaNumero.h"
#include "services/FileShell.h"
#include "services/FiguraCalcolata.h"
#include "services/Finestre.h"
#include "services/ChiaveRecord.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/NomiArchivio.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/RigheInSede.h"
#include "services/ValoriRiga.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <deque>
#include <climits>
#include <cmath>

namespace ricetta {

const std::array<const char*, NumeroTxt1> ColonneTxt1 = {
    "Descrizione", "Chef", "TempoPreph", "TempoEsech", "Porzioni", "PesoBanchetto", "PesoPorzione",
    "TempCons", "TempServ", "PesoOttenuto", "TempoPrepm", "TempoEsecm", "Ricarico", "PrezzoV",
    "DoruVaze", "AliquotaIVA", "PrezzoVPorzione"};

const std::array<const char*, NumeroTxtPr> ColonneTxtPr = {"Francese", "Inglese", "Spagnolo", "Tedesco"};

const std::array<const char*, NumeroChk1> ColonneChk1 = {
    "", "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto",
    "Settembre", "Ottobre", "Novembre", "Dicembre", "Territoriale", "Vegetariano"};

const std::array<EtichettaColonna, 17> EtichettePnl = {{
    {6, "CostoBanchetto"}, {12, "CostoPorzione"}, {10, "QtaImpiegata"}, {7, "CostoKg"},
    {13, "PrezzoVBanchetto"}, {0, "KiloCalorie"}, {1, "Proteine"}, {2, "Lipidi"}, {3, "Glucidi"},
    {4, "Fibre"}, {16, "GrassiSaturi"}, {17, "GrassiMonoinsaturi"}, {18, "GrassiPolinsaturi"},
    {19, "Zuccheri"}, {20, "Polioli"}, {21, "Amido"}, {22, "Sale"},
}};

const std::array<EtichettaColonna, 12> Etichette100 = {{
    {0, "KiloCalorie"}, {1, "Proteine"}, {2, "Lipidi"}, {3, "Glucidi"}, {4, "Fibre"},
    {16, "GrassiSaturi"}, {17, "GrassiMonoinsaturi"}, {18, "GrassiPolinsaturi"}, {19, "Zuccheri"},
    {20, "Polioli"}, {21, "Amido"}, {22, "Sale"},
}};

} // namespace ricetta

using ricetta::ColonneChk1, ricetta::ColonneTxt1, ricetta::ColonneTxtPr,
      ricetta::ControvalorePrezzoV, ricetta::ControvalorePrezzoVBanchetto,
      ricetta::ControvalorePrezzoVPorzione, ricetta::CostoKg, ricetta::Descrizione,
      ricetta::DoruVaze, ricetta::EtichettaColonna, ricetta::Etichette100, ricetta::EtichettePnl,
      ricetta::KiloCalorie, ricetta::KiloJoule, ricetta::NumeroChk1, ricetta::NumeroTxt1,
      ricetta::NumeroTxtPr, ricetta::PesoOttenuto, ricetta::Porzioni, ricetta::PrezzoV,
      ricetta::PrezzoVBanchetto, ricetta::PrezzoVPorzione, ricetta::QtaImpiegata;

namespace {

// A recipe's photo row naming something there that is no plain file.
constexpr int kFotoNonFileNormale = 1073;

QString S(const char* c) { return QString::fromLatin1(c); }
QString X100(const char* c) { return QStringLiteral("X100") + QString::fromLatin1(c); }
// A classification column among what was read, apart from the header's.
QString ColonnaClasse(const char* c) { return QStringLiteral("Classificazioni.") + QString::fromLatin1(c); }

// Runs one step of the loading: a failure shows the box "#044" and the
// loading goes on with the next step.
template <class F>
void PassoCaricamento(F&& f)
{
    Protetto(QStringLiteral("#044"), std::forward<F>(f));
}

// The regional text of a stored number, and what it was, for the save.
void Leggi(SchedaRicetta& s, const QString& colonna, const QString& testo, const QVariant& valore)
{
    s.letti.insert(colonna, {testo, valore});
}

QString CounterValore(const QString& testo)
{
    // A leading "0" makes an empty text read as 0.
    const QString t = QStringLiteral("0") + testo.trimmed();
    const double v = vb::IsNumeric(t) ? vb::CDbl(t) : 0.0;
    return FormattaNumero(CalcolaImporto(v, G().FattoreCambio), G().MascheraControvalore);
}

int OpzioneDa(const QString& testo, int massimo)
{
    const double v = vb::Val(testo);
    const int n = int(v);
    return (double(n) == v && n >= 1 && n <= massimo) ? n : 0;
}

} // namespace

// ---------------------------------------------------------------- rows

QString TestoDaSalvare(const QString& memorizzato, const QString& mostrato)
{
    QString comeMostrato = memorizzato;
    comeMostrato.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comeMostrato.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (comeMostrato == mostrato)
        return memorizzato;
    if (!memorizzato.contains(QStringLiteral("\r\n")))
        return mostrato;
    QString testo = mostrato;
    testo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return testo;
}

int EccessoTesto(const QString& memorizzato, const QString& mostrato)
{
    return std::max(0, int(TestoDaSalvare(memorizzato, mostrato).size()) - kMassimoTestoMemo);
}

QString TestoCostoRiga(double costo)
{
    // A cost beyond what a number holds is none: blank, never 0.
    if (!std::isfinite(costo))
        return QString();
    QString maschera = G().MascheraBase;
    if (maschera == QLatin1String(".00"))
        maschera = QStringLiteral(".000");
    return FormattaNumero(costo, maschera);
}

QString ProdottoFuoriNumerazione(qint64 id)
{
    return ProdottoFuoriNumerazione(G().DB, id);
}

QString ProdottoFuoriNumerazione(dao::Database db, qint64 id)
{
    // the rows the loading reads: those whose product is there
    return PrimaChiaveFuoriNumerazione(
        db,
        QStringLiteral("SELECT Ingredienti.Id_Prodotto FROM Ingredienti INNER JOIN Prodotti "
                       "ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto WHERE Ingredienti.Id_Ricetta = ?"),
        {id});
}

void CaricaIngredienti(qint64 id, RigheIngredienti& righe,
                       const std::function<void(const std::exception&)>& errore)
{
    // A number another tool wrote as text is named once for the whole list
    // (the first met), not once a row: an import that broke one column
    // often broke it on many products.
    std::optional<costing::NumeroNonLeggibile> nonLeggibile;
    auto passo = [&](auto&& f) {
        if (!errore) {
            f();
            return;
        }
        try {
            f();
        } catch (const costing::NumeroNonLeggibile& e) {
            if (!nonLeggibile)
                nonLeggibile.emplace(e);
        } catch (const std::exception& e) {
            errore(e);
        }
    };
    const int um = G().Impostazioni.UM;
    QVector<RigaIngrediente> nuove;

    // Product rows, in their stored order. A line whose product is gone is
    // not read; a product whose unit has no row shows no symbol.
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral(
        "SELECT Ingredienti.Id_Prodotto, Ingredienti.Quantita, Ingredienti.Percentuale, "
        "Prodotti.Descrizione, Prodotti.Prezzo, Prodotti.QtaContenuta, Prodotti.Id_UnitaMisura, "
        "Prodotti.PesoRiferimento, T_UnitaMisura.Sigla1, T_UnitaMisura.Sigla2 "
        "FROM (Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto) "
        "LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura "
        "WHERE Ingredienti.Id_Ricetta = ? ORDER BY Ingredienti.Posizione, Ingredienti.Id_Ingrediente"),
        {id}, dao::dbOpenSnapshot);
    QHash<QString, int> occorrenze;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaIngrediente r;
        r.tag = QStringLiteral("P");
        const QString idProdotto = ValoreCampo(rs.Fields(0));
        r.codice = QStringLiteral("I") + idProdotto;
        // The occurrence counter: the rows are added in order, so one more
        // than the rows of the product so far (ProssimaChiave's rule).
        const int n = ++occorrenze[idProdotto];
        r.chiave = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + r.codice;
        r.testo = ValoreCampo(rs.Fields(3));
        r.unita = ValoreCampo(rs.Fields(6));
        const QVariant quantita = rs.Fields(1).Value();
        const QVariant percentuale = rs.Fields(2).Value();
        const QVariant prodotto = rs.Fields(0).Value();
        const auto rigaRicetta = [&] { return costing::RecordRigaRicetta(r.testo, id, costing::NomeRicetta(G().DB, id)); };
        const auto recordProdotto = [&] { return costing::RecordProdotto(prodotto, r.testo); };
        r.sigla1 = ValoreCampo(rs.Fields(8));
        r.sigla2 = ValoreCampo(rs.Fields(9));
        r.impostaSigla(um);
        // A quantity the archive holds no figure for is shown as none, never
        // as a 0 the cook would take for a figure.
        r.quantitaIgnota = true;
        passo([&] {
            if (const std::optional<double> q = costing::NumeroDi(quantita, {"Ingredienti", "Quantita"}, rigaRicetta)) {
                r.impostaValore(*q, um);
                r.quantitaIgnota = false;
            }
        });
        r.letta = true;
        r.quantitaMostrata = r.quantita;
        r.quantitaLetta = quantita;
        passo([&] {
            r.percentuale = percentuale.isNull() ? QString()
                                                 : vb::Format(percentuale, QStringLiteral("#,##0.00"));
        });
        r.percentualeMostrata = r.percentuale;
        r.percentualeLetta = percentuale;
        passo([&] {
            // The unit price of the cost engine; a product without a price
            // costs nothing.
            // A value that is no number leaves the cost blank: it is not 0.
            const std::optional<double> prezzo =
                costing::NumeroDi(rs.Fields(4).Value(), {"Prodotti", "Prezzo"}, recordProdotto);
            double unitario = 0;
            // A unit cost with a zero divisor costs nothing here; the
            // calculation that follows names the product in the status line.
            if (prezzo)
                unitario = costing::PrezzoUnitarioCalcolabile(
                               *prezzo,
                               costing::NumeroDi(rs.Fields(5).Value(), {"Prodotti", "QtaContenuta"}, recordProdotto),
                               costing::MisuraDi(r.unita),
                               costing::NumeroDi(rs.Fields(7).Value(), {"Prodotti", "PesoRiferimento"},
                                                 recordProdotto))
                               .value_or(0.0);
            if (!r.quantitaIgnota)
                r.costo = TestoCostoRiga(*r.valore * unitario);
        });
        nuove.append(r);
    }
    rs.Close();

    // Group titles at their stored positions, in ascending order; a title
    // whose position lies beyond the rows read (a line of a product that is
    // gone) goes to the end, as does one without a position. A title goes in
    // before the rows at its position, titles of one position included.
    // Positions come in ascending order, so the rows before a title's place
    // never move again: they are set aside (`fatte`), and each title costs
    // the same however many share its position.
    rs = G().DB.OpenRecordset(QStringLiteral(
        "SELECT Testo, Posizione FROM Ingredienti_T WHERE Id_Ricetta = ? ORDER BY Posizione, Id_Titolo"),
        {id}, dao::dbOpenSnapshot);
    QVector<RigaIngrediente> fatte;
    std::deque<RigaIngrediente> resto(std::make_move_iterator(nuove.begin()), std::make_move_iterator(nuove.end()));
    nuove.clear();
    // the titles each key's first part (the position) has given so far
    QHash<QString, int> titoliDellaPosizione;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaIngrediente t;
        t.tag = QStringLiteral("T");
        t.testo = ValoreCampo(rs.Fields(0));
        const qint64 posizione = qint64(vb::Round(vb::Val(ValoreCampo(rs.Fields(1)))));
        const QString base = QStringLiteral("T") + vb::Format(posizione, QStringLiteral("000"));
        // The first title of a position takes it as its key, the next ones
        // ".2", ".3"...: no ingredient row's key begins with "T".
        const int gia = titoliDellaPosizione[base]++;
        const QString chiave = gia == 0 ? base : base + QLatin1Char('.') + QString::number(gia + 1);
        t.chiave = chiave;
        t.codice = chiave;
        const qint64 righeOra = qint64(fatte.size()) + qint64(resto.size());
        if (posizione > 0 && posizione <= righeOra + 1 && posizione - 1 < qint64(fatte.size())) {
            // a position out of order (another tool's text in the column)
            fatte.insert(qsizetype(posizione - 1), std::move(t));
        } else if (posizione > 0 && posizione <= righeOra + 1) {
            while (qint64(fatte.size()) < posizione - 1) {
                fatte.append(std::move(resto.front()));
                resto.pop_front();
            }
            resto.push_front(std::move(t));
        } else {
            resto.push_back(std::move(t));
        }
    }
    rs.Close();
    nuove = std::move(fatte);
    for (RigaIngrediente& r : resto)
        nuove.append(std::move(r));

    if (righe.conta() == 0) {
        righe.imposta(nuove);
    } else {
        for (const RigaIngrediente& r : nuove)
            righe.aggiungi(r);
    }
    if (nonLeggibile)
        errore(*nonLeggibile);
}

// ---------------------------------------------------------------- loading

namespace {

// A column's definition, the definitions of a table read once a database;
// null for a column the table does not have.
const dao::FieldDef* DefinizioneColonnaRicetta(const QString& tabella, const QString& colonna)
{
    static QHash<QString, dao::TableDef> definizioni;
    const QString chiave = G().DB.Name() + QLatin1Char('|') + tabella.toLower();
    auto it = definizioni.find(chiave);
    if (it == definizioni.end())
        it = definizioni.insert(chiave, G().DB.TableDefs(tabella));
    return it->field(colonna);
}

} // namespace

int LunghezzaMassima(const QString& tabella, const QString& colonna)
{
    const dao::FieldDef* f = DefinizioneColonnaRicetta(tabella, colonna);
    if (!f)
        return 0;
    switch (f->type) {
    case dao::DataType::Integer:
    case dao::DataType::Long:
    case dao::DataType::Double:
        // The largest figure a number box takes, typed in full with its
        // sign, thousands points and decimals: a shorter limit would cut
        // "999.999.999" into "999.999.99", another text than the one typed.
        // The box's range refuses what lies beyond.
        return LunghezzaCifra;
    case dao::DataType::Date:
        return 10;
    case dao::DataType::Text:
        return f->size;
    default:
        return 0;
    }
}

EsitoCaricamento CaricaRicetta(qint64 id, SchedaRicetta& s, RigheIngredienti& righe)
{
    EsitoCaricamento esito;
    dao::Database& db = G().DB;

    // Header.
    PassoCaricamento([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ricette"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Id_Ricetta"));
        rs.Seek(QStringLiteral("="), id);
        if (rs.NoMatch()) {
            esito.assente = true;
            rs.Close();
            return;
        }
        esito.trovata = true;
        for (int i = 0; i < NumeroTxt1; ++i) {
            const QString colonna = S(ColonneTxt1[i]);
            PassoCaricamento([&] {
                const QVariant v = rs.Fields(colonna).Value();
                QString testo = ValoreCampo(v);
                // A tiny figure is shown as a box writes it (0,00003), never
                // as an exponent no box reads as a figure.
                bool numero = false;
                const double figura = v.typeId() == QMetaType::QString ? 0.0 : v.toDouble(&numero);
                if (numero && std::isfinite(figura) && testo.contains(QLatin1Char('E'), Qt::CaseInsensitive))
                    testo = TestoCifra(figura);
                if (i == PrezzoV || i == PrezzoVPorzione)
                    testo = vb::Format(v, QStringLiteral("###,###.00"));
                s.txt1[i] = testo;
                Leggi(s, colonna, testo, v);
            });
        }
        for (int i = 0; i < NumeroTxtPr; ++i)
            PassoCaricamento([&] { s.txtPr[i] = ValoreCampo(rs.Fields(S(ColonneTxtPr[i]))); });
        PassoCaricamento([&] {
            const QVariant v = rs.Fields(QStringLiteral("VinoConsigliato")).Value();
            s.vino = ValoreCampo(v);
            Leggi(s, QStringLiteral("VinoConsigliato"), s.vino, v);
        });
        PassoCaricamento([&] { s.descrizioneVino = LeggiDescrizione(QStringLiteral("P"), s.vino); });
        // The stored figures stand in their labels as the text of the
        // number, until the recipe calculation shows its own.
        for (const EtichettaColonna& e : EtichettePnl)
            PassoCaricamento([&] {
                const QVariant v = rs.Fields(S(e.colonna)).Value();
                s.lblPnl[e.indice] = ValoreCampo(v);
                Leggi(s, S(e.colonna), s.lblPnl[e.indice], v);
            });
        for (const EtichettaColonna& e : Etichette100)
            PassoCaricamento([&] {
                const QVariant v = rs.Fields(X100(e.colonna)).Value();
                s.lbl100[e.indice] = ValoreCampo(v);
                Leggi(s, X100(e.colonna), s.lbl100[e.indice], v);
            });
        PassoCaricamento([&] {
            // Kilojoules are shown, never stored.
            auto kj = [](const QString& kcal) {
                return kcal.trimmed().isEmpty() ? QString()
                                                : vb::Format(vb::CDbl(kcal) * 4.184, QStringLiteral("###,##0"));
            };
            s.lblPnl[KiloJoule] = kj(s.lblPnl[KiloCalorie]);
            s.lbl100[KiloJoule] = kj(s.lbl100[KiloCalorie]);
        });
        PassoCaricamento([&] {
            s.lblPnl[ControvalorePrezzoVBanchetto] = CounterValore(s.lblPnl[PrezzoVBanchetto]);
            s.lblPnl[ControvalorePrezzoVPorzione] = CounterValore(s.txt1[PrezzoVPorzione]);
            s.lblPnl[ControvalorePrezzoV] = CounterValore(s.txt1[PrezzoV]);
        });
        rs.Close();
    });
    if (!esito.trovata)
        return esito;
    if (s.txt1[DoruVaze].trimmed().isEmpty())
        s.txt1[DoruVaze] = TestoCifra(G().Impostazioni.DoruVaze);

    // Classification.
    PassoCaricamento([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Classificazioni WHERE Id_Ricetta = ? ORDER BY Id_Classificazione"),
                                             {id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            s.categoria = ValoreCampo(rs.Fields(QStringLiteral("Id_Categoria"))).trimmed();
            s.portata = ValoreCampo(rs.Fields(QStringLiteral("Id_Portata"))).trimmed();
            s.stagione = ValoreCampo(rs.Fields(QStringLiteral("Id_Stagione"))).trimmed();
            s.regione = ValoreCampo(rs.Fields(QStringLiteral("Id_Regione"))).trimmed();
            for (int i = 1; i < NumeroChk1; ++i) {
                const QVariant v = rs.Fields(S(ColonneChk1[i])).Value();
                s.chk1[i] = !v.isNull() && v.toBool();
            }
            // the options a save finds as they were chosen keep what was
            // stored (a Null, a "0"), not the option's own figure
            const QVariant difficolta = rs.Fields(QStringLiteral("Id_Difficolta")).Value();
            const QVariant base = rs.Fields(QStringLiteral("Base")).Value();
            s.difficolta = OpzioneDa(ValoreCampo(difficolta), 3);
            s.base = OpzioneDa(ValoreCampo(base), 2);
            Leggi(s, ColonnaClasse("Id_Difficolta"), QString::number(s.difficolta), difficolta);
            Leggi(s, ColonnaClasse("Base"), QString::number(s.base), base);
            s.localita = ValoreCampo(rs.Fields(QStringLiteral("Localita")));
        }
        rs.Close();
    });

    // Ingredient rows and group titles.
    PassoCaricamento([&] {
        CaricaIngredienti(id, righe, [](const std::exception& e) { ErroreCritico(QStringLiteral("#044"), e); });
    });

    // Method and notes.
    PassoCaricamento([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Esecuzioni WHERE Id_Ricetta = ?"),
                                             {id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            s.esecuzione = ValoreCampo(rs.Fields(QStringLiteral("Testo")));
            s.note = ValoreCampo(rs.Fields(QStringLiteral("NoteM")));
        }
        rs.Close();
    });

    // Photo. The reference is cleared only when its folder is there without
    // the file; a folder that cannot be reached (a drive not mounted) keeps
    // it.
    PassoCaricamento([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Fotografie WHERE Id_Ricetta = ?"),
                                             {id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            s.percorsoFoto = ValoreCampo(rs.Fields(QStringLiteral("PathFile")));
            s.fileFoto = ValoreCampo(rs.Fields(QStringLiteral("NomeFile")));
        }
        rs.Close();
        if (s.fileFoto.trimmed().isEmpty())
            return;
        const QString cartella = CercaPercorso(s.percorsoFoto.trimmed());
        if (cartella.isEmpty() || !QFileInfo(cartella).isDir()) {
            esito.foto.stato = FotoCaricata::NonRaggiungibile;
            return;
        }
        QString file = CercaPercorso(QDir(cartella).filePath(s.fileFoto.trimmed()));
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            esito.foto = {FotoCaricata::Presente, file};
            return;
        }
        esito.foto.stato = FotoCaricata::Rimossa;
        s.percorsoFoto.clear();
        s.fileFoto.clear();
        db.Execute(QStringLiteral("UPDATE Fotografie SET PathFile = '', NomeFile = '' WHERE Id_Ricetta = ?"),
                   {id}, dao::dbFailOnError);
        // A name that is there but no plain file (a device, a pipe, a
        // folder) is no photo gone: the box says what it is, naming it.
        if (!file.isEmpty())
            MostraBox(TestoMessaggio(kFotoNonFileNormale) + QLatin1Char('\n') + QDir::toNativeSeparators(file), 48);
        else
            Messaggio(QStringLiteral("038"));
    });
    return esito;
}

// ---------------------------------------------------------------- check

EsitoControllo ControllaCampiObbligatori(SchedaRicetta& s, const RigheIngredienti& righe)
{
    // Entry 2 or 61 followed by the field's name in the current language.
    const auto campo = [](const char* voce, const char* chiave, const char* italiano) {
        return QLatin1String(voce)
            + TestoLingua(QStringLiteral("Ricette.Campo.%1.C").arg(QLatin1String(chiave)), QString::fromUtf8(italiano));
    };
    auto rifiuto = [](const QString& messaggio, const QString& controllo, int scheda = -1) {
        EsitoControllo e;
        e.ok = false;
        e.messaggio = messaggio;
        e.controllo = controllo;
        e.scheda = scheda;
        return e;
    };
    if (s.txt1[Descrizione].trimmed().isEmpty())
        return rifiuto(campo("002", "Descrizione", "Descrizione della ricetta"), QStringLiteral("txt1_0"));
    if (!s.ricettaBase()) {
        // A missing course counts as a recipe to be served. The portions
        // read as Val does: "0,5" is 0, "2,5" is 2.
        if (s.txt1[Porzioni].trimmed().isEmpty() || vb::Val(s.txt1[Porzioni]) == 0)
            return rifiuto(campo("002", "Porzioni", "Numero di porzioni"), QStringLiteral("txt1_4"));
    } else {
        if (s.base == 0)
            return rifiuto(campo("002", "Base", "Tipo di ricetta base"), QStringLiteral("optBase_1"));
        if (!s.txt1[Porzioni].trimmed().isEmpty())
            return rifiuto(campo("061", "Porzioni", "Numero di porzioni"), QStringLiteral("txt1_4"));
        // The gross weight stands for a final weight left empty, when there
        // is one: ingredients that weigh nothing (pieces without a
        // reference weight) leave it empty rather than a 0 no box takes.
        if (s.txt1[PesoOttenuto].trimmed().isEmpty()) {
            const std::optional<double> lordo = NumeroDigitato(s.lblPnl[QtaImpiegata]);
            if (lordo && *lordo >= ricetta::RegolaPesoOttenuto().minimo)
                s.txt1[PesoOttenuto] = s.lblPnl[QtaImpiegata];
        }
    }
    if (s.categoria.isEmpty())
        return rifiuto(campo("002", "Categoria", "Categoria della ricetta"), QStringLiteral("cboCategoria"), 0);
    if (s.portata.isEmpty())
        return rifiuto(campo("002", "Portata", "Tipo di portata"), QStringLiteral("cboPortata"), 0);
    if (s.stagione.isEmpty())
        return rifiuto(campo("002", "Stagione", "Stagionalità della ricetta"), QStringLiteral("cboStagione"), 0);
    if (!righe.haProdotti())
        return rifiuto(QStringLiteral("8"), QStringLiteral("cboIng"), 1);
    return {};
}

std::optional<CasellaRifiutata> CasellaNumericaRifiutata(const SchedaRicetta& s)
{
    // The number boxes in the order the card shows them: the header row by
    // row, then the times and temperatures of "Dati Complementari".
    static const int ordine[] = {4, 5, 6, 9, 12, 14, 15, 13, 16, 2, 10, 3, 11, 7, 8};
    for (int i : ordine) {
        const QString colonna = QString::fromLatin1(ColonneTxt1[size_t(i)]);
        const QString& testo = s.txt1[size_t(i)];
        // Blank stores Null, and a box still showing what was read stores
        // the value read: only a typed text is converted.
        const auto letto = s.letti.constFind(colonna);
        if (testo.trimmed().isEmpty() || (letto != s.letti.cend() && letto->testo == testo))
            continue;
        const dao::FieldDef* f = DefinizioneColonnaRicetta(QStringLiteral("Ricette"), colonna);
        if (!f || !dao::IsNumericType(f->type))
            continue;
        CasellaRifiutata r{i, i == 2 || i == 3 || i == 7 || i == 8 || i == 10 || i == 11 ? 6 : -1, 0, 0};
        // Read as the archive reads a text it is given for a number column.
        const std::optional<double> v = dao::parseRegionalNumber(testo);
        if (!v || !std::isfinite(*v))
            return r;
        const bool intero = f->type == dao::DataType::Integer || f->type == dao::DataType::Long
                            || f->type == dao::DataType::Byte;
        if (intero) {
            r.minimo = f->type == dao::DataType::Byte ? 0 : f->type == dao::DataType::Integer ? -32768 : INT_MIN;
            r.massimo = f->type == dao::DataType::Byte ? 255 : f->type == dao::DataType::Integer ? 32767 : INT_MAX;
            const double arrotondato = dao::roundHalfEven(*v, 0);
            if (arrotondato < r.minimo || arrotondato > r.massimo)
                return r;
        }
    }
    return std::nullopt;
}

bool CostoDellaCasellaOltre(const SchedaRicetta& s, int indice)
{
    constexpr int ricarico = 12;
    int etichetta = 0;
    if (indice == ricarico || indice == ricetta::PrezzoV)
        etichetta = ricetta::CostoKg;
    else if (indice == ricetta::DoruVaze || indice == ricetta::PrezzoVPorzione)
        etichetta = ricetta::CostoPorzione;
    else
        return false;
    const auto e = std::find_if(EtichettePnl.cbegin(), EtichettePnl.cend(),
                                [&](const EtichettaColonna& c) { return c.indice == etichetta; });
    if (e == EtichettePnl.cend())
        return false;
    const std::optional<RegolaNumero> regola = RegolaFiguraRicetta(QString::fromLatin1(e->colonna));
    const std::optional<double> costo = dao::parseRegionalNumber(s.lblPnl[size_t(etichetta)]);
    return regola && costo && !FiguraAmmessa(*costo, *regola);
}

// ---------------------------------------------------------------- save

namespace {

// A number typed in a box: Null when blank, else the text for the column to
// convert; the stored value while the box shows what was read.
QVariant ValoreDigitato(const SchedaRicetta& s, const QString& colonna, const QString& testo)
{
    auto it = s.letti.constFind(colonna);
    if (it != s.letti.cend() && it->testo == testo)
        return it->valore;
    if (testo.trimmed().isEmpty())
        return QVariant();
    return testo;
}

// A text typed in a box: the text, or the stored value while the box shows
// what was read (a Null stays Null).
QVariant ValoreTesto(const SchedaRicetta& s, const QString& colonna, const QString& testo)
{
    auto it = s.letti.constFind(colonna);
    if (it != s.letti.cend() && it->testo == testo)
        return it->valore;
    return testo;
}

// A figure shown in a label: 0 when blank, else the number it shows; the
// stored value while the label shows what was read.
// A caption of the calculation read back for its column. An empty cost or
// weight caption stores 0; an empty nutrient caption stores Null: no
// ingredient gives that value, and a 0 would print as if measured.
QVariant ValoreEtichetta(const SchedaRicetta& s, const QString& colonna, const QString& testo,
                         bool nutriente = false)
{
    auto it = s.letti.constFind(colonna);
    if (it != s.letti.cend() && it->testo == testo)
        return it->valore;
    if (testo.trimmed().isEmpty())
        return nutriente ? QVariant() : QVariant(0.0);
    return vb::CDbl(testo.trimmed());
}

// The costs, prices, markup and food cost about to be stored, held to the
// rule of the box that shows each (one with the cost engine's): a figure
// changed since it was read and beyond its box refuses the whole save,
// naming it with the recipe and the figure it is worked out from. One read
// and handed back unchanged stays as it stood.
void ControllaFigureRicetta(const SchedaRicetta& s, const QString& nome)
{
    const auto controlla = [&](const QString& colonna, const QString& testo, const QString& origine,
                               const QString& campo) {
        const std::optional<RegolaNumero> regola = RegolaFiguraRicetta(colonna);
        const auto letto = s.letti.constFind(colonna);
        if (!regola || testo.trimmed().isEmpty() || (letto != s.letti.cend() && letto->testo == testo))
            return;
        // a text that is no number is the archive's to refuse, by its box
        const std::optional<double> v = dao::parseRegionalNumber(testo);
        if (!v)
            return;
        ControllaFigura(
            *v, *regola,
            [&] { return TestoMessaggio(1041).arg(NomeFiguraRicetta(colonna), ValoreMostrato(nome.trimmed())); },
            [&] { return origine; }, campo);
    };
    const auto ingredienti = [] {
        return TestoMessaggio(1017).arg(
            NomeDidascalia(TestoLingua(QStringLiteral("Ricette.SSTab1.1.C"), QStringLiteral("Ingredienti"))));
    };
    const QString righe = QStringLiteral("ListView1");
    // The costs the calculation works out from the rows alone come first:
    // one beyond its box carries the prices made from it, and the rows are
    // what to correct, not a price or a food cost beside it.
    const auto costo = [](const char* colonna) {
        return qstrcmp(colonna, "CostoBanchetto") == 0 || qstrcmp(colonna, "CostoPorzione") == 0
               || qstrcmp(colonna, "CostoKg") == 0;
    };
    for (const EtichettaColonna& e : EtichettePnl)
        if (costo(e.colonna))
            controlla(S(e.colonna), s.lblPnl[size_t(e.indice)], ingredienti(), righe);
    // a box worked out from its partner: the partner's box to correct when
    // the cook changed it; a partner as it was read moved nothing, the rows'
    // cost did
    constexpr int ricarico = 12;
    static const std::pair<int, int> partner[] = {{ricarico, PrezzoV}, {PrezzoV, ricarico},
                                                  {DoruVaze, PrezzoVPorzione}, {PrezzoVPorzione, DoruVaze}};
    for (const auto& [i, da] : partner) {
        if (i == PrezzoVPorzione && s.ricettaBase())
            continue;      // stored empty
        const QString colonnaDa = S(ColonneTxt1[size_t(da)]);
        const auto letto = s.letti.constFind(colonnaDa);
        const bool daLetto = letto != s.letti.cend() && letto->testo == s.txt1[size_t(da)];
        // a cost beyond its box as it was read (another tool stored it)
        // carries its partner with it, whatever the cook typed beside it
        if (daLetto || CostoDellaCasellaOltre(s, i))
            controlla(S(ColonneTxt1[size_t(i)]), s.txt1[size_t(i)], ingredienti(), righe);
        else
            controlla(S(ColonneTxt1[size_t(i)]), s.txt1[size_t(i)],
                      TestoMessaggio(1017).arg(NomeFiguraRicetta(colonnaDa)), QStringLiteral("txt1_%1").arg(da));
    }
    // the banquet price the calculation worked out from the rows' cost
    for (const EtichettaColonna& e : EtichettePnl)
        if (!costo(e.colonna))
            controlla(S(e.colonna), s.lblPnl[size_t(e.indice)], ingredienti(), righe);
}

bool ColonnaNutriente(const char* colonna)
{
    return std::any_of(Etichette100.begin(), Etichette100.end(),
                       [&](const EtichettaColonna& e) { return qstrcmp(e.colonna, colonna) == 0; });
}

// The photo folder and a file in it, "/" as separator; doubled separators
// go.
QString Normalizza(const QString& percorso)
{
    QString p = percorso.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

QString Cartella(const QString& percorso)
{
    QString p = Normalizza(percorso);
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Another recipe's photo row names that file of the folder.
bool FotoDiAltraRicetta(const QString& cartella, const QString& nome, qint64 idRicetta)
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT PathFile, Id_Ricetta FROM Fotografie WHERE NomeFile = ? AND Id_Ricetta <> ?"),
        {nome, idRicetta}, dao::dbOpenSnapshot);
    bool trovata = false;
    for (; !rs.Eof() && !trovata; rs.MoveNext())
        if (Cartella(ValoreCampo(rs.Fields(0))).compare(cartella, Qt::CaseInsensitive) == 0)
            trovata = true;
    rs.Close();
    return trovata;
}

// The failure of a file step of the save.
class ErroreFile : public std::runtime_error {
public:
    ErroreFile(int numero, const char* descrizione) : std::runtime_error(descrizione), numero(numero) {}
    int numero;
};

// The quantity of a row left as read, written back as it stands: a blank
// text as the empty figure it reads as (which the column takes, and the
// stop after the rows names). One that is no number is refused in the
// words that named it when the recipe opened (the row, its recipe, what the
// column holds), and that nothing was saved.
QVariant QuantitaComeLetta(qint64 id, const QString& prodotto, const QVariant& quantita)
{
    try {
        if (!costing::NumeroDi(quantita, {"Ingredienti", "Quantita"}, [&] {
                return costing::RecordRigaRicetta(prodotto, id, costing::NomeRicetta(G().DB, id));
            }))
            return QVariant();
    } catch (const costing::NumeroNonLeggibile& e) {
        throw costing::RicalcoloFermato(e.testoBox(), e.testoBox() + QLatin1Char('\n')
                                                          + TestoMessaggio(costing::MsgNullaSalvato));
    }
    return quantita;
}

// The recipe's row of a table keyed by the recipe, ready for writing: put
// into edit, or added with the recipe's id when there is none and there is
// something to store (`vuota` false). A recipe without the row and with
// nothing to put in it gets none: false, nothing readied.
bool rigaDellaRicetta(dao::Recordset& rs, qint64 id, bool vuota)
{
    rs.Seek(QStringLiteral("="), id);
    if (!rs.NoMatch()) {
        rs.Edit();
        return true;
    }
    if (vuota)
        return false;
    rs.AddNew();
    rs.Fields(QStringLiteral("Id_Ricetta")) = id;
    return true;
}

} // namespace

QString NomeFotoNumerato(const QString& nome, int n)
{
    const QFileInfo fi(nome);
    const QString estensione = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    return fi.completeBaseName() + QLatin1Char('_') + QString::number(n) + estensione;
}

QString NomeFotoLibero(const QString& cartella, const QString& nome, qint64 idRicetta)
{
    const QString c = Cartella(cartella);
    auto occupato = [&](const QString& n) {
        return !CercaPercorso(c + n).isEmpty() && FotoDiAltraRicetta(c, n, idRicetta);
    };
    if (!occupato(nome))
        return nome;
    for (int n = 2;; ++n) {
        const QString candidato = NomeFotoNumerato(nome, n);
        // Free: no file of that name at all, nor a row naming it.
        if (CercaPercorso(c + candidato).isEmpty() && !FotoDiAltraRicetta(c, candidato, idRicetta))
            return candidato;
    }
}

IstruzioneSql AggiornamentoProdottoBase(qint64 id, const QString& descrizione, int base,
                                        std::optional<double> prezzo)
{
    const QString sottoTipo = base == 0 ? QString() : base == 1 ? QStringLiteral("010") : QStringLiteral("020");
    if (!prezzo)
        return {QStringLiteral("UPDATE Prodotti SET Descrizione = ?, Id_Tipo = '300', Id_SottoTipo = ?, "
                               "Id_UnitaMisura = '010', Id_UnitaMisuraAcq = '010', Id_Base = ? "
                               "WHERE Id_Base = ?"),
                {descrizione, sottoTipo, QString::number(id), QString::number(id)}};
    return {QStringLiteral("UPDATE Prodotti SET Descrizione = ?, Id_Tipo = '300', Id_SottoTipo = ?, "
                           "Id_UnitaMisura = '010', Id_UnitaMisuraAcq = '010', Prezzo = ?, Id_Base = ? "
                           "WHERE Id_Base = ?"),
            {descrizione, sottoTipo, *prezzo, QString::number(id), QString::number(id)}};
}

void SalvaProdottoBase(bool nuovo, qint64 id, const QString& descrizione, int base, std::optional<double> prezzo)
{
    dao::Database& db = G().DB;
    if (!nuovo) {
        const IstruzioneSql u = AggiornamentoProdottoBase(id, descrizione, base, prezzo);
        db.Execute(u.sql, u.parametri, dao::dbFailOnError);
        // A recipe that has just become a base recipe has no product yet.
        if (db.RecordsAffected() > 0)
            return;
    }
    // Numbered as every new row is: at the end of the numbering the save is
    // refused in words, never given a number no Long column can hold.
    const QString sottoTipo = base == 0 ? QString() : base == 1 ? QStringLiteral("010") : QStringLiteral("020");
    const qint64 nuovoId = AggiungiRigaNumerata(
        db, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"),
        {{QStringLiteral("Descrizione"), descrizione},
         {QStringLiteral("Id_Tipo"), QStringLiteral("300")},
         {QStringLiteral("Id_SottoTipo"), sottoTipo},
         {QStringLiteral("Id_UnitaMisura"), QStringLiteral("010")},
         {QStringLiteral("Id_UnitaMisuraAcq"), QStringLiteral("010")},
         {QStringLiteral("Prezzo"), prezzo.value_or(0.0)},
         {QStringLiteral("Id_Base"), QString::number(id)}});
    db.Execute(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {nuovoId},
               dao::dbFailOnError);
}

QString SalvaRigheEsecuzioneFoto(qint64 id, const QString& nomeRicetta, const RigheIngredienti& righe,
                                 const QString& esecuzione, const QString& note, const QString& percorsoFoto,
                                 const QString& fileFoto, bool nuova, dao::Recordset& rsIngredienti,
                                 dao::Recordset& rsTitoli, dao::Recordset& rsEsecuzioni, dao::Recordset& rsFoto,
                                 StatoPassoFoto& stato)
{
    dao::Database& db = G().DB;
    const int um = G().Impostazioni.UM;
    QString salvato;
    // Ingredient lines and group titles, numbered together as they stand,
    // written over the stored ones in place: lines the cook left as they
    // stood are stored as they were.
    QList<QVariantMap> ingredienti, titoli;
    for (int i = 1; i <= righe.conta(); ++i) {
        const RigaIngrediente& r = righe.riga(i);
        if (r.prodotto()) {
            // A quantity left as this recipe's row holds it is written back
            // as it stands; any other (typed, or new to the recipe: a new
            // recipe's, a copy's) is held to the row's rule first.
            const bool comeLetta = r.letta && r.quantita == r.quantitaMostrata;
            // A text that is no number, left as read, is refused in the
            // words that named it when the recipe opened: the row and its
            // recipe, never a bare refusal of the column's type.
            const QVariant quantita = comeLetta ? QuantitaComeLetta(id, r.testo, r.quantitaLetta)
                                                : QVariant(calcolo::QuantitaRiga(r, um));
            if (!comeLetta || nuova)
                ricetta::ControllaQuantitaRiga(db, nomeRicetta, r.idProdotto(), quantita);
            ingredienti.append({{QStringLiteral("Id_Prodotto"), r.idProdotto()},
                                {QStringLiteral("Quantita"), quantita},
                                {QStringLiteral("Percentuale"),
                                 (r.letta && r.percentuale == r.percentualeMostrata)
                                     ? r.percentualeLetta
                                     : QVariant(r.percentuale.trimmed().isEmpty() ? 0.0
                                                                                  : vb::CDbl(r.percentuale.trimmed()))},
                                {QStringLiteral("Posizione"), i}});
        } else if (r.titolo()) {
            titoli.append({{QStringLiteral("Posizione"), i}, {QStringLiteral("Testo"), r.testo}});
        }
    }
    Q_UNUSED(rsIngredienti);
    Q_UNUSED(rsTitoli);
    RiscriviRighe(db, QStringLiteral("Ingredienti"), QStringLiteral("Id_Ingrediente"), QStringLiteral("Id_Ricetta"), id,
                  ingredienti);
    RiscriviRighe(db, QStringLiteral("Ingredienti_T"), QStringLiteral("Id_Titolo"), QStringLiteral("Id_Ricetta"), id,
                  titoli);

    // Method and notes.
    if (rigaDellaRicetta(rsEsecuzioni, id, esecuzione.isEmpty() && note.isEmpty())) {
        rsEsecuzioni.Fields(QStringLiteral("Testo")) = esecuzione;
        rsEsecuzioni.Fields(QStringLiteral("NoteM")) = note;
    }

    // Photo: stored in the photo folder under its own name, letter case
    // kept. The file is copied there unless it lies there already, or
    // unless its folder cannot be reached (the row then stays as it is).
    // It never replaces a file another recipe's photo names.
    const QString nome = fileFoto.trimmed();
    const QString cartellaFoto = Cartella(G().Impostazioni.PercorsoImmagini);
    QString pathFile, nomeFile;
    QString sorgente, destinazione;
    bool copia_ = false;
    if (!nome.isEmpty()) {
        const QString cartellaSorgente = Cartella(percorsoFoto);
        pathFile = G().Impostazioni.PercorsoImmagini;
        nomeFile = nome;
        if (cartellaSorgente.isEmpty()) {
            // A name without its folder has nothing to copy from: the
            // photo folder's file of that name when there is one,
            // otherwise the row stays as it was. The recipe is saved.
            if (cartellaFoto.isEmpty() || CercaPercorso(cartellaFoto + nome).isEmpty())
                pathFile = percorsoFoto;
        } else if (cartellaSorgente.compare(cartellaFoto, Qt::CaseInsensitive) != 0) {
            const QString trovata = CercaPercorso(cartellaSorgente);
            if (!cartellaSorgente.isEmpty() && (trovata.isEmpty() || !QFileInfo(trovata).isDir())) {
                pathFile = percorsoFoto;
            } else {
                nomeFile = NomeFotoLibero(cartellaFoto, nome, nuova ? -1 : id);
                sorgente = cartellaSorgente + nome;
                destinazione = cartellaFoto + nomeFile;
                copia_ = true;
            }
        }
    }
    if (rigaDellaRicetta(rsFoto, id, pathFile.isEmpty() && nomeFile.isEmpty())) {
        rsFoto.Fields(QStringLiteral("PathFile")) = pathFile;
        rsFoto.Fields(QStringLiteral("NomeFile")) = nomeFile;
    }
    salvato = nomeFile;
    if (!nome.isEmpty()) {
        stato.fase = 10;
        if (copia_) {
            stato.fase = 20;
            const QString esistente = CercaPercorso(destinazione);
            if (!esistente.isEmpty()) {
                stato.fase = 30;
                QFile::setPermissions(esistente, QFile::permissions(esistente) | QFileDevice::WriteOwner);
            }
            stato.fase = 40;
            const QString daCopiare = CercaPercorso(sorgente);
            if (daCopiare.isEmpty() || !QFileInfo(daCopiare).isFile())
                throw ErroreFile(53, "File not found");
            // The file takes the name as the user sees it.
            const QString bersaglio = destinazione;
            if (!esistente.isEmpty() && !QFile::remove(esistente))
                throw ErroreFile(70, "Permission denied");
            if (!QFile::copy(daCopiare, bersaglio))
                throw ErroreFile(75, "Path/File access error");
            if (esistente.isEmpty())
                stato.fotoCopiata = bersaglio;
            // The stored name is the one the file now has.
            salvato = QFileInfo(bersaglio).fileName();
            rsFoto.Fields(QStringLiteral("NomeFile")) = salvato;
        }
    }

    return salvato;
}

TabelleRicetta::TabelleRicetta(dao::Database& db)
{
    ricette = db.OpenRecordset(QStringLiteral("Ricette"), dao::dbOpenTable);
    ricette.setIndex(QStringLiteral("Id_Ricetta"));
    classi = db.OpenRecordset(QStringLiteral("Classificazioni"), dao::dbOpenTable);
    classi.setIndex(QStringLiteral("Id_Ricetta"));
    ingredienti = db.OpenRecordset(QStringLiteral("Ingredienti"), dao::dbOpenTable);
    ingredienti.setIndex(QStringLiteral("Id_Ingrediente"));
    esecuzioni = db.OpenRecordset(QStringLiteral("Esecuzioni"), dao::dbOpenTable);
    esecuzioni.setIndex(QStringLiteral("Id_Ricetta"));
    foto = db.OpenRecordset(QStringLiteral("Fotografie"), dao::dbOpenTable);
    foto.setIndex(QStringLiteral("Id_Ricetta"));
    titoli = db.OpenRecordset(QStringLiteral("Ingredienti_T"), dao::dbOpenTable);
    titoli.setIndex(QStringLiteral("Id_Titolo"));
}

void TabelleRicetta::Chiudi()
{
    for (dao::Recordset* rs : {&ricette, &classi, &ingredienti, &esecuzioni, &foto, &titoli})
        rs->Close();
}

ErroreSalvataggio LeggiErroreSalvataggio(const std::exception& e)
{
    if (auto* d = dynamic_cast<const dao::DaoError*>(&e))
        return {d->number(), d->description()};
    // A file step's own number and words; any other failure (a control's,
    // the library's) in the user's words, its English left to the log.
    if (dynamic_cast<const ErroreFile*>(&e))
        return {5, QString::fromUtf8(e.what())};
    const ErroreLetto letto = LeggiErrore(e);
    return {letto.numero, letto.descrizione};
}

void AnnullaSalvataggio(TransazioneRiprovata& transazione, const StatoPassoFoto& stato)
{
    transazione.annulla();
    if (!stato.fotoCopiata.isEmpty())
        QFile::remove(stato.fotoCopiata);
}

void RifiutaNonPrezzabile(qint64 id, dao::Database& db)
{
    // The rows as just written, read as the recalculations read them (a
    // row whose product is gone drops out of the join), asked of the one
    // stop every recalculation asks before it writes a cost.
    QVector<costing::Ingrediente> righe;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Ingredienti.Id_Prodotto, Ingredienti.Quantita FROM Ingredienti INNER JOIN Prodotti "
                       "ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto WHERE Ingredienti.Id_Ricetta = ? "
                       "ORDER BY Ingredienti.Posizione, Ingredienti.Id_Ingrediente"),
        {id}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        costing::Ingrediente r;
        r.idProdotto = rs.Fields(0).Value().toLongLong();
        try {
            r.quantita = costing::Numero(rs.Fields(1).Value());
        } catch (const dao::DaoError&) {
            r.leggibile = false;
        }
        righe.append(r);
    }
    rs.Close();
    costing::RicetteDaCostare(db, {id}).Controlla(db, id, righe);
}

EsitoSalvataggio SalvaRicetta(const SchedaRicetta& s, const RigheIngredienti& righe, bool nuova, bool copia,
                              qint64 idCaricato)
{
    EsitoSalvataggio esito;
    dao::Database& db = G().DB;
    TransazioneRiprovata transazione(G().WS, 0);
    int stadio = 0;
    StatoPassoFoto passoFoto;

    try {
        TabelleRicetta tabelle(db);
        dao::Recordset& rsRicette = tabelle.ricette;
        dao::Recordset& rsClassi = tabelle.classi;
        dao::Recordset& rsIngredienti = tabelle.ingredienti;
        dao::Recordset& rsEsecuzioni = tabelle.esecuzioni;
        dao::Recordset& rsFoto = tabelle.foto;
        dao::Recordset& rsTitoli = tabelle.titoli;
        const dao::TableDef definizione = db.TableDefs(QStringLiteral("Ricette"));

        transazione.inizia();
        stadio = 1;

        // Header.
        qint64 id = 0;
        if (nuova || copia) {
            rsRicette.AddNew();
            id = rsRicette.Fields(QStringLiteral("Id_Ricetta")).Value().toLongLong();
            esito.descrizione = nuova ? NomeArchivio(s.txt1[Descrizione])
                                      : NomeCopia(QStringLiteral("R"), NomeArchivio(s.txt1[Descrizione]));
        } else {
            id = idCaricato;
            rsRicette.Seek(QStringLiteral("="), id);
            if (rsRicette.NoMatch())
                throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."));
            // A name typed is stored under the names' rule; one left as it
            // was read keeps every character it had.
            const QString letto = ValoreCampo(rsRicette.Fields(QStringLiteral("Descrizione")));
            esito.descrizione = s.txt1[Descrizione] == letto ? letto : NomeArchivio(s.txt1[Descrizione]);
            rsRicette.Edit();
        }
        const QVariantList letti = nuova || copia ? QVariantList() : ValoriRiga(rsRicette);
        esito.id = id;
        for (int i = 0; i < NumeroTxt1; ++i) {
            const QString colonna = S(ColonneTxt1[i]);
            const dao::FieldDef* f = definizione.field(colonna);
            if (!f)
                continue;
            dao::Field campo = rsRicette.Fields(colonna);
            // A base recipe is no dish served à la carte: it has no portion
            // price, whatever the calculation shows for its weight.
            if (i == PrezzoVPorzione && s.ricettaBase())
                campo = QVariant();
            else if (dao::IsNumericType(f->type) || f->type == dao::DataType::Date)
                campo = ValoreDigitato(s, colonna, s.txt1[i]);
            else if (f->type == dao::DataType::Text || f->type == dao::DataType::Memo)
                campo = i == Descrizione ? QVariant(esito.descrizione) : ValoreTesto(s, colonna, s.txt1[i]);
        }
        for (int i = 0; i < NumeroTxtPr; ++i)
            rsRicette.Fields(S(ColonneTxtPr[i])) =
                s.txtPr[i].trimmed().isEmpty() ? QVariant() : QVariant(s.txtPr[i]);
        rsRicette.Fields(QStringLiteral("VinoConsigliato")) =
            s.vino.trimmed().isEmpty() ? QVariant() : ValoreDigitato(s, QStringLiteral("VinoConsigliato"), s.vino);
        for (const EtichettaColonna& e : EtichettePnl)
            rsRicette.Fields(S(e.colonna)) =
                ValoreEtichetta(s, S(e.colonna), s.lblPnl[e.indice], ColonnaNutriente(e.colonna));
        ControllaFigureRicetta(s, esito.descrizione);
        // per portion is what a Null shows: the flag is written when the
        // choice shown differs from what is stored
        {
            dao::Field flag = rsRicette.Fields(QStringLiteral("X100Flag"));
            const QVariant attuale = flag.Value();
            if ((!attuale.isNull() && attuale.toInt() != 0) != s.valori100 || (attuale.isNull() && letti.isEmpty()))
                flag = s.valori100 ? 1 : 0;
        }
        for (const EtichettaColonna& e : Etichette100)
            rsRicette.Fields(X100(e.colonna)) = ValoreEtichetta(s, X100(e.colonna), s.lbl100[e.indice], true);
        // a header the save leaves as it was keeps its date
        if (letti.isEmpty() || ValoriRiga(rsRicette) != letti)
            rsRicette.Fields(QStringLiteral("Data")) = QDateTime::currentDateTime();

        // Classification.
        rsClassi.Seek(QStringLiteral("="), id);
        const bool nuovaClasse = rsClassi.NoMatch();
        // a box left empty: a new row holds nothing there (Null), as the
        // row the recipe wizard makes and saves again holds; a stored row
        // keeps its own empty text
        const auto TestoClasse = [nuovaClasse](const QString& testo) {
            return nuovaClasse && testo.isEmpty() ? QVariant() : QVariant(testo);
        };
        if (nuovaClasse) {
            rsClassi.AddNew();
            rsClassi.Fields(QStringLiteral("Id_Ricetta")) = id;
        } else {
            const QVariant prima = rsClassi.Fields(QStringLiteral("Id_Portata")).Value();
            esito.portataCambiata = !prima.isNull() && prima.toString().trimmed() != s.portata;
            rsClassi.Edit();
        }
        rsClassi.Fields(QStringLiteral("Id_Categoria")) = s.categoria;
        rsClassi.Fields(QStringLiteral("Id_Portata")) = s.portata;
        rsClassi.Fields(QStringLiteral("Id_Stagione")) = s.stagione;
        if (!s.regione.isEmpty())
            rsClassi.Fields(QStringLiteral("Id_Regione")) = s.regione;
        for (int i = 1; i < NumeroChk1; ++i)
            rsClassi.Fields(S(ColonneChk1[i])) = s.chk1[i];
        // an option chosen as it was read keeps what the row held
        const auto Opzione = [&s](const char* colonna, int scelta, const QVariant& nuovo) {
            const auto letto = s.letti.constFind(ColonnaClasse(colonna));
            return letto != s.letti.cend() && letto->testo == QString::number(scelta) ? letto->valore : nuovo;
        };
        rsClassi.Fields(QStringLiteral("Id_Difficolta")) =
            Opzione("Id_Difficolta", s.difficolta,
                    TestoClasse(s.difficolta > 0 ? QString::number(s.difficolta) : QString(QLatin1String(""))));
        // The kind of base recipe as a number: 0 when none is chosen.
        rsClassi.Fields(QStringLiteral("Base")) = Opzione("Base", s.base, QString::number(s.base > 0 ? s.base : 0));
        rsClassi.Fields(QStringLiteral("Localita")) = TestoClasse(s.localita);

        // Ingredient lines, group titles, method and photo.
        esito.fileFoto = SalvaRigheEsecuzioneFoto(id, esito.descrizione, righe, s.esecuzione, s.note, s.percorsoFoto,
                                                  s.fileFoto, nuova || copia, rsIngredienti, rsTitoli, rsEsecuzioni,
                                                  rsFoto, passoFoto);

        for (dao::Recordset* rs : {&rsFoto, &rsEsecuzioni})
            if (rs->EditInProgress())
                rs->Update();
        rsClassi.Update();
        rsRicette.Update();

        RifiutaNonPrezzabile(id, db);

        if (s.ricettaBase()) {
            stadio = 2;
            const QVariant etichetta = ValoreEtichetta(s, QStringLiteral("CostoKg"), s.lblPnl[CostoKg]);
            std::optional<double> prezzo = etichetta.isNull() ? 0.0 : etichetta.toDouble();
            // A base recipe whose rows, as just written, reach its own
            // product through other base recipes holds its own price: the
            // window's cost per kg was worked out from the price it would
            // replace, so each save would move the whole circle on. The
            // circle's prices are left as they stand, as a product save
            // leaves them, and the circle is named once committed.
            if (!nuova && !copia) {
                esito.circolo = CircoliAttraverso({id}, db);
                if (!esito.circolo.isEmpty())
                    prezzo.reset();
            }
            SalvaProdottoBase(nuova || copia, id, esito.descrizione, s.base, prezzo);
        }

        transazione.conferma();
        esito.salvata = true;
        tabelle.Chiudi();
        return esito;
    } catch (const std::exception& e) {
        auto [numero, descrizione] = LeggiErroreSalvataggio(e);
        // A file step's failure shows the number of the file error.
        if (auto* f = dynamic_cast<const ErroreFile*>(&e))
            numero = f->numero;
        AnnullaSalvataggio(transazione, passoFoto);
        if (const auto* oltre = dynamic_cast<const FiguraFuoriCasella*>(&e))
            esito.campo = oltre->campo();
        if (numero == dao::err::DuplicateKey)
            Messaggio(stadio == 2 ? QStringLiteral("020") : QStringLiteral("010"));
        else if (MostraErroreDetto(e))
            ;
        else if (dynamic_cast<const dao::DaoError*>(&e))
            // What the archive refused (a trigger another tool left, a type
            // it will not store, a row gone): the recipe named, then what
            // was met, its table too, in the user's words.
            MostraBox(TestoMessaggio(1058).arg(ValoreMostrato(
                          (esito.descrizione.isEmpty() ? s.txt1[Descrizione] : esito.descrizione).trimmed()))
                          + QLatin1Char('\n') + DescrizioneErrore(numero, descrizione),
                      16);
        else
            MostraBox(TestoErroreCritico(QStringLiteral("#048"), numero, descrizione) + QLatin1Char('\n')
                          + QString::number(passoFoto.fase),
                      16);
    }
    esito.salvata = false;
    return esito;
}

// ---------------------------------------------------------------- delete

int ControllaEliminazione(qint64 id)
{
    dao::Database& db = G().DB;
    // Menu lines of recipes only: a product line holds a product id, which
    // may equal a recipe id by chance.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(Id_Ricetta) AS TotId_Ricetta FROM Menu_Ricette "
                       "WHERE Id_Ricetta = ? AND Tipo = 'R'"),
        {id}, dao::dbOpenSnapshot);
    const double menu = vb::Val(ValoreCampo(rs.Fields(0)));
    rs.Close();
    if (menu > 0)
        return 24;
    rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(Ingredienti.Id_Prodotto) AS TotId_Prodotto FROM Prodotti "
                       "INNER JOIN Ingredienti ON Prodotti.Id_Prodotto = Ingredienti.Id_Prodotto "
                       "WHERE Prodotti.Id_Base = ?"),
        {QString::number(id)}, dao::dbOpenSnapshot);
    const double usi = vb::Val(ValoreCampo(rs.Fields(0)));
    rs.Close();
    return usi > 0 ? 25 : 0;
}

bool EliminaRicetta(qint64 id)
{
    dao::Database& db = G().DB;
    TransazioneRiprovata transazione(G().WS, 0);
    try {
        transazione.inizia();
        for (const char* tabella : {"Fotografie", "Esecuzioni", "Ingredienti", "Ingredienti_T", "Classificazioni",
                                    "Ricette"})
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE Id_Ricetta = ?").arg(S(tabella)), {id},
                       dao::dbFailOnError);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ? AND Id_Tipo = '300' "
                           "ORDER BY Id_Prodotto"),
            {QString::number(id)}, dao::dbOpenSnapshot);
        const QVariant prodotto = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        if (!prodotto.isNull()) {
            db.Execute(QStringLiteral("DELETE FROM Prodotti WHERE Id_Prodotto = ?"), {prodotto},
                       dao::dbFailOnError);
            db.Execute(QStringLiteral("DELETE FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), {prodotto},
                       dao::dbFailOnError);
        }
        transazione.conferma();
        return true;
    } catch (const std::exception& e) {
        transazione.annulla();
        ErroreCritico(QStringLiteral("#043"), e);
        return false;
    }
}
