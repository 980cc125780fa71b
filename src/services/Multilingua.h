#pragma once
// Translation of a window's captions from table Lingue.
//
// Keys are W.C.C (caption), W.C.T (tooltip), W.C.n.C (tab n), W.C.X /
// W.C.(k-1).X (list column k), W.C.k.T (toolbar button k), with W the window's
// object name and C the control's. A control array element is named
// "<name>_<index>" ("txt1_3" is txt1 index 3, key W.txt1.3.C); a name is read
// so only when the part before the last "_" holds no "_" and the index has no
// leading zero, so "Menu_03_10" is a single control. The dynamic property
// "indiceControllo" (int) forces the array form with that index, taking the
// name before the last "_" as the control's name.
//
// Visited: the window's own title (W.W.C), QLabel, QAbstractButton (push,
// radio, check and tool buttons), QGroupBox (title), QTabWidget (tabs and
// tooltip), QMenu (title) and named QAction (text) as menu items, QToolBar
// actions (tooltips, numbered from 1 with separators counted), header columns
// of QTreeWidget / QTableWidget whose header is shown (the keyed list view
// among them; the keyed tree and the cell grid of the widget layer are not
// visited). A widget with the dynamic property "nonTradurre" set to true is
// skipped (the main window's toolbar keeps its tooltips this way). A plain
// QFrame (a 3-D panel) has no caption: only its tooltip is translated.
//
// Texts come from the column named by G().Impostazioni.Lingua; a key without
// a row, a Null cell or a missing column leaves the text as it is.

#include <QString>

class QObject;
class QWidget;

namespace dao { class Database; }

class ClsMultilingua {
public:
    // Translates `finestra` with the global database.
    void CambiaLingua(QWidget* finestra);
    // The same with a given database (tests, tools).
    void CambiaLingua(QWidget* finestra, dao::Database& db);

    // The control's name and array index (-1 when not in an array).
    static void NomeControllo(const QObject* controllo, QString* nome, int* indice);
    // The key of a control's caption in window `finestra` (W.C.C, W.C.i.C).
    static QString ChiaveDidascalia(const QString& finestra, const QObject* controllo);
};
