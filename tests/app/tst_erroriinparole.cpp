// Failures a cook meets through the program's own start and its commands,
// each said in the program's words (what failed, the table, file or
// currency concerned), never as a location code and an error number, in
// Italian and in English: an archive another tool took a table or a column
// from; a rate of the exchange-rate table that is no number; a support row
// of the reports holding no currency code, or decimals no amount has; a
// settings file grown to the largest the program writes; a recipe card
// printed with a photo that is no picture; a table another tool drops, or a
// rule of the archive that refuses a recipe's new costs, while a product
// card is applied; a print template gone from its folder; the print
// button's tooltip in the language of the program; a product or recipe
// save the engine refuses through a trigger another tool left; a product,
// recipe, menu or quote another tool deleted, clicked in its tree.

#include "app/Registrazioni.h"
#include "support/Attese.h"
#include "support/AvvioProgramma.h"
#include "support/CambioLingua.h"
#include "support/Cornice.h"
#include "support/Lingue.h"
#include "support/RegistroBox.h"

#include "platform/ini/ProfileFile.h"
#include "printing/ControlloReport.h"
#include "printing/ImmagineScheda.h"
#include "printing/Stampe.h"
#include "services/Finestre.h"
#include "services/Funzioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "shell/Ambiente.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

using supporto::Cornice;
using supporto::RegistroBox;

namespace {

// Statements straight to the engine, as another tool runs them.
void Grezzo(const Ambiente& amb, const QString& sql)
{
    dao::Workspace ws(QStringLiteral("AltroProgramma"));
    dao::Database db = ws.OpenDatabase(amb.archivio(), PasswordArchivio());
    supporto::EseguiGrezzo(db, sql);
    db.Close();
    ws.Close();
}

// A kitchen past its first start whose archive a test changes before the
// program starts on it, through the program's own start-up.
struct Cucina {
    Ambiente amb;
    std::unique_ptr<Main> m;

    explicit Cucina(const QString& lingua, const QStringList& righe = {})
    {
        RegistraSottosistemi();
        // the settings the program comes with, `righe` set over them, in `lingua`
        amb.scriviIni(supporto::ImpostazioniDiFabbrica() + righe + supporto::PreferenzeInLingua(lingua));
        grezzo(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria del Ponte'"));
    }
    ~Cucina() { chiudi(); }

    void grezzo(const QString& sql) const { Grezzo(amb, sql); }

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

// The stored price of a product, read afresh.
double PrezzoProdotto(const QString& descrizione)
{
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT Prezzo FROM Prodotti WHERE Descrizione = ?"),
                                             QVariantList{descrizione}, dao::dbOpenSnapshot);
    const double prezzo = rs.Eof() ? -1 : rs.Fields(0).Value().toDouble();
    rs.Close();
    return prezzo;
}

// The product card of the sample kitchen's flour, open on the frame, its
// price typed anew, applied with a click as a cook applies it; `intanto`
// runs once the card is open, before the price is typed.
void ApplicaPrezzoFarina(Cornice& c, const std::function<void()>& intanto)
{
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_06_01"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Farina di grano tenero tipo 00"));
    intanto();
    auto* prezzo = w->findChild<QLineEdit*>(QStringLiteral("txt1_1"));
    QVERIFY(prezzo);
    QTRY_VERIFY_WITH_TIMEOUT(prezzo->isVisible(), supporto::Attesa());
    prezzo->setFocus();
    prezzo->selectAll();
    QTest::keyClicks(prezzo, QStringLiteral("1,75"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
}

// The language switched from the configuration, as a cook switches it,
// with the company's data whole so that the configuration takes it.
void CambiaLingua(Cornice& c, const QString& lingua)
{
    c.amb.esegui(QStringLiteral("UPDATE Utente SET CognomeNome = 'Rossi Gino', Indirizzo = 'Via Roma 1', "
                                "Cap = '20100', Localita = 'Milano', Provincia = 'MI'"));
    LeggiUtente();
    supporto::CambiaLinguaDalMenu(*c.m, lingua);
}

// No box carries the engine's own English words.
void SenzaParoleDelMotore(const QStringList& testi)
{
    for (const QString& t : testi)
        for (const char* motore : {"database engine", "validation rule", "Reserved error", "constraint"})
            QVERIFY2(!t.contains(QLatin1String(motore), Qt::CaseInsensitive), qPrintable(t));
}

} // namespace

class TstErroriInParole : public QObject {
    Q_OBJECT
private slots:
    void archivioSenzaTabellaOColonna_data();
    void archivioSenzaTabellaOColonna();
    void cambioDiTesto_data() { supporto::InOgniLingua(); }
    void cambioDiTesto();
    void appoggioCambiGuasto_data();
    void appoggioCambiGuasto();
    void impostazioniAlLimite_data() { supporto::InOgniLingua(); }
    void impostazioniAlLimite();
    void schedaConFotoNonImmagine_data() { supporto::InOgniLingua(); }
    void schedaConFotoNonImmagine();
    void tabellaToltaConSchedaAperta_data() { supporto::InOgniLingua(); }
    void tabellaToltaConSchedaAperta();
    void regolaRifiutaRicettaInCascata_data() { supporto::InOgniLingua(); }
    void regolaRifiutaRicettaInCascata();
    void modelloDiStampaMancante_data() { supporto::InOgniLingua(); }
    void modelloDiStampaMancante();
    void suggerimentoStampaNellaLingua_data();
    void suggerimentoStampaNellaLingua();
    void listaRinfrescataSenzaMenuScelto_data();
    void listaRinfrescataSenzaMenuScelto();
    void salvataggioRifiutatoDalMotore_data();
    void salvataggioRifiutatoDalMotore();
    void recordToltoSottoLAlbero_data();
    void recordToltoSottoLAlbero();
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
    for (const char* lingua : supporto::kLingue) {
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
    for (const char* lingua : supporto::kLingue) {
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
void TstErroriInParole::schedaConFotoNonImmagine()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua));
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

// Classificazioni dropped by another tool while a product card is open:
// Applica says in words which table the archive lacks, and nothing of the
// card is stored.
void TstErroriInParole::tabellaToltaConSchedaAperta()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    c.archivio();
    RegistroBox box;
    ApplicaPrezzoFarina(c, [&] { c.amb.esegui(QStringLiteral("DROP TABLE Classificazioni")); });
    QTRY_VERIFY_WITH_TIMEOUT(!box.boxes.isEmpty(), supporto::Attesa());
    QVERIFY2(box.boxCon(TestoMessaggio(898) + QStringLiteral("Classificazioni")),
             qPrintable(box.testi().join(QStringLiteral(" | "))));
    SenzaParoleDelMotore(box.testi());
    QCOMPARE(PrezzoProdotto(QStringLiteral("Farina di grano tenero tipo 00")), 0.9);
}

// A rule another tool put on the recipes refuses the new cost of the
// recipe the flour goes into: the box says so in the user's words and
// names the recipe, with no location code nor error number; the product
// keeps its price and the recipe its cost.
void TstErroriInParole::regolaRifiutaRicettaInCascata()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    const Cornice::Archivio a = c.archivio();
    RegistroBox box;
    ApplicaPrezzoFarina(c, [&] {
        Grezzo(c.amb, QStringLiteral("CREATE TRIGGER CostiBloccati BEFORE UPDATE OF CostoPorzione ON Ricette "
                                    "BEGIN SELECT RAISE(ABORT, 'costi bloccati'); END"));
    });
    QTRY_VERIFY_WITH_TIMEOUT(!box.boxes.isEmpty(), supporto::Attesa());
    QVERIFY2(box.boxes.size() == 1, qPrintable(box.testi().join(QStringLiteral(" | "))));
    const QString testo = box.boxes.first().testo;
    QVERIFY2(testo.startsWith(TestoMessaggio(903)), qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("Crostata di frutta fresca")), qPrintable(testo));
    QVERIFY2(!testo.contains(QStringLiteral("#0")) && !testo.contains(TestoMessaggio(222)), qPrintable(testo));
    SenzaParoleDelMotore(box.testi());
    QCOMPARE(PrezzoProdotto(QStringLiteral("Farina di grano tenero tipo 00")), 0.9);
    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT CostoPorzione FROM Ricette WHERE Id_Ricetta = ?"),
                                             QVariantList{a.ricetta}, dao::dbOpenSnapshot);
    QVERIFY(rs.Fields(0).Value().isNull());
    rs.Close();
}

// The products' list template deleted from the archive folder while the
// program runs, then Stampe > Prodotti > Elenco Prodotti in Archivio >
// Stampa: the box says the template is missing, names its file, in the
// user's language; no code.
void TstErroriInParole::modelloDiStampaMancante()
{
    QFETCH(QString, lingua);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    c.archivio();
    const QString modello = G().Impostazioni.PercorsoArchivi + QStringLiteral("ElencoProdArchivio.rpt");
    QFile::remove(modello);
    QVERIFY(!QFile::exists(modello));
    RegistroBox box;
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_03_01_01"));
    QVERIFY(sw && sw->widget());
    ControlloReport& controllo = ControlloReport::Istanza();
    controllo.setDestination(ControlloReport::File);
    controllo.FileDestinazione = c.amb.percorso(QStringLiteral("prodotti.pdf"));
    auto* stampa = sw->widget()->findChild<QAbstractButton*>(QStringLiteral("cmbStampa"));
    QVERIFY(stampa);
    QTest::mouseClick(stampa, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!box.boxes.isEmpty(), supporto::Attesa());
    QCOMPARE(box.testi(), QStringList{TestoMessaggio(1037) + QLatin1Char('\n') + QDir::toNativeSeparators(modello)});
    QVERIFY(!box.boxes.first().testo.contains(QStringLiteral("Codice")));
    QVERIFY(!QFile::exists(controllo.FileDestinazione));
}

// The toolbar's print button, over a window that binds it to its card or
// list, reads the item it prints in the program's language, and in the
// other one once the language is switched.
void TstErroriInParole::suggerimentoStampaNellaLingua_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("finestra");   // the menu item opening the window
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("altraLingua");
    QTest::addColumn<QString>("dopo");       // after the switch to the other language
    QTest::newRow("products, English") << "English" << "Menu_06_01" << " Products in the Archive " << "Italiano"
                                       << " Elenco Prodotti in Archivio ";
    QTest::newRow("products, Italian") << "Italiano" << "Menu_06_01" << " Elenco Prodotti in Archivio " << "English"
                                       << " Products in the Archive ";
    QTest::newRow("receipt, English") << "English" << "Menu_09_02" << " Receipt Card " << "Italiano"
                                      << " Scheda Carico ";
}

void TstErroriInParole::suggerimentoStampaNellaLingua()
{
    QFETCH(QString, lingua);
    QFETCH(QString, finestra);
    QFETCH(QString, atteso);
    QFETCH(QString, altraLingua);
    QFETCH(QString, dopo);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    c.archivio();
    QVERIFY(c.comando(finestra));
    QToolButton* stampe = c.m->Pulsante(QStringLiteral("Stampe"));
    QVERIFY(stampe);
    QTRY_COMPARE_WITH_TIMEOUT(stampe->toolTip(), atteso, supporto::Attesa());
    CambiaLingua(c, altraLingua);
    QTRY_COMPARE_WITH_TIMEOUT(stampe->toolTip(), dopo, supporto::Attesa());
}

// The shopping list of a menu shown, then the tree's root chosen: a
// refresh after a change elsewhere (the amounts hidden, a language switch)
// computes the list shown again, and never looks for a menu numbered 0.
void TstErroriInParole::listaRinfrescataSenzaMenuScelto_data()
{
    QTest::addColumn<QString>("rinfresco");
    QTest::newRow("Nascondi importi") << "Menu_01_03";
    QTest::newRow("language switch") << "English";
}

void TstErroriInParole::listaRinfrescataSenzaMenuScelto()
{
    QFETCH(QString, rinfresco);
    Cornice c(supporto::PreferenzeInLingua(QStringLiteral("Italiano")), supporto::Partenza::Programma);
    supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(QStringLiteral("Menu_02_02"));
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, QStringLiteral("Pranzo di nozze Bianchi"));
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    auto* lista = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(albero && lista);
    QTRY_VERIFY_WITH_TIMEOUT(lista->Count() > 0, supporto::Attesa());
    const int righe = lista->Count();
    albero->setSelectedItem(albero->Node(QStringLiteral("Radice")));
    QVERIFY(albero->SelectedItem() && albero->SelectedItem().Tag().isEmpty());

    RegistroBox box;
    if (rinfresco.startsWith(QLatin1String("Menu_")))
        c.m->Voce(rinfresco)->trigger();
    else
        CambiaLingua(c, rinfresco);
    // (the configuration asks its own questions; no list stops)
    QVERIFY2(!box.boxCon(TestoMessaggio(66)) && !box.boxCon(QStringLiteral("#0")),
             qPrintable(box.testi().join(QStringLiteral(" | "))));
    QCOMPARE(lista->Count(), righe);
}

// A trigger another tool left on a table the save writes answers "datatype
// mismatch" (the engine's own failure, no rule of ours): the box names the
// product or recipe that was not saved and the table the archive refused,
// in the user's words, with no location code nor error number; nothing of
// the card is stored.
void TstErroriInParole::salvataggioRifiutatoDalMotore_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("voce");       // the menu item opening the card
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<int>("messaggio");
    for (const char* lingua : supporto::kLingue) {
        QTest::newRow(qPrintable(QStringLiteral("a product, ") + lingua))
            << lingua << "Menu_06_01" << "Farina di grano tenero tipo 00" << "Prodotti" << 1057;
        QTest::newRow(qPrintable(QStringLiteral("a recipe, ") + lingua))
            << lingua << "Menu_06_02" << "Crostata di frutta fresca" << "Ricette" << 1058;
    }
}

void TstErroriInParole::salvataggioRifiutatoDalMotore()
{
    QFETCH(QString, lingua);
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, tabella);
    QFETCH(int, messaggio);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    c.archivio();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    supporto::ApriDalAlbero(w, record);
    // (the key of a table row takes no text: the engine's own refusal)
    Grezzo(c.amb, QStringLiteral("CREATE TRIGGER Mescolato AFTER UPDATE ON \"%1\" BEGIN "
                                 "UPDATE \"%1\" SET rowid = 'x' WHERE rowid = NEW.rowid; END")
                      .arg(tabella));
    RegistroBox box;
    // the chef's or the product's note typed anew, applied with a click
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txt1_0"));
    QVERIFY(nome);
    QTRY_VERIFY_WITH_TIMEOUT(nome->isVisible() && nome->isEnabled(), supporto::Attesa());
    nome->setFocus();
    nome->end(false);
    QTest::keyClicks(nome, QStringLiteral(" bis"));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!box.boxes.isEmpty(), supporto::Attesa());
    QVERIFY2(box.boxes.size() == 1, qPrintable(box.testi().join(QStringLiteral(" | "))));
    const QString testo = box.boxes.first().testo;
    // (the name as the cook typed it on the card)
    QVERIFY2(testo.startsWith(TestoMessaggio(messaggio).arg(record + QStringLiteral(" bis"))), qPrintable(testo));
    QVERIFY2(testo.contains(TestoMessaggio(1036)), qPrintable(testo));
    QVERIFY2(testo.contains(TestoMessaggio(1059).arg(tabella)), qPrintable(testo));
    QVERIFY2(!testo.contains(QStringLiteral("#0")) && !testo.contains(TestoMessaggio(222))
                 && !testo.contains(QStringLiteral("3000")),
             qPrintable(testo));
    QVERIFY2(!testo.contains(QStringLiteral("datatype mismatch")) && !testo.contains(QStringLiteral("Reserved")),
             qPrintable(testo));
    // nothing of the card stored, the card kept as typed
    dao::Recordset rs = G().DB.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE Descrizione = ?").arg(tabella), QVariantList{record},
        dao::dbOpenSnapshot);
    QCOMPARE(rs.Fields(0).Value().toInt(), 1);
    rs.Close();
    QCOMPARE(nome->text(), record + QStringLiteral(" bis"));
}

// A product, recipe, menu or quote another tool deleted while its window
// lists it, then clicked in the window's tree: one box names the record
// and says it is no longer in the archive, in the user's words, with no
// location code, error number nor the engine's "no current record".
void TstErroriInParole::recordToltoSottoLAlbero_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("elimina");
    QTest::addColumn<int>("messaggio");
    for (const char* lingua : supporto::kLingue) {
        QTest::newRow(qPrintable(QStringLiteral("a product, ") + lingua))
            << lingua << "Menu_06_01" << "Farina 00" << "DELETE FROM Prodotti WHERE Descrizione = 'Farina 00'"
            << 1064;
        QTest::newRow(qPrintable(QStringLiteral("a recipe, ") + lingua))
            << lingua << "Menu_06_02" << "Pasta frolla" << "DELETE FROM Ricette WHERE Descrizione = 'Pasta frolla'"
            << 1063;
        QTest::newRow(qPrintable(QStringLiteral("a menu, ") + lingua))
            << lingua << "Menu_06_03" << "Pranzo di nozze Bianchi"
            << "DELETE FROM Menu WHERE Descrizione = 'Pranzo di nozze Bianchi'" << 1076;
        QTest::newRow(qPrintable(QStringLiteral("a quote, ") + lingua))
            << lingua << "Menu_02_01" << "Matrimonio Bianchi"
            << "DELETE FROM Preventivi WHERE Descrizione = 'Matrimonio Bianchi'" << 1065;
    }
}

void TstErroriInParole::recordToltoSottoLAlbero()
{
    QFETCH(QString, lingua);
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, elimina);
    QFETCH(int, messaggio);
    Cornice c(supporto::PreferenzeInLingua(lingua), supporto::Partenza::Programma);
    supporto::CucinaManuale();
    QMdiSubWindow* sw = c.comando(voce);
    QVERIFY(sw);
    QWidget* w = sw->widget();
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
    QVERIFY(albero);
    bool elencato = false;
    for (QTreeWidgetItemIterator it(albero); *it; ++it)
        elencato = elencato || (*it)->text(0).contains(record);
    QVERIFY2(elencato, qPrintable(record));
    Grezzo(c.amb, elimina);
    RegistroBox box;
    supporto::ApriDalAlbero(w, record);
    QVERIFY(albero->SelectedItem() && albero->SelectedItem().Text() == record);
    QTRY_VERIFY_WITH_TIMEOUT(!box.boxes.isEmpty(), supporto::Attesa());
    QVERIFY(supporto::Assestato(c.m.get()));
    QVERIFY2(box.testi() == QStringList{TestoMessaggio(messaggio).arg(record)},
             qPrintable(box.testi().join(QStringLiteral(" | "))));
    QVERIFY(!box.boxes.first().testo.contains(TestoMessaggio(889)));
    // the card shows nothing of it, and nothing is left to save
    QVERIFY(!supporto::MostraTesto(w, record));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(!applica || !applica->isEnabled());
}

QTEST_MAIN(TstErroriInParole)
#include "tst_erroriinparole.moc"
