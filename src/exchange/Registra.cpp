#include "exchange/Registra.h"

namespace exchange {

void Registra()
{
}

} // namespace exchange
