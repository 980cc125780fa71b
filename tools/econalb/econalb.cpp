// Draws EconAlb.bmp, the hotel-economics picture of the program folder: how
// a hotel's revenue by department, less the departments' direct costs, the
// undistributed costs and the fixed costs, comes down to the gross
// operating and the net result, beside the main indices and their formulas.
//
//     econalb <output.bmp>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

// Paints one fixed-size picture in memory and writes it as a bitmap to the path given on the
// command line. main sets up the canvas and works from top to bottom: title band, three department
// boxes, the chain of costs and results under them, then the panel of indices on the right.
// Riquadro, Fascia and Freccia draw the parts of the flow through one shared QPainter and leave
// their own pen, brush and font set on it, so code that draws after them has to set its own.
// Positions are plain pixel numbers, so a part that is moved or resized means shifting its
// neighbours by hand.
constexpr int kLarghezza = 1385;
constexpr int kAltezza = 684;

const QColor kSfondo(255, 255, 255);
const QColor kTitolo(31, 73, 125);
const QColor kTesto(33, 33, 33);
const QColor kCamere(79, 129, 189);
const QColor kRistorante(155, 187, 89);
const QColor kAltri(247, 150, 70);
const QColor kCosti(192, 80, 77);
const QColor kRisultato(0, 128, 96);
const QColor kIndici(128, 100, 162);

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel layout
// whatever resolution the platform reports.
QFont Carattere(int pixel, bool grassetto = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixel);
    f.setBold(grassetto);
    return f;
}

// The colour a quarter strong on white: the body of a box.
QColor Chiaro(const QColor& c)
{
    // Each channel is one part colour to three parts white, in whole numbers: kCamere's red 79
    // gives (79 + 765) / 4 = 211. The result lies between 191 and 255, pale enough for dark text.
    return QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4);
}

// A box with a coloured heading and lines of text under it.
void Riquadro(QPainter& p, const QRect& r, const QColor& colore, const QString& titolo, const QStringList& righe,
              int corpo = 12)
{
    p.setPen(QPen(colore.darker(120), 1.5));
    p.setBrush(Chiaro(colore));
    p.drawRoundedRect(r, 6, 6);
    // The heading takes the top 24 pixels of the box, at the same corner radius as the box, so its
    // upper corners follow the outline.
    const QRect testa(r.x(), r.y(), r.width(), 24);
    QPainterPath percorso;
    percorso.addRoundedRect(testa, 6, 6);
    p.fillPath(percorso, colore);
    // Squares off the heading's lower corners, which the rounded path left cut away. QRect's
    // bottom() is the last row inside the rectangle, so starting 6 rows above it with height 7
    // ends exactly on that row.
    p.fillRect(QRect(testa.x(), testa.bottom() - 6, testa.width(), 7), colore);
    p.setPen(Qt::white);
    p.setFont(Carattere(13, true));
    p.drawText(testa.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignHCenter, titolo);
    p.setPen(kTesto);
    p.setFont(Carattere(corpo));
    // Text starts 29 pixels below the top of the box and moves down corpo + 5 for each line. The
    // height of r is not consulted, so the caller has to choose one that fits: seven lines of size
    // 12 take 7 x 17 = 119 and end at 148, inside the 160 of a department box.
    int y = testa.bottom() + 6;
    for (const QString& riga : righe) {
        // A leading "=" is a mark, not text: it makes the line bold and is cut off before drawing.
        // "=- Costi diretti" therefore appears as a bold "- Costi diretti".
        const bool grassetto = riga.startsWith(QLatin1Char('='));
        p.setFont(Carattere(corpo, grassetto));
        p.drawText(QRect(r.x() + 8, y, r.width() - 16, corpo + 5), Qt::AlignLeft | Qt::AlignVCenter,
                   grassetto ? riga.mid(1) : riga);
        y += corpo + 5;
    }
}

// A band with one line of text: the results on the way down.
void Fascia(QPainter& p, const QRect& r, const QColor& colore, const QString& testo)
{
    p.setPen(QPen(colore.darker(130), 1.5));
    p.setBrush(colore);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(Qt::white);
    p.setFont(Carattere(14, true));
    p.drawText(r, Qt::AlignCenter, testo);
}

// Draws a line from da to a with the arrowhead's tip at a. The head is built for vertical arrows:
// its base is level and 12 pixels wide whatever the slope of the line.
void Freccia(QPainter& p, QPoint da, QPoint a)
{
    p.setPen(QPen(kTesto, 2));
    p.drawLine(da, a);
    // The base of the head lies 9 pixels back towards the start. Going down from 280 to 296, d is
    // -1 and the base is at 287; going up, d is 1 and the base is below the tip.
    const int d = a.y() > da.y() ? -1 : 1;
    QPolygon punta;
    punta << a << QPoint(a.x() - 6, a.y() + d * 9) << QPoint(a.x() + 6, a.y() + d * 9);
    p.setBrush(kTesto);
    p.drawPolygon(punta);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used or text painted, so it comes ahead
    // of all the drawing.
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QImage img(kLarghezza, kAltezza, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, whatever the drawing leaves uncovered
    // would be noise.
    img.fill(kSfondo);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Title band.
    p.fillRect(QRect(0, 0, kLarghezza, 46), kTitolo);
    p.setPen(Qt::white);
    p.setFont(Carattere(22, true));
    p.drawText(QRect(16, 0, kLarghezza - 32, 46), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Economia alberghiera: dai ricavi dei reparti al risultato netto"));

    // Departments: revenue, direct costs, result.
    const int larghezzaReparto = 300;
    // Common top edge of the department boxes and the indices panel, 14 pixels below the title
    // band.
    const int y0 = 60;
    // One department column. Its righe go straight to Riquadro, so a leading "=" marks a bold line
    // there.
    struct Reparto {
        QColor colore;
        QString titolo;
        QStringList righe;
    };
    const QList<Reparto> reparti = {
        {kCamere, QStringLiteral("Reparto camere"),
         {QStringLiteral("=Ricavi camere"), QStringLiteral("pernottamenti, supplementi"),
          QStringLiteral("=- Costi diretti"), QStringLiteral("personale ai piani e ricevimento"),
          QStringLiteral("lavanderia, biancheria, amenities"), QStringLiteral("commissioni di agenzie e portali"),
          QStringLiteral("=Risultato del reparto camere")}},
        {kRistorante, QStringLiteral("Ristorante e bar"),
         {QStringLiteral("=Ricavi cibo e bevande"), QStringLiteral("ristorante, bar, banchetti, room service"),
          QStringLiteral("=- Costi diretti"), QStringLiteral("costo del cibo e delle bevande"),
          QStringLiteral("personale di cucina e di sala"), QStringLiteral("stoviglie, tovagliato, materiali"),
          QStringLiteral("=Risultato di ristorante e bar")}},
        {kAltri, QStringLiteral("Altri servizi"),
         {QStringLiteral("=Ricavi altri servizi"), QStringLiteral("centro benessere, congressi, garage"),
          QStringLiteral("=- Costi diretti"), QStringLiteral("personale dedicato"),
          QStringLiteral("materiali e servizi acquistati"), QStringLiteral("manutenzione delle attrezzature"),
          QStringLiteral("=Risultato degli altri servizi")}},
    };
    // Columns stand 316 pixels apart, at x = 16, 332 and 648, and the last ends at 948. The flow
    // below is 3 x 300 + 32 = 932 wide from x = 16 and ends there too; it is worked out for three
    // departments, so a fourth needs that sum changed and a wider picture.
    for (int i = 0; i < reparti.size(); ++i) {
        const QRect r(16 + i * (larghezzaReparto + 16), y0, larghezzaReparto, 160);
        Riquadro(p, r, reparti[i].colore, reparti[i].titolo, reparti[i].righe);
        Freccia(p, QPoint(r.center().x(), r.bottom() + 2), QPoint(r.center().x(), 246));
    }

    // Down to the results.
    const int larghezzaFlusso = 3 * larghezzaReparto + 32;
    // From here down each part follows the last by the same spacing: 2 pixels, an arrow 16 long, 2
    // pixels. This band ends at 278, its arrow runs from 280 to 296, and the next box begins at
    // 298. Changing one height means shifting all the later y values.
    Fascia(p, QRect(16, 248, larghezzaFlusso, 30), kRisultato,
           QStringLiteral("Totale dei risultati dei reparti  =  ricavi totali - costi diretti"));
    Freccia(p, QPoint(16 + larghezzaFlusso / 2, 280), QPoint(16 + larghezzaFlusso / 2, 296));
    // The two boxes in kCosti are what is taken away; the bands between them are what remains
    // after each step.
    Riquadro(p, QRect(16, 298, larghezzaFlusso, 78), kCosti, QStringLiteral("- Costi non distribuiti"),
             {QStringLiteral("amministrazione e direzione;  commerciale e marketing;  informatica"),
              QStringLiteral("manutenzione dell'edificio e degli impianti;  energia, acqua e riscaldamento"),
              QStringLiteral("(costi dell'albergo nel suo insieme, non attribuiti a un reparto)")});
    Freccia(p, QPoint(16 + larghezzaFlusso / 2, 378), QPoint(16 + larghezzaFlusso / 2, 394));
    Fascia(p, QRect(16, 396, larghezzaFlusso, 32), kRisultato,
           QStringLiteral("Risultato operativo lordo (GOP, Gross Operating Profit)"));
    Freccia(p, QPoint(16 + larghezzaFlusso / 2, 430), QPoint(16 + larghezzaFlusso / 2, 446));
    Riquadro(p, QRect(16, 448, larghezzaFlusso, 78), kCosti, QStringLiteral("- Costi fissi"),
             {QStringLiteral("affitti e leasing;  ammortamenti di immobili, impianti e arredi"),
              QStringLiteral("assicurazioni;  imposte sugli immobili;  interessi sui finanziamenti"),
              QStringLiteral("(costi che non cambiano con l'occupazione dell'albergo)")});
    Freccia(p, QPoint(16 + larghezzaFlusso / 2, 528), QPoint(16 + larghezzaFlusso / 2, 544));
    Fascia(p, QRect(16, 546, larghezzaFlusso, 30), kRisultato.darker(110),
           QStringLiteral("Risultato prima delle imposte  -  imposte sul reddito"));
    Freccia(p, QPoint(16 + larghezzaFlusso / 2, 578), QPoint(16 + larghezzaFlusso / 2, 594));
    Fascia(p, QRect(16, 596, larghezzaFlusso, 40), kTitolo, QStringLiteral("RISULTATO NETTO"));
    // Fascia left the pen white, which would make this note invisible on the white background.
    p.setPen(kTesto);
    p.setFont(Carattere(11, false));
    p.drawText(QRect(16, 646, larghezzaFlusso, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ogni reparto risponde del proprio risultato; la direzione risponde del GOP; "
                              "la proprietà del risultato netto."));

    // The indices panel.
    const QRect pannello(16 + larghezzaFlusso + 24, y0, kLarghezza - (16 + larghezzaFlusso + 24) - 16, 616);
    // The panel takes the width the flow leaves: it begins at 16 + 932 + 24 = 972 and is 1385 -
    // 972 - 16 = 397 wide, with the same margin of 16 on the right.
    p.setPen(QPen(kIndici.darker(120), 1.5));
    p.setBrush(kIndici.lighter(190));
    p.drawRoundedRect(pannello, 8, 8);
    p.fillRect(QRect(pannello.x(), pannello.y(), pannello.width(), 30), kIndici);
    p.setPen(Qt::white);
    p.setFont(Carattere(15, true));
    p.drawText(QRect(pannello.x(), pannello.y(), pannello.width(), 30), Qt::AlignCenter,
               QStringLiteral("Principali indici"));
    struct Indice {
        QString nome;
        QString formula;
        QString nota;
    };
    // These texts are drawn directly, not through Riquadro, so the "=" that opens the RevPAR note
    // is printed. That note holds because the rooms sold cancel out: with 80 of 100 rooms sold for
    // 8000 in all, 80% x 100 gives 80, the same as 8000 / 100.
    const QList<Indice> indici = {
        {QStringLiteral("Occupazione camere (%)"),
         QStringLiteral("camere vendute / camere disponibili x 100"), QStringLiteral("quanta parte dell'offerta è venduta")},
        {QStringLiteral("Prezzo medio camera (ADR)"), QStringLiteral("ricavi camere / camere vendute"),
         QStringLiteral("il ricavo medio di una camera venduta")},
        {QStringLiteral("Ricavo per camera disponibile (RevPAR)"),
         QStringLiteral("ricavi camere / camere disponibili"), QStringLiteral("= occupazione x prezzo medio camera")},
        {QStringLiteral("Food cost (%)"), QStringLiteral("costo del cibo consumato / ricavi cibo x 100"),
         QStringLiteral("consumo = rimanenza iniziale + acquisti - rimanenza finale")},
        {QStringLiteral("Beverage cost (%)"), QStringLiteral("costo delle bevande consumate / ricavi bevande x 100"),
         QStringLiteral("calcolato a parte per vini, birre e liquori")},
        {QStringLiteral("Costo del lavoro (%)"), QStringLiteral("costo del personale / ricavi totali x 100"),
         QStringLiteral("retribuzioni, contributi, TFR, vitto del personale")},
    };
    // Entries begin at y = 102 and stand 94 apart, so the sixth starts at 572 and its note ends at
    // 632, within the panel's end at 676. A seventh would start at 666 and run off the picture.
    int y = pannello.y() + 42;
    for (const Indice& i : indici) {
        p.setPen(kIndici.darker(160));
        p.setFont(Carattere(14, true));
        p.drawText(QRect(pannello.x() + 12, y, pannello.width() - 24, 20), Qt::AlignLeft | Qt::AlignVCenter, i.nome);
        p.setPen(kTesto);
        p.setFont(Carattere(13));
        p.drawText(QRect(pannello.x() + 20, y + 22, pannello.width() - 32, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   i.formula);
        p.setFont(Carattere(11));
        p.setPen(kTesto.lighter(160));
        p.drawText(QRect(pannello.x() + 20, y + 42, pannello.width() - 32, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   i.nota);
        // y already points at the next entry when the separator is drawn, so the line falls 12
        // pixels above that entry and 22 below the note just written.
        y += 94;
        p.setPen(QPen(kIndici.lighter(140), 1));
        p.drawLine(pannello.x() + 12, y - 12, pannello.right() - 12, y - 12);
    }
    // Painting has to be finished before the image is saved.
    p.end();
    // The format is named outright, so the output is a bitmap whatever the extension of the path.
    // The exit code is 0 when written, 1 when saving fails and 2 when no path was given.
    return img.save(QString::fromLocal8Bit(argv[1]), "BMP") ? 0 : 1;
}
