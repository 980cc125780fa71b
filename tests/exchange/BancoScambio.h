/*
 * Sets up and tears down the two archives and gives the tests one way to fill, export, import and
 * compare them. The program keeps a single open archive and its settings in the global G(), so
 * `usa` decides where the builders write and the views read; a test must switch sides before it
 * touches the other archive. The usual path is `usa`, builders, `esporta` on the exporting side,
 * `importa` on the other, then `vista` or `tabelle` on both. The package passes between the sides
 * through the exchange folder, which belongs to neither of them.
 */
#pragma once
// Two installations for the exchange tests: an exporting archive and an
// importing one, each a copy of the supplied database file with its own
// archive folder (and TEMP work folder) and images folder, and one exchange
// folder. `usa` makes one of them the program's archive. Builders for
// products and recipes with every row the recipe store keeps, a seeded
// random archive, and a view of an archive by descriptions (no ids) to
// compare two of them.

#include "exchange/ControlloPacchetto.h"
#include "exchange/Esportazione.h"
#include "exchange/Importazione.h"
#include "exchange/PacchettoScambio.h"
#include "platform/dao/dao.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Cartelle.h"
#include "support/Interrogazioni.h"
#include "support/RegistroBox.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The base class keeps the message boxes shown during a test, and the tests read them through
// `boxes`, `testi`, `contaBox` and `boxCon`. The object changes global state, so two must not live
// at once: the second would close the first one's archive.
class BancoScambio : public supporto::RegistroBox {
public:
    enum Lato { Origine, Destinazione };

    BancoScambio()
        : supporto::RegistroBox(SiAlleDomande)
    {
        // QVERIFY normally returns from the function it stands in, here the constructor only.
        // After a failure the test body still runs, on a bench without an open archive, so the
        // first failure in the log is the one to read.
        QVERIFY(m_dir.isValid());
        // The package check runs in the built program's checking mode.
        scambio::ImpostaProgrammaControllo(QStringLiteral(MESTOLIX_PROGRAMMA),
                                           {QString::fromLatin1(scambio::OpzioneControllo)});
        QDir().mkpath(scambio());
        // Both copies must exist before `usa` opens one, since `usa` only opens a file and never
        // creates it.
        ricrea(Origine);
        ricrea(Destinazione);
        usa(Origine);
    }
    ~BancoScambio()
    {
        // A test that stops halfway can leave nested transactions open, so every level is rolled
        // back before closing. The archive is closed here because m_dir, destroyed after this
        // body, deletes the folder that holds the file.
        while (G().WS.TransactionLevel() > 0)
            G().WS.Rollback();
        ChiudiArchivio();
    }

    // The folders of one side ("l'origine" holds an apostrophe on purpose).
    QString archivio(Lato l) const { return m_dir.filePath(l == Origine ? "l'origine/" : "destinazione/"); }
    // Every folder path built here ends in a slash, because file names are appended to it with a
    // plain +.
    QString immagini(Lato l) const { return archivio(l) + QStringLiteral("immagini/"); }
    QString scambio() const { return m_dir.filePath(QStringLiteral("scambio/")); }
    QString temp(Lato l) const { return archivio(l) + QStringLiteral("TEMP/"); }
    // The method `scambio()` and the namespace `scambio::` share a name without a clash: before ::
    // the compiler looks only for namespaces and types, so the method does not hide the namespace.
    QString pacchetto() const { return scambio() + scambio::FilePacchetto; }
    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    // A fresh copy of the supplied file on that side, empty folders.
    void ricrea(Lato l)
    {
        // The file is about to be deleted, so it is closed first if it is the open one. The other
        // side can stay open while this one is rebuilt.
        if (G().DB.isOpen() && m_lato == l)
            ChiudiArchivio();
        QDir(archivio(l)).removeRecursively();
        QDir().mkpath(immagini(l));
        QDir().mkpath(temp(l));
        QVERIFY2(!supporto::CopiaFornito(archivio(l)).isEmpty(), "the supplied database file is not built");
        // Forgetting the side makes the next `usa` open the new copy. Until then no archive is
        // open if this one was.
        if (m_lato == l)
            m_lato = -1;
    }

    // Makes one side the program's archive. It reopens the file only when the side changes or the
    // database is closed, so calling it again for the open side is cheap and keeps any transaction
    // in progress.
    void usa(Lato l)
    {
        Globali& g = G();
        if (m_lato != l || !g.DB.isOpen()) {
            while (g.WS.TransactionLevel() > 0)
                g.WS.Rollback();
            ChiudiArchivio();
            // Settings start from scratch on a reopening, so nothing a test changed on the other
            // side carries over. The path has to be in place before ApriArchivio runs.
            g.Impostazioni = RecordImpostazioni();
            g.Impostazioni.PercorsoArchivi = archivio(l);
            ApriArchivio();
            m_lato = l;
        }
        // These lines run on every call, also when the side was already open, and bring back the
        // values a test may have changed. Fields not listed here, such as Lingua, are reset only
        // by a reopening.
        g.Impostazioni.PercorsoArchivi = archivio(l);
        g.Impostazioni.PercorsoImmagini = immagini(l);
        g.Impostazioni.ImportaEsporta = scambio();
        g.Impostazioni.UM = 0;
        g.MascheraBase = QStringLiteral(".00");
        g.MascheraControvalore = QStringLiteral(".00");
        g.FattoreCambio = 1;
        CaricaMessaggi();
    }

    // The global database, hence the side last passed to `usa`. A reference kept across a change
    // of side would show the other archive.
    dao::Database& db() { return G().DB; }

    // Adds one row on the open side. The builders use the result as the id of the new row and put
    // it in the rows that depend on it.
    qint64 inserisci(const QString& tabella, const QVariantMap& valori)
    {
        return supporto::InserisciRiga(db(), tabella, valori);
    }

    QVariant valore(const QString& sql, const QVariantList& parametri = {})
    {
        return supporto::ValoreQuery(db(), sql, parametri);
    }
    // A null value becomes 0, so this cannot tell a missing row from a zero; use `valore` where
    // that matters.
    int conta(const QString& sql, const QVariantList& parametri = {}) { return valore(sql, parametri).toInt(); }

    // A product; with `ext` its stock row too.
    qint64 prodotto(QVariantMap v, bool ext = true)
    {
        // A value given by the caller wins and a missing one gets the default: {"Prezzo", 8.0}
        // stays 8.0, while QtaContenuta, if not given, becomes 1.0.
        v.insert("Id_UnitaMisura", v.value("Id_UnitaMisura", "010"));
        v.insert("Id_UnitaMisuraAcq", v.value("Id_UnitaMisuraAcq", "010"));
        v.insert("Id_Tipo", v.value("Id_Tipo", "010"));
        v.insert("QtaContenuta", v.value("QtaContenuta", 1.0));
        v.insert("Prezzo", v.value("Prezzo", 10.0));
        const qint64 id = inserisci("Prodotti", v);
        if (ext)
            inserisci("Prodotti_Ext", {{"ext_Id_Prodotto", id}, {"ext_Giacenza", 5.0}, {"ext_CodiceBarre", "800123"}});
        return id;
    }

    // A recipe with every row the store keeps: classification (course
    // "020" unless given), method, photo row (with `foto` a file in the
    // images folder), lines, and for course "200" its base product.
    qint64 ricetta(QVariantMap v, const QList<QPair<qint64, double>>& righe = {}, const QString& portata = "020",
                   const QByteArray& foto = {}, const QStringList& titoli = {})
    {
        // The figures a saved recipe always has.
        for (const auto& [c, d] : {std::pair{"Porzioni", 4.0}, std::pair{"PesoPorzione", 100.0},
                                   std::pair{"PesoOttenuto", 400.0}, std::pair{"QtaImpiegata", 400.0},
                                   std::pair{"PesoBanchetto", 100.0}, std::pair{"Ricarico", 3.0},
                                   std::pair{"CostoPorzione", 0.0}, std::pair{"CostoKg", 0.0}})
            v.insert(c, v.value(c, d));
        // The recipe row goes in first because every row below carries its id.
        const qint64 id = inserisci("Ricette", v);
        inserisci("Classificazioni", {{"Id_Ricetta", id}, {"Id_Portata", portata}, {"Id_Categoria", "010"},
                                      {"Id_Stagione", "010"}, {"Vegetariano", true}, {"Localita", "Valle d'Aosta"},
                                      {"Marzo", true}});
        inserisci("Esecuzioni", {{"Id_Ricetta", id}, {"Testo", "Cuocere \"piano\" " + v.value("Descrizione").toString()},
                                 {"NoteM", "Note dell'esecuzione"}});
        // A recipe without a photo still gets its row, with neither folder nor file name, and
        // `vista` shows it as "-".
        if (foto.isEmpty()) {
            inserisci("Fotografie", {{"Id_Ricetta", id}});
        } else {
            // The id in the name keeps the photos of one archive apart. The file goes to the
            // images folder in the current settings, so the right side must have been chosen with
            // `usa`.
            const QString nome = QStringLiteral("foto%1.jpg").arg(id);
            QFile f(G().Impostazioni.PercorsoImmagini + nome);
            if (f.open(QIODevice::WriteOnly))
                f.write(foto);
            inserisci("Fotografie", {{"Id_Ricetta", id}, {"PathFile", G().Impostazioni.PercorsoImmagini}, {"NomeFile", nome}});
        }
        // Lines and titles share one numbering, with the titles after the lines: two lines and one
        // title get positions 1, 2 and 3.
        int posizione = 0;
        for (const auto& r : righe)
            inserisci("Ingredienti", {{"Id_Ricetta", id}, {"Id_Prodotto", r.first}, {"Quantita", r.second},
                                      {"Posizione", ++posizione}});
        for (const QString& t : titoli)
            inserisci("Ingredienti_T", {{"Id_Ricetta", id}, {"Posizione", ++posizione}, {"Testo", t}});
        // Another recipe can use a base recipe only through this product. Id_Base holds the recipe
        // id as text, so queries on it must pass QString::number(id). The price is the recipe's
        // CostoKg: 20.0 there gives a product at 20.0.
        if (portata == QLatin1String("200"))
            prodotto({{"Descrizione", v.value("Descrizione")}, {"Id_Tipo", "300"}, {"Id_Base", QString::number(id)},
                      {"Prezzo", v.value("CostoKg", 12.5)}});
        return id;
    }

    // A seeded archive: products (some without a stock row, some used twice
    // by one recipe), base recipes nested three deep and shared, recipes
    // with titles, photos and wines. The recipe ids, base recipes included.
    QList<qint64> generaArchivio(quint32 seme, int nRicette = 12, int nProdotti = 30)
    {
        // The same seed and counts give the same archive in a given build. All the draws come from
        // this one generator, so adding or moving a draw changes what follows it. nProdotti must
        // be at least 1, since the lines pick from that list.
        QRandomGenerator g(seme);
        // The upper bound is excluded: draws run from 1 to 99999, so amounts go from 0.01 to
        // 999.99 and are never zero.
        auto importo = [&] { return double(g.bounded(1, 100000)) / 100.0; };
        QList<qint64> prodotti;
        // Days stop at 28 so that the date exists in every month. About one product in four gets
        // no stock row.
        for (int i = 0; i < nProdotti; ++i)
            prodotti << prodotto({{"Descrizione", QStringLiteral("Prodotto %1 dell'orto %2").arg(i).arg(seme)},
                                  {"Prezzo", importo()}, {"KiloCalorie", importo()}, {"Proteine", importo()},
                                  {"Congelato", g.bounded(2) == 1}, {"PercScarto", double(g.bounded(30))},
                                  {"Note", "Nota con 'apici'"}, {"Data", QDate(2024, 1 + g.bounded(12), 1 + g.bounded(28))}},
                                 g.bounded(4) != 0);
        const qint64 vino = prodotto({{"Descrizione", QStringLiteral("Vino rosso %1").arg(seme)}, {"Prezzo", 8.0}}, true);
        // Makes n random lines, repeats the first product at 0.125, then adds each extra product
        // at 0.25. n must be at least 1 for the repeat: righe(2, {}) gives three lines, righe(1,
        // {x}) gives three as well.
        auto righe = [&](int n, const QList<qint64>& extra) {
            QList<QPair<qint64, double>> r;
            for (int i = 0; i < n; ++i)
                r.append({prodotti.at(g.bounded(int(prodotti.size()))), double(g.bounded(1, 2000)) / 1000.0});
            r.append({r.first().first, 0.125});   // a product used twice
            for (qint64 e : extra)
                r.append({e, 0.25});
            return r;
        };
        // The costs are random and do not follow from the lines, so a figure recalculated on the
        // way would show up as a difference in `vista`.
        auto colonne = [&](const QString& nome) {
            return QVariantMap{{"Descrizione", nome}, {"Chef", "Chef Prova"}, {"Porzioni", double(g.bounded(1, 20))},
                               {"CostoPorzione", importo()}, {"CostoKg", importo()}, {"PrezzoV", importo()},
                               {"KiloCalorie", importo()}, {"TempoPreph", g.bounded(5)}, {"Data", QDate(2025, 5, 17)},
                               {"Inglese", nome + " (en)"}, {"Ricarico", 3.5}, {"AliquotaIVA", 10.0}};
        };
        QList<qint64> ricette;
        // Finds the product that `ricetta` made for a course "200" recipe. It must run after that
        // recipe is saved, which fixes the order of the base recipes below.
        auto prodottoBase = [&](qint64 r) {
            return valore("SELECT Id_Prodotto FROM Prodotti WHERE Id_Base = ?", {QString::number(r)}).toLongLong();
        };
        // Base recipes three deep: C1, C2 <- B1 (uses both) <- A1; B2 shares C1.
        const qint64 c1 = ricetta(colonne(QStringLiteral("Fondo bruno %1").arg(seme)), righe(2, {}), "200");
        const qint64 c2 = ricetta(colonne(QStringLiteral("Salsa d'arrosto %1").arg(seme)), righe(2, {}), "200");
        const qint64 b1 = ricetta(colonne(QStringLiteral("Demi-glace %1").arg(seme)), righe(1, {prodottoBase(c1), prodottoBase(c2)}), "200");
        const qint64 b2 = ricetta(colonne(QStringLiteral("Jus leggero %1").arg(seme)), righe(1, {prodottoBase(c1)}), "200");
        const qint64 a1 = ricetta(colonne(QStringLiteral("Glassa %1").arg(seme)), righe(1, {prodottoBase(b1)}), "200");
        ricette << c1 << c2 << b1 << b2 << a1;
        // C2's product is left out, so C2 is reached only through B1; the others can also be used
        // directly by a recipe.
        const QList<qint64> basi{prodottoBase(a1), prodottoBase(b1), prodottoBase(b2), prodottoBase(c1)};
        for (int i = 0; i < nRicette; ++i) {
            QVariantMap v = colonne(QStringLiteral("Ricetta %1 di prova %2").arg(i).arg(seme));
            if (g.bounded(2) == 0)
                v.insert("VinoConsigliato", vino);
            QByteArray foto;
            // About two recipes in three get a photo of 2000 to 19999 random bytes. It is not a
            // real image; only its bytes matter to the comparison.
            if (g.bounded(3) != 0) {
                foto.resize(int(g.bounded(2000, 20000)));
                for (char& c : foto)
                    c = char(g.bounded(256));
            }
            QStringList titoli;
            for (int t = int(g.bounded(3)); t > 0; --t)
                titoli << QStringLiteral("Per la salsa %1").arg(t);
            // Two to five random lines, the repeated one and one base recipe make four to seven
            // lines for each recipe.
            ricette << ricetta(v, righe(int(g.bounded(2, 6)), {basi.at(g.bounded(int(basi.size())))}), "020", foto, titoli);
        }
        return ricette;
    }

    // The archive seen by descriptions: one line a recipe with every
    // compared value (columns, wine, lines, titles, method, classification,
    // photo bytes), one a product with its columns and the recipe it stands
    // for. No id appears.
    QStringList vista()
    {
        QStringList out;
        // Null becomes "~" so that it differs from an empty text. Seventeen significant digits
        // tell any two different doubles apart: 0.1 is written 0.10000000000000001, so even a
        // change in the last bit is seen.
        auto testo = [](const QVariant& v) {
            if (v.isNull())
                return QStringLiteral("~");
            if (v.metaType().id() == QMetaType::Double)
                return QString::number(v.toDouble(), 'g', 17);
            return v.toString();
        };
        // Joins the rows of a query into one text. They are sorted as text because the queries set
        // no order, so two archives agree even if their rows were inserted in a different order.
        auto righe = [&](const QString& sql, const QVariantList& p) {
            QStringList r;
            dao::Recordset rs = db().OpenRecordset(sql, p, dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList c;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    c << testo(rs.Fields(i).Value());
                r << c.join(u'|');
            }
            r.sort();
            return r.join(u';');
        };
        // The column names come from the exchange code itself, so a column added there is compared
        // here too. The wine column is taken out because it holds a product id, which differs
        // between archives.
        const QStringList colonne = scambio::ColonneRicetta();
        QStringList senzaVino = colonne;
        senzaVino.removeAll("VinoConsigliato");
        // Leaves out the first two columns of the list, so it depends on their order in the
        // table's definition.
        QStringList classe = scambio::Tabella("Classificazioni").colonne.mid(2);
        // Fields 0, 1 and 2 are id, description and wine id, and the compared columns start at 3.
        // Recipes with equal descriptions have no set order between them, so archives to be
        // compared should use distinct ones.
        dao::Recordset r = db().OpenRecordset(
            QStringLiteral("SELECT Id_Ricetta, Descrizione, VinoConsigliato, %1 FROM Ricette ORDER BY Descrizione").arg(senzaVino.join(", ")),
            QVariantList{}, dao::dbOpenSnapshot);
        for (; !r.Eof(); r.MoveNext()) {
            const QVariant id = r.Fields(0).Value();
            QStringList l{testo(r.Fields(1).Value())};
            for (int i = 3; i < r.FieldCount(); ++i)
                l << testo(r.Fields(i).Value());
            l << "vino:" + testo(valore("SELECT Descrizione FROM Prodotti WHERE Id_Prodotto = ?", {r.Fields(2).Value()}));
            l << "righe:" + righe("SELECT Prodotti.Descrizione, Ingredienti.Posizione, Ingredienti.Quantita FROM Ingredienti "
                                  "INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto WHERE Id_Ricetta = ?", {id});
            l << "titoli:" + righe("SELECT Posizione, Testo FROM Ingredienti_T WHERE Id_Ricetta = ?", {id});
            l << "metodo:" + righe("SELECT Testo, NoteM FROM Esecuzioni WHERE Id_Ricetta = ?", {id});
            l << "classe:" + righe(QStringLiteral("SELECT %1 FROM Classificazioni WHERE Id_Ricetta = ?").arg(classe.join(", ")), {id});
            const QString nome = valore("SELECT NomeFile FROM Fotografie WHERE Id_Ricetta = ?", {id}).toString();
            const QString cartella = valore("SELECT PathFile FROM Fotografie WHERE Id_Ricetta = ?", {id}).toString();
            // The photo is compared by a digest of its bytes, so a file saved under another name
            // still matches. A missing file gives "-", the same as no photo.
            QFile f(cartella + nome);
            l << "foto:" + (nome.isEmpty() || !f.open(QIODevice::ReadOnly)
                                ? QStringLiteral("-")
                                : QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex()));
            out << l.join(u'|');
        }
        QStringList prodotto = scambio::ColonneProdotto();
        prodotto.removeAll("Id_Base");
        // Only products used in a line, as a wine or for a base recipe are listed, so two views
        // can agree though one archive holds other, unused products. Stock rows are not part of
        // the view.
        dao::Recordset p = db().OpenRecordset(
            QStringLiteral("SELECT Descrizione, Id_Base, %1 FROM Prodotti WHERE Id_Prodotto IN (SELECT Id_Prodotto FROM Ingredienti) "
                           "OR Id_Prodotto IN (SELECT VinoConsigliato FROM Ricette) OR Id_Base <> '' ORDER BY Descrizione").arg(prodotto.join(", ")),
            QVariantList{}, dao::dbOpenSnapshot);
        for (; !p.Eof(); p.MoveNext()) {
            QStringList l{QStringLiteral("P:") + testo(p.Fields(0).Value())};
            const QVariant base = p.Fields(1).Value();
            // The text id is turned into a number for the lookup, and the recipe's description
            // stands in its place.
            l << "base:" + (base.toString().isEmpty() ? QStringLiteral("~")
                                                      : testo(valore("SELECT Descrizione FROM Ricette WHERE Id_Ricetta = ?",
                                                                     {base.toString().toLongLong()})));
            for (int i = 2; i < p.FieldCount(); ++i)
                l << testo(p.Fields(i).Value());
            out << l.join(u'|');
        }
        return out;
    }

    // Every row of the eight tables, ids included (a rolled-back import
    // leaves this unchanged).
    QStringList tabelle()
    {
        QStringList out;
        // Ordering by key makes two snapshots of one archive comparable line by line. Null and
        // empty text look the same here, unlike in `vista`.
        for (const scambio::TabellaScambio& t : scambio::TabelleScambio()) {
            dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t.tabella, t.chiave),
                                                   QVariantList{}, dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList c{t.tabella};
                for (int i = 0; i < rs.FieldCount(); ++i)
                    c << rs.Fields(i).Value().toString();
                out << c.join(u'|');
            }
        }
        return out;
    }

    // Reads the folder directly, so it works for either side without `usa`. Names come sorted,
    // ready to compare.
    QStringList fileImmagini(Lato l) const
    {
        return QDir(immagini(l)).entryList(QDir::Files, QDir::Name);
    }

    // Every recipe id of the archive in ascending order.
    QList<qint64> ricette()
    {
        QList<qint64> ids;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Id_Ricetta FROM Ricette ORDER BY Id_Ricetta"),
                                               QVariantList{}, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Fields(0).Value().toLongLong();
        return ids;
    }

    // Exports recipes of the exporting side into the package (the work
    // folder emptied first unless adding); the count exported.
    int esporta(const QList<qint64>& ids, bool foto = true, bool aggiungi = false)
    {
        // Leaves the exporting side open, so a test must call `usa` again before looking at the
        // other one. The switch comes before the emptying so that the right work folder is
        // cleared.
        usa(Origine);
        if (!aggiungi)
            scambio::SvuotaCartellaLavoro();
        QList<scambio::RicettaDaEsportare> elenco;
        for (qint64 id : ids)
            elenco.push_back({qint32(id), QStringLiteral("ricetta %1").arg(id)});
        return scambio::EsportaRicetteSelezionate(elenco, {foto, aggiungi});
    }

    // Unpacks the package into that side's work folder (emptied first).
    bool spacchetta(Lato l)
    {
        usa(l);
        scambio::SvuotaCartellaLavoro();
        return scambio::DecomprimiPacchetto(pacchetto(), QString()).ok();
    }

    // Unpacks and imports on that side; the import's result.
    int importa(Lato l, bool sovrascrivi)
    {
        // With an unpacking failure no import is tried, and -99 is returned in place of the
        // import's own result.
        if (!spacchetta(l))
            return -99;
        scambio::ImportazioneRicette i(sovrascrivi);
        return i.ImportaRicette();
    }

private:
    QTemporaryDir m_dir;
    // The side opened last, or -1 when the next `usa` has to open one; an int because Lato has no
    // value for "none".
    int m_lato = -1;
};

// The first line where two views differ, for a readable failure.
inline QString PrimaDifferenza(const QStringList& a, const QStringList& b)
{
    // Runs to the end of the longer list. value(i) gives an empty text past the end, so a missing
    // line is reported against an empty one. The line number counts from 0, and equal lists give
    // an empty result.
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1:\n  %2\n  %3").arg(i).arg(a.value(i), b.value(i));
    return {};
}
