// Archive maintenance on real files: verification of a good, a foreign, a
// damaged and a wrongly keyed file; compaction that really shrinks the file;
// repair that checks the file and reports what it finds.
#include "support/PassiMotore.h"
#include "support/Tempi.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Manutenzione.h"
#include "services/Messaggi.h"
#include "support/RegistroBox.h"
#include "support/Archivi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Password = QStringLiteral("prova-chiave");

// A keyed file of the archive's catalogue, changed by the statements of
// `poi` and, when righe > 0, with that many long notes.
void creaArchivio(const QString& path, int righe = 0, const QString& poi = QString())
{
    QStringList ddl{supporto::SchemaCatalogo()};
    if (!poi.isEmpty())
        ddl << poi;
    if (righe > 0) {
        for (int i = 0; i < righe; ++i)
            ddl << QStringLiteral("INSERT INTO \"Appunti\" (\"Testo\") VALUES ('%1')")
                       .arg(QString(2000, QLatin1Char('a' + i % 26)));
    }
    supporto::CreaFileArchivio(path, ddl.join(QStringLiteral(";\n")), Password);
}

// A keyed file of the given tables, one column each.
void creaTabelle(const QString& path, const QStringList& tabelle, const QString& password = Password)
{
    QStringList ddl;
    for (const QString& t : tabelle)
        ddl << QStringLiteral("CREATE TABLE \"%1\" (x)").arg(t);
    supporto::CreaFileArchivio(path, ddl.join(QStringLiteral(";\n")), password);
}

// Recipes whose description index no longer agrees with the table: the
// index is declared on another column than the one its entries hold.
const QString kIndiceDiscorde =
    QStringLiteral("INSERT INTO \"Ricette\" (\"Descrizione\") VALUES ('Risotto'), ('Brodo');\n")
    + supporto::IndiceDiscorde(QStringLiteral("Ricette.Descrizione"), QStringLiteral("Ricette"), QStringLiteral("Chef"));

} // namespace

class TestManutenzione : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    supporto::RegistroBox m_box{supporto::RegistroBox::SempreOk};

    QString buono() { return m_dir.filePath(QStringLiteral("buono.mdb")); }

private slots:
    void initTestCase()
    {
        G().TestiMessaggi = QStringList();
        for (int i = 0; i <= 600; ++i)
            G().TestiMessaggi << QStringLiteral("E%1").arg(i);
        creaArchivio(buono());
    }
    void init()
    {
        m_box.azzera();
    }

    void verifica_data()
    {
        using E = EsitoArchivio;
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("esito");
        QTest::addColumn<int>("quale");      // EsitoArchivio, -1 when either way is right
        QTest::addColumn<QString>("motivo"); // part of the reason, or ""
        const QString manca = TestoMessaggio(898);
        const QString danno = TestoMessaggio(899);
        QTest::newRow("the archive") << "buono" << true << int(E::Sano) << "";
        QTest::newRow("a keyed file of other tables") << "estraneo" << false << int(E::NonValido) << manca;
        QTest::newRow("an archive missing one table") << "incompleto" << false << int(E::NonValido)
                                                      << manca + "Appunti";
        QTest::newRow("an archive missing one column") << "colonna" << false << int(E::NonValido)
                                                       << manca + "Appunti.Testo";
        QTest::newRow("an index that disagrees with its table") << "indice" << false << int(E::NonValido) << danno;
        QTest::newRow("wrong password") << "password" << false << int(E::NonApribile) << TestoMessaggio(605);
        QTest::newRow("a text file") << "testo" << false << int(E::NonApribile) << TestoMessaggio(605);
        QTest::newRow("a damaged archive") << "danneggiato" << false << -1 << "";
        QTest::newRow("a cut archive") << "troncato" << false << -1 << "";
        QTest::newRow("no file") << "mancante" << false << int(E::MancanteOVuoto) << TestoMessaggio(886);
        QTest::newRow("a file of 0 bytes") << "vuoto" << false << int(E::MancanteOVuoto) << TestoMessaggio(606);
        QTest::newRow("a keyed file without tables") << "senzatabelle" << false << int(E::MancanteOVuoto)
                                                     << TestoMessaggio(606);
        QTest::newRow("the supplied file") << "fornito" << true << int(E::Sano) << "";
    }
    void verifica()
    {
        QFETCH(QString, caso);
        QFETCH(bool, esito);
        QFETCH(int, quale);
        QFETCH(QString, motivo);
        QString file = m_dir.filePath(caso + QStringLiteral(".mdb"));
        QString password = Password;
        if (caso == QLatin1String("buono") || caso == QLatin1String("password")) {
            file = buono();
            if (caso == QLatin1String("password"))
                password = QStringLiteral("altra");
        } else if (caso == QLatin1String("estraneo")) {
            creaTabelle(file, {QStringLiteral("Clienti"), QStringLiteral("Ordini")});
        } else if (caso == QLatin1String("incompleto")) {
            creaArchivio(file, 0, QStringLiteral("DROP TABLE \"Appunti\""));
        } else if (caso == QLatin1String("colonna")) {
            creaArchivio(file, 0, QStringLiteral("DROP TABLE \"Appunti\"; CREATE TABLE \"Appunti\" (\"CodAppunto\" INTEGER)"));
        } else if (caso == QLatin1String("indice")) {
            creaArchivio(file, 0, kIndiceDiscorde);
        } else if (caso == QLatin1String("testo")) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write("Non sono un archivio.\n");
        } else if (caso == QLatin1String("danneggiato") || caso == QLatin1String("troncato")) {
            creaArchivio(file, 200);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (caso == QLatin1String("troncato")) {
                QVERIFY(f.resize(f.size() / 2 + 100));
            } else {
                f.seek(f.size() / 2);
                f.write(QByteArray(8192, '\x5a'));
            }
        } else if (caso == QLatin1String("vuoto")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("senzatabelle")) {
            dao::Workspace ws(QStringLiteral("Vuoto"));
            ws.CreateDatabase(file, Password).Close();
        } else if (caso == QLatin1String("fornito")) {
            file = QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb");
            if (!QFile::exists(file))
                QSKIP("the supplied database file has not been built");
            password = QStringLiteral("kitchenvault42");
        }
        QString trovato;
        QCOMPARE(VerificaArchivio(file, password, &trovato), esito);
        QCOMPARE(trovato.isEmpty(), esito);
        if (!motivo.isEmpty())
            QVERIFY2(trovato.startsWith(motivo), qPrintable(trovato));
        // Never the engine's own words.
        for (const char* grezzo : {"missing", "btree", "row ", "Not a valid", "cannot find", "malformed"})
            QVERIFY2(!trovato.contains(QLatin1String(grezzo)), qPrintable(trovato));
        if (quale >= 0)
            QCOMPARE(int(ControllaArchivio(file, password)), quale);
        QVERIFY(m_box.boxes.isEmpty());   // the callers decide what to do
    }

    // Every form asks for every table and column of the catalogue, and
    // names all that is missing; the start-up's quick form differs only in
    // the engine's check, which leaves the indexes to the whole form.
    void avvioVeloceCompletoIntero_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("senza");    // lines taken out of the catalogue
        QTest::addColumn<QString>("poi");          // statements after the catalogue
        QTest::addColumn<bool>("avvioSano");
        QTest::addColumn<QString>("mancanti");     // what the reason names, "" when sound
        const QString costoLordo = QStringLiteral("  \"CostoLordo\"         DOUBLE,\n");
        QTest::newRow("one table dropped") << "tabella" << QStringList() << "DROP TABLE \"Classificazioni\"" << false
                                           << "Classificazioni";
        QTest::newRow("one column missing") << "colonna" << QStringList{costoLordo} << "" << false
                                            << "Prodotti.CostoLordo";
        QTest::newRow("a table and a column") << "due" << QStringList{costoLordo} << "DROP TABLE \"Classificazioni\""
                                              << false << "Classificazioni, Prodotti.CostoLordo";
        QTest::newRow("an index that disagrees with its table") << "indice" << QStringList() << kIndiceDiscorde
                                                                << true << "";
    }
    void avvioVeloceCompletoIntero()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, senza);
        QFETCH(QString, poi);
        QFETCH(bool, avvioSano);
        QFETCH(QString, mancanti);
        const QString file = m_dir.filePath(QStringLiteral("modi-") + caso + QStringLiteral(".mdb"));
        QString catalogo = supporto::SchemaCatalogo();
        for (const QString& riga : senza) {
            QVERIFY(catalogo.contains(riga));
            catalogo.remove(riga);
        }
        supporto::CreaFileArchivio(file, poi.isEmpty() ? catalogo : catalogo + QStringLiteral(";\n") + poi, Password);
        for (const ModoControllo modo : {ModoControllo::Avvio, ModoControllo::Completo}) {
            QString motivo;
            const bool sano = modo == ModoControllo::Avvio && avvioSano;
            QCOMPARE(ControllaArchivio(file, Password, &motivo, modo),
                     sano ? EsitoArchivio::Sano : EsitoArchivio::NonValido);
            if (!mancanti.isEmpty())
                QCOMPARE(motivo, TestoMessaggio(898) + mancanti);
            else if (!sano)
                QVERIFY(motivo.startsWith(TestoMessaggio(899)));
        }
    }

    // What another tool declared beside the rows (a trigger, a view, a
    // table's statement, an index of its own) is refused in every form of
    // the check, named, from the schema table alone: at once, whatever it
    // would cost to run, and with the file as it was.
    void codiceEstraneo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("voce");
        for (const supporto::CodiceEstraneo& c : supporto::CodiciEstranei())
            QTest::newRow(c.caso) << QString::fromLatin1(c.caso) << c.voce;
        // The engine builds an object from its statement, not from the
        // type its row claims.
        QTest::newRow("a view in a row typed as a table") << "vista come tabella" << 1081;
    }
    void codiceEstraneo()
    {
        QFETCH(QString, caso);
        QFETCH(int, voce);
        const QString file = m_dir.filePath(QStringLiteral("estraneo-%1.mdb").arg(QTest::currentDataTag()).remove(QLatin1Char('\'')));
        QFile::remove(file);
        QVERIFY(QFile::copy(buono(), file));
        if (caso == QLatin1String("vista come tabella")) {
            QVERIFY(supporto::PiantaCodiceEstraneo(file, Password, QStringLiteral("vista al posto di Messaggi")));
            dao::Workspace ws(QStringLiteral("Tipo"));
            dao::Database db = ws.OpenDatabase(file, Password);
            QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral(
                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'table' WHERE type = 'view';"
                "PRAGMA writable_schema = OFF")));
            db.Close();
            ws.Close();
        } else {
            QVERIFY(supporto::PiantaCodiceEstraneo(file, Password, caso));
        }
        const QByteArray prima = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString parole = TestoMessaggio(voce).section(QStringLiteral("%1"), 0, 0);
        QVERIFY(!parole.isEmpty());
        for (const ModoControllo modo : {ModoControllo::Avvio, ModoControllo::Completo, ModoControllo::Anteprima}) {
            QString motivo;
            const auto controlla = [&](const QString& f, QString* m) {
                return modo == ModoControllo::Anteprima ? ControllaFileEstraneo(f, Password, m, modo)
                                                        : ControllaArchivio(f, Password, m, modo);
            };
            EsitoArchivio esito = EsitoArchivio::Sano;
            QString motivoBuono;
            // (the opening derives the key from the password, as it does for
            // the sound file; nothing the file declares ran, or this would
            // cost far more, or never return)
            const double volte = supporto::VolteIlRiferimento([&] { controlla(buono(), &motivoBuono); },
                                                              [&] { esito = controlla(file, &motivo); });
            QCOMPARE(esito, EsitoArchivio::NonValido);
            QVERIFY2(motivo.startsWith(TestoMessaggio(1080)) && motivo.contains(parole), qPrintable(motivo));
            QVERIFY2(volte < 20, qPrintable(QString::number(volte)));
        }
        QVERIFY(!RiparaArchivio(file, Password));
        // The comparison itself, on the file open: a reading of its schema
        // table.
        {
            dao::Workspace ws(QStringLiteral("Misura"));
            dao::Database db = ws.OpenDatabaseImmutable(file, Password);
            DifferenzeDalDisegno d;
            const qint64 passi = supporto::PassiMotore(db.handle(), [&] { d = DifferenzeDalCatalogo(db.handle()); });
            const qint64 schema = supporto::PassiLetturaSchema(db.handle());
            QVERIFY2(passi < 20 * schema, qPrintable(QStringLiteral("%1 %2").arg(passi).arg(schema)));
            QVERIFY(!d.nessuna());
            db.Close();
            ws.Close();
        }
        QCOMPARE(m_box.boxes.size(), 1);
        QVERIFY2(m_box.boxes[0].testo.startsWith(TestoMessaggio(1080)) && m_box.boxes[0].testo.contains(parole),
                 qPrintable(m_box.boxes[0].testo));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
    }

    // Each object judged by what it can make the engine or the program do:
    // what runs nothing is kept (and named among those accepted), what
    // would run, or changes what the program's saves do, is named by its
    // entry. Statements through the engine as the sqlcipher shell runs them;
    // forms the engine refuses to create written into its schema table.
    void giudizioCatalogo_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("voce");        // 0: accepted
        QTest::addColumn<QString>("nome");    // accepted: one of the objects kept
        const QString scrivibile = QStringLiteral("PRAGMA writable_schema = ON; ");
        QTest::newRow("the engine's statistics") << "ANALYZE" << 0 << "sqlite_stat1";
        QTest::newRow("a plain index") << "CREATE INDEX mio_prezzo ON Prodotti(Prezzo)" << 0 << "mio_prezzo";
        QTest::newRow("a plain index, quoted, ordered, by a known collation")
            << "CREATE INDEX \"mio nome\" ON Prodotti (\"Descrizione\" COLLATE NOCASE DESC, [Prezzo] ASC, "
               "`Id_Tipo` COLLATE JETTEXT)" << 0 << "mio nome";
        QTest::newRow("a plain index, its names in another case") << "CREATE INDEX mio ON PRODOTTI (prezzo)" << 0 << "mio";
        QTest::newRow("a table of one's own with a default, a key and a reference")
            << "CREATE TABLE Mie (a TEXT PRIMARY KEY, b INTEGER DEFAULT (1 + 1) REFERENCES Prodotti (Id_Prodotto))"
            << 0 << "sqlite_autoindex_Mie_1";
        QTest::newRow("a unique index on a table of one's own")
            << "CREATE TABLE Mie (a, b); CREATE UNIQUE INDEX MieB ON Mie (b, a)" << 0 << "MieB";
        QTest::newRow("an index on a text that is no column")
            << "CREATE INDEX sp ON Prodotti (\"Non una colonna\")" << 1085 << "";
        QTest::newRow("an index on an expression") << "CREATE INDEX e ON Prodotti (Prezzo * 2)" << 1085 << "";
        QTest::newRow("an index on a function") << "CREATE INDEX e ON Prodotti (lower(Descrizione))" << 1085 << "";
        QTest::newRow("a partial index") << "CREATE INDEX p ON Prodotti (Prezzo) WHERE Prezzo > 0" << 1086 << "";
        QTest::newRow("an expression index on a table of one's own")
            << "CREATE TABLE Mie (a); CREATE INDEX e ON Mie (a + 1)" << 1085 << "";
        QTest::newRow("a unique index on a program table")
            << "CREATE UNIQUE INDEX u ON Prodotti (Descrizione)" << 1044 << "";
        QTest::newRow("an index named as the data layer names the program's")
            << "CREATE INDEX Descrizione ON Prodotti (Prezzo)" << 1087 << "";
        QTest::newRow("an index named with another table's prefix")
            << "CREATE INDEX \"Altra.Id_Base\" ON Prodotti (Prezzo)" << 1087 << "";
        QTest::newRow("an index named as a primary key") << "CREATE INDEX primarykey ON Ricette (Chef)" << 1087 << "";
        QTest::newRow("an index by a collation the program lacks")
            << "CREATE INDEX c ON Prodotti (Descrizione COLLATE NOCASE); " + scrivibile
                   + "UPDATE sqlite_master SET sql = replace(sql, 'NOCASE', 'Straniera') WHERE name = 'c'"
            << 1045 << "";
        QTest::newRow("a table of one's own with a CHECK") << "CREATE TABLE Mie (a CHECK (a > 0))" << 1043 << "";
        QTest::newRow("a table of one's own by a collation the program lacks")
            << "CREATE TABLE Mie (a COLLATE NOCASE); " + scrivibile
                   + "UPDATE sqlite_master SET sql = replace(sql, 'NOCASE', 'Straniera') WHERE name = 'Mie'"
            << 1043 << "";
        QTest::newRow("a table named as the information tables") << "CREATE TABLE \"z Mia\" (a)" << 1083 << "";
        QTest::newRow("a program table named in another case")
            << scrivibile + "UPDATE sqlite_master SET sql = replace(sql, '\"Appunti\"', 'APPUNTI') "
                            "WHERE name = 'Appunti'" << 1084 << "";
        QTest::newRow("a virtual table") << "CREATE VIRTUAL TABLE Cerca USING fts4 (Testo)" << 1046 << "";
        QTest::newRow("a view") << "CREATE VIEW V AS SELECT 1" << 1081 << "";
        QTest::newRow("a trigger on a table of one's own")
            << "CREATE TABLE Mie (a); CREATE TRIGGER t AFTER INSERT ON Mie BEGIN DELETE FROM Ricette; END" << 1082 << "";
    }
    void giudizioCatalogo()
    {
        QFETCH(QString, sql);
        QFETCH(int, voce);
        QFETCH(QString, nome);
        const QString file = m_dir.filePath(QStringLiteral("giudizio.mdb"));
        QFile::remove(file);
        QVERIFY(QFile::copy(buono(), file));
        {
            dao::Workspace ws(QStringLiteral("Shell"));
            dao::Database db = ws.OpenDatabase(file, Password);
            QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral("INSERT INTO Prodotti (Descrizione, Prezzo) "
                                                              "VALUES ('Farina', 1.2), ('Sale', 0.4); ") + sql));
            db.Close();
            ws.Close();
        }
        dao::Workspace ws(QStringLiteral("Giudizio"));
        dao::Database db = ws.OpenDatabaseImmutable(file, Password);
        const DifferenzeDalDisegno d = DifferenzeDalCatalogo(db.handle());
        db.Close();
        ws.Close();
        if (voce == 0) {
            QVERIFY2(d.nessuna(), qPrintable(d.testo()));
            QVERIFY2(d.accolti.contains(nome), qPrintable(d.accolti.join(QStringLiteral(", "))));
            QCOMPARE(ControllaArchivio(file, Password, nullptr, ModoControllo::Avvio), EsitoArchivio::Sano);
            return;
        }
        QVERIFY(!d.nessuna());
        const QString parole = TestoMessaggio(voce).section(QStringLiteral("%1"), 0, 0);
        QCOMPARE(d.oggetti.size() + d.tabelle.size(), 1);
        QVERIFY2((d.oggetti + d.tabelle).first().startsWith(parole), qPrintable(d.testo()));
        QString motivo;
        QCOMPARE(ControllaArchivio(file, Password, &motivo, ModoControllo::Avvio), EsitoArchivio::NonValido);
        QVERIFY2(motivo.startsWith(TestoMessaggio(1080)) && motivo.contains(parole), qPrintable(motivo));
    }

    // What a user adds with the shell and runs nothing leaves the archive
    // opening in every form of the check and through the repair, the file
    // as it was, at once.
    void innocuo_data()
    {
        supporto::RigheCodiciInnocui();
    }
    void innocuo()
    {
        QFETCH(QString, caso);
        const QString file = m_dir.filePath(QStringLiteral("innocuo.mdb"));
        QFile::remove(file);
        creaArchivio(file, 20);
        QVERIFY(supporto::PiantaCodiceEstraneo(file, Password, caso));
        const auto contenuto = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray prima = contenuto();
        for (const ModoControllo modo : {ModoControllo::Avvio, ModoControllo::Completo, ModoControllo::Anteprima}) {
            QString motivo;
            QList<EsitoArchivio> esiti;
            const auto controlla = [&](const QString& f, QString* m, QList<EsitoArchivio>* e) {
                if (modo != ModoControllo::Anteprima)
                    e->append(ControllaArchivio(f, Password, m, modo));
                e->append(ControllaFileEstraneo(f, Password, m, modo));
            };
            QString motivoBuono;
            QList<EsitoArchivio> esitiBuono;
            // what the user added runs nothing: the checks cost what they
            // cost on the sound file
            const double volte = supporto::VolteIlRiferimento(
                [&] { controlla(buono(), &motivoBuono, &esitiBuono); }, [&] { controlla(file, &motivo, &esiti); });
            QVERIFY(!esiti.isEmpty());
            for (const EsitoArchivio e : std::as_const(esiti))
                QCOMPARE(e, EsitoArchivio::Sano);
            QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
            QVERIFY2(volte < 20, qPrintable(QString::number(volte)));
        }
        EsitoRiparazione esito;
        QVERIFY(RiparaArchivio(file, Password, &esito));
        QVERIFY(!esito.ricostruita);
        QVERIFY(m_box.boxes.isEmpty());
        QVERIFY(contenuto() == prima);
    }

    // 20,000 indexes of one's own (all plain, or all with a condition) are
    // judged from the schema table in one pass, and the refused ones
    // refused by the start's check, the look at a backup and the repair as
    // quickly. (The limit only catches work repeated per index, which takes
    // minutes; the speed itself is the benchmark's.)
    void ventimilaIndici_data()
    {
        QTest::addColumn<bool>("parziali");
        QTest::newRow("plain") << false;
        QTest::newRow("partial") << true;
    }
    void ventimilaIndici()
    {
        QFETCH(bool, parziali);
        const QString file = m_dir.filePath(QStringLiteral("ventimila.mdb"));
        QFile::remove(file);
        QVERIFY(QFile::copy(buono(), file));
        {
            // One index written 20,000 times over into the schema table (the
            // engine would take minutes to create them one by one); the copies
            // share its pages, which only the engine's own check reads.
            dao::Workspace ws(QStringLiteral("Molti"));
            dao::Database db = ws.OpenDatabase(file, Password);
            QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral(
                "CREATE INDEX modello ON Prodotti (Prezzo, Descrizione)%1; PRAGMA writable_schema = ON; "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO sqlite_master SELECT type, name || i, tbl_name, rootpage, "
                "replace(sql, 'modello', 'modello' || i) FROM sqlite_master, n WHERE name = 'modello'; "
                "PRAGMA writable_schema = OFF").arg(parziali ? QStringLiteral(" WHERE Prezzo > 0") : QString())));
            db.Close();
            ws.Close();
        }
        {
            dao::Workspace ws(QStringLiteral("Misura"));
            dao::Database db = ws.OpenDatabaseImmutable(file, Password);
            // each of the 20,001 rows of the schema read about once, not
            // each compared with every other
            DifferenzeDalDisegno d;
            const qint64 passi = supporto::PassiMotore(db.handle(), [&] { d = DifferenzeDalCatalogo(db.handle()); });
            const qint64 schema = supporto::PassiLetturaSchema(db.handle());
            QVERIFY2(passi < 20 * schema, qPrintable(QStringLiteral("%1 %2").arg(passi).arg(schema)));
            QCOMPARE(d.nessuna(), !parziali);
            QCOMPARE(parziali ? d.oggetti.size() : d.accolti.size(), 20001);
            db.Close();
            ws.Close();
        }
        if (!parziali)
            return;
        const QString parole = TestoMessaggio(1086).section(QStringLiteral("%1"), 0, 0);
        for (const ModoControllo modo : {ModoControllo::Avvio, ModoControllo::Anteprima}) {
            QString motivo;
            const auto controlla = [&](const QString& f, QString* m) {
                return modo == ModoControllo::Anteprima ? ControllaFileEstraneo(f, Password, m, modo)
                                                        : ControllaArchivio(f, Password, m, modo);
            };
            EsitoArchivio esito = EsitoArchivio::Sano;
            QString motivoBuono;
            // the 20,000 indexes named from one reading of the schema: the
            // sound file's schema has about a hundredth of those rows, so one
            // reading costs a few hundred times its check at the most (212
            // seen under the memory checks on a loaded machine); a step per
            // index against every other would be thousands of times more
            const double volte = supporto::VolteIlRiferimento([&] { controlla(buono(), &motivoBuono); },
                                                              [&] { esito = controlla(file, &motivo); }, 2);
            QVERIFY2(volte < 2000, qPrintable(QString::number(volte)));
            QCOMPARE(esito, EsitoArchivio::NonValido);
            QVERIFY2(motivo.startsWith(TestoMessaggio(1080)) && motivo.contains(parole)
                         && motivo.endsWith(QStringLiteral(" (+19993)")),
                     qPrintable(motivo));
        }
        // refused from the same reading, for about what the check costs
        QString motivoBuono;
        int riparazioni = 0;
        const double volte = supporto::VolteIlRiferimento(
            [&] { ControllaArchivio(buono(), Password, &motivoBuono, ModoControllo::Avvio); },
            [&] { riparazioni += RiparaArchivio(file, Password) ? 1 : 0; }, 1);
        QCOMPARE(riparazioni, 0);
        QVERIFY2(volte < 200, qPrintable(QString::number(volte)));
        QCOMPARE(m_box.boxes.size(), 1);
    }

    // Statements compare equal only when the engine reads the same tokens:
    // what it skips between them (blanks, comments) is one blank, what it
    // reads (a quoted text, a no-break space, a comment's line end) is kept.
    void normalizzaSpazi_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("uguali");
        QTest::newRow("blanks") << "CREATE  TABLE\t\"T\" (\n  a INT\r\n)" << "CREATE TABLE \"T\" ( a INT )" << true;
        QTest::newRow("vertical tab") << "a\vINT" << "a INT" << true;
        QTest::newRow("block comment") << "t (a /* note */ INT)" << "t (a INT)" << true;
        QTest::newRow("line comment") << "t (a INT -- note\n)" << "t (a INT )" << true;
        QTest::newRow("a comment that hides a column") << "t (a INT -- x\n, b INT)" << "t (a INT -- x , b INT)"
                                                       << false;
        QTest::newRow("inside a literal") << "DEFAULT 'a  b'" << "DEFAULT 'a b'" << false;
        QTest::newRow("comment inside a literal") << "DEFAULT '--', b INT" << "DEFAULT '--'" << false;
        QTest::newRow("inside a bracketed name") << "[a  b]" << "[a b]" << false;
        QTest::newRow("no-break space") << QString::fromUtf8("a\u00A0INT") << "a INT" << false;
        QTest::newRow("a blank between tokens") << "a-b" << "a - b" << false;
    }
    void normalizzaSpazi()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, uguali);
        QCOMPARE(NormalizzaSpazi(a) == NormalizzaSpazi(b), uguali);
    }

    // A file of many tables: the start's check of every table and column
    // reads the file's schema once, in milliseconds, and so does the
    // catalogue's comparison.
    void controlloCatalogoRapido()
    {
        dao::Workspace ws(QStringLiteral("Rapido"));
        dao::Database db = ws.OpenDatabase(buono(), Password);
        QStringList mancanti;
        const qint64 passi = supporto::PassiMotore(db.handle(), [&] { mancanti = MancantiDelCatalogo(db.handle()); });
        const qint64 schema = supporto::PassiLetturaSchema(db.handle());
        QVERIFY(mancanti.isEmpty());
        // the schema read about once, not once a table or a column
        QVERIFY2(passi < 20 * schema, qPrintable(QStringLiteral("%1 %2").arg(passi).arg(schema)));
        db.Close();
        ws.Close();
    }

    // The program's own check shows why its archive cannot serve, with the
    // file's path: the start-up and a restore end on it, never silently.
    void verificaDelProgramma_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("testo");   // the box's first line
        QTest::addColumn<QString>("motivo");  // in the box after the path, or ""
        QTest::newRow("sound") << "buono" << "" << "";
        QTest::newRow("0 bytes") << "vuoto" << "Archivio mancante o vuoto." << "";
        QTest::newRow("missing") << "mancante" << "Archivio mancante o vuoto." << "";
        QTest::newRow("garbage") << "testo"
                                 << "Impossibile aprire l'archivio: password errata o archivio danneggiato." << "";
        QTest::newRow("wrong password") << "password"
                                        << "Impossibile aprire l'archivio: password errata o archivio danneggiato."
                                        << "";
        QTest::newRow("a table missing") << "incompleto" << "L'archivio non ha superato il controllo."
                                         << "Nel file mancano tabelle o colonne che il programma usa: Ricette";
        // An index missing: named, and the repair offered.
        const QString indice = TestoMessaggio(1103) + QStringLiteral("Ricette.Id_Ricetta");
        QTest::newRow("an index missing, repair refused")
            << "indice:no" << "L'archivio non ha superato il controllo." << indice;
        QTest::newRow("an index missing, repaired") << "indice:si" << "" << indice;
    }
    void verificaDelProgramma()
    {
        QFETCH(QString, caso);
        QFETCH(QString, testo);
        QFETCH(QString, motivo);
        QTemporaryDir cartella;
        G().PercorsoProgramma = cartella.path() + QStringLiteral("/");   // no settings file: the historical password
        G().Impostazioni.PercorsoArchivi = cartella.path() + QStringLiteral("/");
        const QString file = cartella.filePath(QStringLiteral("VorkanaFC.mdb"));
        const QString chiave = QStringLiteral("kitchenvault42");
        if (caso == QLatin1String("buono")) {
            supporto::CreaFileArchivio(file, supporto::SchemaCatalogo(), chiave);
        } else if (caso == QLatin1String("vuoto") || caso == QLatin1String("testo")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (caso == QLatin1String("testo"))
                f.write("Non sono un archivio.\n");
        } else if (caso == QLatin1String("password")) {
            creaArchivio(file);
        } else if (caso == QLatin1String("incompleto")) {
            supporto::CreaFileArchivio(file, supporto::SchemaCatalogo() + QStringLiteral(";\nDROP TABLE \"Ricette\""),
                                       chiave);
        }
        const bool indice = caso.startsWith(QLatin1String("indice:"));
        const bool ripara = caso == QLatin1String("indice:si");
        // The check alone, and the start's check that keeps its connection
        // as the archive's: the same verdict and box.
        for (const bool apre : {false, true}) {
            m_box.azzera();
            if (indice) {
                QFile::remove(file);
                supporto::CreaFileArchivio(
                    file, supporto::SchemaCatalogo() + QStringLiteral(";\nDROP INDEX \"Ricette.Id_Ricetta\""), chiave);
                m_box.risposte = {ripara ? vbYes : vbNo};
            }
            QCOMPARE(apre ? VerificaEApriArchivio(ModoControllo::Avvio) : VerificaArchivio(), ripara || testo.isEmpty());
            if (indice) {
                // The question: what the file lacks, with the path, and the
                // repair offered; then what the repair made again.
                QCOMPARE(m_box.boxes.size(), ripara ? 2 : 1);
                QCOMPARE(m_box.boxes[0].stile, 36);
                QCOMPARE(m_box.boxes[0].testo,
                         QStringLiteral("L'archivio non ha superato il controllo.\n") + QDir::toNativeSeparators(file)
                             + QLatin1Char('\n') + motivo + QStringLiteral("\n\n") + TestoMessaggio(1104));
                if (ripara)
                    QCOMPARE(m_box.boxes[1].testo, TestoMessaggio(1105) + QStringLiteral("Ricette.Id_Ricetta"));
                QCOMPARE(G().DB.isOpen(), apre && ripara);
                if (G().DB.isOpen()) {
                    dao::Recordset rs = G().DB.OpenRecordset(QStringLiteral("Ricette"), dao::dbOpenTable);
                    rs.setIndex(QStringLiteral("Id_Ricetta"));
                    rs.Close();
                    ChiudiArchivio();
                }
                continue;
            }
            // Opened only when sound, and then readable with the read indexes in place.
            QCOMPARE(G().DB.isOpen(), apre && testo.isEmpty());
            if (G().DB.isOpen()) {
                QVERIFY(G().DB.TableNames().contains(QStringLiteral("Ricette")));
                QVERIFY(IndiciLetturaMancanti(G().DB.handle()).isEmpty());
                ChiudiArchivio();
            }
            if (testo.isEmpty()) {
                QVERIFY(m_box.boxes.isEmpty());
                continue;
            }
            QCOMPARE(m_box.boxes.size(), 1);
            QCOMPARE(m_box.boxes[0].stile, 16);
            const QStringList righe = m_box.boxes[0].testo.split(QLatin1Char('\n'));
            QCOMPARE(righe.value(0), testo);
            QCOMPARE(righe.value(1), QDir::toNativeSeparators(file));
            QCOMPARE(righe.value(2), motivo);
        }
    }

    // The engine's failures reach the maintenance boxes with Jet's numbers
    // and the user's words, never as the engine's "database is locked".
    void compattaArchivioOccupato()
    {
        const QString file = m_dir.filePath(QStringLiteral("occupato.mdb"));
        creaArchivio(file);
        dao::Workspace altro(QStringLiteral("Altro"));
        dao::Database tiene = altro.OpenDatabase(file, Password);
        // A read held open by another session keeps the file from being rewritten.
        supporto::EseguiGrezzo(tiene, QStringLiteral("BEGIN; SELECT count(*) FROM Prodotti;"));
        QVERIFY(!CompattaArchivio(file, Password));
        supporto::EseguiGrezzo(tiene, QStringLiteral("ROLLBACK"));
        tiene.Close();
        QCOMPARE(m_box.boxes.size(), 1);
        const QString dopo = m_box.boxes[0].testo.section(QLatin1Char('\n'), 1);
        QVERIFY2(dopo.startsWith(QStringLiteral("3260 Impossibile aggiornare: l'archivio è in uso")), qPrintable(dopo));
        QVERIFY(!m_box.boxes[0].testo.contains(QStringLiteral("locked")));
    }

    void compattaRiduceIlFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("grande.mdb"));
        creaArchivio(file, 400);
        {
            dao::Workspace ws;
            dao::Database db = ws.OpenDatabase(file, Password);
            supporto::EseguiGrezzo(db, QStringLiteral("DELETE FROM \"Appunti\""));
            db.Close();
            ws.Close();
        }
        const qint64 prima = QFileInfo(file).size();
        QVERIFY(CompattaArchivio(file, Password));
        const qint64 dopo = QFileInfo(file).size();
        QVERIFY2(dopo < prima / 4, qPrintable(QStringLiteral("%1 -> %2").arg(prima).arg(dopo)));
        QVERIFY(m_box.boxes.isEmpty());
        QVERIFY(VerificaArchivio(file, Password));
    }

    void compattaFallita()
    {
        QVERIFY(!CompattaArchivio(m_dir.filePath(QStringLiteral("manca.mdb")), Password));
        QCOMPARE(m_box.boxes.size(), 1);
        // code 27: its entry, and on the next line the error number and reason
        QCOMPARE(m_box.boxes[0].testo.section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("E32"));
        QVERIFY(m_box.boxes[0].testo.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("3024 ")));
    }

    void ripara_data()
    {
        QTest::addColumn<bool>("danneggiato");
        QTest::newRow("a sound archive") << false;
        QTest::newRow("a damaged archive") << true;
    }
    void ripara()
    {
        QFETCH(bool, danneggiato);
        const QString file = m_dir.filePath(QStringLiteral("ripara.mdb"));
        QFile::remove(file);
        creaArchivio(file, 200);
        if (danneggiato) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(8192, '\x5a'));
        }
        QCOMPARE(RiparaArchivio(file, Password), !danneggiato);
        if (danneggiato) {
            QCOMPARE(m_box.boxes.size(), 1);
            // code 28: its entry, and below it what the check found
            QCOMPARE(m_box.boxes[0].testo.section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("E33"));
            QVERIFY(!m_box.boxes[0].testo.section(QLatin1Char('\n'), 1).trimmed().isEmpty());
        } else {
            QVERIFY(m_box.boxes.isEmpty());
        }
    }

    // Each index of the program's dropped in turn from a copy of the
    // supplied archive (as another tool's DROP INDEX leaves it): every check
    // names it in words, the look at a backup included, and the repair makes
    // it again from the program's statement; the file is then sound.
    void indiceDelProgrammaMancante_data()
    {
        QTest::addColumn<QString>("indice");
        // The design's indexes as the catalogue declares them (those it adds
        // "IF NOT EXISTS" for its reads are made at each opening).
        static const QRegularExpression dichiarato(QStringLiteral("CREATE (?:UNIQUE )?INDEX \"([^\"]+)\""));
        for (auto it = dichiarato.globalMatch(supporto::SchemaCatalogo()); it.hasNext();) {
            const QString nome = it.next().captured(1);
            QTest::newRow(qPrintable(nome)) << nome;
        }
    }
    void indiceDelProgrammaMancante()
    {
        QFETCH(QString, indice);
        const QString fornito = QStringLiteral(MESTOLIX_PROGRAM_DIR "/VorkanaFC.mdb");
        if (!QFile::exists(fornito))
            QSKIP("the supplied database file has not been built");
        const QString chiave = QStringLiteral("kitchenvault42");
        // One copy of the supplied file for the whole table, one copy of
        // that for each row.
        const QString copia = m_dir.filePath(QStringLiteral("fornito.mdb"));
        if (!QFile::exists(copia))
            QVERIFY(QFile::copy(fornito, copia));
        const QString file = m_dir.filePath(QStringLiteral("senzaindice.mdb"));
        QFile::remove(file);
        QVERIFY(QFile::copy(copia, file));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        {
            dao::Workspace ws(QStringLiteral("Togli"));
            dao::Database db = ws.OpenDatabase(file, chiave);
            QVERIFY(supporto::EseguiGrezzo(db, QStringLiteral("DROP INDEX \"%1\"").arg(indice)));
            db.Close();
            ws.Close();
        }
        const QString detto = TestoMessaggio(1103) + indice;
        for (const ModoControllo modo : {ModoControllo::Avvio, ModoControllo::Anteprima}) {
            QString motivo;
            const EsitoArchivio esito = modo == ModoControllo::Anteprima
                                            ? ControllaFileEstraneo(file, chiave, &motivo, modo)
                                            : ControllaArchivio(file, chiave, &motivo, modo);
            QCOMPARE(esito, EsitoArchivio::IndiciMancanti);
            QCOMPARE(motivo, detto);
        }
        QVERIFY(!VerificaArchivio(file, chiave));
        EsitoRiparazione esito;
        QVERIFY(RiparaArchivio(file, chiave, &esito));
        QVERIFY2(m_box.boxes.isEmpty(), qPrintable(m_box.testi().join(QLatin1Char('\n'))));
        QCOMPARE(esito.rifatti, QStringList{indice});
        QVERIFY(!esito.ricostruita);
        QCOMPARE(esito.testoRifatti(), TestoMessaggio(1105) + indice);
        QString motivo;
        QCOMPARE(ControllaArchivio(file, chiave, &motivo, ModoControllo::Completo), EsitoArchivio::Sano);
        QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
        // Made by the program's own statement, as the catalogue has it.
        dao::Workspace ws(QStringLiteral("Rifatto"));
        dao::Database db = ws.OpenDatabaseImmutable(file, chiave);
        QVERIFY(DifferenzeDalCatalogo(db.handle()).indiciMancanti.isEmpty());
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(QString(indice).replace('\'', "''")),
            dao::dbOpenForwardOnly);
        QVERIFY(!rs.Eof());
        const QString sql = rs.Fields(0).Value().toString();
        rs.Close();
        db.Close();
        ws.Close();
        QVERIFY2(supporto::SchemaCatalogo().contains(sql + QLatin1Char(';')), qPrintable(sql));
    }

    // What the repair cannot make again, it names and leaves as it found
    // it: a table (it holds data; a column cannot go without its table's
    // statement changing, which is refused as another tool's), or a unique
    // index its rows refuse (then no index at all is made, not even one
    // that could be).
    void irreparabile_data()
    {
        QTest::addColumn<QString>("poi");
        QTest::addColumn<QString>("nomi");   // after entry 1106
        QTest::newRow("a table missing") << "DROP TABLE \"Appunti\"" << "Appunti";
        QTest::newRow("a table and an index missing")
            << "DROP TABLE \"Appunti\"; DROP INDEX \"Ricette.Descrizione\"" << "Appunti";
        QTest::newRow("a unique index over equal codes")
            << "DROP INDEX \"Fornitori.Codice\"; DROP INDEX \"Ricette.Descrizione\"; "
               "INSERT INTO \"Fornitori\" (\"Codice\", \"Descrizione\") VALUES (7, 'Rossi'), (7, 'Bianchi')"
            << "Fornitori.Codice";
    }
    void irreparabile()
    {
        QFETCH(QString, poi);
        QFETCH(QString, nomi);
        const QString file = m_dir.filePath(QStringLiteral("irreparabile.mdb"));
        QFile::remove(file);
        creaArchivio(file, 0, poi);
        const auto contenuto = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray prima = contenuto();
        EsitoRiparazione esito;
        QVERIFY(!RiparaArchivio(file, Password, &esito));
        QVERIFY(!esito.riuscita);
        QVERIFY(esito.rifatti.isEmpty());
        QCOMPARE(m_box.testi(), QStringList{TestoMessaggio(1106) + nomi});
        QCOMPARE(m_box.boxes[0].stile, 48);
        QVERIFY(contenuto() == prima);
    }

    // An archive made before the read indexes gets them when it is opened,
    // with its rows as they were; one that cannot be written now opens at
    // once without them and gets them at a later opening.
    void indiciLettura_data()
    {
        QTest::addColumn<QString>("impedimento");
        QTest::newRow("an archive without them") << "";
        QTest::newRow("held by another session's write") << "scrittura";
        QTest::newRow("opened read-only") << "sola lettura";
    }
    void indiciLettura()
    {
        QFETCH(QString, impedimento);
        const QList<IndiceLettura>& indici = IndiciLettura();
        QStringList nomi;
        QString senza;
        for (const IndiceLettura& i : indici) {
            QVERIFY2(i.istruzione.startsWith(QStringLiteral("CREATE INDEX \"") + i.nome + QLatin1Char('"')),
                     qPrintable(i.istruzione));
            nomi << i.nome;
            senza += QStringLiteral(";\nDROP INDEX \"%1\"").arg(i.nome);
        }
        // Those the catalogue makes only where missing, none of the design's.
        QCOMPARE(nomi, (QStringList{"Classificazioni.Portate_Ricetta", "Ingredienti.Righe_Ricetta",
                                    "Ingredienti.Ricette_Prodotto"}));
        const QString file = m_dir.filePath(QStringLiteral("indici.mdb"));
        QFile::remove(file);
        creaArchivio(file, 0, QStringLiteral(
            "INSERT INTO \"Ingredienti\" (\"Id_Ricetta\", \"Id_Prodotto\", \"Posizione\", \"Quantita\") "
            "VALUES (7, 3, 1, 0.25), (7, 4, 2, 1.5), (8, 3, 1, 2)") + senza);
        // The first column of a statement's rows, straight from the engine.
        const auto colonna = [](const dao::Database& db, const char* sql) {
            QStringList out;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            return out;
        };
        const auto presenti = [&](const dao::Database& db) {
            int n = 0;
            for (const QString& nome : colonna(db, "SELECT name FROM sqlite_master WHERE type = 'index'"))
                n += nomi.contains(nome);
            return n;
        };
        dao::Workspace altro(QStringLiteral("Altro"));
        dao::Database tiene;
        if (impedimento == QLatin1String("scrittura")) {
            tiene = altro.OpenDatabase(file, Password);
            QVERIFY(supporto::EseguiGrezzo(tiene, QStringLiteral("BEGIN IMMEDIATE")));
        }
        {
            dao::Workspace ws;
            dao::Database db = ws.OpenDatabase(file, Password, impedimento == QLatin1String("sola lettura"));
            // A file another session holds is not waited for (the
            // archive's patience with a lock is seconds): the call costs
            // about what reading the schema does, a wait thousands of times it.
            const double volte = supporto::VolteIlRiferimento([&] { supporto::PassiLetturaSchema(db.handle()); },
                                                              [&] { AggiungiIndiciLettura(db.handle()); });
            QVERIFY2(volte < 1000, qPrintable(QString::number(volte)));
            QCOMPARE(presenti(db), impedimento.isEmpty() ? 3 : 0);
            // The wait for a busy file stays the connection's own.
            QCOMPARE(colonna(db, "PRAGMA busy_timeout"), QStringList{QStringLiteral("5000")});
            db.Close();
            ws.Close();
        }
        if (tiene.isOpen()) {
            QVERIFY(supporto::EseguiGrezzo(tiene, QStringLiteral("ROLLBACK")));
            tiene.Close();
        }
        dao::Workspace ws;
        dao::Database db = ws.OpenDatabase(file, Password);
        AggiungiIndiciLettura(db.handle());
        QCOMPARE(presenti(db), 3);
        // Nothing else changed: the rows read through the new index are the
        // rows stored.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral(
            "SELECT Id_Ricetta, Id_Prodotto, Quantita, Posizione FROM Ingredienti WHERE Id_Ricetta IN (7, 8) "
            "ORDER BY Id_Ricetta, Id_Ingrediente"), dao::dbOpenForwardOnly);
        QStringList letti;
        for (; !rs.Eof(); rs.MoveNext())
            letti << QStringLiteral("%1:%2:%3:%4").arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(),
                                                       rs.Fields(2).Value().toString(), rs.Fields(3).Value().toString());
        rs.Close();
        QCOMPARE(letti, (QStringList{"7:3:0.25:1", "7:4:1.5:2", "8:3:2:1"}));
        QVERIFY(VerificaArchivio(file, Password));
        db.Close();
    }
};

QTEST_MAIN(TestManutenzione)
#include "tst_manutenzione.moc"
