#pragma once
// Guilds: membership, roles, the hall's objectives, war, raid and leaderboards.

#include <QtGlobal>
#include <optional>

namespace ardanel {

class Store;

// The guild the account belongs to, none when it has none (or the store cannot be reached).
std::optional<qint64> guild_of(Store& store, qint64 account_id);

}  // namespace ardanel
