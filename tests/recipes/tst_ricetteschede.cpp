// The recipe window's tabs and input, offscreen: the tab switch with and
// without a recipe, the course and the base kind, Backspace on the lists and
// options, the number boxes' key filter, the suggested wine, the focus on
// the text boxes, the photo browser and the method-text import.
#include "BancoRicette.h"

#include "platform/widgets/CodedItems.h"
#include "recipes/Ricette.h"
#include "recipes/TastiRicetta.h"
#include "services/Finestre.h"
#include "services/NomiArchivio.h"
#include "services/Input.h"
#include "services/FileShell.h"
#include "services/Lingua.h"
#include "support/Mouse.h"
#include "ui_Ricette.h"
#include "support/Attese.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTabBar>
#include <QTreeView>
#include <QStringEncoder>
#include <QTest>

namespace {

struct Cucina : BancoRicette {
    qint64 farina = 0, alfa = 0, base = 0;
    Cucina()
    {
        farina = prodotto({{"Descrizione", "Farina"}, {"Prezzo", 1.2}});
        alfa = ricetta({{"Descrizione", "Alfa"}, {"Porzioni", 4}}, {{farina, 0.5}}, {{"Id_Portata", "020"}});
        base = ricetta({{"Descrizione", "Fondo"}}, {{farina, 1.0}}, {{"Id_Portata", "200"}, {"Base", "2"}});
    }
};

// The window shown and active, so the focus can be read.
void Mostra(Ricette& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The recipe shown on its wine page, `testo` typed in the wine box.
widgets::CodedCombo* VinoDigitato(Ricette& w, qint64 ricetta, const QString& testo)
{
    w.ApriRicetta(QString::number(ricetta));
    Mostra(w);
    w.ui().SSTab1->setCurrentIndex(6);
    widgets::CodedCombo* vino = w.ui().cboVino;
    vino->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(vino->lineEdit(), testo);
    return vino;
}

QStringList Voci(const widgets::CodedCombo* c)
{
    QStringList v;
    for (int i = 0; i < c->ListCount(); ++i)
        v << c->List(i);
    return v;
}

QStringList File(Ricette& w)
{
    return qobject_cast<QStringListModel*>(w.ui().File1->model())->stringList();
}

// A translation box selects its text on entry; its flag is drawn.
void TxtPrDigita(Ricette& w)
{
    QLineEdit* t = w.TxtPr(1);
    t->setText(QStringLiteral("Gnocchi"));
    t->setFocus(Qt::TabFocusReason);
    QCOMPARE(t->selectedText(), QStringLiteral("Gnocchi"));
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("imgLingua_1"))->pixmap().isNull());
}

void ScegliFile(Ricette& w, const QString& nome)
{
    const int i = w.SelezionaFile(nome);
    QVERIFY(i >= 0);
    w.ui().File1->setCurrentIndex(w.ui().File1->model()->index(i, 0));
}

} // namespace

class TestRicetteSchede : public QObject {
    Q_OBJECT
private slots:
    void init() { Finestre().svuota(); }

    void filtraTasti_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("cursore");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("cifra in porzioni") << 4 << "1" << 1 << "2" << "2";
        QTest::newRow("punto in peso banchetto") << 5 << "12" << 2 << "." << "";
        QTest::newRow("lettera in porzioni") << 4 << "" << 0 << "a" << "";
        QTest::newRow("incolla in minuti") << 10 << "" << 0 << QString(QChar(22)) << "";
        QTest::newRow("backspace") << 9 << "5" << 1 << QString(QChar(8)) << QString(QChar(8));
        QTest::newRow("meno su vuoto") << 7 << "" << 0 << "-" << "-";
        QTest::newRow("meno dopo la cifra") << 7 << "4" << 1 << "-" << "";
        QTest::newRow("più davanti") << 8 << "4" << 0 << "+" << "+";
        QTest::newRow("secondo segno") << 7 << "-4" << 0 << "+" << "";
        QTest::newRow("punto diventa virgola") << 7 << "-4" << 2 << "." << ",";
        QTest::newRow("seconda virgola") << 8 << "4,5" << 3 << "," << "";
        // (left to the rule of every number box, which keeps the point's
        // meaning)
        QTest::newRow("virgola dopo un punto") << 8 << "1.000" << 2 << "," << "";
        QTest::newRow("lettera in temperatura") << 8 << "4" << 1 << "x" << "";
        QTest::newRow("peso alla carta libero") << 6 << "" << 0 << "x" << "x";
        QTest::newRow("prezzo libero") << 13 << "1" << 1 << "." << ".";
    }
    void filtraTasti()
    {
        QFETCH(int, indice);
        QFETCH(QString, testo);
        QFETCH(int, cursore);
        QFETCH(QString, tasto);
        QFETCH(QString, atteso);
        const QChar r = FiltraTasti(indice, testo, cursore, tasto.at(0));
        QCOMPARE(r.isNull() ? QString() : QString(r), atteso);
    }

    // The filter on the window's boxes, typed key by key.
    void tastiNelleCaselle_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("atteso");
        // whole grams: the separator is refused with the whole entry, and
        // the key typed straight on after it never joins the figure: the
        // box as it was before the entry (emptied)
        QTest::newRow("peso banchetto") << 5 << "12.5" << "";
        QTest::newRow("temperatura") << 7 << "-4.5" << "-4,5";
        // a second comma refused takes the whole entry with it
        QTest::newRow("temperatura, segno dopo") << 8 << "4-,5,+" << "";
        QTest::newRow("porzioni con lettere") << 4 << "a1b2" << "12";
        QTest::newRow("descrizione libera") << 0 << "Pasta 1.5" << "Pasta 1.5";
    }
    void tastiNelleCaselle()
    {
        QFETCH(int, indice);
        QFETCH(QString, digitato);
        Cucina c;
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        QLineEdit* e = w.txt1(indice);
        e->clear();
        QTest::keyClicks(e, digitato);
        QTEST(e->text(), "atteso");
        QVERIFY(w.ModifichePendenti());
    }

    // The tab switch: with a recipe only the tab's frame is live and the
    // focus moves to its control; with none only the frames follow.
    void cambioScheda_data()
    {
        QTest::addColumn<bool>("ricetta");
        QTest::addColumn<int>("scheda");
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("classificazioni") << true << 0 << "cboCategoria";
        QTest::newRow("esecuzione") << true << 2 << "txtE";
        QTest::newRow("note") << true << 4 << "txtN";
        QTest::newRow("utilità") << true << 5 << "TxtIRip";
        QTest::newRow("dati complementari") << true << 6 << "txt1_1";
        QTest::newRow("foto senza foto: la lista dei file") << true << 3 << "File1";
        QTest::newRow("senza ricetta") << false << 2 << "";
    }
    void cambioScheda()
    {
        QFETCH(bool, ricetta);
        QFETCH(int, scheda);
        QFETCH(QString, fuoco);
        Cucina c;
        Ricette w;
        if (ricetta)
            w.ApriRicetta(QString::number(c.alfa));
        Mostra(w);
        w.ui().SSTab1->setCurrentIndex(scheda == 0 ? 1 : 0);
        const int lasciata = w.ui().SSTab1->currentIndex();
        w.ui().SSTab1->setCurrentIndex(scheda);
        QCOMPARE(w.ui().SSTab1->tabText(0), TestoMessaggio(319));
        // The frames' own state (with no recipe the whole panel is off).
        QWidget* pannello = w.ui().pnlPrincipale;
        QVERIFY(w.Frame1(scheda)->isEnabledTo(pannello));
        QVERIFY(!w.Frame1(lasciata)->isEnabledTo(pannello));
        for (int i = 0; i <= 7; ++i)
            if (i != scheda && i != lasciata)
                QCOMPARE(w.Frame1(i)->isEnabledTo(pannello), !ricetta);
        QWidget* f = QApplication::focusWidget();
        if (ricetta) {
            QVERIFY(f);
            QWidget* atteso = w.findChild<QWidget*>(fuoco);
            QVERIFY2(f == atteso || atteso->isAncestorOf(f), qPrintable(f->objectName()));
        } else {
            QVERIFY(!f || !w.Frame1(scheda)->isAncestorOf(f));
        }
    }

    // The photo tab, once open, gives the file list the focus: a click on
    // the first file previews it and Associa takes it.
    void primoFileAlClic()
    {
        Cucina c;
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(c.foto + QStringLiteral("crostata.jpg")));
        QVERIFY(img.save(c.foto + QStringLiteral("torta.jpg")));
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        Mostra(w);
        w.ui().SSTab1->setCurrentIndex(3);
        QListView* lista = w.ui().File1;
        QTRY_VERIFY_WITH_TIMEOUT(lista->hasFocus(), supporto::Attesa());
        QCOMPARE(File(w), (QStringList{"crostata.jpg", "torta.jpg"}));
        const QRect primo = lista->visualRect(lista->model()->index(0, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, primo.center());
        QCOMPARE(w.ui().lblDidascalia->text(), QStringLiteral("crostata.jpg"));
        QVERIFY(!w.ui().Image1->pixmap().isNull());
        QVERIFY(w.SSCommand1(0)->isEnabled());
        QTest::mouseClick(w.SSCommand1(0), Qt::LeftButton);
        QCOMPARE(w.ui().lblFile->text(), QStringLiteral("crostata.jpg"));
        QVERIFY(w.ModifichePendenti());
    }

    // On the photo tab with the file list locked the focus goes to Rimuovi.
    // The photo is shown, with its name, whenever the recipe is opened: the
    // folder view moving to the photo's folder does not empty the preview.
    void schedaFotoConFotoAssociata()
    {
        Cucina c;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(c.foto + QStringLiteral("alfa.jpg")));
        c.inserisci(QStringLiteral("Fotografie"), {{"Id_Ricetta", c.alfa}, {"PathFile", c.foto}, {"NomeFile", "alfa.jpg"}});
        Ricette w;
        for (int volta = 0; volta < 2; ++volta) {
            w.ApriRicetta(QString::number(c.alfa));
            QVERIFY(!w.ui().File1->isEnabled());
            QCOMPARE(w.ControlloFuocoScheda(3), static_cast<QWidget*>(w.SSCommand1(1)));
            // The associated file is the one selected in the list.
            QCOMPARE(w.ui().File1->currentIndex().data().toString(), QStringLiteral("alfa.jpg"));
            QVERIFY(w.SSCommand1(1)->isEnabled());
            QVERIFY(!w.SSCommand1(0)->isEnabled());
            QVERIFY(!w.ui().Image1->pixmap().isNull());
            const QColor punto = w.ui().Image1->pixmap().toImage().pixelColor(0, 0);
            QVERIFY2(punto.blue() > 200 && punto.red() < 60, qPrintable(punto.name()));
            QCOMPARE(w.ui().lblDidascalia->text(), QStringLiteral("alfa.jpg"));
            QVERIFY(!w.ui().Image2->pixmap().isNull());
            // Another recipe, without a photo, in between.
            w.ApriRicetta(QString::number(c.base));
            QVERIFY(w.ui().Image1->pixmap().isNull());
            QVERIFY(w.ui().lblDidascalia->text().isEmpty());
        }
    }

    // A base recipe alone has a kind: another course clears it.
    void portataEBase()
    {
        Cucina c;
        Ricette w;
        w.ApriRicetta(QString::number(c.base));
        QVERIFY(w.ui().frmBase->isEnabled());
        QVERIFY(w.optBase(2)->isChecked());
        QCOMPARE(w.optBase(1)->palette().color(QPalette::Window), QColor(0, 255, 255));
        widgets::CodedCombo* portata = w.ui().cboPortata;
        portata->setListIndex(CercaCodiceLista(portata, QStringLiteral("020")));
        QVERIFY(!w.ui().frmBase->isEnabled());
        QVERIFY(!w.optBase(1)->isChecked() && !w.optBase(2)->isChecked());
        QCOMPARE(w.optBase(1)->palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(w.ModifichePendenti());
        portata->setListIndex(CercaCodiceLista(portata, QStringLiteral("200")));
        QVERIFY(w.ui().frmBase->isEnabled());
        QVERIFY(!w.optBase(1)->isChecked() && !w.optBase(2)->isChecked());
    }

    // Backspace leaves a list with no item and unsets the focused option.
    void backspace()
    {
        Cucina c;
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        for (widgets::CodedCombo* l : {w.ui().cboCategoria, w.ui().cboPortata, w.ui().cboStagione}) {
            QVERIFY(l->ListIndex() >= 0);
            QTest::keyClick(l, Qt::Key_Backspace);
            QCOMPARE(l->ListIndex(), -1);
        }
        w.optDifficolta(2)->setChecked(true);
        QTest::keyClick(w.optDifficolta(2), Qt::Key_Backspace);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(!w.optDifficolta(i)->isChecked());
        QVERIFY(w.ModifichePendenti());
    }

    // The wine list: one character lists the wines that begin with it, more
    // those that contain the text; the text is a value, never SQL; a second
    // drop-down without typing does not read again.
    void elencoVini_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("vini");
        QTest::newRow("iniziale") << "B" << QStringList{"Barbaresco d'Alba", "Barbera", "Barolo"};
        QTest::newRow("iniziale, non contenuta") << "u" << QStringList{};
        QTest::newRow("contenuto") << "ru" << QStringList{"Lambrusco"};
        QTest::newRow("contenuto senza maiuscole") << "bar" << QStringList{"Barbaresco d'Alba", "Barbera", "Barolo"};
        QTest::newRow("apostrofo") << "d'A" << QStringList{"Barbaresco d'Alba"};
        QTest::newRow("carattere jolly") << "*" << QStringList{};
        QTest::newRow("condizione") << "' OR ''='" << QStringList{};
    }
    void elencoVini()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, vini);
        Cucina c;
        for (const char* v : {"Barolo", "Barbera", "Barbaresco d'Alba", "Lambrusco"})
            c.prodotto({{"Descrizione", v}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}});
        c.prodotto({{"Descrizione", "Basilico"}});
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        widgets::CodedCombo* vino = w.ui().cboVino;
        vino->setEditText(testo);
        QVERIFY(w.RicaricaVini());
        emit vino->DropDown();
        QCOMPARE(Voci(vino), vini);
        QCOMPARE(vino->currentText(), testo);
        QVERIFY(!w.RicaricaVini());
        c.prodotto({{"Descrizione", "Bardolino"}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}});
        emit vino->DropDown();
        QCOMPARE(Voci(vino), vini);
    }

    // Leaving the wine box: the exact description of one product (any
    // product) is the wine; none gives message 6, several a box naming
    // them apart (neither taken); an empty box clears the wine; leaving for
    // another window checks nothing.
    void uscitaVino_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("altraFinestra");
        QTest::addColumn<QString>("vino");     // "" none, else the description of the product
        QTest::addColumn<bool>("messaggio");
        QTest::newRow("un vino") << " barolo " << false << "Barolo" << false;
        QTest::newRow("un prodotto che non è vino") << "Basilico" << false << "Basilico" << false;
        QTest::newRow("nessuno") << "Barolissimo" << false << "" << true;
        QTest::newRow("due prodotti") << "Doppio" << false << "" << false;
        QTest::newRow("vuoto") << "" << false << "" << false;
        QTest::newRow("altra finestra") << "Barolissimo" << true << "Lambrusco" << false;
    }
    void uscitaVino()
    {
        QFETCH(QString, testo);
        QFETCH(bool, altraFinestra);
        QFETCH(QString, vino);
        QFETCH(bool, messaggio);
        Cucina c;
        QHash<QString, qint64> id;
        QList<qint64> doppi;
        for (const char* v : {"Barolo", "Lambrusco", "Doppio", "Doppio "}) {
            id.insert(QString::fromUtf8(v), c.prodotto({{"Descrizione", v}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}}));
            if (QByteArray(v).startsWith("Doppio"))
                doppi << id.value(QString::fromUtf8(v));
        }
        id.insert(QStringLiteral("Basilico"), c.prodotto({{"Descrizione", "Basilico"}}));
        c.db().Execute(QStringLiteral("UPDATE Ricette SET VinoConsigliato = ? WHERE Id_Ricetta = ?"),
                       {id.value(QStringLiteral("Lambrusco")), c.alfa});
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        QCOMPARE(w.ui().lblVino->text(), QString::number(id.value(QStringLiteral("Lambrusco"))));
        w.ui().cboVino->setEditText(testo);
        w.cboVino_LostFocus(altraFinestra);
        QCOMPARE(w.ui().lblVino->text(), vino.isEmpty() ? QString() : QString::number(id.value(vino)));
        QCOMPARE(c.boxCon(TestoMessaggio(6)), messaggio);
        if (testo == QLatin1String("Doppio")) {
            // both named apart, by their codes
            QCOMPARE(c.boxes.size(), 1);
            const QString t = c.boxes.first().testo;
            QVERIFY2(t.startsWith(TestoMessaggio(MsgProdottiStessoNome).section(QStringLiteral("%1"), 0, 0) + "Doppio"),
                     qPrintable(t));
            for (qint64 d : doppi)
                QVERIFY2(t.contains(TestoMessaggio(MsgProdottoDistinto).section(QStringLiteral("%2"), 0, 0).section(QStringLiteral("%1"), 1)
                                    + QString::number(d)),
                         qPrintable(t));
            return;
        }
        QCOMPARE(c.boxes.size(), messaggio ? 1 : 0);
        if (!vino.isEmpty() && !altraFinestra) {
            QCOMPARE(w.ui().cboVino->currentText(), vino);
            QCOMPARE(w.ui().cboVino->count(), 0);
        }
        QVERIFY(w.RicaricaVini());
    }

    // A partial name typed and the arrow clicked: the wines that match are
    // listed and nothing is checked; the one picked by the mouse is the wine
    // once the box is left.
    void vinoDalMouse()
    {
        Cucina c;
        c.prodotto({{"Descrizione", "Barbera"}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}});
        const qint64 barolo = c.prodotto({{"Descrizione", "Barolo"}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}});
        Ricette w;
        widgets::CodedCombo* vino = VinoDigitato(w, c.alfa, QStringLiteral("bar"));
        supporto::ElencoAperto(vino, c, {"Barbera", "Barolo"}, 1);
        if (QTest::currentTestFailed())
            return;
        w.txt1(1)->setFocus(Qt::TabFocusReason);
        QCOMPARE(c.testi(), QStringList());
        QCOMPARE(w.ui().lblVino->text(), QString::number(barolo));
    }

    // The exit of the wine box as the focus moves: to another box of the
    // window the text is checked; to another window nothing is.
    void uscitaVinoColFuoco()
    {
        Cucina c;
        const qint64 barolo = c.prodotto({{"Descrizione", "Barolo"}, {"Id_Tipo", "130"}, {"Id_SottoTipo", "010"}});
        Ricette w;
        widgets::CodedCombo* vino = VinoDigitato(w, c.alfa, QStringLiteral("barolo"));
        w.txt1(1)->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.ui().lblVino->text(), QString::number(barolo));
        QCOMPARE(vino->currentText(), QStringLiteral("Barolo"));

        vino->setFocus(Qt::TabFocusReason);
        vino->setEditText(QStringLiteral("Nessun vino"));
        QLineEdit altra;
        altra.show();
        altra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&altra));
        altra.setFocus();
        QCOMPARE(w.ui().lblVino->text(), QString::number(barolo));
        QVERIFY(c.boxes.isEmpty());
    }

    // A key typed in the wine box is an edit whatever is loading.
    void tastoNelVino()
    {
        Cucina c;
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        G().DatiCaricati = false;
        QTest::keyClick(w.ui().cboVino->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!w.ModifichePendenti());
        QTest::keyClick(w.ui().cboVino->lineEdit(), Qt::Key_B);
        QVERIFY(w.ModifichePendenti());
        G().DatiCaricati = true;
    }

    // Entering a one-line box selects its text; the method and the notes
    // keep the caret and take Enter as a new line.
    void fuocoNelleCaselle()
    {
        Cucina c;
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        Mostra(w);
        w.ui().SSTab1->setCurrentIndex(6);
        TxtPrDigita(w);
        w.ui().SSTab1->setCurrentIndex(2);
        QPlainTextEdit* e = w.ui().txtE;
        e->setPlainText(QStringLiteral("Impastare"));
        e->clearFocus();
        e->setFocus(Qt::TabFocusReason);
        QVERIFY(!e->textCursor().hasSelection());
        QCOMPARE(e->palette().color(QPalette::Base), QColor(255, 255, 0));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
        QVERIFY(e->toPlainText().contains(QLatin1Char('\n')));
    }
    // The photo browser: the pictures of a folder (letter case aside), the
    // preview, Associa only for a previewed file, Rimuovi, and a file that
    // is no picture.
    void browserFoto()
    {
        Cucina c;
        const QString cartella = c.percorso(QStringLiteral("Immagini Cucina"));
        QDir().mkpath(cartella);
        QImage img(16, 12, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(cartella + QStringLiteral("/Torta.JPG"), "JPG"));
        QVERIFY(img.save(cartella + QStringLiteral("/pane.gif"), "PNG"));   // a PNG under a .gif name
        for (const char* n : {"menu.txt", "rotto.wmf", "nota.png"}) {
            QFile f(cartella + QLatin1Char('/') + QLatin1String(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        // No file previewed yet: nothing to associate.
        QVERIFY(!w.SSCommand1(0)->isEnabled());
        w.SSCommand1_Click(0);
        QVERIFY(w.ui().lblFile->text().isEmpty());
        QVERIFY(w.ui().lblPath->text().isEmpty());
        QVERIFY(w.ui().File1->isEnabled());
        QVERIFY(!w.ModifichePendenti());

        w.Dir1_Change(cartella);
        QCOMPARE(File(w), (QStringList{"pane.gif", "rotto.wmf", "Torta.JPG"}));
        QCOMPARE(w.SelezionaFile(QStringLiteral("torta.jpg")), 2);
        QCOMPARE(w.SelezionaFile(QString()), -1);
        QCOMPARE(w.SelezionaFile(QStringLiteral("menu.txt")), -1);

        ScegliFile(w, QStringLiteral("rotto.wmf"));
        // A photo that cannot be read is said in the user's language, with
        // the file named: no error number, no English of the picture reader.
        const QString rotto = QDir::toNativeSeparators(cartella + QStringLiteral("/rotto.wmf"));
        QCOMPARE(c.contaBox(TestoMessaggio(983) + QLatin1Char('\n') + rotto), 1);
        QCOMPARE(c.contaBox(QStringLiteral("#046")), 0);
        QVERIFY(!w.SSCommand1(0)->isEnabled());
        QVERIFY(w.ui().Image1->pixmap().isNull());

        ScegliFile(w, QStringLiteral("Torta.JPG"));
        QVERIFY(!w.ui().Image1->pixmap().isNull());
        QCOMPARE(w.ui().lblDidascalia->text(), QStringLiteral("Torta.JPG"));
        QVERIFY(w.SSCommand1(0)->isEnabled());
        w.SSCommand1_Click(0);
        QCOMPARE(w.ui().lblPath->text(), cartella + QLatin1Char('/'));
        QCOMPARE(w.ui().lblFile->text(), QStringLiteral("Torta.JPG"));
        QVERIFY(!w.ui().File1->isEnabled() && !w.ui().Dir1->isEnabled());
        QVERIFY(!w.SSCommand1(0)->isEnabled());
        QVERIFY(w.SSCommand1(1)->isEnabled());
        QVERIFY(w.ModifichePendenti());

        w.SSCommand1_Click(2);
        QVERIFY(!w.ui().pnlSecondario->isVisibleTo(&w));
        QVERIFY(!w.ui().Image2->pixmap().isNull());

        w.SSCommand1_Click(1);
        QVERIFY(w.ui().lblFile->text().isEmpty() && w.ui().lblPath->text().isEmpty());
        QVERIFY(w.ui().File1->isEnabled());
        QVERIFY(w.ui().Image1->pixmap().isNull());
        QVERIFY(!w.SSCommand1(0)->isEnabled() && !w.SSCommand1(1)->isEnabled());
        QVERIFY(w.ui().File1->selectionModel()->selectedIndexes().isEmpty());
        // After the removal a click previews again.
        ScegliFile(w, QStringLiteral("pane.gif"));
        QVERIFY(!w.ui().Image1->pixmap().isNull());
        QVERIFY(w.SSCommand1(0)->isEnabled());
        // Moving to another folder drops the preview.
        w.Dir1_Change(c.foto);
        QVERIFY(w.ui().Image1->pixmap().isNull());
        QVERIFY(!w.SSCommand1(0)->isEnabled());
        QCOMPARE(c.contaBox(TestoMessaggio(983)), 1);
        QCOMPARE(c.contaBox(QStringLiteral("#046")), 0);
    }

    // The method import appends the file's lines; a cancelled dialog
    // changes nothing.
    void importaTesto()
    {
        Cucina c;
        const QString file = c.percorso(QStringLiteral("metodo.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Impastare\nInfornare");
        f.close();
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        QString titolo, scelto = file;
        Ricette::DialogoApriFile = [&](QWidget*, const QString& t, const QString&, const QString&) {
            titolo = t;
            return scelto;
        };
        w.SSCommand4_Click();
        QCOMPARE(titolo, TestoMessaggio(325));
        QCOMPARE(w.ui().txtE->toPlainText().split(QLatin1Char('\n')),
                 (QStringList{"Impastare", "Infornare", ""}));
        QVERIFY(w.ModifichePendenti());
        w.SSCommand4_Click();
        QCOMPARE(w.ui().txtE->toPlainText().count(QStringLiteral("Impastare")), 2);
        scelto.clear();
        const QString prima = w.ui().txtE->toPlainText();
        w.SSCommand4_Click();
        QCOMPARE(w.ui().txtE->toPlainText(), prima);
        Ricette::DialogoApriFile = nullptr;
        QVERIFY(c.boxes.isEmpty());
    }

    // A method saved by Notepad as "Unicode" or "Unicode big endian", or as
    // UTF-8 with or without its mark, comes in as the text it is and is
    // stored so; bytes that are no text once read are refused in a box
    // naming the file, the method as it was.
    void importaTestoCodifiche_data()
    {
        QTest::addColumn<QByteArray>("marca");
        QTest::addColumn<QString>("codifica");   // "" for bytes that are no text
        QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xff\xfe") << "UTF-16LE";
        QTest::newRow("UTF-16 BE with BOM") << QByteArray("\xfe\xff") << "UTF-16BE";
        QTest::newRow("UTF-16 LE without BOM") << QByteArray() << "UTF-16LE";
        QTest::newRow("UTF-16 BE without BOM") << QByteArray() << "UTF-16BE";
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf") << "UTF-8";
        QTest::newRow("UTF-8 without BOM") << QByteArray() << "UTF-8";
        QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0", 4) << "";
    }
    void importaTestoCodifiche()
    {
        QFETCH(QByteArray, marca);
        QFETCH(QString, codifica);
        Cucina c;
        const QString metodo = QString::fromUtf8("Montare i tuorli\nCottura a 180° – 20'");
        QByteArray corpo;
        if (codifica.isEmpty()) {
            for (const QChar ch : metodo)
                corpo.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8)).append(2, '\0');
        } else {
            QStringEncoder enc(qPrintable(codifica));
            corpo = enc.encode(metodo);
        }
        const QString file = c.percorso(QStringLiteral("metodo.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(marca + corpo);
        f.close();
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        const QString prima = w.ui().txtE->toPlainText();
        Ricette::DialogoApriFile = [&](QWidget*, const QString&, const QString&, const QString&) { return file; };
        w.SSCommand4_Click();
        Ricette::DialogoApriFile = nullptr;
        if (codifica.isEmpty()) {
            QCOMPARE(c.testi(), QStringList{TestoMessaggio(1089) + QLatin1Char('\n') + QDir::toNativeSeparators(file)});
            QCOMPARE(w.ui().txtE->toPlainText(), prima);
            QVERIFY(!w.ModifichePendenti());
            return;
        }
        QVERIFY2(c.boxes.isEmpty(), qPrintable(c.testi().join(QStringLiteral(" | "))));
        QCOMPARE(w.ui().txtE->toPlainText(), prima + metodo + QLatin1Char('\n'));
        QVERIFY(w.cmdApplica_Click());
        const QString salvato = c.valore("SELECT Testo FROM Esecuzioni WHERE Id_Ricetta = ?", {c.alfa}).toString();
        QVERIFY2(QString(salvato).remove(QLatin1Char('\r')).contains(metodo), qPrintable(salvato));
        QVERIFY(!salvato.contains(QChar(0)) && !salvato.contains(QChar(0xFEFF)));
    }

    // The method takes what a package may carry to another kitchen, each
    // line end counted as it is stored: a file that would take it beyond is
    // refused whole, named in the box, the method as it was.
    void importaTestoEntroIlLimite_data()
    {
        const int L = kMassimoTestoMemo;
        QTest::addColumn<QString>("memorizzato");   // the stored method
        QTest::addColumn<int>("riga");              // the file's one line, in characters
        QTest::addColumn<bool>("accettato");
        // "Base" + the line + its end: 5 + riga characters.
        QTest::newRow("giusto al limite") << "Base" << L - 5 << true;
        QTest::newRow("un carattere oltre") << "Base" << L - 4 << false;
        // Stored with CR LF: the shown text fits, the stored one does not.
        QTest::newRow("a capo di due caratteri") << "Base\r\nX" << L - 8 << false;
        QTest::newRow("a capo di due caratteri, al limite") << "Base\r\nX" << L - 9 << true;
    }
    void importaTestoEntroIlLimite()
    {
        QFETCH(QString, memorizzato);
        QFETCH(int, riga);
        QFETCH(bool, accettato);
        Cucina c;
        c.inserisci(QStringLiteral("Esecuzioni"), {{"Id_Ricetta", c.alfa}, {"Testo", memorizzato}});
        const QString file = c.percorso(QStringLiteral("metodo lungo.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(riga, 'x'));
        f.close();
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        const QString prima = w.ui().txtE->toPlainText();
        QCOMPARE(prima, QString(memorizzato).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        Ricette::DialogoApriFile = [&](QWidget*, const QString&, const QString&, const QString&) { return file; };
        w.SSCommand4_Click();
        Ricette::DialogoApriFile = nullptr;
        if (accettato) {
            QVERIFY(c.boxes.isEmpty());
            QCOMPARE(w.ui().txtE->toPlainText().size(), prima.size() + riga + 1);
            QVERIFY(w.cmdApplica_Click());
            QCOMPARE(c.valore("SELECT length(Testo) FROM Esecuzioni WHERE Id_Ricetta = ?", {c.alfa}).toInt(),
                     kMassimoTestoMemo);
        } else {
            QCOMPARE(c.testi(), QStringList{TestoMessaggio(945) + QDir::toNativeSeparators(file)});
            QCOMPARE(w.ui().txtE->toPlainText(), prima);
            QVERIFY(!w.ModifichePendenti());
        }
    }

    // Typed or pasted into the method or the notes, what goes beyond the
    // limit is taken back at once and the text that was there stays: a
    // paste says so in a box, a key only beeps.
    void testoIncollatoEntroIlLimite()
    {
        const int L = kMassimoTestoMemo;
        Cucina c;
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        for (QPlainTextEdit* e : {w.ui().txtE, w.ui().txtN}) {
            c.azzera();
            const QString gia = QString(L - 3, QLatin1Char('m'));
            e->setPlainText(gia);
            e->moveCursor(QTextCursor::End);
            QApplication::clipboard()->setText(QStringLiteral("0123456789"));
            e->paste();
            QCOMPARE(e->toPlainText(), gia + QStringLiteral("012"));
            QCOMPARE(c.testi(), QStringList{TestoMessaggio(947)});
            // At the limit a key types nothing and asks nothing.
            c.azzera();
            e->moveCursor(QTextCursor::Start);
            QTest::keyClick(e, Qt::Key_Z);
            QCOMPARE(e->toPlainText(), gia + QStringLiteral("012"));
            QVERIFY(c.boxes.isEmpty());
            // Room again: the key goes in.
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClick(e, Qt::Key_Z);
            QCOMPARE(e->toPlainText().size(), L);
            QVERIFY(e->toPlainText().startsWith(QLatin1Char('z')));
        }
        QVERIFY(w.cmdApplica_Click());
        QCOMPARE(c.valore("SELECT length(NoteM) FROM Esecuzioni WHERE Id_Ricetta = ?", {c.alfa}).toInt(), L);
    }

    // The open dialog's file kind reads in the language in use: English
    // after a switch, the same Italian as ever after the switch back.
    void importaTestoFiltroNellaLingua()
    {
        Cucina c;
        struct Italiano {
            ~Italiano()
            {
                G().Impostazioni.Lingua = QStringLiteral("Italiano");
                ImpostaLingua(G().DB);
                Ricette::DialogoApriFile = nullptr;
            }
        } ritorno;
        Ricette w;
        w.ApriRicetta(QString::number(c.alfa));
        const auto filtro = [&](const char* lingua) {
            G().Impostazioni.Lingua = QLatin1String(lingua);
            ImpostaLingua(G().DB);
            QString visto;
            Ricette::DialogoApriFile = [&](QWidget*, const QString&, const QString&, const QString& f) {
                visto = f;
                return QString();
            };
            w.SSCommand4_Click();
            return visto;
        };
        QCOMPARE(filtro("English"), QStringLiteral("Text files (*.txt *.TXT)"));
        QCOMPARE(filtro("Italiano"), QStringLiteral("File di testo (*.txt *.TXT)"));
    }
};

QTEST_MAIN(TestRicetteSchede)
#include "tst_ricetteschede.moc"
