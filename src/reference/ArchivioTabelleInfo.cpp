/*
 * Serves the grids of the archive's "z " tables: which tables there are, how they are queried,
 * titled and laid out, which keys and texts a cell accepts, and what a changed rate or currency
 * carries along. The column type drives the cell rules: RegolaTasto filters single keys, and
 * RifiutoCella judges the whole text by the rule RegolaColonna gives. CopiaCambio and CopiaValuta
 * repeat a change in _AppoggioCambi when it concerns the currencies in the settings. Table names
 * come without their "z " prefix, except in TestoColonna, whose list holds it.
 */
#include "reference/ArchivioTabelleInfo.h"

#include "costing/DecimaliValuta.h"
#include "platform/dao/dao.h"
#include "platform/dao/jetfold.h"
#include "platform/dao/jetvalues.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "settings/ConversioneValuta.h"

#include <algorithm>
#include <cmath>

namespace reference {

namespace {

struct Didascalie {
    const char* tabella;
    QList<int> voci;          // message entry of grid column 1, 2, ...
};

// The first message of a list titles grid column 1, so adding or moving a column in a table means
// changing its list here.
const QList<Didascalie> kDidascalie = {
    {"Z CAMBI", {290, 291, 292}},
    {"Z GRADI DI BRUCIATURA PRODOTTI", {293, 294}},
    {"Z GRAMMATURE PIATTI", {295, 296, 297, 298}},
    {"Z RIFERIMENTI CUCCHIAINO", {293, 299, 298}},
    {"Z RIFERIMENTI CUCCHIAIO", {293, 299, 298}},
    {"Z RIFERIMENTI LIQUIDI", {300, 299, 298}},
    {"Z SCARTI E PERDITA DI PESO", {293, 301, 302, 303, 304}},
    {"Z SCHEDA TECNICA COTTURA", {305, 306, 307, 308, 309, 310, 311, 312}},
    {"Z STAGIONALITÀ PRODOTTI", {293, 313}},
    {"Z VALUTE", {314, 315, figure::kDidascaliaDecimaliValuta}},
};

// Indexed by position, not by the number in the file name: 0 gives TabInf09.rpt, 1 gives
// TabInf01.rpt and 9 gives TabInf10.rpt.
const QStringList kReport = {
    QStringLiteral("TabInf09.rpt"), QStringLiteral("TabInf01.rpt"), QStringLiteral("TabInf02.rpt"),
    QStringLiteral("TabInf03.rpt"), QStringLiteral("TabInf04.rpt"), QStringLiteral("TabInf05.rpt"),
    QStringLiteral("TabInf06.rpt"), QStringLiteral("TabInf07.rpt"), QStringLiteral("TabInf08.rpt"),
    QStringLiteral("TabInf10.rpt"),
};

QString ColonnaLayout(int i)
{
    return QStringLiteral("LargCol_%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString Normalizza(const QString& codice)
{
    // Currency codes are compared in this form on both sides, so " eur" and "EUR" match.
    return codice.trimmed().toUpper();
}

bool Intero(dao::DataType t)
{
    return t == dao::DataType::Byte || t == dao::DataType::Integer || t == dao::DataType::Long;
}

} // namespace

QList<TabellaInfo> ArchivioTabelleInfo::ElencoTabelle() const
{
    QStringList nomi;
    for (const QString& n : G().DB.TableNames())
        if (n.startsWith(QLatin1String("z ")))
            nomi << n;
    std::sort(nomi.begin(), nomi.end(),
              [](const QString& a, const QString& b) { return dao::detail::jetCompare(a, b) < 0; });
    QList<TabellaInfo> elenco;
    for (const QString& n : nomi) {
        const dao::TableDef def = G().DB.TableDefs(n);
        // mid(2) drops the "z " prefix. The second column is the sort column; a table with one
        // column gets an empty name, and SqlTabella then leaves ORDER BY out.
        elenco.append({n.mid(2), def.fields.size() > 1 ? def.fields[1].name : QString()});
    }
    return elenco;
}

QString ArchivioTabelleInfo::SqlTabella(const TabellaInfo& t)
{
    // Both names come from the archive's own catalogue; brackets keep their
    // blanks and accents in one name.
    QString sql = QStringLiteral("SELECT * FROM [z %1]").arg(t.nome);
    if (!t.ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY [%1]").arg(t.ordine);
    return sql;
}

QString ArchivioTabelleInfo::TestoColonna(const QString& tabella, int colonna)
{
    for (const Didascalie& d : kDidascalie) {
        // The list is in capitals while the tables start with a small z, so a plain == would miss
        // them.
        if (dao::detail::jetCompare(QString::fromUtf8(d.tabella), tabella) != 0)
            continue;
        if (colonna < 1 || colonna > d.voci.size())
            return QString();
        return TestoMessaggio(d.voci[colonna - 1]);
    }
    return QString();
}

QString ArchivioTabelleInfo::ReportPosizione(int posizione)
{
    return posizione >= 0 && posizione < kReport.size() ? kReport[posizione] : QString();
}

std::optional<LayoutGriglia> ArchivioTabelleInfo::LeggiLayout(const QString& nome, int colonne) const
{
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("T_TabelleInfo"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("NomeTabella"));
    rs.Seek(QStringLiteral("="), QStringLiteral("z ") + nome);
    if (rs.NoMatch()) {
        rs.Close();
        return std::nullopt;
    }
    LayoutGriglia l;
    for (int i = 1; i <= colonne; ++i) {
        const QString c = ColonnaLayout(i);
        // A column beyond the LargCol fields of the table, or one holding Null, gets width 0, so
        // the list has colonne entries in either case.
        const QVariant v = rs.HasField(c) ? rs.Fields(c).Value() : QVariant();
        l.larghezze << (v.isNull() ? 0 : v.toInt());
    }
    const QVariant h = rs.Fields(QStringLiteral("AltezzaRiga")).Value();
    l.altezzaRiga = h.isNull() ? 0 : h.toDouble();
    rs.Close();
    return l;
}

bool ArchivioTabelleInfo::SalvaLayout(const QString& nome, const LayoutGriglia& l) const
{
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("T_TabelleInfo"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("NomeTabella"));
    rs.Seek(QStringLiteral("="), QStringLiteral("z ") + nome);
    // No layout row is created here: a table without one returns false and its layout is not kept.
    if (rs.NoMatch()) {
        rs.Close();
        return false;
    }
    rs.Edit();
    for (int i = 1; i <= l.larghezze.size(); ++i) {
        const QString c = ColonnaLayout(i);
        if (rs.HasField(c))
            rs.Fields(c).setValue(l.larghezze[i - 1]);
    }
    rs.Fields(QStringLiteral("AltezzaRiga")).setValue(l.altezzaRiga);
    rs.Update();
    rs.Close();
    return true;
}

QChar ArchivioTabelleInfo::RegolaTasto(dao::DataType tipo, QChar c)
{
    if (!dao::IsNumericType(tipo) || c.unicode() < 32)
        return c;   // text columns, and the control keys (Backspace) everywhere
    // both separators are the decimal comma (a keypad types a point; a
    // comma typed as such is never dropped: "2,5" stays two and a half)
    if (c == QLatin1Char('.') || c == QLatin1Char(','))
        return Intero(tipo) ? QChar() : QChar(QLatin1Char(','));
    // A null QChar stands for a dropped key. In a Double column "2.5" becomes "2,5", in a Long one
    // the point is dropped, and a minus sign is dropped in both.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c;
    return QChar();
}

bool ArchivioTabelleInfo::ColonnaDecimale(dao::DataType tipo)
{
    return dao::IsNumericType(tipo) && !Intero(tipo);
}

std::optional<RegolaNumero> ArchivioTabelleInfo::RegolaColonna(const QString& tabella, int colonna,
                                                               dao::DataType tipo)
{
    // Tested before the type, so the decimals of a currency keep their own rule whatever type the
    // column has.
    if (tabella == QLatin1String("Valute") && colonna == kColonnaDecimali)
        return figure::RegolaDecimaliValuta();
    if (!dao::IsNumericType(tipo))
        return std::nullopt;
    if (tabella == QLatin1String("Cambi") && colonna == 3)
        return std::nullopt;
    RegolaNumero r;
    r.decimali = ColonnaDecimale(tipo);
    // The limits are the largest values these types hold: 300 is too much for a Byte column and
    // 40000 for an Integer one. Other types keep the default maximum of RegolaNumero.
    switch (tipo) {
    case dao::DataType::Byte:
        r.massimo = 255;
        break;
    case dao::DataType::Integer:
        r.massimo = 32767;
        break;
    default:
        break;   // a Long or a floating column holds more than a box shows
    }
    return r;
}

std::optional<QString> ArchivioTabelleInfo::RifiutoCella(const QString& tabella, int colonna, dao::DataType tipo,
                                                         const QString& nome, const QString& testo)
{
    const std::optional<RegolaNumero> regola = RegolaColonna(tabella, colonna, tipo);
    if (!regola)
        return std::nullopt;
    const std::optional<QString> rifiuto = RifiutoTesto(nome, testo, *regola);
    if (!rifiuto)
        return rifiuto;
    // A fraction in a whole-number column is a figure, not a text that is
    // no number: the cook reads that the column takes whole numbers only.
    if (!regola->decimali) {
        // The text is tried again with decimals allowed. If it passes now, the fraction was the
        // only fault: "2,5" in a Byte column gets message 960, while "abc" fails again and goes on
        // to the answers below.
        RegolaNumero decimale = *regola;
        decimale.decimali = true;
        if (StatoTesto(testo, decimale) == StatoNumero::Valida)
            return RifiutoSeparatore(960, PulisciDidascalia(nome));
    }
    if (tabella == QLatin1String("Valute") && colonna == kColonnaDecimali) {
        // An empty cell is no way out here: it reads as a currency of no
        // decimals, which every amount in it would then be rounded to. The
        // words offer the figures alone.
        const QString n = PulisciDidascalia(nome);
        // The cause is known only from the wording: a refusal equal to message 957 with this name
        // means no number, other wording means out of limits. If RifiutoTesto builds that message
        // differently, the comparison stops matching.
        const int voce = *rifiuto == TestoMessaggio(957).arg(n) ? MsgDecimaliValutaNonNumero
                                                                : MsgDecimaliValutaFuoriLimiti;
        return TestoMessaggio(voce).arg(n, QString::number(int(regola->minimo)), QString::number(int(regola->massimo)));
    }
    return rifiuto;
}

QStringList ArchivioTabelleInfo::ValuteMancanti(const QString& base, const QString& controvalore) const
{
    QStringList mancanti;
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("z Valute"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Idx2"));
    for (const QString& codice : {base, controvalore}) {
        rs.Seek(QStringLiteral("="), codice.trimmed());
        if (rs.NoMatch())
            mancanti << codice.toUpper();
    }
    rs.Close();
    return mancanti;
}

bool ArchivioTabelleInfo::CambioUtilizzabile(double cambio)
{
    // The last test bounds the inverse without dividing: cambio * MassimoCifra >= 1 is the same as
    // 1 / cambio <= MassimoCifra. With a maximum of 1000, 0.002 would pass (2) and 0.0005 fail
    // (0.5).
    return std::isfinite(cambio) && cambio > 0 && cambio <= MassimoCifra && cambio * MassimoCifra >= 1;
}

void ArchivioTabelleInfo::ControllaCambioBase(const QString& base, const QString& controvalore, double cambio) const
{
    const QString attuale = Normalizza(G().Impostazioni.DivisaAttuale);
    // Only a rate from the current currency to a different one is checked: with EUR current, EUR
    // to USD goes on and USD to EUR returns here.
    if (attuale.isEmpty() || Normalizza(base) != attuale || Normalizza(controvalore) == attuale)
        return;
    std::optional<int> decimali;
    try {
        decimali = figure::DecimaliValuta(controvalore).decimali;
    } catch (const dao::DaoError& e) {
        // A counter currency with no row has no decimals to check against, so that one error ends
        // the check quietly; others go to the caller.
        if (e.number() != dao::err::NoCurrentRecord)
            throw;
        return;
    }
    // Decimals the column refuses: the base currency's change refuses that
    // currency itself, whatever the rate.
    if (!decimali)
        return;
    valuta::ControllaFattore(G().DB, cambio, *decimali);
}

bool ArchivioTabelleInfo::CopiaCambio(const QString& base, const QString& controvalore, double cambio) const
{
    const QString divisaBase = Normalizza(G().Impostazioni.DivisaBase);
    const QString divisaControvalore = Normalizza(G().Impostazioni.DivisaControvalore);
    if (divisaBase.isEmpty() || Normalizza(base) != divisaBase || Normalizza(controvalore) != divisaControvalore)
        return false;
    // Reached only for the pair in the settings, in that direction. True means the pair matched:
    // an UPDATE that finds no row in _AppoggioCambi still ends in true.
    G().DB.Execute(QStringLiteral("UPDATE [_AppoggioCambi] SET cambio = ? WHERE val_base = ? AND val_controvalore = ?"),
                   {cambio, divisaBase, divisaControvalore}, dao::dbFailOnError);
    return true;
}

bool ArchivioTabelleInfo::CopiaValuta(const QString& sigla, const QVariant& valore) const
{
    const QString divisaBase = Normalizza(G().Impostazioni.DivisaBase);
    const QString divisaControvalore = Normalizza(G().Impostazioni.DivisaControvalore);
    const QString codice = Normalizza(sigla);
    bool scritto = false;
    // An empty code must stop here: with an empty currency in the settings it would count as a
    // match below.
    if (codice.isEmpty())
        return false;
    const std::optional<int> ammessi = figure::DecimaliAmmessi(valore);
    if (!ammessi)
        return false;
    const int decimali = *ammessi;
    if (codice == divisaBase) {
        G().DB.Execute(QStringLiteral("UPDATE [_AppoggioCambi] SET dec_base = ? WHERE val_base = ? AND val_controvalore = ?"),
                       {decimali, divisaBase, divisaControvalore}, dao::dbFailOnError);
        scritto = true;
    }
    // Not an else: when base and counter value are the same currency, both columns have to be
    // written.
    if (codice == divisaControvalore) {
        G().DB.Execute(
            QStringLiteral("UPDATE [_AppoggioCambi] SET dec_controvalore = ? WHERE val_base = ? AND val_controvalore = ?"),
            {decimali, divisaBase, divisaControvalore}, dao::dbFailOnError);
        scritto = true;
    }
    return scritto;
}

} // namespace reference
