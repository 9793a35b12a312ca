// The story player, the camp choice and the animated backdrop the main screen is built with.

#include "ardanel_bg.h"
#include "camp_screen.h"
#include "dialogue_box.h"
#include "shell_services.h"

namespace ardanel {

StoryPlayer* make_story_player(PlayerData&) { return new DialogueBox; }
CampScreen* make_camp_screen(PlayerData& player) { return new CampScreen(player); }
QWidget* make_backdrop() { return new ArdanelBg; }

}  // namespace ardanel
