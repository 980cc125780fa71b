// Names that look like markup, in every archive a window shows: each
// working window opened from its menu entry, the record of that name opened
// through its tree, every tab, then the other language; the recipe sheet of
// such a recipe; the quote window whose menu bears such a name and its menu
// picker. Every label shows the characters as they are, no picture a name
// points to is drawn, a tooltip shows the characters, a name pointing to a
// file without end neither ends the program nor hangs it.

#include "app/Registrazioni.h"

#include "shell/Main.h"
#include "support/NelDialogo.h"
#include "support/Cornice.h"
#include "support/RegistroBox.h"

#include "exchange/ComandiScambio.h"
#include "exchange/ControlloPacchetto.h"
#include "exchange/PacchettoScambio.h"
#include "exchange/frmEsporta.h"
#include "exchange/frmImporta.h"
#include "ui_frmEsporta.h"
#include "ui_frmImporta.h"
#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Globali.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

using supporto::Cornice;

namespace {

// The colour of the picture one of the names points to: a window showing
// any pixel of it has loaded the file.
const QRgb kColoreTrappola = qRgb(255, 0, 255);

struct Trappola {
    // a short folder: the name must fit a contact's 50 characters
    QTemporaryDir cartella{QDir::tempPath() + QStringLiteral("/t-XXXXXX")};
    QString immagine = cartella.filePath(QStringLiteral("t.png"));
    Trappola()
    {
        QImage img(120, 120, QImage::Format_RGB32);
        img.fill(kColoreTrappola);
        img.save(immagine);
    }
};

Trappola& Immagine()
{
    static Trappola t;
    return t;
}

void NomiOstili()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("bold") << QStringLiteral("<b>Torta</b> di mele");
    QTest::newRow("picture") << QStringLiteral("<img src=\"%1\">").arg(Immagine().immagine);
    QTest::newRow("endless file") << QStringLiteral("<img src=\"/dev/zero\">");
    QTest::newRow("entity") << QStringLiteral("Pane &amp; burro");
    QTest::newRow("link") << QStringLiteral("<a href=\"file:///etc/passwd\">Ragù</a>");
}

int PixelTrappola(QWidget* w)
{
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((riga[x] & 0xFFFFFF) == (kColoreTrappola & 0xFFFFFF))
                ++n;
    }
    return n;
}

// One record of that name in every archive a tree lists: a product used by
// a recipe of that name (whose method is the name too), a banquet menu of
// that name with the recipe in a group of that name, a quote of that menu,
// a supplier and a contact.
struct ArchivioOstile {
    qint64 ricetta = 0, menu = 0, preventivo = 0;
};

ArchivioOstile Archivio(Cornice& c, const QString& nome)
{
    ArchivioOstile a;
    a.ricetta = c.inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 12)"), {nome});
    c.inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                               "VALUES (?, '160', '010', '010')"),
                {a.ricetta});
    c.inserisci(QStringLiteral("INSERT INTO Esecuzioni (Id_Ricetta, Testo) VALUES (?, ?)"), {a.ricetta, nome});
    const qint64 prodotto = c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                       "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                       "VALUES (?, '010', '010', '010', '010', 1, 12.5)"),
                                        {nome});
    c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                               "VALUES (?, ?, 0.25, 1)"),
                {a.ricetta, prodotto});
    c.inserisci(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, PIvaCodFiscale) VALUES (11, ?, ?)"),
                {nome, QStringLiteral("01234567891")});
    a.menu = c.inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                        "VALUES (?, '020', 120, '0')"),
                         {nome});
    c.inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) VALUES (?, 'G010', ?, 1)"),
                {a.menu, nome});
    c.inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                               "Porzioni_Coperti, GrammaturaUsata, Posizione) VALUES (?, 'G010', ?, ?, 'R', 120, '0', 1)"),
                {a.menu, a.ricetta, nome});
    a.preventivo = c.inserisci(QStringLiteral("INSERT INTO Preventivi (Descrizione, Intestazione, Id_Menu, "
                                              "DescrizioneMenu) VALUES (?, ?, ?, ?)"),
                               {nome, nome, a.menu, nome});
    c.inserisci(QStringLiteral("INSERT INTO Rubrica (RagioneSociale, Cognome, Nome) VALUES (?, ?, ?)"),
                {nome, nome, nome});
    return a;
}

// The label Qt raises for a tooltip, while one is shown.
QLabel* EtichettaTooltip()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible() && l->windowType() == Qt::ToolTip)
            return l;
    return nullptr;
}

// What is wrong on screen now: a label drawn as markup, the trap's picture
// drawn, a tree entry or a box whose tooltip bearing the name is not the
// name's characters.
QStringList Difetti(const QString& nome, const QString& stato)
{
    QStringList d;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() == Qt::ToolTip)
            continue;
        QList<QLabel*> etichette = top->findChildren<QLabel*>();
        if (auto* l = qobject_cast<QLabel*>(top))
            etichette << l;
        for (QLabel* l : etichette)
            if (l->isVisible() && l->textFormat() != Qt::PlainText
                && (Qt::mightBeRichText(l->text()) || l->text().contains(nome)))
                d << QStringLiteral("%1: label %2 \"%3\" drawn as markup").arg(stato, l->objectName(), l->text());
        if (const int n = PixelTrappola(top))
            d << QStringLiteral("%1: %2 pixels of the picture the name points to drawn in %3")
                     .arg(stato).arg(n).arg(top->objectName());
        for (QTreeWidget* t : top->findChildren<QTreeWidget*>()) {
            if (!t->isVisible())
                continue;
            for (QTreeWidgetItemIterator it(t); *it; ++it) {
                QTreeWidgetItem* i = *it;
                if (!i->toolTip(0).contains(nome) || t->visualItemRect(i).isEmpty()
                    || !t->viewport()->rect().contains(t->visualItemRect(i).center()))
                    continue;
                QToolTip::hideText();
                const QPoint p = t->visualItemRect(i).center();
                QHelpEvent e(QEvent::ToolTip, p, t->viewport()->mapToGlobal(p));
                QApplication::sendEvent(t->viewport(), &e);
                QLabel* tip = nullptr;
                if (!QTest::qWaitFor([&] { return (tip = EtichettaTooltip()) != nullptr; }, supporto::Attesa()))
                    d << QStringLiteral("%1: no tooltip over \"%2\"").arg(stato, i->text(0));
                else if (tip->textFormat() != Qt::PlainText || tip->text() != i->toolTip(0) || PixelTrappola(tip))
                    d << QStringLiteral("%1: tooltip \"%2\" drawn as markup").arg(stato, tip->text());
                QToolTip::hideText();
                break;
            }
        }
    }
    return d;
}

// Every page of the window's tabs, each looked at.
QStringList OgniScheda(QWidget* w, const QString& nome, const QString& stato)
{
    QStringList d = Difetti(nome, stato);
    for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
        if (!t->isVisible())
            continue;
        const int prima = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            supporto::Assestato(w);
            d << Difetti(nome, stato + QStringLiteral(", tab ") + t->tabText(i));
        }
        t->setCurrentIndex(prima);
    }
    return d;
}

bool NelAlbero(QWidget* w, const QString& nome)
{
    for (widgets::KeyedTree* t : w->findChildren<widgets::KeyedTree*>(QStringLiteral("TreeView1")))
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->text(0).contains(nome))
                return true;
    return false;
}

// The windows whose tree lists the records of this archive by name.
const QSet<QString> kAlberiConNomi{QStringLiteral("Prodotti"), QStringLiteral("Ricette"), QStringLiteral("Menu"),
                                   QStringLiteral("Preventivi"), QStringLiteral("Fornitori"), QStringLiteral("Rubrica")};

} // namespace

class TestNomiComeTesto : public QObject {
    Q_OBJECT
private slots:
    void finestre_data();
    void finestre();
    void schedaRicetta_data();
    void schedaRicetta();
    void sceltaMenu_data() { NomiOstili(); }
    void sceltaMenu();
    void importato_data() { NomiOstili(); }
    void importato();
    void informazioni_data() { NomiOstili(); }
    void informazioni();
};

void TestNomiComeTesto::finestre_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("lingua");
    const char* const lingue[] = {"Italiano", "English"};
    int n = 0;
    for (const auto& f : supporto::kFinestreDiLavoro) {
        for (const auto& [tag, nome] : std::initializer_list<std::pair<const char*, QString>>{
                 {"bold", QStringLiteral("<b>Torta</b> di mele")},
                 {"picture", QStringLiteral("<img src=\"%1\">").arg(Immagine().immagine)},
                 {"endless file", QStringLiteral("<img src=\"/dev/zero\">")},
                 {"entity", QStringLiteral("Pane &amp; burro")},
                 {"link", QStringLiteral("<a href=\"file:///etc/passwd\">Ragù</a>")}}) {
            // each window starts once in each language, the other reached by the switch
            const QString lingua = QLatin1String(lingue[n++ % 2]);
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f.finestra), QLatin1String(tag), lingua)))
                << f.voce << nome << lingua;
        }
    }
}

void TestNomiComeTesto::finestre()
{
    QFETCH(QString, voce);
    QFETCH(QString, nome);
    QFETCH(QString, lingua);
    Cornice c;
    Archivio(c, nome);
    supporto::RegistroBox boxes;
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QStringList d = Difetti(nome, QStringLiteral("opened"));
    if (kAlberiConNomi.contains(w->objectName()))
        QVERIFY2(NelAlbero(w, nome), qPrintable(w->objectName() + QStringLiteral(": no entry shows ") + nome));
    supporto::ApriDalAlbero(w, nome);
    d << OgniScheda(w, nome, QStringLiteral("a record opened through the tree"));
    const QString altra = lingua == QLatin1String("English") ? QStringLiteral("Italiano") : QStringLiteral("English");
    CambiaLingua(altra);
    QVERIFY(supporto::Assestato(w));
    d << OgniScheda(w, nome, altra + QStringLiteral(" after the switch"));
    // the boxes the walk raised carry the name as it is
    for (const QString& t : boxes.testi())
        if (t.contains(QStringLiteral("&lt;")))
            d << QStringLiteral("box with an escaped name: ") + t;
    d.removeDuplicates();
    QVERIFY2(d.isEmpty(), qPrintable(w->objectName() + QStringLiteral(":\n") + d.join(QLatin1Char('\n'))));
}

void TestNomiComeTesto::schedaRicetta_data()
{
    NomiOstili();
}

// The recipe sheet of a recipe of that name, opened from its menu entry
// over the recipe window with the recipe opened through the tree: it opens,
// titled with the characters, in both languages.
void TestNomiComeTesto::schedaRicetta()
{
    QFETCH(QString, nome);
    for (const QString& lingua : {QStringLiteral("Italiano"), QStringLiteral("English")}) {
        Cornice c;
        Archivio(c, nome);
        supporto::RegistroBox boxes;
        const LinguaDiProva inLingua(lingua);
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
        QVERIFY(sw);
        supporto::ApriDalAlbero(sw->widget(), nome);
        QVERIFY(c.comando(QStringLiteral("Menu_01_12")));
        QVERIFY(supporto::Assestato());
        QWidget* scheda = nullptr;
        for (QMdiSubWindow* s : c.m->AreaMdi()->subWindowList())
            if (s->widget() && s->widget()->objectName() == QLatin1String("VisualRicetta"))
                scheda = s->widget();
        QVERIFY2(scheda, qPrintable(lingua));
        bool titolo = false;
        for (QLabel* l : scheda->findChildren<QLabel*>())
            titolo = titolo || (l->isVisible() && l->text().trimmed() == nome);
        QVERIFY2(titolo, qPrintable(lingua + QStringLiteral(": no label shows ") + nome));
        const QStringList d = OgniScheda(scheda, nome, lingua);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }
}

// The quote of a menu of that name: its menu caption shows the characters;
// the menu picker opens, lists the menu by its characters and hands it back
// to the quote window, which shows it again as it is.
void TestNomiComeTesto::sceltaMenu()
{
    QFETCH(QString, nome);
    Cornice c;
    Archivio(c, nome);
    supporto::RegistroBox boxes;
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, nome);
    auto* pannello = w->findChild<QLabel*>(QStringLiteral("pnlMenu"));
    QVERIFY(pannello);
    QCOMPARE(pannello->text().trimmed(), nome);
    QStringList d = Difetti(nome, QStringLiteral("quote opened"));

    // The picker, looked at while it is open, then confirmed on the menu.
    bool aperto = false, scelto = false;
    const auto guardia = supporto::NelDialogo(w, [&](QDialog* picker) {
        aperto = true;
        d << Difetti(nome, QStringLiteral("menu picker"));
        auto* albero = picker->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
        QTreeWidgetItem* voce = nullptr;
        for (QTreeWidgetItemIterator it(albero); *it; ++it) {
            if ((*it)->childCount() > 0)
                (*it)->setExpanded(true);
            if ((*it)->text(0) == nome)
                voce = *it;
        }
        if (voce) {
            albero->scrollToItem(voce);
            QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(voce).center());
            auto* conferma = picker->findChild<QPushButton*>(QStringLiteral("cmdConferma"));
            scelto = conferma && conferma->isEnabled();
            if (scelto)
                QTest::mouseClick(conferma, Qt::LeftButton);
        }
    });
    auto* cmdMenu = w->findChild<QPushButton*>(QStringLiteral("cmdMenu"));
    QVERIFY(cmdMenu);
    QTest::mouseClick(cmdMenu, Qt::LeftButton);
    QVERIFY(aperto);
    QVERIFY2(scelto, "the menu of that name could not be picked");
    QCOMPARE(pannello->text().trimmed(), nome);
    d << Difetti(nome, QStringLiteral("menu picked"));
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

// The route a hostile name takes from another kitchen: a recipe of that
// name exported to a package, gone from the archive, imported from the
// package through the import command, then opened through the recipe
// window's tree and its sheet shown, in both languages.
void TestNomiComeTesto::importato()
{
    QFETCH(QString, nome);
    for (const QString& lingua : {QStringLiteral("Italiano"), QStringLiteral("English")}) {
        Cornice c;
        QTemporaryDir cartella;
        G().Impostazioni.ImportaEsporta = cartella.path() + QLatin1Char('/');
        // the package is checked by the built program, as the import does
        scambio::ImpostaProgrammaControllo(QStringLiteral(MESTOLIX_PROGRAMMA),
                                           {QString::fromLatin1(scambio::OpzioneControllo)});
        scambio::ImpostaEsecuzioneDialoghi([](QDialog* d) {
            if (auto* e = qobject_cast<frmEsporta*>(d))
                e->controlli()->cmdSi->click();
            else if (auto* i = qobject_cast<frmImporta*>(d))
                i->controlli()->cmdSi->click();
            else
                d->reject();
        });
        const QString pacchetto = cartella.filePath(scambio::FilePacchetto);
        scambio::ImpostaSceltaPacchetto([&](const QString&, const QString&) { return pacchetto; });
        const qint64 ricetta = c.ricetta({QStringLiteral("Farina")});
        G().DB.Execute(QStringLiteral("UPDATE Ricette SET Descrizione = '%1' WHERE Id_Ricetta = %2")
                           .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''")))
                           .arg(ricetta));
        supporto::RegistroBox boxes;
        const LinguaDiProva inLingua(lingua);
        QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
        QVERIFY(sw);
        supporto::ApriDalAlbero(sw->widget(), nome);
        QVERIFY(c.comando(QStringLiteral("Menu_01_18")));
        QVERIFY2(QFile::exists(pacchetto), qPrintable(boxes.testi().join(QStringLiteral(" / "))));
        for (const char* tabella : {"Ingredienti", "Classificazioni", "Ricette"})
            G().DB.Execute(QStringLiteral("DELETE FROM %1 WHERE Id_Ricetta = %2").arg(QLatin1String(tabella)).arg(ricetta));
        boxes.azzera();
        // (the frame keeps the import's entry off in this state: its command
        // is run as the entry runs it)
        QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_19")));
        QVERIFY(supporto::Assestato());
        const qint64 importate = G().DB.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ricette WHERE Descrizione = '%1'")
                                                          .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''"))),
                                                      dao::dbOpenSnapshot)
                                     .Fields(0)
                                     .Value()
                                     .toLongLong();
        QVERIFY2(importate == 1, qPrintable(boxes.testi().join(QStringLiteral(" / "))));
        // opened as a cook opens it, and its sheet shown
        sw = c.comando(QStringLiteral("Menu_06_02"));
        QVERIFY(sw);
        QVERIFY(NelAlbero(sw->widget(), nome));
        supporto::ApriDalAlbero(sw->widget(), nome);
        QVERIFY(c.comando(QStringLiteral("Menu_01_12")));
        QVERIFY(supporto::Assestato());
        const QStringList d = OgniScheda(sw->widget(), nome, lingua + QStringLiteral(", imported recipe"));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
        scambio::ImpostaEsecuzioneDialoghi({});
        scambio::ImpostaSceltaPacchetto({});
    }
}

// The user and company names come from the settings file: the about box,
// opened from its menu entry, shows them as they are.
void TestNomiComeTesto::informazioni()
{
    QFETCH(QString, nome);
    Cornice c;
    G().Impostazioni.CognomeNome = nome;
    G().Impostazioni.RagioneSociale = nome;
    QStringList d;
    int mostrati = -1;
    const auto guardia = supporto::NelDialogo(c.m.get(), [&](QDialog* box) {
        mostrati = 0;
        for (QLabel* l : box->findChildren<QLabel*>())
            mostrati += l->isVisible() && l->text() == nome;
        d << Difetti(nome, QStringLiteral("about box"));
    });
    c.m->Voce(QStringLiteral("Menu_05_02"))->trigger();
    QCOMPARE(mostrati, 2);
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestNomiComeTesto)
#include "tst_nomicometesto.moc"
