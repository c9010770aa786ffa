/*
 * Plays the shop as a desktop player would, by pushing made-up SDL events and checking what the
 * game shows. A helper fills in one event, pushes it and calls Deliver, which empties SDL's queue
 * into the input feed and steps one frame. The payment tests build on this by placing a customer
 * at the counter and clicking what the customer holds. The controller test sets buttons on a
 * virtual joystick instead, and the last test opens a real window.
 */
#include <gtest/gtest.h>

#if BARBERSHOP_WINDOW
#include <SDL.h>

#include <string>

#include "frontend/SettingPopup.h"
#include "game/customers/AICharacterControl.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "platform/engine/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/sdl/SdlGamepad.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/window/sdl/SdlInputEvents.h"
#include "platform/window/sdl/SdlWindow.h"
#include "base/SceneTable.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// Used both for the game's screen and for the window size given to the event translation, at a
// scale of 1, so one window point is one screen pixel in these tests.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The shop with a desktop player's hands: SDL key, mouse and controller events go through
// SDL's own queue and the window's translation into the game's input, a frame at a time.
class DesktopControlsTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        // Starts only SDL's event part: the queue works without a window.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override
    {
        FrontendTest::TearDown();
        // SDL counts the starts of a subsystem, so this pairs with the one in SetUp.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    void OpenShop(int tutorial)
    {
        // The stored values are written before the load, so the shop already finds them when it
        // starts.
        prefs.SetInt("Tutorial", tutorial);
        prefs.SetInt("Day", 1);
        Load(SceneTable::Shop.name);
        Step();
        // Both pointers belong to the scene just loaded and have to be looked up again after
        // another load.
        reg = CashRegisterHandler::instance;
        player = Find("Player")->GetComponent<FirstPersonController>();
        ASSERT_NE(reg, nullptr);
        ASSERT_NE(player, nullptr);
    }

    // Everything in SDL's queue into the game's feed, as the window's pump does, then a frame.
    void Deliver()
    {
        SDL_Event event;
        // Empties the queue before the single Step, so all events waiting now land in the same
        // frame.
        while (SDL_PollEvent(&event) != 0) {
            FeedSdlInputEvent(event, {kWidth, kHeight, 1.0f, 1.0f}, Input::feed());
        }
        Step();
    }
    void Key(SDL_Scancode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        // Fills in the key code that goes with the scancode, so the event carries both, as one
        // from a real keyboard does.
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        Deliver();
    }
    void Tap(SDL_Scancode code)
    {
        // Press and release are delivered separately and so fall in two different frames, which
        // lets the game see the key held for one.
        Key(code, true);
        Key(code, false);
    }
    // Window points, y down, as SDL reports them.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union: motion and button share memory, so only the member that belongs to
        // the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        Deliver();
    }
    // A left-button drag from (x, y) by (dx, dy) window points, in four moves.
    void Drag(int x, int y, int dx, int dy)
    {
        Mouse(SDL_MOUSEMOTION, x, y);
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        for (int i = 1; i <= 4; ++i) {
            // Multiplies before dividing to keep whole numbers exact: for dx = 80 the moves are at
            // 20, 40, 60 and 80, so the fourth reaches the end point where the button is released.
            Mouse(SDL_MOUSEMOTION, x + dx * i / 4, y + dy * i / 4);
        }
        Mouse(SDL_MOUSEBUTTONUP, x + dx, y + dy);
    }
    void WalkIntoRegisterZone()
    {
        // Puts the player at the counter directly instead of walking there; the frames after it
        // let the zone notice and show its prompt.
        Find("Player")->transform().setPosition({4.4f, 0.0f, 0.7f});
        Step(3);
        ASSERT_TRUE(Shown("EnterCashRegister")) << "the REGISTER prompt is up";
    }

    // A customer of the day's own template at the counter, paying by card (1) or cash (0);
    // E steps into the register and a click on the held card or cash opens its popup.
    void OpenPayment(int paymentMode)
    {
        GameplayController& day = *GameplayController::instance;
        const Transform& point = *reg->returnEmptyPosition();
        GameObject& object = Instantiate(*day.Character, point.position(), point.rotation());
        object.SetActive(true);
        Step();
        AICharacterControl& customer = *object.GetComponent<AICharacterControl>();
        // Mode and target are set before the customer joins the register's list, so the register
        // meets a customer who is ready to pay.
        customer.paymentMode = paymentMode;
        customer.target = reg->returnEmptyPosition();
        reg->AddCharacterInList(&customer);
        WalkIntoRegisterZone();
        // E only has something to act on while the prompt is up, which is why WalkIntoRegisterZone
        // comes first.
        Tap(SDL_SCANCODE_E);
        ASSERT_TRUE(reg->inCashRegister);
        Run(1.0); // the hand reaches out over the counter
        const GameObject& held = *(paymentMode == 1 ? customer.CardObject : customer.CashObject);
        // The hand has moved during the last second, so the colliders are brought up to date
        // before a click has to hit one.
        Physics::SyncTransforms();
        const Camera& camera = *reg->CashCamera->GetComponent<Camera>();
        const BoxCollider* box = held.GetComponent<BoxCollider>();
        // Aims at the middle of the collider when there is one, because the object's own origin
        // need not lie inside the box that the click must hit.
        const Vector3 at = camera.WorldToScreenPoint(box != nullptr ? held.transform().TransformPoint(box->center)
                                                                    : held.transform().position());
        const int x = static_cast<int>(at.x);
        // The camera counts y from the bottom and SDL from the top, so a screen y of 500 becomes
        // 720 - 500 = 220.
        const int y = kHeight - static_cast<int>(at.y);
        Mouse(SDL_MOUSEMOTION, x, y);
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Step(2);
    }

    // Set by OpenShop and owned by the scene; null until a test has called it.
    CashRegisterHandler* reg = nullptr;
    FirstPersonController* player = nullptr;
};

TEST_F(DesktopControlsTest, EscapeOpensTheSettingsWithNothingOpenAndClosesTheTopPopup)
{
    OpenShop(1);
    // Escape closes the top popup first, so an objective popup left open would use up the key
    // press meant for the settings.
    if (Shown("ObjectivePopup")) {
        Press("ObjectiveCloseBtn");
        Step();
    }
    ASSERT_FALSE(Shown("SettingPanelPopup"));
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Shown("SettingPanelPopup"));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the settings pause the day";
    Tap(SDL_SCANCODE_RETURN); // meant for the shop: waits while the settings are up
    EXPECT_TRUE(Shown("SettingPanelPopup"));
    // The same key closes the settings again, and the time scale must return to 1 or the day would
    // stay paused.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("SettingPanelPopup"));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // A message popup over the day closes first, the settings stay shut.
    GameObject* notEnough = Find("NotEnoughPopup");
    if (notEnough != nullptr) {
        // Shown directly rather than through play; the frame after it lets the popup come up
        // before Escape arrives.
        notEnough->SetActive(true);
        Step();
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(Shown("NotEnoughPopup"));
        EXPECT_FALSE(Shown("SettingPanelPopup"));
    }
}

TEST_F(DesktopControlsTest, EnterAndSpacePressTheGuidesNext)
{
    OpenShop(0);
    BookReadingScript* dialogue = BookReadingScript::instance;
    ASSERT_NE(dialogue, nullptr);
    for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}) { // the day's first two lines
        SCOPED_TRACE(SDL_GetScancodeName(key));
        // NEXT is not there from the start of a line, so the test waits for it, for at most 10
        // seconds, before each key.
        RunUntil([&] { return Shown("NextButton"); }, 10.0);
        // Read just before the key press, so the comparison below measures that press alone.
        const int line = dialogue->textIndex;
        Tap(key);
        Step();
        EXPECT_GT(dialogue->textIndex, line) << "NEXT was pressed";
    }
}

TEST_F(DesktopControlsTest, TheCardTerminalTypesFromTheKeysAndEnterIsOk)
{
    OpenShop(1);
    if (Shown("ObjectivePopup")) {
        Press("ObjectiveCloseBtn");
        Step();
    }
    OpenPayment(1);
    ASSERT_TRUE(reg->CardPopup->activeInHierarchy()) << "a click on the held card opens the terminal";
    int oks = 0;
    ASSERT_NE(ui::FindButton("CardOk"), nullptr);
    // The test adds its own listener beside the button's normal work, so the count shows presses
    // however the register answers them.
    ui::FindButton("CardOk")->onClick.AddListener([&] { ++oks; });
    // Starts from an empty figure, so the table can be read from its first row.
    reg->cardText->text.clear();
    struct Case {
        SDL_Scancode key;
        const char* typed; // the terminal's text after it
    };
    // Each row builds on the one before. Number row and keypad type alike, Backspace removes the 9
    // but leaves the " $" ending, and a second point changes nothing.
    const Case cases[] = {
        {SDL_SCANCODE_1, "1 $"},        {SDL_SCANCODE_KP_2, "12 $"},       {SDL_SCANCODE_PERIOD, "12. $"},
        {SDL_SCANCODE_9, "12.9 $"},     {SDL_SCANCODE_BACKSPACE, "12. $"}, {SDL_SCANCODE_KP_PERIOD, "12. $"},
        {SDL_SCANCODE_0, "12.0 $"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        Tap(c.key);
        EXPECT_EQ(reg->cardText->text, c.typed);
    }
    // None of the typing keys may count as OK; the first press has to come from Enter.
    EXPECT_EQ(oks, 0);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(oks, 1) << "Enter is OK";
    // A wrong amount must not end the payment: the terminal goes on accepting input.
    ASSERT_TRUE(reg->payment.typing()) << "12.0 is not what is due";
    EXPECT_EQ(reg->cardText->color, Color::red()) << "a wrong amount flashes the typed figure";
    Run(1.0);
    EXPECT_NE(reg->cardText->color, Color::red()) << "for a moment";
}

TEST_F(DesktopControlsTest, EnterIsOkAtTheCashRegister)
{
    OpenShop(1);
    if (Shown("ObjectivePopup")) {
        Press("ObjectiveCloseBtn");
        Step();
    }
    OpenPayment(0);
    ASSERT_TRUE(reg->CashPopup->activeInHierarchy()) << "a click on the held cash opens the till";
    int oks = 0;
    ASSERT_NE(ui::FindButton("CashOk"), nullptr);
    ui::FindButton("CashOk")->onClick.AddListener([&] { ++oks; });
    // Nothing counted yet: the figure reads "0.00$" in the screen's neutral colour.
    if (reg->payment.change > 0) {
        EXPECT_EQ(reg->cashGiving->text, "0.00$");
        EXPECT_EQ(reg->cashGiving->color, Color::white());
    }
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_KP_ENTER);
    // Return and keypad Enter each press OK once, and the second works because a refused amount
    // leaves the till open.
    EXPECT_EQ(oks, 2);
    if (reg->payment.change > 0) {
        EXPECT_EQ(reg->cashGiving->color, Color::red()) << "a wrong amount flashes the counted figure";
        Run(1.0);
        EXPECT_EQ(reg->cashGiving->color, Color::white()) << "for a moment";
    }
}

TEST_F(DesktopControlsTest, TheInteractKeyStepsIntoTheRegister)
{
    OpenShop(1);
    if (Shown("ObjectivePopup")) {
        Press("ObjectiveCloseBtn");
        Step();
    }
    WalkIntoRegisterZone();
    const CanvasGroup* crosshair = Find("Crosshair")->GetComponent<CanvasGroup>();
    ASSERT_NE(crosshair, nullptr);
    EXPECT_EQ(crosshair->alpha, 1.0f) << "walking: the crosshair marks what the view picks";
    Tap(SDL_SCANCODE_E);
    EXPECT_TRUE(reg->inCashRegister) << "E works the REGISTER prompt";
    EXPECT_EQ(crosshair->alpha, 0.0f) << "not at the register";
    // At the register Escape steps back out, so the same key has a third meaning besides opening
    // the settings and closing a popup.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(reg->inCashRegister) << "Escape goes back out";
}

// A virtual controller on SDL's own joystick layer, read by the window build's gamepad.
class VirtualController {
public:
    VirtualController()
    {
        // Attaching returns a device index, or a negative number on failure. Opening by that index
        // gives the handle needed to set buttons.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ >= 0) {
            joystick_ = SDL_JoystickOpen(index_);
        }
    }
    // Closes the handle before detaching the device it belongs to, and undoes only the steps that
    // succeeded.
    ~VirtualController()
    {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
        }
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
        }
    }
    bool attached() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        // SDL holds back a virtual button's new state until the next joystick update, so it is
        // asked for here.
        SDL_JoystickUpdate();
    }

private:
    // The starting values mean nothing attached and nothing opened, which is what the destructor
    // tests for.
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(DesktopControlsTest, TheControllersSouthButtonIsInteractAndStartIsEscape)
{
    OpenShop(1);
    if (Shown("ObjectivePopup")) {
        Press("ObjectiveCloseBtn");
        Step();
    }
    // Declared before the controller, so the controller is detached first when the test ends, also
    // when it is skipped.
    SdlGamepad gamepad;
    VirtualController pad;
    if (!pad.attached()) {
        GTEST_SKIP() << "SDL cannot attach a virtual controller: " << SDL_GetError();
    }
    Step(2); // the gamepad picks the controller up
    // Holds the button for two frames and leaves two more after the release, so the second press
    // of the same button counts as a new one.
    const auto press = [&](SDL_GameControllerButton button) {
        pad.Button(button, true);
        Step(2);
        pad.Button(button, false);
        Step(2);
    };
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Shown("SettingPanelPopup")) << "start opens the settings";
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Shown("SettingPanelPopup")) << "and closes them";

    WalkIntoRegisterZone();
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(reg->inCashRegister) << "south works the REGISTER prompt";
}

TEST_F(DesktopControlsTest, AMouseDragAnywhereLooksWithItsOwnSpeedAndInvertY)
{
    OpenShop(1);
    if (Shown("ObjectivePopup")) {
        Press("ObjectiveCloseBtn");
        Step();
    }
    struct Case {
        float speed; // stored; 0: never set
        int invert;
        float yawPerPoint;   // degrees turned per window point dragged right
        float pitchPerPoint; // degrees looked down per point dragged down
    };
    // Read from the player, so the expected angles follow its setting and not a fixed number.
    const float base = player->dragDegreesPerPixel;
    // A speed of 0 has to act like 1. In the last row, a drag of 80 right and 40 down turns 80 x
    // 0.5 = 40 times base and, inverted, looks up by 40 x 0.5 = 20 times base. Inverting leaves
    // the sideways turn alone.
    const Case cases[] = {
        {0.0f, 0, base, base},
        {2.0f, 0, 2.0f * base, 2.0f * base},
        {0.5f, 1, 0.5f * base, -0.5f * base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " invert " + std::to_string(c.invert));
        prefs.SetFloat("MouseSensitivity", c.speed);
        prefs.SetInt("InvertMouseY", c.invert);
        Find("SettingPopup")->GetComponent<SettingPopup>()->Start(); // as the next scene start applies them
        // Looks straight ahead again, so yaw and pitch afterwards come from this drag alone.
        player->SetLook(0.0f, 0.0f);
        // On the left half, where a finger would find the walking stick.
        Drag(200, 400, 80, 40);
        EXPECT_NEAR(player->yaw(), 80.0f * c.yawPerPoint, 0.01f);
        EXPECT_NEAR(player->pitch(), 40.0f * c.pitchPerPoint, 0.01f);
        // A mouse drag on the left half must turn the view and leave the walking stick untouched.
        EXPECT_EQ(VirtualInput::GetStickAxis("Horizontal"), 0.0f) << "the stick is for fingers";
    }
}

TEST_F(DesktopControlsTest, TheSettingsStepTheMouseSpeedWithinItsRangeAndKeepIt)
{
    OpenShop(1);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Shown("SettingPanelPopup"));
    Press("MouseFasterButton");
    // One press must change the stored value, the running player and the label together, without a
    // new scene start.
    EXPECT_FLOAT_EQ(prefs.GetFloat("MouseSensitivity"), 1.5f);
    EXPECT_FLOAT_EQ(player->mouseSensitivity, 1.5f);
    EXPECT_EQ(Find("MouseSpeedText")->GetComponent<Text>()->text, "1.5x");
    // Ten is only an upper bound: Press returns false once the button no longer responds, which
    // ends the loop at the lowest speed.
    for (int i = 0; i < 10; ++i) {
        if (!ui::FindButton("MouseSlowerButton")->Press()) {
            break;
        }
    }
    EXPECT_FLOAT_EQ(prefs.GetFloat("MouseSensitivity"), 0.25f);
    EXPECT_FALSE(ui::FindButton("MouseSlowerButton")->IsInteractable()) << "the slowest speed";
    // The button showing "off" is the one pressed to switch inverting on; its "on" counterpart
    // then takes its place.
    Press("InvertYButtonOff");
    EXPECT_EQ(prefs.GetInt("InvertMouseY"), 1);
    EXPECT_TRUE(player->invertMouseY);
    EXPECT_TRUE(Shown("InvertYButtonOn"));
}

TEST_F(DesktopControlsTest, TheKeysAreShownOnceToAPlayerWithAKeyboard)
{
    OpenShop(1);
    EXPECT_FALSE(Shown("KeysHint")) << "no keyboard: a phone";
    Input::SetHasKeyboard(true);
    // The keyboard flag is static and would carry over into later tests. The destructor puts it
    // back even when a failed ASSERT leaves the test early.
    struct Reset {
        ~Reset() { Input::SetHasKeyboard(false); }
    } reset;
    Load(SceneTable::Shop.name);
    Step();
    EXPECT_TRUE(Shown("KeysHint"));
    // After 6 seconds the hint must still be up, and after 6 + 7 = 13 it must be gone, so its
    // exact time may change between those two.
    Run(6.0);
    EXPECT_TRUE(Shown("KeysHint"));
    Run(7.0);
    EXPECT_FALSE(Shown("KeysHint")) << "it goes away by itself";
    // The second load shows that having seen the hint is remembered across scenes.
    Load(SceneTable::Shop.name);
    Step();
    EXPECT_FALSE(Shown("KeysHint")) << "once is enough";
}

// F11 through the window's own pump; a desktop is needed (under Xvfb in CI's screenshot run).
TEST(DesktopWindowTest, F11TogglesFullscreenAndBack)
{
    if (!SdlWindow::DisplayReachable()) {
        GTEST_SKIP() << "no display";
    }
    SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.Open("F11", 640, 360, false, error)) << error;
    InputFeed feed;
    // The first round must enter fullscreen and the second must leave it. Press and release are
    // pumped together, so a toggle on the release as well would undo the press and fail the first
    // round.
    for (bool expected : {true, false}) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = SDL_SCANCODE_F11;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        window.PumpEvents(feed);
        EXPECT_EQ(window.fullscreen(), expected);
    }
}

} // namespace
} // namespace bd::test

#endif
