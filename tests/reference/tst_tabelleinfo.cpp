// The information-tables window offscreen: the table list, the grid's
// captions and stored layout, the exchange-rate checks and the copy of the
// configured pair, the typing rules by column type, the delete question, the
// messages of a refused row and the default layout of a table without one.

#include "AmbienteRiferimento.h"

#include "reference/TabelleInfo.h"

#include "platform/dao/jetvalues.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Lingue.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using reference::TabelleInfo;
using widgets::DataGrid;

namespace {

struct Banco {
    AmbienteRiferimento a;
    std::unique_ptr<TabelleInfo> t;

    explicit Banco(const QString& fixture = QString())
    {
        if (!fixture.isEmpty())
            a.sql(fixture);
        G().Impostazioni.DivisaBase = QStringLiteral("EUR");
        G().Impostazioni.DivisaControvalore = QStringLiteral("USD");
        t = std::make_unique<TabelleInfo>();
        t->resize(700, 450);
        t->show();
        t->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t.get()));
    }
    DataGrid* g() { return t->Grid1(); }
    void scegli(const QString& nome)
    {
        for (int i = 0; i < t->Combo1()->ListCount(); ++i)
            if (widgets::itemDisplay(t->Combo1()->List(i)) == nome) {
                t->Combo1()->setListIndex(i);   // raises Click
                return;
            }
        QFAIL(qPrintable("no table " + nome));
    }
    int riga(const QString& a1, const QString& a2)
    {
        for (int r = 0; r < g()->Rows(); ++r)
            if (g()->Text(r, 1) == a1 && g()->Text(r, 2) == a2)
                return r;
        return -1;
    }
    // Types into a cell as the user does.
    void digita(int r, int c, const QString& testo)
    {
        g()->setFocus();
        g()->setCurrentCell(r, c);
        QTest::keyClick(g(), Qt::Key_F2);
        if (auto* e = g()->findChild<QLineEdit*>())
            e->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), testo);
    }
};

} // namespace

class TestTabelleInfo : public QObject {
    Q_OBJECT
private slots:
    void elencoEReport()
    {
        Banco b;
        QCOMPARE(b.t->Combo1()->ListCount(), 10);
        QCOMPARE(b.t->ReportTabella(), QString());
        QVERIFY(!b.g()->isVisible());
        b.scegli(QStringLiteral("Valute"));
        QCOMPARE(b.t->ReportTabella(), QStringLiteral("TabInf10.rpt"));
        b.scegli(QStringLiteral("Cambi"));
        QCOMPARE(b.t->ReportTabella(), QStringLiteral("TabInf09.rpt"));
        QVERIFY(b.g()->isVisible());
        QVERIFY(b.t->cmdAddNew()->isEnabled());
        QCOMPARE(b.g()->ColumnCaption(1), QStringLiteral("Valuta base"));
        QCOMPARE(b.g()->ColumnCaption(3), QStringLiteral("Cambio"));
        QVERIFY(!b.g()->ColumnVisible(0));
        QVERIFY(b.g()->ColumnLocked(0));
        QCOMPARE(b.g()->ColumnWidth(1), 1500 / TwipsPerPixel);
        QCOMPARE(b.g()->RowHeight(), 19);
        // by field 1
        QCOMPARE(b.g()->Text(0, 1), QStringLiteral("AUD"));
    }

    void layoutMemorizzatoAlCambioDiTabella()
    {
        Banco b;
        b.scegli(QStringLiteral("Riferimenti liquidi"));
        b.g()->SetColumnWidth(1, 150);
        b.scegli(QStringLiteral("Valute"));
        QCOMPARE(b.a.conta(QStringLiteral("SELECT LargCol_01 FROM T_TabelleInfo WHERE NomeTabella = 'z Riferimenti liquidi'")),
                 150 * TwipsPerPixel);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT LargCol_02 FROM T_TabelleInfo WHERE NomeTabella = 'z Riferimenti liquidi'")),
                 2200);
    }

    void cambioConValuteSconosciute()
    {
        Banco b;
        b.scegli(QStringLiteral("Cambi"));
        const int r = b.riga(QStringLiteral("EUR"), QStringLiteral("GBP"));
        QVERIFY(r >= 0);
        b.g()->setCurrentCell(r, 1);
        b.g()->setText(r, 1, QStringLiteral("abc"));
        b.g()->setText(r, 2, QStringLiteral("xyz"));
        QVERIFY(!b.g()->UpdateRow());
        // said once the grid is done with its edit
        QVERIFY(supporto::GiroCompiuto());
        QVERIFY(b.a.boxCodice(QStringLiteral("111ABC\nXYZ")));
        QCOMPARE(b.g()->Text(r, 1), QStringLiteral("EUR"));          // reverted
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM [z Cambi] WHERE Cod_Valuta_base = 'abc'")), 0);
    }

    void cambioDellaCoppiaConfigurata_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("controvalore");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<double>("appoggio");
        QTest::newRow("coppia configurata") << "EUR" << "USD" << "1,936" << 1.936;
        QTest::newRow("altra coppia") << "EUR" << "GBP" << "0,9" << 1.08;
        // the fixed lira rate, the smallest a kitchen has met
        QTest::newRow("lira in euro") << "ITL" << "EUR" << "0,0005164569" << 1.08;
    }
    void cambioDellaCoppiaConfigurata()
    {
        QFETCH(QString, base);
        QFETCH(QString, controvalore);
        QFETCH(QString, cambio);
        Banco b;
        b.scegli(QStringLiteral("Cambi"));
        const int r = b.riga(base, controvalore);
        b.g()->setCurrentCell(r, 3);
        b.g()->setText(r, 3, cambio);
        b.g()->setCurrentCell(r + 1, 3);                             // the row is left
        QCOMPARE(b.g()->DirtyRow(), -1);
        QVERIFY(supporto::GiroCompiuto());
        QCOMPARE(b.a.valore(QStringLiteral("SELECT Cambio FROM [z Cambi] WHERE Cod_Valuta_base = ? AND Cod_Valuta_cambio = ?"),
                            {base, controvalore}).toDouble(),
                 dao::parseRegionalNumber(cambio).value());
        QTEST(b.a.valore(QStringLiteral("SELECT cambio FROM _AppoggioCambi")).toDouble(), "appoggio");
        QCOMPARE(b.a.testi(), QStringList());
    }

    // A rate no kitchen can use is not stored: 0 or less (112), or one that
    // makes a unit of either currency worth more than 999.999.999 of the
    // other (992, naming the pair and the rate). The row goes back to the
    // rate it had, and the reports' support row keeps it.
    void cambioInutilizzabile_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("digitato");     // by keys; else pasted into the cell
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("0") << "0" << true << "112";
        QTest::newRow("empty") << "" << false << "112";
        QTest::newRow("-1,08 pasted") << "-1,08" << false << "112";
        QTest::newRow("-1 pasted") << "-1" << false << "112";
        QTest::newRow("0,000000001") << "0,000000001" << true << "992";
        QTest::newRow("1.000.000.000") << "1000000000" << true << "992";
    }
    void cambioInutilizzabile()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, digitato);
        QFETCH(QString, messaggio);
        Banco b;
        b.scegli(QStringLiteral("Cambi"));
        const int r = b.riga(QStringLiteral("EUR"), QStringLiteral("USD"));
        QVERIFY(r >= 0);
        const QString sql = QStringLiteral("SELECT Cambio FROM [z Cambi] WHERE Cod_Valuta_base = 'EUR' AND Cod_Valuta_cambio = 'USD'");
        const double prima = b.a.valore(sql).toDouble();
        const double appoggio = b.a.valore(QStringLiteral("SELECT cambio FROM _AppoggioCambi")).toDouble();
        if (digitato) {
            b.digita(r, 3, cambio);
        } else {
            b.g()->setCurrentCell(r, 3);
            b.g()->setText(r, 3, cambio);
        }
        b.g()->setCurrentCell(r + 1, 3);                             // the row is left
        QCOMPARE(b.g()->DirtyRow(), -1);
        QVERIFY(supporto::GiroCompiuto());                           // the refusal comes after the edit
        if (messaggio == QLatin1String("112"))
            QCOMPARE(b.a.testi(), QStringList{ComponiMessaggio(QStringLiteral("112")).testo});
        else
            QCOMPARE(b.a.testi(), QStringList{TestoMessaggio(992).arg(QStringLiteral("EUR"), QStringLiteral("USD"), cambio)});
        QCOMPARE(b.a.valore(sql).toDouble(), prima);
        QCOMPARE(b.g()->Text(r, 3), dao::regionalText(QVariant(prima)));
        QCOMPARE(b.a.valore(QStringLiteral("SELECT cambio FROM _AppoggioCambi")).toDouble(), appoggio);
    }

    // A rate from the archive's own currency is the factor a change of the
    // base currency converts every amount by: one that would turn a stored
    // amount into nothing is refused where it is typed (1018, naming the pair
    // and the rate in full), not stored and refused only later by the
    // change. A rate from another currency is not such a factor.
    void cambioCheLaConversioneRifiuterebbe_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("controvalore");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("from the archive's currency, 0,00000001") << "EUR" << "USD" << "0,00000001" << true;
        QTest::newRow("from the archive's currency, 1,08") << "EUR" << "USD" << "1,08" << false;
        QTest::newRow("from another currency, 0,00000001") << "USD" << "EUR" << "0,00000001" << false;
    }
    void cambioCheLaConversioneRifiuterebbe()
    {
        QFETCH(QString, base);
        QFETCH(QString, controvalore);
        QFETCH(QString, cambio);
        QFETCH(bool, rifiutato);
        Banco b;
        G().Impostazioni.DivisaAttuale = QStringLiteral("EUR");
        b.a.sql(QStringLiteral("INSERT INTO Menu (Descrizione, PrezzoVCop) VALUES ('Cena', 12.5)"));
        b.scegli(QStringLiteral("Cambi"));
        const int r = b.riga(base, controvalore);
        QVERIFY(r >= 0);
        const QString sql = QStringLiteral("SELECT Cambio FROM [z Cambi] WHERE Cod_Valuta_base = '%1' AND "
                                           "Cod_Valuta_cambio = '%2'").arg(base, controvalore);
        const double prima = b.a.valore(sql).toDouble();
        b.digita(r, 3, cambio);
        b.g()->setCurrentCell(r == 0 ? 1 : 0, 3);                    // the row is left
        QCOMPARE(b.g()->DirtyRow(), -1);
        QVERIFY(supporto::GiroCompiuto());                           // the refusal comes after the edit
        if (!rifiutato) {
            QCOMPARE(b.a.testi(), QStringList());
            QCOMPARE(b.a.valore(sql).toDouble(), *NumeroDigitato(cambio));
            QCOMPARE(b.g()->Text(r, 3), cambio);
            return;
        }
        QCOMPARE(b.a.testi().size(), 1);
        const QString testo = b.a.testi().constFirst();
        QVERIFY2(testo.startsWith(TestoMessaggio(1018).arg(base, controvalore, cambio).section(QStringLiteral("%4"), 0, 0)),
                 qPrintable(testo));
        QCOMPARE(b.a.valore(sql).toDouble(), prima);
    }

    // A rate is shown in full in the regional form, never in the exponent
    // form, whichever language the program speaks.
    void cambiInFormaRegionale()
    {
        Banco b(QStringLiteral("UPDATE [z Cambi] SET Cambio = 0.00001 WHERE Cod_Valuta_base = 'EUR' AND "
                               "Cod_Valuta_cambio = 'GBP'"));
        for (const char* lingua : supporto::kLingue) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            b.scegli(QStringLiteral("Valute"));
            b.scegli(QStringLiteral("Cambi"));
            const int r = b.riga(QStringLiteral("EUR"), QStringLiteral("GBP"));
            QVERIFY(r >= 0);
            QCOMPARE(b.g()->Text(r, 3), QStringLiteral("0,00001"));
        }
        QCOMPARE(dao::fullNumberText(1e-9), QStringLiteral("0,000000001"));
        QCOMPARE(dao::fullNumberText(1936.27), QStringLiteral("1936,27"));
        QCOMPARE(dao::fullNumberText(0.1 + 0.2), QStringLiteral("0,3"));
        QCOMPARE(dao::fullNumberText(-2.5e20), QStringLiteral("-250000000000000000000"));
    }

    void decimaliDellaValutaBase()
    {
        Banco b;
        b.scegli(QStringLiteral("Valute"));
        const int r = b.riga(QStringLiteral("EUR"), QStringLiteral("Euro"));
        b.g()->setText(r, 3, QStringLiteral("3"));
        QVERIFY(b.g()->UpdateRow());
        QCOMPARE(b.a.conta(QStringLiteral("SELECT dec_base FROM _AppoggioCambi")), 3);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT dec_controvalore FROM _AppoggioCambi")), 2);
    }

    // Decimals another tool left past what an amount keeps: the base
    // currency's row stored for another cell (its name) keeps them in the
    // table, but the reports' support row never takes them.
    void decimaliRegistratiNonCopiati()
    {
        Banco b(QStringLiteral("UPDATE \"z Valute\" SET Decimali = 9 WHERE Sigla_valuta = 'EUR'"));
        b.scegli(QStringLiteral("Valute"));
        const int r = b.riga(QStringLiteral("EUR"), QStringLiteral("Euro"));
        QVERIFY(r >= 0);
        b.digita(r, 2, QStringLiteral("Euro comunitario"));
        QVERIFY(b.g()->UpdateRow());
        QCOMPARE(b.a.valore(QStringLiteral("SELECT Descr_valuta FROM [z Valute] WHERE Sigla_valuta = 'EUR'")).toString(),
                 QStringLiteral("Euro comunitario"));
        QCOMPARE(b.a.conta(QStringLiteral("SELECT dec_base FROM _AppoggioCambi")), 2);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT dec_controvalore FROM _AppoggioCambi")), 2);
    }

    // "." becomes "," and only digits pass in number columns; text columns
    // keep what is typed ("cucch. raso").
    void regoleDiDigitazione()
    {
        Banco b;
        b.scegli(QStringLiteral("Riferimenti cucchiaio"));
        b.digita(0, 2, QStringLiteral("cucch. raso"));
        b.digita(0, 3, QStringLiteral("1x.5"));
        QVERIFY(b.g()->UpdateRow());
        QCOMPARE(b.g()->Text(0, 2), QStringLiteral("cucch. raso"));
        QCOMPARE(b.g()->Value(0, 3).toDouble(), 1.5);
        // Enter moves to the next column
        b.g()->setCurrentCell(1, 1);
        b.g()->setFocus();
        QTest::keyClick(b.g(), Qt::Key_Return);
        QCOMPARE(b.g()->Col(), 2);
    }

    void rigaRifiutata_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("non sta nella colonna") << "Valute" << 1 << "EURO" << "643Sigla";
        QTest::newRow("coppia doppia") << "Cambi" << 2 << "USD" << "644";
        QTest::newRow("valore richiesto") << "Valute" << 1 << "" << "002Sigla";
    }
    void rigaRifiutata()
    {
        QFETCH(QString, tabella);
        QFETCH(int, colonna);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        Banco b;
        b.scegli(tabella);
        const int r = tabella == QLatin1String("Cambi") ? b.riga(QStringLiteral("EUR"), QStringLiteral("GBP"))
                                                         : b.riga(QStringLiteral("EUR"), QStringLiteral("Euro"));
        b.g()->setCurrentCell(r, colonna);
        b.g()->setText(r, colonna, testo);
        QVERIFY(!b.g()->UpdateRow());
        QVERIFY(supporto::GiroCompiuto());                           // the refusal comes after the edit
        QVERIFY2(b.a.boxCodice(messaggio), qPrintable(b.a.testi().join('|')));
        QCOMPARE(b.g()->DirtyRow(), r);
        // another table is not opened over a refused row
        b.a.boxes.clear();
        b.scegli(QStringLiteral("Grammature piatti"));
        QCOMPARE(b.t->TabellaCorrente(), tabella);
    }

    // A row the grid could not store for a reason that is no archive's
    // (the grid's own, the library's): the box after the edit says so in the
    // user's words, never in the English the failure was raised with.
    void erroreNonDellArchivioInParole()
    {
        Banco b;
        b.scegli(QStringLiteral("Gradi di bruciatura prodotti"));
        b.a.boxes.clear();
        emit b.g()->UpdateError(0, -1, 5, QStringLiteral("bad_function_call"));
        QVERIFY(supporto::GiroCompiuto());
        QCOMPARE(b.a.boxes.size(), 1);
        const QString testo = b.a.boxes.first().testo;
        QVERIFY2(!testo.contains(QStringLiteral("bad_function_call")), qPrintable(testo));
        QVERIFY2(testo.contains(TestoMessaggio(1072)) && !TestoMessaggio(1072).isEmpty(), qPrintable(testo));
    }

    void eliminazioneChiede()
    {
        Banco b;
        b.scegli(QStringLiteral("Gradi di bruciatura prodotti"));
        const int righe = b.g()->Rows();
        b.a.risposte << vbNo;
        b.g()->setCurrentCell(0, 1);
        QVERIFY(!b.g()->DeleteRow());
        QVERIFY(b.a.boxCodice(QStringLiteral("33")));
        QCOMPARE(b.g()->Rows(), righe);
        QVERIFY(b.g()->DeleteRow());
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM [z Gradi di bruciatura prodotti]")), righe - 1);
    }

    void tabellaSenzaLayout()
    {
        Banco b(QStringLiteral("CREATE TABLE \"z Prova\" (Id INTEGER PRIMARY KEY AUTOINCREMENT, Voce TEXT(20), Quanti SMALLINT)"));
        b.scegli(QStringLiteral("Prova"));
        QVERIFY(!b.g()->ColumnVisible(0));
        QCOMPARE(b.g()->ColumnCaption(1), QStringLiteral("Voce"));
        QVERIFY(b.g()->ColumnWidth(1) > 0);
        // a new row on an empty table
        b.t->cmdAddNew_Click();
        QCOMPARE(b.g()->Row(), 0);
        b.g()->setText(0, 1, QStringLiteral("prima"));
        QVERIFY(b.t->close());                                // stored on close; no layout row added
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM [z Prova]")), 1);
        QCOMPARE(b.a.conta(QStringLiteral("SELECT COUNT(*) FROM T_TabelleInfo WHERE NomeTabella = 'z Prova'")), 0);
    }
};

QTEST_MAIN(TestTabelleInfo)
#include "tst_tabelleinfo.moc"
