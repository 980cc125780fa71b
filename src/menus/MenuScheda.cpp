// The card of the menu window: loading (GestioneInput), the combos, the
// required fields, the save with its tree update and the header's input.

#include "menus/Menu.h"
#include "ui_Menu.h"

#include "menus/RigheCarta.h"

#include "services/LimiteColonna.h"
#include "services/AlberoDettaglio.h"
#include "services/ChiaveRecord.h"
#include "services/CasellaNumero.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include <QRegularExpression>
#include <QTimer>

#include <limits>

using menus::CampoMancante, menus::ChiaveMenu, menus::ElementiPortate, menus::ElementiTipiMenu,
      menus::EsitoSalvataggio, menus::EtichettaCampo, menus::Gruppo, menus::LeggiMenu,
      menus::MenuLetto, menus::PosizionePortata, menus::RigaLetta, menus::SchedaMenu,
      menus::SqlScelte, menus::SqlTutteLeRicette, menus::kCaselle, menus::kTipoAllaCarta;
using widgets::KeyedTree;
using widgets::TreeNode;

namespace {

// A menu the tree still lists that the archive no longer holds: its box
// names it.
class MenuScomparso : public dao::DaoError, public ErroreDetto {
public:
    explicit MenuScomparso(const QString& nome)
        : dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("No current record."))
        , ErroreDetto(TestoMessaggio(1076).arg(ValoreMostrato(nome)), 48)
    {
    }
};

const QColor kGrigio(192, 192, 192);
const QColor kGrigioChiaro(224, 224, 224);

void sfondo(QWidget* w, const QColor& colore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colore);
    p.setColor(QPalette::Button, colore);
    w->setPalette(p);
}

// A box the user may type in (white) or a locked one (grey).
void apri(QLineEdit* e, bool aperta, const QColor& chiuso = kGrigio)
{
    e->setReadOnly(!aperta);
    sfondo(e, aperta ? ColoreBianco : chiuso);
}

// A stored selling price as its box shows it on loading: to the cent, or to
// every decimal the base currency keeps when it keeps more (a price a
// change into a currency of three decimals left is neither shown nor worked
// with rounded to two).
QString PrezzoCaricato(const QString& prezzo)
{
    bool numero = false;
    const int decimali = G().Impostazioni.DecBase.trimmed().toInt(&numero);
    return vb::Format(prezzo, numero && decimali > 2 && decimali < 10
                                  ? QStringLiteral("###,##0.") + QString(decimali, QLatin1Char('0'))
                                  : QStringLiteral("###,##0.#0"));
}

} // namespace

// ---------------------------------------------------------------- combos

void Menu::CaricaTipiMenu()
{
    ui->cboMenu->Clear();
    for (const QString& e : ElementiTipiMenu())
        ui->cboMenu->AddItem(e);
}

void Menu::CaricaPortate()
{
    ui->cboRicette->Clear();
    for (const QString& e : ElementiPortate())
        ui->cboRicette->AddItem(e);
}

void Menu::SelezionaPortata(const QString& titolo)
{
    const int posizione = PosizionePortata(titolo);
    // A position the course list does not reach (other courses in the
    // archive) selects nothing.
    if (posizione >= 0 && posizione < ui->cboRicette->ListCount())
        ui->cboRicette->setListIndex(posizione);
}

// ---------------------------------------------------------------- loading

void Menu::GestioneInput(const QString& chiave)
{
    // A number beyond the archive's numbering opens nothing: named, no menu.
    if (!chiave.isEmpty() && chiave != QLatin1String("~INS~") && !ChiaveApribile(chiave)) {
        GestioneInput(QString());
        return;
    }
    G().DatiCaricati = false;
    m_digitate.clear();
    m_prezzoFisso = menus::PrezzoFisso::Nessuno;
    RicettaSelezionata = QStringLiteral("-1");
    m_righeEscluse.clear();
    m_idCaricato.clear();
    m_righeLette.clear();
    m_righeCaricate.clear();
    m_posizioniGruppi.clear();
    if (chiave.isEmpty()) {
        ModoEdit.clear();
        Protetto(QStringLiteral("#003"), [&] { svuotaScheda(); });
    } else {
        Protetto(QStringLiteral("#003"), [&] { preparaScheda(); });
        if (chiave == QLatin1String("~INS~")) {
            ModoEdit = QStringLiteral("~INS~");
            Protetto(QStringLiteral("#003"), [&] { CaricaGruppi(); });
            const SqlScelte tutte = SqlTutteLeRicette();
            G().SqlRicerca = tutte.sql;
            G().ParametriRicerca = tutte.parametri;
            G().EntitaRicerca = QStringLiteral("R");
            if (G().Impostazioni.CaricaRicette != 0)
                Protetto(QStringLiteral("#003"), [&] { CaricaLista(); });
            ui->cmdAnnulla->setEnabled(true);
            ui->SSTab1->setCurrentIndex(0);
            if (G().Impostazioni.Tips != 0)
                Messaggio(QStringLiteral("50"));
        } else {
            ModoEdit = QStringLiteral("~UPD~");
            Protetto(QStringLiteral("#003"), [&] { caricaMenu(chiave); });
            Passo([&] { fuocoPrimoCampo(); });
        }
        Calcoli();
        // What a save would write of the lines as they were read: the
        // columns it still writes so later are written back as read.
        if (!m_righeLette.isEmpty())
            Passo([&] { m_righeCaricate = menus::ColonneRighe(leggiScheda()); });
    }
    aggiornaListaScelte();
    G().DatiCaricati = true;
    if (!m_righeEscluse.isEmpty())
        MostraBox(TestoRigheEscluse(m_righeEscluse), 48);
}

void Menu::svuotaScheda()
{
    m_rigaPannello.clear();
    ui->pnlPrincipale->setEnabled(false);
    QList<QLineEdit*> caselle(std::begin(m_txt1), std::end(m_txt1));
    caselle << ui->txtP << ui->txtIva << ui->txtDoruVaze << ui->txtPrezzoVCop << ui->txtPrezzoVMenu << ui->txtCp
            << ui->txtPerc << ui->txtFinale;
    for (QLineEdit* e : caselle) {
        e->clear();
        apri(e, false);
    }
    for (QRadioButton* o : {ui->optGram_1, ui->optGram_2, ui->optGramR_1, ui->optGramR_2}) {
        impostaGrammatura(o, nullptr, 0);
        o->setEnabled(false);
    }
    ui->cboMenu->setListIndex(-1);
    sfondo(ui->cboMenu, kGrigio);
    ui->cboMenu->setLocked(true);
    ui->Ricette2->setVisible(true);
    ui->cboRicette->setVisible(false);
    ui->cboRicette->setLocked(true);
    ui->lstRicette->setVisible(false);
    ui->lstRicette->setEnabled(false);
    ui->TreeView2->setVisible(false);
    ui->TreeView2->setEnabled(false);
    for (QPushButton* b : {ui->cmdElimina, ui->cmdEliminaG, ui->cmdAggiungiG})
        b->setEnabled(false);
    modello.lstCodici.clear();
    modello.lstGruppi.clear();
    svuotaFigure();
}

// No figure of an earlier menu stays on view: the menu loaded next shows
// only what its own costing computes (nothing, for an à la carte menu or
// one without covers).
void Menu::svuotaFigure()
{
    for (int i : {2, 4, 5, 7, 12, 13, 14, 16, 17, 19, 20, 21})
        m_pnl2[i]->clear();
    for (QLabel* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^(lblAlc|lblPnl)_\\d+$"))))
        l->clear();
    CostoCopertoCorrente = 0;
    CostoMenuCorrente = 0;
}

void Menu::preparaScheda()
{
    svuotaFigure();
    modello.Azzera();
    m_gruppoCorrente.clear();
    m_rigaPannello.clear();
    {
        const bool vecchio = m_aggiornaEtichette;
        m_aggiornaEtichette = true;
        ui->TreeView2->Clear();
        m_aggiornaEtichette = vecchio;
    }
    ui->pnlPrincipale->setEnabled(true);
    const dao::TableDef def = G().DB.TableDefs(QStringLiteral("Menu"));
    for (QLineEdit* e : m_txt1) {
        e->clear();
        apri(e, true);
        int lunghezza = 32767;
        if (const dao::FieldDef* f = def.field(e->property("Tag").toString())) {
            switch (f->type) {
            case dao::DataType::Integer:
            case dao::DataType::Long:
            case dao::DataType::Double:
                lunghezza = LunghezzaCifraCasella;
                break;
            case dao::DataType::Date:
                lunghezza = 10;
                break;
            case dao::DataType::Text:
                lunghezza = f->size;
                break;
            default:
                break;
            }
        }
        e->setMaxLength(lunghezza);
    }
    // A food cost worked out from a price below the cost, and a price, are
    // stored as they are, up to the largest figure a box takes: their boxes
    // hold it whole with its thousands points, never cut to its first digits.
    const QList<QPair<QLineEdit*, int>> limiti = {{ui->txtP, 5},
                                                  {ui->txtIva, 3},
                                                  {ui->txtDoruVaze, LunghezzaCifraCasella},
                                                  {ui->txtPrezzoVCop, LunghezzaCifraCasella},
                                                  {ui->txtPrezzoVMenu, LunghezzaCifraCasella},
                                                  {ui->txtCp, 5},
                                                  {ui->txtPerc, LunghezzaCifraCasella},
                                                  {ui->txtFinale, LunghezzaCifraCasella}};
    for (const auto& [e, n] : limiti) {
        e->clear();
        e->setMaxLength(n);
    }
    apri(ui->txtIva, true);
    for (QRadioButton* o : {ui->optGram_1, ui->optGram_2, ui->optGramR_1, ui->optGramR_2}) {
        impostaGrammatura(o, nullptr, 0);
        o->setEnabled(true);
    }
    // A new menu takes the type of the type node opened in the tree.
    ui->cboMenu->setLocked(false);
    if (!m_tipoCorrente.isEmpty()) {
        const QString codice = vb::Format(m_tipoCorrente.mid(1), QStringLiteral("000"));
        ui->cboMenu->setListIndex(CercaCodiceLista(ui->cboMenu, codice));
    } else {
        ui->cboMenu->setListIndex(-1);
    }
    sfondo(ui->cboMenu, ColoreBianco);
    sfondo(ui->cboRicette, ColoreBianco);
    ui->cboRicette->setLocked(false);
    ui->cboRicette->setVisible(true);
    ui->Ricette2->setVisible(false);
    ui->lstRicette->setVisible(true);
    ui->lstRicette->setEnabled(true);
    ui->TreeView2->setVisible(true);
    ui->TreeView2->setEnabled(true);
    ui->cmdElimina->setEnabled(false);
    ui->cmdEliminaG->setEnabled(true);
    ui->cmdAggiungiG->setEnabled(true);
    for (int i = 0; i < ui->SSTab1->count(); ++i)
        if (QWidget* f = findChild<QWidget*>(QStringLiteral("Frame1_%1").arg(i)))
            f->setEnabled(i == ui->SSTab1->currentIndex());
}

void Menu::caricaMenu(const QString& id)
{
    const std::optional<MenuLetto> m = LeggiMenu(id);
    if (!m) {
        // Gone from the archive since the tree was read (another program
        // or session deleted it): the menu the cook clicked is named.
        const TreeNode nodo = ui->TreeView1->FindTag(id);
        throw MenuScomparso(nodo ? nodo.Text() : id);
    }
    m_idCaricato = m->id;
    for (int i = 0; i < kCaselle; ++i)
        ScriviTestoIntero(m_txt1[i], m->caselle[i]);
    ui->cboMenu->setListIndex(CercaCodiceLista(ui->cboMenu, m->tipo));
    sfondo(ui->cboMenu, ColoreBianco);
    ui->cboMenu->setLocked(false);
    impostaGrammatura(ui->optGram_1, ui->optGram_2, int(vb::Val(m->grammatura)));
    ScriviTestoIntero(ui->txtDoruVaze, m->doruVaze);
    ScriviTestoIntero(ui->txtIva, m->iva);
    if (m->tipo != kTipoAllaCarta) {
        for (QLineEdit* e : {ui->txtDoruVaze, ui->txtPrezzoVCop, ui->txtPrezzoVMenu})
            apri(e, true);
        ScriviTestoIntero(ui->txtPrezzoVCop, PrezzoCaricato(m->prezzoVCop));
        ScriviTestoIntero(ui->txtPrezzoVMenu, PrezzoCaricato(m->prezzoVMenu));
        // A price the cook typed was saved as typed: it stands again.
        m_prezzoFisso = menus::PrezzoStabilito(
            {m->caselle[1], m->iva, m->doruVaze, m->prezzoVCop, m->prezzoVMenu, m->costoCoperto, m->costoMenu});
    }
    m_posizioniGruppi = m->posizioniGruppi;
    for (const Gruppo& g : m->gruppi) {
        aggiungiGruppo(g.chiave, g.titolo);
        ui->TreeView2->setSelectedItem(ui->TreeView2->Node(g.chiave));
    }
    for (const RigaLetta& r : m->righe) {
        aggiungiRiga(r);
        m_righeLette.insert(r.chiave(), r.colonne);
    }
    m_righeEscluse = m->escluse;
}

void Menu::fuocoPrimoCampo()
{
    switch (ui->SSTab1->currentIndex()) {
    case 0:
        if (m_txt1[0]->isEnabled())
            m_txt1[0]->setFocus();
        break;
    case 1: ui->txtDoruVaze->setFocus(); break;
    case 2: ui->TreeView2->setFocus(); break;
    case 3: m_txt1[2]->setFocus(); break;
    case 4: m_txt1[3]->setFocus(); break;
    case 5: m_txt1[4]->setFocus(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- type and grammage

void Menu::cboMenu_Click()
{
    Passo([&] {
        if (ui->cboMenu->ListIndex() < 0)
            return;
        QLineEdit* prezzi[] = {ui->txtPrezzoVCop, ui->txtPrezzoVMenu};
        if (ui->cboMenu->SelectedCode() == kTipoAllaCarta) {
            ui->pilaDettaglio->setCurrentWidget(ui->frCarte);
            ui->frCarte->setEnabled(true);
            ui->frBanc->setEnabled(false);
            apri(ui->txtDoruVaze, false, kGrigioChiaro);
            for (QLineEdit* e : prezzi) {
                e->clear();
                apri(e, false);
            }
            m_pnl2[18]->setText(ui->lblMediaDoruVaze->text());
        } else {
            ui->pilaDettaglio->setCurrentWidget(ui->frBanc);
            ui->frBanc->setEnabled(true);
            ui->frCarte->setEnabled(false);
            if (ui->txtDoruVaze->text().isEmpty())
                ScriviTestoIntero(ui->txtDoruVaze, vb::CStr(G().Impostazioni.DoruVaze));
            apri(ui->txtDoruVaze, true);
            for (QLineEdit* e : prezzi) {
                apri(e, true);
                e->clear();
            }
            m_pnl2[18]->setText(m_captionDoruVaze);
        }
    });
    Calcoli();
    segnaModifica();
}

int Menu::grammaturaMenu() const
{
    return ui->optGram_1->isChecked() ? 1 : ui->optGram_2->isChecked() ? 2 : 0;
}

// Sets a pair of options by value (1 the first, 2 the second, 0 none).
void Menu::impostaGrammatura(QRadioButton* uno, QRadioButton* due, int valore)
{
    for (QRadioButton* o : {uno, due}) {
        if (!o)
            continue;
        o->setAutoExclusive(false);
        o->setChecked((o == uno && valore == 1) || (o == due && valore == 2));
        o->setAutoExclusive(true);
    }
}

void Menu::optGram_Click()
{
    segnaModifica();
    aggiornaListaScelte();
}

bool Menu::ControlloInsRicette() const
{
    return menus::ControlloInsRicette(ui->cboMenu->ListIndex() >= 0, copertiLetti(), grammaturaMenu());
}

QString Menu::copertiLetti() const
{
    const QString testo = TestoLetto(m_txt1[1]);
    if (testo.trimmed().isEmpty() || menus::CopertiAccettati(testo))
        return testo;
    return QString();
}

void Menu::aggiornaListaScelte()
{
    ui->lstRicette->setEnabled(ControlloInsRicette());
}

// ---------------------------------------------------------------- required fields and save

bool Menu::ControllaDati()
{
    CampoMancante campo = CampoMancante::Nessuno;
    Passo([&] {
        campo = menus::ControllaDati(m_txt1[0]->text(), ui->cboMenu->ListIndex() >= 0, TipoScelto(),
                                     TestoLetto(m_txt1[1]), grammaturaMenu());
    });
    if (campo == CampoMancante::Nessuno)
        return true;
    if (campo == CampoMancante::CopertiOltre) {
        // the covers box's own refusal, with the range it takes
        const CasellaNumero* n = CasellaNumero::di(m_txt1[1]);
        MostraBox(RifiutoTesto(n ? n->nome() : CasellaNumero::NomeCasella(m_txt1[1]),
                                              m_txt1[1]->text(), menus::RegolaCoperti())
                      .value_or(QString()),
                  48);
    } else {
        Messaggio(QStringLiteral("002") + EtichettaCampo(campo));
    }
    Passo([&] {
        if (campo != CampoMancante::Tipo)
            ui->SSTab1->setCurrentIndex(0);
        switch (campo) {
        case CampoMancante::Descrizione: m_txt1[0]->setFocus(); break;
        case CampoMancante::Tipo: ui->cboMenu->setFocus(); break;
        case CampoMancante::Coperti: case CampoMancante::CopertiOltre: m_txt1[1]->setFocus(); break;
        case CampoMancante::Grammatura: ui->optGram_1->setFocus(); break;
        case CampoMancante::Nessuno: break;
        }
    });
    return false;
}

SchedaMenu Menu::leggiScheda() const
{
    SchedaMenu s;
    s.modoEdit = ModoEdit;
    s.copia = G().ModalitaCopia;
    s.id = m_idCaricato;
    for (int i = 0; i < kCaselle; ++i)
        s.caselle[i] = TestoLetto(m_txt1[i]);
    const int i = ui->cboMenu->ListIndex();
    s.tipoScelto = i >= 0;
    if (s.tipoScelto) {
        s.tipo = ui->cboMenu->Code(i);
        s.nomeTipo = widgets::itemDisplay(ui->cboMenu->List(i)).trimmed();
    }
    s.grammatura = grammaturaMenu();
    s.iva = TestoLetto(ui->txtIva);
    s.doruVaze = TestoLetto(ui->txtDoruVaze);
    s.prezzoVCop = TestoLetto(ui->txtPrezzoVCop);
    s.prezzoVMenu = TestoLetto(ui->txtPrezzoVMenu);
    s.nomeFinale = CasellaNumero::NomeCasella(ui->txtFinale);
    s.nomePerc = CasellaNumero::NomeCasella(ui->txtPerc);
    s.costoCoperto = CostoCopertoCorrente;
    s.costoMenu = CostoMenuCorrente;
    s.gruppi = modello.lstGruppi;
    s.nodi = nodiComposizione();
    s.righe = &modello.righe;
    s.righeLette = m_righeLette;
    s.righeCaricate = m_righeCaricate;
    s.posizioniGruppi = m_posizioniGruppi;
    return s;
}

bool Menu::SaveMenu()
{
    // A menu opened without some of its stored lines would lose them.
    if (!m_righeEscluse.isEmpty()) {
        MostraBox(TestoRigheEscluse(m_righeEscluse), 48);
        return false;
    }
    if (ModoEdit.isEmpty())
        return false;
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named before anything is stored.
    if (!limite::TestiAmmessi(this))
        return false;
    if (!ControllaDati())
        return false;
    // A figure no menu has, or a box holding no number, is refused by its
    // caption before the costs are worked out from it.
    if (!CasellaNumero::ControllaCaselle(this))
        return false;
    if (!figureAccettate())
        return false;
    // The costs stored are those shown, computed from what the card holds now.
    Calcoli();
    if (!ricettePrezzabili())
        return false;
    if (!figureCalcolateAccettate())
        return false;
    const SchedaMenu s = leggiScheda();
    const EsitoSalvataggio e = menus::SaveMenu(s);
    if (!e.salvato)
        return false;
    // The lines as now stored are those the next save writes back.
    m_righeLette = e.righeScritte;
    m_righeCaricate = e.righeCalcolate;
    m_posizioniGruppi = e.posizioniGruppi;
    // The rows are committed: the trees follow them.
    Protetto(QStringLiteral("#001"), [&] { aggiornaAlberoDopo(e, s); });
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    return true;
}

bool Menu::figureAccettate()
{
    // The covers and the VAT rate under their boxes' whole rule, whoever
    // wrote them (a figure loaded from the archive as well); the food cost
    // and the prices, which the window also works out, here only when they
    // are no figure: their range is judged once the costs are worked out.
    for (QLineEdit* e : {m_txt1[1], ui->txtIva, ui->txtDoruVaze, ui->txtPrezzoVCop, ui->txtPrezzoVMenu}) {
        const CasellaNumero* n = CasellaNumero::di(e);
        if (!n)
            continue;
        const bool intera = e == m_txt1[1] || e == ui->txtIva;
        if (!intera && !NumeroMalformato(e->text()))
            continue;
        // no covers are the required fields' to tell (an à la carte menu
        // may have none)
        if (e == m_txt1[1] && NumeroDigitato(e->text()) == 0.0)
            continue;
        if (const std::optional<QString> r = RifiutoTesto(n->nome(), e->text(), n->regola())) {
            MostraBox(*r, 48);
            MostraControllo(e);
            return false;
        }
    }
    return true;
}

bool Menu::ricettePrezzabili()
{
    menus::FermoMenu fermo;
    if (!Protetto(QString(), [&] { fermo = menus::MenuFermato(TestoLetto(m_txt1[0]), modello.righe); }))
        return false;
    if (const std::optional<costing::ProdottoEscluso>& escluso = fermo.escluso) {
        // The menu would store a cost, and its lines prices, that leave the
        // product out: nothing is written, the lines stay as the cook left
        // them.
        MostraBox(costing::TestoNonSalvato(*escluso), 48);
        return false;
    }
    // Nor a cost every recalculation refuses (a priced product whose
    // purchase unit holds nothing, a recipe row without a quantity): the
    // window keeps every edit, the cook reads what to mend.
    if (!fermo.fermo)
        return true;
    MostraBox(fermo.fermo->testoBox(), fermo.fermo->stileBox());
    return false;
}

bool Menu::figureCalcolateAccettate()
{
    using menus::FiguraCalcolata;
    using menus::PrezzoFisso;
    const FiguraCalcolata oltre = menus::FiguraOltreCasella(CostoCopertoCorrente, CostoMenuCorrente,
                                                           TestoLetto(ui->txtPrezzoVCop),
                                                           TestoLetto(ui->txtPrezzoVMenu));
    auto testo = [this](const char* nome) {
        const QLabel* l = findChild<QLabel*>(QLatin1String(nome));
        return l ? l->text().simplified() : QString();
    };
    const QString coperti = CasellaNumero::NomeCasella(m_txt1[1]);
    const QString doruVaze = CasellaNumero::NomeCasella(ui->txtDoruVaze);
    const QString prezzoCoperto = CasellaNumero::NomeCasella(ui->txtPrezzoVCop);
    const QString prezzoMenu = CasellaNumero::NomeCasella(ui->txtPrezzoVMenu);
    const QString massimo = vb::Format(MassimoCifra, QStringLiteral("###,###,##0"));
    auto rifiuta = [&](const QString& figura, const QString& valore, const QString& limite, const QString& prima,
                       const QString& seconda, QLineEdit* fuoco) {
        MostraBox(menus::TestoFiguraOltre(figura, valore, limite, prima, seconda), 48);
        MostraControllo(fuoco);
        return false;
    };
    // The figure too large, and the boxes it is worked out from: those the
    // cook corrects.
    switch (oltre) {
    case FiguraCalcolata::CostoCoperto:
    case FiguraCalcolata::CostoMenu: {
        const bool coperto = oltre == FiguraCalcolata::CostoCoperto;
        return rifiuta(testo("pnl2_8") + QLatin1Char(' ') + testo(coperto ? "pnl2_0" : "pnl2_1"),
                       FormattaNumero(coperto ? CostoCopertoCorrente : CostoMenuCorrente, G().MascheraBase), massimo,
                       coperti, CasellaNumero::NomeCasella(ui->txtP), m_txt1[1]);
    }
    case FiguraCalcolata::PrezzoCoperto: {
        const bool daMenu = m_prezzoFisso == PrezzoFisso::Menu;
        return rifiuta(prezzoCoperto, ui->txtPrezzoVCop->text(), massimo, daMenu ? prezzoMenu : doruVaze,
                       daMenu ? coperti : QString(), daMenu ? ui->txtPrezzoVMenu : ui->txtDoruVaze);
    }
    case FiguraCalcolata::PrezzoMenu: {
        const bool daCoperto = m_prezzoFisso == PrezzoFisso::Coperto;
        return rifiuta(prezzoMenu, ui->txtPrezzoVMenu->text(), massimo, coperti,
                       daCoperto ? prezzoCoperto : doruVaze, m_txt1[1]);
    }
    case FiguraCalcolata::Nessuna:
        break;
    }
    // The food cost: the one a typed price means is stored as worked out,
    // above 100 for a price below the cost; beyond the box's largest figure
    // (a price of a cent against a large cost) it is named with the price it
    // comes from. One typed or loaded, by its box's rule.
    const bool daPrezzo = m_prezzoFisso != PrezzoFisso::Nessuno;
    const bool daMenu = m_prezzoFisso == PrezzoFisso::Menu;
    const std::optional<QString> r = RifiutoDoruVaze(doruVaze, ui->txtDoruVaze->text(),
                                                     daPrezzo ? (daMenu ? prezzoMenu : prezzoCoperto) : QString());
    if (!r)
        return true;
    MostraBox(*r, 48);
    MostraControllo(daPrezzo ? (daMenu ? ui->txtPrezzoVMenu : ui->txtPrezzoVCop) : ui->txtDoruVaze);
    return false;
}

void Menu::aggiornaAlberoDopo(const EsitoSalvataggio& e, const SchedaMenu& s)
{
    {
        const bool vecchio = m_aggiornaEtichette;
        m_aggiornaEtichette = true;
        for (const auto& [chiave, testo] : e.testiTagliati) {
            if (TreeNode n = ui->TreeView2->FindNode(chiave)) {
                n.setText(testo);
                n.item()->setToolTip(0, QLatin1Char(' ') + testo + QLatin1Char(' '));
            }
            if (!chiave.startsWith(QLatin1Char('G')))
                modello.righe.Rinomina(chiave, testo);
        }
        m_aggiornaEtichette = vecchio;
    }
    KeyedTree* t = ui->TreeView1;
    auto zitto = m_albero->silenzio();
    const QString chiave = ChiaveMenu(e.id);
    auto mostra = [&] {
        TreeNode n = t->Node(chiave);
        t->setSelectedItem(n);
        n.EnsureVisible();
        GestioneInput(e.id);
        m_albero->impostaNodoCaricato(chiave);
        impostaTipoCorrente(n.Parent().Key());
        configura(2, 3);
        aggiornaStampe();
    };
    if (e.nuovo) {
        aggiungiNodoMenu(s.tipo, s.nomeTipo, e.id, e.descrizione);
        if (s.modoEdit == QLatin1String("~INS~")) {
            mostra();
        } else if (!s.id.isEmpty()) {
            // A copy: the card shows the copied menu again as it is stored;
            // the edits that were pending went into the copy.
            GestioneInput(s.id);
        }
    } else if (e.tipoCambiato) {
        if (t->Exists(chiave))
            t->Remove(chiave);
        aggiungiNodoMenu(s.tipo, s.nomeTipo, e.id, s.caselle[0]);
        mostra();
    } else if (TreeNode n = t->FindNode(chiave)) {
        n.setText(s.caselle[0]);
    }
}

bool Menu::cmdApplica_Click()
{
    bool salvato = false;
    Passo([&] { salvato = SaveMenu(); });
    return salvato;
}

void Menu::cmdAnnulla_Click()
{
    Passo([&] {
        const QString id = m_idCaricato;
        ModoEdit.clear();
        m_albero->selezionaSenzaEventi(m_albero->nodoCaricato());
        GestioneInput(id);
        if (id.isEmpty())
            m_albero->impostaNodoCaricato(QString());
        ui->cmdApplica->setEnabled(false);
        ui->cmdAnnulla->setEnabled(false);
        aggiornaStampe();
    });
}

void Menu::Nuovo()
{
    if (!m_albero->lasciaRecord())
        return;
    ui->cmdApplica->setEnabled(false);
    ui->cmdAnnulla->setEnabled(false);
    GestioneInput(QStringLiteral("~INS~"));
    m_albero->impostaNodoCaricato(QStringLiteral("Radice"));
    aggiornaStampe();
    Passo([&] { m_txt1[0]->setFocus(); });
}

// ---------------------------------------------------------------- header fields

void Menu::txt1_Change(int)
{
    segnaModifica();
}

void Menu::txt1_GotFocus(int)
{
    // Covers the box refuses were never carried to the lines: the lines
    // still follow the covers before them.
    if (const std::optional<qint32> coperti = menus::CopertiAccettati(TestoLetto(m_txt1[1])))
        m_copertiPrecedenti = *coperti;
}

void Menu::txt1_LostFocus(int indice)
{
    // A box only passed through puts nothing right and works nothing out:
    // covers another tool stored as 0 stay 0 until the cook types some.
    if (!lasciataDigitata(m_txt1[indice])) {
        aggiornaListaScelte();
        return;
    }
    if (indice != 1) {
        Calcoli();
        aggiornaListaScelte();
        return;
    }
    QLineEdit* coperti = m_txt1[1];
    if (coperti->text().trimmed().isEmpty() || vb::Val(TestoLetto(coperti)) == 0)
        coperti->setText(QStringLiteral("1"));
    MostraStato(QStringLiteral("174"), true);
    // Covers the box refuses (beyond its range, no figure) are not carried
    // to the lines and nothing is worked out from them; the save refuses
    // them by the box's name and range.
    const std::optional<qint32> letti = menus::CopertiAccettati(TestoLetto(coperti));
    const qint32 nuovi = letti.value_or(m_copertiPrecedenti);
    if (nuovi != m_copertiPrecedenti) {
        const bool allaCarta = TipoScelto() == kTipoAllaCarta;
        const QStringList cambiate = RiportaCoperti(modello.righe, allaCarta, m_copertiPrecedenti, nuovi);
        const TreeNode n = ui->TreeView2->SelectedItem();
        const QString selezionata = n && n.Tag() == QLatin1String("R") ? n.Key() : QString();
        if (!selezionata.isEmpty() && cambiate.contains(selezionata))
            (allaCarta ? ui->txtCp : ui->txtP)->setText(QString::number(nuovi));
        m_copertiPrecedenti = nuovi;
        Calcoli();
    }
    MostraStato(QString(), false);
    aggiornaListaScelte();
}
