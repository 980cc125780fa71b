#pragma once
// The menu window offscreen over the menu archive of the tests: the shared
// settings a window test starts from, the window itself and the lookups of
// its controls by name.

#include "ArchivioMenuProva.h"

#include "menus/Menu.h"
#include "platform/widgets/KeyedTree.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

struct FinestraMenuProva {
    ArchivioMenuProva a;
    BoxRegistrati box;
    std::unique_ptr<Menu> w;

    FinestraMenuProva()
    {
        G().Impostazioni = RecordImpostazioni{};
        G().Impostazioni.DoruVaze = 30;
        G().DatiCaricati = true;
        G().ModalitaCopia = false;
        G().UscitaInCorso = false;
    }
    ~FinestraMenuProva() { w.reset(); }

    // Opens the window once the archive holds what the test needs; shown and
    // active when a test moves the focus.
    void apriFinestra(bool mostra)
    {
        w = std::make_unique<Menu>();
        w->resize(1000, 700);
        if (!mostra)
            return;
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    template <class T>
    T* c(const QString& nome) const
    {
        T* x = w->findChild<T*>(nome);
        if (!x)
            qFatal("no control %s", qPrintable(nome));
        return x;
    }
    widgets::KeyedTree* composizione() const { return c<widgets::KeyedTree>(QStringLiteral("TreeView2")); }
    QLineEdit* casella(const char* nome) const { return c<QLineEdit>(QLatin1String(nome)); }
    bool applica() const { return c<QPushButton>(QStringLiteral("cmdApplica"))->isEnabled(); }
};
