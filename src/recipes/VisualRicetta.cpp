#include "recipes/VisualRicetta.h"
#include "ui_VisualRicetta.h"

#include "platform/file/LetturaFile.h"
#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "services/Grafica.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "services/SigleUnita.h"
#include "services/StatoMessaggio.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

bool ImportiNascosti()
{
    return G().Impostazioni.Nascondi != 0;
}

} // namespace

VisualRicetta::VisualRicetta(QWidget* parent)
    : FinestraLavoro(QStringLiteral("VisualRicetta"), QStringLiteral("VISUALIZZA"), parent)
    , m_ui(std::make_unique<Ui::VisualRicetta>())
{
    m_ui->setupUi(this);
    widgets::KeyedList* lista = m_ui->ListView1;
    lista->AddColumn(QStringLiteral("Descrizione ingrediente"), 214, Qt::AlignLeft);
    lista->AddColumn(QStringLiteral("Quantità"), 70, Qt::AlignRight);
    lista->AddColumn(QStringLiteral("UM"), 45, Qt::AlignLeft);
    lista->AddColumn(QStringLiteral("Costo"), 70, Qt::AlignRight);
    lista->setRootIsDecorated(false);
    ColonnaSigle(lista, 2);

    procedura(proc::IdRicetta, [this](const QVariantList& a) {
        if (!a.isEmpty())
            setIdRicetta(a.value(0).toString());
        return m_idRicetta;
    });
    // The search window's context menu opens the sheet on its recipe.
    procedura(proc::Apri, [this](const QVariantList& a) { setIdRicetta(a.value(0).toString()); });
    connect(m_ui->cmdChiudi, &QPushButton::clicked, this, [this] {
        if (QWidget* cornice = parentWidget(); cornice && cornice->inherits("QMdiSubWindow"))
            cornice->close();
        else
            close();
    });
    connect(this, &FinestraLavoro::attivata, this, &VisualRicetta::Form_Activate);
    Form_Load();
}

VisualRicetta::~VisualRicetta() = default;

QLabel* VisualRicetta::Label1(int i) const
{
    return findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i));
}

QLabel* VisualRicetta::Label2(int i) const
{
    return findChild<QLabel*>(QStringLiteral("Label2_%1").arg(i));
}

void VisualRicetta::Form_Load()
{
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    PulisciEtichette();
    intestazioneCosto();
    shell::SpuntaVoceMenu(QStringLiteral("Menu_01_12"), true);
    if (m_idRicetta.isEmpty())
        LeggiRicettaChiamante();
    Passo([this] {
        clsGradientFill().GradientFillTri(m_ui->pctSlave, ColoreDaRgb(0xFFFFFF), ColoreDaRgb(0xC0FFC0),
                                          ColoreDaRgb(0xC0FFC0), ColoreDaRgb(0x00FF00));
    });
}

void VisualRicetta::Form_Activate()
{
    shell::ConfiguraTasti_Menu(2);
    shell::ConfiguraTasti_Menu(4);
}

void VisualRicetta::closeEvent(QCloseEvent* e)
{
    shell::SpuntaVoceMenu(QStringLiteral("Menu_01_12"), false);
    // The next opening takes the active window's recipe again.
    setIdRicetta(QString());
    e->accept();
}

void VisualRicetta::PulisciEtichette()
{
    Label1(0)->clear();
    for (int i = 1; i <= 7; ++i)
        Label2(i)->clear();
}

void VisualRicetta::intestazioneCosto()
{
    m_ui->ListView1->setColumnText(4, ImportiNascosti() ? QStringLiteral(" ") : TestoMessaggio(289));
}

// The recipe of the window that was active when the sheet opened: any
// window that tells its selected recipe (the recipe, menu, quote and search
// windows); another window leaves the sheet empty.
void VisualRicetta::LeggiRicettaChiamante()
{
    const QString chiave = G().FormAttivo;
    if (chiave.isEmpty() || chiave.compare(this->chiave(), Qt::CaseInsensitive) == 0)
        return;
    QVariant id;
    if (Passo([&] { Finestre().chiamaPerChiave(chiave, proc::RicettaSelezionata, {}, &id); }) && id.isValid())
        setIdRicetta(id.toString());
}

void VisualRicetta::setIdRicetta(const QString& id)
{
    m_idRicetta = id;
    VisualizzaRicetta();
}

// Every part of the sheet is emptied first, so nothing of the recipe shown
// before stays beside this one.
void VisualRicetta::svuotaFoglio()
{
    PulisciEtichette();
    intestazioneCosto();
    m_ui->Image1->clear();
    m_ui->txtEescuzione->clear();
    m_ui->txtNote->clear();
    m_ui->ListView1->Clear();
}

void VisualRicetta::VisualizzaRicetta()
{
    svuotaFoglio();
    const FoglioRicetta f = LeggiFoglio(m_idRicetta, ImportiNascosti());
    if (!f.trovata)
        return;
    Label1(0)->setText(f.titolo);
    for (int i = 1; i <= 7; ++i)
        Label2(i)->setText(f.valori[i]);
    m_ui->txtEescuzione->setPlainText(f.esecuzione);
    m_ui->txtNote->setPlainText(f.note);
    const std::unique_ptr<QFile> foto = f.fileFoto.isEmpty()
        ? nullptr : lettura::ApriFileSemplice(f.fileFoto, lettura::Collegamenti::Segui);
    if (foto) {
        // A file that cannot be read as a picture shows none; only a plain
        // file is read (a pipe put in the photo's place is never waited on).
        QImageReader lettore(foto.get());
        lettore.setAutoTransform(true);
        const QSize area = m_ui->Image1->size();
        const QSize originale = lettore.size();
        if (originale.isValid() && (originale.width() > area.width() || originale.height() > area.height()))
            lettore.setScaledSize(originale.scaled(area, Qt::KeepAspectRatio));
        const QImage immagine = lettore.read();
        if (!immagine.isNull())
            m_ui->Image1->setPixmap(QPixmap::fromImage(immagine));
    }
    widgets::KeyedList* lista = m_ui->ListView1;
    for (const RigaFoglio& r : f.righe) {
        Passo([&] {
            widgets::ListItem riga = lista->Add(r.chiave, r.testo);
            riga.setTag(r.tag);
            if (r.tag == QLatin1String("P")) {
                riga.setSubItem(1, r.quantita);
                riga.setSubItem(2, r.um);
                riga.setSubItem(3, r.costo);
            } else {
                riga.setBold(true);
            }
        });
    }
    // the sheet's word about the recipe it shows, taken back when it shows
    // one it no longer holds for
    if (f.escluso)
        ScriviStatoDi(this, [e = *f.escluso] { return costing::TestoCostoNonMostrato(e); });
    else
        RitiraStato(this);
    if (!f.escluso && !f.senzaCosto.isEmpty())
        ScriviStato(TestoMessaggio(881) + f.senzaCosto.join(QStringLiteral(", ")));
}
