// The start on an archive whose texts are far longer than any the program
// writes (a message of megabytes, every message and caption longer, a
// company name of a megabyte): each text is held to what shows it as it is
// read, so no window lays out more of it than it shows (the start's work
// stays that of a normal archive), the splash's status line shows the start
// of the text on its one line, and the texts of a normal archive are shown
// as they stand.

#include "Ambiente.h"

#include "platform/dao/dao.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "shell/Avvio.h"
#include "shell/Main.h"
#include "support/Archivi.h"
#include "support/AvvioProgramma.h"
#include "support/TestiMostrati.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// The texts the splash's status line showed while the start ran.
class LineeSplash : public QObject {
public:
    LineeSplash()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { leggi(); });
        m_timer.start();
    }
    struct Linea {
        QString testo;
        bool entro = true;   // drawn within the line's width
    };
    QList<Linea> linee;

private:
    void leggi()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("Avvio"))
                continue;
            const auto* l = w->findChild<QLabel*>(QStringLiteral("Label2"));
            if (!l || l->text().isEmpty() || (!linee.isEmpty() && linee.last().testo == l->text()))
                continue;
            linee.append({l->text(), l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width()});
        }
    }
    QTimer m_timer;
};

// The stored text of message `numero` in the archive, in Italian.
QString TestoArchiviato(const QString& archivio, int numero)
{
    dao::Workspace ws(QStringLiteral("Lettura"));
    dao::Database db = ws.OpenDatabase(archivio, PasswordArchivio());
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Italiano FROM Messaggi WHERE Numero = ?"),
                                         {numero}, dao::dbOpenSnapshot);
    const QString t = rs.Eof() ? QString() : rs.Fields(0).Value().toString();
    rs.Close();
    db.Close();
    ws.Close();
    return t;
}

// A statement run on the archive before the start, with the one text it binds.
struct Passo {
    QString sql;
    QString testo;
};

bool EseguiConTesto(const dao::Database& db, const Passo& p)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), p.sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    const QByteArray testo = p.testo.toUtf8();
    const bool fatto = sqlite3_bind_text(st, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT) == SQLITE_OK
                       && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return fatto;
}

} // namespace

Q_DECLARE_METATYPE(QList<Passo>)

class TestAvvioTestiLunghi : public QObject {
    Q_OBJECT
private slots:
    void testiEntroCioCheLiMostra_data();
    void testiEntroCioCheLiMostra();
};

void TestAvvioTestiLunghi::testiEntroCioCheLiMostra_data()
{
    // Statements run on the archive before the start, straight on its
    // engine, each with the text it binds. The long texts are built here, in
    // one pass: the engine's replace() grows its result one reallocation a
    // match, which under the sanitizers' allocator took the set-up alone past
    // twenty minutes.
    QTest::addColumn<QList<Passo>>("passi");
    QTest::addColumn<bool>("lunghi");
    const Passo splash{QStringLiteral("UPDATE Messaggi SET Italiano = 'Avvio in corso ' || ? WHERE Numero = 408"),
                       QString(12 * 1024 * 1024, QLatin1Char('x'))};
    const QString ancora = QStringLiteral(" ancora").repeated(1000);
    QTest::newRow("a normal archive") << QList<Passo>{} << false;
    QTest::newRow("the splash text of 12 MB") << QList<Passo>{splash} << true;
    QTest::newRow("every text read at the start far longer")
        << QList<Passo>{
               {QStringLiteral("UPDATE Messaggi SET Italiano = Italiano || ? WHERE Italiano IS NOT NULL"), ancora},
               splash,
               {QStringLiteral("UPDATE Lingue SET Italiano = Italiano || ? WHERE Italiano IS NOT NULL"), ancora},
               {QStringLiteral("UPDATE Utente SET CognomeNome = ?"), QStringLiteral("Gino ").repeated(1024 * 1024)}}
        << true;
}

void TestAvvioTestiLunghi::testiEntroCioCheLiMostra()
{
    QFETCH(QList<Passo>, passi);
    QFETCH(bool, lunghi);
    Ambiente amb;
    amb.scriviIni();
    const QString archivio = amb.archivio();
    {
        dao::Workspace ws(QStringLiteral("Preparazione"));
        dao::Database db = ws.OpenDatabase(archivio, PasswordArchivio());
        QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral("UPDATE Utente SET RagioneSociale = 'Osteria'")));
        for (const Passo& p : passi)
            QVERIFY2(EseguiConTesto(db, p), qPrintable(p.sql));
        db.Close();
        ws.Close();
    }
    const QString archiviato408 = TestoArchiviato(archivio, 408);
    const QString archiviato407 = TestoArchiviato(archivio, 407);
    QCOMPARE(archiviato408.size() > 12 * 1024 * 1024, lunghi);

    LineeSplash splash;
    std::unique_ptr<Main> m(supporto::AvviaProgramma());
    QVERIFY(m);
    QVERIFY(m->isEnabled());
    QCOMPARE(amb.boxes.size(), 0);
    // A text of megabytes laid out whole took the start nearly a minute: no
    // window of the program holds more characters than a few held texts
    // make together (a tip that joins several captions), and no line the
    // splash showed more than a message.
    QWidget* piuLungo = nullptr;
    const qsizetype caratteri = supporto::CaratteriMostrati(&piuLungo);
    QVERIFY2(caratteri <= 10 * kMassimoMessaggio,
             qPrintable(QStringLiteral("%1 characters in %2").arg(caratteri).arg(piuLungo ? piuLungo->objectName() : QString())));
    for (const LineeSplash::Linea& l : splash.linee)
        QVERIFY2(l.testo.size() <= kMassimoMessaggio, qPrintable(QString::number(l.testo.size())));

    // The texts in memory: each held to the message limit, its start kept.
    const QStringList& testi = G().TestiMessaggi;
    QVERIFY(testi.size() > 408);
    for (const QString& t : testi)
        QVERIFY(t.size() <= kMassimoMessaggio);
    QCOMPARE(testi[408], archiviato408.left(kMassimoMessaggio));
    QCOMPARE(testi[407], archiviato407.left(kMassimoMessaggio));

    // The splash's status line: the message as stored when it fits the
    // line, else its start on the one line, ended by an ellipsis.
    QVERIFY(!splash.linee.isEmpty());
    const auto linea408 = std::find_if(splash.linee.cbegin(), splash.linee.cend(), [&](const LineeSplash::Linea& l) {
        return l.testo == archiviato408 || (lunghi && l.testo.startsWith(QStringLiteral("Avvio in corso xxx")));
    });
    QVERIFY2(linea408 != splash.linee.cend(), qPrintable(splash.linee.first().testo.left(200)));
    QVERIFY(linea408->entro);
    if (lunghi) {
        QVERIFY(linea408->testo.endsWith(QChar(0x2026)));
        QVERIFY(!linea408->testo.contains(QLatin1Char('\n')));
    }
    for (const LineeSplash::Linea& l : splash.linee)
        QVERIFY2(l.entro, qPrintable(l.testo.left(200)));

    // The captions the frame was translated with, held to theirs.
    QVERIFY(m->windowTitle().size() <= kMassimoDidascalia);
    QVERIFY(!m->windowTitle().trimmed().isEmpty());
    m.reset();
    ChiudiArchivio();
}

QTEST_MAIN(TestAvvioTestiLunghi)
#include "tst_avviotestilunghi.moc"
