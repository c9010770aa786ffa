/*
 * Checks GameInvariants by building a small healthy shop, changing its state and looking for the
 * broken rule in the text that Check returns. Each row of kCases brings its own change, and the
 * parameterized test applies it to a fresh ShopState. The preference store and the time scale are
 * shared by the whole process, so ShopState puts both back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "base/PrefKeys.h"
#include "frontend/SettingPopup.h"
#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "game/customers/SofaSittingHandler.h"
#include "monkey/GameInvariants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

// A shop cut down to what the invariants read: a sofa with two points, the register, a
// settings popup (closed) and two customers, Ana on the sofa's first point and Ben in seat 1.
class ShopState {
public:
    ShopState()
    {
        // The memory store is installed before the cash is written, so the 12.5 goes there and not
        // into the store that was in place; that one is kept for the destructor.
        previousStore_ = PlayerPrefs::Install(&store_);
        PlayerPrefs::SetFloat(PrefKeys::Cash, 12.5f);
        GameObject& sofaObject = CreateGameObject("Sofa");
        sofa = sofaObject.AddComponent<SofaSittingHandler>();
        sofa->sittingPoints = {&CreateGameObject("Point0").transform(), &CreateGameObject("Point1").transform()};
        // True means taken: Ana holds point 0 and point 1 is free. The case that moves her to
        // point 1 without changing this list is therefore reported as listed free.
        sofa->availablePoint = {true, false};
        register_ = CreateGameObject("Register").AddComponent<CashRegisterHandler>();
        popupPanel = &CreateGameObject("SettingPanel");
        popupPanel->SetActive(false);
        popup = CreateGameObject("Settings").AddComponent<SettingPopup>();
        popup->SettingPanelPopup = popupPanel;
        ana = Customer("Ana");
        ana->sofa = sofa;
        ana->sittingPoint = 0;
        ben = Customer("Ben");
        ben->seatIndex = 1;
    }
    ~ShopState()
    {
        Time::SetTimeScale(1.0f);
        // Done in the destructor body, which runs before store_ is destroyed, so the preferences
        // are not left pointing at a dead store.
        PlayerPrefs::Install(previousStore_);
    }

    AICharacterControl* Customer(const char* name)
    {
        GameObject& object = CreateGameObject(name);
        object.SetActive(false); // as in a chair: the walking body is hidden
        return object.AddComponent<AICharacterControl>();
    }

    // The first member, so it exists before the constructor body creates objects and outlives the
    // members after it.
    Engine engine;
    MemoryPreferenceStore store_;
    PreferenceStore* previousStore_ = nullptr;
    SofaSittingHandler* sofa = nullptr;
    CashRegisterHandler* register_ = nullptr;
    GameObject* popupPanel = nullptr;
    SettingPopup* popup = nullptr;
    AICharacterControl* ana = nullptr;
    AICharacterControl* ben = nullptr;
};

struct BrokenCase {
    const char* name;
    std::function<void(ShopState&)> breakIt;
    const char* named; // the invariant as the message names it; empty: everything holds
};

const BrokenCase kCases[] = {
    {"Healthy", [](ShopState&) {}, ""},
    {"QueuedCustomersAndOneGoingOut",
     [](ShopState& s) {
         s.register_->CharactersInRegister = {s.ben};
         s.ana->stage = VisitStage::Leaving;
         s.ana->seatIndex = 1; // done with the seat Ben has now
         // False frees point 0 although Ana's sittingPoint is still 0: a leaving customer counts
         // as owner of neither her old point nor her old seat.
         s.ana->sofa->availablePoint[0] = false;
     },
     ""},
    {"TimeStandsStillUnderTheSettingsPopup",
     [](ShopState& s) {
         s.popupPanel->SetActive(true);
         Time::SetTimeScale(0.0f);
     },
     ""},
    {"TwoCustomersOnOneSofaPoint",
     [](ShopState& s) {
         // Ben gives up seat 1 first, so the shared sofa point is what Check has to name.
         s.ben->seatIndex = -1;
         s.ben->sofa = s.sofa;
         s.ben->sittingPoint = 0;
     },
     "a sofa point has one owner"},
    {"SofaPointListedFreeUnderItsCustomer", [](ShopState& s) { s.ana->sittingPoint = 1; }, "lists as free"},
    {"TwoCustomersInOneSeat",
     [](ShopState& s) {
         s.ana->seatIndex = 1;
         s.sofa->availablePoint[0] = false;
     },
     "a seat has one owner"},
    {"QueuedWhileStillOnTheSofa", [](ShopState& s) { s.register_->CharactersInRegister = {s.ana}; },
     "no customer in two places"},
    {"TwiceInTheQueue", [](ShopState& s) { s.register_->CharactersInRegister = {s.ben, s.ben}; },
     "queue positions unique"},
    {"CashBelowZero", [](ShopState&) { PlayerPrefs::SetFloat(PrefKeys::Cash, -0.01f); }, "cash finite and never below 0"},
    {"CashInfinite",
     [](ShopState&) { PlayerPrefs::SetFloat(PrefKeys::Cash, std::numeric_limits<float>::infinity()); },
     "cash finite and never below 0"},
    {"TimeStandsStillWithNoPopup", [](ShopState&) { Time::SetTimeScale(0.0f); }, "time scale 0 only while"},
};

class Invariants : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(Invariants, NameTheFirstBrokenPromiseOrNothing)
{
    // Built before the shop, so it is still in place while the shop is torn down.
    LogCapture quiet;
    ShopState shop;
    GetParam().breakIt(shop);
    GameInvariants invariants;
    const std::string broken = invariants.Check(shop.engine);
    if (std::string(GetParam().named).empty()) {
        EXPECT_EQ(broken, "");
    } else {
        EXPECT_NE(broken.find(GetParam().named), std::string::npos) << broken;
    }
}

// The row's name becomes the end of the test's name, so names in kCases must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, Invariants, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
