#include "wizards/RigheWizard.h"

#include "recipes/SceltaProdotto.h"

#include "costing/Interni.h"
#include "costing/NumeroDelRecord.h"
#include "costing/RegoleIngredienti.h"
#include "costing/RicetteNonPrezzabili.h"
#include "platform/dao/dao.h"
#include "recipes/CalcoloRicetta.h"
#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace wizards {

std::optional<ProdottoTrovato> CercaProdotto(const QString& testo, int um, qint64 id)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() && id == 0)
        return std::nullopt;
    static const QString base = QStringLiteral(
        "SELECT Prodotti.Id_Prodotto, Prodotti.Descrizione, Prodotti.Prezzo, Prodotti.QtaContenuta, "
        "Prodotti.Id_UnitaMisura, Prodotti.PesoRiferimento, T_UnitaMisura.Sigla1, T_UnitaMisura.Sigla2, "
        "Prodotti.Id_Base "
        "FROM Prodotti LEFT JOIN T_UnitaMisura ON T_UnitaMisura.Id_UnitaMisura = Prodotti.Id_UnitaMisura ");
    QVector<ProdottoTrovato> trovati;
    auto leggi = [&](const QString& dove, const QVariant& valore) {
        trovati.clear();
        dao::Recordset rs = G().DB.OpenRecordset(base + dove, {valore}, dao::dbOpenSnapshot);
        // Two are enough to know the text names no single product.
        for (; !rs.Eof() && trovati.size() < 2; rs.MoveNext()) {
            ProdottoTrovato p;
            p.id = ValoreCampo(rs.Fields(0));
            p.descrizione = ValoreCampo(rs.Fields(1));
            p.unita = ValoreCampo(rs.Fields(4)).trimmed();
            p.sigla1 = ValoreCampo(rs.Fields(6));
            p.sigla2 = ValoreCampo(rs.Fields(7));
            p.sigla = p.unitaRiga().sigla(um);
            // A column of its cost that holds no number refuses the product
            // by name and column: its rows would cost 0 without a word.
            const QVariant id = rs.Fields(0).Value();
            const auto record = [&] { return costing::RecordProdotto(id, p.descrizione); };
            costing::Ingrediente regole;
            regole.prezzo = costing::NumeroDi(rs.Fields(2).Value(), {"Prodotti", "Prezzo"}, record);
            regole.qtaContenuta = costing::NumeroDi(rs.Fields(3).Value(), {"Prodotti", "QtaContenuta"}, record);
            regole.pesoRiferimento =
                costing::NumeroDi(rs.Fields(5).Value(), {"Prodotti", "PesoRiferimento"}, record);
            regole.misura = costing::MisuraDi(p.unita);
            // No price, a contained quantity of 0: nothing to price by.
            p.prezzoUnitario = calcolo::PrezzoUnitario(regole);
            if (!std::isfinite(p.prezzoUnitario))
                p.prezzoUnitario = 0;
            if (costing::NonPrezzabile(regole)) {
                p.escluso = p.descrizione;
                p.esclusoPezzo = !costing::ContenutoRifiutato(regole.qtaContenuta);
            } else if (const QString base = ValoreCampo(rs.Fields(8)).trimmed(); !base.isEmpty()) {
                if (const auto e = costing::PrimaNonPrezzabile({base}, G().DB)) {
                    p.escluso = e->prodotto;
                    p.esclusoPezzo = e->pezzoSenzaPeso;
                }
            }
            trovati << p;
        }
        rs.Close();
    };
    // The product named (picked from the list) or the one product of the
    // name wins over those that merely contain the text; several products
    // of the name raise NomeAmbiguo, naming them apart.
    if (id == 0)
        id = ProdottoDiNome(t);
    if (id != 0)
        leggi(QStringLiteral("WHERE Prodotti.Id_Prodotto = ?"), id);
    if (trovati.isEmpty())
        leggi(QStringLiteral("WHERE Prodotti.Descrizione LIKE ?"), QLatin1Char('*') + t + QLatin1Char('*'));
    if (trovati.size() != 1)
        return std::nullopt;
    return trovati.first();
}

std::optional<double> QuantitaRiga(std::optional<double> v, const costing::UnitaRiga& unita, int um)
{
    if (!v || *v < 0)
        return std::nullopt;
    // What the cell would show must not be zero: the smallest step of the
    // unit shown is a piece, a gram, or a thousandth of any other unit.
    const double passo = (unita.pezzi() || unita.scalata(um)) ? 1.0 : 0.001;
    if (*v < passo / 2)
        return std::nullopt;
    return v;
}

QString TestoCosto(double costo, const costing::UnitaRiga& unita, int um)
{
    QString maschera = G().MascheraBase;
    const bool inUnita = !unita.pezzi() && !unita.scalata(um);
    if (!inUnita && maschera == QLatin1String(".00"))
        maschera += QLatin1Char('0');
    return FormattaNumero(costo, maschera);
}

RigaIngrediente RigaProdotto(const RigheIngredienti& righe, const ProdottoTrovato& p, double q, int um)
{
    RigaIngrediente r;
    r.tag = QStringLiteral("P");
    r.codice = QStringLiteral("I") + p.id;
    r.chiave = righe.ProssimaChiave(p.id) + r.codice;
    r.testo = p.descrizione;
    r.sigla = p.sigla;
    r.unita = p.unita;
    r.sigla1 = p.sigla1;
    r.sigla2 = p.sigla2;
    const costing::UnitaRiga unita = r.unitaRiga();
    const double archivio = unita.archivio(q, um);
    r.impostaValore(archivio, um);
    double costo = p.prezzoUnitario * archivio;
    if (!std::isfinite(costo))
        costo = 0;
    // a cost that leaves a product out is no figure: blank, never 0
    r.costo = p.escluso.isEmpty() ? TestoCosto(costo, unita, um) : QString();
    // The number behind the text: the save stores it, the totals add it.
    r.letta = true;
    r.quantitaMostrata = r.quantita;
    r.quantitaLetta = archivio;
    return r;
}

RigaIngrediente RigaTitolo(const RigheIngredienti& righe, int posizione, const QString& titolo)
{
    RigaIngrediente r;
    r.tag = QStringLiteral("T");
    r.chiave = righe.ChiaveTitolo(posizione);
    r.codice = r.chiave;
    r.testo = titolo;
    return r;
}

Totali Calcoli(const RigheIngredienti& righe, std::optional<double> finale, std::optional<double> p)
{
    Totali t;
    if (righe.conta() == 0) {
        t.aggiorna = true;
        t.porzione = t.totale = QStringLiteral("0");
        return t;
    }
    const int um = G().Impostazioni.UM;
    // Each product is read once, whatever the number of its rows.
    QStringList ids;
    QSet<QString> visti;
    for (const RigaIngrediente& r : righe.righe())
        if (r.prodotto() && !visti.contains(r.idProdotto())) {
            visti.insert(r.idProdotto());
            ids << r.idProdotto();
        }
    if (ids.isEmpty())
        return t;
    QHash<QString, costing::Ingrediente> prodotti;
    {
        QVariantList parametri;
        for (const QString& id : std::as_const(ids)) {
            bool ok = false;
            const qint64 n = id.trimmed().toLongLong(&ok);
            if (ok)
                parametri << n;
        }
        // In blocks: a recipe may hold more products than a statement binds.
        costing::PerBlocchi(G().DB,
                            QStringLiteral("SELECT Id_Prodotto, Id_UnitaMisura, PesoRiferimento FROM Prodotti "
                                           "WHERE Id_Prodotto IN (%1)"),
                            parametri, [&](const dao::Recordset& rs) {
                                costing::Ingrediente p;
                                p.misura = costing::MisuraDi(ValoreCampo(rs.Fields(1)));
                                try {
                                    p.pesoRiferimento = costing::Numero(rs.Fields(2).Value());
                                } catch (const dao::DaoError&) {
                                    p.pesoRiferimento.reset();
                                }
                                prodotti.insert(ValoreCampo(rs.Fields(0)).trimmed(), p);
                            });
    }
    double peso = 0;
    for (const RigaIngrediente& r : righe.righe()) {
        if (!r.prodotto())
            continue;
        const auto it = prodotti.constFind(r.idProdotto().trimmed());
        if (it == prodotti.cend())
            continue;           // a product no longer there adds nothing
        peso += costing::PesoIngrediente(*it, calcolo::QuantitaRiga(r, um));
    }
    t.aggiorna = true;
    t.totaleKg = peso;
    const double pesoPorzioni = (finale && *finale > 0) ? *finale / 1000 : peso;
    double grammi = 0;
    if (p && *p > 0)
        grammi = std::floor(pesoPorzioni * 1000 / *p + 0.999);
    t.porzione = vb::Format(grammi, QStringLiteral("###,###,##0"));
    t.totale = vb::Format(peso * 1000, QStringLiteral("###,###,##0"));
    return t;
}

} // namespace wizards
