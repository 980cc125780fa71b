// One table of the figures the archive stores: every number column of every
// table of the archive is named in it, and the boxes the windows put on
// those columns hold the table's rule.

#include "costing/FigureArchivio.h"
#include "exchange/PacchettoScambio.h"
#include "products/RegolePrezzo.h"
#include "recipes/SchedaRicetta.h"
#include "reference/FigureTabelle.h"
#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"

#include <QLineEdit>
#include <QTest>

#include <cmath>

using supporto::ApriDaVoce;
using supporto::Cornice;

namespace {

bool Numerica(dao::DataType t)
{
    return dao::IsNumericType(t);
}

// What a box takes, as a line a failure shows.
QString Testo(const RegolaNumero& r)
{
    return QStringLiteral("min %1 max %2 segno %3 decimali %4 cifre %5")
        .arg(r.minimo, 0, 'g', 17).arg(r.massimo, 0, 'g', 17).arg(r.segno).arg(r.decimali).arg(r.cifreDecimali);
}

// Whether the number box `box` of window `w` takes what the table's rule for
// `tabella`.`colonna` takes (a box typing grams of a column of kilograms
// scaled by `scala`): a box may type fewer decimals than the stored figure
// keeps, never another range. Empty when it does; what differs otherwise.
QString Diversa(QWidget* w, const QString& box, const QString& tabella, const QString& colonna, double scala = 1)
{
    auto* e = w->findChild<QLineEdit*>(box);
    CasellaNumero* n = e ? CasellaNumero::di(e) : nullptr;
    const std::optional<figure::Figura> f = figure::FiguraColonna(tabella, colonna);
    if (!n || !f || !f->regola)
        return box + QStringLiteral(": no box or no rule");
    RegolaNumero atteso = *f->regola;
    atteso.minimo *= scala;
    atteso.massimo *= scala;
    const RegolaNumero& r = n->regola();
    auto uguale = [](double a, double b) { return a == b || std::fabs(a - b) <= 1e-9 * std::fabs(b); };
    if (!uguale(r.minimo, atteso.minimo) || !uguale(r.massimo, atteso.massimo) || r.segno != atteso.segno
        || (r.decimali && !atteso.decimali) || r.cifreDecimali != atteso.cifreDecimali)
        return QStringLiteral("%1 (%2.%3): %4 / %5").arg(box, tabella, colonna, Testo(r), Testo(atteso));
    return QString();
}

} // namespace

class TestFigureArchivio : public QObject {
    Q_OBJECT

private slots:
    // Every number column of every table of the archive is named; no name
    // stands for a column the archive lacks.
    void ogniColonnaNumericaNominata()
    {
        Cornice c;
        const QStringList tabelle = figure::TabelleFigure();
        // the package's eight tables among them
        for (const scambio::TabellaScambio& t : scambio::TabelleScambio())
            QVERIFY2(tabelle.contains(t.tabella), qPrintable(t.tabella));
        QStringList mancanti, informazioni, senzaNome;
        for (const QString& tabella : G().DB.TableNames()) {
            const bool info = tabella.startsWith(QLatin1String("z "));
            // every table of the archive holding a number column is listed
            if (!info && !tabelle.contains(tabella, Qt::CaseInsensitive))
                senzaNome << tabella;
            if (info)
                informazioni << tabella;
            const dao::TableDef def = G().DB.TableDefs(tabella);
            bool numeri = false;
            for (int i = 0; i < def.fields.size(); ++i) {
                const dao::FieldDef& f = def.fields.at(i);
                if (!Numerica(f.type))
                    continue;
                numeri = true;
                const std::optional<figure::Figura> figura = reference::FiguraArchivio(tabella, f.name, i, f.type);
                if (!figura || (info && dao::IsNumericType(f.type) && f.name != QLatin1String("Cambio") && !figura->regola))
                    mancanti << tabella + QLatin1Char('.') + f.name;
            }
            if (!numeri)
                senzaNome.removeAll(tabella);
        }
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.join(QStringLiteral(", "))));
        QVERIFY2(senzaNome.isEmpty(), qPrintable(senzaNome.join(QStringLiteral(", "))));
        QVERIFY(informazioni.size() >= 9);
        // a column the table names is in the archive, as a number
        for (const QString& tabella : tabelle) {
            const dao::TableDef def = G().DB.TableDefs(tabella);
            for (const dao::FieldDef& f : def.fields)
                if (!Numerica(f.type))
                    QVERIFY2(!figure::FiguraColonna(tabella, f.name), qPrintable(tabella + "." + f.name));
        }
        QVERIFY(!figure::FiguraColonna(u"Ricette", u"Colonna che non c'è"));
    }

    // The product card's and the recipe window's number boxes, opened from
    // their menu entries, take what the table's rule for their column
    // takes: a box may type fewer decimals than the stored figure keeps,
    // never another range.
    void caselleConLaRegolaDellaColonna()
    {
        Cornice c;
        CaricaMessaggi();
        supporto::CucinaManuale();
        QStringList diverse;
        auto confronta = [&](QWidget* w, const QString& box, const QString& tabella, const QString& colonna,
                             double scala = 1) {
            const QString d = Diversa(w, box, tabella, colonna, scala);
            if (!d.isEmpty())
                diverse << d;
        };

        QWidget* card = ApriDaVoce(c, QStringLiteral("Menu_06_01"), QStringLiteral("Uova"));
        QVERIFY(card);
        for (int i = 0; i < products::kNumeroCaselle; ++i)
            if (products::PannelloCasella(i) >= 0)
                confronta(card, QStringLiteral("txt1_%1").arg(i), products::TabellaCasella(i), products::ColonnaCasella(i));
        confronta(card, QStringLiteral("txtRif"), QStringLiteral("Prodotti"), QStringLiteral("PesoRiferimento"));

        QWidget* ricetta = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
        QVERIFY(ricetta);
        for (int i = 2; i < ricetta::NumeroTxt1; ++i)
            confronta(ricetta, QStringLiteral("txt1_%1").arg(i), QStringLiteral("Ricette"),
                      QString::fromLatin1(ricetta::ColonneTxt1[size_t(i)]));
        // the quantity box types grams, the row stores kilograms
        QCOMPARE(G().Impostazioni.UM, 0);
        confronta(ricetta, QStringLiteral("txtI"), QStringLiteral("Ingredienti"), QStringLiteral("Quantita"), 1000);
        QVERIFY2(diverse.isEmpty(), qPrintable(diverse.join(QLatin1Char('\n'))));
    }

    // The menu's and the quote's figure boxes, opened from their menu
    // entries on the sample kitchen's banquet, hold the rule of the column
    // each is stored in.
    void caselleDelleFinestre_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("caselle");   // box, table, column, ...
        const QString menu = QStringLiteral("Pranzo di nozze Bianchi");
        QTest::newRow("menu") << "Menu_06_03" << menu
                              << QStringList{"txt1_1", "Menu", "Coperti",
                                             "txtIva", "Menu", "AliquotaIVA",
                                             "txtDoruVaze", "Menu", "DoruVaze",
                                             "txtPrezzoVCop", "Menu", "PrezzoVCop",
                                             "txtPrezzoVMenu", "Menu", "PrezzoVMenu",
                                             "txtP", "Menu_Ricette", "Porzioni_Coperti",
                                             "txtCp", "Menu_Ricette", "Porzioni_Coperti",
                                             "txtPerc", "Menu_Ricette", "Perc",
                                             "txtFinale", "Menu_Ricette", "Importo"};
        QTest::newRow("quote") << "Menu_02_01" << "Matrimonio Bianchi"
                               << QStringList{"txt1_2", "Preventivi", "AliquotaIva",
                                              "txt1_3", "Preventivi", "PercDoruVaze",
                                              "txt1_4", "Preventivi", "PercCostiFissi",
                                              "txt1_5", "Preventivi", "ImportoCostiFissi",
                                              "txt1_6", "Preventivi", "PercCostiVariabili",
                                              "txt1_7", "Preventivi", "ImportoCostiVariabili",
                                              "txt1_8", "Preventivi", "CostoCoperto"};
    }
    void caselleDelleFinestre()
    {
        QFETCH(QString, voce);
        QFETCH(QString, record);
        QFETCH(QStringList, caselle);
        Cornice c;
        CaricaMessaggi();
        supporto::CucinaManuale();
        QWidget* w = ApriDaVoce(c, voce, record);
        QVERIFY(w);
        QStringList diverse;
        for (int i = 0; i + 2 < caselle.size(); i += 3) {
            const QString d = Diversa(w, caselle[i], caselle[i + 1], caselle[i + 2]);
            if (!d.isEmpty())
                diverse << d;
        }
        QVERIFY2(diverse.isEmpty(), qPrintable(diverse.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFigureArchivio)
#include "tst_figurearchivio.moc"
