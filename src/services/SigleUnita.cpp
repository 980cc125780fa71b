/*
 * Measures unit symbols with the list's own style and widens the column to the largest.
 * ColonnaSigle runs the chain: with the archive open, SigleUnita gathers the symbols and
 * ColonnaPerTesti sizes the column. A failed read is not reported, and the symbols gathered before
 * it are still measured.
 */
#include "services/SigleUnita.h"

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <exception>

QStringList SigleUnita(dao::Database& db)
{
    QStringList sigle;
    try {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Sigla1, Sigla2 FROM T_UnitaMisura"),
                                             dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < 2; ++i) {
                const QString s = rs.Fields(i).Value().toString();
                if (!s.isEmpty() && !sigle.contains(s))
                    sigle << s;
            }
        rs.Close();
    } catch (const std::exception&) {
        // no table to read: the column keeps its width
    }
    return sigle;
}

void ColonnaPerTesti(QTreeView* lista, int colonna, const QStringList& testi)
{
    // A hidden column reports width 0, so any text would look too wide and replace the width kept
    // for showing it again.
    if (!lista || colonna < 0 || colonna >= lista->header()->count() || lista->isColumnHidden(colonna))
        return;
    // A cell as the list's style draws it: its text and the margins beside it.
    QStyleOptionViewItem opzione;
    opzione.initFrom(lista->viewport());
    opzione.font = lista->font();
    opzione.fontMetrics = QFontMetrics(lista->font());
    // Without HasDisplay the style leaves the text out of the size.
    opzione.features = QStyleOptionViewItem::HasDisplay;
    opzione.textElideMode = lista->textElideMode();
    int largo = 0;
    for (const QString& t : testi) {
        opzione.text = t;
        largo = qMax(largo, lista->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opzione, QSize(), lista).width());
    }
    // With a widest text of 46 pixels, a column of 40 grows to 46 and one of 60 stays.
    if (largo > lista->columnWidth(colonna))
        lista->setColumnWidth(colonna, largo);
}

void ColonnaSigle(QTreeView* lista, int colonna)
{
    if (!G().DB.isOpen())
        return;
    ColonnaPerTesti(lista, colonna, SigleUnita(G().DB));
}
