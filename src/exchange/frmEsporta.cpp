#include "exchange/frmEsporta.h"

#include "ui_frmEsporta.h"

#include "services/Multilingua.h"

#include <QEvent>

frmEsporta::frmEsporta(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmEsporta>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
    connect(ui->cmdSi, &QPushButton::clicked, this, &frmEsporta::cmdSi_Click);
    connect(ui->cmdNo, &QPushButton::clicked, this, &frmEsporta::cmdNo_Click);
    ClsMultilingua().CambiaLingua(this);
}

frmEsporta::~frmEsporta() = default;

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
    QDialog::reject();
}

void frmEsporta::reject()
{
    cmdNo_Click();
}

void frmEsporta::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ClsMultilingua().CambiaLingua(this);
    QDialog::changeEvent(e);
}
