/*
 * Reads the state of the search, recipe and menu windows without knowing their classes. Each
 * reader first asks Finestre whether the window has registered a procedure for the question and,
 * if not, looks for known controls by object name. The Offre functions tell whether either way is
 * available, and the others return an empty value, zero, false or -1 when neither is. Apart from
 * FuocoRicerca, which moves the focus, the functions here only read.
 */
#include "shell/LettureFinestre.h"

#include "platform/widgets/KeyedList.h"
#include "platform/widgets/KeyedTree.h"
#include "services/Finestre.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace shell {

namespace {

// The null test comes first, so callers may pass a window that is not open.
bool ha(QWidget* w, const QString& procedura)
{
    return w && Finestre().haProcedura(w, procedura);
}

// When the call sets no result the QVariant stays invalid, and the callers' conversions turn it
// into an empty list, 0, false or an empty string.
QVariant chiama(QWidget* w, const QString& procedura, const QVariantList& argomenti = {})
{
    QVariant r;
    Finestre().chiama(w, procedura, argomenti, &r);
    return r;
}

template <class T>
T* controllo(QWidget* w, const char* nome)
{
    // findChild searches all levels and matches both name and type: a control with the right name
    // but another class gives null.
    return w ? w->findChild<T*>(QLatin1String(nome)) : nullptr;
}

widgets::KeyedList* listaRisultati(QWidget* ricerca)
{
    // The search and menu windows both use the name lstRicette, but for different classes, hence
    // two helpers.
    return controllo<widgets::KeyedList>(ricerca, "lstRicette");
}

QListWidget* listaScelte(QWidget* menu)
{
    return controllo<QListWidget>(menu, "lstRicette");
}

// A pick-list entry: the kind at character 100, the id from character 101.
LineaMenu daVoceScelta(const QString& testo)
{
    // QString counts from 0, so character 100 is at index 99. After 99 characters of text, "X125 "
    // gives kind X and id 125; a text too short for them gives empty strings.
    return {testo.mid(99, 1), testo.mid(100).trimmed()};
}

LineaMenu daLista(const QVariant& v)
{
    const QStringList l = v.toStringList();
    // A reply without both parts, or with an empty kind, counts as no line at all.
    if (l.size() < 2 || l.at(0).isEmpty())
        return {};
    return {l.at(0), l.at(1).trimmed()};
}

} // namespace

// ---------------------------------------------------------------- search window

bool OffreRisultati(QWidget* ricerca)
{
    return (ha(ricerca, proc::ChiaviRicerca) && ha(ricerca, proc::RigaRicerca)) || listaRisultati(ricerca);
}

QStringList ChiaviRisultati(QWidget* ricerca)
{
    // A registered procedure has the last word: an empty reply is returned as it is, without
    // trying the list.
    if (ha(ricerca, proc::ChiaviRicerca))
        return chiama(ricerca, proc::ChiaviRicerca).toStringList();
    QStringList chiavi;
    if (widgets::KeyedList* lista = listaRisultati(ricerca))
        for (const widgets::ListItem& r : lista->Items())
            chiavi << r.Key();
    return chiavi;
}

RigaRisultato RisultatoSelezionato(QWidget* ricerca)
{
    RigaRisultato riga;
    if (ha(ricerca, proc::RigaRicerca)) {
        const QStringList l = chiama(ricerca, proc::RigaRicerca).toStringList();
        // The first element is the key and the rest are the column texts: K12, Soup, 8 becomes key
        // K12 with values Soup and 8.
        if (!l.isEmpty()) {
            riga.chiave = l.first();
            riga.valori = l.mid(1);
        }
        return riga;
    }
    widgets::KeyedList* lista = listaRisultati(ricerca);
    if (!lista || lista->Count() < 1)
        return riga;
    const widgets::ListItem r = lista->SelectedItem();
    if (r.isNull())
        return riga;
    riga.chiave = r.Key();
    riga.valori << r.Text();
    // Column 0 is the item's own text, so sub-items start at 1: three columns give Text,
    // SubItem(1) and SubItem(2).
    for (int i = 1; i < lista->ColumnCount(); ++i)
        riga.valori << r.SubItem(i);
    return riga;
}

int SchedaRicerca(QWidget* ricerca)
{
    if (ha(ricerca, proc::SchedaRicerca))
        return chiama(ricerca, proc::SchedaRicerca).toInt();
    auto* tab = controllo<QTabWidget>(ricerca, "SSTab1");
    // With no tab control the answer is -1, which FuocoRicerca rejects with its range test.
    return tab ? tab->currentIndex() : -1;
}

void FuocoRicerca(QWidget* ricerca)
{
    if (ha(ricerca, proc::FuocoRicerca)) {
        chiama(ricerca, proc::FuocoRicerca);
        return;
    }
    // The position in this array is the tab index. The mixed capitals matter, since object names
    // are compared exactly.
    static const char* caselle[] = {"txtDescrizione", "txtDescrizioneR", "TxtDescrizioneM", "TxtDescrizioneP"};
    const int scheda = SchedaRicerca(ricerca);
    // The 4 is the length of the array and must change with it.
    if (scheda >= 0 && scheda < 4)
        if (auto* w = controllo<QWidget>(ricerca, caselle[scheda]))
            w->setFocus();
}

// ---------------------------------------------------------------- recipe editor

bool OffreFotoRicetta(QWidget* ricette)
{
    return ha(ricette, proc::FotoRicetta) || controllo<QLabel>(ricette, "Image2");
}

QPixmap FotoRicetta(QWidget* ricette)
{
    if (ha(ricette, proc::FotoRicetta))
        return chiama(ricette, proc::FotoRicetta).value<QPixmap>();
    auto* foto = controllo<QLabel>(ricette, "Image2");
    return foto ? foto->pixmap() : QPixmap();
}

bool OffreIngredienti(QWidget* ricette)
{
    // The fallback needs both lists, because the visible one has no codes and lstCodici holds them
    // row by row.
    return ha(ricette, proc::IngredienteSelezionato)
        || (controllo<widgets::KeyedList>(ricette, "ListView1") && controllo<QListWidget>(ricette, "lstCodici"));
}

QString IngredienteSelezionato(QWidget* ricette)
{
    if (ha(ricette, proc::IngredienteSelezionato))
        return chiama(ricette, proc::IngredienteSelezionato).toString();
    auto* ingredienti = controllo<widgets::KeyedList>(ricette, "ListView1");
    auto* codici = controllo<QListWidget>(ricette, "lstCodici");
    if (!ingredienti || !codici || ingredienti->Count() < 1)
        return QString();
    const widgets::ListItem riga = ingredienti->SelectedItem();
    if (riga.isNull())
        return QString();
    // Index() counts from 1 and QListWidget from 0, so the third ingredient reads item 2. This
    // holds only while both lists keep the same order. A row without a counterpart gives null,
    // hence an empty string.
    QListWidgetItem* codice = codici->item(riga.Index() - 1);
    // The first character of the stored code is not part of the result.
    return codice ? codice->text().mid(1) : QString();
}

// ---------------------------------------------------------------- menu editor

bool OffreScelte(QWidget* menu)
{
    // All three procedures are required together; a window with only some of them must have the
    // list.
    return (ha(menu, proc::ListaScelteAttiva) && ha(menu, proc::ScelteSelezionate) && ha(menu, proc::SceltaCorrente))
        || listaScelte(menu);
}

bool ListaScelteAttiva(QWidget* menu)
{
    if (ha(menu, proc::ListaScelteAttiva))
        return chiama(menu, proc::ListaScelteAttiva).toBool();
    // Looked up as a plain QWidget, since only the enabled state is needed. isEnabled() is also
    // false when a parent of the list is disabled.
    auto* lista = controllo<QWidget>(menu, "lstRicette");
    return lista && lista->isEnabled();
}

int ScelteSelezionate(QWidget* menu)
{
    if (ha(menu, proc::ScelteSelezionate))
        return chiama(menu, proc::ScelteSelezionate).toInt();
    QListWidget* lista = listaScelte(menu);
    return lista ? int(lista->selectedItems().size()) : 0;
}

LineaMenu SceltaCorrente(QWidget* menu)
{
    if (ha(menu, proc::SceltaCorrente))
        return daLista(chiama(menu, proc::SceltaCorrente));
    QListWidget* lista = listaScelte(menu);
    // The current item is the one with the focus, which need not be among those ScelteSelezionate
    // counts.
    QListWidgetItem* voce = lista ? lista->currentItem() : nullptr;
    return voce ? daVoceScelta(voce->text()) : LineaMenu();
}

bool OffreLinee(QWidget* menu)
{
    // The tree alone is not enough: its keys give the id, but the kind has to come from GetInfo.
    return ha(menu, proc::LineaSelezionata)
        || (controllo<widgets::KeyedTree>(menu, "TreeView2") && ha(menu, QStringLiteral("GetInfo")));
}

LineaMenu LineaSelezionata(QWidget* menu)
{
    if (ha(menu, proc::LineaSelezionata))
        return daLista(chiama(menu, proc::LineaSelezionata));
    auto* albero = controllo<widgets::KeyedTree>(menu, "TreeView2");
    const widgets::TreeNode nodo = albero ? albero->SelectedItem() : widgets::TreeNode();
    if (nodo.isNull() || !ha(menu, QStringLiteral("GetInfo")))
        return {};
    // The id is the key without its first character, so K45 gives 45, while GetInfo receives the
    // whole key.
    const QString id = nodo.Key().mid(1).trimmed();
    const QString tipo = chiama(menu, QStringLiteral("GetInfo"), {nodo.Key(), QStringLiteral("TIPO")}).toString();
    return {tipo, id};
}

} // namespace shell
