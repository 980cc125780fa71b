#include "lists/SpesaMenu.h"
#include "services/Lingua.h"

#include "ui_ListaMenu.h"

#include "services/Divisore.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTimer>

namespace lists {

namespace {

const QString kVoceStampa = QStringLiteral("Menu_03_09");

} // namespace

SpesaMenu::SpesaMenu(QWidget* parent)
    : FinestraListaMenu(Variante::Spesa, QStringLiteral("SpesaMenu"), QStringLiteral("SPESAMENU"),
                        QStringLiteral("SPESAMENU"), parent)
{
    setWindowTitle(TestoLingua(QStringLiteral("SpesaMenu.SpesaMenu.C"), QStringLiteral(" Spesa menu")));
    // The refresh after a change elsewhere names the tree's chosen node:
    // the root or a type chosen since the list was shown names no menu, and
    // the list shown is the one computed again (none shown: nothing to do).
    procedura(proc::CaricaLista, [this](const QVariantList& a) {
        const QString chiave = a.value(0).toString();
        if (!chiave.isEmpty() || !UnSoloMenu())
            CaricaLista(chiave);
        else if (!ChiaveMostrata().isEmpty())
            CaricaLista(ChiaveMostrata());
    });

    // The splitter keeps 100 twips on either side of it.
    ui->pnlAlbero->setMinimumWidth(100 / TwipsPerPixel + 1);
    ui->pnlPrincipale->setMinimumWidth(100 / TwipsPerPixel + 1);
    connect(ui->imgSplit, &QSplitter::splitterMoved, this, [this](int pos, int) {
        m_divisoreMosso = true;
        imgSplit_Spostato(pos);
    });

    // A wider or narrower window changes the list's side; the divider
    // follows the rule again once the layout has settled, as it does when
    // the list's side needs another width (headings in another language).
    ui->imgSplit->setStretchFactor(0, 0);
    ui->imgSplit->setStretchFactor(1, 1);
    m_divisore = new QTimer(this);
    m_divisore->setSingleShot(true);
    m_divisore->setInterval(0);
    connect(m_divisore, &QTimer::timeout, this, [this] { DivisoreIniziale(); });
    ui->pnlPrincipale->installEventFilter(this);
    // the menus of a tree built anew (another filter or mode)
    connect(ui->TreeView1->model(), &QAbstractItemModel::rowsInserted, m_divisore, qOverload<>(&QTimer::start));
    // the rows of a list computed anew, whose names want their room
    for (auto segnale : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(ui->ListView1->model(), segnale, m_divisore, qOverload<>(&QTimer::start));
    connect(ui->ListView1->model(), &QAbstractItemModel::modelReset, m_divisore, qOverload<>(&QTimer::start));
    connect(ui->ListView1->header(), &QHeaderView::sectionResized, this,
            [this] { ui->ListView1->setMinimumWidth(MinimaLista()); });
    ui->ListView1->setMinimumWidth(MinimaLista());

    Form_Load();
}

void SpesaMenu::PrimaAttivazione()
{
    DivisoreIniziale();
}

bool SpesaMenu::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->pnlPrincipale && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize))
        m_divisore->start();
    return FinestraListaMenu::eventFilter(o, e);
}

void SpesaMenu::DivisoreIniziale()
{
    if (m_divisoreMosso)
        return;
    divisore::Regola r;
    r.barra = G().Impostazioni.SpesaMenu.BarraDivisore / TwipsPerPixel;
    // a bar stored as narrow as the user could drag it stays there
    r.minimo = r.barra > 0 ? ui->pnlAlbero->minimumWidth() : ui->pnlAlbero->minimumSizeHint().width();
    r.voci = divisore::LarghezzaAlberoIntero(ui->TreeView1);
    r.quota = 0.25;
    // The list's side needs room for the rows it shows whole (the products'
    // names and types), before the tree's entries take the rest: a long
    // menu name in the tree never cuts the names of its products.
    r.scheda = ui->pnlPrincipale->minimumSizeHint().width()
               + qMax(0, VolutaLista() - ui->ListView1->minimumWidth());
    divisore::Iniziale(ui->imgSplit, r);
}

void SpesaMenu::imgSplit_Spostato(int pixel)
{
    const int twips = pixel * TwipsPerPixel;
    G().Impostazioni.SpesaMenu.BarraDivisore = twips;
    ScriviIni(QStringLiteral("SPESAMENU"), QStringLiteral("BarraDivisore"), QString::number(twips), FileIni());
}

void SpesaMenu::AggiornaPulsanti(bool acceso)
{
    const widgets::TreeNode nodo = nodoScelto();
    const bool stampa = acceso && ui->ListView1->isEnabled() && nodo && !nodo.Tag().isEmpty();
    Passo([&] { shell::AbilitaVoceMenu(kVoceStampa, stampa); });
    Passo([&] { shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("SpesaMenuSt"), stampa); });
    Passo([&] {
        if (acceso)
            shell::ImpostaTagStampe(kVoceStampa, TestoMessaggio(231));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

} // namespace lists
