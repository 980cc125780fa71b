// A base-currency change as a cook makes it: File > Configurazione opened
// from its menu entry in the frame, a kitchen's archive behind it, the new
// base currency chosen and Conferma pressed. A rate that would turn the
// stored amounts into nothing or change their sign is refused with a box
// naming the two currencies and the rate, before anything is written: every
// price, cost and selling price stays, and so does the currency. A usable
// rate converts.

#include "settings/Configurazione.h"
#include "settings/ConversioneValuta.h"

#include "platform/dao/jetvalues.h"
#include "platform/ini/ProfileFile.h"
#include "platform/widgets/CodedItems.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/ImportiArchivio.h"
#include "support/Lingue.h"
#include "support/MeseCoperti.h"
#include "support/NellaConfigurazione.h"
#include "support/Interrogazioni.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using supporto::Cornice;
using supporto::NellaConfigurazione;

// Every amount a base-currency change converts, and the turnovers.
QStringList Importi()
{
    return supporto::ImportiArchivio(QStringLiteral("SELECT Valore FROM AnalisiCosti WHERE Colonna = 1"));
}

double Letto(const QString& sql)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    const double v = rs.Eof() ? -1 : rs.Fields(0).Value().toDouble();
    rs.Close();
    return v;
}

} // namespace

class TestDivisaBase : public QObject {
    Q_OBJECT
private slots:
    void cambioDivisaBase_data();
    void cambioDivisaBase();
    void totaleMeseCoperti_data();
    void totaleMeseCoperti();
};

void TestDivisaBase::cambioDivisaBase_data()
{
    QTest::addColumn<double>("cambio");
    QTest::addColumn<bool>("rifiutato");
    QTest::newRow("1e-9: every amount would be 0") << 1e-9 << true;
    QTest::newRow("-1: every sign turned") << -1.0 << true;
    QTest::newRow("-1,08") << -1.08 << true;
    QTest::newRow("1,08 converts") << 1.08 << false;
}

void TestDivisaBase::cambioDivisaBase()
{
    QFETCH(double, cambio);
    QFETCH(bool, rifiutato);
    // a kitchen past its first start, through the program's own start
    Cornice c({"[UTENTE]", "RagioneSociale=Osteria del Ponte", "CognomeNome=Rossi Gino", "Indirizzo=Via Roma 1",
               "Cap=47121", "Localita=Forli", "Provincia=FC", "[PERCORSI]",
               QStringLiteral("PercorsoImmagini=") + QDir::tempPath()},
              supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    supporto::CucinaManuale();
    // a cost statement with its turnover and an amount cell
    c.amb.esegui(QStringLiteral("INSERT INTO AnalisiCosti (Progr, Riga, Colonna, Valore, Descrizione, Fatturato) "
                                "VALUES (1, 3, 1, '1500', 'Aprile', 120000)"));
    G().DB.Execute(QStringLiteral("UPDATE [z Cambi] SET Cambio = ? WHERE Cod_Valuta_base = 'EUR' "
                                  "AND Cod_Valuta_cambio = 'USD'"),
                   QVariantList{cambio}, dao::dbFailOnError);
    const QStringList prima = Importi();
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = 'Burro'")), 4.5);
    c.amb.azzera();

    QStringList difetti;
    const bool visto = NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        widgets::CodedCombo* base = d->CmbBase();
        int usd = -1;
        for (int i = 0; i < base->ListCount(); ++i)
            if (valuta::CodiceValuta(base->List(i)) == QLatin1String("USD"))
                usd = i;
        if (usd < 0) {
            difetti << QStringLiteral("no US dollar in the list");
            return;
        }
        supporto::CompilaDitta(d);
        base->setListIndex(usd);
        QPushButton* conferma = d->SSCommand1(0);
        if (!conferma->isEnabled()) {
            difetti << QStringLiteral("Conferma is off after the currency was chosen");
            return;
        }
        QTest::mouseClick(conferma, Qt::LeftButton);
        if (!rifiutato) {
            QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);   // saved: Uscita asks nothing
            return;
        }
        // the question of Conferma, then the refusal alone: no word of a
        // conversion, and the dialog with its choice stays
        const QStringList testi = c.amb.testi();
        // the rate written in full in the regional form (0,000000001), never
        // in the exponent form
        const QString atteso = TestoMessaggio(991).arg(QStringLiteral("EURO"), QStringLiteral("DOLLARO STATUNITENSE"),
                                                       dao::fullNumberText(cambio));
        const QString inizio = atteso.left(atteso.indexOf(QLatin1String("%4")));
        if (testi.size() != 2 || !testi.at(1).startsWith(inizio))
            difetti << QStringLiteral("boxes: ") + testi.join(QStringLiteral(" | "));
        if (!d->isVisible() || valuta::CodiceValuta(base->Text()) != QLatin1String("USD"))
            difetti << QStringLiteral("the dialog did not keep the choice");
        if (valuta::CodiceValuta(d->TestoDivisaAttuale()) != QLatin1String("EUR"))
            difetti << QStringLiteral("the current currency shown is ") + d->TestoDivisaAttuale().trimmed();
        c.amb.azzera();
        c.amb.risposte << vbNo;   // Uscita: the edits not saved
        QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));

    const QString divisa = ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("DivisaBase"), QString(),
                                                  FileIni());
    if (rifiutato) {
        QCOMPARE(Importi(), prima);
        QCOMPARE(divisa, QStringLiteral("EUR"));
        QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
        QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));
        return;
    }
    QCOMPARE(divisa, QStringLiteral("USD"));
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("USD"));
    QCOMPARE(Letto(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = 'Burro'")), 4.86);
    QCOMPARE(Letto(QStringLiteral("SELECT Fatturato FROM AnalisiCosti")), 129600.0);
    QCOMPARE(Letto(QStringLiteral("SELECT Valore FROM AnalisiCosti")), 1620.0);
}

void TestDivisaBase::totaleMeseCoperti_data()
{
    supporto::InOgniLingua();
}

// The covers sheet of March: every day's lunch takings 300.000, within the
// seven digits of their cells, their month 9.300.000. From euro to dollar
// at 1,08 each day would be 324.000 and the month 10.044.000, past the
// 9.999.999 of its total's cell: Conferma is refused in words naming the
// month's total and its column as the sheet heads it, in the language
// spoken; nothing is written and the currency stays.
void TestDivisaBase::totaleMeseCoperti()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua)
                  + QStringList{"[UTENTE]", "RagioneSociale=Osteria del Ponte", "CognomeNome=Rossi Gino",
                                "Indirizzo=Via Roma 1", "Cap=47121", "Localita=Forli", "Provincia=FC", "[PERCORSI]",
                                QStringLiteral("PercorsoImmagini=") + QDir::tempPath()},
              supporto::Partenza::Programma);
    QVERIFY(c.m);
    c.archivio();
    QMap<int, QMap<int, QString>> giorni;
    for (int g = 1; g <= 31; ++g)
        giorni[g] = {{0, QStringLiteral("25")}, {1, QStringLiteral("300.000")}};
    supporto::SalvaMeseCoperti(2026, 3, giorni);
    G().DB.Execute(QStringLiteral("UPDATE [z Cambi] SET Cambio = 1.08 WHERE Cod_Valuta_base = 'EUR' "
                                  "AND Cod_Valuta_cambio = 'USD'"),
                   dao::dbFailOnError);
    const QStringList prima = Importi() + supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM SchedaCoperti"));
    const bool inglese = lingua == QLatin1String("English");
    const QString parole = inglese ? QString::fromUtf8("the column “Lunch - Takings” of the covers sheet's total for "
                                                       "the month 3/2026")
                                   : QString::fromUtf8("la colonna «Lunch - Incasso» del totale del mese 3/2026 della "
                                                       "scheda coperti da 9.300.000 a 10.044.000");
    c.amb.azzera();

    QStringList difetti;
    const bool visto = NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        widgets::CodedCombo* base = d->CmbBase();
        int usd = -1;
        for (int i = 0; i < base->ListCount(); ++i)
            if (valuta::CodiceValuta(base->List(i)) == QLatin1String("USD"))
                usd = i;
        if (usd < 0) {
            difetti << QStringLiteral("no US dollar in the list");
            return;
        }
        supporto::CompilaDitta(d);
        base->setListIndex(usd);
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        const QStringList testi = c.amb.testi();
        if (std::none_of(testi.cbegin(), testi.cend(), [&](const QString& t) { return t.contains(parole); }))
            difetti << QStringLiteral("boxes: ") + testi.join(QStringLiteral(" | "));
        if (!d->isVisible())
            difetti << QStringLiteral("the dialog closed");
        c.amb.azzera();
        c.amb.risposte << vbNo;   // Uscita: the edits not saved
        QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QCOMPARE(Importi() + supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM SchedaCoperti")), prima);
    QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
    QCOMPARE(LeggiValutaArchivio(G().DB).codice, QStringLiteral("EUR"));
}

QTEST_MAIN(TestDivisaBase)
#include "tst_divisabase.moc"
