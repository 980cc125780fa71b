// The export and import dialogs and the three commands, as a user drives
// them: the designed states and answers, a close by the frame counting as
// "NO", the code field of the base-recipe option, the export from the
// recipe tree and from the search list, and the import of a package on a
// second archive, also one that carries a main database.

#include "exchange/BancoScambio.h"

#include "exchange/ComandiScambio.h"
#include "exchange/Registra.h"
#include "exchange/frmEsporta.h"
#include "exchange/frmImporta.h"
#include "ui_frmEsporta.h"
#include "ui_frmImporta.h"
#include "recipes/Ricette.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "platform/zip/Zip.h"
#include "platform/zip/ZipGrezzo.h"
#include "services/Finestre.h"
#include "shell/Comandi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace scambio;

// No test waits on a modal dialog: ImpostaEsecuzioneDialoghi hands each dialog to a lambda that
// plays the user, and ImpostaSceltaPacchetto supplies the chosen file. The commands therefore
// finish before the next line of the test, which can check boxes, files and rows at once.
class TestDialoghiScambio : public QObject {
    Q_OBJECT
    std::unique_ptr<BancoScambio> b;

private slots:
    // Qt Test calls this before each test function and each data row, so every one starts on new
    // archives with the exporting side open.
    void init() { b = std::make_unique<BancoScambio>(); }
    void cleanup()
    {
        // The lambdas capture local variables of the test by reference, so they must not outlive
        // it. Empty functions take them out even when the test stopped at a failed check.
        ImpostaEsecuzioneDialoghi({});
        ImpostaSceltaPacchetto({});
        G().FormAttivo.clear();
        b.reset();
    }

    void esportaStatoProgettato()
    {
        frmEsporta d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Esportazione ricette"));
        QVERIFY(!d.Foto());
        QVERIFY(!d.Aggiungi());
        // Risposta is empty until the user answers, which keeps "not answered yet" apart from
        // "NO".
        QCOMPARE(d.Risposta, QString());
        d.show();
        d.close();   // the frame's close box
        QCOMPARE(d.Risposta, QStringLiteral("NO"));
        // A second dialog is needed because the first already holds its answer. click() works on a
        // button that is not on screen.
        frmEsporta e;
        e.controlli()->cmdSi->click();
        QCOMPARE(e.Risposta, QStringLiteral("SI"));
    }

    void esportaInInglese()
    {
        // The dialog takes its captions from the language set when it is built, so the setting
        // comes first.
        G().Impostazioni.Lingua = QStringLiteral("English");
        frmEsporta d;
        QCOMPARE(d.controlli()->cmdSi->text(), QStringLiteral("&Yes"));
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
        // Changing the setting alone does not touch an open dialog; the captions follow on the
        // LanguageChange event. sendEvent delivers it at once, so the next line can check the
        // result.
        QEvent cambio(QEvent::LanguageChange);
        QApplication::sendEvent(&d, &cambio);
        QCOMPARE(d.controlli()->cmdSi->text(), QStringLiteral("&Sì"));
    }

    // Every caption of the two dialogs is shown whole in both languages,
    // also after a live switch of the language.
    void testiInteriInEntrambeLeLingue_data()
    {
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<bool>("cambioDalVivo");
        QTest::newRow("italiano") << "Italiano" << false;
        QTest::newRow("inglese") << "English" << false;
        QTest::newRow("inglese dopo l'italiano") << "English" << true;
        QTest::newRow("italiano dopo l'inglese") << "Italiano" << true;
    }
    void testiInteriInEntrambeLeLingue()
    {
        QFETCH(QString, lingua);
        QFETCH(bool, cambioDalVivo);
        // For a live switch the dialogs are built in the other language: the row "inglese dopo
        // l'italiano" builds them in Italian and turns to English in the loop. Both exist before
        // the loop starts, so the second one also goes through a real switch.
        G().Impostazioni.Lingua = cambioDalVivo ? (lingua == "English" ? "Italiano" : "English") : lingua;
        frmEsporta esporta;
        frmImporta importa;
        for (QDialog* d : {static_cast<QDialog*>(&esporta), static_cast<QDialog*>(&importa)}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            if (cambioDalVivo) {
                G().Impostazioni.Lingua = lingua;
                QEvent cambio(QEvent::LanguageChange);
                QApplication::sendEvent(d, &cambio);
                // New texts make the layout post a request to itself. Without handling it here,
                // the widths measured below could be those of the old captions.
                QApplication::processEvents();
            }
            int controllati = 0;
            for (QWidget* w : d->findChildren<QWidget*>()) {
                QString testo;
                int spazio = 0;
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    testo = l->text();
                    spazio = l->contentsRect().width();
                } else if (auto* p = qobject_cast<QAbstractButton*>(w)) {
                    // The button's own hint holds its indicator and margins:
                    // the text is whole when the button is at least that wide.
                    testo = p->text();
                    // For a button 90 wide with a hint of 80 and a text of 50, 30 go to indicator
                    // and margins, which leaves 60 for the text.
                    spazio = p->width() - (p->sizeHint().width() - p->fontMetrics().horizontalAdvance(QString(testo).remove('&')));
                } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                    testo = g->title();
                    spazio = g->width() - 16;
                }
                // A single & only marks the shortcut letter and takes no room. Widgets of other
                // kinds leave the text empty and are skipped just below.
                testo.remove('&');
                if (testo.isEmpty())
                    continue;
                ++controllati;
                // The text is measured as a single line, so a label that fits only by wrapping
                // fails too.
                QVERIFY2(w->fontMetrics().horizontalAdvance(testo) <= spazio,
                         qPrintable(QStringLiteral("%1 %2: \"%3\" %4 > %5").arg(d->objectName(), w->objectName(), testo)
                                        .arg(w->fontMetrics().horizontalAdvance(testo)).arg(spazio)));
            }
            // Guards against a loop that passes because it found no captions to measure.
            QVERIFY(controllati >= 5);
            d->hide();
        }
        // Checks that the captions measured were really those of the language under test, not the
        // ones from before the switch.
        QCOMPARE(esporta.controlli()->Label2->text(),
                 lingua == "English" ? QStringLiteral("Export the recipes?") : QStringLiteral("Confermi operazione di esportazione ricette ?"));
        G().Impostazioni.Lingua = QStringLiteral("Italiano");
    }

    void importaCodice()
    {
        frmImporta d;
        auto* u = d.controlli();
        // The generic option is checked from the start while the field is still enabled; the
        // greying comes with a click. That is why the test clicks an option that is already
        // checked.
        QVERIFY(u->SSOption1_0->isChecked());
        QVERIFY(u->Text1->isEnabled());
        QVERIFY(u->cmdSi->isEnabled());
        QCOMPARE(u->Label1->text(), QStringLiteral("Codice:"));
        // The generic option greys and empties the code field.
        u->Text1->setText("x");
        u->SSOption1_0->click();
        QVERIFY(!u->Text1->isEnabled());
        QCOMPARE(u->Text1->text(), QString());
        QCOMPARE(u->Label1->text(), QString());
        // The base-recipe option brings the field back and waits for a code.
        u->SSOption1_1->click();
        QVERIFY(u->Text1->isEnabled());
        QCOMPARE(u->Label1->text(), QStringLiteral("Codice:"));
        QVERIFY(!u->cmdSi->isEnabled());
        // Spaces alone are not a code, so Confirm stays off.
        QTest::keyClicks(u->Text1, "  ");
        QVERIFY(!u->cmdSi->isEnabled());
        QTest::keyClicks(u->Text1, "ab1");
        // Letters become capitals as they are typed, and the two leading spaces stay in the field.
        QCOMPARE(u->Text1->text(), QStringLiteral("  AB1"));
        QVERIFY(u->cmdSi->isEnabled());
        // Back to the generic option: Confirm is usable again.
        u->Text1->clear();
        QVERIFY(!u->cmdSi->isEnabled());
        // The generic option needs no code, so it enables Confirm although the field is empty.
        u->SSOption1_0->click();
        QVERIFY(u->cmdSi->isEnabled());
        d.show();
        d.close();
        QCOMPARE(d.Risposta, QStringLiteral("NO"));
    }

    // Turns description|pattern pairs into Qt's filter syntax, joined by ";;". The pattern is
    // added in brackets only when the description lacks it: "Zip|*.zip" gains "(*.zip)", while the
    // first example already has it and is not doubled.
    void filtroDelFile()
    {
        QCOMPARE(FiltroFile("Pacchetti di ricette (*.zip)|*.zip|Tutti i file (*.*)|*.*"),
                 QStringLiteral("Pacchetti di ricette (*.zip);;Tutti i file (*.*)"));
        QCOMPARE(FiltroFile("Zip|*.zip"), QStringLiteral("Zip (*.zip)"));
    }

    void esportaDallAlberoEImportaAltrove()
    {
        // The commands are looked up by name in the shell's registry, so they have to be
        // registered before the checks below.
        exchange::Registra();
        QVERIFY(shell::Registro::istanza().comando("Menu_01_18"));
        QVERIFY(shell::Registro::istanza().comando("Menu_01_19"));
        QVERIFY(shell::Registro::istanza().comando("MnuEspTutte"));

        b->usa(BancoScambio::Origine);
        const qint64 p = b->prodotto({{"Descrizione", "Riso"}});
        const qint64 r = b->ricetta({{"Descrizione", "Risotto"}, {"CostoPorzione", 1.75}}, {{p, 0.08}}, "020", "FOTO-RISOTTO");
        // The recipe window: its tree with the recipe node selected.
        QWidget ricette;
        // A bare widget is enough here. What the export gets to work with is the registered window
        // name, the tree's object name and the key of the selected node, "R" followed by the
        // recipe id.
        auto* albero = new widgets::KeyedTree(&ricette);
        albero->setObjectName("TreeView1");
        albero->Add(QString(), widgets::KeyedTree::Last, "Radice", "Ricette", QString());
        albero->Add("Radice", widgets::KeyedTree::Child, "C020", "Primi", QString());
        albero->setSelectedItem(albero->Add("C020", widgets::KeyedTree::Child, "R" + QString::number(r), "Risotto", QString()));
        Finestre().registra("Ricette", &ricette, "RICETTE", {}, true);
        // Must match the name given to registra, since the export goes by the active window.
        G().FormAttivo = "RICETTE";

        // "NO": nothing happens.
        ImpostaEsecuzioneDialoghi([](QDialog* d) { d->reject(); });
        shell::Registro::istanza().comando("Menu_01_18")();
        QVERIFY(!QFile::exists(b->pacchetto()));

        // Photos ticked, "SI".
        QFile vecchio(CartellaLavoro() + "vecchio.jpg");
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.close();
        ImpostaEsecuzioneDialoghi([](QDialog* d) {
            auto* e = static_cast<frmEsporta*>(d);
            e->controlli()->Check1->setChecked(true);
            e->controlli()->cmdSi->click();
        });
        shell::Registro::istanza().comando("Menu_01_18")();
        // 217 is followed by the count and its noun: 908 for one recipe, 218 for the two in
        // esportaDallaRicerca.
        QVERIFY(b->boxCon(TestoMessaggio(217) + "\r\n1 " + TestoMessaggio(908)));
        QStringList membri = archiviozip::NomiVoci(b->pacchetto());
        // The order inside the zip is not under test, so the names are sorted before comparing.
        membri.sort();
        QCOMPARE(membri, (QStringList{FileDatabaseScambio, QStringLiteral("foto%1.jpg").arg(r)}));   // the work folder was emptied first

        // Import on the second archive through the command.
        b->usa(BancoScambio::Destinazione);
        G().FormAttivo = "RICETTE";
        bool ricaricato = false;
        QWidget ricetteDest;
        // The window registers a CaricaDati procedure that only sets a flag, so the test can tell
        // that the import asked the open recipe window to reload.
        Finestre().registra("Ricette", &ricetteDest, "RICETTE",
                            {{"CaricaDati", comeProcedura([&] { ricaricato = true; })}}, true);
        ImpostaEsecuzioneDialoghi([](QDialog* d) { static_cast<frmImporta*>(d)->controlli()->cmdSi->click(); });
        QString titolo;
        ImpostaSceltaPacchetto([&](const QString& t, const QString&) {
            titolo = t;
            return b->pacchetto();
        });
        b->azzera();
        shell::Registro::istanza().comando("Menu_01_19")();
        QCOMPARE(titolo, TestoMessaggio(317));
        QVERIFY2(b->boxCon(TestoMessaggio(220) + "1."), qPrintable(b->testi().join(" / ")));
        QVERIFY(ricaricato);
        // 1.75 was written on the recipe by hand and does not follow from its line, 0.08 of a
        // product at 10.0. Finding it here shows that the package's figure was kept.
        QCOMPARE(b->valore("SELECT CostoPorzione FROM Ricette WHERE Descrizione = 'Risotto'").toDouble(), 1.75);
        // The name is read from the row, so the test does not depend on what the import calls the
        // file.
        const QString foto = b->valore("SELECT NomeFile FROM Fotografie").toString();
        QFile f(b->immagini(BancoScambio::Destinazione) + foto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("FOTO-RISOTTO"));

        // A package that carries a main database is read as an exchange one.
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        // rename does not replace an existing file; it can work because spacchetta emptied the
        // folder before unpacking. The exchange database now has the main archive's file name, and
        // the import must still report one recipe.
        QVERIFY(QFile::rename(PercorsoDatabaseScambio(), CartellaLavoro() + FileDatabaseArchivio));
        const QString conArchivio = b->percorso("archivio.zip");
        QVERIFY(archiviozip::ScriviPacchetto(conArchivio, archiviozip::FileDellaCartella(CartellaLavoro())).ok());
        ImpostaSceltaPacchetto([&](const QString&, const QString&) { return conArchivio; });
        b->azzera();
        shell::Registro::istanza().comando("Menu_01_19")();
        QVERIFY2(b->boxCon(TestoMessaggio(220) + "1."), qPrintable(b->testi().join(" / ")));

        // A package without any database: 208. A cancelled choice: nothing.
        const QString soloFoto = b->percorso("solofoto.zip");
        // f is still the imported photo opened above, so the package holds that single file.
        QVERIFY(archiviozip::ScriviPacchetto(soloFoto, {f.fileName()}).ok());
        ImpostaSceltaPacchetto([&](const QString&, const QString&) { return soloFoto; });
        b->azzera();
        shell::Registro::istanza().comando("Menu_01_19")();
        // Compares the whole list of boxes, so any box besides 208 would fail the test.
        QCOMPARE(b->testi(), QStringList{TestoMessaggio(208)});
        ImpostaSceltaPacchetto([&](const QString&, const QString&) { return QString(); });
        b->azzera();
        shell::Registro::istanza().comando("Menu_01_19")();
        QVERIFY(b->boxes.isEmpty());
        // A hostile zip: the zip failure is shown, nothing imported.
        const QString ostile = b->percorso("ostile.zip");
        // The entry's name climbs out of the folder it would be unpacked into. One box with 158 is
        // expected and, since it is the only one, no import result is shown.
        QVERIFY(supporto::ScriviZipGrezzo(ostile, {{"../VorkanaIE.mdb", "x"}}));
        ImpostaSceltaPacchetto([&](const QString&, const QString&) { return ostile; });
        b->azzera();
        shell::Registro::istanza().comando("Menu_01_19")();
        QCOMPARE(b->boxes.size(), 1);
        QVERIFY(b->boxCon(TestoMessaggio(158)));
    }

    void esportaDallaFinestraRicette()
    {
        b->usa(BancoScambio::Origine);
        const qint64 p = b->prodotto({{"Descrizione", "Riso"}});
        const qint64 r = b->ricetta({{"Descrizione", "Risotto"}}, {{p, 0.08}});
        // The second recipe gives the final count its meaning: exporting more than the selected
        // node would give 2.
        b->ricetta({{"Descrizione", "Minestra"}}, {{p, 0.05}});
        Ricette w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        G().FormAttivo = "RICETTE";
        ImpostaEsecuzioneDialoghi([](QDialog* d) { static_cast<frmEsporta*>(d)->controlli()->cmdSi->click(); });
        // A course node selected: nothing to export, no package.
        QVERIFY(Finestre().chiama(&w, "TreeView1_NodeClick", {"R000020"}));
        QCOMPARE(w.TreeView1()->SelectedItem().Key(), QStringLiteral("R000020"));
        b->azzera();
        // The command's function is called directly, as this test does not register the commands.
        Menu_01_18_Click();
        QVERIFY(!QFile::exists(b->pacchetto()));
        // The recipe node: exactly that recipe.
        QVERIFY(Finestre().chiama(&w, "TreeView1_NodeClick", {"R" + QString::number(r)}));
        QCOMPARE(w.TreeView1()->SelectedItem().Key(), "R" + QString::number(r));
        b->azzera();
        Menu_01_18_Click();
        QVERIFY2(b->boxCon(TestoMessaggio(217) + "\r\n1 " + TestoMessaggio(908)), qPrintable(b->testi().join(" / ")));
        // The exported database is opened in a workspace of its own, which leaves the program's
        // open archive alone.
        dao::Workspace ws(QStringLiteral("Prova"));
        dao::Database x = ws.OpenDatabase(PercorsoDatabaseScambio(), PasswordArchivio(), true);
        QCOMPARE(x.OpenRecordset("SELECT Descrizione FROM Ricette", QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toString(),
                 QStringLiteral("Risotto"));
        QCOMPARE(x.OpenRecordset("SELECT Count(*) FROM Ricette", QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toInt(), 1);
        // Closed before the test ends, because the cleanup deletes the folder this file is in; the
        // database goes before its workspace.
        x.Close();
        ws.Close();
        w.close();
    }

    void esportaDallaRicerca()
    {
        b->usa(BancoScambio::Origine);
        const qint64 p = b->prodotto({{"Descrizione", "Uova"}});
        const qint64 r1 = b->ricetta({{"Descrizione", "Frittata"}}, {{p, 0.2}});
        const qint64 r2 = b->ricetta({{"Descrizione", "Zabaione"}}, {{p, 0.1}});
        QWidget ricerca;
        auto* lista = new widgets::KeyedList(&ricerca);
        lista->setObjectName("lstRicette");
        Finestre().registra("Ricerca", &ricerca, "RICERCA", {}, true);
        G().FormAttivo = "RICERCA";

        // Empty list: the context item shows no dialog.
        int dialoghi = 0;
        // Counts the dialogs as well as confirming them, so the test can tell a command that
        // stopped before asking from one that asked and then exported nothing.
        ImpostaEsecuzioneDialoghi([&](QDialog* d) {
            ++dialoghi;
            static_cast<frmEsporta*>(d)->controlli()->cmdSi->click();
        });
        // The context item looks at the list before it asks, so the count stays 0. The menu
        // command below asks first and finds nothing afterwards, which makes it 1.
        MnuEspTutte_Click();
        QCOMPARE(dialoghi, 0);
        // The menu command with an empty list exports nothing and writes no package.
        Menu_01_18_Click();
        QCOMPARE(dialoghi, 1);
        QVERIFY(!QFile::exists(b->pacchetto()));
        QVERIFY(!b->boxCon(TestoMessaggio(217)));

        // The list uses the same keys as the tree, "R" and the recipe id.
        lista->Add("R" + QString::number(r1), "Frittata");
        lista->Add("R" + QString::number(r2), "Zabaione");
        MnuEspTutte_Click();
        QCOMPARE(dialoghi, 2);
        // Both recipes of the list are exported though none is selected, and the count of 2 takes
        // the plural 218.
        QVERIFY(b->boxCon(TestoMessaggio(217) + "\r\n2 " + TestoMessaggio(218)));

        // Another active window: the dialog, the work folder emptied, nothing exported.
        G().FormAttivo = "MENU";
        b->azzera();
        Menu_01_18_Click();
        // The work folder was used by the export just before, so finding it empty shows that it is
        // cleared even when there is nothing to export.
        QVERIFY(!CartellaLavoroHaFile());
        QVERIFY(b->boxes.isEmpty());
    }
};

QTEST_MAIN(TestDialoghiScambio)
#include "tst_dialoghiscambio.moc"
