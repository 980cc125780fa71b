#pragma once
// The two date fields of a period (statistics, movement list): Enter moves
// on; leaving a field with text checks it as a date and writes it back as
// dd/mm/yyyy, or says it is no date (message 016) and keeps the focus there.
// The fields are read as real dates, checked again when the work starts.

#include <QObject>
#include <QDate>

class QLineEdit;

class CampiPeriodo : public QObject {
    Q_OBJECT
public:
    CampiPeriodo(QLineEdit* dal, QLineEdit* al, QObject* parent);

    // Both fields empty.
    bool Vuoti() const;
    // Checks both fields again: true when each is empty or a date; else
    // message 016 and the focus on the wrong one.
    bool Verifica();
    // The dates; a null date for an empty field.
    QDate Dal() const;
    QDate Al() const;
    void Svuota();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A wrong date refused with its message, the focus back in its box.
    bool verificaCampo(QLineEdit* campo);
    QLineEdit* m_campi[2];
};
