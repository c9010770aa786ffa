#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "base/SceneTable.h"
#include "base/UiNames.h"
#include "bot/ScreenView.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The bot's one look a frame: what it lists is what a player can see and reach on the
// real menu, not what the scene holds.
class ScreenViewInMenu : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
        Load(SceneTable::MainMenu.name);
        Run(1.0);
    }
    const ScreenView& Look()
    {
        view.Build();
        return view;
    }
    ScreenView view;
};

TEST_F(ScreenViewInMenu, AButtonUnderAnOpenPopupIsSeenButTakesNoTap)
{
    ASSERT_NE(Look().Tappable(UiNames::PlayBtn), nullptr) << "the menu shows PLAY, free to tap";
    EXPECT_EQ(view.Tappable(UiNames::SettingCloseButton), nullptr) << "the settings are closed";
    const ScreenView::ShownButton* play = view.Tappable(UiNames::PlayBtn);
    EXPECT_TRUE(play->rect.Contains(play->centre()));
    EXPECT_GT(play->rect.width, 0.0f);

    Press(UiNames::SettingOpenButton);
    Run(1.0);
    ASSERT_NE(Look().Tappable(UiNames::SettingCloseButton), nullptr) << "the settings' X lies on top";
    ASSERT_NE(view.Shown(UiNames::PlayBtn), nullptr) << "PLAY still shows round the popup's edge or under its shade";
    EXPECT_EQ(view.Tappable(UiNames::PlayBtn), nullptr) << "a tap on PLAY lands on the popup lying over it";

    Press(UiNames::SettingCloseButton);
    Run(1.0);
    EXPECT_NE(Look().Tappable(UiNames::PlayBtn), nullptr) << "the popup closed, PLAY takes taps again";
}

TEST_F(ScreenViewInMenu, AButtonFadedToNothingIsNotOnScreen)
{
    GameObject* play = Find(UiNames::PlayBtn);
    ASSERT_NE(play, nullptr);
    auto& fade = *play->AddComponent<CanvasGroup>();
    fade.alpha = 0.0f;
    Run(0.1);
    EXPECT_EQ(Look().Shown(UiNames::PlayBtn), nullptr) << "a button at alpha 0 is not seen, though active and interactable";
    EXPECT_EQ(view.Label(UiNames::PlayBtn, "Text"), nullptr) << "nor is its label";
    EXPECT_NE(view.Tappable(UiNames::SettingOpenButton), nullptr) << "the rest of the menu is";

    fade.alpha = 0.5f;
    Run(0.1);
    EXPECT_NE(Look().Tappable(UiNames::PlayBtn), nullptr) << "half faded, it shows and takes taps";
    fade.interactable = false;
    Run(0.1);
    EXPECT_NE(Look().Shown(UiNames::PlayBtn), nullptr);
    EXPECT_EQ(view.Tappable(UiNames::PlayBtn), nullptr) << "a locked button shows but takes no tap";
}

} // namespace
} // namespace bd::test
