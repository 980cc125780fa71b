#pragma once
// Tabs on more than one row. A tab widget whose captions do not fit one row
// at the width its window has shows them as rows of buttons above its
// pages, a given number to a row; the button of the page shown is pressed.
// Every page stays in sight and its caption whole, in either language: the
// buttons take the tabs' captions, enabled state and visibility whenever
// the captions change language or the page changes. From the keyboard the
// arrows move among the buttons (showing each page), and Space or Enter on
// the button of the page shown takes the focus into the page.

#include <QList>
#include <QWidget>

#include <functional>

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
    // The control a page starts in, when the window names one; else the
    // page's first control.
    void impostaPrimoControllo(std::function<QWidget*(int)> primo) { m_primo = std::move(primo); }

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void entraNellaPagina();
    std::function<QWidget*(int)> m_primo;
    QTabWidget* m_schede;
    QButtonGroup* m_gruppo;
    QList<QAbstractButton*> m_pulsanti;
};
