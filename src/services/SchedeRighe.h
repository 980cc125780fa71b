#pragma once
// Tabs on more than one row. A tab widget whose captions do not fit one row
// at the width its window has shows them as rows of buttons above its
// pages, a given number to a row; the button of the page shown is pressed.
// Every page stays in sight and its caption whole, in either language: the
// buttons take the tabs' captions, enabled state and visibility whenever
// the captions change language or the page changes.

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QTabWidget;

class SchedeSuRighe : public QWidget {
    Q_OBJECT
public:
    // Put above `schede` in its parent's box layout; the tab row is hidden.
    SchedeSuRighe(QTabWidget* schede, int perRiga);

    // The buttons from the tabs again (captions, enabled, visible).
    void aggiorna();
    QAbstractButton* pulsante(int scheda) const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* m_schede;
    QButtonGroup* m_gruppo;
    QList<QAbstractButton*> m_pulsanti;
};
