#pragma once
// The rule books the player state holds or cleans its records with.

#include "core/record.h"
#include "rules/achievement_config.h"
#include "rules/cosmetic_config.h"
#include "rules/gacha_system.h"
#include "rules/quest_system.h"
#include "rules/strategy_config.h"
