#pragma once
// The world of the reference-data tests: a program folder with its settings
// file and an archive folder holding a copy of the supplied database (regions,
// states, towns, currencies, information tables, messages and captions), open
// as the program's archive; message boxes recorded and answered from a script
// (questions Yes unless the script says otherwise); retries of a busy archive
// without the one-second wait.

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "services/Riprova.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"

#include <QString>
#include <QTest>

class AmbienteRiferimento : public supporto::CartelleProgramma, public supporto::RegistroBox {
public:
    explicit AmbienteRiferimento(const QStringList& righeIni = {})
    {
        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni = RecordImpostazioni();
        g.UscitaInCorso = false;
        g.DatiCaricati = true;
        g.ModalitaCopia = false;
        g.FormAttivo.clear();
        Finestre().svuota();
        ImpostaAttesaRiprova([this](double) { ++attese; });
        scriviIni(QStringList{QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoArchivi=") + archivi} + righeIni);
        LeggiConfigurazione();
        ApriArchivio();
        CaricaMessaggi();
    }
    ~AmbienteRiferimento()
    {
        Finestre().svuota();
        ChiudiArchivio();
        G().Impostazioni = RecordImpostazioni();
        G().TestiMessaggi.clear();
        G().UscitaInCorso = false;
        G().DatiCaricati = true;
        ImpostaAttesaRiprova(nullptr);
    }

    // Statements straight to the engine (fixture rows).
    void sql(const QString& testo) { supporto::EseguiGrezzo(G().DB, testo); }

    // The first value of a query (Null when no row).
    QVariant valore(const QString& testo, const QVariantList& parametri = {})
    {
        dao::Recordset rs = G().DB.OpenRecordset(testo, parametri, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }
    // True when the box of that coded message was shown ("646", "002Sigla").
    bool boxCodice(const QString& codice) const { return boxCon(ComponiMessaggio(codice).testo); }

    int conta(const QString& testo, const QVariantList& parametri = {})
    {
        return valore(testo, parametri).toInt();
    }

    int attese = 0;             // waits between retries of a busy archive
};
