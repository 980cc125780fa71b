// Records numbered at the end of the archive's numbering, or beyond it, by
// another tool, beside the cook's own: the numbering of a table that has
// reached the largest number a Long holds refuses a new row in words naming
// the table, storing nothing; a number beyond it is read whole, or refused
// by name where it is read; the cook's rows never change. And a recipe with
// thousands of group titles at one position opens at once.

#include "app/Registrazioni.h"
#include "support/Archivi.h"
#include "support/Cornice.h"
#include "support/Digitare.h"
#include "support/Lingue.h"
#include "support/Tempi.h"

#include "platform/dao/dao.h"
#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Messaggi.h"
#include "shell/Ambiente.h"
#include "wizards/ListeWizardMenu.h"
#include "wizards/SalvaWizardMenu.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QTest>

#include <limits>

using supporto::Cornice;

namespace {

constexpr qint64 kUltimoLong = std::numeric_limits<qint32>::max();

void Esegui(const QString& sql, const QVariantList& parametri = {})
{
    G().DB.Execute(sql, parametri, dao::dbFailOnError);
}

// Every table of the archive whose key the archive numbers itself (an
// AutoNumber), with that key's column: read from the catalogue at run time.
QList<QPair<QString, QString>> TabelleNumerate()
{
    QList<QPair<QString, QString>> out;
    for (const QString& t : G().DB.TableNames()) {
        if (t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        const dao::TableDef def = G().DB.TableDefs(t);
        for (const dao::FieldDef& f : def.fields)
            if (f.autoNumber)
                out << qMakePair(def.name, f.name);
    }
    return out;
}

// The rows of every table of the archive but the print's work tables
// ("x ..."), in key order: what a save that stores nothing leaves as it was.
QByteArray Impronta()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& t : G().DB.TableNames()) {
        if (t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("x "), Qt::CaseInsensitive))
            continue;
        dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY 1").arg(t), dao::dbOpenSnapshot);
        h.addData(t.toUtf8());
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                h.addData((rs.Fields(i).Value().toString() + QChar(0x1f)).toUtf8());
        rs.Close();
    }
    return h.result();
}

// The counter of a table's numbering set where another tool left it.
void Contatore(const QString& tabella, qint64 valore)
{
    QVERIFY(supporto::EseguiGrezzo(G().DB, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1'; "
                                                          "INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)")
                                               .arg(tabella)
                                               .arg(valore)));
}

// No box carries a location code or an error number.
bool SenzaCodici(const QStringList& testi)
{
    for (const QString& t : testi)
        if (t.contains(QLatin1Char('#')) || t.contains(TestoMessaggio(222)))
            return false;
    return true;
}

widgets::KeyedTree* Albero(QWidget* w)
{
    return w->findChild<widgets::KeyedTree*>(QStringLiteral("TreeView1"));
}

} // namespace

class TstNumerazioneArchivio : public QObject {
    Q_OBJECT
private slots:
    // Each numbered table of the catalogue: its counter at the largest Long
    // refuses AddNew by the table's name, leaving the recordset as it was
    // and no row; a counter or rows another tool put beyond the Long do not
    // stop the numbering, which goes on from the highest Long in use.
    void numerazioneDiOgniTabella_data()
    {
        QTest::addColumn<qint64>("contatore");
        QTest::addColumn<bool>("finita");
        QTest::newRow("2^31 - 1") << kUltimoLong << true;
        QTest::newRow("2^31") << kUltimoLong + 1 << false;
        QTest::newRow("2^32") << (qint64(1) << 32) << false;
        QTest::newRow("2^32 + 1") << (qint64(1) << 32) + 1 << false;
    }
    void numerazioneDiOgniTabella()
    {
        QFETCH(qint64, contatore);
        QFETCH(bool, finita);
        Cornice c;
        c.archivio();
        CaricaMessaggi();
        const QList<QPair<QString, QString>> tabelle = TabelleNumerate();
        QVERIFY(tabelle.size() > 10);
        for (const auto& [tabella, chiave] : tabelle) {
            Contatore(tabella, contatore);
            dao::Recordset rs = G().DB.OpenRecordset(tabella, dao::dbOpenTable);
            const int righe = rs.RecordCount();
            if (finita) {
                try {
                    rs.AddNew();
                    QFAIL(qPrintable(tabella + QStringLiteral(": a number past the Long given")));
                } catch (const dao::NumberingExhausted& e) {
                    QCOMPARE(e.table(), tabella);
                    QCOMPARE(e.file(), G().DB.Name());
                    QVERIFY(TestoNumerazioneFinita(e).contains(tabella));
                }
                // no row is being added: an Update has nothing to store
                QCOMPARE(supporto::ErroreDi([&] { rs.Update(); }), dao::err::UpdateWithoutEdit);
                QCOMPARE(rs.RecordCount(), righe);
            } else {
                rs.AddNew();
                const qint64 n = rs.Fields(chiave).Value().toLongLong();
                QVERIFY2(n >= 1 && n <= kUltimoLong, qPrintable(tabella + QLatin1Char(' ') + QString::number(n)));
                rs.CancelUpdate();
            }
            rs.Close();
        }
    }

    // A new product, a copy of the cook's, when the products' numbering has
    // reached its end: refused in words naming the table, nothing stored,
    // the card still on the cook's product. The same for a recipe.
    void copiaConNumerazioneFinita_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("nome");
        QTest::newRow("prodotto") << "Menu_06_01" << "Prodotti" << "Farina di grano tenero tipo 00";
        QTest::newRow("ricetta") << "Menu_06_02" << "Ricette" << "Crostata di frutta fresca";
    }
    void copiaConNumerazioneFinita()
    {
        QFETCH(QString, voce);
        QFETCH(QString, tabella);
        QFETCH(QString, nome);
        for (const char* lingua : supporto::kLingue) {
            Cornice c;
            c.archivio();
            CaricaMessaggi();
            LinguaDiProva scelta{QString::fromLatin1(lingua)};
            Contatore(tabella, kUltimoLong);
            QWidget* w = supporto::Apri(c, voce.toLatin1().constData());
            QVERIFY(w);
            supporto::ApriDalAlbero(w, nome);
            QVERIFY(supporto::MostraTesto(w, nome));
            const QByteArray prima = Impronta();
            c.amb.boxes.clear();
            c.comando(QStringLiteral("Menu_07_01"));
            QVERIFY(supporto::FinitoDaSe(w));
            QVERIFY2(c.amb.boxCon(TestoMessaggio(1031).section(QStringLiteral("%1"), 0, 0)), qPrintable(c.amb.testi().join('|')));
            QVERIFY2(c.amb.boxCon(QString::fromUtf8("«%1»").arg(tabella)) || c.amb.boxCon(QString::fromUtf8("“%1”").arg(tabella)),
                     qPrintable(c.amb.testi().join('|')));
            QVERIFY2(SenzaCodici(c.amb.testi()), qPrintable(c.amb.testi().join('|')));
            QCOMPARE(Impronta(), prima);
            QVERIFY(supporto::MostraTesto(w, nome));
        }
    }

    // A copy of a base recipe, with a product another tool numbered at an
    // edge of the numbering or beyond: the copy's own product takes the
    // number after the highest a Long holds, or when none is left the copy
    // is refused in words naming the products' table with nothing stored.
    void prodottoDellaRicettaBase_data()
    {
        QTest::addColumn<qint64>("piantato");
        QTest::newRow("2^31 - 2") << kUltimoLong - 1;
        QTest::newRow("2^31 - 1") << kUltimoLong;
        QTest::newRow("2^31") << kUltimoLong + 1;
        QTest::newRow("2^32 + 1") << (qint64(1) << 32) + 1;
    }
    void prodottoDellaRicettaBase()
    {
        QFETCH(qint64, piantato);
        Cornice c;
        const Cornice::Archivio a = c.archivio();
        CaricaMessaggi();
        const QString nome = QStringLiteral("Crostata di frutta fresca");
        // the cake made a base recipe: no portions, a weight obtained
        Esegui(QStringLiteral("UPDATE Classificazioni SET Id_Portata = '200', Base = '1' WHERE Id_Ricetta = ?"), {a.ricetta});
        Esegui(QStringLiteral("UPDATE Ricette SET Porzioni = Null, PesoOttenuto = 1000 WHERE Id_Ricetta = ?"), {a.ricetta});
        Esegui(QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                              "Prezzo, Id_Base) VALUES (?, '300', '010', '010', '010', 8, ?)"),
               {nome, QString::number(a.ricetta)});
        const qint64 ultimo = G().DB.OpenRecordset(QStringLiteral("SELECT Max(Id_Prodotto) FROM Prodotti"), dao::dbOpenSnapshot)
                                  .Fields(0).Value().toLongLong();
        Esegui(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {ultimo});
        Esegui(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo) VALUES (?, 'Piantato', '010', '010')"),
               {piantato});
        QWidget* w = supporto::Apri(c, "Menu_06_02");
        QVERIFY(w);
        supporto::ApriDalAlbero(w, nome);
        QVERIFY(supporto::MostraTesto(w, nome));
        const QByteArray prima = Impronta();
        c.amb.boxes.clear();
        c.comando(QStringLiteral("Menu_07_01"));
        QVERIFY(supporto::FinitoDaSe(w));
        QVERIFY2(SenzaCodici(c.amb.testi()), qPrintable(c.amb.testi().join('|')));
        if (piantato == kUltimoLong) {
            QCOMPARE(c.amb.testi().size(), 1);
            QVERIFY2(c.amb.boxCon(QString::fromUtf8("«Prodotti»")) || c.amb.boxCon(QString::fromUtf8("“Prodotti”")),
                     qPrintable(c.amb.testi().join('|')));
            QCOMPARE(Impronta(), prima);
            return;
        }
        // the copy's product, with its stock row, numbered inside the Long
        dao::Recordset p = G().DB.OpenRecordset(
            QStringLiteral("SELECT Prodotti.Id_Prodotto, Prodotti.Id_Base, "
                           "(SELECT Count(*) FROM Prodotti_Ext WHERE ext_Id_Prodotto = Prodotti.Id_Prodotto) "
                           "FROM Prodotti WHERE Id_Tipo = '300' AND Id_Base <> ?"),
            {QString::number(a.ricetta)}, dao::dbOpenSnapshot);
        QVERIFY2(!p.Eof(), qPrintable(c.amb.testi().join('|')));
        const qint64 nuovo = p.Fields(0).Value().toLongLong();
        QCOMPARE(nuovo, piantato == kUltimoLong - 1 ? kUltimoLong : ultimo + 1);
        QVERIFY(G().DB.OpenRecordset(QStringLiteral("SELECT Id_Ricetta FROM Ricette WHERE Id_Ricetta = ?"),
                                     {p.Fields(1).Value().toString().toLongLong()}, dao::dbOpenSnapshot).Eof() == false);
        QCOMPARE(p.Fields(2).Value().toInt(), 1);
        p.MoveNext();
        QVERIFY(p.Eof());
        p.Close();
    }

    // The menu wizard's Fine when the menus' numbering has reached its end:
    // refused in words, no menu, group or line stored. With menus another
    // tool numbered beyond the Long, the new menu takes the next number and
    // its groups and lines carry it whole.
    void wizardMenuAllaFineDellaNumerazione_data()
    {
        QTest::addColumn<qint64>("piantato");
        QTest::newRow("2^31 - 1") << kUltimoLong;
        QTest::newRow("2^31") << kUltimoLong + 1;
        QTest::newRow("2^32") << (qint64(1) << 32);
        QTest::newRow("2^32 + 1") << (qint64(1) << 32) + 1;
    }
    void wizardMenuAllaFineDellaNumerazione()
    {
        QFETCH(qint64, piantato);
        Cornice c;
        const Cornice::Archivio a = c.archivio();
        CaricaMessaggi();
        Esegui(QStringLiteral("INSERT INTO Menu (Id_Menu, Descrizione, Id_TipoMenu, Coperti) VALUES (?, 'Fuori', '020', 10)"),
               {piantato});
        wizards::DatiWizardMenu d;
        d.descrizione = QStringLiteral("Pranzo di nozze");
        d.tipoScelto = true;
        d.tipo = QStringLiteral("020");
        d.grammatura = QStringLiteral("2");
        d.coperti = QStringLiteral("12");
        d.iva = QStringLiteral("10");
        d.doruVaze = QStringLiteral("30");
        d.gruppi = wizards::CaricaListaGruppi();
        QVERIFY(!d.gruppi.isEmpty());
        for (int corso = 0; corso < wizards::kCorsi; ++corso)
            if (const QStringList l = wizards::CaricaListaCorso(corso); !l.isEmpty()) {
                d.scelti[size_t(corso)] << l.first();
                break;
            }
        const QByteArray prima = Impronta();
        c.amb.boxes.clear();
        const wizards::EsitoWizardMenu e = wizards::SalvaWizardMenu(d);
        QVERIFY2(SenzaCodici(c.amb.testi()), qPrintable(c.amb.testi().join('|')));
        if (piantato == kUltimoLong) {
            QVERIFY(!e.salvato);
            QCOMPARE(c.amb.boxes.size(), 1);
            QVERIFY(c.amb.boxCon(TestoMessaggio(1031).section(QStringLiteral("%1"), 0, 0)));
            QCOMPARE(Impronta(), prima);
            return;
        }
        QVERIFY2(e.salvato, qPrintable(c.amb.testi().join('|')));
        // the next number after the highest Long in use
        QVERIFY2(e.id > a.menu && e.id <= kUltimoLong, qPrintable(QString::number(e.id)));
        dao::Recordset g = G().DB.OpenRecordset(
            QStringLiteral("SELECT (SELECT count(*) FROM Menu_Gruppi WHERE Id_Menu = ?), "
                           "(SELECT count(*) FROM Menu_Ricette WHERE Id_Menu = ?), "
                           "(SELECT count(*) FROM Menu_Gruppi WHERE Id_Menu < 0 OR Id_Menu > 2147483647), "
                           "(SELECT Descrizione FROM Menu WHERE Id_Menu = ?)"),
            {e.id, e.id, piantato}, dao::dbOpenSnapshot);
        QCOMPARE(g.Fields(0).Value().toInt(), int(d.gruppi.size()));
        QCOMPARE(g.Fields(1).Value().toInt(), 1);
        QCOMPARE(g.Fields(2).Value().toInt(), 0);
        QCOMPARE(g.Fields(3).Value().toString(), QStringLiteral("Fuori"));
        g.Close();
    }

    // A recipe whose line names a product another tool numbered beyond the
    // Long: the window could show the line but never store it back, so the
    // recipe is named and not opened, nothing written; a line of product
    // 2^31 - 1 opens with the recipe. In either language.
    void ricettaConProdottoFuoriNumerazione_data()
    {
        QTest::addColumn<qint64>("prodotto");
        QTest::addColumn<bool>("apribile");
        QTest::newRow("2^31 - 1") << kUltimoLong << true;
        QTest::newRow("2^31") << kUltimoLong + 1 << false;
        QTest::newRow("2^32") << (qint64(1) << 32) << false;
        QTest::newRow("2^32 + 1") << (qint64(1) << 32) + 1 << false;
    }
    void ricettaConProdottoFuoriNumerazione()
    {
        QFETCH(qint64, prodotto);
        QFETCH(bool, apribile);
        for (const char* lingua : supporto::kLingue) {
            Cornice c;
            const Cornice::Archivio a = c.archivio();
            CaricaMessaggi();
            LinguaDiProva scelta{QString::fromLatin1(lingua)};
            // the product 2 a 32-bit cut would make of 2^32 + 2, priced apart
            Esegui(QStringLiteral("INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, "
                                  "Prezzo) VALUES (?, 'Zafferano', '010', '010', '010', 4000)"),
                   {prodotto});
            Esegui(QStringLiteral("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) VALUES (?, ?, 0.001, 2)"),
                   {a.ricetta, prodotto});
            QMdiSubWindow* f = c.comando(QStringLiteral("Menu_06_02"));
            QVERIFY(f);
            const QByteArray prima = Impronta();
            c.amb.boxes.clear();
            supporto::CliccaNodo(Albero(f->widget()), QStringLiteral("R%1").arg(a.ricetta));
            QVERIFY2(SenzaCodici(c.amb.testi()), qPrintable(c.amb.testi().join('|')));
            if (apribile) {
                QCOMPARE(c.amb.testi(), QStringList{});
                QVERIFY(supporto::MostraTesto(f->widget(), QStringLiteral("Crostata di frutta fresca")));
                auto* lista = f->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
                QVERIFY(lista);
                bool vista = false;
                for (const widgets::ListItem& i : lista->Items())
                    vista = vista || i.Text() == QLatin1String("Zafferano");
                QVERIFY(vista);
            } else {
                QCOMPARE(c.amb.testi(), QStringList{TestoMessaggio(1032) + QString::number(prodotto)});
                QVERIFY(!TestoMessaggio(1032).startsWith(QLatin1Char('(')));
                QVERIFY(!supporto::MostraTesto(f->widget(), QStringLiteral("Crostata di frutta fresca")));
            }
            QCOMPARE(Impronta(), prima);
        }
    }

    // Thousands of group titles another tool put at one position: the
    // recipe opens at once, every title shown, in the order of their
    // numbers from the last (each goes before the rows at its position).
    void titoliAUnaPosizione()
    {
        Cornice c;
        const Cornice::Archivio a = c.archivio();
        constexpr int kTitoli = 4000;
        // a recipe of a tenth of the titles: what placing them costs grows
        // tenfold with them, not a hundredfold (each title placed by going
        // over those placed before)
        const qint64 decima = c.ricetta({QStringLiteral("Farina")});
        G().DB.workspace().BeginTrans();
        for (int i = 1; i <= kTitoli; ++i)
            Esegui(QStringLiteral("INSERT INTO Ingredienti_T (Id_Ricetta, Posizione, Testo) VALUES (?, 1, ?)"),
                   {a.ricetta, QStringLiteral("Titolo %1").arg(i)});
        for (int i = 1; i <= kTitoli / 10; ++i)
            Esegui(QStringLiteral("INSERT INTO Ingredienti_T (Id_Ricetta, Posizione, Testo) VALUES (?, 1, ?)"),
                   {decima, QStringLiteral("Titolo %1").arg(i)});
        G().DB.workspace().CommitTrans();
        QMdiSubWindow* f = c.comando(QStringLiteral("Menu_06_02"));
        QVERIFY(f);
        const double volte = supporto::VolteIlRiferimento(
            [&] { supporto::CliccaNodo(Albero(f->widget()), QStringLiteral("R%1").arg(decima)); },
            [&] { supporto::CliccaNodo(Albero(f->widget()), QStringLiteral("R%1").arg(a.ricetta)); });
        QVERIFY2(volte < 40, qPrintable(QString::number(volte)));
        auto* lista = f->widget()->findChild<widgets::KeyedList*>(QStringLiteral("ListView1"));
        QVERIFY(lista);
        const QList<widgets::ListItem> righe = lista->Items();
        QCOMPARE(righe.size(), kTitoli + 1);
        QCOMPARE(righe.first().Text(), QStringLiteral("Titolo %1").arg(kTitoli));
        QCOMPARE(righe.at(kTitoli - 1).Text(), QStringLiteral("Titolo 1"));
        QCOMPARE(righe.last().Tag(), QStringLiteral("P"));
        QCOMPARE(c.amb.testi(), QStringList{});
    }
};

QTEST_MAIN(TstNumerazioneArchivio)
#include "tst_numerazionearchivio.moc"
