// Safe literals for statements built as text.

#include "dao.h"

#include <cmath>

namespace dao {

QString sqlTextLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (QChar c : text) {
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}

QString sqlNumberLiteral(double value)
{
    // A NaN or an infinity has no SQL literal; Jet would have refused the
    // value long before. Null keeps the statement valid and visibly empty.
    if (!std::isfinite(value))
        return QStringLiteral("NULL");
    // A negative number goes between brackets: glued after a minus of the
    // statement ("x -" + literal) a bare "-5" would start a comment.
    if (value < 0)
        return u'(' + sqlNumberLiteral(-value).prepend(u'-') + u')';
    if (value == std::trunc(value) && value < 9.0e15)
        return QString::number(qint64(value));
    // Shortest text that reads back as the same double, always with '.'.
    QString s = QString::number(value, 'g', 17);
    for (int prec = 15; prec <= 17; ++prec) {
        const QString t = QString::number(value, 'g', prec);
        if (t.toDouble() == value) {
            s = t;
            break;
        }
    }
    // An exponent form is a valid SQL number too ("1e-07").
    return s;
}

} // namespace dao
