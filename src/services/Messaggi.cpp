#include "services/Messaggi.h"
#include "services/StatoMessaggio.h"

#include "platform/dao/dao.h"
#include "platform/widgets/ControlError.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "services/TestoSemplice.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <functional>

// Every window shows its boxes through this file: the rule that draws text
// from the archive as the text it is comes with the application object.
Q_COREAPP_STARTUP_FUNCTION(RegolaTestoSemplice)

namespace {

// The texts the start-up and failure boxes cannot do without: the message
// table may be missing (no settings file, so no archive folder), empty, or
// hold fewer rows than these entries.
struct TestoIncorporato {
    int voce;
    const char* italiano;
    const char* inglese;
};

const TestoIncorporato kIncorporati[] = {
    {120, "Il programma è già in esecuzione.", "The program is already running."},
    {981, "Se non è in esecuzione su nessun computer, eliminare il suo file di blocco:",
     "If it is not running on any computer, delete its lock file:"},
    {980, "Il campo non può contenere a capo né caratteri di controllo:",
     "The field cannot hold line breaks or control characters:"},
    {982, "La lingua indicata nelle impostazioni non è disponibile: il programma usa l'italiano. "
          "La lingua indicata è:",
     "The language named in the settings is not available: the program uses Italian. The language named is:"},
    {983, "Impossibile leggere l'immagine: il file non è un'immagine o è danneggiato.",
     "The picture cannot be read: the file is not a picture or is damaged."},
    {121, "Impossibile trovare il file delle impostazioni ", "The settings file "},
    {122, ". Il programma verrà chiuso.", " cannot be found. The program will close."},
    {147, "Messaggio ", "Message "},
    {222, "Errore n. ", "Error no. "},
    // The start-up's failures come before the table is loaded, or with an
    // archive that cannot give it; the engine's failures read the same in
    // any archive.
    {605, "Impossibile aprire l'archivio: password errata o archivio danneggiato.",
     "The archive cannot be opened: wrong password or damaged archive."},
    {606, "Archivio mancante o vuoto.", "Archive missing or empty."},
    {607, "L'archivio non ha superato il controllo.", "The archive failed its check."},
    {608, "La copia giornaliera dell'archivio non è stata fatta; l'archivio non è stato toccato e il "
          "programma continua.",
     "The daily copy of the archive was not made; the archive itself is untouched and the program "
     "goes on."},
    {609, "Impossibile aggiornare: l'archivio o la sua cartella sono di sola lettura.",
     "Cannot update: the archive or its folder is read-only."},
    {610, "Impossibile scrivere il file delle impostazioni; le modifiche non sono state salvate.",
     "The settings file cannot be written; the changes have not been saved."},
    {611, "Impossibile aggiornare: l'archivio è in uso da un'altra sessione. Riprovare fra poco.",
     "Cannot update: the archive is in use by another session. Try again in a moment."},
    {612, "Spazio su disco insufficiente.", "Not enough space on disk."},
    // The reasons of the archive's check and the restore interrupted at the
    // last run, which the start-up shows before the table is read.
    {886, "Impossibile trovare o aprire il file.", "The file cannot be found or opened."},
    {897, "Il ripristino delle immagini è stato interrotto: solo una parte delle immagini è stata copiata; "
          "ripetere il ripristino per averle tutte.",
     "The restore of the images was interrupted: only some of the images were copied; repeat the restore "
     "to have all of them."},
    {898, "Nel file mancano tabelle o colonne che il programma usa: ", "The file lacks tables or columns the program uses: "},
    {899, "Il file è danneggiato o incompleto: il controllo di integrità ha trovato errori.",
     "The file is damaged or incomplete: the integrity check found errors."},
    // What an archive another tool wrote declares beyond the program's
    // catalogue: the start refuses it before the table can be read.
    {1080, "Il file contiene ciò che l'archivio del programma non ha (l'ha scritto un altro programma): il file non viene usato né modificato. Contiene: ",
     "The file holds what the program's archive does not have (another program wrote it): the file is neither used nor changed. It holds: "},
    {1081, "la vista «%1»",
     "the view “%1”"},
    {1082, "il trigger «%1» sulla tabella «%2»",
     "the trigger “%1” on table “%2”"},
    {1083, "la tabella «%1», che l'archivio del programma non ha",
     "the table “%1”, which the program's archive does not have"},
    {1084, "la tabella «%1», definita in modo diverso da quella del programma",
     "the table “%1”, defined otherwise than the program's"},
    {1085, "l'indice «%1» sulla tabella «%2», calcolato su un'espressione",
     "the index “%1” on table “%2”, computed on an expression"},
    {1086, "l'indice «%1» sulla tabella «%2», limitato alle righe che soddisfano una condizione (indice parziale)",
     "the index “%1” on table “%2”, limited to the rows that meet a condition (a partial index)"},
    {1087, "l'indice «%1» sulla tabella «%2», che l'archivio del programma non ha in questa forma",
     "the index “%1” on table “%2”, which the program's archive does not have in this form"},
    {1088, "«%1», di un tipo che l'archivio del programma non ha (%2)",
     "“%1”, of a kind the program's archive does not have (%2)"},
    {1043, "la tabella «%1», che l'archivio del programma non ha, con ciò che il motore valuta leggendola o "
           "controllandola (un vincolo CHECK, una colonna calcolata o una regola di confronto sconosciuta)",
     "the table “%1”, which the program's archive does not have, with what the engine evaluates when it reads "
     "or checks it (a CHECK constraint, a computed column or an unknown collation)"},
    {1044, "l'indice unico «%1» sulla tabella «%2», che impedirebbe al programma di salvare valori uguali che "
           "l'archivio ammette",
     "the unique index “%1” on table “%2”, which would stop the program from saving equal values the archive "
     "allows"},
    {1045, "l'indice «%1» sulla tabella «%2», che confronta i valori con una regola che il programma non conosce "
           "(«%3»)",
     "the index “%1” on table “%2”, which compares values by a rule the program does not know (“%3”)"},
    {1046, "la tabella virtuale «%1», i cui dati li produce un modulo del motore («%2»)",
     "the virtual table “%1”, whose data an engine module produces (“%2”)"},
    {904, "Un ripristino è stato interrotto prima di sostituire l'archivio: l'archivio in uso è quello di "
          "prima del ripristino. Il backup non è stato usato ed è ancora in:",
     "A restore was interrupted before the archive was replaced: the archive in use is the one from before "
     "the restore. The backup was not used and is still in:"},
    {905, "Un ripristino è stato interrotto dopo aver sostituito l'archivio: l'archivio in uso è quello "
          "ripristinato dal backup. L'archivio di prima del ripristino è in:",
     "A restore was interrupted after the archive was replaced: the archive in use is the one restored from "
     "the backup. The archive from before the restore is in:"},
    {934, "Un ripristino interrotto non è stato rimesso in ordine; il programma riproverà al prossimo avvio. "
          "Motivo:",
     "A restore that was interrupted could not be put in order; the program will try again at the next start. "
     "Reason:"},
    {935, "I file dell'archivio sono in:", "The archive's files are in:"},
    {936, "Un ripristino è stato interrotto dopo aver sostituito l'archivio: l'archivio in uso è quello "
          "ripristinato dal backup. Non è rimasta una copia dell'archivio di prima del ripristino.",
     "A restore was interrupted after the archive was replaced: the archive in use is the one restored from "
     "the backup. No copy of the archive from before the restore was left."},
    {937, "Nessuna immagine del backup è stata copiata: ripetere il ripristino per averle.",
     "None of the backup's images was copied: repeat the restore to have them."},
    {985, "Un ripristino è stato interrotto prima di sostituire l'archivio: l'archivio in uso è quello di "
          "prima del ripristino ed è in:",
     "A restore was interrupted before the archive was replaced: the archive in use is the one from before "
     "the restore, and it is in:"},
    {986, "Un ripristino è stato interrotto e l'archivio non è al suo posto, né è rimasta la copia che il "
          "ripristino ne aveva fatto: ripristinare un backup. L'archivio va in:",
     "A restore was interrupted and the archive is not in its place, nor is the copy the restore had made of "
     "it: restore a backup. The archive belongs in:"},
    {997, "Una copia dell'archivio fatta da un ripristino precedente è in:",
     "A copy of the archive made by an earlier restore is in:"},
    // An archive lacking indexes of the program's: said at the start, before
    // the table is read, with the repair it offers and what that made again.
    {1103, "Nel file mancano indici del programma. Un indice non contiene dati: la riparazione dell'archivio lo ricrea dal catalogo del programma. Mancano: ",
     "The file lacks indexes of the program. An index holds no data: the archive repair makes it again from the program's catalogue. Missing: "},
    {1104, "Riparare l'archivio adesso? Rispondendo No il programma si chiude e il file resta com'è.",
     "Repair the archive now? Answering No closes the program and leaves the file as it is."},
    {1105, "Gli indici del programma che mancavano nel file sono stati ricreati dal catalogo del programma: ",
     "The program's indexes the file lacked have been made again from the program's catalogue: "},
    {1106, "La riparazione non ha modificato l'archivio: non può ricreare tabelle e colonne, che contengono dati (ripristinare un backup), né un indice unico su una tabella con valori uguali (correggerli e ripetere la riparazione). Non si può ricreare: ",
     "The repair has not changed the archive: it cannot make again tables and columns, which hold data (restore a backup), nor a unique index on a table holding equal values (correct them and repeat the repair). Cannot be made again: "},
    // A file's failure, told by the start's recovery.
    {163, "Controllare che il disco non sia pieno o protetto da scrittura.",
     "Check that the disk is not full or write-protected."},
    {963, "Nella cartella degli archivi c'è una cartella col nome del file di blocco del programma, che "
          "impedisce l'avvio. Rimuoverla o rinominarla, poi avviare di nuovo il programma. La cartella è:",
     "The archive folder holds a folder with the name of the program's lock file, which prevents the start. "
     "Remove or rename it, then start the program again. The folder is:"},
    {882, "La cartella degli archivi non è impostata: indicarla nelle impostazioni (PercorsoArchivi).",
     "The archive folder is not set: set it in the settings (PercorsoArchivi)."},
    // The daily copy's reasons, read at the start.
    {893, "La cartella degli archivi non è impostata: la copia giornaliera non si può fare.",
     "The archive folder is not set: no daily copy can be made."},
    {894, "Impossibile creare la cartella ", "The folder cannot be created: "},
    {895, "Impossibile sostituire la copia ", "The copy cannot be replaced: "},
    {896, "Impossibile copiare l'archivio ", "The archive cannot be copied: "},
    // A damaged settings file is found before the table can be read.
    {671, "Il file delle impostazioni era danneggiato: il programma riparte dalle impostazioni "
          "predefinite. Una copia del file danneggiato è stata conservata in:",
     "The settings file was damaged: the program starts again from the default settings. A copy "
     "of the damaged file has been kept in:"},
};

// Run-time error numbers of the calculations, and Jet's number for a file
// it finds damaged.
constexpr int ErrNumeroTroppoGrande = 6;
constexpr int ErrDivisionePerZero = 11;
constexpr int ErrFileDanneggiato = 3049;
// The run-time errors of a file step: not found, access refused, a path
// that cannot be read or written.
constexpr int ErrFileNonTrovato = 53;
constexpr int ErrPermessoNegato = 70;
constexpr int ErrAccessoPercorso = 75;

bool Inglese()
{
    return G().Impostazioni.Lingua.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0;
}

const TestoIncorporato* Incorporato(int n)
{
    for (const TestoIncorporato& t : kIncorporati)
        if (t.voce == n)
            return &t;
    return nullptr;
}

// Entry n for composing a box: raises "subscript out of range" beyond the
// loaded entries, unless a built-in text stands in.
// The neutral text an entry holds until its window gives it a real one.
bool Segnaposto(const QString& testo)
{
    return (testo.startsWith(QLatin1String("(messaggio ")) || testo.startsWith(QLatin1String("(message ")))
           && testo.endsWith(QLatin1Char(')'));
}

QString Voce(int n)
{
    const QStringList& testi = G().TestiMessaggi;
    const bool presente = n >= 0 && n < testi.size();
    if (presente && !testi[n].isEmpty() && !(Segnaposto(testi[n]) && Incorporato(n)))
        return testi[n];
    if (const TestoIncorporato* t = Incorporato(n))
        return QString::fromUtf8(Inglese() ? t->inglese : t->italiano);
    if (presente)
        return testi[n];
    throw dao::DaoError(9, QStringLiteral("Subscript out of range"));
}

struct Codice {
    int stile;
    const char* schema;   // {n} entry n, {R} caller's text, {RU} in capitals,
                          // {P} program folder, \n line break, other text literal
};

const QHash<int, Codice>& TabellaCodici()
{
    static const QHash<int, Codice> tabella = {
        {1, {36, "{1}"}},
        {2, {48, "{2}\n{R}"}},
        {3, {48, "{3}"}},
        {4, {292, "{4}"}},
        {5, {48, "{5}"}},
        {6, {48, "{6}"}},
        {7, {48, "{7}\n{8}"}},
        {8, {48, "{9}"}},
        {9, {292, "{10}"}},
        {10, {48, "{11}"}},
        {12, {36, "{13}"}},
        {13, {48, "{14}"}},
        {14, {35, "{15}\n{16}"}},
        {15, {292, "{17}"}},
        {16, {48, "{18}"}},
        {17, {48, "{19}"}},
        {18, {48, "{20}"}},
        {19, {48, "{21}"}},
        {20, {48, "{22}\n{23}"}},
        {21, {292, "{24}\n{25}"}},
        {22, {48, "{26}"}},
        {23, {35, "{27}\n{28}"}},
        {24, {48, "{29}"}},
        {25, {48, "{30}"}},
        {26, {36, "{31}"}},
        {27, {16, "{32}\n{R}"}},
        {28, {16, "{33}\n{R}"}},
        {29, {36, "{34}"}},
        {30, {36, "{35}\n{36}\n{37}"}},
        {31, {292, "{38}"}},
        {32, {64, "{39}"}},
        {33, {292, "{40}"}},
        {34, {48, "{41}\n{42}\n{R}"}},
        {35, {48, "{43}"}},
        {36, {292, "{44}"}},
        {37, {64, "{45}"}},
        {38, {48, "{46}"}},
        {39, {48, "{47}"}},
        {40, {48, "{48}"}},
        {41, {292, "{49}"}},
        {42, {65, "{50}\n{51}"}},
        {43, {64, "{52}"}},
        {44, {64, "{53}"}},
        {45, {48, "{54}"}},
        {46, {48, "{55}\n{56}\n{R}"}},
        {47, {48, "{57}\n{58}\n{R}"}},
        {49, {292, "{60}"}},
        {50, {64, "{61}\n{62}\n{63}\n{64}\n{65}"}},
        {51, {48, "{66}{R}."}},
        {52, {48, "{67}{R}."}},
        {53, {48, "{68}{R}."}},
        {54, {48, "{69}{R}."}},
        {55, {48, "{70}{R}."}},
        {56, {48, "{71}{R}."}},
        {57, {48, "{72}{R}."}},
        {58, {48, "{73}{R}."}},
        {59, {48, "{74}{R}."}},
        {60, {48, "{75}{R}."}},
        {61, {48, "{76}\n{R}"}},
        {70, {292, "{77}"}},
        {81, {36, "{79}"}},
        {82, {16, "{80}"}},
        {83, {64, "{81}"}},
        {85, {64, "{83}{R}{171}"}},
        {87, {36, "{86}"}},
        {88, {64, "{87}"}},
        {89, {64, "{88}"}},
        {90, {292, "{89}"}},
        {91, {48, "{90}\n{91}"}},
        {92, {36, "{92}{R}."}},
        {93, {16, "{93}\n{R}"}},
        {94, {36, "{94}{R}\n\n{36}\n{37}"}},
        {95, {64, "{97}"}},
        {96, {16, "{98}\n{R}"}},
        {97, {48, "{99}\n{8}"}},
        {98, {292, "{101}"}},
        {99, {64, "{102}"}},
        {101, {16, "{104}{R}{105}"}},
        {102, {36, "{106}"}},
        {103, {64, "{107}"}},
        {104, {36, "{108}"}},
        {105, {48, "{109}{R}. {110}"}},
        {106, {64, "{111}"}},
        {107, {48, "{109}{R}. {113}"}},
        {108, {48, "{114}\n{115}"}},
        {111, {48, "{168}\n{RU}\n\n{169}"}},
        {112, {48, "{170}"}},
        {113, {48, "{348}"}},
        {117, {64, "{358}"}},
        {118, {64, "{95}"}},
        {119, {16, "{362}"}},
        {120, {16, "{363}"}},
        {121, {16, "{364}"}},
        {122, {64, "{365}"}},
        {123, {48, "{366}"}},
        {124, {48, "{367}"}},
        {125, {547, "{368}"}},
        {126, {16, "{369}\n{R}"}},
        {127, {292, "{370}"}},
        {128, {48, "{371}"}},
        {129, {48, "{372}"}},
        {130, {64, "{373}"}},
        {131, {16, "{374}"}},
        {132, {292, "{393}"}},
        {133, {48, "{395}"}},
        {134, {292, "{442}"}},
        {135, {292, "{461}"}},
        {136, {48, "{462}"}},
        {137, {36, "{463}"}},
        {138, {64, "{465}"}},
        {471, {36, "{471}"}},
        {473, {64, "{473}"}},
        {474, {64, "{474}\n\n{RU}"}},
        {475, {64, "{475}\n\n{RU}"}},
        {476, {64, "{476}"}},
        // the reset of a product's stock and movements: its question, in
        // the language the program runs in
        {477, {36, "{966}"}},
        {605, {16, "{605}\n{R}"}},
        {606, {16, "{606}\n{R}"}},
        {607, {16, "{607}\n{R}"}},
        {608, {48, "{608}\n{R}"}},
        {609, {16, "{609}\n{R}"}},
        {610, {16, "{610}\n{R}"}},
        // reference data: a country not in its table, a record gone, a code
        // that is no whole number, a value that does not fit its column (the
        // column appended), a duplicate row, no row picked
        {640, {48, "{640}"}},
        {641, {48, "{641}"}},
        {642, {48, "{642}"}},
        {643, {48, "{643}\n{R}"}},
        {644, {48, "{644}"}},
        {645, {48, "{645}"}},
        {646, {48, "{646}"}},
        {652, {48, "{652}\n{R}"}},
        // the frame: a damaged settings file (its kept copy appended), the
        // compacting's question and its result, no system-information
        // program, a folder to create and one that cannot be
        {671, {48, "{671}\n{R}"}},
        {672, {36, "{672}"}},
        {673, {64, "{673}\n{R}"}},
        {674, {48, "{674}"}},
        {675, {36, "{675}\n{R}"}},
        {676, {16, "{676}\n{R}"}},
        // a quote deleted by another session meanwhile
        {720, {48, "{720}"}},
        // the menu wizard: a recipe and a product of one id in one menu (the
        // item already chosen appended)
        {811, {48, "{811}\n{R}"}},
        // the menu wizard: the menu saved without its costs (the reason appended)
        {812, {48, "{812}\n{R}"}},
        // the wizards: a box holding what it would not take (its label
        // appended)
        {913, {48, "{913}\n{R}"}},
        // the repair: its question, and its result (what was found and done
        // appended)
        {863, {36, "{863}"}},
        {864, {64, "{864}\n{R}"}},
        // the start without an archive folder
        {882, {16, "{882}"}},
        {900, {48, "{120}\n{981}\n{R}"}},
        // a value the settings file cannot hold on one line (the field or
        // key named), a language the archive has no texts for (named), a
        // picture that cannot be read (the file named)
        {980, {48, "{980}\n{R}"}},
        {982, {48, "{982}\n{R}"}},
        {983, {48, "{983}\n{R}"}},
        {901, {16, "{121}{P}Pradimor.ini{122}"}},
        // a code box given anything but digits (the field named)
        {921, {48, "{921}\n{R}"}},
        // a text file too large to import (the file named), and a folder
        // standing where the start's lock file goes (the folder named)
        {962, {48, "{962}\n{R}"}},
        {963, {16, "{963}\n{R}"}},
    };
    return tabella;
}

QString Componi(const char* schema, const QString& r)
{
    const QString s = QString::fromUtf8(schema);
    QString out;
    int i = 0;
    while (i < s.size()) {
        if (s[i] == QLatin1Char('{')) {
            const int fine = s.indexOf(QLatin1Char('}'), i);
            const QString segnaposto = s.mid(i + 1, fine - i - 1);
            if (segnaposto == QLatin1String("R"))
                out += r;
            else if (segnaposto == QLatin1String("RU"))
                out += r.toUpper();
            else if (segnaposto == QLatin1String("P"))
                out += G().PercorsoProgramma;
            else
                out += Voce(segnaposto.toInt());
            i = fine + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

QString TestoPulsante(QMessageBox::StandardButton b)
{
    const bool en = Inglese();
    switch (b) {
    case QMessageBox::Yes: return en ? QStringLiteral("&Yes") : QStringLiteral("&Sì");
    case QMessageBox::No: return QStringLiteral("&No");
    case QMessageBox::Cancel: return en ? QStringLiteral("Cancel") : QStringLiteral("Annulla");
    default: return QStringLiteral("OK");
    }
}

// The buttons of a Windows style (style & 7), in the order they stand.
QList<QMessageBox::StandardButton> Pulsanti(int stile)
{
    switch (stile & 7) {
    case 1: return {QMessageBox::Ok, QMessageBox::Cancel};
    case 3: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case 4: return {QMessageBox::Yes, QMessageBox::No};
    default: return {QMessageBox::Ok};
    }
}

// The default button of a style (style & 0x300: first, second, third); one
// beyond the buttons there are is the last.
int IndicePredefinito(int stile, int pulsanti)
{
    return qMin(int((stile & 0x300) >> 8), pulsanti - 1);
}

int Risposta(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbOK;
    }
}

// A question that pops up while the cook is typing must not take the
// letters that follow as its answer: Qt's box presses a button on its
// underlined letter typed alone ("s" of "Rossi" answering "Sì"). Here the
// letter needs Alt, as in every other window; Enter and Space press the
// button with the focus, which starts on the designed default.
class BoxDomanda : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool comando = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const QString testo = e->text();
        if (!comando && !testo.isEmpty() && testo.at(0).isPrint() && e->key() != Qt::Key_Space) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
};

// A modal box over the active window in the shape of the Windows style
// (buttons: style & 7; icon: style & 0x70; default button: style & 0x300).
// The window a box stands over: the active one, but never a popup (a
// combo's list, a menu) nor a window that closes with one, which may go away
// while the box is open; their own window is taken instead.
QWidget* FinestraSottoBox()
{
    QWidget* w = QApplication::activeWindow();
    if (QWidget* popup = QApplication::activePopupWidget())
        w = popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
    while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

int BoxPredefinito(const QString& testo, int stile, const QString& titolo)
{
    const QPointer<QWidget> sotto = FinestraSottoBox();
    // On the heap and watched: a window closed while the box is open (the
    // box's own parent among them) takes the box with it, and nothing here
    // frees it a second time.
    const QPointer<BoxDomanda> guardato = new BoxDomanda(sotto);
    BoxDomanda& box = *guardato;
    box.setWindowTitle(titolo);
    // the text often carries a name from the archive: never read as markup
    box.setTextFormat(Qt::PlainText);
    box.setText(testo);
    switch (stile & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const QList<QMessageBox::StandardButton> pulsanti = Pulsanti(stile);
    for (QMessageBox::StandardButton b : pulsanti)
        box.addButton(b)->setText(TestoPulsante(b));
    box.setDefaultButton(pulsanti[IndicePredefinito(stile, int(pulsanti.size()))]);
    if (pulsanti.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (pulsanti.size() == 1)
        box.setEscapeButton(QMessageBox::Ok);
    // What a box no one answered gives: Cancel, else No, never a Yes.
    const int senzaScelta = pulsanti.contains(QMessageBox::Cancel) ? vbCancel
                            : pulsanti.contains(QMessageBox::No)   ? vbNo
                                                                   : vbOK;
    box.exec();
    // The window under the box takes the keys again once it is closed (a
    // desktop without a window manager activates nothing by itself): the
    // box the message named, given the cursor by the caller, has it.
    if (sotto && sotto->isVisible() && QApplication::activeWindow() != sotto)
        sotto->activateWindow();
    // A box gone with its window was answered by no one: as if closed.
    if (!guardato)
        return senzaScelta;
    const int risposta = Risposta(guardato->standardButton(guardato->clickedButton()));
    delete guardato.data();
    return risposta;
}

// The boxes started so far (BoxMostrati).
quint64 g_boxMostrati = 0;

} // namespace

quint64 BoxMostrati()
{
    return g_boxMostrati;
}

int MostraBox(const QString& testo, int stile, const QString& titolo)
{
    ++g_boxMostrati;
    Globali& g = G();
    const QString titoloBox = titolo.isEmpty() ? g.TitoloApplicazione : titolo;
    if (g.Presentatore)
        return g.Presentatore(testo, stile, titoloBox);
    // A run without windows (a tool, a console test) cannot show a box: it
    // goes on as if the default button had been pressed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QList<QMessageBox::StandardButton> pulsanti = Pulsanti(stile);
        return Risposta(pulsanti[IndicePredefinito(stile, int(pulsanti.size()))]);
    }
    return BoxPredefinito(testo, stile, titoloBox);
}

void MostraBoxSemplice(const QString& testo)
{
    MostraBox(testo, 0);
}

QString TestoMessaggio(int n)
{
    try {
        return Voce(n);
    } catch (...) {
        return QString();
    }
}

int CodiceMessaggio(const QString& testo)
{
    const double v = vb::Val(testo.left(3));
    return int(std::nearbyint(v));
}

BoxMessaggio ComponiMessaggio(const QString& testo)
{
    const int codice = CodiceMessaggio(testo);
    const auto& tabella = TabellaCodici();
    const auto it = tabella.constFind(codice);
    if (codice == 0 || it == tabella.constEnd())
        return {testo, 48};
    return {Componi(it->schema, testo.mid(3)), it->stile};
}

int Messaggio(const QString& testo, int risposta)
{
    BoxMessaggio box;
    try {
        box = ComponiMessaggio(testo);
    } catch (const dao::DaoError& e) {
        ErroreCritico(QStringLiteral("#029"), e);
        return risposta;
    }
    const int premuto = MostraBox(box.testo, box.stile);
    return risposta == vbTrue ? premuto : risposta;
}

int Messaggio(const QString& testo, int* risposta)
{
    int r = risposta ? *risposta : 0;
    r = Messaggio(testo, r);
    if (risposta)
        *risposta = r;
    return r;
}

int Messaggio(const QString& testo, bool chiedi)
{
    return Messaggio(testo, chiedi ? vbTrue : 0);
}

void CaricaMessaggi()
{
    Globali& g = G();
    dao::Recordset rs;
    try {
        // One statement reads them all in the key's order: stepping a table
        // row by row costs the engine a lock and a check of the file for
        // every row, which the start-up pays for nearly a thousand texts.
        rs = g.DB.OpenRecordset(QStringLiteral("SELECT * FROM Messaggi ORDER BY Numero"), dao::dbOpenSnapshot);
    } catch (...) {
        return;                     // the texts in memory stay as they are
    }
    try {
        g.TestiMessaggi = QStringList{QString()};
        int righe = 0;
        if (!rs.Eof()) {
            rs.MoveLast();
            righe = qMin(rs.RecordCount(), 32767);
            rs.MoveFirst();
        }
        QStringList testi(righe + 1);
        g.TestiMessaggi = testi;
        const QString lingua = g.Impostazioni.Lingua;
        int n = 0;
        while (!rs.Eof() && n < righe) {
            ++n;
            const QVariant v = rs.Fields(lingua).Value();
            g.TestiMessaggi[n] = v.isNull() ? QString() : TestoEntro(vb::CStr(v), kMassimoMessaggio);
            rs.MoveNext();
        }
    } catch (const std::exception& e) {
        ErroreCritico(QString(), e);
    }
    try {
        rs.Close();
    } catch (...) {
    }
}

QString TestoStato(const QString& testo)
{
    const int codice = CodiceMessaggio(testo);
    if (codice == 0)
        return QString();
    const QStringList& testi = G().TestiMessaggi;
    if (codice >= 172 && codice <= 600)
        return codice < testi.size() ? testi[codice] : testo;
    return TestoMessaggio(147) + testo;
}

void MostraStato(const QString& testo, bool occupato)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (occupato) {
            if (QApplication::overrideCursor())
                QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
            else
                QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        } else {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    }
    if (InterfacciaStato* s = G().PannelliStato)
        s->ImpostaMessaggi(QLatin1Char(' ') + TestoStato(testo));
}

namespace {

// What ScriviStatoMessaggio or ScriviStatoComposto wrote last: how it is
// composed and the text the panel shows; cleared by any other text written
// through ScriviStato.
struct StatoScritto {
    std::function<QString()> componi;
    QString mostrato;
    const void* fonte = nullptr;   // the window whose word it is (ScriviStatoDi)
};

StatoScritto& UltimoStato()
{
    static StatoScritto s;
    return s;
}

} // namespace

void ScriviStato(const QString& testo, bool mantieni)
{
    UltimoStato() = StatoScritto();
    InterfacciaStato* s = G().PannelliStato;
    if (!s)
        return;
    s->ImpostaStato(QLatin1Char(' ') + testo);
    if (!mantieni)
        s->AttivaTimerStato(true);
}

void ScriviStatoComposto(std::function<QString()> componi, bool mantieni)
{
    if (!componi)
        return;
    const QString testo = componi();
    ScriviStato(testo, mantieni);
    UltimoStato() = StatoScritto{std::move(componi), QLatin1Char(' ') + testo};
}

void ScriviStatoDi(const void* fonte, std::function<QString()> componi)
{
    if (!componi)
        return;
    ScriviStatoComposto(std::move(componi), true);
    UltimoStato().fonte = fonte;
}

void RitiraStato(const void* fonte)
{
    if (!fonte || UltimoStato().fonte != fonte)
        return;
    ScriviStato(QString(), true);
}

void ScriviStatoMessaggio(int numero, const QString& coda, bool mantieni)
{
    ScriviStatoComposto([numero, coda] { return TestoMessaggio(numero) + coda; }, mantieni);
}

void AvvisoNelloStato(int numero, bool suono)
{
    if (suono)
        QApplication::beep();
    ScriviStatoMessaggio(numero);
}

QString StatoNellaLingua(const QString& mostrato)
{
    const StatoScritto& s = UltimoStato();
    if (!s.componi || mostrato != s.mostrato)
        return mostrato;
    const QString composto = s.componi();
    // a text whose source is gone (its window closed) stays as shown
    if (composto.isNull())
        return mostrato;
    const QString ora = QLatin1Char(' ') + composto;
    UltimoStato().mostrato = ora;
    return ora;
}

void AttivaTimer(const QString& stato)
{
    const bool on = stato == QLatin1String("ON");
    if (InterfacciaStato* s = G().PannelliStato) {
        s->AttivaTimerOrologio(on);
        s->AttivaTimerStato(on);
    }
}

namespace {

// The words for a table, column or name the archive lacks (the start's
// check says the same), a value sought in a column of another kind, and an
// operation the engine refuses.
constexpr int MessaggioMancaNelFile = 898;
constexpr int MessaggioCercatoDiAltroTipo = 1035;
constexpr int MessaggioOperazioneRifiutata = 1036;
// The table a write the engine refused was meant for.
constexpr int MessaggioTabellaArchivio = 1059;
// A file or folder a step could not read or write.
constexpr int MessaggioAccessoFile = 1066;
// A failure that is not the archive's: an item a window's list or tree no
// longer holds, anything else the program could not finish.
constexpr int MessaggioElementoMancante = 1071;
constexpr int MessaggioNonEseguita = 1072;

// Entry n, or `altrimenti` when the message table cannot give it (not
// loaded yet, or still the neutral text of a new entry).
QString TestoInLingua(int n, const QString& altrimenti)
{
    QString testo;
    try {
        testo = TestoMessaggio(n);
    } catch (...) {
        testo.clear();
    }
    return testo.isEmpty() || Segnaposto(testo) ? altrimenti : testo;
}

// A text on one line: line breaks and control characters become blanks,
// blanks in a row one.
QString SuUnaRiga(const QString& testo)
{
    QString v = testo;
    for (QChar& c : v)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return v.simplified();
}

// The name the data layer's description gives between single quotes (the
// table, column, field or file it met), on one line; empty when it names
// none.
QString NomeNellErrore(const QString& descrizione)
{
    const qsizetype inizio = descrizione.indexOf(QLatin1Char('\''));
    if (inizio < 0)
        return QString();
    const qsizetype fine = descrizione.indexOf(QLatin1Char('\''), inizio + 1);
    if (fine < 0)
        return QString();
    const QString nome = SuUnaRiga(descrizione.mid(inizio + 1, fine - inizio - 1));
    return nome.size() > 260 ? nome.left(260) + QStringLiteral("...") : nome;
}

} // namespace

// Besides the numbers the header names, a file of another password or no
// archive (3031), a damaged file (3049), a value against a table's rule
// (3317), and the calculations' overflow (6), division by zero (11) and
// type mismatch (13) read in the user's language; LeggiErrore gives these
// descriptions too.
QString DescrizioneErrore(int numero, const QString& descrizione)
{
    int voce = 0;
    switch (numero) {
    case dao::err::Locked: voce = 611; break;
    case dao::err::DiskFull: voce = 612; break;
    case dao::err::NotUpdatable: voce = 609; break;
    // The other data-layer failures a user can meet, in the user's language.
    case dao::err::FieldTooSmall: voce = 883; break;
    case dao::err::RecordDeleted: voce = 884; break;
    case dao::err::WriteConflict: voce = 885; break;
    case dao::err::CannotOpen: voce = 886; break;
    case dao::err::SyntaxError: voce = 887; break;
    case dao::err::DuplicateKey: voce = 888; break;
    case dao::err::NoCurrentRecord: voce = 889; break;
    case dao::err::RequiredValue: voce = 890; break;
    case dao::err::ConversionError: voce = 891; break;
    // A file keyed with another password, or no archive at all; a damaged one.
    case dao::err::NotValidPassword: voce = 605; break;
    case ErrFileDanneggiato: voce = 899; break;
    case dao::err::ValidationRule: voce = 903; break;
    // A transaction the engine ended by itself: its changes are gone.
    case dao::err::TransactionLost: voce = 939; break;
    // A table, column or name another tool took from the archive: the
    // start's own words for what the file lacks, the name after them.
    case dao::err::NoSuchTable:
    case dao::err::ItemNotFound:
    case dao::err::TooFewParameters: voce = MessaggioMancaNelFile; break;
    case dao::err::TypeMismatchCriteria: voce = MessaggioCercatoDiAltroTipo; break;
    // What the engine refuses as an operation it cannot carry out.
    case dao::err::Generic:
    case dao::err::InvalidArgument:
    case dao::err::TableExists:
    case dao::err::NoIndexSet:
    case dao::err::UpdateWithoutEdit:
    case dao::err::CannotExecuteSelect:
    case dao::err::CharactersAfterEnd:
    case dao::err::InvalidBookmark:
    case dao::err::DatabaseExists:
    case dao::err::InvalidOperation:
    case dao::err::NotOpen:
    case dao::err::NotAnIndex: voce = MessaggioOperazioneRifiutata; break;
    // The calculations' run-time errors.
    case ErrDivisionePerZero: voce = 900; break;
    // A file step's failure, the file named when the description names it.
    case ErrFileNonTrovato: voce = 886; break;
    case ErrPermessoNegato:
    case ErrAccessoPercorso: voce = MessaggioAccessoFile; break;
    case ErrNumeroTroppoGrande: voce = 901; break;
    case dao::err::TypeMismatch: voce = 902; break;
    default: return descrizione;
    }
    QString testo;
    try {
        testo = TestoMessaggio(voce);
    } catch (...) {
        testo.clear();
    }
    // An archive whose message table still holds the neutral text of a new
    // entry keeps the engine's own description.
    if (testo.isEmpty() || Segnaposto(testo))
        return descrizione;
    // A description already in words (read once by LeggiErrore, then
    // shown) stays as it is.
    if (descrizione.startsWith(testo))
        return descrizione;
    // What the engine met (the table, column, field or file), when it says.
    QString nome = NomeNellErrore(descrizione);
    // (a file step's description names its file after a colon)
    if (nome.isEmpty() && (voce == MessaggioAccessoFile || voce == 886) && descrizione.contains(QLatin1String(": ")))
        nome = SuUnaRiga(descrizione.section(QLatin1String(": "), 1));
    if (nome.isEmpty())
        return testo;
    if (voce == MessaggioMancaNelFile)
        return testo + nome;
    // A write the engine refused names its table as the table it is.
    // (the data layer writes it last, after the engine's own words)
    const qsizetype segno = descrizione.lastIndexOf(QLatin1String("(table '"));
    if (voce == MessaggioOperazioneRifiutata && segno >= 0) {
        QString tabella = TestoInLingua(MessaggioTabellaArchivio, QString());
        const QString nomeTabella = NomeNellErrore(descrizione.mid(segno));
        if (tabella.contains(QLatin1String("%1")) && !nomeTabella.isEmpty())
            return testo + QLatin1Char('\n') + tabella.replace(QLatin1String("%1"), nomeTabella);
    }
    return testo + QLatin1Char('\n') + nome;
}

QString TestoErroreCritico(const QString& luogo, int numero, const QString& descrizione)
{
    QString testo;
    if (!luogo.isEmpty())
        testo = luogo + QLatin1Char('\n');
    testo += TestoMessaggio(222) + QString::number(numero) + QLatin1Char('\n')
             + DescrizioneErrore(numero, descrizione);
    return testo;
}

void ErroreCritico(const QString& luogo, int numero, const QString& descrizione)
{
    MostraBox(TestoErroreCritico(luogo, numero, descrizione), 16);
}

ErroreLetto LeggiErrore(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e))
        return {d->number(), DescrizioneErrore(d->number(), d->description())};
    // Any other failure (a control's, the library's) speaks English of its
    // own: the box says in the user's words what happened, the original
    // goes to the log for whoever looks into it.
    qWarning().noquote() << "Errore:" << QString::fromLocal8Bit(e.what());
    if (const auto* c = dynamic_cast<const widgets::ControlError*>(&e)) {
        if (c->number() == widgets::err::ElementNotFound || c->number() == widgets::err::InvalidIndex)
            return {c->number(), TestoInLingua(MessaggioElementoMancante, QString::fromLocal8Bit(e.what()))};
        return {c->number(), TestoInLingua(MessaggioNonEseguita, QString::fromLocal8Bit(e.what()))};
    }
    return {5, TestoInLingua(MessaggioNonEseguita, QString::fromLocal8Bit(e.what()))};
}

QString TestoEntro(QString testo, qsizetype massimo)
{
    if (massimo < 0 || testo.size() <= massimo)
        return testo;
    qsizetype n = massimo;
    if (n > 0 && testo.at(n - 1).isHighSurrogate())
        --n;
    testo.truncate(n);
    return testo;
}

QString ValoreMostrato(const QString& valore)
{
    QString v = SuUnaRiga(valore);
    if (v.size() > 40)
        v = v.left(40) + QStringLiteral("...");
    // A value holding right-to-left letters or direction controls (an
    // override typed into a name) turns the sentence around it on screen:
    // it is shown as one isolate, its own direction kept inside. An isolate
    // mark of its own would end or open one early, so it is dropped.
    bool bidi = false;
    for (qsizetype i = v.size() - 1; i >= 0; --i) {
        switch (v.at(i).direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            v.remove(i, 1);
            bidi = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
            bidi = true;
            break;
        default:
            break;
        }
    }
    if (!bidi)
        return v;
    return QChar(0x2068) + v + QChar(0x2069);
}

QString TestoNumerazioneFinita(const dao::NumberingExhausted& e)
{
    QString testo = TestoMessaggio(1031);
    return testo.replace(QStringLiteral("%1"), e.table()).replace(QStringLiteral("%2"), e.file());
}

bool MostraErroreDetto(const std::exception& e)
{
    if (const auto* detto = dynamic_cast<const ErroreDetto*>(&e)) {
        MostraBox(detto->testoBox(), detto->stileBox());
        return true;
    }
    // A table with no number left for a new row: said in words, whatever
    // save met it; nothing was added.
    if (const auto* finita = dynamic_cast<const dao::NumberingExhausted*>(&e)) {
        MostraBox(TestoNumerazioneFinita(*finita), 48);
        return true;
    }
    return false;
}

void ErroreCriticoSconosciuto(const QString& luogo)
{
    ErroreCritico(luogo, 5, TestoInLingua(MessaggioNonEseguita, QStringLiteral("Unknown error")));
}

void ErroreCritico(const QString& luogo, const std::exception& e)
{
    if (MostraErroreDetto(e))
        return;
    const ErroreLetto errore = LeggiErrore(e);
    ErroreCritico(luogo, errore.numero, errore.descrizione);
}
