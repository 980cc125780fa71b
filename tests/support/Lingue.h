#pragma once
// The languages a test runs its cases in, and the settings' lines that start
// the program in one of them (Qt only: for any test folder).

#include <QString>
#include <QStringList>
#include <QTest>

namespace supporto {

// The program's two languages, in the order the cases run.
inline constexpr const char* kLingue[] = {"Italiano", "English"};

// A table of cases with the one column "lingua": a row for each language,
// named as the language.
inline void InOgniLingua()
{
    QTest::addColumn<QString>("lingua");
    for (const char* lingua : kLingue)
        QTest::newRow(lingua) << QString::fromLatin1(lingua);
}

// The settings' lines that start the program in `lingua`; `preferenze`,
// more lines of the same section, after it.
inline QStringList PreferenzeInLingua(const QString& lingua, const QStringList& preferenze = {})
{
    return QStringList{QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua} + preferenze;
}

} // namespace supporto
