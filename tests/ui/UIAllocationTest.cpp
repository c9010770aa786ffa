/*
 * Runs a menu under constant mouse, key, touch and virtual input and requires that, once warmed
 * up, its frames leave the allocation count unchanged. A reader component polls the controls
 * during each step, so the reading side is measured too.
 */
#include <gtest/gtest.h>

#include "platform/input/VirtualInput.h"
#include "tests/support/UITestSupport.h"
#include "tests/support/CountingAllocator.h"

namespace bd {
namespace {

// Reads the virtual controls every frame, as the first-person kit does.
class ControlsReader : public Component {
public:
    float sum = 0.0f;
    void Update() override
    {
        sum += VirtualInput::GetAxis("Horizontal") + (VirtualInput::GetButtonDown("Interact") ? 1.0f : 0.0f);
        sum += Input::GetKeyDown(KeyCode::Escape) ? 1.0f : 0.0f;
        sum += EventSystem::current->IsPointerOverGameObject() ? 1.0f : 0.0f;
    }
};

TEST(FrameAllocation, InputAndUIFramesAllocateNothing)
{
    test::MenuFixture menu;
    // Reserved ahead so that recording clicks cannot grow the container during the counted frames.
    menu.clicks.reserve(1000);
    menu.engine.activeScene().CreateGameObject("Reader").AddComponent<ControlsReader>();
    VirtualInput::SetButtonDown("Interact");
    VirtualInput::SetAxis("Horizontal", 0.1f);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            InputFeed& feed = Input::feed();
            feed.MoveMouse(i % 2 == 0 ? test::kPlayPoint : test::kEmptyPoint);
            feed.MouseButton(0, i % 4 == 0);
            feed.Key(KeyCode::Escape, i % 3 == 0);
            feed.Touch(99, i % 5 == 0 ? TouchPhase::Began : TouchPhase::Ended, test::kSettingsPoint);
            (i % 2 == 0 ? VirtualInput::SetButtonDown : VirtualInput::SetButtonUp)("Interact");
            menu.engine.Step(test::kFrame);
        }
    };
    // The input patterns repeat every 2, 3, 4 and 5 frames, so 60 frames go through each
    // combination once before counting starts.
    frames(60); // warm up
    const long before = test::AllocationCount();
    frames(600);
    EXPECT_EQ(before, test::AllocationCount());
    // Guards against passing only because the input never reached the menu.
    EXPECT_GT(menu.clicks.size(), 10u); // clicks did happen
}

} // namespace
} // namespace bd
