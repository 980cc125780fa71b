#pragma once
// Private-profile settings files (sections of "key=value" lines).
//
// Sections and keys are compared without regard to case and without their
// surrounding blanks; a value loses its leading and trailing blanks when read.
// Writing one key rewrites that key's line alone: every other line, comment
// and blank line of the file stays as it was. A missing section or key is
// created (a new section at the end of the file, a new key at the end of its
// section). Reading a key that is absent, or from a file that is missing,
// gives the caller's default.
//
// The file is read and written as UTF-8 text; the line end of every line of
// an existing file (CR LF or LF) is kept, and new lines take the one most of
// the file's lines have.
//
// Only a plain file of at most MaxFileSize bytes (or a link to one) is read:
// a pipe, a device, a folder, a link pointing nowhere or a larger file is no
// settings file. It is never waited on nor read, and never written over; and
// no file larger than that is ever written either, so what is written is
// always read back.
//
// A value is one line: a value holding a line break or a control character
// (ValueFitsOneLine) is never written, as it would end its line early and
// start lines of its own.
//
// A file is read once and kept while it stays as it was (its size, time and
// identity on disk): reading many keys, or reading them again, costs one
// reading of the file, until the file changes. Keys set are written into
// the text in one pass when it is saved: writing one key, or a window's
// many, costs one pass over the file.

#include "platform/file/LetturaFile.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ini {

// The longest value handed back by readProfileString: longer values are cut,
// as the profile service does with its 2048-character buffer.
constexpr int MaxValueLength = 2047;

// The largest file read as settings: far beyond any settings file (a few
// dozen sections of values of at most MaxValueLength characters), small
// enough to read whole at once.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Whether a value can stand on its key's line: no line break (CR, LF, the
// Unicode line and paragraph separators, NEL) and no other control character
// but the tab.
bool ValueFitsOneLine(const QString& value);

// The bytes of the settings file at path, read as above.
lettura::Lettura readProfileBytes(const QString& path);

// The text of a settings file's bytes, as every reader here reads them: a
// UTF-8 byte-order mark at the start left out, then UTF-8 when the bytes
// are valid UTF-8, otherwise the Western code page.
QString decodeProfileBytes(QByteArray bytes);

// The value of section/key in the file at path, or defaultValue when the key
// (or the file) is absent. A present key with an empty value gives "".
QString readProfileString(const QString& section, const QString& key,
                          const QString& defaultValue, const QString& path);

// Writes section/key = value into the file at path (created when missing).
// Returns false when the file cannot be written, or the value cannot stand on
// one line (ValueFitsOneLine).
bool writeProfileString(const QString& section, const QString& key,
                        const QString& value, const QString& path);

// Removes one key (returns true when it was there).
bool deleteProfileKey(const QString& section, const QString& key, const QString& path);

// The names of the sections of the file, and of the keys of one section,
// in file order (as written in the file).
QStringList profileSections(const QString& path);
QStringList profileKeys(const QString& section, const QString& path);

// The same operations on a text held in memory (the file readers above use
// them; tests and tools may too).
class ProfileText {
public:
    ProfileText() = default;
    explicit ProfileText(const QString& text);
    // False when the file cannot be read: missing, unreadable or no settings
    // file (readProfileBytes); `esito`, when given, says which.
    bool load(const QString& path, lettura::Esito* esito = nullptr);
    // False when it cannot be written, or would be larger than MaxFileSize.
    bool save(const QString& path) const;
    QString text() const;

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    // The value as given: the writers check ValueFitsOneLine first.
    void setValue(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // The text with every line of `section` left out, in every block of
    // it: its header lines and the lines under them, told apart exactly as
    // value() tells them. A copy built so carries nothing value() would read
    // from that section, whatever blanks stand before its header.
    QString textWithoutSection(const QString& section) const;

private:
    // A section's first block in the text read: where its header line starts
    // and where a new key goes (after its last line that is not blank; -1
    // when that line is the text's last and has no line end).
    struct Sezione {
        qsizetype intestazione = 0;
        qsizetype inserisci = 0;
    };
    // A base line rewritten: its text up to (not with) its LF, and what
    // stands there now.
    struct Riscritta {
        qsizetype fine = 0;
        QString testo;
    };
    // Keys to be added to one section (one read already, or a new one), in
    // the order they came.
    struct Aggiunte {
        QString nome;                                   // a new section's name as given
        QList<QPair<QString, QString>> righe;           // key as given, value
    };
    void buildIndex() const;
    // The index of this text, made from `prima`'s when this text is
    // `prima`'s with lines rewritten and nothing added.
    void indicizzaDopo(const ProfileText& prima) const;
    // The value of a key, looked up in what is still to be written first;
    // false when the key is not there.
    bool trova(const QString& section, const QString& key, QString* valore) const;
    bool inSospeso() const { return !m_riscritte.isEmpty() || !m_aggiunte.isEmpty(); }
    // The text with what is still to be written, made in one pass.
    QString applica() const;
    // Takes what is still to be written into the text (one pass) and indexes it anew.
    void consolida();

    // The text as read (or as last made whole), with the line end most of
    // its lines have for new lines.
    QString m_text;
    QString m_eol = QStringLiteral("\n");
    // Where each section (its first header) and each of its keys is, by
    // case-folded name, as offsets into m_text: built in one pass over the
    // text, kept while the text stays as it is.
    mutable bool m_indexed = false;
    mutable QHash<QString, Sezione> m_sectionIndex;
    mutable QHash<QString, qsizetype> m_keyIndex;       // section + '\0' + key -> line start
    // What was set since: written into the text in one pass when the text is
    // asked for (a save), so that setting many keys costs one pass over the
    // file, not one per key.
    QMap<qsizetype, Riscritta> m_riscritte;             // by line start
    QHash<QString, Aggiunte> m_aggiunte;                // by case-folded section
    QStringList m_nuoveSezioni;                         // case-folded, in the order made
};

} // namespace ini
