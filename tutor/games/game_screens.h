// The game screens the main menu and the lesson menus open: the game
// choice and start screens, the Invader and Keyrobics games, and the score
// screen they end on.
#pragma once

#include "frm_game.h"
#include "frm_keyrobics.h"
#include "game_choice.h"
#include "top_ten.h"
