// The quote's and the menu's price boxes as a cook types them: each window
// opened from its menu entry in the frame, the record opened from its tree,
// a food cost or a price typed or emptied with real keys. A partner is
// worked out only from figures that are there and above 0: a food cost or a
// price emptied or 0, a menu that costs nothing (no covers) or a cost the
// window hides leave the partner as the cook typed or the archive stored
// it; figures there on both sides still give it. What the boxes show is what
// Applica stores and what the record shows when opened again.

#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>

namespace {

using supporto::Cornice;
using supporto::Controllo;

// A box's figure as the archive holds it: an empty box or a Null is 0.
double Cifra(const QString& testo)
{
    return NumeroDigitato(testo).value_or(0);
}

double Letto(const QString& tabella, const QString& colonna, const QString& chiave, qint64 id)
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(colonna, tabella, chiave), QVariantList{id},
        dao::dbOpenSnapshot);
    const double v = rs.Eof() ? qQNaN() : rs.Fields(0).Value().toDouble();
    rs.Close();
    return v;
}

qint64 IdDi(const QString& sql)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
    const qint64 v = rs.Eof() ? -1 : rs.Fields(0).Value().toLongLong();
    rs.Close();
    return v;
}

// One window's price boxes: its menu entry, its table and key, and each
// box with the column it is stored in.
struct Finestra {
    QString voce, tabella, chiave;
    QList<QPair<QString, QString>> caselle;   // box -> column
};

const Finestra kPreventivo{QStringLiteral("Menu_02_01"), QStringLiteral("Preventivi"),
                           QStringLiteral("Id_Preventivo"),
                           {{QStringLiteral("txt1_3"), QStringLiteral("PercDoruVaze")},
                            {QStringLiteral("txt1_8"), QStringLiteral("CostoCoperto")}}};
const Finestra kMenu{QStringLiteral("Menu_06_03"), QStringLiteral("Menu"), QStringLiteral("Id_Menu"),
                     {{QStringLiteral("txtDoruVaze"), QStringLiteral("DoruVaze")},
                      {QStringLiteral("txtPrezzoVCop"), QStringLiteral("PrezzoVCop")},
                      {QStringLiteral("txtPrezzoVMenu"), QStringLiteral("PrezzoVMenu")}}};

QStringList Testi(QWidget* w, const Finestra& f)
{
    QStringList t;
    for (const auto& [casella, colonna] : f.caselle)
        t << Controllo<QLineEdit>(w, casella)->text();
    return t;
}

} // namespace

class TestPartnerPresenti : public QObject {
    Q_OBJECT
private slots:
    void partnerDaFigurePresenti_data();
    void partnerDaFigurePresenti();
};

void TestPartnerPresenti::partnerDaFigurePresenti_data()
{
    QTest::addColumn<bool>("menu");         // the menu window, else the quote window
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("nascosti");     // amounts hidden
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");     // "" the box emptied
    QTest::addColumn<QString>("partner");
    QTest::addColumn<bool>("calcolato");    // the partner worked out anew, else as it stood

    const QString nozze = QStringLiteral("Matrimonio Bianchi");
    const QString buffet = QStringLiteral("Rinfresco Pro Loco");   // its menu has no covers: it costs nothing
    // the quote: food cost 30, final price 12 stored
    QTest::newRow("quote, food cost emptied") << false << nozze << false << "txt1_3" << "" << "txt1_8" << false;
    QTest::newRow("quote, food cost 0") << false << nozze << false << "txt1_3" << "0" << "txt1_8" << false;
    QTest::newRow("quote, final price emptied") << false << nozze << false << "txt1_8" << "" << "txt1_3" << false;
    QTest::newRow("quote, final price 0") << false << nozze << false << "txt1_8" << "0" << "txt1_3" << false;
    QTest::newRow("quote, food cost on a menu costing nothing")
        << false << buffet << false << "txt1_3" << "25" << "txt1_8" << false;
    QTest::newRow("quote, final price on a menu costing nothing")
        << false << buffet << false << "txt1_8" << "20" << "txt1_3" << false;
    QTest::newRow("quote, food cost 25") << false << nozze << false << "txt1_3" << "25" << "txt1_8" << true;
    QTest::newRow("quote, final price 20") << false << nozze << false << "txt1_8" << "20" << "txt1_3" << true;

    // the banquet menu: food cost 30, its prices as its cost gives them
    const QString pranzo = QStringLiteral("Pranzo di nozze Bianchi");
    const QString proLoco = QStringLiteral("Buffet della Pro Loco");   // a line of 0 portions, 12 a cover stored
    QTest::newRow("menu, price per cover emptied")
        << true << pranzo << false << "txtPrezzoVCop" << "" << "txtDoruVaze" << false;
    QTest::newRow("menu, price per cover 0") << true << pranzo << false << "txtPrezzoVCop" << "0" << "txtDoruVaze"
                                             << false;
    QTest::newRow("menu, price of the menu emptied")
        << true << pranzo << false << "txtPrezzoVMenu" << "" << "txtDoruVaze" << false;
    QTest::newRow("menu, food cost on a menu costing nothing")
        << true << proLoco << false << "txtDoruVaze" << "25" << "txtPrezzoVCop" << false;
    QTest::newRow("menu, food cost with amounts hidden")
        << true << pranzo << true << "txtDoruVaze" << "25" << "txtPrezzoVCop" << false;
    QTest::newRow("menu, price per cover with amounts hidden")
        << true << pranzo << true << "txtPrezzoVCop" << "50" << "txtDoruVaze" << false;
    QTest::newRow("menu, food cost 25") << true << pranzo << false << "txtDoruVaze" << "25" << "txtPrezzoVCop"
                                        << true;
    QTest::newRow("menu, price per cover 50") << true << pranzo << false << "txtPrezzoVCop" << "50"
                                              << "txtDoruVaze" << true;
}

void TestPartnerPresenti::partnerDaFigurePresenti()
{
    QFETCH(bool, menu);
    QFETCH(QString, record);
    QFETCH(bool, nascosti);
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    QFETCH(QString, partner);
    QFETCH(bool, calcolato);
    Cornice c;
    QVERIFY(c.m);
    CaricaMessaggi();
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    supporto::MenuAltroStrumento(e);
    const qint64 proLoco = IdDi(QStringLiteral("SELECT Id_Menu FROM Menu WHERE Descrizione = 'Buffet della Pro Loco'"));
    QVERIFY(proLoco > 0);
    // the buffet for 30 covers at 12 a cover, 360 the menu, its one line of
    // 0 portions costing nothing: no food cost is worked out of its price
    if (menu)
        G().DB.Execute(QStringLiteral("UPDATE Menu SET Coperti = 30, PrezzoVMenu = 360 WHERE Id_Menu = ?"),
                       {proLoco}, dao::dbFailOnError);
    supporto::Inserisci(QStringLiteral("INSERT INTO Preventivi (Descrizione, AliquotaIva, PercDoruVaze, CostoCoperto, "
                                       "DataPrev, Accettazione, Id_Menu, DescrizioneMenu, Data) VALUES "
                                       "('Rinfresco Pro Loco', 10, 30, 15, '2026-06-20', 0, ?, "
                                       "'Buffet della Pro Loco', '2026-03-02')"),
                        {proLoco});
    // with amounts hidden no price is computed on opening: the menu's
    // stored ones are the ones shown
    if (nascosti)
        G().DB.Execute(QStringLiteral("UPDATE Menu SET PrezzoVCop = 15, PrezzoVMenu = 600 WHERE Id_Menu = ?"),
                       {e.menu}, dao::dbFailOnError);
    G().Impostazioni.Nascondi = nascosti ? -1 : 0;
    const auto ripristina = qScopeGuard([] { G().Impostazioni.Nascondi = 0; });

    const Finestra& f = menu ? kMenu : kPreventivo;
    const qint64 id = IdDi(QStringLiteral("SELECT %1 FROM %2 WHERE Descrizione = '%3'")
                               .arg(f.chiave, f.tabella, record));
    QVERIFY(id > 0);
    QWidget* w = supporto::ApriDaVoce(c, f.voce, record);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    auto* box = Controllo<QLineEdit>(w, casella);
    auto* compagna = Controllo<QLineEdit>(w, partner);
    QVERIFY(box && compagna);
    const QString prima = compagna->text();
    QVERIFY2(Cifra(prima) > 0, qPrintable(partner + QStringLiteral(": ") + prima));

    supporto::DigitaOSvuota(box, tasti);
    if (QTest::currentTestFailed())
        return;
    if (calcolato) {
        QVERIFY2(Cifra(compagna->text()) > 0 && compagna->text() != prima, qPrintable(compagna->text()));
    } else {
        QCOMPARE(compagna->text(), prima);
    }

    // saved (a final price below the computed one asked about and kept)
    const QStringList mostrati = Testi(w, f);
    auto* applica = Controllo<QPushButton>(w, QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    c.amb.azzera();
    QTest::mouseClick(applica, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!applica->isEnabled(), supporto::Attesa());
    QVERIFY(supporto::Assestato());
    QCOMPARE(Testi(w, f), mostrati);
    for (int i = 0; i < f.caselle.size(); ++i)
        QVERIFY2(qAbs(Letto(f.tabella, f.caselle[i].second, f.chiave, id) - Cifra(mostrati[i])) < 0.005,
                 qPrintable(f.caselle[i].second + QStringLiteral(": ") + mostrati[i]));
    supporto::ChiudiFinestra(w);

    // opened anew: the boxes as they were saved
    w = supporto::ApriDaVoce(c, f.voce, record);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    const QStringList riaperti = Testi(w, f);
    for (int i = 0; i < f.caselle.size(); ++i)
        QVERIFY2(qAbs(Cifra(riaperti[i]) - Cifra(mostrati[i])) < 0.005,
                 qPrintable(f.caselle[i].first + QStringLiteral(": ") + riaperti[i] + QStringLiteral(" / ")
                            + mostrati[i]));
}

QTEST_MAIN(TestPartnerPresenti)
#include "tst_partnerpresenti.moc"
