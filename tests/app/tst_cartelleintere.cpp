// The configuration's folders as a cook gives them: File > Configurazione
// opened from its menu entry after the program's own start, a folder typed
// into its box with the keys and Conferma clicked. A folder not given whole
// («-0,5», «cartella», «./x», «../x») is refused in words naming the field
// and the text, before the save question: no folder is made where the
// program was started and the settings file stays as it was. A whole path is
// made on request and stored. A folder an older version stored not whole is
// used by no one: the start says so, naming it, and the dialog shows it as
// stored, refused until it is given whole.

#include "settings/Configurazione.h"

#include "platform/ini/ProfileFile.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/NellaConfigurazione.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using supporto::Cornice;
using supporto::NellaConfigurazione;

// A photo folder that exists: with the company data (CompilaDitta), so
// that only the folder typed decides.
QStringList Ditta()
{
    return {QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoImmagini=") + QDir::tempPath() + QLatin1Char('/')};
}

// The folder the program is started from, for the time of a test: empty,
// so that whatever a relative folder would make there shows.
class CartellaDiAvvio {
public:
    CartellaDiAvvio() : m_prima(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~CartellaDiAvvio() { QDir::setCurrent(m_prima); }
    QStringList contenuto() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QTemporaryDir m_dir;
    QString m_prima;
};

QString Chiave(int casella)
{
    return casella == 0 ? QStringLiteral("PercorsoImmagini")
           : casella == 1 ? QStringLiteral("AltroBackup")
                          : QStringLiteral("ImportaEsporta");
}

} // namespace

class TestCartelleIntere : public QObject {
    Q_OBJECT
private slots:
    void cartellaDigitata_data();
    void cartellaDigitata();
    void cartellaSalvataNonIntera();
};

void TestCartelleIntere::cartellaDigitata_data()
{
    QTest::addColumn<int>("casella");     // txt2(casella)
    QTest::addColumn<QString>("testo");   // typed; empty: a whole path of the test's own
    QTest::addColumn<bool>("intera");
    const std::pair<int, const char*> caselle[] = {{3, "import/export"}, {0, "photos"}, {1, "second backup"}};
    for (const auto& [casella, nome] : caselle) {
        for (const char* testo : {"-0,5", "cartella", "./x", "../x"})
            QTest::addRow("%s: %s", nome, testo) << casella << QString::fromUtf8(testo) << false;
        QTest::addRow("%s: a whole path", nome) << casella << QString() << true;
    }
    // another system's drive letter is no whole path here either
    QTest::newRow("import/export: C:\\Scambio") << 3 << QStringLiteral("C:\\Scambio") << false;
}

void TestCartelleIntere::cartellaDigitata()
{
    QFETCH(int, casella);
    QFETCH(QString, testo);
    QFETCH(bool, intera);
    CartellaDiAvvio avvio;
    Cornice c(Ditta(), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    QCOMPARE(c.amb.testi(), QStringList());
    const QString intero = c.amb.percorso(QStringLiteral("Nuova cartella/Scambio"));
    if (intera)
        testo = intero;
    const QByteArray ini = supporto::Contenuto(FileIni());
    c.amb.azzera();

    QStringList difetti;
    QString nome;
    const bool visto = NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        supporto::CompilaDitta(d);
        QLineEdit* box = d->txt2(casella);
        nome = d->NomeCampo(box);
        supporto::Digita(box, testo);
        // leaving the box gives the folder its separator
        if (box->text() != testo + QLatin1Char('/'))
            difetti << QStringLiteral("the box holds ") + box->text();
        // Yes to the save question, Yes to making the folder
        c.amb.risposte = {int(vbYes), int(vbYes)};
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        supporto::Assestato();
        // refused: the dialog stays with the cursor in the box, to mend it
        if (!intera && (!d->isVisible() || QApplication::focusWidget() != box))
            difetti << QStringLiteral("the dialog or the focus left the box");
        c.amb.risposte = {int(vbNo)};   // Uscita: the edits not saved
        QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QVERIFY(!nome.isEmpty());

    const QString salvata = ini::readProfileString(QStringLiteral("PERCORSI"), Chiave(casella), QString(), FileIni());
    if (intera) {
        QCOMPARE(c.amb.testi().mid(0, 2), (QStringList{TestoMessaggio(13), TestoMessaggio(675) + QLatin1Char('\n')
                                                                               + QDir::toNativeSeparators(intero + "/")}));
        QVERIFY(QFileInfo(intero).isDir());
        QCOMPARE(salvata, intero + QLatin1Char('/'));
    } else {
        // said in words, before the save question: the field and the text
        QCOMPARE(c.amb.testi().first(),
                 TestoMessaggio(1114) + QLatin1Char('\n') + nome + QStringLiteral(": ") + testo + QLatin1Char('/'));
        QVERIFY(!c.amb.boxCon(TestoMessaggio(13)));
        QVERIFY(!c.amb.boxCon(TestoMessaggio(675)));
        QCOMPARE(supporto::Contenuto(FileIni()), ini);
    }
    // nothing made where the program was started
    QCOMPARE(avvio.contenuto(), QStringList());
}

// "-0,5" stored by an older version as the import/export folder: the start
// says it is not used, naming it; no exchange goes there; the dialog shows
// it as stored, in red, refuses it as it stands, and stores a whole path
// typed in its place.
void TestCartelleIntere::cartellaSalvataNonIntera()
{
    CartellaDiAvvio avvio;
    Cornice c(Ditta() << QStringLiteral("ImportaEsporta=-0,5"), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    QCOMPARE(c.amb.testi(),
             QStringList{TestoMessaggio(1115)
                         + QStringLiteral("\nUnità e percorso di destinazione per importa/esporta: -0,5")});
    QCOMPARE(G().Impostazioni.ImportaEsporta, QString());
    QCOMPARE(ini::readProfileString(QStringLiteral("PERCORSI"), QStringLiteral("ImportaEsporta"), QString(), FileIni()),
             QStringLiteral("-0,5"));
    const QString intero = c.amb.percorso(QStringLiteral("Scambio"));
    QVERIFY(QDir().mkpath(intero));
    c.amb.azzera();

    QStringList difetti;
    QString nome;
    const bool visto = NellaConfigurazione(c.m.get(), [&](Configurazione* d) {
        supporto::CompilaDitta(d);
        QLineEdit* box = d->txt2(3);
        nome = d->NomeCampo(box);
        if (box->text() != QLatin1String("-0,5") || box->palette().color(QPalette::Base) != QColor(255, 0, 0))
            difetti << QStringLiteral("the box shows ") + box->text();
        // something else edited, the folder left as it was: refused
        supporto::Digita(d->txt1(1), QStringLiteral("Bianchi Anna"));
        c.amb.risposte = {int(vbYes)};
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        supporto::Assestato();
        if (c.amb.testi() != QStringList{TestoMessaggio(1114) + QLatin1Char('\n') + nome + QStringLiteral(": -0,5")})
            difetti << QStringLiteral("boxes: ") + c.amb.testi().join(QStringLiteral(" | "));
        // given whole: saved
        supporto::Digita(box, intero);
        c.amb.azzera();
        c.amb.risposte = {int(vbYes)};
        QTest::mouseClick(d->SSCommand1(0), Qt::LeftButton);
        supporto::Assestato();
        if (c.amb.testi() != QStringList{TestoMessaggio(13)})
            difetti << QStringLiteral("boxes after the whole path: ") + c.amb.testi().join(QStringLiteral(" | "));
        QTest::mouseClick(d->SSCommand1(1), Qt::LeftButton);
    });
    QVERIFY(visto);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QCOMPARE(ini::readProfileString(QStringLiteral("PERCORSI"), QStringLiteral("ImportaEsporta"), QString(), FileIni()),
             intero + QLatin1Char('/'));
    QCOMPARE(G().Impostazioni.ImportaEsporta, intero + QLatin1Char('/'));
    QCOMPARE(ini::readProfileString(QStringLiteral("UTENTE"), QStringLiteral("CognomeNome"), QString(), FileIni()),
             QStringLiteral("Bianchi Anna"));
    QCOMPARE(avvio.contenuto(), QStringList());
}

QTEST_MAIN(TestCartelleIntere)
#include "tst_cartelleintere.moc"
