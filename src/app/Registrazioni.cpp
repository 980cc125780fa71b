/*
 * Turns the set of subsystem headers present at compile time into a fixed sequence of registration
 * calls. Each header found defines a marker, and RegistraSottosistemi compiles in one call for
 * each marker. A header that is not found drops its subsystem without any build error.
 */
#include "app/Registrazioni.h"

// A subsystem that plugs windows, dialogs, commands or hooks into the main
// window provides src/<folder>/Registra.h declaring
//     namespace <folder> { void Registra(); }
// and is registered here as soon as that header exists.

#if __has_include("costing/Registra.h")
#include "costing/Registra.h"
// Tested with #ifdef only, so the value does not matter: a marker defined as 0 would still compile
// the call in.
#define MESTOLIX_COSTING 1
#endif
#if __has_include("products/Registra.h")
#include "products/Registra.h"
#define MESTOLIX_PRODUCTS 1
#endif
#if __has_include("recipes/Registra.h")
#include "recipes/Registra.h"
#define MESTOLIX_RECIPES 1
#endif
#if __has_include("menus/Registra.h")
#include "menus/Registra.h"
#define MESTOLIX_MENUS 1
#endif
#if __has_include("printing/Registra.h")
#include "printing/Registra.h"
#define MESTOLIX_PRINTING 1
#endif
#if __has_include("quotes/Registra.h")
#include "quotes/Registra.h"
#define MESTOLIX_QUOTES 1
#endif
#if __has_include("lists/Registra.h")
#include "lists/Registra.h"
#define MESTOLIX_LISTS 1
#endif
#if __has_include("warehouse/Registra.h")
#include "warehouse/Registra.h"
#define MESTOLIX_WAREHOUSE 1
#endif
#if __has_include("reference/Registra.h")
#include "reference/Registra.h"
#define MESTOLIX_REFERENCE 1
#endif
#if __has_include("search/Registra.h")
#include "search/Registra.h"
#define MESTOLIX_SEARCH 1
#endif
#if __has_include("sheets/Registra.h")
#include "sheets/Registra.h"
#define MESTOLIX_SHEETS 1
#endif
#if __has_include("analysis/Registra.h")
#include "analysis/Registra.h"
#define MESTOLIX_ANALYSIS 1
#endif
#if __has_include("wizards/Registra.h")
#include "wizards/Registra.h"
#define MESTOLIX_WIZARDS 1
#endif
#if __has_include("exchange/Registra.h")
#include "exchange/Registra.h"
#define MESTOLIX_EXCHANGE 1
#endif
#if __has_include("settings/Registra.h")
#include "settings/Registra.h"
#define MESTOLIX_SETTINGS 1
#endif

// Main calls this once the application object exists and before the start-up window. The calls run
// in the order written here, not the include order: analysis comes before sheets.
void RegistraSottosistemi()
{
#ifdef MESTOLIX_COSTING
    // The header alone enables the call; if Registra is declared there but not linked in, the
    // build stops at the linker.
    costing::Registra();
#endif
#ifdef MESTOLIX_PRODUCTS
    products::Registra();
#endif
#ifdef MESTOLIX_RECIPES
    recipes::Registra();
#endif
#ifdef MESTOLIX_MENUS
    menus::Registra();
#endif
#ifdef MESTOLIX_PRINTING
    printing::Registra();
#endif
#ifdef MESTOLIX_QUOTES
    quotes::Registra();
#endif
#ifdef MESTOLIX_LISTS
    lists::Registra();
#endif
#ifdef MESTOLIX_WAREHOUSE
    warehouse::Registra();
#endif
#ifdef MESTOLIX_REFERENCE
    reference::Registra();
#endif
#ifdef MESTOLIX_SEARCH
    search::Registra();
#endif
#ifdef MESTOLIX_ANALYSIS
    // This one ends by notifying the shell's registry, at a point where the subsystems below have
    // not yet registered.
    analysis::Registra();
#endif
#ifdef MESTOLIX_SHEETS
    sheets::Registra();
#endif
#ifdef MESTOLIX_WIZARDS
    wizards::Registra();
#endif
#ifdef MESTOLIX_EXCHANGE
    exchange::Registra();
#endif
#ifdef MESTOLIX_SETTINGS
    settings::Registra();
#endif
}
