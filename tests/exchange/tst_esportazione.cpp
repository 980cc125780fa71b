// The export and the package: what the exchange database holds and how it
// is made, the round trip into an empty archive and back into the source,
// and what a failed recipe leaves.

#include "exchange/BancoScambio.h"
#include "exchange/Importazione.h"

#include "platform/zip/Zip.h"
#include "services/MessaggiZip.h"
#include "support/Cartelle.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace scambio;

class TestEsportazione : public QObject {
    Q_OBJECT
    std::unique_ptr<BancoScambio> b;

private slots:
    void init()
    {
        b = std::make_unique<BancoScambio>();
    }
    void cleanup() { b.reset(); }

    void pacchettoFattoDiOttoTabelleChiave()
    {
        const qint64 p = b->prodotto({{"Descrizione", "Farina"}});
        const qint64 r = b->ricetta({{"Descrizione", "Pane"}}, {{p, 1.0}});
        QCOMPARE(b->esporta({r}), 1);
        QVERIFY(b->boxCon(TestoMessaggio(217)));
        QStringList membri = archiviozip::NomiVoci(b->pacchetto());
        QCOMPARE(membri, QStringList{FileDatabaseScambio});

        // The exchange database opens with the archive's password, in a
        // folder whose name holds an apostrophe.
        QVERIFY(b->archivio(BancoScambio::Origine).contains('\''));
        dao::Workspace ws(QStringLiteral("Prova"));
        dao::Database x = ws.OpenDatabase(PercorsoDatabaseScambio(), PasswordArchivio(), true);
        QStringList tabelle = x.TableNames();
        QCOMPARE(tabelle.size(), 8);
        for (const TabellaScambio& t : TabelleScambio()) {
            const dao::TableDef def = x.TableDefs(t.tabella);
            const dao::TableDef arch = b->db().TableDefs(t.tabella);
            QCOMPARE(def.indexes.size(), 1);
            QCOMPARE(def.indexes.first().name, t.indice);
            QVERIFY(def.indexes.first().unique);
            QCOMPARE(def.indexes.first().fields, QStringList{t.chiave});
            for (const dao::FieldDef& f : arch.fields) {
                const dao::FieldDef* g = def.field(f.name);
                QVERIFY2(g, qPrintable(t.tabella + "." + f.name));
                QCOMPARE(int(g->type), int(f.type));
                QCOMPARE(g->size, f.size);
            }
        }
        // Keys keep the exporting archive's values.
        QCOMPARE(x.OpenRecordset("SELECT Id_Ricetta FROM Ricette", QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toLongLong(), r);
        x.Close();
        ws.Close();
    }

    void andataERitorno_data()
    {
        QTest::addColumn<quint32>("seme");
        const quint32 casuale = QRandomGenerator::global()->generate();
        qInfo("random seed of this run: %u", casuale);
        QTest::newRow("seme 1") << 1u;
        QTest::newRow("seme 77") << 77u;
        QTest::newRow("seme casuale") << casuale;
    }
    void andataERitorno()
    {
        QFETCH(quint32, seme);
        b->usa(BancoScambio::Origine);
        const QList<qint64> ids = b->generaArchivio(seme);
        const QStringList origine = b->vista();
        // The view holds every recipe and product, photos by their bytes.
        QVERIFY(origine.size() > ids.size());
        QVERIFY(!origine.filter(QRegularExpression("\\|foto:[0-9a-f]{32}$")).isEmpty());
        QVERIFY(!origine.filter(QRegularExpression("^P:.*\\|base:[^~|]")).isEmpty());
        QCOMPARE(b->esporta(ids), int(ids.size()));

        // Into an empty archive: every compared value arrives.
        b->azzera();
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), int(ids.size()));
        QVERIFY(b->boxCon(TestoMessaggio(220) + QString::number(ids.size()) + "."));
        const QStringList destinazione = b->vista();
        QVERIFY2(origine == destinazione, qPrintable(PrimaDifferenza(origine, destinazione)));

        // Back into the source with overwriting: no compared value changes.
        QCOMPARE(b->importa(BancoScambio::Origine, true), int(ids.size()));
        const QStringList ritorno = b->vista();
        QVERIFY2(origine == ritorno, qPrintable(PrimaDifferenza(origine, ritorno)));
        QCOMPARE(b->conta("SELECT Count(*) FROM Ricette"), int(ids.size()));
    }

    void ricettaFallitaNonLasciaRighe()
    {
        b->usa(BancoScambio::Origine);
        const QList<qint64> ids = b->generaArchivio(5, 4);
        // A first full export counts the writes of the last recipe.
        QList<int> passi;
        for (int prova = 0; prova < 2; ++prova) {
            SvuotaCartellaLavoro();
            EsportazioneRicette e({true, false});
            QVERIFY(e.CreaArchivioScambio());
            int fallisci = 0;
            int contatore = 0;
            if (prova == 1) {
                fallisci = passi.at(0) + 1 + int(QRandomGenerator::global()->bounded(passi.at(1) - passi.at(0)));
                qInfo("failing at write %d of (%d, %d]", fallisci, passi.at(0), passi.at(1));
            }
            e.PassoScrittura = [&](int n) {
                contatore = n;
                if (n == fallisci)
                    throw dao::DaoError(3026, "Disco pieno di prova");
            };
            b->azzera();
            for (int i = 0; i < ids.size() - 1; ++i)
                QVERIFY(e.EsportaRicetta(qint32(ids.at(i)), "r"));
            passi << contatore;
            const bool ultima = e.EsportaRicetta(qint32(ids.last()), "Ultima ricetta");
            passi << contatore;
            dao::Database x = e.DbEsporta();
            const int ricette = x.OpenRecordset("SELECT Count(*) FROM Ricette", QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toInt();
            const int righe = x.OpenRecordset("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = ?", QVariantList{ids.last()}, dao::dbOpenSnapshot).Fields(0).Value().toInt();
            const int foto = x.OpenRecordset("SELECT Count(*) FROM Fotografie WHERE Id_Ricetta = ?", QVariantList{ids.last()}, dao::dbOpenSnapshot).Fields(0).Value().toInt();
            if (prova == 0) {
                QVERIFY(ultima);
                QVERIFY(righe > 0);
            } else {
                QVERIFY(!ultima);
                QCOMPARE(righe, 0);
                QCOMPARE(foto, 0);
                QCOMPARE(ricette, int(ids.size()) - 1);
                QVERIFY(b->boxCon(TestoMessaggio(216) + "ULTIMA RICETTA" + TestoMessaggio(822)));
                QVERIFY(b->boxCon("3026"));
            }
        }
    }

    // An older archive holding two products or two recipes of one name
    // (same letters, other case, a trailing blank): the recipe that would
    // bring the second into the package is not exported, the box naming
    // the name; what the package holds its own import takes.
    void nomiDoppiNonEsportati_data()
    {
        QTest::addColumn<QString>("secondo");     // the second butter's name
        QTest::addColumn<bool>("ricetta");        // the namesakes are recipes, not products
        QTest::newRow("prodotti, stesse lettere") << "Burro" << false;
        QTest::newRow("prodotti, altre maiuscole") << "BURRO" << false;
        QTest::newRow("prodotti, spazio in coda") << "Burro " << false;
        QTest::newRow("ricette, altre maiuscole e spazio in coda") << "BURRO " << true;
    }
    void nomiDoppiNonEsportati()
    {
        QFETCH(QString, secondo);
        QFETCH(bool, ricetta);
        b->usa(BancoScambio::Origine);
        const qint64 burro = b->prodotto({{"Descrizione", "Burro"}, {"Prezzo", 8.0}});
        const qint64 altro = ricetta ? burro : b->prodotto({{"Descrizione", secondo}, {"Prezzo", 6.0}});
        const qint64 prima = b->ricetta({{"Descrizione", ricetta ? QStringLiteral("Burro") : QStringLiteral("Frolla")}},
                                        {{burro, 0.3}});
        const qint64 seconda = b->ricetta({{"Descrizione", ricetta ? secondo : QStringLiteral("Crema")}}, {{altro, 0.2}});
        b->azzera();
        QCOMPARE(b->esporta({prima, seconda}), 1);
        const int messaggio = ricetta ? MsgEsportaRicetteOmonime : MsgEsportaProdottiOmonimi;
        const QString parole = TestoMessaggio(messaggio).arg(TestoMessaggio(MsgNomeVolte).arg("Burro").arg(2));
        QVERIFY2(b->boxCon(TestoMessaggio(216) + QStringLiteral("ricetta %1").arg(seconda).toUpper()
                           + TestoMessaggio(822) + "\r\n" + parole),
                 qPrintable(b->testi().join(" / ")));
        // the package holds the first recipe alone, and is taken whole
        QVERIFY(b->spacchetta(BancoScambio::Destinazione));
        b->azzera();
        ImportazioneRicette i(false);
        QCOMPARE(i.ImportaRicette(), 1);
    }

    // A recipe the recipe window refuses to open (its number, a product of
    // its lines, or a base recipe it brings along numbered beyond the
    // archive's numbering) is not exported either: the box names it and
    // the number, and the package holds nothing of it. At the last number a
    // Long holds it travels.
    void ricetteCheLaFinestraRifiuta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("chiave");
        QTest::addColumn<int>("messaggio");   // the refusal, 0 exported
        for (const char* c : {"ricetta", "prodotto", "base"}) {
            const QString caso = QString::fromLatin1(c);
            const int rifiuto = caso == QLatin1String("prodotto") ? 1032 : 958;
            QTest::newRow(qPrintable(caso + " 2^31-1")) << caso << Q_INT64_C(2147483647) << 0;
            QTest::newRow(qPrintable(caso + " 2^31")) << caso << Q_INT64_C(2147483648) << rifiuto;
            QTest::newRow(qPrintable(caso + " 2^32+1")) << caso << Q_INT64_C(4294967297) << rifiuto;
        }
    }
    void ricetteCheLaFinestraRifiuta()
    {
        QFETCH(QString, caso);
        QFETCH(qint64, chiave);
        QFETCH(int, messaggio);
        b->usa(BancoScambio::Origine);
        const qint64 sale = b->prodotto({{"Descrizione", "Sale"}});
        qint64 id = 0;
        if (caso == QLatin1String("ricetta")) {
            id = b->ricetta({{"Id_Ricetta", chiave}, {"Descrizione", "Torta"}}, {{sale, 0.01}});
        } else if (caso == QLatin1String("prodotto")) {
            const qint64 zafferano = b->prodotto({{"Id_Prodotto", chiave}, {"Descrizione", "Zafferano"}});
            id = b->ricetta({{"Id_Ricetta", 10}, {"Descrizione", "Torta"}}, {{sale, 0.01}, {zafferano, 0.001}});
        } else {
            const qint64 base = b->ricetta({{"Id_Ricetta", chiave}, {"Descrizione", "Crema"}}, {{sale, 0.01}}, "200");
            const qint64 prodotto = b->valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(base)}).toLongLong();
            QVERIFY(prodotto > 0);
            // numbered apart: the engine would number it after the base
            id = b->ricetta({{"Id_Ricetta", 10}, {"Descrizione", "Torta"}}, {{sale, 0.01}, {prodotto, 0.2}});
        }
        SvuotaCartellaLavoro();
        EsportazioneRicette e({false, false});
        QVERIFY(e.CreaArchivioScambio());
        b->azzera();
        const bool esportata = e.EsportaRicetta(id, QStringLiteral("Torta"));
        dao::Database x = e.DbEsporta();
        const int ricette = x.OpenRecordset("SELECT Count(*) FROM Ricette", QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toInt();
        const int righe = x.OpenRecordset("SELECT Count(*) FROM Ingredienti", QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toInt();
        if (messaggio == 0) {
            QVERIFY(esportata);
            QCOMPARE(b->testi(), QStringList{});
            QCOMPARE(ricette, caso == QLatin1String("base") ? 2 : 1);
        } else {
            QVERIFY(!esportata);
            QVERIFY(!TestoMessaggio(messaggio).startsWith(QLatin1Char('(')));
            QCOMPARE(b->testi(), QStringList{TestoMessaggio(216) + "TORTA" + TestoMessaggio(822) + "\r\n"
                                             + TestoMessaggio(messaggio) + QString::number(chiave)});
            QCOMPARE(ricette, 0);
            QCOMPARE(righe, 0);
        }
    }

    void casiDellEsportazione()
    {
        b->usa(BancoScambio::Origine);
        const qint64 p = b->prodotto({{"Descrizione", "Burro"}}, false);
        const qint64 base = b->ricetta({{"Descrizione", "Besciamella"}}, {{p, 1.0}}, "200");
        const qint64 pb = b->valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(base)}).toLongLong();
        const qint64 buona = b->ricetta({{"Descrizione", "Lasagna"}}, {{p, 0.2}, {pb, 0.5}, {pb, 0.1}}, "020", "JPEGDATA");
        const qint64 orfana = b->ricetta({{"Descrizione", "Cannelloni"}}, {{pb, 0.5}});
        // A base product whose recipe was deleted: that recipe cannot travel.
        const qint64 morta = b->prodotto({{"Descrizione", "Ragù perso"}, {"Id_Tipo", "300"}, {"Id_Base", "99999"}});
        b->db().Execute("INSERT INTO Ingredienti (Id_Ricetta, Id_Prodotto, Quantita, Posizione) VALUES (?, ?, 1, 9)", {orfana, morta});

        // Photos not asked for: the row carries no name and no file travels.
        QCOMPARE(b->esporta({buona, orfana}, false), 1);
        QVERIFY(b->boxCon(TestoMessaggio(216) + "RICETTA " + QString::number(orfana)));
        QVERIFY(b->boxCon(TestoMessaggio(217) + "\r\n1 " + TestoMessaggio(908)));
        // The box counts what the import will find (the base recipe came
        // along) and names the file written.
        QVERIFY2(b->boxCon(TestoMessaggio(908) + "\r\n" + TestoMessaggio(972) + " 2\r\n" + TestoMessaggio(973) + ' '
                           + QDir::toNativeSeparators(b->pacchetto())),
                 qPrintable(b->testi().join(" / ")));
        QCOMPARE(archiviozip::NomiVoci(b->pacchetto()), QStringList{FileDatabaseScambio});
        {
            dao::Workspace ws(QStringLiteral("Prova"));
            dao::Database x = ws.OpenDatabase(PercorsoDatabaseScambio(), PasswordArchivio(), true);
            auto n = [&](const QString& sql) { return x.OpenRecordset(sql, QVariantList{}, dao::dbOpenSnapshot).Fields(0).Value().toInt(); };
            QCOMPARE(n("SELECT Count(*) FROM Ricette"), 2);                 // the recipe and its base recipe
            QCOMPARE(n("SELECT Count(*) FROM Ingredienti WHERE Id_Ricetta = " + QString::number(buona)), 3);
            QCOMPARE(n("SELECT Count(*) FROM Prodotti"), 2);                // shared and repeated once each
            QCOMPARE(n("SELECT Count(*) FROM Prodotti_Ext"), 1);            // the product without one travels alone
            QCOMPARE(n("SELECT Count(*) FROM Fotografie WHERE NomeFile IS NULL AND PathFile IS NULL"), 2);
            x.Close();
            ws.Close();
        }

        // Adding to the previous export: a recipe already there counts and
        // the photo option brings its file now only for new recipes.
        b->azzera();
        QCOMPARE(b->esporta({buona, base}, true, true), 2);
        QCOMPARE(archiviozip::NomiVoci(b->pacchetto()), QStringList{FileDatabaseScambio});

        // Adding with an empty work folder stops before copying: 214.
        SvuotaCartellaLavoro();
        b->azzera();
        QFile::remove(b->pacchetto());
        QCOMPARE(b->esporta({buona}, true, true), 0);
        QVERIFY(b->boxCon(TestoMessaggio(214)));
        QVERIFY(!QFile::exists(b->pacchetto()));

        // A fresh export with photos carries the file under its bare name.
        b->azzera();
        QCOMPARE(b->esporta({buona}, true), 1);
        QStringList membri = archiviozip::NomiVoci(b->pacchetto());
        membri.sort();
        QCOMPARE(membri, (QStringList{FileDatabaseScambio, QStringLiteral("foto%1.jpg").arg(buona)}));
    }

    // "Aggiungi" writes only into an exchange database this run of the
    // program wrote, and never with a journal beside it: one left by an
    // import, one changed behind the program's back, or one with a planted
    // journal (whose roll-back would delete the file it names) is refused.
    // With no database there at all (a refused package emptied the work
    // folder) the one box says so in words, naming no engine error.
    void aggiungiSoloAlProprioArchivio_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("voce");
        QTest::newRow("lasciato da un'importazione") << 0 << 932;
        QTest::newRow("cambiato da altri") << 1 << 932;
        QTest::newRow("giornale accanto") << 2 << 932;
        QTest::newRow("cartella svuotata da un pacchetto rifiutato") << 3 << 946;
    }
    void aggiungiSoloAlProprioArchivio()
    {
        QFETCH(int, caso);
        QFETCH(int, voce);
        const qint64 r = b->ricetta({{"Descrizione", "Pane"}});
        const qint64 s2 = b->ricetta({{"Descrizione", "Focaccia"}});
        QCOMPARE(b->esporta({r}), 1);
        const QString vittima = b->percorso("vittima.txt");
        supporto::Scrivi(vittima, "DA NON TOCCARE");
        const QString db = PercorsoDatabaseScambio();
        if (caso == 0) {
            // Another installation's package, unpacked by an import.
            b->usa(BancoScambio::Destinazione);
            const qint64 altra = b->ricetta({{"Descrizione", "Grissini"}});
            SvuotaCartellaLavoro();
            QCOMPARE(EsportaRicetteSelezionate({{qint32(altra), "Grissini"}}, {false, false}), 1);
            QVERIFY(b->spacchetta(BancoScambio::Origine));
        } else if (caso == 1) {
            QFile f(db);
            QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Append));
            f.write(QByteArray(1024, '\0'));
        } else if (caso == 2) {
            supporto::Scrivi(db + "-journal", "giornale che nomina " + QFile::encodeName(vittima));
        } else {
            SvuotaCartellaLavoro();
            QVERIFY(!QFileInfo::exists(db));
        }
        const QByteArray prima = supporto::Contenuto(db);
        const QByteArray pacchettoPrima = supporto::Contenuto(b->pacchetto());
        b->azzera();
        QCOMPARE(b->esporta({s2}, true, true), 0);
        QCOMPARE(b->testi(), QStringList{TestoMessaggio(214) + "\r\n" + TestoMessaggio(voce)});
        QCOMPARE(supporto::Contenuto(db), prima);
        QCOMPARE(supporto::Contenuto(b->pacchetto()), pacchettoPrima);
        QCOMPARE(supporto::Contenuto(vittima), QByteArray("DA NON TOCCARE"));

        // Its own, untouched: adding goes on.
        QCOMPARE(b->esporta({r}), 1);
        b->azzera();
        QCOMPARE(b->esporta({s2}, true, true), 1);
        QVERIFY(b->boxCon(TestoMessaggio(217)));
    }

    // Older or imported data: a recipe without a method or a photo row
    // travels without them and comes back whole.
    void ricettaSenzaMetodoNeFoto()
    {
        const qint64 p = b->prodotto({{"Descrizione", "Farina"}});
        const qint64 r = b->ricetta({{"Descrizione", "Pane azzimo"}}, {{p, 1.0}});
        b->db().Execute("DELETE FROM Esecuzioni WHERE Id_Ricetta = ?", QVariantList{r});
        b->db().Execute("DELETE FROM Fotografie WHERE Id_Ricetta = ?", QVariantList{r});
        for (const bool foto : {true, false}) {
            b->azzera();
            QCOMPARE(b->esporta({r}, foto), 1);
            QCOMPARE(b->testi().size(), 1);
            QVERIFY2(b->testi().constFirst().startsWith(TestoMessaggio(217) + "\r\n1 " + TestoMessaggio(908) + "\r\n"
                                                        + TestoMessaggio(973) + ' '),
                     qPrintable(b->testi().join('|')));
        }
        QCOMPARE(b->importa(BancoScambio::Destinazione, false), 1);
        QCOMPARE(b->conta("SELECT Count(*) FROM Ingredienti INNER JOIN Ricette ON Ingredienti.Id_Ricetta = Ricette.Id_Ricetta "
                          "WHERE Ricette.Descrizione = 'Pane azzimo'"), 1);
    }

    void pacchettoNonScrivibile()
    {
        b->usa(BancoScambio::Origine);
        const qint64 r = b->ricetta({{"Descrizione", "Pane"}});
        G().Impostazioni.ImportaEsporta = b->percorso("non/esiste/");
        b->usa(BancoScambio::Origine);
        G().Impostazioni.ImportaEsporta = b->percorso("non/esiste/");
        SvuotaCartellaLavoro();
        b->azzera();
        QCOMPARE(EsportaRicetteSelezionate(QList<RicettaDaEsportare>{{qint32(r), "Pane"}}, {}), 1);
        QVERIFY(b->boxCon(TestoMessaggio(219)));
        QVERIFY(!b->boxCon(TestoMessaggio(217)));
        // No exchange folder at all: the same box says what to set.
        G().Impostazioni.ImportaEsporta.clear();
        b->azzera();
        QCOMPARE(EsportaRicetteSelezionate(QList<RicettaDaEsportare>{{qint32(r), "Pane"}}, {}), 1);
        QVERIFY(b->boxCon(TestoMessaggio(219) + "\r\n" + TestoMessaggio(832)));
        // the one cause, not the list of what can go wrong writing a package
        QCOMPARE(b->contaBox(QString()), 1);
        for (int voce : VociEsitoZip(archiviozip::ArchivioNonScrivibile))
            QVERIFY2(!b->boxCon(TestoMessaggio(voce)), qPrintable(b->testi().join(" / ")));
    }
};

QTEST_MAIN(TestEsportazione)
#include "tst_esportazione.moc"
