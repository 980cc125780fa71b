// The ingredient list and its input strip: the list's events and the arrow
// buttons that move a row, the product picker, the quantity box, the row
// buttons (Aggiungi, Modifica, Elimina, Salva) and group titles; then the
// header boxes' cross-recalculation on a key release and the rescale of the
// utilities tab. Every change of the rows goes through the row model
// (RigheIngredienti), which keeps ListView1 and lstCodici in step; the
// arithmetic is OperazioniRicetta's and CalcoloRicetta's.
#include "recipes/Ricette.h"
#include "ui_Ricette.h"

#include "costing/Costi.h"
#include "costing/FigureArchivio.h"
#include "costing/NumeroDelRecord.h"
#include "platform/widgets/CodedItems.h"
#include "platform/widgets/GuardedDialog.h"
#include "platform/widgets/KeyedList.h"
#include "recipes/CalcoloRicetta.h"
#include "recipes/OperazioniRicetta.h"
#include "recipes/SceltaProdotto.h"
#include "services/NomiArchivio.h"
#include "services/ChiaveRecord.h"
#include "services/BoxDopoEvento.h"
#include "services/CasellaNumero.h"
#include "services/ComboArchivio.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Digitazione.h"
#include "services/Input.h"
#include "services/Messaggi.h"
#include "services/Passo.h"
#include "shell/Titoli.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>

using ricetta::CostoKg, ricetta::CostoPorzione, ricetta::NumeroTxt1, ricetta::PesoOttenuto,
      ricetta::PortataBase, ricetta::Porzioni;

// The move buttons' arrows are compiled into this static library.
static void initFrecceRicette() { Q_INIT_RESOURCE(FrecceRicette); }

namespace {

const QColor kGrigio(192, 192, 192);

// Events of one control handed to a function of the window.
class Filtro : public QObject {
public:
    Filtro(QObject* parent, std::function<bool(QEvent*)> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override { return m_f(e); }
private:
    std::function<bool(QEvent*)> m_f;
};

QObject* Osserva(QWidget* w, std::function<bool(QEvent*)> f)
{
    auto* filtro = new Filtro(w, std::move(f));
    w->installEventFilter(filtro);
    return filtro;
}

// The character of a key press, or 0 for a key that types nothing (arrows,
// Tab, Enter...): those pass every filter here.
QChar Carattere(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QChar();
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (t.size() != 1)
        return QChar();
    const QChar c = t.at(0);
    if (c == QChar(8))
        return c;
    return c.isPrint() ? c : QChar();
}

// A number box: digits pass, a comma or point follows the rule of every
// number box (SeparatoreInCasella); everything else is swallowed.
// `passato` runs after a key that passed.
bool FiltraNumero(QLineEdit* e, QEvent* ev, bool decimali, const std::function<void()>& passato = {})
{
    const QChar c = Carattere(ev);
    if (c.isNull())
        return false;
    if (c == QChar(8) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
        if (passato)
            QMetaObject::invokeMethod(e, passato, Qt::QueuedConnection);
        return false;
    }
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        // the rule of every number box: the decimal comma, thousands
        // understood, a separator that would change the figure refused
        // with a word (a box of whole numbers takes none)
        const QString prima = e->text();
        SeparatoreInCasella(e, c, decimali);
        if (e->text() != prima && passato)
            passato();
        return true;
    }
    return true;
}


// The quantity box takes the rule of the row it writes: the column's, in
// the unit shown for a product of unit `unita` (pieces whole, grams whole,
// any other unit with three decimals).
RegolaNumero RegolaStriscia(const costing::UnitaRiga& unita)
{
    return operazioni::RegolaQuantita(unita, G().Impostazioni.UM);
}

} // namespace

void Ricette::collegaIngredienti()
{
    widgets::KeyedList* lista = ListView1();
    connect(lista, &widgets::KeyedList::ItemClick, this, [this](const widgets::ListItem& it) {
        Passo([&] { ListView1_ItemClick(it); });
        Passo([&] { ListView1_Click(); });
    });
    connect(lista, &widgets::KeyedList::ColumnClick, this, &Ricette::ListView1_ColumnClick);
    // A title's dialog a double click opens starts once the click is over.
    connect(lista, &widgets::KeyedList::DblClick, this,
            [this] { DialogoDopoEvento(this, [this] { Passo([this] { ListView1_DblClick(); }); }); });
    m_filtri << Osserva(lista, [this](QEvent* e) {
        if (e->type() == QEvent::FocusIn)
            Passo([this] { ListView1_GotFocus(); });
        return false;
    });
    // The move buttons show an arrow, and a greyed one while the row cannot
    // move that way.
    initFrecceRicette();
    const QIcon su(QStringLiteral(":/ricette/Su.png"));
    const QIcon giu(QStringLiteral(":/ricette/Giu.png"));
    const QSize misura = SSSuGiu(0)->iconSize();
    m_ui->ImgUp->setPixmap(su.pixmap(misura));
    m_ui->ImgUpD->setPixmap(su.pixmap(misura, QIcon::Disabled));
    m_ui->ImgDown->setPixmap(giu.pixmap(misura));
    m_ui->ImgDownD->setPixmap(giu.pixmap(misura, QIcon::Disabled));
    for (int i = 0; i <= 1; ++i) {
        connect(SSSuGiu(i), &QPushButton::clicked, this, [this, i] { Passo([&] { SSSuGiu_Click(i); }); });
        SSSuGiu(i)->setIcon(QIcon(i == 0 ? m_ui->ImgUpD->pixmap() : m_ui->ImgDownD->pixmap()));
    }

    // The picker.
    widgets::CodedCombo* cbo = m_ui->cboIng;
    ElencoDigitabile(cbo);
    connect(cbo, &widgets::CodedCombo::Change, this, [this] {
        m_ricaricaIngredienti = true;
        abilitaStriscia();
    });
    connect(cbo, &QComboBox::editTextChanged, this, [this] { abilitaStriscia(); });
    connect(cbo, &widgets::CodedCombo::DropDown, this, [this] { Passo([this] { cboIng_DropDown(); }); });
    m_filtri << Osserva(cbo, [this](QEvent* e) {
        if (e->type() == QEvent::FocusIn) {
            for (QPushButton* b : {SSCommand2(1), SSCommand2(2), m_ui->SSCommand3})
                b->setEnabled(false);
        } else if (e->type() == QEvent::FocusOut && FuocoLasciato(m_ui->cboIng, e)) {
            // Looked up when left, not when its own list opens on the text typed.
            Passo([this] { cboIng_LostFocus(); });
        }
        return false;
    });

    // The quantity and the percentage of the strip.
    connect(m_ui->txtI, &QLineEdit::textChanged, this, [this] { abilitaStriscia(); });
    m_filtri << Osserva(m_ui->txtI, [this](QEvent* e) {
        if (e->type() == QEvent::FocusIn) {
            for (QPushButton* b : {SSCommand2(1), SSCommand2(2), m_ui->SSCommand3})
                b->setEnabled(false);
            // grams and pieces are typed whole, kilograms with decimals
            if (CasellaNumero* n = CasellaNumero::di(m_ui->txtI))
                n->impostaRegola(RegolaStriscia(m_unitaStriscia));
        }
        return FiltraNumero(m_ui->txtI, e, RegolaStriscia(m_unitaStriscia).decimali,
                            [this] { m_ui->txtPerc->clear(); });
    });
    // The quantity is a number box named by its caption; its own filter
    // above applies the separators (and clears the percentage after them).
    auto etichetta = [this](const char* nome) {
        return [this, nome] {
            auto* l = findChild<QLabel*>(QLatin1String(nome));
            return l ? l->text() : QString();
        };
    };
    CasellaNumero::installa(m_ui->txtI, RegolaStriscia(m_unitaStriscia), etichetta("Label1_1"))
        ->tastiDellaFinestra();
    // A figure typed in full stays whole (1.000.000,5 is not cut into
    // "1.000.000,", no figure); the box's range refuses what lies beyond.
    m_ui->txtI->setMaxLength(LunghezzaCifra);

    for (int i = 0; i <= 3; ++i)
        connect(SSCommand2(i), &QPushButton::clicked, this, [this, i] { Passo([&] { SSCommand2_Click(i); }); });
    connect(m_ui->SSCommand3, &QPushButton::clicked, this, [this] { Passo([this] { SSCommand3_Click(); }); });

    // The header boxes that recompute a partner, on the keys that typed
    // into them: a Tab walked through the header rewrites nothing.
    for (int i : {4, 5, 6, 9, 12, 13, 14, 16})
        m_filtri << Digitazione::osserva(txt1(i), [this, i] { Passo([&] { txt1_KeyUp(i); }); });

    // The rescale.
    connect(m_ui->TxtIRip, &QLineEdit::textChanged, this, [this] {
        const QString t = m_ui->TxtIRip->text().trimmed();
        m_ui->SSCommand5->setEnabled(!t.isEmpty() && t != txt1(Porzioni)->text().trimmed());
    });
    m_filtri << Osserva(m_ui->TxtIRip, [this](QEvent* e) { return FiltraNumero(m_ui->TxtIRip, e, false); });
    // The target is a count of portions or a base recipe's final weight:
    // whole, and at least one of either, as the final weight's box takes
    // it (a rescale to 0 would leave no portions, or a final weight of 0).
    // Named by the caption shown beside it (the portions', or a base
    // recipe's final weight's) after its frame's: the header has a box of
    // the same caption, and a refusal must say which of the two it means.
    CasellaNumero::installa(m_ui->TxtIRip, ricetta::RegolaPesoOttenuto(), [this] {
        QLabel* l = Label3(0)->isVisibleTo(this) ? Label3(0) : Label3(1);
        return TestoMessaggio(operazioni::MsgNomeRiparametra)
            .arg(m_ui->FrmRiparametra->title().trimmed(), l->text().trimmed());
    })->tastiDellaFinestra();
    connect(m_ui->SSCommand5, &QPushButton::clicked, this, [this] { Protetto(QString(), [this] { SSCommand5_Click(); }); });

    collegaPercentuali();
}

// ---------------------------------------------------------------- list

void Ricette::frecce(bool su, bool giu)
{
    SSSuGiu(0)->setEnabled(su);
    SSSuGiu(0)->setIcon(QIcon(su ? m_ui->ImgUp->pixmap() : m_ui->ImgUpD->pixmap()));
    SSSuGiu(1)->setEnabled(giu);
    SSSuGiu(1)->setIcon(QIcon(giu ? m_ui->ImgDown->pixmap() : m_ui->ImgDownD->pixmap()));
}

void Ricette::ListView1_ItemClick(const widgets::ListItem& item)
{
    m_rigaSelezionata = 0;
    if (item.isNull())
        return;
    const int k = item.Index();
    const int n = m_righe.conta();
    frecce(k > 1, k < n);
    m_posizioneInserimento = k + 1;
    m_rigaSelezionata = k;
    if (k >= 1 && k <= n)
        m_rigaCorrente = m_righe.riga(k);
}

void Ricette::ListView1_GotFocus()
{
    const widgets::ListItem s = ListView1()->SelectedItem();
    if (m_righe.conta() > 0) {
        m_posizioneInserimento = (s ? s.Index() : 0) + 1;
        SSCommand2(1)->setEnabled(s && s.Tag() == QLatin1String("P"));
        SSCommand2(2)->setEnabled(true);
    } else {
        m_posizioneInserimento = 0;
        SSCommand2(1)->setEnabled(false);
        SSCommand2(2)->setEnabled(false);
    }
    m_ui->SSCommand3->setEnabled(true);
}

void Ricette::ListView1_Click()
{
    const widgets::ListItem s = ListView1()->SelectedItem();
    if (m_righe.conta() > 0) {
        m_posizioneInserimento = (s ? s.Index() : 0) + 1;
        SSCommand2(1)->setEnabled(s && s.Tag() == QLatin1String("P"));
    } else {
        m_posizioneInserimento = 0;
    }
}

void Ricette::ListView1_DblClick()
{
    const widgets::ListItem s = ListView1()->SelectedItem();
    if (m_righe.conta() == 0 || !s)
        return;
    if (s.Tag() == QLatin1String("P"))
        SSCommand2_Click(1);
    else
        SSCommand3_Click();
}

void Ricette::ListView1_ColumnClick(int colonna)
{
    m_inserisciInTesta = colonna == 1;
}

void Ricette::SSSuGiu_Click(int indice)
{
    const int prima = m_rigaSelezionata;
    m_rigaSelezionata += indice == 0 ? -1 : 1;
    if (m_rigaSelezionata < 1 || m_rigaSelezionata > m_righe.conta()) {
        m_rigaSelezionata = prima;
        return;
    }
    SegnaModifica();
    SpostaSuGiu(m_rigaSelezionata);
}

void Ricette::SpostaSuGiu(int nuovoIndice)
{
    const widgets::ListItem s = ListView1()->SelectedItem();
    if (!s)
        return;
    m_righe.sposta(s.Index(), nuovoIndice);
    ListView1()->setSelectedItem(ListView1()->Item(nuovoIndice));
    m_posizioneInserimento = nuovoIndice + 1;
    const int n = m_righe.conta();
    frecce(nuovoIndice > 1, nuovoIndice < n);
}

// ---------------------------------------------------------------- picker

void Ricette::abilitaStriscia()
{
    const bool completa = !m_ui->cboIng->currentText().trimmed().isEmpty()
                          && !m_ui->txtI->text().trimmed().isEmpty();
    if (m_modalitaIngrediente == QLatin1String("S"))
        SSCommand2(3)->setEnabled(completa);
    else
        SSCommand2(0)->setEnabled(completa);
}

void Ricette::cboIng_DropDown()
{
    RiempiSceltaProdotto(m_ui->cboIng, m_ricaricaIngredienti);
}

void Ricette::cboIng_LostFocus()
{
    m_ricaricaIngredienti = true;
    widgets::CodedCombo* cbo = m_ui->cboIng;
    // The focus went to another window: nothing is resolved.
    if (QWidget* f = QApplication::focusWidget(); f && f != this && !isAncestorOf(f))
        return;
    const QString t = cbo->currentText().trimmed();
    if (!t.isEmpty()) {
        static const QString base = QStringLiteral(
            "SELECT Prodotti.Id_Prodotto, Prodotti.Descrizione, Prodotti.Prezzo, Prodotti.QtaContenuta, "
            "Prodotti.Id_UnitaMisura, Prodotti.PesoRiferimento, T_UnitaMisura.Sigla1, T_UnitaMisura.Sigla2 "
            "FROM Prodotti LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura ");
        struct Trovato {
            QString id, descrizione, unita, sigla1, sigla2;
            costing::Ingrediente regole;
        };
        QVector<Trovato> trovati;
        // A product whose cost holds no number is named with its column, not
        // "not found", and is not taken at a cost of 0.
        std::optional<costing::NumeroNonLeggibile> nonLeggibile;
        auto leggi = [&](const QString& dove, const QVariant& valore) {
            trovati.clear();
            try {
                dao::Recordset rs = G().DB.OpenRecordset(base + dove, {valore}, dao::dbOpenSnapshot);
                for (; !rs.Eof() && trovati.size() < 2; rs.MoveNext()) {
                    Trovato x;
                    x.id = ValoreCampo(rs.Fields(0));
                    x.descrizione = ValoreCampo(rs.Fields(1));
                    const QVariant id = rs.Fields(0).Value();
                    const auto record = [&] { return costing::RecordProdotto(id, x.descrizione); };
                    x.regole.prezzo = costing::NumeroDi(rs.Fields(2).Value(), {"Prodotti", "Prezzo"}, record);
                    x.regole.qtaContenuta =
                        costing::NumeroDi(rs.Fields(3).Value(), {"Prodotti", "QtaContenuta"}, record);
                    x.unita = ValoreCampo(rs.Fields(4));
                    x.regole.misura = costing::MisuraDi(x.unita);
                    x.regole.pesoRiferimento =
                        costing::NumeroDi(rs.Fields(5).Value(), {"Prodotti", "PesoRiferimento"}, record);
                    x.sigla1 = ValoreCampo(rs.Fields(6));
                    x.sigla2 = ValoreCampo(rs.Fields(7));
                    trovati << x;
                }
                rs.Close();
            } catch (const costing::NumeroNonLeggibile& e) {
                trovati.clear();
                nonLeggibile.emplace(e);
            } catch (const std::exception&) {
                trovati.clear();
            }
        };
        // The product already resolved while the text is still its own, an
        // entry picked from the list, or the one product of the name: these
        // win over those that merely contain the text. Several products of
        // the name are named apart, for the cook to pick one from the list.
        qint64 nominato = 0;
        try {
            const QString risolto = m_ui->lblIng->text().trimmed();
            nominato = !risolto.isEmpty() && cbo->currentText() == m_testoRisolto ? risolto.toLongLong()
                                                                                : ProdottoNominato(cbo);
        } catch (const NomeAmbiguo& a) {
            MostraBox(a.testoBox(), a.stileBox());
            cbo->setFocus();
            return;
        } catch (const std::exception&) {
            nominato = 0;
        }
        if (nominato != 0)
            leggi(QStringLiteral("WHERE Prodotti.Id_Prodotto = ?"), nominato);
        if (trovati.isEmpty())
            leggi(QStringLiteral("WHERE Prodotti.Descrizione LIKE ?"), QLatin1Char('*') + t + QLatin1Char('*'));
        if (trovati.size() != 1 && nonLeggibile) {
            MostraBox(nonLeggibile->testoBox(), nonLeggibile->stileBox());
            cbo->setFocus();
            return;
        }
        if (trovati.size() != 1) {
            Messaggio(QStringLiteral("6"), false);
            cbo->setFocus();
            return;
        }
        const Trovato& x = trovati.first();
        {
            const QSignalBlocker fermo(cbo);
            cbo->Clear();
            cbo->AddItem(x.descrizione);
        }
        m_ui->lblIng->setText(x.id);
        m_ui->lblCosto->setText(vb::CStr(calcolo::PrezzoUnitario(x.regole)));
        m_quantitaLorda = x.unita == QLatin1String("010") || x.unita == QLatin1String("020");
        didascaliaQuantita();
        m_unitaStriscia = costing::UnitaRiga{x.unita, x.sigla1, x.sigla2};
        m_ui->lblUM->setText(m_unitaStriscia.sigla(G().Impostazioni.UM));
        if (CasellaNumero* n = CasellaNumero::di(m_ui->txtI))
            n->impostaRegola(RegolaStriscia(m_unitaStriscia));
        cbo->setListIndex(0);
        m_testoRisolto = cbo->currentText();
    }
    const QString testo = cbo->currentText();
    const QSignalBlocker fermo(cbo);
    cbo->Clear();
    cbo->setEditText(testo);
}

bool Ricette::ChiudeCircolo(const QString& idProdotto)
{
    bool numero = false;
    const qint64 ricetta = m_ricettaSelezionata.trimmed().toLongLong(&numero);
    const qint64 prodotto = idProdotto.trimmed().toLongLong();
    if (!numero || ricetta <= 0 || m_modalitaRicetta != QLatin1String("~UPD~"))
        return false;
    QString testo;
    Passo([&] { testo = TestoCircolo(CircoloChiusoDa(ricetta, prodotto)); });
    if (testo.isEmpty())
        return false;
    MostraBox(testo, 48);
    return true;
}

bool Ricette::ProdottoStrisciaRisolto()
{
    // The picker may still hold a text never looked up: a product picked from
    // its list or typed whole, and the box not left since (a shortcut, or a
    // focus that did not come back to it after the list closed).
    const QString id = m_ui->lblIng->text().trimmed();
    if (m_ui->cboIng->currentText().trimmed().isEmpty())
        return false;
    if (!id.isEmpty() && m_ui->cboIng->currentText() == m_testoRisolto)
        return true;
    cboIng_LostFocus();
    return !m_ui->lblIng->text().trimmed().isEmpty() && m_ui->cboIng->currentText() == m_testoRisolto;
}

QLabel* Ricette::Label1(int i) const
{
    return findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i));
}

// ---------------------------------------------------------------- row buttons

void Ricette::svuotaStriscia()
{
    m_ui->cboIng->setEditText(QString());
    m_ui->txtI->clear();
    m_ui->txtPerc->clear();
    m_ui->lblUM->clear();
}

operazioni::TestiRiga Ricette::quantitaStriscia(const costing::UnitaRiga& unita, int um, double costoUnitario)
{
    // Read as the number box reads it, under its rule: what the row shows,
    // costs and stores is the figure the box takes, or nothing.
    const operazioni::TestiRiga testi = operazioni::TestiQuantita(
        CasellaNumero::NomeCasella(m_ui->txtI), TestoLetto(m_ui->txtI), unita, um, costoUnitario);
    if (!testi.rifiuto.isEmpty()) {
        MostraBox(testi.rifiuto, 48);
        MostraControllo(m_ui->txtI);
    }
    return testi;
}

void Ricette::SSCommand2_Click(int indice)
{
    const int um = G().Impostazioni.UM;
    widgets::KeyedList* lista = ListView1();

    if (indice == 0) {
        // A strip without a resolved product or a quantity adds nothing.
        if (m_ui->txtI->text().trimmed().isEmpty() || !ProdottoStrisciaRisolto())
            return;
        const QString id = m_ui->lblIng->text().trimmed();
        const operazioni::TestiRiga testi = quantitaStriscia(m_unitaStriscia, um,
                                                             operazioni::NumeroTesto(m_ui->lblCosto->text()));
        if (!testi.rifiuto.isEmpty())
            return;
        // A base recipe whose price already reaches the base recipe this
        // product stands for would hold its own price: refused, naming the
        // circle, as the save of a price names one it meets.
        if (ChiudeCircolo(id)) {
            m_ui->cboIng->setFocus();
            return;
        }
        SegnaModifica();
        m_modalitaIngrediente = QStringLiteral("A");
        RigaIngrediente r;
        r.tag = QStringLiteral("P");
        r.codice = QStringLiteral("I") + id;
        r.chiave = m_righe.ProssimaChiave(id) + r.codice;
        r.testo = m_ui->cboIng->currentText();
        r.unita = m_unitaStriscia.codice;
        r.sigla1 = m_unitaStriscia.sigla1;
        r.sigla2 = m_unitaStriscia.sigla2;
        r.sigla = m_ui->lblUM->text();
        r.impostaValore(testi.quantitaArchivio, um);
        r.costo = testi.costo;
        int dove = m_righe.conta() + 1;
        if (m_posizioneInserimento > 0)
            dove = m_inserisciInTesta ? 1 : qMin(m_posizioneInserimento, m_righe.conta() + 1);
        m_righe.inserisci(dove, r);
        m_posizioneInserimento = m_righe.conta() + 1;
        lista->setSelectedItem(lista->Item(dove));
        m_inserisciInTesta = false;
        svuotaStriscia();
        Passo([this] { m_ui->cboIng->setFocus(); });
    } else if (indice == 1) {
        const widgets::ListItem s = lista->SelectedItem();
        if (!s || s.Tag() != QLatin1String("P"))
            return;
        SegnaModifica();
        const RigaIngrediente& r = m_righe.riga(s.Index());
        m_ui->pilaAggiungiSalva->setCurrentWidget(SSCommand2(3));
        SSCommand2(0)->setEnabled(false);
        m_modalitaIngrediente = QStringLiteral("S");
        m_ui->cboIng->setEditText(r.testo);
        // The row's own figure, as its unit shows it; never its text.
        // A row without a quantity offers none to change: the cook types it.
        m_ui->txtI->setText(r.senzaQuantita() ? QString()
                                              : vb::CStr(r.unitaRiga().mostrata(calcolo::QuantitaRiga(r, um), um)));
        m_ui->lblUM->setText(r.sigla);
        m_ui->txtPerc->setText(r.percentuale.trimmed().isEmpty()
                                   ? QString()
                                   : vb::CStr(operazioni::NumeroTesto(r.percentuale)));
        m_unitaStriscia = r.unitaRiga();
        if (CasellaNumero* n = CasellaNumero::di(m_ui->txtI))
            n->impostaRegola(RegolaStriscia(m_unitaStriscia));
        SSCommand2(3)->setEnabled(true);
        ColoreSfondo(m_ui->cboIng, kGrigio);
        m_ui->cboIng->setLocked(true);
        ColoreSfondo(m_ui->txtPerc, ColoreBianco);
        m_ui->txtPerc->setReadOnly(false);
        m_ui->txtPerc->setMaxLength(5);
        Passo([this] { m_ui->txtI->setFocus(); });
        lista->setEnabled(false);
        frecce(false, false);
    } else if (indice == 2) {
        const widgets::ListItem s = lista->SelectedItem();
        SegnaModifica();
        m_ui->pilaAggiungiSalva->setCurrentWidget(SSCommand2(0));
        SSCommand2(0)->setEnabled(true);
        SSCommand2(3)->setEnabled(false);
        m_modalitaIngrediente = QStringLiteral("A");
        if (s)
            m_righe.rimuovi(s.Index());
        if (m_righe.conta() > 0) {
            const widgets::ListItem dopo = lista->SelectedItem();
            if (dopo)
                m_posizioneInserimento = dopo.Index() + 1;
        } else {
            m_posizioneInserimento = 1;
        }
    } else if (indice == 3) {
        const widgets::ListItem s = lista->SelectedItem();
        if (!s || s.Tag() != QLatin1String("P"))
            return;
        RigaIngrediente r = m_righe.riga(s.Index());
        double u = 0;
        Passo([&] { u = CostoUnitarioProdotto(NumeroChiave(r.idProdotto()).value_or(0)); });
        if (!std::isfinite(u))
            u = 0;
        // Still changing when refused: the user corrects the quantity.
        const operazioni::TestiRiga testi = quantitaStriscia(r.unitaRiga(), um, u);
        if (!testi.rifiuto.isEmpty())
            return;
        SegnaModifica();
        m_ui->pilaAggiungiSalva->setCurrentWidget(SSCommand2(0));
        SSCommand2(0)->setEnabled(true);
        SSCommand2(3)->setEnabled(false);
        m_modalitaIngrediente = QStringLiteral("A");
        r.impostaValore(testi.quantitaArchivio, um);
        r.costo = testi.costo;
        m_righe.sostituisci(s.Index(), r);
        ColoreSfondo(m_ui->cboIng, ColoreBianco);
        m_ui->cboIng->setLocked(false);
        ColoreSfondo(m_ui->txtPerc, kGrigio);
        m_ui->txtPerc->setReadOnly(true);
        lista->setEnabled(true);
        lista->setSelectedItem(lista->Item(s.Index()));
        svuotaStriscia();
        Passo([this] { m_ui->cboIng->setFocus(); });
    } else {
        return;
    }

    // The recipe follows every row action.
    Passo([this] { Calcoli(); });
    const widgets::ListItem s = lista->SelectedItem();
    if (m_righe.conta() > 0) {
        if (s)
            lista->setSelectedItem(s);
    } else {
        SSCommand2(1)->setEnabled(false);
        SSCommand2(2)->setEnabled(false);
    }
    if (m_modalitaIngrediente != QLatin1String("S")) {
        ListView1_ItemClick(s);
    } else if (s) {
        m_posizioneInserimento = s.Index() + 1;
        m_rigaSelezionata = s.Index();
        m_rigaCorrente = m_righe.riga(s.Index());
    }
}

void Ricette::SSCommand3_Click()
{
    widgets::KeyedList* lista = ListView1();
    const widgets::ListItem s = lista->SelectedItem();
    if (m_righe.conta() > 0 && !s)
        return;     // rows but none selected: nothing to edit or place
    const bool modifica = m_righe.conta() > 0 && s.Tag() != QLatin1String("P");

    // Made on the heap: the window may be closed while it is open, and
    // takes it along; then nothing of the window is touched again.
    auto* dialogo = new Titoli(this);
    dialogo->setWindowModality(Qt::ApplicationModal);
    const QPoint pos = ListView1()->mapToGlobal(QPoint(0, 2000 / TwipsPerPixel));
    dialogo->move(pos);
    if (modifica)
        dialogo->Text1->setText(m_righe.riga(s.Index()).testo);
    bool annullato = true;
    QString testo;
    const bool aperta = widgets::outlives(this, [&] {
        widgets::runGuarded(dialogo, [&](int, Titoli& d) {
            annullato = d.Annullato;
            testo = d.Text1->text();
        });
    });
    if (!aperta)
        return;

    if (!annullato && !testo.trimmed().isEmpty()) {
        if (modifica) {
            RigaIngrediente r = m_righe.riga(s.Index());
            r.testo = testo;
            m_righe.sostituisci(s.Index(), r);
        } else {
            RigaIngrediente t;
            t.tag = QStringLiteral("T");
            t.testo = testo;
            t.chiave = t.codice = m_righe.ChiaveTitolo(m_posizioneInserimento);
            int dove = m_righe.conta() + 1;
            if (m_posizioneInserimento >= 1 && m_posizioneInserimento <= m_righe.conta())
                dove = m_posizioneInserimento;
            m_righe.inserisci(dove, t);
            lista->setSelectedItem(lista->Item(dove));
        }
    }
    m_posizioneInserimento = m_righe.conta() + 1;
    if (!annullato)
        SegnaModifica();
    ListView1_ItemClick(lista->SelectedItem());
}

// ---------------------------------------------------------------- header

void Ricette::txt1_KeyUp(int indice)
{
    // Each figure as its number box reads it, written plainly; a box that
    // holds no figure hands over its text, from which no partner is worked
    // out.
    std::array<QString, NumeroTxt1> testi;
    for (int i = 0; i < NumeroTxt1; ++i)
        testi[size_t(i)] = TestoLetto(txt1(i));
    // With the final weight fixed, a final weight typed beside no portion
    // weight gives the portion weight; typed key by key, the portion weight
    // its first digits gave would otherwise turn the next digits into a
    // count of portions (1000 g over 10 portions giving 1000 portions). A
    // portion weight this final weight's own keys wrote still counts as
    // none until the cook types elsewhere.
    if (indice != PesoOttenuto)
        m_pesoPorzioneDalFinale.clear();
    else if (!m_pesoPorzioneDalFinale.isEmpty() && txt1(6)->text() == m_pesoPorzioneDalFinale)
        testi[6].clear();
    const operazioni::Incrocio x = operazioni::RicalcoloIncrociato(
        indice, testi, lblPnl(CostoKg)->text(), lblPnl(CostoPorzione)->text(), G().Impostazioni.Fisso);
    for (auto it = x.scritture.cbegin(); it != x.scritture.cend(); ++it)
        ScriviTestoIntero(txt1(it.key()), it.value());
    if (indice == PesoOttenuto && x.scritture.contains(6))
        m_pesoPorzioneDalFinale = txt1(6)->text();
    if (x.calcola)
        Calcoli(x.marca);
}

// ---------------------------------------------------------------- rescale

void Ricette::riprezzaRighe(const QList<int>& righe)
{
    const int um = G().Impostazioni.UM;
    QVector<qint64> ids;
    for (int i : righe)
        ids << NumeroChiave(m_righe.riga(i).idProdotto()).value_or(0);
    const QHash<qint64, calcolo::Prodotto> prodotti = calcolo::LeggiProdotti(G().DB, ids);
    for (int i : righe) {
        const RigaIngrediente& r = m_righe.riga(i);
        if (!r.prodotto())
            continue;
        // A product gone or without a price costs 0, as the engine gives it.
        const auto p = prodotti.constFind(NumeroChiave(r.idProdotto()).value_or(0));
        const double u = p == prodotti.cend() ? 0.0 : calcolo::PrezzoUnitario(p->regole);
        const double c = calcolo::QuantitaRiga(r, um) * u;
        // A product whose cost holds no number has none: blank, not 0.
        // nor has a row without a quantity
        const bool ignoto = (p != prodotti.cend() && !p->nonLeggibile.isEmpty()) || r.senzaQuantita();
        const QString costo = ignoto ? QString() : TestoCostoRiga(c);
        if (costo != r.costo)
            m_righe.impostaCosto(i, costo);
    }
}

void Ricette::SSCommand5_Click()
{
    const bool base = m_ui->cboPortata->SelectedCode() == PortataBase;
    // The count to rescale to is the figure its box reads, or the box's own
    // refusal; the current count likewise.
    if (CasellaNumero* n = CasellaNumero::di(m_ui->TxtIRip); n && !n->controlla())
        return;
    // The count it starts from is one its box holds: a figure past the box
    // (typed and kept for correcting, or stored by another tool) would
    // divide every quantity into nothing. Refused in the box's own words,
    // as the save refuses it, the focus in it; an empty box or a 0 is no
    // count, which the rescale names as missing.
    QLineEdit* attuale = txt1(base ? PesoOttenuto : Porzioni);
    if (const CasellaNumero* n = CasellaNumero::di(attuale)) {
        const StatoNumero s = StatoTesto(attuale->text(), n->regola());
        if ((s == StatoNumero::Malformata || s == StatoNumero::FuoriLimiti) && NumeroDigitato(attuale->text()) != 0.0) {
            const QString rifiuto = MessaggioRifiuto(n->nome(), attuale->text(), n->regola());
            MostraBox(rifiuto.isEmpty() ? TestoMessaggio(957).arg(n->nome()) : rifiuto, 48);
            MostraControllo(attuale);
            return;
        }
    }
    const operazioni::EsitoRiparametra e =
        operazioni::Riparametra(m_righe.righe(), base, TestoLetto(txt1(Porzioni)), TestoLetto(txt1(PesoOttenuto)),
                                TestoLetto(m_ui->TxtIRip), G().Impostazioni.UM);
    if (e.messaggio == operazioni::MsgRiparametraOltre) {
        MostraBox(TestoMessaggio(e.messaggio)
                      .arg(CasellaNumero::NomeCasella(m_ui->TxtIRip),
                           e.oltre.isEmpty() ? CasellaNumero::NomeCasella(txt1(PesoOttenuto)) : e.oltre.trimmed()),
                  48);
        MostraControllo(m_ui->TxtIRip);
        return;
    }
    if (e.messaggio == operazioni::MsgRiparametraQuantitaOltre) {
        MostraBox(TestoMessaggio(e.messaggio)
                      .arg(CasellaNumero::NomeCasella(m_ui->TxtIRip), e.oltre.trimmed(), e.quantita1, e.massimo),
                  48);
        MostraControllo(m_ui->TxtIRip);
        return;
    }
    if (e.messaggio == operazioni::MsgRiparametraZero || e.messaggio == operazioni::MsgRiparametraAppiattita) {
        QString testo = TestoMessaggio(e.messaggio).arg(CasellaNumero::NomeCasella(m_ui->TxtIRip), e.oltre.trimmed());
        if (e.messaggio == operazioni::MsgRiparametraAppiattita)
            testo = testo.arg(e.accanto.trimmed(), e.passo);
        MostraBox(testo, 48);
        MostraControllo(m_ui->TxtIRip);
        return;
    }
    if (e.messaggio != 0) {
        MostraBox(operazioni::TestoAvviso(e.messaggio), 48);
        return;
    }
    QList<int> righe;
    for (int i = 1; i <= m_righe.conta(); ++i)
        if (m_righe.riga(i).prodotto())
            righe << i;
    for (auto it = e.valori.cbegin(); it != e.valori.cend(); ++it)
        m_righe.impostaQuantita(it.key(), it.value(), G().Impostazioni.UM, e.quantita.value(it.key()));
    riprezzaRighe(righe);
    if (e.porzioni)
        txt1(Porzioni)->setText(*e.porzioni);
    if (e.pesoOttenuto)
        txt1(PesoOttenuto)->setText(*e.pesoOttenuto);
    SegnaModifica();
    Calcoli();
    // The shares' grid beside the box shows the rows as they now stand.
    CaricaGridIngPerc();
    m_ui->TxtIRip->clear();
}
