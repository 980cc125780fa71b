#pragma once
// The world of the printing tests: a program folder and an archive folder in
// a temporary folder, with the delivered templates copied where the program
// finds them, an archive file made from the schema catalogue, known message
// texts, and recorders in place of the message boxes (answered OK) and the
// status bar.

#include "platform/dao/dao.h"
#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"
#include "support/StampaPdf.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

class StatoRegistrato : public InterfacciaStato {
public:
    void ImpostaMessaggi(const QString& testo) override
    {
        messaggi << testo;
        clessidra << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    }
    void ImpostaStato(const QString&) override {}
    void AttivaTimerStato(bool) override {}
    void AttivaTimerOrologio(bool) override {}
    QStringList messaggi;
    QList<bool> clessidra;          // hourglass on when each text was written
};

class AmbienteStampe : public supporto::CartelleProgramma, public supporto::RegistroBox {
public:
    AmbienteStampe()
        : CartelleProgramma(false)
        , RegistroBox(SempreOk)
    {
        // MESTOLIX_KEEP_TEST_FILES=1 keeps the printed files to look at
        if (qEnvironmentVariableIsSet("MESTOLIX_KEEP_TEST_FILES")) {
            cartella().setAutoRemove(false);
            qInfo() << "printed files in" << cartella().path();
        }
        copia(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program"), programma);
        copia(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/archive"), archivi);

        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni.PercorsoArchivi = archivi;
        g.Impostazioni.RagioneSociale = QStringLiteral("Trattoria da Mario");
        g.MascheraBase = QStringLiteral(".00");
        g.TestiMessaggi = QStringList{QString()};
        for (int i = 1; i <= 600; ++i)
            g.TestiMessaggi << QStringLiteral("E%1").arg(i);
        g.PannelliStato = &stato;
        ControlloReport::Istanza().Azzera();
        supporto::CreaFileArchivio(archivio(), supporto::SchemaCatalogo(), PasswordArchivio());
    }
    ~AmbienteStampe()
    {
        ControlloReport::Istanza().Azzera();
        ChiudiArchivio();
        G().PannelliStato = nullptr;
    }

    // Runs statements on the archive file (rows of the fixture).
    void esegui(const QString& sql)
    {
        dao::Workspace ws(QStringLiteral("Prova"));
        dao::Database db = ws.OpenDatabase(archivio(), PasswordArchivio());
        const QString errore = supporto::SqlGrezzo(db, sql);
        db.Close();
        if (!errore.isEmpty())
            qFatal("fixture rows failed: %s", qPrintable(errore));
    }

    StatoRegistrato stato;

private:
    static void copia(const QString& da, const QString& a)
    {
        for (const QFileInfo& fi : QDir(da).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), a + fi.fileName());
    }
};

using supporto::StampaSuPdf;

// What every print has: its title, the company, today's date and the page
// numbers; on every page a line with the `colonne` too, where given.
inline void IntestazioniStampa(const QStringList& pagine, const QString& titolo, const QStringList& colonne = {})
{
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QVERIFY(!pagine.isEmpty());
    QVERIFY2(pagine[0].contains(titolo), qPrintable(pagine[0]));
    QVERIFY(pagine[0].contains("Trattoria da Mario"));
    QVERIFY(pagine[0].contains("Stampato il " + oggi));
    for (int i = 0; i < pagine.size(); ++i) {
        QVERIFY2(pagine[i].contains(QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(pagine.size())),
                 qPrintable(pagine[i]));
        if (!colonne.isEmpty())
            QVERIFY2(hasLine(pagine[i], colonne), qPrintable(pagine[i]));
    }
}
