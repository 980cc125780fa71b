/*
 * Puts the captions, tooltips and column headings of a window into the current language, using the
 * texts of table Lingue. CambiaLingua opens one Traduzioni reader for the whole pass, sets the
 * window title, then walks the window's descendants and builds each key from the window's object
 * name, the control's name and index, and a suffix for the kind of text. Applica writes a text
 * only when the lookup finds one, so a missing row or an unreadable table leaves what the control
 * already shows. NomeControllo splits object names for both this walk and ChiaveDidascalia, which
 * keeps their caption keys alike.
 */
#include "services/Multilingua.h"

#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "services/Lingua.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <optional>

namespace {

const char kNonTradurre[] = "nonTradurre";
const char kIndice[] = "indiceControllo";

// Exact seeks on table Lingue by key; every failure is "no text".
class Traduzioni {
public:
    explicit Traduzioni(dao::Database& db)
    {
        try {
            m_rs = db.OpenRecordset(QStringLiteral("Lingue"), dao::dbOpenTable);
            m_aperto = true;
        } catch (...) {
            return;
        }
        // A failure here keeps the reader open; a Seek that then throws ends as no text in
        // testo().
        try {
            m_rs.setIndex(QStringLiteral("Chiave"));
        } catch (...) {
        }
        // Read once, so one pass stays in one language; it is also the name of the field testo()
        // reads.
        m_lingua = G().Impostazioni.Lingua;
    }
    ~Traduzioni()
    {
        // An exception leaving a destructor would end the program, so a failed Close is dropped.
        try {
            if (m_aperto)
                m_rs.Close();
        } catch (...) {
        }
    }
    bool aperto() const { return m_aperto; }

    std::optional<QString> testo(const QString& chiave)
    {
        try {
            m_rs.Seek(QStringLiteral("="), chiave);
            if (m_rs.NoMatch())
                return std::nullopt;
            const QVariant v = m_rs.Fields(m_lingua).Value();
            if (v.isNull())
                return std::nullopt;
            return DidascaliaLingue(v);
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    dao::Recordset m_rs;
    QString m_lingua;
    bool m_aperto = false;
};

QString Chiave(const QStringList& parti)
{
    return parti.join(QLatin1Char('.'));
}

// Exempts this object alone: its children come up separately in the walk and are judged on their
// own.
bool DaSaltare(const QObject* o)
{
    const QVariant v = o->property(kNonTradurre);
    if (v.isValid() && v.toBool())
        return true;
    // Trees and grids keep their designed texts.
    return o->inherits("widgets::KeyedTree") || o->inherits("widgets::CellGrid");
}

template <class Setter>
void Applica(Traduzioni& t, const QString& chiave, Setter set)
{
    if (std::optional<QString> s = t.testo(chiave))
        set(*s);
}

// The heading of column k (from 1) of an item view: k = 1 has no number.
QString ChiaveColonna(const QString& base, int k)
{
    // With base "W.Lista", column 1 gives "W.Lista.X" and column 3 gives "W.Lista.2.X".
    return k == 1 ? base + QStringLiteral(".X") : base + QLatin1Char('.') + QString::number(k - 1)
                                                      + QStringLiteral(".X");
}

} // namespace

void ClsMultilingua::NomeControllo(const QObject* controllo, QString* nome, int* indice)
{
    const QString n = controllo->objectName();
    const QVariant forzato = controllo->property(kIndice);
    if (forzato.isValid()) {
        // The property decides the index, and the name loses whatever follows its last underscore:
        // "Riga_A_3" becomes "Riga_A". A leading underscore does not count, so the cut never
        // empties the name.
        const int us = int(n.lastIndexOf(QLatin1Char('_')));
        *nome = us > 0 ? n.left(us) : n;
        *indice = forzato.toInt();
        return;
    }
    // One underscore and a number without leading zeros: "Testo_3" gives "Testo" and 3, while
    // "Testo_03" and "A_b_3" stay whole with index -1. Nine digits at most keep the number within
    // an int.
    static const QRegularExpression array(QStringLiteral("^([^_]+)_(0|[1-9][0-9]{0,8})$"));
    const QRegularExpressionMatch m = array.match(n);
    if (m.hasMatch()) {
        *nome = m.captured(1);
        *indice = m.captured(2).toInt();
    } else {
        *nome = n;
        *indice = -1;
    }
}

QString ClsMultilingua::ChiaveDidascalia(const QString& finestra, const QObject* controllo)
{
    QString nome;
    int indice = -1;
    NomeControllo(controllo, &nome, &indice);
    QString chiave = finestra + QLatin1Char('.') + nome;
    if (indice >= 0)
        chiave += QLatin1Char('.') + QString::number(indice);
    // Window "W" and control "Testo_3" give "W.Testo.3.C"; without an index, "W.Testo.C".
    return chiave + QStringLiteral(".C");
}

void ClsMultilingua::CambiaLingua(QWidget* finestra)
{
    CambiaLingua(finestra, G().DB);
}

void ClsMultilingua::CambiaLingua(QWidget* finestra, dao::Database& db)
{
    if (!finestra)
        return;
    Traduzioni t(db);
    if (!t.aperto())
        return;
    const QString w = finestra->objectName();

    Applica(t, Chiave({w, w, QStringLiteral("C")}), [&](const QString& s) { finestra->setWindowTitle(s); });

    // A control the texts of which are set may make its window rebuild a
    // part of itself at once (a row of boxes made again when a caption or a
    // tooltip changes): the controls collected before are followed by guarded
    // pointers, so one deleted meanwhile is skipped, never read; the ones
    // made meanwhile are translated in a further round.
    auto traduci = [&](QObject* o) {
        // Without a name there is no key, and names starting with "qt_" belong to Qt's own inner
        // widgets.
        const QString nomeOggetto = o->objectName();
        if (nomeOggetto.isEmpty() || nomeOggetto.startsWith(QLatin1String("qt_")) || DaSaltare(o))
            return;
        QString nome;
        int indice = -1;
        NomeControllo(o, &nome, &indice);
        const QString base = w + QLatin1Char('.') + nome;
        const QString conIndice = indice >= 0 ? base + QLatin1Char('.') + QString::number(indice) : base;
        const QString chiaveCaption = conIndice + QStringLiteral(".C");
        const QString chiaveTooltip = conIndice + QStringLiteral(".T");

        // Only a tooltip that is already there is replaced; a control designed without one gets
        // none.
        auto tooltip = [&](QWidget* wdg) {
            if (!wdg->toolTip().isEmpty())
                Applica(t, chiaveTooltip, [&](const QString& s) { wdg->setToolTip(s); });
        };

        if (auto* label = qobject_cast<QLabel*>(o)) {
            Applica(t, chiaveCaption, [&](const QString& s) { label->setText(s); });
            tooltip(label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
            Applica(t, chiaveCaption, [&](const QString& s) { button->setText(s); });
            tooltip(button);
        } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
            Applica(t, chiaveCaption, [&](const QString& s) { group->setTitle(s); });
            tooltip(group);
        } else if (auto* tab = qobject_cast<QTabWidget*>(o)) {
            for (int n = 0; n < tab->count(); ++n) {
                // The page number, from 0, comes before the control's index: page 2 of "Schede_1"
                // has the key "W.Schede.2.1.C".
                QString chiave = base + QLatin1Char('.') + QString::number(n);
                if (indice >= 0)
                    chiave += QLatin1Char('.') + QString::number(indice);
                Applica(t, chiave + QStringLiteral(".C"), [&](const QString& s) { tab->setTabText(n, s); });
            }
            tooltip(tab);
        } else if (auto* menu = qobject_cast<QMenu*>(o)) {
            Applica(t, chiaveCaption, [&](const QString& s) { menu->setTitle(s); });
        } else if (auto* toolbar = qobject_cast<QToolBar*>(o)) {
            const QList<QAction*> trovate = toolbar->actions();
            // Setting one tooltip may delete later actions. k counts positions in the bar,
            // separators included, so a deleted action is passed over without renumbering the
            // rest.
            const QList<QPointer<QAction>> azioni(trovate.cbegin(), trovate.cend());
            for (int k = 1; k <= azioni.size(); ++k) {
                QAction* a = azioni[k - 1].data();
                if (!a)
                    continue;
                Applica(t, Chiave({base, QString::number(k), QStringLiteral("T")}),
                        [&](const QString& s) { a->setToolTip(s); });
            }
        } else if (auto* albero = qobject_cast<QTreeWidget*>(o)) {
            if (!albero->isHeaderHidden()) {
                QTreeWidgetItem* intestazione = albero->headerItem();
                // Heading keys use base without the index, so "Lista_1" and "Lista_2" share their
                // headings.
                for (int k = 1; k <= albero->columnCount(); ++k)
                    Applica(t, ChiaveColonna(base, k),
                            [&](const QString& s) { intestazione->setText(k - 1, s); });
            }
        } else if (auto* tabella = qobject_cast<QTableWidget*>(o)) {
            if (!tabella->horizontalHeader()->isHidden()) {
                for (int k = 1; k <= tabella->columnCount(); ++k)
                    Applica(t, ChiaveColonna(base, k), [&](const QString& s) {
                        // A column may have no header item yet; the table takes ownership of the
                        // one made here.
                        if (QTableWidgetItem* item = tabella->horizontalHeaderItem(k - 1))
                            item->setText(s);
                        else
                            tabella->setHorizontalHeaderItem(k - 1, new QTableWidgetItem(s));
                    });
            }
        } else if (auto* azione = qobject_cast<QAction*>(o)) {
            Applica(t, chiaveCaption, [&](const QString& s) { azione->setText(s); });
        } else if (auto* wdg = qobject_cast<QWidget*>(o);
                   wdg && wdg->metaObject() == &QFrame::staticMetaObject) {
            // A plain frame (a 3-D panel) has no caption of its own here.
            tooltip(wdg);
        }
    };
    // Setting a text may also delete the window itself, hence the test before each control and
    // before its children are searched again.
    const QPointer<QWidget> viva(finestra);
    QList<QPointer<QObject>> visti;
    QList<QObject*> daTradurre = finestra->findChildren<QObject*>();
    // The limit ends the walk even when each round makes new controls; those made in the third
    // stay untranslated.
    for (int giro = 0; giro < 3 && !daTradurre.isEmpty(); ++giro) {
        const QList<QPointer<QObject>> controlli(daTradurre.cbegin(), daTradurre.cend());
        for (const QPointer<QObject>& p : controlli) {
            if (!viva)
                return;
            if (QObject* o = p.data())
                traduci(o);
        }
        visti += controlli;
        if (!viva)
            return;
        // Only live objects enter the set: a new control may get the address of a deleted one and
        // must still count as new.
        QSet<const QObject*> vivi;
        for (const QPointer<QObject>& p : std::as_const(visti))
            if (p)
                vivi.insert(p.data());
        daTradurre.clear();
        for (QObject* o : finestra->findChildren<QObject*>())
            if (!vivi.contains(o))
                daTradurre << o;
    }
}
