/*
 * Runs the import dialog, where the chosen kind of package decides whether a code is needed. The
 * option buttons switch the code field and its caption on or off, and while the code option is
 * checked each change of the text decides whether Confirm is enabled. The translated caption is
 * kept in m_didascaliaCodice, because the generic option empties the label that shows it.
 */
#include "exchange/frmImporta.h"

#include "ui_frmImporta.h"

#include "exchange/frmEsporta.h"

#include "services/Input.h"
#include "services/Multilingua.h"

#include <QEvent>
#include <QLayout>

namespace {
const QColor kGrigio(192, 192, 192);   // the code box's designed background
}

frmImporta::frmImporta(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmImporta>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ColoreSfondo(ui->Text1, kGrigio);
    connect(ui->cmdSi, &QPushButton::clicked, this, &frmImporta::cmdSi_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &frmImporta::cmdNo_Click);
    connect(ui->SSOption1_0, &QRadioButton::clicked, this, [this] { SSOption1_Click(0); });
    connect(ui->SSOption1_1, &QRadioButton::clicked, this, [this] { SSOption1_Click(1); });
    connect(ui->Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // The code is typed in capitals.
    connect(ui->Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString su = t.toUpper();
        if (su != t) {
            const int c = ui->Text1->cursorPosition();
            // setText moves the cursor to the end, hence the saved position. It emits textChanged
            // but not textEdited, so this handler does not call itself.
            ui->Text1->setText(su);
            ui->Text1->setCursorPosition(c);
        }
    });
    ClsMultilingua().CambiaLingua(this);
    // Taken after the translation and before any click can empty the label: this copy is what the
    // code option puts back.
    m_didascaliaCodice = ui->Label1->text();
    AdattaAlTesto();
}

frmImporta::~frmImporta() = default;

void frmImporta::AdattaAlTesto()
{
    // As large as its texts need in the current language; the code's
    // caption keeps its room while the generic option empties it.
    ui->Label1->setMinimumWidth(ui->Label1->fontMetrics().horizontalAdvance(m_didascaliaCodice));
    DimensionaAlTesto(this);
}

QString frmImporta::Codice() const { return ui->Text1->text(); }
bool frmImporta::Sovrascrivi() const { return ui->ChkSovrascriviRicette->isChecked(); }

void frmImporta::cmdSi_Click()
{
    Risposta = QStringLiteral("SI");
    QDialog::accept();
}

void frmImporta::cmdNo_Click()
{
    Risposta = QStringLiteral("NO");
    QDialog::reject();
}

void frmImporta::reject()
{
    cmdNo_Click();
}

void frmImporta::SSOption1_Click(int indice)
{
    if (indice == 0) {
        // Generic recipes need no code.
        ui->Label1->setEnabled(false);
        ui->Text1->setEnabled(false);
        ColoreSfondo(ui->Text1, kGrigio);
        ui->Label1->setText(QString());
        ui->Text1->clear();
        // Comes after clear(), whose textChanged runs Text1_Change; Confirm must end up enabled
        // with an empty code field.
        ui->cmdSi->setEnabled(true);
    } else {
        // The original base recipes: the code field comes back and Confirm
        // waits for a code.
        ui->Label1->setEnabled(true);
        ui->Text1->setEnabled(true);
        ui->Label1->setText(m_didascaliaCodice);
        // Called by hand, since the text has not changed and no signal would bring Confirm into
        // line with it.
        Text1_Change();
        ui->Text1->setFocus();
    }
}

void frmImporta::Text1_Change()
{
    if (ui->SSOption1_1->isChecked())
        ui->cmdSi->setEnabled(!ui->Text1->text().trimmed().isEmpty());
}

void frmImporta::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        ClsMultilingua().CambiaLingua(this);
        // An empty label means that the translation gave no new caption, so the former one is kept
        // rather than lost.
        if (!ui->Label1->text().isEmpty())
            m_didascaliaCodice = ui->Label1->text();
        // A disabled label marks the generic option, whose caption must be empty again after the
        // translation.
        if (!ui->Label1->isEnabled())
            ui->Label1->setText(QString());
        AdattaAlTesto();
    }
    QDialog::changeEvent(e);
}
