/*
 * Holds the fixed table that pairs menu items with window names, built on the first call and
 * shared by reference afterwards.
 */
#include "shell/VociFinestre.h"

namespace shell {

const QList<QPair<const char*, const char*>>& VociFinestre()
{
    // An item appears once, but a window may have two: Menu_09_04 and Menu_03_22 both give
    // Statistiche, so a search by window can match twice.
    static const QList<QPair<const char*, const char*>> voci = {
        {"Menu_01_14", "SchedaGara"},   {"Menu_01_13", "EconAlb"},       {"Menu_01_15", "Rubrica"},
        {"Menu_01_05", "TabelleInfo"},  {"Menu_01_11", "FrmAppunti"},    {"Menu_06_01", "Prodotti"},
        {"Menu_06_02", "Ricette"},      {"Menu_06_03", "Menu"},          {"Menu_02_03", "AnalisiCosti"},
        {"Menu_02_06", "SchedaCoperti"}, {"Menu_02_01", "Preventivi"},   {"Menu_02_02", "SpesaMenu"},
        {"Menu_09_01", "Fornitori"},    {"Menu_09_05", "Tabelle"},       {"Menu_09_02", "Carico"},
        {"Menu_09_03", "Rettifiche"},   {"Menu_09_04", "Statistiche"},   {"Menu_03_22", "Statistiche"},
        {"Menu_09_11", "ElencoMovMag"}, {"Menu_03_23", "ElencoMovMag"}};
    return voci;
}

} // namespace shell
