#pragma once
// Test fixture of the configuration subsystem: a program folder with its
// settings file, an archive folder holding a copy of the supplied database
// (currencies, rates, messages and captions), the archive open as the
// program's own, and message boxes recorded and answered from a script
// (questions are answered Yes unless the script says otherwise).

#include "settings/Configurazione.h"

#include "platform/ini/ProfileFile.h"
#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Messaggi.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

class AmbienteConfigurazione : public supporto::CartelleProgramma, public supporto::RegistroBox {
public:
    AmbienteConfigurazione()
        : immagini(percorso(QStringLiteral("Foto/")))
    {
        QDir().mkpath(immagini);

        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni = RecordImpostazioni();
        g.AvvioCompletato = true;
        g.FattoreCambio = 0;
        StatoDialogoConfigurazione() = StatoConfigurazione();
        Finestre().svuota();
    }

    ~AmbienteConfigurazione()
    {
        ChiudiArchivio();
        G().Presentatore = nullptr;
        G().Impostazioni = RecordImpostazioni();
        G().TestiMessaggi.clear();
        StatoDialogoConfigurazione() = StatoConfigurazione();
    }

    // Writes the settings file (the archive folder and the lines given),
    // reads it, opens the archive and loads the message texts.
    void avvia(const QStringList& righe = {})
    {
        scriviIni(righe);
        LeggiConfigurazione();
        ApriArchivio();
        CaricaMessaggi();
    }

    void scriviIni(const QStringList& altre) const
    {
        CartelleProgramma::scriviIni(QStringList{QStringLiteral("[PERCORSI]"), QStringLiteral("PercorsoArchivi=") + archivi}
                                     + altre);
    }

    QString chiave(const char* sezione, const char* nome) const
    {
        return ini::readProfileString(QLatin1String(sezione), QLatin1String(nome), QStringLiteral("<assente>"), ini());
    }
    QByteArray contenutoIni() const { return supporto::Contenuto(ini()); }

    // A statement on the open archive, straight to the engine (triggers).
    void sqlGrezzo(const char* sql) { supporto::EseguiGrezzo(G().DB, QString::fromUtf8(sql)); }

    // The first value of a query on the open archive (Null when no row).
    QVariant valore(const QString& sql)
    {
        dao::Recordset rs = G().DB.OpenRecordset(sql, dao::dbOpenSnapshot);
        const QVariant v = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return v;
    }

    const QString immagini;
};
