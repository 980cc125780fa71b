// The menu wizard's lists without the window: the fifteen course loaders on a
// small archive, the section list, the item format, the arrows' course and
// direction, the recipe/product twin check and the food-cost default's text.

#include "ArchivioWizardMenuProva.h"

#include "services/Funzioni.h"
#include "wizards/ListeWizardMenu.h"
#include "wizards/RegoleCaselle.h"

#include <QTest>

using namespace wizards;

class TstWizardMenuListe : public QObject {
    Q_OBJECT
private slots:
    // One archive for every case: the loaders only read it.
    void initTestCase() { m_a = std::make_unique<ArchivioWizardMenuProva>(); }
    void cleanupTestCase() { m_a.reset(); }
    void caricaCorso_data();
    void caricaCorso();
    void corsoFuoriTabella();
    void gruppiInOrdineDiCodice();
    void elementoCandidato_data();
    void elementoCandidato();
    void frecce_data();
    void frecce();
    void gemelli_data();
    void gemelli();
    void primiGemelli();
    void testoPercentuale_data();
    void testoPercentuale();

private:
    std::unique_ptr<ArchivioWizardMenuProva> m_a;
};

void TstWizardMenuListe::caricaCorso_data()
{
    QTest::addColumn<int>("corso");
    QTest::addColumn<QStringList>("attesi");
    // Recipes without ingredients, with only missing products, and base
    // recipes are never offered; the cheese recipe with three lines once.
    QTest::newRow("aperitivi") << 0 << QStringList{"R:Spritz della casa"};
    QTest::newRow("antipasti: vuota e fantasma esclusi") << 1 << QStringList{"R:Bruschetta"};
    QTest::newRow("primi: 030 prima di 040") << 2 << QStringList{"R:Lasagne", "R:Risotto"};
    QTest::newRow("piatti di mezzo") << 3 << QStringList{};
    QTest::newRow("secondi di pesce") << 4 << QStringList{};
    QTest::newRow("secondi di carne") << 5 << QStringList{};
    QTest::newRow("contorni: 100, 110, 120")
        << 6 << QStringList{"R:Carote", "R:Zucchine", "R:Bietole", "R:Asparagi"};
    QTest::newRow("formaggi: ricette prima, VisMenu rispettato")
        << 7 << QStringList{"R:Zuppa di formaggi", "P:Asiago stagionato"};
    QTest::newRow("pane") << 8 << QStringList{"R:Focaccia", "P:Pane casereccio"};
    QTest::newRow("frutta") << 9 << QStringList{"P:Mele"};
    QTest::newRow("dessert") << 10 << QStringList{"R:Tiramisù", "P:Gelato"};
    QTest::newRow("vini") << 11 << QStringList{"P:Barolo"};
    QTest::newRow("bevande: VisMenu ignorato") << 12 << QStringList{"P:Acqua minerale"};
    QTest::newRow("caffè") << 13 << QStringList{"P:Espresso"};
    QTest::newRow("liquori") << 14 << QStringList{"P:Grappa"};
}

void TstWizardMenuListe::caricaCorso()
{
    QFETCH(int, corso);
    QFETCH(QStringList, attesi);
    const QStringList lista = CaricaListaCorso(corso);
    QCOMPARE(Brevi(lista), attesi);
    // Every item carries its own id after its kind letter.
    for (const QString& e : lista) {
        const Candidato c = LeggiCandidato(e);
        const QString tabella = c.tipo == QLatin1String("R") ? QStringLiteral("Ricette") : QStringLiteral("Prodotti");
        QCOMPARE(m_a->valore(tabella, QStringLiteral("Descrizione"), c.id.toLongLong()).toString().trimmed(),
                 c.descrizione);
    }
}

void TstWizardMenuListe::corsoFuoriTabella()
{
    QVERIFY(CaricaListaCorso(-1).isEmpty());
    QVERIFY(CaricaListaCorso(kCorsi).isEmpty());
}

void TstWizardMenuListe::gruppiInOrdineDiCodice()
{
    const QStringList g = CaricaListaGruppi();
    QCOMPARE(g.size(), 15);
    QCOMPARE(g.first(), QStringLiteral("G010-Aperitivi"));
    QCOMPARE(g[13], QStringLiteral("G140-Caffè"));
    QCOMPARE(g.last(), QStringLiteral("G150-Liquori"));
    // The section codes are those the course pages file their lines under.
    for (int c = 0; c < kCorsi; ++c)
        QCOMPARE(g[c].left(4), QLatin1String(CorsiWizardMenu()[c].gruppo));
}

void TstWizardMenuListe::elementoCandidato_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("letta");
    QTest::newRow("breve") << "Risotto" << "R" << "12" << "Risotto";
    QTest::newRow("spazi iniziali") << "   Risotto  " << "P" << "7" << "Risotto";
    QTest::newRow("120 caratteri") << QString(120, QLatin1Char('x')) << "R" << "3" << QString(100, QLatin1Char('x'));
    QTest::newRow("vuota") << "" << "P" << "" << "";
}

void TstWizardMenuListe::elementoCandidato()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, tipo);
    QFETCH(QString, id);
    QFETCH(QString, letta);
    const QString e = ElementoCandidato(descrizione, tipo, id);
    QCOMPARE(e.size(), 101 + id.size());
    QCOMPARE(e.mid(100, 1), tipo);
    const Candidato c = LeggiCandidato(e);
    QCOMPARE(c.descrizione, letta);
    QCOMPARE(c.tipo, tipo);
    QCOMPARE(c.id, id);
}

void TstWizardMenuListe::frecce_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("corso");
    QTest::addColumn<int>("giu");      // 1 down, 0 up, -1 no arrow
    // The first two courses have their up arrow on the lower number.
    const int su[] = {0, 2, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29};
    const int giu[] = {1, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28};
    for (int c = 0; c < kCorsi; ++c) {
        QTest::addRow("su %d", su[c]) << su[c] << c << 0;
        QTest::addRow("giu %d", giu[c]) << giu[c] << c << 1;
    }
    QTest::newRow("-1") << -1 << -1 << -1;
    QTest::newRow("30") << 30 << -1 << -1;
}

void TstWizardMenuListe::frecce()
{
    QFETCH(int, indice);
    QFETCH(int, corso);
    QFETCH(int, giu);
    const std::optional<Freccia> f = FrecciaWizardMenu(indice);
    QCOMPARE(f.has_value(), giu >= 0);
    if (!f)
        return;
    QCOMPARE(f->corso, corso);
    QCOMPARE(f->giu, giu == 1);
}

void TstWizardMenuListe::gemelli_data()
{
    QTest::addColumn<QString>("scelto");    // kind:id already chosen (in the wines)
    QTest::addColumn<QString>("nuovo");     // kind:id being moved in
    QTest::addColumn<bool>("rifiutato");
    // A recipe and a product that share a number are two lines.
    QTest::newRow("ricetta poi prodotto") << "R:7" << "P:7" << false;
    QTest::newRow("prodotto poi ricetta") << "P:7" << "R:7" << false;
    QTest::newRow("la stessa ricetta") << "R:7" << "R:7" << true;
    QTest::newRow("lo stesso prodotto") << "P:7" << "P:7" << true;
    QTest::newRow("altro codice") << "R:7" << "R:70" << false;
}

void TstWizardMenuListe::gemelli()
{
    QFETCH(QString, scelto);
    QFETCH(QString, nuovo);
    QFETCH(bool, rifiutato);
    std::array<QStringList, kCorsi> scelti;
    const QString giaScelto = ElementoCandidato(QStringLiteral("Già scelto"), scelto.left(1), scelto.mid(2));
    scelti[11] << ElementoCandidato(QStringLiteral("Altro"), QStringLiteral("R"), QStringLiteral("99"));
    scelti[11] << giaScelto;
    const std::optional<QString> g
        = GemelloScelto(scelti, ElementoCandidato(QStringLiteral("Nuovo"), nuovo.left(1), nuovo.mid(2)));
    QCOMPARE(g.has_value(), rifiutato);
    if (g)
        QCOMPARE(*g, giaScelto);
}

void TstWizardMenuListe::primiGemelli()
{
    std::array<QStringList, kCorsi> scelti;
    scelti[0] << ElementoCandidato(QStringLiteral("Spritz"), QStringLiteral("R"), QStringLiteral("5"));
    scelti[12] << ElementoCandidato(QStringLiteral("Acqua"), QStringLiteral("P"), QStringLiteral("6"));
    QVERIFY(!PrimiGemelli(scelti));
    // a product of the recipe's number is no repeat
    scelti[14] << ElementoCandidato(QStringLiteral("Grappa"), QStringLiteral("P"), QStringLiteral("5"));
    QVERIFY(!PrimiGemelli(scelti));
    scelti[13] << ElementoCandidato(QStringLiteral("Acqua di nuovo"), QStringLiteral("P"), QStringLiteral("6"));
    const std::optional<Gemelli> g = PrimiGemelli(scelti);
    QVERIFY(g);
    QCOMPARE(LeggiCandidato(g->primo).descrizione, QStringLiteral("Acqua"));
    QCOMPARE(LeggiCandidato(g->secondo).descrizione, QStringLiteral("Acqua di nuovo"));
}

void TstWizardMenuListe::testoPercentuale_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<QString>("testo");
    QTest::newRow("decimali") << 32.5 << "32,5";
    QTest::newRow("intero") << 30.0 << "30";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("migliaia senza punto") << 1234.5 << "1234,5";
}

void TstWizardMenuListe::testoPercentuale()
{
    QFETCH(double, valore);
    QFETCH(QString, testo);
    QCOMPARE(TestoPercentuale(valore), testo);
    // What the box shows reads back as the setting: a figure to the box's
    // rule (its range is the cook's, not the setting's).
    QVERIFY(StatoTesto(testo, RegolaDoruVaze()) != StatoNumero::Malformata);
    QCOMPARE(NumeroDigitato(TestoPercentuale(valore)), std::optional<double>(valore));
}

QTEST_GUILESS_MAIN(TstWizardMenuListe)
#include "tst_wizardmenuliste.moc"
