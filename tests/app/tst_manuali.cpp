// The manuals the Guida menu opens: made at build time from their text
// sources into the program folder, where Manuale utente and Glossario look
// for them, and readable as PDF.

#include "platform/report/PdfText.h"

#include <QFile>
#include <QtTest>

class TestManuali : public QObject {
    Q_OBJECT
private slots:
    void manuali_data();
    void manuali();
};

void TestManuali::manuali_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("testi");
    QTest::newRow("user manual") << "Pradimor.pdf"
                                 << QStringList{"Manuale utente", "primo avvio", "Prodotti", "Ricette", "Menu",
                                                "Preventivi", "spesa", "magazzino", "ricerca", "Stampe",
                                                "copie di sicurezza"};
    QTest::newRow("glossary") << "PradimorG.pdf"
                              << QStringList{"Glossario", "Food cost", "Ricarico", "Porzione banchetto",
                                             "Scarto", "Calo peso", "Ricetta base"};
}

void TestManuali::manuali()
{
    QFETCH(QString, file);
    QFETCH(QStringList, testi);
    const QString percorso = QStringLiteral(MESTOLIX_PROGRAM_DIR "/") + file;
    QVERIFY2(QFile::exists(percorso), qPrintable(percorso));
    const QString testo = pdfPages(percorso).join(QLatin1Char('\n')).simplified();
    QVERIFY2(!testo.isEmpty(), "the PDF cannot be read");
    for (const QString& t : testi)
        QVERIFY2(testo.contains(t, Qt::CaseInsensitive), qPrintable(file + QStringLiteral(": ") + t));
}

QTEST_MAIN(TestManuali)
#include "tst_manuali.moc"
