// What the recipe window stores, its own package brings back whole. A
// recipe's rows typed through the window opened from its menu entry, in
// grams and in kilograms, weighed and counted, at the edges of what a
// row's quantity holds (the smallest step, the largest figure, the most
// decimals), a rescale done and one refused; the figures past those edges
// refused in words at the box. Then the recipe exported from its menu
// entry and imported through the import command, into the same archive
// (overwriting) and into an empty one: identical, without a refusal.

#include "exchange/ComandiScambio.h"
#include "exchange/ControlloPacchetto.h"
#include "exchange/PacchettoScambio.h"
#include "exchange/frmEsporta.h"
#include "exchange/frmImporta.h"
#include "platform/dao/dao.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/OperazioniRicetta.h"
#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "ui_frmEsporta.h"
#include "ui_frmImporta.h"

#include <QComboBox>
#include <functional>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

const QString kRicetta = QStringLiteral("Frolla di prova");

// The fixture: a dish of four portions with two weighed products and one
// counted, each row as the window would store it.
void Ricetta()
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Chef, Porzioni, DoruVaze, Data) "
                                               "VALUES (?, 'Mario Bianchi', 4, 30, '2026-03-02')"),
                                {kRicetta});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, '100', '010', '070')"),
              {id});
    QList<QPair<qint64, double>> righe;
    const struct {
        const char* nome;
        const char* unita;
        double quantita;
    } prodotti[] = {{"Burro di malga", "010", 0.5}, {"Farina tipo 00", "010", 0.3}, {"Uova fresche", "040", 2}};
    for (const auto& p : prodotti) {
        const bool pezzi = QLatin1String(p.unita) == QLatin1String("040");
        righe << qMakePair(Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                    "Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, PesoRiferimento) "
                                                    "VALUES (?, '010', '010', ?, ?, 4.5, ?)"),
                                     {QString::fromLatin1(p.nome), QString::fromLatin1(p.unita),
                                      QString::fromLatin1(p.unita), pezzi ? QVariant(0.06) : QVariant()}),
                           p.quantita);
    }
    supporto::InserisciIngredienti(id, righe);
}

// The recipe as the archive holds it, by descriptions: its counts and
// weights, then each row's product, position and quantity as stored.
QStringList Vista()
{
    QStringList v;
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Porzioni, PesoOttenuto, PesoPorzione FROM Ricette WHERE Descrizione = ?"), {kRicetta},
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        v << QStringLiteral("%1|%2|%3").arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(),
                                            rs.Fields(2).Value().toString());
    rs.Close();
    rs = G().DB.OpenRecordset(QStringLiteral("SELECT p.Descrizione, i.Posizione, i.Quantita FROM Ingredienti i "
                                             "INNER JOIN Prodotti p ON p.Id_Prodotto = i.Id_Prodotto "
                                             "INNER JOIN Ricette r ON r.Id_Ricetta = i.Id_Ricetta "
                                             "WHERE r.Descrizione = ? ORDER BY i.Posizione"),
                              {kRicetta}, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        v << QStringLiteral("%1|%2|%3")
                 .arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(),
                      QString::number(rs.Fields(2).Value().toDouble(), 'g', 17));
    rs.Close();
    return v;
}

// The rows as the list shows them: product and quantity.
QStringList Mostrate(QWidget* w)
{
    QStringList l;
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    if (!lista)
        return {QStringLiteral("no list")};
    for (int i = 1; i <= lista->Count(); ++i)
        l << lista->Item(i).Text() + u'|' + lista->Item(i).SubItem(1).trimmed();
    return l;
}

// A row typed in the strip as a cook types it: the product's name, Tab,
// the quantity, Tab, «Aggiungi».
void Aggiungi(Cornice& c, QWidget* w, const QString& prodotto, const QString& quantita)
{
    auto* cbo = w->findChild<QComboBox*>(QStringLiteral("cboIng"));
    auto* q = w->findChild<QLineEdit*>(QStringLiteral("txtI"));
    auto* sigla = w->findChild<QLabel*>(QStringLiteral("lblUM"));
    QVERIFY(cbo && q && sigla);
    supporto::Digita(cbo, prodotto);
    QTRY_VERIFY_WITH_TIMEOUT(!sigla->text().isEmpty(), supporto::Attesa());
    supporto::Digita(q, quantita);
    c.amb.boxes.clear();
    auto* aggiungi = w->findChild<QPushButton*>(QStringLiteral("SSCommand2_0"));
    QVERIFY(aggiungi && aggiungi->isEnabled());
    QTest::mouseClick(aggiungi, Qt::LeftButton);
    QVERIFY(supporto::Assestato(w));
}

// A row typed as above and refused in words at the box: nothing added,
// the figure kept for correcting.
void Rifiutata(Cornice& c, QWidget* w, const QString& prodotto, const QString& quantita,
               const std::function<QString(const QString& nome)>& testo)
{
    const QStringList prima = Mostrate(w);
    Aggiungi(c, w, prodotto, quantita);
    QTRY_VERIFY_WITH_TIMEOUT(!c.amb.boxes.isEmpty(), supporto::Attesa());
    // the box named by its caption, as the product picked sets it
    const QString parole = testo(CasellaNumero::NomeCasella(w->findChild<QLineEdit*>(QStringLiteral("txtI"))));
    QVERIFY2(c.amb.boxCon(parole), qPrintable(parole + QStringLiteral("\n---\n") + c.amb.testi().join(u'\n')));
    QCOMPARE(Mostrate(w), prima);
    auto* q = w->findChild<QLineEdit*>(QStringLiteral("txtI"));
    QCOMPARE(NumeroDigitato(q->text()), NumeroDigitato(quantita));
    // the strip emptied for the next row
    q->clear();
    w->findChild<QComboBox*>(QStringLiteral("cboIng"))->setEditText(QString());
    c.amb.boxes.clear();
}

// The rescale typed and «Ricalcola» clicked.
void Riparametra(Cornice& c, QWidget* w, const QString& obiettivo)
{
    auto* casella = w->findChild<QLineEdit*>(QStringLiteral("TxtIRip"));
    auto* ricalcola = w->findChild<QPushButton*>(QStringLiteral("SSCommand5"));
    QVERIFY(casella && ricalcola);
    supporto::Digita(casella, obiettivo);
    QVERIFY(ricalcola->isEnabled());
    c.amb.boxes.clear();
    QTest::mouseClick(ricalcola, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!c.amb.boxes.isEmpty() || casella->text().isEmpty(), supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
}

QLineEdit* Porzioni(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txt1_4")); }

// The exchange dialogs answered Sì, the import overwriting or not; the
// package chosen is `pacchetto`.
void Scambio(const QString& pacchetto, bool sovrascrivi)
{
    scambio::ImpostaProgrammaControllo(QStringLiteral(MESTOLIX_PROGRAMMA),
                                       {QString::fromLatin1(scambio::OpzioneControllo)});
    scambio::ImpostaEsecuzioneDialoghi([sovrascrivi](QDialog* d) {
        if (auto* e = qobject_cast<frmEsporta*>(d)) {
            e->controlli()->cmdSi->click();
        } else if (auto* i = qobject_cast<frmImporta*>(d)) {
            i->controlli()->ChkSovrascriviRicette->setChecked(sovrascrivi);
            i->controlli()->cmdSi->click();
        } else {
            d->reject();
        }
    });
    scambio::ImpostaSceltaPacchetto([pacchetto](const QString&, const QString&) { return pacchetto; });
}

// The import command run as its entry runs it, and its words: a count of
// recipes, no refusal.
void Importa(Cornice& c)
{
    c.amb.boxes.clear();
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_19")));
    QVERIFY(supporto::Assestato());
    QVERIFY2(!c.amb.boxCon(TestoMessaggio(221)), qPrintable(c.amb.testi().join(u'\n')));
    QVERIFY2(c.amb.boxCon(TestoMessaggio(220)), qPrintable(c.amb.testi().join(u'\n')));
}

} // namespace

class TestQuantitaAndataERitorno : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        scambio::ImpostaEsecuzioneDialoghi({});
        scambio::ImpostaSceltaPacchetto({});
    }

    void andataERitorno()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString pacchetto = cartella.filePath(scambio::FilePacchetto);
        QStringList esportata;
        {
            Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=0"), QStringLiteral("Wizard=0")});
            CaricaMessaggi();
            Ricetta();
            G().Impostazioni.ImportaEsporta = cartella.path() + QLatin1Char('/');

            // Grams: a rescale from 4 to 8 portions, the smallest step and
            // the largest figure of a weighed and of a counted row.
            QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), kRicetta);
            QVERIFY(w);
            QVERIFY(supporto::Assestato(w));
            Riparametra(c, w, QStringLiteral("8"));
            QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
            QCOMPARE(Porzioni(w)->text(), QStringLiteral("8"));
            Aggiungi(c, w, QStringLiteral("Burro di malga"), QStringLiteral("1"));
            Aggiungi(c, w, QStringLiteral("Farina tipo 00"), QStringLiteral("999999999"));
            Aggiungi(c, w, QStringLiteral("Uova fresche"), QStringLiteral("999999"));
            QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
            for (const char* riga : {"Burro di malga|1", "Farina tipo 00|999.999.999", "Uova fresche|999.999"})
                QVERIFY2(Mostrate(w).contains(QLatin1String(riga)), qPrintable(Mostrate(w).join(u'\n')));
            QCOMPARE(Mostrate(w).size(), 6);
            // Past them: refused at the box in words.
            const auto oltreLaCasella = [](const QString& massimo) {
                return [massimo](const QString& nome) {
                    return TestoMessaggio(MsgFuoriLimitiObbligatoria).arg(nome, QStringLiteral("0"), massimo);
                };
            };
            Rifiutata(c, w, QStringLiteral("Farina tipo 00"), QStringLiteral("1000000000"),
                      oltreLaCasella(QStringLiteral("999.999.999")));
            Rifiutata(c, w, QStringLiteral("Uova fresche"), QStringLiteral("1000000"),
                      oltreLaCasella(QStringLiteral("999.999")));
            // A rescale that would take the largest row beyond it is
            // refused naming it, nothing changed.
            auto* riparametra = w->findChild<QLineEdit*>(QStringLiteral("TxtIRip"));
            QStringList prima = Mostrate(w);
            Riparametra(c, w, QStringLiteral("16"));
            QString oltre = TestoMessaggio(operazioni::MsgRiparametraOltre)
                                .arg(CasellaNumero::NomeCasella(riparametra), QStringLiteral("Farina tipo 00"));
            QVERIFY2(c.amb.boxCon(oltre), qPrintable(oltre + QStringLiteral("\n---\n") + c.amb.testi().join(u'\n')));
            QCOMPARE(Mostrate(w), prima);
            QCOMPARE(Porzioni(w)->text(), QStringLiteral("8"));
            riparametra->clear();
            supporto::SalvataInSilenzio(c, w);
            supporto::ChiudiFinestra(w);

            // Kilograms: the most decimals a row keeps and the smallest
            // step; a fraction of a gram refused.
            G().Impostazioni.UM = 1;
            w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), kRicetta);
            QVERIFY(w);
            QVERIFY(supporto::Assestato(w));
            Aggiungi(c, w, QStringLiteral("Burro di malga"), QStringLiteral("12,345"));
            Aggiungi(c, w, QStringLiteral("Farina tipo 00"), QStringLiteral("0,001"));
            QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
            for (const char* riga : {"Burro di malga|12,345", "Farina tipo 00|0,001", "Farina tipo 00|999.999,999"})
                QVERIFY2(Mostrate(w).contains(QLatin1String(riga)), qPrintable(Mostrate(w).join(u'\n')));
            QCOMPARE(Mostrate(w).size(), 8);
            Rifiutata(c, w, QStringLiteral("Burro di malga"), QStringLiteral("0,0015"), [](const QString& nome) {
                return TestoMessaggio(operazioni::MsgDecimaliQuantita)
                    .arg(nome, QStringLiteral("0,0015"), QStringLiteral("0,002"));
            });
            Rifiutata(c, w, QStringLiteral("Burro di malga"), QStringLiteral("1000000"),
                      oltreLaCasella(QStringLiteral("999.999,999")));
            // in kilograms the row's own ceiling stops the rescale, named
            // with the figure it would come to
            riparametra = w->findChild<QLineEdit*>(QStringLiteral("TxtIRip"));
            prima = Mostrate(w);
            Riparametra(c, w, QStringLiteral("16"));
            oltre = TestoMessaggio(operazioni::MsgRiparametraQuantitaOltre)
                        .arg(CasellaNumero::NomeCasella(riparametra), QStringLiteral("Farina tipo 00"));
            for (const QString& parte : {oltre.section(QStringLiteral("%3"), 0, 0), QStringLiteral(" 1.999.999,998 "),
                                         QStringLiteral(" 999.999,999 ")})
                QVERIFY2(c.amb.boxCon(parte), qPrintable(parte + QStringLiteral("\n---\n") + c.amb.testi().join(u'\n')));
            QCOMPARE(c.amb.boxes.size(), 1);
            QCOMPARE(Mostrate(w), prima);
            riparametra->clear();
            supporto::SalvataInSilenzio(c, w);

            esportata = Vista();
            // stored as typed: kilograms of the grams typed, pieces
            QCOMPARE(esportata.size(), 9);
            const auto cifra = [](double v) { return QString::number(v, 'g', 17); };
            for (const QString& riga : {"Burro di malga|" + cifra(0.001), "Farina tipo 00|" + cifra(999999.999),
                                        "Uova fresche|" + cifra(999999), "Burro di malga|" + cifra(12.345),
                                        "Farina tipo 00|" + cifra(0.001)})
                QVERIFY2(esportata.filter(riga.section(u'|', 0, 0)).join(u'\n').contains(
                             QStringLiteral("|") + riga.section(u'|', 1)),
                         qPrintable(riga + QStringLiteral("\n---\n") + esportata.join(u'\n')));

            // Exported from its entry with the recipe open, then brought
            // back into this archive over itself.
            Scambio(pacchetto, true);
            c.amb.boxes.clear();
            QVERIFY(c.comando(QStringLiteral("Menu_01_18")));
            QVERIFY(supporto::Assestato());
            QVERIFY2(QFile::exists(pacchetto), qPrintable(c.amb.testi().join(u'\n')));
            supporto::ChiudiFinestra(w);
            Importa(c);
            QCOMPARE(Vista(), esportata);
        }
        // Into an empty archive.
        Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=0"), QStringLiteral("Wizard=0")});
        CaricaMessaggi();
        QVERIFY(Vista().isEmpty());
        G().Impostazioni.ImportaEsporta = cartella.path() + QLatin1Char('/');
        Scambio(pacchetto, false);
        Importa(c);
        QCOMPARE(Vista(), esportata);
    }
};

QTEST_MAIN(TestQuantitaAndataERitorno)
#include "tst_quantitaandataeritorno.moc"
