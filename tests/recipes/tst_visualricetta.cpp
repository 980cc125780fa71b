// The recipe sheet: times, quantities and row costs as the sheet shows them,
// hidden amounts, group titles at their positions, ids that are no number,
// the sheet emptied before each recipe, the photo, and the recipe of the
// window that was active when the sheet opened.
#include "BancoRicette.h"

#include "platform/widgets/KeyedList.h"
#include "recipes/FoglioRicetta.h"
#include "recipes/Ricette.h"
#include "recipes/VisualRicetta.h"
#include "services/Finestre.h"
#include "ui_VisualRicetta.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A window of another subsystem that tells its selected recipe.
class Chiamante : public FinestraLavoro {
public:
    Chiamante(const QString& chiave, const QString& id, bool conProcedura = true)
        : FinestraLavoro(QStringLiteral("Finta") + chiave, chiave), selezionata(id)
    {
        if (conProcedura)
            procedura(proc::RicettaSelezionata, [this] { return selezionata; });
    }
    QString selezionata;
};

QStringList Chiavi(const FoglioRicetta& f)
{
    QStringList k;
    for (const RigaFoglio& r : f.righe)
        k << r.chiave;
    return k;
}

} // namespace

class TestVisualRicetta : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Finestre().svuota();
        G().FormAttivo.clear();
    }

    void tempi_data()
    {
        QTest::addColumn<QVariant>("ore");
        QTest::addColumn<QVariant>("minuti");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("un'ora e minuti") << QVariant(1) << QVariant(30) << QStringLiteral("1 ora e 30'");
        QTest::newRow("ore senza minuti") << QVariant(2) << QVariant(0) << QStringLiteral("2 ore");
        QTest::newRow("solo minuti") << QVariant(0) << QVariant(45) << QStringLiteral("45'");
        QTest::newRow("ore vuote") << QVariant() << QVariant(5) << QStringLiteral("5'");
        QTest::newRow("nulla") << QVariant(0) << QVariant(0) << QString();
        QTest::newRow("tutto vuoto") << QVariant() << QVariant() << QString();
    }
    void tempi()
    {
        BancoRicette b;
        QFETCH(QVariant, ore);
        QFETCH(QVariant, minuti);
        QFETCH(QString, atteso);
        QCOMPARE(TestoTempo(ore, minuti), atteso);
    }

    void quantita_data()
    {
        QTest::addColumn<double>("quantita");
        QTest::addColumn<QString>("unita");
        QTest::addColumn<QString>("sigle");
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("grammi") << 0.25 << "010" << "Kg gr" << 0 << QStringLiteral("250 gr");
        QTest::newRow("grammi con migliaia") << 1.5 << "010" << "Kg gr" << 0 << QStringLiteral("1.500 gr");
        QTest::newRow("chilogrammi") << 0.25 << "010" << "Kg gr" << 1 << QStringLiteral("0,250 Kg");
        QTest::newRow("millilitri") << 0.75 << "020" << "Lt ml" << 0 << QStringLiteral("750 ml");
        // Counted units are never scaled, nor padded, in either mode.
        QTest::newRow("pezzi in chilogrammi") << 3.0 << "040" << "NR NR" << 1 << QStringLiteral("3 NR");
        QTest::newRow("pezzi in grammi") << 3.0 << "040" << "NR NR" << 0 << QStringLiteral("3 NR");
        QTest::newRow("bottiglia in grammi") << 1.0 << "060" << "Bt Bt" << 0 << QStringLiteral("1 Bt");
        QTest::newRow("mezza bottiglia in chilogrammi") << 0.5 << "060" << "Bt Bt" << 1 << QStringLiteral("0,500 Bt");
        QTest::newRow("dozzina in grammi") << 2.0 << "150" << "Dz Dz" << 0 << QStringLiteral("2 Dz");
    }
    void quantita()
    {
        QFETCH(double, quantita);
        QFETCH(QString, unita);
        QFETCH(QString, sigle);
        QFETCH(int, um);
        QFETCH(QString, atteso);
        const costing::UnitaRiga u{unita, sigle.section(u' ', 0, 0), sigle.section(u' ', 1, 1)};
        QCOMPARE(u.testo(quantita, um) + QLatin1Char(' ') + u.sigla(um), atteso);
    }

    // A row costs what the editor costs it: the engine's unit cost, with
    // the reference weight of a counted product.
    void costoRiga_data()
    {
        QTest::addColumn<QVariantMap>("prodotto");
        QTest::addColumn<double>("quantita");
        QTest::addColumn<QString>("costo");
        QTest::newRow("pezzi con peso di riferimento")
            << QVariantMap{{"Id_UnitaMisura", "040"}, {"Prezzo", 1.8}, {"QtaContenuta", 0.36}, {"PesoRiferimento", 0.06}}
            << 10.0 << QStringLiteral("3,00");
        QTest::newRow("a peso") << QVariantMap{{"Prezzo", 4.0}} << 0.5 << QStringLiteral("2,00");
        QTest::newRow("prezzo vuoto") << QVariantMap{{"QtaContenuta", 2.0}} << 1.0 << QStringLiteral("0");
        QTest::newRow("quantità contenuta zero") << QVariantMap{{"Prezzo", 3.0}, {"QtaContenuta", 0.0}} << 1.0
                                                 << QStringLiteral("0");
    }
    void costoRiga()
    {
        BancoRicette b;
        QFETCH(QVariantMap, prodotto);
        QFETCH(double, quantita);
        QFETCH(QString, costo);
        const qint64 p = b.prodotto(prodotto);
        const qint64 r = b.ricetta({{"Descrizione", "Pane"}}, {{p, quantita}});
        const FoglioRicetta f = LeggiFoglio(QString::number(r), false);
        QCOMPARE(f.righe.size(), 1);
        QCOMPARE(f.righe[0].costo, costo);
    }

    // Butter whose unit holds nothing, in a cream kept as a base recipe
    // whose product still holds the price of an older cost: the tart's row
    // of cream shows no cost, the flour's keeps its own, and the sheet
    // names the tart and the butter; directly, the butter's own row too
    // names them. With amounts hidden nothing is read for it.
    void rigaDiBaseSenzaCosto()
    {
        BancoRicette b;
        const qint64 burro = b.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}, {"QtaContenuta", 0.0}});
        const qint64 farina = b.prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1.0}});
        const qint64 crema = b.ricetta({{"Descrizione", "Crema al burro"}}, {{burro, 0.25}});
        const qint64 prodottoCrema =
            b.prodotto({{"Descrizione", "Crema al burro"}, {"Prezzo", 6.0}, {"Id_Base", QString::number(crema)}});
        const qint64 torta = b.ricetta({{"Descrizione", "Torta farcita"}}, {{farina, 0.5}, {prodottoCrema, 0.2}});

        const FoglioRicetta f = LeggiFoglio(QString::number(torta), false);
        QCOMPARE(f.righe.size(), 2);
        QCOMPARE(f.righe[0].costo, QStringLiteral("0,50"));
        QCOMPARE(f.righe[1].costo, QString());
        QVERIFY(f.escluso);
        QCOMPARE(f.escluso->ricetta, QStringLiteral("Torta farcita"));
        QCOMPARE(f.escluso->prodotto, QStringLiteral("Burro"));

        const FoglioRicetta base = LeggiFoglio(QString::number(crema), false);
        QVERIFY(base.escluso);
        QCOMPARE(base.escluso->ricetta, QStringLiteral("Crema al burro"));
        QCOMPARE(base.escluso->prodotto, QStringLiteral("Burro"));

        QVERIFY(!LeggiFoglio(QString::number(torta), true).escluso);
    }

    // Ingredients at positions 1, 2, 4 and 5 with a title at 3; a title
    // beyond the list's end is not shown; one without position goes last.
    void titoliAlleLoroPosizioni()
    {
        BancoRicette b;
        const qint64 p = b.prodotto({{"Descrizione", "Uova"}, {"Prezzo", 1.0}});
        const qint64 q = b.prodotto({{"Descrizione", "Sale"}, {"Prezzo", 1.0}});
        const qint64 r = b.ricetta({{"Descrizione", "Frittata"}}, {{p, 0.1}, {q, 0.2}});
        for (const auto& [pos, qta] : {std::pair{4, 0.3}, std::pair{5, 0.4}})
            b.inserisci(QStringLiteral("Ingredienti"), {{"Id_Ricetta", r}, {"Id_Prodotto", p},
                                                        {"Quantita", qta}, {"Posizione", pos}});
        for (const auto& [pos, testo] : {std::pair{3, "Per la salsa"}, std::pair{9, "Oltre"}, std::pair{0, "In fondo"}})
            b.inserisci(QStringLiteral("Ingredienti_T"), {{"Id_Ricetta", r}, {"Posizione", pos}, {"Testo", testo}});
        const FoglioRicetta f = LeggiFoglio(QString::number(r), false);
        const QString P = QString::number(p), Q = QString::number(q);
        QCOMPARE(Chiavi(f), (QStringList{"0001I" + P, "0001I" + Q, "T003", "0002I" + P, "0003I" + P, "T000"}));
        QCOMPARE(f.righe[2].testo, QStringLiteral("Per la salsa"));
        QCOMPARE(f.righe[2].tag, QStringLiteral("T"));
        QCOMPARE(f.righe[3].quantita, QStringLiteral("300"));
        QCOMPARE(f.righe[3].um, QStringLiteral("gr"));
    }

    // The id reaches the archive as a number: text that is no number shows
    // an empty sheet, and never widens the query.
    void idNonNumerico_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("vuoto") << QString();
        QTest::newRow("nessuna") << QStringLiteral("-1");
        QTest::newRow("testo") << QStringLiteral("abc");
        QTest::newRow("condizione") << QStringLiteral("0 OR 1=1");
    }
    void idNonNumerico()
    {
        BancoRicette b;
        b.ricetta({{"Descrizione", "Esistente"}});
        QFETCH(QString, id);
        const FoglioRicetta f = LeggiFoglio(id, false);
        QVERIFY(!f.trovata);
        QVERIFY(f.titolo.isEmpty());
        QVERIFY(f.righe.isEmpty());
    }

    // The window: header, wine, method and photo of one recipe, then
    // another recipe without them leaves nothing of the first; hidden
    // amounts blank the cost heading and the costs.
    void foglioSvuotatoPrimaDiOgniRicetta()
    {
        BancoRicette b;
        const qint64 vino = b.prodotto({{"Descrizione", "Barolo"}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}});
        const qint64 farina = b.prodotto({{"Descrizione", "Farina"}, {"Prezzo", 2.0}});
        const qint64 prima = b.ricetta({{"Descrizione", "Brasato"}, {"Chef", "Mario"}, {"Porzioni", 4},
                                        {"TempoPreph", 1}, {"TempoPrepm", 30}, {"TempoEsech", 3},
                                        {"VinoConsigliato", vino}},
                                       {{farina, 0.5}});
        b.inserisci(QStringLiteral("Esecuzioni"), {{"Id_Ricetta", prima}, {"Testo", "Rosolare"}, {"NoteM", "Caldo"}});
        QImage foto(40, 30, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QVERIFY(foto.save(b.foto + QStringLiteral("Brasato.png")));
        // The stored folder is not where the sheet looks; the letter case of
        // the name is not the file's.
        b.inserisci(QStringLiteral("Fotografie"), {{"Id_Ricetta", prima}, {"PathFile", "/altrove/"},
                                                   {"NomeFile", "brasato.PNG"}});
        const qint64 seconda = b.ricetta({{"Descrizione", "Insalata"}});

        VisualRicetta w;
        QVERIFY(w.IdRicetta().isEmpty());
        QVERIFY(Finestre().chiama(QStringLiteral("VisualRicetta"), proc::IdRicetta, {QString::number(prima)}));
        QCOMPARE(w.Label1(0)->text(), QStringLiteral("Brasato"));
        QCOMPARE(w.Label2(1)->text(), QStringLiteral("Mario"));
        QCOMPARE(w.Label2(2)->text(), QStringLiteral("4"));
        QCOMPARE(w.Label2(5)->text(), QStringLiteral("1 ora e 30'"));
        QCOMPARE(w.Label2(6)->text(), QStringLiteral("3 ore"));
        QCOMPARE(w.Label2(7)->text(), QStringLiteral("Barolo"));
        QCOMPARE(w.ui().txtEescuzione->toPlainText(), QStringLiteral("Rosolare"));
        QCOMPARE(w.ui().txtNote->toPlainText(), QStringLiteral("Caldo"));
        QVERIFY(!w.ui().Image1->pixmap().isNull());
        QCOMPARE(w.ui().ListView1->Count(), 1);
        QCOMPARE(w.ui().ListView1->Item(1).SubItem(3), QStringLiteral("1,00"));
        QCOMPARE(w.ui().ListView1->ColumnText(4), QStringLiteral("Costo"));

        G().Impostazioni.Nascondi = -1;
        w.setIdRicetta(QString::number(seconda));
        QCOMPARE(w.Label1(0)->text(), QStringLiteral("Insalata"));
        for (int i = 1; i <= 7; ++i)
            QVERIFY2(w.Label2(i)->text().isEmpty(), qPrintable(QString::number(i)));
        QVERIFY(w.ui().txtEescuzione->toPlainText().isEmpty());
        QVERIFY(w.ui().txtNote->toPlainText().isEmpty());
        QVERIFY(w.ui().Image1->pixmap().isNull());
        QCOMPARE(w.ui().ListView1->Count(), 0);
        QCOMPARE(w.ui().ListView1->ColumnText(4), QStringLiteral(" "));

        w.setIdRicetta(QString::number(prima));
        QCOMPARE(w.ui().ListView1->Item(1).SubItem(3), QString());
        G().Impostazioni.Nascondi = 0;

        // A photo file that is no picture shows none.
        QFile rotta(b.foto + QStringLiteral("Brasato.png"));
        QVERIFY(rotta.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rotta.write("non è un'immagine");
        rotta.close();
        w.setIdRicetta(QString::number(prima));
        QCOMPARE(w.Label1(0)->text(), QStringLiteral("Brasato"));
        QVERIFY(w.ui().Image1->pixmap().isNull());

        // An id of no recipe empties the sheet.
        w.setIdRicetta(QStringLiteral("-1"));
        QVERIFY(w.Label1(0)->text().isEmpty());
        QCOMPARE(w.ui().ListView1->Count(), 0);
        QVERIFY(b.boxes.isEmpty());
    }

    // On opening the sheet takes the recipe of the window that was active,
    // through the registry; a window that tells none leaves it empty;
    // closing forgets the recipe so the next opening asks again.
    void ricettaDelChiamante_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<bool>("conProcedura");
        QTest::addColumn<bool>("mostrata");
        QTest::newRow("menu") << QStringLiteral("MENU") << true << true;
        QTest::newRow("preventivi") << QStringLiteral("PREVENTIVI") << true << true;
        QTest::newRow("finestra senza ricetta") << QStringLiteral("FORNITORI") << false << false;
        QTest::newRow("nessuna finestra attiva") << QString() << false << false;
    }
    void ricettaDelChiamante()
    {
        BancoRicette b;
        QFETCH(QString, chiave);
        QFETCH(bool, conProcedura);
        QFETCH(bool, mostrata);
        const qint64 r = b.ricetta({{"Descrizione", "Tiramisù"}});
        Chiamante chiamante(chiave.isEmpty() ? QStringLiteral("X") : chiave, QString::number(r), conProcedura);
        G().FormAttivo = chiave;
        {
            VisualRicetta w;
            QCOMPARE(w.Label1(0)->text(), mostrata ? QStringLiteral("Tiramisù") : QString());
            QCOMPARE(w.IdRicetta(), mostrata ? QString::number(r) : QString());
            w.close();
            QVERIFY(w.IdRicetta().isEmpty());
            QVERIFY(w.Label1(0)->text().isEmpty());
        }
        // Reopened while the caller shows no recipe: an empty sheet.
        chiamante.selezionata = QStringLiteral("-1");
        VisualRicetta w;
        QVERIFY(w.Label1(0)->text().isEmpty());
    }

    // The recipe window points the open sheet at each recipe it loads, and
    // the sheet opened over it shows its recipe.
    void seguitaLaFinestraRicette()
    {
        BancoRicette b;
        const qint64 r = b.ricetta({{"Descrizione", "Gnocchi"}});
        Ricette editor;
        editor.ApriRicetta(QString::number(r));
        QCOMPARE(editor.RicettaSelezionata(), QString::number(r));
        G().FormAttivo = QStringLiteral("RICETTE");
        VisualRicetta w;
        QCOMPARE(w.Label1(0)->text(), QStringLiteral("Gnocchi"));
        editor.GestioneInput(QString());
        QCOMPARE(w.IdRicetta(), QStringLiteral("-1"));
        QVERIFY(w.Label1(0)->text().isEmpty());
        editor.GestioneInput(QString::number(r));
        QCOMPARE(w.Label1(0)->text(), QStringLiteral("Gnocchi"));
    }
};

QTEST_MAIN(TestVisualRicetta)
#include "tst_visualricetta.moc"
