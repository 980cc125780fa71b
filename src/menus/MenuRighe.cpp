// The lines of the open menu: the pick list and its source, the commands
// that add and remove lines and groups, the line detail panel and the
// pricing of the lines of an à la carte menu. Every command changes only
// the open menu; the save stores it.

#include "menus/Menu.h"
#include "services/CasellaNumero.h"
#include "services/Lingua.h"
#include "ui_Menu.h"

#include "menus/CalcoliMenu.h"
#include "menus/RigheCarta.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "services/StatoMessaggio.h"
#include "shell/MenuPopUp.h"

#include <QApplication>

using menus::CostoServizioRiga, menus::DaFinale, menus::DescrizioneScelta, menus::IdVoce,
      menus::LeggiDescrizioneScelta, menus::LeggiScelte,
      menus::ListaScelte, menus::NuovaRiga, menus::NuovoCodiceGruppo, menus::PannelloRiga,
      menus::PercDaFinale, menus::PrezzoRiga, menus::RigaMenu, menus::SqlProdottiTipo,
      menus::SqlRicettePortata, menus::SqlScelte, menus::TestoMedia, menus::TipoVoce,
      menus::kTipoAllaCarta;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

const QColor kGrigioPannello(192, 192, 192);
// A line's price worked out beyond its box, held back.
constexpr int kPrezzoOltreCasella = 1111;

void sfondoCasella(QLineEdit* e, bool aperta)
{
    e->setReadOnly(!aperta);
    ColoreSfondo(e, aperta ? ColoreBianco : kGrigioPannello);
}

void spegni(QRadioButton* o)
{
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
}

} // namespace

// ---------------------------------------------------------------- pick list

void Menu::CaricaLista(bool accoda, bool annuncia)
{
    const QString sql = G().SqlRicerca;
    if (sql.isEmpty())
        return;
    widgets::CodedListBox* l = ui->lstRicette;
    if (!accoda)
        l->Clear();
    const int prima = l->ListCount();
    const bool nascondi = G().Impostazioni.Nascondi != 0;
    ui->Label1_1->setVisible(!nascondi);
    const bool ricette = G().EntitaRicerca == QLatin1String("R");
    // The list keeps what was read before a failure; the failure goes on to
    // the caller.
    const ListaScelte s = LeggiScelte(sql, G().ParametriRicerca, G().EntitaRicerca, nascondi);
    l->setUpdatesEnabled(false);
    for (const QString& v : s.voci)
        l->AddItem(v);
    l->setUpdatesEnabled(true);
    if (!annuncia)
        return;
    // The count in the current language (a status that clears itself soon).
    // A course that lists recipes and products tells both: the second
    // source's count joins the first's, and a source that found nothing is
    // not told over entries the list holds.
    const int trovate = l->ListCount() - prima;
    QString parte;
    if (s.righe == 0)
        parte = ricette ? TestoLingua(QStringLiteral("Menu.NessunaRicetta.C"), QStringLiteral("Nessuna ricetta trovata"))
                        : TestoLingua(QStringLiteral("Menu.NessunProdotto.C"), QStringLiteral("Nessun prodotto trovato"));
    else if (ricette || G().EntitaRicerca == QLatin1String("P"))
        parte = (ricette ? TestoLingua(QStringLiteral("Menu.RicetteTrovate.C"), QStringLiteral("Ricette trovate:"))
                         : TestoLingua(QStringLiteral("Menu.ProdottiTrovati.C"), QStringLiteral("Prodotti trovati:")))
            + QLatin1Char(' ') + QString::number(trovate);
    QString stato = parte;
    if (accoda && !m_statoScelte.isEmpty()) {
        if (s.righe == 0 && prima > 0)
            stato = m_statoScelte;
        else if (!parte.isEmpty())
            stato = m_statoScelte + QStringLiteral("; ") + parte;
        else
            stato = m_statoScelte;
    }
    m_statoScelte = stato;
    if (!stato.isEmpty())
        ScriviStato(stato);
}

void Menu::cboRicette_Click()
{
    ui->lstRicette->Clear();
    m_statoScelte.clear();
    if (ui->cboRicette->ListIndex() < 0)
        return;
    const QString voce = ui->cboRicette->List(ui->cboRicette->ListIndex());
    MostraStato(QStringLiteral("174"), true);
    m_listaFallita = !Protetto(QStringLiteral("#710"), [&] {
        const auto imposta = [](const SqlScelte& q, const char* entita) {
            G().SqlRicerca = q.sql;
            G().ParametriRicerca = q.parametri;
            G().EntitaRicerca = QLatin1String(entita);
        };
        if (voce.mid(100, 1) == QLatin1String("R")) {
            imposta(SqlRicettePortata(voce.mid(101, 3)), "R");
            CaricaLista();
        }
        if (voce.mid(104, 1) == QLatin1String("P")) {
            imposta(SqlProdottiTipo(voce.mid(105, 3)), "P");
            CaricaLista(true);
        }
    });
    MostraStato(QStringLiteral("0"), false);
}

void Menu::VisualizzaRicetta()
{
    widgets::CodedListBox* l = ui->lstRicette;
    const int i = l->ListIndex();
    if (i < 0)
        return;
    const QString voce = l->List(i);
    // A product is no recipe: the viewer shows none.
    RicettaSelezionata = TipoVoce(voce) == QLatin1String("R") ? IdVoce(voce) : QStringLiteral("-1");
    mostraRicettaVisualizzatore();
}

// ---------------------------------------------------------------- adding and removing

void Menu::lstRicette_DblClick()
{
    Protetto(QStringLiteral("#714"), [&] {
        widgets::CodedListBox* l = ui->lstRicette;
        if (!l->isEnabled() || l->ListIndex() < 0)
            return;
        KeyedTree* t = ui->TreeView2;
        if (m_gruppoCorrente.isEmpty() || !t->FindNode(m_gruppoCorrente)) {
            Messaggio(QStringLiteral("18"));
            return;
        }
        const QString voce = l->List(l->ListIndex());
        const QString id = IdVoce(voce);
        const QString tipo = TipoVoce(voce);
        QString descrizione = voce.left(40).trimmed();
        const QString chiave = menus::ChiaveRiga(tipo, id);
        if (id.isEmpty())
            return;
        if (modello.EsisteCodice(chiave, 1)) {
            Messaggio(QStringLiteral("19"));
            return;
        }
        TreeNode gruppo = t->SelectedItem();
        if (gruppo && gruppo.Tag() != QLatin1String("G"))
            gruppo = gruppo.Parent();
        if (!gruppo)
            gruppo = t->Node(m_gruppoCorrente);
        Passo([&] {
            const std::optional<DescrizioneScelta> d = LeggiDescrizioneScelta(id, tipo);
            if (!d)
                return;
            descrizione = d->descrizione;
            if (d->senzaPorzione)
                Messaggio(QStringLiteral("047") + descrizione);
        });
        {
            const bool vecchio = m_aggiornaEtichette;
            m_aggiornaEtichette = true;
            TreeNode n = t->Add(gruppo, KeyedTree::Child, chiave, descrizione);
            preparaNodoRiga(n);
            t->setSelectedItem(n);
            m_aggiornaEtichette = vecchio;
        }
        modello.lstCodici << chiave;
        NuovaRiga v;
        v.descrizione = descrizione;
        v.tipo = tipo;
        v.perc = vb::CStr(G().Impostazioni.DoruVaze);
        modello.righe.Aggiungi(id, v, {copertiLetti(), grammaturaMenu()});
        for (QLineEdit* e : {ui->txtP, ui->txtCp, ui->txtPerc, ui->txtFinale})
            sfondoCasella(e, true);
        ui->optGramR_1->setEnabled(tipo == QLatin1String("R"));
        ui->optGramR_2->setEnabled(tipo == QLatin1String("R"));
        aggiornaGruppoCorrente(gruppo);
        ui->cmdElimina->setEnabled(true);
        ui->cmdEliminaG->setEnabled(false);
        // A line the cook just added takes the figures its panel shows
        // (an à la carte dish's price worked out from its food cost).
        Passo([&] {
            mostraRigaPannello(chiave);
            m_pannelloMostrato = PannelloRiga();
            memorizzaRiga();
        });
        ui->cmdApplica->setEnabled(true);
        ui->cmdAnnulla->setEnabled(true);
        Passo([&] { (TipoScelto() == kTipoAllaCarta ? ui->txtCp : ui->txtP)->setFocus(); });
        calcoliDa(QStringLiteral("#714"));
    });
}

void Menu::cmdAggiungiG_Click()
{
    Protetto(QStringLiteral("#719"), [&] {
        KeyedTree* t = ui->TreeView2;
        QStringList chiavi;
        for (const TreeNode& n : t->Nodes())
            chiavi << n.Key();
        const QString chiave = QStringLiteral("G") + NuovoCodiceGruppo(chiavi);
        const QString titolo = TestoLingua(QStringLiteral("Menu.NuovoGruppo.C"), QStringLiteral("Nuovo gruppo"));
        TreeNode nuovo;
        {
            const bool vecchio = m_aggiornaEtichette;
            m_aggiornaEtichette = true;
            if (t->Count() == 0) {
                nuovo = t->Add(QString(), KeyedTree::Last, chiave, titolo, QStringLiteral("Gruppo"),
                               QStringLiteral("GruppoSel"));
                int posizione = 0;
                modello.AggiornaListaGruppi(chiave, 1, posizione);
            } else {
                TreeNode riferimento = t->SelectedItem();
                if (riferimento && riferimento.Tag() != QLatin1String("G"))
                    riferimento = riferimento.Parent();
                if (!riferimento)
                    riferimento = t->Nodes().isEmpty() ? TreeNode() : t->Nodes().last();
                while (riferimento && riferimento.Parent())
                    riferimento = riferimento.Parent();
                nuovo = t->Add(riferimento, KeyedTree::Next, chiave, titolo, QStringLiteral("Gruppo"),
                               QStringLiteral("GruppoSel"));
                int posizione = 0;
                modello.AggiornaListaGruppi(riferimento.Key(), 2, posizione);
                posizione += 1;
                modello.AggiornaListaGruppi(chiave, 1, posizione);
            }
            preparaNodoGruppo(nuovo);
            t->setSelectedItem(nuovo);
            m_aggiornaEtichette = vecchio;
        }
        aggiornaGruppoCorrente(nuovo);
        ui->cmdElimina->setEnabled(false);
        ui->cmdEliminaG->setEnabled(true);
        ui->cmdApplica->setEnabled(true);
        ui->cmdAnnulla->setEnabled(true);
        Passo([&] {
            t->setFocus();
            t->editItem(nuovo.item(), 0);
        });
    });
}

void Menu::cmdElimina_Click()
{
    Protetto(QStringLiteral("#715"), [&] {
        KeyedTree* t = ui->TreeView2;
        const TreeNode n = t->SelectedItem();
        if (!n || n.Tag() != QLatin1String("R"))
            return;
        const QString chiave = n.Key();
        {
            const bool vecchio = m_aggiornaEtichette;
            m_aggiornaEtichette = true;
            const TreeNode prima = n.FirstSibling() != n ? n.Previous() : TreeNode();
            const TreeNode gruppo = n.Parent();
            t->Remove(n);
            if (prima)
                t->setSelectedItem(prima);
            else if (gruppo && !t->SelectedItem())
                t->setSelectedItem(gruppo);
            m_aggiornaEtichette = vecchio;
        }
        modello.EsisteCodice(chiave, 2);
        modello.righe.Rimuovi(chiave);
        dopoRimozione(QStringLiteral("#715"));
    });
}

void Menu::cmdEliminaG_Click()
{
    Protetto(QStringLiteral("#716"), [&] {
        KeyedTree* t = ui->TreeView2;
        const TreeNode g = t->SelectedItem();
        if (!g || !g.Key().startsWith(QLatin1Char('G')))
            return;
        if (g.Children() > 0 && Messaggio(QStringLiteral("21"), vbTrue) != vbYes)
            return;
        {
            const bool vecchio = m_aggiornaEtichette;
            m_aggiornaEtichette = true;
            while (g.Children() > 0) {
                const TreeNode r = g.Child();
                modello.EsisteCodice(r.Key(), 2);
                modello.righe.Rimuovi(r.Key());
                t->Remove(r);
            }
            int posizione = 0;
            modello.AggiornaListaGruppi(g.Key(), 2, posizione);
            modello.AggiornaListaGruppi(g.Key(), 5, posizione);
            if (m_gruppoCorrente == g.Key())
                m_gruppoCorrente.clear();
            t->Remove(g);
            m_aggiornaEtichette = vecchio;
        }
        const TreeNode ora = t->SelectedItem();
        if (t->Count() == 0 || !ora)
            aggiornaGruppoCorrente(TreeNode());
        else
            aggiornaGruppoCorrente(ora.Tag() == QLatin1String("G") ? ora : ora.Parent());
        dopoRimozione(QStringLiteral("#716"));
    });
}

void Menu::dopoRimozione(const QString& luogo)
{
    const TreeNode ora = ui->TreeView2->SelectedItem();
    ui->cmdElimina->setEnabled(ora && ora.Tag() == QLatin1String("R"));
    ui->cmdEliminaG->setEnabled(ora && ora.Tag() == QLatin1String("G"));
    if (ora)
        SelezionaNodo(ora);
    else
        calcoliDa(luogo);
    ui->cmdApplica->setEnabled(true);
    ui->cmdAnnulla->setEnabled(true);
}

void Menu::optGramR_Click()
{
    Protetto(QStringLiteral("#717"), [&] {
        if (G().DatiCaricati) {
            ui->cmdApplica->setEnabled(true);
            ui->cmdAnnulla->setEnabled(true);
            Passo([&] { memorizzaRiga(); });
        }
        calcoliDa(QStringLiteral("#717"));
    });
}

// ---------------------------------------------------------------- line detail

void Menu::SelezionaNodo(const TreeNode& nodo)
{
    if (!nodo)
        return;
    Protetto(QStringLiteral("#711"), [&] {
        if (nodo.Tag() == QLatin1String("G")) {
            RicettaSelezionata = QStringLiteral("-1");
            m_rigaPannello.clear();
            G().DatiCaricati = false;
            for (QLineEdit* e : {ui->txtP, ui->txtCp, ui->txtPerc, ui->txtFinale}) {
                e->clear();
                sfondoCasella(e, false);
            }
            for (QRadioButton* o : {ui->optGramR_1, ui->optGramR_2}) {
                o->setEnabled(false);
                spegni(o);
            }
            G().DatiCaricati = true;
            aggiornaGruppoCorrente(nodo);
            for (QLabel* l : {ui->lblAlc_0, ui->lblAlc_1, ui->lblAlc_2, ui->lblAlc_3})
                l->clear();
            mostraRicettaVisualizzatore();
        } else if (nodo.Tag() == QLatin1String("R")) {
            const QString chiave = nodo.Key();
            RicettaSelezionata = QStringLiteral("-1");
            Passo([&] { mostraRigaPannello(chiave); });
            const bool ricetta = GetInfo(chiave, QStringLiteral("TIPO")) == QLatin1String("R");
            sfondoCasella(ui->txtP, true);
            for (QRadioButton* o : {ui->optGramR_1, ui->optGramR_2}) {
                o->setEnabled(ricetta);
                if (!ricetta)
                    spegni(o);
            }
            if (ricetta)
                RicettaSelezionata = menus::IdChiaveRiga(chiave);
            mostraRicettaVisualizzatore();
            for (QLineEdit* e : {ui->txtCp, ui->txtPerc, ui->txtFinale})
                sfondoCasella(e, true);
            aggiornaGruppoCorrente(nodo.Parent());
        }
    });
    calcoliDa(QStringLiteral("#711"));
}

void Menu::mostraRigaPannello(const QString& chiave)
{
    const RigaMenu* r = modello.righe.Riga(chiave);
    if (!r)
        return;
    m_rigaPannello = chiave;
    const QString& codice = r->Codice;
    G().DatiCaricati = false;
    ScriviTestoIntero(ui->txtP, QString::number(r->Porzioni));
    ui->optGramR_1->setAutoExclusive(false);
    ui->optGramR_2->setAutoExclusive(false);
    ui->optGramR_1->setChecked(r->Grammatura == 1);
    ui->optGramR_2->setChecked(r->Grammatura == 2);
    ui->optGramR_1->setAutoExclusive(true);
    ui->optGramR_2->setAutoExclusive(true);
    Passo([&] {
        // a line that cannot be costed (a dish whose cost would leave a
        // product or a row out, a priced product whose unit holds nothing)
        // shows none (the status line names it), and its price is not
        // worked out from one
        if (menus::LineaFerma(QString(), r->Tipo, codice))
            ui->lblAlc_0->clear();
        else
            ui->lblAlc_0->setText(FormattaNumero(CostoServizioRiga(codice, r->Tipo), G().MascheraBase));
    });
    ScriviTestoIntero(ui->txtCp, QString::number(r->CopertiSpesa));
    ScriviTestoIntero(ui->txtPerc, vb::CStr(r->Perc));
    ScriviTestoIntero(ui->txtFinale, FormattaNumero(r->Finale, G().MascheraBase));
    CalcolaRigaCarta();
    m_pannelloMostrato = pannello();
    for (const QLineEdit* e : {ui->txtP, ui->txtCp, ui->txtPerc, ui->txtFinale})
        m_digitate.remove(e);
    G().DatiCaricati = true;
}

menus::PannelloRiga Menu::pannello() const
{
    PannelloRiga p;
    p.porzioni = TestoLetto(ui->txtP);
    p.grammatura = ui->optGramR_1->isChecked() ? 1 : ui->optGramR_2->isChecked() ? 2 : 0;
    p.copertiSpesa = TestoLetto(ui->txtCp);
    p.perc = TestoLetto(ui->txtPerc);
    p.finale = TestoLetto(ui->txtFinale);
    return p;
}

void Menu::memorizzaRiga()
{
    // The boxes hold the figures of the line they show; a line selected in
    // the tree while the panel shows none (or another) has none typed here.
    const TreeNode n = ui->TreeView2->SelectedItem();
    if (!n || n.Tag() != QLatin1String("R") || m_rigaPannello.isEmpty() || n.Key() != m_rigaPannello)
        return;
    // Only what the panel shows otherwise than when it was filled goes into
    // the line: a price the panel works out on showing the line (from its
    // food cost) is not the line's stored price until something changes it.
    RigaMenu* r = modello.righe.Riga(m_rigaPannello);
    if (!r)
        return;
    const RigaMenu prima = *r;
    const PannelloRiga p = pannello();
    modello.righe.Memorizza(m_rigaPannello, p);
    const PannelloRiga& mostrato = m_pannelloMostrato;
    if (p.porzioni == mostrato.porzioni)
        r->Porzioni = prima.Porzioni;
    if (p.grammatura == mostrato.grammatura)
        r->Grammatura = prima.Grammatura;
    if (p.copertiSpesa == mostrato.copertiSpesa)
        r->CopertiSpesa = prima.CopertiSpesa;
    if (p.perc == mostrato.perc)
        r->Perc = prima.Perc;
    if (p.finale == mostrato.finale)
        r->Finale = prima.Finale;
    m_pannelloMostrato = p;
}

// ---------------------------------------------------------------- à la carte pricing

bool Menu::CalcolaRigaCarta(bool completo)
{
    // The panel prices the line it shows; a group shows none.
    const TreeNode n = ui->TreeView2->SelectedItem();
    if (!n || n.Tag() != QLatin1String("R"))
        return false;
    // A price the line holds apart from its food cost (a serving that costs
    // nothing, no percentage), or the one its food cost was worked out from
    // (the cook's), is shown as it is stored.
    const RigaMenu* r = n.Key() == m_rigaPannello ? modello.righe.Riga(m_rigaPannello) : nullptr;
    const PrezzoRiga p = menus::CalcolaRigaCarta(ui->lblAlc_0->text(), TestoLetto(ui->txtPerc), TestoLetto(ui->txtIva),
                                                 r ? r->Finale : 0.0);
    const QString base = G().MascheraBase;
    ui->lblAlc_1->setText(FormattaNumero(p.prezzo, base));
    // A price beyond its box is not shown: the box keeps the line's.
    if (!p.oltre)
        ScriviTestoIntero(ui->txtFinale, FormattaNumero(p.finale, base));
    if (!completo)
        return p.oltre;
    if (p.finale > 0) {
        ui->lblAlc_2->setText(FormattaNumero(p.controvalore, G().MascheraControvalore));
        ui->lblAlc_3->setText(FormattaNumero(p.margine, base));
    } else {
        ui->lblAlc_2->setText(QStringLiteral("0"));
        ui->lblAlc_3->setText(QStringLiteral("0"));
    }
    return p.oltre;
}

void Menu::CalcoliRicetteCarta()
{
    Protetto(QStringLiteral("#712"), [&] {
        QList<int> tenute;
        const std::optional<double> media =
            menus::CalcoliRicetteCarta(TipoScelto(), TestoLetto(ui->txtIva), modello.righe, G().DB, &tenute);
        if (media)
            ScriviTestoIntero(ui->txtDoruVaze, TestoMedia(*media));
        // Said where the cook is: this runs as a box is left.
        if (!tenute.isEmpty())
            AvvisoNelloStato(kPrezzoOltreCasella);
    });
}

// The line panel sits on the first tab with the composition, so a key typed
// in it never brings the cost tab forward (that would take the box away from
// under the user's fingers).
void Menu::txtPerc_KeyUp()
{
    Passo([&] { CalcolaRigaCarta(false); });
}

void Menu::txtFinale_KeyUp()
{
    Passo([&] {
        const DaFinale d = PercDaFinale(ui->lblAlc_0->text(), TestoLetto(ui->txtFinale), TestoLetto(ui->txtIva));
        ui->lblAlc_1->setText(FormattaNumero(d.netto, G().MascheraBase));
        ScriviTestoIntero(ui->txtPerc, vb::Format(d.perc, QStringLiteral("##0.#0")));
    });
}

void Menu::rigaCarta_LostFocus(QLineEdit* casella)
{
    // A box passed through, or a panel showing no line, changes nothing:
    // neither the line nor the menu's food cost nor the other lines' prices.
    if (!lasciataDigitata(casella) || m_rigaPannello.isEmpty())
        return;
    // A food cost that would price the line beyond its price box (a
    // hundredth of a percent on a dish that costs something) is not the
    // line's: the line keeps its food cost and price, the box shows them
    // again and the cook reads why in the status line.
    if (casella == ui->txtPerc)
        if (const RigaMenu* r = modello.righe.Riga(m_rigaPannello);
            r && menus::CalcolaRigaCarta(ui->lblAlc_0->text(), TestoLetto(ui->txtPerc), TestoLetto(ui->txtIva), r->Finale)
                     .oltre) {
            ScriviTestoIntero(ui->txtPerc, vb::CStr(r->Perc));
            Passo([&] { CalcolaRigaCarta(); });
            AvvisoNelloStato(kPrezzoOltreCasella);
            return;
        }
    Passo([&] { memorizzaRiga(); });
    if (casella == ui->txtCp)
        return;
    Passo([&] { CalcolaRigaCarta(); });
    CalcoliRicetteCarta();
    // The price is written in the currency's format; a text that is no
    // figure, or one out of the box's range, stays as typed for the save to
    // name, never turned into a figure.
    if (casella == ui->txtFinale)
        Passo([&] {
            const CasellaNumero* n = CasellaNumero::di(ui->txtFinale);
            const QString testo = ui->txtFinale->text();
            const std::optional<double> v = testo.trimmed().isEmpty() ? std::optional<double>(0.0)
                                            : n                        ? n->valore()
                                                                       : NumeroDigitato(testo);
            if (v)
                ScriviTestoIntero(ui->txtFinale, FormattaNumero(*v, G().MascheraBase));
        });
}

void Menu::txtP_LostFocus()
{
    // A panel that shows no line has no portions to put right, and portions
    // only passed through (another tool's 0 too) stay as they are.
    if (!lasciataDigitata(ui->txtP) || m_rigaPannello.isEmpty())
        return;
    Protetto(QStringLiteral("#718"), [&] {
        Passo([&] {
            if (TestoLetto(ui->txtP).trimmed().isEmpty() || vb::Val(TestoLetto(ui->txtP)) == 0)
                ui->txtP->setText(QStringLiteral("1"));
        });
        Passo([&] { memorizzaRiga(); });
        calcoliDa(QStringLiteral("#718"));
    });
}

void Menu::txtIva_Change()
{
    segnaModifica();
    if (G().DatiCaricati && TipoScelto() == kTipoAllaCarta && !m_ivaModificata) {
        m_avvisoIva = true;
        m_ivaModificata = true;
    }
}
