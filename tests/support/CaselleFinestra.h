#pragma once
// The working windows as the number-box walks meet them: a window with a
// record open, the boxes a cook can type a line into, the window's save as
// its Applica runs it, and the archive's numbers column by column, to see
// what a save wrote.

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "support/Attese.h"
#include "support/CucinaEsempio.h"
#include "warehouse/Carico.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace supporto {

// A window with a record open: the first record of its tree, or the
// document and line a stock window opens.
inline void ApriRecord(QWidget* w, const supporto::EsempioManuale& e)
{
    if (auto* d = qobject_cast<Carico*>(w)) {
        QVERIFY(d->ApriCaricoScarico(qint32(e.carico)));
        auto* righe = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        if (righe && righe->topLevelItemCount() > 0) {
            QTreeWidgetItem* riga = righe->topLevelItem(0);
            righe->scrollToItem(riga);
            QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(riga).center());
        }
        return;
    }
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    if (!albero || !albero->isVisible())
        return;
    for (QTreeWidgetItemIterator it(albero); *it; ++it) {
        if ((*it)->childCount() > 0 || !(*it)->parent())
            continue;
        albero->scrollToItem(*it);
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(*it).center());
        QVERIFY(FinitoDaSe(w));
        return;
    }
}

// Every box a cook can type a line into on the page shown: each enabled,
// editable one-line box, a number box or not (a combo's own text and a
// list's cell editor are their controls' business).
inline QList<QLineEdit*> CaselleDigitabili(QWidget* w)
{
    QList<QLineEdit*> r;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly())
            continue;
        if (qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        bool editore = false;
        for (QWidget* p = e->parentWidget(); p && p != w; p = p->parentWidget())
            editore = editore || qobject_cast<QAbstractItemView*>(p);
        if (!editore)
            r << e;
    }
    return r;
}

// The numbers of the archive, column by column: each column's values in
// order, so that a save that rewrites a record's lines in another order
// changes nothing here.
using Numeri = QHash<QString, QList<double>>;

inline Numeri NumeriArchivio()
{
    Numeri n;
    for (const QString& tabella : G().DB.TableNames()) {
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabella), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                double d = 0;
                if (v.typeId() == qMetaTypeId<Valuta>())
                    d = v.value<Valuta>().toDouble();
                else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                         || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::UInt
                         || v.typeId() == QMetaType::Short || v.typeId() == QMetaType::Float)
                    d = v.toDouble();
                else
                    continue;
                // a record's key is the archive's numbering, renewed when a
                // save writes a record's lines again
                const QString colonna = rs.Fields(i).Name();
                if (colonna.startsWith(QLatin1String("Id_"), Qt::CaseInsensitive))
                    continue;
                n[tabella + QLatin1Char('.') + colonna] << d;
            }
        }
    }
    for (QList<double>& l : n)
        std::sort(l.begin(), l.end());
    return n;
}

// The figures a save wrote that were not there before, column by column.
inline QHash<QString, QList<double>> NumeriNuovi(const Numeri& prima, const Numeri& dopo)
{
    QHash<QString, QList<double>> r;
    for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
        QList<double> resto = prima.value(it.key());
        for (double v : it.value()) {
            const qsizetype i = resto.indexOf(v);
            if (i >= 0)
                resto.removeAt(i);
            else
                r[it.key()] << v;
        }
    }
    return r;
}

// The window's save, as a click on its Applica (or its toolbar's Salva,
// through the window's own save where it has no such button); false for a
// window that stores nothing.
inline bool Salva(QWidget* w)
{
    for (QPushButton* b : w->findChildren<QPushButton*>(QStringLiteral("cmdApplica"))) {
        if (b->isVisible()) {
            if (b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
            // a window whose Applica shows what it found in place of its
            // boxes (the search) is brought back to them, as the cook does
            // for the next try
            for (QPushButton* nuova : w->findChildren<QPushButton*>(QStringLiteral("CmdNuovaRic")))
                if (nuova->isVisible() && nuova->isEnabled())
                    QTest::mouseClick(nuova, Qt::LeftButton);
            return true;
        }
    }
    if (Finestre().haProcedura(w, proc::Applica)) {
        Finestre().chiama(w, proc::Applica);
        return true;
    }
    return false;
}

// The page a box stands on: its tab's page, or the window where it has none.
inline QWidget* PaginaDi(QWidget* controllo, QWidget* finestra)
{
    for (QWidget* w = controllo->parentWidget(); w && w != finestra; w = w->parentWidget()) {
        QWidget* pila = w->parentWidget();
        if (pila && qobject_cast<QTabWidget*>(pila->parentWidget()))
            return w;
    }
    return finestra;
}

// A click on a line of a line list, as the cook picks it.
inline void ClicRiga(QTreeWidget* righe, int riga)
{
    QTreeWidgetItem* it = righe->topLevelItem(riga);
    if (!it)
        return;
    righe->scrollToItem(it);
    QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(it).center());
}

} // namespace supporto
