// A price the cook types is the price stored and shown, on a dish that costs
// little (cream puffs counted by the piece, 0,60 a portion), where the
// share of the price its cost is, kept to a few decimals, would price the
// dish away from what was typed:
// - an à la carte menu's line, «Prezzo finale» typed in the menu window;
// - a recipe's «Prezzo di vendita per porzione» typed in the recipe window.
// Each typed from its window opened from its menu entry, real keys, Applica:
// the box shows the price as typed, the archive holds it, and so does the
// box when the record is opened again.

#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"

#include "platform/widgets/KeyedTree.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using supporto::Controllo;
using supporto::Digita;
using supporto::Inserisci;

// The puffs (0,30 a piece, counted), the dish of 8 of them in 4 portions
// (0,60 a portion, food cost 30) and an à la carte menu serving it at 30 %
// with VAT 10.
struct Dolci {
    qint64 bigne = 0, piatto = 0, menu = 0;
    Dolci()
    {
        bigne = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                         "Id_UnitaMisuraAcq, Prezzo, CostoLordo) "
                                         "VALUES ('Bignè vuoti', '140', '010', '040', '040', 0.3, 0.3)"));
        Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {bigne});
        piatto = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni, DoruVaze, AliquotaIVA) "
                                          "VALUES ('Bignè alla crema', 4, 30, 10)"));
        Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '160', '010', '010')"),
                  {piatto});
        supporto::InserisciIngredienti(piatto, {{bigne, 8}});
        menu = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata, "
                                        "AliquotaIVA, DoruVaze) VALUES ('Carta dei dolci', '010', 10, '1', 10, 30)"));
        Inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                                 "VALUES (?, 'G110', 'Dessert', 1)"),
                  {menu});
        Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                 "Porzioni_Coperti, GrammaturaUsata, Perc, Importo, Posizione) "
                                 "VALUES (?, 'G110', ?, 'Bignè alla crema', 'R', 10, '1', 30, 2.35, 2)"),
                  {menu, piatto});
    }
};

double Memorizzato(const QString& sql, const QVariantList& parametri)
{
    return supporto::ValoreQuery(G().DB, sql, parametri).toDouble();
}

} // namespace

class TestPrezzoDigitato : public QObject {
    Q_OBJECT
private slots:
    void prezzi_data();
    void rigaAllaCarta();
    void rigaAllaCarta_data() { prezzi_data(); }
    void prezzoPorzione();
    void prezzoPorzione_data() { prezzi_data(); }
};

void TestPrezzoDigitato::prezzi_data()
{
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<double>("valore");
    QTest::newRow("999,99") << "999,99" << "999,99" << 999.99;
    QTest::newRow("123,45") << "123,45" << "123,45" << 123.45;
    QTest::newRow("1.234,57") << "1234,57" << "1.234,57" << 1234.57;
    QTest::newRow("18") << "18" << "18,00" << 18.0;
}

void TestPrezzoDigitato::rigaAllaCarta()
{
    QFETCH(QString, tasti);
    QFETCH(QString, mostrato);
    QFETCH(double, valore);
    supporto::Cornice c;
    CaricaMessaggi();
    const Dolci d;
    const QString riga = QStringLiteral("R%1").arg(d.piatto);

    QWidget* menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta dei dolci"));
    QVERIFY(menu);
    auto* composizione = Controllo<widgets::KeyedTree>(menu, QStringLiteral("TreeView2"));
    supporto::CliccaNodo(composizione, riga);
    auto* finale = Controllo<QLineEdit>(menu, QStringLiteral("txtFinale"));
    Digita(finale, tasti);
    QCOMPARE(finale->text(), mostrato);
    supporto::SalvataInSilenzio(c, menu);
    QCOMPARE(finale->text(), mostrato);
    QCOMPARE(Memorizzato(QStringLiteral("SELECT Importo FROM Menu_Ricette WHERE Id_Menu = ? AND Id_Ricetta = ? "
                                        "AND Tipo = 'R'"),
                         {d.menu, d.piatto}),
             valore);
    supporto::ChiudiFinestra(menu);

    // Opened again: the line shows the price as typed.
    menu = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Carta dei dolci"));
    QVERIFY(menu);
    supporto::CliccaNodo(Controllo<widgets::KeyedTree>(menu, QStringLiteral("TreeView2")), riga);
    QCOMPARE(Controllo<QLineEdit>(menu, QStringLiteral("txtFinale"))->text(), mostrato);
}

void TestPrezzoDigitato::prezzoPorzione()
{
    QFETCH(QString, tasti);
    QFETCH(QString, mostrato);
    QFETCH(double, valore);
    supporto::Cornice c;
    CaricaMessaggi();
    const Dolci d;

    QWidget* ricette = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Bignè alla crema"));
    QVERIFY(ricette);
    QCOMPARE(Controllo<QLabel>(ricette, QStringLiteral("lblPnl_12"))->text().trimmed(), QStringLiteral("0,60"));
    auto* prezzo = Controllo<QLineEdit>(ricette, QStringLiteral("txt1_16"));
    Digita(prezzo, tasti);
    QCOMPARE(NumeroDigitato(prezzo->text()).value_or(qQNaN()), valore);
    supporto::SalvataInSilenzio(c, ricette);
    QCOMPARE(prezzo->text().trimmed(), mostrato);
    QCOMPARE(Memorizzato(QStringLiteral("SELECT PrezzoVPorzione FROM Ricette WHERE Id_Ricetta = ?"), {d.piatto}),
             valore);
    supporto::ChiudiFinestra(ricette);

    ricette = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Bignè alla crema"));
    QVERIFY(ricette);
    QCOMPARE(Controllo<QLineEdit>(ricette, QStringLiteral("txt1_16"))->text().trimmed(), mostrato);
}

QTEST_MAIN(TestPrezzoDigitato)
#include "tst_prezzodigitato.moc"
