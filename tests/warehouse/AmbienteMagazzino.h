#pragma once
// The world of the warehouse tests: a program folder and an archive folder
// whose archive is made from the schema catalogue, with a few products,
// suppliers, responsible persons and document types; message texts "E<n>";
// message boxes recorded and answered (questions Yes unless the script says
// otherwise); the pause between retries recorded instead of waited.
//
// Products: 1 Farina (kg, 0,80), 2 Burro (kg, 7,50), 3 Uova (nr, 0,25) with
// a stock row each (stock 0), 4 Zucchero (kg) without a stock row.

#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"
#include "warehouse/Documenti.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QMap>
#include <QTest>

#include <cmath>

class AmbienteMagazzino : public supporto::CartelleProgramma, public supporto::RegistroBox {
public:
    AmbienteMagazzino()
        : CartelleProgramma(false)
    {
        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni = RecordImpostazioni();
        g.Impostazioni.PercorsoArchivi = archivi;
        g.Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Mario");
        g.MascheraBase = QStringLiteral(".00");
        g.TestiMessaggi = QStringList{QString()};
        for (int i = 1; i <= 780; ++i)
            g.TestiMessaggi << QStringLiteral("E%1").arg(i);
        // Past them only the warehouse windows' own texts: the others stay
        // empty, so an error box keeps the engine's own description.
        for (int i = 781; i <= 990; ++i)
            g.TestiMessaggi << (i >= 957 && i <= 966 ? QStringLiteral("E%1").arg(i) : QString());
        g.DatiCaricati = true;
        g.UscitaInCorso = false;
        g.FormAttivo.clear();
        for (const QFileInfo& fi : QDir(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive")).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), archivi + fi.fileName());
        supporto::CreaFileArchivio(archivio(), supporto::SchemaCatalogo(), PasswordArchivio());
        ApriArchivio();
        // A lock held by another session is reported at once: the retries
        // are what the tests look at.
        sqlite3_busy_timeout(G().DB.handle(), 0);
        sql("INSERT INTO T_UnitaMisura (Id_UnitaMisura, Descrizione, Sigla1, Sigla2) VALUES"
            " ('010', 'Chilogrammi', 'kg', 'g'), ('040', 'Numero', 'nr', 'nr');"
            "INSERT INTO Prodotti (Id_Prodotto, Descrizione, Id_UnitaMisuraAcq, Prezzo) VALUES"
            " (1, 'Farina', '010', 0.8), (2, 'Burro', '010', 7.5), (3, 'Uova', '040', 0.25), (4, 'Zucchero', '010', 1.2);"
            "INSERT INTO Prodotti_Ext (ext_Id_Prodotto, ext_Giacenza, ext_CodiceBarre) VALUES"
            " (1, 0, '8001'), (2, 0, '80''02'), (3, 0, '8003');"
            "INSERT INTO T_DOCUMENTI (Codice, Descrizione) VALUES (1, 'DDT'), (2, 'Fattura'), (8, 'Buono di prelievo');"
            "INSERT INTO T_PAGAMENTI (Codice, Descrizione) VALUES (1, 'Contanti'), (2, 'Bonifico');"
            "INSERT INTO Fornitori (Codice, Descrizione) VALUES (1, 'Molino Rossi'), (2, 'Caseificio Bianchi'),"
            " (3, 'Forno dell''Angelo');"
            "INSERT INTO T_RESPONSABILE (Codice, Descrizione) VALUES (1, 'Chef Mario'), (2, 'Anna');");
        ImpostaAttesaRiprova([this](double s) {
            attese << s;
            if (dopoAttesa)
                dopoAttesa(int(attese.size()));
        });
    }

    ~AmbienteMagazzino()
    {
        ImpostaAttesaRiprova({});
        if (m_altra.isOpen()) {
            supporto::SqlGrezzo(m_altra, QStringLiteral("ROLLBACK"));
            m_altra.Close();
        }
        m_wsAltra.Close();
        while (G().WS.TransactionLevel() > 0)
            G().WS.Rollback();
        ChiudiArchivio();
        G().DatiCaricati = true;
    }

    // Statements straight to the engine on the open archive.
    void sql(const QString& s) { supporto::EseguiGrezzo(G().DB, s); }
    void sql(const char* s) { sql(QString::fromUtf8(s)); }

    QVariant valore(const QString& s, const QVariantList& p = {})
    {
        dao::Recordset rs = G().DB.OpenRecordset(s, p, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
    int conta(const QString& s, const QVariantList& p = {}) { return valore(s, p).toInt(); }

    double giacenza(qint32 prodotto)
    {
        return valore(QStringLiteral("SELECT ext_Giacenza FROM Prodotti_Ext WHERE ext_Id_Prodotto = ?"), {prodotto}).toDouble();
    }

    // Every product's stock equals its receipts minus its issues, and every
    // lot's used part lies between 0 and its quantity. Fails the running test
    // with the product otherwise.
    void verificaGiacenze()
    {
        dao::Recordset rs = G().DB.OpenRecordset(
            QStringLiteral("SELECT ext_Id_Prodotto, ext_Giacenza,"
                           " (SELECT Nz(Sum(M_Quantita), 0) FROM Movimenti WHERE M_Id_Prodotto = ext_Id_Prodotto AND M_CarScar = 'C'),"
                           " (SELECT Nz(Sum(M_Quantita), 0) FROM Movimenti WHERE M_Id_Prodotto = ext_Id_Prodotto AND M_CarScar = 'S')"
                           " FROM Prodotti_Ext"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const double stock = rs.Fields(1).Value().toDouble();
            const double atteso = rs.Fields(2).Value().toDouble() - rs.Fields(3).Value().toDouble();
            QVERIFY2(std::abs(stock - atteso) < 1e-9,
                     qPrintable(QStringLiteral("product %1: stock %2, receipts - issues %3")
                                    .arg(rs.Fields(0).Value().toInt()).arg(stock).arg(atteso)));
            rs.MoveNext();
        }
        rs.Close();
        QCOMPARE(conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE M_CarScar = 'C'"
                                      " AND (M_Qta_Usata IS NULL OR M_Qta_Usata < 0 OR M_Qta_Usata > M_Quantita)")),
                 0);
    }

    // Another copy of the program holding the write lock of the archive.
    void bloccaArchivio(bool soloLettura = false)
    {
        if (!m_altra.isOpen())
            m_altra = m_wsAltra.OpenDatabase(archivio(), PasswordArchivio());
        if (soloLettura) {
            // A reader in the middle of its transaction: our commit must wait.
            QVERIFY(supporto::SqlGrezzo(m_altra, QStringLiteral("BEGIN; SELECT Count(*) FROM Carico;")).isEmpty());
        } else {
            QVERIFY(supporto::SqlGrezzo(m_altra, QStringLiteral("BEGIN IMMEDIATE")).isEmpty());
        }
    }
    void sbloccaArchivio() { supporto::SqlGrezzo(m_altra, QStringLiteral("ROLLBACK")); }

    // A document made of lines "product:quantity" (with an optional
    // ":expiry dd/mm/yyyy" for receipts).
    static DocumentoCarico documento(bool carico, const QStringList& righe, const QString& numero = QStringLiteral("1"))
    {
        DocumentoCarico d;
        d.testata.numero = numero;
        d.testata.data = QStringLiteral("10/03/2024");
        d.testata.carico = carico;
        d.testata.documento = carico ? QStringLiteral("DDT") : QStringLiteral("Buono di prelievo");
        if (carico)
            d.testata.fornitore = QStringLiteral("Molino Rossi");
        else
            d.testata.responsabile = QStringLiteral("Chef Mario");
        for (const QString& r : righe) {
            const QStringList p = r.split(QLatin1Char(':'));
            RigaMovimento m;
            m.idProdotto = p.value(0).toInt();
            m.quantita = p.value(1).toDouble();
            if (p.size() > 2)
                m.scadenza = QDate::fromString(p[2], QStringLiteral("dd/MM/yyyy"));
            d.righe << m;
        }
        return d;
    }

    // The document as the window holds it after loading it.
    DocumentoCarico ricarica(const DocumentoCarico& d)
    {
        ArchivioCarico a;
        DocumentoCarico r = d;
        r.righe = a.CaricaMovimenti(d.id);
        r.rimosse.clear();
        return r;
    }

    QList<double> attese;
    std::function<void(int)> dopoAttesa;      // after the n-th pause

private:
    dao::Workspace m_wsAltra{QStringLiteral("AltraCopia")};
    dao::Database m_altra;
};

// The cases of a document window closed with its edits pending and a save
// that does not go through (`rifiuto` says how, in the rows' names): the
// answers to the closing question, whether the exit is under way, whether
// the window closes and how many questions it asks.
inline void CasiChiusura(const QString& rifiuto)
{
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<bool>("uscita");          // the exit command is under way
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<int>("domande");

    QTest::newRow(qPrintable(QStringLiteral("Yes, the save %1: stays open").arg(rifiuto)))
        << QList<int>{vbYes} << false << false << 1;
    QTest::newRow("No: closes, nothing saved") << QList<int>{vbNo} << false << true << 1;
    QTest::newRow("Cancel: stays open") << QList<int>{vbCancel} << false << false << 1;
    QTest::newRow("the exit asked already: closes at once") << QList<int>{} << true << true << 0;
}

// The window `f`, its one line pending, closed as the frame closes it with
// the answers of the case: closed or not as the case says, after as many
// questions; left open, it keeps its line and its edits; nothing is stored
// in `tabella`.
template <class Finestra>
void ChiusuraConModifiche(AmbienteMagazzino& a, Finestra& f, const QString& tabella)
{
    QFETCH(QList<int>, risposte);
    QFETCH(bool, uscita);
    QFETCH(bool, chiusa);
    QFETCH(int, domande);

    QVERIFY(f.w.InSospeso());
    a.azzera();
    a.risposte = risposte;
    G().UscitaInCorso = uscita;
    const bool chiuso = f.w.close();
    G().UscitaInCorso = false;
    QCOMPARE(chiuso, chiusa);
    QCOMPARE(a.contaBox(QStringLiteral("E368")), domande);
    if (!chiusa) {
        QVERIFY(f.w.isVisible());
        QCOMPARE(f.c->ListView1->Count(), 1);
        QVERIFY(f.w.InSospeso());
    }
    QCOMPARE(a.conta(QStringLiteral("SELECT Count(*) FROM %1").arg(tabella)), 0);
}
