#pragma once
#include <array>
#include <string_view>

namespace bd {

// One scene of the game: the name it is loaded by, its place in the build list (-1:
// loaded by name only) and a line on what it shows, for --help.
struct GameScene {
    std::string_view name;
    int buildIndex = -1;
    std::string_view about;
};

// Every scene of the game, in one table: the registry (RegisterGameScenes), --help, the
// menu, the settings popup, the loading screens and the tests read names and build
// indices here. The build list is splash (0), main menu (1) and shop (2); every other
// scene is loaded by name only. Kept free of includes so any layer of the game can read it.
struct SceneTable {
    static constexpr GameScene Splash{"Splash", 0, "the start"};
    static constexpr GameScene MainMenu{"MainMenu", 1, "the main menu"};
    static constexpr GameScene Shop{"Shop", 2, "the shop day"};
    static constexpr GameScene StartingLoading{"SampleScene", -1, "the first loading screen"};
    static constexpr GameScene Loading{"Loading", -1, "the loading screen between menu and shop"};
    static constexpr GameScene AdsTest{"ads-test", -1, "the ads test screen"};
    static constexpr GameScene Demo{"demo", -1, "the renderer's demo room"};
    static constexpr GameScene ShopDayEnd{"shop-day-end", -1, "the shop with its day played out at once, at the end-of-day screen"};
    static constexpr GameScene ShopRoomTour{"shop-room", -1, "the shop room alone, toured by a camera"};
    static constexpr GameScene ShopRegisterCash{"shop-register-cash", -1, "the register's cash game with a stand-in customer"};
    static constexpr GameScene ShopRegisterCard{"shop-register-card", -1, "the register's card game with a stand-in customer"};
    static constexpr GameScene ShopCrowd{"shop-crowd", -1, "the shop with thirty customers at once, for measuring its frame"};
    static constexpr GameScene ShopGroomTrim{"shop-groom-trim", -1, "the working view part-way through a beard trim"};
    static constexpr GameScene ShopGroomMask{"shop-groom-mask", -1, "the working view part-way through a face mask"};
    static constexpr GameScene ShopGroomColour{"shop-groom-colour", -1, "the working view part-way through a hair colour"};
    static constexpr GameScene ShopGroomReference{"shop-groom-reference", -1, "the reference view of the look a customer wants"};
    static constexpr GameScene ShopGroomShave{"shop-groom-shave", -1, "the working view part-way through a clean shave"};
    static constexpr GameScene ShopGroomBuzz{"shop-groom-buzz", -1, "the working view part-way through a buzz cut"};
    static constexpr GameScene ShopGroomRinse{"shop-groom-rinse", -1, "the working view part-way through a face rinse"};
    static constexpr GameScene ShopVisitTrim{"shop-visit-trim", -1, "a beard trim customer's visit, from the sofa to the register"};
    static constexpr GameScene ShopVisitShave{"shop-visit-shave", -1, "a clean shave customer's visit, from the sofa to the register"};
    static constexpr GameScene ShopVisitBuzz{"shop-visit-buzz", -1, "a buzz cut customer's visit, from the sofa to the register"};
    static constexpr GameScene ShopVisitMask{"shop-visit-mask", -1, "a face mask customer's visit, from the sofa to the register"};
    static constexpr GameScene ShopVisitRinse{"shop-visit-rinse", -1, "a face rinse customer's visit, from the sofa to the register"};
    static constexpr GameScene ShopVisitColour{"shop-visit-colour", -1, "a hair colour customer's visit, from the sofa to the register"};

    static constexpr std::array<GameScene, 25> all{
        Splash,     MainMenu,         Shop,             StartingLoading, Loading,       AdsTest,
        Demo,       ShopDayEnd,       ShopRoomTour,     ShopRegisterCash, ShopRegisterCard, ShopCrowd,
        ShopGroomTrim, ShopGroomMask, ShopGroomColour, ShopGroomReference, ShopGroomShave, ShopGroomBuzz, ShopGroomRinse,
        ShopVisitTrim, ShopVisitShave, ShopVisitBuzz, ShopVisitMask, ShopVisitRinse, ShopVisitColour};
};

} // namespace bd
