#include "wizards/SalvaWizard.h"

#include "platform/dao/dao.h"
#include "recipes/ArchivioRicette.h"
#include "recipes/SchedaRicetta.h"
#include "services/Funzioni.h"
#include "services/Globali.h"
#include "services/Messaggi.h"
#include "services/NomiArchivio.h"
#include "services/Riprova.h"
#include "services/TestoColonna.h"
#include "wizards/RegoleCaselle.h"
#include "wizards/RigheWizard.h"

namespace wizards {

bool DatiWizard::ricettaBase() const
{
    return portata == ricetta::PortataBase;
}

bool VerificaNomeRicetta(const QString& nome)
{
    // Under the names' rule, the names stored before it included: the
    // name the save would store is free.
    return CercaNome(G().DB, QStringLiteral("Ricette"), QStringLiteral("Id_Ricetta"), QStringLiteral("Descrizione"),
                     nome)
        .isEmpty();
}

RifiutoWizard ControllaWizard(const DatiWizard& d, const RigheIngredienti& righe, const EtichetteWizard& e)
{
    auto rifiuto = [](const QString& messaggio, int pagina, const QString& controllo) {
        RifiutoWizard r;
        r.ok = false;
        r.messaggio = messaggio;
        r.pagina = pagina;
        r.controllo = controllo;
        return r;
    };
    auto manca = [](const QString& etichetta) { return QStringLiteral("002") + etichetta.trimmed(); };

    if (d.descrizione.trimmed().isEmpty())
        return rifiuto(manca(e.descrizione), 0, QStringLiteral("txtDescr"));
    if (!VerificaNomeRicetta(d.descrizione))
        return rifiuto(QStringLiteral("10"), 0, QStringLiteral("txtDescr"));
    // a name the recipe's own package would be refused for (a pasted NUL)
    if (!TestoAmmesso(d.descrizione)) {
        RifiutoWizard r = rifiuto(QString(), 0, QStringLiteral("txtDescr"));
        r.testo = TestoMessaggio(MsgTestoNonAmmesso).arg(e.descrizione.trimmed());
        return r;
    }
    // What the boxes would refuse is refused here too, in their words.
    auto rifiutoCasella = [&](const QString& testo, const RegolaNumero& regola, const QString& etichetta,
                              int pagina, const QString& controllo) -> std::optional<RifiutoWizard> {
        const std::optional<QString> parole = RifiutoTesto(etichetta, testo, regola);
        if (!parole)
            return std::nullopt;
        RifiutoWizard r = rifiuto(QString(), pagina, controllo);
        r.testo = *parole;
        return r;
    };
    if (!d.ricettaBase()) {
        if (const auto r = rifiutoCasella(d.porzioni, RegolaPorzioni(), e.porzioni, 0, QStringLiteral("txtNumPorz")))
            return *r;
        // A recipe to be served is shared by its portions: none, or 0, is
        // what the recipe window refuses to save.
        if (NumeroDigitato(d.porzioni).value_or(0.0) == 0)
            return rifiuto(manca(e.porzioni), 0, QStringLiteral("txtNumPorz"));
    }
    if (d.categoria.isEmpty())
        return rifiuto(manca(e.categoria), 1, QStringLiteral("cboCategoria"));
    if (d.portata.isEmpty())
        return rifiuto(manca(e.portata), 1, QStringLiteral("cboPortata"));
    if (d.stagione.isEmpty())
        return rifiuto(manca(e.stagione), 1, QStringLiteral("cboStagione"));
    if (d.ricettaBase() && d.base == 0)
        return rifiuto(manca(e.base), 1, QStringLiteral("optBase_1"));
    if (!d.ricettaBase())
        if (const auto r = rifiutoCasella(d.pesoBanchetto, RegolaPeso(), e.banchetto, 2, QStringLiteral("txt1_5")))
            return *r;
    if (const auto r = rifiutoCasella(d.pesoOttenuto, RegolaPesoOttenuto(), e.ottenuto, 2, QStringLiteral("txt1_9")))
        return *r;
    if (!righe.haProdotti())
        return rifiuto(QStringLiteral("8"), 2, QStringLiteral("cboIng"));
    return {};
}

EsitoWizard SalvaWizard(const DatiWizard& d, const RigheIngredienti& righe)
{
    EsitoWizard esito;
    // the name typed, stored under the names' rule
    const QString nome = NomeArchivio(d.descrizione);
    dao::Database& db = G().DB;
    TransazioneRiprovata transazione(G().WS, 0);
    StatoPassoFoto passoFoto;
    try {
        TabelleRicetta t(db);

        transazione.inizia();

        // Header: the costs are 0 until the editor's save. The portion
        // weight stays empty, as the editor stores a recipe typed without
        // one: the editor then derives it and costs the portion, where a 0
        // would cost it nothing.
        t.ricette.AddNew();
        const qint64 id = t.ricette.Fields(QStringLiteral("Id_Ricetta")).Value().toLongLong();
        auto numero = [](const QString& testo) -> QVariant {
            const std::optional<double> v = NumeroDigitato(testo);
            return v ? QVariant(*v) : QVariant();
        };
        t.ricette.Fields(QStringLiteral("Descrizione")) = nome;
        if (!d.ricettaBase()) {
            if (!d.porzioni.trimmed().isEmpty())
                t.ricette.Fields(QStringLiteral("Porzioni")) = numero(d.porzioni);
            if (!d.pesoBanchetto.trimmed().isEmpty())
                t.ricette.Fields(QStringLiteral("PesoBanchetto")) = numero(d.pesoBanchetto);
        }
        // A final weight its box takes (ControllaWizard): below a gram it is
        // none, never a 0 stored as a weight.
        if (const std::optional<double> peso = NumeroDigitato(d.pesoOttenuto);
            peso && *peso >= RegolaPesoOttenuto().minimo)
            t.ricette.Fields(QStringLiteral("PesoOttenuto")) = *peso;
        t.ricette.Fields(QStringLiteral("CostoPorzione")) = 0.0;
        t.ricette.Fields(QStringLiteral("CostoKg")) = 0.0;
        const std::optional<double> qta = NumeroDigitato(d.qtaImpiegata);
        t.ricette.Fields(QStringLiteral("QtaImpiegata")) = qta ? *qta : 0.0;
        t.ricette.Fields(QStringLiteral("Chef")) = d.chef;
        // figures per portion, stated as the card states them for a new recipe
        t.ricette.Fields(QStringLiteral("X100Flag")) = 0;

        t.classi.AddNew();
        t.classi.Fields(QStringLiteral("Id_Ricetta")) = id;
        t.classi.Fields(QStringLiteral("Id_Categoria")) = d.categoria;
        t.classi.Fields(QStringLiteral("Id_Portata")) = d.portata;
        t.classi.Fields(QStringLiteral("Id_Stagione")) = d.stagione;
        t.classi.Fields(QStringLiteral("Base")) = d.base > 0 ? QString::number(d.base) : QString(QLatin1String(""));
        // the card's ticks, none ticked, stated as the card states them for a new recipe
        for (int i = 1; i < ricetta::NumeroChk1; ++i)
            t.classi.Fields(QString::fromLatin1(ricetta::ColonneChk1[i])) = false;

        // Lines, titles, method and photo as the editor's save writes them.
        SalvaRigheEsecuzioneFoto(id, nome, righe, d.esecuzione, QString(), d.percorsoFoto, d.fileFoto, true,
                                 t.ingredienti, t.titoli, t.esecuzioni, t.foto, passoFoto);

        t.ricette.Update();
        t.classi.Update();
        // a method or photo row exists only where there is one to store
        for (dao::Recordset* rs : {&t.esecuzioni, &t.foto})
            if (rs->EditInProgress())
                rs->Update();
        RifiutaNonPrezzabile(id, db);

        if (d.ricettaBase())
            SalvaProdottoBase(true, id, nome, d.base, 0.0);

        transazione.conferma();
        t.Chiudi();
        esito.salvata = true;
        esito.id = id;
        esito.fotoCopiata = passoFoto.fotoCopiata;
        return esito;
    } catch (const std::exception& e) {
        const ErroreSalvataggio errore = LeggiErroreSalvataggio(e);
        AnnullaSalvataggio(transazione, passoFoto);
        // a failure that carries its own words (a row's quantity its rule
        // refuses, a recipe that would leave a product out) is told in them
        if (!MostraErroreDetto(e))
            ErroreCritico(QStringLiteral("#054"), errore.numero, errore.descrizione);
    }
    return esito;
}

} // namespace wizards
