#pragma once
// The rule books of the player's state now live in the game layer.

#include "game/rule_books.h"
