/*
 * Turns field values and typed text into display strings, numbers and SQL fragments, reads the
 * exchange rate, and checks dates and Italian tax codes. Number display runs from FormattaNumero
 * to vb::Format, with CifraCompatta taking over once the magnitude reaches kCifraCompatta. The
 * exchange functions share state through G(): LeggiCambio leaves its result in CambioLetto, and
 * AggiornaCambioEMaschere stores the masks and the rate. Error handling differs: ValoreCampo,
 * CalcolaImporto and LunghezzaColonna swallow exceptions and return a fallback, while
 * MascheraDecimali and LeggiCambio let them reach the caller.
 */
#include "services/Funzioni.h"
#include "services/TestiRicerca.h"

#include "platform/dao/dao.h"
#include "platform/dao/jetvalues.h"
#include "services/Globali.h"
#include "services/RegolaNumero.h"

#include <QDate>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

QString ValoreCampo(const QVariant& valore)
{
    if (valore.isNull())
        return QString();
    // A value CStr cannot convert reads as empty, exactly like Null, so a caller cannot tell the
    // two apart.
    try {
        return vb::CStr(valore);
    } catch (...) {
        return QString();
    }
}

QString ValoreCampo(const dao::Field& campo)
{
    // The guard is needed here as well, because reading the field can itself throw before the
    // other overload is entered.
    try {
        return ValoreCampo(campo.Value());
    } catch (...) {
        return QString();
    }
}

QString ValoreCampoTrim(const QVariant& valore)
{
    return ValoreCampo(valore).trimmed();
}

QString ValoreCampoTrim(const dao::Field& campo)
{
    return ValoreCampo(campo).trimmed();
}

QString SostituisciCarattere(const QString& testo, QChar carattere,
                             const QString& sostituto, bool maiuscolo)
{
    // The text is upper-cased before the comparison, so with maiuscolo set a lower-case letter as
    // carattere finds nothing. The replacement goes in as given and is not scanned again.
    const QString sorgente = maiuscolo ? testo.toUpper() : testo;
    QString out;
    out.reserve(sorgente.size());
    for (QChar c : sorgente) {
        if (c == carattere)
            out += sostituto;
        else
            out += c;
    }
    return out;
}

QString ApiciSql(const QString& testo)
{
    // A doubled quote stands for one quote inside a quoted SQL literal: L'olio becomes L''olio.
    return SostituisciCarattere(testo, QLatin1Char('\''), QStringLiteral("''"));
}

QString TestoLike(const QString& testo)
{
    QString out;
    out.reserve(testo.size());
    for (const QChar c : testo) {
        // In brackets a Like wildcard stands for itself, so "50#" becomes "50[#]". Quotes are left
        // alone; doubling them is ApiciSql's job.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

QString ModelloRicerca(const QString& testo)
{
    const QString t = testo.trimmed();
    // A single character searches by beginning ("a" gives "a*"), longer text anywhere ("ab" gives
    // "*ab*"). The length is taken after quotes are doubled, so a lone apostrophe counts as two
    // and gets both asterisks. Blank text gives "**".
    if (ApiciSql(t).size() == 1)
        return TestoLike(t) + QLatin1Char('*');
    return QLatin1Char('*') + TestoLike(t) + QLatin1Char('*');
}

QString TagliaCaratteri(const QString& testo, qsizetype massimo)
{
    if (testo.size() <= massimo)
        return testo;
    if (massimo <= 0)
        return QString();
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, testo);
    // The cut moves back to a whole visible character, so a surrogate pair or a letter with its
    // combining accent is not split. The result can therefore be shorter than massimo, even empty
    // when the first character alone is longer.
    confini.setPosition(massimo);
    if (!confini.isAtBoundary())
        confini.toPreviousBoundary();
    return testo.left(std::max<qsizetype>(confini.position(), 0));
}

QString NumeroSql(const QVariant& valore)
{
    if (valore.isNull() || !vb::IsNumeric(valore))
        return QStringLiteral("null");
    // Values that are not text go through CStr first, so the loop meets one notation, the Italian
    // one: "1.234,5" becomes 1234.5 and "1e+3" becomes 1E+3.
    const QString testo = valore.typeId() == QMetaType::QString ? valore.toString()
                                                                : vb::CStr(valore);
    QString out;
    bool afterExponent = false;
    for (QChar c : testo) {
        if (c.isDigit()) {
            out += c;
        } else if (c == QLatin1Char(',')) {
            out += QLatin1Char('.');
        } else if (c == QLatin1Char('-')) {
            // A minus sign is kept, in front of the number or of its exponent.
            out += c;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            out += QLatin1Char('E');
            afterExponent = true;
        } else if (c == QLatin1Char('+') && afterExponent) {
            out += c;
        }
        // thousands points, blanks and a leading plus are dropped
    }
    return out;
}

std::optional<double> NumeroDigitato(const QString& testo)
{
    const QString t = testo.trimmed();
    // Blank means no number, not zero; NumeroMalformato relies on this distinction and does not
    // report a blank box as malformed.
    if (t.isEmpty())
        return std::nullopt;
    // as the archive reads a text written into a number column, so that
    // the figure a window computes with is the figure it stores
    return dao::parseRegionalNumber(t, dao::PointReading::DecimalUnlessGrouped);
}

bool NumeroMalformato(const QString& testo)
{
    return !testo.trimmed().isEmpty() && !NumeroDigitato(testo).has_value();
}

Valuta CalcolaImporto(const QVariant& a, const QVariant& b)
{
    // Null, a text that is no number or a product out of range gives a zero amount. The product is
    // rounded half to even on the fourth decimal: 2.5 times 0.3333 is 0.83325, kept as 0.8332.
    try {
        return Valuta::daDouble(vb::CDbl(a) * vb::CDbl(b));
    } catch (...) {
        return Valuta();
    }
}

QString MascheraCosto(const QString& mascheraBase)
{
    // Only the two-decimal mask gains a digit, becoming ".000"; every other mask is returned
    // unchanged.
    return mascheraBase == QLatin1String(".00") ? mascheraBase + QLatin1Char('0') : mascheraBase;
}

QString FormattaNumero(const QVariant& valore, const QString& maschera)
{
    if (valore.isNull())
        return QStringLiteral("0");
    if (valore.typeId() == qMetaTypeId<Valuta>())
        return FormattaNumero(valore.value<Valuta>(), maschera);
    // A numeric zero or an empty text shows a bare "0" without the mask's decimals. A zero Valuta
    // has already gone to its own overload and a text "0" passes on to the format, so with ".00"
    // both show "0,00".
    switch (valore.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::ULong:
        if (valore.toDouble() == 0)
            return QStringLiteral("0");
        break;
    case QMetaType::QString:
        if (valore.toString().isEmpty())
            return QStringLiteral("0");
        break;
    default:
        break;
    }
    // Numeric text is tested too, so a huge figure takes the compact form whether it arrives as a
    // number or as a string.
    if (vb::IsNumeric(valore))
        if (const double v = vb::CDbl(valore); std::isfinite(v) && std::fabs(v) >= kCifraCompatta)
            return CifraCompatta(v);
    return vb::Format(valore, QStringLiteral("#,##0") + maschera);
}

QString FormattaNumero(const Valuta& valore, const QString& maschera)
{
    return FormatoCifra(valore.toDouble(), QStringLiteral("#,##0") + maschera);
}

QString CifraCompatta(double valore)
{
    // d.dddddddddddddd E+xxx: the fifteen digits a double keeps, then the
    // mantissa's trailing zeros dropped and the decimal comma
    const QString t = QString::number(valore, 'E', 14);
    const qsizetype e = t.indexOf(QLatin1Char('E'));
    QString mantissa = t.left(e);
    // The zeros must go before the point is tested: 1.50000000000000E+15 becomes "1,5E+15", while
    // 1.00000000000000E+15 loses its point as well and becomes "1E+15".
    if (mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    mantissa.replace(QLatin1Char('.'), QLatin1Char(','));
    return mantissa + t.mid(e);
}

QString FormatoCifra(double valore, const QString& formato)
{
    if (std::isfinite(valore) && std::fabs(valore) >= kCifraCompatta)
        return CifraCompatta(valore);
    return vb::Format(valore, formato);
}

QString FormatoSenzaArrotondare(double valore, const QString& formato)
{
    const QString breve = FormatoCifra(valore, formato);
    // The short text is kept only if reading it back gives exactly the same double. 1.234 under
    // "#,##0.00" shows "1,23", which reads as 1.23, so the figure is written again with as many
    // decimals as it needs, and at least one.
    if (!std::isfinite(valore) || NumeroDigitato(breve) == valore)
        return breve;
    const int decimali = DecimaliScritti(TestoCifra(valore));
    return FormatoCifra(valore, QStringLiteral("###,##0.") + QString(std::max(decimali, 1), QLatin1Char('0')));
}

bool TestoCompatto(const QString& testo)
{
    // Matches the notation CifraCompatta writes: decimal comma, capital E and a signed exponent.
    // "1,5E+15" matches; "1e3" and "1.5E+15" do not.
    static const QRegularExpression compatto(QStringLiteral("^\\s*-?[0-9](,[0-9]+)?E[+-][0-9]+\\s*$"));
    return compatto.match(testo).hasMatch();
}

QString MascheraDecimali(const QString& decimali)
{
    // "2" gives ".00" and "0" gives no decimals at all. CInt raises type mismatch for a text that
    // is no number; a negative count raises error 5.
    const int n = vb::CInt(decimali);
    if (n == 0)
        return QString();
    if (n < 0)
        throw dao::DaoError(5, QStringLiteral("Invalid procedure call or argument"));
    return QLatin1Char('.') + QString(n, QLatin1Char('0'));
}

// Both bases get the same message 998, so a handler for either type finds the same text.
CambioNonNumerico::CambioNonNumerico(const QString& da, const QString& a, const QString& cambio)
    : dao::DaoError(vb::ErrTypeMismatch, TestoMessaggio(998).arg(da.trimmed(), a.trimmed(), ValoreMostrato(cambio))),
      ErroreDetto(TestoMessaggio(998).arg(da.trimmed(), a.trimmed(), ValoreMostrato(cambio)), 48)
{
}

double LeggiCambio(dao::Database& db, const QString& da, const QString& a)
{
    // Cleared first, so that a pair without a row, a Null rate or a failed conversion leaves 0 and
    // not the rate of an earlier call.
    G().CambioLetto = 0;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("z cambi"), dao::dbOpenTable);
    // The index must be chosen before Seek, and the keys follow its column order: from da to a is
    // a different entry from a to da.
    rs.setIndex(QStringLiteral("Idx2"));
    rs.Seek(QStringLiteral("="), QVariantList{da, a});
    if (!rs.NoMatch() && !rs.Fields(QStringLiteral("Cambio")).isNull()) {
        const QString cambio = ValoreCampo(rs.Fields(QStringLiteral("Cambio")));
        try {
            G().CambioLetto = vb::CDbl(cambio);
        } catch (const dao::DaoError& e) {
            // The table is closed before either exception leaves. Only a type mismatch becomes
            // CambioNonNumerico; other errors go on unchanged.
            rs.Close();
            if (e.number() != vb::ErrTypeMismatch)
                throw;
            throw CambioNonNumerico(da, a, cambio);
        }
    }
    rs.Close();
    return G().CambioLetto;
}

double LeggiCambio(const QString& da, const QString& a)
{
    return LeggiCambio(G().DB, da, a);
}

void AggiornaCambioEMaschere()
{
    Globali& g = G();
    // The masks whatever the rate holds: a rate that cannot be read leaves
    // no counter value, never the amounts without their decimals.
    g.MascheraBase = MascheraDecimali(g.Impostazioni.DecBase);
    g.MascheraControvalore = MascheraDecimali(g.Impostazioni.DecControvalore);
    // LeggiCambio may throw, and the assignment below would then be skipped; without this line the
    // previous rate would stay in use.
    g.FattoreCambio = 0;
    g.FattoreCambio = LeggiCambio(g.Impostazioni.DivisaBase, g.Impostazioni.DivisaControvalore);
}

namespace {

bool soloCifre(const QString& s)
{
    // Accepts ASCII digits only, narrower than QChar::isDigit, and refuses an empty text.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool ControllaData(QString& testo, int annoCorrente)
{
    // Six characters are the shortest forms accepted, "1/1/24" or "010124". testo is rewritten
    // only on success; on false the caller still has what was typed.
    if (testo.size() < 6)
        return false;
    QString giorno, mese, anno;
    auto separatore = [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('/'); };
    int primo = -1, secondo = -1;
    for (int i = 0; i < testo.size(); ++i) {
        if (!separatore(testo[i]))
            continue;
        if (primo < 0)
            primo = i;
        else if (secondo < 0)
            secondo = i;
        else
            return false;                       // a third separator
    }
    if (primo >= 0) {
        if (secondo < 0)
            return false;                       // a single separator
        giorno = testo.left(primo);
        mese = testo.mid(primo + 1, secondo - primo - 1);
        anno = testo.mid(secondo + 1);
        // Pads a single digit: "5" becomes "05". An empty part becomes "00", which the QDate check
        // below refuses.
        giorno = (QStringLiteral("00") + giorno).right(2);
        mese = (QStringLiteral("00") + mese).right(2);
        if (anno.size() < 2)
            return false;
    } else {
        giorno = testo.mid(0, 2);
        mese = testo.mid(2, 2);
        anno = testo.mid(4);
    }
    // A short year borrows its missing leading digits from the current year, with no pivot: in
    // 2025, "24" becomes 2024 and "99" becomes 2099. A positive annoCorrente replaces the clock.
    if (anno.size() < 4) {
        const int corrente = annoCorrente > 0 ? annoCorrente : QDate::currentDate().year();
        anno = QString::number(corrente).left(4 - anno.size()) + anno;
    }
    if (!soloCifre(giorno) || !soloCifre(mese) || !soloCifre(anno) || anno.size() != 4)
        return false;
    // Refuses days the month does not have, such as 30/02/2024.
    if (!QDate(anno.toInt(), mese.toInt(), giorno.toInt()).isValid())
        return false;
    testo = giorno + QLatin1Char('/') + mese + QLatin1Char('/') + anno;
    return true;
}

bool ControllaCodiceFiscalePersona(const QString& codice)
{
    const QString c = codice.trimmed();
    if (c.size() != 16)
        return false;
    // Values of the characters in odd positions (1, 3, ... 15), for A..Z;
    // the digits 0..9 are worth what A..J are.
    static const int dispari[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                                    20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar ch = c[i];
        int indice;                              // 0..25 for A..Z, 0..9 for digits
        // Only capital letters are accepted, so a code in lower case fails; the caller has to
        // upper-case it first.
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            indice = ch.unicode() - 'A';
        else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            indice = ch.unicode() - '0';
        else
            return false;
        // The index starts at 0, so even indexes are the odd positions. A "5" adds dispari[5] = 13
        // in an odd position and plain 5 in an even one.
        const bool posizioneDispari = (i % 2) == 0;   // position i + 1
        somma += posizioneDispari ? dispari[indice] : indice;
    }
    // The remainder picks the final letter: a sum of 53 leaves 1, so the code must end in B.
    return c[15] == QChar(u'A' + somma % 26);
}

bool ControllaPartitaIva(const QString& codice)
{
    const QString c = codice.trimmed();
    if (c.size() != 11 || !soloCifre(c))
        return false;
    // Eleven zeros would satisfy the check digit below (sum 0, digit 0), so they are refused here.
    if (c.count(QLatin1Char('0')) == 11)
        return false;
    int x = 0, y = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = c[i].digitValue();
        if (i % 2 == 0) {
            x += d;                              // positions 1, 3, 5, 7, 9
        } else {
            const int doppio = d * 2;            // positions 2, 4, 6, 8, 10
            // Subtracting 9 adds the two digits of the doubled value: 7 doubles to 14 and counts
            // 5.
            y += doppio > 9 ? doppio - 9 : doppio;
        }
    }
    // The outer remainder turns 10 into 0: a sum of 37 needs a check digit of 3, a sum of 40 needs
    // 0.
    const int controllo = (10 - (x + y) % 10) % 10;
    return controllo == c[10].digitValue();
}

bool ControllaCodiceFiscale(const QString& codice)
{
    const QString c = codice.trimmed();
    // An empty code is accepted here, though both specific checks refuse it. Otherwise the trimmed
    // length alone chooses which check applies.
    if (c.isEmpty())
        return true;
    if (c.size() == 16)
        return ControllaCodiceFiscalePersona(c);
    if (c.size() == 11)
        return ControllaPartitaIva(c);
    return false;
}

int LunghezzaColonna(const QString& tabella, const QString& colonna, int riserva)
{
    try {
        // riserva answers every case without a usable width: database closed, column not found,
        // column not of type Text, size zero, or an exception while reading the definition.
        if (!G().DB.isOpen())
            return riserva;
        const dao::TableDef def = G().DB.TableDefs(tabella);
        const dao::FieldDef* f = def.field(colonna);
        return f && f->type == dao::DataType::Text && f->size > 0 ? f->size : riserva;
    } catch (...) {
        return riserva;
    }
}
