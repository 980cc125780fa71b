// Every unit of measure the program comes with, as a cook meets it after the
// program's own start at a 1024 x 720 frame, in either language: a recipe
// using one product of each unit, opened in the recipe window from its
// menu entry, and a banquet serving that recipe in the shopping list
// (Operazioni > Spesa Menu). Each row's unit symbol («Conf», «Cas», «Lat»
// ...) is drawn whole in its column, never cut to «…».

#include "platform/widgets/KeyedList.h"
#include "services/Globali.h"
#include "support/Attese.h"
#include "support/Cornice.h"
#include "support/CucinaEsempio.h"
#include "support/Digitare.h"
#include "support/Interrogazioni.h"
#include "support/Lingue.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTest>

namespace {

using supporto::Cornice;
using supporto::Inserisci;

const QString kRicetta = QStringLiteral("Prova di ogni unità");
const QString kMenu = QStringLiteral("Banchetto di prova");

// One product a unit of the supplied table, counted or weighed in it and
// bought in it, in one recipe served by a banquet of 10 covers; the
// symbols the table holds.
QStringList Cucina()
{
    const QStringList unita = supporto::RigheQuery(G().DB, QStringLiteral("SELECT Id_UnitaMisura FROM T_UnitaMisura"));
    QStringList sigle;
    QList<QPair<qint64, double>> righe;
    for (const QString& u : unita) {
        const QString codice = u.section(QLatin1Char('|'), 0, 0).trimmed();
        const qint64 p = Inserisci(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                                  "Id_UnitaMisuraAcq, Prezzo, CostoLordo, PesoRiferimento) "
                                                  "VALUES (?, '010', '010', ?, ?, 2, 2, 0.1)"),
                                   {QStringLiteral("Prodotto in ") + codice, codice, codice});
        Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {p});
        righe << qMakePair(p, 2.0);
    }
    for (const char* colonna : {"Sigla1", "Sigla2"})
        for (const QString& s : supporto::RigheQuery(
                 G().DB, QStringLiteral("SELECT %1 FROM T_UnitaMisura").arg(QLatin1String(colonna))))
            if (!s.trimmed().isEmpty() && !sigle.contains(s.trimmed()))
                sigle << s.trimmed();
    const qint64 r = Inserisci(QStringLiteral("INSERT INTO Ricette (Descrizione, Porzioni) VALUES (?, 10)"), {kRicetta});
    Inserisci(QStringLiteral("INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
                             "VALUES (?, '020', '010', '010')"),
              {r});
    supporto::InserisciIngredienti(r, righe);
    const qint64 m = Inserisci(QStringLiteral("INSERT INTO Menu (Descrizione, Id_TipoMenu, Coperti, GrammaturaUsata) "
                                              "VALUES (?, '020', 10, '2')"),
                               {kMenu});
    Inserisci(QStringLiteral("INSERT INTO Menu_Ricette (Id_Menu, Id_Gruppo, Id_Ricetta, Descrizione, Tipo, "
                             "Porzioni_Coperti, GrammaturaUsata, Posizione) VALUES (?, 'G010', ?, ?, 'R', 10, '2', 1)"),
              {m, r, kRicetta});
    return sigle;
}

// The texts of column `colonna` of the list that a cell cuts: drawn in the
// room the cell leaves its text (the style's margin on either side), a
// text wider than that room is elided.
QStringList Tagliati(const QTreeView* l, int colonna, QStringList* mostrati)
{
    QStringList tagliati;
    const QAbstractItemModel* m = l->model();
    const int margine = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
    const int spazio = l->columnWidth(colonna) - 2 * margine;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString testo = m->index(r, colonna).data().toString();
        if (testo.trimmed().isEmpty())
            continue;
        *mostrati << testo.trimmed();
        if (l->fontMetrics().elidedText(testo, Qt::ElideRight, spazio) != testo)
            tagliati << testo;
    }
    return tagliati;
}

} // namespace

class TestSigleIntere : public QObject {
    Q_OBJECT
private slots:
    void sigle_data();
    void sigle();
};

void TestSigleIntere::sigle_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("colonna");
    for (const char* lingua : supporto::kLingue) {
        QTest::newRow(qPrintable(QStringLiteral("recipe window, %1").arg(QLatin1String(lingua))))
            << QString::fromLatin1(lingua) << "Menu_06_02" << kRicetta << 2;
        QTest::newRow(qPrintable(QStringLiteral("shopping list, %1").arg(QLatin1String(lingua))))
            << QString::fromLatin1(lingua) << "Menu_02_02" << kMenu << 3;
    }
}

void TestSigleIntere::sigle()
{
    QFETCH(QString, lingua);
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(int, colonna);
    Cornice c(supporto::PreferenzeInLingua(lingua, {QStringLiteral("Wizard=0")}), supporto::Partenza::Programma);
    QVERIFY(c.m && c.m->isEnabled());
    const QStringList sigle = Cucina();
    QVERIFY(sigle.contains(QStringLiteral("Conf")));

    QWidget* w = supporto::ApriDaVoce(c, voce, record);
    QVERIFY(w);
    auto* l = w->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
    QVERIFY(l);
    QVERIFY(supporto::Quando([&] { return l->model()->rowCount() >= sigle.size() / 2; }));
    QVERIFY(supporto::Assestato());
    QStringList mostrati;
    const QStringList tagliati = Tagliati(l, colonna, &mostrati);
    // every unit has its row, its symbol shown
    QVERIFY2(mostrati.contains(QStringLiteral("Conf")), qPrintable(mostrati.join(u' ')));
    QVERIFY2(tagliati.isEmpty(), qPrintable(QStringLiteral("%1 px: %2").arg(l->columnWidth(colonna)).arg(tagliati.join(u' '))));
}

QTEST_MAIN(TestSigleIntere)
#include "tst_sigleintere.moc"
