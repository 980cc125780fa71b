#include "services/Grafica.h"

#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <future>
#include <utility>

static void initRisorseGrafica()
{
    // The pictures are compiled into this static library; naming the
    // initializer keeps them linked into the program.
    Q_INIT_RESOURCE(Grafica);
}

QColor ColoreDaRgb(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// ---------------------------------------------------------------- pictures

namespace {
struct Canali {
    double r, g, b;
};
Canali canali(const QColor& c) { return {double(c.red()), double(c.green()), double(c.blue())}; }
QRgb componi(double r, double g, double b)
{
    auto k = [](double v) { return int(std::clamp(v + 0.5, 0.0, 255.0)); };
    return qRgb(k(r), k(g), k(b));
}
}

QImage ImmagineGradienteTri(QSize dim, const QColor& c0, const QColor& c1, const QColor& c2, const QColor& c3)
{
    QImage img(dim, QImage::Format_RGB32);
    if (dim.isEmpty())
        return img;
    const Canali a = canali(c0), b = canali(c1), c = canali(c2), d = canali(c3);
    const double w = dim.width(), h = dim.height();
    for (int y = 0; y < dim.height(); ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double v = dim.height() > 1 ? y / (h - 1) : 0.0;
        for (int x = 0; x < dim.width(); ++x) {
            const double u = dim.width() > 1 ? x / (w - 1) : 0.0;
            double k0, k1, k2, k3;
            if (u >= v) {          // triangle top-left, top-right, bottom-right
                k0 = 1 - u; k1 = u - v; k2 = v; k3 = 0;
            } else {               // triangle top-left, bottom-right, bottom-left
                k0 = 1 - v; k1 = 0; k2 = u; k3 = v - u;
            }
            riga[x] = componi(k0 * a.r + k1 * b.r + k2 * c.r + k3 * d.r,
                              k0 * a.g + k1 * b.g + k2 * c.g + k3 * d.g,
                              k0 * a.b + k1 * b.b + k2 * c.b + k3 * d.b);
        }
    }
    return img;
}

// A linear band between two positions along one axis (positions may lie
// outside the picture).
static void banda(QImage& img, bool verticale, double da, const QColor& coloreDa, double a, const QColor& coloreA)
{
    const Canali p = canali(coloreDa), q = canali(coloreA);
    const int n = verticale ? img.height() : img.width();
    const int lo = std::max(0, int(std::ceil(std::min(da, a))));
    const int hi = std::min(n - 1, int(std::floor(std::max(da, a))));
    for (int i = lo; i <= hi; ++i) {
        const double t = a == da ? 0.0 : (i - da) / (a - da);
        const QRgb col = componi(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t);
        if (verticale) {
            auto* riga = reinterpret_cast<QRgb*>(img.scanLine(i));
            std::fill(riga, riga + img.width(), col);
        } else {
            for (int y = 0; y < img.height(); ++y)
                reinterpret_cast<QRgb*>(img.scanLine(y))[i] = col;
        }
    }
}

QImage ImmagineGradienteRec(QSize dim, const QColor& coloreA, const QColor& coloreB, bool verticale)
{
    QImage img(dim, QImage::Format_RGB32);
    if (dim.isEmpty())
        return img;
    const int n = verticale ? dim.height() : dim.width();
    // colour B at (0, 0), colour A at (W, H)
    banda(img, verticale, 0, coloreB, std::max(0, n - 1), coloreA);
    return img;
}

QImage ImmagineGradienteTubo(QSize dim, const QColor& bordo, const QColor& centro, bool estendi, bool verticale)
{
    QImage img(dim, QImage::Format_RGB32);
    if (dim.isEmpty())
        return img;
    const int n = verticale ? dim.height() : dim.width();
    const double e = estendi ? n : 0;
    const double meta = n / 2;   // whole-number half
    banda(img, verticale, -e, bordo, meta, centro);
    banda(img, verticale, meta, centro, (n - 1) + e, bordo);
    return img;
}

// ---------------------------------------------------------------- the painter

namespace {
// Keeps a widget's gradient background and paints it again at every resize.
class SfondoSfumato : public QObject {
public:
    using Generatore = std::function<QImage(QSize)>;
    static void applica(QWidget* w, Generatore g)
    {
        // No Q_OBJECT here, so findChild would take any child for one.
        SfondoSfumato* s = nullptr;
        for (QObject* c : w->children())
            if ((s = dynamic_cast<SfondoSfumato*>(c)))
                break;
        if (!s) {
            s = new SfondoSfumato(w);
            w->installEventFilter(s);
        }
        s->m_generatore = std::move(g);
        s->dipingi();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A window's first show sends a resize to the size it already has:
        // the picture of that size is the one it holds.
        if (o == parent() && e->type() == QEvent::Resize
            && static_cast<QWidget*>(o)->size().expandedTo(QSize(1, 1)) != m_dipinta)
            dipingi();
        return QObject::eventFilter(o, e);
    }

private:
    explicit SfondoSfumato(QWidget* w) : QObject(w) {}
    void dipingi()
    {
        auto* w = static_cast<QWidget*>(parent());
        const QSize dim = w->size().expandedTo(QSize(1, 1));
        QPalette p = w->palette();
        p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(m_generatore(dim))));
        w->setPalette(p);
        w->setAutoFillBackground(true);
        m_dipinta = dim;
    }
    Generatore m_generatore;
    QSize m_dipinta;   // the size of the picture it holds
};
}

void clsGradientFill::DrawGradientTube(QWidget* t, const QColor& bordo, const QColor& centro,
                                       bool estendi, bool verticale)
{
    if (m_livello == 0 || !t)
        return;
    SfondoSfumato::applica(t, [=](QSize d) { return ImmagineGradienteTubo(d, bordo, centro, estendi, verticale); });
}

void clsGradientFill::GradientFillRec(QWidget* t, const QColor& a, const QColor& b, bool verticale)
{
    if (m_livello == 0 || !t)
        return;
    SfondoSfumato::applica(t, [=](QSize d) { return ImmagineGradienteRec(d, a, b, verticale); });
}

void clsGradientFill::GradientFillTri(QWidget* t, const QColor& c0, const QColor& c1,
                                      const QColor& c2, const QColor& c3, QImage giaFatta)
{
    if (m_livello == 0 || !t)
        return;
    SfondoSfumato::applica(t, [=, fatta = std::move(giaFatta)](QSize d) mutable {
        // The picture made ahead serves once; a later size is drawn anew.
        if (!fatta.isNull() && fatta.size() == d)
            return std::exchange(fatta, QImage());
        return ImmagineGradienteTri(d, c0, c1, c2, c3);
    });
}

// ---------------------------------------------------------------- background picture

namespace {
// The picture is read once and its last stretch kept: the area is resized a
// few times while the program starts, mostly to a size it has had already,
// and the smooth stretch is the slow part of drawing it.
struct Stirata {
    QImage sorgente, immagine;
};

QHash<int, Stirata>& stirate()
{
    static QHash<int, Stirata> tutte;
    return tutte;
}

Stirata stira(Stirata s, int risorsa, QSize dim)
{
    if (s.sorgente.isNull())
        s.sorgente = QImage(QStringLiteral(":/sfondi/%1.png").arg(risorsa));
    if (!s.sorgente.isNull() && s.immagine.size() != dim)
        s.immagine = s.sorgente.scaled(dim, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return s;
}

// The stretch being made on another thread (PreparaSfondo).
struct SfondoInPreparazione {
    int risorsa = 0;
    std::future<Stirata> stirata;
};

SfondoInPreparazione& inPreparazione()
{
    static SfondoInPreparazione p;
    return p;
}

// Takes the stretch made on the other thread, when there is one.
void raccogliPreparato()
{
    SfondoInPreparazione& p = inPreparazione();
    if (p.stirata.valid())
        stirate()[p.risorsa] = p.stirata.get();
}
} // namespace

void PreparaSfondo(QSize dim, int risorsa)
{
    initRisorseGrafica();
    raccogliPreparato();
    dim = dim.expandedTo(QSize(1, 1));
    SfondoInPreparazione& p = inPreparazione();
    p.risorsa = risorsa;
    p.stirata = std::async(std::launch::async, stira, stirate().value(risorsa), risorsa, dim);
}

QPixmap StretchToBackground(QWidget* finestra, int risorsa)
{
    initRisorseGrafica();
    raccogliPreparato();
    QSize dim;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(finestra)) {
        dim = area->viewport()->size();
        if (area->verticalScrollBar()->isVisible())
            dim.rwidth() += area->verticalScrollBar()->width();
        if (area->horizontalScrollBar()->isVisible())
            dim.rheight() += area->horizontalScrollBar()->height();
    } else if (finestra) {
        dim = finestra->size();
    }
    dim = dim.expandedTo(QSize(1, 1));

    Stirata& s = stirate()[risorsa];
    s = stira(std::move(s), risorsa, dim);
    if (s.sorgente.isNull()) {
        const QString testo = QStringLiteral("Unable to retrieve bitmap info in \"StretchToBackground\".");
        MostraBox(testo, 0);
        QPixmap vuota(dim);
        vuota.fill(QColor(128, 128, 128));
        return vuota;
    }
    return QPixmap::fromImage(s.immagine);
}
