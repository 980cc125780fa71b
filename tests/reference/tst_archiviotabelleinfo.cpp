// The information tables apart from their grid: which tables are listed,
// their captions, layouts and reports, the typing rule of a column by its
// type, and the two currency tables' rules.

#include "AmbienteRiferimento.h"
#include "costing/DecimaliValuta.h"

#include "reference/ArchivioTabelleInfo.h"

#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QTest>

using reference::ArchivioTabelleInfo;
using reference::TabellaInfo;

class TestArchivioTabelleInfo : public QObject {
    Q_OBJECT
private slots:
    void elenco()
    {
        AmbienteRiferimento a;
        const QList<TabellaInfo> t = ArchivioTabelleInfo().ElencoTabelle();
        QStringList nomi;
        for (const TabellaInfo& i : t)
            nomi << i.nome;
        QCOMPARE(nomi, (QStringList{"Cambi", "Gradi di bruciatura prodotti", "Grammature piatti",
                                    "Riferimenti cucchiaino", "Riferimenti cucchiaio", "Riferimenti liquidi",
                                    "Scarti e perdita di peso", "Scheda tecnica cottura", "Stagionalità prodotti",
                                    "Valute"}));
        QCOMPARE(t[0].ordine, QStringLiteral("Cod_Valuta_base"));
        QCOMPARE(t[9].ordine, QStringLiteral("Sigla_valuta"));
        // the report of each position: the exchange rates first, the currencies last
        QCOMPARE(ArchivioTabelleInfo::ReportPosizione(0), QStringLiteral("TabInf09.rpt"));
        QCOMPARE(ArchivioTabelleInfo::ReportPosizione(1), QStringLiteral("TabInf01.rpt"));
        QCOMPARE(ArchivioTabelleInfo::ReportPosizione(9), QStringLiteral("TabInf10.rpt"));
        QCOMPARE(ArchivioTabelleInfo::ReportPosizione(10), QString());
        QCOMPARE(ArchivioTabelleInfo::ReportPosizione(-1), QString());
    }

    void soloLeTabelleZMinuscola_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<bool>("elencata");
        QTest::newRow("z minuscola") << "z prova" << true;
        QTest::newRow("Z maiuscola") << "Z prova" << false;
        QTest::newRow("senza spazio") << "zprova" << false;
    }
    void soloLeTabelleZMinuscola()
    {
        QFETCH(QString, tabella);
        AmbienteRiferimento a;
        a.sql(QStringLiteral("CREATE TABLE \"%1\" (Id INTEGER PRIMARY KEY AUTOINCREMENT, Voce TEXT(50))").arg(tabella));
        bool trovata = false;
        for (const TabellaInfo& i : ArchivioTabelleInfo().ElencoTabelle())
            trovata = trovata || i.nome == QStringLiteral("prova");
        QTEST(trovata, "elencata");
    }

    void didascalie_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("cambi 1") << "z Cambi" << 1 << "Valuta base";
        QTest::newRow("cambi 3") << "Z CAMBI" << 3 << "Cambio";
        QTest::newRow("oltre le colonne") << "z Cambi" << 4 << "";
        QTest::newRow("colonna 0") << "z Cambi" << 0 << "";
        QTest::newRow("accentata minuscola") << "z Stagionalità prodotti" << 2 << "Periodo";
        QTest::newRow("accentata maiuscola") << "Z STAGIONALITÀ PRODOTTI" << 1 << "Prodotto";
        QTest::newRow("scheda 8") << "z Scheda tecnica cottura" << 8 << "Note";
        QTest::newRow("tabella sconosciuta") << "z prova" << 1 << "";
    }
    void didascalie()
    {
        QFETCH(QString, tabella);
        QFETCH(int, colonna);
        AmbienteRiferimento a;
        QTEST(ArchivioTabelleInfo::TestoColonna(tabella, colonna), "attesa");
    }

    void layout()
    {
        AmbienteRiferimento a;
        ArchivioTabelleInfo t;
        std::optional<reference::LayoutGriglia> l = t.LeggiLayout(QStringLiteral("Cambi"), 3);
        QVERIFY(l);
        QCOMPARE(l->larghezze, (QList<int>{1500, 1500, 1500}));
        QCOMPARE(l->altezzaRiga, 285.0);
        l->larghezze = {1200, 1300, 1400};
        l->altezzaRiga = 300;
        QVERIFY(t.SalvaLayout(QStringLiteral("Cambi"), *l));
        QCOMPARE(t.LeggiLayout(QStringLiteral("Cambi"), 3)->larghezze, (QList<int>{1200, 1300, 1400}));
        // an empty width reads 0
        QCOMPARE(t.LeggiLayout(QStringLiteral("Valute"), 4)->larghezze, (QList<int>{1000, 3000, 1000, 0}));
        // no row: nothing read, nothing added
        QVERIFY(!t.LeggiLayout(QStringLiteral("prova"), 2));
        QVERIFY(!t.SalvaLayout(QStringLiteral("prova"), *l));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM T_TabelleInfo")), 10);
    }

    void regolaDeiTasti_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("risultato");   // "" swallowed
        const int dbl = int(dao::DataType::Double);
        const int intero = int(dao::DataType::Integer);
        const int testo = int(dao::DataType::Text);
        QTest::newRow("numero: punto in virgola") << dbl << "." << ",";
        QTest::newRow("numero: cifra") << dbl << "7" << "7";
        QTest::newRow("numero: virgola digitata") << dbl << "," << ",";
        QTest::newRow("intero: virgola") << intero << "," << "";
        QTest::newRow("numero: segno meno") << dbl << "-" << "";
        QTest::newRow("numero: lettera") << dbl << "a" << "";
        QTest::newRow("numero: cancella") << dbl << "\b" << "\b";
        QTest::newRow("intero: punto") << intero << "." << "";
        QTest::newRow("intero: cifra") << intero << "3" << "3";
        QTest::newRow("testo: punto resta") << testo << "." << ".";
        QTest::newRow("testo: lettera") << testo << "r" << "r";
        QTest::newRow("testo: cifra") << testo << "5" << "5";
    }
    void regolaDeiTasti()
    {
        QFETCH(int, tipo);
        QFETCH(QString, tasto);
        const QChar c = ArchivioTabelleInfo::RegolaTasto(dao::DataType(tipo), tasto.at(0));
        QTEST(c.isNull() ? QString() : QString(c), "risultato");
    }

    // Every number column of every information table, as the archive
    // defines it: a figure past what a box takes, or past what the column
    // holds where that is less (a currency's decimals: 4), is refused
    // naming the column (964 with the range, a currency's decimals without
    // the empty cell 964 offers); the largest figure taken is taken; a fraction in a
    // whole-number column says the column takes whole numbers (960); text
    // that is no number says so (957). Text columns and the exchange rate
    // (its own rule) are not judged here.
    void figureDiOgniColonna()
    {
        AmbienteRiferimento a;
        const QString venti = QString(20, QLatin1Char('9'));
        int colonne = 0;
        for (const TabellaInfo& t : ArchivioTabelleInfo().ElencoTabelle()) {
            const dao::TableDef def = G().DB.TableDefs(QStringLiteral("z ") + t.nome);
            for (int c = 1; c < def.fields.size(); ++c) {
                const dao::DataType tipo = def.fields[c].type;
                const QString nome = def.fields[c].name;
                const QString dove = t.nome + QLatin1Char('.') + nome;
                auto rifiuto = [&](const QString& testo) {
                    return ArchivioTabelleInfo::RifiutoCella(t.nome, c, tipo, nome, testo);
                };
                if (!dao::IsNumericType(tipo) || (t.nome == QLatin1String("Cambi") && c == 3)) {
                    QVERIFY2(!rifiuto(venti), qPrintable(dove));
                    continue;
                }
                ++colonne;
                const bool intero = !ArchivioTabelleInfo::ColonnaDecimale(tipo);
                // a currency's decimals: no more than an amount keeps
                const bool decimaliValuta = t.nome == QLatin1String("Valute") && c == 3;
                const QString massimo = decimaliValuta ? QStringLiteral("4")
                                        : intero       ? QStringLiteral("32.767")
                                                       : QStringLiteral("999.999.999");
                // a currency's decimals offer no empty cell: it would read
                // as a currency of no decimals
                const QString oltre = decimaliValuta
                                          ? TestoMessaggio(ArchivioTabelleInfo::MsgDecimaliValutaFuoriLimiti)
                                                .arg(nome, QStringLiteral("0"), massimo)
                                          : TestoMessaggio(964).arg(nome, QStringLiteral("0"), massimo);
                const QString nonNumero =
                    decimaliValuta ? TestoMessaggio(ArchivioTabelleInfo::MsgDecimaliValutaNonNumero)
                                         .arg(nome, QStringLiteral("0"), massimo)
                                   : TestoMessaggio(957).arg(nome);
                QCOMPARE(rifiuto(venti).value_or(QString()), oltre);
                const QString primoOltre = decimaliValuta ? QStringLiteral("5")
                                           : intero       ? QStringLiteral("32768")
                                                          : QStringLiteral("1000000000");
                QCOMPARE(rifiuto(primoOltre).value_or(QString()), oltre);
                const QString ultimoPreso = decimaliValuta ? QStringLiteral("4")
                                            : intero       ? QStringLiteral("32767")
                                                           : QStringLiteral("999999999");
                QVERIFY2(!rifiuto(ultimoPreso), qPrintable(dove));
                QVERIFY2(!rifiuto(intero ? QStringLiteral("0") : QStringLiteral("0,5")), qPrintable(dove));
                QVERIFY2(!rifiuto(QString()), qPrintable(dove));
                // pasted: a sign the grid types nothing of, an exponent
                QCOMPARE(rifiuto(QStringLiteral("-5")).value_or(QString()), oltre);
                QCOMPARE(rifiuto(QStringLiteral("1E+20")).value_or(QString()), oltre);
                QCOMPARE(rifiuto(QStringLiteral("12a")).value_or(QString()), nonNumero);
                if (intero)
                    QCOMPARE(rifiuto(QStringLiteral("1,5")).value_or(QString()), TestoMessaggio(960).arg(nome));
            }
        }
        // a currency's decimals, the smoke points, a dish's pieces and
        // grams, the grams of the two spoons and of the liquids, the three
        // shares of waste and yield, the oven's two temperatures and its
        // humidity
        QCOMPARE(colonne, 13);
    }

    void valuteMancanti_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("controvalore");
        QTest::addColumn<QStringList>("mancanti");
        QTest::newRow("entrambe note") << "EUR" << "USD" << QStringList{};
        QTest::newRow("minuscole e spazi") << " eur" << "usd " << QStringList{};
        QTest::newRow("una mancante") << "EUR" << "xyz" << QStringList{"XYZ"};
        QTest::newRow("entrambe mancanti") << "abc" << "XYZ" << QStringList{"ABC", "XYZ"};
    }
    void valuteMancanti()
    {
        QFETCH(QString, base);
        QFETCH(QString, controvalore);
        AmbienteRiferimento a;
        QTEST(ArchivioTabelleInfo().ValuteMancanti(base, controvalore), "mancanti");
    }

    void copiaInAppoggio_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("codice1");
        QTest::addColumn<QString>("codice2");
        QTest::addColumn<double>("valore");
        QTest::addColumn<bool>("scritto");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<double>("atteso");

        QTest::newRow("cambio della coppia") << "Cambi" << "EUR" << "USD" << 1.936 << true << "cambio" << 1.936;
        QTest::newRow("coppia digitata con spazi") << "Cambi" << " eur " << "usd" << 1.5 << true << "cambio" << 1.5;
        QTest::newRow("altra coppia") << "Cambi" << "USD" << "EUR" << 0.9 << false << "cambio" << 1.08;
        QTest::newRow("decimali della base") << "Valute" << "EUR" << "" << 3.0 << true << "dec_base" << 3.0;
        QTest::newRow("decimali del controvalore") << "Valute" << "usd" << "" << 0.0 << true << "dec_controvalore" << 0.0;
        QTest::newRow("altra valuta") << "Valute" << "GBP" << "" << 4.0 << false << "dec_base" << 2.0;
        // decimals past what an amount keeps, or a fraction, another tool
        // left in the row: never carried to the reports' row
        QTest::newRow("decimali della base oltre 4") << "Valute" << "EUR" << "" << 9.0 << false << "dec_base" << 2.0;
        QTest::newRow("decimali del controvalore 200") << "Valute" << "USD" << "" << 200.0 << false
                                                       << "dec_controvalore" << 2.0;
        QTest::newRow("decimali con virgola") << "Valute" << "EUR" << "" << 2.5 << false << "dec_base" << 2.0;
    }
    void copiaInAppoggio()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, codice1);
        QFETCH(QString, codice2);
        QFETCH(double, valore);
        QFETCH(QString, colonna);
        AmbienteRiferimento a;
        G().Impostazioni.DivisaBase = QStringLiteral("EUR");
        G().Impostazioni.DivisaControvalore = QStringLiteral("USD");
        ArchivioTabelleInfo t;
        const bool scritto = tabella == QLatin1String("Cambi") ? t.CopiaCambio(codice1, codice2, valore)
                                                               : t.CopiaValuta(codice1, valore);
        QTEST(scritto, "scritto");
        QTEST(a.valore(QStringLiteral("SELECT %1 FROM _AppoggioCambi").arg(colonna)).toDouble(), "atteso");
    }

    // A currency's decimals as the table stores them, whoever wrote them,
    // read by the rule of their column: what an amount keeps (0 to 4) is
    // taken, an empty cell reads none, anything else is refused.
    void decimaliRegistrati_data()
    {
        QTest::addColumn<QVariant>("registrato");
        QTest::addColumn<int>("decimali");      // -1 refused
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("4") << QVariant(4) << 4;
        QTest::newRow("2 as a real") << QVariant(2.0) << 2;
        QTest::newRow("empty") << QVariant() << 0;
        QTest::newRow("5") << QVariant(5) << -1;
        QTest::newRow("9") << QVariant(9) << -1;
        QTest::newRow("200") << QVariant(200) << -1;
        QTest::newRow("-1") << QVariant(-1) << -1;
        QTest::newRow("2,5") << QVariant(2.5) << -1;
        QTest::newRow("text") << QVariant(QStringLiteral("due")) << -1;
        QTest::newRow("1E+20") << QVariant(1e20) << -1;
    }
    void decimaliRegistrati()
    {
        QFETCH(QVariant, registrato);
        QFETCH(int, decimali);
        QCOMPARE(figure::DecimaliAmmessi(registrato).value_or(-1), decimali);
        // the same figure stored in the currency's row by another tool (the
        // engine takes a text in a number column), read by its code
        AmbienteRiferimento a;
        const QString letterale = registrato.isNull()                         ? QStringLiteral("NULL")
                                  : registrato.typeId() == QMetaType::QString ? "'" + registrato.toString() + "'"
                                                                              : QString::number(registrato.toDouble());
        a.sql(QStringLiteral("UPDATE \"z Valute\" SET Decimali = %1 WHERE Sigla_valuta = 'GBP'").arg(letterale));
        const figure::DecimaliRegistrati d = figure::DecimaliValuta(QStringLiteral(" GBP"));
        QCOMPARE(d.decimali.value_or(-1), decimali);
        QCOMPARE(d.valore.toString(), registrato.toString());
    }

    void decimaliDiValutaSconosciuta()
    {
        AmbienteRiferimento a;
        try {
            figure::DecimaliValuta(QStringLiteral("XYZ"));
            QFAIL("a currency the table lacks was read");
        } catch (const dao::DaoError& e) {
            QCOMPARE(e.number(), dao::err::NoCurrentRecord);
        }
    }

    void valutaSiaBaseSiaControvalore()
    {
        AmbienteRiferimento a;
        a.sql(QStringLiteral("UPDATE _AppoggioCambi SET val_controvalore = 'EUR'"));
        G().Impostazioni.DivisaBase = QStringLiteral("EUR");
        G().Impostazioni.DivisaControvalore = QStringLiteral("EUR");
        QVERIFY(ArchivioTabelleInfo().CopiaValuta(QStringLiteral("EUR"), 1));
        QCOMPARE(a.conta(QStringLiteral("SELECT dec_base FROM _AppoggioCambi")), 1);
        QCOMPARE(a.conta(QStringLiteral("SELECT dec_controvalore FROM _AppoggioCambi")), 1);
    }
};

QTEST_MAIN(TestArchivioTabelleInfo)
#include "tst_archiviotabelleinfo.moc"
