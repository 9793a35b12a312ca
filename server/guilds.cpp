#include "guilds.h"

#include "store.h"

namespace ardanel {

std::optional<qint64> guild_of(Store& store, qint64 account_id) {
    (void)store;
    (void)account_id;
    return std::nullopt;
}

}  // namespace ardanel
