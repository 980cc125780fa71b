#pragma once
// What the menu wizard's pages offer and how its lists are read, without any
// window: the fifteen courses (their loader, lists, arrows, section code and
// the filters of their recipe and product queries), the candidate items, the
// section list, the arrows' course and direction, the check that keeps a
// recipe and a product of one id out of one menu, and the food-cost default
// the percentage box shows.

#include "platform/dao/dao.h"
#include "services/Globali.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wizards {

// The course pages are 2 to 16; course c (0 to 14) is page c + 2.
constexpr int kCorsi = 15;
constexpr int kPrimaPaginaCorso = 2;
constexpr int kPagine = 17;
// The window's caption on page p is entry kCaptionPagina + p.
constexpr int kCaptionPagina = 444;

struct CorsoWizardMenu {
    const char* caricatore;      // "CaricaListaAperitivi"
    const char* lista;           // the list pair "lstAperitivi"
    int giu;                     // arrow moving the available item down into the chosen list
    int su;                      // arrow giving a chosen item back
    const char* gruppo;          // the section its chosen lines go under ("G010")
    const char* filtroRicette;   // the recipe query's course filter, nullptr for none
    const char* filtroProdotti;  // the product query's filter, nullptr for none
    int etichetta;               // the element of lblStep5 that prompts on the page
};

// The fifteen courses in page order.
const std::array<CorsoWizardMenu, kCorsi>& CorsiWizardMenu();

// The two queries a course list is filled from, its filter in place.
QString SqlRicetteCorso(const QString& filtro);
QString SqlProdottiCorso(const QString& filtro);

// A candidate item: the description trimmed, padded or cut to 100
// characters, the kind letter ("R" recipe, "P" product) at 101, the id from 102.
QString ElementoCandidato(const QString& descrizione, const QString& tipo, const QString& id);
struct Candidato {
    QString descrizione;         // characters 1 to 100, trimmed
    QString tipo;                // character 101, trimmed
    QString id;                  // from character 102, up to 100 characters
};
Candidato LeggiCandidato(const QString& elemento);

// The available items of course `corso` (0 to 14): its recipes (by course,
// then description) before its products (by description). Failures reach
// the caller.
QStringList CaricaListaCorso(int corso, dao::Database db = G().DB);
// The section items "G" & Id_Gruppo & "-" & Descrizione, in code order.
QStringList CaricaListaGruppi(dao::Database db = G().DB);

// The course and direction of arrow `indice`; nothing outside 0 to 29.
struct Freccia {
    int corso;
    bool giu;                    // true: available -> chosen
};
std::optional<Freccia> FrecciaWizardMenu(int indice);

// The item already chosen that is the same recipe or the same product as
// `elemento` (a menu holds each once; a recipe and a product that share a
// number are two lines). Nothing when there is none.
std::optional<QString> GemelloScelto(const std::array<QStringList, kCorsi>& scelti, const QString& elemento);
// The first recipe or product chosen twice among the chosen items.
struct Gemelli {
    QString primo;               // the item chosen first
    QString secondo;             // the same recipe or product, met later
};
std::optional<Gemelli> PrimiGemelli(const std::array<QStringList, kCorsi>& scelti);

// The food-cost setting as the box shows it: the shortest form with at most
// 15 significant digits, decimal comma, no thousands separator.
QString TestoPercentuale(double valore);

} // namespace wizards
