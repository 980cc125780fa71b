// Failures a cook meets through the program's own start and its commands,
// each said in the program's words (what failed, the table, file or
// currency concerned), never as a location code and an error number, in
// Italian and in English: an archive another tool took a table or a column
// from; a rate of the exchange-rate table that is no number; a support row
// of the reports holding no currency code, or decimals no amount has; a
// settings file grown to the largest the program writes; a recipe card
// printed with a photo that is no picture.

#include "app/Registrazioni.h"
#include "support/AvvioProgramma.h"
#include "support/Cornice.h"

#include "platform/ini/ProfileFile.h"
#include "printing/ControlloReport.h"
#include "printing/ImmagineScheda.h"
#include "printing/Stampe.h"
#include "services/Funzioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "shell/Ambiente.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QTimer>

using supporto::Cornice;

namespace {

// The settings the program comes with, `righe` set over them, in `lingua`.
QStringList Impostazioni(const QString& lingua, const QStringList& righe = {})
{
    QStringList ini;
    for (const QString& riga : TestoIniPredefinito().split(QLatin1Char('\n'))) {
        const QString r = riga.trimmed();
        if (r.startsWith(QLatin1Char('[')) || (r.contains(QLatin1Char('=')) && !r.endsWith(QLatin1Char('='))))
            ini << r;
    }
    return ini + righe + QStringList{QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=") + lingua};
}

// A kitchen past its first start whose archive a test changes before the
// program starts on it, through the program's own start-up.
struct Cucina {
    Ambiente amb;
    std::unique_ptr<Main> m;

    explicit Cucina(const QString& lingua, const QStringList& righe = {})
    {
        RegistraSottosistemi();
        amb.scriviIni(Impostazioni(lingua, righe));
        grezzo(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria del Ponte'"));
    }
    ~Cucina() { chiudi(); }

    // Statements straight to the engine, as another tool runs them.
    void grezzo(const QString& sql) const
    {
        dao::Workspace ws(QStringLiteral("AltroProgramma"));
        dao::Database db = ws.OpenDatabase(amb.archivio(), PasswordArchivio());
        supporto::EseguiGrezzo(db, sql);
        db.Close();
        ws.Close();
    }

    // The program's start; false when it stopped.
    bool avvia()
    {
        amb.boxes.clear();
        m.reset(supporto::AvviaProgramma());
        return m != nullptr;
    }
    void chiudi()
    {
        if (!m)
            return;
        G().UscitaInCorso = true;
        m->AreaMdi()->closeAllSubWindows();
        m->close();
        m.reset();
        G().UscitaInCorso = false;
        ChiudiArchivio();
    }

    // Every box shown said in words: no location code, no error number.
    void inParole() const
    {
        for (const QString& testo : amb.testi()) {
            QVERIFY2(!testo.contains(QStringLiteral("#0")), qPrintable(testo));
            QVERIFY2(!testo.contains(QStringLiteral("Errore n.")) && !testo.contains(QStringLiteral("Error no.")),
                     qPrintable(testo));
        }
    }
};

void Lingue()
{
    QTest::addColumn<QString>("lingua");
}

} // namespace

class TstErroriInParole : public QObject {
    Q_OBJECT
private slots:
    void archivioSenzaTabellaOColonna_data();
    void archivioSenzaTabellaOColonna();
    void cambioDiTesto_data();
    void cambioDiTesto();
    void appoggioCambiGuasto_data();
    void appoggioCambiGuasto();
    void impostazioniAlLimite_data();
    void impostazioniAlLimite();
    void schedaConFotoNonImmagine_data();
    void schedaConFotoNonImmagine();
};

// Classificazioni dropped, or a column of the products gone: the start
// refuses the archive in one box naming what is missing, before any window
// reads it.
void TstErroriInParole::archivioSenzaTabellaOColonna_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("mancante");
    // (the engine takes no column away: the table is made again without it)
    QStringList colonne;
    for (const TabellaCatalogo& t : CatalogoArchivio())
        if (t.nome == QLatin1String("Prodotti"))
            colonne = t.colonne;
    colonne.removeAll(QStringLiteral("CostoLordo"));
    const QString senzaColonna =
        QStringLiteral("ALTER TABLE Prodotti RENAME TO Vecchi; CREATE TABLE Prodotti AS SELECT \"%1\" FROM Vecchi; "
                       "DROP TABLE Vecchi")
            .arg(colonne.join(QStringLiteral("\", \"")));
    for (const char* lingua : {"Italiano", "English"}) {
        QTest::newRow(qPrintable(QStringLiteral("a table dropped, ") + lingua))
            << lingua << "DROP TABLE Classificazioni" << "Classificazioni";
        QTest::newRow(qPrintable(QStringLiteral("a column dropped, ") + lingua))
            << lingua << senzaColonna << "Prodotti.CostoLordo";
    }
}

void TstErroriInParole::archivioSenzaTabellaOColonna()
{
    QFETCH(QString, lingua);
    QFETCH(QString, guasto);
    QFETCH(QString, mancante);
    QVERIFY(!CatalogoArchivio().isEmpty());
    Cucina c(lingua);
    c.grezzo(guasto);
    QVERIFY(!c.avvia());

    QCOMPARE(c.amb.boxes.size(), 1);
    const QStringList righe = c.amb.boxes[0].testo.split(QLatin1Char('\n'));
    QCOMPARE(righe.value(0), TestoMessaggio(607));
    QCOMPARE(righe.value(1), QDir::toNativeSeparators(c.amb.archivio()));
    QCOMPARE(righe.value(2), TestoMessaggio(898) + mancante);
    c.inParole();
    QVERIFY(!G().DB.isOpen());
}

// A rate another tool wrote as text: the start says which rate of which
// table, and goes on without a counter value; the amounts keep their
// decimals.
void TstErroriInParole::cambioDiTesto_data()
{
    Lingue();
    QTest::newRow("Italiano") << "Italiano";
    QTest::newRow("English") << "English";
}

void TstErroriInParole::cambioDiTesto()
{
    QFETCH(QString, lingua);
    Cucina c(lingua, {QStringLiteral("[PREFERENZE]"), QStringLiteral("DivisaControvalore=USD")});
    c.grezzo(QStringLiteral("UPDATE \"z Cambi\" SET Cambio = 'uno virgola otto' "
                            "WHERE Cod_Valuta_base = 'EUR' AND Cod_Valuta_cambio = 'USD'"));
    QVERIFY(c.avvia());

    QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(998).arg(QStringLiteral("EUR"), QStringLiteral("USD"),
                                                                 QStringLiteral("uno virgola otto"))});
    QVERIFY(TestoMessaggio(998).contains(QStringLiteral("z Cambi")));
    c.inParole();
    QCOMPARE(G().FattoreCambio, 0.0);
    QCOMPARE(G().MascheraBase, QStringLiteral(".00"));

    // Each return to the frame reads the rate again, without a box.
    c.amb.boxes.clear();
    c.m->MDIForm_Activate();
    QVERIFY(c.amb.boxes.isEmpty());
    QCOMPARE(G().MascheraBase, QStringLiteral(".00"));
}

// The reports' support row with a currency code holding a line break, or
// decimals no amount has: said once, in words naming the table; a code
// that is no currency leaves the settings' one, decimals are clamped.
void TstErroriInParole::appoggioCambiGuasto_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<int>("messaggio");
    QTest::addColumn<QString>("decimali");   // the base currency's decimals afterwards
    for (const char* lingua : {"Italiano", "English"}) {
        QTest::newRow(qPrintable(QStringLiteral("a code across two lines, ") + lingua))
            << lingua << "UPDATE _AppoggioCambi SET val_base = 'E' || char(10) || 'UR'" << 1000 << "2";
        QTest::newRow(qPrintable(QStringLiteral("100000 decimals, ") + lingua))
            << lingua << "UPDATE _AppoggioCambi SET dec_base = 100000" << 999 << "4";
        QTest::newRow(qPrintable(QStringLiteral("-3 decimals, ") + lingua))
            << lingua << "UPDATE _AppoggioCambi SET dec_base = -3" << 999 << "0";
    }
}

void TstErroriInParole::appoggioCambiGuasto()
{
    QFETCH(QString, lingua);
    QFETCH(QString, guasto);
    QFETCH(int, messaggio);
    QFETCH(QString, decimali);
    Cucina c(lingua);
    c.grezzo(guasto);
    QVERIFY(c.avvia());

    QCOMPARE(c.amb.boxes.size(), 1);
    const QString testo = c.amb.boxes[0].testo;
    if (messaggio == 1000) {
        QCOMPARE(testo, TestoMessaggio(1000).arg(QStringLiteral("E UR"), QStringLiteral("EUR")));
        // not a settings file that cannot be written; the settings keep
        // their currency
        QVERIFY(!testo.contains(TestoMessaggio(610)));
        QCOMPARE(ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("DivisaBase"), QString(),
                                        c.amb.ini()),
                 QStringLiteral("EUR"));
    } else {
        const int letti = guasto.section(QLatin1Char('='), 1).trimmed().toInt();
        QCOMPARE(testo, TestoMessaggio(999).arg(letti).arg(kMassimiDecimaliValuta).arg(decimali));
        QCOMPARE(LeggiValutaArchivio(G().DB).decimali, decimali);
    }
    QVERIFY(testo.contains(QStringLiteral("_AppoggioCambi")));
    c.inParole();
    QCOMPARE(G().Impostazioni.DivisaBase, QStringLiteral("EUR"));
    QCOMPARE(G().Impostazioni.DecBase, decimali);
    QCOMPARE(G().MascheraBase, decimali == QLatin1String("0") ? QString() : QLatin1Char('.') + QString(decimali.toInt(), QLatin1Char('0')));
}

// A settings file a few bytes below the largest the program writes: the
// program reads it, and the first start that cannot write it (the day's
// copy records its date) says so once, with what to do; the next start on
// the same file says nothing more.
void TstErroriInParole::impostazioniAlLimite_data()
{
    Lingue();
    QTest::newRow("Italiano") << "Italiano";
    QTest::newRow("English") << "English";
}

void TstErroriInParole::impostazioniAlLimite()
{
    QFETCH(QString, lingua);
    Cucina c(lingua);
    {
        QFile f(c.amb.ini());
        QVERIFY(f.open(QIODevice::Append));
        f.write("[ALTRO]\r\nRiempitivo=" + QByteArray(ini::MaxFileSize - f.size() - 40, 'x') + "\r\n");
    }
    QVERIFY(QFileInfo(c.amb.ini()).size() <= ini::MaxFileSize);
    const QByteArray prima = supporto::Contenuto(c.amb.ini());

    QVERIFY(c.avvia());
    const QString atteso = ComponiMessaggio(QStringLiteral("610") + TestoMessaggio(996) + QLatin1Char('\n')
                                            + QDir::toNativeSeparators(c.amb.ini()))
                               .testo;
    QCOMPARE(c.amb.testi(), QStringList{atteso});
    QVERIFY(atteso.startsWith(TestoMessaggio(610) + QLatin1Char('\n') + TestoMessaggio(996)));
    c.inParole();
    QCOMPARE(G().Impostazioni.Lingua, lingua);   // read all the same
    c.chiudi();
    QCOMPARE(supporto::Contenuto(c.amb.ini()), prima);

    QVERIFY(c.avvia());
    QVERIFY2(c.amb.boxes.isEmpty(), qPrintable(c.amb.testi().join(QStringLiteral(" | "))));
}

// The card of the open recipe printed once its photo has been replaced by
// a text file: the box says what the recipe window says, naming the file,
// and the card is printed with the blank picture.
void TstErroriInParole::schedaConFotoNonImmagine_data()
{
    Lingue();
    QTest::newRow("Italiano") << "Italiano";
    QTest::newRow("English") << "English";
}

void TstErroriInParole::schedaConFotoNonImmagine()
{
    QFETCH(QString, lingua);
    Cornice c(Impostazioni(lingua));
    const Cornice::Archivio a = c.archivio();
    // the program's card templates and its blank picture, as installed
    for (const QString& nome : QDir(QStringLiteral(MESTOLIX_PROGRAM_DIR))
                                   .entryList({QStringLiteral("Ricetta*.rpt"), QStringLiteral("RicBianca.bmp")})) {
        QFile::remove(c.amb.programma + nome);
        QVERIFY(QFile::copy(QStringLiteral(MESTOLIX_PROGRAM_DIR "/") + nome, c.amb.programma + nome));
    }
    const QString cartella = c.amb.percorso(QStringLiteral("Foto/"));
    QVERIFY(QDir().mkpath(cartella));
    const QString foto = cartella + QStringLiteral("crostata.png");
    QImage immagine(400, 300, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    QVERIFY(immagine.save(foto));
    c.inserisci(QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) VALUES (?, ?, ?)"),
                {a.ricetta, cartella, QStringLiteral("crostata.png")});

    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_02"));
    QVERIFY(sw);
    supporto::ApriDalAlbero(sw->widget(), QStringLiteral("Crostata"));
    supporto::Scrivi(foto, "Questa non è una fotografia.\n");

    ControlloReport& controllo = ControlloReport::Istanza();
    controllo.setDestination(ControlloReport::File);
    controllo.FileDestinazione = c.amb.percorso(QStringLiteral("scheda.pdf"));
    int stampe = 0;
    controllo.DopoStampa = [&stampe](const QString&, const std::shared_ptr<report::ReportDocument>&) { ++stampe; };
    // the card dialog confirmed as a cook confirms it
    QTimer conferma;
    conferma.setInterval(5);
    QObject::connect(&conferma, &QTimer::timeout, [] {
        if (auto* s = qobject_cast<Stampe*>(QApplication::activeModalWidget()))
            s->cmdConferma->click();
    });
    conferma.start();
    c.amb.boxes.clear();
    QAction* voce = c.m->Voce(QStringLiteral("Menu_03_02_02"));
    QVERIFY(voce && voce->isEnabled());
    voce->trigger();
    QTRY_VERIFY2_WITH_TIMEOUT(stampe == 1, qPrintable(c.amb.testi().join(QStringLiteral(" | "))), supporto::Attesa());
    conferma.stop();
    controllo.DopoStampa = nullptr;

    QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(983) + QLatin1Char('\n') + QDir::toNativeSeparators(foto)});
    for (const QString& testo : c.amb.testi())
        QVERIFY2(!testo.contains(QStringLiteral("#0")) && !testo.contains(TestoMessaggio(222)), qPrintable(testo));
    // the card's picture is the blank one, not the photo read before
    const QImage scheda(PercorsoImmagineScheda());
    QVERIFY(!scheda.isNull());
    QCOMPARE(scheda.pixelColor(scheda.width() / 2, scheda.height() / 2), QColor(Qt::white));
}

QTEST_MAIN(TstErroriInParole)
#include "tst_erroriinparole.moc"
