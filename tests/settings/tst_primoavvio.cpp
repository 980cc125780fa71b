// The program's start-up with this subsystem's hooks: on a first run the
// configuration dialog comes back until a company name is stored, then the
// photo folders follow the configured one; Uscita ends the program; the daily
// copy and the purge run on a BackUp folder holding foreign files.

#include "AmbienteConfigurazione.h"

#include "settings/CopiaGiornaliera.h"
#include "settings/Registra.h"

#include "platform/widgets/CodedItems.h"
#include "services/Messaggi.h"
#include "shell/Avvio.h"
#include "shell/Comandi.h"
#include "shell/Main.h"
#include "support/AvvioProgramma.h"
#include "support/Lingue.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QToolBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Hands every configuration dialog the start-up shows to `gestisci`, with
// the number of its showing (from 1).
class Pilota : public QObject {
public:
    explicit Pilota(std::function<void(Configurazione*, int)> gestisci)
        : m_gestisci(std::move(gestisci))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<Configurazione*>(QApplication::activeModalWidget());
            if (!d || d->property("pilotato").toBool())
                return;
            d->setProperty("pilotato", true);
            m_gestisci(d, ++mostrati);
        });
        m_timer.start(20);
    }
    int mostrati = 0;

private:
    std::function<void(Configurazione*, int)> m_gestisci;
    QTimer m_timer;
};

void Scegli(widgets::CodedCombo* combo, const QString& codice)
{
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->Code(i) == codice)
            combo->setListIndex(i);
}

void EseguiSulArchivio(const AmbienteConfigurazione& amb, const QString& sql)
{
    supporto::EseguiSuArchivio(amb.archivio(), PasswordArchivio(), sql);
}

// The real question boxes: each one that opens goes to the next handler in
// line; one that opens with no handler waiting is noted and closed with
// Escape, so that a wrong focus cannot hang the test.
class Risponditore : public QObject {
public:
    Risponditore()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("visto").toBool() || !box->isActiveWindow())
                return;
            box->setProperty("visto", true);
            if (m_attesi.isEmpty()) {
                inattesi << box->text();
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            m_attesi.takeFirst()(box);
        });
        m_timer.start(20);
    }
    void poi(std::function<void(QMessageBox*)> f) { m_attesi << std::move(f); }
    bool attesa() const { return !m_attesi.isEmpty(); }
    QStringList inattesi;

private:
    QList<std::function<void(QMessageBox*)>> m_attesi;
    QTimer m_timer;
};

// Types the text key by key wherever the focus is, as a keyboard does.
void Digita(const QString& testo)
{
    for (const QChar c : testo) {
        QWidget* fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QTest::keyClick(fuoco, c.toLatin1());
    }
}

// The underlined letter of a caption ("&Sì" -> s).
char Lettera(const QString& caption)
{
    const qsizetype i = caption.indexOf(QLatin1Char('&'));
    return i >= 0 && i + 1 < caption.size() ? caption.at(i + 1).toLower().toLatin1() : 0;
}

} // namespace

class TestPrimoAvvio : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cicloFinoAllaRagioneSociale();
    void uscitaTerminaIlProgramma();
    void avvioConfigurato();
    void primoAvvioDallaTastiera_data() { supporto::InOgniLingua(); }
    void primoAvvioDallaTastiera();
};

void TestPrimoAvvio::init()
{
    shell::Registro::istanza().svuota();
    settings::Registra();
}

void TestPrimoAvvio::cicloFinoAllaRagioneSociale()
{
    AmbienteConfigurazione amb;
    amb.scriviIni({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=Italiano"),
                   QStringLiteral("BarraStrumenti=-1"), QStringLiteral("BarraStato=-1")});
    EseguiSulArchivio(amb, QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) "
                                          "VALUES (7, 'C:\\Vorkana\\Foto\\', 'torta.jpg')"));
    // A BackUp folder with a week-old copy and files that are no copies.
    const QString copie = amb.archivi + QStringLiteral("BackUp/");
    QDir().mkpath(copie);
    const QDate oggi = QDate::currentDate();
    const QString vecchia = NomeCopiaGiornaliera(oggi.addDays(-7));
    for (const QString& nome : {vecchia, QStringLiteral("VorkanaFC.mdb"), QStringLiteral("Copia di prova.mdb")}) {
        QFile f(copie + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    bool rimastoAperto = false;
    Pilota pilota([&](Configurazione* d, int volta) {
        if (volta == 1) {
            // Closed through its frame: no button, so it comes back.
            d->close();
            return;
        }
        // Everything but the company name: refused, the dialog stays.
        d->txt1(1)->setText(QStringLiteral("Rossi Gino"));
        d->txt1(2)->setText(QStringLiteral("Via Roma 1"));
        d->txt1(3)->setText(QStringLiteral("20100"));
        d->txt1(4)->setText(QStringLiteral("Milano"));
        d->txt1(5)->setText(QStringLiteral("MI"));
        d->txt2(0)->setText(amb.immagini);
        Scegli(d->CmbBase(), QStringLiteral("EUR"));
        Scegli(d->CmbControvalore(), QStringLiteral("USD"));
        d->SSCommand1(0)->click();
        rimastoAperto = d->isVisible();
        d->txt1(0)->setText(QStringLiteral("Trattoria da Gino"));
        d->SSCommand1(0)->click();
    });

    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QCOMPARE(pilota.mostrati, 2);
    QVERIFY(rimastoAperto);
    // The wanting name is refused by name before any save question; the
    // question comes once, for the complete data.
    QVERIFY(amb.boxCon(TestoMessaggio(2) + QStringLiteral("\nRagione sociale")));
    QCOMPARE(amb.contaBox(TestoMessaggio(13)), 1);
    QVERIFY(amb.testi().indexOf(TestoMessaggio(2) + QStringLiteral("\nRagione sociale"))
            < amb.testi().indexOf(TestoMessaggio(13)));
    QVERIFY(G().AvvioCompletato);
    QCOMPARE(G().Impostazioni.RagioneSociale, QStringLiteral("Trattoria da Gino"));
    QCOMPARE(amb.valore("SELECT RagioneSociale FROM Utente").toString(), QStringLiteral("Trattoria da Gino"));
    QCOMPARE(amb.chiave("PREFERENZE", "DivisaBase"), QStringLiteral("EUR"));
    // The photos now live in the configured folder.
    QCOMPARE(amb.valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = 7").toString(), amb.immagini);
    // Today's copy is made, the week-old one is gone, the others stay.
    QVERIFY(QFile::exists(copie + NomeCopiaGiornaliera(oggi)));
    QVERIFY(!QFile::exists(copie + vecchia));
    QVERIFY(QFile::exists(copie + QStringLiteral("VorkanaFC.mdb")));
    QVERIFY(QFile::exists(copie + QStringLiteral("Copia di prova.mdb")));
    QCOMPARE(amb.chiave("AUTOBACKUP", "AutoBackup"), oggi.toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(!amb.boxCon(QStringLiteral("#038")));
    m.reset();
    ChiudiArchivio();
}

void TestPrimoAvvio::uscitaTerminaIlProgramma()
{
    AmbienteConfigurazione amb;
    amb.scriviIni({QStringLiteral("[PREFERENZE]"), QStringLiteral("Lingua=Italiano")});
    EseguiSulArchivio(amb, QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) "
                                          "VALUES (7, '/vecchia/', 'torta.jpg')"));
    Pilota pilota([&](Configurazione* d, int) {
        d->txt1(0)->setText(QStringLiteral("Da Gino"));
        d->SSCommand1(1)->click();
    });

    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(!m);
    QCOMPARE(pilota.mostrati, 1);
    QVERIFY(!G().DB.isOpen());
    // Nothing was saved and the photo folders were left alone.
    QCOMPARE(amb.chiave("UTENTE", "RagioneSociale"), QStringLiteral("<assente>"));
    ApriArchivio();
    QVERIFY(amb.valore("SELECT RagioneSociale FROM Utente").toString().isEmpty());
    QCOMPARE(amb.valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = 7").toString(), QStringLiteral("/vecchia/"));
    ChiudiArchivio();
}

void TestPrimoAvvio::avvioConfigurato()
{
    AmbienteConfigurazione amb;
    amb.scriviIni({QStringLiteral("PercorsoImmagini=") + amb.immagini, QStringLiteral("[PREFERENZE]"),
                   QStringLiteral("Lingua=Italiano"), QStringLiteral("BarraStrumenti=-1"),
                   QStringLiteral("BarraStato=0")});
    EseguiSulArchivio(amb, QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'"));
    EseguiSulArchivio(amb, QStringLiteral("INSERT INTO Fotografie (Id_Ricetta, PathFile, NomeFile) "
                                          "VALUES (7, '/vecchia/', 'torta.jpg')"));
    bool rimastoAperto = false;
    Pilota pilota([&](Configurazione* d, int) {
        // The main window's bars follow the ticks of a save.
        const QStringList dati = {QStringLiteral("Osteria"), QStringLiteral("Rossi Gino"),
                                  QStringLiteral("Via Roma 1"), QStringLiteral("20100"),
                                  QStringLiteral("Milano"), QStringLiteral("MI")};
        for (int i = 0; i <= 5; ++i)
            d->txt1(i)->setText(dati[i]);
        d->txt2(0)->setText(amb.immagini);
        Scegli(d->CmbBase(), QStringLiteral("EUR"));
        Scegli(d->CmbControvalore(), QStringLiteral("USD"));
        d->SSCheck1(1)->setChecked(false);
        d->SSCheck1(2)->setChecked(true);
        d->SSCommand1(0)->click();
        rimastoAperto = d->isVisible();
        d->SSCommand1(1)->click();
    });

    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    // No dialog, and the photo folders are rewritten on the first run only.
    QCOMPARE(pilota.mostrati, 0);
    QCOMPARE(amb.valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = 7").toString(), QStringLiteral("/vecchia/"));
    QVERIFY(!m->BarraStato()->isVisible());

    // The configuration command shows the dialog after start-up; a save
    // keeps it open.
    m->EseguiVoce(QStringLiteral("Menu_01_07"));
    QCOMPARE(pilota.mostrati, 1);
    QVERIFY(rimastoAperto);
    QVERIFY(!m->BarraStrumenti()->isVisible());
    QVERIFY(m->BarraStato()->isVisible());
    QCOMPARE(amb.chiave("PREFERENZE", "BarraStrumenti"), QStringLiteral("0"));
    m.reset();
    ChiudiArchivio();
}

// A new user at the keyboard, the real boxes on screen: the name typed
// first lands in the company's box; the question that leaving asks takes no
// letter typed as text (the "s" of "Rossi" is no "Sì"), Space answers its
// default, No; the save's question takes its letter with Alt.
void TestPrimoAvvio::primoAvvioDallaTastiera()
{
    QFETCH(QString, lingua);
    AmbienteConfigurazione amb;
    amb.scriviIni(supporto::PreferenzeInLingua(lingua));
    G().Presentatore = nullptr;
    Risponditore risposte;

    const QString nome = QStringLiteral("Trattoria Prova");
    bool fuocoNelNome = false;
    QString dopoDigitato, dopoDomanda, testoDomanda;
    bool domandaRimasta = false, rimastoAperto = false;
    Pilota pilota([&](Configurazione* d, int) {
        // A check that fails leaves the program by Uscita, not waiting.
        struct Uscita {
            Configurazione* d;
            ~Uscita()
            {
                if (!QTest::currentTestFailed() || !d->isVisible())
                    return;
                G().Presentatore = [](const QString&, int, const QString&) { return vbYes; };
                d->SSCommand1(1)->click();
            }
        } uscita{d};
        QTRY_VERIFY_WITH_TIMEOUT(d->isActiveWindow(), supporto::Attesa());
        fuocoNelNome = QApplication::focusWidget() == d->txt1(0);
        Digita(nome);
        dopoDigitato = d->txt1(0)->text();

        // Escape is Uscita: its question comes while the cook goes on typing.
        risposte.poi([&](QMessageBox* box) {
            testoDomanda = box->text();
            QVERIFY2(box->button(QMessageBox::Yes) && box->button(QMessageBox::No), qPrintable(box->text()));
            const char si = Lettera(box->button(QMessageBox::Yes)->text());
            const char no = Lettera(box->button(QMessageBox::No)->text());
            QVERIFY(si && no);
            Digita(QStringLiteral("Rossi"));
            for (const char c : {si, no})
                QTest::keyClick(QApplication::focusWidget(), c);
            QVERIFY(supporto::PulsantiRilasciati(box) && supporto::Assestato(box));   // a button pressed by its letter clicks late
            domandaRimasta = box->isVisible();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        rimastoAperto = d->isVisible();
        dopoDomanda = d->txt1(0)->text();

        // The rest as a user fills it; then Conferma by its letter, and the
        // question's Yes by Alt and its letter.
        const QStringList dati = {QStringLiteral("Rossi Gino"), QStringLiteral("Via Roma 1"),
                                  QStringLiteral("20100"), QStringLiteral("Milano"), QStringLiteral("MI")};
        for (int i = 1; i <= 5; ++i)
            d->txt1(i)->setText(dati[i - 1]);
        d->txt2(0)->setText(amb.immagini);
        Scegli(d->CmbBase(), QStringLiteral("EUR"));
        Scegli(d->CmbControvalore(), QStringLiteral("USD"));
        QApplication::setActiveWindow(d);
        d->txt1(0)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(d->txt1(0)->hasFocus(), supporto::Attesa());
        risposte.poi([&](QMessageBox* box) {
            QVERIFY2(box->button(QMessageBox::Yes), qPrintable(box->text()));
            const char si = Lettera(box->button(QMessageBox::Yes)->text());
            QTest::keyClick(QApplication::focusWidget(), si);
            QVERIFY(supporto::PulsantiRilasciati(box) && supporto::Assestato(box));
            QVERIFY(box->isVisible());
            QTest::keyClick(QApplication::focusWidget(), si, Qt::AltModifier);
        });
        QTest::keyClick(QApplication::focusWidget(), Lettera(d->SSCommand1(0)->text()), Qt::AltModifier);
    });

    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(fuocoNelNome);
    QCOMPARE(dopoDigitato, nome);
    QCOMPARE(testoDomanda, TestoMessaggio(861));
    QVERIFY(domandaRimasta);
    QVERIFY(rimastoAperto);
    QCOMPARE(dopoDomanda, nome);
    QVERIFY2(risposte.inattesi.isEmpty(), qPrintable(risposte.inattesi.join(QLatin1Char('|'))));
    QVERIFY(!risposte.attesa());
    QVERIFY(m);
    QCOMPARE(pilota.mostrati, 1);
    QCOMPARE(G().Impostazioni.RagioneSociale, nome);
    m.reset();
    ChiudiArchivio();
}

QTEST_MAIN(TestPrimoAvvio)
#include "tst_primoavvio.moc"
