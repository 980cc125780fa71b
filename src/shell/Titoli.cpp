#include "shell/Titoli.h"

#include "services/Funzioni.h"
#include "services/LimiteColonna.h"
#include "services/Multilingua.h"

#include <QKeyEvent>

namespace {
// The size of the group titles' column in the supplied archive.
constexpr int kLunghezzaTitolo = 100;
}

Titoli::Titoli(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    ClsMultilingua().CambiaLingua(this);
    // The title is stored in a column of its own size: no more is typed or
    // pasted than it takes.
    Text1->setMaxLength(LunghezzaColonna(QStringLiteral("Ingredienti_T"), QStringLiteral("Testo"), kLunghezzaTitolo));
    Text1->installEventFilter(this);
    // Every character becomes its capital, typed or pasted.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString maiuscolo = t.toUpper();
        if (maiuscolo != t) {
            const int cursore = Text1->cursorPosition();
            Text1->setText(maiuscolo);
            Text1->setCursorPosition(cursore);
        }
    });
}

QString Titoli::TitoloScelto() const
{
    if (Annullato)
        return QString();
    return Text1->text().trimmed();
}

bool Titoli::eventFilter(QObject* o, QEvent* e)
{
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // A title the recipe's package would be refused for (a NUL
            // pasted from another program) is named and stays to be mended.
            if (!limite::TestiAmmessi(this))
                return true;
            Annullato = false;
            accept();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Annullato = true;
            QDialog::reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Titoli::reject()
{
    Annullato = true;
    QDialog::reject();
}
