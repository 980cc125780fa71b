/*
 * Reads, writes, colours, locks and watches a panel box through a plain QWidget pointer, so
 * callers can loop over mixed boxes. The kind is found by qobject_cast; a widget of another kind
 * reads as empty text and ignores text writes.
 */
#include "reference/Campi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace reference {

QString TestoCampo(const QWidget* c)
{
    if (auto* l = qobject_cast<const QLineEdit*>(c))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c))
        return p->toPlainText();
    if (auto* b = qobject_cast<const QComboBox*>(c))
        return b->currentText();
    return QString();
}

void ImpostaTestoCampo(QWidget* c, const QString& testo)
{
    if (auto* l = qobject_cast<QLineEdit*>(c))
        l->setText(testo);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
        p->setPlainText(testo);
    else if (auto* b = qobject_cast<QComboBox*>(c))
        b->setEditText(testo);
}

void ColoraCampo(QWidget* c, const QColor& colore)
{
    QPalette p = c->palette();
    p.setColor(QPalette::Base, colore);
    p.setColor(QPalette::Button, colore);
    c->setPalette(p);
    // An editable combo shows its text in an inner line edit, which must be coloured as well.
    if (auto* b = qobject_cast<QComboBox*>(c); b && b->lineEdit())
        ColoraCampo(b->lineEdit(), colore);
}

QColor ColoreCampo(const QWidget* c)
{
    return c->palette().color(QPalette::Base);
}

void ApriCampo(QWidget* c, bool aperto)
{
    if (auto* l = qobject_cast<QLineEdit*>(c))
        l->setReadOnly(!aperto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
        p->setReadOnly(!aperto);
    // A combo has no read-only branch above: it only changes colour here, and the caller enables
    // or disables it.
    ColoraCampo(c, aperto ? kBiancoCampo : kGrigioCampo);
}

// These signals fire for text set by code too, so ImpostaTestoCampo also sets off `fatto`.
void SeguiCampo(QWidget* c, QObject* contesto, const std::function<void()>& fatto)
{
    if (auto* l = qobject_cast<QLineEdit*>(c))
        QObject::connect(l, &QLineEdit::textChanged, contesto, fatto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
        QObject::connect(p, &QPlainTextEdit::textChanged, contesto, fatto);
    else if (auto* b = qobject_cast<QComboBox*>(c))
        QObject::connect(b, &QComboBox::editTextChanged, contesto, fatto);
}

void LunghezzaCampo(QWidget* c, int lunghezza)
{
    // 32767 is QLineEdit's own default; a plain 0 would let no text in.
    if (auto* l = qobject_cast<QLineEdit*>(c))
        l->setMaxLength(lunghezza > 0 ? lunghezza : 32767);
}

} // namespace reference
