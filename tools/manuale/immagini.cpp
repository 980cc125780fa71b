// Makes the user manual's pictures from the program's windows as they are
// now, at build time:
//     immaginimanuale <folder>
// Each picture is the program's frame at its first size (1024 x 720) with
// one window in it, reached as a cook reaches it: through the menu entry,
// a record opened through its tree, the tab the manual's page describes
// clicked. The program runs on the offscreen platform, on a fresh copy of
// the supplied archive holding a small kitchen (the manual's worked
// example, tests/support/CucinaEsempio.h) and on fresh settings; every date
// it shows is fixed, so two runs write the same files. A window that cannot
// be reached stops the build: the manual must not show a stale picture.

#include "app/Registrazioni.h"

#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/SchedeRighe.h"
#include "shell/Ambiente.h"
#include "shell/Main.h"
#include "support/CucinaEsempio.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

// The day the pictures are taken on, whatever the clock says.
const QDate kOggi(2026, 3, 9);

// A step that cannot be done: the run stops with its text.
[[noreturn]] void Fallisce(const QString& testo)
{
    throw std::runtime_error(testo.toStdString());
}

QString Pulito(QString t)
{
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

class Fotografo {
public:
    Fotografo(Main& cornice, const QString& cartella)
        : m_cornice(cornice)
        , m_cartella(cartella)
    {
    }

    // Writes the frame as it stands, with the modal dialog in front of it
    // when one is given, to <name>.png.
    void scatta(const QString& nome, QWidget* dialogo = nullptr)
    {
        QTest::qWait(50);
        m_cornice.PannelloData()->setText(Main::TestoData(kOggi));
        QImage foto = m_cornice.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (dialogo) {
            QPainter p(&foto);
            p.drawPixmap(dialogo->geometry().topLeft() - m_cornice.geometry().topLeft(), dialogo->grab());
        }
        const QString file = QDir(m_cartella).filePath(nome + QStringLiteral(".png"));
        if (foto.size() != QSize(1024, 720) || !foto.save(file))
            Fallisce(QStringLiteral("%1: not written").arg(file));
    }

    // Runs a menu entry as the user clicks it; the window it made active.
    QWidget* apri(const QString& voce)
    {
        QAction* a = m_cornice.Voce(voce);
        if (!a || !a->isVisible() || !a->isEnabled())
            Fallisce(voce + QStringLiteral(": no such entry in the menus"));
        a->trigger();
        QTest::qWait(50);
        QMdiSubWindow* sw = m_cornice.AreaMdi()->activeSubWindow();
        if (!sw)
            Fallisce(voce + QStringLiteral(": no window opened"));
        return sw->widget();
    }

    // Closes every window, without the save questions.
    void chiudi()
    {
        G().UscitaInCorso = true;
        m_cornice.AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
        QTest::qWait(20);
    }

private:
    Main& m_cornice;
    QString m_cartella;
};

// Clicks the tab captioned `titolo` of the window's tab widgets: on its
// tab row, or on the rows of buttons a window shows in place of it.
void Scheda(QWidget* w, const QString& titolo)
{
    for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
        for (int i = 0; i < t->count(); ++i) {
            if (Pulito(t->tabText(i)) != titolo)
                continue;
            QTabBar* barra = t->tabBar();
            QAbstractButton* pulsante = nullptr;
            for (SchedeSuRighe* righe : w->findChildren<SchedeSuRighe*>())
                if (righe->pulsante(i) && Pulito(righe->pulsante(i)->text()) == titolo && righe->isVisibleTo(w))
                    pulsante = righe->pulsante(i);
            if (pulsante)
                QTest::mouseClick(pulsante, Qt::LeftButton);
            else if (barra->isVisibleTo(w))
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
            else
                continue;
            QTest::qWait(30);
            if (t->currentIndex() != i)
                Fallisce(titolo + QStringLiteral(": the tab does not open"));
            return;
        }
    }
    Fallisce(titolo + QStringLiteral(": no such tab in ") + w->objectName());
}

// Opens the record `testo` of a tree as a cook does: each branch on the way
// opened by its expander (a branch that does not hold it closed again), the
// record clicked.
void ApriNelAlbero(QWidget* w, const QString& testo, const QString& nomeAlbero = QStringLiteral("TreeView1"))
{
    auto* albero = w->findChild<QTreeWidget*>(nomeAlbero);
    if (!albero)
        Fallisce(w->objectName() + QStringLiteral(": no tree"));
    const auto apriRamo = [albero](QTreeWidgetItem* i) {
        albero->scrollToItem(i);
        const QRect r = albero->visualItemRect(i);
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() - albero->indentation() / 2, r.center().y()));
        QTest::qWait(20);
        if (!i->isExpanded())
            i->setExpanded(true);
    };
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> cerca = [&](QTreeWidgetItem* i) -> QTreeWidgetItem* {
        if (i->text(0).trimmed() == testo)
            return i;
        const bool chiuso = !i->isExpanded();
        if (chiuso) {
            if (i->childCount() == 0 && i->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
                return nullptr;
            apriRamo(i);
        }
        for (int c = 0; c < i->childCount(); ++c)
            if (QTreeWidgetItem* trovato = cerca(i->child(c)))
                return trovato;
        if (chiuso)
            i->setExpanded(false);
        return nullptr;
    };
    QTreeWidgetItem* trovato = nullptr;
    for (int i = 0; i < albero->topLevelItemCount() && !trovato; ++i)
        trovato = cerca(albero->topLevelItem(i));
    if (!trovato)
        Fallisce(testo + QStringLiteral(": not in the tree of ") + w->objectName());
    albero->scrollToItem(trovato);
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(trovato).center());
    QTest::qWait(50);
}

// Chooses the entry `testo` of a drop-down list by the keyboard.
void Scegli(QWidget* w, const QString& lista, const QString& testo)
{
    auto* combo = w->findChild<QComboBox*>(lista);
    if (!combo)
        Fallisce(w->objectName() + QStringLiteral(": no list ") + lista);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText().trimmed() != testo; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::qWait(10);
    }
    if (combo->currentText().trimmed() != testo)
        Fallisce(testo + QStringLiteral(": not in the list ") + lista);
}

// Every picture the manual shows, each of the window its page describes.
void Fotografa(Main& cornice, const QString& cartella, const supporto::EsempioManuale& esempio)
{
    Fotografo f(cornice, cartella);

    // The frame with its menus and toolbar.
    f.scatta(QStringLiteral("principale"));

    // File > Configurazione, a modal dialog: its paths and preferences.
    bool fatto = false;
    QTimer::singleShot(0, &cornice, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d)
            return;
        try {
            Scheda(d, QStringLiteral("Configurazione"));
            Scheda(d, QStringLiteral("Percorsi e Preferenze"));
            f.scatta(QStringLiteral("configurazione"), d);
            fatto = true;
        } catch (...) {
        }
        d->close();
    });
    cornice.Voce(QStringLiteral("Menu_01_07"))->trigger();
    if (!fatto)
        Fallisce(QStringLiteral("the configuration dialog cannot be pictured"));

    // Gestione > Prodotti: the butter, opened under its type.
    QWidget* w = f.apri(QStringLiteral("Menu_06_01"));
    ApriNelAlbero(w, QStringLiteral("Burro"));
    Scheda(w, QStringLiteral("Dati Generali"));
    f.scatta(QStringLiteral("prodotti"));
    f.chiudi();

    // Gestione > Ricette: the worked example's shortcrust, its ingredients.
    w = f.apri(QStringLiteral("Menu_06_02"));
    ApriNelAlbero(w, QStringLiteral("Pasta frolla"));
    Scheda(w, QStringLiteral("Ingredienti"));
    f.scatta(QStringLiteral("ricette"));
    f.chiudi();

    // Gestione > Menu: the banquet menu, its composition, then its costs.
    w = f.apri(QStringLiteral("Menu_06_03"));
    ApriNelAlbero(w, QStringLiteral("Pranzo di nozze Bianchi"));
    Scheda(w, QStringLiteral("Caratteristiche"));
    f.scatta(QStringLiteral("menu"));
    Scheda(w, QStringLiteral("Costo menu"));
    f.scatta(QStringLiteral("menu-costi"));
    f.chiudi();

    // Operazioni > Preventivi: the quote of that menu.
    w = f.apri(QStringLiteral("Menu_02_01"));
    ApriNelAlbero(w, QStringLiteral("Matrimonio Bianchi"));
    f.scatta(QStringLiteral("preventivi"));
    f.chiudi();

    // Operazioni > Spesa Menu: the menu chosen, its shopping list.
    w = f.apri(QStringLiteral("Menu_02_02"));
    ApriNelAlbero(w, QStringLiteral("Pranzo di nozze Bianchi"));
    f.scatta(QStringLiteral("spesa"));
    f.chiudi();

    // Magazzino > Carico / Scarico: the dairy's delivery note, opened as
    // the search window opens a document it found.
    w = f.apri(QStringLiteral("Menu_09_02"));
    if (!Finestre().chiama(w, proc::Apri, {QString::number(esempio.carico)}))
        Fallisce(QStringLiteral("the receipt cannot be opened"));
    QTest::qWait(50);
    f.scatta(QStringLiteral("magazzino"));
    f.chiudi();

    // File > Tabelle Informative: the currencies.
    w = f.apri(QStringLiteral("Menu_01_05"));
    Scegli(w, QStringLiteral("Combo1"), QStringLiteral("Valute"));
    QTest::qWait(50);
    f.scatta(QStringLiteral("tabelle-informative"));
    f.chiudi();

    // Modifica > Ricerca: the conditions on the products.
    w = f.apri(QStringLiteral("Menu_07_04"));
    Scheda(w, QStringLiteral("Prodotti"));
    f.scatta(QStringLiteral("ricerca"));
    f.chiudi();
}

} // namespace

int main(int argc, char* argv[])
{
    // No screen: the offscreen platform's own fonts and metrics, the same
    // on every run; numbers and dates in the program's own formats.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    // What the offscreen platform notes it cannot do concerns no picture:
    // the build's output keeps to what matters.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
        if (tipo == QtWarningMsg
            && (testo.contains(QLatin1String("propagateSizeHints")) || testo.startsWith(QLatin1String("QStandardPaths:"))))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tipo, contesto, testo)));
    });
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "use: immaginimanuale <folder>\n");
        return 2;
    }
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(cartella)) {
        std::fprintf(stderr, "immaginimanuale: cannot make %s\n", argv[1]);
        return 1;
    }
    // The caret drawn steady, so that no picture depends on its blink.
    QApplication::setCursorFlashTime(0);
    // A box or dialog nobody answers must not hold the build.
    QTimer::singleShot(120000, &app, [] {
        std::fprintf(stderr, "immaginimanuale: a window did not answer\n");
        std::_Exit(1);
    });

    try {
        Ambiente ambiente;
        if (!QFile::exists(ambiente.archivio()))
            Fallisce(QStringLiteral("the supplied archive is not built"));
        RegistraSottosistemi();
        // Folders a kitchen would choose: shown by the configuration,
        // never written to.
        ambiente.scriviIni({QStringLiteral("[PERCORSI]"),
                            QStringLiteral("PercorsoImmagini=/home/cucina/Mestolix/Foto/"),
                            QStringLiteral("AltroBackup=/media/chiavetta/Mestolix/"),
                            QStringLiteral("ImportaEsporta=/home/cucina/Mestolix/Scambio/"),
                            QStringLiteral("[PREFERENZE]"), QStringLiteral("DoruVaze=30"),
                            QStringLiteral("DivisaAttuale=EUR"), QStringLiteral("DivisaBase=EUR"),
                            QStringLiteral("DecBase=2"), QStringLiteral("DivisaControvalore=EUR"),
                            QStringLiteral("DecControvalore=2")});
        LeggiConfigurazione();
        ApriArchivio();
        G().DB.Execute(QStringLiteral("DELETE FROM Utente"));
        G().DB.Execute(QStringLiteral("INSERT INTO Utente (RagioneSociale, CognomeNome, Indirizzo, Cap, Localita, "
                                      "Provincia) VALUES ('Trattoria da Gino', 'Rossi Gino', 'Via Roma 1', '20100', "
                                      "'Milano', 'MI')"));
        LeggiUtente();
        supporto::Cucina();
        const supporto::EsempioManuale esempio = supporto::CucinaManuale();
        CambiaLingua(QStringLiteral("Italiano"));
        AggiornaCambioEMaschere();
        G().AvvioCompletato = true;

        Main cornice;
        cornice.ImpostaImmaginiToolbar();
        cornice.resize(1024, 720);
        cornice.show();
        if (!QTest::qWaitForWindowExposed(&cornice))
            Fallisce(QStringLiteral("the frame is not shown"));
        Fotografa(cornice, cartella, esempio);
        if (!ambiente.boxes.isEmpty())
            Fallisce(QStringLiteral("a message box came up: ") + ambiente.testi().join(QStringLiteral(" | ")));
        G().UscitaInCorso = true;
        cornice.AreaMdi()->closeAllSubWindows();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "immaginimanuale: %s\n", e.what());
        return 1;
    }
    return 0;
}
