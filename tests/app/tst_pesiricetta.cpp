// The recipe header's weights as a cook types them: the recipe window
// opened from its menu entry in the frame, a count, a portion weight or a
// final weight typed or emptied with real keys beside a partner that is
// empty, 0 or typed. A partner is worked out only from figures that are
// there: a final weight the cook weighed survives a count or a portion
// weight typed or emptied beside an empty one, on a dish and on a base
// recipe; what the boxes show is what Applica stores and what the recipe
// shows again when opened anew. A portion weight of 0 costs as an empty one.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using supporto::Cornice;

constexpr int Porzioni = 4, PesoPorzione = 6, PesoOttenuto = 9;
constexpr int DoruVaze = 14, PrezzoVPorzione = 16;
constexpr int CostoPorzione = 12;

QLineEdit* Casella(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i)); }
QLabel* Etichetta(QWidget* w, int i) { return w->findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(i)); }

// The three weight boxes as "portions|portion weight|final weight".
QString Pesi(QWidget* w)
{
    return QStringLiteral("%1|%2|%3")
        .arg(Casella(w, Porzioni)->text(), Casella(w, PesoPorzione)->text(), Casella(w, PesoOttenuto)->text());
}

// The stored weights in the same shape: a Null as an empty box, a figure as
// the box writes a whole one.
QString PesiArchivio(qint64 id)
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Porzioni, PesoPorzione, PesoOttenuto FROM Ricette WHERE Id_Ricetta = %1").arg(id),
        dao::dbOpenSnapshot);
    QStringList v;
    for (int i = 0; i < 3; ++i) {
        const QVariant x = rs.Fields(i).Value();
        v << (x.isNull() ? QString() : QString::number(x.toDouble(), 'g', 12));
    }
    rs.Close();
    return v.join(u'|');
}

double Letto(const QString& sql, qint64 id)
{
    dao::Recordset rs = G().DB.OpenRecordset(sql.arg(id), dao::dbOpenSnapshot);
    const double v = rs.Eof() ? qQNaN() : rs.Fields(0).Value().toDouble();
    rs.Close();
    return v;
}

// A figure as the boxes and labels write it (grouping points, decimal comma).
double Numero(QString t)
{
    t = t.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : qQNaN();
}

QVariant Cifra(const QString& testo) { return testo.isEmpty() ? QVariant() : QVariant(testo.toDouble()); }

// A base recipe of 980 g of butter baked to 900 g, under the base course,
// beside the manual's shortcrust served in 10 portions.
struct Cucina {
    supporto::EsempioManuale e;
    qint64 base = 0;
};

Cucina Prepara()
{
    Cucina c;
    c.e = supporto::CucinaManuale();
    using supporto::Inserisci;
    c.base = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, PesoOttenuto, DoruVaze, Data) "
                                      "VALUES ('Fondo di burro cotto', 900, 30, '2026-03-02')"));
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, Base) "
                             "VALUES (?, '200', '010', '070', '1')"),
              {c.base});
    Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                             "VALUES (?, ?, 0.98, 1)"),
              {c.base, c.e.burro});
    return c;
}

} // namespace

class TestPesiRicetta : public QObject {
    Q_OBJECT
private slots:
    void pesoDigitatoResta_data();
    void pesoDigitatoResta();
    void porzioneZeroComeVuota();
};

void TestPesiRicetta::pesoDigitatoResta_data()
{
    QTest::addColumn<QString>("fisso");
    QTest::addColumn<bool>("base");
    QTest::addColumn<QString>("prima");     // stored "portions|portion weight|final weight"
    QTest::addColumn<int>("casella");
    QTest::addColumn<QString>("tasti");     // "" the box emptied
    QTest::addColumn<QString>("dopo");      // the boxes once the key is typed
    // the portions fixed: a final weight stands beside an empty or 0 partner
    QTest::newRow("0: portions beside no portion weight") << "0" << false << "10||900" << Porzioni << "4"
                                                          << "4||900";
    QTest::newRow("0: portions beside a portion weight of 0") << "0" << false << "10|0|900" << Porzioni << "4"
                                                              << "4|0|900";
    QTest::newRow("0: base, leftover portions emptied") << "0" << true << "10|90|900" << Porzioni << ""
                                                        << "|90|900";
    QTest::newRow("0: portion weight emptied") << "0" << false << "10|90|900" << PesoPorzione << ""
                                               << "10||900";
    QTest::newRow("0: portion weight 0") << "0" << false << "10|90|900" << PesoPorzione << "0" << "10|0|900";
    QTest::newRow("0: base, final weight typed") << "0" << true << "||900" << PesoOttenuto << "950" << "||950";
    QTest::newRow("0: final weight emptied") << "0" << false << "10|90|900" << PesoOttenuto << "" << "10|90|";
    QTest::newRow("0: base, portion weight typed") << "0" << true << "||900" << PesoPorzione << "90" << "|90|900";
    QTest::newRow("0: base, portion weight emptied") << "0" << true << "|90|900" << PesoPorzione << ""
                                                     << "||900";
    // figures there on both sides still give their partner
    QTest::newRow("0: portion weight on 10 portions") << "0" << false << "10||900" << PesoPorzione << "95"
                                                      << "10|95|950";
    QTest::newRow("0: final weight on 10 portions") << "0" << false << "10|90|900" << PesoOttenuto << "1000"
                                                    << "10|100|1000";
    // the final weight fixed
    QTest::newRow("1: portions beside no final weight") << "1" << false << "10|90|" << Porzioni << "4" << "4|90|";
    QTest::newRow("1: portion weight beside no final weight") << "1" << false << "10|90|" << PesoPorzione << "80"
                                                              << "10|80|";
    QTest::newRow("1: portion weight emptied") << "1" << false << "10|90|900" << PesoPorzione << ""
                                               << "10||900";
    QTest::newRow("1: final weight emptied") << "1" << false << "10|90|900" << PesoOttenuto << "" << "10|90|";
    QTest::newRow("1: base, leftover portions emptied") << "1" << true << "10|90|900" << Porzioni << ""
                                                        << "|90|900";
    QTest::newRow("1: base, portion weight emptied") << "1" << true << "|90|900" << PesoPorzione << ""
                                                     << "||900";
    // typed key by key: the portion weight the first digits gave is worked
    // out again by the next ones, never turned into a count of portions
    QTest::newRow("1: final weight, no portion weight") << "1" << false << "10||900" << PesoOttenuto << "1000"
                                                        << "10|100|1000";
    QTest::newRow("1: portions on a final weight") << "1" << false << "10|90|900" << Porzioni << "4"
                                                   << "4|225|900";
}

// The boxes after the key are the ones the archive holds once Applica is
// clicked, and the ones the recipe shows when opened again.
void TestPesiRicetta::pesoDigitatoResta()
{
    QFETCH(QString, fisso);
    QFETCH(bool, base);
    QFETCH(QString, prima);
    QFETCH(int, casella);
    QFETCH(QString, tasti);
    QFETCH(QString, dopo);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=") + fisso});
    QVERIFY(c.m);
    CaricaMessaggi();
    const Cucina k = Prepara();
    const qint64 id = base ? k.base : k.e.frolla;
    const QString nome = base ? QStringLiteral("Fondo di burro cotto") : QStringLiteral("Pasta frolla");
    const QStringList p = prima.split(u'|');
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET Porzioni = ?, PesoPorzione = ?, PesoOttenuto = ? "
                                  "WHERE Id_Ricetta = ?"),
                   {Cifra(p[0]), Cifra(p[1]), Cifra(p[2]), id}, dao::dbFailOnError);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), nome);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Pesi(w), prima);

    supporto::DigitaOSvuota(Casella(w, casella), tasti);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Pesi(w), dopo);

    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(PesiArchivio(id), dopo);
    QCOMPARE(Pesi(w), dopo);

    // opened anew, from another recipe of the tree
    supporto::ApriDalAlbero(w, base ? QStringLiteral("Pasta frolla") : QStringLiteral("Fondo di burro cotto"));
    QVERIFY(supporto::Assestato(w));
    supporto::ApriDalAlbero(w, nome);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Pesi(w), dopo);
}

// The shortcrust without a portion weight, and then with one of 0 typed:
// its portion costs and sells alike, the final weight stays, and the food
// cost and price retyped as shown are stored as shown, not as 0.
void TestPesiRicetta::porzioneZeroComeVuota()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=0")});
    QVERIFY(c.m);
    CaricaMessaggi();
    const Cucina k = Prepara();
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET PesoPorzione = NULL, PesoOttenuto = 1000 WHERE Id_Ricetta = ?"),
                   {k.e.frolla}, dao::dbFailOnError);
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    const QString costo = Etichetta(w, CostoPorzione)->text();
    const QString prezzo = Casella(w, PrezzoVPorzione)->text();
    QVERIFY2(!costo.isEmpty() && costo != QStringLiteral("0,00"), qPrintable(costo));

    supporto::Digita(Casella(w, PesoPorzione), QStringLiteral("0"));
    QCOMPARE(Pesi(w), QStringLiteral("10|0|1000"));
    QCOMPARE(Etichetta(w, CostoPorzione)->text(), costo);
    QCOMPARE(Casella(w, PrezzoVPorzione)->text(), prezzo);

    // every figure shown retyped as it stands
    const QString foodCost = Casella(w, DoruVaze)->text();
    supporto::Digita(Casella(w, DoruVaze), foodCost);
    QCOMPARE(Casella(w, PrezzoVPorzione)->text(), prezzo);
    supporto::Digita(Casella(w, PrezzoVPorzione), prezzo);
    QCOMPARE(Casella(w, PrezzoVPorzione)->text(), prezzo);
    QCOMPARE(Etichetta(w, CostoPorzione)->text(), costo);
    const QString foodCostDopo = Casella(w, DoruVaze)->text();
    QVERIFY2(Numero(foodCost) > 0 && qAbs(Numero(foodCostDopo) - Numero(foodCost)) < 0.1,
             qPrintable(foodCost + QStringLiteral(" -> ") + foodCostDopo));

    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Letto(QStringLiteral("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = %1"), k.e.frolla), 1000.0);
    QCOMPARE(Letto(QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = %1"), k.e.frolla),
             Numero(costo));
    QCOMPARE(Letto(QStringLiteral("SELECT PrezzoVPorzione FROM Ricette WHERE Id_Ricetta = %1"), k.e.frolla),
             Numero(prezzo));
    QVERIFY(Letto(QStringLiteral("SELECT DoruVaze FROM Ricette WHERE Id_Ricetta = %1"), k.e.frolla) > 0);
}

QTEST_MAIN(TestPesiRicetta)
#include "tst_pesiricetta.moc"
