/*
 * Gathers one stored recipe from the archive into a FoglioRicetta: header texts, suggested wine,
 * method, notes, photo and a list of rows mixing ingredients with group titles. The header is read
 * first, and without its record nothing else is queried. The remaining reads are separate steps
 * that share the sheet being filled and a few locals, such as the wine id taken from the header.
 * Their order matters in two places: the excluded base recipes must be known before the rows are
 * costed, and the ingredient rows must be in the list before the titles are placed among them.
 */
#include "recipes/FoglioRicetta.h"

#include "costing/UnitaRiga.h"

#include <cmath>

#include "costing/Costi.h"
#include "costing/RegoleIngredienti.h"
#include "platform/dao/dao.h"
#include "recipes/SchedaRicetta.h"
#include "services/ChiaveRecord.h"
#include "services/FileShell.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

namespace {

// A stored number, empty for Null, a blank text or a text that is no number.
std::optional<double> NumeroOVuoto(const QVariant& v)
{
    // An exception from the conversion becomes an empty result, so callers test for a value
    // instead of catching.
    try {
        return costing::Numero(v);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString ProssimaChiave(const QList<RigaFoglio>& righe, const QString& idProdotto)
{
    const QString coda = QLatin1Char('I') + idProdotto;
    int ultimo = 0;
    for (auto it = righe.crbegin(); it != righe.crend(); ++it) {
        if (it->tag == QLatin1String("P") && it->chiave.size() == coda.size() + 4 && it->chiave.endsWith(coda)) {
            ultimo = it->chiave.left(4).toInt();
            break;
        }
    }
    return QStringLiteral("%1").arg(ultimo + 1, 4, 10, QLatin1Char('0')) + coda;
}

// A part that is zero or holds no number is left out, and the joining word appears only when both
// parts remain. Hours 0 and minutes 45 give 45', while two empty parts give an empty text. Exactly
// one hour has its own message, which already includes the figure.
QString TestoTempo(const QVariant& ore, const QVariant& minuti)
{
    QString parteOre;
    const std::optional<double> h = NumeroOVuoto(ore);
    if (h && *h != 0)
        parteOre = *h == 1 ? TestoMessaggio(322) : ValoreCampo(ore) + QLatin1Char(' ') + TestoMessaggio(323);
    QString parteMinuti;
    const std::optional<double> m = NumeroOVuoto(minuti);
    if (m && *m != 0)
        parteMinuti = ValoreCampo(minuti) + QLatin1Char('\'');
    if (!parteOre.isEmpty() && !parteMinuti.isEmpty())
        return parteOre + QStringLiteral(" e ") + parteMinuti;
    return parteOre + parteMinuti;
}

FoglioRicetta LeggiFoglio(const QString& testoId, bool nascondiImporti)
{
    FoglioRicetta f;
    bool numero = false;
    const qint64 id = testoId.trimmed().toLongLong(&numero);
    // A text that is no whole number returns the sheet as constructed, before the database is
    // touched.
    if (!numero)
        return f;
    dao::Database& db = G().DB;

    // Header.
    QString idVino;
    Passo([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Ricette WHERE Id_Ricetta = ?"), {id},
                                             dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            // Set before the fields are read: it records that the recipe exists, not that each
            // field could be read.
            f.trovata = true;
            auto campo = [&](const char* nome) { return rs.Fields(QLatin1String(nome)).Value(); };
            f.titolo = ValoreCampo(campo("Descrizione"));
            f.valori[1] = ValoreCampo(campo("Chef"));
            f.valori[2] = ValoreCampo(campo("Porzioni"));
            f.valori[3] = ValoreCampo(campo("PesoPorzione"));
            f.valori[4] = ValoreCampo(campo("PesoBanchetto"));
            f.valori[5] = TestoTempo(campo("TempoPreph"), campo("TempoPrepm"));
            f.valori[6] = TestoTempo(campo("TempoEsech"), campo("TempoEsecm"));
            idVino = ValoreCampo(campo("VinoConsigliato")).trimmed();
        }
        rs.Close();
    });
    if (!f.trovata)
        return f;

    // Suggested wine.
    Passo([&] {
        bool n = false;
        const qint64 vino = idVino.toLongLong(&n);
        // An empty or non-numeric wine id skips the query and leaves the wine's text as it was.
        if (!n)
            return;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?"),
                                             {vino}, dao::dbOpenSnapshot);
        if (!rs.Eof())
            f.valori[7] = ValoreCampo(rs.Fields(0));
        rs.Close();
    });

    // Method and notes.
    Passo([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Testo, NoteM FROM Esecuzioni WHERE Id_Ricetta = ?"),
                                             {id}, dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            f.esecuzione = ValoreCampo(rs.Fields(0));
            f.note = ValoreCampo(rs.Fields(1));
        }
        rs.Close();
    });

    // Photo: always from the photo folder, whatever folder the row names.
    Passo([&] {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?"),
                                             {id}, dao::dbOpenSnapshot);
        QString nome;
        if (!rs.Eof())
            nome = ValoreCampo(rs.Fields(0)).trimmed();
        rs.Close();
        if (nome.isEmpty() || G().Impostazioni.PercorsoImmagini.isEmpty())
            return;
        // Folder and name are joined as they are, so the folder setting has to end with its
        // separator.
        const QString file = CercaPercorso(G().Impostazioni.PercorsoImmagini + nome);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            f.fileFoto = file;
    });

    // A row standing for a base recipe whose cost leaves a product out has
    // no cost either.
    QHash<QString, costing::ProdottoEscluso> basiEscluse;
    if (!nascondiImporti)
        Passo([&] {
            f.escluso = costing::RicettaNonPrezzabile(id, db);
            // The bases are looked up only when the recipe has an excluded product; otherwise the
            // table stays empty and blanks no row.
            if (f.escluso)
                basiEscluse = costing::BasiNonPrezzabili(id, db);
        });

    // Ingredients: a product missing from Prodotti drops its line; a missing
    // unit leaves the unit empty.
    Passo([&] {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Ingredienti.Id_Prodotto, Ingredienti.Quantita, Prodotti.Descrizione, "
                           "Prodotti.Id_UnitaMisura, T_UnitaMisura.Sigla1, T_UnitaMisura.Sigla2, "
                           "Prodotti.Id_Base "
                           "FROM (Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto) "
                           "LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura "
                           "WHERE Ingredienti.Id_Ricetta = ? ORDER BY Ingredienti.Posizione"),
            {id}, dao::dbOpenSnapshot);
        const int um = G().Impostazioni.UM;
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaFoglio r;
            r.tag = QStringLiteral("P");
            const QString idProdotto = ValoreCampo(rs.Fields(0)).trimmed();
            // Must run before the row is appended, since the counter comes from the rows already
            // in the list.
            r.chiave = ProssimaChiave(f.righe, idProdotto);
            r.testo = ValoreCampo(rs.Fields(2));
            // An unreadable quantity counts as 0, so the row stays on the sheet.
            const double quantita = NumeroOVuoto(rs.Fields(1).Value()).value_or(0);
            const costing::UnitaRiga unita{ValoreCampo(rs.Fields(3)), ValoreCampo(rs.Fields(4)),
                                           ValoreCampo(rs.Fields(5))};
            r.quantita = unita.testo(quantita, um);
            r.um = unita.sigla(um);
            if (!nascondiImporti) {
                // As the editor costs a row: the engine's unit cost (with the
                // reference weight); an empty price or a contained quantity of
                // 0 costs nothing.
                double unitario = 0;
                bool divisoreZero = false;
                const bool letto = Passo(
                    [&] { unitario = CostoUnitarioProdotto(NumeroChiave(idProdotto).value_or(0), &divisoreZero, db); });
                // A cost too large for a double, or of a product whose cost
                // holds no number, is shown as none, never as an infinity
                // or a 0.
                const double costo = quantita * unitario;
                const bool baseEsclusa = basiEscluse.contains(ValoreCampo(rs.Fields(6)).trimmed());
                r.costo = letto && std::isfinite(costo) && !baseEsclusa
                              ? FormattaNumero(QVariant(costo), G().MascheraBase)
                              : QString();
                // Rows with the same description are named once, however many of them have a zero
                // divisor.
                if (divisoreZero && !f.senzaCosto.contains(r.testo))
                    f.senzaCosto << r.testo;
            }
            f.righe.append(r);
        }
        rs.Close();
    });

    // Group titles at the positions the store gave them; one beyond the end
    // of the list at that moment is not shown.
    Passo([&] {
        // Ascending order matters, because each insertion shifts the rows after it and a stored
        // position counts the titles already placed. With ingredients a, b, c and titles at 1 and
        // 3, the first goes before a and the second between a and b.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Testo, Posizione FROM Ingredienti_T WHERE Id_Ricetta = ? ORDER BY Posizione"), {id},
            dao::dbOpenSnapshot);
        QSet<QString> chiavi;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Stays 0 when the position cannot be converted, which sends the title to the end of
            // the list.
            int p = 0;
            Passo([&] { p = vb::CLng(rs.Fields(1).Value()); });
            RigaFoglio r;
            r.tag = QStringLiteral("T");
            r.testo = ValoreCampo(rs.Fields(0));
            r.chiave = QStringLiteral("T%1").arg(p, 3, 10, QLatin1Char('0'));
            // Of several titles with the same position only the first read is kept; those without
            // a usable position share T000 and so count as one.
            if (chiavi.contains(r.chiave))
                continue;
            if (p > 0) {
                // With three rows in the list, position 4 still appends at the end, while position
                // 5 is dropped; this also keeps the insertion index within the list.
                if (p - 1 > f.righe.size())
                    continue;
                f.righe.insert(p - 1, r);
            } else {
                f.righe.append(r);
            }
            chiavi.insert(r.chiave);
        }
        rs.Close();
    });
    return f;
}
