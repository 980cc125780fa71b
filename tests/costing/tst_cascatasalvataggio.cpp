// The three rewrites of a product save run as one piece of work: a failure
// in any of them leaves every stored figure as it was before the three, with
// one box (a recipe that cannot be costed named, any other failure in the
// box of the one that failed); a kill at any write leaves the archive as
// before the three or as after them.

#include "ArchivioProva.h"

#include "costing/Costi.h"
#include "costing/RicalcoloFermato.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "support/Interruzione.h"

#include <QTest>

namespace {

// Product X, changed by the save; base recipe B holds X (product PB stands
// for it), base recipe B2 holds PB (PB2 stands for it); recipe R holds X and
// PB, recipe R2 holds PB2 alone. So the first procedure writes B and PB, the
// second R (and R through B), the third also B2, PB2 and R2, two levels up.
struct Cucina {
    ArchivioProva a;
    qint64 x, y, b, pb, b2, pb2, r, r2;

    Cucina()
    {
        x = a.prodotto({{"Prezzo", 6}, {"KiloCalorie", 100}, {"Proteine", 10}});
        y = a.prodotto({{"Prezzo", 2}, {"KiloCalorie", 50}});
        std::tie(b, pb) = a.ricettaBase({{"Porzioni", 2}, {"PesoOttenuto", 1000}, {"Ricarico", 10}},
                                        {{x, 0.5}, {y, 0.5}});
        std::tie(b2, pb2) = a.ricettaBase({{"Porzioni", 1}, {"Ricarico", 20}}, {{pb, 0.4}, {y, 0.6}});
        r = a.ricetta({{"Porzioni", 4}, {"PesoPorzione", 250}, {"Ricarico", 30}}, {{x, 0.6}, {pb, 0.4}});
        r2 = a.ricetta({{"Porzioni", 2}, {"PesoPorzione", 300}, {"Ricarico", 50}}, {{pb2, 1}});
        // The figures stand as a cascade leaves them; then the save changes X.
        QVERIFY(RicalcolaDopoSalvataggio(QString::number(x), a.db()));
        a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 9, KiloCalorie = 180 WHERE Id_Prodotto = ?"),
                       QVariantList{x});
    }

    // Every stored figure of the recipes and products.
    QList<QVariantList> cifre()
    {
        return a.righe(QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"))
               + a.righe(QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
    }
    bool esegui() { return RicalcolaDopoSalvataggio(QString::number(x), a.db()); }
};

// What the engine's own check of the file says ("ok" for a sound file).
QString integrita(dao::Database& db)
{
    sqlite3_stmt* st = nullptr;
    QString esito;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        esito = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return esito;
}

enum Guasto { Nessuno, NellaPrima, NellaSeconda, NellaTerza };

} // namespace

Q_DECLARE_METATYPE(Guasto)

class TestCascataSalvataggio : public QObject {
    Q_OBJECT
private slots:
    void tuttoONiente_data();
    void tuttoONiente();
    void comeLeTreDaSole_data();
    void comeLeTreDaSole();
    void scrittureRinviate_data();
    void scrittureRinviate();
    void sondaUccisione();
    void contenutoZero_data();
    void contenutoZero();
};

void TestCascataSalvataggio::tuttoONiente_data()
{
    QTest::addColumn<Guasto>("guasto");

    QTest::newRow("none: every procedure writes") << Nessuno;
    // A base recipe holding X and a product without a price: the first
    // procedure fails on it.
    QTest::newRow("first procedure") << NellaPrima;
    // A recipe holding X with a markup that is no number: the second fails
    // (the first does not read recipes that are not base recipes). A row
    // without quantity is refused in words of its own (contenutoZero).
    QTest::newRow("second procedure") << NellaSeconda;
    // A recipe holding X and a product without a price: the first two do not
    // mind (the serving cost leaves the row out), the third fails on it after
    // the first two have written.
    QTest::newRow("third procedure") << NellaTerza;
}

void TestCascataSalvataggio::tuttoONiente()
{
    QFETCH(Guasto, guasto);
    Cucina c;
    BoxRegistrati boxes;
    const qint64 senzaPrezzo = c.a.prodotto({{"KiloCalorie", 20}});
    switch (guasto) {
    case Nessuno:
        break;
    case NellaPrima:
        c.a.ricettaBase({{"Descrizione", "Guasta"}, {"Porzioni", 1}}, {{c.x, 0.2}, {senzaPrezzo, 0.1}});
        break;
    case NellaSeconda: {
        const qint64 guasta = c.a.ricetta({{"Descrizione", "Guasta"}, {"Porzioni", 1}, {"PesoPorzione", 100}},
                                          {{c.x, 0.2}});
        QVERIFY(supporto::EseguiGrezzo(
            c.a.db(), QStringLiteral("UPDATE Ricette SET Ricarico = 'molto' WHERE Id_Ricetta = %1").arg(guasta)));
        break;
    }
    case NellaTerza:
        c.a.ricetta({{"Descrizione", "Guasta"}, {"Porzioni", 1}, {"PesoPorzione", 100}},
                    {{c.x, 0.2}, {senzaPrezzo, 0.1}});
        break;
    }
    const QList<QVariantList> prima = c.cifre();
    const double costoPorzioneR = c.a.campoRicetta("CostoPorzione", c.r);
    const double calorieB = c.a.campoRicetta("KiloCalorie", c.b);
    const double costoKgR2 = c.a.campoRicetta("CostoKg", c.r2);

    QCOMPARE(c.esegui(), guasto == Nessuno);

    if (guasto == Nessuno) {
        QCOMPARE(boxes.conta(), 0);
        // What each procedure alone writes has changed.
        QVERIFY(c.a.campoRicetta("KiloCalorie", c.b) != calorieB);
        QVERIFY(c.a.campoRicetta("CostoPorzione", c.r) != costoPorzioneR);
        QVERIFY(c.a.campoRicetta("CostoKg", c.r2) != costoKgR2);
        return;
    }
    // Whichever procedure meets it, the recipe that cannot be costed is
    // named, under the calculation's own words.
    QCOMPARE(boxes.conta(), 1);
    QCOMPARE(boxes.testo(), DescrizioneErrore(13, QStringLiteral("Type mismatch")) + QStringLiteral("\nGuasta"));
    QCOMPARE(boxes.stile() & 0xF0, 48);
    QCOMPARE(c.cifre(), prima);
    // The archive takes the next save as before.
    QCOMPARE(c.a.ws().TransactionLevel(), 0);
    c.a.db().Execute(QStringLiteral("UPDATE Prodotti SET Prezzo = 10 WHERE Id_Prodotto = ?"), QVariantList{c.x});
    QCOMPARE(c.a.campoProdotto("Prezzo", c.x), 10.0);
}

// The save's work shares what the second rewrite reads with the third: it
// writes every figure the three write when each runs on its own, or fails
// as they fail. Recipe R3 is read by the second (it holds X) and holds PB2,
// whose price only the third changes, two levels up: R3's last figures must
// take PB2's new price. With 300 more products in a recipe holding X the
// second reads its products by a walk over the table, which passes product
// Z: Z is in recipe R4, which only the third reads, and one of Z's values
// cannot be read.
void TestCascataSalvataggio::comeLeTreDaSole_data()
{
    QTest::addColumn<int>("altri");          // products of one more recipe holding X
    QTest::addColumn<QString>("colonnaZ");   // Z's column holding a text
    QTest::addColumn<QString>("box");        // the box of the three alone ("" none)

    QTest::newRow("products read by key") << 0 << QString() << QString();
    QTest::newRow("a walk over the products") << 300 << QString() << QString();
    // The third reads no nutrition values: Z's do not matter to it.
    QTest::newRow("a walk passing calories that cannot be read") << 300 << "KiloCalorie" << QString();
    // A contents that cannot be read fails the third, whatever read Z first.
    QTest::newRow("a walk passing a contents that cannot be read") << 300 << "QtaContenuta" << "13 Type mismatch";
}

void TestCascataSalvataggio::comeLeTreDaSole()
{
    QFETCH(int, altri);
    QFETCH(QString, colonnaZ);
    QFETCH(QString, box);
    Cucina insieme, sole;
    for (Cucina* c : {&insieme, &sole}) {
        // A weight for B2, whose nutrition the second reads through R3.
        c->a.db().Execute(QStringLiteral("UPDATE Ricette SET PesoOttenuto = 800 WHERE Id_Ricetta = ?"),
                          QVariantList{c->b2});
        const qint64 r3 = c->a.ricetta({{"Porzioni", 2}, {"PesoPorzione", 200}, {"Ricarico", 40}},
                                       {{c->x, 0.3}, {c->pb2, 0.5}});
        QVERIFY(r3 > 0);
        QList<ArchivioProva::Riga> righe{{c->x, 0.1}};
        for (int i = 0; i < altri; ++i)
            righe.append({c->a.prodotto({{"Prezzo", 1 + i % 7}, {"KiloCalorie", i}}), 0.01});
        if (altri > 0)
            c->a.ricetta({{"Porzioni", 10}, {"PesoPorzione", 100}}, righe);
        const qint64 z = c->a.prodotto({{"Prezzo", 4}, {"QtaContenuta", 2}, {"KiloCalorie", 30}});
        c->a.ricetta({{"Descrizione", "Con Z"}, {"Porzioni", 2}, {"PesoPorzione", 150}}, {{c->pb2, 0.2}, {z, 0.3}});
        if (!colonnaZ.isEmpty())
            QVERIFY(supporto::EseguiGrezzo(
                c->a.db(), QStringLiteral("UPDATE Prodotti SET %1 = 'molto' WHERE Id_Prodotto = %2").arg(colonnaZ).arg(z)));
    }
    const QList<QVariantList> prima = insieme.cifre();
    QCOMPARE(sole.cifre(), prima);

    // Which walks over the products the save makes.
    QStringList letture;
    sqlite3_trace_v2(insieme.a.db().handle(), SQLITE_TRACE_STMT, [](unsigned, void* c, void* p, void*) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
        if (sql.contains(QLatin1String("FROM Prodotti")) && !sql.contains(QLatin1String("WHERE")))
            static_cast<QStringList*>(c)->append(sql);
        return 0;
    }, &letture);
    BoxRegistrati boxes;
    QCOMPARE(insieme.esegui(), box.isEmpty());
    sqlite3_trace_v2(insieme.a.db().handle(), 0, nullptr, nullptr);
    QCOMPARE(letture.isEmpty(), altri == 0);
    QCOMPARE(boxes.conta(), box.isEmpty() ? 0 : 1);
    // The save names the recipe it cannot cost.
    if (!box.isEmpty())
        QCOMPARE(boxes.testo(), DescrizioneErrore(13, QStringLiteral("Type mismatch")) + QStringLiteral("\nCon Z"));

    const QString x = QString::number(sole.x);
    AggiornaRicetteBase(x, sole.a.db());
    RicalcolaRicetteProdotto(x, sole.a.db());
    QCOMPARE(AggiornaPrezziRicette(x, sole.a.db()), box.isEmpty());
    QCOMPARE(boxes.conta(), box.isEmpty() ? 0 : 2);
    QVERIFY2(boxes.testo(1).startsWith(box), qPrintable(boxes.testo(1)));

    if (box.isEmpty())
        QVERIFY(insieme.cifre() != prima);
    else
        QCOMPARE(insieme.cifre(), prima);
    // Apart, what the first two wrote stays after the third failed.
    if (box.isEmpty())
        QCOMPARE(insieme.cifre(), sole.cifre());
}

// The recipe figures of the second and third wait for the end of the save's
// work, each recipe written once. When that write is refused (a trigger of
// the archive refuses any change of one recipe), the box says the refusal
// in words and names the recipe, as the procedures run alone show it first:
// for a recipe the second computes (R, alone written by the second before
// the third) and for one only the third reaches (R2, two levels up).
void TestCascataSalvataggio::scrittureRinviate_data()
{
    QTest::addColumn<bool>("dellaSeconda");   // R refused, else R2
    QTest::newRow("a recipe the second computes") << true;
    QTest::newRow("a recipe only the third reaches") << false;
}

void TestCascataSalvataggio::scrittureRinviate()
{
    QFETCH(bool, dellaSeconda);
    Cucina insieme, sole;
    const qint64 rifiutata = dellaSeconda ? insieme.r : insieme.r2;
    QString nome;
    {
        dao::Recordset rs = insieme.a.db().OpenRecordset(
            QStringLiteral("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?"), QVariantList{rifiutata},
            dao::dbOpenSnapshot);
        nome = rs.Fields(0).Value().toString().trimmed();
        rs.Close();
    }
    const QString box = DescrizioneErrore(dao::err::ValidationRule,
                                          QStringLiteral("One or more values are prohibited by the validation "
                                                         "rule set for the table (refused)."))
                        + QLatin1Char('\n') + (nome.isEmpty() ? QString::number(rifiutata) : nome);
    const int stile = 48;
    for (Cucina* c : {&insieme, &sole})
        QVERIFY(supporto::EseguiGrezzo(c->a.db(), QStringLiteral(
            "CREATE TRIGGER rifiuta BEFORE UPDATE ON Ricette WHEN old.Id_Ricetta = %1 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(dellaSeconda ? c->r : c->r2)));
    const QList<QVariantList> prima = insieme.cifre();
    BoxRegistrati boxes;
    QVERIFY(!insieme.esegui());
    QCOMPARE(boxes.conta(), 1);
    QCOMPARE(boxes.testo(), box);
    QCOMPARE(boxes.stile() & 0xF0, stile);
    QCOMPARE(insieme.cifre(), prima);

    // Alone, the first box shown is the same (the third fails on R too,
    // after the second).
    const QString x = QString::number(sole.x);
    AggiornaRicetteBase(x, sole.a.db());
    RicalcolaRicetteProdotto(x, sole.a.db());
    QVERIFY(!AggiornaPrezziRicette(x, sole.a.db()));
    QCOMPARE(boxes.conta(), dellaSeconda ? 3 : 2);
    QCOMPARE(boxes.testo(1), boxes.testo(0));
    QCOMPARE(boxes.stile(1), boxes.stile(0));
}

// A child process runs the rewrites and is killed at one point of its writes,
// for every point there is; the archive reopened holds the figures of before
// or of after the whole work.
void TestCascataSalvataggio::sondaUccisione()
{
    Cucina c;
    BoxRegistrati boxes;
    const QList<QVariantList> prima = c.cifre();
    const QString percorso = c.a.percorso();
    const QString intatto = percorso + QStringLiteral(".intatto");
    c.a.chiudi();
    QVERIFY(QFile::copy(percorso, intatto));
    const QString id = QString::number(c.x);
    const auto lavoro = [&] {
        dao::Workspace ws(QStringLiteral("FIGLIO"));
        dao::Database db = ws.OpenDatabase(percorso, ArchivioProva::chiave());
        if (!RicalcolaDopoSalvataggio(id, db))
            ::_exit(3);
    };
    const auto ripristina = [&] {
        c.a.chiudi();
        QFile::remove(percorso);
        QFile::remove(percorso + QStringLiteral("-journal"));
        return QFile::copy(intatto, percorso);
    };

    const int punti = supporto::PuntiDiScrittura(lavoro);
    QVERIFY2(punti > 0, "the work did not end in the child");
    c.a.riapri();
    const QList<QVariantList> dopo = c.cifre();
    QVERIFY(dopo != prima);

    int comePrima = 0, comeDopo = 0;
    for (int k = 1; k <= punti; ++k) {
        QVERIFY(ripristina());
        QVERIFY2(supporto::UccisoAl(k, lavoro), qPrintable(QStringLiteral("not killed at point %1").arg(k)));
        c.a.riapri();
        QCOMPARE(integrita(c.a.db()), QStringLiteral("ok"));
        const QList<QVariantList> ora = c.cifre();
        QVERIFY2(ora == prima || ora == dopo,
                 qPrintable(QStringLiteral("killed at point %1 of %2: a part of the work stands").arg(k).arg(punti)));
        (ora == prima ? comePrima : comeDopo) += 1;
    }
    // The kills before the commit find the figures of before.
    QVERIFY(comePrima > 0);
    QCOMPARE(comePrima + comeDopo, punti);
    QCOMPARE(boxes.conta(), 0);
}


// A product whose purchase unit holds nothing (a contents of 0 another tool
// left), or a row holding no quantity or a text that is no number (named by
// its row, not as a bare type mismatch), in a recipe the save recomputes: the
// save is refused in words naming the recipe and the product, whichever
// rewrite meets it, and every figure stays as it was; never a recipe costed
// as if the product were free.
void TestCascataSalvataggio::contenutoZero_data()
{
    QTest::addColumn<Guasto>("dove");
    QTest::addColumn<QVariant>("contenuta");     // the butter's contained quantity
    QTest::addColumn<QVariant>("quantita");      // the quantity of its row
    QTest::addColumn<QString>("rifiuto");        // the box, "" for none
    const QVariant vuota;
    const QString senzaContenuto = QStringLiteral("<Pasta frolla:Burro>");
    const QString senzaQuantita = QStringLiteral("<Q:Pasta frolla:Burro>\n<N>");
    const struct {
        const char* nome;
        Guasto dove;
    } posti[] = {{"base recipe holding X", NellaPrima},
                 {"recipe holding X", NellaSeconda},
                 {"base recipe two levels up", NellaTerza},
                 // a recipe this save does not recompute is not its to refuse
                 {"recipe without X", Nessuno}};
    for (const auto& p : posti) {
        const bool rifiutato = p.dove != Nessuno;
        QTest::newRow(qPrintable(QStringLiteral("contents 0, %1").arg(QLatin1String(p.nome))))
            << p.dove << QVariant(0) << QVariant(0.1) << (rifiutato ? senzaContenuto : QString());
        QTest::newRow(qPrintable(QStringLiteral("no quantity, %1").arg(QLatin1String(p.nome))))
            << p.dove << QVariant(0.5) << vuota << (rifiutato ? senzaQuantita : QString());
        QTest::newRow(qPrintable(QStringLiteral("a text for a quantity, %1").arg(QLatin1String(p.nome))))
            << p.dove << QVariant(0.5) << QVariant(QStringLiteral("tre etti"))
            << (rifiutato ? QStringLiteral("<T:Pasta frolla:Burro>\n<N>") : QString());
    }
}

void TestCascataSalvataggio::contenutoZero()
{
    QFETCH(Guasto, dove);
    QFETCH(QVariant, contenuta);
    QFETCH(QVariant, quantita);
    QFETCH(QString, rifiuto);
    Cucina c;
    BoxRegistrati boxes;
    const QStringList testi = G().TestiMessaggi;
    G().TestiMessaggi.clear();
    for (int n = 0; n <= costing::MsgRigaIlleggibile; ++n)
        G().TestiMessaggi << QStringLiteral("<%1>").arg(n);
    G().TestiMessaggi[MsgProdottoNonPrezzabile] = QStringLiteral("<%1:%2>");
    G().TestiMessaggi[costing::MsgRigaSenzaQuantita] = QStringLiteral("<Q:%1:%2>");
    G().TestiMessaggi[costing::MsgRigaIlleggibile] = QStringLiteral("<T:%1:%2>");
    G().TestiMessaggi[costing::MsgNullaSalvato] = QStringLiteral("<N>");
    struct Ripristino {
        QStringList testi;
        ~Ripristino() { G().TestiMessaggi = testi; }
    } ripristino{testi};

    const qint64 burro = c.a.prodotto({{"Descrizione", "Burro"}, {"Prezzo", 7}, {"QtaContenuta", contenuta}});
    const QVariant testo = quantita.typeId() == QMetaType::QString ? quantita : QVariant();
    if (testo.isValid())
        quantita = 0.1;
    switch (dove) {
    case Nessuno:
        c.a.ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 1}, {"PesoPorzione", 100}},
                    {{c.y, 0.2}, {burro, quantita}});
        break;
    case NellaPrima:
        c.a.ricettaBase({{"Descrizione", "Pasta frolla"}, {"Porzioni", 1}}, {{c.x, 0.2}, {burro, quantita}});
        break;
    case NellaSeconda:
        c.a.ricetta({{"Descrizione", "Pasta frolla"}, {"Porzioni", 1}, {"PesoPorzione", 100}},
                    {{c.x, 0.2}, {burro, quantita}});
        break;
    default:
        c.a.db().Execute(QStringLiteral("UPDATE Ricette SET Descrizione = 'Pasta frolla' WHERE Id_Ricetta = ?"),
                         QVariantList{c.b2});
        c.a.ingrediente(c.b2, burro, quantita);
        break;
    }
    // (written past the data layer, which refuses a text there itself)
    if (testo.isValid())
        QVERIFY(supporto::EseguiGrezzo(c.a.db(), QStringLiteral("UPDATE Ingredienti SET Quantita = '%1' "
                                                                "WHERE Id_Prodotto = %2")
                                                     .arg(testo.toString(), QString::number(burro))));
    const QList<QVariantList> prima = c.cifre();

    QCOMPARE(c.esegui(), rifiuto.isEmpty());
    if (rifiuto.isEmpty()) {
        QCOMPARE(boxes.conta(), 0);
        return;
    }
    QCOMPARE(boxes.conta(), 1);
    QCOMPARE(boxes.testo(), rifiuto);
    QCOMPARE(boxes.stile() & 0xF0, 48);
    QCOMPARE(c.cifre(), prima);
    QCOMPARE(c.a.ws().TransactionLevel(), 0);
}

QTEST_GUILESS_MAIN(TestCascataSalvataggio)
#include "tst_cascatasalvataggio.moc"
