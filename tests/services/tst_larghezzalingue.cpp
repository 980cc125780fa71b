// Captions that take the same room in every language: a card's least width
// and its row of tabs measured the same whichever language the window shows,
// and never less than either language needs.
#include "support/Archivi.h"
#include "support/Lingue.h"
#include "services/Didascalia.h"
#include "services/Globali.h"
#include "services/LarghezzaLingue.h"
#include "services/Multilingua.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

namespace {

// Rows of Lingue: key, Italian, English. Some captions are longer in one
// language, some in the other.
const char* const kRighe[][3] = {
    {"Ricette.lblTitolo.C", "Titolo", "The title of the recipe as printed"},
    {"Ricette.cmdSalva.C", "Salva la ricetta e chiudi la scheda", "&Save"},
    {"Ricette.opt1.C", "Grammi", "Grams per portion of the banquet"},
    {"Ricette.lblNota.C", "Precisazioni sull'approvvigionamento", "Notes"},
    {"Ricette.SSTab1.0.C", " Caratteristiche generali ", " Details "},
    {"Ricette.SSTab1.1.C", " Costo ", " Cost of the recipe per portion "},
};

struct Finestra {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    QWidget* scheda = nullptr;
    QTabWidget* schede = nullptr;
    QPushButton* salva = nullptr;
    QLabel* senzaRiga = nullptr;
    DidascaliaACapo* nota = nullptr;
};

// A card of one row of captions above a row of tabs.
Finestra Crea(int minimoSalva)
{
    Finestra f;
    f.w->setObjectName(QStringLiteral("Ricette"));
    auto* l = new QVBoxLayout(f.w.get());
    f.scheda = new QWidget;
    f.scheda->setObjectName(QStringLiteral("scheda"));
    auto* riga = new QHBoxLayout(f.scheda);
    auto aggiungi = [&](QWidget* c, const char* nome) {
        c->setObjectName(QLatin1String(nome));
        riga->addWidget(c);
        return c;
    };
    aggiungi(new QLabel(QStringLiteral("Titolo")), "lblTitolo");
    f.salva = static_cast<QPushButton*>(aggiungi(new QPushButton(QStringLiteral("Salva")), "cmdSalva"));
    f.salva->setMinimumWidth(minimoSalva);
    aggiungi(new QRadioButton(QStringLiteral("Grammi")), "opt1");
    // (a caption that breaks onto lines keeps its own measures: apart)
    f.nota = new DidascaliaACapo;
    f.nota->setText(QStringLiteral("Nota"));
    f.nota->setObjectName(QStringLiteral("lblNota"));
    f.nota->setParent(f.scheda);
    f.senzaRiga = static_cast<QLabel*>(aggiungi(new QLabel(QStringLiteral("0,00")), "lblImporto"));
    l->addWidget(f.scheda);
    f.schede = new QTabWidget;
    f.schede->setObjectName(QStringLiteral("SSTab1"));
    f.schede->addTab(new QWidget, QStringLiteral("a"));
    f.schede->addTab(new QWidget, QStringLiteral("b"));
    l->addWidget(f.schede);
    return f;
}

} // namespace

class TestLarghezzaLingue : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    dao::Workspace m_ws{QStringLiteral("WSLarghezze")};
    dao::Database m_db;

    // The card's least width and the row of tabs in `lingua`: as the
    // captions alone ask (`uguali` false) or kept for every language.
    QPair<int, int> Misure(const QString& lingua, bool uguali, int minimoSalva = 0)
    {
        Finestra f = Crea(minimoSalva);
        G().Impostazioni.Lingua = lingua;
        ClsMultilingua().CambiaLingua(f.w.get(), m_db);
        if (!uguali)
            return {f.scheda->minimumSizeHint().width(), f.schede->tabBar()->sizeHint().width()};
        LarghezzaLingue l(f.w.get(), f.scheda, f.schede, m_db);
        l.Applica();
        return {f.scheda->minimumSizeHint().width(), l.LarghezzaSchede()};
    }

private slots:
    void initTestCase()
    {
        QString ddl = QStringLiteral(
            "CREATE TABLE \"Lingue\" (\"Chiave\" TEXT(255) COLLATE JETTEXT NOT NULL, \"Finestra\" TEXT(60),"
            " \"Italiano\" TEXT(255) COLLATE JETTEXT, \"English\" TEXT(255) COLLATE JETTEXT);"
            "CREATE UNIQUE INDEX \"Lingue.Chiave\" ON \"Lingue\"(\"Chiave\");");
        auto q = [](const char* s) { return QLatin1Char('\'') + QString::fromUtf8(s).replace("'", "''") + QLatin1Char('\''); };
        for (const auto& r : kRighe)
            ddl += QStringLiteral("INSERT INTO \"Lingue\" VALUES (%1, 'Ricette', %2, %3);").arg(q(r[0]), q(r[1]), q(r[2]));
        m_db = supporto::CreaArchivio(m_ws, m_dir.filePath(QStringLiteral("lingue.mdb")), ddl);
    }
    void cleanupTestCase() { m_db.Close(); }

    // One width in both languages, and it fits what each language asks.
    void unaLarghezza()
    {
        const QPair<int, int> italiano = Misure(QStringLiteral("Italiano"), true);
        const QPair<int, int> inglese = Misure(QStringLiteral("English"), true);
        QCOMPARE(italiano, inglese);
        for (const char* lingua : supporto::kLingue) {
            const QPair<int, int> propria = Misure(QLatin1String(lingua), false);
            QVERIFY2(italiano.first >= propria.first, lingua);
            QVERIFY2(italiano.second >= propria.second, lingua);
        }
        // the captions of this card do not all grow the same way: both
        // languages ask less alone than the width kept for them
        QVERIFY(italiano.first > Misure(QStringLiteral("Italiano"), false).first);
        QVERIFY(italiano.first > Misure(QStringLiteral("English"), false).first);
    }

    // A least width set at design stays when it is more; a caption without
    // a row, and one that breaks onto lines, keep the least width they had.
    void minimiPropri()
    {
        Finestra f = Crea(600);
        G().Impostazioni.Lingua = QStringLiteral("English");
        ClsMultilingua().CambiaLingua(f.w.get(), m_db);
        LarghezzaLingue l(f.w.get(), f.scheda, f.schede, m_db);
        l.Applica();
        QCOMPARE(f.salva->minimumWidth(), 600);
        QCOMPARE(f.senzaRiga->minimumWidth(), 0);
        QCOMPARE(f.nota->minimumWidth(), 0);   // it breaks onto lines at any width
        QCOMPARE(f.salva->text(), QStringLiteral("&Save"));   // the control on screen keeps its text
    }
};

QTEST_MAIN(TestLarghezzaLingue)
#include "tst_larghezzalingue.moc"
