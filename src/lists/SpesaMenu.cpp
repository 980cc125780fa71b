#include "lists/SpesaMenu.h"
#include "services/Lingua.h"

#include "ui_ListaMenu.h"

#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "shell/Main.h"

namespace lists {

namespace {

const QString kVoceStampa = QStringLiteral("Menu_03_09");

} // namespace

SpesaMenu::SpesaMenu(QWidget* parent)
    : FinestraListaMenu(Variante::Spesa, QStringLiteral("SpesaMenu"), QStringLiteral("SPESAMENU"),
                        QStringLiteral("SPESAMENU"), parent)
{
    setWindowTitle(TestoLingua(QStringLiteral("SpesaMenu.SpesaMenu.C"), QStringLiteral(" Spesa menu")));
    procedura(proc::CaricaLista, [this](const QVariantList& a) { CaricaLista(a.value(0).toString()); });

    // The splitter keeps 100 twips on either side of it.
    ui->pnlAlbero->setMinimumWidth(100 / TwipsPerPixel + 1);
    ui->pnlPrincipale->setMinimumWidth(100 / TwipsPerPixel + 1);
    connect(ui->imgSplit, &QSplitter::splitterMoved, this, [this](int pos, int) { imgSplit_Spostato(pos); });

    Form_Load();
}

void SpesaMenu::PrimaAttivazione()
{
    int barra = G().Impostazioni.SpesaMenu.BarraDivisore / TwipsPerPixel;
    const int totale = ui->imgSplit->width() - ui->imgSplit->handleWidth();
    if (barra <= 0) {
        // No bar stored: the list's columns whole first, the tree takes
        // what they leave, between a quarter and a half of the window.
        const int lista = ui->pnlPrincipale->width() - ui->ListView1->viewport()->width();
        barra = qBound(totale / 4, totale - LarghezzaColonne() - lista, totale / 2);
    }
    if (barra > 0 && barra < totale)
        ui->imgSplit->setSizes({barra, totale - barra});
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
