// The recipe wizard's window, offscreen: the pages, their checks and
// buttons, cancelling and closing, the ingredient page (lookups, rows,
// titles, moves, totals), the photo, the checks before the save, a failed
// save, and the whole run from File > Nuovo and from the tree's root to the
// recipe editor.
#include "recipes/BancoRicette.h"

#include "costing/RicetteNonPrezzabili.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "recipes/OperazioniRicetta.h"
#include "recipes/Registra.h"
#include "recipes/Ricette.h"
#include "services/CasellaNumero.h"
#include "services/Finestre.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "shell/Titoli.h"
#include "support/Contrasto.h"
#include "support/GuardiaPipe.h"
#include "support/Attese.h"
#include "support/Lingue.h"
#include "support/Mouse.h"
#include "support/StatoRegistrato.h"
#include "ui_Ricette.h"
#include "ui_frmWizard.h"
#include "wizards/Registra.h"
#include "wizards/frmWizard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>
#include <QScreen>
#include <QHeaderView>
#include <QTest>

#include <sys/stat.h>

namespace {

struct Cucina : BancoRicette {
    qint64 burro = 0, farina = 0, uova = 0, zafferano = 0;
    Cucina()
    {
        burro = prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}});
        prodotto({{"Descrizione", "Burro chiarificato"}, {"Prezzo", 12.0}});
        farina = prodotto({{"Descrizione", "Farina 00"}, {"Prezzo", 1.2}});
        uova = prodotto({{"Descrizione", "Uova"}, {"Id_UnitaMisura", "040"}, {"Prezzo", 0.3},
                         {"PesoRiferimento", 0.06}});
        zafferano = prodotto({{"Descrizione", "Zafferano"}, {"Prezzo", 9.0}, {"QtaContenuta", 0.0}});
        ricetta({{"Descrizione", "Alfa"}, {"Porzioni", 2}}, {{burro, 0.1}});
        G().Impostazioni.UM = 0;
    }
};

// The index of the coded item with that code.
int Voce(widgets::CodedCombo* c, const QString& codice)
{
    for (int i = 0; i < c->ListCount(); ++i)
        if (c->Code(i) == codice)
            return i;
    return -1;
}

// Page 0 and 1 filled: name, portions, category, course, season (and the
// kind for a base recipe), then on to page 2.
void FinoAgliIngredienti(frmWizard& w, const QString& nome, const QString& porzioni, const QString& portata,
                         int base = 0)
{
    Ui::frmWizard& u = w.ui();
    u.txtDescr->setText(nome);
    u.txtNumPorz->setText(porzioni);
    u.cmdAvanti->click();
    QCOMPARE(w.PaginaVisibile(), 1);
    u.cboCategoria->setListIndex(0);
    u.cboPortata->setListIndex(Voce(u.cboPortata, portata));
    u.cboStagione->setListIndex(0);
    if (base > 0)
        w.optBase(base)->click();
    QVERIFY(u.cmdAvanti->isEnabled());
    u.cmdAvanti->click();
    QCOMPARE(w.PaginaVisibile(), 2);
}

// The ingredients page of "Beta", four portions of a first course, shown
// and active as the cook meets it; false when it was not reached.
bool IngredientiMostrati(frmWizard& w)
{
    FinoAgliIngredienti(w, QStringLiteral("Beta"), QStringLiteral("4"), QStringLiteral("020"));
    supporto::MostraAttiva(w);
    return !QTest::currentTestFailed();
}

// A product picked and a quantity typed, then Aggiungi.
void Aggiungi(frmWizard& w, const QString& prodotto, const QString& quantita)
{
    Ui::frmWizard& u = w.ui();
    u.cboIng->setEditText(prodotto);
    w.cboIng_LostFocus();
    u.txtI->setText(quantita);
    w.cmdAggiungi_Click();
}

QStringList Colonna(frmWizard& w, int sottoVoce)
{
    QStringList t;
    for (const widgets::ListItem& i : w.ListView1()->Items())
        t << (sottoVoce == 0 ? i.Text() : sottoVoce < 0 ? i.Key() : i.SubItem(sottoVoce));
    return t;
}

QStringList Codici(frmWizard& w)
{
    QStringList t;
    for (int i = 0; i < w.ui().lstCodici->count(); ++i)
        t << w.ui().lstCodici->item(i)->text();
    return t;
}

// The words of a message a box shows: the longest piece of its text
// between the figures and names it puts in.
QString Parola(int messaggio)
{
    QString parte;
    for (const QString& p : TestoMessaggio(messaggio).split(QRegularExpression(QStringLiteral("%\\d"))))
        if (p.size() > parte.size())
            parte = p;
    return parte;
}

// Answers the title box that the next event loop turn opens.
void RispondiTitolo(const QString& titolo)
{
    QTimer::singleShot(0, [titolo] {
        auto* t = qobject_cast<Titoli*>(QApplication::activeModalWidget());
        if (!t)
            return;
        if (titolo.isEmpty()) {
            QTest::keyClick(t->Text1, Qt::Key_Escape);
            return;
        }
        t->Text1->clear();
        QTest::keyClicks(t->Text1, titolo);
        QTest::keyClick(t->Text1, Qt::Key_Return);
    });
}

// A stored recipe as "table.column=value" for every column a user's data
// decide (not its id, name or date), with its classification, lines,
// method and photo: two recipes made of the same data give equal lists.
QStringList Memorizzata(BancoRicette& b, qint64 id)
{
    QStringList v;
    auto leggi = [&](const QString& tabella, const QString& sql, const QVariantList& parametri) {
        dao::Recordset rs = b.db().OpenRecordset(sql, parametri, dao::dbOpenSnapshot);
        for (int riga = 0; !rs.Eof(); rs.MoveNext(), ++riga)
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString colonna = rs.Fields(i).Name();
                static const QStringList chiavi = {"Id_Ricetta", "Descrizione", "Data", "Id_Classificazione",
                                                   "Id_Ingrediente", "Id_Titolo", "Id_Esecuzione", "Id_Fotografia"};
                if (chiavi.contains(colonna))
                    continue;
                const QVariant x = rs.Fields(i).Value();
                // no base kind: the wizard writes it empty, the card as 0 (a
                // later save of either keeps what it finds)
                const QString testo = colonna == QLatin1String("Base") && x.toString() == QLatin1String("0")
                                          ? QString()
                                          : x.toString();
                v << QStringLiteral("%1[%2].%3=%4").arg(tabella).arg(riga).arg(colonna,
                                                                           x.isNull() ? QStringLiteral("Null") : testo);
            }
        rs.Close();
    };
    for (const char* t : {"Ricette", "Classificazioni", "Ingredienti", "Ingredienti_T", "Esecuzioni", "Fotografie"})
        leggi(QLatin1String(t), QStringLiteral("SELECT * FROM %1 WHERE Id_Ricetta = ?").arg(QLatin1String(t)), {id});
    return v;
}

} // namespace

class TestWizardRicettaFinestra : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Finestre().svuota();
        frmWizard::DialogoApriFile = nullptr;
    }

    void apertura()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        QCOMPARE(w.PaginaVisibile(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Inserimento Ricetta - Inizio"));
        QVERIFY(!u.cmdAvanti->isEnabled());
        QVERIFY(!u.cmdIndietro->isEnabled());
        QVERIFY(!u.cmdFine->isEnabled());
        QVERIFY(u.cmdAnnulla->isEnabled());
        QCOMPARE(u.cboCategoria->ListIndex(), -1);
        QCOMPARE(u.cboPortata->ListIndex(), -1);
        QVERIFY(Voce(u.cboPortata, QStringLiteral("200")) >= 0);
        QVERIFY(!u.frmBase->isEnabled());
        QCOMPARE(w.ListView1()->ColumnCount(), 5);
        QCOMPARE(w.ListView1()->ColumnWidth(5), 0);
        QCOMPARE(u.txtDescr->maxLength(), 100);
        QVERIFY(c.boxes.isEmpty());
    }

    // The captions follow the language, live, the page's own included.
    void lingua()
    {
        Cucina c;
        const QString prima = G().Impostazioni.Lingua;
        frmWizard w;
        w.ui().txtDescr->setText(QStringLiteral("Beta"));
        w.ui().txtNumPorz->setText(QStringLiteral("2"));
        w.ui().cmdAvanti->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Inserimento Ricetta - Classificazione"));
        G().Impostazioni.Lingua = QStringLiteral("English");
        CaricaMessaggi();
        QEvent cambio(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&w, &cambio);
        QCOMPARE(w.windowTitle(), QStringLiteral("New Recipe - Classification"));
        QCOMPARE(w.ui().cmdAvanti->text(), QStringLiteral("&Next >"));
        QCOMPARE(w.ui().pnlPortata->text(), QStringLiteral(" Course"));
        QCOMPARE(w.ListView1()->ColumnText(1), QStringLiteral("Ingredient"));
        G().Impostazioni.Lingua = prima;
        CaricaMessaggi();
    }

    // The base-recipe kinds, disabled while the course is not the base one,
    // stay readable as drawn: their text against the grey behind it.
    void tipiBaseDisabilitatiLeggibili()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        u.txtDescr->setText(QStringLiteral("Beta"));
        u.txtNumPorz->setText(QStringLiteral("2"));
        u.cmdAvanti->click();
        QCOMPARE(w.PaginaVisibile(), 1);
        u.cboPortata->setListIndex(Voce(u.cboPortata, QStringLiteral("020")));
        QVERIFY(!u.frmBase->isEnabled());
        for (int i : {1, 2}) {
            QRadioButton* o = w.optBase(i);
            QStyleOptionButton so;
            so.initFrom(o);
            so.text = o->text();
            const QRect testo = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &so, o);
            const supporto::TestoDisegnato d = supporto::LeggiDisegno(o, testo);
            QVERIFY2(d.contrasto >= 4.5, qPrintable(QStringLiteral("\"%1\": %2 on %3, %4:1")
                                                        .arg(o->text(), d.testo.name(), d.sfondo.name())
                                                        .arg(d.contrasto, 0, 'f', 2)));
        }
    }

    // The product list opens wide enough for its longest name, which reads
    // whole rather than cut in the middle.
    void prodottiInteri()
    {
        Cucina c;
        const QString lungo = QStringLiteral("Farina di grano tenero tipo 00 macinata a pietra biologica");
        c.prodotto({{"Descrizione", lungo}, {"Prezzo", 1.1}});
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FinoAgliIngredienti(w, QStringLiteral("Pane"), QStringLiteral("4"), QStringLiteral("020"));
        // the start of a name typed, then the list opened as the box's
        // arrow opens it (the list is filled first)
        u.cboIng->setFocus();
        QTest::keyClicks(u.cboIng->lineEdit(), QStringLiteral("Farina"));
        static_cast<QComboBox*>(u.cboIng)->showPopup();
        QVERIFY(supporto::Assestato());
        QAbstractItemView* v = u.cboIng->view();
        QVERIFY(v->isVisible());
        int riga = -1;
        for (int i = 0; i < u.cboIng->count(); ++i)
            if (u.cboIng->itemText(i).trimmed() == lungo)
                riga = i;
        QVERIFY(riga >= 0);
        const QModelIndex indice = v->model()->index(riga, 0);
        v->scrollTo(indice);
        const int serve = v->fontMetrics().horizontalAdvance(lungo);
        const int spazio = v->visualRect(indice).intersected(v->viewport()->rect()).width();
        u.cboIng->hidePopup();
        QVERIFY2(serve < spazio, qPrintable(QStringLiteral("%1 px in %2").arg(serve).arg(spazio)));
    }

    // The ingredients' page as it is read, in either language: the product
    // is picked in a box wider than the short quantity's, the instruction is
    // one caption whose lines all show, and an ingredient's name takes the
    // room the figures leave in the list.
    void paginaIngredienti()
    {
        Cucina c;
        const QString prima = G().Impostazioni.Lingua;
        const QString nome = QStringLiteral("Cioccolato fondente al 70% in gocce");
        c.prodotto({{"Descrizione", nome}, {"Prezzo", 14.0}});
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FinoAgliIngredienti(w, QStringLiteral("Tartufi"), QStringLiteral("20"), QStringLiteral("020"));
        Aggiungi(w, nome, QStringLiteral("5"));
        QCOMPARE(w.ListView1()->topLevelItemCount(), 1);
        for (const char* lingua : {"English", "Italiano"}) {
            QVERIFY(supporto::Assestato(&w));
            QVERIFY2(u.cboIng->width() >= 2 * u.txtI->width(),
                     qPrintable(QStringLiteral("product %1 px, quantity %2 px").arg(u.cboIng->width()).arg(u.txtI->width())));
            QVERIFY(!u.lblStep5_1->isVisible());
            QVERIFY(u.lblStep5_0->wordWrap());
            const QRect testo = u.lblStep5_0->fontMetrics().boundingRect(
                u.lblStep5_0->contentsRect(), Qt::TextWordWrap, u.lblStep5_0->text());
            QVERIFY2(testo.height() <= u.lblStep5_0->contentsRect().height(),
                     qPrintable(QStringLiteral("%1 px of lines in %2").arg(testo.height()).arg(u.lblStep5_0->contentsRect().height())));
            widgets::KeyedList* l = w.ListView1();
            const int serve = l->fontMetrics().horizontalAdvance(nome) + 8;
            QVERIFY2(l->columnWidth(0) >= serve,
                     qPrintable(QStringLiteral("\"%1\": %2 px in %3").arg(nome).arg(serve).arg(l->columnWidth(0))));
            G().Impostazioni.Lingua = QLatin1String(lingua);
            CaricaMessaggi();
            QEvent cambio(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&w, &cambio);
        }
        // the instruction joined again from the captions of the language
        QVERIFY(u.lblStep5_0->text().contains(QStringLiteral("SU/GIU")));
        QVERIFY(!u.lblStep5_0->text().contains(QStringLiteral("UP/DOWN")));
        G().Impostazioni.Lingua = prima;
        CaricaMessaggi();
    }

    // A product's name as long as kitchens write them: the window grows
    // until the ingredient list shows it whole, as far as the screen allows,
    // in either language.
    void nomeLungoIntero_data() { supporto::InOgniLingua(); }
    void nomeLungoIntero()
    {
        QFETCH(QString, lingua);
        Cucina c;
        const QString prima = G().Impostazioni.Lingua;
        G().Impostazioni.Lingua = lingua;
        CaricaMessaggi();
        const QString nome = QStringLiteral("Filetto di manzo piemontese di fassona frollato trenta giorni");
        QCOMPARE(nome.size(), 61);
        c.prodotto({{"Descrizione", nome}, {"Prezzo", 38.5}});
        frmWizard w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int largo = w.width();
        FinoAgliIngredienti(w, QStringLiteral("Tagliata"), QStringLiteral("10"), QStringLiteral("020"));
        Aggiungi(w, nome, QStringLiteral("1800"));
        QCOMPARE(w.ListView1()->topLevelItemCount(), 1);
        QVERIFY(supporto::Assestato(&w));
        widgets::KeyedList* l = w.ListView1();
        // the text and the margins a view draws around it
        const int serve = l->fontMetrics().horizontalAdvance(nome)
                          + 2 * (l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1);
        const QRect schermo = w.screen()->availableGeometry();
        QVERIFY2(l->columnWidth(0) >= serve || w.frameGeometry().width() >= schermo.width() - 2,
                 qPrintable(QStringLiteral("\"%1\": %2 px in %3, the window %4 px of a screen of %5")
                                .arg(nome).arg(serve).arg(l->columnWidth(0)).arg(w.width()).arg(schermo.width())));
        QVERIFY2(w.width() > largo, qPrintable(QStringLiteral("%1 px, %2 before").arg(w.width()).arg(largo)));
        QVERIFY(schermo.contains(w.frameGeometry()) || w.frameGeometry().width() > schermo.width());
        // nothing else of the list past its edge
        const QHeaderView* h = l->header();
        for (int col = 1; col < h->count(); ++col)
            if (!h->isSectionHidden(col) && h->sectionSize(col) > 0)
                QVERIFY(h->sectionViewportPosition(col) + h->sectionSize(col) <= l->viewport()->width() + 1);
        G().Impostazioni.Lingua = prima;
        CaricaMessaggi();
    }

    // The forward and back moves, the buttons and the captions page by page.
    void pagine()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        u.txtDescr->setText(QStringLiteral("Beta"));
        QVERIFY(!u.cmdAvanti->isEnabled());
        u.txtNumPorz->setText(QStringLiteral("4"));
        QVERIFY(u.cmdAvanti->isEnabled());
        QVERIFY(!u.cmdFine->isEnabled());
        u.cmdAvanti->click();
        QCOMPARE(w.PaginaVisibile(), 1);
        QCOMPARE(w.windowTitle(), TestoMessaggio(437));
        QVERIFY(u.cmdIndietro->isEnabled());
        QVERIFY(!u.cmdAvanti->isEnabled());

        // A base recipe asks for its kind; another course clears it.
        u.cboCategoria->setListIndex(0);
        u.cboStagione->setListIndex(0);
        u.cboPortata->setListIndex(Voce(u.cboPortata, QStringLiteral("200")));
        QVERIFY(u.frmBase->isEnabled());
        QVERIFY(!u.cmdAvanti->isEnabled());
        w.optBase(2)->click();
        QVERIFY(u.cmdAvanti->isEnabled());
        QVERIFY(!w.optBase(1)->isChecked());
        u.cboPortata->setListIndex(Voce(u.cboPortata, QStringLiteral("020")));
        QVERIFY(!u.frmBase->isEnabled());
        QVERIFY(!w.optBase(2)->isChecked());
        QVERIFY(u.cmdAvanti->isEnabled());

        // Backspace in a list clears it and runs its click handling.
        QTest::keyClick(u.cboStagione, Qt::Key_Backspace);
        QCOMPARE(u.cboStagione->ListIndex(), -1);
        QVERIFY(!u.cmdAvanti->isEnabled());
        u.cboStagione->setListIndex(0);
        QVERIFY(u.cmdAvanti->isEnabled());

        u.cmdAvanti->click();
        QCOMPARE(w.PaginaVisibile(), 2);
        QCOMPARE(w.windowTitle(), TestoMessaggio(440));
        QVERIFY(!u.cmdAvanti->isEnabled());
        QVERIFY(!u.cmdFine->isEnabled());
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("200"));
        QVERIFY(u.cmdAvanti->isEnabled());
        QVERIFY(u.cmdFine->isEnabled());
        u.cmdAvanti->click();
        QCOMPARE(w.PaginaVisibile(), 3);
        QCOMPARE(w.windowTitle(), TestoMessaggio(439));
        u.cmdAvanti->click();
        QCOMPARE(w.PaginaVisibile(), 4);
        QCOMPARE(w.windowTitle(), TestoMessaggio(438));
        QVERIFY(!u.cmdAvanti->isEnabled());
        QVERIFY(u.cmdFine->isEnabled());
        for (int p : {3, 2, 1, 0}) {
            u.cmdIndietro->click();
            QCOMPARE(w.PaginaVisibile(), p);
            QCOMPARE(w.windowTitle(), TestoMessaggio(QList<int>{441, 437, 440, 439}.at(p)));
        }
        QVERIFY(!u.cmdIndietro->isEnabled());
        QVERIFY(u.cmdAvanti->isEnabled());
        // Emptying the name turns Avanti and Fine off.
        u.txtDescr->clear();
        QVERIFY(!u.cmdAvanti->isEnabled());
        QVERIFY(!u.cmdFine->isEnabled());
        QVERIFY(c.boxes.isEmpty());
    }

    // A name another recipe has, in another case, is refused on page 0.
    void nomeInUso()
    {
        Cucina c;
        frmWizard w;
        w.ui().txtDescr->setText(QStringLiteral("ALFA"));
        w.ui().txtNumPorz->setText(QStringLiteral("2"));
        w.ui().cmdAvanti->click();
        QCOMPARE(w.PaginaVisibile(), 0);
        QVERIFY(c.boxCon(TestoMessaggio(11)));
    }

    void tasti_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("testo");
        // a separator refused refuses the whole entry: the box given back as
        // it was before it (empty), the keys typed on at once behind it dropped
        QTest::newRow("portions: digits only") << "txtNumPorz" << "1a,2.3 " << "";
        QTest::newRow("portions: a banquet's") << "txtNumPorz" << "1200" << "1200";
        // the point types the decimal comma; a second separator that is no
        // thousands point is refused, and the entry with it
        QTest::newRow("weight: comma and point") << "txt1_9" << "1.2a,5" << "";
        QTest::newRow("quantity") << "txtI" << "x1,5" << "1,5";
    }
    void tasti()
    {
        QFETCH(QString, casella);
        QFETCH(QString, digitato);
        QFETCH(QString, testo);
        Cucina c;
        frmWizard w;
        auto* e = w.findChild<QLineEdit*>(casella);
        QVERIFY(e);
        QTest::keyClicks(e, digitato);
        QCOMPARE(e->text(), testo);
    }

    // A paste goes through the rule of the typed keys, whole: by Ctrl+V and
    // by the context menu, a text the box would not take leaves it as it
    // was (never 1000 portions from "1e3", nor a figure cut from one longer
    // than the box).
    void incolla_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("appunti");
        QTest::addColumn<QString>("testo");
        QTest::newRow("portions 1e3, Ctrl+V") << "txtNumPorz" << false << "1e3" << "";
        QTest::newRow("portions 2,5, menu") << "txtNumPorz" << true << "2,5" << "";
        QTest::newRow("portions -5, Ctrl+V") << "txtNumPorz" << false << "-5" << "";
        QTest::newRow("portions 1200, menu") << "txtNumPorz" << true << "1200" << "1200";
        QTest::newRow("portions over the box's length, Ctrl+V") << "txtNumPorz" << false << "12345678901234567890"
                                                                << "";
        QTest::newRow("portions 12, Ctrl+V") << "txtNumPorz" << false << "12" << "12";
        QTest::newRow("portions 8, menu") << "txtNumPorz" << true << "8" << "8";
        QTest::newRow("banquet weight 1e3, menu") << "txt1_5" << true << "1e3" << "";
        QTest::newRow("banquet weight 150,5, Ctrl+V") << "txt1_5" << false << "150,5" << "150,5";
        QTest::newRow("final weight -800, Ctrl+V") << "txt1_9" << false << "-800" << "";
        QTest::newRow("quantity 1.500, menu") << "txtI" << true << "1.500" << "1.500";
        QTest::newRow("quantity over ten characters") << "txtI" << false << "12345678901" << "";
        QTest::newRow("quantity 2 kg, Ctrl+V") << "txtI" << false << "2 kg" << "";
    }
    void incolla()
    {
        QFETCH(QString, casella);
        QFETCH(bool, menu);
        QFETCH(QString, appunti);
        QFETCH(QString, testo);
        Cucina c;
        frmWizard w;
        if (casella != QLatin1String("txtNumPorz"))
            FinoAgliIngredienti(w, QStringLiteral("Beta"), QStringLiteral("4"), QStringLiteral("020"));
        supporto::MostraAttiva(w);
        if (QTest::currentTestFailed())
            return;
        auto* e = w.findChild<QLineEdit*>(casella);
        QVERIFY(e);
        e->clear();
        e->setFocus();
        QApplication::clipboard()->setText(appunti);
        if (menu)
            supporto::IncollaDalMenu(e);
        else
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(e->text(), testo);
    }

    void annulla_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("chiusa");
        QTest::newRow("nothing typed") << "" << 0 << false << true;
        QTest::newRow("blanks only") << "   " << 0 << false << true;
        QTest::newRow("a name, No") << "Beta" << 7 << true << false;
        QTest::newRow("a name, Yes") << "Beta" << 6 << true << true;
    }
    void annulla()
    {
        QFETCH(QString, nome);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, chiusa);
        Cucina c;
        const int ricette = c.conta("SELECT Count(*) FROM Ricette");
        frmWizard w;
        w.show();
        w.ui().txtDescr->setText(nome);
        if (risposta)
            c.risposte << risposta;
        w.ui().cmdAnnulla->click();
        QCOMPARE(c.boxCon(TestoMessaggio(442)), domanda);
        QCOMPARE(w.isVisible(), !chiusa);
        QCOMPARE(w.ui().txtDescr->text(), nome);
        QCOMPARE(c.conta("SELECT Count(*) FROM Ricette"), ricette);
    }

    // Neither Esc nor the close box ends the wizard.
    void chiusura()
    {
        Cucina c;
        frmWizard w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.windowHandle()->close();
        QVERIFY(w.isVisible());
    }

    // The picker: the exact description wins, a text of one product shows it
    // whole, none or two give message 6 and keep the product found before.
    void picker()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Beta"), QStringLiteral("4"), QStringLiteral("020"));
        u.cboIng->setEditText(QStringLiteral("bu"));
        w.cboIng_DropDown();
        QCOMPARE(u.cboIng->ListCount(), 2);
        u.cboIng->setEditText(QStringLiteral("burro"));
        w.cboIng_LostFocus();
        QCOMPARE(u.cboIng->currentText(), QStringLiteral("Burro"));
        QCOMPARE(u.lblIng->text(), QString::number(c.burro));
        QCOMPARE(u.lblUM->text(), QStringLiteral("gr"));
        u.cboIng->setEditText(QStringLiteral("farin"));
        w.cboIng_LostFocus();
        QCOMPARE(u.cboIng->currentText(), QStringLiteral("Farina 00"));
        u.cboIng->setEditText(QStringLiteral("Caviale"));
        w.cboIng_LostFocus();
        QVERIFY(c.boxCon(TestoMessaggio(6)));
        QCOMPARE(u.cboIng->currentText(), QStringLiteral("Caviale"));
        QCOMPARE(u.lblIng->text(), QString::number(c.farina));
    }

    // A partial name typed and the arrow clicked: the matching products are
    // listed and the partial text is not looked up (no message 6, nothing
    // replaced under the open list); the entry picked by the mouse is found
    // when the picker is left.
    void pickerDalMouse()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        if (!IngredientiMostrati(w))
            return;
        u.cboIng->setFocus();
        QTest::keyClicks(u.cboIng, QStringLiteral("bu"));
        supporto::ElencoAperto(u.cboIng, c, {"Burro", "Burro chiarificato"}, 1);
        if (QTest::currentTestFailed())
            return;
        u.txtI->setFocus();
        QCOMPARE(c.testi(), QStringList());
        QCOMPARE(u.lblIng->text(),
                 c.valore("SELECT Id_Prodotto FROM Prodotti WHERE Descrizione = 'Burro chiarificato'").toString());
    }

    // Typed with the keys, b then u after a list filled for "b": the text
    // stays "bu" (no inline completion to "Burro"), the list shows both.
    void pickerTieneIlTesto()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        if (!IngredientiMostrati(w))
            return;
        u.cboIng->setFocus();
        supporto::DigitaAttornoAllElenco(u.cboIng, Qt::Key_B, Qt::Key_U, QStringLiteral("bu"));
        if (QTest::currentTestFailed())
            return;
        supporto::ElencoAperto(u.cboIng, c, {"Burro", "Burro chiarificato"}, 0, true);
    }

    // A quantity that reads no figure, or one beyond what the box takes,
    // typed with the keys: Aggiungi refuses it by the box's caption, its
    // text kept and the focus in it, and adds nothing.
    void quantitaSenzaCifra_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::newRow("a lone comma") << ",";
        QTest::newRow("beyond the range") << "9999999999";
    }
    void quantitaSenzaCifra()
    {
        QFETCH(QString, digitato);
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        if (!IngredientiMostrati(w))
            return;
        u.cboIng->setEditText(QStringLiteral("Burro"));
        w.cboIng_LostFocus();
        u.txtI->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(u.txtI->hasFocus(), supporto::Attesa());
        QTest::keyClicks(u.txtI, digitato);
        QCOMPARE(u.txtI->text(), digitato);
        c.boxes.clear();
        QTest::mouseClick(u.cmdAggiungi, Qt::LeftButton);
        const QString nome = CasellaNumero::di(u.txtI)->nome();
        QVERIFY(!nome.isEmpty());
        QVERIFY2(c.boxCon(QStringLiteral("\u00ab%1\u00bb").arg(nome)), qPrintable(c.testi().join(QLatin1Char('\n'))));
        QCOMPARE(u.txtI->text(), digitato);
        QCOMPARE(Colonna(w, 0), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), u.txtI, supporto::Attesa());
    }

    // Aggiungi takes the product the picker names now, never the one found
    // before; a quantity that is no number or shows 0 adds nothing.
    void aggiungi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("descrizione");    // "" nothing added
        QTest::addColumn<int>("messaggio");
        QTest::newRow("looked up afresh") << "Farina 00" << "1.500" << "Farina 00" << 0;
        QTest::newRow("no product") << "Caviale" << "100" << "" << 6;
        QTest::newRow("quantity 0") << "Burro" << "0" << "" << 2;
        // a fraction of a gram is no whole gram: named as such
        QTest::newRow("shows 0 g") << "Burro" << "0,3" << "" << int(operazioni::MsgDecimaliGrammi);
    }
    void aggiungi()
    {
        QFETCH(QString, testo);
        QFETCH(QString, quantita);
        QFETCH(QString, descrizione);
        QFETCH(int, messaggio);
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Beta"), QStringLiteral("4"), QStringLiteral("020"));
        // Burro is found first; the picker then names something else
        // without being left.
        u.cboIng->setEditText(QStringLiteral("Burro"));
        w.cboIng_LostFocus();
        u.cboIng->setEditText(testo);
        u.txtI->setText(quantita);
        w.cmdAggiungi_Click();
        QCOMPARE(Colonna(w, 0), descrizione.isEmpty() ? QStringList() : QStringList{descrizione});
        if (messaggio)
            QVERIFY2(c.boxCon(Parola(messaggio)), qPrintable(Parola(messaggio)));
        else
            QVERIFY(c.boxes.isEmpty());
        if (!descrizione.isEmpty()) {
            QCOMPARE(Colonna(w, 1), QStringList{QStringLiteral("1.500")});
            QCOMPARE(Colonna(w, 3), QStringList{QStringLiteral("1,800")});
            QCOMPARE(Codici(w), QStringList{QStringLiteral("I%1").arg(c.farina)});
            QCOMPARE(u.lblPnl_10->text(), QStringLiteral("1.500"));
            QCOMPARE(u.lblPnl_5->text(), QStringLiteral("375"));
        }
    }

    // A row's quantity is held on the page to the recipe window's rule,
    // the column's, in each unit shown: a fraction of a gram or of a
    // piece, a figure past what a row holds, or a row whose cost no figure
    // holds is refused in words at the box, nothing added; the largest
    // figure of each unit is taken and shown as it is stored.
    void quantitaDellaRiga_data()
    {
        QTest::addColumn<int>("um");
        QTest::addColumn<QString>("prodotto");
        QTest::addColumn<QString>("quantita");
        QTest::addColumn<QString>("mostrata");    // "" refused
        QTest::addColumn<double>("archivio");     // what the row stores
        QTest::addColumn<int>("messaggio");       // the refusal's entry
        // grams asked for whole, kilograms to three decimals
        QTest::newRow("1,5 g") << 0 << "Burro" << "1,5" << "" << 0.0 << int(operazioni::MsgDecimaliGrammi);
        QTest::newRow("2,0004 g") << 0 << "Burro" << "2,0004" << "" << 0.0 << int(operazioni::MsgDecimaliGrammi);
        QTest::newRow("0,0015 kg") << 1 << "Burro" << "0,0015" << "" << 0.0 << int(operazioni::MsgDecimaliQuantita);
        QTest::newRow("1 g") << 0 << "Burro" << "1" << "1" << 0.001 << 0;
        QTest::newRow("999.999.999 g") << 0 << "Burro" << "999999999" << "999.999.999" << 999999.999 << 0;
        QTest::newRow("1.000.000.000 g") << 0 << "Burro" << "1000000000" << "" << 0.0 << int(MsgFuoriLimitiObbligatoria);
        QTest::newRow("999.999,999 kg") << 1 << "Burro" << "999999,999" << "999.999,999" << 999999.999 << 0;
        QTest::newRow("999.999.999 kg") << 1 << "Farina 00" << "999999999" << "" << 0.0 << int(MsgFuoriLimitiObbligatoria);
        QTest::newRow("999.999 eggs") << 0 << "Uova" << "999999" << "999.999" << 999999.0 << 0;
        QTest::newRow("1.800.000 eggs") << 0 << "Uova" << "1800000" << "" << 0.0 << int(MsgFuoriLimitiObbligatoria);
        QTest::newRow("1,5 eggs") << 1 << "Uova" << "1,5" << "" << 0.0 << int(operazioni::MsgPezziInteri);
        QTest::newRow("a row no cost holds") << 0 << "Tartufo" << "999999999" << "" << 0.0
                                             << int(operazioni::MsgCostoRigaOltre);
    }
    void quantitaDellaRiga()
    {
        QFETCH(int, um);
        QFETCH(QString, prodotto);
        QFETCH(QString, quantita);
        QFETCH(QString, mostrata);
        QFETCH(double, archivio);
        QFETCH(int, messaggio);
        Cucina c;
        CaricaMessaggi();
        c.prodotto({{"Descrizione", "Tartufo"}, {"Prezzo", 4000.0}});
        G().Impostazioni.UM = qint16(um);
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Beta"), QStringLiteral("4"), QStringLiteral("020"));
        Aggiungi(w, prodotto, quantita);
        if (mostrata.isEmpty()) {
            QCOMPARE(w.ListView1()->Items().size(), 0);
            QVERIFY2(c.boxCon(Parola(messaggio)), qPrintable(Parola(messaggio)));
            // the text is kept for correcting
            QCOMPARE(u.txtI->text(), quantita);
            return;
        }
        QVERIFY2(c.boxes.isEmpty(), qPrintable(c.boxes.isEmpty() ? QString() : c.boxes.first().testo));
        QCOMPARE(Colonna(w, 1).value(0).trimmed(), mostrata);
        const RigaIngrediente r = w.Righe().riga(1);
        QCOMPARE(r.quantitaLetta.toDouble(), archivio);
    }

    // Rows, titles, moves and the header click keep the list, the codes
    // and the keys in step.
    void righe()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Beta"), QStringLiteral("2"), QStringLiteral("020"));
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("100"));
        Aggiungi(w, QStringLiteral("Uova"), QStringLiteral("3"));
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("50"));
        QCOMPARE(Colonna(w, 0), (QStringList{"Burro", "Uova", "Burro"}));
        QCOMPARE(Colonna(w, 1), (QStringList{"100", "3", "50"}));
        QCOMPARE(Colonna(w, 2), (QStringList{"gr", "NR", "gr"}));
        QCOMPARE(Colonna(w, -1).at(2), QStringLiteral("0002I%1").arg(c.burro));
        // Totals: 150 g of butter and three eggs of 60 g.
        QCOMPARE(u.lblPnl_10->text(), QStringLiteral("330"));
        QCOMPARE(u.lblPnl_5->text(), QStringLiteral("165"));

        // A title under the first row, typed in lower case.
        w.ListView1()->setSelectedItem(w.ListView1()->Item(1));
        w.ListView1_ItemClick();
        QVERIFY(!w.SSSuGiu(0)->isEnabled());
        QVERIFY(w.SSSuGiu(1)->isEnabled());
        u.cmdTitolo->setEnabled(true);
        RispondiTitolo(QStringLiteral("crema"));
        w.cmdTitolo_Click();
        QCOMPARE(Colonna(w, 0), (QStringList{"Burro", "CREMA", "Uova", "Burro"}));
        QCOMPARE(Codici(w).at(1), Colonna(w, -1).at(1));
        // Esc adds nothing.
        RispondiTitolo(QString());
        w.cmdTitolo_Click();
        QCOMPARE(w.ListView1()->Count(), 4);

        // The title moves down twice, to the end.
        w.ListView1()->setSelectedItem(w.ListView1()->Item(2));
        w.ListView1_ItemClick();
        w.SSSuGiu_Click(1);
        w.SSSuGiu_Click(1);
        QCOMPARE(Colonna(w, 0), (QStringList{"Burro", "Uova", "Burro", "CREMA"}));
        QVERIFY(!w.SSSuGiu(1)->isEnabled());
        QVERIFY(w.SSSuGiu(0)->isEnabled());
        QCOMPARE(Codici(w), (QStringList{QStringLiteral("I%1").arg(c.burro), QStringLiteral("I%1").arg(c.uova),
                                         QStringLiteral("I%1").arg(c.burro), Colonna(w, -1).at(3)}));

        // After the header click the next product goes to the top, with a
        // key of its own.
        w.ListView1_ColumnClick(1);
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("10"));
        QCOMPARE(Colonna(w, 1).first(), QStringLiteral("10"));
        const QStringList chiavi = Colonna(w, -1);
        QCOMPARE(QSet<QString>(chiavi.cbegin(), chiavi.cend()).size(), chiavi.size());

        // Deleting every row: the totals show 0, Avanti and Fine go off.
        while (w.ListView1()->Count() > 0) {
            w.ListView1()->setSelectedItem(w.ListView1()->Item(1));
            w.cmdElimina_Click();
            QCOMPARE(u.lstCodici->count(), w.ListView1()->Count());
        }
        QCOMPARE(u.lblPnl_10->text(), QStringLiteral("0"));
        QVERIFY(!u.cmdFine->isEnabled());
        QVERIFY(!u.cmdAvanti->isEnabled());
        QVERIFY(!u.cmdElimina->isEnabled());
    }

    // The photo's path is split at its last separator; Rimuovi forgets it;
    // a cancelled dialog keeps it.
    void foto()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        QString titolo, filtro;
        QString scelta = c.percorso(QStringLiteral("altrove/Torta.JPG"));
        frmWizard::DialogoApriFile = [&](QWidget*, const QString& t, const QString&, const QString& f) {
            titolo = t;
            filtro = f;
            return scelta;
        };
        u.cmdSfoglia->click();
        QCOMPARE(titolo, TestoMessaggio(443));
        QVERIFY(filtro.contains(QStringLiteral("[jJ][pP][gG]")));
        QCOMPARE(w.txt1(4)->text(), scelta);
        QCOMPARE(u.lblPath->text(), c.percorso(QStringLiteral("altrove/")));
        QCOMPARE(u.lblFile->text(), QStringLiteral("Torta.JPG"));
        scelta.clear();
        u.cmdSfoglia->click();
        QCOMPARE(u.lblFile->text(), QStringLiteral("Torta.JPG"));
        u.cmdRimuovi->click();
        QVERIFY(w.txt1(4)->text().isEmpty());
        QVERIFY(u.lblPath->text().isEmpty());
        QVERIFY(u.lblFile->text().isEmpty());
    }

    // The photo chosen is shown from a plain file only: a pipe in its place
    // is never waited on and leaves the preview empty, its path kept as
    // chosen; a photo is shown.
    void fotoDaUnaPipe_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("photo") << false;
    }
    void fotoDaUnaPipe()
    {
        QFETCH(bool, pipe);
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        const QString scelta = c.percorso(QStringLiteral("Torta.jpg"));
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(scelta).constData(), 0600), 0);
        } else {
            QImage foto(40, 30, QImage::Format_RGB32);
            foto.fill(Qt::red);
            QVERIFY(foto.save(scelta, "JPG"));
        }
        frmWizard::DialogoApriFile = [&](QWidget*, const QString&, const QString&, const QString&) { return scelta; };
        supporto::GuardiaPipe guardia(pipe ? scelta : QString());
        u.cmdSfoglia->click();
        guardia.ferma();
        QVERIFY2(!guardia.scattata(), "the chosen photo's pipe was waited on");
        QCOMPARE(w.txt1(4)->text(), scelta);
        QCOMPARE(u.lblFile->text(), QStringLiteral("Torta.jpg"));
        QCOMPARE(u.Image1->pixmap().isNull(), pipe);
        if (!pipe)
            QCOMPARE(u.Image1->pixmap().size(), QSize(40, 30));
    }

    // Fine checks again before writing: a name taken meanwhile sends the
    // user to page 0 with Fine still on; titles alone stay on page 2.
    void rifiutiDiFine()
    {
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Gamma"), QStringLiteral("2"), QStringLiteral("020"));
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("100"));
        u.cmdAvanti->click();
        const int ricette = c.conta("SELECT Count(*) FROM Ricette");
        c.ricetta({{"Descrizione", "gamma"}});
        u.cmdFine->click();
        QVERIFY(c.boxCon(TestoMessaggio(11)));
        QCOMPARE(w.PaginaVisibile(), 0);
        QVERIFY(u.cmdFine->isEnabled());
        QCOMPARE(c.conta("SELECT Count(*) FROM Ricette"), ricette + 1);
        QCOMPARE(u.txtDescr->text(), QStringLiteral("Gamma"));
        QCOMPARE(w.ListView1()->Count(), 1);
    }

    // A weight out of its box's range (beyond the largest figure, or a final
    // weight of 0), typed on page 2: Avanti refuses it
    // there; left by Indietro for another page, Fine shows page 2 again.
    // Either way the box is named, the focus put in it with its text kept,
    // nothing is stored and Fine stays on.
    void cifraRifiutata_data()
    {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<int>("indietro");     // Indietro clicks before Fine; 0: Avanti instead
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("minimo");   // the box's range starts there
        QTest::newRow("final weight, Avanti") << "txt1_9" << 0 << "1000000000" << "1";
        QTest::newRow("banquet weight, Avanti") << "txt1_5" << 0 << "1000000000" << "0";
        QTest::newRow("final weight, Fine from the classification") << "txt1_9" << 1 << "1000000000" << "1";
        QTest::newRow("banquet weight, Fine from the name") << "txt1_5" << 2 << "1000000000" << "0";
        // a final weight of 0 is no weight
        QTest::newRow("final weight 0, Avanti") << "txt1_9" << 0 << "0" << "1";
        QTest::newRow("final weight 0,0, Fine from the name") << "txt1_9" << 2 << "0,0" << "1";
    }
    void cifraRifiutata()
    {
        QFETCH(QString, casella);
        QFETCH(int, indietro);
        QFETCH(QString, digitato);
        QFETCH(QString, minimo);
        Cucina c;
        frmWizard w;
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Epsilon"), QStringLiteral("2"), QStringLiteral("020"));
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("100"));
        supporto::MostraAttiva(w);
        if (QTest::currentTestFailed())
            return;
        auto* e = w.findChild<QLineEdit*>(casella);
        QVERIFY(e);
        e->setFocus();
        QTest::keyClicks(e, digitato);
        QCOMPARE(e->text(), digitato);
        for (int i = 0; i < indietro; ++i)
            u.cmdIndietro->click();
        QCOMPARE(w.PaginaVisibile(), 2 - indietro);
        const int ricette = c.conta("SELECT Count(*) FROM Ricette");
        c.boxes.clear();
        (indietro ? u.cmdFine : u.cmdAvanti)->click();
        const QString nome = CasellaNumero::di(e)->nome();
        QVERIFY(!nome.isEmpty());
        // out of range: from its least figure to the largest a box takes
        QVERIFY2(c.boxCon(TestoMessaggio(964).arg(nome, minimo, QStringLiteral("999.999.999"))),
                 qPrintable(c.testi().join(u'|')));
        QCOMPARE(w.PaginaVisibile(), 2);
        QCOMPARE(w.windowTitle(), TestoMessaggio(440));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(e), supporto::Attesa());
        QCOMPARE(e->text(), digitato);
        QVERIFY(u.cmdFine->isEnabled());
        QVERIFY(w.isVisible());
        QCOMPARE(c.conta("SELECT Count(*) FROM Ricette"), ricette);
    }

    // A save that fails keeps the wizard open on its page with every entry
    // and writes nothing; the editor gets nothing.
    void salvataggioFallito()
    {
        Cucina c;
        const int ricette = c.conta("SELECT Count(*) FROM Ricette");
        frmWizard w;
        w.show();
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Delta"), QStringLiteral("2"), QStringLiteral("020"));
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("100"));
        u.cmdAvanti->click();
        u.cmdAvanti->click();
        frmWizard::DialogoApriFile = [&](QWidget*, const QString&, const QString&, const QString&) {
            return c.percorso(QStringLiteral("sparita.jpg"));
        };
        u.cmdSfoglia->click();
        u.cmdFine->click();
        QVERIFY(c.boxCon(QStringLiteral("#054")));
        QVERIFY(w.isVisible());
        QCOMPARE(w.PaginaVisibile(), 4);
        QCOMPARE(u.txtDescr->text(), QStringLiteral("Delta"));
        QCOMPARE(w.ListView1()->Count(), 1);
        QCOMPARE(c.conta("SELECT Count(*) FROM Ricette"), ricette);
    }

    // A row of saffron, whose purchase unit holds nothing: listed without a
    // cost (never at 0) and named on the status line as the recipe window
    // names it; the save is refused in the words naming the recipe and the
    // saffron (its cost would leave the saffron out), the wizard stays on
    // its page with every entry and nothing is written.
    void salvataggioSenzaContenuto()
    {
        Cucina c;
        const int ricette = c.conta("SELECT Count(*) FROM Ricette");
        const int righe = c.conta("SELECT Count(*) FROM Ingredienti");
        frmWizard w;
        w.show();
        Ui::frmWizard& u = w.ui();
        FinoAgliIngredienti(w, QStringLiteral("Delta"), QStringLiteral("2"), QStringLiteral("020"));
        supporto::StatoRegistrato stato;
        Aggiungi(w, QStringLiteral("Burro"), QStringLiteral("100"));
        Aggiungi(w, QStringLiteral("Zafferano"), QStringLiteral("1"));
        QCOMPARE(w.ListView1()->Count(), 2);
        const QStringList costi = Colonna(w, 3);
        QVERIFY2(!costi.value(0).trimmed().isEmpty(), qPrintable(costi.join('|')));
        QCOMPARE(costi.value(1), QString());
        QCOMPARE(stato.stato.trimmed(),
                 costing::TestoCostoNonMostrato({QStringLiteral("Delta"), QStringLiteral("Zafferano")}));
        u.cmdAvanti->click();
        u.cmdAvanti->click();
        c.boxes.clear();
        u.cmdFine->click();
        QCOMPARE(c.boxes.size(), 1);
        QCOMPARE(c.boxes.first().testo, costing::TestoNonSalvato({QStringLiteral("Delta"), QStringLiteral("Zafferano")}));
        QVERIFY(w.isVisible());
        QCOMPARE(w.PaginaVisibile(), 4);
        QCOMPARE(u.txtDescr->text(), QStringLiteral("Delta"));
        QCOMPARE(w.ListView1()->Count(), 2);
        QCOMPARE(c.conta("SELECT Count(*) FROM Ricette"), ricette);
        QCOMPARE(c.conta("SELECT Count(*) FROM Ingredienti"), righe);
    }

    // A recipe made in the wizard ends stored as the same recipe typed in
    // the editor: two portions of 600 g of a product at 18,00 the kilogram
    // cost 5,40 a portion either way (the wizard once stored 0), and every
    // other column agrees.
    void comeDallEditor()
    {
        Cucina c;
        c.prodotto({{"Descrizione", "Frutti di bosco"}, {"Prezzo", 18.0}});
        shell::Registro::istanza().svuota();
        recipes::Registra();
        wizards::Registra();
        {
            Main m;
            auto* r = qobject_cast<Ricette*>(m.ApriFinestra(QStringLiteral("Ricette")));
            QVERIFY(r);
            QString categoria, stagione;
            {
                frmWizard w;
                w.show();
                FinoAgliIngredienti(w, QStringLiteral("Crostata del wizard"), QStringLiteral("2"), QStringLiteral("020"));
                Aggiungi(w, QStringLiteral("Frutti di bosco"), QStringLiteral("600"));
                categoria = w.ui().cboCategoria->SelectedCode();
                stagione = w.ui().cboStagione->SelectedCode();
                w.ui().cmdFine->click();
                QVERIFY(!w.isVisible());
            }
            QVERIFY(Finestre().chiama(r, proc::Nuovo));
            Ui::Ricette& u = r->ui();
            r->txt1(0)->setText(QStringLiteral("Crostata dell'editor"));
            r->txt1(4)->setText(QStringLiteral("2"));
            u.cboCategoria->setListIndex(Voce(u.cboCategoria, categoria));
            u.cboPortata->setListIndex(Voce(u.cboPortata, QStringLiteral("020")));
            u.cboStagione->setListIndex(Voce(u.cboStagione, stagione));
            u.cboIng->setEditText(QStringLiteral("Frutti di bosco"));
            r->cboIng_LostFocus();
            u.txtI->setText(QStringLiteral("600"));
            r->SSCommand2_Click(0);
            QVERIFY(r->cmdApplica_Click());
        }
        shell::Registro::istanza().svuota();
        const QString sql = QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = ?");
        const qint64 wizard = c.valore(sql, {QStringLiteral("Crostata del wizard")}).toLongLong();
        const qint64 editor = c.valore(sql, {QStringLiteral("Crostata dell'editor")}).toLongLong();
        QVERIFY(wizard > 0 && editor > 0);
        const QString costo = QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?");
        QCOMPARE(c.valore(costo, {editor}).toDouble(), 5.4);
        QCOMPARE(c.valore(costo, {wizard}).toDouble(), 5.4);
        QCOMPARE(Memorizzata(c, wizard), Memorizzata(c, editor));
        QVERIFY2(c.boxes.isEmpty(), qPrintable(c.testi().join(u'|')));
    }

    // From File > Nuovo to the editor: the recipe is stored, computed by the
    // editor's save, opened in the editor even when its filter showed
    // another course; a base recipe from the tree's root gets its product.
    void daNuovoAllEditor_data()
    {
        QTest::addColumn<bool>("radice");
        QTest::addColumn<QString>("portata");
        QTest::addColumn<int>("base");
        QTest::newRow("File > Nuovo, served") << false << "020" << 0;
        QTest::newRow("tree root, base recipe") << true << "200" << 1;
    }
    void daNuovoAllEditor()
    {
        QFETCH(bool, radice);
        QFETCH(QString, portata);
        QFETCH(int, base);
        Cucina c;
        shell::Registro::istanza().svuota();
        recipes::Registra();
        wizards::Registra();
        G().Impostazioni.Wizard = -1;
        QFile foto(c.percorso(QStringLiteral("torta.png")));
        QVERIFY(foto.open(QIODevice::WriteOnly));
        QPixmap(4, 4).save(&foto, "PNG");
        foto.close();
        {
            Main m;
            auto* r = qobject_cast<Ricette*>(m.ApriFinestra(QStringLiteral("Ricette")));
            QVERIFY(r);
            // The filter shows the fish courses only.
            r->ui().Combo1->setListIndex(Voce(r->ui().Combo1, QStringLiteral("070")));
            G().FormAttivo = QStringLiteral("RICETTE");
            bool visto = false;
            frmWizard::DialogoApriFile = [&](QWidget*, const QString&, const QString&, const QString&) {
                return c.percorso(QStringLiteral("torta.png"));
            };
            // (the tree's click starts it once the click is over: it is
            // looked for until it shows)
            QTimer cerca;
            cerca.setInterval(10);
            QObject::connect(&cerca, &QTimer::timeout, [&] {
                auto* w = qobject_cast<frmWizard*>(QApplication::activeModalWidget());
                if (!w)
                    return;
                cerca.stop();
                visto = true;
                // The portions typed for a base recipe are not stored.
                FinoAgliIngredienti(*w, QStringLiteral("Torta d'autunno"), QStringLiteral("4"), portata, base);
                Aggiungi(*w, QStringLiteral("Farina 00"), QStringLiteral("500"));
                Aggiungi(*w, QStringLiteral("Burro"), QStringLiteral("250"));
                w->ui().cmdAvanti->click();
                w->ui().txtE->setPlainText(QStringLiteral("Impastare."));
                w->ui().cmdAvanti->click();
                w->ui().cmdSfoglia->click();
                w->ui().cmdFine->click();
            });
            cerca.start();
            if (radice)
                r->TreeView1_NodeClick(r->TreeView1()->FindNode(QStringLiteral("Radice")));
            else
                m.Menu_01_01_Click();
            QTRY_VERIFY_WITH_TIMEOUT(visto && !QApplication::activeModalWidget(), supporto::Attesa());
            const qint64 id = c.valore("SELECT Id_Ricetta FROM Ricette WHERE Descrizione = ?",
                                       {QStringLiteral("Torta d'autunno")}).toLongLong();
            QVERIFY2(id > 0, qPrintable(c.testi().join(u'|')));
            // 500 g at 1,20 and 250 g at 8,00: 2,60 for 0,75 kg.
            QVERIFY(qAbs(c.valore("SELECT CostoKg FROM Ricette WHERE Id_Ricetta = ?", {id}).toDouble() - 2.6 / 0.75)
                    < 0.01);
            QCOMPARE(r->RicettaSelezionata(), QString::number(id));
            QVERIFY(!r->ModifichePendenti());
            QCOMPARE(r->ui().Combo1->ListIndex(), 0);
            QCOMPARE(c.valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {id}).toString(),
                     QStringLiteral("torta.png"));
            QVERIFY(QFile::exists(c.foto + QStringLiteral("torta.png")));
            QCOMPARE(c.conta("SELECT Count(*) FROM Prodotti WHERE Id_Base = ? AND Id_Tipo = '300'",
                             {QString::number(id)}),
                     base ? 1 : 0);
            if (base)
                QVERIFY(c.valore("SELECT Prezzo FROM Prodotti WHERE Id_Base = ?", {QString::number(id)}).toDouble()
                        > 0);
            QVERIFY2(c.boxes.isEmpty(), qPrintable(c.testi().join(u'|')));
        }
        shell::Registro::istanza().svuota();
        G().Impostazioni.Wizard = 0;
    }
};

QTEST_MAIN(TestWizardRicettaFinestra)
#include "tst_wizardricettafinestra.moc"
