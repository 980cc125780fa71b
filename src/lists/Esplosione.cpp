#include "lists/Esplosione.h"

#include "lists/Letture.h"
#include "services/Formato.h"
#include "services/Messaggi.h"

namespace lists {

namespace {

constexpr int kDivisionePerZero = 11;

// A product the list cannot price, in the cook's words, named.
class ProdottoSenzaPrezzo : public std::runtime_error, public ErroreDetto {
public:
    explicit ProdottoSenzaPrezzo(const QString& prodotto)
        : std::runtime_error("product priced by a contents of zero")
        , ErroreDetto(TestoMessaggio(1074).arg(ValoreMostrato(prodotto)), 48)
    {
    }
};

} // namespace

struct Esplosione::Voce {
    std::optional<qint64> idRicetta;   // the base recipe (nullopt: Id_Base is no id)
    double grammi = 0;                 // grams of the base product needed (Qb)
    QString descrizione;               // the base product's description
    int genitore = -1;                 // the entry whose expansion queued this one, -1: the line
};

struct Esplosione::Linea {
    QString descrizione;               // the menu line's Descrizione
    QString grammatura;                // "1" à la carte, anything else banquet
    double porzioni = 0;               // P
    double porzioniRicetta = 0;        // N, above 0
    double banchetto = 1;              // Wb / Wp of a banquet line, 1 without a banquet weight
    qint64 idRicetta = 0;
    QVector<Voce> coda;                // the base-recipe queue; entries stay, a head moves on
};

Esplosione::Esplosione(ArchivioLista& archivio, bool scarico, Scopo scopo, const QString& mascheraBase)
    : m_archivio(archivio), m_scarico(scarico), m_scopo(scopo), m_mascheraBase(mascheraBase)
{
}

bool Esplosione::Esegui(const QStringList& menu, QString* idMenu)
{
    for (const QString& blocco : menu) {
        const double id = NumeroIniziale(blocco);
        m_idMenu = Testo(id);
        if (idMenu)
            *idMenu = m_idMenu;
        if (!this->menu(qint64(id), m_idMenu))
            return false;
    }
    return true;
}

bool Esplosione::ferma(int codice, const QString& testo)
{
    m_sospensione.codice = codice;
    m_sospensione.testo = testo;
    m_sospensione.porzioni = 0;
    m_sospensione.prodotto.clear();
    return false;
}

bool Esplosione::estensione(const Prodotto& p)
{
    if (m_scarico && !p.estensione)
        return ferma(11, QString::number(p.id));
    return true;
}

bool Esplosione::completo(const Prodotto& p)
{
    // The message entries naming what a product card lacks.
    enum { Tipo = 950, SottoTipo = 951, UnitaAcquisto = 952, UnitaRicetta = 953, Nome = 954 };
    QStringList manca;
    if (!p.tipo.testo)
        manca << TestoMessaggio(Tipo);
    if (!p.sottoTipo.testo)
        manca << TestoMessaggio(SottoTipo);
    if (!p.descrizione.testo)
        manca << TestoMessaggio(Nome);
    const bool acquisto = m_scopo == Scopo::Acquisto;
    if (!m_archivio.unita(acquisto ? p.unitaAcquisto : p.unita))
        manca << TestoMessaggio(acquisto ? UnitaAcquisto : UnitaRicetta);
    if (manca.isEmpty())
        return true;
    if (!m_incompleti.contains(p.id)) {
        m_incompleti.insert(p.id, true);
        const QString nome = p.testoDescrizione.trimmed().isEmpty() ? QString::number(p.id) : p.testoDescrizione;
        m_testiIncompleti << nome + QStringLiteral(" (") + manca.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return false;
}

bool Esplosione::menu(qint64 id, const QString& idMenu)
{
    const MenuLista* m = m_archivio.menu(id);
    if (!m)
        return ferma(1, idMenu);
    const double letti = m->coperti.valore();
    const double coperti = letti == 0 ? 1 : letti;
    m_coperti += coperti;
    if (m->righe.isEmpty())
        return ferma(2, m->descrizione);

    for (const RigaMenu& riga : m->righe) {
        Linea l;
        l.descrizione = riga.descrizione;
        l.porzioni = riga.porzioni != 0 ? riga.porzioni : Intero(coperti);
        l.grammatura = riga.grammatura;
        if (riga.tipo == QLatin1String("R")) {
            if (!lineaRicetta(riga, l) || !coda(l))
                return false;
        } else if (riga.tipo == QLatin1String("P")) {
            if (!lineaProdotto(riga, l))
                return false;
        }
    }
    return true;
}

bool Esplosione::lineaRicetta(const RigaMenu& riga, Linea& l)
{
    l.idRicetta = qint64(riga.id);
    const Ricetta* r = m_archivio.ricetta(l.idRicetta);
    if (!r)
        return ferma(3, riga.descrizione);
    if (r->ingredienti.isEmpty())
        return ferma(4, riga.descrizione);
    if (!quotaRicetta(*r, riga, l))
        return false;

    for (const Ingrediente& i : r->ingredienti) {
        const Prodotto* p = m_archivio.prodotto(qint64(i.idProdotto.valore()));
        if (!p)
            return ferma(5, riga.descrizione + QStringLiteral(" - ") + i.testoIdProdotto);
        if (!estensione(*p))
            return false;
        if (!p->idBase.isEmpty()) {
            // A recipe that holds the product standing for itself.
            if (p->ricettaBase == l.idRicetta)
                return ferma(Sospensione::Ciclo, p->testoDescrizione);
            l.coda.push_back({p->ricettaBase, i.grammiBase.valore(), p->testoDescrizione, -1});
            continue;
        }
        if (!completo(*p))
            continue;
        const QString tipo = p->tipo.valore();
        double g = i.grammiDiretti.valore();
        if (tipo != QLatin1String("140") && p->pesatoNellaLista(m_scopo))
            g = g * p->pesoRiferimento.valore();
        accumula(*p, 'R', g, l);
    }
    return true;
}

bool Esplosione::quotaRicetta(const Ricetta& r, const RigaMenu& riga, Linea& l)
{
    // The recipe as its card names it (the line's own name when it has none).
    const QString nome = r.descrizione.trimmed().isEmpty() ? riga.descrizione : r.descrizione;
    // A batch shared out over no portions (0, or a count another tool left
    // below 0) gives no share of a portion.
    if (!(r.porzioni > 0))
        return ferma(Sospensione::SenzaPorzioni, nome);
    l.porzioniRicetta = r.porzioni;
    if (l.grammatura == QLatin1String("1"))
        return true;
    // A banquet portion weighs the banquet weight where the recipe has one
    // (a figure at or below 0 is none): it is that many portions. Without
    // it a banquet portion is a portion, whatever the portion weighs.
    const double wb = r.pesoBanchetto.valore();
    if (!(wb > 0))
        return true;
    const double wp = r.pesoPorzione.valore();
    // A portion weight below zero is no missing weight but one the card
    // refuses: the words say so, naming the recipe.
    if (wp < 0)
        return ferma(Sospensione::PorzioneNegativa, nome);
    // Worked out from rows one of which weighs what is not known: no
    // figure to share the banquet weight by.
    if (wp == 0 && !r.prodottoSenzaPeso.isEmpty()) {
        ferma(Sospensione::PesoPorzioneIgnoto, nome);
        m_sospensione.prodotto = r.prodottoSenzaPeso;
        return false;
    }
    // A recipe that weighs something, shared out over so many portions that
    // each rounds to nothing, is no recipe without a weight: its words say so.
    if (wp == 0 && r.pesoBase) {
        ferma(Sospensione::PorzioneNulla, nome);
        m_sospensione.porzioni = r.porzioni;
        return false;
    }
    if (!(wp > 0))
        return ferma(Sospensione::BanchettoSenzaPorzione, nome);
    l.banchetto = wb / wp;
    return true;
}

bool Esplosione::lineaProdotto(const RigaMenu& riga, Linea& l)
{
    const Prodotto* p = m_archivio.prodotto(qint64(riga.id));
    if (!p)
        return ferma(6, riga.descrizione);
    if (!estensione(*p))
        return false;
    if (!completo(*p))
        return true;
    const QString descrizione = p->descrizione.valore();
    double g = 0;
    if (p->senzaQtaPorzione)
        Messaggio(QStringLiteral("046 < ") + descrizione.toUpper() + QStringLiteral(" >"), false);
    else
        g = p->qtaPorzione.valore();
    accumula(*p, 'P', g, l);
    return true;
}

bool Esplosione::coda(Linea& l)
{
    // Breadth first: the entries queued while one is expanded follow all
    // those queued before them.
    for (int testa = 0; testa < l.coda.size(); ++testa) {
        const Voce voce = l.coda[testa];            // a copy: the queue grows below
        const Ricetta* r = voce.idRicetta ? m_archivio.ricetta(*voce.idRicetta) : nullptr;
        if (!r)
            return ferma(7, voce.descrizione);
        if (r->ingredienti.isEmpty())
            return ferma(8, voce.descrizione);
        // The weight the rows are shared out over, as the cost engine reads
        // a base recipe's weight (ArchivioLista's pesoBase): a negative
        // figure left by another tool never turns a share negative. One that
        // weighs nothing cannot be shared out: the list stops at its first
        // row, naming it, so the cook knows which card to complete.
        const std::optional<double>& resa = r->pesoBase;

        for (const Ingrediente& i : r->ingredienti) {
            const Prodotto* p = m_archivio.prodotto(qint64(i.idProdotto.valore()));
            if (!p)
                return ferma(9, voce.descrizione + QStringLiteral(" - ") + i.testoIdProdotto);
            if (!estensione(*p))
                return false;
            if (!p->idBase.isEmpty()) {
                // A circle: the base recipe is one of those this entry was
                // reached through (itself, its queue ancestors, the line's
                // recipe). A base recipe reached along two separate paths
                // is no circle and counts on each.
                if (p->ricettaBase) {
                    bool ciclo = *p->ricettaBase == l.idRicetta;
                    for (int k = testa; k >= 0 && !ciclo; k = l.coda[k].genitore)
                        ciclo = l.coda[k].idRicetta == p->ricettaBase;
                    if (ciclo)
                        return ferma(Sospensione::Ciclo, p->testoDescrizione);
                }
                // Written with "0.0000" and read back: four decimals.
                if (!resa)
                    return ferma(Sospensione::SenzaPeso, voce.descrizione);
                const double grammi = Arrotonda(i.grammiAnnidati.valore() / *resa * voce.grammi, 4);
                l.coda.push_back({p->ricettaBase, grammi, p->testoDescrizione, testa});
                continue;
            }
            if (!completo(*p))
                continue;
            double g = i.grammiDiretti.valore();
            if (p->pesatoNellaLista(m_scopo))
                g = g * p->pesoRiferimento.valore();
            // The ingredient's share of the grams the recipe needs.
            if (!resa)
                return ferma(Sospensione::SenzaPeso, voce.descrizione);
            g = voce.grammi / *resa * g;
            accumula(*p, 'B', g, l);
        }
    }
    return true;
}

void Esplosione::accumula(const Prodotto& p, char genere, double g, const Linea& l)
{
    const double P = l.porzioni;
    const double N = l.porzioniRicetta;
    double s = 0;
    if (genere == 'P') {
        s = g * P;
    } else if (l.grammatura == QLatin1String("1")) {
        s = g / N * P;
    } else {
        s = l.banchetto * g / N * P;
        // A recipe's banquet share becomes whole grams: a fraction above
        // 0.001 rounds up, a smaller one is dropped.
        if (genere == 'R')
            s = Int(s + 0.999);
    }

    if (auto it = m_indice.constFind(p.id); it != m_indice.cend()) {
        RigaProdotto& r = m_righe[*it];
        // The running total as its stored text reads back.
        r.quantita = Quindici(r.quantita) + s;
        return;
    }
    RigaProdotto r;
    r.idProdotto = p.id;
    r.idMenu = m_idMenu;
    r.tipo = p.tipo.valore();
    r.sottoTipo = p.sottoTipo.valore();
    r.descrizioneT = m_archivio.descrizioneTipo(r.tipo);
    r.descrizioneST = m_archivio.descrizioneSottoTipo(r.tipo, r.sottoTipo);
    r.descrizioneP = p.descrizione.valore();
    if (m_scarico)
        r.codiceBarre = p.codiceBarre;
    r.quantita = s;
    r.prodotto = &p;
    // A product that cannot be priced (no such unit, a divisor of 0) fails
    // where it is first met; its final price is taken on its final total.
    try {
        Prezza(r.quantita, m_scopo, p.datiPrezzo(m_scopo, r.tipo), m_archivio.unita(
                   m_scopo == Scopo::Acquisto ? p.unitaAcquisto : p.unita), m_mascheraBase);
    } catch (const dao::DaoError& e) {
        // A unit that holds nothing (a contents of 0 another tool or an
        // older card stored) prices nothing: the product is named.
        if (e.number() != kDivisionePerZero || !p.qtaContenuta || *p.qtaContenuta != 0)
            throw;
        throw ProdottoSenzaPrezzo(p.testoDescrizione);
    }
    m_indice.insert(p.id, int(m_righe.size()));
    m_righe.push_back(r);
}

} // namespace lists
