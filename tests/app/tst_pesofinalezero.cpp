// A recipe's final weight and its portion's cost and price as a cook meets
// them: the recipe window opened from its menu entry in the frame and the
// recipe wizard started by File > Nuovo, driven with real keys and clicks.
//   - A final weight typed as 0 ("0", "00", "0,0") is no weight: refused in
//     words at Applica (at Fine in the wizard), naming the box, on a dish and
//     on a base recipe, with either weight fixed; nothing is stored, every
//     edit stays in its box, and the weight corrected is saved. A 0 the
//     window worked out from a portion weight is held the same way.
//   - The cost of a portion the window stores is the one the cost engine
//     gives the recipe, a half cent included.
//   - A portion that costs nothing shows no price the cook did not give it:
//     no starting price on a new recipe, none left from a cost gone; a price
//     the cook typed, or stored, stands.

#include "costing/Costi.h"
#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"
#include "support/NelDialogo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

constexpr int Chef = 1, Porzioni = 4, PesoPorzione = 6, PesoOttenuto = 9, PrezzoVPorzione = 16;
constexpr int CostoPorzione = 12, Margine = 24;

QLineEdit* Casella(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("txt1_%1").arg(i)); }
QLabel* Etichetta(QWidget* w, int i) { return w->findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(i)); }

QVariant Valore(const QString& sql, const QVariantList& parametri = {})
{
    return supporto::ValoreQuery(G().DB, sql, parametri);
}

// What the archive holds of the recipe's header and of every recipe, as a
// text to compare before and after.
QString Archivio(qint64 id)
{
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT Chef, Porzioni, PesoPorzione, PesoOttenuto, PesoBanchetto, CostoPorzione, CostoKg, "
                       "PrezzoVPorzione, Data FROM Ricette WHERE Id_Ricetta = ?"),
        {id}, dao::dbOpenSnapshot);
    QStringList v;
    for (int i = 0; i < rs.FieldCount(); ++i)
        v << (rs.Fields(i).Value().isNull() ? QStringLiteral("<null>") : rs.Fields(i).Value().toString());
    rs.Close();
    return v.join(u'|') + QStringLiteral(" / ") + Valore(QStringLiteral("SELECT Count(*) FROM Ricette")).toString();
}

// A figure as the boxes and labels write it (grouping points, decimal
// comma); an empty text is 0.
double Numero(QString t)
{
    t = t.trimmed();
    if (t.isEmpty())
        return 0;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : qQNaN();
}

// A product priced per kilogram.
qint64 Prodotto(const QString& nome, const QVariant& prezzo)
{
    return Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                    "Id_UnitaMisuraAcq, Prezzo) VALUES (?, '010', '010', '010', '010', ?)"),
                     {nome, prezzo});
}

// A recipe of one row of `prodotto`, under course `portata` ("200" a base
// recipe of the kitchen).
qint64 Ricetta(const QString& nome, const QString& portata, const QVariant& porzioni, const QVariant& pesoOttenuto,
               qint64 prodotto, double quantita)
{
    const qint64 id = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Chef, Porzioni, PesoOttenuto, "
                                               "DoruVaze, Data) VALUES (?, 'Mario Bianchi', ?, ?, 30, '2026-03-02')"),
                                {nome, porzioni, pesoOttenuto});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione, Base) "
                             "VALUES (?, ?, '010', '070', ?)"),
              {id, portata, portata == QLatin1String("200") ? QStringLiteral("1") : QString()});
    Inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                             "VALUES (?, ?, ?, 1)"),
              {id, prodotto, quantita});
    return id;
}

// Applica clicked with the mouse, and the save's answer waited for: a box,
// or Applica off once the save is done.
void ApplicaCliccata(Cornice& c, QWidget* w)
{
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    c.amb.boxes.clear();
    QTest::mouseClick(applica, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!c.amb.boxes.isEmpty() || !applica->isEnabled(), supporto::Attesa());
    QVERIFY(supporto::Assestato(w));
}

// The refusal of a 0 in the final weight's box: its own words, naming it,
// from one gram up.
QString RifiutoZero(QLineEdit* casella)
{
    const CasellaNumero* n = CasellaNumero::di(casella);
    return n ? TestoMessaggio(964).arg(n->nome(), QStringLiteral("1"), QStringLiteral("999.999.999")) : QString();
}

} // namespace

class TestPesoFinaleZero : public QObject {
    Q_OBJECT
private slots:
    void zeroNellaFinestra_data();
    void zeroNellaFinestra();
    void zeroMemorizzato_data();
    void zeroMemorizzato();
    void zeroCalcolato_data();
    void zeroCalcolato();
    void zeroNelWizard_data();
    void zeroNelWizard();
    void costoAlMezzoCentesimo_data();
    void costoAlMezzoCentesimo();
    void prezzoSenzaCosto();
};

void TestPesoFinaleZero::zeroNellaFinestra_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("fisso");
    QTest::addColumn<bool>("base");
    QTest::addColumn<QString>("tasti");
    for (const char* fisso : {"0", "1"})
        for (bool base : {false, true})
            for (const char* tasti : {"0", "00", "000"})
                QTest::newRow(qPrintable(QStringLiteral("Fisso %1, %2, \"%3\"")
                                             .arg(QLatin1String(fisso), base ? QStringLiteral("base") : QStringLiteral("dish"),
                                                  QLatin1String(tasti))))
                    << "Italiano" << fisso << base << tasti;
    QTest::newRow("English, base, \"0\"") << "English" << "0" << true << "0";
}

// The final weight typed as 0 beside another edit (the chef): Applica names
// the box in its own words; nothing is stored, both edits stay, the focus in
// the box; a weight typed over the 0 then saves both.
void TestPesoFinaleZero::zeroNellaFinestra()
{
    QFETCH(QString, lingua);
    QFETCH(QString, fisso);
    QFETCH(bool, base);
    QFETCH(QString, tasti);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Fisso=") + fisso, QStringLiteral("Wizard=0")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    const qint64 burro = Prodotto(QStringLiteral("Burro di malga"), 8.0);
    const QString nome = base ? QStringLiteral("Fondo di burro cotto") : QStringLiteral("Burro aromatizzato");
    const qint64 id = Ricetta(nome, base ? QStringLiteral("200") : QStringLiteral("020"),
                              base ? QVariant() : QVariant(10), 900, burro, 0.98);
    const QString prima = Archivio(id);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), nome);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Casella(w, PesoOttenuto)->text(), QStringLiteral("900"));

    supporto::Digita(Casella(w, Chef), QStringLiteral("Anna Verdi"));
    supporto::Digita(Casella(w, PesoOttenuto), tasti);
    if (QTest::currentTestFailed())
        return;
    const QString mostrato = Casella(w, PesoOttenuto)->text();
    QVERIFY2(Numero(mostrato) == 0 && !mostrato.trimmed().isEmpty(), qPrintable(mostrato));
    const QString pesi = Casella(w, Porzioni)->text() + u'|' + Casella(w, PesoPorzione)->text();

    ApplicaCliccata(c, w);
    if (QTest::currentTestFailed())
        return;
    const QString parole = RifiutoZero(Casella(w, PesoOttenuto));
    QVERIFY(!parole.isEmpty());
    QVERIFY2(c.amb.boxCon(parole), qPrintable(c.amb.testi().join(u'\n')));
    if (lingua == QLatin1String("English"))
        QVERIFY2(parole.startsWith(QLatin1String("The value of")), qPrintable(parole));
    QCOMPARE(c.amb.boxes.size(), 1);
    QCOMPARE(Archivio(id), prima);
    QCOMPARE(Casella(w, PesoOttenuto)->text(), mostrato);
    QCOMPARE(Casella(w, Chef)->text(), QStringLiteral("Anna Verdi"));
    QCOMPARE(Casella(w, Porzioni)->text() + u'|' + Casella(w, PesoPorzione)->text(), pesi);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(Casella(w, PesoOttenuto)),
                              supporto::Attesa());
    QVERIFY(supporto::ApplicaAcceso(w));

    // corrected: the weight and the chef stored
    supporto::Digita(Casella(w, PesoOttenuto), QStringLiteral("950"));
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Valore(QStringLiteral("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?"), {id}).toDouble(), 950.0);
    QCOMPARE(Valore(QStringLiteral("SELECT Chef FROM Ricette WHERE Id_Ricetta = ?"), {id}).toString(),
             QStringLiteral("Anna Verdi"));
}

void TestPesoFinaleZero::zeroMemorizzato_data()
{
    QTest::addColumn<QString>("fisso");
    QTest::addColumn<bool>("base");
    for (const char* fisso : {"0", "1"})
        for (bool base : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("Fisso %1, %2").arg(QLatin1String(fisso),
                                                                        base ? QStringLiteral("base")
                                                                             : QStringLiteral("dish"))))
                << QString::fromLatin1(fisso) << base;
}

// A final weight of 0 another tool or an older version stored is read as
// none and never makes a later save fail: the chef changed, Applica saves
// without a word and writes the 0 back as it read it.
void TestPesoFinaleZero::zeroMemorizzato()
{
    QFETCH(QString, fisso);
    QFETCH(bool, base);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Fisso=") + fisso, QStringLiteral("Wizard=0")});
    QVERIFY(c.m);
    CaricaMessaggi();
    const qint64 burro = Prodotto(QStringLiteral("Burro di malga"), 8.0);
    const QString nome = QStringLiteral("Burro chiarificato");
    const qint64 id = Ricetta(nome, base ? QStringLiteral("200") : QStringLiteral("020"),
                              base ? QVariant() : QVariant(10), 0, burro, 0.98);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), nome);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    const QString mostrato = Casella(w, PesoOttenuto)->text();
    supporto::Digita(Casella(w, Chef), QStringLiteral("Anna Verdi"));
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Valore(QStringLiteral("SELECT Chef FROM Ricette WHERE Id_Ricetta = ?"), {id}).toString(),
             QStringLiteral("Anna Verdi"));
    QCOMPARE(Casella(w, PesoOttenuto)->text(), mostrato);
    const QVariant peso = Valore(QStringLiteral("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?"), {id});
    QVERIFY2(peso.isNull() || peso.toDouble() == 0, qPrintable(peso.toString()));
}

void TestPesoFinaleZero::zeroCalcolato_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("svuotato");   // the portion weight emptied afterwards
    QTest::newRow("portion weight emptied") << "Italiano" << true;
    QTest::newRow("portion weight emptied, English") << "English" << true;
    QTest::newRow("portion weight kept") << "Italiano" << false;
}

// A portion weight of 0,0001 g on 10 portions gives a final weight of 0:
// Applica refuses it naming the final weight's box, whether the portion
// weight that gave it is still there or was emptied since; nothing is
// stored, the edits stay, and a weight typed over the 0 is saved.
void TestPesoFinaleZero::zeroCalcolato()
{
    QFETCH(QString, lingua);
    QFETCH(bool, svuotato);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Fisso=0"), QStringLiteral("Wizard=0")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    const QString nome = QStringLiteral("Burro aromatizzato");
    const qint64 id = Ricetta(nome, QStringLiteral("020"), 10, 900, Prodotto(QStringLiteral("Burro di malga"), 8.0),
                              0.98);
    const QString prima = Archivio(id);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), nome);
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    supporto::Digita(Casella(w, Chef), QStringLiteral("Anna Verdi"));
    supporto::Digita(Casella(w, PesoPorzione), QStringLiteral("0,0001"));
    if (svuotato)
        supporto::Svuota(Casella(w, PesoPorzione));
    if (QTest::currentTestFailed())
        return;
    QLineEdit* peso = Casella(w, PesoOttenuto);
    QCOMPARE(peso->text(), QStringLiteral("0"));
    const QString pesi = Casella(w, Porzioni)->text() + u'|' + Casella(w, PesoPorzione)->text();

    ApplicaCliccata(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(c.amb.boxes.size(), 1);
    QVERIFY2(c.amb.boxCon(CasellaNumero::di(peso)->nome()), qPrintable(c.amb.testi().join(u'\n')));
    if (svuotato) {
        // no typed figure gave it: the box's own words, the focus in it
        QVERIFY2(c.amb.boxCon(RifiutoZero(peso)), qPrintable(c.amb.testi().join(u'\n')));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(peso), supporto::Attesa());
    }
    QCOMPARE(Archivio(id), prima);
    QCOMPARE(peso->text(), QStringLiteral("0"));
    QCOMPARE(Casella(w, Chef)->text(), QStringLiteral("Anna Verdi"));
    QCOMPARE(Casella(w, Porzioni)->text() + u'|' + Casella(w, PesoPorzione)->text(), pesi);
    QVERIFY(supporto::ApplicaAcceso(w));

    // corrected: the weight stored
    if (!svuotato)
        supporto::Svuota(Casella(w, PesoPorzione));
    supporto::Digita(peso, QStringLiteral("950"));
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Valore(QStringLiteral("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?"), {id}).toDouble(), 950.0);
    QCOMPARE(Valore(QStringLiteral("SELECT Chef FROM Ricette WHERE Id_Ricetta = ?"), {id}).toString(),
             QStringLiteral("Anna Verdi"));
}

void TestPesoFinaleZero::zeroNelWizard_data()
{
    QTest::addColumn<bool>("base");
    QTest::addColumn<QString>("tasti");
    for (bool base : {false, true})
        for (const char* tasti : {"0", "00", "000"})
            QTest::newRow(qPrintable(QStringLiteral("%1, \"%2\"")
                                         .arg(base ? QStringLiteral("base") : QStringLiteral("dish"), QLatin1String(tasti))))
                << base << tasti;
}

// The wizard started by File > Nuovo over the recipe window, its pages
// filled with keys and clicks, the final weight typed as 0: Fine names the
// box on its page, the focus in it, every page's entry kept and nothing
// stored; the weight typed over it, Fine stores the recipe with it.
void TestPesoFinaleZero::zeroNelWizard()
{
    QFETCH(bool, base);
    QFETCH(QString, tasti);
    Cornice c(supporto::PreferenzeInLingua(QStringLiteral("Italiano"), {QStringLiteral("Wizard=1")}));
    QVERIFY(c.m);
    CaricaMessaggi();
    Prodotto(QStringLiteral("Zucchero semolato"), 1.5);
    const QString nome = QStringLiteral("Crema del wizard");
    const QString prima = Valore(QStringLiteral("SELECT Count(*) FROM Ricette")).toString();

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QVERIFY(supporto::Assestato(sw->widget()));

    bool visto = false;
    QString rifiuto, mostrato;
    QStringList tenuti;
    const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("frmWizard"), [&](QDialog* wz) {
        visto = true;
        auto casella = [wz](const char* n) { return wz->findChild<QLineEdit*>(QLatin1String(n)); };
        auto clicca = [wz](const char* n) {
            auto* b = wz->findChild<QAbstractButton*>(QLatin1String(n));
            QVERIFY2(b && b->isEnabled(), n);
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(supporto::Assestato(wz));
        };
        // (the first page asks for portions also of a base recipe, which
        // does not store them)
        supporto::Digita(casella("txtDescr"), nome);
        supporto::Digita(casella("txtNumPorz"), QStringLiteral("6"));
        clicca("cmdAvanti");
        // the classification: first entries, the course of the case
        for (const char* combo : {"cboCategoria", "cboPortata", "cboStagione"}) {
            auto* cb = wz->findChild<widgets::CodedCombo*>(QLatin1String(combo));
            QVERIFY(cb);
            int indice = 0;
            if (qstrcmp(combo, "cboPortata") == 0)
                for (int i = 0; i < cb->ListCount(); ++i)
                    if (cb->Code(i) == (base ? QLatin1String("200") : QLatin1String("020")))
                        indice = i;
            cb->setListIndex(indice);
        }
        if (base)
            clicca("optBase_1");
        clicca("cmdAvanti");
        // one ingredient: its name and quantity typed, Aggiungi
        auto* ingrediente = wz->findChild<widgets::CodedCombo*>(QStringLiteral("cboIng"));
        QVERIFY(ingrediente);
        supporto::Digita(ingrediente, QStringLiteral("Zucchero semolato"));
        supporto::Digita(casella("txtI"), QStringLiteral("500"));
        clicca("cmdAggiungi");
        auto* righe = wz->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QVERIFY(righe);
        QCOMPARE(righe->Count(), 1);

        QLineEdit* peso = casella("txt1_9");
        supporto::Digita(peso, tasti);
        mostrato = peso->text();
        c.amb.boxes.clear();
        clicca("cmdFine");
        rifiuto = RifiutoZero(peso);
        QVERIFY2(c.amb.boxCon(rifiuto), qPrintable(c.amb.testi().join(u'\n')));
        QCOMPARE(c.amb.boxes.size(), 1);
        QVERIFY(wz->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(peso), supporto::Attesa());
        tenuti << casella("txtDescr")->text() << casella("txtNumPorz")->text() << peso->text()
               << QString::number(righe->Count());
        QCOMPARE(Valore(QStringLiteral("SELECT Count(*) FROM Ricette")).toString(), prima);

        // the weight corrected: Fine stores the recipe
        c.amb.boxes.clear();
        supporto::Digita(peso, QStringLiteral("480"));
        clicca("cmdFine");
    });
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
    QVERIFY2(visto, "the wizard did not open");
    QVERIFY(supporto::Quando([] { return !QApplication::activeModalWidget(); }));
    QVERIFY(supporto::Assestato());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!rifiuto.isEmpty());
    QCOMPARE(tenuti, (QStringList{nome, QStringLiteral("6"), mostrato, QStringLiteral("1")}));
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(u'\n')));
    const QVariant id = Valore(QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = ?"), {nome});
    QVERIFY(id.isValid());
    QCOMPARE(Valore(QStringLiteral("SELECT PesoOttenuto FROM Ricette WHERE Id_Ricetta = ?"), {id}).toDouble(), 480.0);
}

void TestPesoFinaleZero::costoAlMezzoCentesimo_data()
{
    QTest::addColumn<double>("prezzo");     // per kilogram
    QTest::addColumn<double>("quantita");   // kilograms
    QTest::addColumn<int>("porzioni");
    QTest::addColumn<double>("costo");      // the engine's cost of a portion
    // each a half cent before rounding: 0,085, 0,025, 0,085, 0,045, 0,105
    QTest::newRow("2,50 /kg, 0,2 kg, 6 portions") << 2.5 << 0.2 << 6 << 0.09;
    QTest::newRow("1,25 /kg, 0,1 kg, 5 portions") << 1.25 << 0.1 << 5 << 0.03;
    QTest::newRow("0,85 /kg, 1 kg, 10 portions") << 0.85 << 1.0 << 10 << 0.09;
    QTest::newRow("0,45 /kg, 1 kg, 10 portions") << 0.45 << 1.0 << 10 << 0.05;
    QTest::newRow("1,05 /kg, 1 kg, 10 portions") << 1.05 << 1.0 << 10 << 0.11;
}

// A dish without a portion weight, saved from the window: the cost of a
// portion it shows and stores is the engine's serving cost of the recipe,
// which every menu gives it.
void TestPesoFinaleZero::costoAlMezzoCentesimo()
{
    QFETCH(double, prezzo);
    QFETCH(double, quantita);
    QFETCH(int, porzioni);
    QFETCH(double, costo);
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0")});
    QVERIFY(c.m);
    CaricaMessaggi();
    const qint64 id = Ricetta(QStringLiteral("Salsa di prova"), QStringLiteral("020"), porzioni, QVariant(),
                              Prodotto(QStringLiteral("Pomodori pelati"), prezzo), quantita);
    QCOMPARE(CostoRicettaGrammatura(QString::number(id), QStringLiteral("C")), costo);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Salsa di prova"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    supporto::Digita(Casella(w, Chef), QStringLiteral("Anna Verdi"));
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Numero(Etichetta(w, CostoPorzione)->text()), costo);
    QCOMPARE(Valore(QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?"), {id}).toDouble(),
             CostoRicettaGrammatura(QString::number(id), QStringLiteral("C")));
}

// Portions that cost nothing: a new recipe starts with no price; a base
// recipe's price worked out from a portion weight goes with it; a dish's
// price typed by the cook stands, is stored and stands when opened again.
void TestPesoFinaleZero::prezzoSenzaCosto()
{
    Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("Wizard=0"), QStringLiteral("Fisso=0")});
    QVERIFY(c.m);
    CaricaMessaggi();
    const qint64 burro = Prodotto(QStringLiteral("Burro di malga"), 8.0);
    Ricetta(QStringLiteral("Fondo di burro cotto"), QStringLiteral("200"), QVariant(), 900, burro, 0.98);
    const qint64 acqua = Ricetta(QStringLiteral("Acqua aromatizzata"), QStringLiteral("020"), 4, QVariant(),
                                 Prodotto(QStringLiteral("Acqua di fonte"), QVariant()), 1.0);

    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Fondo di burro cotto"));
    QVERIFY(w);
    QVERIFY(supporto::Assestato(w));
    QLineEdit* prezzo = Casella(w, PrezzoVPorzione);
    QCOMPARE(Numero(Etichetta(w, CostoPorzione)->text()), 0.0);
    QCOMPARE(Numero(prezzo->text()), 0.0);
    QCOMPARE(Numero(Etichetta(w, Margine)->text()), 0.0);

    // a portion weight gives the portion a cost and a price; emptied, both go
    supporto::Digita(Casella(w, PesoPorzione), QStringLiteral("90"));
    QVERIFY2(Numero(Etichetta(w, CostoPorzione)->text()) > 0, qPrintable(Etichetta(w, CostoPorzione)->text()));
    QVERIFY2(Numero(prezzo->text()) > 0, qPrintable(prezzo->text()));
    supporto::Svuota(Casella(w, PesoPorzione));
    QCOMPARE(Numero(Etichetta(w, CostoPorzione)->text()), 0.0);
    QCOMPARE(Numero(prezzo->text()), 0.0);
    QCOMPARE(Numero(Etichetta(w, Margine)->text()), 0.0);

    // a new recipe: no starting price
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")));
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Casella(w, 0)->text(), QString());
    QCOMPARE(prezzo->text(), QString());

    // a dish of a product without price: the price the cook types stands
    // beside its cost of nothing, through a later calculation, once stored
    // and once opened again
    supporto::ApriDalAlbero(w, QStringLiteral("Acqua aromatizzata"));
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Numero(Etichetta(w, CostoPorzione)->text()), 0.0);
    supporto::Digita(prezzo, QStringLiteral("3"));
    supporto::Digita(Casella(w, Porzioni), QStringLiteral("5"));
    QCOMPARE(Numero(prezzo->text()), 3.0);
    QCOMPARE(Numero(Etichetta(w, Margine)->text()), 3.0);
    supporto::SalvataInSilenzio(c, w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Valore(QStringLiteral("SELECT PrezzoVPorzione FROM Ricette WHERE Id_Ricetta = ?"), {acqua}).toDouble(),
             3.0);
    supporto::ApriDalAlbero(w, QStringLiteral("Fondo di burro cotto"));
    QVERIFY(supporto::Assestato(w));
    supporto::ApriDalAlbero(w, QStringLiteral("Acqua aromatizzata"));
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(Numero(prezzo->text()), 3.0);
    supporto::Digita(Casella(w, Porzioni), QStringLiteral("6"));
    QCOMPARE(Numero(prezzo->text()), 3.0);
}

QTEST_MAIN(TestPesoFinaleZero)
#include "tst_pesofinalezero.moc"
