#pragma once
// What the platform layers raise: a number, which the windows' handlers show
// in their usual box, and a description.

#include <QString>
#include <stdexcept>

class NumberedError : public std::runtime_error {
public:
    int number() const { return m_number; }
    QString description() const { return m_description; }

protected:
    // `what` is the text std::exception::what() gives.
    NumberedError(int number, const QString& description, const QString& what)
        : std::runtime_error(what.toStdString()), m_number(number), m_description(description) {}

private:
    int m_number;
    QString m_description;
};
