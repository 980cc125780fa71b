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
#include "support/Digitare.h"
#include "support/NelDialogo.h"
#include "ui_frmWizard.h"
#include "wizards/frmWizard.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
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
QString DiversaDa(QWidget* w, const QString& box, const std::optional<figure::Figura>& f, const QString& cosa,
                  double scala = 1)
{
    auto* e = w->findChild<QLineEdit*>(box);
    CasellaNumero* n = e ? CasellaNumero::di(e) : nullptr;
    if (!n || !f || !f->regola)
        return box + QStringLiteral(": no box or no rule");
    RegolaNumero atteso = *f->regola;
    atteso.minimo *= scala;
    atteso.massimo *= scala;
    const RegolaNumero& r = n->regola();
    auto uguale = [](double a, double b) { return a == b || std::fabs(a - b) <= 1e-9 * std::fabs(b); };
    if (!uguale(r.minimo, atteso.minimo) || !uguale(r.massimo, atteso.massimo) || r.segno != atteso.segno
        || (r.decimali && !atteso.decimali) || r.cifreDecimali != atteso.cifreDecimali)
        return QStringLiteral("%1 (%2): %3 / %4").arg(box, cosa, Testo(r), Testo(atteso));
    return QString();
}

QString Diversa(QWidget* w, const QString& box, const QString& tabella, const QString& colonna, double scala = 1)
{
    return DiversaDa(w, box, figure::FiguraColonna(tabella, colonna), tabella + QLatin1Char('.') + colonna, scala);
}

// The boxes of `w` named in `caselle` (box, table, column, ...) that take
// another rule than their column's.
QStringList Diverse(QWidget* w, const QStringList& caselle)
{
    QStringList diverse;
    for (int i = 0; i + 2 < caselle.size(); i += 3) {
        const QString d = Diversa(w, caselle[i], caselle[i + 1], caselle[i + 2]);
        if (!d.isEmpty())
            diverse << d;
    }
    return diverse;
}

// The quantity box `box` of `w` against a row's quantity in the unit
// shown: grams (a thousand to a stored kilogram), kilograms or pieces.
QString QuantitaDiversa(QWidget* w, const QString& box, bool pezzi, int um)
{
    return DiversaDa(w, box, figure::FiguraQuantita(pezzi),
                     QStringLiteral("Ingredienti.Quantita %1").arg(pezzi ? "pieces" : um == 1 ? "kg" : "g"),
                     !pezzi && um != 1 ? 1000 : 1);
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

    // The recipe window's quantity box, in each unit mode of the settings
    // and for a weighed and a counted product picked in its strip, holds
    // the rule of a row's quantity in the unit it shows.
    void quantitaInOgniUnita_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("prodotto");
        QTest::addColumn<bool>("pezzi");
        QTest::newRow("grams, butter") << 0 << "Burro" << false;
        QTest::newRow("grams, eggs") << 0 << "Uova" << true;
        QTest::newRow("kilograms, butter") << 1 << "Burro" << false;
        QTest::newRow("kilograms, eggs") << 1 << "Uova" << true;
    }
    void quantitaInOgniUnita()
    {
        QFETCH(int, um);
        QFETCH(QString, prodotto);
        QFETCH(bool, pezzi);
        Cornice c({QStringLiteral("[PREFERENZE]"), QStringLiteral("UM=%1").arg(um)});
        CaricaMessaggi();
        supporto::CucinaManuale();
        QCOMPARE(int(G().Impostazioni.UM), um);
        QWidget* ricetta = ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
        QVERIFY(ricetta);
        // before a product is picked the box types a weight
        QVERIFY2(QuantitaDiversa(ricetta, QStringLiteral("txtI"), false, um).isEmpty(),
                 qPrintable(QuantitaDiversa(ricetta, QStringLiteral("txtI"), false, um)));
        auto* cbo = ricetta->findChild<QComboBox*>(QStringLiteral("cboIng"));
        auto* quantita = ricetta->findChild<QLineEdit*>(QStringLiteral("txtI"));
        auto* sigla = ricetta->findChild<QLabel*>(QStringLiteral("lblUM"));
        QVERIFY(cbo && quantita && sigla);
        supporto::Digita(cbo, prodotto);
        QTRY_VERIFY(!sigla->text().isEmpty());
        quantita->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(quantita->hasFocus());
        QVERIFY2(QuantitaDiversa(ricetta, QStringLiteral("txtI"), pezzi, um).isEmpty(),
                 qPrintable(QuantitaDiversa(ricetta, QStringLiteral("txtI"), pezzi, um)));
    }

    // The wizards, started as a cook starts them (the window's Nuovo with
    // the setting on), in each unit mode: every box that writes a stored
    // figure holds its column's rule; the recipe wizard's quantity that of
    // a weighed row, then of a counted one once the picker names eggs.
    void procedureGuidate_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<int>("um");
        QTest::addColumn<QStringList>("caselle");
        const QStringList ricetta{"txtNumPorz", "Ricette", "Porzioni", "txt1_5", "Ricette", "PesoBanchetto",
                                  "txt1_9",     "Ricette", "PesoOttenuto"};
        const QStringList menu{"txtNumPorz", "Menu", "Coperti", "txtIva", "Menu", "AliquotaIVA",
                               "txtDoruVaze", "Menu", "DoruVaze"};
        for (int um : {0, 1}) {
            QTest::addRow("recipe wizard, UM %d", um) << "Menu_06_02" << "Wizard" << "frmWizard" << um << ricetta;
            QTest::addRow("menu wizard, UM %d", um) << "Menu_06_03" << "WizardMenu" << "frmWizardMenu" << um << menu;
        }
    }
    void procedureGuidate()
    {
        QFETCH(QString, voce);
        QFETCH(QString, chiave);
        QFETCH(QString, dialogo);
        QFETCH(int, um);
        QFETCH(QStringList, caselle);
        Cornice c({QStringLiteral("[PREFERENZE]"), chiave + QStringLiteral("=1"), QStringLiteral("UM=%1").arg(um)});
        CaricaMessaggi();
        supporto::CucinaManuale();
        QVERIFY(c.comando(voce));
        QStringList diverse;
        bool visto = false;
        const auto guardia = supporto::NelDialogo(c.m.get(), dialogo, [&](QDialog* d) {
            visto = true;
            diverse = Diverse(d, caselle);
            auto* w = qobject_cast<frmWizard*>(d);
            if (!w)
                return;
            for (bool pezzi : {false, true}) {
                if (pezzi) {
                    // the ingredients' page, eggs picked
                    Ui::frmWizard& u = w->ui();
                    u.txtDescr->setText(QStringLiteral("Torta della walk"));
                    u.txtNumPorz->setText(QStringLiteral("4"));
                    u.cmdAvanti->click();
                    u.cboCategoria->setListIndex(0);
                    for (int i = 0; i < u.cboPortata->ListCount(); ++i)
                        if (u.cboPortata->Code(i) == QLatin1String("020"))
                            u.cboPortata->setListIndex(i);
                    u.cboStagione->setListIndex(0);
                    u.cmdAvanti->click();
                    if (w->PaginaVisibile() != 2) {
                        diverse << QStringLiteral("the ingredients' page not reached");
                        return;
                    }
                    u.cboIng->setEditText(QStringLiteral("Uova"));
                    w->cboIng_LostFocus();
                }
                const QString q = QuantitaDiversa(d, QStringLiteral("txtI"), pezzi, um);
                if (!q.isEmpty())
                    diverse << q;
            }
        });
        QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")) || visto);
        QTRY_VERIFY(visto);
        QVERIFY2(diverse.isEmpty(), qPrintable(diverse.join(QLatin1Char('\n'))));
    }

    // The bulk price update, the receipt's line and the stock adjustment's
    // line, opened from their menu entries: every box that writes a stored
    // figure (a price, a movement's quantity and costs, a stock) holds its
    // column's rule.
    void prezziEMagazzino()
    {
        Cornice c;
        CaricaMessaggi();
        supporto::CucinaManuale();
        QStringList diverse;
        QMdiSubWindow* carico = c.comando(QStringLiteral("Menu_09_02"));
        QVERIFY(carico);
        diverse << Diverse(carico->widget(), {"txt1_10", "Movimenti", "M_Quantita", "txt1_12", "Movimenti",
                                              "M_CostoUnitario", "txt1_7", "Carico", "Importo"});
        const QString totale = Diversa(carico->widget(), QStringLiteral("txt1_13"), QStringLiteral("Movimenti"),
                                       QStringLiteral("M_CostoTotale"));
        QMdiSubWindow* rettifiche = c.comando(QStringLiteral("Menu_09_03"));
        QVERIFY(rettifiche);
        diverse << Diverse(rettifiche->widget(), {"txt1_12", "RettificaMov", "R_NuovaGiacenza", "txt1_10",
                                                  "RettificaMov", "R_GiacenzaAttuale"});
        QStringList prezzi;
        bool visto = false;
        {
            const auto guardia = supporto::NelDialogo(c.m.get(), QStringLiteral("AggiornaPrezzo"), [&](QDialog* d) {
                visto = true;
                // the amount of a change and the range of prices are prices
                prezzi = Diverse(d, {"txt1_1", "Prodotti", "Prezzo", "txt1_2", "Prodotti", "Prezzo", "txt1_3",
                                     "Prodotti", "Prezzo"});
            });
            QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_02_05")) || visto);
            QTRY_VERIFY(visto);
        }
        QVERIFY2(diverse.isEmpty(), qPrintable(diverse.join(QLatin1Char('\n'))));
        QVERIFY2(totale.isEmpty(), qPrintable(totale));
        QVERIFY2(prezzi.isEmpty(), qPrintable(prezzi.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFigureArchivio)
#include "tst_figurearchivio.moc"
