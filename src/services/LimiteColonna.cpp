#include "services/LimiteColonna.h"

#include "services/Funzioni.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace limite {

namespace {

// Cuts what a multi-line box holds beyond `massimo`: the characters that
// came in last, just before the cursor (what was typed or pasted), or the
// end when the cursor is not after them.
void Taglia(QTextDocument* documento, QTextCursor cursore, int massimo)
{
    // characters as the box hands its text out: one for each line break
    const int lunghezza = documento->characterCount() - 1;
    const int eccesso = lunghezza - massimo;
    if (eccesso <= 0)
        return;
    const int fine = cursore.position();
    const int inizio = fine - eccesso >= 0 ? fine - eccesso : massimo;
    QTextCursor taglio(documento);
    taglio.setPosition(inizio);
    taglio.setPosition(inizio + eccesso, QTextCursor::KeepAnchor);
    taglio.removeSelectedText();
}

// Cuts a multi-line box to its limit now and after every change of its
// text (typed, pasted or dropped).
template <typename Box>
void TagliaSempre(Box* casella)
{
    QPointer<Box> box(casella);
    auto taglia = [box] {
        if (box)
            Taglia(box->document(), box->textCursor(), box->property(kProprieta).toInt());
    };
    QObject::connect(casella, &Box::textChanged, casella, taglia);
    taglia();
}

} // namespace

void LegaColonna(QWidget* casella, const QString& tabella, const QString& colonna)
{
    if (!casella)
        return;
    const int massimo = LunghezzaColonna(tabella, colonna, -1);
    if (massimo <= 0)
        return;
    if (auto* le = qobject_cast<QLineEdit*>(casella)) {
        le->setMaxLength(massimo);
        return;
    }
    const bool giaLegata = casella->property(kProprieta).isValid();
    casella->setProperty(kProprieta, massimo);
    if (giaLegata)
        return;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(casella))
        TagliaSempre(pe);
    else if (auto* te = qobject_cast<QTextEdit*>(casella))
        TagliaSempre(te);
}

void LegaColonne(QWidget* finestra, const QString& tabella)
{
    if (!finestra)
        return;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w))
            continue;
        const QString colonna = w->property("Tag").toString();
        if (!colonna.isEmpty())
            LegaColonna(w, tabella, colonna);
    }
}

int Limite(const QWidget* casella)
{
    if (auto* le = qobject_cast<const QLineEdit*>(casella))
        return le->maxLength();
    const QVariant v = casella ? casella->property(kProprieta) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

} // namespace limite
