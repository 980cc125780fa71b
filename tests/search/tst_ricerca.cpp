// The search window offscreen on the small archive: the lookup lists,
// Apply and the result list of every archive, refused filters, the hand-over
// to the menu editor, the recipe viewer, closing, a failing load, and both
// lists printed to PDF and read back.

#include "AmbienteRicerca.h"
#include "support/Attese.h"
#include "support/StatoRegistrato.h"

#include "search/Ricerca.h"
#include "search/RegoleInput.h"

#include "costing/Costi.h"
#include "services/CasellaNumero.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Lingua.h"

#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using search::Ricerca;
using widgets::CodedCombo;

namespace {

QStringList L(std::initializer_list<QString> l) { return QStringList(l); }

using supporto::StatoRegistrato;

QStringList chiavi(const Ricerca& r)
{
    QStringList k;
    for (const widgets::ListItem& i : r.lstRicette->Items())
        k << i.Key();
    return k;
}

QStringList colonna(const Ricerca& r, int sub)
{
    QStringList k;
    for (const widgets::ListItem& i : r.lstRicette->Items())
        k << (sub == 0 ? i.Text() : i.SubItem(sub));
    return k;
}

// A stand-in for the menu editor: its pick list takes entries, and its
// list procedure records the search it was handed.
class MenuFinto : public FinestraLavoro {
public:
    MenuFinto() : FinestraLavoro(QStringLiteral("Menu"), QStringLiteral("MENU"))
    {
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("cboRicette"));
        c->addItems({"Ricette", "Prodotti"});
        c->setCurrentIndex(0);
        procedura(proc::ListaScelteAttiva, [] { return true; });
        procedura(proc::CaricaLista, [this] { consegne << G().SqlRicerca; });
    }
    QStringList consegne;
};

class VisoreFinto : public FinestraLavoro {
public:
    VisoreFinto() : FinestraLavoro(QStringLiteral("VisualRicetta"), QStringLiteral("VISUALRICETTA"))
    {
        procedura(QStringLiteral("IdRicetta"), [this](const QVariantList& a) { ids << a.value(0).toString(); });
    }
    QStringList ids;
};

void scegli(Ricerca& r, const char* lista, const QString& codice)
{
    auto* c = r.campo<CodedCombo>(QLatin1String(lista));
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->Code(i) == codice)
            return c->setListIndex(i);
    QFAIL("no such code");
}

} // namespace

class TestRicerca : public QObject {
    Q_OBJECT
private slots:
    void listeCodificate()
    {
        AmbienteRicerca a;
        a.sql(QStringLiteral("UPDATE T_Documenti SET Codice = 40 WHERE Id_Documento = 4"));
        Ricerca r;
        for (const char* nome : {"cboTipo", "cboForn", "cboCategoria", "cboPortata", "cboTipoDocumento",
                                 "cboResp", "cboResponsabile", "CboTipoM"}) {
            auto* c = r.campo<CodedCombo>(QLatin1String(nome));
            QVERIFY2(c->ListCount() > 1, nome);
            QCOMPARE(c->ListIndex(), -1);
            QCOMPARE(c->Code(0), QStringLiteral("*"));
        }
        auto codici = [&](const char* nome) {
            QStringList l;
            auto* c = r.campo<CodedCombo>(QLatin1String(nome));
            for (int i = 1; i < c->ListCount(); ++i)
                l << c->Code(i);
            return l;
        };
        QVERIFY(!codici("cboTipo").contains("300"));
        QVERIFY(!codici("cboPortata").contains("200"));
        QCOMPARE(codici("cboForn"), L({"7", "8"}));
        // document types carry the code stock documents store
        QVERIFY(codici("cboTipoDocumento").contains("40"));
        // subtypes: none until a type is chosen, then that type's
        QCOMPARE(r.campo<CodedCombo>("cboStipo")->ListCount(), 0);
        scegli(r, "cboTipo", "120");
        QCOMPARE(codici("cboStipo").size(),
                 a.conta(QStringLiteral("SELECT COUNT(*) FROM T_SottoTipoProdotto WHERE Id_Tipo = '120'")));
        r.campo<CodedCombo>("cboTipo")->setListIndex(0);
        QCOMPARE(r.campo<CodedCombo>("cboStipo")->ListCount(), 1);
    }

    void prodotti()
    {
        AmbienteRicerca a;
        StatoRegistrato stato;
        Ricerca r;
        r.show();
        r.cmdApplica_Click();
        QCOMPARE(r.entitaLista(), QStringLiteral("P"));
        QCOMPARE(chiavi(r), L({"P6", "P3", "P1", "P7", "P2", "P4"}));
        // purchase price per portion; whole-price subtype as it is; a
        // contained quantity of 0 shows 0,00
        QCOMPARE(colonna(r, 1), L({"0,00", "1.234,50", "0,75", "0,03", "0,20", "0,50"}));
        QCOMPARE(colonna(r, 2).at(1), QStringLiteral("1.500,00"));
        QVERIFY(r.cmdStampa->isVisibleTo(&r));
        QVERIFY(r.CmdNuovaRic->isEnabled());
        QVERIFY(!r.SSTab1->isEnabled());
        QCOMPARE(stato.stato.trimmed(), TestoMessaggio(228) + QStringLiteral(" 6"));
        QCOMPARE(stato.messaggi.trimmed(), QString());   // status 183 cleared
    }

    // A list of results follows a switch of language: its headings in
    // English, and back in the same Italian.
    void intestazioniNellaLingua()
    {
        AmbienteRicerca a;
        struct Italiano {
            ~Italiano()
            {
                G().Impostazioni.Lingua = QStringLiteral("Italiano");
                CaricaMessaggi();
                ImpostaLingua();
            }
        } ritorno;
        Ricerca r;
        r.show();
        r.cmdApplica_Click();
        QCOMPARE(r.entitaLista(), QStringLiteral("P"));
        const auto intestazioni = [&](const char* lingua) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            CaricaMessaggi();
            ImpostaLingua();
            supporto::Assestato(&r);
            QStringList t;
            for (int c = 1; c <= r.lstRicette->ColumnCount(); ++c)
                t << r.lstRicette->ColumnText(c);
            return t;
        };
        QCOMPARE(intestazioni("English"), L({"Description", "Cost", "Sale"}));
        QCOMPARE(intestazioni("Italiano"), L({"Descrizione", "Costo", "Vendita"}));
        QCOMPARE(chiavi(r), L({"P6", "P3", "P1", "P7", "P2", "P4"}));
    }

    void ricetteEImportiNascosti()
    {
        AmbienteRicerca a;
        Ricerca r;
        r.SSTab1->setCurrentIndex(1);
        r.campo<QCheckBox>("chkBase_1")->setChecked(true);
        r.campo<QCheckBox>("chkBase_2")->setChecked(true);
        r.cmdApplica_Click();
        // base recipes with their cost per kilogram, each once
        QCOMPARE(chiavi(r), L({"R5", "R4"}));
        QCOMPARE(colonna(r, 1), L({"7,25", "6,50"}));
        QCOMPARE(r.RicettaSelezionata(), QStringLiteral("-1"));
        r.lstRicette->setSelectedItem(r.lstRicette->Item(2));
        QCOMPARE(r.RicettaSelezionata(), QStringLiteral("4"));

        // without a base box: the serving cost the engine gives each recipe
        r.CmdNuovaRic_Click();
        r.campo<QCheckBox>("chkBase_1")->setChecked(false);
        r.campo<QCheckBox>("chkBase_2")->setChecked(false);
        r.cmdApplica_Click();
        // (the fish soup's prawns are bought in units holding nothing: it
        // shows no cost, never one that leaves them out)
        QStringList attesi;
        for (const QString& k : chiavi(r))
            attesi << (k == QLatin1String("R6")
                           ? QString()
                           : FormattaNumero(Valuta::daDouble(CostoRicettaGrammatura(k.mid(1), QStringLiteral("C"))),
                                            ".00"));
        QCOMPARE(colonna(r, 1), attesi);
        QVERIFY(attesi.join(QString()).remove(QLatin1Char('0')).remove(QLatin1Char(',')).size() > 0);

        G().Impostazioni.Nascondi = -1;
        r.CmdNuovaRic_Click();
        r.cmdApplica_Click();
        QCOMPARE(chiavi(r), L({"R3", "R6", "R2", "R1"}));
        QCOMPARE(colonna(r, 1), L({"", "", "", ""}));
        QCOMPARE(colonna(r, 2), L({"", "", "", ""}));
    }

    // Figures that repeat down the list (the same price, the same lines, no
    // lines, no price) each show as their own row's: the list writes a
    // figure once a fill and must not hand one row's text to another.
    void cifreRipetute()
    {
        AmbienteRicerca a;
        a.sql(QStringLiteral(
            "INSERT INTO Ricette (Id_Ricetta, Descrizione, PrezzoV, Porzioni, PesoOttenuto) VALUES"
            " (7, 'Pane casereccio', 12, 4, 400), (8, 'Penne rigate', NULL, 4, 400),"
            " (9, 'Acqua e sale', 0, 4, 400);"
            "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata) VALUES (7, '020'), (8, '040'), (9, '020');"
            "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Posizione, Quantita) VALUES"
            " (8, 2, 1, 0.32), (8, 3, 2, 0.4);"
            "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Prezzo, PrezzoV, Ricarico,"
            " Congelato, QtaContenuta, QtaPorzione) VALUES"
            " (8, 'Olio nuovo', '020', '020', 10, 15, 50, 0, 2, 150),"
            " (9, 'Olio senza prezzo', '020', '020', 10, NULL, 50, 0, 2, 150)"));
        Ricerca r;
        r.SSTab1->setCurrentIndex(1);
        r.cmdApplica_Click();
        QCOMPARE(chiavi(r), L({"R9", "R3", "R7", "R6", "R2", "R8", "R1"}));
        // selling prices: the same price twice, none, and zero
        QCOMPARE(colonna(r, 2), L({"0,00", "8,00", "12,00", "1.500,00", "10,00", "", "12,00"}));
        // serving costs as the engine gives them; the same lines give the
        // same cost, no lines a cost of 0 with its decimals; none for the
        // fish soup, whose prawns come in units holding nothing
        QStringList costi;
        for (const QString& k : chiavi(r))
            costi << (k == QLatin1String("R6")
                          ? QString()
                          : FormattaNumero(Valuta::daDouble(CostoRicettaGrammatura(k.mid(1), QStringLiteral("C"))),
                                           ".00"));
        QCOMPARE(colonna(r, 1), costi);
        QCOMPARE(r.lstRicette->Item(QStringLiteral("R7")).SubItem(1), QStringLiteral("0,00"));
        QCOMPARE(r.lstRicette->Item(QStringLiteral("R8")).SubItem(1),
                 r.lstRicette->Item(QStringLiteral("R2")).SubItem(1));
        QVERIFY(r.lstRicette->Item(QStringLiteral("R2")).SubItem(1) != QStringLiteral("0,00"));

        // products: a copy of a product shows its figures; no price shows
        // nothing, and the next row's price is its own again
        r.CmdNuovaRic_Click();
        r.SSTab1->setCurrentIndex(0);
        r.cmdApplica_Click();
        const auto riga = [&](const char* k) {
            const widgets::ListItem i = r.lstRicette->Item(QLatin1String(k));
            return L({i.SubItem(1), i.SubItem(2)});
        };
        QCOMPARE(riga("P1"), L({"0,75", "15,00"}));
        QCOMPARE(riga("P8"), L({"0,75", "15,00"}));
        QCOMPARE(riga("P9"), L({"0,75", ""}));
        QCOMPARE(riga("P3"), L({"1.234,50", "1.500,00"}));
    }

    // A filter that is no number stops Apply with a message naming the box,
    // the focus in it; nothing runs and the list stays.
    void filtroRifiutato()
    {
        AmbienteRicerca a;
        Ricerca r;
        r.show();
        r.SSTab1->setCurrentIndex(4);
        r.cmdApplica_Click();
        const QStringList prima = chiavi(r);
        QCOMPARE(prima, L({"F7", "F8"}));
        r.CmdNuovaRic_Click();
        r.SSTab1->setCurrentIndex(1);
        r.campo<QLineEdit>("txtKcalR")->setText(QStringLiteral(","));
        a.boxes.clear();
        const QString sql = G().SqlRicerca;
        r.cmdApplica_Click();
        QCOMPARE(a.boxes.size(), 1);
        QCOMPARE(a.boxes[0].testo, TestoMessaggio(957).arg(QStringLiteral("Kilocalorie porzione")));
        QCOMPARE(r.focusWidget(), r.campo<QLineEdit>("txtKcalR"));
        QCOMPARE(G().SqlRicerca, sql);
        QCOMPARE(chiavi(r), prima);
        QVERIFY(r.SSTab1->isEnabled());
        // nor does it print
        r.cmdStampa_Click();
        QCOMPARE(a.boxes.size(), 2);
    }

    // Every number criterion reads a figure as every number box of the
    // program does: each input typed (or pasted) is either refused naming
    // the box, nothing searched, or finds the records its figure typed
    // plainly finds. "!" is a refusal (the keys past the box's length, or
    // past the largest figure a box takes, included), "" an empty box.
    void criteriNumerici_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("modo");   // 0 typed, 1 keypad, 2 Alt+X, 3 Ctrl+V
        QTest::addColumn<QString>("decimali");
        QTest::addColumn<QString>("interi");
        QTest::addColumn<QString>("segno");
        // a separator a box refuses takes the whole entry with it, and the
        // keys typed on at once behind it: the box as it was, empty
        QTest::newRow("12,5") << "12,5" << 0 << "12,5" << "" << "12,5";
        QTest::newRow("12.5 keypad") << "12.5" << 1 << "12,5" << "" << "12,5";
        // so does a second separator: nothing of 1,5 kept
        QTest::newRow("1,5,0") << "1,5,0" << 0 << "" << "" << "";
        QTest::newRow("1.25") << "1.25" << 0 << "1,25" << "" << "1,25";
        QTest::newRow("1.2.3") << "1.2.3" << 0 << "" << "" << "";
        QTest::newRow("comma") << "," << 0 << "!" << "" << "!";
        // a sign the amount rule drops; stock on hand takes it
        QTest::newRow("-3") << "-3" << 0 << "3" << "3" << "-3";
        QTest::newRow("30 digits") << QString(30, QLatin1Char('9')) << 0 << "!" << "!" << "!";
        QTest::newRow("Alt+X") << "" << 2 << "" << "" << "";
        QTest::newRow("paste 12.5") << "12.5" << 3 << "12,5" << "!" << "12,5";
        QTest::newRow("paste 1.234") << "1.234" << 3 << "1234" << "1234" << "1234";
    }
    void criteriNumerici()
    {
        QFETCH(QString, testo);
        QFETCH(int, modo);
        AmbienteRicerca a;
        Ricerca r;
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        struct Casella {
            const char* nome;
            int scheda;
        };
        // one box of each kind and rule: the separator rule, no rule of the
        // window's, a signed figure, the amount rule, digits only
        const Casella caselle[] = {{"Text1_2", 0}, {"Text1_5", 0}, {"Text1_1", 0}, {"txtCostoDa", 1},
                                   {"txtKcalR", 1}, {"TxtCoperti", 2}, {"TxtPrezzoCopA", 3}};
        for (const Casella& c : caselle) {
            const QString nome = QLatin1String(c.nome);
            r.CmdNuovaRic_Click();
            r.SSTab1->setCurrentIndex(c.scheda);
            auto* box = r.campo<QLineEdit>(nome);
            CasellaNumero* numero = CasellaNumero::di(box);
            QVERIFY2(numero, c.nome);
            QFETCH(QString, decimali);
            QFETCH(QString, interi);
            QFETCH(QString, segno);
            QString piano = numero->regola().segno ? segno : numero->regola().decimali ? decimali : interi;
            // the amounts the box shows with two decimals once left are
            // searched as shown
            const bool formattata = nome == QLatin1String("Text1_2") || nome == QLatin1String("Text1_5");
            if (formattata && !piano.isEmpty() && piano != QLatin1String("!"))
                piano = search::FormatoImporto(piano);
            // the records the figure typed plainly finds
            QStringList trovate;
            if (piano != QLatin1String("!")) {
                box->setText(piano);
                r.cmdApplica_Click();
                trovate = chiavi(r);
                r.CmdNuovaRic_Click();
                r.SSTab1->setCurrentIndex(c.scheda);
            }
            box->clear();
            box->setFocus();
            a.boxes.clear();
            switch (modo) {
            case 0:
                QTest::keyClicks(box, testo);
                break;
            case 1:
                for (QChar ch : testo)
                    QTest::keyClick(box, ch == QLatin1Char('.') ? Qt::Key_Period : Qt::Key(ch.unicode()),
                                    Qt::KeypadModifier);
                break;
            case 2:
                QTest::keyClick(box, Qt::Key_X, Qt::AltModifier);
                break;
            default:
                QGuiApplication::clipboard()->setText(testo);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            const QString caption = qobject_cast<QGroupBox*>(box->parentWidget())->title();
            const QString sql = G().SqlRicerca;
            // a paste, or keys past what the box holds, refused as they come
            const bool rifiutoIncollando = (modo == 3 || testo.size() > box->maxLength()) && !a.boxes.isEmpty();
            if (!rifiutoIncollando) {
                a.boxes.clear();
                r.cmdApplica_Click();
            }
            const QString quale = QStringLiteral("%1 \"%2\": box holds \"%3\"").arg(nome, testo, box->text());
            if (piano == QLatin1String("!")) {
                QVERIFY2(a.boxes.size() == 1, qPrintable(quale));
                QVERIFY2(a.boxes[0].testo.contains(caption), qPrintable(quale + QStringLiteral(", ") + a.boxes[0].testo));
                // a fraction pasted into a box of whole numbers is named as such
                QVERIFY2(a.boxes[0].testo == TestoMessaggio(957).arg(caption)
                             || a.boxes[0].testo == RifiutoSeparatore(960, caption)
                             || a.boxes[0].testo.startsWith(TestoMessaggio(964).section(QLatin1Char('%'), 0, 0))
                             || a.boxes[0].testo.startsWith(TestoMessaggio(MsgOltreCasella).section(QLatin1Char('%'), 0, 0)),
                         qPrintable(a.boxes[0].testo));
                QCOMPARE(G().SqlRicerca, sql);
                QCOMPARE(r.focusWidget(), box);
                QCOMPARE(r.SSTab1->currentIndex(), c.scheda);
            } else {
                QVERIFY2(a.boxes.isEmpty(), qPrintable(quale + QStringLiteral(", ") + a.boxes.value(0).testo));
                QVERIFY2(box->text().isEmpty() == piano.isEmpty(), qPrintable(quale));
                if (!piano.isEmpty())
                    QVERIFY2(NumeroDigitato(box->text()) == NumeroDigitato(piano), qPrintable(quale));
                QVERIFY2(chiavi(r) == trovate, qPrintable(quale));
            }
            // the next box starts from filters without this one
            box->clear();
        }
    }

    // A figure in a criterion goes to the database as a parameter, never
    // into the statement's text.
    void criterioComeParametro()
    {
        AmbienteRicerca a;
        Ricerca r;
        r.show();
        r.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&r));
        r.SSTab1->setCurrentIndex(0);
        auto* box = r.campo<QLineEdit>("Text1_2");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("1234,50"));
        QCOMPARE(box->text(), QStringLiteral("1234,50"));
        // a products' range takes both ends
        QTest::keyClicks(r.campo<QLineEdit>("Text1_3"), QStringLiteral("1500"));
        a.boxes.clear();
        r.cmdApplica_Click();
        QVERIFY2(a.boxes.isEmpty(), qPrintable(a.boxes.value(0).testo));
        QVERIFY2(G().SqlRicerca.contains(QStringLiteral("Prodotti.Prezzo >= ?")), qPrintable(G().SqlRicerca));
        QVERIFY(!G().SqlRicerca.contains(QStringLiteral("1234")));
        QCOMPARE(G().ParametriRicerca, QVariantList({1234.5, 1500.0}));
        QCOMPARE(chiavi(r), L({"P3"}));
        // left, an amount shows with two decimals; one whose format would
        // outgrow the box stays as typed rather than cut into another figure
        r.CmdNuovaRic_Click();
        auto* prezzo = r.campo<QLineEdit>("Text1_5");
        prezzo->setFocus();
        QTest::keyClicks(prezzo, QStringLiteral("123456789"));
        box->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), QStringLiteral("1.234,50"), supporto::Attesa());
        QVERIFY2(NumeroDigitato(prezzo->text()) == std::optional<double>(123456789), qPrintable(prezzo->text()));
        prezzo->setFocus();
        prezzo->selectAll();
        QTest::keyClicks(prezzo, QStringLiteral("1234,5"));
        box->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(prezzo->text(), QStringLiteral("1.234,50"), supporto::Attesa());
    }

    void altriArchivi()
    {
        AmbienteRicerca a;
        Ricerca r;
        struct Caso {
            int scheda;
            QStringList chiavi;
        };
        const Caso casi[] = {{2, {"M2", "M3", "M1"}}, {3, {"PR1", "PR2", "PR3"}}, {4, {"F7", "F8"}},
                             {5, {"CS1", "CS2", "CS5", "CS4"}}, {6, {"R1", "R2"}}, {7, {"RUB1", "RUB2", "RUB3"}}};
        for (const Caso& c : casi) {
            r.CmdNuovaRic_Click();
            r.SSTab1->setCurrentIndex(c.scheda);
            r.cmdApplica_Click();
            QVERIFY2(chiavi(r) == c.chiavi, qPrintable(chiavi(r).join(',') + QLatin1Char(' ') + r.sqlLista()));
        }
        // receipts keep their id in the hidden fifth column
        r.CmdNuovaRic_Click();
        r.SSTab1->setCurrentIndex(5);
        r.campo<QLineEdit>("NrDocumento")->setText(QStringLiteral("A1"));
        r.cmdApplica_Click();
        QCOMPARE(colonna(r, 4), L({"1", "2"}));
        QCOMPARE(colonna(r, 1), L({"05/03/2024", "06/03/2024"}));
        QCOMPARE(r.lstRicette->ColumnWidth(5), 0);
        // issues
        r.CmdNuovaRic_Click();
        r.Option1[1]->setChecked(true);
        QVERIFY(!r.findChild<QWidget*>("Frame2_34")->isVisibleTo(&r));
        r.campo<QLineEdit>("NrDocumento")->clear();
        r.cmdApplica_Click();
        QCOMPARE(chiavi(r), L({"CS3"}));
        QCOMPARE(colonna(r, 3), L({"Sous chef"}));
    }

    // The list keeps the window's own search: a pick list that wrote the
    // shared values since does not change what a refresh lists.
    void aggiornamentoTieneLaRicerca()
    {
        AmbienteRicerca a;
        Ricerca r;
        r.SSTab1->setCurrentIndex(4);
        r.campo<QLineEdit>("txtCodice")->setText(QStringLiteral("8"));
        r.cmdApplica_Click();
        G().SqlRicerca = QStringLiteral("SELECT Id_Ricetta, Descrizione, Base FROM Ricette");
        G().EntitaRicerca = QStringLiteral("R");
        G().ParametriRicerca.clear();
        a.sql(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione) VALUES (9, 'Nuovo')"));
        r.show();
        AggiornaFinestre(QString(), false);
        QCOMPARE(chiavi(r), L({"F8"}));
    }

    void consegnaAlMenu()
    {
        AmbienteRicerca a;
        QMdiArea area;
        area.show();
        auto* menu = new MenuFinto;
        QMdiSubWindow* sm = area.addSubWindow(menu);
        sm->show();
        auto* r = new Ricerca;
        QMdiSubWindow* sr = area.addSubWindow(r);
        sr->show();
        G().ChiamanteRicerca = QStringLiteral("Menu");
        r->SSTab1->setCurrentIndex(1);
        r->campo<QLineEdit>("txtDescrizioneR")->setText(QStringLiteral("pomo"));
        r->cmdApplica_Click();
        QCOMPARE(menu->consegne.size(), 1);
        QCOMPARE(G().EntitaRicerca, QStringLiteral("R"));
        QCOMPARE(G().ParametriRicerca, QVariantList({QStringLiteral("*pomo*")}));
        QVERIFY(!sr->isVisible());
        QCOMPARE(menu->findChild<QComboBox*>("cboRicette")->currentIndex(), -1);
        QCOMPARE(r->lstRicette->Count(), 0);
        // menus always go to the search window's own list
        sr->show();
        r->SSTab1->setCurrentIndex(2);
        r->cmdApplica_Click();
        QCOMPARE(menu->consegne.size(), 1);
        QVERIFY(r->lstRicette->Count() > 0);
        // minimised editor: the search lists itself
        r->CmdNuovaRic_Click();
        r->SSTab1->setCurrentIndex(0);
        sm->showMinimized();
        r->cmdApplica_Click();
        QCOMPARE(menu->consegne.size(), 1);
        QCOMPARE(r->entitaLista(), QStringLiteral("P"));
        // editor closed: even with the caller left at "Menu"
        r->CmdNuovaRic_Click();
        delete sm;
        QCOMPARE(G().ChiamanteRicerca, QStringLiteral("Menu"));
        r->SSTab1->setCurrentIndex(1);
        r->cmdApplica_Click();
        QVERIFY(sr->isVisible());
        QCOMPARE(chiavi(*r), L({"R1"}));
    }

    // The product lists load on opening only the products whose name begins
    // with the typed text, taken literally; a chosen entry filters.
    void listaProdotti()
    {
        AmbienteRicerca a;
        Ricerca r;
        r.show();
        r.SSTab1->setCurrentIndex(6);
        auto* p = r.campo<CodedCombo>("cboProd");
        auto voci = [&] {
            QStringList v;
            for (int i = 0; i < p->count(); ++i)
                v << p->itemText(i);
            return v;
        };
        static_cast<QComboBox*>(p)->showPopup();
        QCOMPARE(p->count(), 0);
        p->hidePopup();
        for (const auto& [testo, attese] : {std::pair<QString, QStringList>{"  olio d' ", L({"Olio d'oliva"})},
                                            {"olio", L({"Olio d'oliva", "Olio di semi 50%"})},
                                            {"gamberi [", L({"Gamberi [surgelati]"})},
                                            {"gamberi [s", L({"Gamberi [surgelati]"})},
                                            {"*", L({})}}) {
            p->setEditText(testo);
            static_cast<QComboBox*>(p)->showPopup();
            QCOMPARE(voci(), attese);
            QCOMPARE(p->currentIndex(), -1);
            p->hidePopup();
        }
        p->setEditText(QStringLiteral("pomodoro"));
        static_cast<QComboBox*>(p)->showPopup();
        p->setCurrentIndex(0);
        p->hidePopup();
        r.cmdApplica_Click();
        QCOMPARE(chiavi(r), L({}));            // no movement of that product in an adjustment
        r.CmdNuovaRic_Click();
        p->setEditText(QStringLiteral("olio d'"));
        static_cast<QComboBox*>(p)->showPopup();
        p->setCurrentIndex(0);
        p->hidePopup();
        r.cmdApplica_Click();
        QCOMPARE(chiavi(r), L({"R1", "R2"}));
    }

    void visoreRicetta()
    {
        AmbienteRicerca a;
        Ricerca r;
        r.SSTab1->setCurrentIndex(1);
        r.cmdApplica_Click();
        r.lstRicette->setSelectedItem(r.lstRicette->Item(QStringLiteral("R6")));
        r.lstRicette_Click();               // no viewer: nothing happens
        VisoreFinto v;
        r.lstRicette_Click();
        QCOMPARE(v.ids, L({"6"}));
        // not on another tab's list
        r.CmdNuovaRic_Click();
        r.SSTab1->setCurrentIndex(0);
        r.cmdApplica_Click();
        r.lstRicette->setSelectedItem(r.lstRicette->Item(1));
        r.lstRicette_Click();
        QCOMPARE(v.ids.size(), 1);
    }

    void chiusuraNasconde()
    {
        AmbienteRicerca a;
        QMdiArea area;
        auto* r = new Ricerca;
        QMdiSubWindow* s = area.addSubWindow(r);
        area.show();
        s->show();
        r->SSTab1->setCurrentIndex(7);
        r->campo<QLineEdit>("txtCognome")->setText(QStringLiteral("verdi"));
        r->cmdApplica_Click();
        s->close();
        QTRY_VERIFY_WITH_TIMEOUT(!s->isVisible(), supporto::Attesa());
        QVERIFY(Finestre().finestra(QStringLiteral("Ricerca")) == r);
        s->show();
        QCOMPARE(chiavi(*r), L({"RUB3"}));
        QCOMPARE(r->SSTab1->currentIndex(), 7);
        r->CmdNuovaRic_Click();
        QCOMPARE(r->campo<QLineEdit>("txtCognome")->text(), QStringLiteral("verdi"));
        QCOMPARE(chiavi(*r), L({"RUB3"}));
        // the program exiting: it closes
        G().UscitaInCorso = true;
        s->close();
        QTRY_VERIFY_WITH_TIMEOUT(Finestre().finestra(QStringLiteral("Ricerca")) == nullptr, supporto::Attesa());
    }

    // A load that fails says so and resets the status; no row limit.
    void caricamentoFallitoEMolteRighe()
    {
        AmbienteRicerca a;
        StatoRegistrato stato;
        Ricerca r;
        r.SSTab1->setCurrentIndex(7);
        a.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000)"
                             " INSERT INTO Rubrica (RagioneSociale) SELECT 'Ditta ' || i FROM n"));
        r.cmdApplica_Click();
        QCOMPARE(r.lstRicette->Count(), 33003);
        a.boxes.clear();
        a.sql(QStringLiteral("ALTER TABLE Rubrica RENAME TO RubricaVecchia"));
        r.CaricaLista();
        QCOMPARE(a.boxes.size(), 1);
        QVERIFY(a.boxes[0].testo.startsWith(TestoMessaggio(752)));
        QCOMPARE(stato.messaggi.trimmed(), QString());
        QVERIFY(!QApplication::overrideCursor());
    }

    void stampe()
    {
        AmbienteRicerca a;
        for (const QFileInfo& fi : QDir(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive")).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), a.archivi + fi.fileName());
        ControlloReport& c = ControlloReport::Istanza();
        c.Azzera();
        c.setDestination(ControlloReport::File);
        Ricerca r;
        // recipes: each recipe once, with the list's filter
        r.SSTab1->setCurrentIndex(1);
        r.campo<QLineEdit>("txtIngrediente")->setText(QStringLiteral("olio"));
        r.cmdApplica_Click();
        QVERIFY(r.cmdStampa->isVisibleTo(&r));
        c.FileDestinazione = a.percorso(QStringLiteral("ricette.pdf"));
        r.cmdStampa_Click();
        QVERIFY2(QFile::exists(c.FileDestinazione), qPrintable(a.testi().join("|")));
        const QString t = pdfPages(c.FileDestinazione).join(QLatin1Char('\n'));
        QVERIFY(t.contains(QStringLiteral("Elenco Ricette")));
        QCOMPARE(t.count(QStringLiteral("Zuppa di pesce")), 1);
        QCOMPARE(t.count(QStringLiteral("Spaghetti al pomodoro")), 1);
        QVERIFY(!t.contains(QStringLiteral("Penne")));
        // products with an apostrophe
        r.CmdNuovaRic_Click();
        r.SSTab1->setCurrentIndex(0);
        r.campo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("olio d'oliva"));
        r.cmdApplica_Click();
        QCOMPARE(chiavi(r), L({"P1"}));
        c.FileDestinazione = a.percorso(QStringLiteral("prodotti.pdf"));
        r.cmdStampa_Click();
        const QString p = pdfPages(c.FileDestinazione).join(QLatin1Char('\n'));
        QVERIFY(p.contains(QStringLiteral("Elenco Prodotti in Archivio")));
        QVERIFY(p.contains(QStringLiteral("Olio d'oliva")));
        QVERIFY(!p.contains(QStringLiteral("Olio di semi")));
        c.Azzera();
    }
};

QTEST_MAIN(TestRicerca)
#include "tst_ricerca.moc"
