#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/PrefKeys.h"
#include "bot/AutoPlayer.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/PaymentsSeen.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FrontendFixture.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd::test {
namespace {

// The shop of a regular day played by the bot, with the preferences in a real file:
// once every part of a day has run once (a customer walked in, was groomed and paid),
// its frames allocate nothing and leave the file alone.
class SteadyShopFrames : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(folder / "prefs.db");
        ASSERT_TRUE(opened.store) << opened.detail;
        file = std::move(opened.store);
        PlayerPrefs::Install(file.get());
        Haptics::InstallBackend(nullptr); // the phone's buzz, not a test's list of them
        file->SetInt(PrefKeys::ProgressSetUpDone, 1);
        file->SetInt(PrefKeys::Tutorial, 1);
        file->SetInt(PrefKeys::Day, 3);
        file->SetInt(PrefKeys::PolicyConsent, 100);
    }

    TempFolder folder;
    std::unique_ptr<SqlitePreferenceStore> file;
};

// Frames that build things by design are left out, each for its reason: a frame that
// makes or removes objects (a customer walking in, the notes handed over, one leaving)
// allocates them, and the next one starts them; the frame the close-up opens or closes
// bakes the face's paint mask or tears it down; a payment writes the takings; an
// analytics event is formatted into its line; an ad asked for or shown is a network
// request. Every other frame of the day must allocate nothing, counting the physics and
// navigation libraries' own allocations with the heap's. Writes to the file are
// the day's changes; a read never goes to the file.
TEST_F(SteadyShopFrames, AllocateNothingAndReadNothingFromTheFileWhileCustomersAreServed)
{
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Shop.name);
    // Warm up: every step of a customer's visit has run twice (customers differ in their
    // style and words), so the buffers that grow with use have grown.
    PaymentsSeen payments(bot);
    int paid = 0;
    RunUntil(
        [&] {
            paid = payments.Update();
            return paid >= 2 || bot.stuck();
        },
        240.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    ASSERT_EQ(paid, 2);

    const float cashBefore = PlayerPrefs::GetFloat(PrefKeys::Cash);
    std::map<std::string, long, std::less<>> allocationsByStep;
    int framesCounted = 0;
    int framesLeftOut = 0;
    const long fileReads = file->fileReads();
    const long fileWrites = file->fileWrites();
    const double until = Time::unscaledTimeAsDouble() + 150.0;
    bool objectsChanged = false;
    while (Time::unscaledTimeAsDouble() < until && !bot.stuck() && sceneName() == SceneTable::Shop.name &&
           !Shown("DayEndPanel")) {
        const bool startsObjects = objectsChanged;
        const std::size_t objectsBefore = engine->activeScene().objects().size();
        const std::size_t eventsBefore = analytics.log().size();
        const std::size_t adCallsBefore = Ads::simulatedNetwork().calls().size();
        const bool workingBefore = WorkingAreaController::instance != nullptr && WorkingAreaController::instance->isWorking;
        const float cash = PlayerPrefs::GetFloat(PrefKeys::Cash);
        const long allocations = AllocationCount();
        const long physicsAllocations = PhysicsWorld::libraryAllocationCount();
        const long navAllocations = NavMesh::detourAllocationCount();
        engine->Step(kFrame);
        const long allocated = AllocationCount() - allocations;
        const long physicsAllocated = PhysicsWorld::libraryAllocationCount() - physicsAllocations;
        const long navAllocated = NavMesh::detourAllocationCount() - navAllocations;
        const bool working = WorkingAreaController::instance != nullptr && WorkingAreaController::instance->isWorking;
        const bool changed = PlayerPrefs::GetFloat(PrefKeys::Cash) != cash;
        objectsChanged = engine->activeScene().objects().size() != objectsBefore;
        if (objectsChanged || startsObjects || working != workingBefore || changed ||
            analytics.log().size() != eventsBefore || Ads::simulatedNetwork().calls().size() != adCallsBefore) {
            ++framesLeftOut;
            continue;
        }
        ++framesCounted;
        if (allocated > 0) {
            allocationsByStep[std::string(bot.stepName())] += allocated;
        }
        if (physicsAllocated > 0) {
            allocationsByStep[std::string(bot.stepName()) + " (physics)"] += physicsAllocated;
        }
        if (navAllocated > 0) {
            allocationsByStep[std::string(bot.stepName()) + " (navigation)"] += navAllocated;
        }
    }
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    EXPECT_GT(PlayerPrefs::GetFloat(PrefKeys::Cash), cashBefore) << "a customer paid while the frames were counted";
    EXPECT_GT(framesCounted, 20 * framesLeftOut) << "nearly every frame of a day is a steady one";
    EXPECT_TRUE(allocationsByStep.empty()) << "allocations in steady frames, by the bot's step: "
                                           << ::testing::PrintToString(allocationsByStep);
    EXPECT_EQ(file->fileReads(), fileReads) << "preference reads that went to the file";
    EXPECT_GT(file->fileWrites(), fileWrites) << "the takings were written through";
    bot.Detach();
}

} // namespace
} // namespace bd::test
