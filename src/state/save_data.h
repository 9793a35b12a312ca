#pragma once
// The save record and its repair now live with the player's state in the game layer.

#include "game/save_data.h"
