// The manual's shortcrust whose butter row holds no quantity (left empty,
// or a text that is no number, by another tool or an older version), met
// where a cook meets it: the recipe window from its menu entry after the
// program's own start. The window names the row (the recipe and the
// butter, in the words every recalculation stops with), shows the row
// without a quantity and the recipe without a cost; Applica of the chef's
// name is refused in those words and stores nothing (the figures stored
// with the recipe stay as they were), the name typed kept. Once the cook
// types the butter's 300 g in its row, Applica stores the recipe with the
// butter counted: 0,41 a portion and 3,51 a kilogram.

#include "costing/NumeroDelRecord.h"
#include "costing/RicalcoloFermato.h"
#include "platform/widgets/KeyedList.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/StatoRegistrato.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using supporto::Controllo;
using supporto::Cornice;

const QString kFrolla = QStringLiteral("Pasta frolla");
const QString kBurro = QStringLiteral("Burro");

// What the archive holds of recipes, their rows and products.
QStringList Archivio()
{
    QStringList righe;
    for (const char* tabella : {"Ricette", "Classificazioni", "Ingredienti", "Prodotti"})
        righe += supporto::RigheQuery(G().DB, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabella)));
    return righe;
}

// The shortcrust's stored figures and chef, and its butter row's quantity.
QVariantList Memorizzati(const supporto::EsempioManuale& e)
{
    QVariantList v;
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT CostoPorzione, CostoKg, CostoBanchetto, PrezzoV, Chef FROM Ricette WHERE Id_Ricetta = ?"),
        {e.frolla}, dao::dbOpenSnapshot);
    for (int i = 0; i < 5; ++i)
        v << rs.Fields(i).Value();
    rs.Close();
    v << supporto::ValoreQuery(G().DB,
                               QStringLiteral("SELECT Quantita FROM Ingredienti WHERE Id_Ricetta = ? AND Id_Prodotto = ?"),
                               {e.frolla, e.burro});
    return v;
}

// The row of `prodotto` in the window's list, from 0; -1 when none.
int Riga(widgets::KeyedList* lista, const QString& prodotto)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(0).trimmed() == prodotto)
            return i;
    return -1;
}

} // namespace

class TestRigaSenzaQuantita : public QObject {
    Q_OBJECT
private slots:
    void rigaSenzaQuantita_data();
    void rigaSenzaQuantita();
};

void TestRigaSenzaQuantita::rigaSenzaQuantita_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("quantita");     // what the butter row holds, as SQL writes it
    QTest::newRow("empty, Italian") << "Italiano" << "NULL";
    QTest::newRow("empty, English") << "English" << "NULL";
    QTest::newRow("a blank text") << "Italiano" << "' '";
    QTest::newRow("a text that is no number") << "Italiano" << "'tre etti'";
    QTest::newRow("a text that is no number, English") << "English" << "'tre etti'";
}

void TestRigaSenzaQuantita::rigaSenzaQuantita()
{
    QFETCH(QString, lingua);
    QFETCH(QString, quantita);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua, QStringLiteral("Wizard=0")},
              supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    // the figures an earlier save stored, with the butter counted
    G().DB.Execute(QStringLiteral("UPDATE Ricette SET CostoPorzione = 0.41, CostoKg = 3.51, CostoBanchetto = 0.28 "
                                  "WHERE Id_Ricetta = ?"),
                   {e.frolla}, dao::dbFailOnError);
    // (written past the data layer, which refuses a text there itself)
    QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral("UPDATE Ingredienti SET Quantita = %1 WHERE Id_Ricetta = %2 "
                                                          "AND Id_Prodotto = %3")
                                               .arg(quantita, QString::number(e.frolla), QString::number(e.burro))));
    const QString letta = quantita == QLatin1String("NULL") ? QString() : quantita.mid(1, quantita.size() - 2);
    const bool testo = !letta.trimmed().isEmpty();
    const QString nominata = costing::RicalcoloFermato::SenzaQuantita(kFrolla, kBurro).motivo();
    // A text that is no number is named by what it is, as the opening names
    // it; an empty row in the words every recalculation stops with.
    const QString illeggibile =
        costing::NumeroNonLeggibile(costing::RecordRigaRicetta(kBurro, e.frolla), QStringLiteral("Quantita"), letta)
            .testoBox();
    const QString rifiuto = testo ? illeggibile + QLatin1Char('\n') + TestoMessaggio(costing::MsgNullaSalvato)
                                  : costing::RicalcoloFermato::SenzaQuantita(kFrolla, kBurro).testoBox();

    supporto::StatoRegistrato stato;
    c.amb.azzera();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), kFrolla);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Controllo<QLineEdit>(w, QStringLiteral("txt1_0"))->text(), kFrolla);
    if (testo)
        QVERIFY2(c.amb.boxCon(illeggibile), qPrintable(c.amb.testi().join(u'\n')));
    // the row named, shown without a quantity, and the recipe without a cost
    QCOMPARE(stato.stato.trimmed(), nominata);
    auto* lista = Controllo<widgets::KeyedList>(w, QStringLiteral("ListView1"));
    QVERIFY(lista);
    const int burro = Riga(lista, kBurro);
    QVERIFY(burro >= 0);
    QCOMPARE(lista->topLevelItem(burro)->text(1).trimmed(), QString());
    for (const char* etichetta : {"lblPnl_6", "lblPnl_12", "lblPnl_7"})
        QVERIFY2(Controllo<QLabel>(w, QLatin1String(etichetta))->text().trimmed().isEmpty(), etichetta);

    // the chef's name typed and Applica: refused in those words, nothing
    // stored, the name kept and Applica still on
    const QStringList prima = Archivio();
    const QVariantList memorizzati = Memorizzati(e);
    auto* chef = Controllo<QLineEdit>(w, QStringLiteral("txt1_1"));
    supporto::Digita(chef, QStringLiteral("Luigi Verdi"));
    c.amb.azzera();
    supporto::Clicca(w, "cmdApplica");
    QCOMPARE(c.amb.testi().join(u'\n'), rifiuto);
    QCOMPARE(Memorizzati(e), memorizzati);
    QVERIFY(Archivio() == prima);
    QCOMPARE(chef->text(), QStringLiteral("Luigi Verdi"));
    QVERIFY(supporto::ApplicaAcceso(w));

    // the butter's quantity typed in its row: the recipe costed, nothing
    // named, and Applica stores it with the butter counted
    supporto::PortaInVista(lista);
    QTreeWidgetItem* riga = lista->topLevelItem(burro);
    lista->scrollToItem(riga);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(riga).center());
    QVERIFY(supporto::Assestato(w));
    supporto::Clicca(w, "SSCommand2_1");
    auto* q = Controllo<QLineEdit>(w, QStringLiteral("txtI"));
    QCOMPARE(q->text(), QString());
    supporto::Digita(q, QStringLiteral("300"));
    stato.stato.clear();
    supporto::Clicca(w, "SSCommand2_3");
    QTRY_VERIFY_WITH_TIMEOUT(!Controllo<QLabel>(w, QStringLiteral("lblPnl_12"))->text().trimmed().isEmpty(),
                             supporto::Attesa());
    QVERIFY2(stato.stato.trimmed() != nominata, qPrintable(stato.stato));
    c.amb.azzera();
    supporto::Clicca(w, "cmdApplica");
    QCOMPARE(c.amb.testi(), QStringList());
    QVERIFY(!supporto::ApplicaAcceso(w));
    const QVariantList dopo = Memorizzati(e);
    QCOMPARE(dopo.value(0).toDouble(), 0.41);
    QCOMPARE(dopo.value(1).toDouble(), 3.51);
    QCOMPARE(dopo.value(4).toString(), QStringLiteral("Luigi Verdi"));
    QCOMPARE(dopo.value(5).toDouble(), 0.3);
}

QTEST_MAIN(TestRigaSenzaQuantita)
#include "tst_rigasenzaquantita.moc"
