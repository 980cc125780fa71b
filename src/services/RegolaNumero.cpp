#include "services/RegolaNumero.h"

#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// A bound of a range as the refusal names it.
QString CifraLimite(double v, bool decimali)
{
    const QLocale it(QLocale::Italian, QLocale::Italy);
    if (!decimali || v == std::floor(v))
        return it.toString(v, 'f', 0);
    // as many decimals as the bound has (999.999,999 is no 1.000.000,00)
    int d = 2;
    while (d < 6 && std::fabs(std::round(v * std::pow(10.0, d)) / std::pow(10.0, d) - v) > 1e-9 * std::fabs(v))
        ++d;
    return it.toString(v, 'f', d);
}

} // namespace

bool TestoAmmesso(const QString& testo, const RegolaNumero& regola)
{
    static const QRegularExpression decimali(QStringLiteral("^\\s*[0-9.]*(,[0-9]*)?\\s*$"));
    // a whole figure the program wrote may carry thousands points
    static const QRegularExpression interi(QStringLiteral("^\\s*[0-9.]*\\s*$"));
    static const QRegularExpression decimaliSegno(QStringLiteral("^\\s*[+-]?[0-9.]*(,[0-9]*)?\\s*$"));
    static const QRegularExpression interiSegno(QStringLiteral("^\\s*[+-]?[0-9.]*\\s*$"));
    const QRegularExpression& r = regola.segno ? (regola.decimali ? decimaliSegno : interiSegno)
                                               : (regola.decimali ? decimali : interi);
    return r.match(testo).hasMatch();
}

StatoNumero StatoTesto(const QString& testo, const RegolaNumero& regola)
{
    if (testo.trimmed().isEmpty())
        return StatoNumero::Vuota;
    // A figure beyond fifteen digits the window wrote in its compact form
    // (1E+300) is that figure: out of range, kept as loaded like any other.
    if (!TestoAmmesso(testo, regola) && !TestoCompatto(testo))
        return StatoNumero::Malformata;
    const std::optional<double> v = NumeroDigitato(testo);
    if (!v || !std::isfinite(*v) || (!regola.decimali && *v != std::floor(*v)))
        return StatoNumero::Malformata;
    if (*v < regola.minimo || *v > regola.massimo)
        return StatoNumero::FuoriLimiti;
    return StatoNumero::Valida;
}

QString PulisciDidascalia(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')))
        t = t.chopped(1).trimmed();
    return t;
}

QString MessaggioRifiuto(const QString& nome, const QString& testo, const RegolaNumero& regola)
{
    StatoNumero stato = StatoTesto(testo, regola);
    // A figure with a sign the box does not take (one another tool stored,
    // shown as loaded: "-7,000") is a figure out of the box's range, not a
    // text that is no number: the cook reads what the box accepts.
    if (stato == StatoNumero::Malformata && !regola.segno) {
        RegolaNumero conSegno = regola;
        conSegno.segno = true;
        if (StatoTesto(testo, conSegno) == StatoNumero::FuoriLimiti)
            stato = StatoNumero::FuoriLimiti;
    }
    switch (stato) {
    case StatoNumero::Malformata:
        return TestoMessaggio(regola.obbligatoria ? MsgNonNumeroObbligatoria : 957).arg(nome);
    case StatoNumero::FuoriLimiti:
        return TestoMessaggio(regola.obbligatoria ? MsgFuoriLimitiObbligatoria : 964)
            .arg(nome, CifraLimite(regola.minimo, regola.decimali), CifraLimite(regola.massimo, regola.decimali));
    default:
        return QString();
    }
}

std::optional<QString> RifiutoTesto(const QString& didascalia, const QString& testo, const RegolaNumero& regola)
{
    const StatoNumero s = StatoTesto(testo, regola);
    if (s != StatoNumero::Malformata && s != StatoNumero::FuoriLimiti)
        return std::nullopt;
    return MessaggioRifiuto(PulisciDidascalia(didascalia), testo, regola);
}

int DecimaliScritti(const QString& testo)
{
    const QString t = testo.trimmed();
    const qsizetype virgola = t.indexOf(QLatin1Char(','));
    if (virgola < 0)
        return 0;
    qsizetype fine = virgola + 1;
    while (fine < t.size() && t.at(fine).isDigit())
        ++fine;
    while (fine > virgola + 1 && t.at(fine - 1) == QLatin1Char('0'))
        --fine;
    return int(fine - virgola - 1);
}

std::optional<QString> RifiutoDecimali(const QString& nome, const QString& testo, const RegolaNumero& regola)
{
    if (!regola.decimali || regola.cifreDecimali < 0)
        return std::nullopt;
    if (DecimaliScritti(testo) <= regola.cifreDecimali)
        return std::nullopt;
    // a box of whole amounts (a currency without decimals) says so
    const QString parole = TestoMessaggio(regola.cifreDecimali == 0 ? 960 : MsgDecimaliCasella);
    if (parole.isEmpty())
        return parole;   // refused all the same, without the words
    if (regola.cifreDecimali == 0)
        return parole.arg(PulisciDidascalia(nome));
    return parole.arg(PulisciDidascalia(nome), QString::number(regola.cifreDecimali), testo.trimmed());
}

QString RifiutoCalcolato(const QString& casella, const QString& testo, const RegolaNumero& regola,
                         const QStringList& origini)
{
    // the names between them quoted as the message quotes its first one
    const QString messaggio = TestoMessaggio(1013);
    const qsizetype k = messaggio.indexOf(QStringLiteral("%1"));
    const QString apri = k > 0 ? messaggio.mid(k - 1, 1) : QStringLiteral("«");
    const QString chiudi = k >= 0 && k + 2 < messaggio.size() ? messaggio.mid(k + 2, 1) : QStringLiteral("»");
    QStringList nomi;
    for (const QString& o : origini)
        nomi << PulisciDidascalia(o);
    return messaggio.arg(PulisciDidascalia(casella), testo.trimmed(), CifraLimite(regola.minimo, regola.decimali),
                         CifraLimite(regola.massimo, regola.decimali),
                         nomi.join(chiudi + QStringLiteral(", ") + apri));
}

std::optional<QString> RifiutoDoruVaze(const QString& didascalia, const QString& testo, const QString& prezzo)
{
    const RegolaNumero regola = RegolaNumero::DoruVaze();
    const std::optional<QString> rifiuto = RifiutoTesto(didascalia, testo, regola);
    if (!rifiuto || prezzo.isEmpty() || StatoTesto(testo, regola) != StatoNumero::FuoriLimiti)
        return rifiuto;
    auto nome = [](const QString& d) { return TestoMessaggio(1017).arg(PulisciDidascalia(d)); };
    return TestoMessaggio(1015).arg(nome(didascalia), nome(prezzo), testo.trimmed(),
                                    vb::Format(regola.massimo, QStringLiteral("###,###,##0")));
}

QString TestoCifra(double v)
{
    QString t = QString::number(v, 'f', QLocale::FloatingPointShortest);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

int CifreMaschera(const QString& maschera)
{
    const int punto = int(maschera.indexOf(QLatin1Char('.')));
    return punto < 0 ? 0 : int(maschera.size()) - punto - 1;
}
