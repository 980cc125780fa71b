// The competition card window, offscreen, on a copy of the supplied
// archive: the list, a new card stored under the code its insert gave, the
// title checks (002, 91) on every save of a new card, a failed save that
// stops its command, the pick that keeps a card and its edits after Cancel
// or a refused save, Elimina, the focused box kept in view, and the print.

#include "reference/AmbienteRiferimento.h"

#include "sheets/ComboSchede.h"
#include "sheets/SchedaGara.h"
#include "sheets/Stampa.h"

#include "platform/report/PdfText.h"
#include "printing/ControlloReport.h"
#include "services/Lingua.h"
#include "sheets/ArchivioGara.h"
#include "support/Attese.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QTest>

#include <memory>
#include <optional>

using sheets::SchedaGara;

namespace {

struct Banco {
    AmbienteRiferimento a;
    Banco()
    {
        for (const QFileInfo& fi : QDir(QStringLiteral(MESTOLIX_SOURCE_DIR "/data/reports/program")).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), a.programma + fi.fileName());
        ControlloReport::Istanza().Azzera();
        a.sql(QStringLiteral("INSERT INTO SchedaGara (CodScheda, Titolo, Portata, Fase_1) VALUES "
                             "(1, 'Risotto allo zafferano', 'Primo', 'Tostare il riso.'),"
                             "(2, 'Rombo in crosta', 'Secondo', NULL), (3, NULL, NULL, NULL)"));
    }
    ~Banco() { ControlloReport::Istanza().Azzera(); }

    int schede() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM SchedaGara")); }
    QString colonna(qint32 codice, const QString& c)
    {
        return a.valore(QStringLiteral("SELECT %1 FROM SchedaGara WHERE CodScheda = ?").arg(c), {codice}).toString();
    }
    QStringList stampa()
    {
        ControlloReport& c = ControlloReport::Istanza();
        static int n = 0;
        c.setDestination(ControlloReport::File);
        c.FileDestinazione = a.percorso(QStringLiteral("gara%1.pdf").arg(++n));
        sheets::StampaSchedaGara();
        return QFile::exists(c.FileDestinazione) ? pdfPages(c.FileDestinazione) : QStringList();
    }
};

// Types into a box as the user does (the change marks the card edited).
void Scrivi(SchedaGara& w, int indice, const QString& testo)
{
    QWidget* c = w.txt1(indice);
    if (auto* le = qobject_cast<QLineEdit*>(c))
        le->setText(testo);
    else
        qobject_cast<QPlainTextEdit*>(c)->setPlainText(testo);
}

bool Attivo(SchedaGara& w, const char* chiave) { return w.pulsante(QLatin1String(chiave))->isEnabled(); }

// A new card with its title typed.
void NuovaScheda(SchedaGara& w, const QString& titolo)
{
    w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
    Scrivi(w, 0, titolo);
    Scrivi(w, 8, QStringLiteral("Sfilettare.\nCondire."));
}

int Posizione(SchedaGara& w, const QString& titolo) { return w.CmbSchede()->findText(titolo); }

// A click on a button of the card's toolbar.
void Clic(SchedaGara& w, const char* chiave)
{
    QAction* a = w.pulsante(QLatin1String(chiave));
    for (QObject* o : a->associatedObjects())
        if (auto* barra = qobject_cast<QToolBar*>(o))
            QTest::mouseClick(barra->widgetForAction(a), Qt::LeftButton);
}

// The program in a language for the life of a test, back in Italian after.
struct InLingua {
    explicit InLingua(const QString& lingua) { Imposta(lingua); }
    ~InLingua() { Imposta(QStringLiteral("Italiano")); }
    static void Imposta(const QString& lingua)
    {
        G().Impostazioni.Lingua = lingua;
        CaricaMessaggi();
        ImpostaLingua();
        AggiornaFinestre(QString(), true);
    }
};

} // namespace

class TestSchedaGara : public QObject {
    Q_OBJECT
private slots:
    void apertura()
    {
        Banco b;
        SchedaGara w;
        QCOMPARE(w.CmbSchede()->count(), 3);   // the card without a title too
        QCOMPARE(w.Combo1()->itemText(1), QStringLiteral("2"));
        QVERIFY(!w.txt1(0)->isEnabled());
        QVERIFY(Attivo(w, "Nuovo"));
        QVERIFY(!Attivo(w, "Elimina"));
        QVERIFY(!Attivo(w, "Salva"));
        QCOMPARE(w.txt1(27)->property("Tag").toString(), QStringLiteral("Dosi"));
        QCOMPARE(w.txt1(31)->property("Tag").toString(), QStringLiteral("TempConserv"));
    }

    void scegliEModifica()
    {
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(0);
        QCOMPARE(w.CodiceCaricato(), 1);
        QCOMPARE(w.Testo(1), QStringLiteral("Primo"));
        QCOMPARE(w.Testo(8), QStringLiteral("Tostare il riso."));
        QVERIFY(!Attivo(w, "Salva"));
        QVERIFY(Attivo(w, "Elimina"));
        Scrivi(w, 0, QStringLiteral("Risotto alla milanese"));
        QVERIFY(Attivo(w, "Salva"));
        QVERIFY(w.Salva());
        QCOMPARE(b.colonna(1, QStringLiteral("Titolo")), QStringLiteral("Risotto alla milanese"));
        QCOMPARE(w.CmbSchede()->itemText(0), QStringLiteral("Risotto alla milanese"));   // in place
        QCOMPARE(w.CmbSchede()->count(), 3);
        QCOMPARE(b.schede(), 3);
    }

    // A new card takes the code its insert gave, a trailing blank in the
    // title included, and a second save rewrites that row.
    void nuovaSchedaCodiceDellInserimento_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::newRow("titolo") << "Branzino al sale";
        QTest::newRow("spazio in coda") << "Branzino al sale ";
        QTest::newRow("apice") << "Crema dell'oste";
    }
    void nuovaSchedaCodiceDellInserimento()
    {
        QFETCH(QString, titolo);
        Banco b;
        SchedaGara w;
        NuovaScheda(w, titolo);
        QVERIFY(Attivo(w, "Salva"));
        QVERIFY(w.Salva());
        const qint32 codice = b.a.valore(QStringLiteral("SELECT MAX(CodScheda) FROM SchedaGara")).toInt();
        QCOMPARE(codice, 4);
        QCOMPARE(w.CodiceCaricato(), codice);
        QCOMPARE(w.Combo1()->currentText(), QStringLiteral("4"));
        QCOMPARE(b.colonna(codice, QStringLiteral("Titolo")), titolo);
        QCOMPARE(b.colonna(codice, QStringLiteral("Fase_1")), QStringLiteral("Sfilettare.\nCondire."));
        QCOMPARE(w.CmbSchede()->count(), 4);
        QVERIFY(!Attivo(w, "Salva"));
        QVERIFY(Attivo(w, "Elimina"));
        Scrivi(w, 1, QStringLiteral("Secondo"));
        QVERIFY(w.Salva());
        QCOMPARE(b.schede(), 4);
        QCOMPARE(w.CmbSchede()->count(), 4);
        QCOMPARE(b.colonna(codice, QStringLiteral("Portata")), QStringLiteral("Secondo"));
        // Printed: the card of that code.
        const QStringList pagine = b.stampa();
        QCOMPARE(ControlloReport::Istanza().SelectionFormula, QStringLiteral("{SchedaGara.CodScheda} = 4"));
        QVERIFY(!pagine.isEmpty());
        const QString t = pagine.join(QString());
        QVERIFY(t.contains(titolo.trimmed()));
        QVERIFY(t.contains(QStringLiteral("Sfilettare.")));
        QVERIFY(t.contains(QStringLiteral("Condire.")));
        QVERIFY(!t.contains(QStringLiteral("Rombo")));
        // Every caption whole, the long ones too.
        QVERIFY2(!t.contains(QChar(0x2026)), qPrintable(t));
        for (const char* voce : {"Temperatura di conservazione", "Temperatura di servizio", "Tempo di preparazione",
                                 "Tempo di cottura", "Vino consigliato"})
            QVERIFY2(t.contains(QLatin1String(voce)), voce);
    }

    // Every save of a new card checks its title: the button, the Yes of
    // Nuovo and the Yes of closing. Refused, nothing is stored and the card
    // stays with its edits.
    void titoloGiaArchiviato_data()
    {
        QTest::addColumn<int>("via");   // 0 Salva, 1 Nuovo's Yes, 2 closing's Yes
        QTest::newRow("salva") << 0;
        QTest::newRow("nuovo") << 1;
        QTest::newRow("chiusura") << 2;
    }
    void titoloGiaArchiviato()
    {
        QFETCH(int, via);
        Banco b;
        SchedaGara w;
        NuovaScheda(w, QStringLiteral("rombo in crosta "));
        b.a.azzera();
        switch (via) {
        case 0:
            QVERIFY(!w.Salva());
            break;
        case 1:
            b.a.risposte = {vbYes};
            w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
            break;
        default:
            b.a.risposte = {vbYes};
            QVERIFY(!w.close());
            break;
        }
        QVERIFY(b.a.boxCon(TestoMessaggio(90)));
        QCOMPARE(b.schede(), 3);
        QCOMPARE(w.Testo(0), QStringLiteral("rombo in crosta "));
        QVERIFY(Attivo(w, "Salva"));
        QCOMPARE(w.CodiceCaricato(), 0);
        QCOMPARE(w.CmbSchede()->count(), 3);
    }

    // A new card never stored prints nothing, not the card chosen before it.
    void nuovaNonArchiviataNonSiStampa()
    {
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(0);
        QVERIFY(!b.stampa().isEmpty());
        NuovaScheda(w, QStringLiteral("Sogliola alla mugnaia"));
        b.a.risposte = {vbNo};
        QVERIFY(b.stampa().isEmpty());
        QCOMPARE(b.schede(), 3);
        // Answered Yes, it is stored first and then printed.
        b.a.risposte = {vbYes};
        const QStringList pagine = b.stampa();
        QCOMPARE(b.schede(), 4);
        QVERIFY(pagine.join(QString()).contains(QStringLiteral("Sogliola alla mugnaia")));
        QVERIFY(!Attivo(w, "Salva"));
    }

    void titoloVuoto()
    {
        Banco b;
        SchedaGara w;
        NuovaScheda(w, QStringLiteral("   "));
        b.a.azzera();
        b.a.risposte = {vbYes};
        QVERIFY(!w.close());
        QVERIFY(b.a.boxCon(TestoMessaggio(2)));
        QVERIFY(b.a.boxCon(TestoMessaggio(792)));
        QCOMPARE(b.schede(), 3);
    }

    // A save the store refuses shows "#020" and stops there: Salva stays on,
    // the lists unchanged, the print prints nothing.
    void salvataggioFallito()
    {
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(1);
        Scrivi(w, 1, QStringLiteral("Pesce"));
        b.a.sql(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON SchedaGara BEGIN SELECT RAISE(ABORT, 'no'); END"));
        b.a.azzera();
        QVERIFY(!w.Salva());
        QVERIFY(b.a.boxCon(QStringLiteral("#020")));
        QVERIFY(Attivo(w, "Salva"));
        QCOMPARE(b.colonna(2, QStringLiteral("Portata")), QStringLiteral("Secondo"));
        b.a.risposte = {vbYes};
        QVERIFY(b.stampa().isEmpty());
        QVERIFY(ControlloReport::Istanza().ReportFileName.isEmpty());
        // A new card whose insert fails: no code, nothing listed, nothing printed.
        b.a.sql(QStringLiteral("CREATE TRIGGER rifiuta2 BEFORE INSERT ON SchedaGara BEGIN SELECT RAISE(ABORT, 'no'); END"));
        b.a.risposte = {vbNo};
        NuovaScheda(w, QStringLiteral("Sogliola"));
        QVERIFY(!w.Salva());
        QCOMPARE(w.CodiceCaricato(), 0);
        QCOMPARE(w.CmbSchede()->count(), 3);
        b.a.risposte = {vbNo};
        QVERIFY(b.stampa().isEmpty());
    }

    // After Cancel, or a Yes whose save is refused, a pick keeps the card
    // and its edits; after No it loads the card picked.
    void sceltaDopoLaDomanda_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("rifiuta");
        QTest::addColumn<bool>("resta");
        QTest::newRow("annulla") << int(vbCancel) << false << true;
        QTest::newRow("sì rifiutato") << int(vbYes) << true << true;
        QTest::newRow("no") << int(vbNo) << false << false;
        QTest::newRow("sì") << int(vbYes) << false << false;
    }
    void sceltaDopoLaDomanda()
    {
        QFETCH(int, risposta);
        QFETCH(bool, rifiuta);
        QFETCH(bool, resta);
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(0);
        Scrivi(w, 1, QStringLiteral("Primo piatto"));
        if (rifiuta)
            Scrivi(w, 0, QString());   // no title: the save is refused
        b.a.risposte = {risposta};
        w.CmbSchede_GotFocus();
        w.CmbSchede_Click(1);
        if (resta) {
            QCOMPARE(w.CodiceCaricato(), 1);
            QCOMPARE(w.Testo(1), QStringLiteral("Primo piatto"));
            QVERIFY(Attivo(w, "Salva"));
            QCOMPARE(b.colonna(1, QStringLiteral("Portata")), QStringLiteral("Primo"));
            // Emptying the list text does not close the card either.
            w.CmbSchede()->setEditText(QString());
            QCOMPARE(w.Testo(1), QStringLiteral("Primo piatto"));
            QVERIFY(w.txt1(1)->isEnabled());
        } else {
            QCOMPARE(w.CodiceCaricato(), 2);
            QCOMPARE(w.Testo(0), QStringLiteral("Rombo in crosta"));
            QVERIFY(!Attivo(w, "Salva"));
            QCOMPARE(b.colonna(1, QStringLiteral("Portata")),
                     risposta == vbYes ? QStringLiteral("Primo piatto") : QStringLiteral("Primo"));
        }
    }

    void elimina()
    {
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(1);
        b.a.risposte = {vbNo};
        w.Toolbar1_ButtonClick(QStringLiteral("Elimina"));
        QCOMPARE(b.schede(), 3);
        QCOMPARE(w.Testo(0), QStringLiteral("Rombo in crosta"));
        w.Toolbar1_ButtonClick(QStringLiteral("Elimina"));   // Yes
        QCOMPARE(b.schede(), 2);
        QCOMPARE(w.Testo(0), QString());
        QVERIFY(!w.txt1(0)->isEnabled());
        QVERIFY(!Attivo(w, "Elimina"));
        QVERIFY(!Attivo(w, "Salva"));
        QCOMPARE(w.CodiceCaricato(), 0);
        // Still listed until the list is rebuilt.
        QCOMPARE(Posizione(w, QStringLiteral("Rombo in crosta")), 1);
        w.CmbSchede_DropDown();
        QCOMPARE(Posizione(w, QStringLiteral("Rombo in crosta")), -1);
    }

    // A card deleted meanwhile: Elimina deletes nothing else.
    void eliminaSenzaRiga()
    {
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(0);
        b.a.sql(QStringLiteral("DELETE FROM SchedaGara WHERE CodScheda = 1"));
        w.Toolbar1_ButtonClick(QStringLiteral("Elimina"));
        QCOMPARE(b.schede(), 2);
        QCOMPARE(b.colonna(2, QStringLiteral("Titolo")), QStringLiteral("Rombo in crosta"));
    }

    // The list searches for what is typed, key by key (no completion takes
    // the text over): one character finds the titles beginning with it, more
    // those containing them, a lone quote those holding one.
    void ricercaNellaLista_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("elenco");
        QTest::newRow("una lettera") << "r" << QStringList{"Risotto allo zafferano", "Rombo in crosta"};
        QTest::newRow("due lettere: ovunque nel titolo") << "ri"
            << QStringList{"Risotto allo zafferano", "Crema di riso"};
        QTest::newRow("parte del titolo") << "crost" << QStringList{"Rombo in crosta"};
        QTest::newRow("un apice") << "'" << QStringList{"Pan d'oro", "'Nduja"};
        QTest::newRow("vuoto: solo le schede con titolo") << ""
            << QStringList{"Risotto allo zafferano", "Rombo in crosta", "Crema di riso", "Pan d'oro", "'Nduja"};
        QTest::newRow("nessuna") << "zz" << QStringList{};
    }
    void ricercaNellaLista()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, elenco);
        Banco b;
        b.a.sql(QStringLiteral("INSERT INTO SchedaGara (CodScheda, Titolo) VALUES "
                               "(4, 'Crema di riso'), (5, 'Pan d''oro'), (6, '''Nduja')"));
        SchedaGara w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        sheets::ComboSchede* lista = w.CmbSchede();
        lista->setFocus();
        QLineEdit* riga = lista->lineEdit();
        QTest::keyClicks(riga, testo.isEmpty() ? QStringLiteral("x") : testo);
        if (testo.isEmpty())
            QTest::keyClick(riga, Qt::Key_Backspace);
        QCOMPARE(lista->currentText(), testo);
        QTest::keyClick(lista, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(lista->view()->isVisible() || elenco.isEmpty(), supporto::Attesa());
        QStringList voci;
        for (int i = 0; i < lista->count(); ++i)
            voci << lista->itemText(i);
        QCOMPARE(voci, elenco);
        QCOMPARE(lista->currentText(), testo);
        lista->hidePopup();
        // Opened again without typing: no new query, the list as it is.
        b.a.sql(QStringLiteral("INSERT INTO SchedaGara (Titolo) VALUES ('Rana in crosta')"));
        w.CmbSchede_DropDown();
        QCOMPARE(lista->count(), elenco.size());
    }

    // In English every box still writes and reads its own column: a card
    // typed and saved in a window opened in English, or switched to it, is
    // stored whole and comes back into the same boxes.
    void schedaInInglese_data()
    {
        QTest::addColumn<bool>("apertaInInglese");
        QTest::newRow("opened in English") << true;
        QTest::newRow("switched to English") << false;
    }
    void schedaInInglese()
    {
        QFETCH(bool, apertaInInglese);
        Banco b;
        std::optional<InLingua> inglese;
        if (apertaInInglese)
            inglese.emplace(QStringLiteral("English"));
        auto w = std::make_unique<SchedaGara>();
        w->show();
        if (!apertaInInglese)
            inglese.emplace(QStringLiteral("English"));
        // The captions speak English, the ingredients heading among them.
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("pnl1_14")));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("pnl1_14"))->text(), QStringLiteral("Ingredients"));

        const QStringList& colonne = sheets::ColonneGara();
        QCOMPARE(colonne.size(), 32);
        Clic(*w, "Nuovo");
        for (int i = 0; i < colonne.size(); ++i) {
            QWidget* box = w->txt1(i);
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("v%1 ").arg(i) + colonne[i]);
        }
        Clic(*w, "Salva");
        QVERIFY(!Attivo(*w, "Salva"));
        const qint32 codice = b.a.valore(QStringLiteral("SELECT MAX(CodScheda) FROM SchedaGara")).toInt();
        QCOMPARE(codice, 4);
        for (int i = 0; i < colonne.size(); ++i)
            QCOMPARE(b.colonna(codice, colonne[i]), QStringLiteral("v%1 ").arg(i) + colonne[i]);

        // Read back into a window of its own, still in English.
        w.reset();
        SchedaGara altra;
        altra.show();
        altra.CmbSchede_Click(Posizione(altra, QStringLiteral("v0 Titolo")));
        QCOMPARE(altra.CodiceCaricato(), codice);
        for (int i = 0; i < colonne.size(); ++i)
            QCOMPARE(altra.Testo(i), QStringLiteral("v%1 ").arg(i) + colonne[i]);
        QCOMPARE(altra.txt1(4)->property("Tag").toString(), QStringLiteral("Ingredienti"));
    }

    // Modifica > Elimina empties the boxes only: an edit, the store untouched.
    void deleteDalMenu()
    {
        Banco b;
        SchedaGara w;
        w.CmbSchede_Click(0);
        QVERIFY(Finestre().chiama(&w, proc::Elimina));
        QCOMPARE(w.Testo(0), QString());
        QVERIFY(Attivo(w, "Salva"));
        QCOMPARE(b.colonna(1, QStringLiteral("Titolo")), QStringLiteral("Risotto allo zafferano"));
        QVERIFY(w.Changed());
        w.setChanged(false);
        QVERIFY(w.close());
    }

    // The focused box is brought into view by steps, within the fixed range.
    void campoInVista()
    {
        Banco b;
        SchedaGara w;
        w.resize(760, 300);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Toolbar1_ButtonClick(QStringLiteral("Nuovo"));
        QScrollBar* s = w.VScroll1();
        QCOMPARE(s->value(), 0);
        w.txt1(20)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(s->value(), s->maximum());   // the cooking block: the range's end
        QCOMPARE(w.pct1()->y(), 4 - s->maximum());
        w.txt1(0)->setFocus();
        QCoreApplication::processEvents();
        // Back up by steps until the title is in view.
        QVERIFY(w.pct1()->y() + w.txt1(0)->y() >= 0);
        QVERIFY(s->value() < s->singleStep());
        QCOMPARE(w.pct1()->y(), 4 - s->value());
    }
};

QTEST_MAIN(TestSchedaGara)
#include "tst_schedagara.moc"
