/*
 * Runs the export dialog and leaves its answer for the caller to read. Both buttons write Risposta
 * before they close it, while the two options are read straight from the check boxes, so the
 * dialog must still exist when the caller asks. Each translation is followed by a new fixed size.
 */
#include "exchange/frmEsporta.h"

#include "ui_frmEsporta.h"

#include "services/Multilingua.h"

#include <QEvent>
#include <QLayout>

frmEsporta::frmEsporta(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmEsporta>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->cmdSi, &QPushButton::clicked, this, &frmEsporta::cmdSi_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &frmEsporta::cmdNo_Click);
    ClsMultilingua().CambiaLingua(this);
    AdattaAlTesto();
}

frmEsporta::~frmEsporta() = default;

void DimensionaAlTesto(QDialog* dialogo)
{
    // The inner layouts first: each passes its new size up to the next.
    const QList<QWidget*> figli = dialogo->findChildren<QWidget*>();
    // findChildren lists a parent before its own children, so the reversed walk reaches the
    // deepest layouts first.
    for (auto it = figli.crbegin(); it != figli.crend(); ++it)
        if ((*it)->layout())
            (*it)->layout()->activate();
    dialogo->layout()->activate();
    dialogo->setFixedSize(dialogo->sizeHint());
}

void frmEsporta::AdattaAlTesto()
{
    // As large as its texts need in the current language, and no larger.
    DimensionaAlTesto(this);
}

bool frmEsporta::Foto() const { return ui->Check1->isChecked(); }
bool frmEsporta::Aggiungi() const { return ui->Check2->isChecked(); }

void frmEsporta::cmdSi_Click()
{
    Risposta = QStringLiteral("SI");
    QDialog::accept();
}

void frmEsporta::cmdNo_Click()
{
    Risposta = QStringLiteral("NO");
    // The base version is named because this class's own reject() calls back here and would
    // recurse without end.
    QDialog::reject();
}

void frmEsporta::reject()
{
    cmdNo_Click();
}

void frmEsporta::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        ClsMultilingua().CambiaLingua(this);
        AdattaAlTesto();
    }
    QDialog::changeEvent(e);
}
