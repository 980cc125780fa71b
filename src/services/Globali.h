#pragma once
// The one shared place of the program: the open archive, the settings record,
// the message texts, the currency factors, the command state and the hooks
// through which the services reach the main window (status bar) and the user
// (message boxes). Everything else in the program is owned by a window or
// passed as an argument.
//
//     G().DB.OpenRecordset(...);          G().WS.BeginTrans();
//     G().Impostazioni.Lingua             G().FormAttivo = "PRODOTTI";

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Placement of one working window in its section of the settings file
// (twips; Max is the window state 0 normal, 1 minimised, 2 maximised).
struct PosizioneFinestra {
    qint32 Top = 0;
    qint32 Left = 0;
    qint32 Height = 0;
    qint32 Width = 0;
    qint32 Max = 0;
    qint32 BarraDivisore = 0;   // splitter position, windows with a splitter
    qint32 Selection = 0;       // shopping and issue lists: 0 one menu, 1 several
};

// Placements are stored in twips; the screen has 15 twips a pixel.
constexpr int TwipsPerPixel = 15;

// The settings record: one field per key of the settings file, named by the
// key, filled by LeggiConfigurazione. Boolean keys hold -1 (yes) or 0 (no).
struct RecordImpostazioni {
    // UTENTE (afterwards overwritten from table Utente by LeggiUtente)
    QString RagioneSociale;
    QString CognomeNome;
    QString Indirizzo;
    QString Cap;
    QString Localita;
    QString Provincia;

    // PERCORSI: folders, each ending with "/"
    QString PercorsoArchivi;
    QString PercorsoImmagini;
    QString AltroBackup;
    QString ImportaEsporta;

    // PREFERENZE
    qint16 BarraStrumenti = 0;
    qint16 BarraStato = 0;
    qint16 UM = 0;              // 0 grams, 1 kilograms
    qint16 Nascondi = 0;        // -1: amounts hidden
    qint16 CaricaRicette = 0;
    qint16 Tips = 0;
    qint16 UsaScarto = 0;
    double DoruVaze = 0;        // default food-cost percentage
    QString Lingua = QStringLiteral("Italiano");
    qint16 Wizard = 0;
    qint16 WizardMenu = 0;
    qint16 Fisso = 0;           // 0 portions fixed, 1 final weight fixed
    qint16 ValoriNutri = 0;     // 0 per portion, 1 per 100 g
    QString DivisaAttuale;
    QString DivisaBase;
    QString DecBase;
    QString DivisaControvalore;
    QString DecControvalore;

    // window sections
    PosizioneFinestra Prodotti;      // PRODOTTI
    PosizioneFinestra Ricette;       // RICETTE
    PosizioneFinestra Menu;          // MENU
    PosizioneFinestra Rubrica;       // RUBRICA
    PosizioneFinestra Fornitori;     // FORNITORI
    PosizioneFinestra Carico;        // CARICO
    PosizioneFinestra Rettifiche;    // RETTIFICHE
    PosizioneFinestra Info;          // INFO
    PosizioneFinestra VisRicette;    // VISRICETTE
    PosizioneFinestra Preventivi;    // PREVENTIVI
    PosizioneFinestra Analisi;       // ANALISI
    PosizioneFinestra SpesaMenu;     // SPESAMENU (Selection used)
    PosizioneFinestra ScaricoMenu;   // SCARICOMENU (Selection used)
    PosizioneFinestra Ricerca;       // RICERCA
    PosizioneFinestra Albe;          // ALBE
    PosizioneFinestra Gara;          // GARA
    PosizioneFinestra Coperti;       // COPERTI
    PosizioneFinestra Note;          // NOTE

    // SELCARICO: the stock document picker
    QString SelCarico;               // index of the grouping order, as text
    QString TipoOper;                // "-1" receipts, "0" issues

    // SUGGERIMENTI
    qint16 Visualizza = 1;           // tips shown (1) or not (0)

    // AUTOBACKUP
    QString AutoBackup;              // "DD/MM/YYYY" of the last daily copy

    // The placement of the window whose settings section is `sezione`
    // (case-insensitive: "PRODOTTI", "Ricette", ...); nullptr for an unknown one.
    PosizioneFinestra* posizione(const QString& sezione);
    const PosizioneFinestra* posizione(const QString& sezione) const;
};

// What the services need of the main window's status bar and timers. The main
// window registers itself (G().PannelliStato = this) and unregisters on close.
class InterfacciaStato {
public:
    virtual ~InterfacciaStato() = default;
    virtual void ImpostaMessaggi(const QString& testo) = 0;   // panel "Messaggi"
    virtual void ImpostaStato(const QString& testo) = 0;      // panel "Stato"
    virtual void AttivaTimerStato(bool on) = 0;               // TimerSt (one shot, 5 s)
    virtual void AttivaTimerOrologio(bool on) = 0;            // Timer1 (clock, 60 s)
};

// Shows one message box and returns the Windows answer (1 OK, 2 Cancel,
// 6 Yes, 7 No). style is the Windows style number (16, 35, 36, 48, 64, 65,
// 292, 547); title the box caption. Tests replace it to record the boxes and
// answer without blocking.
using PresentatoreMessaggi =
    std::function<int(const QString& testo, int stile, const QString& titolo)>;

struct Globali {
    // ---- the archive, open for the whole run (ApriArchivio)
    dao::Workspace WS{QStringLiteral("WS")};
    dao::Database DB;

    // ---- folders and settings
    QString PercorsoProgramma;      // program folder ending with "/"
    QString PercorsoBackup;         // the archive's BackUp folder, ending with "/"
    RecordImpostazioni Impostazioni;

    // ---- message texts: entry n is the n-th row of Messaggi; entry 0 is ""
    QStringList TestiMessaggi;

    // ---- currencies
    double FattoreCambio = 0;       // base -> counter-value factor
    double CambioLetto = 0;         // rate found by the last LeggiCambio
    QString MascheraBase;           // "", ".0", ".00", ...
    QString MascheraControvalore;

    // ---- run state
    bool AvvioCompletato = false;   // main window passed the first-run configuration
    bool UscitaInCorso = false;     // the exit command decided to end the program
    bool DatiCaricati = true;       // false while code fills a window's fields

    // ---- command state
    QString FormAttivo;             // active-window key ("PRODOTTI", "RICETTE", ...)
    qint16 TastoNuovo = 0;          // last codes applied by suppliers, stock
    qint16 TastiCopiaElimina = 0;   //   documents and adjustments
    qint16 TastoElimina = 0;
    bool ModalitaCopia = false;     // the Copy command runs the active editor's save
    QString ChiamanteRicerca = QStringLiteral("Main");   // "Menu" or "Main"
    QString TipoStampa;             // "RIC", "MENU", "PREV"
    QString SottoTipoStampa;        // "RICOMP", "RICSINT", "MENU", "PREV"
    // The current search, written by the search window's Apply and by the
    // menu editor's own pick list, run by both (whichever wrote last): the
    // Jet statement, the values of its '?' parameters in order, and the
    // entity code ("P", "R", "M", "PR", "F", "C", "S", "RET", "RUB").
    QString SqlRicerca;
    QVariantList ParametriRicerca;
    QString EntitaRicerca;
    QString TestoSql;               // scratch SQL text shared by windows

    // ---- hooks
    QString TitoloApplicazione = QStringLiteral("Pradimor Doru Vaze");
    InterfacciaStato* PannelliStato = nullptr; // the main window, when open
    PresentatoreMessaggi Presentatore;        // empty: a modal QMessageBox
};

// The application context.
Globali& G();
