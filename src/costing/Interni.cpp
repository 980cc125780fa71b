#include "costing/Interni.h"

#include "services/Formato.h"
#include "services/Funzioni.h"
#include "services/Globali.h"

namespace costing {

double ArrotondaBase(double valore)
{
    return vb::CDbl(FormattaNumero(valore, G().MascheraBase));
}

double ArrotondaFormato(double valore, const QString& formato)
{
    const QString testo = vb::Format(valore, formato);
    // "###,###,###.00" shows a zero as ",00", which reads back as 0.
    return vb::CDbl(testo);
}

QVector<Ingrediente> LeggiIngredienti(dao::Database& db, qint64 idRicetta)
{
    static const QString sql = QStringLiteral(
        "SELECT Ingredienti.Quantita, Prodotti.Prezzo, Prodotti.QtaContenuta, "
        "Prodotti.Id_UnitaMisura, Prodotti.PesoRiferimento, Prodotti.Id_Base, "
        "Prodotti.PercScarto, Prodotti.KiloCalorie, Prodotti.Proteine, "
        "Prodotti.Lipidi, Prodotti.Glucidi, Prodotti.Fibre "
        "FROM Ingredienti INNER JOIN Prodotti ON Ingredienti.Id_Prodotto = Prodotti.Id_Prodotto "
        "WHERE Ingredienti.Id_Ricetta = ? "
        "ORDER BY Ingredienti.Posizione, Ingredienti.Id_Ingrediente");
    QVector<Ingrediente> righe;
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{idRicetta}, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        Ingrediente r;
        r.quantita = Numero(rs.Fields(0).Value());
        r.prezzo = Numero(rs.Fields(1).Value());
        r.qtaContenuta = Numero(rs.Fields(2).Value());
        r.unitaPeso = rs.Fields(3).Value().toString() == QLatin1String("010");
        r.pesoRiferimento = Numero(rs.Fields(4).Value());
        r.idBase = rs.Fields(5).Value().toString().trimmed();
        r.percScarto = Numero(rs.Fields(6).Value());
        for (int n = 0; n < NumeroNutrienti; ++n)
            r.nutrienti[n] = Numero(rs.Fields(7 + n).Value());
        righe.append(r);
        rs.MoveNext();
    }
    rs.Close();
    return righe;
}

std::optional<DatiRicettaBase> LeggiRicettaBase(dao::Database& db, const QString& idBase)
{
    bool ok = false;
    const qint64 id = idBase.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    static const QString sql = QStringLiteral(
        "SELECT PesoOttenuto, QtaImpiegata, KiloCalorie, Proteine, Lipidi, Glucidi, Fibre "
        "FROM Ricette WHERE Id_Ricetta = ?");
    dao::Recordset rs = db.OpenRecordset(sql, QVariantList{id}, dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    DatiRicettaBase b;
    b.pesoOttenuto = Numero(rs.Fields(0).Value());
    b.qtaImpiegata = Numero(rs.Fields(1).Value());
    for (int n = 0; n < NumeroNutrienti; ++n)
        b.nutrienti[n] = Numero(rs.Fields(2 + n).Value());
    rs.Close();
    return b;
}

Errore ErroreDa(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e))
        return {d->number(), d->description()};
    return {5, QString::fromLocal8Bit(e.what())};
}

} // namespace costing

#include <QApplication>
#include <QMessageBox>

namespace costing {

ScrittureRaggruppate::ScrittureRaggruppate(dao::Database& db)
    : m_ws(db.workspace())
{
    m_ws.BeginTrans();
    m_aperta = true;
}

ScrittureRaggruppate::~ScrittureRaggruppate()
{
    try {
        Chiudi();
    } catch (...) {
    }
}

void ScrittureRaggruppate::Chiudi()
{
    if (!m_aperta)
        return;
    m_aperta = false;
    try {
        m_ws.CommitTrans();
    } catch (...) {
        m_ws.Rollback();
        throw;
    }
}

void MostraBoxSemplice(const QString& testo)
{
    Globali& g = G();
    if (g.Presentatore) {
        g.Presentatore(testo, 0, g.TitoloApplicazione);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::NoIcon, g.TitoloApplicazione, testo, QMessageBox::Ok);
    box.exec();
}

} // namespace costing
