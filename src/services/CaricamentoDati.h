#pragma once
// Held while code fills a window's fields: their change events are no edits.
// Restores the previous state, so fills may nest.

#include "services/Globali.h"

class CaricamentoDati {
public:
    CaricamentoDati() : m_prima(G().DatiCaricati) { G().DatiCaricati = false; }
    ~CaricamentoDati() { G().DatiCaricati = m_prima; }
    CaricamentoDati(const CaricamentoDati&) = delete;
    CaricamentoDati& operator=(const CaricamentoDati&) = delete;

private:
    bool m_prima;
};
