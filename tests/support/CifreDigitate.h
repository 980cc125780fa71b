#pragma once
// Every number box of every working window judged by the keys the cook
// typed, not by what the box shows afterwards. From the program's own start,
// in either language, each window opened from its menu entry with a record
// open, each page of its tabs shown by a click: every number box found there
// at run time gets, typed with real keys and pasted with Ctrl+V,
//   - a figure with one decimal more than the box shows,
//   - a figure one character longer than the box holds,
//   - a figure its rule takes;
// each is either refused in words naming the box (the box then as it was
// before the entry, nothing of it kept), or taken whole: the box shows after
// leaving it the very figure typed (trailing zeros aside), and the window's
// save stores that figure and shows it again.
//
// The windows are shared among several test programs, so that the test
// runner walks them side by side.

#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "support/Attese.h"
#include "support/CaselleFinestra.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Lingue.h"
#include "support/Schede.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <optional>

namespace supporto {

// The rows "<window> <language>" of the working windows named in `finestre`
// (with `altre`: of every window not named there).
inline void FinestreCifreDigitate(const QStringList& finestre, bool altre = false)
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("lingua");
    for (const auto& f : kFinestreDiLavoro) {
        if (finestre.contains(QLatin1String(f.finestra)) == altre)
            continue;
        for (const char* lingua : kLingue)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.finestra), QLatin1String(lingua))))
                << QString::fromLatin1(f.voce) << QString::fromLatin1(lingua);
    }
}

namespace cifredigitate {

// One entry typed or pasted into a box.
struct Voce {
    QString tipo;    // what the entry tries, for the fault's words
    QString testo;
    bool entra;      // whether a box could take it whole (a text past the box's length cannot)
};

// The decimals a box's text shows after its decimal comma, trailing zeros
// counted: what the cook sees.
inline int DecimaliMostrati(const QString& testo)
{
    const qsizetype virgola = testo.indexOf(QLatin1Char(','));
    if (virgola < 0)
        return 0;
    int n = 0;
    for (qsizetype i = virgola + 1; i < testo.size() && testo.at(i).isDigit(); ++i)
        ++n;
    return n;
}

// The three entries a box gets, built from its rule, its length and what it
// shows.
inline QList<Voce> VociPer(const QLineEdit* box)
{
    const CasellaNumero* n = CasellaNumero::di(box);
    const RegolaNumero& r = n->regola();
    QList<Voce> v;
    // a whole figure the range takes, above its least
    const double base = std::max(1.0, std::ceil(r.minimo));
    if (base + 1 > r.massimo)
        return v;
    const QString intero = QString::number(qint64(base));
    // one decimal more than the box shows: the decimals its rule takes, or
    // those its text shows
    const int mostrati = r.cifreDecimali >= 0 ? r.cifreDecimali
                         : box->text().contains(QLatin1Char(',')) ? DecimaliMostrati(box->text())
                                                                  : 2;
    // (a box of whole figures shows none: the comma is its separators'
    // rule to refuse)
    if (r.decimali)
        v << Voce{QStringLiteral("one decimal more than shown"),
                  intero + QLatin1Char(',') + QString(mostrati, QLatin1Char('3')) + QLatin1Char('7'), true};
    // a figure the rule takes
    QString presa = QString::number(qint64(base) + 1);
    if (r.decimali && r.cifreDecimali != 0)
        presa += QStringLiteral(",5");
    v << Voce{QStringLiteral("a figure it takes"), presa, true};
    // one character past the box's length (a box of no set length has none
    // to pass)
    const int lunghezza = box->maxLength();
    if (lunghezza <= 40) {
        const bool decimali = r.decimali && (r.cifreDecimali < 0 || r.cifreDecimali >= lunghezza - 1);
        const QString oltre = decimali && lunghezza >= 3
                                  ? QStringLiteral("1,") + QString(lunghezza - 2, QLatin1Char('0')) + QLatin1Char('1')
                                  : QString(lunghezza + 1, QLatin1Char('1'));
        v << Voce{QStringLiteral("a digit past its length"), oltre, false};
    }
    return v;
}

inline bool Uguali(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// Whether `boxes` hold a refusal naming the box `nome` (or the box's own
// words, its refusal composed by the box).
inline bool Nominata(const QStringList& boxes, const QString& nome, const QString& rifiuto)
{
    for (const QString& t : boxes)
        if ((!nome.isEmpty() && t.contains(nome)) || (!rifiuto.isEmpty() && t == rifiuto))
            return true;
    return false;
}

inline QString Errore(const QStringList& boxes)
{
    for (const QString& t : boxes)
        if (t.contains(QStringLiteral("Errore")) || t.contains(QStringLiteral("Error")) || t.startsWith(QLatin1Char('#')))
            return t;
    return QString();
}

} // namespace cifredigitate

// The walk of one row of FinestreCifreDigitate.
inline void CifreDigitate()
{
    using namespace cifredigitate;
    QFETCH(QString, voce);
    QFETCH(QString, lingua);
    Cornice c(PreferenzeInLingua(lingua), Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    const EsempioManuale e = CucinaManuale();

    QPointer<QMdiSubWindow> sw;
    QPointer<QWidget> w;
    auto apri = [&] {
        sw = c.comando(voce);
        QVERIFY(sw);
        w = sw->widget();
        ApriRecord(w, e);
        if (QTest::currentTestFailed())
            return;
        // a window of one card at a time with none open: a new card
        if (auto* nuovo = w->findChild<QAction*>(QStringLiteral("Toolbar1_Nuovo"));
            nuovo && nuovo->isEnabled() && CaselleDigitabili(w).isEmpty()) {
            nuovo->trigger();
            QVERIFY(FinitoDaSe(w));
        }
        c.amb.azzera();
    };
    apri();
    if (QTest::currentTestFailed())
        return;

    QStringList guasti;
    QSet<QString> viste;
    int provate = 0;
    auto apribile = [](const QLineEdit* b) { return b && b->isVisible() && b->isEnabled() && !b->isReadOnly(); };
    // the text put back over the box as the cook retypes it
    auto rimetti = [&](QLineEdit* box, const QString& testo) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        box->insert(testo);
        if (box->text() != testo)
            box->setText(testo);
        QTest::keyClick(box, Qt::Key_Tab);
        Assestato(w);
        c.amb.azzera();
    };

    // Every entry into one box of the page shown.
    auto provaCasella = [&](QLineEdit* box) {
        CasellaNumero* numero = CasellaNumero::di(box);
        const QString nome = numero->nome();
        const QString chi = QStringLiteral("%1 (%2)").arg(box->objectName(), nome);
        // a box of a line's detail shows the first line's figures
        QWidget* pagina = PaginaDi(box, w);
        for (QTreeWidget* l : pagina->findChildren<QTreeWidget*>())
            if (l->isVisible() && !qobject_cast<widgets::KeyedTree*>(l) && l->topLevelItemCount() > 0) {
                ClicRiga(l, 0);
                FinitoDaSe(w);
                break;
            }
        if (!apribile(box))
            return;
        const QString originale = box->text();
        const QList<Voce> voci = VociPer(box);
        for (const Voce& v : voci) {
            for (const bool incolla : {false, true}) {
                if (!w || !box)
                    return;
                // its page shown again: a save may have gone back to the
                // window's first page
                MostraControllo(box);
                if (!apribile(box))
                    return;
                ++provate;
                const QString via = QStringLiteral("%1, %2 \"%3\" %4").arg(chi, v.tipo, v.testo,
                                                                             incolla ? QStringLiteral("pasted")
                                                                                     : QStringLiteral("typed"));
                const Numeri prima = NumeriArchivio();
                MostraControllo(box);
                if (!Quando([&] { return QApplication::focusWidget() == box; })) {
                    guasti << via + QStringLiteral(": the box took no focus");
                    return;
                }
                box->selectAll();
                const QString inizio = box->text();
                c.amb.azzera();
                if (incolla) {
                    QGuiApplication::clipboard()->setText(v.testo);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QTest::keyClicks(box, v.testo);
                }
                QCoreApplication::processEvents();
                const QString dopoTasti = box->text();
                if (Nominata(c.amb.testi(), nome, numero->messaggioRifiuto())) {
                    // refused as typed: the box as it was before the entry
                    if (dopoTasti != inizio)
                        guasti << via + QStringLiteral(": refused, yet the box holds \"%1\" (was \"%2\")")
                                            .arg(dopoTasti, inizio);
                    else if (!box->hasSelectedText() && !inizio.isEmpty())
                        guasti << via + QStringLiteral(": refused, the figure left unselected");
                    c.amb.azzera();
                    QTest::keyClick(box, Qt::Key_Tab);
                    Assestato(w);
                    c.amb.azzera();
                    continue;
                }
                if (!c.amb.boxes.isEmpty())
                    guasti << via + QStringLiteral(": told without the box's name: %1").arg(c.amb.testi().join(QLatin1Char('|')));
                if (!v.entra) {
                    guasti << via + QStringLiteral(": taken without a word as \"%1\"").arg(dopoTasti);
                    rimetti(box, originale);
                    continue;
                }
                c.amb.azzera();
                QTest::keyClick(box, Qt::Key_Tab);
                Assestato(w);
                if (!w || !box)
                    return;
                if (Nominata(c.amb.testi(), nome, numero->messaggioRifiuto())) {
                    rimetti(box, originale);   // refused on leaving, by its name
                    continue;
                }
                const std::optional<double> digitata = NumeroDigitato(v.testo);
                const std::optional<double> mostrata = NumeroDigitato(box->text());
                if (!mostrata || !Uguali(*mostrata, *digitata)) {
                    guasti << via + QStringLiteral(": shows \"%1\" once left").arg(box->text());
                    rimetti(box, originale);
                    continue;
                }
                c.amb.azzera();
                if (!Salva(w)) {
                    rimetti(box, originale);
                    continue;   // a window that stores nothing
                }
                Assestato(w);
                if (!w)
                    return;
                const QStringList boxes = c.amb.testi();
                if (!Errore(boxes).isEmpty())
                    guasti << via + QStringLiteral(": the save failed: %1").arg(Errore(boxes));
                if (Nominata(boxes, nome, numero->messaggioRifiuto()) || !Errore(boxes).isEmpty()) {
                    if (apribile(box))
                        rimetti(box, originale);
                    continue;
                }
                const Numeri dopo = NumeriArchivio();
                const QHash<QString, QList<double>> nuovi = NumeriNuovi(prima, dopo);
                if (!nuovi.isEmpty()) {
                    bool archiviata = false;
                    for (const QList<double>& l : dopo)
                        for (double d : l)
                            archiviata = archiviata || Uguali(d, *digitata);
                    if (!archiviata) {
                        QStringList scritti;
                        for (auto it = nuovi.cbegin(); it != nuovi.cend(); ++it)
                            for (double d : it.value())
                                scritti << QStringLiteral("%1 = %2").arg(it.key()).arg(d, 0, 'g', 15);
                        scritti.sort();
                        guasti << via + QStringLiteral(": shown whole, stored otherwise: %1")
                                            .arg(scritti.join(QStringLiteral(", ")));
                    }
                }
                // what the box shows after the save is what was stored
                if (apribile(box) && !box->text().trimmed().isEmpty()) {
                    const std::optional<double> salvata = NumeroDigitato(box->text());
                    if (!salvata || !Uguali(*salvata, *digitata))
                        guasti << via + QStringLiteral(": shows \"%1\" after the save").arg(box->text());
                }
                if (apribile(box)) {
                    rimetti(box, originale);
                    if (!nuovi.isEmpty())
                        Salva(w);
                    Assestato(w);
                    c.amb.azzera();
                }
            }
        }
    };

    // The number boxes of the page shown, each once.
    auto pagina = [&] {
        QList<QPair<QString, QPointer<QLineEdit>>> caselle;
        for (QLineEdit* box : CaselleDigitabili(w))
            if (CasellaNumero::di(box) && !viste.contains(box->objectName()))
                caselle << qMakePair(box->objectName(), QPointer<QLineEdit>(box));
        for (const auto& [nomeBox, box] : std::as_const(caselle)) {
            if (!w)
                return;
            if (box)
                MostraControllo(box);
            if (!apribile(box))
                continue;
            viste.insert(nomeBox);
            provaCasella(box);
        }
    };
    pagina();
    // every other page of each tab widget, chosen by a click
    QList<QPointer<QTabWidget>> schede;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->isVisible())
            schede << t;
    for (const QPointer<QTabWidget>& t : std::as_const(schede)) {
        for (int i = 0; t && w && i < t->count(); ++i) {
            if (!t->isTabEnabled(i) || !t->isVisible())
                continue;
            ScegliScheda(t, i);

            if (t->currentIndex() != i)
                continue;
            pagina();
        }
    }
    QStringList nomi(viste.cbegin(), viste.cend());
    nomi.sort();
    qInfo("%d entries into %lld number boxes: %s", provate, qlonglong(nomi.size()),
          qPrintable(nomi.join(QStringLiteral(", "))));
    for (const QString& g : std::as_const(guasti))
        qWarning("%s", qPrintable(g));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    // the windows whose figures the cook types have their boxes found
    static const QStringList conCifre = {QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Menu"),
                                        QStringLiteral("Preventivi"), QStringLiteral("AnalisiCosti"),
                                        QStringLiteral("Carico")};
    const QString finestra = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0);
    if (conCifre.contains(finestra))
        QVERIFY2(provate > 0, "no number box found");
}

} // namespace supporto
