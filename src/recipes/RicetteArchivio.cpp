// The recipe window and its store: putting a record into the controls,
// reading them back, the save with the tree following it, the delete,
// opening a recipe by id, Applica and Annulla, the classification lists.
#include "recipes/Ricette.h"
#include "ui_Ricette.h"

#include <algorithm>
#include <limits>

#include "platform/dao/dao.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/AlberoRicette.h"
#include "costing/Costi.h"
#include "services/CasellaNumero.h"
#include "services/ChiaveRecord.h"
#include "services/ComboArchivio.h"
#include "services/AlberoDettaglio.h"
#include "services/Finestre.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/LimiteColonna.h"
#include "services/Messaggi.h"
#include "services/Passo.h"

#include "recipes/TastiRicetta.h"

#include <QHash>
#include <QMap>
#include <QGroupBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>

using ricetta::Chef, ricetta::Descrizione, ricetta::DoruVaze, ricetta::NumeroChk1,
      ricetta::NumeroEtichette, ricetta::NumeroTxt1, ricetta::NumeroTxtPr, ricetta::PesoOttenuto,
      ricetta::PortataBase, ricetta::PrezzoVPorzione;
using widgets::TreeNode;

namespace {

const QColor kGrigio(192, 192, 192);

void SfondoPulsante(QWidget* w, const QColor& colore)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colore);
    p.setColor(QPalette::Button, colore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A box for typing or not: its text, colour and lock.
void Casella(QLineEdit* e, bool aperta, int limite = -1)
{
    if (!e)
        return;
    e->clear();
    ColoreSfondo(e, aperta ? ColoreBianco : kGrigio);
    e->setReadOnly(!aperta);
    if (limite >= 0)
        e->setMaxLength(limite > 0 ? limite : 32767);
}

void Casella(QPlainTextEdit* e, bool aperta)
{
    e->clear();
    ColoreSfondo(e, aperta ? ColoreBianco : kGrigio);
    e->setReadOnly(!aperta);
}

void Lista(widgets::CodedCombo* c, bool aperta)
{
    c->setListIndex(-1);
    if (c->isEditable())
        c->setEditText(QString());
    ColoreSfondo(c, aperta ? ColoreBianco : kGrigio);
    if (c->lineEdit())
        ColoreSfondo(c->lineEdit(), aperta ? ColoreBianco : kGrigio);
    c->setLocked(!aperta);
}

// Selects option `scelta` of a group of options (none for 0).
void Opzioni(const QList<QRadioButton*>& opzioni, int scelta)
{
    for (int i = 0; i < opzioni.size(); ++i) {
        QRadioButton* o = opzioni[i];
        o->setAutoExclusive(false);
        o->setChecked(i + 1 == scelta);
        o->setAutoExclusive(true);
    }
}

int Scelta(const QList<QRadioButton*>& opzioni)
{
    for (int i = 0; i < opzioni.size(); ++i)
        if (opzioni[i]->isChecked())
            return i + 1;
    return 0;
}

// The text of a box loaded from the archive: its whole text, also when it is
// longer than the limit the box takes for typing (as far as a box shows).
void Testo(QLineEdit* e, const QString& testo)
{
    ScriviTestoIntero(e, testo);
}

} // namespace

void Ricette::abilitaPulsanti(bool applica, bool annulla)
{
    m_ui->cmdApplica->setEnabled(applica);
    m_ui->cmdAnnulla->setEnabled(annulla);
}

// ---------------------------------------------------------------- lists

void Ricette::CaricaComboCategorie()
{
    RicaricaCombo(m_ui->cboCategoria, QStringLiteral("SELECT * FROM T_Categorie ORDER BY Id_Categoria"),
                  QStringLiteral("Id_Categoria"));
}

void Ricette::CaricaComboPortate()
{
    RicaricaCombo(m_ui->cboPortata, QStringLiteral("SELECT * FROM T_Portate ORDER BY Id_Portata"),
                  QStringLiteral("Id_Portata"));
}

void Ricette::CaricaComboStagioni()
{
    RicaricaCombo(m_ui->cboStagione, QStringLiteral("SELECT * FROM T_Stagioni ORDER BY Id_Stagione"),
                  QStringLiteral("Id_Stagione"));
}

void Ricette::CaricaComboRegioni()
{
    RicaricaCombo(m_ui->cboRegione, QStringLiteral("SELECT * FROM T_Regioni ORDER BY Descrizione"),
                  QStringLiteral("Id_Regione"));
}

// ---------------------------------------------------------------- loading

void Ricette::azzeraDisabilitato()
{
    m_ui->pnlPrincipale->setEnabled(false);
    for (int i = 0; i < NumeroTxt1; ++i)
        Casella(txt1(i), false);
    Casella(m_ui->txtC, false);
    Casella(m_ui->txtE, false);
    Casella(m_ui->txtI, false);
    Casella(m_ui->txtPerc, false);
    Casella(m_ui->TxtIRip, false);
    for (int i = 0; i < NumeroTxtPr; ++i)
        Casella(TxtPr(i), false);
    Casella(m_ui->txtN, false);
    for (int i = 1; i < NumeroChk1; ++i)
        chk1(i)->setEnabled(false);
    for (int i = 1; i <= 3; ++i)
        optDifficolta(i)->setEnabled(false);
    for (int i = 1; i <= 2; ++i)
        optBase(i)->setEnabled(false);
    for (int i = 0; i <= 2; ++i)
        SSCommand1(i)->setEnabled(false);
    for (int i = 0; i <= 3; ++i)
        SSCommand2(i)->setEnabled(false);
    m_ui->SSCommand5->setEnabled(false);
    m_ui->lblUM->clear();
    m_righe.svuota();
    ColoreSfondo(ListView1(), kGrigio);
    ListView1()->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->Drive1, m_ui->Dir1, m_ui->File1}) {
        ColoreSfondo(w, kGrigio);
        w->setEnabled(false);
    }
    m_ui->Image1->clear();
    m_ui->Image2->clear();
    m_ui->lblDidascalia->clear();
    Lista(m_ui->cboVino, false);
    for (widgets::CodedCombo* c : {m_ui->cboCategoria, m_ui->cboPortata, m_ui->cboStagione, m_ui->cboRegione,
                                   m_ui->cboIng})
        Lista(c, false);
    m_modalitaRicetta.clear();
    for (int i = 0; i < NumeroEtichette; ++i) {
        if (QLabel* l = lblPnl(i))
            l->clear();
        if (QLabel* l = lbl100(i))
            l->clear();
    }
    for (int i = 0; i <= 1; ++i)
        SfondoPulsante(optValori(i), ColoreCiano);
    // No suggested wine and no photo are left from the recipe shown before.
    m_ui->lblVino->clear();
    m_ui->lblPath->clear();
    m_ui->lblFile->clear();
}

void Ricette::azzeraAbilitato()
{
    m_ui->pnlPrincipale->setEnabled(true);
    for (int i = 0; i < NumeroTxt1; ++i) {
        QLineEdit* e = txt1(i);
        Casella(e, true, LunghezzaMassima(QStringLiteral("Ricette"), e->property("Tag").toString()));
        if (i == Chef)
            Testo(e, G().Impostazioni.CognomeNome);
    }
    txt1(DoruVaze)->setText(TestoCifra(G().Impostazioni.DoruVaze));
    // No starting price: a new recipe's portion costs nothing until it has
    // ingredients, and the price its food cost gives follows them.
    txt1(PrezzoVPorzione)->clear();
    Casella(m_ui->TxtIRip, true, 10);
    for (int i = 0; i < NumeroTxtPr; ++i)
        Casella(TxtPr(i), true, LunghezzaMassima(QStringLiteral("Ricette"), TxtPr(i)->property("Tag").toString()));
    Casella(m_ui->txtC, true, 50);
    Casella(m_ui->txtE, true);
    Casella(m_ui->txtI, true, LunghezzaCifra);
    Casella(m_ui->txtN, true);
    Casella(m_ui->txtPerc, false, 5);
    for (int i = 1; i < NumeroChk1; ++i) {
        chk1(i)->setChecked(false);
        chk1(i)->setEnabled(true);
    }
    Opzioni({optDifficolta(1), optDifficolta(2), optDifficolta(3)}, 0);
    Opzioni({optBase(1), optBase(2)}, 0);
    for (int i = 1; i <= 3; ++i)
        optDifficolta(i)->setEnabled(true);
    for (int i = 1; i <= 2; ++i)
        optBase(i)->setEnabled(true);
    SSCommand1(2)->setEnabled(true);
    for (int i = 0; i <= 3; ++i)
        SSCommand2(i)->setEnabled(false);
    for (int i = 0; i <= 1; ++i) {
        SSSuGiu(i)->setEnabled(false);
        SSSuGiu(i)->setIcon(QIcon(i == 0 ? m_ui->ImgUpD->pixmap() : m_ui->ImgDownD->pixmap()));
    }
    m_ui->lblUM->clear();
    m_righe.svuota();
    ColoreSfondo(ListView1(), ColoreBianco);
    ListView1()->setEnabled(true);
    Lista(m_ui->cboVino, true);
    Lista(m_ui->cboCategoria, true);
    // A new recipe under a course node takes that course.
    Lista(m_ui->cboPortata, true);
    if (m_nodoPortataCorrente) {
        const QString codice = vb::Format(vb::Val(m_nodoPortataCorrente.Key().mid(1)), QStringLiteral("000"));
        m_ui->cboPortata->setListIndex(CercaCodiceLista(m_ui->cboPortata, codice));
    }
    Lista(m_ui->cboStagione, true);
    Lista(m_ui->cboRegione, true);
    Lista(m_ui->cboIng, true);
    Frame1(0)->setEnabled(true);
    for (int i = 0; i <= 1; ++i)
        if (optValori(i)->isChecked())
            SfondoPulsante(optValori(i), ColoreFuoco);
    // No suggested wine and no photo of the recipe shown before.
    m_ui->lblVino->clear();
    m_ui->lblPath->clear();
    m_ui->lblFile->clear();
    mostraFoto(FotoCaricata());
}

void Ricette::mostraFoto(const FotoCaricata& foto)
{
    const bool presente = foto.stato == FotoCaricata::Presente;
    // The folder view moves to the photo's folder before the photo is shown:
    // moving it empties the preview.
    Passo([&] { mostraCartellaFoto(presente); });
    QPixmap immagine;
    if (presente)
        immagine = QPixmap::fromImage(LeggiFoto(foto.file, misuraFoto()));
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->Drive1, m_ui->Dir1, m_ui->File1}) {
        ColoreSfondo(w, presente ? kGrigio : ColoreBianco);
        w->setEnabled(!presente);
    }
    m_anteprima = presente ? immagine : QPixmap();
    if (presente) {
        m_ui->Image1->setPixmap(immagine.scaled(m_ui->Image1->size().expandedTo(QSize(200, 150)), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation));
        m_ui->Image2->setPixmap(immagine);
        m_ui->lblDidascalia->setText(m_ui->lblFile->text());
    } else {
        m_ui->Image1->clear();
        m_ui->Image2->clear();
        m_ui->lblDidascalia->clear();
    }
    // Associa waits for a file to be previewed.
    SSCommand1(0)->setEnabled(false);
    SSCommand1(1)->setEnabled(presente);
    SSCommand1(2)->setEnabled(presente);
}

void Ricette::impostaEtichetteRiparametra()
{
    const bool base = m_ui->cboPortata->SelectedCode() == PortataBase;
    Label3(0)->setVisible(base);
    Label3(1)->setVisible(!base);
    if (base)
        Label3(0)->setText(TestoMessaggio(389));
    else
        Label3(1)->setText(TestoMessaggio(390));
}

void Ricette::mostraScheda(const SchedaRicetta& s)
{
    for (int i = 0; i < NumeroTxt1; ++i)
        Testo(txt1(i), s.txt1[i]);
    for (int i = 0; i < NumeroTxtPr; ++i)
        Testo(TxtPr(i), s.txtPr[i]);
    m_ui->lblVino->setText(s.vino);
    m_ui->cboVino->setEditText(s.descrizioneVino);
    for (int i = 0; i < NumeroEtichette; ++i) {
        if (QLabel* l = lblPnl(i))
            l->setText(s.lblPnl[i]);
        if (QLabel* l = lbl100(i))
            l->setText(s.lbl100[i]);
    }
    m_ui->cboCategoria->setListIndex(CercaCodiceLista(m_ui->cboCategoria, s.categoria));
    m_ui->cboPortata->setListIndex(CercaCodiceLista(m_ui->cboPortata, s.portata));
    m_ui->cboStagione->setListIndex(CercaCodiceLista(m_ui->cboStagione, s.stagione));
    m_ui->cboRegione->setListIndex(CercaCodiceLista(m_ui->cboRegione, s.regione));
    for (int i = 1; i < NumeroChk1; ++i)
        chk1(i)->setChecked(s.chk1[i]);
    Opzioni({optDifficolta(1), optDifficolta(2), optDifficolta(3)}, s.difficolta);
    Opzioni({optBase(1), optBase(2)}, s.base);
    Testo(m_ui->txtC, s.localita);
    limite::MostraTesto(m_ui->txtE, s.esecuzione);
    limite::MostraTesto(m_ui->txtN, s.note);
    m_ui->lblPath->setText(s.percorsoFoto);
    m_ui->lblFile->setText(s.fileFoto);
}

SchedaRicetta Ricette::leggiScheda() const
{
    SchedaRicetta s;
    s.letti = m_caricata.letti;
    for (int i = 0; i < NumeroTxt1; ++i)
        s.txt1[i] = txt1(i)->text();
    for (int i = 0; i < NumeroTxtPr; ++i)
        s.txtPr[i] = TxtPr(i)->text();
    s.vino = m_ui->lblVino->text();
    s.descrizioneVino = m_ui->cboVino->currentText();
    for (int i = 0; i < NumeroEtichette; ++i) {
        if (QLabel* l = lblPnl(i))
            s.lblPnl[i] = l->text();
        if (QLabel* l = lbl100(i))
            s.lbl100[i] = l->text();
    }
    s.valori100 = optValori(1)->isChecked();
    s.categoria = m_ui->cboCategoria->SelectedCode();
    s.portata = m_ui->cboPortata->SelectedCode();
    s.testoPortata = m_ui->cboPortata->ListIndex() >= 0
                         ? widgets::itemDisplay(m_ui->cboPortata->List(m_ui->cboPortata->ListIndex())).trimmed()
                         : QString();
    s.stagione = m_ui->cboStagione->SelectedCode();
    s.regione = m_ui->cboRegione->SelectedCode();
    for (int i = 1; i < NumeroChk1; ++i)
        s.chk1[i] = chk1(i)->isChecked();
    s.difficolta = Scelta({optDifficolta(1), optDifficolta(2), optDifficolta(3)});
    s.base = Scelta({optBase(1), optBase(2)});
    s.localita = m_ui->txtC->text();
    // The method and notes keep the line ends they were stored with.
    s.esecuzione = TestoDaSalvare(m_caricata.esecuzione, m_ui->txtE->toPlainText());
    s.note = TestoDaSalvare(m_caricata.note, m_ui->txtN->toPlainText());
    s.percorsoFoto = m_ui->lblPath->text();
    s.fileFoto = m_ui->lblFile->text();
    return s;
}

void Ricette::GestioneInput(const QString& chiave)
{
    G().DatiCaricati = false;
    m_ricettaSelezionata = QStringLiteral("-1");
    m_pesoPorzioneDalFinale.clear();
    m_prezzoPorzioneDigitato = false;
    auto passo = [](auto&& f) { Protetto(QStringLiteral("#044"), std::forward<decltype(f)>(f)); };
    bool trovata = false;
    if (chiave.isEmpty()) {
        passo([this] { azzeraDisabilitato(); });
    } else {
        passo([this] { azzeraAbilitato(); });
        if (chiave == QLatin1String("~INS~")) {
            m_modalitaRicetta = QStringLiteral("~INS~");
            m_ui->SSTab1->setCurrentIndex(0);
            trovata = true;
        } else {
            // A number another tool gave beyond the archive's numbering (a
            // Long) names no recipe the archive can read, and a recipe whose
            // row names such a product could not be stored back: said so
            // plainly, and the recipe is not shown.
            const std::optional<qint64> letto = ChiaveApribile(chiave, 958) ? NumeroChiave(chiave) : std::nullopt;
            bool numero = letto.has_value();
            const qint64 id = letto.value_or(0);
            if (numero)
                passo([&] {
                    const QString prodotto = ProdottoFuoriNumerazione(id);
                    if (!prodotto.isEmpty()) {
                        numero = false;
                        MostraBox(TestoMessaggio(1032) + prodotto, 48);
                    }
                });
            SchedaRicetta s;
            EsitoCaricamento esito;
            if (numero)
                esito = CaricaRicetta(id, s, m_righe);
            if (esito.assente) {
                // Deleted meanwhile by another program or session: named
                // as the tree lists it, and nothing of it is shown.
                const TreeNode nodo = TreeView1()->FindTag(chiave);
                MostraBox(TestoMessaggio(1063).arg(ValoreMostrato(nodo ? nodo.Text() : chiave)), 48);
            }
            if (esito.trovata) {
                trovata = true;
                m_ricettaSelezionata = chiave;
                m_modalitaRicetta = QStringLiteral("~UPD~");
                m_idCaricato = id;
                passo([&] { mostraScheda(s); });
                passo([&] { mostraFoto(esito.foto); });
                m_caricata = s;
            }
        }
        if (!trovata) {
            // A key that is no stored recipe: the window shows none.
            passo([this] { azzeraDisabilitato(); });
        } else {
            passo([this] { impostaEtichetteRiparametra(); });
        }
    }
    if (m_modalitaRicetta != QLatin1String("~UPD~")) {
        m_idCaricato = 0;
        m_caricata = SchedaRicetta();
    }
    passo([this] {
        m_ui->pilaAggiungiSalva->setCurrentWidget(SSCommand2(0));
        SSCommand2(0)->setEnabled(false);
        SSCommand2(3)->setEnabled(false);
    });
    m_modalitaIngrediente = QStringLiteral("A");
    if (!chiave.isEmpty())
        passo([this] { Calcoli(); });
    passo([this] { CaricaGridIngPerc(); });
    m_posizioneInserimento = m_righe.conta() == 0 ? 0 : m_righe.conta() + 1;
    m_inserisciInTesta = false;
    // The recipe sheet shows the recipe of this window.
    Passo([this] {
        Finestre().chiama(QStringLiteral("VisualRicetta"), proc::IdRicetta, {m_ricettaSelezionata});
    });
    // A record just loaded has no pending edits; a new one can be dropped.
    abilitaPulsanti(false, m_modalitaRicetta == QLatin1String("~INS~"));
    G().DatiCaricati = true;
}

// ---------------------------------------------------------------- check and save

// A required-field message names the field as its label reads on screen, in
// the current language ("Stagione", not another name for it).
QString Ricette::MessaggioConEtichetta(const QString& messaggio, const QString& controllo) const
{
    static const QHash<QString, QString> etichette = {
        {QStringLiteral("txt1_0"), QStringLiteral("pnl1_0")},
        {QStringLiteral("txt1_4"), QStringLiteral("pnl1_4")},
        {QStringLiteral("cboCategoria"), QStringLiteral("lblCategoria")},
        {QStringLiteral("cboPortata"), QStringLiteral("lblPortata")},
        {QStringLiteral("cboStagione"), QStringLiteral("lblStagione")},
        {QStringLiteral("optBase_1"), QStringLiteral("frmBase")}};
    const auto it = etichette.constFind(controllo);
    if (messaggio.size() <= 3 || it == etichette.cend())
        return messaggio;
    QString testo;
    if (auto* l = findChild<QLabel*>(*it))
        testo = l->text();
    else if (auto* g = findChild<QGroupBox*>(*it))
        testo = g->title();
    testo.remove(QLatin1Char('&'));
    testo = testo.trimmed();
    return testo.isEmpty() ? messaggio : messaggio.left(3) + testo;
}

bool Ricette::ControllaCampiObbligatori()
{
    SchedaRicetta s = leggiScheda();
    const QString pesoPrima = s.txt1[PesoOttenuto];
    const EsitoControllo esito = ::ControllaCampiObbligatori(s, m_righe);
    if (s.txt1[PesoOttenuto] != pesoPrima)
        txt1(PesoOttenuto)->setText(s.txt1[PesoOttenuto]);
    if (!esito.ok) {
        Messaggio(MessaggioConEtichetta(esito.messaggio, esito.controllo), false);
        mostraCasellaRifiutata(esito.scheda, esito.controllo);
        return false;
    }
    return ControllaCaselleNumeriche(s) && ControllaCalcolabile();
}

bool Ricette::ControllaCalcolabile()
{
    QList<int> righe;
    for (int i : std::as_const(m_righeFuoriScala))
        if (i >= 1 && i <= m_righe.conta() && m_righe.riga(i).prodotto())
            righe << i;
    if (righe.isEmpty())
        return true;
    QStringList nomi;
    for (int i : righe)
        if (!nomi.contains(m_righe.riga(i).testo.trimmed()))
            nomi << m_righe.riga(i).testo.trimmed();
    // A product whose cost holds no number is named with its column: no
    // cost computed without it is stored.
    if (!m_nonLeggibili.isEmpty())
        MostraBox(m_nonLeggibili.first(), 48);
    else
        MostraBox(TestoMessaggio(901) + QLatin1Char('\n') + nomi.join(QStringLiteral(", ")), 48);
    // The first such row selected, on the ingredients' tab, for correcting.
    Passo([&] { ListView1()->setSelectedItem(ListView1()->Item(righe.first())); });
    mostraCasellaRifiutata(1, QStringLiteral("ListView1"));
    return false;
}

// The caption beside a header box (the hours and minutes share theirs), as
// a refusal names the box.
QString Ricette::DidascaliaTxt1(int indice) const
{
    QString nome;
    if (auto* l = findChild<QLabel*>(QStringLiteral("pnl1_%1").arg(PannelloTxt1(indice))))
        nome = l->text();
    nome.remove(QLatin1Char('&'));
    nome = nome.trimmed();
    while (nome.endsWith(QLatin1Char(':')))
        nome = nome.chopped(1).trimmed();
    return nome;
}

// The box a refused save names: its tab shown (the one the rule names, or
// else the one that holds it), scrolled into sight, the focus in it so the
// next key reaches it, the edits kept.
void Ricette::mostraCasellaRifiutata(int scheda, const QString& controllo)
{
    QWidget* w = findChild<QWidget*>(controllo);
    Passo([&] {
        int pagina = scheda;
        for (QWidget* p = w; p && pagina < 0; p = p->parentWidget())
            if (p->parentWidget() && p->parentWidget()->parentWidget() == m_ui->SSTab1)
                pagina = m_ui->SSTab1->indexOf(p);
        if (pagina >= 0)
            m_ui->SSTab1->setCurrentIndex(pagina);
    });
    Passo([&] {
        if (!w)
            return;
        // The tab just shown lays its page out before the box is looked for.
        if (QWidget* pagina = m_ui->SSTab1->currentWidget())
            if (QLayout* l = pagina->layout())
                l->activate();
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(w);
        AttivaFinestra(this);
        w->setFocus(Qt::OtherFocusReason);
        // The focus does not choose a base kind.
        if (controllo == QLatin1String("optBase_1"))
            Opzioni({optBase(1), optBase(2)}, 0);
    });
}

// A number box holding what its column cannot take (".", "3,,4", minutes
// beyond a whole number's range) is refused by the caption beside it, before
// anything is written: the archive's conversion would fail mid-save and roll
// back the whole recipe with its bare error number.
bool Ricette::ControllaCaselleNumeriche(const SchedaRicetta& s)
{
    const std::optional<CasellaRifiutata> r = CasellaNumericaRifiutata(s);
    if (!r) {
        // A figure no kitchen has (a negative weight, a price too large to
        // show or to convert) is refused by its box, when it was typed.
        static const int ordine[] = {4, 5, 6, 9, 12, 14, 15, 13, 16, 2, 10, 3, 11, 7, 8};
        for (int i : ordine) {
            const auto letto = s.letti.constFind(QString::fromLatin1(ricetta::ColonneTxt1[size_t(i)]));
            if (letto != s.letti.cend() && letto->testo == s.txt1[size_t(i)])
                continue;
            if (CasellaNumero* c = CasellaNumero::di(txt1(i)); c && !c->controlla())
                return false;
        }
        // A partner the window worked out from other boxes (a price from
        // the food cost or the markup, a markup or a food cost from a typed
        // price, a weight or a count from the other two) beyond what its box
        // holds is refused before anything is stored, naming the boxes it
        // comes from: those are the figures to correct. A price below the
        // cost stores its negative markup and a food cost above 100, within
        // the box's range.
        static const QMap<int, QList<int>> origini{{4, {9, 6}},  {6, {9, 4}},  {9, {4, 6}}, {12, {13}},
                                                   {13, {12}}, {14, {16}}, {16, {14}}};
        for (int i : ordine) {
            if (!origini.contains(i))
                continue;
            const auto letto = s.letti.constFind(QString::fromLatin1(ricetta::ColonneTxt1[size_t(i)]));
            if (letto != s.letti.cend() && letto->testo == s.txt1[size_t(i)])
                continue;
            const CasellaNumero* c = CasellaNumero::di(txt1(i));
            if (!c || StatoTesto(s.txt1[size_t(i)], c->regola()) != StatoNumero::FuoriLimiti)
                continue;
            // a cost already beyond its box takes the partner with it: the
            // save names that cost and the rows it comes from, not the box
            // typed beside it
            if (CostoDellaCasellaOltre(s, i))
                continue;
            // only a partner of a figure the cook typed: one the costs
            // alone carry beyond (a row read from the archive) is the
            // row's to correct, and the status line names it
            const bool digitata = std::any_of(origini.value(i).cbegin(), origini.value(i).cend(), [&](int o) {
                const CasellaNumero* fonte = CasellaNumero::di(txt1(o));
                return fonte && fonte->digitata();
            });
            if (!digitata) {
                // A weight or a count the window worked out from the other
                // two, past its box once neither of them holds a figure
                // the cook typed (a portion weight emptied after it gave a
                // final weight of 0), is refused as a typed one is: in the
                // box's own words, the focus in it.
                if (i == ricetta::Porzioni || i == 6 || i == ricetta::PesoOttenuto) {
                    const QString rifiuto = MessaggioRifiuto(c->nome(), s.txt1[size_t(i)], c->regola());
                    MostraBox(rifiuto.isEmpty() ? TestoMessaggio(957).arg(c->nome()) : rifiuto, 48);
                    mostraCasellaRifiutata(-1, QStringLiteral("txt1_%1").arg(i));
                    return false;
                }
                continue;
            }
            QStringList nomi;
            for (int o : origini.value(i))
                nomi << DidascaliaTxt1(o);
            MostraBox(RifiutoCalcolato(DidascaliaTxt1(i), s.txt1[size_t(i)], c->regola(), nomi), 48);
            mostraCasellaRifiutata(-1, QStringLiteral("txt1_%1").arg(origini.value(i).first()));
            return false;
        }
        return true;
    }
    // The range the cook can type in: the column's, within the box's own
    // rule (a box that takes no sign starts from 0, not from the column's
    // negative end), in the words of the box's own refusal.
    const QString nome = DidascaliaTxt1(r->indice);
    RegolaNumero regola = RegolaNumero::Intero();
    if (const CasellaNumero* c = CasellaNumero::di(txt1(r->indice)))
        regola = c->regola();
    QString testo;
    if (r->minimo != r->massimo) {
        regola.minimo = std::max(regola.minimo, double(r->minimo));
        regola.massimo = std::min(regola.massimo, double(r->massimo));
        regola.decimali = false;
        testo = RifiutoTesto(nome, s.txt1[size_t(r->indice)], regola).value_or(QString());
    }
    if (testo.isEmpty())
        testo = r->minimo == r->massimo ? TestoMessaggio(957).arg(nome)
                                        : TestoMessaggio(964).arg(nome, vb::Format(regola.minimo, QStringLiteral("###,##0")),
                                                                              vb::Format(regola.massimo, QStringLiteral("###,##0")));
    MostraBox(testo, 48);
    mostraCasellaRifiutata(r->scheda, QStringLiteral("txt1_%1").arg(r->indice));
    return false;
}

bool Ricette::SaveRicetta()
{
    // A text longer than its column or the memo (an older archive's, another
    // tool's) is not written in part, nor one holding a character the
    // archive's texts take nowhere (a pasted NUL, which the recipe's package
    // would be refused for): the box is named, to be mended.
    if (!limite::CaselleDaSalvare(this))
        return false;
    if (!ControllaCampiObbligatori())
        return false;
    const bool nuova = m_modalitaRicetta == QLatin1String("~INS~");
    const bool copia = G().ModalitaCopia;
    if (!nuova && m_idCaricato == 0)
        return false;
    const SchedaRicetta s = leggiScheda();
    const EsitoSalvataggio esito = SalvaRicetta(s, m_righe, nuova, copia, m_idCaricato);
    if (!esito.salvata) {
        // a figure refused beyond its box: the box it comes from, to correct
        if (!esito.campo.isEmpty())
            mostraCasellaRifiutata(esito.campo == QLatin1String("ListView1") ? 1 : -1, esito.campo);
        return false;
    }
    // Committed: the tree follows and the recipe is read again. A failure
    // here is shown and leaves the stored recipe as it is.
    Protetto(QStringLiteral("#048"), [&] { aggiornaAlberoDopoSalvataggio(esito, nuova, copia, s); });
    if (m_modalitaRicetta != QLatin1String("~INS~"))
        Passo([] { AggiornaFinestre(QString(), false); });
    abilitaPulsanti(false, false);
    Passo([&] { AvvisaCircolo(esito.circolo); });
    return true;
}

void Ricette::aggiornaAlberoDopoSalvataggio(const EsitoSalvataggio& esito, bool nuova, bool copia,
                                            const SchedaRicetta& s)
{
    widgets::KeyedTree* albero = TreeView1();
    const QString chiave = albero_ricette::ChiaveRicetta(esito.id);
    auto zitto = m_albero->silenzio();
    if (nuova || copia) {
        const TreeNode padre = albero_ricette::NodoPadre(albero, s.portata, s.testoPortata, s.base);
        const TreeNode n = albero_ricette::AggiungiRicetta(albero, padre, esito.id, esito.descrizione);
        // A copy is added and left unselected; the window keeps showing the
        // recipe copied.
        if (copia && !nuova)
            return;
        GestioneInput(n.Tag());
        mostraNodo(n.Key());
        // The new recipe is the one shown now: its commands are a recipe's,
        // as a click on its node gives them, not those of the root clicked
        // to start it.
        configuraTasti(2, 3, 7);
        return;
    }
    TreeNode n = albero->FindNode(chiave);
    if (esito.portataCambiata || !n) {
        if (n)
            albero->Remove(n);
        const TreeNode padre = albero_ricette::NodoPadre(albero, s.portata, s.testoPortata, s.base);
        n = albero_ricette::AggiungiRicetta(albero, padre, esito.id, s.txt1[Descrizione]);
    } else {
        n.setText(s.txt1[Descrizione]);
    }
    GestioneInput(n.Tag());
    mostraNodo(n.Key());
}

bool Ricette::cmdApplica_Click()
{
    bool salvata = false;
    Protetto(QString(), [&] { salvata = SaveRicetta(); });
    return salvata && !ModifichePendenti();
}

void Ricette::cmdAnnulla_Click()
{
    // The recipe loaded is read again (a new one is dropped).
    const QString chiave = m_idCaricato != 0 ? QString::number(m_idCaricato) : QString();
    m_modalitaRicetta.clear();
    GestioneInput(chiave);
    m_albero->selezionaSenzaEventi(m_albero->nodoCaricato());
    abilitaPulsanti(false, false);
    // The focus where the cook sees it: on the recipe read again, in its
    // name; with the new recipe dropped, on the tree, where the next one
    // is chosen.
    QWidget* nome = txt1(0);
    if (!chiave.isEmpty() && nome->isEnabled() && nome->isVisible())
        nome->setFocus(Qt::OtherFocusReason);
    else if (TreeView1()->isEnabled() && TreeView1()->isVisible())
        TreeView1()->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- commands

void Ricette::Nuovo()
{
    if (!m_albero->lasciaRecord())
        return;
    GestioneInput(QStringLiteral("~INS~"));
    mostraNodo(albero_ricette::Radice);
    Passo([this] {
        if (txt1(0)->isEnabled())
            txt1(0)->setFocus();
    });
}

void Ricette::Copia()
{
    SaveRicetta();
}

void Ricette::RicettaRitirata()
{
    m_modalitaRicetta.clear();
    CaricaDati();
    GestioneInput(QStringLiteral("~INS~"));
    mostraNodo(albero_ricette::Radice);
    abilitaPulsanti(false, false);
}

void Ricette::ApriRicetta(const QString& id)
{
    auto cerca = [this, &id] { return TreeView1()->FindTag(id); };
    TreeNode trovato = cerca();
    // With every course shown, a recipe the tree lacks is no stored one.
    if (!trovato && m_ui->Combo1->ListIndex() == 0)
        return;
    // Pending edits first, as a node click handles them.
    if (!m_albero->lasciaRecord())
        return;
    if (!trovato) {
        // A recipe of another course than the filter's: every course shown.
        FiltroTutte();
        CaricaDati();
        trovato = cerca();
        if (!trovato)
            return;
    }
    Passo([&] {
        {
            auto zitto = m_albero->silenzio();
            trovato.EnsureVisible();
        }
        GestioneInput(trovato.Tag());
        mostraNodo(trovato.Key());
    });
}

void Ricette::Delete()
{
    if (m_idCaricato == 0)
        return;
    const qint64 id = m_idCaricato;
    int rifiuto = 0;
    if (!Protetto(QStringLiteral("#043"), [&] { rifiuto = ControllaEliminazione(id); }))
        return;
    if (rifiuto != 0) {
        Messaggio(QString::number(rifiuto), false);
        return;
    }
    if (Messaggio(QStringLiteral("009"), vbTrue) != vbYes)
        return;
    if (!EliminaRicetta(id))
        return;
    // Stored: the node goes, the recipe before it in its course (or the
    // node the tree chooses) is loaded.
    TreeNode dopo;
    {
        auto zitto = m_albero->silenzio();
        widgets::KeyedTree* albero = TreeView1();
        m_nodoPortataCorrente = TreeNode();
        const TreeNode n = albero->FindNode(albero_ricette::ChiaveRicetta(id));
        if (n) {
            if (n.Key() != n.FirstSibling().Key()) {
                const TreeNode prima = n.Previous();
                albero->setSelectedItem(prima);
                m_nodoPortataCorrente = prima;
            }
            albero->Remove(n);
        }
        dopo = albero->SelectedItem();
        if (!m_nodoPortataCorrente)
            m_nodoPortataCorrente = dopo;
    }
    GestioneInput(dopo ? dopo.Tag() : QString());
    mostraNodo(dopo ? dopo.Key() : QString());
    AbilitaMenu(true);
}
