// Every grid of every working window, found at run time: each window opened
// from its menu entry at the program's start, in either language, with a
// record open, on each page of its tabs; each grid there whose cells take
// figures, and in it the first cell of each number column. Into each a
// table of inputs is typed with real keys (in the cell's editor where the
// cell is edited in place), and the cell's own inputs typed and pasted: a
// figure with one decimal more than the cell keeps, a digit past its
// length, a figure it takes. Each is judged against the keys: refused in
// words naming the column or the cell (the cell then as it was before the
// entry, never the keys typed before the refusal), or read as the figure
// typed, trailing zeros aside, never rounded; and the figure shown once the
// cell is left, the total the window computes from it and the figure stored
// after the window's save agree.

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
#include "support/Lingue.h"
#include "support/Schede.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>

#include <algorithm>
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
// edited in place; pasted by Ctrl+V over the cell's text where `incolla`)
// and the cell left, as a cook leaves it.
void Digita(widgets::CellGrid* g, int r, int c, const Ingresso& i, bool incolla = false)
{
    g->setFocus(Qt::TabFocusReason);
    g->setActiveCell(r, c);
    if (incolla)
        QGuiApplication::clipboard()->setText(i.testo);
    if (g->CellEditable(r, c)) {
        int vr = r - g->FixedRows(), vc = c - g->FixedCols();
        g->editItem(g->item(vr, vc));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor && g->isAncestorOf(editor), "no editor in the cell");
        editor->selectAll();
        if (incolla) {
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(editor, Qt::Key_Delete);
            Tasti(g, i);
        }
        if (QWidget* f = QApplication::focusWidget(); f && g->isAncestorOf(f))
            QTest::keyClick(f, Qt::Key_Return);
    } else if (incolla) {
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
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

// The cell's own inputs, from its rule and its length: a figure with one
// decimal more than it keeps (one with many decimals where it keeps as many
// as typed, to come back whole), a digit past its length, a figure it takes;
// each with the figure its keys make, none where the cell must refuse it.
QList<Ingresso> IngressiDellaCella(const RegolaNumero& regola, int lunghezza)
{
    const int cifre = regola.decimali ? regola.cifreDecimali : 0;
    QList<Ingresso> r;
    auto voce = [](const char* nome, const QString& testo, std::optional<double> figura) {
        return Ingresso{nome, testo, Modo::Testo, figura, figura, figura};
    };
    if (cifre < 0) {
        // as many as the cell's length holds
        const QString molti = QStringLiteral("1,23456789").left(lunghezza > 0 ? std::max(3, lunghezza) : 10);
        r << voce("many decimals", molti, NumeroDigitato(molti));
    } else {
        r << voce("a decimal more", QStringLiteral("12,%1").arg(QStringLiteral("3456789").left(cifre) + QLatin1Char('7')),
                  std::nullopt);
    }
    if (lunghezza > 0)
        r << voce("a digit past the length", QString(lunghezza + 1, QLatin1Char('1')), std::nullopt);
    const QString presa = cifre == 0 ? QStringLiteral("12")
                          : cifre < 0 ? QStringLiteral("12,5")
                                      : QStringLiteral("12,%1").arg(QStringLiteral("3456789").left(cifre));
    r << voce("a figure taken", presa, NumeroDigitato(presa));
    return r;
}

// The figures a refused input may leave in the cell: the one before it,
// none, or one the keys typed after the refusal make (a suffix of the
// input); never one the keys before the refusal make.
bool DopoRifiuto(const std::optional<double>& mostrato, const std::optional<double>& prima, const QString& tasti)
{
    if (!mostrato || *mostrato == 0 || (prima && std::fabs(*mostrato - *prima) < 1e-9))
        return true;
    for (qsizetype i = 1; i < tasti.size(); ++i)
        if (const std::optional<double> f = NumeroDigitato(tasti.mid(i)); f && std::fabs(*f - *mostrato) < 1e-9)
            return true;
    return false;
}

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
    supporto::FinestreInOgniLingua();
}

void TestGriglieCifre::ogniGriglia()
{
    QFETCH(QString, voce);
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m);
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
                // the cell's own inputs typed and pasted, then the table's
                // typed (the last, Alt+X, leaves the cell empty for the
                // totals of the next column)
                QList<QPair<Ingresso, bool>> prove;
                for (const Ingresso& i : IngressiDellaCella(regola, g->CellMaxLength(r, col)))
                    prove << qMakePair(i, false) << qMakePair(i, true);
                for (const Ingresso& i : Ingressi())
                    prove << qMakePair(i, false);
                for (const auto& [i, incolla] : prove) {
                    const std::optional<double> prima = Letto(g->TextMatrix(r, col));
                    c.amb.boxes.clear();
                    Digita(g, r, col, i, incolla);
                    if (QTest::currentTestFailed())
                        return;
                    const bool rifiutato = !c.amb.boxes.isEmpty();
                    const QString t = g->TextMatrix(r, col);
                    const QString caso =
                        QStringLiteral("%1, %2%3: ").arg(dove, QLatin1String(i.nome), incolla ? QStringLiteral(" pasted") : QString());
                    if (rifiutato && !c.amb.boxCon(nome))
                        guasti << caso + QStringLiteral("refused without the cell's name: %1")
                                             .arg(c.amb.testi().join(QLatin1String(" | ")));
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
                    // Judged against the keys: the figure they make, for the
                    // column's kind (a cell of whole figures that takes a
                    // sign reads the whole figure, with the sign typed),
                    // shown exactly, trailing zeros aside, never rounded to
                    // the decimals the cell shows; or, refused in words, the
                    // cell as it was before the entry, never the keys typed
                    // before the refusal.
                    const std::optional<double> atteso =
                        regola.decimali ? (regola.segno ? i.segno : i.decimali)
                        : regola.segno && i.segno && i.interi && *i.segno < 0 ? std::optional<double>(-*i.interi)
                                                                              : i.interi;
                    if (rifiutato) {
                        if (!DopoRifiuto(mostrato, prima, i.testo))
                            guasti << caso + QStringLiteral("refused, then shows \"%1\": the keys before the refusal").arg(t);
                    } else if (!atteso || std::isnan(*atteso)) {
                        // (an input a number box refuses as it is typed, the
                        // cell refuses too)
                        guasti << caso + QStringLiteral("\"%1\" taken without a word, shows \"%2\"").arg(i.testo, t);
                    } else if (std::fabs(*mostrato - *atteso) > 1e-9) {
                        guasti << caso + QStringLiteral("shows \"%1\", the keys make %2").arg(t).arg(*atteso, 0, 'g', 12);
                    }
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
                        if (!salvato || !archivio || std::fabs(*archivio - *mostrato) > 1e-9)
                            guasti << caso + QStringLiteral("shows \"%1\", stores %2")
                                                 .arg(t, archivio ? QString::number(*archivio, 'g', 12) : QStringLiteral("nothing"));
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
    if (conGriglie.contains(QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0)))
        QVERIFY2(celle > 0, "no number cell found");
}

QTEST_MAIN(TestGriglieCifre)
#include "tst_grigliecifre.moc"
