#pragma once
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/math/Vector2.h"
#include "scenes/room/ShopRoom.h"

namespace bd {

class TutorialController;

// The dialogue's lines file and its one table.
inline constexpr std::string_view kDialogueFile = "dialogue.json";
inline constexpr int kTutorialLineCount = 12;

// The guide's panel in the lower left corner at the chair and the register: laid out at
// this size, drawn at this scale.
inline constexpr Vector2 kCornerPanel{600.0f, 300.0f};
inline constexpr float kCornerScale = 0.62f;
// The guide's words inside its panel: insets left, bottom (over the buttons), right, top.
inline constexpr float kTaskInsetX = 34.0f;
inline constexpr float kTaskInsetBottom = 84.0f;
inline constexpr float kTaskInsetTop = 34.0f;

// The tutorial day's lines from content/dialogue.json ("tutorial": twelve texts, none
// empty). A missing file, a wrong count or an empty line throws ContentError naming it.
std::vector<std::string> LoadTutorialLines();

// The first day's guide as a designer would lay it out: gold arrows on the floor from
// the start to the door, the door to the sofa, the sofa to the chair and the chair round
// the counter to the register, an arrow over the counter at the customer's payment, the
// hand pointers at the walking stick and the interact button, and the dialogue panel
// with its next and skip buttons. The shop door tells the guide when the player walks
// through. Call it after the HUD, the player and the register exist.
TutorialController& AddShopTutorial(Scene& scene, const ShopRoomLayout& room);

} // namespace bd
