#pragma once

namespace bd {

class GameplayController;

// Hands the shop day the front end's loading screens, which sit above the game: leaving
// for home or the next day goes through the loading screen (Loading::LoadingScene), and the
// day's end opens the shop's loading overlay (LoadingInGame::instance) when the scene has
// one. The shop scene's builder calls it, and so do the test fixtures that build a day.
void ConnectShopExits(GameplayController& day);

} // namespace bd
