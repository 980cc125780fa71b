#include "services/Divisore.h"

#include <algorithm>

namespace divisore {

QList<int> Misure(int totale, int minimoAlbero, int volutoAlbero, int serveScheda)
{
    if (totale <= 0)
        return {0, 0};
    int albero = std::min(volutoAlbero, totale - std::max(0, serveScheda));
    albero = std::max(albero, minimoAlbero);
    albero = std::clamp(albero, 0, totale);
    return {albero, totale - albero};
}

} // namespace divisore
