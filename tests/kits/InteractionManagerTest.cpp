/*
 * Points a view at activatable boxes and checks what the interaction manager targets, shows and
 * activates. The hooks append to a shared journal, and Frame clears it before stepping the engine,
 * so a test compares exactly what one frame caused, in order. Presses come from VirtualInput, the
 * E key or a gamepad report and have to be set before the frame that should see them. The
 * suspended, switched-off and hook-driven cases use the same scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/Activatable.h"
#include "platform/kits/firstperson/Gamepad.h"
#include "platform/kits/firstperson/InteractionManager.h"
#include "platform/ui/Text.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {

// A view at the origin looking along +z, a switch 2 m ahead with range 3 behind a sofa
// trigger, and a journal of what the hooks were told.
class InteractionTest : public test::PhysicsScene {
protected:
    // The sofa trigger stands at z = 1, between the view at z = 0 and Near at z = 2, so Near is
    // found only if the search passes through triggers. Far stands well off the line to Near, so
    // looking at one does not meet the other. The button starts inactive, which makes a later
    // active state the manager's doing.
    InteractionTest()
    {
        Input::Install(engine);
        Gamepad::Reset();
        GameObject& player = Object("Player", {});
        view = &Object("View", {0.0f, 1.5f, 0.0f}).transform();
        near = Box("Near", {0.0f, 1.5f, 2.0f}, {0.5f, 0.5f, 0.5f}).AddComponent<Activatable>();
        near->interactionText = "Talk";
        near->onActivate = [this] { journal.push_back("activate Near"); };
        Box("SofaArea", {0.0f, 1.5f, 1.0f}, {1.0f, 1.0f, 0.5f}, 0, true);
        far = Box("Far", {3.0f, 1.5f, 5.0f}, {0.5f, 0.5f, 0.5f}).AddComponent<Activatable>();
        far->interactionText = "Far away";
        button = &Object("InteractButton", {});
        button->SetActive(false);
        label = Object("Label", {}).AddComponent<Text>();
        manager = player.AddComponent<InteractionManager>();
        manager->view = view;
        manager->interactButton = button;
        manager->interactionText = label;
        manager->onTargetShown = [this](Activatable& a) { journal.push_back("shown " + a.gameObject().name()); };
        manager->onTargetLost = [this](Activatable& a) { journal.push_back("lost " + a.gameObject().name()); };
        manager->onInteractPressed = [this] { journal.push_back("press"); };
    }
    ~InteractionTest() override
    {
        Gamepad::Reset();
        VirtualInput::Reset();
    }

    // Clearing comes before the step, so the journal keeps the events of the latest frame until
    // the next call.
    void Frame()
    {
        journal.clear();
        engine.Step(1.0f / 60.0f);
    }
    void Look(Vector3 at) { view->LookAt(at); }

    Transform* view = nullptr;
    Activatable* near = nullptr;
    Activatable* far = nullptr;
    GameObject* button = nullptr;
    Text* label = nullptr;
    InteractionManager* manager = nullptr;
    // Events of the latest frame in the order the hooks ran; Near's own onActivate writes here
    // too.
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(InteractionTest, TargetsWhatTheViewCentreMeetsWithinItsRangeThroughTriggers)
{
    Frame();
    EXPECT_EQ(manager->target(), near);
    EXPECT_EQ(journal, (Journal{"shown Near"}));
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(label->text, "Talk");
    Frame();
    EXPECT_EQ(journal, (Journal{"shown Near"})) << "every frame it shows the target";

    // Far is at (3, 1.5, 5) and the view at (0, 1.5, 0), so the distance is the square root of 9 +
    // 25, about 5.83. That exceeds the range of 3 but lies within the 6 set further down, where
    // Far becomes the target without the view moving.
    Look({3.0f, 1.5f, 5.0f});
    Frame();
    EXPECT_EQ(manager->target(), nullptr) << "5.8 m away, beyond its range of 3";
    EXPECT_EQ(journal, (Journal{"lost Near"}));
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(label->text, "");

    far->interactionRange = 6.0f;
    Frame();
    EXPECT_EQ(manager->target(), far);
    near->interactionRange = 0.0f;
    Look({0.0f, 1.5f, 2.0f});
    Frame();
    EXPECT_EQ(manager->target(), nullptr) << "range 0: not usable";
    EXPECT_EQ(journal, (Journal{"lost Far"}));
}

TEST_F(InteractionTest, InteractActivatesTheTargetFromTheButtonTheKeyOrTheController)
{
    Frame();
    VirtualInput::SetButtonDown(InteractionManager::kInteractButton);
    Frame();
    // The order is part of the check: the target is shown first, then the press is announced, then
    // the target is activated.
    EXPECT_EQ(journal, (Journal{"shown Near", "press", "activate Near"}));
    VirtualInput::SetButtonUp(InteractionManager::kInteractButton);
    Frame();
    EXPECT_EQ(journal, (Journal{"shown Near"})) << "one press, one activation";

    Input::feed().PressKey(KeyCode::E);
    Frame();
    EXPECT_EQ(journal, (Journal{"shown Near", "press", "activate Near"}));
    Input::feed().ReleaseKey(KeyCode::E);
    // A frame with the key up separates the two sources, so the gamepad press that follows is a
    // new press.
    Frame();

    GamepadState pad;
    pad.connected = true;
    pad.south = true;
    Gamepad::Report(pad);
    Frame();
    EXPECT_EQ(journal, (Journal{"shown Near", "press", "activate Near"}));
    pad.south = false;
    Gamepad::Report(pad);
    Frame();

    Look({0.0f, 1.5f, -5.0f});
    // This frame uses up the "lost Near" event, leaving the press alone in the journal of the next
    // one.
    Frame();
    Input::feed().PressKey(KeyCode::E);
    Frame();
    EXPECT_EQ(journal, (Journal{"press"})) << "a press without a target is still a press";
    Input::feed().ReleaseKey(KeyCode::E);
}

TEST_F(InteractionTest, WhileSuspendedItDoesNothingAtAll)
{
    bool working = false;
    // The lambda captures the flag by reference, so changing the local takes effect from the next
    // frame.
    manager->isSuspended = [&] { return working; };
    Frame();
    working = true;
    Look({0.0f, 1.5f, -5.0f});
    VirtualInput::SetButtonDown(InteractionManager::kInteractButton);
    Frame();
    EXPECT_TRUE(journal.empty()) << "no targeting, no display, no press";
    EXPECT_EQ(manager->target(), near) << "the last target is kept as it was";
    EXPECT_TRUE(button->activeSelf());
    // Released while still suspended, so no press shows up after resuming. The lost target is
    // noticed only then, although the view turned away earlier.
    VirtualInput::SetButtonUp(InteractionManager::kInteractButton);
    working = false;
    Frame();
    EXPECT_EQ(journal, (Journal{"lost Near"}));
}

TEST_F(InteractionTest, ASwitchedOffTargetIsLostAndTheButtonHookWins)
{
    std::vector<bool> shownButton;
    manager->showInteractButton = [&](bool visible) { shownButton.push_back(visible); };
    Frame();
    near->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(journal, (Journal{"lost Near"}));
    // One true from the frame that found Near and one false from the frame that lost it.
    EXPECT_EQ(shownButton, (std::vector<bool>{true, false}));
    EXPECT_FALSE(button->activeSelf()) << "the hook, not the kit, shows the button";
}

TEST_F(InteractionTest, SwitchedOffItForgetsTheTargetQuietlyAndRefreshesWhenBack)
{
    Frame();
    manager->gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(journal.empty()) << "the hooks' objects may be going away with the scene";
    EXPECT_EQ(manager->target(), nullptr);
    Look({0.0f, 1.5f, -5.0f});
    // The target is null both before and after this frame, so the button and label must be brought
    // up to date even though no change of target occurs.
    manager->gameObject().SetActive(true);
    Frame();
    EXPECT_FALSE(button->activeSelf()) << "nothing looked at any more";
    EXPECT_EQ(label->text, "");
}

} // namespace
} // namespace bd
