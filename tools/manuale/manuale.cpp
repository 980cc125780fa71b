// Makes a manual's PDF from its text source (the Markdown kept in
// docs/manuale/), with Qt's own text layout and PDF writer:
//     manuale <source.md> <out.pdf>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[])
{
    // No screen is needed to lay text out on paper.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "use: manuale <source.md> <out.pdf>\n");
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

    const QString uscita = QString::fromLocal8Bit(argv[2]);
    QPdfWriter pdf(uscita);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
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
