#pragma once
// The statements of a database's catalogue (its schema table) read as the
// engine reads them, from their text alone: nothing is prepared or run. The
// archive's check uses them to tell what an object can make the engine do;
// a statement outside the narrow forms read here is never taken as
// harmless.

#include <QList>
#include <QString>
#include <QStringList>

// One token of a statement, as the engine's tokenizer splits it: blanks and
// comments are skipped.
struct Gettone {
    enum Tipo {
        Parola,    // a bare word: a keyword or a name
        Nome,      // a quoted name ("x", `x`, [x]); `testo` without its quotes
        Testo,     // a literal ('x', X'00')
        Numero,
        Segno,     // one character of punctuation or an operator
        Rotto,     // an unterminated quote: the statement is not one the engine takes
    };
    Tipo tipo = Segno;
    QString testo;
    bool parola(const char* chiave) const;   // this bare word, whatever its case
    bool nome() const { return tipo == Parola || tipo == Nome; }
};
QList<Gettone> Gettoni(const QString& sql);

// A name as the engine compares it: only the ASCII letters fold.
QString NomeConfrontato(const QString& nome);

// The kind of object a statement makes: "table", "virtual", "view",
// "trigger", "index"; "" for any other text.
QString TipoIstruzione(const QString& sql);

// CREATE [UNIQUE] INDEX [IF NOT EXISTS] nome ON tabella (voce, ...) [WHERE ...]
struct LetturaIndice {
    bool letta = false;        // the statement has that shape
    bool unico = false;
    QString nome, tabella;
    // Each indexed item that is a bare or quoted name alone, with its
    // collation ("" none) and order; an item that is anything else makes
    // `espressione`.
    QStringList colonne, collazioni;
    bool espressione = false;
    bool parziale = false;     // a WHERE after the list
};
LetturaIndice LeggiIndice(const QString& sql);

// CREATE [TEMP] TABLE [IF NOT EXISTS] nome (colonna ..., vincolo ...) [WITHOUT ROWID]
// or CREATE VIRTUAL TABLE nome USING modulo (...)
struct LetturaTabella {
    bool letta = false;
    bool virtuale = false;
    bool temporanea = false;
    QString nome, modulo;
    QStringList colonne;
    // A CHECK, or a column computed from others (AS): what the engine
    // evaluates over rows it reads or checks, not only over rows written.
    bool calcola = false;
    QStringList collazioni;    // every collation the statement names
};
LetturaTabella LeggiTabella(const QString& sql);
