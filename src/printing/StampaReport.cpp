#include "printing/StampaReport.h"

#include <QCoreApplication>
#include "printing/ControlloReport.h"
#include "printing/ImmagineScheda.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/ReportTexts.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <optional>

namespace {

constexpr int MessaggioNessunaStampante = 974;
constexpr int MessaggioModelloDanneggiato = 975;
constexpr int MessaggioOltreLimiti = 1001;
constexpr int MessaggioModelloMancante = 1037;
constexpr int MessaggioCodiceErrore = 1038;
constexpr int MessaggioModelloLetto = 1070;

// The preview's size for a narrow main window, in twips as designed.
constexpr int LarghezzaAnteprima = 11900;
constexpr int AltezzaAnteprima = 6900;

report::ReportRequest richiesta(const QString& percorso, const QString& titolo, const QString& formula,
                                QPageLayout::Orientation orientamento, const QVariantMap& parametri)
{
    const Globali& g = G();
    report::ReportRequest r;
    r.templatePath = percorso;
    r.title = titolo;
    r.selectionFormula = formula;
    r.orientation = orientamento;
    const RecordImpostazioni& s = g.Impostazioni;
    r.parameters.insert(QStringLiteral("Ditta"), s.RagioneSociale);
    r.parameters.insert(QStringLiteral("CognomeNome"), s.CognomeNome);
    r.parameters.insert(QStringLiteral("Indirizzo"), s.Indirizzo);
    r.parameters.insert(QStringLiteral("Cap"), s.Cap);
    r.parameters.insert(QStringLiteral("Localita"), s.Localita);
    r.parameters.insert(QStringLiteral("Provincia"), s.Provincia);
    r.parameters.insert(QStringLiteral("DivisaBase"), s.DivisaBase);
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it)
        r.parameters.insert(it.key(), it.value());
    r.format.moneyDecimals = int(g.MascheraBase.count(QLatin1Char('0')));
    r.format.costDecimals = int(MascheraCosto(g.MascheraBase).count(QLatin1Char('0')));
    r.folders.insert(QStringLiteral("PROGRAM"), g.PercorsoProgramma);
    r.folders.insert(QStringLiteral("ARCHIVE"), s.PercorsoArchivi);
    r.folders.insert(QStringLiteral("WORK"), CartellaLavoroStampe());
    return r;
}

// The report engine's own failures in the user's language, from the
// message table (read when each is raised, so a language switch holds).
void InstallaTestiReport()
{
    static const bool installati = [] {
        report::setReportTextProvider([](report::ReportText t) {
            switch (t) {
            case report::ReportText::NoPages: return TestoMessaggio(967);
            case report::ReportText::PrinterNotResponding: return TestoMessaggio(968);
            case report::ReportText::FolderMissing: return TestoMessaggio(969);
            case report::ReportText::CannotWrite: return TestoMessaggio(970);
            case report::ReportText::NoPrinter: return TestoMessaggio(MessaggioNessunaStampante);
            }
            return QString();
        });
        return true;
    }();
    Q_UNUSED(installati)
}

// A template that cannot be read as one: its file is named, not a code.
bool ModelloDanneggiato(int codice)
{
    return codice == report::code::TemplateUnreadable || codice == report::code::TemplateInvalid
        || codice == report::code::ExpressionSyntax;
}

// A sound template that asks for more than one print builds: the limit it
// passed, its number and its name in the user's language; none for any
// other failure.
struct LimiteStampa {
    qint64 quanti = 0;
    QString cosa;
};
std::optional<LimiteStampa> LimiteSuperato(int codice)
{
    auto limite = [](qint64 quanti, const char* chiave, const char* italiano) {
        return LimiteStampa{quanti, TestoLingua(QLatin1String(chiave), QString::fromUtf8(italiano))};
    };
    switch (codice) {
    case report::code::TooManyPages:
        return limite(report::MaxReportPages, "Stampe.LimitePagine.C", "pagine");
    case report::code::TooManyRows:
        return limite(report::MaxReportRows, "Stampe.LimiteRighe.C", "righe lette dall'archivio");
    case report::code::TooManySubreports:
        return limite(report::MaxReportSubreports, "Stampe.LimiteSottoReport.C", "sotto-report eseguiti");
    case report::code::TooManyBands:
        return limite(report::MaxReportBands, "Stampe.LimiteBande.C", "bande stampate");
    case report::code::TooManyCharacters:
        return limite(report::MaxReportCharacters, "Stampe.LimiteCaratteri.C", "caratteri di testo");
    case report::code::TooManyBandCharacters:
        return limite(report::MaxBandCharacters, "Stampe.LimiteCaratteriBanda.C", "caratteri di testo in una banda");
    // What the template itself asks for: a size, a nesting, a length.
    case report::code::TooLargeMeasure:
        return limite(qint64(report::MaxTemplateMillimetres), "Stampe.LimiteMisura.C", "millimetri in una misura");
    case report::code::TooLargeFont:
        return limite(qint64(report::MaxFontPoints), "Stampe.LimiteCarattere.C", "punti di carattere");
    case report::code::TooThickPen:
        return limite(qint64(report::MaxPenMillimetres), "Stampe.LimiteTratto.C", "millimetri di spessore di una linea");
    case report::code::TooDeepExpression:
        return limite(report::MaxExpressionDepth, "Stampe.LimiteAnnidamento.C", "livelli di parentesi in un'espressione");
    case report::code::TooLongExpression:
        return limite(report::MaxExpressionLength, "Stampe.LimiteEspressione.C", "caratteri in un'espressione");
    case report::code::TooDeepSubreports:
        return limite(report::MaxSubReportDepth, "Stampe.LimiteLivelliSottoReport.C", "livelli di sotto-report");
    default:
        return std::nullopt;
    }
}

} // namespace

QPageLayout::Orientation OrientamentoReport(const QString& percorso)
{
    const QString nome = QFileInfo(percorso).fileName().toUpper();
    return nome.contains(QLatin1String("A5")) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int PrintReport(const QString& percorso, const QString& titolo, const QString& formula,
                QPageLayout::Orientation orientamento, const QVariantMap& parametri)
{
    InstallaTestiReport();
    ControlloReport& c = ControlloReport::Istanza();
    c.UltimoErrore = 0;
    c.DescrizioneErrore.clear();
    c.CausaErrore = 0;
    c.DescrizioneCausa.clear();
    c.UltimoDocumento.reset();
    try {
        const report::ReportRequest r = richiesta(percorso, titolo, formula, orientamento, parametri);

        // The report reads the archive: the program's own connection when it
        // is open, otherwise the archive file with its password, read-only.
        dao::Workspace ws(QStringLiteral("Report"));
        dao::Database db = G().DB;
        if (!db.isOpen())
            db = ws.OpenDatabase(PercorsoDatabase(), PasswordArchivio(), true);

        auto documento = report::generateReport(r, db);
        c.UltimoDocumento = documento;
        switch (c.Destination()) {
        case ControlloReport::Stampante:
            documento->print(c.Printer());
            break;
        case ControlloReport::File:
            documento->writePdf(c.FileDestinazione);
            break;
        default: {
            const bool massimizzata = c.WindowState == 2;
            const QSize dimensione = c.WindowWidth > 0 ? QSize(c.WindowWidth, c.WindowHeight) : QSize();
            // The preview's name (also in the Finestra menu) in the current
            // language, and in the next one at a switch; the printed pages
            // keep the title they were given.
            auto* anteprima = report::ReportPreview::showPreview(documento, titolo, c.Area(), massimizzata,
                                                                 massimizzata ? QSize() : dimensione,
                                                                 c.PageZoom, c.Printer());
            anteprima->setTranslatedTitle("Anteprima", titolo);
            c.UltimaAnteprima = anteprima;
            break;
        }
        }
        if (c.DopoStampa)
            c.DopoStampa(titolo, documento);
        return 0;
    } catch (const report::ReportError& e) {
        c.UltimoErrore = e.number();
        c.DescrizioneErrore = e.description();
        c.CausaErrore = e.causeNumber();
        c.DescrizioneCausa = e.causeDescription();
    } catch (const dao::DaoError& e) {
        c.UltimoErrore = e.number();
        c.DescrizioneErrore = e.description();
    } catch (const std::exception& e) {
        c.UltimoErrore = report::code::DataError;
        c.DescrizioneErrore = QString::fromUtf8(e.what());
    }
    qWarning().noquote() << "Stampa non riuscita:" << QFileInfo(percorso).fileName() << "-" << c.DescrizioneErrore;
    return c.UltimoErrore;
}

void StampaReport(const QString& percorso, const QString& titolo, const QString& formula)
{
    StampaReport(percorso, titolo, formula, QVariantMap());
}

void StampaReport(const QString& percorso, const QString& titolo, const QString& formula,
                  const QVariantMap& parametri)
{
    if (percorso.isEmpty())
        return;
    MostraStato(QStringLiteral("174"), true);
    struct FineStato {
        ~FineStato() { MostraStato(QString(), false); }
    } fine;

    ControlloReport& c = ControlloReport::Istanza();
    const QPageLayout::Orientation orientamento = OrientamentoReport(percorso);
    c.Printer()->setPageOrientation(orientamento);
    c.ReportFileName = percorso;
    c.WindowTitle = titolo;
    c.SelectionFormula = formula;

    // A wide main window gets a maximised preview at 120%; a narrow one (or
    // none) the fixed preview size at 90%.
    const bool larga = c.LarghezzaPrincipale() > LarghezzaAnteprima;
    c.WindowState = larga ? 2 : 0;
    if (larga) {
        c.PageZoom = 120;
    } else {
        c.WindowHeight = AltezzaAnteprima / TwipsPerPixel;
        c.WindowWidth = LarghezzaAnteprima / TwipsPerPixel;
        c.PageZoom = 90;
    }

    const int esito = PrintReport(percorso, titolo, formula, orientamento, parametri);
    if (esito == 0)
        return;
    if (const std::optional<LimiteStampa> limite = LimiteSuperato(esito)) {
        MostraBox(TestoMessaggio(MessaggioOltreLimiti).arg(FormattaNumero(limite->quanti, QString())).arg(limite->cosa)
                      + QLatin1Char('\n')
                      + QDir::toNativeSeparators(percorso),
                  48);
        return;
    }
    if (ModelloDanneggiato(esito)) {
        MostraBox(TestoMessaggio(MessaggioModelloDanneggiato) + QLatin1Char(' ')
                      + QDir::toNativeSeparators(percorso),
                  48);
        return;
    }
    // A template gone from its folder (deleted, renamed, on a drive no
    // longer there): the box names the file the program looked for.
    if (esito == report::code::TemplateNotFound) {
        MostraBox(TestoMessaggio(MessaggioModelloMancante) + QLatin1Char('\n') + QDir::toNativeSeparators(percorso),
                  48);
        return;
    }
    // The engine's own failures at the output are texts of the message
    // table, and the archive's failures have words of their own: they say
    // what went wrong in the user's words; any other failure is named by
    // its code, in the user's words too.
    // A read of the archive that failed says what the archive lacks or
    // refused (the table or column, in the user's words) and the template
    // that asked for it.
    QString motivo;
    if (esito == report::code::OutputError || esito == report::code::NoPages)
        motivo = c.DescrizioneErrore;
    else if (const QString parole = DescrizioneErrore(esito, c.DescrizioneErrore); parole != c.DescrizioneErrore)
        motivo = parole;
    else if (const QString causa = DescrizioneErrore(c.CausaErrore, c.DescrizioneCausa);
             c.CausaErrore != 0 && causa != c.DescrizioneCausa)
        motivo = causa + QLatin1Char('\n') + TestoMessaggio(MessaggioModelloLetto) + QLatin1Char(' ')
                 + QDir::toNativeSeparators(percorso);
    else
        motivo = TestoMessaggio(MessaggioCodiceErrore) + QString::number(esito);
    Messaggio(QStringLiteral("034") + motivo);
}
