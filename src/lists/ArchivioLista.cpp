#include "lists/ArchivioLista.h"

#include "lists/Letture.h"
#include "services/Formato.h"

namespace lists {

double Lettura::valore() const
{
    if (m_errore)
        throw dao::DaoError(m_errore, m_descrizione);
    return m_valore;
}

QString TestoDiretto::valore() const
{
    if (!testo)
        throw dao::DaoError(94, QStringLiteral("Invalid use of Null"));
    return *testo;
}

DatiPrezzo Prodotto::datiPrezzo(Scopo scopo, const QString& tipoProdotto) const
{
    DatiPrezzo d;
    d.unita = scopo == Scopo::Acquisto ? unitaAcquisto : unita;
    d.tipo = tipoProdotto;
    d.prezzo = prezzo;
    d.qtaContenuta = qtaContenuta;
    d.pesoRiferimento = pesoRiferimentoValore;
    return d;
}

namespace {

// A stored number as the pricing takes it: nullopt for an empty field.
std::optional<double> Numero(const QVariant& v)
{
    const QString t = Testo(v);
    if (t.isEmpty())
        return std::nullopt;
    return Locale(t);
}

TestoDiretto Diretto_(const QVariant& v)
{
    TestoDiretto t;
    if (!v.isNull())
        t.testo = Testo(v);
    return t;
}

// One table opened for seeks, with the fields read from it.
struct Tabella {
    dao::Recordset rs;
    QHash<QString, dao::Field> campi;

    void apri(dao::Database& db, const QString& tabella, const QString& indice)
    {
        rs = db.OpenRecordset(tabella, dao::dbOpenTable);
        rs.setIndex(indice);
    }
    bool cerca(const QVariantList& chiavi)
    {
        rs.Seek(QStringLiteral("="), chiavi);
        return !rs.NoMatch();
    }
    QVariant operator()(const QString& nome)
    {
        auto it = campi.find(nome);
        if (it == campi.end())
            it = campi.insert(nome, rs.Fields(nome));
        return it->Value();
    }
};

} // namespace

struct ArchivioLista::Tabelle {
    dao::Database db;
    Tabella prodotti, estensioni, tipi, sottoTipi, unita, ricette, menu;
    bool conEstensione = false;
};

ArchivioLista::ArchivioLista(dao::Database db, bool conEstensione)
    : m_t(std::make_unique<Tabelle>())
{
    m_t->db = db;
    m_t->conEstensione = conEstensione;
    m_t->prodotti.apri(db, QStringLiteral("Prodotti"), QStringLiteral("Id_Prodotto"));
    if (conEstensione)
        m_t->estensioni.apri(db, QStringLiteral("Prodotti_Ext"), QStringLiteral("Id_Prodotto"));
    m_t->tipi.apri(db, QStringLiteral("T_TipoProdotto"), QStringLiteral("Id_Tipo"));
    m_t->sottoTipi.apri(db, QStringLiteral("T_SottoTipoProdotto"), QStringLiteral("Id_SottoTipo"));
    m_t->unita.apri(db, QStringLiteral("T_UnitaMisura"), QStringLiteral("Id_UnitaMisura"));
    m_t->ricette.apri(db, QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"));
    m_t->menu.apri(db, QStringLiteral("Menu"), QStringLiteral("Id_Menu"));
}

ArchivioLista::~ArchivioLista() = default;

const MenuLista* ArchivioLista::menu(qint64 id)
{
    if (auto it = m_menu.constFind(id); it != m_menu.cend())
        return it->get();
    std::shared_ptr<MenuLista> m;
    Tabella& t = m_t->menu;
    if (t.cerca({id})) {
        ++m_letture;
        m = std::make_shared<MenuLista>();
        m->coperti = NumeroIniziale(Testo(t(QStringLiteral("Coperti"))));
        m->descrizione = Testo(t(QStringLiteral("Descrizione")));
        dao::Recordset righe = m_t->db.OpenRecordset(
            QStringLiteral("SELECT Id_Ricetta, Porzioni_Coperti, GrammaturaUsata, Tipo, Descrizione "
                           "FROM Menu_Ricette WHERE Id_Menu = ?"),
            {id}, dao::dbOpenSnapshot);
        const dao::Field idRicetta = righe.Fields(0), porzioni = righe.Fields(1),
                         grammatura = righe.Fields(2), tipo = righe.Fields(3),
                         descrizione = righe.Fields(4);
        for (; !righe.Eof(); righe.MoveNext()) {
            RigaMenu r;
            r.id = Intero(NumeroIniziale(Testo(idRicetta.Value())));
            r.porzioni = Intero(NumeroIniziale(Testo(porzioni.Value())));
            r.grammatura = Testo(grammatura.Value());
            if (r.grammatura.isEmpty())
                r.grammatura = QStringLiteral("1");
            r.tipo = Testo(tipo.Value());
            r.descrizione = Testo(descrizione.Value());
            m->righe << r;
        }
    }
    m_menu.insert(id, m);
    return m.get();
}

const Ricetta* ArchivioLista::ricetta(qint64 id)
{
    if (auto it = m_ricette.constFind(id); it != m_ricette.cend())
        return it->get();
    std::shared_ptr<Ricetta> r;
    Tabella& t = m_t->ricette;
    if (t.cerca({id})) {
        ++m_letture;
        r = std::make_shared<Ricetta>();
        r->porzioni = Intero(NumeroIniziale(Testo(t(QStringLiteral("Porzioni")))));
        const QString pb = Testo(t(QStringLiteral("PesoBanchetto")));
        const QString pp = Testo(t(QStringLiteral("PesoPorzione")));
        r->pesoPorzione = Lettura::da([&] { return LocaleOZero(pp); });
        r->pesoBanchetto = Lettura::da([&] {
            const double wb = LocaleOZero(pb);
            return wb == 0 ? LocaleOZero(pp) : wb;
        });
        r->pesoOttenuto = NumeroIniziale(Testo(t(QStringLiteral("PesoOttenuto"))));
        if (r->pesoOttenuto == 0)
            r->pesoOttenuto = NumeroIniziale(Testo(t(QStringLiteral("QtaImpiegata"))));

        dao::Recordset righe = m_t->db.OpenRecordset(
            QStringLiteral("SELECT Id_Prodotto, Quantita FROM Ingredienti WHERE Id_Ricetta = ?"),
            {id}, dao::dbOpenSnapshot);
        const dao::Field prodotto = righe.Fields(0), quantita = righe.Fields(1);
        for (; !righe.Eof(); righe.MoveNext()) {
            const QVariant p = prodotto.Value();
            const QVariant q = quantita.Value();
            const QString testoQ = Testo(q);
            Ingrediente i;
            i.testoIdProdotto = Testo(p);
            i.idProdotto = Lettura::da([&] { return Intero(Diretto(p)); });
            i.grammiDiretti = Lettura::da([&] { return Diretto(q) * 1000; });
            i.grammiBase = Lettura::da([&] {
                return Locale(vb::Format(Locale(testoQ) * 1000, QStringLiteral("0")));
            });
            i.grammiAnnidati = Lettura::da([&] { return NumeroIniziale(Testo(Locale(testoQ) * 1000)); });
            r->ingredienti << i;
        }
    }
    m_ricette.insert(id, r);
    return r.get();
}

const Prodotto* ArchivioLista::prodotto(qint64 id)
{
    if (auto it = m_prodotti.constFind(id); it != m_prodotti.cend())
        return it->get();
    std::shared_ptr<Prodotto> p;
    Tabella& t = m_t->prodotti;
    if (t.cerca({id})) {
        ++m_letture;
        p = std::make_shared<Prodotto>();
        p->id = id;
        p->idBase = Testo(t(QStringLiteral("Id_Base")));
        bool intero = false;
        const qint64 base = p->idBase.trimmed().toLongLong(&intero);
        if (intero)
            p->ricettaBase = base;
        p->tipo = Diretto_(t(QStringLiteral("Id_Tipo")));
        p->sottoTipo = Diretto_(t(QStringLiteral("Id_SottoTipo")));
        const QVariant descrizione = t(QStringLiteral("Descrizione"));
        p->descrizione = Diretto_(descrizione);
        p->testoDescrizione = Testo(descrizione);
        p->unita = Testo(t(QStringLiteral("Id_UnitaMisura")));
        const QVariant peso = t(QStringLiteral("PesoRiferimento"));
        p->pesoRiferimento = Lettura::da([&] { return LocaleOZero(Testo(peso)); });
        const QVariant qtaPorzione = t(QStringLiteral("QtaPorzione"));
        p->testoQtaPorzione = Testo(qtaPorzione);
        p->qtaPorzione = Lettura::da([&] { return Diretto(qtaPorzione); });
        p->unitaAcquisto = Testo(t(QStringLiteral("Id_UnitaMisuraAcq")));
        p->prezzo = Numero(t(QStringLiteral("Prezzo")));
        p->qtaContenuta = Numero(t(QStringLiteral("QtaContenuta")));
        p->pesoRiferimentoValore = Numero(peso);
        if (m_t->conEstensione && m_t->estensioni.cerca({id})) {
            p->estensione = true;
            p->codiceBarre = Testo(m_t->estensioni(QStringLiteral("ext_CodiceBarre")));
        }
    }
    m_prodotti.insert(id, p);
    return p.get();
}

std::optional<QString> ArchivioLista::descrizioneTipo(const QString& tipo)
{
    if (auto it = m_tipi.constFind(tipo); it != m_tipi.cend())
        return *it;
    std::optional<QString> d;
    if (m_t->tipi.cerca({tipo}))
        d = Testo(m_t->tipi(QStringLiteral("Descrizione")));
    m_tipi.insert(tipo, d);
    return d;
}

std::optional<QString> ArchivioLista::descrizioneSottoTipo(const QString& tipo, const QString& sottoTipo)
{
    const QString chiave = tipo + QLatin1Char('\n') + sottoTipo;
    if (auto it = m_sottoTipi.constFind(chiave); it != m_sottoTipi.cend())
        return *it;
    std::optional<QString> d;
    if (m_t->sottoTipi.cerca({tipo, sottoTipo}))
        d = Testo(m_t->sottoTipi(QStringLiteral("Descrizione")));
    m_sottoTipi.insert(chiave, d);
    return d;
}

const UnitaMisura* ArchivioLista::unita(const QString& codice)
{
    auto it = m_unita.find(codice);
    if (it == m_unita.end()) {
        std::optional<UnitaMisura> u;
        if (!codice.isEmpty() && m_t->unita.cerca({codice}))
            u = UnitaMisura{Testo(m_t->unita(QStringLiteral("Sigla1"))),
                            Testo(m_t->unita(QStringLiteral("Sigla2")))};
        it = m_unita.insert(codice, u);
    }
    return it->has_value() ? &**it : nullptr;
}

} // namespace lists
