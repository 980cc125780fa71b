/*
 * Shows a message box described by one Windows style number and returns the matching Windows
 * answer number, or hands the request to the presenter set in the globals.
 */
#include "shell/Box.h"

#include "services/Globali.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace shell {

// The style is split by bit masks. For 292 (4 + 32 + 256), the mask 0x70 gives 32, the question
// icon; the mask 7 gives 4, Yes and No; the mask 0x300 shifted by 8 gives 1, the second button,
// No, as default.
int MostraBox(const QString& testo, int stile, const QString& titolo)
{
    const QString caption = titolo.isEmpty() ? G().TitoloApplicazione : titolo;
    if (G().Presentatore)
        return G().Presentatore(testo, stile, caption);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(testo);
    switch (stile & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<QPair<QAbstractButton*, int>> pulsanti;
    auto aggiungi = [&](QMessageBox::StandardButton b, int risposta) {
        pulsanti.append({box.addButton(b), risposta});
    };
    switch (stile & 7) {
    case 1: aggiungi(QMessageBox::Ok, 1); aggiungi(QMessageBox::Cancel, 2); break;
    case 3: aggiungi(QMessageBox::Yes, 6); aggiungi(QMessageBox::No, 7); aggiungi(QMessageBox::Cancel, 2); break;
    case 4: aggiungi(QMessageBox::Yes, 6); aggiungi(QMessageBox::No, 7); break;
    default: aggiungi(QMessageBox::Ok, 1); break;
    }
    const int predefinito = (stile & 0x300) >> 8;
    // An index beyond the buttons present leaves the default to Qt.
    if (predefinito < pulsanti.size())
        box.setDefaultButton(static_cast<QPushButton*>(pulsanti[predefinito].first));
    box.setEscapeButton(pulsanti.size() == 1 ? pulsanti[0].first : nullptr);
    for (const auto& p : pulsanti)
        if (p.second == 2)
            box.setEscapeButton(p.first);
    box.exec();
    for (const auto& p : pulsanti)
        if (box.clickedButton() == p.first)
            return p.second;
    // Reached when no listed button was clicked: OK for a one-button box, otherwise 2, even for
    // Yes and No.
    return pulsanti.size() == 1 ? 1 : 2;
}

} // namespace shell
