// Base recipes on a circle reaching an archive through the import command,
// as a cook imports a package from another kitchen: a package whose base
// recipes hold one another (alone, or overwriting the cook's own pair) is
// refused whole in one box naming them, and the archive stays as it was;
// dated copies beside the cook's pair close nothing and come in; a circle
// the archive already held, met by the import's cost cascade, is named once
// after the import, its figures as they stood; a recipe the cascade cannot
// cost is named and nothing is imported.

#include "exchange/BancoScambio.h"

#include "exchange/ComandiScambio.h"
#include "exchange/Registra.h"
#include "exchange/frmImporta.h"
#include "ui_frmImporta.h"

#include "services/Messaggi.h"
#include "shell/Comandi.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace scambio;

namespace {

// Base recipes Fondo bruno and Fondo chiaro, each yielding 1000 g of half a
// kilogram of butter; Fondo bruno holds 1,5 kg of Fondo chiaro's product,
// and with `chiusi` Fondo chiaro holds 1,5 kg of Fondo bruno's.
struct Fondi {
    qint64 burro = 0, bruno = 0, chiaro = 0, pBruno = 0, pChiaro = 0;
};

Fondi DueFondi(BancoScambio& b, bool chiusi)
{
    Fondi f;
    f.burro = b.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}});
    f.bruno = b.ricetta({{"Descrizione", "Fondo bruno"}, {"PesoOttenuto", 1000.0}, {"CostoKg", 20.0}},
                        {{f.burro, 0.5}}, "200");
    f.chiaro = b.ricetta({{"Descrizione", "Fondo chiaro"}, {"PesoOttenuto", 1000.0}, {"CostoKg", 22.0}},
                         {{f.burro, 0.5}}, "200");
    f.pBruno = b.valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(f.bruno)}).toLongLong();
    f.pChiaro = b.valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(f.chiaro)}).toLongLong();
    b.inserisci("Ingredienti", {{"Id_Ricetta", f.bruno}, {"Id_Prodotto", f.pChiaro}, {"Quantita", 1.5}, {"Posizione", 2}});
    if (chiusi)
        b.inserisci("Ingredienti",
                    {{"Id_Ricetta", f.chiaro}, {"Id_Prodotto", f.pBruno}, {"Quantita", 1.5}, {"Posizione", 2}});
    return f;
}

} // namespace

class TestCircoliImportati : public QObject {
    Q_OBJECT
    std::unique_ptr<BancoScambio> b;

    // Utilità > Importa ricette as a cook runs it: the dialog's "Sì" with
    // the overwrite box as given, the package chosen.
    void importaDalMenu(bool sovrascrivi)
    {
        ImpostaEsecuzioneDialoghi([sovrascrivi](QDialog* d) {
            auto* importa = qobject_cast<frmImporta*>(d);
            QVERIFY(importa);
            importa->controlli()->ChkSovrascriviRicette->setChecked(sovrascrivi);
            QTest::mouseClick(importa->controlli()->cmdSi, Qt::LeftButton);
        });
        const QString pacchetto = b->pacchetto();
        ImpostaSceltaPacchetto([pacchetto](const QString&, const QString&) { return pacchetto; });
        const auto comando = shell::Registro::istanza().comando(QStringLiteral("Menu_01_19"));
        QVERIFY(comando);
        b->azzera();
        comando();
    }

    // The figures of the two base recipes and of their products.
    QVariantList cifreFondi()
    {
        QVariantList v;
        for (const char* nome : {"Fondo bruno", "Fondo chiaro"}) {
            v << b->valore("SELECT CostoKg FROM Ricette WHERE Descrizione = ?", {QString::fromLatin1(nome)});
            v << b->valore("SELECT Prezzo FROM Prodotti WHERE Descrizione = ?", {QString::fromLatin1(nome)});
        }
        return v;
    }

private slots:
    void init()
    {
        b = std::make_unique<BancoScambio>();
        exchange::Registra();
    }
    void cleanup()
    {
        ImpostaEsecuzioneDialoghi({});
        ImpostaSceltaPacchetto({});
        b.reset();
    }

    void circoli_data()
    {
        QTest::addColumn<bool>("pacchettoChiuso");   // the package's pair holds each other
        QTest::addColumn<QString>("qui");            // this archive: "" none, "aperti", "chiusi"
        QTest::addColumn<bool>("sovrascrivi");
        QTest::addColumn<bool>("rifiutato");
        QTest::addColumn<bool>("nominato");          // a 650 box after the import
        QTest::newRow("a package whose pair holds each other") << true << "" << false << true << false;
        QTest::newRow("the same over the cook's pair") << true << "aperti" << true << true << false;
        QTest::newRow("dated copies beside the cook's pair") << true << "aperti" << false << false << false;
        QTest::newRow("a circle the archive held, met by the cascade") << false << "chiusi" << false << false << true;
    }

    void circoli()
    {
        QFETCH(bool, pacchettoChiuso);
        QFETCH(QString, qui);
        QFETCH(bool, sovrascrivi);
        QFETCH(bool, rifiutato);
        QFETCH(bool, nominato);

        // The other kitchen: the pair, or a cream of butter priced at 9.
        b->usa(BancoScambio::Origine);
        qint64 esportata = 0;
        if (pacchettoChiuso) {
            esportata = DueFondi(*b, true).bruno;
        } else {
            const qint64 burro = b->prodotto({{"Descrizione", "Burro"}, {"Prezzo", 9.0}});
            esportata = b->ricetta({{"Descrizione", "Crema al burro"}}, {{burro, 0.2}});
        }
        QVERIFY(b->esporta({esportata}) > 0);

        b->usa(BancoScambio::Destinazione);
        if (!qui.isEmpty())
            DueFondi(*b, qui == QLatin1String("chiusi"));
        const QVariantList fondiPrima = cifreFondi();
        const QStringList prima = b->tabelle();

        importaDalMenu(sovrascrivi);

        const QString nomi = b->testi().join(QStringLiteral(" / "));
        QCOMPARE(G().WS.TransactionLevel(), 0);
        const QString circolo = TestoMessaggio(650);
        QVERIFY(!circolo.isEmpty());
        if (rifiutato) {
            // After the question, one box: not imported, why, and which
            // base recipes.
            QCOMPARE(b->contaBox(TestoMessaggio(221)), 1);
            const QString testo = b->boxes.last().testo;
            QVERIFY2(testo.startsWith(TestoMessaggio(221) + circolo), qPrintable(testo));
            QVERIFY2(testo.contains(QLatin1String("Fondo bruno")) && testo.contains(QLatin1String("Fondo chiaro")),
                     qPrintable(testo));
            QVERIFY2(!b->boxCon(TestoMessaggio(220)), qPrintable(nomi));
            QCOMPARE(b->tabelle(), prima);
            return;
        }
        QVERIFY2(b->boxCon(TestoMessaggio(220)), qPrintable(nomi));
        QVERIFY2(!b->boxCon(TestoMessaggio(221)), qPrintable(nomi));
        QCOMPARE(b->contaBox(circolo), nominato ? 1 : 0);
        if (nominato) {
            QVERIFY2(b->boxes.last().testo.startsWith(circolo), qPrintable(nomi));
            QVERIFY2(nomi.contains(QLatin1String("Fondo bruno")) && nomi.contains(QLatin1String("Fondo chiaro")),
                     qPrintable(nomi));
            QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione = 'Crema al burro'"), 1);
        } else {
            // the copies came in, dated, beside the cook's own pair
            QCOMPARE(b->conta("SELECT Count(*) FROM Ricette WHERE Descrizione LIKE 'Fondo*'"), 4);
        }
        // The cook's pair keeps its figures.
        QCOMPARE(cifreFondi(), fondiPrima);
    }

    // A recipe of this archive that the import's cascade cannot cost (ten
    // billion kilograms of saffron at 1e300): the box names it under the
    // calculation's own words, and nothing of the package comes in.
    void ricettaNonCalcolabileNominata()
    {
        b->usa(BancoScambio::Origine);
        const qint64 sale = b->prodotto({{"Descrizione", "Sale"}, {"Prezzo", 1.0}});
        QVERIFY(b->esporta({b->ricetta({{"Descrizione", "Pasta"}}, {{sale, 0.01}})}) > 0);

        b->usa(BancoScambio::Destinazione);
        const qint64 nostro = b->prodotto({{"Descrizione", "Sale"}, {"Prezzo", 3.0}});
        const qint64 zafferano = b->prodotto({{"Descrizione", "Zafferano"}, {"Prezzo", 1e300}});
        b->ricetta({{"Descrizione", "Brodo allo zafferano"}}, {{nostro, 1.0}, {zafferano, 1e10}});
        const QStringList prima = b->tabelle();

        importaDalMenu(false);

        QCOMPARE(b->contaBox(TestoMessaggio(221)), 1);
        QVERIFY(!b->boxCon(TestoMessaggio(220)));
        const QString testo = b->boxes.last().testo;
        QVERIFY2(!TestoMessaggio(901).isEmpty() && testo.startsWith(TestoMessaggio(221) + TestoMessaggio(901)),
                 qPrintable(testo));
        QVERIFY2(testo.endsWith(QLatin1String("\nBrodo allo zafferano")), qPrintable(testo));
        QCOMPARE(b->tabelle(), prima);
        QCOMPARE(G().WS.TransactionLevel(), 0);
    }
};

QTEST_MAIN(TestCircoliImportati)
#include "tst_circoliimportati.moc"
