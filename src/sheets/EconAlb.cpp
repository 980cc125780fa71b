/*
 * Shows one large picture through a smaller viewport, with two scroll bars that slide the
 * picture's label inside it. The constructor sets the scroll ranges, wires the signals and loads
 * the bitmap; later resizes change only the viewport and the place of the bars. Activation,
 * deactivation and closing switch the print commands on and off through MenuStampa, so that they
 * follow this window.
 */
#include "sheets/EconAlb.h"
#include "ui_EconAlb.h"

#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/Multilingua.h"
#include "services/Passo.h"
#include "shell/Main.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScrollBar>

namespace sheets {

namespace {

constexpr int kMargine = 4;              // 60 twips
// The fixed ranges: 13050 twips across, 7131 down; steps of 500 and
// pages of 1000 twips.
constexpr int kCorsaOrizzontale = 870;
// Pixels at 15 twips each, rounded: 13050 / 15 = 870, 7131 / 15 = 475.4 gives 475, 500 / 15 gives
// 33 and 1000 / 15 gives 67.
constexpr int kCorsaVerticale = 475;
constexpr int kPassoPiccolo = 33;
constexpr int kPassoGrande = 67;

} // namespace

EconAlb::EconAlb(QWidget* parent)
    : FinestraLavoro(QStringLiteral("EconAlb"), QStringLiteral("ECONALB"), parent)
    , ui(std::make_unique<Ui::EconAlb>())
{
    ui->setupUi(this);
    // Qt's bars grow right and down: a value v puts the picture at -v.
    ui->HScroll1->setRange(0, kCorsaOrizzontale);
    ui->VScroll1->setRange(0, kCorsaVerticale);
    for (QScrollBar* s : {ui->HScroll1, ui->VScroll1}) {
        s->setSingleStep(kPassoPiccolo);
        s->setPageStep(kPassoGrande);
    }
    // Each bar moves one axis and keeps the other: at value 100 the label's x becomes -100 and its
    // y stays.
    connect(ui->HScroll1, &QScrollBar::valueChanged, this, [this](int v) { ui->pct1->move(-v, ui->pct1->y()); });
    connect(ui->VScroll1, &QScrollBar::valueChanged, this, [this](int v) { ui->pct1->move(ui->pct1->x(), -v); });
    connect(this, &FinestraLavoro::attivata, this, &EconAlb::Form_Activate);
    connect(this, &FinestraLavoro::disattivata, this, [this] { MenuStampa(false); });

    // A missing or unreadable picture leaves the window empty, with a word
    // on what is missing.
    const QString percorso = G().PercorsoProgramma + QStringLiteral("EconAlb.bmp");
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    // A missing file and one that cannot be decoded both arrive here as a null image.
    if (immagine.isNull()) {
        MostraBox(TestoMessaggio(793) + QLatin1Char('\n') + QFileInfo(percorso).absoluteFilePath(), 48);
    } else {
        ui->pct1->setPixmap(QPixmap::fromImage(immagine));
        // The label takes the picture's full size, which sizeHint later reads back; the viewport
        // clips what does not fit.
        ui->pct1->resize(immagine.size());
        m_caricata = true;
    }
    MenuStampa(true);
}

// Defined here, where the generated Ui class is complete, as the unique_ptr needs to delete it.
EconAlb::~EconAlb() = default;

QWidget* EconAlb::pct0() const { return ui->pct0; }
QLabel* EconAlb::pct1() const { return ui->pct1; }
QScrollBar* EconAlb::HScroll1() const { return ui->HScroll1; }
QScrollBar* EconAlb::VScroll1() const { return ui->VScroll1; }

void EconAlb::Form_Activate()
{
    // Translated at every activation: a language change shows on the next.
    Passo([this] { ClsMultilingua().CambiaLingua(this); });
    for (int c : {2, 4, 8})
        Passo([c] { shell::ConfiguraTasti_Menu(c); });
    MenuStampa(true);
}

// Menu item, toolbar entry and print tag change together; switching off also empties the tag's
// key.
void EconAlb::MenuStampa(bool attivo)
{
    Passo([&] {
        shell::AbilitaVoceMenu(QStringLiteral("Menu_03_10"), attivo);
        shell::AbilitaVoceToolbar(QStringLiteral("Stampe"), QStringLiteral("EcoAlb"), attivo);
        if (attivo)
            shell::ImpostaTagStampe(QStringLiteral("Menu_03_10"), TestoMessaggio(337));
        else
            shell::ImpostaTagStampe(QString(), TestoMessaggio(232));
    });
}

void EconAlb::closeEvent(QCloseEvent* e)
{
    Passo([this] { MenuStampa(false); });
    e->accept();
}

QSize EconAlb::sizeHint() const
{
    // Without a picture the label has no meaningful size, so the base window's hint is used.
    if (!m_caricata)
        return FinestraLavoro::sizeHint();
    return {ui->pct0->x() + ui->pct1->width() + ui->VScroll1->width() + kMargine,
            ui->pct0->y() + ui->pct1->height() + ui->HScroll1->height() + kMargine};
}

void EconAlb::resizeEvent(QResizeEvent* e)
{
    FinestraLavoro::resizeEvent(e);
    if (isMinimized())
        return;
    QWidget* p = ui->pct0;
    QScrollBar* h = ui->HScroll1;
    QScrollBar* v = ui->VScroll1;
    const int altezza = height() - p->y() - kMargine - h->height();
    const int larghezza = width() - p->x() - kMargine - v->width();
    // A window too small for its bars gives zero or less, and that side keeps its previous size.
    // With height 500, viewport top 0 and a bar 17 high, the viewport gets 500 - 0 - 4 - 17 = 479.
    p->resize(larghezza > 0 ? larghezza : p->width(), altezza > 0 ? altezza : p->height());
    // The bars are placed from the viewport's new size, so this must follow its resize.
    v->setGeometry(p->x() + p->width(), p->y(), v->width(), p->height());
    h->setGeometry(p->x(), p->y() + p->height(), p->width(), h->height());
}

} // namespace sheets
