// A record a cook only visits stays as it was stored. From the program's
// own start, every working window its menus show (found in the menu bar as
// the program runs), every record of each tree opened as a cook opens it:
// Tab through every control of every page typing nothing, then each box's
// text selected with Ctrl+A and typed again as it stands, then every
// Applica the window offers pressed. Every row of every table, byte for
// byte, is as it was. The kitchen holds what older tools leave in an
// archive: text in the Western code page, figures with more decimals than
// their boxes show.

#include "platform/widgets/KeyedTree.h"
#include "services/CasellaNumero.h"
#include "services/Globali.h"
#include "shell/VociFinestre.h"
#include "support/Attese.h"
#include "support/Archivi.h"
#include "support/Interrogazioni.h"
#include "support/ApriDocumento.h"
#include "support/Cornice.h"
#include "support/FotoArchivio.h"
#include "support/PulsantiFinestra.h"
#include "support/Schede.h"
#include "warehouse/Carico.h"

#include <sqlcipher/sqlite3.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

#include <map>

namespace {

using supporto::Cornice;

using Fotografia = supporto::ArchivioIntero;

Fotografia Archivio() { return supporto::FotoArchivio(); }

QStringList Differenze(const Fotografia& prima, const Fotografia& dopo)
{
    return supporto::DifferenzeArchivio(prima, dopo);
}

// A key as a keyboard gives it: pressed where the focus is, released where
// the key has moved the focus to.
void Tasto(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QWidget* da = QApplication::focusWidget();
    if (!da)
        return;
    QTest::keyPress(da, Qt::Key(tasto), modificatori);
    QWidget* a = QApplication::focusWidget();
    QTest::keyRelease(a ? a : da, Qt::Key(tasto), modificatori);
}

// Tab from the control with the focus until the focus comes back to it (or
// two hundred keys).
void Cammina(QWidget* finestra)
{
    QWidget* primo = QApplication::focusWidget();
    if (!primo || !finestra->isAncestorOf(primo))
        return;
    int passi = 0;
    do {
        Tasto(Qt::Key_Tab);
        ++passi;
    } while (QApplication::focusWidget() != primo && passi < 200);
}

// The text a box holds as a cook reads it.
QString TestoDi(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    return QString();
}

// Every box of the page shown a cook can type into: a one-line box, or a
// text (a combo's own line and a list's cell editor are their controls').
QList<QWidget*> Caselle(QWidget* finestra)
{
    QList<QWidget*> r;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        const auto* e = qobject_cast<QLineEdit*>(w);
        const auto* p = qobject_cast<QPlainTextEdit*>(w);
        const auto* t = qobject_cast<QTextEdit*>(w);
        if (!(e && !e->isReadOnly()) && !(p && !p->isReadOnly()) && !(t && !t->isReadOnly()))
            continue;
        bool interno = qobject_cast<QComboBox*>(w->parentWidget()) != nullptr;
        for (QWidget* q = w->parentWidget(); q && q != finestra; q = q->parentWidget())
            interno = interno || qobject_cast<QAbstractItemView*>(q);
        if (!interno)
            r << w;
    }
    return r;
}

// Each box's text selected with Ctrl+A and typed again as it stands, the
// box then left by Tab; the boxes whose text came out otherwise.
QStringList Riscrivi(QWidget* finestra)
{
    QStringList diversi;
    for (QWidget* box : Caselle(finestra)) {
        if (!box->isVisible() || !box->isEnabled())
            continue;
        const QString testo = TestoDi(box);
        box->setFocus(Qt::TabFocusReason);
        if (!box->hasFocus())
            continue;
        // Ctrl+A as a keyboard hands it over: the chord with its control
        // character
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        if (testo.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar c : testo) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(box, Qt::Key_Return);
            else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
                QTest::keyClick(box, c.toLatin1());
            else if (c == QLatin1Char(' '))
                QTest::keyClick(box, Qt::Key_Space, Qt::NoModifier);
            else   // a letter no key of the test's keyboard carries, as a layout types it
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        if (TestoDi(box) != testo)
            diversi << QStringLiteral("%1: \"%2\" typed again reads \"%3\"").arg(box->objectName(), testo, TestoDi(box));
        if (box->hasFocus())
            Tasto(Qt::Key_Tab);
        supporto::Assestato(finestra->window());
    }
    return diversi;
}

// The leaves of the window's record trees, by tree and key: the records a
// cook opens from it.
QList<QPair<widgets::KeyedTree*, QString>> Record(QWidget* finestra)
{
    QList<QPair<widgets::KeyedTree*, QString>> r;
    for (widgets::KeyedTree* t : finestra->findChildren<widgets::KeyedTree*>(QStringLiteral("TreeView1"))) {
        if (!t->isVisibleTo(finestra))
            continue;
        for (const widgets::TreeNode& n : t->Nodes())
            if (n.Children() == 0 && n.Parent())
                r << qMakePair(t, n.Key());
    }
    return r;
}

// The working windows the menu bar's items show, each once: its item and
// window name, as the frame's own table of such items tells them.
QList<QPair<QString, QString>> FinestreDaiMenu(Main* m)
{
    QHash<QString, QString> finestraDi;
    for (const auto& [voce, finestra] : shell::VociFinestre())
        finestraDi.insert(QLatin1String(voce), QLatin1String(finestra));
    QList<QPair<QString, QString>> r;
    QStringList viste;
    std::function<void(const QList<QAction*>&)> scorri = [&](const QList<QAction*>& azioni) {
        for (QAction* a : azioni) {
            if (a->menu()) {
                scorri(a->menu()->actions());
                continue;
            }
            const QString finestra = finestraDi.value(a->objectName());
            if (finestra.isEmpty() || viste.contains(finestra) || !a->isVisible())
                continue;
            viste << finestra;
            r << qMakePair(a->objectName(), finestra);
        }
    };
    scorri(m->menuBar()->actions());
    return r;
}

// What an older tool leaves in the archive on top of the manual's kitchen:
// names, notes and a method in the Western code page, a price and
// quantities with more decimals than any box shows.
void CucinaVecchia()
{
    sqlite3* db = G().DB.handle();
    const char* sql =
        "INSERT INTO Prodotti (Descrizione, Note, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Id_UnitaMisuraAcq, Prezzo, "
        "  CostoLordo, QtaContenuta, Iva, Data) "
        "VALUES (CAST(X'466172696E6120646920677261646F20F92074656E65726F' AS TEXT), "
        "        CAST(X'4D6163696E61746120612070696574726120E8206669756D65' AS TEXT), "
        "        '020', '010', '010', '130', 1.23456789, 1.23456789, 1, 4, '2026-03-02');"
        "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_QuantitaScM) "
        "  VALUES (last_insert_rowid(), 7.123456, 2.5);"
        "INSERT INTO Ricette (Descrizione, Chef, Porzioni, PesoBanchetto, Ricarico, DoruVaze, Data) "
        "  VALUES (CAST(X'42696775E8206469207361726163656E6F' AS TEXT), 'Mario Bianchi', 8, 120, 150.123456, 30, "
        "          '2026-03-02');"
        "INSERT INTO Classificazioni (Id_Ricetta, Id_Portata, Id_Categoria, Id_Stagione) "
        "  VALUES (last_insert_rowid(), '160', '010', '070');"
        "INSERT INTO Esecuzioni (Id_Ricetta, Testo, NoteM) "
        "  SELECT Id_Ricetta, CAST(X'496D706173746172652061206D616E6F2C20706F69207069F920746172646920E0206C61207061737461' AS TEXT), "
        "         CAST(X'53656E7A6120756F7661206EE9206C61747465' AS TEXT) "
        "  FROM Ricette WHERE substr(Descrizione, 1, 4) = 'Bigu';"
        "INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) "
        "  SELECT r.Id_Ricetta, p.Id_Prodotto, 0.123456789, 1 FROM Ricette r, Prodotti p "
        "  WHERE substr(r.Descrizione, 1, 4) = 'Bigu' AND substr(p.Descrizione, 1, 15) = 'Farina di grado';"
        "UPDATE Fornitori SET Indirizzo = CAST(X'5669612064656C6C6120436869657361204E2E20C0' AS TEXT), "
        "  Note = CAST(X'436F6E7365676E61206C756E6564EC' AS TEXT) WHERE Codice = 20;"
        "UPDATE Menu SET Note = CAST(X'5072696D6F2070696174746F2064692070657363E8' AS TEXT) "
        "  WHERE Descrizione = 'Pranzo di nozze Bianchi';"
        "UPDATE Preventivi SET Intestazione = CAST(X'47656E74696C69207370E97369204269616E636869' AS TEXT);";
    char* errore = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &errore) != SQLITE_OK) {
        QTest::qFail(errore ? errore : "the old kitchen was not written", __FILE__, __LINE__);
        sqlite3_free(errore);
    }
}

} // namespace

class TestVisitaSenzaTraccia : public QObject {
    Q_OBJECT
private slots:
    void pannelloSenzaRiga();
    void menuAltroStrumento_data();
    void menuAltroStrumento();
    void selezionaTuttoNeiNumeriInteri_data();
    void selezionaTuttoNeiNumeriInteri();
    void unaCasellaCambiata_data();
    void unaCasellaCambiata();
    void nullDiUnAltroStrumento_data();
    void nullDiUnAltroStrumento();
    void ogniFinestraOgniRecord();
};

// One box changed and saved: what the other boxes show of the record stays
// as it was stored, its letters in the older code page and the decimals no
// box shows.
void TestVisitaSenzaTraccia::unaCasellaCambiata_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("atteso");
    const QString prodotto = QStringLiteral(
        "SELECT hex(Descrizione) || ' ' || hex(Note) || ' ' || CostoLordo FROM Prodotti WHERE Id_Prodotto = "
        "(SELECT max(Id_Prodotto) FROM Prodotti)");
    // (a net price the stored gross cost still makes a discount of: one
    // more than twice it is refused as a gross cost mistyped)
    QTest::newRow("product: the price changed")
        << "Menu_06_01" << "Farina di grado" << "txt1_1" << "1,1" << prodotto
        << "466172696E6120646920677261646F20F92074656E65726F "
           "4D6163696E61746120612070696574726120E8206669756D65 1.23456789";
    QTest::newRow("product: a letter added to the name")
        << "Menu_06_01" << "Farina di grado" << "txt1_0" << "+x"
        << "SELECT Prezzo || ' ' || CostoLordo FROM Prodotti WHERE Id_Prodotto = (SELECT max(Id_Prodotto) FROM Prodotti)"
        << "1.23456789 1.23456789";
    QTest::newRow("recipe: the portions changed")
        << "Menu_06_02" << "Bigu" << "txt1_4" << "9"
        << "SELECT hex(r.Descrizione) || ' ' || hex(e.Testo) || ' ' || hex(e.NoteM) || ' ' || CAST(r.Porzioni AS INTEGER) "
           "FROM Ricette r JOIN Esecuzioni e ON e.Id_Ricetta = r.Id_Ricetta WHERE substr(r.Descrizione, 1, 4) = 'Bigu'"
        << "42696775E8206469207361726163656E6F "
           "496D706173746172652061206D616E6F2C20706F69207069F920746172646920E0206C61207061737461 "
           "53656E7A6120756F7661206EE9206C61747465 9";
}

void TestVisitaSenzaTraccia::unaCasellaCambiata()
{
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, casella);
    QFETCH(QString, tasti);
    QFETCH(QString, sql);
    QFETCH(QString, atteso);
    Cornice c;
    supporto::CucinaManuale();
    CucinaVecchia();
    if (QTest::currentTestFailed())
        return;
    QWidget* w = supporto::ApriDaVoce(c, voce, record);
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>(casella);
    QVERIFY(box);
    MostraControllo(box);
    QVERIFY(box->hasFocus());
    // "+..." adds to the end of the text; otherwise the text is typed over
    if (tasti.startsWith(QLatin1Char('+'))) {
        box->end(false);
        QTest::keyClicks(box, tasti.mid(1));
    } else {
        box->selectAll();
        QTest::keyClicks(box, tasti);
    }
    Tasto(Qt::Key_Tab);
    QVERIFY(supporto::Assestato(w));
    auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
    QVERIFY(applica && applica->isEnabled());
    supporto::Premi(c.amb, w, applica);
    QVERIFY2(!applica->isEnabled(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(G().DB.handle(), sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    const QString letto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    QCOMPARE(letto, atteso);
}

// A record another tool stored with Nulls (ticks and options never set, no
// photo or method row, no payment, no acceptance, state 0 and a region whose
// row is gone), opened from its menu entry, walked by Tab, one box changed
// and saved: of the rows watched only that box's column (and the date of
// the change) moves, a Null no 0 or '', and no other table changes but those
// the change reaches. A first save before the other tool's Nulls stores what
// the window works out of the record, so that the second shows the save
// alone.
void TestVisitaSenzaTraccia::nullDiUnAltroStrumento_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("record");       // the tree's entry; for a stock document the query of its id
    QTest::addColumn<QString>("altroStrumento");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QStringList>("testi");    // the first save's, the one compared
    QTest::addColumn<QStringList>("righe");    // "table|condition|changed columns"
    QTest::addColumn<QStringList>("raggiunte"); // tables the change reaches
    QTest::addColumn<QList<int>>("risposte");   // to the save's questions, in turn
    const char* frolla = "Id_Ricetta = (SELECT Id_Ricetta FROM Ricette WHERE Descrizione = 'Pasta frolla')";
    QTest::newRow("recipe: the chef")
        << "Menu_06_02" << "Pasta frolla"
        << QStringLiteral("UPDATE Classificazioni SET Vegetariano = NULL, Territoriale = NULL, Base = NULL, "
                          "Id_Difficolta = NULL, Localita = NULL, Gennaio = NULL, Agosto = NULL WHERE %1;"
                          "UPDATE Ricette SET X100Flag = NULL, Data = '2026-03-01' WHERE %1;"
                          "DELETE FROM Fotografie WHERE %1; DELETE FROM Esecuzioni WHERE %1;").arg(QLatin1String(frolla))
        << "txt1_1" << QStringList{"Anna Rossi", "Luca Verdi"}
        << QStringList{QStringLiteral("Ricette|%1|Chef,Data").arg(QLatin1String(frolla)),
                       QStringLiteral("Classificazioni|%1|").arg(QLatin1String(frolla))}
        << QStringList{} << QList<int>{};
    const char* farina = "(SELECT Id_Prodotto FROM Prodotti WHERE substr(Descrizione, 1, 9) = 'Farina 00')";
    QTest::newRow("product: the name")
        << "Menu_06_01" << "Farina 00"
        << QStringLiteral("UPDATE Prodotti SET Congelato = NULL, Note = NULL, PercScarto = NULL, Data = '2026-03-01' "
                          "WHERE Id_Prodotto = %1;"
                          "UPDATE Prodotti_Ext SET ext_Deperibile = NULL, ext_CodiceBarre = NULL, ext_CodFornitore = NULL "
                          "WHERE ext_Id_Prodotto = %1;").arg(QLatin1String(farina))
        << "txt1_0" << QStringList{"Farina 00 del mulino", "Farina 00 debole"}
        << QStringList{QStringLiteral("Prodotti|Id_Prodotto = %1|Data,Descrizione").arg(QLatin1String(farina)),
                       QStringLiteral("Prodotti_Ext|ext_Id_Prodotto = %1|").arg(QLatin1String(farina))}
        << QStringList{} << QList<int>{};
    QTest::newRow("quote: the heading")
        << "Menu_02_01" << "Matrimonio Bianchi"
        << QStringLiteral("UPDATE Preventivi SET Accettazione = NULL, Data = '2026-03-01' "
                          "WHERE Descrizione = 'Matrimonio Bianchi';")
        << "txt1_1" << QStringList{"Gentili sposi", "Gentili sposi Bianchi, Bergamo"}
        << QStringList{"Preventivi|Descrizione = 'Matrimonio Bianchi'|Data,Intestazione"}
        << QStringList{} << QList<int>{6};   // saved below the price worked out: yes
    QTest::newRow("supplier: the phone")
        << "Menu_09_01" << "20"
        << QStringLiteral("UPDATE Fornitori SET CodStato = 0, CodRegione = 'ZZZ', Fax = '', Cap = NULL, "
                          "Indirizzo = ' Via dei Prati 14 ', DataAgg = '2026-03-01' WHERE Codice = 20;")
        << "txt1_8" << QStringList{"035 707113", "035 707114"}
        << QStringList{"Fornitori|Codice = 20|DataAgg,Telefono"}
        << QStringList{} << QList<int>{};
    QTest::newRow("stock document: the date")
        << "Menu_09_02" << "SELECT Id_Carico FROM Carico WHERE NrDocumento = '457'"
        << QStringLiteral("UPDATE Carico SET CodPagamento = NULL, Importo = 60.004 WHERE NrDocumento = '457';")
        << "txt1_1" << QStringList{"10/03/2026", "11/03/2025"}
        << QStringList{"Carico|NrDocumento = '457'|Anno,DataCarico"}
        << QStringList{"Movimenti"} << QList<int>{};
}

void TestVisitaSenzaTraccia::nullDiUnAltroStrumento()
{
    QFETCH(QString, voce);
    QFETCH(QString, record);
    QFETCH(QString, altroStrumento);
    QFETCH(QString, casella);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, righe);
    QFETCH(QStringList, raggiunte);
    QFETCH(QList<int>, risposte);
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    supporto::CucinaManuale();
    // the stock document the window needs: a type and the payment the
    // first save chooses nothing for
    G().DB.Execute(QStringLiteral("UPDATE Carico SET CodDocumento = 1 WHERE NrDocumento = '457'"), dao::dbFailOnError);
    const auto apri = [&] { return supporto::ApriDaVoceODocumento(c, voce, record); };
    const auto salva = [&](QWidget* w, const QString& testo) {
        if (!w->isAncestorOf(QApplication::focusWidget()))
            w->setFocus(Qt::TabFocusReason);
        Cammina(w);
        auto* box = w->findChild<QWidget*>(casella);
        QVERIFY(box);
        MostraControllo(box);
        QVERIFY(box->hasFocus());
        if (auto* e = qobject_cast<QLineEdit*>(box)) {
            e->selectAll();
        } else {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        }
        QTest::keyClicks(box, testo);
        Tasto(Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
        auto* applica = w->findChild<QPushButton*>(QStringLiteral("cmdApplica"));
        QVERIFY(applica && applica->isEnabled());
        if (risposte.isEmpty()) {
            supporto::Premi(c.amb, w, applica);
        } else {
            c.amb.risposte = risposte;
            QTest::mouseClick(applica, Qt::LeftButton);
            QVERIFY(supporto::Assestato(w));
        }
        QVERIFY2(!applica->isEnabled(), qPrintable(c.amb.testi().join(QLatin1Char('\n'))));
        const QPointer<QWidget> sw = w->parentWidget();
        QVERIFY(sw);
        sw->close();
        QVERIFY(supporto::Quando([&sw] { return !sw; }));
    };
    salva(apri(), testi.value(0));
    if (QTest::currentTestFailed())
        return;
    char* errore = nullptr;
    if (sqlite3_exec(G().DB.handle(), altroStrumento.toUtf8().constData(), nullptr, nullptr, &errore) != SQLITE_OK) {
        QTest::qFail(errore ? errore : "the other tool's Nulls were not written", __FILE__, __LINE__);
        sqlite3_free(errore);
        return;
    }
    const Fotografia prima = Archivio();
    std::vector<supporto::RigaEsatta> righePrima;
    for (const QString& r : righe)
        righePrima.push_back(supporto::LeggiRigaEsatta(r.section(u'|', 0, 0), r.section(u'|', 1, 1)));
    QWidget* w = apri();
    QVERIFY(w);
    salva(w, testi.value(1));
    if (QTest::currentTestFailed())
        return;
    QStringList guasti;
    QStringList guardate = raggiunte;
    for (size_t i = 0; i < righePrima.size(); ++i) {
        const QString& r = righe[int(i)];
        guardate << r.section(u'|', 0, 0);
        const supporto::RigaEsatta dopo = supporto::LeggiRigaEsatta(r.section(u'|', 0, 0), r.section(u'|', 1, 1));
        const QStringList attese = r.section(u'|', 2, 2).split(u',', Qt::SkipEmptyParts);
        if (righePrima[i].empty() || supporto::NomiCambiati(righePrima[i], dopo) != attese)
            guasti << QStringLiteral("%1, not only %2:\n%3")
                          .arg(r.section(u'|', 0, 0), attese.join(u','),
                               supporto::ColonneCambiate(righePrima[i], dopo).join(QLatin1Char('\n')));
    }
    const Fotografia dopo = Archivio();
    Fotografia primaAltrove = prima, dopoAltrove = dopo;
    for (const QString& t : guardate) {
        primaAltrove.erase(t);
        dopoAltrove.erase(t);
    }
    const QStringList altrove = Differenze(primaAltrove, dopoAltrove);
    if (!altrove.isEmpty())
        guasti << QStringLiteral("other tables changed:\n") + altrove.join(QLatin1Char('\n'));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
}

// The menu's line panel shows no line until one is chosen, while the
// composition tree has a line selected: a click into its portions and out
// again, then Applica, store the line's portions as they were.
void TestVisitaSenzaTraccia::pannelloSenzaRiga()
{
    Cornice c;
    const supporto::EsempioManuale e = supporto::CucinaManuale();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), QStringLiteral("Pranzo di nozze Bianchi"));
    QVERIFY(w);
    auto* porzioni = w->findChild<QLineEdit*>(QStringLiteral("txtP"));
    QVERIFY(porzioni);
    QVERIFY(porzioni->text().isEmpty());
    const Fotografia prima = Archivio();
    for (int volta = 0; volta < 2; ++volta) {
        // a click, then Tab away; then the same entered by Tab
        if (volta == 0)
            QTest::mouseClick(porzioni, Qt::LeftButton);
        else
            porzioni->setFocus(Qt::TabFocusReason);
        QVERIFY(porzioni->hasFocus());
        Tasto(Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
        QCOMPARE(porzioni->text(), QString());
    }
    for (QPushButton* b : w->findChildren<QPushButton*>(QStringLiteral("cmdApplica")))
        if (b->isVisible() && b->isEnabled())
            supporto::Premi(c.amb, w, b);
    QCOMPARE(supporto::ValoreQuery(G().DB, QStringLiteral("SELECT Porzioni_Coperti FROM Menu_Ricette WHERE Id_Menu = ?"),
                                   {e.menu})
                 .toInt(),
             40);
    const QStringList d = Differenze(prima, Archivio());
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    // The line chosen in the tree is the one the panel shows and stores.
    auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
    QVERIFY(albero);
    QString riga;
    for (const widgets::TreeNode& n : albero->Nodes())
        if (n.Tag() == QLatin1String("R"))
            riga = n.Key();
    QVERIFY(!riga.isEmpty());
    supporto::CliccaNodo(albero, riga);
    QCOMPARE(porzioni->text(), QStringLiteral("40"));
}

// Menus another tool wrote: a box of each clicked into and left by Tab,
// typing nothing (the à la carte panel while it shows no line, then with a
// line shown; the 0 covers), then whatever Applica offers: no row of any
// table changes.
void TestVisitaSenzaTraccia::menuAltroStrumento_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("riga");      // the line shown first, none when empty
    QTest::addColumn<QStringList>("caselle");
    QTest::newRow("à la carte, the panel blank") << "Carta d'autunno" << ""
                                                 << QStringList{"txtPerc", "txtFinale", "txtIva"};
    QTest::newRow("à la carte, a line shown") << "Carta d'autunno" << "Pasta frolla"
                                              << QStringList{"txtPerc", "txtFinale", "txtCp", "txtIva"};
    QTest::newRow("0 covers") << "Buffet della Pro Loco" << "Pasta frolla" << QStringList{"txt1_1", "txtP"};
}

void TestVisitaSenzaTraccia::menuAltroStrumento()
{
    QFETCH(QString, menu);
    QFETCH(QString, riga);
    QFETCH(QStringList, caselle);
    Cornice c;
    supporto::MenuAltroStrumento(supporto::CucinaManuale());
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_03"), menu);
    QVERIFY(w);
    const Fotografia prima = Archivio();
    if (!riga.isEmpty()) {
        auto* albero = w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView2"));
        QVERIFY(albero);
        for (const widgets::TreeNode& n : albero->Nodes())
            if (n.Text() == riga)
                supporto::CliccaNodo(albero, n.Key());
    }
    for (const QString& nome : caselle) {
        auto* box = w->findChild<QLineEdit*>(nome);
        QVERIFY(box);
        MostraControllo(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        Tasto(Qt::Key_Tab);
        QVERIFY(supporto::Assestato(w));
    }
    for (QPushButton* b : w->findChildren<QPushButton*>(QStringLiteral("cmdApplica")))
        if (b->isVisible() && b->isEnabled())
            supporto::Premi(c.amb, w, b);
    const QStringList d = Differenze(prima, Archivio());
    QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
}

// Ctrl+A selects the whole text of the recipe's whole-number boxes, as of
// every box: what is typed next replaces it, Backspace empties it.
void TestVisitaSenzaTraccia::selezionaTuttoNeiNumeriInteri_data()
{
    QTest::addColumn<QString>("primo");
    QTest::addColumn<int>("poi");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("a digit over the selection") << "8" << int(Qt::Key_9) << "9";
    QTest::newRow("Backspace over the selection") << "10" << int(Qt::Key_Backspace) << "";
}

void TestVisitaSenzaTraccia::selezionaTuttoNeiNumeriInteri()
{
    QFETCH(QString, primo);
    QFETCH(int, poi);
    QFETCH(QString, atteso);
    Cornice c;
    supporto::CucinaManuale();
    QWidget* w = supporto::ApriDaVoce(c, QStringLiteral("Menu_06_02"), QStringLiteral("Pasta frolla"));
    QVERIFY(w);
    int provate = 0;
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        const CasellaNumero* n = CasellaNumero::di(box);
        if (!n || n->regola().decimali || !box->isEnabled() || box->isReadOnly())
            continue;
        MostraControllo(box);
        if (!box->isVisible() || !box->hasFocus())
            continue;
        ++provate;
        box->selectAll();
        for (const QChar k : primo)
            Tasto(Qt::Key_0 + (k.unicode() - '0'));
        QCOMPARE(box->text(), primo);
        Tasto(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(supporto::GiroCompiuto());
        QCOMPARE(box->selectedText(), primo);
        Tasto(poi);
        QVERIFY(supporto::GiroCompiuto());
        QVERIFY2(box->text() == atteso, qPrintable(QStringLiteral("%1: \"%2\"").arg(n->nome(), box->text())));
    }
    QVERIFY(provate >= 2);
}

void TestVisitaSenzaTraccia::ogniFinestraOgniRecord()
{
    Cornice c({}, supporto::Partenza::Programma);
    QVERIFY(c.m);
    supporto::Cucina();
    supporto::MenuAltroStrumento(supporto::CucinaManuale());
    CucinaVecchia();
    if (QTest::currentTestFailed())
        return;
    const QList<QPair<QString, QString>> finestre = FinestreDaiMenu(c.m.get());
    QVERIFY2(finestre.size() >= 10, qPrintable(QStringLiteral("%1 windows in the menus").arg(finestre.size())));
    QStringList guasti, visitati;
    int visti = 0;
    for (const auto& [voce, nome] : finestre) {
        QPointer<QMdiSubWindow> sw = c.comando(voce);
        if (!sw)
            continue;
        QPointer<QWidget> w = sw->widget();
        const auto record = Record(w);
        // a window without a record tree is visited as it opens
        const int quanti = qMax<int>(1, int(record.size()));
        for (int i = 0; i < quanti && w; ++i) {
            QString dove = nome;
            if (!record.isEmpty()) {
                widgets::KeyedTree* t = record[i].first;
                const widgets::TreeNode n = t->Node(record[i].second);
                if (!n)
                    continue;
                dove += QStringLiteral(" / ") + n.Text();
                supporto::CliccaNodo(t, record[i].second);
                if (QTest::currentTestFailed())
                    return;
            }
            c.amb.azzera();
            auto applica = [&] {
                for (QPushButton* b : w->findChildren<QPushButton*>(QStringLiteral("cmdApplica")))
                    if (w && b->isVisible() && b->isEnabled())
                        supporto::Premi(c.amb, w, b);
            };
            auto confronta = [&](const Fotografia& prima, const QString& come) {
                const QStringList d = Differenze(prima, Archivio());
                if (!d.isEmpty())
                    guasti << QStringLiteral("%1, %2, changed the archive:\n%3").arg(dove, come, d.join(QLatin1Char('\n')));
            };
            // Tab through every control of every page, typing nothing, then
            // whatever Applica offers: nothing changes.
            const Fotografia prima = Archivio();
            auto cammina = [&] {
                if (!w->isAncestorOf(QApplication::focusWidget()))
                    w->setFocus(Qt::TabFocusReason);
                Cammina(w);
            };
            cammina();
            supporto::PerOgniAltraScheda(w, [&](QTabWidget*, int) { cammina(); });
            applica();
            if (!w)
                break;
            confronta(prima, QStringLiteral("walked by Tab"));
            // Every box's text typed again as it stands, and Applica. A figure
            // typed again is a figure the cook typed: the figures the window
            // works out from it follow it, and the first save stores them
            // where the archive held none (a kitchen an older tool filled).
            // A second such visit then stores nothing: the one before left
            // the record as the window keeps it. What the older tool wrote
            // and no box changed (its code page, its decimals) is checked at
            // the end, whatever the first save did.
            for (int volta = 0; volta < 2 && w; ++volta) {
                const Fotografia riletta = Archivio();
                QStringList riscritti = Riscrivi(w);
                supporto::PerOgniAltraScheda(w, [&](QTabWidget*, int) { riscritti += Riscrivi(w); });
                applica();
                if (volta == 1 && w)
                    confronta(riletta, QStringLiteral("every box typed again"));
                for (const QString& r : riscritti)
                    guasti << QStringLiteral("%1: %2").arg(dove, r);
            }
            if (!w)
                break;
            ++visti;
            visitati << dove;
        }
        if (sw) {
            G().UscitaInCorso = true;
            c.amb.risposte = {7, 7};
            sw->close();
            c.amb.risposte.clear();
            G().UscitaInCorso = false;
        }
    }
    qInfo("visited: %s", qPrintable(visitati.join(QStringLiteral("; "))));
    QVERIFY2(visti >= 10, qPrintable(QStringLiteral("%1 records visited").arg(visti)));
    // What the older tool wrote, as it wrote it.
    const struct {
        const char* sql;
        const char* atteso;
    } tracce[] = {
        {"SELECT hex(Descrizione) || ' ' || hex(Note) || ' ' || Prezzo || ' ' || CostoLordo FROM Prodotti "
         "WHERE substr(Descrizione, 1, 15) = 'Farina di grado'",
         "466172696E6120646920677261646F20F92074656E65726F 4D6163696E61746120612070696574726120E8206669756D65 "
         "1.23456789 1.23456789"},
        {"SELECT ext_Giacenza FROM Prodotti_Ext JOIN Prodotti ON ext_Id_Prodotto = Id_Prodotto "
         "WHERE substr(Descrizione, 1, 15) = 'Farina di grado'", "7.123456"},
        {"SELECT hex(Descrizione) FROM Ricette WHERE substr(Descrizione, 1, 4) = 'Bigu'",
         "42696775E8206469207361726163656E6F"},
        {"SELECT hex(e.Testo) || ' ' || hex(e.NoteM) FROM Esecuzioni e JOIN Ricette r ON e.Id_Ricetta = r.Id_Ricetta "
         "WHERE substr(r.Descrizione, 1, 4) = 'Bigu'",
         "496D706173746172652061206D616E6F2C20706F69207069F920746172646920E0206C61207061737461 "
         "53656E7A6120756F7661206EE9206C61747465"},
        {"SELECT i.Quantita FROM Ingredienti i JOIN Ricette r ON i.Id_Ricetta = r.Id_Ricetta "
         "WHERE substr(r.Descrizione, 1, 4) = 'Bigu'", "0.123456789"},
        {"SELECT hex(Indirizzo) || ' ' || hex(Note) FROM Fornitori WHERE Codice = 20",
         "5669612064656C6C6120436869657361204E2E20C0 436F6E7365676E61206C756E6564EC"},
        {"SELECT hex(Note) FROM Menu WHERE Descrizione = 'Pranzo di nozze Bianchi'",
         "5072696D6F2070696174746F2064692070657363E8"},
        {"SELECT hex(Intestazione) FROM Preventivi WHERE Descrizione = 'Matrimonio Bianchi'",
         "47656E74696C69207370E97369204269616E636869"},
    };
    for (const auto& t : tracce) {
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(G().DB.handle(), t.sql, -1, &st, nullptr), SQLITE_OK);
        const QString letto = sqlite3_step(st) == SQLITE_ROW
                                  ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                  : QStringLiteral("<no row>");
        sqlite3_finalize(st);
        if (letto != QLatin1String(t.atteso))
            guasti << QStringLiteral("%1\n  gives %2\n  not %3").arg(QLatin1String(t.sql), letto, QLatin1String(t.atteso));
    }
    for (const QString& g : guasti)
        qWarning("%s", qPrintable(g));
    QVERIFY2(guasti.isEmpty(), qPrintable(QStringLiteral("%1 visits changed what they did not touch (above)").arg(guasti.size())));
}

QTEST_MAIN(TestVisitaSenzaTraccia)
#include "tst_visitasenzatraccia.moc"
