#include "services/LarghezzaLingue.h"

#include "platform/dao/dao.h"
#include "services/Didascalia.h"
#include "services/Formato.h"
#include "services/Lingua.h"
#include "services/Multilingua.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

namespace {

// The texts of `chiavi` in every language of table Lingue, in the order of
// the keys; a key without a row, or a Null cell, gives no text for it.
QList<QStringList> Testi(dao::Database& db, const QStringList& chiavi)
{
    QList<QStringList> testi(chiavi.size());
    const QStringList lingue = LingueArchivio(db);
    if (lingue.isEmpty())
        return testi;
    try {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("Lingue"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("Chiave"));
        for (int i = 0; i < chiavi.size(); ++i) {
            rs.Seek(QStringLiteral("="), chiavi[i]);
            if (rs.NoMatch())
                continue;
            for (const QString& lingua : lingue) {
                const QVariant v = rs.Fields(lingua).Value();
                if (!v.isNull())
                    testi[i] << DidascaliaLingue(v);
            }
        }
        rs.Close();
    } catch (...) {
        // no table, no index: no texts, every control keeps its width
    }
    return testi;
}

// The least width a layout gives `w` with the text `testo`, measured on a
// copy that is never shown: what its size policy takes as its least (the
// least hint of a control that may shrink, the hint of one that may not).
int Richiesta(const QWidget* w, const QString& testo)
{
    std::unique_ptr<QWidget> copia;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        std::unique_ptr<QLabel> c;
        if (qobject_cast<const DidascaliaACapo*>(w))
            c = std::make_unique<DidascaliaACapo>();
        else
            c = std::make_unique<QLabel>();
        c->setTextFormat(l->textFormat());
        c->setWordWrap(l->wordWrap());
        c->setFrameStyle(l->frameStyle());
        c->setLineWidth(l->lineWidth());
        c->setMidLineWidth(l->midLineWidth());
        c->setMargin(l->margin());
        c->setIndent(l->indent());
        c->setAlignment(l->alignment());
        c->setText(testo);
        copia = std::move(c);
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        auto c = std::make_unique<QPushButton>();
        c->setFlat(b->isFlat());
        c->setAutoDefault(b->autoDefault());
        c->setDefault(b->isDefault());
        c->setIcon(b->icon());
        c->setIconSize(b->iconSize());
        c->setText(testo);
        copia = std::move(c);
    } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        auto c = std::make_unique<QRadioButton>();
        c->setIcon(r->icon());
        c->setIconSize(r->iconSize());
        c->setText(testo);
        copia = std::move(c);
    } else if (auto* k = qobject_cast<const QCheckBox*>(w)) {
        auto c = std::make_unique<QCheckBox>();
        c->setIcon(k->icon());
        c->setIconSize(k->iconSize());
        c->setText(testo);
        copia = std::move(c);
    } else {
        return 0;
    }
    if (w->style() != copia->style())
        copia->setStyle(w->style());
    copia->setFont(w->font());
    copia->setContentsMargins(w->contentsMargins());
    const bool restringe = w->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag;
    const QSize minimo = copia->minimumSizeHint();
    return restringe && minimo.isValid() ? minimo.width() : qMax(copia->sizeHint().width(), minimo.width());
}

bool Misurabile(const QObject* o)
{
    // A caption that breaks onto further lines takes any width down to its
    // widest word, and the height of its lines at the width it is given: it
    // is left to do so (a least width kept for it would give it, and the
    // window, the height of its lines at that width).
    if (qobject_cast<const DidascaliaACapo*>(o))
        return false;
    return qobject_cast<const QLabel*>(o) || qobject_cast<const QPushButton*>(o)
           || qobject_cast<const QRadioButton*>(o) || qobject_cast<const QCheckBox*>(o);
}

} // namespace

LarghezzaLingue::LarghezzaLingue(QWidget* finestra, QWidget* parte, QTabWidget* schede, dao::Database& db)
    : m_schede(schede)
{
    if (!finestra)
        return;
    const QString nome = finestra->objectName();
    QList<QWidget*> controlli;
    QStringList chiavi;
    if (parte) {
        for (QWidget* w : parte->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
                || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                continue;
            controlli << w;
            chiavi << ClsMultilingua::ChiaveDidascalia(nome, w);
        }
    }
    const int primaScheda = int(chiavi.size());
    if (schede) {
        QString nomeSchede;
        int indice = -1;
        ClsMultilingua::NomeControllo(schede, &nomeSchede, &indice);
        for (int n = 0; n < schede->count(); ++n)
            chiavi << nome + QLatin1Char('.') + nomeSchede + QLatin1Char('.') + QString::number(n)
                          + (indice >= 0 ? QLatin1Char('.') + QString::number(indice) : QString())
                          + QStringLiteral(".C");
    }
    const QList<QStringList> testi = Testi(db, chiavi);
    for (int i = 0; i < primaScheda; ++i) {
        if (testi[i].isEmpty())
            continue;
        // (every caption read, for AncheTesti; the measurable ones kept)
        m_testi.insert(controlli[i], testi[i]);
        if (!Misurabile(controlli[i]))
            continue;
        m_disegnata.insert(controlli[i], controlli[i]->minimumWidth());
        m_controlli << controlli[i];
    }
    if (schede) {
        // one row of tabs a language; a tab without a text there keeps the
        // one it shows
        int lingue = 0;
        for (int n = 0; n < schede->count(); ++n)
            lingue = qMax(lingue, int(testi[primaScheda + n].size()));
        for (int l = 0; l < lingue; ++l) {
            QStringList riga;
            for (int n = 0; n < schede->count(); ++n)
                riga << testi[primaScheda + n].value(l, schede->tabText(n));
            m_testiSchede << riga;
        }
    }
}

void LarghezzaLingue::AncheTesti(QWidget* controllo, QWidget* da)
{
    if (!m_testi.contains(controllo))
        return;
    for (const QString& t : m_testi.value(da))
        if (!m_testi[controllo].contains(t))
            m_testi[controllo] << t;
}

void LarghezzaLingue::Applica()
{
    for (const QPointer<QWidget>& p : std::as_const(m_controlli)) {
        QWidget* w = p.data();
        if (!w)
            continue;
        // the text it shows too, when code wrote another one
        QString ora;
        if (auto* l = qobject_cast<QLabel*>(w))
            ora = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            ora = b->text();
        const QStringList& testi = m_testi[w];
        int largo = testi.contains(ora) ? 0 : Richiesta(w, ora);
        for (const QString& t : testi)
            largo = qMax(largo, Richiesta(w, t));
        w->setMinimumWidth(qMax(m_disegnata.value(w), largo));
    }
}

int LarghezzaLingue::LarghezzaSchede() const
{
    if (!m_schede)
        return 0;
    const QTabBar* vera = m_schede->tabBar();
    int largo = vera->sizeHint().width();
    if (m_testiSchede.isEmpty())
        return largo;
    largo = 0;
    for (const QStringList& riga : m_testiSchede) {
        QTabBar copia;
        if (vera->style() != copia.style())
            copia.setStyle(vera->style());
        copia.setFont(vera->font());
        copia.setShape(vera->shape());
        copia.setDocumentMode(vera->documentMode());
        copia.setExpanding(vera->expanding());
        copia.setUsesScrollButtons(vera->usesScrollButtons());
        copia.setDrawBase(vera->drawBase());
        copia.setIconSize(vera->iconSize());
        copia.setElideMode(vera->elideMode());
        for (int n = 0; n < riga.size(); ++n)
            copia.addTab(m_schede->tabIcon(n), riga[n]);
        largo = qMax(largo, copia.sizeHint().width());
    }
    return largo;
}
