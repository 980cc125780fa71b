// The texts the program ships, every message of data/messaggi.tsv and every
// caption of data/lingue.tsv and data/lingue/*.tsv, in the words and figures
// a cook reads: a figure is written as the boxes show and take it, the
// Italian way, in either language (999.999.999, 0,5); words are parted by
// one blank; the Italian yes is «Sì»; each language quotes with its own
// marks; a figure outside a range is never said to be beyond it.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Testo {
    QString dove;       // the file and the entry's number or key
    QString italiano;
    QString inglese;
};

// The lines of a table of texts: key (or number), Italian, English.
QList<Testo> Tabella(const QString& percorso)
{
    QList<Testo> testi;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return testi;
    const QString nome = QFileInfo(percorso).fileName();
    for (QString riga : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        riga.remove(QLatin1Char('\r'));
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = riga.split(QLatin1Char('\t'));
        testi << Testo{nome + QLatin1Char(' ') + c.value(0), c.value(1), c.value(2)};
    }
    return testi;
}

QList<Testo> TuttiITesti()
{
    const QString dati = QStringLiteral(MESTOLIX_SOURCE_DIR "/data/");
    QList<Testo> testi = Tabella(dati + QStringLiteral("messaggi.tsv")) + Tabella(dati + QStringLiteral("lingue.tsv"));
    const QDir finestre(dati + QStringLiteral("lingue"));
    for (const QString& f : finestre.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        testi += Tabella(finestre.filePath(f));
    return testi;
}

enum Lingua { Italiano = 1, Inglese = 2, Entrambe = 3 };

} // namespace

class TestTestiSpediti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // the walk reads the whole of what the program ships
        const QList<Testo> testi = TuttiITesti();
        QVERIFY(testi.size() > 2000);
        QVERIFY(std::any_of(testi.cbegin(), testi.cend(),
                            [](const Testo& t) { return t.dove == QLatin1String("messaggi.tsv 1102"); }));
        QVERIFY(std::any_of(testi.cbegin(), testi.cend(),
                            [](const Testo& t) { return t.dove == QLatin1String("frmEsporta.tsv frmEsporta.cmdSi.C"); }));
    }

    void regola_data()
    {
        QTest::addColumn<int>("lingua");
        QTest::addColumn<QString>("guasto");          // a pattern that finds the fault in a text
        QTest::addColumn<QStringList>("eccezioni");   // entries where the pattern is intended
        QTest::newRow("a figure grouped with commas")
            << int(Inglese) << QStringLiteral("(?<![\\d.,])\\d{1,3}(,\\d{3})+(?![\\d,])") << QStringList{};
        QTest::newRow("a decimal point")
            << int(Inglese) << QStringLiteral("(?<![\\d.,])\\d+\\.\\d{1,2}(?![\\d.,])") << QStringList{};
        // the long runs of blanks of two headings break them onto their
        // second line in a label of fixed width
        QTest::newRow("two blanks between words")
            << int(Entrambe) << QStringLiteral("\\S {2,}\\S")
            << QStringList{QStringLiteral("AnalisiCosti.tsv AnalisiCosti.Label1.2.C"),
                           QStringLiteral("AnalisiCosti.tsv AnalisiCosti.Label1.3.C")};
        // each language its own quotation marks: «…» in Italian, “…” in
        // English
        QTest::newRow("Italian quotation marks in English") << int(Inglese) << QStringLiteral("[«»]") << QStringList{};
        QTest::newRow("English quotation marks in Italian") << int(Italiano) << QStringLiteral("[“”]") << QStringList{};
        // a range from a least to a largest figure: a figure outside it may
        // be below the least, so the words never say it is beyond
        QTest::newRow("beyond a range that has a least figure")
            << int(Entrambe) << QStringLiteral("(oltre|beyond)[^.;:]*\\((da|from) [^)]* (a|to) [^)]*\\)") << QStringList{};
        QTest::newRow("yes without its accent")
            << int(Italiano) << QStringLiteral("^\\s*&?[Ss]&?[Ii]\\s*$|[«\"“]&?S[Ii][»\"”]") << QStringList{};
    }
    void regola()
    {
        QFETCH(int, lingua);
        QFETCH(QString, guasto);
        QFETCH(QStringList, eccezioni);
        const QRegularExpression re(guasto);
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        QStringList trovati;
        for (const Testo& t : TuttiITesti()) {
            if (eccezioni.contains(t.dove))
                continue;
            if ((lingua & Italiano) && re.match(t.italiano).hasMatch())
                trovati << t.dove + QStringLiteral(" (Italiano): ") + t.italiano;
            if ((lingua & Inglese) && re.match(t.inglese).hasMatch())
                trovati << t.dove + QStringLiteral(" (English): ") + t.inglese;
        }
        QVERIFY2(trovati.isEmpty(), qPrintable(trovati.join(QLatin1Char('\n'))));
        // an exception still names a text that needs it
        for (const QString& e : eccezioni) {
            const QList<Testo> testi = TuttiITesti();
            const auto it = std::find_if(testi.cbegin(), testi.cend(), [&](const Testo& t) { return t.dove == e; });
            QVERIFY2(it != testi.cend() && (re.match(it->italiano).hasMatch() || re.match(it->inglese).hasMatch()),
                     qPrintable(e));
        }
    }
};

QTEST_GUILESS_MAIN(TestTestiSpediti)
#include "tst_testispediti.moc"
