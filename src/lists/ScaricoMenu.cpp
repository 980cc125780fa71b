#include "lists/ScaricoMenu.h"

#include "ui_ListaMenu.h"

#include "lists/CreaLista.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace lists {

namespace {

// The message entry shown when no stock document takes the lines.
constexpr int MessaggioSenzaDocumento = 651;

} // namespace

ScaricoMenu::ScaricoMenu(QWidget* parent)
    : FinestraListaMenu(Variante::Scarico, QStringLiteral("ScaricoMenu"), QStringLiteral("SCARICOMENU"),
                        QStringLiteral("SCARICOMENU"), parent)
{
    // The texts of this window that the shared design words otherwise, as
    // its caption rows give them (the window's load and a switch of
    // language set them again).
    setWindowTitle(TestoLingua(QStringLiteral("ScaricoMenu.ScaricoMenu.C"), QStringLiteral("Carico / Scarico da menu")));
    ui->Option2_0->setText(TestoLingua(QStringLiteral("ScaricoMenu.Option2.0.C"), QStringLiteral("Quantità per acquisto")));
    ui->Option2_1->setText(TestoLingua(QStringLiteral("ScaricoMenu.Option2.1.C"), QStringLiteral("Quantità per consumi")));

    // Barcode, product id and issue unit: hidden columns beside the six.
    for (int i = 0; i < 3; ++i) {
        const int c = ui->ListView1->AddColumn(QString(), 0);
        ui->ListView1->SetColumnWidth(c, 0);
    }
    // The bar is not for the user to move: it stands where the tree's menus
    // and the list's rows want it, the rows (products' types and names,
    // amounts) whole first, as in the shopping list.
    ui->imgSplit->handle(1)->setEnabled(false);
    SeguiDivisore();

    m_creaLista = new QPushButton(TestoLingua(QStringLiteral("ScaricoMenu.cmdCreaLista.C"), QStringLiteral("Crea lista")),
                                  this);
    m_creaLista->setObjectName(QStringLiteral("cmdCreaLista"));
    m_creaLista->setEnabled(false);
    ui->layoutPiede->addWidget(m_creaLista, 0, Qt::AlignBottom);
    connect(m_creaLista, &QPushButton::clicked, this, [this] { cmdCreaLista_Click(); });

    Form_Load();
}

void ScaricoMenu::ListaCambiata()
{
    // A list that stopped hands nothing over: the document gets the lines
    // of a list computed whole, or none.
    m_creaLista->setEnabled(ListaIntera());
}

void ScaricoMenu::cmdCreaLista_Click()
{
    // A list that stopped has nothing to hand over (its button is off).
    if (UltimoEsito().errore || UltimoEsito().sospensione.codice != 0)
        return;
    widgets::KeyedList* l = ui->ListView1;
    QVector<QStringList> righe;
    const int n = l->Count();
    for (int i = 1; i <= n; ++i) {
        const widgets::ListItem item = l->Item(i);
        QStringList colonne{item.Text()};
        for (int k = 1; k <= 8; ++k)
            colonne << item.SubItem(k);
        righe << colonne;
    }
    const QVariantList linee = ComeVarianti(RigheDocumento(righe));
    if (!Finestre().chiama(FinestraRicevente, proc::AggiungiRigheScarico, {QVariant(linee)})) {
        MostraBox(TestoMessaggio(MessaggioSenzaDocumento), 48);
        return;
    }
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget()))
        cornice->close();
    else
        close();
    // The document the lines went to is where the user goes on: the area
    // would otherwise activate the frame opened before this one.
    AttivaFinestra(Finestre().finestra(FinestraRicevente));
}

} // namespace lists
