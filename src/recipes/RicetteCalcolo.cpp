// The recipe calculation and what hangs on it: the figures of the result
// panel and of the nutrition tab, the re-pricing of the ingredient rows, the
// switch of the shown quantities between grams and kilograms, and the choice
// between nutrition values per portion and per 100 g. The arithmetic is
// CalcoloRicetta's; here the controls are read and written.
#include "recipes/Ricette.h"
#include "ui_Ricette.h"

#include "costing/RicalcoloFermato.h"
#include "costing/RicetteNonPrezzabili.h"
#include "recipes/CalcoloRicetta.h"
#include "recipes/OperazioniRicetta.h"
#include "services/CasellaNumero.h"
#include "services/ChiaveRecord.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/StatoMessaggio.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using ricetta::DoruVaze, ricetta::PesoOttenuto, ricetta::Porzioni, ricetta::PrezzoV,
      ricetta::PrezzoVPorzione;


void Ricette::collegaCalcolo()
{
    procedura(QStringLiteral("AggiornaRicettaVideo"),
              [this](const QVariantList& a) { AggiornaRicettaVideo(a.value(0).toString()); });
    procedura(QStringLiteral("CalcolaPesoPorzione"), [this] { CalcolaPesoPorzione(); });
    connect(txt1(PrezzoVPorzione), &QLineEdit::textEdited, this, [this] { m_prezzoPorzioneDigitato = true; });
    collegaIngredienti();
}

calcolo::Testata Ricette::leggiTestata() const
{
    calcolo::Testata t;
    t.porzioni = txt1(Porzioni)->text();
    t.pesoBanchetto = txt1(5)->text();
    t.pesoPorzione = txt1(6)->text();
    t.pesoOttenuto = txt1(PesoOttenuto)->text();
    t.ricarico = txt1(12)->text();
    t.prezzoV = txt1(PrezzoV)->text();
    t.foodCost = txt1(DoruVaze)->text();
    t.prezzoVPorzione = txt1(PrezzoVPorzione)->text();
    // typed by the cook, or the price stored with the recipe still shown
    const CasellaNumero* prezzo = CasellaNumero::di(txt1(PrezzoVPorzione));
    const auto letto = m_caricata.letti.constFind(QString::fromLatin1(ricetta::ColonneTxt1[PrezzoVPorzione]));
    t.prezzoVPorzioneDelCuoco = (m_prezzoPorzioneDigitato && prezzo && prezzo->digitata())
                                || (letto != m_caricata.letti.cend() && letto->testo == t.prezzoVPorzione);
    return t;
}

void Ricette::Calcoli(const QString& marca)
{
    const QVector<RigaIngrediente>& righe = m_righe.righe();
    const calcolo::DatiArchivio dati = calcolo::LeggiDatiArchivio(G().DB, righe);
    const calcolo::Risultato r =
        calcolo::CalcolaRicetta(righe, leggiTestata(), dati, calcolo::Parametri::correnti(), marca);
    for (auto it = r.percentuali.cbegin(); it != r.percentuali.cend(); ++it)
        if (m_righe.riga(it.key()).percentuale != it.value())
            m_righe.impostaPercentuale(it.key(), it.value());
    // The captions in the order the results are shown; the price boxes
    // raise their change handling as typing does, and take a price longer
    // than their typing limit whole.
    auto pnl = [&](int i) {
        if (r.pnl.contains(i))
            if (QLabel* l = lblPnl(i))
                l->setText(r.pnl.value(i));
    };
    for (int i : {6, 13, 8, 23, 12})
        pnl(i);
    if (r.prezzoVPorzione)
        ScriviTestoIntero(txt1(PrezzoVPorzione), *r.prezzoVPorzione);
    for (int i : {14, 24, 10, 7})
        pnl(i);
    if (r.prezzoV)
        ScriviTestoIntero(txt1(PrezzoV), *r.prezzoV);
    for (int i : {15, 25})
        pnl(i);
    for (const calcolo::Nutriente& n : calcolo::Nutrienti)
        pnl(n.etichetta);
    pnl(calcolo::EtichettaKiloJoule);
    for (auto it = r.cento.cbegin(); it != r.cento.cend(); ++it)
        if (QLabel* l = lbl100(it.key()))
            l->setText(it.value());
    // A row beyond what a number holds shows no cost, and the status line
    // names it as the engine's overflow does: the recipe has no figure
    // until the row is corrected.
    m_righeFuoriScala = r.righeTroppoGrandi;
    m_nonLeggibili = r.nonLeggibili;
    for (int i : r.righeTroppoGrandi)
        if (!m_righe.riga(i).costo.isEmpty())
            m_righe.impostaCosto(i, QString());
    // A cost column that holds no number is named by product and column; a
    // product the cost would leave out, with the recipe, in the language
    // spoken while it shows. Each is the recipe's word for as long as it
    // holds: once the row is gone or filled, the panel no longer names it.
    if (!r.rigaSenzaQuantita.isEmpty())
        // named as every recalculation names it when it stops on the row
        ScriviStatoDi(this, [ricetta = txt1(0)->text().trimmed(), prodotto = r.rigaSenzaQuantita] {
            return costing::RicalcoloFermato::SenzaQuantita(ricetta, prodotto).motivo();
        });
    else if (!r.prodottoEscluso.isEmpty())
        ScriviStatoDi(this, [e = costing::ProdottoEscluso{txt1(0)->text().trimmed(), r.prodottoEscluso, r.esclusoPezzo}] {
            return costing::TestoCostoNonMostrato(e);
        });
    else {
        RitiraStato(this);
        if (!r.nonLeggibili.isEmpty())
            ScriviStato(r.nonLeggibili.first());
        else if (!r.troppoGrandi.isEmpty())
            ScriviStato(TestoMessaggio(901) + QLatin1Char(' ') + r.troppoGrandi.join(QStringLiteral(", ")));
        else if (!r.senzaCosto.isEmpty())
            ScriviStato(TestoMessaggio(881) + r.senzaCosto.join(QStringLiteral(", ")));
    }
}

void Ricette::Aggiorna()
{
    // With no recipe shown there is nothing to price.
    if (m_modalitaRicetta.isEmpty())
        return;
    const bool caricati = G().DatiCaricati;
    G().DatiCaricati = false;
    struct Ripristino {
        bool v;
        ~Ripristino() { G().DatiCaricati = v; }
    } ripristino{caricati};

    QList<int> righe;
    for (int i = 1; i <= m_righe.conta(); ++i)
        if (m_righe.riga(i).prodotto())
            righe << i;
    riprezzaRighe(righe);
    Calcoli();
}

void Ricette::AggiornaRicettaVideo(const QString& modo)
{
    const bool chili = modo == QLatin1String("D");
    const int prima = chili ? 0 : 1;
    const int dopo = chili ? 1 : 0;
    QVector<qint64> ids;
    for (const RigaIngrediente& r : m_righe.righe())
        if (r.prodotto())
            ids << NumeroChiave(r.idProdotto()).value_or(0);
    const QHash<qint64, calcolo::Prodotto> prodotti = calcolo::LeggiProdotti(G().DB, ids);
    for (int i = 1; i <= m_righe.conta(); ++i) {
        RigaIngrediente r = m_righe.riga(i);
        if (!r.prodotto())
            continue;
        // The row keeps its figure; only how it is shown follows the unit,
        // also for a product no longer there (its unit as it was read).
        const bool invariata = r.letta && r.quantita == r.quantitaMostrata;
        const bool senzaQuantita = r.senzaQuantita();
        const double q = calcolo::QuantitaRiga(r, prima);
        const auto p = prodotti.constFind(NumeroChiave(r.idProdotto()).value_or(0));
        if (p != prodotti.cend()) {
            r.unita = p->unita;
            r.sigla1 = p->sigla1;
            r.sigla2 = p->sigla2;
        }
        // a row without a quantity still shows none
        if (senzaQuantita)
            r.impostaSigla(dopo);
        else
            r.impostaValore(q, dopo);
        // The stored quantity behind an untouched row stays what is saved.
        if (invariata)
            r.quantitaMostrata = r.quantita;
        m_righe.sostituisci(i, r);
    }
    // The strip too: the product being entered shows the new symbol, and a
    // quantity typed (or being changed) keeps its figure in the new unit,
    // so that Aggiungi or Salva stores what the cook typed.
    if (!m_ui->lblUM->text().isEmpty()) {
        m_ui->lblUM->setText(m_unitaStriscia.sigla(dopo));
        if (CasellaNumero* n = CasellaNumero::di(m_ui->txtI))
            n->impostaRegola(operazioni::RegolaQuantita(m_unitaStriscia, dopo));
        if (const std::optional<double> v = NumeroDigitato(m_ui->txtI->text());
            v && !m_ui->txtI->text().trimmed().isEmpty())
            m_ui->txtI->setText(vb::CStr(m_unitaStriscia.mostrata(m_unitaStriscia.archivio(*v, prima), dopo)));
    }
    // and the shares' grid shows the rows as they now stand
    CaricaGridIngPerc();
}

void Ricette::CalcolaPesoPorzione()
{
    if (const std::optional<QString> peso =
            calcolo::PesoPorzioneArrotondato(txt1(Porzioni)->text(), txt1(PesoOttenuto)->text()))
        ScriviTestoIntero(txt1(PesoOttenuto), *peso);
}

void Ricette::optValori_Click(int indice)
{
    const bool per100 = indice == 1;
    for (int i = 0; i < ricetta::NumeroEtichette; ++i) {
        QLabel* porzione = lblPnl(i);
        QLabel* cento = lbl100(i);
        // Only the nutrients have both labels.
        if (!porzione || !cento)
            continue;
        porzione->setVisible(!per100);
        cento->setVisible(per100);
    }
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* o = optValori(i);
        QPalette p = o->palette();
        p.setColor(QPalette::Window, i == indice ? ColoreFuoco : ColoreCiano);
        o->setPalette(p);
        o->setAutoFillBackground(true);
    }
    SegnaModifica();
}
