#pragma once
#include <array>
#include <string_view>

namespace bd {

// One scene of the game: the name it is loaded by and its place in the build list
// (-1: loaded by name only).
struct GameScene {
    std::string_view name;
    int buildIndex = -1;
};

// Every scene of the game, in one table: the registry (RegisterGameScenes), the menu,
// the settings popup, the loading screens and the tests read names and build indices
// here. The build list is splash (0), main menu (1) and shop (2); the first loading
// screen, the loading screen, the ads test screen, the renderer's demo room and the
// end-of-day preview, the shop room tour, the register previews and the crowded shop are loaded by name only. Kept free of includes so any layer of the game can read it.
struct SceneTable {
    static constexpr GameScene Splash{"Splash", 0};
    static constexpr GameScene MainMenu{"MainMenu", 1};
    static constexpr GameScene Shop{"Shop", 2};
    static constexpr GameScene StartingLoading{"SampleScene", -1};
    static constexpr GameScene Loading{"Loading", -1};
    static constexpr GameScene AdsTest{"ads-test", -1};
    static constexpr GameScene Demo{"demo", -1};
    // The shop with its day played out at once, to look at the end-of-day screen.
    static constexpr GameScene ShopDayEnd{"shop-day-end", -1};
    // The shop room model alone, toured by a camera: the art's check.
    static constexpr GameScene ShopRoomTour{"shop-room", -1};
    // The register's cash and card games with a stand-in customer, to look at them.
    static constexpr GameScene ShopRegisterCash{"shop-register-cash", -1};
    static constexpr GameScene ShopRegisterCard{"shop-register-card", -1};
    // The shop with thirty customers at once, for measuring its frame.
    static constexpr GameScene ShopCrowd{"shop-crowd", -1};
    // The working view at a chair with a stand-in customer part-way through a style.
    static constexpr GameScene ShopGroomTrim{"shop-groom-trim", -1};
    static constexpr GameScene ShopGroomMask{"shop-groom-mask", -1};
    static constexpr GameScene ShopGroomColour{"shop-groom-colour", -1};
    static constexpr GameScene ShopGroomReference{"shop-groom-reference", -1};

    static constexpr std::array<GameScene, 16> all{Splash,  MainMenu, Shop,       StartingLoading, Loading,
                                                   AdsTest, Demo,     ShopDayEnd, ShopRoomTour, ShopRegisterCash,
                                                   ShopRegisterCard, ShopCrowd, ShopGroomTrim, ShopGroomMask,
                                                   ShopGroomColour, ShopGroomReference};
};

} // namespace bd
