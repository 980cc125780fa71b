#pragma once
// The rows a report prints: the columns the template names, as read from the
// database when the print is asked for.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

struct DataSet {
    QStringList columns;                 // "Table.Column", as the template names them
    QList<QVariantList> rows;

    // The position of a "Table.Column" (without regard to case), -1 when absent.
    int column(const QString& qualifiedName) const
    {
        // The maps keep a shared copy of the names they were built from: any
        // change to the names detaches them, and the maps are built again.
        if (columns.constData() != m_built.constData() || columns.size() != m_built.size())
            rebuild();
        // The template names a column as the row set spells it almost
        // always: that lookup needs no lowered copy of the name.
        const auto exact = m_exact.constFind(qualifiedName);
        if (exact != m_exact.constEnd())
            return exact.value();
        return m_index.value(qualifiedName.toLower(), -1);
    }
    QVariant value(int row, int column) const
    {
        if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
            return QVariant();
        return rows[row][column];
    }

private:
    void rebuild() const
    {
        m_index.clear();
        m_exact.clear();
        // Of two names that fold alike the last wins, in both maps.
        for (int i = 0; i < columns.size(); ++i)
            m_index.insert(columns[i].toLower(), i);
        for (int i = 0; i < columns.size(); ++i)
            m_exact.insert(columns[i], m_index.value(columns[i].toLower()));
        m_built = columns;
    }
    mutable QHash<QString, int> m_index;
    mutable QHash<QString, int> m_exact;
    mutable QStringList m_built;
};

} // namespace report
