#pragma once
// Reading a printed PDF back for the tests: its text laid out as on the page
// (pdftotext -layout), page by page, and its page size.

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

inline QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// "595.276 x 841.89" in points, as pdfinfo reports it.
inline QSizeF pdfPageSize(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000))
        return {};
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(out);
    if (!m.hasMatch())
        return {};
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// True when the text holds the words one after the other, blanks between them
// of any length (the layout puts columns apart).
inline bool hasLine(const QString& text, const QStringList& words)
{
    QStringList parts;
    for (const QString& w : words)
        parts << QRegularExpression::escape(w);
    return QRegularExpression(parts.join(QStringLiteral("\\s+"))).match(text).hasMatch();
}
