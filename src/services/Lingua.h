#pragma once
// The program's language, and how every window follows a change of it.
//
// The language is the settings key PREFERENZE/Lingua: the name of a column
// of table Lingue ("Italiano", "English") and of table Messaggi.
//
// ImpostaLingua() runs at start-up once the archive is open, and after the
// configuration changed the language (after CaricaMessaggi, before
// AggiornaFinestre). It
//   - reads the Lingue texts of the current language into memory;
//   - loads Qt's own translations for the language, so that the file, print,
//     page set-up and colour dialogs and the standard buttons speak it;
//   - installs the Lingue translator (below);
//   - has Qt send QEvent::LanguageChange to every widget of the program, and
//     delivers those events before it returns.
//
// How a window follows a change of language (every window, whoever wrote
// it; no list of windows is kept anywhere):
//   - Designed captions of a registered window (Finestre.h) are translated
//     again by AggiornaFinestre through ClsMultilingua, as at its load.
//   - Texts the window sets by code (counts, names, dates, message texts,
//     list items read from Lingue) are set again in its changeEvent() on
//     QEvent::LanguageChange: at that moment TestoMessaggio already gives
//     the new language's texts, TestoLingua() the new Lingue texts and
//     LocaleLingua() the new language's day and month names:
//
//         void MiaFinestra::changeEvent(QEvent* e)
//         {
//             FinestraLavoro::changeEvent(e);
//             if (e->type() == QEvent::LanguageChange)
//                 mostraTotali();     // the code that set those texts
//         }
//
//   - A window that ClsMultilingua does not reach (a widget of the platform
//     layer, a window nobody registers) calls ui->retranslateUi(this) there,
//     and writes its code-set texts with QCoreApplication::translate(W,
//     italian): the Lingue translator answers a context W and an Italian
//     text with the current language's text of a Lingue row whose key
//     begins with "W." and whose Italiano cell is that text (the context of
//     a .ui file is its window's name, so its designed texts need no key of
//     their own). Without such a row the Italian text stays.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dao { class Database; }
namespace widgets { class KeyedTree; class CodedCombo; }

// Reads Lingue from the global database in the current language, installs
// Qt's and the Lingue translations and sends every widget LanguageChange.
// Without an open archive or table Lingue the Lingue texts stay as loaded
// before (none at first); Qt's translations follow the language anyway.
// The languages the archive holds texts for: the columns of its caption
// table from the third on, as the archive names them; empty when the table
// cannot be read.
QStringList LingueArchivio(dao::Database& db);

void ImpostaLingua();
// The same from a given database (tests, tools).
void ImpostaLingua(dao::Database& db);

// The most characters one caption of Lingue holds once read. The program's
// own captions are under 150 characters; the table is a file a user or
// another tool can change, and a caption of any length would have every
// window, menu and toolbar that shows it measured and laid out at that
// length (a window as wide as the text, its background picture too). A
// longer caption is held to this many characters wherever Lingue is read,
// without a word: it is no error of the cook's.
inline constexpr int kMassimoDidascalia = 1000;

// A cell of Lingue as the program shows it: its text held to
// kMassimoDidascalia characters.
QString DidascaliaLingue(const QVariant& cella);

// The current language's text of the Lingue row `chiave`, or `predefinito`
// when the row is missing or its cell is Null. Needs ImpostaLingua to have
// run (else it gives the default).
QString TestoLingua(const QString& chiave, const QString& predefinito);

// Texts a window writes by code into controls the translator does not visit
// (a tree's root node, the "all" item of a filter), in the current language:
// the Lingue row `chiave`, the Italian text when it has none. Windows call
// them where they fill the control and again on QEvent::LanguageChange.
// A missing node or item is left alone.
void TestoNodoLingua(widgets::KeyedTree* albero, const QString& nodo, const QString& chiave,
                     const QString& italiano);
void TestoElementoLingua(widgets::CodedCombo* combo, const QString& codice, const QString& chiave,
                         const QString& italiano);

// The locale of a language name (the Lingue column names, in Italian or in
// their own language): day and month names, Qt's translation files.
// Anything unknown is Italian.
QLocale LocaleLingua(const QString& lingua);
// The locale of the current language.
QLocale LocaleLingua();

// The file name stem of the Qt translation loaded for the current language
// ("qtbase_it"), "" when none is (English needs none, or the file is not
// installed).
QString TraduzioneQtCaricata();
