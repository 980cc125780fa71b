#pragma once
// The hotel-economics picture: one fixed illustration (EconAlb.bmp of the
// program folder) in a scrollable viewport, printed by the main window with
// EconAlberg.rpt. The scroll ranges are fixed to the picture's size and do
// not follow the window's.

#include "services/Finestre.h"

#include <memory>

namespace Ui { class EconAlb; }
class QLabel;
class QScrollBar;

namespace sheets {

class EconAlb : public FinestraLavoro {
    Q_OBJECT
public:
    explicit EconAlb(QWidget* parent = nullptr);
    ~EconAlb() override;

    void MenuStampa(bool attivo);
    // True when the picture was read at load.
    bool ImmagineCaricata() const { return m_caricata; }

    QWidget* pct0() const;
    QLabel* pct1() const;
    QScrollBar* HScroll1() const;
    QScrollBar* VScroll1() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The whole picture with its bars: the frame's work area bounds it.
    QSize sizeHint() const override;

private:
    void Form_Activate();

    std::unique_ptr<Ui::EconAlb> ui;
    bool m_caricata = false;
};

} // namespace sheets
