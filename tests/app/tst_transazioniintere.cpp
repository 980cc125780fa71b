// Saves that write in one transaction, each failing as it ends with each
// kind of failure (a refusal in words, an error of the archive, any other):
// the workspace is back at the depth it had, and the archive, as the program
// and as another connection to the file read it, is as it was. A save the
// cook's caller is to report hands the failure on; one that reports it
// itself shows one box.

#include "costing/Interni.h"
#include "menus/ArchivioMenu.h"
#include "platform/dao/dao.h"
#include "products/ArchivioProdotti.h"
#include "recipes/ArchivioRicette.h"
#include "services/FiguraCalcolata.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"
#include "settings/ConversioneValuta.h"
#include "support/Guasti.h"
#include "support/Cornice.h"
#include "support/Interrogazioni.h"

#include <QScopeGuard>
#include <QTest>

#include <stdexcept>

namespace {

using supporto::Cornice;

// What the saves below can change, read through `db`.
QStringList Stato(dao::Database& db)
{
    QStringList s;
    for (const char* sql : {"SELECT COUNT(*) FROM Ricette", "SELECT COUNT(*) FROM Ingredienti",
                            "SELECT COUNT(*) FROM Classificazioni", "SELECT COUNT(*) FROM Menu",
                            "SELECT COUNT(*) FROM Menu_Ricette", "SELECT COUNT(*) FROM Prodotti",
                            "SELECT COUNT(*) FROM Prodotti_Ext", "SELECT SUM(Prezzo) FROM Prodotti",
                            "SELECT SUM(Quantita) FROM Ingredienti"})
        s << supporto::ValoreQuery(db, QLatin1String(sql)).toString();
    return s;
}

QStringList StatoDaAltri(const Ambiente& amb)
{
    dao::Workspace ws(QStringLiteral("AltroProgramma"));
    dao::Database db = ws.OpenDatabase(amb.archivio(), PasswordArchivio(), true);
    const QStringList s = Stato(db);
    db.Close();
    ws.Close();
    return s;
}

} // namespace

class TestTransazioniIntere : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ImpostaPrimaDellaConferma({}); }
    void fallimentoAllaFine_data();
    void fallimentoAllaFine();
};

void TestTransazioniIntere::fallimentoAllaFine_data()
{
    QTest::addColumn<int>("salvataggio");
    QTest::addColumn<int>("tipo");     // 0 a refusal, 1 an archive error, 2 any other failure
    const char* salvataggi[] = {"recipe deleted", "menu deleted", "product deleted", "amounts converted",
                                "grouped writes"};
    const char* tipi[] = {"a refusal", "an archive error", "a plain failure"};
    for (int s = 0; s < 5; ++s)
        for (int t = 0; t < 3; ++t)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(salvataggi[s]), QLatin1String(tipi[t]))))
                << s << t;
}

void TestTransazioniIntere::fallimentoAllaFine()
{
    QFETCH(int, salvataggio);
    QFETCH(int, tipo);
    Cornice c;
    QVERIFY(c.m);
    CaricaMessaggi();
    const supporto::ArchivioCucina a = c.archivio();
    const qint64 sciolto = supporto::Inserisci(
        QStringLiteral("INSERT INTO Prodotti (Descrizione, Id_Tipo, Id_SottoTipo, Id_UnitaMisura, Id_UnitaMisuraAcq, "
                       "Prezzo) VALUES ('Sale grosso', '010', '010', '010', '010', 0.4)"),
        {});
    supporto::Inserisci(QStringLiteral("INSERT INTO Prodotti_Ext (ext_Id_Prodotto) VALUES (?)"), {sciolto});
    const QStringList prima = Stato(G().DB);
    QCOMPARE(StatoDaAltri(c.amb), prima);

    // Raised as the save's own level ends, once.
    const int livello = G().WS.TransactionLevel() + 1;
    auto volte = std::make_shared<int>(0);
    ImpostaPrimaDellaConferma([=](int l) {
        if (l != livello || ++*volte > 1)
            return;
        supporto::SollevaGuasto(tipo);
    });
    c.amb.azzera();
    bool riuscito = true, passato = false;
    try {
        switch (salvataggio) {
        case 0:
            riuscito = EliminaRicetta(a.ricetta);
            break;
        case 1:
            riuscito = menus::Delete(QString::number(a.menu));
            break;
        case 2:
            riuscito = products::EliminaProdotto(G().DB, QString::number(sciolto)) == products::EsitoEliminazione::Eliminato;
            break;
        case 3:
            valuta::ConvertiImporti(G().WS, G().DB, 2.0, 2);
            break;
        default:
            costing::ConScrittureRaggruppate(G().DB, [] {
                G().DB.Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = Prezzo * 3"), dao::dbFailOnError);
                G().DB.Execute(QStringLiteral("DELETE FROM Ingredienti"), dao::dbFailOnError);
            });
            break;
        }
    } catch (const std::exception&) {
        passato = true;
    }
    ImpostaPrimaDellaConferma({});
    QVERIFY2(*volte >= 1, qPrintable(c.amb.testi().join(u'\n')));
    QCOMPARE(G().WS.TransactionLevel(), 0);
    QCOMPARE(Stato(G().DB), prima);
    QCOMPARE(StatoDaAltri(c.amb), prima);
    // the saves a caller reports hand the failure on; the others tell it once
    if (salvataggio >= 3) {
        QVERIFY(passato);
        QCOMPARE(c.amb.boxes.size(), 0);
    } else {
        QVERIFY(!passato);
        QVERIFY(!riuscito);
        QCOMPARE(c.amb.boxes.size() - (salvataggio == 2 ? 1 : 0), 1);
    }
}

QTEST_MAIN(TestTransazioniIntere)
#include "tst_transazioniintere.moc"
