#pragma once
// What the warehouse windows draw, measured: the captions of a window's
// data file in the archive, a live change of language as the settings make
// it, and what a user would see cut (a list column past its list, a heading
// or a figure wider than its column, a caption or a box's text wider than
// its control).

#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "services/Lingua.h"
#include "services/Multilingua.h"
#include "support/Attese.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace disegno {

// The captions of data/lingue/<finestra>.tsv into the open archive.
inline void CaricaLingue(const QString& finestra)
{
    QFile f(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/lingue/") + finestra + QStringLiteral(".tsv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& r : righe) {
        if (r.startsWith(QLatin1Char('#')) || r.trimmed().isEmpty())
            continue;
        const QStringList c = r.split(QLatin1Char('\t'));
        G().DB.Execute(QStringLiteral("INSERT INTO Lingue (Chiave, Finestra, Italiano, English) VALUES (?, ?, ?, ?)"),
                       {c.value(0), finestra, c.value(1), c.value(2)});
    }
}

// The language changed as the settings window changes it: the texts of the
// new language, every window told, then each translated anew.
inline void CambiaLingua(QWidget* finestra, const char* lingua)
{
    G().Impostazioni.Lingua = QLatin1String(lingua);
    ImpostaLingua(G().DB);
    ClsMultilingua().CambiaLingua(finestra);
    // the captions the window writes after the switch written
    supporto::Assestato(finestra);
}

// Italian again when a test ends, whatever language it switched to.
struct RitornoItaliano {
    ~RitornoItaliano()
    {
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        ImpostaLingua(G().DB);
    }
};

// Product 9: a name as long as a cook writes one, a thirteen-digit barcode,
// 12,5 kg in stock at 1,25 a kg.
inline QString NomeLungo()
{
    return QStringLiteral("Farina di grano tenero tipo 00 macinata a pietra nel mulino di famiglia");
}
inline void ProdottoLungo()
{
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq, Prezzo) VALUES (9, ?, '010', 1.25)"),
                   {NomeLungo()});
    G().DB.Execute(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_CodiceBarre) VALUES (9, 12.5, '8000012345678')"),
                   QVariantList{});
}

// The room a line box gives its text.
inline int SpazioTesto(const QLineEdit* b)
{
    QStyleOptionFrame o;
    o.initFrom(b);
    o.rect = b->rect();
    o.lineWidth = b->hasFrame() ? b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b) : 0;
    const QMargins m = b->textMargins();
    return b->style()->subElementRect(QStyle::SE_LineEditContents, &o, b).width() - m.left() - m.right() - 4;
}

// What a user would see cut in the window as it is drawn now.
inline QStringList Tagli(QWidget* finestra)
{
    QStringList difetti;
    auto vista = [finestra](const QWidget* c) { return c->isVisibleTo(finestra) && c->width() > 0; };
    for (QLabel* l : finestra->findChildren<QLabel*>()) {
        if (!vista(l) || l->text().trimmed().isEmpty())
            continue;
        int rientro = l->indent();
        if (rientro < 0)
            rientro = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const int largo = l->fontMetrics().horizontalAdvance(QString(l->text()).remove(QLatin1Char('&')));
        const int spazio = l->contentsRect().width() - ((l->alignment() & Qt::AlignHCenter) ? 0 : rientro);
        if (largo > spazio)
            difetti << QStringLiteral("label %1 \"%2\": %3 px in %4").arg(l->objectName(), l->text()).arg(largo).arg(spazio);
    }
    for (QLineEdit* b : finestra->findChildren<QLineEdit*>()) {
        // A combo's name may give way to the room it has, as the list's names.
        if (!vista(b) || b->text().isEmpty() || b->width() < 4 || qobject_cast<QComboBox*>(b->parentWidget()))
            continue;
        const int largo = b->fontMetrics().horizontalAdvance(b->text());
        if (largo > SpazioTesto(b))
            difetti << QStringLiteral("box %1 \"%2\": %3 px in %4").arg(b->objectName(), b->text()).arg(largo).arg(SpazioTesto(b));
    }
    for (widgets::KeyedList* v : finestra->findChildren<widgets::KeyedList*>()) {
        if (!vista(v))
            continue;
        const QHeaderView* h = v->header();
        const int margine = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        const int margineTitolo = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const int fine = h->sectionViewportPosition(c) + h->sectionSize(c);
            if (fine > v->viewport()->width() + 1)
                difetti << QStringLiteral("list %1: column %2 ends at %3 in %4").arg(v->objectName()).arg(c).arg(fine).arg(v->viewport()->width());
            const QString titolo = v->headerItem()->text(c);
            if (h->fontMetrics().horizontalAdvance(titolo) + margineTitolo > h->sectionSize(c))
                difetti << QStringLiteral("list %1: heading \"%2\" in %3 px").arg(v->objectName(), titolo).arg(h->sectionSize(c));
            // The product's name may give way; the figures never.
            if (c == 0)
                continue;
            for (int i = 0; i < v->topLevelItemCount(); ++i) {
                const QString t = v->topLevelItem(i)->text(c);
                if (v->fontMetrics().horizontalAdvance(t) + margine > v->columnWidth(c))
                    difetti << QStringLiteral("list %1: \"%2\" in a column of %3 px").arg(v->objectName(), t).arg(v->columnWidth(c));
            }
        }
    }
    return difetti;
}

} // namespace disegno

namespace disegno {

// What stays cut once the window has laid itself out again (a change of
// caption asks for a new layout, which comes with the next events): the
// findings once the window has settled and they stay.
inline QStringList TagliAssestati(QWidget* finestra)
{
    supporto::Assestato(finestra);
    QStringList d;
    supporto::Quando([&] {
        d = Tagli(finestra);
        return d.isEmpty();
    });
    return d;
}

} // namespace disegno
