// The number boxes of a document's line (and header), in the receipt and
// the adjustment windows opened from their menu entries at the program's
// start, in either language, each box found at run time: into each, typed
// and pasted, a figure with one decimal more than the box keeps and a
// figure it takes. The first is refused in words naming the box, never
// taken rounded; the second is stored as typed; and in both cases what the
// box shows once left is what the archive holds after Modifica and Applica.

#include "platform/dao/dao.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/CucinaEsempio.h"
#include "support/Cornice.h"
#include "support/Lingue.h"
#include "warehouse/Carico.h"
#include "warehouse/Rettifiche.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <optional>

namespace {

using supporto::Cornice;

// Every enabled, editable number box of the window shown (a list's cell
// editor and a combo's text aside).
QList<QLineEdit*> CaselleNumero(QWidget* w)
{
    QList<QLineEdit*> r;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || !CasellaNumero::di(e))
            continue;
        if (qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        bool editore = false;
        for (QWidget* p = e->parentWidget(); p && p != w; p = p->parentWidget())
            editore = editore || qobject_cast<QAbstractItemView*>(p);
        if (!editore)
            r << e;
    }
    return r;
}

void ClicRiga(QTreeWidget* righe, int riga)
{
    QTreeWidgetItem* it = righe->topLevelItem(riga);
    QVERIFY(it);
    righe->scrollToItem(it);
    QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(it).center());
}

// Text typed into a control that has the focus, then Tab.
void Scrivi(QWidget* campo, const QString& testo)
{
    campo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(campo->hasFocus(), supporto::Attesa());
    QTest::keyClicks(campo, testo);
    QTest::keyClick(campo, Qt::Key_Tab);
}

// The values a column holds, as the query gives them.
QList<double> Valori(const QString& sql)
{
    QList<double> r;
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs.Fields(0).Value().isNull())
            r << rs.Fields(0).Value().toDouble();
    return r;
}

bool Tra(const QList<double>& valori, double v)
{
    for (double x : valori)
        if (std::fabs(x - v) < 1e-9)
            return true;
    return false;
}

// The figure `testo` rounded to `cifre` decimals, halves away from zero.
double Arrotondato(double v, int cifre)
{
    const double f = std::pow(10.0, cifre);
    return std::floor(v * f + 0.5) / f;
}

} // namespace

class TestRigheCifre : public QObject {
    Q_OBJECT
private slots:
    void digitatoEArchiviato_data();
    void digitatoEArchiviato();
};

void TestRigheCifre::digitatoEArchiviato_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("incollato");
    QTest::addColumn<bool>("oltre");   // one decimal more than the box keeps
    for (const char* voce : {"Menu_09_02", "Menu_09_03"})
        for (const char* lingua : supporto::kLingue)
            for (bool incollato : {false, true})
                for (bool oltre : {true, false})
                    QTest::addRow("%s %s %s %s", voce, lingua, incollato ? "pasted" : "typed",
                                  oltre ? "a decimal more" : "a figure taken")
                        << QString::fromLatin1(voce) << QString::fromLatin1(lingua) << incollato << oltre;
}

void TestRigheCifre::digitatoEArchiviato()
{
    QFETCH(QString, voce);
    QFETCH(QString, lingua);
    QFETCH(bool, incollato);
    QFETCH(bool, oltre);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m);
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    // the receipt of the example, of the first kind of document the kitchen has
    G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = (SELECT Min(Codice) FROM T_DOCUMENTI) "
                                  "WHERE Id_Carico = %1").arg(e.carico));
    supporto::Inserisci(QStringLiteral("INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (901, 'Anna Valli')"));
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* righe = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    auto* modifica = w->findChild<QPushButton*>(QStringLiteral("cmdModificaT"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(righe && modifica && applica);
    auto casella = [w](const char* nome) { return w->findChild<QLineEdit*>(QLatin1String(nome)); };

    // The document's first line picked for a change: the receipt of the
    // example opened again, or a new adjustment of the flour (18 kg held,
    // 20 counted). The query of the column each box writes, for the line's
    // document.
    int numero = 0;
    QHash<QString, QString> colonne;
    std::function<void()> prepara;
    if (auto* d = qobject_cast<Carico*>(w)) {
        const QString movimenti = QStringLiteral("SELECT %1 FROM Movimenti WHERE M_Id_Carico = %2");
        colonne = {{QStringLiteral("txt1_10"), movimenti.arg(QStringLiteral("M_Quantita")).arg(e.carico)},
                   {QStringLiteral("txt1_12"), movimenti.arg(QStringLiteral("M_CostoUnitario")).arg(e.carico)},
                   {QStringLiteral("txt1_13"), movimenti.arg(QStringLiteral("M_CostoTotale")).arg(e.carico)},
                   // the header's amount is the supplier's note's, stored
                   // nowhere: the document's total is its lines'
                   {QStringLiteral("txt1_7"), QString()}};
        prepara = [&, d] {
            QVERIFY(d->ApriCaricoScarico(qint32(e.carico)));
            ClicRiga(righe, 0);
            QVERIFY(modifica->isEnabled());
        };
    } else {
        QVERIFY(qobject_cast<Rettifiche*>(w));
        colonne = {{QStringLiteral("txt1_12"), QStringLiteral("SELECT R_NuovaGiacenza FROM RettificaMov")}};
        prepara = [&] {
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            QVERIFY(casella("txt1_0")->isEnabled());
            Scrivi(casella("txt1_0"), QStringLiteral("INV-%1").arg(++numero));
            Scrivi(casella("txt1_1"), QStringLiteral("15/3/26"));
            Scrivi(w->findChild<QComboBox*>(QStringLiteral("cboResponsabile")), QStringLiteral("Anna Valli"));
            Scrivi(w->findChild<QComboBox*>(QStringLiteral("cboProdotto")), QStringLiteral("Farina 00"));
            Scrivi(casella("txt1_12"), QStringLiteral("20"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAggiungiT")), Qt::LeftButton);
            QCOMPARE(righe->topLevelItemCount(), 1);
            ClicRiga(righe, 0);
            QVERIFY(modifica->isEnabled());
        };
    }
    c.amb.boxes.clear();
    prepara();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    QStringList nomi;
    for (QLineEdit* box : CaselleNumero(w))
        nomi << box->objectName();
    QVERIFY2(nomi.contains(QStringLiteral("txt1_12")), qPrintable(nomi.join(QLatin1Char(' '))));

    QStringList guasti;
    for (const QString& nomeBox : std::as_const(nomi)) {
        if (nomeBox != nomi.first()) {
            prepara();
            if (QTest::currentTestFailed())
                return;
        }
        QLineEdit* box = casella(qPrintable(nomeBox));
        CasellaNumero* n = CasellaNumero::di(box);
        const QString nome = n->nome();
        const QString dove = QStringLiteral("%1 (%2)").arg(nomeBox, nome);
        if (!colonne.contains(nomeBox)) {
            guasti << dove + QStringLiteral(": a number box nobody checks");
            continue;
        }
        // the decimals the box keeps: as many as it shows
        const int cifre = n->regola().decimali ? n->regola().cifreDecimali : 0;
        if (cifre < 0) {
            guasti << dove + QStringLiteral(": takes any number of decimals, shows %1").arg(box->text());
            continue;
        }
        const QString decimali = QStringLiteral("3456789").left(cifre);
        const QString testo = oltre ? QStringLiteral("12,%1%2").arg(decimali, QStringLiteral("7"))
                                    : cifre ? QStringLiteral("12,%1").arg(decimali)
                                            : QStringLiteral("12");
        const double figura = *NumeroDigitato(testo);
        const QString prima = box->text();

        // the input, over the box's whole text, then Tab
        c.amb.boxes.clear();
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), supporto::Attesa());
        box->selectAll();
        if (incollato) {
            QGuiApplication::clipboard()->setText(testo);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (QChar ch : testo)
                QTest::keyClick(box, ch.toLatin1());
        }
        QVERIFY(supporto::Assestato(w));
        const bool rifiutato = !c.amb.boxes.isEmpty();
        if (rifiutato && !c.amb.boxCon(nome))
            guasti << dove + QStringLiteral(", \"%1\": refused without the box's name: %2")
                                 .arg(testo, c.amb.testi().join(QLatin1String(" | ")));
        if (oltre && !rifiutato)
            guasti << dove + QStringLiteral(", \"%1\": a decimal more taken without a word, shows \"%2\"")
                                 .arg(testo, box->text());
        if (!oltre && rifiutato)
            guasti << dove + QStringLiteral(", \"%1\": a figure the box keeps refused: %2")
                                 .arg(testo, c.amb.testi().join(QLatin1String(" | ")));
        // refused: the box as it was before the input, its figure selected
        // so that the next keys replace it; never the figure rounded
        if (oltre && rifiutato) {
            if (box->text() != prima)
                guasti << dove + QStringLiteral(", \"%1\": the refusal left \"%2\", \"%3\" expected")
                                     .arg(testo, box->text(), prima);
            else if (!prima.isEmpty() && box->selectedText() != prima)
                guasti << dove + QStringLiteral(", \"%1\": the figure given back is not selected").arg(testo);
        }
        c.amb.boxes.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
        const QString lasciato = box->text();
        const std::optional<double> mostrato = NumeroDigitato(lasciato);
        if (!oltre && (!mostrato || std::fabs(*mostrato - figura) > 1e-9))
            guasti << dove + QStringLiteral(", \"%1\": shows \"%2\" once left").arg(testo, lasciato);
        // the line taken and the document saved
        c.amb.boxes.clear();
        QTest::mouseClick(modifica, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        if (applica->isEnabled())
            QTest::mouseClick(applica, Qt::LeftButton);
        QVERIFY(supporto::Assestato(w));
        if (!c.amb.boxes.isEmpty()) {
            guasti << dove + QStringLiteral(", \"%1\": the save of \"%2\" said: %3")
                                 .arg(testo, lasciato, c.amb.testi().join(QLatin1String(" | ")));
            continue;
        }
        if (colonne.value(nomeBox).isEmpty())
            continue;
        const QList<double> archivio = Valori(colonne.value(nomeBox));
        if (!mostrato || !Tra(archivio, *mostrato))
            guasti << dove + QStringLiteral(", \"%1\": shows \"%2\" once left, the archive holds %3")
                                 .arg(testo, lasciato)
                                 .arg(QStringList([&] {
                                          QStringList l;
                                          for (double v : archivio)
                                              l << QString::number(v, 'f', 6);
                                          return l;
                                      }())
                                          .join(QLatin1Char(' ')));
        if (oltre && cifre > 0 && Tra(archivio, Arrotondato(figura, cifre))
            && !(mostrato && std::fabs(*mostrato - Arrotondato(figura, cifre)) < 1e-9))
            guasti << dove + QStringLiteral(", \"%1\": stored rounded").arg(testo);
    }
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestRigheCifre)
#include "tst_righecifre.moc"
