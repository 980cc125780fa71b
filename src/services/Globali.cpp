/*
 * Builds the program's single shared context on first use, and turns a settings section name into
 * a pointer to that window's placement inside the settings record.
 */
#include "services/Globali.h"

Globali& G()
{
    // Built at the first call, so code running before main can already use it.
    static Globali globali;
    return globali;
}

PosizioneFinestra* RecordImpostazioni::posizione(const QString& sezione)
{
    // Blanks and case are dropped first, so " Ricette " finds the same field as "RICETTE".
    const QString s = sezione.trimmed().toUpper();
    if (s == QLatin1String("PRODOTTI")) return &Prodotti;
    if (s == QLatin1String("RICETTE")) return &Ricette;
    if (s == QLatin1String("MENU")) return &Menu;
    if (s == QLatin1String("RUBRICA")) return &Rubrica;
    if (s == QLatin1String("FORNITORI")) return &Fornitori;
    if (s == QLatin1String("CARICO")) return &Carico;
    if (s == QLatin1String("RETTIFICHE")) return &Rettifiche;
    if (s == QLatin1String("INFO")) return &Info;
    if (s == QLatin1String("VISRICETTE")) return &VisRicette;
    if (s == QLatin1String("PREVENTIVI")) return &Preventivi;
    if (s == QLatin1String("ANALISI")) return &Analisi;
    if (s == QLatin1String("SPESAMENU")) return &SpesaMenu;
    if (s == QLatin1String("SCARICOMENU")) return &ScaricoMenu;
    if (s == QLatin1String("RICERCA")) return &Ricerca;
    if (s == QLatin1String("ALBE")) return &Albe;
    if (s == QLatin1String("GARA")) return &Gara;
    if (s == QLatin1String("COPERTI")) return &Coperti;
    if (s == QLatin1String("NOTE")) return &Note;
    return nullptr;
}

const PosizioneFinestra* RecordImpostazioni::posizione(const QString& sezione) const
{
    // The cast is harmless because the other overload only compares names and takes addresses,
    // writing nothing.
    return const_cast<RecordImpostazioni*>(this)->posizione(sezione);
}
