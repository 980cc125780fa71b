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
#include "shell/Main.h"
#include "shell/PannelloTesto.h"
#include "support/Archivi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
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
    void rigaToltaESalvata_data();
    void rigaToltaESalvata();
    void statoLettoIntero_data();
    void statoLettoIntero();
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
        costing::NumeroNonLeggibile(costing::RecordRigaRicetta(kBurro, e.frolla, kFrolla), {"Ingredienti", "Quantita"}, letta)
            .testoBox();
    const QString rifiuto = testo ? illeggibile + QLatin1Char('\n') + TestoMessaggio(costing::MsgNullaSalvato)
                                  : costing::RicalcoloFermato::SenzaQuantita(kFrolla, kBurro).testoBox();
    if (testo) {
        // the row named as the cook reads it: the quantity by its column's
        // heading, the recipe by its name, never by the table's words
        const bool inglese = lingua == QLatin1String("English");
        QVERIFY2(illeggibile.contains(inglese ? QString::fromUtf8("“Quantity”") : QString::fromUtf8("«Quantità»")),
                 qPrintable(illeggibile));
        QVERIFY2(illeggibile.contains(ValoreMostrato(kFrolla)), qPrintable(illeggibile));
        QVERIFY2(!illeggibile.contains(QStringLiteral("Quantita")), qPrintable(illeggibile));
    }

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

void TestRigaSenzaQuantita::rigaToltaESalvata_data()
{
    supporto::InOgniLingua();
}

// The butter's row without a quantity picked in the list, deleted with its
// button and the recipe saved: the save goes through and the status line of
// the frame (the program's own, not a recorder) no longer names the row; it
// named it while the row was there.
void TestRigaSenzaQuantita::rigaToltaESalvata()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral("UPDATE Ingredienti SET Quantita = NULL WHERE Id_Ricetta = %1 "
                                                          "AND Id_Prodotto = %2")
                                               .arg(QString::number(e.frolla), QString::number(e.burro))));
    const QString nominata = costing::RicalcoloFermato::SenzaQuantita(kFrolla, kBurro).motivo();
    QLabel* stato = c.m->PannelloStato();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), kFrolla);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(stato->text().trimmed(), nominata);

    auto* lista = Controllo<widgets::KeyedList>(w, QStringLiteral("ListView1"));
    QVERIFY(lista);
    const int burro = Riga(lista, kBurro);
    QVERIFY(burro >= 0);
    supporto::PortaInVista(lista);
    QTreeWidgetItem* riga = lista->topLevelItem(burro);
    lista->scrollToItem(riga);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(riga).center());
    QVERIFY(supporto::Assestato(w));
    c.amb.azzera();
    supporto::Clicca(w, "SSCommand2_2");
    QVERIFY(Riga(lista, kBurro) < 0);
    supporto::Clicca(w, "cmdApplica");
    QVERIFY2(!supporto::ApplicaAcceso(w), qPrintable(c.amb.testi().join(u'\n')));
    QVERIFY(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ? AND "
                                                         "Id_Prodotto = ?"),
                                  {e.frolla, e.burro})
                .toInt()
            == 0);
    QVERIFY2(!stato->text().contains(nominata), qPrintable(stato->text()));
    QVERIFY2(!stato->text().contains(kBurro), qPrintable(stato->text()));
}

void TestRigaSenzaQuantita::statoLettoIntero_data()
{
    supporto::InOgniLingua();
}

// The frame at 1024 x 720, the shortcrust opened with its butter row
// empty: the words naming the row are longer than the status panel, which
// shows them cut with "…" at their end; the whole text is the panel's
// tooltip and a click on the panel shows it in a box. A text that fits has
// neither.
void TestRigaSenzaQuantita::statoLettoIntero()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.m->showNormal();
    c.m->resize(1024, 720);
    QTRY_COMPARE_WITH_TIMEOUT(c.m->width(), 1024, supporto::Attesa());
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral("UPDATE Ingredienti SET Quantita = NULL WHERE Id_Ricetta = %1 "
                                                          "AND Id_Prodotto = %2")
                                               .arg(QString::number(e.frolla), QString::number(e.burro))));
    const QString nominata = costing::RicalcoloFermato::SenzaQuantita(kFrolla, kBurro).motivo();
    auto* stato = qobject_cast<PannelloTesto*>(c.m->PannelloStato());
    QVERIFY(stato);
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), kFrolla);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(stato->text().trimmed(), nominata);
    // longer than the panel at this size: cut, whole in the tooltip
    QVERIFY(stato->fontMetrics().horizontalAdvance(stato->text()) > stato->contentsRect().width());
    QVERIFY(stato->Tagliato());
    QCOMPARE(stato->toolTip(), nominata);
    QVERIFY(stato->geometry().right() < c.m->BarraStato()->width());
    // a click on it: the whole text in a box
    c.amb.azzera();
    QTest::mouseClick(stato, Qt::LeftButton);
    QCOMPARE(c.amb.testi(), QStringList{nominata});

    // a short text fits: no tooltip, a click shows nothing
    ScriviStato(QStringLiteral("OK"), true);
    QVERIFY(!stato->Tagliato());
    QCOMPARE(stato->toolTip(), QString());
    c.amb.azzera();
    QTest::mouseClick(stato, Qt::LeftButton);
    QCOMPARE(c.amb.testi(), QStringList());
}

QTEST_MAIN(TestRigaSenzaQuantita)
#include "tst_rigasenzaquantita.moc"
