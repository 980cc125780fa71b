// The manuals the Guida menu opens: made at build time from their text
// sources into the program folder, where Manuale utente and Glossario look
// for them, and readable as PDF. The user manual must teach every window a
// cook uses, under its own heading, with its pictures; the glossary must
// explain the terms the manual leans on.

#include "platform/report/PdfText.h"
#include "shell/AlberoMenu.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString percorsoManuale(const QString& file) { return QStringLiteral(MESTOLIX_PROGRAM_DIR "/") + file; }

// A text compared in its compatibility form: the PDF sets "fi" and "fl" as
// ligatures and "…" as one sign, which pdftotext hands back as they stand.
QString nfkc(const QString& s) { return s.normalized(QString::NormalizationForm_KC); }

// The text of a manual, pages joined, in the compatibility form.
QString testoManuale(const QString& file) { return nfkc(pdfPages(percorsoManuale(file)).join(QLatin1Char('\n'))); }

// The number of pictures drawn into a PDF, as pdfimages lists them; -1 when
// the list cannot be read.
int immaginiPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    int n = 0;
    // Two header lines, then one line per image ("page num type ...").
    for (const QString& r : righe)
        if (QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\b")).match(r).hasMatch())
            ++n;
    return n;
}

int eseguiStrumento(const QStringList& argomenti, QString* errori = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(MESTOLIX_MANUALE_TOOL), argomenti);
    if (!p.waitForFinished(60000))
        return -1;
    if (errori)
        *errori = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestManuali : public QObject {
    Q_OBJECT
private slots:
    void manuali_data();
    void manuali();
    void capitoliManuale_data();
    void capitoliManuale();
    void esempioCosti();
    void glossario();
    void immaginiManuale();
    void immaginiFinestre();
    void percorsiMenu();
    void strumentoImmagini();
};

void TestManuali::manuali_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pagineMinime");
    QTest::addColumn<QStringList>("testi");
    // A manual that teaches the program runs to tens of pages; the old three
    // pages named the windows and explained none of them.
    QTest::newRow("user manual") << "Pradimor.pdf" << 20
                                 << QStringList{"Manuale utente", "primo avvio", "Prodotti", "Ricette", "Menu",
                                                "Preventivi", "spesa", "magazzino", "ricerca", "Stampe",
                                                "copie di sicurezza"};
    QTest::newRow("glossary") << "PradimorG.pdf" << 2
                              << QStringList{"Glossario", "Food cost", "Ricarico", "Porzione banchetto",
                                             "Scarto", "Calo peso", "Ricetta base"};
}

void TestManuali::manuali()
{
    QFETCH(QString, file);
    QFETCH(int, pagineMinime);
    QFETCH(QStringList, testi);
    const QString percorso = percorsoManuale(file);
    QVERIFY2(QFile::exists(percorso), qPrintable(percorso));
    const QStringList pagine = pdfPages(percorso);
    QVERIFY2(pagine.size() >= pagineMinime,
             qPrintable(QStringLiteral("%1: %2 pages").arg(file).arg(pagine.size())));
    const QString testo = nfkc(pagine.join(QLatin1Char('\n'))).simplified();
    QVERIFY2(!testo.isEmpty(), "the PDF cannot be read");
    for (const QString& t : testi)
        QVERIFY2(testo.contains(t, Qt::CaseInsensitive), qPrintable(file + QStringLiteral(": ") + t));
}

// Every window a cook works in has a heading of its own: a line of the PDF
// holding the heading alone (a chapter number in front allowed), not merely
// the window's name somewhere in a sentence.
void TestManuali::capitoliManuale_data()
{
    QTest::addColumn<QString>("titolo");
    const char* const titoli[] = {
        "Il primo avvio e la configurazione", "I prodotti", "Aggiornamento Prezzi Prodotti",
        "Le ricette e le ricette base", "Le ricette base", "Come si calcolano i costi",
        "Esempio: la pasta frolla", "I menu", "I preventivi", "La spesa e gli scarichi", "Spesa Menu",
        "Carico / Scarico da menu", "Le creazioni guidate", "Creazione guidata di una ricetta",
        "Creazione guidata di un menu", "Il magazzino", "Carico / Scarico", "Rettifiche Inventario",
        "Fornitori e rubrica", "Anagrafica Fornitori", "Rubrica", "Tabelle Informative", "La ricerca",
        "Le stampe", "Analisi Costi", "Le schede di servizio", "Scheda Coperti", "Scheda Gara",
        "Lo scambio delle ricette", "Esporta Ricette", "Importa Ricette",
        "Le copie di sicurezza e gli archivi", "Manutenzione Archivi"};
    for (const char* t : titoli)
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TestManuali::capitoliManuale()
{
    QFETCH(QString, titolo);
    const QString testo = testoManuale(QStringLiteral("Pradimor.pdf"));
    QVERIFY2(!testo.isEmpty(), "the PDF cannot be read");
    const QRegularExpression riga(QStringLiteral("^\\s*(\\d+\\.\\s+)?%1\\s*$").arg(QRegularExpression::escape(titolo)),
                                  QRegularExpression::MultilineOption);
    QVERIFY2(riga.match(testo).hasMatch(), qPrintable(titolo));
}

// The worked example carries the figures the recipe window shows for it:
// a rule changed in the text and not in the program (or the other way
// round) shows up here as a figure the manual no longer holds.
void TestManuali::esempioCosti()
{
    const QString testo = testoManuale(QStringLiteral("Pradimor.pdf")).simplified();
    QVERIFY2(!testo.isEmpty(), "the PDF cannot be read");
    const QStringList cifre = {
        "0,25 € l'uovo",                        // 7,50 ÷ 1,8 × 0,06
        "1.180 g",   "4,14 €",                  // gross weight, total cost
        "→ 3,51 €",                             // cost per kg on the gross weight
        "0,414 → 0,41 €",                       // à la carte portion of 118 g
        "0,2807 → 0,28 €",                      // banquet portion of 80 g
        "1,366… → 1,37 €",                      // selling price at 30 % food cost
        "10,53 €",                              // price per kg at 200 % markup
        "= 4,14 €",                             // cost per kg on the final weight
        "0,331 → 0,33 €", "12,42 €", "13,20 €", "44,00 €"};
    for (const QString& c : cifre)
        QVERIFY2(testo.contains(nfkc(c)), qPrintable(c));
}

// The terms the manual leans on: each is used by the manual and explained
// by an entry of the glossary ("Term – explanation" at the start of a line).
void TestManuali::glossario()
{
    const QString manuale = testoManuale(QStringLiteral("Pradimor.pdf")).simplified();
    const QString glossario = testoManuale(QStringLiteral("PradimorG.pdf"));
    QVERIFY2(!manuale.isEmpty() && !glossario.isEmpty(), "a PDF cannot be read");
    const QStringList termini = {
        "Albero", "Aliquota IVA", "Analisi costi", "Anteprima", "Archivio", "Beverage cost", "Calo peso",
        "Carico", "Clessidra", "Contato a pezzi", "Controvalore", "Coperto", "Copia di sicurezza", "Costi extra",
        "Costo al Kg", "Costo lordo", "Costo porzione", "Costo primo", "Creazione guidata", "Divisa base",
        "Doru Vaze", "Fatturato", "Finestra attiva", "Food cost", "Fornitore", "Giacenza", "Grammatura",
        "Incasso", "Lista spesa per acquisto", "MCL", "Menu da tavolo", "Pacchetto di ricette",
        "Peso di riferimento", "Peso lordo ingredienti", "Peso netto finale", "Porzione banchetto", "Portata",
        "Preventivo", "Prezzo di vendita", "Quantità contenuta", "Rettifica", "Ricarico", "Ricetta base",
        "Ripristino", "Rubrica", "Scarico", "Scarto", "Scheda coperti", "Scheda gara", "Scheda ricetta",
        "Sconto", "Scorta minima", "Sottoscorta", "Tabelle informative", "Utile", "Valori nutrizionali"};
    for (const QString& t : termini) {
        QVERIFY2(manuale.contains(t, Qt::CaseInsensitive), qPrintable(QStringLiteral("manual: ") + t));
        const QRegularExpression voce(QStringLiteral("^\\s*%1\\b[^\\n–]*–").arg(QRegularExpression::escape(t)),
                                      QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(voce.match(glossario).hasMatch(), qPrintable(QStringLiteral("glossary: ") + t));
    }
}

// Every picture the source names is drawn into the PDF.
void TestManuali::immaginiManuale()
{
    QFile sorgente(QStringLiteral(MESTOLIX_MANUALE_SORGENTI "/Pradimor.md"));
    QVERIFY(sorgente.open(QIODevice::ReadOnly));
    const QString md = QString::fromUtf8(sorgente.readAll());
    const int attese = int(md.count(QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\([^)]+\\.png\\)"))));
    QVERIFY2(attese >= 5, "the manual shows the main windows");
    // each picture shows something of its own: none stands twice
    QSet<QString> viste;
    for (auto it = QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+\\.png)\\)")).globalMatch(md); it.hasNext();) {
        const QString file = it.next().captured(1);
        QVERIFY2(!viste.contains(file), qPrintable(file + QStringLiteral(" shown twice")));
        viste.insert(file);
    }
    QCOMPARE(immaginiPdf(percorsoManuale(QStringLiteral("Pradimor.pdf"))), attese);
}

// The pictures named by the manual, as the build takes them from the
// windows: none kept in the sources (a committed screenshot goes stale with
// the first layout change), each the frame at its first size, each showing
// a window (not the empty frame) and none repeating another. Taken again,
// they come out the same, byte for byte: the build is reproducible.
void TestManuali::immaginiFinestre()
{
    QDirIterator sorgenti(QStringLiteral(MESTOLIX_MANUALE_SORGENTI), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    QVERIFY2(!sorgenti.hasNext(), qPrintable(sorgenti.hasNext() ? sorgenti.next() : QString()));

    QFile sorgente(QStringLiteral(MESTOLIX_MANUALE_SORGENTI "/Pradimor.md"));
    QVERIFY(sorgente.open(QIODevice::ReadOnly));
    const QString md = QString::fromUtf8(sorgente.readAll());
    QStringList nomi;
    for (auto it = QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\((immagini/[^)]+\\.png)\\)")).globalMatch(md); it.hasNext();)
        nomi << it.next().captured(1);
    QVERIFY(nomi.size() >= 10);
    QVERIFY(nomi.contains(QStringLiteral("immagini/principale.png")));

    const QString build = QStringLiteral(MESTOLIX_MANUALE_IMMAGINI "/");
    QHash<QString, QImage> foto;
    for (const QString& n : nomi) {
        const QImage img(build + n);
        QVERIFY2(!img.isNull(), qPrintable(n));
        QCOMPARE(img.size(), QSize(1024, 720));
        foto.insert(n, img.convertToFormat(QImage::Format_RGB32));
    }
    // The share of the pixels two pictures differ in.
    const auto diverse = [](const QImage& a, const QImage& b) {
        qint64 n = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                n += ra[x] != rb[x];
        }
        return double(n) / (a.width() * a.height());
    };
    // the empty frame: menus, toolbar and status bar drawn, not one colour
    QSet<QRgb> colori;
    const QImage& cornice = foto.value(QStringLiteral("immagini/principale.png"));
    for (int y = 0; y < cornice.height(); y += 2)
        for (int x = 0; x < cornice.width(); x += 2)
            colori.insert(cornice.pixel(x, y));
    QVERIFY2(colori.size() > 50, qPrintable(QString::number(colori.size())));
    for (int i = 0; i < nomi.size(); ++i)
        for (int j = i + 1; j < nomi.size(); ++j) {
            const double d = diverse(foto.value(nomi[i]), foto.value(nomi[j]));
            QVERIFY2(d > 0.05, qPrintable(QStringLiteral("%1 and %2 differ in %3 % of their pixels")
                                              .arg(nomi[i], nomi[j]).arg(d * 100, 0, 'f', 2)));
        }

    QTemporaryDir ancora;
    QVERIFY(ancora.isValid());
    QProcess p;
    p.start(QStringLiteral(MESTOLIX_MANUALE_FOTOGRAFO), {ancora.path() + QStringLiteral("/immagini")});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    for (const QString& n : nomi) {
        QFile prima(build + n), dopo(ancora.path() + QLatin1Char('/') + n);
        QVERIFY(prima.open(QIODevice::ReadOnly) && dopo.open(QIODevice::ReadOnly));
        QVERIFY2(prima.readAll() == dopo.readAll(), qPrintable(n + QStringLiteral(" differs from one run to the next")));
    }
}

// A menu caption as the user reads it: no mnemonic marker, single blanks,
// the ellipsis as one sign.
QString VoceLetta(QString t)
{
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
    return t.simplified();
}

// Every menu path the manuals name ("**Gestione > Ricette**") is one the
// cook finds in the menu bar: each step a shown entry under the one before
// it. An entry the menus keep hidden is no path to send a reader to.
void TestManuali::percorsiMenu()
{
    QSet<QString> percorsi;
    QStringList rami;
    bool nascosto[4] = {};
    for (const shell::VoceMenu& v : shell::AlberoMenu()) {
        if (v.separatore())
            continue;
        rami.resize(v.livello);
        rami << VoceLetta(v.caption);
        nascosto[v.livello] = !v.visibile || (v.livello > 0 && nascosto[v.livello - 1]);
        if (!nascosto[v.livello])
            percorsi.insert(rami.join(QStringLiteral(" > ")));
    }
    QVERIFY(percorsi.contains(QStringLiteral("Gestione > Ricette")));
    QVERIFY(!percorsi.contains(QStringLiteral("File > Scheda Gara")));
    int nominati = 0;
    for (const QString& nome : {QStringLiteral("Pradimor.md"), QStringLiteral("PradimorG.md")}) {
        QFile f(QStringLiteral(MESTOLIX_MANUALE_SORGENTI "/") + nome);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString md = QString::fromUtf8(f.readAll());
        const QRegularExpression grassetto(QStringLiteral("\\*\\*([^*\\n]+ > [^*\\n]+)\\*\\*"));
        for (auto it = grassetto.globalMatch(md); it.hasNext();) {
            const QString percorso = VoceLetta(it.next().captured(1));
            ++nominati;
            QVERIFY2(percorsi.contains(percorso), qPrintable(nome + QStringLiteral(": ") + percorso));
        }
    }
    QVERIFY2(nominati >= 20, "the manual leads the reader through the menus");
}

// The tool itself: a picture is drawn, however wide, within the page; a
// picture it cannot read stops the build instead of leaving a hole.
void TestManuali::strumentoImmagini()
{
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString base = cartella.path() + QLatin1Char('/');
    QImage larga(3000, 400, QImage::Format_RGB32);
    larga.fill(Qt::darkGreen);
    QVERIFY(larga.save(base + QStringLiteral("larga.png")));

    auto scrivi = [&](const QString& nome, const QString& testo) {
        QFile f(base + nome);
        return f.open(QIODevice::WriteOnly) && f.write(testo.toUtf8()) > 0;
    };
    QVERIFY(scrivi(QStringLiteral("buono.md"), QStringLiteral("# Prova\n\nTesto.\n\n![Larga](larga.png)\n\nFine.\n")));
    QVERIFY(scrivi(QStringLiteral("rotto.md"), QStringLiteral("# Prova\n\n![Manca](manca.png)\n")));

    QString errori;
    QCOMPARE(eseguiStrumento({base + QStringLiteral("buono.md"), base + QStringLiteral("buono.pdf")}, &errori), 0);
    QCOMPARE(immaginiPdf(base + QStringLiteral("buono.pdf")), 1);
    // Drawn within the page: the picture's width on paper (pixels ÷ ppi)
    // is the A4 text width at most (210 mm less two 2 cm margins).
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), base + QStringLiteral("buono.pdf")});
    QVERIFY(p.waitForFinished(30000));
    const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY(righe.size() >= 3);
    const QStringList c = righe.at(2).simplified().split(QLatin1Char(' '));
    QVERIFY2(c.size() >= 14, qPrintable(righe.at(2)));
    const double larghezzaMm = c.at(3).toDouble() / c.at(12).toDouble() * 25.4;
    QVERIFY2(larghezzaMm > 150 && larghezzaMm <= 171, qPrintable(QString::number(larghezzaMm)));

    QVERIFY(eseguiStrumento({base + QStringLiteral("rotto.md"), base + QStringLiteral("rotto.pdf")}, &errori) != 0);
    QVERIFY2(errori.contains(QStringLiteral("manca.png")), qPrintable(errori));
    QVERIFY(!QFile::exists(base + QStringLiteral("rotto.pdf")));
}

QTEST_MAIN(TestManuali)
#include "tst_manuali.moc"
