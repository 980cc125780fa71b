// The banquet costing shown on the cost tab (Calcoli) and the cost and
// price boxes that drive it.

#include "menus/Menu.h"
#include "services/CasellaNumero.h"
#include "services/Colori.h"
#include "ui_Menu.h"

#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/StatoMessaggio.h"
#include "services/Passo.h"

#include <QRegularExpression>

namespace {

// Whether a price box holds a figure its number box takes (or nothing).
bool PrezzoLeggibile(const QLineEdit* casella)
{
    const CasellaNumero* n = CasellaNumero::di(casella);
    if (!n)
        return true;
    const StatoNumero s = n->stato();
    return s == StatoNumero::Vuota || s == StatoNumero::Valida;
}

} // namespace

using menus::DaPrezzoMenu, menus::DaPrezzoTotale, menus::DoruVazeDaPrezzo, menus::FigureMenu,
      menus::FigureRiga, menus::FiguraOZero, menus::PrezzoDaDoruVaze, menus::PrezzoFisso, menus::TestoDoruVaze,
      menus::kNutrienti, menus::kTipoAllaCarta;

namespace {

const QColor kNero(0, 0, 0);
const QColor kBlu(0, 0, 255);
const QColor kRosso = ColoreTestoAvviso;
const QColor kGrigio = ColoreTestoSpento;

void colora(QLabel* l, const QColor& c)
{
    if (!l)
        return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// A panel's caption: empty for 0, else the amount and one blank.
QString Importo(double valore, const QString& maschera)
{
    return valore == 0 ? QString() : FormattaNumero(valore, maschera) + QLatin1Char(' ');
}

const QString kFormatoPrezzo = QStringLiteral("###,##0.#0");

// Each nutrient's label, in the engine's order of codes.
const int kEtichetteNutrienti[kNutrienti] = {13, 14, 15, 16, 17, 1, 9, 10, 11, 19, 20, 21};

} // namespace

void Menu::Calcoli()
{
    calcoliDa(QString());
}

void Menu::calcoliDa(const QString& luogo)
{
    CostoCopertoCorrente = 0;
    CostoMenuCorrente = 0;
    // Nothing here may leave a handler half done: a failure of the archive
    // is reported and the figures stay as they were.
    Protetto(luogo, [&] {
        // A price the cook typed is the price: the food cost follows it.
        const QLineEdit* prezzo = m_prezzoFisso == PrezzoFisso::Menu ? ui->txtPrezzoVMenu : ui->txtPrezzoVCop;
        const FigureMenu f = menus::Calcoli({TipoScelto(), copertiLetti(), TestoLetto(ui->txtIva),
                                             TestoLetto(ui->txtDoruVaze), m_prezzoFisso, TestoLetto(prezzo),
                                             TestoLetto(m_txt1[0])},
                                            modello.righe);
        mostraFigure(f);
    });
}

void Menu::svuotaNutrienti()
{
    for (int n = 0; n < kNutrienti; ++n)
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(kEtichetteNutrienti[n])))
            l->clear();
    if (QLabel* kj = findChild<QLabel*>(QStringLiteral("lblPnl_18")))
        kj->clear();
}

void Menu::mostraFigure(const FigureMenu& f)
{
    // A recipe whose cost would leave a product out is named in the status
    // line, in the language spoken while it shows.
    if (f.escluso)
        ScriviStatoDi(this, [escluso = *f.escluso] { return costing::TestoCostoNonMostrato(escluso); });
    // So is a line every recalculation stops on (a priced product whose
    // purchase unit holds nothing, a recipe row without a quantity), in the
    // recalculation's words: asked again in the language switched to.
    else if (f.fermo)
        ScriviStatoDi(this, [nome = TestoLetto(m_txt1[0]), righe = modello.righe] {
            try {
                const std::optional<costing::RicalcoloFermato> fermo = menus::MenuFermato(nome, righe).fermo;
                return fermo ? fermo->motivo() : QString();
            } catch (...) {
                return QString();      // the archive is not there to ask: the words stay
            }
        });
    // Neither holds any longer (the line removed, the menu saved, another
    // shown): the panel no longer names it.
    else
        RitiraStato(this);
    if (f.esito == FigureMenu::Esito::AllaCarta) {
        for (int i : {2, 4, 5, 7, 12, 13, 14, 16, 17, 19, 20, 21})
            m_pnl2[i]->clear();
        for (int i = 0; i < 22; ++i)
            if (i != 6 && i != 18)
                colora(m_pnl2[i], kGrigio);
        // Nor are its nutrition totals: the tab shows none, never those of
        // the menu shown before.
        svuotaNutrienti();
        return;
    }
    colora(m_pnl2[0], kNero);
    colora(m_pnl2[1], kNero);
    for (int i : {15, 16, 17})
        colora(m_pnl2[i], kBlu);
    for (int i : {2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 19})
        colora(m_pnl2[i], kRosso);
    if (f.esito == FigureMenu::Esito::SenzaCoperti)
        return;
    if (f.esito == FigureMenu::Esito::NonPrezzabile) {
        // No cost that leaves a product or a row out, nor a price or a
        // margin worked out from one; the price boxes keep what they hold.
        for (int i : {2, 4, 5, 7, 12, 13, 14, 16, 17, 19, 20, 21})
            m_pnl2[i]->clear();
        svuotaNutrienti();
        return;
    }

    CostoCopertoCorrente = f.CostoCopertoCorrente;
    CostoMenuCorrente = f.CostoMenuCorrente;
    if (!f.nonPrezzati.isEmpty())
        ScriviStato(TestoMessaggio(704) + f.nonPrezzati.join(QStringLiteral(", ")));

    const QString base = G().MascheraBase;
    auto nutrienti = [&] {
        // A nutrient no line gives a value for is blank, not a measured 0.
        auto testo = [](const std::optional<double>& v, double fattore, const QString& formato) {
            return v ? vb::Format(*v * fattore, formato) : QString();
        };
        for (int n = 0; n < kNutrienti; ++n)
            if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblPnl_%1").arg(kEtichetteNutrienti[n])))
                l->setText(testo(f.nutrienti[n], 1, n == 0 ? QStringLiteral("###,###,##0") : QStringLiteral("###,##0.0#")));
        if (QLabel* kj = findChild<QLabel*>(QStringLiteral("lblPnl_18")))
            kj->setText(testo(f.nutrienti[0], 4.184, QStringLiteral("###,###,##0")));
    };
    if (G().Impostazioni.Nascondi != 0) {
        for (QLabel* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblPnl_\\d+$"))))
            l->clear();
        nutrienti();
        // Hidden amounts show no amount at all, neither this menu's nor an
        // earlier one's.
        for (int i : {2, 4, 5, 7, 12, 13, 14, 16, 17, 19, 20, 21})
            m_pnl2[i]->clear();
        return;
    }
    struct Riga {
        const FigureRiga& figure;
        int costo, prezzo, iva, finale, controvalore, margine;
        QLineEdit* casella;
    };
    const Riga righe[] = {{f.coperto, 7, 5, 2, 13, 16, 20, ui->txtPrezzoVCop},
                          {f.menu, 19, 12, 4, 14, 17, 21, ui->txtPrezzoVMenu}};
    for (const Riga& r : righe) {
        m_pnl2[r.costo]->setText(Importo(r.figure.costo, base));
        m_pnl2[r.prezzo]->setText(Importo(r.figure.prezzo, base));
        m_pnl2[r.iva]->setText(Importo(r.figure.iva, base));
        const bool zero = r.figure.finale == 0;
        m_pnl2[r.finale]->setText(zero ? QString() : Importo(r.figure.finale, base));
        m_pnl2[r.controvalore]->setText(
            zero ? QString() : FormattaNumero(r.figure.controvalore, G().MascheraControvalore) + QLatin1Char(' '));
        m_pnl2[r.margine]->setText(zero ? QString() : FormattaNumero(r.figure.margine, base) + QLatin1Char(' '));
        // a price the cook typed that its box refuses stays as typed, for
        // the save to name: the calculation does not write over it
        if (PrezzoLeggibile(r.casella))
            ScriviTestoIntero(r.casella, FormattaNumero(r.figure.finale, base));
    }
    if (f.doruVaze)
        ScriviTestoIntero(ui->txtDoruVaze, TestoDoruVaze(*f.doruVaze));
    nutrienti();
}

// ---------------------------------------------------------------- boxes


void Menu::txtDoruVaze_KeyUp()
{
    // The cook gives the food cost: the prices follow it again, worked out
    // only from a food cost and a cost per cover there and above 0. With no
    // cost shown (a menu that costs nothing, amounts hidden) the prices the
    // menu holds stand, and so does the price the cook typed; an emptied
    // food cost or a 0 writes no 0 into them (the calculation prices the
    // menu at its cost then).
    const std::optional<double> finale =
        PrezzoDaDoruVaze(m_pnl2[7]->text(), TestoLetto(ui->txtIva), TestoLetto(ui->txtDoruVaze));
    if (FiguraOZero(m_pnl2[7]->text()) > 0)
        m_prezzoFisso = PrezzoFisso::Nessuno;
    if (finale)
        Passo([&] {
            ScriviTestoIntero(ui->txtPrezzoVCop, vb::Format(*finale, kFormatoPrezzo));
            const double coperti = vb::Val(copertiLetti());
            if (coperti > 0)
                ScriviTestoIntero(ui->txtPrezzoVMenu, vb::Format(coperti * *finale, kFormatoPrezzo));
        });
    Calcoli();
}

void Menu::txtIva_LostFocus()
{
    const bool digitata = lasciataDigitata(ui->txtIva);
    if (TipoScelto() != kTipoAllaCarta) {
        if (digitata)
            Calcoli();
        return;
    }
    // The lines are priced again only for a rate the cook changed (a rate
    // typed again as it was is no change): their prices set apart from
    // their food cost stay, and the notice says only what was done.
    const bool cambiata = digitata && menus::LeggiAliquota(TestoLetto(ui->txtIva)) != m_ivaEntrata;
    if (cambiata) {
        Passo([&] { CalcolaRigaCarta(); });
        CalcoliRicetteCarta();
        m_ivaEntrata = menus::LeggiAliquota(TestoLetto(ui->txtIva));
        if (m_avvisoIva)
            // The notice of code 37 (its entry 45), said in the status line:
            // the cook is already typing into the box the focus went to, and
            // a box opening there would take those keys.
            AvvisoNelloStato(45, false);
    }
    m_avvisoIva = false;
    m_ivaModificata = false;
}

void Menu::txtPrezzoVCop_KeyUp()
{
    // An à la carte menu has no price per cover: its food cost is the
    // average of its lines and stays so. A price that is no figure, or one
    // out of its box's range, gives its partners nothing: the save names it.
    if (ui->txtPrezzoVCop->isReadOnly() || TipoScelto() == kTipoAllaCarta)
        return;
    // The price typed stands from now on; an emptied box gives the prices
    // back to the food cost.
    // A price of 0 is no price either: were it to stand, the price the
    // food cost gives would be written over it and then taken as typed.
    m_prezzoFisso = FiguraOZero(TestoLetto(ui->txtPrezzoVCop)) > 0 ? PrezzoFisso::Coperto : PrezzoFisso::Nessuno;
    if (!PrezzoLeggibile(ui->txtPrezzoVCop))
        return;
    // Partners only from figures there and above 0: an emptied price or a 0
    // leaves the food cost and the menu's price as they stand, as does a
    // menu that costs nothing the food cost.
    Passo([&] {
        const QString pv = TestoLetto(ui->txtPrezzoVCop);
        if (const auto fc = DoruVazeDaPrezzo(m_pnl2[7]->text(), TestoLetto(ui->txtIva), pv))
            ScriviTestoIntero(ui->txtDoruVaze, TestoDoruVaze(*fc));
        const double coperti = vb::Val(copertiLetti());
        if (coperti > 0 && FiguraOZero(pv) > 0)
            ScriviTestoIntero(ui->txtPrezzoVMenu, vb::Format(coperti * FiguraOZero(pv), kFormatoPrezzo));
    });
}

void Menu::txtPrezzoVMenu_KeyUp()
{
    if (ui->txtPrezzoVMenu->isReadOnly() || TipoScelto() == kTipoAllaCarta)
        return;
    m_prezzoFisso = FiguraOZero(TestoLetto(ui->txtPrezzoVMenu)) > 0 ? PrezzoFisso::Menu : PrezzoFisso::Nessuno;
    if (!PrezzoLeggibile(ui->txtPrezzoVMenu))
        return;
    Passo([&] {
        const std::optional<DaPrezzoMenu> d = DaPrezzoTotale(m_pnl2[7]->text(), TestoLetto(ui->txtIva),
                                                             TestoLetto(ui->txtPrezzoVMenu), copertiLetti());
        if (!d)
            return;
        if (d->doruVaze)
            ScriviTestoIntero(ui->txtDoruVaze, TestoDoruVaze(*d->doruVaze));
        ScriviTestoIntero(ui->txtPrezzoVCop, vb::Format(d->prezzoCoperto, kFormatoPrezzo));
    });
}

void Menu::prezzo_LostFocus(QLineEdit* casella)
{
    if (!lasciataDigitata(casella))
        return;
    // A text that is no figure, or a figure out of the box's range, stays as
    // typed for the save to refuse by the box's name: neither formatted nor
    // overwritten by the prices the calculation works out.
    if (!PrezzoLeggibile(casella))
        return;
    Passo([&] {
        const CasellaNumero* n = CasellaNumero::di(casella);
        const std::optional<double> v = n ? n->valore() : std::nullopt;
        if (v)
            ScriviTestoIntero(casella, FormatoSenzaArrotondare(*v, kFormatoPrezzo));
    });
    Calcoli();
}
