/*
 * Fills in the about box, places it over its parent and starts an external system-information
 * program on request. The constructor does all the setup, including the test for such a program
 * that decides whether the button is enabled. StartSysInfo repeats the same search when clicked,
 * and done() hands the front position back to the parent window.
 */
#include "shell/Informazioni.h"

#include "shell/Avvio.h"
#include "shell/Grafica.h"

#include "platform/shell/Shell.h"
#include "services/FileShell.h"
#include "services/Globali.h"
#include "services/Grafica.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

Informazioni::Informazioni(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    ClsMultilingua().CambiaLingua(this);
    // The title and the version label are extended from the text they already hold, so the
    // language change has to come before these lines.
    setWindowTitle(windowTitle() + G().TitoloApplicazione);
    lblTitle->setText(G().TitoloApplicazione);
    lblVersion->setText(lblVersion->text() + QStringLiteral("  ") + shell::VersioneProgramma());
    lblUser->setText(G().Impostazioni.CognomeNome);
    lblCompany->setText(G().Impostazioni.RagioneSociale);
    lblversione->setText(QStringLiteral("Mestolix"));
    // QIcon does not enlarge its pixmaps, so this request yields the 48 x 48 drawing.
    picIcon->setPixmap(shell::IconaToolbar(QStringLiteral("Utilita")).pixmap(96, 96));
    // Grey at the top, white at the bottom.
    clsGradientFill().GradientFillTri(this, QColor(128, 128, 128), QColor(128, 128, 128),
                                      QColor(255, 255, 255), QColor(255, 255, 255));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
    // Without any system-information program on this desktop the button is
    // off and says why.
    if (shell::trovaProgramma(ProgrammiInformazioni()).isEmpty()) {
        cmdSysInfo->setEnabled(false);
        cmdSysInfo->setToolTip(TestoMessaggio(674));
    }
    // In the middle of the frame (of the screen without one), never over
    // the frame's menus at the screen's top edge nor past its sides.
    QScreen* schermo = parent ? parent->window()->screen() : QGuiApplication::primaryScreen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect();
    const QRect sopra = parent ? parent->window()->frameGeometry() : area;
    if (sopra.isValid()) {
        // The dialog is not shown yet, so its size is first brought up to what the translated
        // texts need; centring relies on it.
        resize(size().expandedTo(minimumSizeHint()));
        QRect qui(QPoint(0, 0), size());
        qui.moveCenter(sopra.center());
        if (area.isValid()) {
            // Right and bottom are limited first, left and top last, so the top left corner wins
            // when the dialog does not fit. On an area from 0 to 799, a dialog 1000 wide is pushed
            // to -200 and then back to 0.
            qui.moveRight(qMin(qui.right(), area.right()));
            qui.moveBottom(qMin(qui.bottom(), area.bottom()));
            qui.moveLeft(qMax(qui.left(), area.left()));
            qui.moveTop(qMax(qui.top(), area.top()));
        }
        move(qui.topLeft());
    }
}

QStringList Informazioni::ProgrammiInformazioni()
{
    return {QStringLiteral("hardinfo2"),          QStringLiteral("hardinfo"),
            QStringLiteral("kinfocenter"),        QStringLiteral("xfce4-about"),
            QStringLiteral("mate-system-monitor"), QStringLiteral("gnome-system-monitor"),
            QStringLiteral("plasma-systemmonitor"), QStringLiteral("ksysguard"),
            QStringLiteral("xfce4-taskmanager"),  QStringLiteral("lxtask"),
            QStringLiteral("qps")};
}

bool Informazioni::StartSysInfo()
{
    const QString programma = shell::trovaProgramma(ProgrammiInformazioni());
    // The message also covers a program that was found but failed to start.
    if (programma.isEmpty() || !QProcess::startDetached(programma, {})) {
        Messaggio(QStringLiteral("674"));
        return false;
    }
    Attendi(2);
    return true;
}

void Informazioni::done(int r)
{
    // The dialog is ended first, so that raising the parent acts on a window no longer covered by
    // it.
    QDialog::done(r);
    // The main window comes back to the front.
    if (QWidget* p = parentWidget())
        p->window()->raise();
}
