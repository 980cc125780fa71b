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

    connect(ui->imgSplit, &QSplitter::splitterMoved, this, [this](int pos, int) {
        m_divisoreMosso = true;
        imgSplit_Spostato(pos);
    });
    SeguiDivisore();

    Form_Load();
}

void SpesaMenu::PrimaAttivazione()
{
    DivisoreIniziale();
}

int SpesaMenu::BarraMemorizzata() const
{
    return G().Impostazioni.SpesaMenu.BarraDivisore / TwipsPerPixel;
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
    // Only a list computed whole: after a stop the work table the print
    // reads holds nothing of the menus chosen.
    const bool stampa = acceso && ui->ListView1->isEnabled() && nodo && !nodo.Tag().isEmpty() && ListaIntera();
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
