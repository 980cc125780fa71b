// The program's own files through its own start: a settings file the
// program wrote (or a person planted) read back whole, a company name
// pasted with line breaks, a settings file at its largest read, written and
// read again, odd placements, options and languages read as their defaults,
// a failed write said in a box, a group title no longer than its column.

#include "app/Registrazioni.h"

#include "shell/Ambiente.h"
#include "shell/Main.h"
#include "shell/Titoli.h"
#include "settings/Configurazione.h"
#include "support/AvvioProgramma.h"
#include "support/NellaConfigurazione.h"

#include "platform/dao/dao.h"
#include "platform/ini/ProfileFile.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using supporto::NellaConfigurazione;

QByteArray Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// A kitchen past its first start, its settings file holding `righe` over
// the archive folder and the bars.
struct Cucina {
    Ambiente amb;
    std::unique_ptr<Main> m;

    explicit Cucina(const QStringList& righe = {})
    {
        RegistraSottosistemi();
        // the settings the program comes with (its currencies), `righe` over them
        amb.scriviIni(supporto::ImpostazioniDiFabbrica() + righe);
        amb.esegui(QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria del Ponte', CognomeNome = 'Rossi Gino', "
                                  "Indirizzo = 'Via Roma 1', Cap = '47121', Localita = 'Forli', Provincia = 'FC'"));
    }
    ~Cucina() { ferma(); }

    bool avvia()
    {
        // as a process starts: no settings, no message texts loaded yet
        G().Impostazioni = RecordImpostazioni();
        G().TestiMessaggi.clear();
        m.reset(supporto::AvviaProgramma());
        if (m && QGuiApplication::platformName() == QLatin1String("offscreen")) {
            m->resize(1024, 720);
            supporto::Assestato(m.get());
        }
        return m != nullptr;
    }
    void ferma()
    {
        if (!m)
            return;
        G().UscitaInCorso = true;
        m->AreaMdi()->closeAllSubWindows();
        G().UscitaInCorso = false;
        m.reset();
        ChiudiArchivio();
    }
    QMdiSubWindow* apri(const char* voce)
    {
        QAction* a = m->Voce(QLatin1String(voce));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        supporto::Assestato(m.get());
        return m->AreaMdi()->activeSubWindow();
    }
};

// The box a Yes/No question or a message shows first with this text.
int Conta(const Ambiente& amb, const QString& testo)
{
    int n = 0;
    for (const auto& b : amb.boxes)
        if (b.testo.contains(testo))
            ++n;
    return n;
}

} // namespace

class TestFileProgramma : public QObject {
    Q_OBJECT
private slots:
    void ragioneSocialeSuPiuRighe_data();
    void ragioneSocialeSuPiuRighe();
    void fileGrandeLettoScrittoRiletto();
    void scritturaFallitaInUnBox();
    void posizioniStrane_data();
    void posizioniStrane();
    void impostazioniFuoriIntervallo();
    void linguaSconosciuta();
    void fileDanneggiatoNellaSuaLingua();
    void titoloDelGruppo();
};

// A company name pasted with line breaks, a vertical tab or a NUL is
// refused in its box, with the box named; the settings file and the
// archive's user row stay as they were; the name typed again is saved, and
// the next start reads it back with every other setting.
void TestFileProgramma::ragioneSocialeSuPiuRighe_data()
{
    QTest::addColumn<QString>("incollato");
    QTest::newRow("line breaks") << QStringLiteral("Osteria\ndel Ponte\n[PERCORSI]\nPercorsoArchivi=/tmp/altrove/");
    QTest::newRow("CR LF") << QStringLiteral("Osteria\r\ndel Ponte");
    QTest::newRow("vertical tab") << QStringLiteral("Osteria\vdel Ponte");
    QTest::newRow("NUL inside") << QString(QStringLiteral("Osteria") + QChar(0) + QStringLiteral("del Ponte"));
    QTest::newRow("NUL at the end") << QString(QStringLiteral("Osteria del Ponte") + QChar(0));
}

void TestFileProgramma::ragioneSocialeSuPiuRighe()
{
    QFETCH(QString, incollato);
    Cucina c({"[UTENTE]", "RagioneSociale=Osteria del Ponte", "CognomeNome=Rossi Gino", "Indirizzo=Via Roma 1",
              "Cap=47121", "Localita=Forli", "Provincia=FC", "[PREFERENZE]", "UM=1", "ValoriNutri=1",
              "[NOTE]", "Top=600", "Left=300", "Height=3000", "Width=4500"});
    QVERIFY(c.avvia());
    const QString file = FileIni();
    const QByteArray prima = Leggi(file);
    c.amb.boxes.clear();

    QStringList difetti;
    const bool visto = NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        QLineEdit* nome = d->txt1(0);
        QApplication::clipboard()->setText(incollato);
        nome->setFocus();
        nome->selectAll();
        nome->paste();
        if (nome->text() != incollato)
            nome->setText(incollato);   // a platform whose paste drops the breaks: as typed by a program
        d->SSCommand1(0)->click();
        supporto::Assestato();
        if (Conta(c.amb, TestoMessaggio(980)) != 1)
            difetti << QStringLiteral("no box 980: ") + c.amb.testi().join(QStringLiteral(" | "));
        else if (!c.amb.boxes.first().testo.endsWith(QLatin1Char('\n') + d->NomeCampo(nome)) || d->NomeCampo(nome).isEmpty())
            difetti << QStringLiteral("the box does not name the field: ") + c.amb.boxes.first().testo;
        if (Leggi(file) != prima)
            difetti << QStringLiteral("the settings file changed");
        try {
            dao::Recordset utente = G().DB.OpenRecordset(QStringLiteral("SELECT RagioneSociale FROM Utente"));
            if (utente.Eof() || utente.Fields(0).Value().toString() != QLatin1String("Osteria del Ponte"))
                difetti << QStringLiteral("the user row changed");
        } catch (const std::exception& e) {
            difetti << QString::fromUtf8(e.what());
        }
        if (QApplication::focusWidget() != nome)
            difetti << QStringLiteral("the focus is not on the company name");
        // Typed again on one line: saved.
        nome->setText(QStringLiteral("Osteria del Ponte Vecchio"));
        c.amb.boxes.clear();
        d->SSCommand1(0)->click();
        supporto::Assestato();
        for (const auto& b : c.amb.boxes)
            if ((b.stile & 7) != 4)
                difetti << QStringLiteral("box after the save: ") + b.testo;
        c.amb.boxes.clear();
        d->SSCommand1(1)->click();
        if (d->isVisible()) {
            difetti << QStringLiteral("the dialog stays after Uscita: ") + c.amb.testi().join(QStringLiteral(" | "));
            d->hide();
            d->done(1);
        }
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));

    // The next start reads every setting back.
    const QString archivi = G().Impostazioni.PercorsoArchivi;
    c.ferma();
    c.amb.boxes.clear();
    QVERIFY(c.avvia());
    QCOMPARE(c.amb.boxes.size(), 0);
    ini::ProfileText letto;
    QVERIFY(letto.load(file));
    QCOMPARE(letto.sections().filter(QRegularExpression(QStringLiteral("^percorsi$"),
                                                        QRegularExpression::CaseInsensitiveOption))
                 .size(),
             1);
    QCOMPARE(letto.value(QStringLiteral("UTENTE"), QStringLiteral("RagioneSociale")),
             QStringLiteral("Osteria del Ponte Vecchio"));
    const RecordImpostazioni& r = G().Impostazioni;
    QCOMPARE(r.RagioneSociale, QStringLiteral("Osteria del Ponte Vecchio"));
    QCOMPARE(r.CognomeNome, QStringLiteral("Rossi Gino"));
    QCOMPARE(r.Indirizzo, QStringLiteral("Via Roma 1"));
    QCOMPARE(r.Cap, QStringLiteral("47121"));
    QCOMPARE(r.Localita, QStringLiteral("Forli"));
    QCOMPARE(r.Provincia, QStringLiteral("FC"));
    QCOMPARE(r.PercorsoArchivi, archivi);
    QCOMPARE(r.UM, qint16(1));
    QCOMPARE(r.ValoriNutri, qint16(1));
    QCOMPARE(r.Note.Top, 600);
    QCOMPARE(r.Note.Width, 4500);
}

// A settings file near the largest one read: CR LF lines and a long run of
// LF lines (a person's editor and the program's writes). The start reads
// it without calling it damaged, a window closing writes its placement,
// and the next start reads that too.
void TestFileProgramma::fileGrandeLettoScrittoRiletto()
{
    Cucina c;
    const QString file = c.amb.ini();
    QByteArray testo = Leggi(file);
    testo.replace("\n", "\r\n");
    testo += QByteArray(ini::MaxFileSize - testo.size() - 64 * 1024, '\n');
    testo += "[COPERTI]\nWidth=4800\n";
    QVERIFY(Scrivi(file, testo));

    QVERIFY(c.avvia());
    QCOMPARE(c.amb.boxes.size(), 0);
    QCOMPARE(G().Impostazioni.Coperti.Width, 4800);
    QMdiSubWindow* note = c.apri("Menu_01_11");
    QVERIFY(note);
    note->setGeometry(30, 40, 400, 300);
    note->close();
    QVERIFY(supporto::Assestato());
    QCOMPARE(c.amb.boxes.size(), 0);
    const QByteArray scritto = Leggi(file);
    QVERIFY(scritto.size() <= ini::MaxFileSize);
    QVERIFY(scritto.size() < testo.size() + 200);       // the new lines alone
    QVERIFY(!FileIniDanneggiato(file));

    c.ferma();
    QVERIFY(c.avvia());
    QCOMPARE(c.amb.boxes.size(), 0);
    QCOMPARE(G().Impostazioni.Coperti.Width, 4800);
    QCOMPARE(G().Impostazioni.Note.Top, 40 * TwipsPerPixel);
    QCOMPARE(G().Impostazioni.Note.Width, 400 * TwipsPerPixel);
}

// A write the settings file cannot take (here: the file would grow past
// the largest settings file read) is said in one box naming the file, not
// one box a key or a window: the start's own write (the day's copy) says
// it, the notes pad closing after it adds none; the file is never made
// larger than the reader takes, and is still read.
void TestFileProgramma::scritturaFallitaInUnBox()
{
    Cucina c;
    const QString file = c.amb.ini();
    QByteArray testo = Leggi(file);
    testo += QByteArray(ini::MaxFileSize - testo.size() - 4, '\n');
    QVERIFY(Scrivi(file, testo));

    QVERIFY(c.avvia());
    // a file the program reads but can never write again: said with what to do
    const QString atteso = TestoMessaggio(610) + QLatin1Char('\n') + TestoMessaggio(996) + QLatin1Char('\n')
                           + QDir::toNativeSeparators(file);
    QCOMPARE(c.amb.testi(), QStringList{atteso});
    QMdiSubWindow* note = c.apri("Menu_01_11");
    QVERIFY(note);
    note->close();
    QVERIFY(supporto::Assestato());
    QCOMPARE(c.amb.testi(), QStringList{atteso});
    QVERIFY(Leggi(file) == testo);
    QVERIFY(!FileIniDanneggiato(file));
    // The next start reads it (the day's copy is made: nothing to write).
    c.ferma();
    c.amb.boxes.clear();
    QVERIFY(c.avvia());
    QVERIFY(c.amb.boxes.isEmpty());
}

// Placements no window of the program ever stored (too large for the
// field, out of sight, of no size a screen has) are ignored: the window
// opens where a fresh settings file puts it, and the settings after them
// are read.
void TestFileProgramma::posizioniStrane_data()
{
    QTest::addColumn<QString>("valore");
    QTest::newRow("too large for the field") << QStringLiteral("99999999999999");
    QTest::newRow("the largest 32-bit number") << QStringLiteral("2147483647");
    QTest::newRow("the smallest 32-bit number") << QStringLiteral("-2147483648");
    QTest::newRow("far off to the left and top") << QStringLiteral("-150000");
    QTest::newRow("not a number") << QStringLiteral("abc");
}

void TestFileProgramma::posizioniStrane()
{
    QFETCH(QString, valore);
    // The fresh placement first, from a settings file without one.
    QRect fresca;
    {
        Cucina c;
        QVERIFY(c.avvia());
        QMdiSubWindow* s = c.apri("Menu_01_11");
        QVERIFY(s);
        fresca = s->geometry();
    }
    QStringList righe;
    for (const char* sezione : {"[RICETTE]", "[NOTE]"})
        righe << QLatin1String(sezione) << "Top=" + valore << "Left=" + valore << "Height=" + valore
              << "Width=" + valore << "BarraDivisore=" + valore;
    righe << "[SUGGERIMENTI]" << "Visualizza=0" << "[COPERTI]" << "Width=4800";
    Cucina c(righe);
    QVERIFY(c.avvia());
    QCOMPARE(c.amb.boxes.size(), 0);
    QCOMPARE(G().Impostazioni.Visualizza, qint16(0));
    QCOMPARE(G().Impostazioni.Coperti.Width, 4800);

    QMdiSubWindow* note = c.apri("Menu_01_11");
    QVERIFY(note);
    QCOMPARE(note->geometry(), fresca);
    QMdiSubWindow* ricette = c.apri("Menu_06_02");
    QVERIFY(ricette);
    const QRect area = c.m->AreaMdi()->viewport()->rect();
    QVERIFY2(area.contains(ricette->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(ricette->x())
                            .arg(ricette->y())
                            .arg(ricette->width())
                            .arg(ricette->height())));
    QCOMPARE(c.amb.boxes.size(), 0);
}

// Options the program never writes read as their defaults, as absent keys
// do; the configuration shows them so, with no box.
void TestFileProgramma::impostazioniFuoriIntervallo()
{
    Cucina c({"[PREFERENZE]", "ValoriNutri=-1", "UM=7", "Fisso=99999999", "BarraStato=12", "DoruVaze=abc",
              "[RICETTE]", "Max=9", "[SPESAMENU]", "Selection=5", "[SUGGERIMENTI]", "Visualizza=-3"});
    QVERIFY(c.avvia());
    QCOMPARE(c.amb.boxes.size(), 0);
    const RecordImpostazioni& r = G().Impostazioni;
    QCOMPARE(r.ValoriNutri, qint16(0));
    QCOMPARE(r.UM, qint16(0));
    QCOMPARE(r.Fisso, qint16(0));
    QCOMPARE(r.BarraStato, qint16(0));
    QCOMPARE(r.Ricette.Max, 0);
    QCOMPARE(r.SpesaMenu.Selection, 0);
    QCOMPARE(r.Visualizza, qint16(1));

    bool scelta = false;
    QVERIFY(NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        scelta = d->SSOption3(0)->isChecked() && d->SSOption1(0)->isChecked();
        d->SSCommand1(1)->click();
    }));
    QVERIFY(scelta);
    QCOMPARE(c.amb.boxes.size(), 0);
    QVERIFY(c.apri("Menu_06_02"));
    QCOMPARE(c.amb.boxes.size(), 0);
}

// A language the archive has no texts for: the program starts in Italian
// and says so once, naming it; the settings file keeps what it names.
void TestFileProgramma::linguaSconosciuta()
{
    Cucina c({"[PREFERENZE]", "Lingua=Deutsch"});
    QVERIFY(c.avvia());
    QCOMPARE(c.amb.boxes.size(), 1);
    QCOMPARE(c.amb.boxes.first().testo, TestoMessaggio(982) + QStringLiteral("\nDeutsch"));
    QVERIFY(c.amb.boxes.first().testo.startsWith(QStringLiteral("La lingua")));
    QCOMPARE(G().Impostazioni.Lingua, QStringLiteral("Italiano"));
    QCOMPARE(ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua"), QString(), FileIni()),
             QStringLiteral("Deutsch"));
    QCOMPARE(c.m->Voce(QStringLiteral("Menu_01_07"))->text().remove(QLatin1Char('&')).left(4), QStringLiteral("Conf"));
    QVERIFY(c.apri("Menu_06_02"));
    QCOMPARE(c.amb.boxes.size(), 1);
}

// A settings file damaged past reading as settings (a vertical tab in the
// company name, as an older program wrote it) that still names its
// language: the boxes of the start speak it, and the file that takes its
// place keeps it.
void TestFileProgramma::fileDanneggiatoNellaSuaLingua()
{
    Cucina c({"[UTENTE]", "RagioneSociale=Osteria\vdel Ponte", "[PREFERENZE]", "Lingua=English"});
    QVERIFY(FileIniDanneggiato(c.amb.ini()));
    c.avvia();
    c.ferma();
    QVERIFY(!c.amb.boxes.isEmpty());
    QVERIFY2(c.amb.boxes.first().testo.startsWith(QStringLiteral("The settings file was damaged")),
             qPrintable(c.amb.boxes.first().testo));
    for (const auto& b : c.amb.boxes)
        QVERIFY2(!b.testo.contains(QStringLiteral(" è ")) && !b.testo.contains(QStringLiteral("impostazioni")),
                 qPrintable(b.testo));
    QCOMPARE(ini::readProfileString(QStringLiteral("PREFERENZE"), QStringLiteral("Lingua"), QString(), c.amb.ini()),
             QStringLiteral("English"));
    QVERIFY(!FileIniDanneggiato(c.amb.ini()));
}

// The group title's box holds no more than its column: 101 characters
// typed or pasted leave 100.
void TestFileProgramma::titoloDelGruppo()
{
    Cucina c;
    QVERIFY(c.avvia());
    const QString lungo(101, QLatin1Char('A'));
    {
        Titoli t(c.m.get());
        QApplication::clipboard()->setText(lungo);
        t.Text1->paste();
        QCOMPARE(t.Text1->text(), lungo.left(100));
    }
    {
        Titoli t(c.m.get());
        t.show();
        QTest::keyClicks(t.Text1, lungo.toLower());
        QCOMPARE(t.Text1->text(), lungo.left(100));
        QTest::keyClick(t.Text1, Qt::Key_Return);
        QCOMPARE(t.TitoloScelto(), lungo.left(100));
    }
}

QTEST_MAIN(TestFileProgramma)
#include "tst_fileprogramma.moc"
