#pragma once
// Test fixture of the main window: a program folder with its settings file,
// an archive folder with a copy of the supplied database, the registries
// emptied, and message boxes recorded and answered from a script.

#include "services/Finestre.h"
#include "services/Globali.h"
#include "services/Impostazioni.h"
#include "services/Lingua.h"
#include "services/Messaggi.h"
#include "shell/Comandi.h"
#include "support/Archivi.h"
#include "support/Cartelle.h"
#include "support/RegistroBox.h"
#include "support/Attese.h"

#include <QList>
#include <QString>
#include <QTest>

class Ambiente : public supporto::CartelleProgramma, public supporto::RegistroBox {
public:
    // With `archivio` the archive folder gets a copy of the supplied file.
    explicit Ambiente(bool archivio = true)
        : CartelleProgramma(archivio)
    {
        Globali& g = G();
        ChiudiArchivio();
        g.PercorsoProgramma = programma;
        g.Impostazioni = RecordImpostazioni();
        g.FormAttivo.clear();
        g.UscitaInCorso = false;
        g.AvvioCompletato = false;
        g.ModalitaCopia = false;
        g.ChiamanteRicerca = QStringLiteral("Main");
        g.TastoNuovo = g.TastiCopiaElimina = g.TastoElimina = 0;
        shell::Registro::istanza().svuota();
        Finestre().svuota();
    }

    ~Ambiente()
    {
        ChiudiArchivio();
        G().Presentatore = nullptr;
        shell::Registro::istanza().svuota();
    }

    // Writes the settings file: the archive folder and the bars shown, with
    // the lines given ("[SEZIONE]", then "Chiave=valore") set over them.
    void scriviIni(const QStringList& altre = {}, bool conArchivio = true)
    {
        QList<QPair<QString, QList<QPair<QString, QString>>>> sezioni;
        auto imposta = [&sezioni](const QString& sezione, const QString& chiave, const QString& valore) {
            for (auto& s : sezioni) {
                if (s.first == sezione) {
                    for (auto& kv : s.second)
                        if (kv.first == chiave) {
                            kv.second = valore;
                            return;
                        }
                    s.second.append({chiave, valore});
                    return;
                }
            }
            sezioni.append({sezione, {{chiave, valore}}});
        };
        if (conArchivio)
            imposta("PERCORSI", "PercorsoArchivi", archivi);
        imposta("PREFERENZE", "BarraStrumenti", "-1");
        imposta("PREFERENZE", "BarraStato", "-1");
        imposta("PREFERENZE", "Lingua", "Italiano");
        QString sezione;
        for (const QString& riga : altre) {
            if (riga.startsWith('[')) {
                sezione = riga.mid(1, riga.size() - 2);
                continue;
            }
            const int uguale = riga.indexOf('=');
            imposta(sezione, riga.left(uguale), riga.mid(uguale + 1));
        }
        QStringList righe;
        for (const auto& s : sezioni) {
            righe << QLatin1Char('[') + s.first + QLatin1Char(']');
            for (const auto& kv : s.second)
                righe << kv.first + QLatin1Char('=') + kv.second;
        }
        CartelleProgramma::scriviIni(righe);
    }

    // Opens the archive copy and runs a statement on it.
    void esegui(const QString& sql) const { supporto::EseguiSuArchivio(archivio(), PasswordArchivio(), sql); }
};

// The program's language switched as the options do: settings, messages,
// captions, and every open window translated again.
inline void CambiaLingua(const QString& lingua)
{
    G().Impostazioni.Lingua = lingua;
    CaricaMessaggi();
    ImpostaLingua();
    AggiornaFinestre(QString(), true);
    supporto::Assestato();   // the captions a window writes after the refresh
}

// Italian again when a test ends that started the program in another
// language, for the tests that run after it.
struct ItalianoAlTermine {
    ~ItalianoAlTermine() { CambiaLingua(QStringLiteral("Italiano")); }
};

// A language for one test, and Italian again when it ends.
struct LinguaDiProva {
    explicit LinguaDiProva(const QString& lingua) { CambiaLingua(lingua); }
    ~LinguaDiProva() { CambiaLingua(QStringLiteral("Italiano")); }
    LinguaDiProva(const LinguaDiProva&) = delete;
    LinguaDiProva& operator=(const LinguaDiProva&) = delete;
};
