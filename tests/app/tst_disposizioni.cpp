// Layouts as a cook meets them: the windows opened from the main window at
// its first size (1024 x 720), with no stored placement. The recipe window
// shows its card without scrolling sideways, its ingredient names whole
// while the list has room, and a percentage grid whose headings, figures
// and rows can be read; the product-list print dialog opens at its own size
// even behind a maximized window; the product window gives its tree room
// to use, also when a narrow divider was stored. And every working window,
// opened in either language with the archive's realistic names, shows each
// caption whole, every column inside its list and every tree as wide as its
// entries, on every page of its tabs. The recipe window's Applica and
// Annulla, off while no record is open, are drawn plainly unlike the same
// buttons on, with captions that read.

#include "app/Registrazioni.h"

#include "shell/Main.h"
#include "support/Contrasto.h"
#include "support/Cornice.h"
#include "support/Fuoco.h"
#include "support/CucinaEsempio.h"
#include "support/Interrogazioni.h"

#include "costing/FigureArchivio.h"
#include "platform/dao/dao.h"
#include "printing/ComandiElenchi.h"
#include "products/RegolePrezzo.h"
#include "platform/widgets/CellGrid.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "recipes/AlberoRicette.h"
#include "services/Colori.h"
#include "services/Divisore.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QListWidget>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTest>

#include <limits>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using supporto::Cornice;
using supporto::Nome;

// The width a tree's shown entries take, with their indentation and
// pictures.
int Voci(const QAbstractItemView* v)
{
    return v->sizeHintForColumn(0);
}

// The width a caption's text takes, its mnemonic marker left out.
int Avanza(const QFontMetrics& fm, QString testo)
{
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(QLatin1Char('&'));
    testo.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    int largo = 0;
    for (const QString& riga : testo.split(QLatin1Char('\n')))
        largo = qMax(largo, fm.horizontalAdvance(riga));
    return largo;
}

// The rectangle a label draws its text in: its contents less the margin,
// and less the indent on each side the text is aligned to (a framed label
// without an indent of its own takes half an "x").
QRect AreaTesto(const QLabel* l)
{
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int rientro = l->indent();
    if (rientro < 0 && l->frameWidth() > 0)
        rientro = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
    if (rientro > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        r.adjust(a & Qt::AlignLeft ? rientro : 0, a & Qt::AlignTop ? rientro : 0, a & Qt::AlignRight ? -rientro : 0,
                 a & Qt::AlignBottom ? -rientro : 0);
    }
    return r;
}

// The lines a caption that wraps breaks into at the width it has.
QStringList RigheDidascalia(const QLabel* l)
{
    QTextLayout impagina(l->text(), l->font());
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    impagina.setTextOption(o);
    QStringList righe;
    impagina.beginLayout();
    for (QTextLine riga = impagina.createLine(); riga.isValid(); riga = impagina.createLine()) {
        riga.setLineWidth(AreaTesto(l).width());
        righe << l->text().mid(riga.textStart(), riga.textLength());
    }
    impagina.endLayout();
    return righe;
}

// What a user sees cut on the page shown: a caption (label, button, check
// box, option, frame title, tab) wider than its control, a card scrolling
// sideways, a list column reaching past its list, a tree narrower than its
// entries.
QStringList Tagli(QWidget* finestra, const QSet<QString>& alberi)
{
    QStringList difetti;
    auto vista = [finestra](const QWidget* c) { return c->isVisibleTo(finestra) && c->width() > 0; };
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!vista(l) || l->text().trimmed().isEmpty() || !l->pixmap().isNull()
            || (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text())))
            continue;
        const QRect r = AreaTesto(l);
        const QFontMetrics fm = l->fontMetrics();
        if (l->wordWrap()) {
            // its lines as they break at that width, all of them in sight and
            // none wider than the label (a word that cannot break)
            const QRect righe = fm.boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap, l->text());
            if (righe.height() > r.height())
                difetti << QStringLiteral("label %1 \"%2\": %3 px high in %4").arg(Nome(l), l->text()).arg(righe.height()).arg(r.height());
            if (righe.width() > r.width())
                difetti << QStringLiteral("label %1 \"%2\": %3 px in %4").arg(Nome(l), l->text()).arg(righe.width()).arg(r.width());
        } else {
            const int largo = Avanza(fm, l->text());
            const int spazio = r.width();
            if (largo > spazio)
                difetti << QStringLiteral("label %1 \"%2\": %3 px in %4").arg(Nome(l), l->text()).arg(largo).arg(spazio);
        }
    }
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!vista(b) || b->text().trimmed().isEmpty())
            continue;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        QStyle::SubElement parte;
        if (qobject_cast<QCheckBox*>(b))
            parte = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            parte = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QPushButton*>(b))
            parte = QStyle::SE_PushButtonContents;
        else {
            if (b->sizeHint().width() > b->width())
                difetti << QStringLiteral("button %1 \"%2\": %3 px in %4").arg(Nome(b), b->text()).arg(b->sizeHint().width()).arg(b->width());
            continue;
        }
        const int largo = Avanza(b->fontMetrics(), b->text()) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        const int spazio = b->style()->subElementRect(parte, &o, b).width();
        if (largo > spazio)
            difetti << QStringLiteral("button %1 \"%2\": %3 px in %4").arg(Nome(b), b->text()).arg(largo).arg(spazio);
    }
    for (QGroupBox* g : finestra->findChildren<QGroupBox*>()) {
        if (vista(g) && !g->title().trimmed().isEmpty() && Avanza(g->fontMetrics(), g->title()) + 12 > g->width())
            difetti << QStringLiteral("frame %1 \"%2\" in %3 px").arg(Nome(g), g->title()).arg(g->width());
    }
    for (QScrollArea* a : finestra->findChildren<QScrollArea*>()) {
        if (vista(a) && a->widget() && a->horizontalScrollBar()->isVisible())
            difetti << QStringLiteral("card %1: %2 px wide in %3").arg(Nome(a)).arg(a->widget()->minimumSizeHint().width()).arg(a->viewport()->width());
    }
    for (QTabBar* t : finestra->findChildren<QTabBar*>()) {
        if (vista(t) && t->sizeHint().width() > t->width() + 1)
            difetti << QStringLiteral("tabs %1: %2 px of tabs in %3").arg(Nome(t->parentWidget())).arg(t->sizeHint().width()).arg(t->width());
    }
    for (QTreeView* v : finestra->findChildren<QTreeView*>()) {
        if (!vista(v))
            continue;
        const QHeaderView* h = v->header();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const int fine = h->sectionViewportPosition(c) + h->sectionSize(c);
            if (fine > v->viewport()->width() + 1)
                difetti << QStringLiteral("list %1: column %2 ends at %3 in %4").arg(Nome(v)).arg(c).arg(fine).arg(v->viewport()->width());
        }
        if (alberi.contains(v->objectName()) && Voci(v) > v->viewport()->width())
            difetti << QStringLiteral("tree %1: entries of %2 px in %3").arg(Nome(v)).arg(Voci(v)).arg(v->viewport()->width());
    }
    for (QTableView* v : finestra->findChildren<QTableView*>()) {
        if (!vista(v))
            continue;
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            if (v->isColumnHidden(c) || v->columnWidth(c) == 0)
                continue;
            const int fine = v->columnViewportPosition(c) + v->columnWidth(c);
            if (fine > v->viewport()->width() + 1)
                difetti << QStringLiteral("grid %1: column %2 ends at %3 in %4").arg(Nome(v)).arg(c).arg(fine).arg(v->viewport()->width());
        }
    }
    return difetti;
}

// Wrapped captions whose lines the panel holding them does not show: a
// panel too short for what it holds draws its last lines past its edge (a
// card that scrolls is left out: the rest is in reach).
QStringList RigheFuoriVista(QWidget* finestra)
{
    QStringList difetti;
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!l->isVisible() || !l->wordWrap() || l->text().trimmed().isEmpty())
            continue;
        bool scorre = false;
        for (const QWidget* p = l->parentWidget(); p && p != finestra; p = p->parentWidget())
            scorre = scorre || qobject_cast<const QAbstractScrollArea*>(p);
        if (scorre)
            continue;
        const QRect r = l->contentsRect();
        const int alto = qMin(r.height(), l->fontMetrics().boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap,
                                                                        l->text()).height());
        const Qt::Alignment a = l->alignment();
        const int y = a & Qt::AlignTop      ? r.top()
                      : a & Qt::AlignBottom ? r.bottom() + 1 - alto
                                            : r.top() + (r.height() - alto) / 2;
        const QRegion fuori = QRegion(r.left(), y, r.width(), alto).subtracted(l->visibleRegion());
        if (!fuori.isEmpty())
            difetti << QStringLiteral("label %1 \"%2\": %3 px of its lines out of sight")
                           .arg(Nome(l), l->text()).arg(fuori.boundingRect().height());
    }
    return difetti;
}

// Every page of every tab widget in turn (the pages a window shows by its
// own buttons too), the findings of each.
QStringList TagliPagine(QWidget* finestra, const QSet<QString>& alberi)
{
    QStringList difetti = Tagli(finestra, alberi);
    for (QTabWidget* t : finestra->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(finestra))
            continue;
        const int prima = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == prima || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            supporto::Assestato(finestra);
            for (const QString& d : Tagli(t->widget(i), alberi))
                difetti << QStringLiteral("%1 page %2: %3").arg(Nome(t)).arg(i).arg(d);
        }
        t->setCurrentIndex(prima);
        supporto::Assestato(finestra);
    }
    difetti.removeDuplicates();
    return difetti;
}

// What a list column needs to show a text whole: the text and the margins
// a view draws around it.
int Serve(const QTreeWidget* l, const QString& testo)
{
    const int margine = 2 * (l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1);
    return l->fontMetrics().horizontalAdvance(testo) + margine;
}

// The ground a text in `testo` stands on in a rectangle of the picture: the
// colour most of its pixels are painted in, the text's own strokes (pixels
// hardly apart from the text colour) left out; the text colour itself when
// nothing else is there, invalid where nothing is painted.
QColor Fondo(const QImage& img, const QRect& r, const QColor& testo)
{
    QHash<QRgb, int> conta;
    const QRect dentro = r.intersected(img.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                ++conta[img.pixel(x, y)];
    if (conta.isEmpty())
        return {};
    QRgb piu = testo.rgb();
    int n = -1;
    for (auto it = conta.cbegin(); it != conta.cend(); ++it)
        if (it.value() > n && Contrasto(QColor::fromRgb(it.key()), testo) >= 1.5) {
            n = it.value();
            piu = it.key();
        }
    return QColor::fromRgb(piu);
}

// Texts a cook cannot read: each text a window draws (captions, buttons,
// boxes, list rows and headings, enabled or not) in the colour it is drawn
// with, against the ground the window's picture shows under it.
QStringList Illeggibili(QWidget* finestra)
{
    QStringList difetti;
    const QImage img = finestra->grab().toImage();
    const qreal scala = img.devicePixelRatio();
    // the part of a text's place in sight (a card scrolled, a list's rows
    // below its end: nothing there to read now)
    auto sotto = [&](const QWidget* w, QRect r) -> std::optional<QRect> {
        r = w->visibleRegion().intersected(r).boundingRect();
        if (r.width() < 3 || r.height() < 3)
            return std::nullopt;
        r = QRect(w->mapTo(finestra, r.topLeft()), r.size());
        return QRect((r.topLeft() * scala), r.size() * scala).adjusted(1, 1, -1, -1);
    };
    auto gruppo = [](const QWidget* w) { return w->isEnabled() ? QPalette::Active : QPalette::Disabled; };
    auto prova = [&](const QString& dove, const QColor& testo, const std::optional<QRect>& dove_) {
        if (!dove_)
            return;
        const std::optional<QColor> fondo = Fondo(img, *dove_, testo);
        if (!fondo->isValid())
            return;
        const double c = Contrasto(testo, *fondo);
        if (c < kContrastoMinimo)
            difetti << QStringLiteral("%1: %2 on %3, %4:1").arg(dove, testo.name(), fondo->name()).arg(c, 0, 'f', 2);
    };
    auto vista = [finestra](const QWidget* c) { return c->isVisibleTo(finestra) && c->width() > 2 && c->height() > 2; };
    // the colour a model gives its text, or the widget's own
    auto colore = [](const QVariant& v, const QColor& proprio) {
        return v.canConvert<QBrush>() && v.value<QBrush>().style() != Qt::NoBrush ? v.value<QBrush>().color() : proprio;
    };
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!vista(l) || l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            continue;
        prova(QStringLiteral("label %1 \"%2\"").arg(Nome(l), l->text().simplified().left(40)),
              l->palette().color(gruppo(l), l->foregroundRole()), sotto(l, l->contentsRect()));
    }
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!vista(b) || b->text().trimmed().isEmpty() || qobject_cast<QToolButton*>(b))
            continue;
        QRect r = b->rect();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            QStyleOptionButton o;
            o.initFrom(b);
            r = b->style()->subElementRect(qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
                                                                      : QStyle::SE_RadioButtonContents, &o, b);
        } else {
            r = r.adjusted(4, 4, -4, -4);
        }
        prova(QStringLiteral("button %1 \"%2\"").arg(Nome(b), b->text()),
              b->palette().color(gruppo(b), b->foregroundRole()), sotto(b, r));
    }
    for (QLineEdit* e : finestra->findChildren<QLineEdit*>()) {
        if (!vista(e) || e->text().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        prova(QStringLiteral("box %1 \"%2\"").arg(Nome(e), e->text().left(40)),
              e->palette().color(gruppo(e), QPalette::Text), sotto(e, e->rect().adjusted(3, 3, -3, -3)));
    }
    for (QAbstractItemView* v : finestra->findChildren<QAbstractItemView*>()) {
        if (!vista(v) || !v->model() || qobject_cast<QHeaderView*>(v))
            continue;
        QAbstractItemModel* m = v->model();
        for (int r = 0; r < qMin(m->rowCount(), 6); ++r) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                const QRect vr = v->visualRect(i).intersected(v->viewport()->rect());
                if (vr.width() < 4 || vr.height() < 4 || m->data(i).toString().trimmed().isEmpty())
                    continue;
                const QColor testo = colore(m->data(i, Qt::ForegroundRole), v->palette().color(gruppo(v), QPalette::Text));
                if (v->selectionModel() && v->selectionModel()->isSelected(i))
                    continue;   // the highlight has its own pair
                prova(QStringLiteral("list %1 \"%2\"").arg(Nome(v), m->data(i).toString().left(40)), testo,
                      sotto(v->viewport(), vr));
            }
        }
    }
    for (QHeaderView* h : finestra->findChildren<QHeaderView*>()) {
        if (!vista(h) || !h->model())
            continue;
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) < 6)
                continue;
            const QString t = h->model()->headerData(s, h->orientation()).toString();
            if (t.trimmed().isEmpty())
                continue;
            const QColor testo = colore(h->model()->headerData(s, h->orientation(), Qt::ForegroundRole),
                                        h->palette().color(gruppo(h), QPalette::ButtonText));
            const int pos = h->sectionViewportPosition(s);
            const QRect r = (h->orientation() == Qt::Horizontal ? QRect(pos, 0, h->sectionSize(s), h->height())
                                                                 : QRect(0, pos, h->width(), h->sectionSize(s)))
                                .intersected(h->viewport()->rect());
            prova(QStringLiteral("heading %1 \"%2\"").arg(Nome(h->parentWidget()), t), testo,
                  sotto(h->viewport(), r.adjusted(2, 2, -2, -2)));
        }
    }
    return difetti;
}

// Texts shown cut in their own box: a heading narrower than its text, a
// field, a list's choice or a list row elided while the list has room.
QStringList TestiTagliati(QWidget* finestra)
{
    QStringList difetti;
    auto vista = [finestra](const QWidget* c) { return c->isVisibleTo(finestra) && c->width() > 2; };
    for (QHeaderView* h : finestra->findChildren<QHeaderView*>()) {
        if (!vista(h) || !h->model() || h->orientation() != Qt::Horizontal)
            continue;
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) == 0)
                continue;
            const QString t = h->model()->headerData(s, Qt::Horizontal).toString().trimmed();
            const QFontMetrics fm = h->fontMetrics();
            int serve = 0;
            for (const QString& riga : t.split(QLatin1Char('\n')))
                serve = qMax(serve, fm.horizontalAdvance(riga));
            // a heading that breaks between its words needs its longest
            // word across and its lines down
            if (h->defaultAlignment().toInt() & Qt::TextWordWrap) {
                int parola = 0;
                for (const QString& p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    parola = qMax(parola, fm.horizontalAdvance(p));
                const int alto = fm.boundingRect(QRect(0, 0, h->sectionSize(s) - 4, 1000), Qt::TextWordWrap, t).height();
                serve = alto <= h->height() ? parola : serve;
            }
            if (!t.isEmpty() && serve + 4 > h->sectionSize(s))
                difetti << QStringLiteral("heading %1 \"%2\": %3 px in %4").arg(Nome(h->parentWidget()), t).arg(serve).arg(h->sectionSize(s));
        }
    }
    for (QLineEdit* e : finestra->findChildren<QLineEdit*>()) {
        if (!vista(e) || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
            continue;
        const QMargins m = e->textMargins();
        const int spazio = e->contentsRect().width() - m.left() - m.right() - 4;
        const int largo = e->fontMetrics().horizontalAdvance(e->text());
        if (largo > spazio)
            difetti << QStringLiteral("box %1 \"%2\": %3 px in %4").arg(Nome(e), e->text()).arg(largo).arg(spazio);
    }
    // a table's cells: a text that breaks between its words needs its
    // lines within the row, every other text its width within the column
    for (widgets::DataGrid* g : finestra->findChildren<widgets::DataGrid*>()) {
        if (!vista(g) || !g->model())
            continue;
        const QFontMetrics fm = g->fontMetrics();
        const int margine = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QAbstractItemModel* m = g->model();
        for (int r = 0; r < qMin(m->rowCount(), 40); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString t = m->data(m->index(r, c)).toString();
                const int largo = g->columnWidth(c) - margine;
                if (g->isColumnHidden(c) || g->columnWidth(c) == 0 || t.isEmpty())
                    continue;
                int parola = 0;
                for (const QString& p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    parola = qMax(parola, fm.horizontalAdvance(p));
                const bool aCapo = g->ColumnWrap(c);
                const int alto = aCapo ? fm.boundingRect(QRect(0, 0, largo, 10000), Qt::TextWordWrap, t).height() : fm.height();
                if ((aCapo ? parola : fm.horizontalAdvance(t)) > largo || alto > g->rowHeight(r))
                    difetti << QStringLiteral("cell %1 \"%2\": %3 px high in a row of %4, %5 px across in %6")
                                   .arg(Nome(g), t).arg(alto).arg(g->rowHeight(r))
                                   .arg(aCapo ? parola : fm.horizontalAdvance(t)).arg(largo);
            }
    }
    for (QTreeView* v : finestra->findChildren<QTreeView*>()) {
        if (!vista(v) || !v->model() || v->isHeaderHidden())
            continue;
        const QHeaderView* h = v->header();
        int occupato = 0;
        for (int c = 0; c < h->count(); ++c)
            occupato += h->isSectionHidden(c) ? 0 : h->sectionSize(c);
        const bool spazio = occupato < v->viewport()->width() - 8;
        const QAbstractItemModel* m = v->model();
        for (int r = 0; r < qMin(m->rowCount(), 20); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                    continue;
                const QModelIndex i = m->index(r, c);
                const QString t = m->data(i).toString();
                const int serve = v->fontMetrics().horizontalAdvance(t) + 8
                                  + (m->data(i, Qt::DecorationRole).isNull() ? 0 : v->iconSize().width() + 4);
                if (!t.isEmpty() && spazio && serve > v->visualRect(i).width())
                    difetti << QStringLiteral("row %1 \"%2\": %3 px in %4 with room to spare").arg(Nome(v), t).arg(serve).arg(v->visualRect(i).width());
            }
    }
    return difetti;
}

// Boxes whose text starts out of sight: a record's long name read from its
// last words. Measured where the box draws its text: the cursor's place
// less the width of the text before it.
QStringList InizioNascosto(QWidget* finestra)
{
    QStringList difetti;
    for (QLineEdit* e : finestra->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(finestra) || e->width() <= 2 || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal
            || e->alignment() & (Qt::AlignRight | Qt::AlignHCenter))
            continue;
        const int inizio = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()
                           - e->fontMetrics().horizontalAdvance(e->text().left(e->cursorPosition()));
        if (inizio < e->contentsRect().left())
            difetti << QStringLiteral("box %1 \"%2\": its first %3 px out of sight")
                           .arg(Nome(e), e->text().left(40)).arg(e->contentsRect().left() - inizio);
    }
    return difetti;
}

// The width a panel's contents need: its layout's least width (a card that
// scrolls inside it counted whole), or, for controls at fixed places, the
// farthest right edge among them.
int Richiesta(const QWidget* w)
{
    if (w->layout()) {
        int dentro = 0;
        for (const QScrollArea* a : w->findChildren<QScrollArea*>())
            if (a->isVisibleTo(w) && a->widget() && a->widgetResizable())
                dentro = qMax(dentro, a->widget()->minimumSizeHint().width() + 2 * a->frameWidth()
                                          + a->verticalScrollBar()->sizeHint().width() - a->minimumSizeHint().width());
        int serve = w->minimumSizeHint().width() + dentro;
        // a tab row without arrows, a list's rows and headings whole
        for (const QTabBar* t : w->findChildren<QTabBar*>())
            if (t->isVisibleTo(w) && t->parentWidget())
                serve = qMax(serve, w->width() - t->parentWidget()->width() + 2 * t->x() + t->sizeHint().width());
        for (const QTreeView* v : w->findChildren<QTreeView*>()) {
            if (!v->isVisibleTo(w) || v->isHeaderHidden())
                continue;
            int righe = 0;
            for (int c = 0; c < v->header()->count(); ++c)
                if (!v->header()->isSectionHidden(c) && v->header()->sectionSize(c) > 0)
                    righe += qMax(v->header()->sectionSizeHint(c), static_cast<const QAbstractItemView*>(v)->sizeHintForColumn(c));
            serve = qMax(serve, w->width() - v->viewport()->width() + righe);
        }
        return serve;
    }
    const bool pannello = w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject;
    if (!pannello)
        return qobject_cast<const QLabel*>(w) ? w->minimumSizeHint().width() : w->width();
    int destra = 0;
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && c->isVisibleTo(w))
            destra = qMax(destra, c->x() + Richiesta(c));
    return destra > 0 ? destra + 4 : w->width();
}

// The frame's width and height a window does not take (none when
// maximized).
QSize AvanziCornice(const QWidget* finestra)
{
    auto* sw = qobject_cast<const QMdiSubWindow*>(finestra->parentWidget());
    if (!sw || sw->isMaximized() || !sw->mdiArea())
        return {};
    return (sw->mdiArea()->viewport()->size() - sw->size()).expandedTo(QSize(0, 0));
}
int AvanzoCornice(const QWidget* finestra)
{
    return AvanziCornice(finestra).width();
}

// The width a window leaves unused beside a tree: what the card right of it
// could give up without cutting anything, and the frame's width the window
// does not take.
int Avanzo(QWidget* finestra, const QTreeView* albero)
{
    // the largest panel right of the tree or of a panel holding it
    const QWidget* dentro = albero;
    const QWidget* scheda = nullptr;
    int area = 0;
    while (dentro != finestra && dentro->parentWidget()) {
        const QWidget* p = dentro->parentWidget();
        for (const QWidget* c : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c == dentro || c->isWindow() || !c->isVisibleTo(finestra) || c->x() <= dentro->geometry().right())
                continue;
            if (c->width() * c->height() > area) {
                area = c->width() * c->height();
                scheda = c;
            }
        }
        dentro = p;
    }
    return (scheda ? qMax(0, scheda->width() - Richiesta(scheda)) : 0) + AvanzoCornice(finestra);
}

// Lists whose rows are cut (a long name) while the frame leaves room
// beside the window.
QStringList ListeStrette(QWidget* finestra)
{
    QStringList difetti;
    const int avanzo = AvanzoCornice(finestra);
    if (avanzo <= 10)
        return difetti;
    for (QTreeView* v : finestra->findChildren<QTreeView*>()) {
        if (!v->isVisibleTo(finestra) || v->isHeaderHidden() || !v->model()
            || v->objectName() == QLatin1String("TreeView1"))
            continue;
        const QAbstractItemView* righe = v;
        for (int c = 0; c < v->header()->count(); ++c)
            if (!v->isColumnHidden(c) && v->columnWidth(c) > 0 && righe->sizeHintForColumn(c) > v->columnWidth(c))
                difetti << QStringLiteral("list %1, column %2: rows of %3 px in %4 with %5 px to spare")
                               .arg(Nome(v)).arg(c).arg(righe->sizeHintForColumn(c)).arg(v->columnWidth(c)).arg(avanzo);
    }
    return difetti;
}

// Tables that scroll their rows while the frame leaves room below the
// window.
QStringList GriglieBasse(QWidget* finestra)
{
    QStringList difetti;
    const int avanzo = AvanziCornice(finestra).height();
    for (widgets::DataGrid* g : finestra->findChildren<widgets::DataGrid*>())
        if (avanzo > 10 && g->isVisibleTo(finestra) && g->verticalScrollBar()->maximum() > 0)
            difetti << QStringLiteral("table %1: its rows scroll with %2 px to spare below the window").arg(Nome(g)).arg(avanzo);
    return difetti;
}

// Trees whose entries are cut while the window leaves room unused.
QStringList AlberiStretti(QWidget* finestra)
{
    QStringList difetti;
    for (widgets::KeyedTree* t : finestra->findChildren<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        if (!t->isVisibleTo(finestra) || Voci(t) <= t->viewport()->width())
            continue;
        const int avanzo = Avanzo(finestra, t);
        if (avanzo > 10)
            difetti << QStringLiteral("tree %1: entries of %2 px in %3 with %4 px to spare")
                           .arg(Nome(t)).arg(Voci(t)).arg(t->viewport()->width()).arg(avanzo);
    }
    return difetti;
}

// What a window shows wrong now, each finding prefixed with `dove`: every
// page of its tabs cut or unreadable, trees, lists and tables narrower or
// lower than the room they are left, boxes read from their end.
QStringList Stato(QWidget* w, bool nomiLunghi, const QString& dove)
{
    const QSet<QString> alberi = nomiLunghi ? QSet<QString>{} : QSet<QString>{QStringLiteral("TreeView1")};
    QStringList d = TagliPagine(w, alberi);
    for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(w))
            continue;
        const int prima = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            supporto::Assestato(w);
            d << Illeggibili(w) << RigheFuoriVista(w);
            if (!nomiLunghi)
                d << TestiTagliati(w);
        }
        t->setCurrentIndex(prima);
    }
    d << Illeggibili(w);
    if (!nomiLunghi)
        d << TestiTagliati(w);
    d << AlberiStretti(w) << ListeStrette(w) << GriglieBasse(w) << InizioNascosto(w) << RigheFuoriVista(w);
    d.removeDuplicates();
    for (QString& x : d)
        x.prepend(dove + QStringLiteral(": "));
    return d;
}

// How a cook walks a window: as it opens, every tab shown, a record opened
// through its tree (a course or group expanded, the record clicked; a
// window without a tree opens `record` as a search result opens it), after
// Applica; the findings of each.
QStringList Giro(QWidget* w, bool nomiLunghi, const QString& nome, qint64 record = 0)
{
    auto stato = [&](const QString& dove) { return Stato(w, nomiLunghi, dove); };
    QStringList difetti = stato(QStringLiteral("opened"));
    // the tables windows show one at a time, each chosen from their list
    static const QSet<QString> tabelle{QStringLiteral("Tabelle"), QStringLiteral("TabelleInfo")};
    if (tabelle.contains(w->objectName()))
        if (auto* scelta = w->findChild<QComboBox*>(QStringLiteral("Combo1"))) {
            // chosen by the keyboard, one table after the other
            scelta->setFocus();
            scelta->setCurrentIndex(-1);
            for (int i = 0; i < scelta->count(); ++i) {
                QTest::keyClick(scelta, Qt::Key_Down);
                supporto::Assestato(w);
                if (scelta->currentIndex() != i) {
                    difetti << QStringLiteral("table %1 cannot be chosen").arg(i);
                    break;
                }
                difetti << stato(QStringLiteral("table ") + scelta->itemText(i).trimmed());
            }
        }
    supporto::ApriDalAlbero(w, nome);
    if (record > 0 && !w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        Finestre().chiama(w, proc::Apri, {QString::number(record)});
        supporto::Assestato(w);
    }
    difetti << stato(QStringLiteral("a record opened through the tree"));
    // a stock document's lines, each clicked as a cook picks one to change
    if (w->objectName() == QLatin1String("Carico"))
        if (auto* righe = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1")))
            for (int i = 0; i < righe->topLevelItemCount(); ++i) {
                QTreeWidgetItem* riga = righe->topLevelItem(i);
                righe->scrollToItem(riga);
                QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, righe->visualItemRect(riga).center());
                supporto::Assestato(w);
                difetti << stato(QStringLiteral("line %1 clicked").arg(i + 1));
            }
    if (Finestre().haProcedura(w, proc::Applica)) {
        Finestre().chiama(w, proc::Applica);
        supporto::Assestato(w);
        difetti << stato(QStringLiteral("after Applica"));
    }
    return difetti;
}

// A product's name as kitchens commonly write them, which an ingredient
// list shows whole.
const QString kNomeComune = QStringLiteral("Farina di grano tenero");

// The recipe card as a cook reads it: as wide on every page of its tabs
// (the tree beside it never moves as the pages change), the captions of
// its heading and results on two lines at most and none of them broken
// before a lone colon, a common product's name whole in the ingredients'
// list.
QStringList SchedaRicettaLetta(QWidget* w)
{
    QStringList d;
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* destro = w->findChild<QWidget*>(QStringLiteral("pnlDestro"));
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    if (!schede || !destro || !lista)
        return {QStringLiteral("not the recipe window")};
    const int prima = schede->currentIndex();
    QMap<int, int> larghezze;   // page, the card's width on it
    for (int i = 0; i < schede->count(); ++i) {
        if (!schede->isTabEnabled(i))
            continue;
        schede->setCurrentIndex(i);
        supporto::Assestato(w);
        larghezze.insert(i, destro->width());
        if (schede->currentWidget()->isAncestorOf(lista) && lista->columnWidth(0) < Serve(lista, kNomeComune))
            d << QStringLiteral("ingredient names in %1 px of a list of %2: \"%3\" cut")
                     .arg(lista->columnWidth(0)).arg(lista->viewport()->width()).arg(kNomeComune);
    }
    schede->setCurrentIndex(prima);
    supporto::Assestato(w);
    const QList<int> viste = larghezze.values();
    if (*std::min_element(viste.cbegin(), viste.cend()) != *std::max_element(viste.cbegin(), viste.cend())) {
        QStringList pagine;
        for (auto it = larghezze.cbegin(); it != larghezze.cend(); ++it)
            pagine << QStringLiteral("%1: %2 px").arg(it.key()).arg(it.value());
        d << QStringLiteral("the card's width changes with the page shown (%1)").arg(pagine.join(QStringLiteral(", ")));
    }
    for (const char* riquadro : {"frmTestata", "frmRisultati"})
        for (const QLabel* l : w->findChild<QWidget*>(QLatin1String(riquadro))->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(w) || !l->wordWrap() || l->text().trimmed().isEmpty())
                continue;
            const QStringList righe = RigheDidascalia(l);
            bool solaPunteggiatura = false;
            for (const QString& r : righe)
                solaPunteggiatura = solaPunteggiatura
                                    || std::none_of(r.cbegin(), r.cend(), [](QChar c) { return c.isLetterOrNumber(); });
            if (righe.size() > 2 || solaPunteggiatura)
                d << QStringLiteral("caption %1 in %2 px: \"%3\"")
                         .arg(Nome(l)).arg(AreaTesto(l).width()).arg(righe.join(QStringLiteral("\" / \"")));
        }
    return d;
}

// A course of the recipe tree opened by a double click, as a cook opens
// it, and the recipe under it with the longest name clicked; false when
// the course is not in the tree.
bool ApriPortata(QWidget* w, const QString& portata)
{
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    const widgets::TreeNode nodo = albero ? albero->FindNode(albero_ricette::ChiavePortata(portata))
                                          : widgets::TreeNode();
    if (!nodo)
        return false;
    albero->scrollToItem(nodo.item());
    QTest::mouseDClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(nodo.item()).center());
    supporto::Assestato(w);
    if (!nodo.item()->isExpanded())
        nodo.item()->setExpanded(true);   // as the shared walk does
    // (under the course, or under one of its groups the double click opened)
    QTreeWidgetItem* lunga = nullptr;
    std::function<void(QTreeWidgetItem*)> cerca = [&](QTreeWidgetItem* padre) {
        for (int i = 0; i < padre->childCount(); ++i) {
            QTreeWidgetItem* figlio = padre->child(i);
            if (figlio->childCount() > 0) {
                if (figlio->isExpanded())
                    cerca(figlio);
            } else if (!lunga || figlio->text(0).size() > lunga->text(0).size()) {
                lunga = figlio;
            }
        }
    };
    cerca(nodo.item());
    if (!lunga)
        return false;
    albero->scrollToItem(lunga);
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(lunga).center());
    supporto::Assestato(w);
    auto* cursore = w->findChild<QTimer*>(QStringLiteral("TmrIns"));
    return (!cursore || QTest::qWaitFor([cursore] { return !cursore->isActive(); }, supporto::Attesa()))
           && albero->currentItem() == lunga;
}

// The record a window without a tree shows in the walk: the archive's
// receipt, or a count of every product of the archive (a long name and a
// thirteen-digit barcode among them).
qint64 RecordSenzaAlbero(Cornice& c, const QString& finestra, const Cornice::Archivio& dati, bool nomiLunghi)
{
    if (finestra == QLatin1String("Carico")) {
        // with a line of the product of the longest name
        if (nomiLunghi)
            c.inserisci(QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_Quantita, "
                                       "M_CostoUnitario, M_CostoTotale, M_CarScar) SELECT Id_Prodotto, ?, 10, 2, "
                                       "12.5, 25, 'C' FROM Prodotti WHERE LENGTH(Descrizione) = 100"),
                        {dati.carico});
        return dati.carico;
    }
    if (finestra != QLatin1String("Rettifiche"))
        return 0;
    const qint64 id = c.inserisci(QStringLiteral("INSERT INTO Rettifica (NrRettifica, DataRettifica) "
                                                 "VALUES ('INV-2026-0001', '2026-06-30')"), {});
    c.inserisci(QStringLiteral("INSERT INTO RettificaMov (R_Id_Rettifica, R_Id_Prodotto, R_GiacenzaAttuale, "
                               "R_NuovaGiacenza) SELECT ?, Id_Prodotto, 12.5, 9.25 FROM Prodotti"), {id});
    return id;
}


// The width a list's column needs to show its heading and its entries
// whole.
int Bisogno(const QTreeView* l, int c)
{
    return qMax(l->header()->sectionSizeHint(c), static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(c));
}

// A name cut in its column while another column of the list holds blank
// beside its own heading and entries: the room the name lacks is there.
QStringList BiancoAccanto(const QTreeView* l, int nome, const QString& dove)
{
    QStringList d;
    const QHeaderView* h = l->header();
    const int serve = static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(nome);
    if (serve <= l->columnWidth(nome))
        return d;
    for (int c = 0; c < h->count(); ++c) {
        if (c == nome || h->isSectionHidden(c) || h->sectionSize(c) == 0)
            continue;
        const int bianco = h->sectionSize(c) - Bisogno(l, c);
        if (bianco > 8)
            d << QStringLiteral("%1: names of %2 px in %3 while column %4 (\"%5\") holds %6 px of blank")
                     .arg(dove).arg(serve).arg(l->columnWidth(nome)).arg(c)
                     .arg(l->model()->headerData(c, Qt::Horizontal).toString()).arg(bianco);
    }
    return d;
}

// The page of every tab widget that holds `c` brought to the front, as a
// cook clicks its tab.
void MostraPagina(QWidget* c)
{
    for (QWidget* w = c; w; w = w->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (t->indexOf(w) >= 0)
                t->setCurrentWidget(w);
    supporto::Assestato(c->window());
}

// A combo's chosen text whole in its box.
QStringList CasellaIntera(const QComboBox* c, const QString& dove)
{
    const QLineEdit* e = c->lineEdit();
    const QString t = c->currentText().trimmed();
    const int spazio = e ? e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4
                         : c->width();
    const int largo = c->fontMetrics().horizontalAdvance(t);
    if (largo > spazio)
        return {QStringLiteral("%1: \"%2\" %3 px in a box of %4").arg(dove, t).arg(largo).arg(spazio)};
    return {};
}

// A combo's list opened as a cook opens it: every entry whole in it, as far
// as the screen allows.
QStringList TendinaIntera(QComboBox* c, const QString& dove)
{
    QStringList d;
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 8, c->height() / 2));
    QAbstractItemView* v = c->view();
    if (!QTest::qWaitFor([v] { return v->isVisible(); }, supporto::Attesa()))
        return {dove + QStringLiteral(": the list does not open")};
    const int schermo = c->screen()->availableGeometry().width();
    // the text and the margins a view draws around it
    const int margine = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    for (int r = 0; r < c->count(); ++r) {
        const QString t = c->itemText(r).trimmed();
        const int serve = v->fontMetrics().horizontalAdvance(t) + margine;
        if (serve > v->viewport()->width() && v->viewport()->width() < schermo - 40)
            d << QStringLiteral("%1: \"%2\" %3 px in a list of %4").arg(dove, t).arg(serve).arg(v->viewport()->width());
    }
    c->hidePopup();
    supporto::Assestato();
    return d;
}

// (a look at what is drawn, for whoever changes a layout: the frame or a
// dialog saved as a picture in the folder MESTOLIX_FOTO names)
void Foto(QWidget* w, const QString& nome)
{
    const QString cartella = qEnvironmentVariable("MESTOLIX_FOTO");
    if (!cartella.isEmpty())
        w->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// The faults the sweep finds in windows another piece of work mends: the
// row's tag and why it is expected to fail for now.
struct AttesoGuasto {
    const char* riga;
    const char* nota;
};
// (none at present: a row goes here with the fault it stands for)
const std::vector<AttesoGuasto> kGuastiAttesi = {};

// A test's rows in either language, with the archive as supplied and with
// a tree of names as long as the archive holds beside the card.
void InOgniLinguaConNomiLunghi()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("nomiLunghi");
    for (const char* lingua : supporto::kLingue) {
        QTest::newRow(lingua) << QString::fromLatin1(lingua) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, long names").arg(QLatin1String(lingua))))
            << QString::fromLatin1(lingua) << true;
    }
}

} // namespace

class TestDisposizioni : public QObject {
    Q_OBJECT
private slots:
    void ricetta_data();
    void ricetta();
    void ricettaDalProgramma_data();
    void ricettaDalProgramma();
    void stampeProdotti_data();
    void stampeProdotti();
    void alberoProdotti_data();
    void alberoProdotti();
    void prodottoSalvato_data();
    void prodottoSalvato();
    void primaDimensione_data();
    void primaDimensione();
    void finestreMagazzino_data();
    void finestreMagazzino();
    void costoProdotto();
    void esempioManuale();
    void giro_data();
    void giro();
    void finestraMenu_data();
    void finestraMenu();
    void pulsantiDisabilitati_data();
    void pulsantiDisabilitati();
    void nomiInteri_data();
    void nomiInteri();
    void wizardMenuLungo_data();
    void wizardMenuLungo();
    void cifreIntereProdotto_data();
    void cifreIntereProdotto();
};

void TestDisposizioni::ricetta_data()
{
    QTest::addColumn<QStringList>("nomi");
    QTest::newRow("short names") << QStringList{QStringLiteral("Uova intere"), QStringLiteral("Burro"),
                                                QStringLiteral("Sale")};
    QTest::newRow("a name longer than the list")
        << QStringList{QStringLiteral("Farina di grano tenero tipo 00 macinata a pietra biologica"),
                       QStringLiteral("Burro"), QStringLiteral("Uova intere")};
}

void TestDisposizioni::ricetta()
{
    QFETCH(QStringList, nomi);
    Cornice c;
    const qint64 id = c.ricetta(nomi);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Ricette"));
    QVERIFY(Finestre().chiama(w, proc::Apri, {QString::number(id)}));
    QVERIFY(supporto::Assestato(w));
    auto* scorre = w->findChild<QScrollArea*>(QStringLiteral("scrollDettaglio"));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* griglia = w->findChild<widgets::CellGrid*>(QStringLiteral("grdIngPerc"));
    QVERIFY(scorre && schede && lista && griglia);

    // The window opens inside the frame and its card never scrolls sideways.
    QVERIFY(!sw->isMaximized());
    QVERIFY2(c.area().contains(sw->geometry()), qPrintable(QStringLiteral("%1x%2").arg(sw->width()).arg(sw->height())));
    QVERIFY2(!scorre->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("card %1 wide in a panel of %2")
                            .arg(scorre->widget()->minimumSizeHint().width()).arg(scorre->viewport()->width())));

    // The ingredients: the name column has every pixel the figures leave.
    schede->setCurrentIndex(1);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(lista->topLevelItemCount(), nomi.size());
    const int designate[] = {1000 / 15, 400 / 15, 1300 / 15, 1100 / 15};
    int figure = 0, tutte = lista->columnWidth(0);
    for (int col = 1; col < lista->columnCount(); ++col) {
        const int serve = qMax(designate[col - 1], lista->header()->sectionSizeHint(col));
        // (the unit's column as wide as the widest symbol of the units table)
        figure += col == 2 ? lista->columnWidth(col) : qMin(lista->columnWidth(col), serve);
        tutte += lista->columnWidth(col);
    }
    const int spazio = lista->viewport()->width() - figure;
    int piuLungo = 0;
    for (const QString& n : nomi)
        piuLungo = qMax(piuLungo, Serve(lista, n));
    QVERIFY2(lista->columnWidth(0) >= qMin(piuLungo, spazio),
             qPrintable(QStringLiteral("names of %1 px in a column of %2, with %3 px free")
                            .arg(piuLungo).arg(lista->columnWidth(0)).arg(spazio)));
    QVERIFY2(tutte >= lista->viewport()->width() - 1, "the list leaves room unused");
    QVERIFY(!scorre->horizontalScrollBar()->isVisible());

    // The percentage grid: every column inside the grid, every heading and
    // figure whole, the names whole while the grid has room for them, rows
    // as tall as the font.
    schede->setCurrentIndex(5);
    QVERIFY(supporto::Assestato(w));
    QCOMPARE(griglia->Rows(), nomi.size() + 1);
    int colonne = 0, cifre = 0;
    for (int col = 0; col < griglia->Cols(); ++col) {
        colonne += griglia->ColWidth(col);
        if (col != 1)
            cifre += griglia->ColWidth(col);
    }
    QVERIFY2(colonne <= griglia->viewport()->width(),
             qPrintable(QStringLiteral("columns of %1 px in a grid of %2").arg(colonne).arg(griglia->viewport()->width())));
    for (int r = 0; r < griglia->Rows(); ++r) {
        const QFontMetrics fm = r == 0 ? griglia->horizontalHeader()->fontMetrics() : griglia->fontMetrics();
        QVERIFY2(griglia->RowHeight(r) >= fm.height(),
                 qPrintable(QStringLiteral("row %1: %2 px for a font of %3").arg(r).arg(griglia->RowHeight(r)).arg(fm.height())));
        for (int col = 1; col < griglia->Cols(); ++col) {
            const QString t = griglia->TextMatrix(r, col);
            QVERIFY2(!t.isEmpty(), qPrintable(QStringLiteral("cell %1,%2 empty").arg(r).arg(col)));
            if (col == 1 && fm.horizontalAdvance(t) > griglia->viewport()->width() - cifre - 1)
                continue;   // a name longer than the room the figures leave
            QVERIFY2(fm.horizontalAdvance(t) <= griglia->ColWidth(col),
                     qPrintable(QStringLiteral("\"%1\": %2 px in a column of %3")
                                    .arg(t).arg(fm.horizontalAdvance(t)).arg(griglia->ColWidth(col))));
        }
    }
}

void TestDisposizioni::ricettaDalProgramma_data()
{
    InOgniLinguaConNomiLunghi();
}

// The recipe window as a cook meets it: the program started as the cook
// starts it, in the language its settings name, the window opened from its
// menu entry, the cakes' course opened and its longest recipe clicked,
// Applica, the language switched and back. Every page of the card whole in
// the same width, its captions on two lines at most, the ingredients'
// names readable, nothing cut or unreadable.
void TestDisposizioni::ricettaDalProgramma()
{
    QFETCH(QString, lingua);
    QFETCH(bool, nomiLunghi);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    QCOMPARE(G().Impostazioni.Lingua, lingua);
    c.archivio();
    supporto::CucinaManuale();
    if (nomiLunghi)
        c.archivioLungo();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Ricette"));
    QVERIFY2(c.area().contains(sw->geometry()),
             qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(sw->width()).arg(sw->height()).arg(c.area().width()).arg(c.area().height())));
    auto stato = [&](const QString& dove) {
        QStringList d = Stato(w, nomiLunghi, dove);
        for (const QString& x : SchedaRicettaLetta(w))
            d << dove + QStringLiteral(": ") + x;
        return d;
    };
    QStringList difetti = stato(QStringLiteral("opened"));
    QVERIFY(ApriPortata(w, QStringLiteral("160")));
    difetti << stato(QStringLiteral("the longest cake clicked"));
    QVERIFY(Finestre().chiama(w, proc::Applica));
    QVERIFY(supporto::Assestato(w));
    difetti << stato(QStringLiteral("after Applica"));
    const QString altra = lingua == QLatin1String("English") ? QStringLiteral("Italiano") : QStringLiteral("English");
    CambiaLingua(altra);
    QVERIFY(supporto::Assestato(w));
    difetti << stato(altra);
    CambiaLingua(lingua);
    QVERIFY(supporto::Assestato(w));
    difetti << stato(lingua + QStringLiteral(" again"));
    CambiaLingua(QStringLiteral("Italiano"));
    difetti.removeDuplicates();
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioni::stampeProdotti_data()
{
    QTest::addColumn<QString>("prima");        // the dialog opened first in another mode, "" none
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("massimizzata");   // a window maximized in front first
    const QString archivio = QStringLiteral("Menu_03_01_01"), movimenti = QStringLiteral("Menu_03_01_03");
    QTest::newRow("archive list") << QString() << archivio << false;
    QTest::newRow("moved products (more controls)") << QString() << movimenti << false;
    QTest::newRow("behind a maximized window") << QString() << archivio << true;
    QTest::newRow("moved products behind a maximized window") << QString() << movimenti << true;
    QTest::newRow("switched to the moved products") << archivio << movimenti << false;
    QTest::newRow("switched behind a maximized window") << archivio << movimenti << true;
}

void TestDisposizioni::stampeProdotti()
{
    QFETCH(QString, prima);
    QFETCH(QString, voce);
    QFETCH(bool, massimizzata);
    Cornice c;
    QMdiSubWindow* prodotti = nullptr;
    if (massimizzata) {
        prodotti = c.comando(QStringLiteral("Menu_06_01"));
        QVERIFY(prodotti);
        prodotti->showMaximized();
        QVERIFY(supporto::Assestato());
    }
    QMdiSubWindow* sw = nullptr;
    if (prima.isEmpty()) {
        sw = c.comando(voce);
    } else {
        // Open in one mode, the dialog switches to the other (its own
        // command is the only one enabled meanwhile).
        QVERIFY(c.comando(prima));
        QVERIFY(ApriStampeProd(voce == QLatin1String("Menu_03_01_03") ? QStringLiteral("M") : QStringLiteral("A")));
        QVERIFY(supporto::Assestato());
        sw = c.m->AreaMdi()->activeSubWindow();
    }
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("StampeProd"));

    // Its own size: every control whole, no more than its layout asks for.
    QVERIFY(!sw->isMaximized());
    QVERIFY(c.area().contains(sw->geometry()));
    const QSize voluta = w->sizeHint().expandedTo(w->minimumSizeHint());
    const QString misure = QStringLiteral("%1x%2 shown, %3x%4 laid out")
                               .arg(w->width()).arg(w->height()).arg(voluta.width()).arg(voluta.height());
    QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
             qPrintable(misure));
    QVERIFY2(w->width() <= voluta.width() + 40 && w->height() <= voluta.height() + 40, qPrintable(misure));
    // at the frame's top left corner, as the dialog is placed
    QCOMPARE(sw->pos(), QPoint(0, 0));
    if (prodotti)
        QVERIFY(prodotti->isMaximized());
}

void TestDisposizioni::alberoProdotti_data()
{
    QTest::addColumn<QStringList>("ini");
    QTest::newRow("no stored divider") << QStringList{};
    QTest::newRow("a divider stored at 79 px")
        << QStringList{QStringLiteral("[PRODOTTI]"), QStringLiteral("BarraDivisore=1185")};
}

void TestDisposizioni::alberoProdotti()
{
    QFETCH(QStringList, ini);
    Cornice c(ini);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), QStringLiteral("Prodotti"));
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* divisore = w->findChild<QSplitter*>(QStringLiteral("imgSplit"));
    auto* scheda = w->findChild<QWidget*>(QStringLiteral("destra"));
    QVERIFY(albero && divisore && scheda);
    const QString misure = QStringLiteral("tree %1 px in a window of %2").arg(albero->width()).arg(w->width());
    QVERIFY2(albero->width() >= albero->sizeHint().width(), qPrintable(misure));
    QVERIFY2(divisore->sizes().value(0) >= divisore->width() / 4, qPrintable(misure));
    // and the card keeps its controls whole
    QVERIFY(scheda->width() >= scheda->minimumSizeHint().width());
    // a new product: the tree stays as it is
    QVERIFY(Finestre().chiama(w, proc::Nuovo));
    QVERIFY(supporto::Assestato(w));
    QVERIFY2(albero->width() >= albero->sizeHint().width(), qPrintable(misure));
}

void TestDisposizioni::prodottoSalvato_data()
{
    supporto::InOgniLingua();
}

// A cook's first product, saved from the card of an empty archive under the
// type with the longest name: the tree shows the type, the subtype and the
// product it now holds whole, and the card keeps its controls whole.
void TestDisposizioni::prodottoSalvato()
{
    QFETCH(QString, lingua);
    Cornice c;
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* scheda = w->findChild<QWidget*>(QStringLiteral("destra"));
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    auto* costo = w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    auto* tipo = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboTipo"));
    auto* sotto = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboStipo"));
    QVERIFY(albero && scheda && descrizione && costo && applica && tipo && sotto);
    QCOMPARE(albero->topLevelItemCount(), 1);   // the root alone

    const widgets::TreeNode radice = albero->Node(QStringLiteral("Radice"));
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(radice.item()).center());
    QVERIFY(supporto::FinitoDaSe(w));
    descrizione->setFocus();
    QTest::keyClicks(descrizione, QStringLiteral("Cioccolato fondente al 70% in gocce"));
    int lungo = 0;
    for (int i = 1; i < tipo->ListCount(); ++i)
        if (tipo->fontMetrics().horizontalAdvance(tipo->itemText(i)) > tipo->fontMetrics().horizontalAdvance(tipo->itemText(lungo)))
            lungo = i;
    tipo->setListIndex(lungo);
    QVERIFY(sotto->ListCount() > 0);
    sotto->setListIndex(0);
    for (const char* u : {"cboUmAcq", "cboUM"}) {
        auto* unita = w->findChild<widgets::CodedCombo*>(QLatin1String(u));
        QVERIFY(unita);
        unita->setListIndex(CercaCodiceLista(unita, QStringLiteral("010")));
    }
    costo->setFocus();
    QTest::keyClicks(costo, QStringLiteral("12,50"));
    QTest::keyClick(costo, Qt::Key_Tab);
    QVERIFY(applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QVERIFY(supporto::Assestato(w));
    QVERIFY(!applica->isEnabled());
    QCOMPARE(albero->topLevelItem(0)->childCount(), 1);   // its type under the root

    for (QTreeWidgetItemIterator it(albero); *it; ++it)
        (*it)->setExpanded(true);
    QVERIFY(supporto::Assestato(w));
    QVERIFY2(Voci(albero) <= albero->viewport()->width(),
             qPrintable(QStringLiteral("entries of %1 px in %2").arg(Voci(albero)).arg(albero->viewport()->width())));
    QVERIFY(scheda->width() >= scheda->minimumSizeHint().width());
    QVERIFY(c.area().contains(sw->geometry()));
    const QStringList difetti = Tagli(w, {QStringLiteral("TreeView1")});
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioni::primaDimensione_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("apri");      // which fixture record it opens, if any
    const struct {
        const char* voce;
        const char* finestra;
        const char* apri;
    } finestre[] = {
        {"Menu_06_01", "Prodotti", ""},    {"Menu_06_02", "Ricette", "ricetta"}, {"Menu_06_03", "Menu", "menu"},
        {"Menu_02_01", "Preventivi", ""},  {"Menu_09_01", "Fornitori", ""},      {"Menu_09_02", "Carico", "carico"},
        {"Menu_02_03", "AnalisiCosti", ""}, {"Menu_01_14", "SchedaGara", ""},
    };
    for (const auto& f : finestre)
        for (const char* lingua : supporto::kLingue)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.finestra), QLatin1String(lingua))))
                << f.voce << f.finestra << lingua << f.apri;
}

void TestDisposizioni::primaDimensione()
{
    QFETCH(QString, voce);
    QFETCH(QString, finestra);
    QFETCH(QString, lingua);
    QFETCH(QString, apri);
    Cornice c;
    const Cornice::Archivio dati = c.archivio();
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QCOMPARE(w->objectName(), finestra);
    QVERIFY(!sw->isMaximized());
    QVERIFY2(c.area().contains(sw->geometry()), qPrintable(finestra + QStringLiteral(" outside the frame")));
    const QSet<QString> alberi{QStringLiteral("TreeView1")};
    // the window as it opens, then with a record of the archive on its card
    QStringList difetti = TagliPagine(w, alberi);
    const qint64 id = apri == QLatin1String("ricetta") ? dati.ricetta
                      : apri == QLatin1String("menu")  ? dati.menu
                      : apri == QLatin1String("carico") ? dati.carico
                                                         : 0;
    if (id > 0) {
        QVERIFY(Finestre().chiama(w, proc::Apri, {QString::number(id)}));
        QVERIFY(supporto::Assestato(w));
        for (const QString& d : TagliPagine(w, alberi))
            difetti << QStringLiteral("with a record: ") + d;
    }
    // the trees' branches open, as a cook opens a course or a type
    for (widgets::KeyedTree* t : w->findChildren<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            t->expandItem(t->topLevelItem(i));
        QVERIFY(supporto::Assestato(w));
        if (t->isVisibleTo(w) && Voci(t) > t->viewport()->width())
            difetti << QStringLiteral("tree opened: entries of %1 px in %2").arg(Voci(t)).arg(t->viewport()->width());
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(finestra + QStringLiteral(":\n") + difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioni::finestreMagazzino_data()
{
    supporto::InOgniLingua();
}

// The warehouse's windows with the archive's records on their cards, as a
// cook reads them: a receipt's barcode, product and supplier whole, a
// supplier's code in its locked box, a quote's lines six rows high.
void TestDisposizioni::finestreMagazzino()
{
    QFETCH(QString, lingua);
    Cornice c;
    const Cornice::Archivio dati = c.archivio();
    const LinguaDiProva inLingua(lingua);

    // The receipt: every character of the barcode and of the product's
    // name, and the supplier's name from its first letter.
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    QVERIFY(Finestre().chiama(sw->widget(), proc::Apri, {QString::number(dati.carico)}));
    QVERIFY(supporto::Assestato(sw->widget()));
    auto* righe = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    auto* fornitore = sw->widget()->findChild<QComboBox*>(QStringLiteral("cboFornitore"));
    QVERIFY(righe && fornitore && fornitore->lineEdit());
    QCOMPARE(righe->topLevelItemCount(), 1);
    for (int col : {0, 1}) {
        const QString t = righe->topLevelItem(0)->text(col);
        QVERIFY2(Serve(righe, t) <= righe->columnWidth(col),
                 qPrintable(QStringLiteral("\"%1\": %2 px in a column of %3").arg(t).arg(Serve(righe, t)).arg(righe->columnWidth(col))));
    }
    QCOMPARE(righe->topLevelItem(0)->text(1), QStringLiteral("8000000123456"));
    QCOMPARE(fornitore->currentText().trimmed(), QStringLiteral("Ortofrutta Rossi e figli s.r.l."));
    QCOMPARE(fornitore->lineEdit()->cursorPosition(), 0);

    // The supplier whose code is 10: its node opened by a click, the code
    // in sight in its locked box.
    sw = c.comando(QStringLiteral("Menu_09_01"));
    QVERIFY(sw);
    auto* albero = sw->widget()->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* codice = sw->widget()->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(albero && codice);
    for (int i = 0; i < albero->topLevelItemCount(); ++i)
        albero->expandItem(albero->topLevelItem(i));
    const widgets::TreeNode nodo = albero->FindNode(QStringLiteral("K10"));
    QVERIFY(nodo);
    albero->scrollToItem(nodo.item());
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(nodo.item()).center());
    QVERIFY(supporto::FinitoDaSe(sw->widget()));
    QCOMPARE(codice->text(), QStringLiteral("10"));
    QVERIFY(!codice->isEnabled());
    const QPalette p = codice->palette();
    QVERIFY2(Contrasto(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)) >= kContrastoMinimo,
             qPrintable(p.color(QPalette::Disabled, QPalette::Text).name() + QLatin1Char(' ') + p.color(QPalette::Disabled, QPalette::Base).name()));
    QVERIFY2(codice->contentsRect().height() >= codice->fontMetrics().height(),
             qPrintable(QStringLiteral("%1 px for a font of %2").arg(codice->contentsRect().height()).arg(codice->fontMetrics().height())));

    // A quote's menu lines: six rows in sight at the frame's first size.
    sw = c.comando(QStringLiteral("Menu_02_01"));
    QVERIFY(sw);
    auto* linee = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(linee);
    const int riga = linee->fontMetrics().height() + 4;
    QVERIFY2(linee->viewport()->height() >= 6 * riga,
             qPrintable(QStringLiteral("%1 px for rows of %2").arg(linee->viewport()->height()).arg(riga)));
}

// The product card's cost caption names the purchase unit; its column keeps
// one width for every unit, from the window's opening on, so the fields
// stay where they are from one product to the next.
void TestDisposizioni::costoProdotto()
{
    Cornice c;
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* unita = w->findChild<widgets::CodedCombo*>(QStringLiteral("cboUmAcq"));
    auto* costo = w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    auto* didascalia = w->findChild<QLabel*>(QStringLiteral("pnl1_1"));
    QVERIFY(unita && costo && didascalia);
    QVERIFY(unita->ListCount() > 2);
    // where it stands as the window opens, before any unit is chosen
    QSet<int> posizioni{costo->mapTo(w, QPoint(0, 0)).x()};
    QStringList viste{didascalia->text()};
    QVERIFY(Finestre().chiama(w, proc::Nuovo));
    QVERIFY(supporto::Assestato(w));
    for (int i = 0; i < unita->ListCount(); ++i) {
        unita->setListIndex(i);
        QVERIFY(supporto::Assestato(w));
        posizioni.insert(costo->mapTo(w, QPoint(0, 0)).x());
        viste << didascalia->text();
        QVERIFY2(Avanza(didascalia->fontMetrics(), didascalia->text()) <= didascalia->contentsRect().width(),
                 qPrintable(didascalia->text()));
    }
    QVERIFY2(viste.join(QString()).contains(QStringLiteral("Costo al Chilogrammo")),
             qPrintable(viste.join(QStringLiteral(" | "))));
    QVERIFY2(posizioni.size() == 1, qPrintable(viste.join(QStringLiteral(" | "))));
}

// The manual's worked example as the sample kitchen holds it, the recipe
// the manual's picture shows: opened in the recipe window it shows the
// figures the manual works out by hand, so the picture and the text beside
// it tell the same.
void TestDisposizioni::esempioManuale()
{
    Cornice c;
    c.archivio();
    const supporto::EsempioManuale esempio = supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QVERIFY(Finestre().chiama(w, proc::Apri, {QString::number(esempio.frolla)}));
    QVERIFY(supporto::Assestato(w));
    QStringList mostrati;
    for (QLabel* l : w->findChildren<QLabel*>())
        mostrati << l->text().trimmed();
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        mostrati << e->text().trimmed();
    // gross weight, cost a kg, banquet and à la carte portion costs and
    // selling prices, price a kg at 200 % markup, the à la carte margin
    for (const char* cifra : {"1.180", "3,51", "0,28", "0,41", "0,93", "1,37", "10,53", "0,96"})
        QVERIFY2(mostrati.contains(QLatin1String(cifra)), qPrintable(QLatin1String(cifra) + QStringLiteral(" not in ") + mostrati.join(QLatin1Char('|'))));
}

void TestDisposizioni::giro_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<bool>("nomiLunghi");
    for (const auto& f : supporto::kFinestreDiLavoro) {
        for (const char* lingua : supporto::kLingue)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.finestra), QLatin1String(lingua))))
                << f.voce << lingua << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 long names").arg(QLatin1String(f.finestra))))
            << f.voce << "Italiano" << true;
    }
}

// Every working window walked as a cook walks it, in one language and then
// after a live switch to the other and back: nothing cut, nothing off its
// list, no card scrolling sideways, every text readable on its ground.
void TestDisposizioni::giro()
{
    QFETCH(QString, voce);
    QFETCH(QString, lingua);
    QFETCH(bool, nomiLunghi);
    // the program started as a cook starts it, in the language its settings
    // name
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const ItalianoAlTermine italiano;
    const Cornice::Archivio dati = c.archivio();
    const QString nome = nomiLunghi ? c.archivioLungo() : QString();
    // a contact whose e-mail is as long as kitchens' addresses go
    c.inserisci(QStringLiteral("INSERT INTO Rubrica (RagioneSociale, Cognome, Nome, [E-Mail]) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Ittica Adriatica"), QStringLiteral("Ferri"), QStringLiteral("Luca"),
                 QStringLiteral("ordini.ristorazione@itticaadriaticagrossisti.com")});
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    QVERIFY(c.area().contains(sw->geometry()));
    QStringList difetti = Giro(w, nomiLunghi, nome, RecordSenzaAlbero(c, w->objectName(), dati, nomiLunghi));
    if (!nomiLunghi) {
        const QString altra = lingua == QLatin1String("English") ? QStringLiteral("Italiano") : QStringLiteral("English");
        CambiaLingua(altra);
        QVERIFY(supporto::Assestato(w));
        for (const QString& d : Giro(w, false, QString()))
            difetti << altra + QStringLiteral(" after the switch, ") + d;
        CambiaLingua(lingua);
        QVERIFY(supporto::Assestato(w));
        for (const QString& d : Giro(w, false, QString()))
            difetti << lingua + QStringLiteral(" again, ") + d;
    }
    difetti.removeDuplicates();
    for (const AttesoGuasto& g : kGuastiAttesi)
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String(g.riga))
            QEXPECT_FAIL("", g.nota, Continue);
    QVERIFY2(difetti.isEmpty(), qPrintable(w->objectName() + QStringLiteral(":\n") + difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioni::finestraMenu_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("menu");   // "banquet", "long names" or "à la carte"
    for (const char* lingua : supporto::kLingue)
        for (const char* menu : {"banquet", "long names", "a la carte"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(lingua), QLatin1String(menu))))
                << lingua << menu;
}

// The menu window as a cook works in it: a menu opened through the tree,
// saved with Applica, the language switched and back. The tree keeps the
// width it opened with throughout, the same in both languages (with a name
// longer than the window too: it leaves the card what the language whose
// captions ask most needs); every page of the card shows its
// captions whole (a caption that wraps in a row as high as its lines, all
// of them inside its panel), its tabs in one row without arrows, the
// composition's groups and lines whole.
void TestDisposizioni::finestraMenu()
{
    QFETCH(QString, lingua);
    QFETCH(QString, menu);
    const bool nomiLunghi = menu == QLatin1String("long names");
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const ItalianoAlTermine italiano;
    c.archivio();
    const supporto::EsempioManuale esempio = supporto::CucinaManuale();   // a banquet menu with its groups and a line
    QString nome = QStringLiteral("Pranzo di nozze Bianchi");
    if (nomiLunghi) {
        nome = c.archivioLungo();
    } else if (menu == QLatin1String("a la carte")) {
        nome = QStringLiteral("Carta di primavera");
        const qint64 carta = c.inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, "
                                                        "GrammaturaUsata, AliquotaIVA) VALUES (?, '010', 1, '1', 10)"),
                                         {nome});
        c.inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                                   "VALUES (?, 'G010', 'Dessert', 1)"),
                    {carta});
        c.inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                                   "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                                   "VALUES (?, 'G010', ?, 'Pasta frolla', 'R', 1, '1', 1)"),
                    {carta, esempio.frolla});
    }
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_03"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* composizione = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QVERIFY(albero && composizione && schede);
    const int largo = albero->width();
    const QSet<QString> alberi = nomiLunghi ? QSet<QString>{} : QSet<QString>{QStringLiteral("TreeView1")};
    QStringList difetti;
    // the tree as wide in the other language's row as the window opened it
    static QHash<QString, QPair<QString, int>> apertura;
    if (const auto altra = apertura.constFind(menu); altra != apertura.cend() && altra->first != lingua
        && altra->second != largo)
        difetti << QStringLiteral("the tree opened %1 px wide, %2 in %3").arg(largo).arg(altra->second).arg(altra->first);
    apertura.insert(menu, {lingua, largo});
    // With names longer than the window, the tree leaves the card what the
    // language asking most needs, so the other language may show room to
    // spare: the least spare over both languages is checked.
    int avanzoMinimo = std::numeric_limits<int>::max();
    // `stessoAlbero`: the tree as wide as the window opened it; `righe`:
    // the least entries the composition shows (its groups and lines)
    auto stato = [&](const QString& dove, bool stessoAlbero, int righe) {
        QStringList d;
        if (stessoAlbero && albero->width() != largo)
            d << QStringLiteral("the tree %1 px wide, %2 as the window opened").arg(albero->width()).arg(largo);
        d << TagliPagine(w, alberi);
        if (nomiLunghi)
            avanzoMinimo = qMin(avanzoMinimo, Avanzo(w, albero));
        else
            d << AlberiStretti(w);
        const int prima = schede->currentIndex();
        for (int i = 0; i < schede->count(); ++i) {
            schede->setCurrentIndex(i);
            supporto::Assestato(w);
            for (const QString& x : RigheFuoriVista(w))
                d << QStringLiteral("page %1: ").arg(i) + x;
        }
        // the composition on its page, every group open: each line whole
        // in the list's width
        schede->setCurrentIndex(0);
        supporto::Assestato(w);
        composizione->expandAll();
        supporto::Assestato(w);
        int viste = 0;
        for (QTreeWidgetItemIterator it(composizione); *it; ++it, ++viste) {
            const QRect r = composizione->visualItemRect(*it);
            const QString t = (*it)->text(0);
            const int serve = composizione->fontMetrics().horizontalAdvance(t) + 8
                              + ((*it)->icon(0).isNull() ? 0 : composizione->iconSize().width() + 4);
            if (r.left() + serve > composizione->viewport()->width())
                d << QStringLiteral("composition \"%1\": %2 px from %3 in %4")
                         .arg(t).arg(serve).arg(r.left()).arg(composizione->viewport()->width());
        }
        if (viste < righe)
            d << QStringLiteral("composition of %1 entries").arg(viste);
        schede->setCurrentIndex(prima);
        supporto::Assestato(w);
        for (QString& x : d)
            x.prepend(dove + QStringLiteral(": "));
        difetti << d;
    };
    // the manual's menu: fifteen groups and its shortcrust line; the card's
    // own: a group and its line
    const int righe = nomiLunghi ? 0 : menu == QLatin1String("banquet") ? 16 : 2;
    stato(QStringLiteral("opened"), true, 0);
    supporto::ApriDalAlbero(w, nome);
    QVariant scelto;
    QVERIFY(Finestre().chiama(w, proc::MenuSelezionato, {}, &scelto));
    QVERIFY2(scelto.toStringList().value(0) != QLatin1String("-1"), "no menu opened");
    stato(QStringLiteral("the menu opened through the tree"), true, righe);
    QVERIFY(Finestre().chiama(w, proc::Applica));
    QVERIFY(supporto::Assestato(w));
    stato(QStringLiteral("after Applica"), true, righe);
    const QString altra = lingua == QLatin1String("English") ? QStringLiteral("Italiano") : QStringLiteral("English");
    CambiaLingua(altra);
    QVERIFY(supporto::Assestato(w));
    stato(altra, true, righe);
    CambiaLingua(lingua);
    QVERIFY(supporto::Assestato(w));
    stato(lingua + QStringLiteral(" again"), true, righe);
    if (nomiLunghi && avanzoMinimo > 10)
        difetti << QStringLiteral("the tree leaves %1 px to spare in both languages").arg(avanzoMinimo);
    difetti.removeDuplicates();
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioni::pulsantiDisabilitati_data()
{
    supporto::InOgniLingua();
}

void TestDisposizioni::pulsantiDisabilitati()
{
    QFETCH(QString, lingua);
    Cornice c;
    c.ricetta({QStringLiteral("Burro")});
    const LinguaDiProva inLingua(lingua);
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QPushButton* pulsanti[] = {w->findChild<QPushButton*>(QStringLiteral("cmdApplica")),
                               w->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))};
    QVERIFY(descrizione && pulsanti[0] && pulsanti[1]);

    // No record yet: both off, their captions readable on what they are
    // drawn on.
    QImage spenti[2];
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = pulsanti[i];
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        spenti[i] = supporto::Disegnato(b);
        const supporto::TestoDisegnato t = supporto::LeggiDisegno(b, b->rect().adjusted(2, 2, -2, -2));
        QVERIFY2(t.contrasto >= kContrastoMinimo,
                 qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                .arg(b->objectName(), t.testo.name(), t.sfondo.name())
                                .arg(t.contrasto, 0, 'f', 2)));
    }

    // The record opened through the tree and its name edited: both on, and
    // each looks plainly unlike itself off.
    supporto::ApriDalAlbero(w, QStringLiteral("Frolla"));
    descrizione->setFocus();
    QTest::keyClick(descrizione, Qt::Key_End);
    QTest::keyClicks(descrizione, QStringLiteral(" fine"));
    QVERIFY(supporto::Assestato(w));
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = pulsanti[i];
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!b->underMouse());
        const QString simili = supporto::TroppoSimili(supporto::Disegnato(b), spenti[i]);
        QVERIFY2(simili.isEmpty(), qPrintable(b->objectName() + QStringLiteral(": ") + simili));
    }
}

void TestDisposizioni::nomiInteri_data()
{
    supporto::InOgniLingua();
}

// Names as long as kitchens write them, in the windows a cook works in at
// the frame's first size, started as the cook starts the program: a firm's
// name in the stock document's supplier box and its list, a product's name
// in the shopping list and a supplier's in the product's movements, each
// whole while figures beside it hold blank, with trees of long names beside
// them.
void TestDisposizioni::nomiInteri()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const ItalianoAlTermine italiano;
    c.archivio();
    // names as long as the archive's columns beside them: the trees wide
    c.archivioLungo();
    const QString ditta = QStringLiteral("Pasticceria Forniture Emiliane s.r.l.");
    const QString nome = QStringLiteral("Filetto di manzo piemontese di fassona frollato trenta giorni");
    c.inserisci(QStringLiteral("INSERT INTO Fornitori (Codice, Descrizione, PIvaCodFiscale) VALUES (12, ?, ?)"),
                {ditta, QStringLiteral("01234567892")});
    const qint64 prodotto = c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, "
                                                       "Id_UnitaMisura, Id_UnitaMisuraAcq, QtaContenuta, Prezzo) "
                                                       "VALUES (?, '010', '010', '010', '010', 1, 38.5)"),
                                        {nome});
    c.inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza) VALUES (?, 10)"), {prodotto});
    const qint64 carico = c.inserisci(QStringLiteral("INSERT INTO Carico (NrDocumento, DataCarico, Anno, Importo, "
                                                     "CodFornitore, Cs) VALUES ('981', '2026-03-10', '2026', 385, 12, 'C')"),
                                      {});
    c.inserisci(QStringLiteral("INSERT INTO Movimenti (M_Id_Prodotto, M_Id_Carico, M_CodFornitore, M_DataAcquisto, "
                               "M_Quantita, M_DataScadenza, M_CostoUnitario, M_CostoTotale, M_CarScar) "
                               "VALUES (?, ?, 12, '2026-03-10', 10, '2026-03-24', 38.5, 385, 'C')"),
                {prodotto, carico});
    // a banquet menu whose one dish is made of that product
    const qint64 ricetta = c.inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 10)"),
                                       {QStringLiteral("Tagliata di manzo")});
    c.inserisci(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
                               "VALUES (?, ?, 1.8, 1)"),
                {ricetta, prodotto});
    const QString pranzo = QStringLiteral("Pranzo aziendale Emiliane");
    const qint64 menu = c.inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, "
                                                   "GrammaturaUsata) VALUES (?, '020', 80, '0')"),
                                    {pranzo});
    c.inserisci(QStringLiteral("INSERT INTO Menu_Gruppi (Id_Menu, Id_Gruppo, Titolo, Posizione) "
                               "VALUES (?, 'G010', 'Secondi', 1)"),
                {menu});
    c.inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                               "Porzioni_Coperti, GrammaturaUsata, Posizione) "
                               "VALUES (?, 'G010', ?, 'Tagliata di manzo', 'R', 1, '1', 1)"),
                {menu, ricetta});
    QStringList d;

    // The shopping list of the menu: the product's name takes the room the
    // figures leave.
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw);
    supporto::ApriDalAlbero(sw->widget(), pranzo);
    auto* spesa = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(spesa);
    QVERIFY(QTest::qWaitFor([&] { return spesa->topLevelItemCount() > 0; }, supporto::Attesa()));
    QVERIFY(supporto::Assestato(sw->widget()));
    QVERIFY2(spesa->topLevelItem(0)->text(1).contains(QStringLiteral("Filetto")),
             qPrintable(spesa->topLevelItem(0)->text(1)));
    Foto(c.m.get(), QStringLiteral("spesa-") + lingua);
    d << BiancoAccanto(spesa, 1, QStringLiteral("shopping list"));

    // The product's movements: the supplier takes what the figures and the
    // dates leave.
    sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    supporto::ApriDalAlbero(sw->widget(), nome.left(30));
    auto* movimenti = sw->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(movimenti);
    MostraPagina(movimenti);
    QVERIFY(QTest::qWaitFor([&] { return movimenti->topLevelItemCount() > 0; }, supporto::Attesa()));
    QVERIFY(supporto::Assestato(c.m.get()));
    QCOMPARE(movimenti->topLevelItem(0)->text(0).trimmed(), ditta);
    Foto(c.m.get(), QStringLiteral("movimenti-") + lingua);
    d << BiancoAccanto(movimenti, 0, QStringLiteral("product movements"));
    // beside a tree of long names, the firm's name whole
    if (const int serve = static_cast<const QAbstractItemView*>(movimenti)->sizeHintForColumn(0);
        serve > movimenti->columnWidth(0))
        d << QStringLiteral("product movements: the supplier %1 px in a column of %2 at the frame's first size")
                 .arg(serve).arg(movimenti->columnWidth(0));

    // The stock document of that supplier: its name whole in the box and
    // in the box's list, the payment's and the document's kinds beside it
    // whole too.
    sw = c.comando(QStringLiteral("Menu_09_02"));
    QVERIFY(sw);
    QVERIFY(Finestre().chiama(sw->widget(), proc::Apri, {QString::number(carico)}));
    QVERIFY(supporto::Assestato(sw->widget()));
    auto* fornitore = sw->widget()->findChild<QComboBox*>(QStringLiteral("cboFornitore"));
    QVERIFY(fornitore);
    QCOMPARE(fornitore->currentText().trimmed(), ditta);
    Foto(c.m.get(), QStringLiteral("carico-") + lingua);
    d << CasellaIntera(fornitore, QStringLiteral("stock document, supplier"));
    // (a stored document's supplier and kind are locked: a new one's lists)
    QVERIFY(Finestre().chiama(sw->widget(), proc::Nuovo));
    QVERIFY(supporto::Assestato(sw->widget()));
    for (const char* casella : {"cboFornitore", "cboPagamento", "cboDocumento"}) {
        auto* b = sw->widget()->findChild<QComboBox*>(QLatin1String(casella));
        QVERIFY(b);
        d << TendinaIntera(b, QStringLiteral("stock document, %1's list").arg(QLatin1String(casella)));
    }
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

void TestDisposizioni::wizardMenuLungo_data()
{
    supporto::InOgniLingua();
}

// The menu wizard opened from the program with a recipe of the longest name
// among the desserts: the dialog grows until no list of it scrolls
// sideways, as far as the screen allows, and stays on the screen.
void TestDisposizioni::wizardMenuLungo()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    c.archivio();
    c.archivioLungo();
    QStringList d;
    bool visto = false;
    QTimer attesa;
    attesa.setInterval(20);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!w || w->objectName() != QLatin1String("frmWizardMenu") || !w->isVisible())
            return;
        attesa.stop();
        visto = true;
        const QRect schermo = w->screen()->availableGeometry();
        for (QFrame* f : w->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^frame_\\d+$"))))
            if (qEnvironmentVariableIsSet("MESTOLIX_FOTO") && f->findChild<QListWidget*>(QStringLiteral("lstDessert_0"))) {
                const QSignalBlocker fermo(f);
                for (QFrame* altra : w->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^frame_\\d+$"))))
                    altra->setVisible(altra == f);
                QVERIFY(supporto::Assestato(w));
                Foto(w, QStringLiteral("wizardmenu-") + lingua);
            }
        if (!schermo.contains(w->frameGeometry()))
            d << QStringLiteral("the dialog at %1,%2 %3x%4 off a screen of %5x%6")
                     .arg(w->frameGeometry().x()).arg(w->frameGeometry().y()).arg(w->frameGeometry().width())
                     .arg(w->frameGeometry().height()).arg(schermo.width()).arg(schermo.height());
        const bool pieno = w->frameGeometry().width() >= schermo.width() - 60;
        int lunghi = 0;
        for (QListWidget* l : w->findChildren<QListWidget*>()) {
            const int voci = static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(0);
            lunghi += voci > 400 ? 1 : 0;
            // (a page not shown yet has not sized its list's viewport: the
            // list's own width, less its frame and scroll bar)
            const int spazio = l->width() - 2 * l->frameWidth() - l->verticalScrollBar()->sizeHint().width();
            if (voci > spazio && !pieno)
                d << QStringLiteral("list %1: entries of %2 px in %3, the dialog %4 px on a screen of %5")
                         .arg(l->objectName()).arg(voci).arg(spazio).arg(w->width()).arg(schermo.width());
        }
        if (lunghi == 0)
            d << QStringLiteral("no list holds the long recipe");
        w->done(QDialog::Rejected);
    });
    attesa.start();
    c.m->ApriDialogo(QStringLiteral("frmWizardMenu"));
    QTRY_VERIFY_WITH_TIMEOUT(visto, supporto::Attesa());
    c.amb.boxes.clear();
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

void TestDisposizioni::cifreIntereProdotto_data()
{
    InOgniLinguaConNomiLunghi();
}

// The product card at the frame's first size, started as the cook starts
// the program, with a product of the supplied type of the longest name in
// its tree, and again beside a tree of names longer than the window: every
// number box shows whole the widest figure its column's rule admits (the
// largest, and the smallest where it takes a sign, grouped with three
// decimals), on every page of the card, while no caption is cut and the
// tree shows that type whole. The tree once widened for that type and left
// the boxes some 70 px, so that a selling price of 10.400,000 read
// ".400,000"; boxes held to their figures then took the tree's room.
void TestDisposizioni::cifreIntereProdotto()
{
    QFETCH(QString, lingua);
    QFETCH(bool, nomiLunghi);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const ItalianoAlTermine italiano;
    c.archivio();
    if (nomiLunghi)
        c.archivioLungo();
    const QString tipo =
        supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Descrizione FROM T_TipoProdotto WHERE Id_Tipo = '180'")).toString();
    QCOMPARE(tipo.trimmed(), QStringLiteral("Zucchero, cioccolato e basi per pasticceria"));
    const QString nome = QStringLiteral("Cioccolato fondente");
    c.inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                               "QtaContenuta, Prezzo, Iva, Ricarico, PrezzoV) "
                               "VALUES (?, '180', '010', '010', 1, 8000, 10, 18.18, 10400)"),
                {nome});
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, nome);
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero);
    for (QTreeWidgetItemIterator it(albero); *it; ++it)
        (*it)->setExpanded(true);
    QVERIFY(supporto::Assestato(c.m.get()));
    auto* vendita = w->findChild<QLineEdit*>(QStringLiteral("txt1_20"));
    QVERIFY(vendita);
    QCOMPARE(vendita->text(), QStringLiteral("10.400,000"));
    const QString foto = QStringLiteral("cifre-prodotto-%1%2-").arg(lingua, nomiLunghi ? QStringLiteral("-lunghi") : QString());

    // the tree beside the card shows that type whole, and nothing on any
    // page of the card is cut (a caption that wraps shows all its lines)
    // (names longer than half the window are the tree's to cut: the card
    // keeps what it needs)
    const QSet<QString> alberi = nomiLunghi ? QSet<QString>{} : QSet<QString>{QStringLiteral("TreeView1")};
    QStringList d = TagliPagine(w, alberi);
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QVERIFY(schede);
    for (int p = 0; p < schede->count(); ++p) {
        schede->setCurrentIndex(p);
        QVERIFY(supporto::Assestato(w));
        Foto(c.m.get(), foto + QString::number(p));
        d << RigheFuoriVista(w);
    }

    // every box of a figure, and the reference weight's
    struct Casella {
        QString nome;
        QString colonna;
        RegolaNumero regola;
    };
    std::vector<Casella> caselle;
    for (int i = 0; i < products::kNumeroCaselle; ++i)
        if (const std::optional<RegolaNumero> regola = products::RegolaCasella(i))
            caselle.push_back({QStringLiteral("txt1_%1").arg(i), products::ColonnaCasella(i), *regola});
    caselle.push_back({QStringLiteral("txtRif"), QStringLiteral("PesoRiferimento"),
                       *figure::FiguraColonna(u"Prodotti", u"PesoRiferimento")->regola});
    for (const Casella& k : caselle) {
        auto* b = w->findChild<QLineEdit*>(k.nome);
        QVERIFY2(b, qPrintable(k.nome));
        MostraPagina(b);
        QStringList cifre{vb::Format(k.regola.massimo, QStringLiteral("###,##0.000"))};
        if (k.regola.minimo < 0)
            cifre << vb::Format(k.regola.minimo, QStringLiteral("###,##0.000"));
        // the text's room: the box's contents less its text margins and the
        // two pixels a side a line box keeps around its text
        const QMargins m = b->textMargins();
        const int spazio = b->contentsRect().width() - m.left() - m.right() - 4
                           - 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        // (and the pixel of the cursor after the figure, or the box scrolls)
        for (const QString& cifra : cifre)
            if (const int serve = b->fontMetrics().horizontalAdvance(cifra) + 1; serve > spazio)
                d << QStringLiteral("%1 (%2): \"%3\" %4 px in %5").arg(k.nome, k.colonna, cifra)
                         .arg(serve).arg(spazio);
    }
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDisposizioni)
#include "tst_disposizioni.moc"
