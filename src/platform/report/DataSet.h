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
        if (m_index.size() != columns.size())
            rebuild();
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
        for (int i = 0; i < columns.size(); ++i)
            m_index.insert(columns[i].toLower(), i);
    }
    mutable QHash<QString, int> m_index;
};

} // namespace report
