#pragma once
// A failure of each kind a save can meet, raised where a test asks (as a
// level is about to commit, through ImpostaPrimaDellaConferma): kind 0 a
// refusal in words, 1 an error of the archive, 2 any other exception.

#include "platform/dao/dao.h"
#include "services/FiguraCalcolata.h"
#include "services/RegolaNumero.h"

#include <QString>

#include <stdexcept>

namespace supporto {

[[noreturn]] inline void SollevaGuasto(int tipo)
{
    if (tipo == 0)
        throw FiguraFuoriCasella(QStringLiteral("«Costo»"), QStringLiteral("«Prezzo»"), 1e12, RegolaNumero::ConSegno());
    if (tipo == 1)
        throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("Type mismatch"));
    throw std::runtime_error("guasto");
}

} // namespace supporto
