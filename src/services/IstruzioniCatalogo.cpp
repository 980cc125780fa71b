/*
 * Turns the text of a CREATE statement into tokens and reads from them which object it makes,
 * without touching a database. Gettoni splits the text; Istruzione keeps the tokens and lets
 * apertura take the words up to the object's kind, leaving its Lettore at the name. LeggiIndice
 * and LeggiTabella go on from that position, so the reads must follow the order of the grammar.
 * They return early at the first thing that does not fit, with `letta` still false and the fields
 * read so far filled in.
 */
#include "services/IstruzioniCatalogo.h"

namespace {

bool bianco(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// What the engine takes inside a bare word (letters, digits, "_", "$" and
// every character beyond ASCII); a word starts with a letter, "_" or such a
// character.
bool dentroParola(char16_t u)
{
    // Works on UTF-16 units: both halves of a surrogate pair are above 0x80, so a character
    // outside the basic plane stays inside one word.
    return u >= 0x80 || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
           || u == u'_' || u == u'$';
}
bool inizioParola(char16_t u)
{
    return dentroParola(u) && !(u >= u'0' && u <= u'9') && u != u'$';
}

// The tokens of `g` from `i` to the end, read one after the other.
struct Lettore {
    const QList<Gettone>& g;
    qsizetype i = 0;
    bool fine() const { return i >= g.size(); }
    const Gettone* ora() const { return fine() ? nullptr : &g[i]; }
    bool prendi(const char* chiave)
    {
        if (fine() || !g[i].parola(chiave))
            return false;
        ++i;
        return true;
    }
    bool segno(char16_t c)
    {
        // The type is tested as well as the text, so a quoted name such as "(" is not taken for
        // punctuation.
        if (fine() || g[i].tipo != Gettone::Segno || g[i].testo != QString(QChar(c)))
            return false;
        ++i;
        return true;
    }
    // A name, quoted or bare (or, where the engine takes one, a literal);
    // "" and nothing taken when the token is none.
    QString nome(bool ancheTesto = false)
    {
        // A quoted name with nothing between its quotes is taken and also gives "", which the
        // callers treat as a missing name.
        if (fine() || !(g[i].nome() || (ancheTesto && g[i].tipo == Gettone::Testo)))
            return QString();
        return g[i++].testo;
    }
};

// The tokens of a parenthesised list split at its top-level commas; `l`
// stands after the opening parenthesis and ends after the closing one.
// False when the list is not closed.
bool voci(Lettore& l, QList<QList<Gettone>>& elenco)
{
    QList<Gettone> voce;
    int livello = 0;
    while (!l.fine()) {
        const Gettone& t = l.g[l.i++];
        if (t.tipo == Gettone::Segno && t.testo == QLatin1String("(")) {
            ++livello;
        } else if (t.tipo == Gettone::Segno && t.testo == QLatin1String(")")) {
            // A closing parenthesis at level 0 is the list's own. The last item is added even when
            // empty, so "()" gives one empty item and "(a,)" two; the callers refuse an empty
            // item.
            if (livello == 0) {
                elenco << voce;
                return true;
            }
            --livello;
        } else if (livello == 0 && t.tipo == Gettone::Segno && t.testo == QLatin1String(",")) {
            // Only a comma outside inner parentheses splits: "a, f(b, c))" gives the items "a" and
            // "f(b, c)". The comma itself goes into neither.
            elenco << voce;
            voce.clear();
            continue;
        }
        voce << t;
    }
    return false;
}

// CREATE [TEMP|TEMPORARY] [UNIQUE|VIRTUAL] <oggetto>: the word after CREATE
// and its qualifiers read.
struct Apertura {
    bool temporanea = false, unico = false, virtuale = false;
    QString oggetto;   // TABLE, VIEW, TRIGGER, INDEX (upper case), "" none
};
Apertura apertura(Lettore& l)
{
    Apertura a;
    if (!l.prendi("CREATE"))
        return a;
    a.temporanea = l.prendi("TEMP") || l.prendi("TEMPORARY");
    a.unico = l.prendi("UNIQUE");
    // VIRTUAL is not tried after UNIQUE, so "CREATE UNIQUE VIRTUAL TABLE" finds no object at the
    // word VIRTUAL and `oggetto` stays "".
    a.virtuale = !a.unico && l.prendi("VIRTUAL");
    for (const char* o : {"TABLE", "VIEW", "TRIGGER", "INDEX"})
        if (l.prendi(o))
            a.oggetto = QLatin1String(o);
    // IF must be followed by NOT EXISTS; otherwise the kind is cleared and the statement counts as
    // none.
    if (!a.oggetto.isEmpty() && l.prendi("IF") && !(l.prendi("NOT") && l.prendi("EXISTS")))
        a.oggetto.clear();
    return a;
}

// A statement with an unterminated quote is none the engine takes.
bool rotta(const QList<Gettone>& g)
{
    for (const Gettone& t : g)
        if (t.tipo == Gettone::Rotto)
            return true;
    return false;
}

// A statement's tokens read up to the kind of object it makes; `a.oggetto`
// stays "" for a statement with an unterminated quote.
struct Istruzione {
    // Declared before `l`, which holds a reference to it. A copied Istruzione would have a reader
    // still bound to the first one's list.
    QList<Gettone> g;
    Lettore l{g};
    Apertura a;
    explicit Istruzione(const QString& sql)
        : g(Gettoni(sql))
    {
        if (!rotta(g))
            a = apertura(l);
    }
};

} // namespace

bool Gettone::parola(const char* chiave) const
{
    return tipo == Parola && testo.compare(QLatin1String(chiave), Qt::CaseInsensitive) == 0;
}

QList<Gettone> Gettoni(const QString& sql)
{
    QList<Gettone> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Gives 0 past the end, so the branches below can look one character ahead without a bounds
    // check.
    auto car = [&](qsizetype k) -> char16_t { return k < n ? sql[k].unicode() : 0; };
    while (i < n) {
        const char16_t u = car(i);
        if (bianco(u)) {
            ++i;
        } else if (u == u'-' && car(i + 1) == u'-') {
            while (i < n && car(i) != u'\n')
                ++i;
        } else if (u == u'/' && car(i + 1) == u'*') {
            i += 2;
            while (i < n && !(car(i) == u'*' && car(i + 1) == u'/'))
                ++i;
            // For a comment left open this steps past the end of the text, which simply ends the
            // outer loop.
            i += 2;
        } else if (u == u'\'' || u == u'"' || u == u'`' || u == u'[') {
            const char16_t chiusura = u == u'[' ? u']' : u;
            QString testo;
            qsizetype k = i + 1;
            bool chiuso = false;
            while (k < n) {
                if (car(k) == chiusura) {
                    // A doubled quote stands for itself (never in brackets).
                    if (chiusura != u']' && car(k + 1) == chiusura) {
                        // 'it''s' gives the text it's: one quote is kept and both are passed over.
                        testo += sql[k];
                        k += 2;
                        continue;
                    }
                    chiuso = true;
                    ++k;
                    break;
                }
                testo += sql[k++];
            }
            out.append({!chiuso ? Gettone::Rotto : u == u'\'' ? Gettone::Testo : Gettone::Nome, testo});
            i = k;
        } else if ((u == u'x' || u == u'X') && car(i + 1) == u'\'') {
            // Tested before the bare words, since x also starts a word. The token keeps its prefix
            // and quotes, unlike the other literals.
            qsizetype k = i + 2;
            while (k < n && car(k) != u'\'')
                ++k;
            out.append({k < n ? Gettone::Testo : Gettone::Rotto, sql.mid(i, k + 1 - i)});
            i = k + 1;
        } else if ((u >= u'0' && u <= u'9') || (u == u'.' && car(i + 1) >= u'0' && car(i + 1) <= u'9')) {
            qsizetype k = i;
            // A sign belongs to the number only straight after an e: "1e+5" is one token, "1+5"
            // three.
            while (k < n && (dentroParola(car(k)) || car(k) == u'.'
                             || ((car(k) == u'+' || car(k) == u'-') && (car(k - 1) == u'e' || car(k - 1) == u'E'))))
                ++k;
            out.append({Gettone::Numero, sql.mid(i, k - i)});
            i = k;
        } else if (inizioParola(u)) {
            qsizetype k = i;
            while (k < n && dentroParola(car(k)))
                ++k;
            out.append({Gettone::Parola, sql.mid(i, k - i)});
            i = k;
        } else {
            out.append({Gettone::Segno, QString(QChar(u))});
            ++i;
        }
    }
    return out;
}

QString NomeConfrontato(const QString& nome)
{
    QString out = nome;
    for (QChar& c : out)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    return out;
}

QString TipoIstruzione(const QString& sql)
{
    const Istruzione i(sql);
    const Apertura& a = i.a;
    if (a.oggetto == QLatin1String("TABLE"))
        return a.virtuale ? QStringLiteral("virtual") : QStringLiteral("table");
    // VIRTUAL goes with TABLE alone; before any other kind it gives "".
    if (a.virtuale)
        return QString();
    return a.oggetto.toLower();
}

LetturaIndice LeggiIndice(const QString& sql)
{
    LetturaIndice r;
    Istruzione i(sql);
    Lettore& l = i.l;
    const Apertura& a = i.a;
    if (a.oggetto != QLatin1String("INDEX") || a.temporanea)
        return r;
    r.unico = a.unico;
    r.nome = l.nome(true);
    if (r.nome.isEmpty() || !l.prendi("ON"))
        return r;
    r.tabella = l.nome(true);
    QList<QList<Gettone>> elenco;
    if (r.tabella.isEmpty() || !l.segno(u'(') || !voci(l, elenco))
        return r;
    for (const QList<Gettone>& v : elenco)
        if (v.isEmpty())
            return r;
    for (const QList<Gettone>& v : elenco) {
        // name [COLLATE collation] [ASC|DESC], and nothing else
        Lettore e{v};
        // Literals are not accepted here, so an item written 'a' counts as an expression, while
        // the index and table names above may be literals.
        QString colonna = e.nome();
        QString collazione;
        if (!colonna.isEmpty() && e.prendi("COLLATE")) {
            collazione = e.nome(true);
            if (collazione.isEmpty())
                colonna.clear();
        }
        if (!colonna.isEmpty() && !e.prendi("ASC"))
            e.prendi("DESC");
        // Tokens left over mean more than a plain column: "lower(a)" first reads as the name
        // lower, then the parenthesis clears it.
        if (!e.fine())
            colonna.clear();
        if (colonna.isEmpty())
            r.espressione = true;
        // Both lists grow by one for each item, "" standing for an expression, so position n in
        // either is the n-th indexed item.
        r.colonne << colonna;
        r.collazioni << collazione;
    }
    if (l.prendi("WHERE")) {
        r.parziale = true;
        // The condition is skipped unread; `parziale` is the only trace of it.
        l.i = l.g.size();
    }
    // Anything after the list or its WHERE, even a closing semicolon, leaves `letta` false when no
    // WHERE swallowed it.
    r.letta = l.fine();
    return r;
}

LetturaTabella LeggiTabella(const QString& sql)
{
    LetturaTabella r;
    Istruzione i(sql);
    Lettore& l = i.l;
    const Apertura& a = i.a;
    if (a.oggetto != QLatin1String("TABLE"))
        return r;
    r.virtuale = a.virtuale;
    r.temporanea = a.temporanea;
    r.nome = l.nome(true);
    // A name qualified by a schema ("main.t") is not read further.
    if (r.nome.isEmpty() || l.segno(u'.'))
        return r;
    if (r.virtuale) {
        if (!l.prendi("USING"))
            return r;
        r.modulo = l.nome();
        // The module's arguments are not looked at, so `letta` vouches only for the name and the
        // module.
        r.letta = !r.modulo.isEmpty();
        return r;
    }
    QList<QList<Gettone>> elenco;
    if (!l.segno(u'(') || !voci(l, elenco))
        return r;
    if (l.prendi("WITHOUT") && !l.prendi("ROWID"))
        return r;
    for (const QList<Gettone>& v : elenco) {
        if (v.isEmpty())
            return r;
        const Gettone& primo = v.first();
        // Only bare words open a constraint: a column named "check" in quotes is still a column.
        const bool vincolo = primo.parola("CONSTRAINT") || primo.parola("PRIMARY") || primo.parola("UNIQUE")
                             || primo.parola("CHECK") || primo.parola("FOREIGN");
        if (!vincolo) {
            if (!(primo.nome() || primo.tipo == Gettone::Testo))
                return r;
            r.colonne << primo.testo;
        }
        // Goes through the whole item, inner parentheses included, so the AS of a CAST in a
        // default value sets `calcola` too.
        for (qsizetype k = 0; k < v.size(); ++k) {
            if (v[k].parola("CHECK") || v[k].parola("AS"))
                r.calcola = true;
            if (v[k].parola("COLLATE") && k + 1 < v.size())
                r.collazioni << v[k + 1].testo;
        }
    }
    // A table made by AS SELECT has already returned for want of a list; here any other trailing
    // word, such as STRICT, leaves `letta` false.
    r.letta = l.fine();
    return r;
}
