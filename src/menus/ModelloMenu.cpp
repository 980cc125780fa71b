/*
 * Holds the lines of an open menu as records searched by key, next to two string lists for line
 * keys and group order. Element 0 of the records is a blank placeholder, so real lines start at 1.
 * Trova is the lookup behind Riga, and through it behind Memorizza and Rinomina; Rimuovi calls it
 * directly and GetInfo runs its own scan. Adding or removing a record leaves lstCodici and
 * lstGruppi untouched, so the caller has to keep them in step.
 */
#include "menus/ModelloMenu.h"

#include "services/Formato.h"

#include <limits>

namespace menus {

namespace {

// A whole number from the leading number of a text, halves to even; values
// past the 32-bit range count as 0 (the field keeps its start value).
qint32 InteroDa(const QString& testo)
{
    const double v = vb::Round(vb::Val(testo), 0);
    // Tested while still a double, because converting an out-of-range double to qint32 is
    // undefined behaviour.
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(v);
}

// A regional number, or nothing when the text is none.
std::optional<double> NumeroRegionale(const QString& testo)
{
    if (!vb::IsNumeric(testo))
        return std::nullopt;
    try {
        return vb::CDbl(testo);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString ChiaveRiga(const QString& tipo, const QString& id)
{
    return (tipo == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("P")) + id;
}

QString IdChiaveRiga(const QString& chiave)
{
    return chiave.mid(1);
}

void RigheMenu::Azzera()
{
    m_righe.clear();
    // The placeholder makes UBound 0 for an empty menu, and loops from 1 then find nothing.
    m_righe.append(RigaMenu{});
}

int RigheMenu::Trova(const QString& chiave) const
{
    for (int i = 1; i < m_righe.size(); ++i)
        if (!m_righe[i].Codice.isEmpty() && m_righe[i].Chiave() == chiave)
            return i;
    return -1;
}

const RigaMenu* RigheMenu::Riga(const QString& chiave) const
{
    const int i = Trova(chiave);
    return i < 0 ? nullptr : &m_righe[i];
}

// The pointer leads into the storage of m_righe, so it must not be kept across Aggiungi, Rimuovi
// or Azzera.
RigaMenu* RigheMenu::Riga(const QString& chiave)
{
    const int i = Trova(chiave);
    return i < 0 ? nullptr : &m_righe[i];
}

// Existing keys are not looked for here. With two equal keys Trova would reach only the first, so
// the caller must rule out a duplicate beforehand.
void RigheMenu::Aggiungi(const QString& codice, const NuovaRiga& v, const DefaultRiga& menu)
{
    RigaMenu r;
    r.Codice = codice;
    r.Descrizione = v.descrizione;
    // Only an absent value falls back on the menu's covers; a present but empty text is converted
    // as it stands.
    r.Porzioni = InteroDa(v.porzioni.value_or(menu.coperti));
    r.CopertiSpesa = InteroDa(v.copertiSpesa.value_or(menu.coperti));
    if (v.grammatura) {
        const qint32 g = InteroDa(*v.grammatura);
        // Checked before narrowing to 16 bits: 40000 is stored as 0 instead of wrapping to a
        // negative number.
        r.Grammatura = g >= std::numeric_limits<qint16>::min() && g <= std::numeric_limits<qint16>::max()
            ? qint16(g) : qint16(0);
    } else {
        r.Grammatura = qint16(menu.grammaturaMenu == 1 || menu.grammaturaMenu == 2 ? menu.grammaturaMenu : 0);
    }
    r.Tipo = v.tipo;
    if (v.perc)
        r.Perc = v.perc->trimmed().isEmpty() ? 0 : NumeroRegionale(*v.perc).value_or(0);
    if (v.finale)
        r.Finale = NumeroRegionale(*v.finale).value_or(0);
    m_righe.append(r);
}

bool RigheMenu::Memorizza(const QString& chiave, const PannelloRiga& p)
{
    RigaMenu* r = Riga(chiave);
    if (!r)
        return false;
    auto numero = [](const QString& testo) -> std::optional<double> {
        const QString t = testo.trimmed();
        return t.isEmpty() ? std::optional<double>(0) : NumeroRegionale(t);
    };
    auto intero = [&](const QString& testo, qint32& campo) {
        const std::optional<double> v = numero(testo);
        if (!v)
            return;
        // Rounding comes before the range test, so 2147483647.4 still fits, while a larger result
        // leaves the field unchanged.
        const double n = vb::Round(*v, 0);
        if (n <= std::numeric_limits<qint32>::max() && n >= std::numeric_limits<qint32>::min())
            campo = qint32(n);
    };
    intero(p.porzioni, r->Porzioni);
    intero(p.copertiSpesa, r->CopertiSpesa);
    r->Grammatura = qint16(p.grammatura == 1 || p.grammatura == 2 ? p.grammatura : 0);
    if (const std::optional<double> v = numero(p.perc))
        r->Perc = *v;
    if (const std::optional<double> v = numero(p.finale))
        r->Finale = *v;
    return true;
}

bool RigheMenu::Rinomina(const QString& chiave, const QString& descrizione)
{
    RigaMenu* r = Riga(chiave);
    if (!r)
        return false;
    r->Descrizione = descrizione;
    return true;
}

bool RigheMenu::Rimuovi(const QString& chiave)
{
    const int i = Trova(chiave);
    if (i < 0)
        return false;
    const int ultimo = UBound();
    if (i != ultimo)
        m_righe[i] = m_righe[ultimo];
    m_righe.removeLast();
    return true;
}

QString RigheMenu::GetInfo(const QString& chiave, const QString& campo) const
{
    // Element 0 takes part in the search, and never matches: its Codice is
    // empty and no line has an empty id.
    for (const RigaMenu& r : m_righe) {
        if (r.Codice.isEmpty() || r.Chiave() != chiave)
            continue;
        if (campo == QLatin1String("PORZ"))
            return QString::number(r.Porzioni);
        if (campo == QLatin1String("GRAM"))
            return QString::number(r.Grammatura);
        if (campo == QLatin1String("C_P"))
            return QString::number(r.CopertiSpesa);
        if (campo == QLatin1String("TIPO"))
            return r.Tipo;
        if (campo == QLatin1String("PERC"))
            return vb::CStr(r.Perc);
        if (campo == QLatin1String("FINA"))
            return vb::CStr(r.Finale);
        return QString();
    }
    return QString();
}

void ModelloMenu::Azzera()
{
    righe.Azzera();
    lstCodici.clear();
    lstGruppi.clear();
}

bool ModelloMenu::EsisteCodice(const QString& codice, int modo)
{
    // The index advances only when nothing was removed, since the next entry slides into the freed
    // position; otherwise the second of two adjacent equal codes would be skipped.
    for (int i = 0; i < lstCodici.size();) {
        if (lstCodici[i] == codice) {
            if (modo == 1)
                return true;
            if (modo == 2) {
                lstCodici.removeAt(i);
                continue;
            }
        }
        ++i;
    }
    return false;
}

void ModelloMenu::AggiornaListaGruppi(const QString& chiave, int modo, int& posizione)
{
    switch (modo) {
    case 1:
        // With three groups, position 1 puts the key second, while 0 or 4 sends it to the end.
        if (posizione > 0 && posizione <= lstGruppi.size())
            lstGruppi.insert(posizione, chiave);
        else
            lstGruppi.append(chiave);
        break;
    case 2:
        posizione = int(lstGruppi.indexOf(chiave));
        // An absent key yields the count, which mode 5 rejects as out of range, so a search
        // followed by a removal then does nothing.
        if (posizione < 0)
            posizione = int(lstGruppi.size());
        break;
    case 5:
        if (posizione >= 0 && posizione < lstGruppi.size())
            lstGruppi.removeAt(posizione);
        break;
    default:
        break;
    }
}

QString NuovoCodiceGruppo(const QStringList& chiaviNodi)
{
    QString corrente = QStringLiteral("000");
    for (const QString& chiave : chiaviNodi) {
        const QString numero = chiave.mid(1);
        // Compared as numbers, since as text "9" would beat "010". Keys R25 and P7 leave 25, and
        // the result is "035".
        if (vb::Val(numero) > vb::Val(corrente))
            corrente = numero;
    }
    return vb::Format(vb::Val(corrente) + 10, QStringLiteral("000"));
}

bool ControlloInsRicette(bool tipoScelto, const QString& coperti, int grammatura)
{
    return tipoScelto && !coperti.isEmpty() && (grammatura == 1 || grammatura == 2);
}

} // namespace menus
