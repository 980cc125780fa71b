// The working text the suppliers' and the lookup tables' windows put in the
// status line while they load: message entry 174 in the language in use
// (never the "Messaggio N" stand-in of an entry out of range), and after a
// switch of language the new language's text.

#include "AmbienteRiferimento.h"

#include "reference/Fornitori.h"
#include "reference/Tabelle.h"

#include "services/Lingua.h"

#include <QComboBox>
#include <QTest>

#include <memory>

namespace {

// Every text written to the status panels, in turn.
class StatoRegistrato : public InterfacciaStato {
public:
    StatoRegistrato() { G().PannelliStato = this; }
    ~StatoRegistrato() override { G().PannelliStato = nullptr; }
    void ImpostaMessaggi(const QString& testo) override { messaggi << testo.trimmed(); }
    void ImpostaStato(const QString&) override {}
    void AttivaTimerStato(bool) override {}
    void AttivaTimerOrologio(bool) override {}
    QStringList messaggi;
};

void Lingua(const QString& lingua)
{
    G().Impostazioni.Lingua = lingua;
    CaricaMessaggi();
    ImpostaLingua();
}

// Loads the window's rows as a user opening it does: the suppliers' window
// anew, the lookup table chosen again in the one open.
class Finestra {
public:
    explicit Finestra(const QString& nome)
        : m_nome(nome)
    {
    }
    void carica()
    {
        if (m_nome == QLatin1String("Fornitori")) {
            m_fornitori = std::make_unique<reference::Fornitori>();
            m_fornitori->show();
            return;
        }
        if (!m_tabelle) {
            m_tabelle = std::make_unique<reference::Tabelle>();
            m_tabelle->show();
        }
        QComboBox* c = m_tabelle->Combo1();
        QVERIFY(c->count() > 0);
        c->setCurrentIndex(0);
        m_tabelle->Combo1_Click();
    }

private:
    QString m_nome;
    std::unique_ptr<reference::Fornitori> m_fornitori;
    std::unique_ptr<reference::Tabelle> m_tabelle;
};

} // namespace

class TestStatoLavoro : public QObject {
    Q_OBJECT
private slots:
    void testoDiLavoro_data();
    void testoDiLavoro();
};

void TestStatoLavoro::testoDiLavoro_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::newRow("suppliers") << "Fornitori";
    QTest::newRow("lookup tables") << "Tabelle";
}

void TestStatoLavoro::testoDiLavoro()
{
    QFETCH(QString, finestra);
    AmbienteRiferimento a;
    Lingua(QStringLiteral("Italiano"));
    StatoRegistrato stato;
    Finestra f(finestra);

    const struct {
        const char* lingua;
        const char* testo;
    } casi[] = {
        {"Italiano", "Elaborazione in corso, attendere..."},
        {"English", "Working, please wait..."},
        {"Italiano", "Elaborazione in corso, attendere..."},
    };
    for (const auto& caso : casi) {
        Lingua(QString::fromLatin1(caso.lingua));
        stato.messaggi.clear();
        f.carica();
        const QString atteso = QString::fromUtf8(caso.testo);
        QVERIFY2(stato.messaggi.contains(atteso),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(caso.lingua), stato.messaggi.join(" | "))));
        for (const QString& t : std::as_const(stato.messaggi))
            QVERIFY2(!t.startsWith(QStringLiteral("Messaggio ")) && !t.startsWith(QStringLiteral("Message ")),
                     qPrintable(t));
        // Cleared once the rows are there.
        QCOMPARE(stato.messaggi.last(), QString());
    }
    Lingua(QStringLiteral("Italiano"));
}

QTEST_MAIN(TestStatoLavoro)
#include "tst_statolavoro.moc"
