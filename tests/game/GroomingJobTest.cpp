/*
 * Tests how a grooming job turns counted pieces or a mask's fill into a whole percentage, and when
 * it announces changes. A style lists the pieces to remove and those to keep; Begin() takes the
 * totals from these lists, then CountPiece() and SetMask() move the result. For pieces, the score
 * is the removed share of 100 less up to 50 for protected ones lost, not below 0 and rounded half
 * to even. The job goes on reading the style it was given, so the style has to stay in place while
 * the job runs.
 */
#include "game/grooming/GroomingJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/grooming/RemoveBeard.h"
#include "game/customers/Style.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace bd {
namespace {

// Pieces to list in a style: plain components on plain objects, and the job counting it.
class Pieces : public ::testing::Test {
protected:
    // The pieces belong to the scene, so the returned pointers hold only as long as the engine
    // does.
    std::vector<RemoveBeard*> Make(int count)
    {
        std::vector<RemoveBeard*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(engine.activeScene().CreateGameObject("Piece").AddComponent<RemoveBeard>());
        }
        return made;
    }
    // A style with `removable` pieces to go and `protectedCount` to stay, `done` of the
    // first counted and `lost` of the second.
    void Counted(int removable, int done, int protectedCount, int lost)
    {
        // A fresh style drops the lists and flags of the previous case. The lists are filled
        // before Begin(), which reads their sizes. `done` and `lost` index them unchecked and so
        // may not exceed them.
        style = Style{};
        style.Removeable = Make(removable);
        style.UnRemoveable = Make(protectedCount);
        style.initilizeStyle();
        job.Begin(&style);
        for (int i = 0; i < done; ++i) {
            job.CountPiece(style.Removeable[static_cast<std::size_t>(i)]);
        }
        for (int i = 0; i < lost; ++i) {
            job.CountPiece(style.UnRemoveable[static_cast<std::size_t>(i)]);
        }
    }
    Engine engine;
    // Declared before the job, so that it is destroyed after the job that points to it.
    Style style;
    GroomingJob job;
};

struct CountCase {
    int removable, done, protectedCount, lost;
    float reads;
};

TEST_F(Pieces, CountsAndPenaltyGiveTheShownPercentage)
{
    const CountCase cases[] = {
        {0, 0, 0, 0, 0.0f},     // nothing to remove: never done
        {0, 0, 3, 2, 0.0f},     // and the penalty cannot make it negative
        {10, 10, 0, 0, 100.0f}, // no protected pieces: no penalty
        {10, 10, 4, 4, 50.0f},  // every protected piece lost costs exactly half
        {10, 9, 4, 1, 78.0f},   // 90 - 12.5 = 77.5, half to even
        {4, 1, 4, 4, 0.0f},     // 25 - 50 is below zero
        {8, 7, 8, 1, 81.0f},    // 87.5 - 6.25 = 81.25
        {3, 1, 0, 0, 33.0f},
    };
    for (const CountCase& c : cases) {
        Counted(c.removable, c.done, c.protectedCount, c.lost);
        EXPECT_EQ(job.percentage(), c.reads)
            << c.done << "/" << c.removable << " done, " << c.lost << "/" << c.protectedCount << " lost";
    }
}

// Ties go to the even neighbour: 89.5 rises to 90 while 90.5 falls to 90. Negative input and NaN
// both read as 0.
TEST(StyleRounding, HalvesGoToTheEvenWholeNumber)
{
    const struct {
        float raw, reads;
    } cases[] = {{89.5f, 90.0f}, {90.5f, 90.0f}, {88.5f, 88.0f}, {89.49f, 89.0f}, {0.4f, 0.0f},
                 {-3.0f, 0.0f},  {0.0f, 0.0f},   {100.0f, 100.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(GroomingJob::RoundedPercentage(c.raw), c.reads) << c.raw;
    }
}

TEST_F(Pieces, APieceInBothListsRaisesTheCountAndThePenaltyAtOnce)
{
    style.Removeable = Make(4);
    // One of 4 removable pieces gives 25; the same piece is one of 2 protected ones and costs 50 /
    // 2 = 25.
    style.UnRemoveable = {style.Removeable[0], Make(1)[0]};
    style.initilizeStyle();
    job.Begin(&style);
    job.CountPiece(style.Removeable[0]);
    EXPECT_EQ(job.CountRemoveable, 1);
    // For protected pieces the names work the other way round: totalCountUnRemoveable is the
    // running number lost, CountUnRemoveable the size of the list.
    EXPECT_EQ(job.totalCountUnRemoveable, 1);
    EXPECT_EQ(job.percentage(), 0.0f) << "25 - 25";
    job.CountPiece(Make(1)[0]); // a piece of another style's lists
    EXPECT_EQ(job.CountRemoveable, 1);
}

TEST_F(Pieces, AFaceMaskReadsItsFillOnlyInTheWantedColour)
{
    Counted(4, 4, 2, 2); // pieces and penalty play no part in a mask
    // Set after Begin() and still obeyed, as the job looks at the style's flags when it computes.
    style.isFaceMask = true;
    style.faceMaskRequired = 1;
    job.SetMask(0, 0.8f);
    EXPECT_EQ(job.percentage(), 0.0f) << "black chosen, yellow wanted";
    job.SetMask(1, 0.8f);
    EXPECT_EQ(job.percentage(), 80.0f);
    // 90.5 is a tie and goes to the even 90.
    job.SetMask(1, 0.905f);
    EXPECT_EQ(job.percentage(), 90.0f);
    job.SetMask(1, 0.0f);
    EXPECT_EQ(job.percentage(), 0.0f);
}

TEST_F(Pieces, BeginningResetsTheCountersFromTheStylesLists)
{
    style.Removeable = Make(2);
    style.UnRemoveable = Make(1);
    // A stale count that Begin() has to wipe.
    job.CountRemoveable = 5;
    job.Begin(&style);
    EXPECT_EQ(job.CountRemoveable, 0);
    EXPECT_EQ(job.totalCountRemoveable, 2.0f);
    EXPECT_EQ(job.CountUnRemoveable, 1.0f);
    EXPECT_EQ(job.totalCountUnRemoveable, 0);
    job.CountPiece(style.Removeable[0]);
    job.End();
    job.CountPiece(style.Removeable[1]);
    EXPECT_EQ(job.CountRemoveable, 1) << "an ended job counts nothing more, and keeps what it counted";
    EXPECT_EQ(job.totalCountRemoveable, 2.0f);
}

TEST_F(Pieces, ChangesAreRaisedOnceEachAndCompletableOnceAtTheLine)
{
    style.Removeable = Make(10);
    const RemoveBeard* stranger = Make(1)[0];
    std::vector<float> heard;
    int completable = 0;
    // Both subscriptions are kept in locals, because listening stops when a Subscription is
    // destroyed.
    Subscription hearing = job.percentageChanged.Listen([&heard](float p) { heard.push_back(p); });
    Subscription counting = job.becameCompletable.Listen([&completable] { ++completable; });
    job.Begin(&style);
    for (int i = 0; i < 10; ++i) {
        job.CountPiece(style.Removeable[static_cast<std::size_t>(i)]);
        job.CountPiece(stranger); // of no list: no change
        // The ninth piece, i = 8, makes 9 / 10 = 90, the line the rules start with.
        EXPECT_EQ(job.completable(), i >= 8) << i + 1 << " of 10";
    }
    // The leading 0 comes from Begin(), before a piece is counted.
    EXPECT_EQ(heard, (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100})) << "never the same value twice";
    EXPECT_EQ(completable, 1) << "raised at 90, not again at 100";

    job.rules.completeAt = 95.0f;
    // Beginning again clears the count, so nine pieces give 90 once more, now short of the line.
    job.Begin(&style);
    for (int i = 0; i < 9; ++i) {
        job.CountPiece(style.Removeable[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(job.completable()) << "90 is under a line moved to 95";
    EXPECT_EQ(completable, 1);
}

} // namespace
} // namespace bd
