/*
 * Turns a zip result code into entries of the message table, joins their texts with the detail the
 * result carries, and shows them in one box; a successful result passes through without text or
 * box.
 */
#include "services/MessaggiZip.h"

#include "services/Globali.h"
#include "services/Messaggi.h"

namespace az = archiviozip;

QList<int> VociEsitoZip(int codice)
{
    switch (codice) {
    case az::Ok:
        return {};
    case az::NienteDaScrivere:
    case az::FileNonLeggibile:
    case az::ArchivioNonTrovato:
        return {153};
    case az::ArchivioNonScrivibile:
    case az::DestinazioneNonScrivibile:
        return {152, 162, 163};
    case az::ArchivioNonValido:
        return {152};
    case az::PasswordMancante:
    case az::PasswordErrata:
        return {149};
    case az::NomeNonValido:
    case az::VoceNonAmmessa:
        return {158};
    case az::TroppeVoci:
    case az::VoceTroppoGrande:
    case az::TotaleTroppoGrande:
        return {160};
    case az::VoceDanneggiata:
        return {161, 154};
    // A code without a case of its own still gets an entry, so no failure opens a box without a
    // message number behind it.
    default:
        return {154};
    }
}

QString TestoEsitoZip(const az::Esito& esito)
{
    if (esito.ok())
        return {};
    QStringList righe;
    for (int voce : VociEsitoZip(esito.codice))
        righe << TestoMessaggio(voce);
    if (!esito.dettaglio.isEmpty())
        righe << esito.dettaglio;
    return righe.join(QStringLiteral("\r\n"));
}

int MostraEsitoZip(const az::Esito& esito, OperazioneZip operazione)
{
    if (esito.ok())
        return esito.codice;
    // This is a copy, so the code added for an extraction does not reach the shared application
    // title.
    QString titolo = G().TitoloApplicazione;
    if (operazione == OperazioneZip::Estrazione)
        titolo += QStringLiteral("  (%1)").arg(esito.codice);
    MostraBox(TestoEsitoZip(esito), 48, titolo);
    return esito.codice;
}
