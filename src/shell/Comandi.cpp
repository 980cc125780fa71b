/*
 * Keeps the single registry through which windows, dialogs and commands are registered by name and
 * later looked up. Registering a name again replaces its entry, and changes are announced through
 * cambiato().
 */
#include "shell/Comandi.h"

namespace shell {

Registro& Registro::istanza()
{
    static Registro r;
    return r;
}

void Registro::registraFinestra(const FabbricaFinestra& f)
{
    // Names match without case, so "prodotti" replaces "Prodotti" in place.
    for (FabbricaFinestra& e : m_finestre) {
        if (e.nome.compare(f.nome, Qt::CaseInsensitive) == 0) {
            e = f;
            emit cambiato();
            return;
        }
    }
    m_finestre.append(f);
    emit cambiato();
}

void Registro::registraDialogo(const QString& nome, std::function<QDialog*()> crea)
{
    for (auto& e : m_dialoghi) {
        if (e.first.compare(nome, Qt::CaseInsensitive) == 0) {
            e.second = std::move(crea);
            emit cambiato();
            return;
        }
    }
    m_dialoghi.append({nome, std::move(crea)});
    emit cambiato();
}

void Registro::registraComando(const QString& voce, Comando c, std::function<bool()> disponibile)
{
    // The test is settled before the signal goes out, so listeners see command and test together.
    // Registering again without a test drops the old one.
    if (disponibile)
        m_disponibili.insert(voce, std::move(disponibile));
    else
        m_disponibili.remove(voce);
    for (auto& e : m_comandi) {
        if (e.first == voce) {
            e.second = std::move(c);
            emit cambiato();
            return;
        }
    }
    m_comandi.append({voce, std::move(c)});
    emit cambiato();
}

void Registro::rimuoviComando(const QString& voce)
{
    for (int i = 0; i < m_comandi.size(); ++i) {
        if (m_comandi[i].first == voce) {
            m_comandi.removeAt(i);
            m_disponibili.remove(voce);
            emit cambiato();
            return;
        }
    }
}

// The pointer leads into the list: use it at once, since a later registration or svuota() can
// invalidate it.
const FabbricaFinestra* Registro::finestra(const QString& nome) const
{
    for (const FabbricaFinestra& e : m_finestre)
        if (e.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const FabbricaFinestra* Registro::finestraPerChiave(const QString& chiave) const
{
    // Windows without a key store "", so an empty search would otherwise return the first of them.
    if (chiave.isEmpty())
        return nullptr;
    for (const FabbricaFinestra& e : m_finestre)
        if (e.chiave.compare(chiave, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// Returns a copy of the factory, empty when the name is unknown; test it before calling.
std::function<QDialog*()> Registro::dialogo(const QString& nome) const
{
    for (const auto& e : m_dialoghi)
        if (e.first.compare(nome, Qt::CaseInsensitive) == 0)
            return e.second;
    return {};
}

Comando Registro::comando(const QString& voce) const
{
    for (const auto& e : m_comandi)
        if (e.first == voce)
            return e.second;
    return {};
}

bool Registro::comandoDisponibile(const QString& voce) const
{
    if (!comando(voce))
        return false;
    const auto test = m_disponibili.constFind(voce);
    // A missing or empty test counts as yes.
    return test == m_disponibili.cend() || !*test || (*test)();
}

void Registro::svuota()
{
    m_finestre.clear();
    m_dialoghi.clear();
    m_comandi.clear();
    m_disponibili.clear();
    // Hooks are emptied too, and one signal follows once everything is gone.
    m_agganci = Agganci();
    m_stampa = AgganciStampa();
    emit cambiato();
}

} // namespace shell
