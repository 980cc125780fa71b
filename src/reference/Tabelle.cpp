#include "reference/Tabelle.h"
#include "ui_Tabelle.h"

#include "reference/Codici.h"

#include "services/CaricamentoDati.h"
#include "services/Colonne.h"
#include "services/Globali.h"
#include "services/Input.h"
#include "services/LimiteColonna.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/StatoMessaggio.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

namespace reference {

namespace {
// The most digits a code of a numbered table takes, and of a region.
constexpr int kCifreCodice = 9;
constexpr int kCifreRegione = 3;
// What the status line says of a key or a paste the code box refused, and
// Aggiungi or Modifica of a code past the table's range: digits only, up to
// 999 for a region, up to 999.999.999 (nine digits) for a code typed into a
// numbered table, up to 2.147.483.647 (the archive's largest) where the box
// shows a longer code another tool stored.
constexpr int kMessaggioRegione = 1116;
constexpr int kMessaggioNoveCifre = 1117;
constexpr int kMessaggioArchivio = 1102;
// The box's own length limit: none that could cut a paste short into
// another number; the validator holds the digits.
constexpr int kSenzaLimite = 32767;
} // namespace

Tabelle::Tabelle(QWidget* parent)
    : FinestraLavoro(QStringLiteral("Tabelle"), QString(), parent)
    , ui(std::make_unique<Ui::Tabelle>())
{
    ui->setupUi(this);
    setFixedSize(size());
    // The code takes digits only, within the chosen table's range whatever
    // the box's width: anything else, typed or pasted, is refused whole (the
    // box keeps what it held), never cut into another number nor left for
    // Aggiungi to refuse; the refusal is said at once in the status line,
    // which takes none of the keys the cook types on.
    m_validatore = new ValidatoreCodice(ui->Text1_0, kCifreCodice, kCodiceMassimo);
    ui->Text1_0->setValidator(m_validatore);
    ui->Text1_0->setMaxLength(kSenzaLimite);
    connect(ui->Text1_0, &QLineEdit::inputRejected, this, [this] { AvvisoNelloStato(MessaggioIntervallo()); });
    LarghezzaCodice(kCifreCodice);
    ui->ListView1->setSorted(true);
    ui->ListView1->setSortKey(0);
    ui->ListView1->setSortOrder(widgets::KeyedList::Ascending);
    MeccanicaInput::installa(this);
    MeccanicaInput::escludiEvidenza(ui->txtF);

    connect(ui->Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(ui->Text1_0, &QLineEdit::textChanged, this, &Tabelle::Text1_Change);
    connect(ui->Text1_1, &QLineEdit::textChanged, this, &Tabelle::Text1_Change);
    connect(ui->ListView1, &widgets::KeyedList::ItemClick, this, &Tabelle::ListView1_ItemClick);
    connect(ui->ListView1, &widgets::KeyedList::ColumnClick, this, &Tabelle::ListView1_ColumnClick);
    connect(ui->cmdAggiungi, &QPushButton::clicked, this, &Tabelle::cmdAggiungi_Click);
    connect(ui->cmdModifica, &QPushButton::clicked, this, &Tabelle::cmdModifica_Click);
    connect(ui->cmdElimina, &QPushButton::clicked, this, &Tabelle::cmdElimina_Click);
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, &Tabelle::cmdAnnulla_Click);

    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    CaricaTabelle();
}

Tabelle::~Tabelle() = default;

QComboBox* Tabelle::Combo1() const { return ui->Combo1; }
QLineEdit* Tabelle::Text1(int i) const { return i == 0 ? ui->Text1_0 : ui->Text1_1; }
widgets::KeyedList* Tabelle::ListView1() const { return ui->ListView1; }
QPushButton* Tabelle::cmdAggiungi() const { return ui->cmdAggiungi; }
QPushButton* Tabelle::cmdModifica() const { return ui->cmdModifica; }
QPushButton* Tabelle::cmdElimina() const { return ui->cmdElimina; }
QPushButton* Tabelle::cmdAnnulla() const { return ui->cmdAnnulla; }

void Tabelle::showEvent(QShowEvent* e)
{
    FinestraLavoro::showEvent(e);
    // Every load at the top left corner of the main window's area.
    if (!m_posizionata) {
        m_posizionata = true;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->move(0, 0);
            sub->setWindowFlags(sub->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            sub->setFixedSize(sub->sizeHint());
        }
    }
}

void Tabelle::CaricaTabelle()
{
    ui->Combo1->clear();
    for (const TabellaGestione& t : TabelleGestione())
        ui->Combo1->addItem(TestoVoce(t));
    ui->Combo1->setCurrentIndex(-1);
}

// A table's name in the list, in the current language; the list goes by
// position, so only the text shown changes.
QString Tabelle::TestoVoce(const TabellaGestione& t)
{
    return TestoLingua(QStringLiteral("Tabelle.Voce.%1.C").arg(t.voce), t.voce);
}

void Tabelle::changeEvent(QEvent* e)
{
    FinestraLavoro::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    const QList<TabellaGestione>& tabelle = TabelleGestione();
    for (int i = 0; i < ui->Combo1->count() && i < tabelle.size(); ++i)
        ui->Combo1->setItemText(i, TestoVoce(tabelle.at(i)));
    // the headings and field captions a chosen table put up
    widgets::KeyedList* l = ui->ListView1;
    if (l->columnCount() >= 2 && ui->SSpanel_0->isVisible()) {
        l->setColumnText(1, TestoMessaggio(396));
        l->setColumnText(2, TestoMessaggio(397));
        ui->SSpanel_0->setText(TestoMessaggio(396) + QLatin1Char(' '));
        ui->SSpanel_1->setText(TestoMessaggio(397) + QLatin1Char(' '));
        l->resizeColumnToContents(0);
        colonne::Riempi(l, 1, l->header()->sectionSizeHint(1));
    }
}

void Tabelle::Combo1_Click()
{
    const int i = ui->Combo1->currentIndex();
    if (i < 0 || i >= TabelleGestione().size())
        return;
    widgets::KeyedList* l = ui->ListView1;
    l->Clear();
    l->ClearColumns();
    l->AddColumn(TestoMessaggio(396), 450 / TwipsPerPixel);
    l->AddColumn(TestoMessaggio(397), 2500 / TwipsPerPixel);
    ui->SSpanel_0->setText(TestoMessaggio(396) + QLatin1Char(' '));
    ui->SSpanel_1->setText(TestoMessaggio(397) + QLatin1Char(' '));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->SSpanel_0, ui->Text1_0, ui->SSpanel_1, ui->Text1_1})
        w->setVisible(true);
    m_tabella = TabelleGestione()[i];
    // The boxes hold what the chosen table's columns hold: a region's code
    // is its three-digit Id_Regione, any other table's a number of up to
    // nine digits (LarghezzaCodice).
    LarghezzaCodice(kCifreCodice);
    limite::LegaColonna(ui->Text1_1, m_tabella.tabella, QStringLiteral("Descrizione"));
    // A new table: no row is picked.
    m_codiceCorrente.clear();
    m_rigaScelta = {};
    Sbianca();
    CaricaRighe(m_tabella);
    ui->cmdAggiungi->setEnabled(false);
    ui->cmdModifica->setEnabled(false);
    ui->cmdElimina->setEnabled(false);
    ui->cmdAnnulla->setEnabled(true);
}

void Tabelle::CaricaRighe(const TabellaGestione& t)
{
    widgets::KeyedList* l = ui->ListView1;
    l->Clear();
    MostraStato(QStringLiteral("174"), true);   // a working text the user can read, in the current language
    Protetto(QString(), [&] {
        const QList<RigaGestione> righe = m_archivio.CaricaRighe(t);
        // (no event run while the list fills: a box waiting its turn would
        // run under it, and the window closed from there would free the
        // list being filled)
        for (const RigaGestione& r : righe) {
            widgets::ListItem riga = l->Add(QString(), r.codice);
            riga.setSubItem(1, r.descrizione);
            riga.setTag(QString::number(r.riga));
        }
    });
    // The code as wide as its heading and its longest code, the description
    // in all the list leaves.
    l->resizeColumnToContents(0);
    colonne::Riempi(l, 1, l->header()->sectionSizeHint(1));
    MostraStato(QStringLiteral("0"), false);
}

void Tabelle::Sbianca()
{
    {
        CaricamentoDati c;
        ui->Text1_0->clear();
        ui->Text1_1->clear();
        m_validatore->Ammetti(QString());
        LarghezzaCodice(kCifreCodice);
    }
    ui->Text1_0->setFocus();
}

// The code box takes up to `cifre` digits: nine for a code the cook types
// (a region's three), all of a longer one another tool stored, so that the
// box shows it whole and a save that leaves it alone writes it back as it
// was. Whatever the width, a number typed or pasted stays within the
// table's range (CodiceMassimo): a wider box lets no code past it in.
void Tabelle::LarghezzaCodice(int cifre)
{
    m_cifreCodice = std::max(cifre, m_tabella.regioni ? kCifreRegione : kCifreCodice);
    m_validatore->Imposta(m_cifreCodice, CodiceMassimo(m_tabella));
    ui->Text1_0->setMaxLength(kSenzaLimite);
}

int Tabelle::MessaggioIntervallo() const
{
    if (m_tabella.regioni)
        return kMessaggioRegione;
    return m_cifreCodice <= kCifreCodice ? kMessaggioNoveCifre : kMessaggioArchivio;
}

void Tabelle::CaricaCampi()
{
    CaricamentoDati c;
    const widgets::ListItem r = ui->ListView1->SelectedItem();
    LarghezzaCodice(r ? int(r.Text().size()) : kCifreCodice);
    m_validatore->Ammetti(r ? r.Text() : QString());
    ui->Text1_0->setText(r ? r.Text() : QString());
    ui->Text1_1->setText(r ? r.SubItem(1) : QString());
}

void Tabelle::ListView1_ItemClick(const widgets::ListItem& riga)
{
    if (!riga)
        return;
    CaricaCampi();
    ui->cmdElimina->setEnabled(true);
    m_codiceCorrente = ui->Text1_0->text();
    m_rigaScelta = riga;
}

void Tabelle::ListView1_ColumnClick(int colonna)
{
    // Codes sort as text, as the list shows them.
    widgets::KeyedList* l = ui->ListView1;
    const int chiave = colonna - 1;
    if (chiave == l->SortKey())
        l->setSortOrder(l->sortOrder() == widgets::KeyedList::Ascending ? widgets::KeyedList::Descending
                                                                         : widgets::KeyedList::Ascending);
    l->setSortKey(chiave);
    l->setSorted(true);
}

void Tabelle::Text1_Change()
{
    if (!G().DatiCaricati)
        return;
    ui->cmdAggiungi->setEnabled(true);
    ui->cmdModifica->setEnabled(true);
}

void Tabelle::cmdAggiungi_Click()
{
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named; the entry stays as typed, to be mended.
    if (!limite::TestiAmmessi(this))
        return;
    if (ui->Text1_0->text().isEmpty() || ui->Text1_1->text().isEmpty()) {
        Messaggio(QStringLiteral("117"));
        ui->Text1_0->setFocus();
        return;
    }
    ui->cmdAnnulla->setEnabled(true);
    ui->Text1_0->setFocus();
    Salva(QStringLiteral("A"));
    ui->txtF->setFocus();
    ui->cmdAggiungi->setEnabled(false);
    ui->cmdModifica->setEnabled(false);
    ui->cmdElimina->setEnabled(false);
}

void Tabelle::cmdModifica_Click()
{
    // A text the archive takes in no column (a NUL pasted from another
    // program) is named; the entry stays as typed, to be mended.
    if (!limite::TestiAmmessi(this))
        return;
    ui->Text1_0->setFocus();
    Salva(QStringLiteral("M"));
    ui->txtF->setFocus();
    ui->cmdAggiungi->setEnabled(false);
    ui->cmdModifica->setEnabled(false);
    ui->cmdElimina->setEnabled(false);
}

void Tabelle::cmdAnnulla_Click()
{
    Sbianca();
    m_codiceCorrente.clear();
    m_rigaScelta = {};
    ui->txtF->setFocus();
    ui->cmdModifica->setEnabled(false);
    ui->cmdElimina->setEnabled(false);
    ui->cmdAggiungi->setEnabled(false);
}

void Tabelle::cmdElimina_Click()
{
    const int risposta = Elimina(QStringLiteral("E"));
    ui->Text1_0->setFocus();
    ui->txtF->setFocus();
    ui->cmdModifica->setEnabled(false);
    ui->cmdElimina->setEnabled(false);
    if (risposta == vbYes)
        Sbianca();
}

void Tabelle::Salva(const QString& modo)
{
    if (m_tabella.tabella.isEmpty())
        return;
    ArchivioTabelle::Esito esito = ArchivioTabelle::Esito::Fatto;
    const QString codice = ui->Text1_0->text();
    // A change goes to the row picked, by its own identity: two rows another
    // tool gave one code are two rows.
    qint64 riga = modo == QLatin1String("A") ? 0 : RigaScelta();
    if (!Protetto(QString(), [&] {
            esito = m_archivio.Salva(m_tabella, modo, codice, ui->Text1_1->text(), riga);
        }))
        return;
    switch (esito) {
    case ArchivioTabelle::Esito::Fatto:
        m_codiceCorrente = codice;
        Passo([&] { Aggiorna(modo, riga); });
        break;
    case ArchivioTabelle::Esito::CodiceNonValido:
        Messaggio(QStringLiteral("642"));
        break;
    case ArchivioTabelle::Esito::CodiceOltreIlMassimo:
        // a whole number past the table's range, said with the range (the
        // box refuses one typed or pasted; a code another tool stored may
        // still stand in it)
        MostraBox(TestoMessaggio(m_tabella.regioni ? kMessaggioRegione : kMessaggioArchivio), 48);
        break;
    case ArchivioTabelle::Esito::CodiceEsistente:
        Messaggio(QStringLiteral("108"));
        break;
    case ArchivioTabelle::Esito::NessunaRiga:
        Messaggio(QStringLiteral("645"));
        break;
    case ArchivioTabelle::Esito::RecordAssente:
        Messaggio(QStringLiteral("641"));
        break;
    }
}

qint64 Tabelle::RigaScelta() const
{
    return m_rigaScelta ? m_rigaScelta.Tag().toLongLong() : 0;
}

void Tabelle::Aggiorna(const QString& modo, qint64 riga)
{
    widgets::KeyedList* l = ui->ListView1;
    if (modo == QLatin1String("A")) {
        widgets::ListItem r = l->Add(QString(), ui->Text1_0->text());
        r.setSubItem(1, ui->Text1_1->text());
        r.setTag(QString::number(riga));
        l->setSelectedItem(r);
        m_rigaScelta = r;
    } else if (modo == QLatin1String("M")) {
        if (m_rigaScelta) {
            m_rigaScelta.setText(ui->Text1_0->text());
            m_rigaScelta.setSubItem(1, ui->Text1_1->text());
        }
    } else if (modo == QLatin1String("E")) {
        if (m_rigaScelta)
            l->Remove(m_rigaScelta);
        m_rigaScelta = {};
        m_codiceCorrente.clear();
    }
}

int Tabelle::Elimina(const QString& modo)
{
    if (m_tabella.tabella.isEmpty() || modo != QLatin1String("E"))
        return vbNo;
    const qint64 riga = RigaScelta();
    if (m_codiceCorrente.isEmpty() || riga == 0) {
        Messaggio(QStringLiteral("645"));
        return vbNo;
    }
    const int risposta = Messaggio(QStringLiteral("104"), vbTrue);
    if (risposta != vbYes)
        return risposta;
    ArchivioTabelle::Esito esito = ArchivioTabelle::Esito::Fatto;
    if (!Protetto(QString(), [&] { esito = m_archivio.Elimina(m_tabella, riga); }))
        return risposta;
    if (esito == ArchivioTabelle::Esito::RecordAssente)
        Messaggio(QStringLiteral("641"));
    else
        Passo([this] { Aggiorna(QStringLiteral("E"), 0); });
    return risposta;
}

} // namespace reference
