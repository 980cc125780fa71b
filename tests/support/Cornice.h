#pragma once
// The main window as a cook meets it at its first size (1024 x 720), with
// the program's subsystems registered, the archive open and realistic
// records to show; its menu commands run as a click runs them, a record
// opened through its window's tree as a cook opens it, and the issue list
// a new stock document makes from a menu. A frame in one of the languages:
// `Cornice c(PreferenzeInLingua(lingua))`.

#include "app/Registrazioni.h"

#include "shell/Ambiente.h"
#include "shell/Main.h"

#include "services/Funzioni.h"
#include "services/Impostazioni.h"

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "support/Attese.h"
#include "support/AvvioProgramma.h"
#include "support/CucinaEsempio.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace supporto {

// Every working window a cook opens from the menus: its menu entry and
// the name its rows carry in the window tests.
struct FinestraDiLavoro {
    const char* voce;
    const char* finestra;
};
inline constexpr FinestraDiLavoro kFinestreDiLavoro[] = {
    {"Menu_06_01", "Prodotti"},   {"Menu_06_02", "Ricette"},       {"Menu_06_03", "Menu"},
    {"Menu_02_01", "Preventivi"}, {"Menu_02_02", "SpesaMenu"},     {"Menu_02_03", "AnalisiCosti"},
    {"Menu_09_01", "Fornitori"},  {"Menu_09_05", "Tabelle"},       {"Menu_09_02", "Carico"},
    {"Menu_09_03", "Rettifiche"}, {"Menu_01_15", "Rubrica"},       {"Menu_01_05", "TabelleInfo"},
    {"Menu_07_04", "Ricerca"},    {"Menu_01_14", "SchedaGara"},    {"Menu_01_13", "EconAlb"},
    {"Menu_02_06", "SchedaCoperti"},
};

// A table of cases of every working window in either language: the
// columns "voce" (its menu entry) and "lingua", a row named "<window>
// <language>" for each.
inline void FinestreInOgniLingua()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("lingua");
    for (const auto& f : kFinestreDiLavoro)
        for (const char* lingua : kLingue)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.finestra), QLatin1String(lingua))))
                << f.voce << lingua;
}

// How the frame comes up: built straight by the test (quick), or through
// the program's own start-up (the splash, the settings read and the archive
// checked and opened by the program, the frame loaded and activated as a
// cook's start does, the main window sized for the screen it is on).
enum class Partenza { Diretta, Programma };

struct Cornice {
    Ambiente amb;
    std::unique_ptr<Main> m;

    // The settings the program comes with (its currency and decimals give
    // every amount its format and many captions their " EUR"), `ini`'s lines
    // set over them.
    explicit Cornice(const QStringList& ini = {}, Partenza partenza = Partenza::Diretta)
    {
        RegistraSottosistemi();   // after the fixture, which empties the registries
        amb.scriviIni(ImpostazioniDiFabbrica() + ini);
        if (partenza == Partenza::Programma) {
            // a kitchen past its first start: the company's name stored
            amb.esegui(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria del Ponte'"));
            m.reset(AvviaProgramma());
            if (!m) {
                qWarning("the program did not start");
                return;
            }
            if (!m->isEnabled())
                qWarning("the program's start did not end");
            // The offscreen platform's screen is 800 x 600, smaller than a
            // kitchen's: there the frame gets the first size a 1024 x 720
            // screen gives it (a real display gives it itself).
            if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
                m->resize(1024, 720);
                Assestato(m.get());
            }
            return;
        }
        LeggiConfigurazione();
        ApriArchivio();
        AggiornaCambioEMaschere();   // as the frame's activation does
        m = std::make_unique<Main>();
        // The toolbar's pictures, as the program's start gives them: the work
        // area below it is as high as the user's.
        m->ImpostaImmaginiToolbar();
        m->resize(1024, 720);
        m->show();
        if (!QTest::qWaitForWindowExposed(m.get(), Attesa()))
            qWarning("the main window was not shown");
        else if (!Assestato(m.get()))
            qWarning("the main window did not settle");
    }
    ~Cornice()
    {
        if (!m)
            return;
        G().UscitaInCorso = true;   // close without the save questions
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
        m.reset();
    }

    // Runs a menu command; the window it opened (or, when it opened none,
    // the one it made active), once the command's window is the active one
    // and done with what it does on opening.
    QMdiSubWindow* comando(const QString& voce)
    {
        QAction* a = m->Voce(voce);
        if (!a)
            return nullptr;
        const QList<QMdiSubWindow*> prima = m->AreaMdi()->subWindowList();
        if (a->isVisible()) {
            if (!a->isEnabled())
                return nullptr;
            a->trigger();
        } else if (!m->EseguiVoce(voce)) {
            // an entry the menus keep hidden, run as the program runs it
            return nullptr;
        }
        // a window the command opened: it, made active (the frame may
        // activate it a turn later); one it brought forward: the one active
        QMdiArea* area = m->AreaMdi();
        QMdiSubWindow* nuova = nullptr;
        for (QMdiSubWindow* s : area->subWindowList())
            if (!prima.contains(s))
                nuova = s;
        if (nuova && !Quando([area, nuova] { return area->activeSubWindow() == nuova; }))
            qWarning("the window %s opened was not made active", qPrintable(voce));
        Assestato(m.get());
        // The window opened is the command's, whichever is active once the
        // frame settled (another window may take the focus back meanwhile).
        return nuova ? nuova : area->activeSubWindow();
    }

    // The working window named `nome` once the frame has made it the active
    // one (a click or a key of another window opened it); null when it did
    // not in time.
    QWidget* attivata(const QString& nome)
    {
        QMdiArea* area = m->AreaMdi();
        QWidget* w = nullptr;
        Quando([area, &nome, &w] {
            QMdiSubWindow* s = area->activeSubWindow();
            w = s && s->widget() && s->widget()->objectName() == nome ? s->widget() : nullptr;
            return w != nullptr;
        });
        return w;
    }

    QRect area() const { return m->AreaMdi()->viewport()->rect(); }

    qint64 inserisci(const QString& sql, const QVariantList& parametri) { return Inserisci(sql, parametri); }

    // A realistic archive (CucinaEsempio.h): a cake under its course, a
    // banquet menu, a supplier whose code is 10 and a receipt of a product
    // with a thirteen-digit barcode. Returns the ids of the recipe, the menu
    // and the receipt.
    using Archivio = ArchivioCucina;
    Archivio archivio() { return Cucina(); }

    // The longest names the fields allow, one record of each archive a
    // tree lists: a product, a recipe under its course, a banquet menu, a
    // quote, a supplier and a contact. Returns the name's first words, by
    // which the walk finds the record in its tree.
    QString archivioLungo()
    {
        const QString nome = QStringLiteral("Torta della nonna con crema pasticcera al limone, pinoli tostati e "
                                            "zucchero a velo della casa");
        auto lungo = [&](int n) { return nome.leftJustified(n, QLatin1Char('x'), true); };
        const qint64 ricetta = inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 12)"),
                                         {lungo(100)});
        inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '160', '010', '010')"),
                  {ricetta});
        const qint64 prodotto = inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                         "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                         "VALUES (?, '010', '010', '010', '010', 1, 12.5)"),
                                          {lungo(100)});
        inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                 "VALUES (?, ?, 0.25, 1)"),
                  {ricetta, prodotto});
        inserisci(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, PIvaCodFiscale) VALUES (11, ?, ?)"),
                  {lungo(100), QStringLiteral("01234567891")});
        const qint64 menu = inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, "
                                                     "GrammaturaUsata) VALUES (?, '020', 120, '0')"),
                                      {lungo(100)});
        inserisci(QStringLiteral("INSERT INTO Preventivi (Descrizione, Id_Menu, DescrizioneMenu) VALUES (?, ?, ?)"),
                  {lungo(100), menu, lungo(100)});
        inserisci(QStringLiteral("INSERT INTO Rubrica (RagioneSociale, Cognome, Nome) VALUES (?, ?, ?)"),
                  {lungo(100), lungo(50), lungo(50)});
        return nome.left(20);
    }

    // A recipe of weighed products with these names.
    qint64 ricetta(const QStringList& nomi)
    {
        const qint64 id = inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 10)"),
                                    {QStringLiteral("Frolla")});
        inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                                 "VALUES (?, '020', '010', '010')"),
                  {id});
        int posizione = 0;
        for (const QString& nome : nomi) {
            const qint64 p = inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_UnitaMisura, "
                                                      "Id_UnitaMisuraAcq, Prezzo) VALUES (?, '010', '010', '010', 2.5)"),
                                       {nome});
            inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                                     "VALUES (?, ?, ?, ?)"),
                      {id, p, 1.5, ++posizione});
        }
        return id;
    }
};

// A record opened through each tree of the window named TreeView1, as a
// cook opens it: every branch opened by a double click on it, then a click
// on the first entry whose text starts with `nome` (the first leaf under a
// branch when `nome` is empty).
inline void ApriDalAlbero(QWidget* w, const QString& nome)
{
    for (widgets::KeyedTree* t : w->findChildren<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        if (!t->isVisibleTo(w))
            continue;
        QTreeWidgetItem* scelto = nullptr;
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            QTreeWidgetItem* i = *it;
            if (i->childCount() > 0 && !i->isExpanded()) {
                t->scrollToItem(i);
                const QRect r = t->visualItemRect(i);
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
                if (!i->isExpanded())
                    i->setExpanded(true);
            }
            // (a supplier's entry starts with its code)
            const bool cercato = nome.isEmpty() ? i->childCount() == 0 && i->parent() != nullptr
                                                : i->text(0).contains(nome);
            if (!scelto && cercato)
                scelto = i;
        }
        if (scelto) {
            t->scrollToItem(scelto);
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(scelto).center());
        }
    }
    // its record on the card; and as a window puts the cursor in the name
    // half a second after a click, that done too, however slow the machine,
    // so no key sent next loses the focus to it
    QVERIFY(FinitoDaSe(w));
}

// A click of the mouse on the node keyed `chiave`, as a cook opens a
// record, and the window's answer to it waited for.
inline void CliccaNodo(widgets::KeyedTree* t, const QString& chiave)
{
    const widgets::TreeNode n = t->Node(chiave);
    QVERIFY2(n, qPrintable(chiave));
    widgets::TreeNode(n).EnsureVisible();
    t->scrollToItem(n.item());
    // A tree whose names are edited in place by a click on the node already
    // selected (the menu's composition: a menu opens with its last line
    // selected) opens the name's editor a moment after such a click. The
    // click is done with once that editor is there; it is closed with
    // Escape, as by a cook who only wanted the node. Left to open later, on
    // a busy machine it took the focus from the box the test went on to
    // type into, whose figure was then never left.
    const bool modificaNome = (t->editTriggers() & QAbstractItemView::SelectedClicked)
        && (n.item()->flags() & Qt::ItemIsEditable) && t->SelectedItem() && t->SelectedItem().Key() == chiave;
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n.item()).center());
    if (modificaNome) {
        auto nomeInModifica = [t] {
            QWidget* f = QApplication::focusWidget();
            return qobject_cast<QLineEdit*>(f) && t->isAncestorOf(f);
        };
        QVERIFY2(Quando(nomeInModifica), qPrintable(chiave));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY2(Quando([&] { return !nomeInModifica(); }), qPrintable(chiave));
    }
    QVERIFY(FinitoDaSe(t->window()));
}

// Whether a line box of `w` shows exactly `testo`.
inline bool MostraTesto(QWidget* w, const QString& testo)
{
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->text() == testo)
            return true;
    return false;
}

// The window of the menu entry `voce` opened in the frame, with `record`
// opened from its tree as a cook opens it; null when the entry opened none.
inline QWidget* ApriDaVoce(Cornice& c, const QString& voce, const QString& record)
{
    QMdiSubWindow* sw = c.comando(voce);
    if (!sw)
        return nullptr;
    ApriDalAlbero(sw->widget(), record);
    return sw->widget();
}

// `record` clicked in the tree of `w` as a cook opens it, and the window's
// answer to the click waited for: the boxes it showed.
inline QStringList ScegliDalAlbero(Cornice& c, QWidget* w, const QString& record)
{
    c.amb.azzera();
    ApriDalAlbero(w, record);
    if (!FinitoDaSe(w))
        qWarning("the window did not settle after the click");
    return c.amb.testi();
}

// Magazzino > Carico / Scarico, a new document, and its "Crea lista da
// menu" clicked with the mouse once the document allows it: the document's
// window in `documento`, the issue list the click made active in `lista`.
inline void ListaDaMenu(Cornice& c, QPointer<QWidget>& documento, QPointer<QWidget>& lista)
{
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    documento = sw->widget();
    QVERIFY(c.m->EseguiVoce(QStringLiteral("Menu_01_01")));
    auto* daMenu = documento->findChild<QAbstractButton*>(QStringLiteral("cmdMenu"));
    QVERIFY(daMenu);
    QTRY_VERIFY_WITH_TIMEOUT(daMenu->isEnabled(), Attesa());
    QTest::mouseClick(daMenu, Qt::LeftButton);
    lista = c.attivata(QStringLiteral("ScaricoMenu"));
    QVERIFY(lista);
}

// What the archive holds of recipes, rows, products, menus and quotes (the
// stored costs among them): what a refused save must leave as it stood.
inline QStringList ArchivioCosti()
{
    QStringList righe;
    for (const char* tabella : {"Ricette", "Ingredienti", "Prodotti", "Menu", "Menu_Gruppi", "Menu_Ricette", "Preventivi"})
        righe += RigheQuery(G().DB, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabella)));
    return righe;
}

// Applica clicked on `w` with the mouse, and the window's answer waited for:
// the boxes it showed, whether the archive stayed as it stood and whether
// Applica stayed on, for the edits to be saved once mended.
struct EsitoApplica {
    QString box;
    bool archivioUguale = false;
    bool applicaAcceso = false;
};

inline EsitoApplica Applica(Cornice& c, QWidget* w)
{
    EsitoApplica r;
    const QStringList prima = ArchivioCosti();
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    if (!applica || !applica->isEnabled())
        return r;
    c.amb.boxes.clear();
    QTest::mouseClick(applica, Qt::LeftButton);
    if (!Quando([&] { return !c.amb.testi().isEmpty() || !applica->isEnabled(); }) || !Assestato())
        qWarning("the save did not end");
    r.box = c.amb.testi().join(QLatin1Char('\n'));
    r.archivioUguale = ArchivioCosti() == prima;
    r.applicaAcceso = applica->isEnabled();
    return r;
}

} // namespace supporto
