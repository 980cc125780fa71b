// Every grid of every working window, found at run time: each window opened
// from its menu entry in the frame, with a record open, on each page of its
// tabs; each grid there whose cells take figures, and in it the first cell
// of each number column. Into each a table of inputs is typed with real keys
// (in the cell's editor where the cell is edited in place); each is either
// refused by the window's save naming the column or the cell, with the text
// kept and nothing stored, or read as one figure: the figure shown, the
// total the window computes from it and the figure stored after the
// window's save agree.

#include "analysis/AnalisiCosti.h"
#include "platform/dao/dao.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/KeyedTree.h"
#include "recipes/Ricette.h"
#include "services/CelleNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "sheets/ArchivioCoperti.h"
#include "sheets/FigureCoperti.h"
#include "sheets/SchedaCoperti.h"
#include "support/IngressiNumeri.h"
#include "support/Cornice.h"
#include "support/Schede.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using supporto::Cornice;

using supporto::Ingressi;
using supporto::Ingresso;
using supporto::Modo;

// The keys of an input, each to the control that has the focus in the grid
// (the cell's editor while it is open, the grid once a box closed it), as
// the cook's keys go.
void Tasti(widgets::CellGrid* g, const Ingresso& i)
{
    auto dove = [g]() -> QWidget* {
        QWidget* f = QApplication::focusWidget();
        return f && (f == g || g->isAncestorOf(f)) ? f : g;
    };
    switch (i.modo) {
    case Modo::AltX:
        QTest::keyClick(dove(), Qt::Key_X, Qt::AltModifier);
        break;
    case Modo::Tastierino:
        for (QChar c : i.testo)
            QTest::keyClick(dove(), c == QLatin1Char('.') ? char(Qt::Key_Period) : c.toLatin1(), Qt::KeypadModifier);
        break;
    case Modo::Testo:
        for (QChar c : i.testo)
            QTest::keyClick(dove(), c.toLatin1());
        break;
    }
}

// The cell emptied, the input typed into it (in its editor where it is
// edited in place) and the cell left, as a cook leaves it.
void Digita(widgets::CellGrid* g, int r, int c, const Ingresso& i)
{
    g->setFocus(Qt::TabFocusReason);
    g->setActiveCell(r, c);
    if (g->CellEditable(r, c)) {
        int vr = r - g->FixedRows(), vc = c - g->FixedCols();
        g->editItem(g->item(vr, vc));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor && g->isAncestorOf(editor), "no editor in the cell");
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        Tasti(g, i);
        if (QWidget* f = QApplication::focusWidget(); f && g->isAncestorOf(f))
            QTest::keyClick(f, Qt::Key_Return);
    } else {
        QTest::keyClick(g, Qt::Key_Delete);
        Tasti(g, i);
    }
    // another cell of the grid: the one left is formatted and totalled
    g->setFocus(Qt::TabFocusReason);
    g->setActiveCell(r == g->FixedRows() ? r + 1 : g->FixedRows(), c);
    QVERIFY(supporto::Assestato(g->window()));
}

// What a window does with the figures of a grid: its save (false when
// refused), the figure the window computed from the cell and the one it
// stored.
struct Finestra {
    std::function<bool()> salva;
    std::function<std::optional<double>(int r, int c)> calcolato;
    std::function<std::optional<double>(int r, int c)> salvato;
};

std::optional<double> Letto(const QString& t) { return t.trimmed().isEmpty() ? 0.0 : NumeroDigitato(t); }

Finestra DellaFinestra(QWidget* w, widgets::CellGrid* g)
{
    if (auto* a = qobject_cast<analysis::AnalisiCosti*>(w)) {
        // one amount on the sheet: the economic-technical total is it
        return {[a] { return a->Salva(); },
                [a](int, int) { return Letto(a->Foglio().cella(76, 2)); },
                [a](int r, int c) -> std::optional<double> {
                    dao::Recordset rs = G().DB.OpenRecordset(
                        QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Progr = ? AND Riga = ? AND Colonna = ?"),
                        {a->ProgrCorrente(), r, c}, dao::dbOpenSnapshot);
                    if (rs.Eof())
                        return std::nullopt;
                    return Letto(rs.Fields(0).Value().toString());
                }};
    }
    if (auto* s = qobject_cast<sheets::SchedaCoperti*>(w)) {
        // one figure on the day: the day's total of its kind is it
        return {[s] { return s->cmdApplica_Click(); },
                [g](int r, int c) { return Letto(g->TextMatrix(r, c % 2 ? 15 : 16)); },
                [s](int r, int c) -> std::optional<double> {
                    dao::Recordset rs = G().DB.OpenRecordset(
                        QStringLiteral("SELECT [%1] FROM SchedaCoperti WHERE Anno = ? AND Mese = ? AND Giorno = ?")
                            .arg(sheets::ColonneCoperti().value(c - 1)),
                        {s->AnnoCaricato().value_or(0), s->MeseCaricato(), r}, dao::dbOpenSnapshot);
                    if (rs.Eof())
                        return std::nullopt;
                    const QVariant v = rs.Fields(0).Value();
                    return v.isNull() ? 0.0 : v.toDouble();
                }};
    }
    if (auto* ric = qobject_cast<Ricette*>(w)) {
        // the shares become quantities only through "Ricalcola"; the total
        // shown is what the cook reads
        auto* totale = w->findChild<QLabel*>(QStringLiteral("lblTotPerc"));
        return {[ric] {
                    ric->RicalcolaQuantitaiIngredienti();
                    return true;
                },
                [g, totale](int r, int c) -> std::optional<double> {
                    // the total of the shares less the others
                    std::optional<double> t = Letto(totale ? totale->text() : QString());
                    if (!t)
                        return std::nullopt;
                    for (int i = g->FixedRows(); i < g->Rows(); ++i)
                        if (i != r)
                            t = *t - Letto(g->TextMatrix(i, c)).value_or(0);
                    return std::round(*t * 1e6) / 1e6;
                },
                {}};
    }
    return {};
}

} // namespace

class TestGriglieCifre : public QObject {
    Q_OBJECT
private slots:
    void ogniGriglia_data();
    void ogniGriglia();
};

void TestGriglieCifre::ogniGriglia_data()
{
    QTest::addColumn<QString>("voce");
    for (const supporto::FinestraDiLavoro& f : supporto::kFinestreDiLavoro)
        QTest::newRow(f.finestra) << QString::fromLatin1(f.voce);
}

void TestGriglieCifre::ogniGriglia()
{
    QFETCH(QString, voce);
    Cornice c;
    CaricaMessaggi();
    supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    if (auto* a = qobject_cast<analysis::AnalisiCosti*>(w)) {
        // a new analysis, named
        a->Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        a->txt1(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(a->txt1(0), QStringLiteral("Prova delle cifre"));
    } else {
        supporto::ApriDalAlbero(w, QStringLiteral("Pasta frolla"));
    }
    c.amb.boxes.clear();
    QStringList guasti;
    int celle = 0;
    auto pagina = [&] {
        for (widgets::CellGrid* g : w->findChildren<widgets::CellGrid*>()) {
            CelleNumero* numeri = CelleNumero::di(g);
            if (!numeri || !g->isVisible() || !g->isEnabled())
                continue;
            // the first cell of each number column
            QList<QPair<int, int>> prime;
            for (int col = 0; col < g->Cols(); ++col)
                for (int r = g->FixedRows(); r < g->Rows(); ++r)
                    if (numeri->regola(r, col)) {
                        prime << qMakePair(r, col);
                        break;
                    }
            const Finestra f = DellaFinestra(w, g);
            if (!prime.isEmpty() && !f.salva) {
                guasti << QStringLiteral("%1: number cells nobody checks").arg(g->objectName());
                continue;
            }
            for (const auto& [r, col] : prime) {
                ++celle;
                const RegolaNumero regola = *numeri->regola(r, col);
                const QString nome = numeri->nome(r, col);
                const QString dove = QStringLiteral("%1 (%2)").arg(g->objectName(), nome);
                if (nome.trimmed().isEmpty())
                    guasti << dove + QStringLiteral(": the cell has no name");
                for (const Ingresso& i : Ingressi()) {
                    Digita(g, r, col, i);
                    if (QTest::currentTestFailed())
                        return;
                    const QString t = g->TextMatrix(r, col);
                    const QString caso = QStringLiteral("%1, %2: ").arg(dove, QLatin1String(i.nome));
                    static const QRegularExpression cifre(QStringLiteral("^\\s*[+-]?[0-9.,]*\\s*$"));
                    if (!cifre.match(t).hasMatch()) {
                        guasti << caso + QStringLiteral("holds \"%1\"").arg(t);
                        continue;
                    }
                    if (i.modo == Modo::AltX) {
                        if (!t.isEmpty())
                            guasti << caso + QStringLiteral("Alt+X left \"%1\"").arg(t);
                        continue;
                    }
                    const StatoNumero stato = numeri->stato(r, col);
                    c.amb.boxes.clear();
                    if (stato == StatoNumero::Malformata || stato == StatoNumero::FuoriLimiti) {
                        const bool salvato = f.salva();
                        if (salvato && f.salvato)
                            guasti << caso + QStringLiteral("\"%1\" stored").arg(t);
                        if (!c.amb.boxCon(nome))
                            guasti << caso + QStringLiteral("\"%1\" refused without its name: %2")
                                                 .arg(t, c.amb.testi().join(QLatin1String(" | ")));
                        // the cell made current shows its typing form
                        if (const QString dopo = g->TextMatrix(r, col);
                            dopo != t && (!NumeroDigitato(dopo) || NumeroDigitato(dopo) != NumeroDigitato(t)))
                            guasti << caso + QStringLiteral("the refusal changed \"%1\" into \"%2\"").arg(t, dopo);
                        continue;
                    }
                    const std::optional<double> mostrato = Letto(t);
                    if (!mostrato) {
                        guasti << caso + QStringLiteral("\"%1\" neither read nor refused").arg(t);
                        continue;
                    }
                    // the figure the table gives for the column's kind, to the
                    // decimals the cell shows (a sheet of whole amounts shows
                    // it in whole units); a cell shorter than the input shows
                    // what it took
                    // (a cell of whole figures that takes a sign reads the
                    // whole figure, with the sign typed)
                    const std::optional<double> atteso =
                        regola.decimali ? (regola.segno ? i.segno : i.decimali)
                        : regola.segno && i.segno && i.interi && *i.segno < 0 ? std::optional<double>(-*i.interi)
                                                                              : i.interi;
                    const bool tagliato = g->CellMaxLength(r, col) > 0 && g->CellMaxLength(r, col) < i.testo.size();
                    const int virgola = int(t.indexOf(QLatin1Char(',')));
                    const int decimali = virgola < 0 ? 0 : int(t.trimmed().size()) - virgola - 1;
                    const auto arrotonda = [decimali](double v) {
                        const double f = std::pow(10.0, decimali);
                        return (v < 0 ? -std::floor(-v * f + 0.5) : std::floor(v * f + 0.5)) / f;
                    };
                    if (atteso && !tagliato && std::fabs(*mostrato - arrotonda(*atteso)) > 1e-9)
                        guasti << caso + QStringLiteral("shows \"%1\", %2 expected").arg(t).arg(*atteso);
                    if (const std::optional<double> calcolato = f.calcolato(r, col);
                        !calcolato || std::fabs(*calcolato - *mostrato) > 1e-6)
                        guasti << caso + QStringLiteral("shows \"%1\", computes %2")
                                             .arg(t, calcolato ? QString::number(*calcolato) : QStringLiteral("nothing"));
                    if (f.salvato) {
                        c.amb.boxes.clear();
                        const bool salvato = f.salva();
                        if (!c.amb.boxes.isEmpty())
                            guasti << caso + QStringLiteral("the save of a figure said: %1")
                                                 .arg(c.amb.testi().join(QLatin1String(" | ")));
                        const std::optional<double> archivio = f.salvato(r, col);
                        if (!salvato || !archivio || std::fabs(*archivio - *mostrato) > 1e-6)
                            guasti << caso + QStringLiteral("shows \"%1\", stores %2")
                                                 .arg(t, archivio ? QString::number(*archivio) : QStringLiteral("nothing"));
                    }
                }
            }
        }
    };
    pagina();
    supporto::PerOgniAltraScheda(w, [&](QTabWidget*, int) { pagina(); });
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    // the windows a cook types figures into a grid of have theirs found
    static const QStringList conGriglie = {QStringLiteral("Ricette"), QStringLiteral("AnalisiCosti"),
                                          QStringLiteral("SchedaCoperti")};
    if (conGriglie.contains(QString::fromLatin1(QTest::currentDataTag())))
        QVERIFY2(celle > 0, "no number cell found");
}

QTEST_MAIN(TestGriglieCifre)
#include "tst_grigliecifre.moc"
