// Makes a manual's PDF from its text source (the Markdown kept in
// docs/manuale/), with Qt's own text layout and PDF writer:
//     manuale <source.md> <out.pdf> [<picture folder>]
// Pictures, written ![caption](file.png) with the file's path relative to
// the picture folder (the build names the folder it takes the windows'
// pictures into; without it, the source's own folder), are drawn into the
// PDF, shrunk to the page's text width when wider. A picture that cannot
// be read fails the build: a manual must not go out with a hole where a
// window should be.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

// Printing a document that has no page size of its own puts a 2 cm margin
// around the text on every side; the writer's own margins stay 0, so the
// page is A4 with 2 cm margins.
constexpr double kMarginePagina = 20.0;

// The text width in the units pictures are sized in: the screen's logical
// dots, which printing scales to the paper.
double LarghezzaTesto()
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    const double dpi = schermo ? schermo->logicalDotsPerInchX() : 96.0;
    return (210.0 - 2 * kMarginePagina) / 25.4 * dpi;
}

// Loads every picture the document names and sets its drawn size; returns
// the names that cannot be read.
QStringList CaricaImmagini(QTextDocument& documento, const QString& cartella)
{
    QStringList mancanti;
    struct Posto {
        int inizio, lunghezza;
        QTextImageFormat formato;
    };
    QList<Posto> posti;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                posti.append({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    for (Posto& p : posti) {
        const QString nome = p.formato.name();
        const QImage immagine(QFileInfo(nome).isAbsolute() ? nome : cartella + QLatin1Char('/') + nome);
        if (immagine.isNull()) {
            mancanti << nome;
            continue;
        }
        documento.addResource(QTextDocument::ImageResource, QUrl(nome), immagine);
        double w = immagine.width();
        double h = immagine.height();
        const double larghezza = LarghezzaTesto();
        if (w > larghezza) {
            h = h * larghezza / w;
            w = larghezza;
        }
        p.formato.setWidth(w);
        p.formato.setHeight(h);
        QTextCursor c(&documento);
        c.setPosition(p.inizio);
        c.setPosition(p.inizio + p.lunghezza, QTextCursor::KeepAnchor);
        c.setCharFormat(p.formato);
    }
    return mancanti;
}

} // namespace

int main(int argc, char* argv[])
{
    // No screen is needed to lay text out on paper.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "use: manuale <source.md> <out.pdf> [<picture folder>]\n");
        return 2;
    }
    QFile sorgente(QString::fromLocal8Bit(argv[1]));
    if (!sorgente.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manuale: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString testo = QString::fromUtf8(sorgente.readAll());

    QTextDocument documento;
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPointSizeF(10.5);
    documento.setDefaultFont(carattere);
    documento.setMarkdown(testo);
    const QString cartella = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QFileInfo(sorgente).absolutePath();
    const QStringList mancanti = CaricaImmagini(documento, cartella);
    if (!mancanti.isEmpty()) {
        std::fprintf(stderr, "manuale: cannot read the pictures %s\n",
                     qPrintable(mancanti.join(QStringLiteral(", "))));
        return 1;
    }

    const QString uscita = QString::fromLocal8Bit(argv[2]);
    QPdfWriter pdf(uscita);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(testo.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('#')).trimmed());
    pdf.setCreator(QStringLiteral("Mestolix"));
    documento.print(&pdf);
    if (!QFile::exists(uscita)) {
        std::fprintf(stderr, "manuale: %s not written\n", argv[2]);
        return 1;
    }
    return 0;
}
