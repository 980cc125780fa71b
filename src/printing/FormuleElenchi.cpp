/*
 * Builds the text that selects records for the list dialogs and maps each list or mode to its
 * template, title, message entry and menu item. The formula functions append one condition per
 * filter set, each closed by "AND ", and chiudi cuts the last one. The functions keep no state, so
 * the result depends on the arguments alone. An unknown list or mode gives an empty answer rather
 * than a default list.
 */
#include "printing/FormuleElenchi.h"

namespace elenchi {

namespace {

// A code of a lookup as a quoted text: a quote inside is doubled, so a code
// can never end the text early.
QString testo(const QString& codice)
{
    // Works on a copy: the code L'A becomes 'L''A'.
    QString c = codice;
    c.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + c + QLatin1Char('\'');
}

// "{Table.Column} = 'code' AND " when the code is set.
void codice(QString& filtro, const char* campo, const QString& valore)
{
    if (valore.isEmpty())
        return;
    // The field name is a literal from the callers; only the value goes through testo for quoting.
    filtro += QLatin1String(campo) + QStringLiteral(" = ") + testo(valore) + QStringLiteral(" AND ");
}

QString chiudi(const QString& filtro)
{
    // Four characters are exactly "AND ", so every condition added must end with these and nothing
    // after them. "{T_TipoMenu.Id_TipoMenu} = '010' AND " becomes "{T_TipoMenu.Id_TipoMenu} =
    // '010' " with its last blank kept.
    return filtro.isEmpty() ? QString() : filtro.left(filtro.size() - 4);
}

} // namespace

QString DataFormula(const QString& testo)
{
    // Cuts by position without checking, so the day and month need two digits each: "05/03/2001"
    // gives "Date (2001,03,05)".
    return QStringLiteral("Date (") + testo.mid(6) + QLatin1Char(',') + testo.mid(3, 2) + QLatin1Char(',')
        + testo.left(2) + QLatin1Char(')');
}

QString FormulaSelStampe(const QString& tipoStampa, const FiltriSelStampe& f)
{
    QString filtro;
    if (tipoStampa == QLatin1String("RIC")) {
        codice(filtro, "{T_Categorie.Id_Categoria}", f.categoria);
        codice(filtro, "{T_Portate.Id_Portata}", f.portata);
        codice(filtro, "{T_Stagioni.Id_Stagione}", f.stagione);
        codice(filtro, "{T_Regioni.Id_Regione}", f.regione);
        // Values 1 and 2 each add their own condition; 0 adds none and lists recipes of either
        // kind.
        if (f.base == 1)
            filtro += QStringLiteral("{Classificazioni.Base} = '1' AND ");
        if (f.base == 2)
            filtro += QStringLiteral("{Classificazioni.Base} = '2' AND ");
    } else if (tipoStampa == QLatin1String("MENU")) {
        codice(filtro, "{T_TipoMenu.Id_TipoMenu}", f.tipoMenu);
    } else if (tipoStampa == QLatin1String("PREV")) {
        codice(filtro, "{T_TipoMenu.Id_TipoMenu}", f.tipoMenuPrev);
        // Each date is tested on its own, so one alone leaves the range open on the other side.
        // Both limits are included in the range.
        if (!f.dataDa.trimmed().isEmpty())
            filtro += QStringLiteral("{Preventivi.DataPrev}>= ") + DataFormula(f.dataDa) + QStringLiteral("  AND ");
        if (!f.dataA.trimmed().isEmpty())
            filtro += QStringLiteral("{Preventivi.DataPrev} <= ") + DataFormula(f.dataA) + QStringLiteral(" AND ");
        // Unset adds no condition: it lists accepted and other quotes alike, not just those that
        // were not accepted.
        if (f.accettato)
            filtro += QStringLiteral("{Preventivi.Accettazione} = True  AND ");
    }
    return chiudi(filtro);
}

QString FormulaStampeProd(const QString& modo, const FiltriProdotti& f)
{
    QString filtro;
    // Added before the mode is looked at, so type and subtype narrow the list in every mode.
    codice(filtro, "{Prodotti.Id_Tipo}", f.tipo);
    codice(filtro, "{Prodotti.Id_SottoTipo}", f.sottotipo);
    if (modo == QLatin1String("G")) {
        // Different from zero and not above it, so products with a negative stock are listed too.
        filtro += QStringLiteral("{Prodotti_Ext.ext_Giacenza} <> 0  AND ");
    } else if (modo == QLatin1String("M")) {
        if (!f.scadenza.trimmed().isEmpty())
            filtro += QStringLiteral("{Movimenti.M_DataScadenza} <= ") + DataFormula(f.scadenza) + QStringLiteral(" AND ");
        // Compares two columns of the same record, so each product is measured against its own
        // quantity; a stock equal to it is not listed.
        if (f.sottoscorta)
            filtro += QStringLiteral("{Prodotti_Ext.ext_Giacenza} < {Prodotti_Ext.ext_QuantitaScM} AND ");
    }
    return chiudi(filtro);
}

std::optional<Elenco> ElencoSelStampe(const QString& sottoTipo)
{
    // Both recipe lists differ only in template and title here; their filters come from the one
    // family "RIC" in FormulaSelStampe.
    if (sottoTipo == QLatin1String("RICOMP"))
        return Elenco{QStringLiteral("ElencoRicetteC.rpt"), QStringLiteral("Elenco Completo Ricette")};
    if (sottoTipo == QLatin1String("RICSINT"))
        return Elenco{QStringLiteral("ElencoRicetteS.rpt"), QStringLiteral("Elenco Sintetico Ricette")};
    if (sottoTipo == QLatin1String("MENU"))
        return Elenco{QStringLiteral("ElencoMenu.rpt"), QStringLiteral("Elenco Completo Menu")};
    if (sottoTipo == QLatin1String("PREV"))
        return Elenco{QStringLiteral("ElencoPreventivi.rpt"), QStringLiteral("Elenco Preventivi")};
    return std::nullopt;
}

// The modes known here must stay the same as in EntrataTitoloProd and VoceProd, or a list would
// lack its caption entry or menu item.
std::optional<Elenco> ElencoStampeProd(const QString& modo)
{
    if (modo == QLatin1String("A"))
        return Elenco{QStringLiteral("ElencoProdArchivio.rpt"), QStringLiteral("Elenco Prodotti in Archivio")};
    if (modo == QLatin1String("G"))
        return Elenco{QStringLiteral("ElencoProdGiacMag.rpt"), QStringLiteral("Elenco Prodotti Giacenti a Magazzino")};
    if (modo == QLatin1String("M"))
        return Elenco{QStringLiteral("ElencoProdMovMag.rpt"),
                      QStringLiteral("Elenco Prodotti Movimentati a Magazzino")};
    return std::nullopt;
}

int EntrataTitoloProd(const QString& modo)
{
    if (modo == QLatin1String("A"))
        return 404;
    if (modo == QLatin1String("G"))
        return 405;
    if (modo == QLatin1String("M"))
        return 406;
    // No caption entry for an unknown mode; callers can tell it from the real ones, which start at
    // 404.
    return 0;
}

QString VoceProd(const QString& modo)
{
    if (modo == QLatin1String("A"))
        return QStringLiteral("Menu_03_01_01");
    if (modo == QLatin1String("G"))
        return QStringLiteral("Menu_03_01_02");
    if (modo == QLatin1String("M"))
        return QStringLiteral("Menu_03_01_03");
    // Empty for an unknown mode, in step with the 0 and the missing list the other two lookups
    // give.
    return QString();
}

} // namespace elenchi
