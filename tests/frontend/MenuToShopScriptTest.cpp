#include <gtest/gtest.h>

#include <memory>

#include "base/PrefKeys.h"
#include "platform/script/ScriptPlayer.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

using MenuToShopScriptTest = FrontendTest;

// The sample script from a fresh store, through the real scenes: splash, first loading
// screen, consent, menu, loading screen, shop; the first-run values end up stored.
TEST_F(MenuToShopScriptTest, SampleScriptPlaysIntoTheShop)
{
    std::unique_ptr<ScriptPlayer> script = ScriptPlayer::FromFile(std::string(BD_SOURCE_DIR) + "/scripts/menu-to-shop.txt");
    ASSERT_FALSE(script->failed()) << script->errorMessage();
    script->Attach(*engine);
    Load(SceneTable::Splash.name);
    Run(30.0);
    EXPECT_FALSE(script->failed()) << script->errorMessage();
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(sceneName(), SceneTable::Shop.name);
    for (std::string_view key : {PrefKeys::ProgressSetUpDone, PrefKeys::Day, PrefKeys::ConsentSet, PrefKeys::SettingsSetUpDone, PrefKeys::SoundEffects, PrefKeys::BackgroundMusic, PrefKeys::Vibration}) {
        EXPECT_EQ(prefs.GetInt(key), 1) << key;
    }
    EXPECT_EQ(prefs.GetInt(PrefKeys::PolicyConsent), 100);
    EXPECT_TRUE(LogHas("design MainMenu:To_Gameplay"));
    script->Detach();
}

} // namespace
} // namespace bd::test
