/*
 * Checks the counters that track how much of a texture is painted, and the driver that turns such
 * a ratio into an image's fill amount. Stamps change texels, the counters follow them, and the
 * driver writes the ratio or its inverse when the engine steps. The first test compares the
 * running counters with a full recount, and later ones cover shared counters, freezing, missing
 * targets or images, and allocation. Paint must therefore go on before the frame whose fill is
 * checked.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/ui/Image.h"
#include "tests/support/PaintTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace bd::test {
namespace {

// Keeps a counter together with the texture, channel and threshold needed to recount it from
// scratch. The pointers do not own anything; the texture belongs to its surface.
struct Tracked {
    PaintableTexture* texture;
    ChannelCoverage* counter;
    PaintChannel channel;
    float threshold;
};

// Random stamps in colours that raise some channels and lower others: every counter
// must match a full recount after every stamp, and must have gone down as well as up.
TEST_F(PaintWorld, CoverageCountersMatchAFullRecountAfterRandomStamps)
{
    PaintableSurface& whole = AddSurface("Whole", MakeUnitQuad(), 64, 48);
    // An island over part of its texture, so the coverage area is not the whole image.
    auto island = MakeQuadMesh({{{-0.5f, -0.5f, 0.0f}, Vector3::right(), Vector3::up(), 0.1f, 0.2f, 0.6f, 0.9f}});
    // The UV rectangle 0.1..0.6 by 0.2..0.9 covers about 25 by 28 of the 50 by 40 texels before
    // padding, which leaves room for writes outside the coverage area.
    PaintableSurface& part = AddSurface("Island", island, 50, 40);
    part.transform().setEulerAngles({0.0f, 0.0f, 90.0f});
    ASSERT_TRUE(part.Bake());
    ASSERT_LT(part.paintTexture()->areaTexels(), 50 * 40);

    // The values fall on both sides of the thresholds used below, some of them very close: 0.499
    // lies just under 0.5, and 0.9 meets the higher threshold. Black and clear pull the colour
    // channels down again.
    const Color palette[] = {Color::red(),        Color::green(),       Color::blue(),
                             Color::black(),      Color::white(),       Color::clear(),
                             {1, 235 / 255.0f, 4 / 255.0f, 1}, {0.5f, 0.499f, 0.2f, 0.5f}, {0.2f, 0.9f, 0.6f, 0.3f}};
    std::vector<Tracked> tracked;
    // Two surfaces, four channels and two thresholds give 16 counters, created before the first
    // stamp so that they have to follow each change from the start.
    for (PaintableSurface* surface : {&whole, &part}) {
        for (PaintChannel channel : {PaintChannel::Red, PaintChannel::Green, PaintChannel::Blue, PaintChannel::Alpha}) {
            for (float threshold : {0.5f, 0.9f}) {
                tracked.push_back({surface->paintTexture(), &surface->paintTexture()->TrackCoverage(channel, threshold),
                                   channel, threshold});
            }
        }
    }
    std::vector<int> highest(tracked.size(), 0);
    std::vector<bool> fell(tracked.size(), false);

    // The fixed seed repeats the same sequence on each run, so a failure reported at a given stamp
    // can be reproduced.
    std::mt19937 random(20261224);
    // Centres reach 0.6 while the quad ends at 0.5, and the depth goes up to 0.18 either way. Some
    // stamps thus hang over an edge, and small ones can miss the surface altogether.
    std::uniform_real_distribution<float> place(-0.6f, 0.6f);
    std::uniform_real_distribution<float> size(0.02f, 0.35f);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(palette)) - 1);
    for (int stamp = 0; stamp < 400; ++stamp) {
        PaintAt({place(random), place(random), place(random) * 0.3f}, size(random), palette[pick(random)]);
        if (stamp % 7 == 0) {
            // A write straight into the texture, inside the area or outside it.
            PaintableTexture& texture = *part.paintTexture();
            texture.PaintTexel(static_cast<int>(random() % 50), static_cast<int>(random() % 40), Rgba8::From(palette[pick(random)]));
        }
        for (size_t i = 0; i < tracked.size(); ++i) {
            const Tracked& t = tracked[i];
            const int recount = t.texture->CountCovered(t.channel, t.threshold);
            ASSERT_EQ(t.counter->coveredTexels(), recount)
                << "stamp " << stamp << ", channel " << static_cast<int>(t.channel) << " at " << t.threshold;
            // Notes a fall below an earlier peak: with a peak of 120, a recount of 90 sets the
            // flag and leaves the peak at 120.
            fell[i] = fell[i] || recount < highest[i];
            highest[i] = std::max(highest[i], recount);
        }
    }
    for (size_t i = 0; i < tracked.size(); ++i) {
        EXPECT_TRUE(fell[i]) << "counter " << i << " never went down: the stamps do not test repainting";
        EXPECT_GT(highest[i], 0) << "counter " << i << " never counted anything";
        EXPECT_FLOAT_EQ(tracked[i].counter->ratio(), static_cast<float>(tracked[i].counter->coveredTexels()) /
                                                         static_cast<float>(tracked[i].texture->areaTexels()));
    }
}

TEST(PaintCoverage, TheSameRequestSharesOneCounter)
{
    PaintableTexture texture(4, 4);
    ChannelCoverage& a = texture.TrackCoverage(PaintChannel::Green, 0.5f);
    // Addresses are compared because callers hold on to the reference. The channel and the
    // threshold together decide which counter is shared.
    EXPECT_EQ(&texture.TrackCoverage(PaintChannel::Green, 0.5f), &a);
    EXPECT_NE(&texture.TrackCoverage(PaintChannel::Green, 0.25f), &a);
    EXPECT_NE(&texture.TrackCoverage(PaintChannel::Blue, 0.5f), &a);

    // A counter made after paint starts from the paint already there.
    texture.PaintTexel(0, 0, Rgba8{0, 0, 0, 200});
    texture.PaintTexel(3, 3, Rgba8{0, 0, 0, 100});
    // An alpha of 200 is 200 / 255 = 0.78 and 100 is 0.39, so 0.5 admits one texel and 0.3 admits
    // both.
    EXPECT_EQ(texture.TrackCoverage(PaintChannel::Alpha, 0.5f).coveredTexels(), 1);
    EXPECT_EQ(texture.TrackCoverage(PaintChannel::Alpha, 0.3f).coveredTexels(), 2);
    EXPECT_EQ(texture.TrackCoverage(PaintChannel::Alpha, 0.0f).coveredTexels(), 16) << "threshold 0 counts every texel";
    EXPECT_FLOAT_EQ(texture.TrackCoverage(PaintChannel::Alpha, 0.5f).ratio(), 1.0f / 16.0f);
}

// A fill image driven by a mask texture's alpha coverage.
class FillWorld : public PaintWorld {
protected:
    // Members are created in this order, so the image is already on the object when the driver
    // joins it. A later test covers the reverse order.
    GameObject& meter = engine.activeScene().CreateGameObject("MaskFill");
    Image& image = *meter.AddComponent<Image>();
    CoverageFillDriver& driver = *meter.AddComponent<CoverageFillDriver>();
    PaintableSurface& mask = AddSurface("FaceMask", MakeUnitQuad(), 32, 32);

    void SetUp() override
    {
        image.type = ImageType::Filled;
        image.setFillAmount(0.0f);
        driver.SetTarget(mask.sharedPaintTexture());
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(FillWorld, WritesTheRatioOrItsInverseEachFrameAndHoldsWhileNotAllowed)
{
    // Stops the brush from painting during engine steps, so the coverage changes only where the
    // test calls PaintAt.
    brush.paintEveryFrame = false;
    // The driver's channel is not set in this test, so the comparison also relies on its default
    // matching alpha at 0.5.
    const ChannelCoverage& alpha = mask.paintTexture()->TrackCoverage(PaintChannel::Alpha, 0.5f);
    for (const bool inverse : {false, true}) {
        mask.Clear();
        driver.inverse = inverse;
        driver.isAllowed = true;
        Frame();
        EXPECT_FLOAT_EQ(image.fillAmount(), inverse ? 1.0f : 0.0f) << "unpainted, inverse " << inverse;

        PaintAt({-0.2f, 0.0f, 0.0f}, 0.2f, Color::black());
        Frame();
        // A copy of the value, not a live view: the frozen fill is compared with it after more
        // paint has gone on.
        const float ratio = alpha.ratio();
        ASSERT_GT(ratio, 0.05f);
        EXPECT_FLOAT_EQ(image.fillAmount(), inverse ? 1.0f - ratio : ratio) << "inverse " << inverse;

        driver.isAllowed = false;
        // Two circles of radius 0.2 centred at -0.2 and 0.2 barely touch at x = 0, so this stamp
        // is bound to raise the coverage.
        PaintAt({0.2f, 0.0f, 0.0f}, 0.2f, Color::black());
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(image.fillAmount(), inverse ? 1.0f - ratio : ratio) << "frozen while not allowed";
        EXPECT_GT(alpha.ratio(), ratio) << "painting goes on underneath";

        image.setFillAmount(0.0f); // the work on a new customer starts at 0
        Frame();
        EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f) << "held at what the game wrote";

        driver.isAllowed = true;
        Frame();
        EXPECT_FLOAT_EQ(image.fillAmount(), inverse ? 1.0f - alpha.ratio() : alpha.ratio()) << "follows again";
    }
}

TEST_F(FillWorld, FullCoverageFillsCompletelyAndNoTargetLeavesTheFillAlone)
{
    brush.paintEveryFrame = false;
    // The corners of the unit quad are about 0.71 from its centre, so a radius of 1 reaches the
    // whole of it.
    PaintAt({}, 1.0f, Color::green());
    Frame();
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);

    driver.channel = PaintChannel::Red; // green paint has no red
    Frame();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f) << "a changed channel is measured from the next frame";

    driver.SetTarget(nullptr);
    // A value that neither the earlier coverage of 1 nor 0 could produce, so an unwanted write
    // would show.
    image.setFillAmount(0.4f);
    Frame();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(driver.MeasuredFill(), 0.0f);
}

TEST_F(FillWorld, StampsAndFillFramesAllocateNothing)
{
    brush.radius = 0.15f;
    brush.color = Color::blue();
    brushObject.transform().setPosition({0.1f, 0.0f, 0.0f});
    Frame(); // bakes the surface and finds the counter
    const long before = AllocationCount();
    for (int frame = 0; frame < 30; ++frame) {
        // The brush travels from -0.4 to 0.47 over the 30 frames and changes colour each time, so
        // texels really change while allocations are counted.
        brushObject.transform().setPosition({-0.4f + 0.03f * static_cast<float>(frame), 0.1f, 0.0f});
        brush.color = frame % 2 == 0 ? Color::blue() : Color::red();
        Frame();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    // Shows that paint reached the image's fill, since a loop that did no work would also allocate
    // nothing.
    EXPECT_GT(image.fillAmount(), 0.0f);
}

TEST_F(PaintWorld, TheFillDriverFindsALaterImageAndSaysWhenThereIsNone)
{
    PaintableSurface& mask = AddSurface("FaceMask", MakeUnitQuad(), 16, 16);
    PaintAt({}, 1.0f, Color::black());

    GameObject& later = engine.activeScene().CreateGameObject("ImageAddedLater");
    // The driver is added before its Image here, so it cannot rely on finding one at the moment it
    // is created.
    auto* found = later.AddComponent<CoverageFillDriver>();
    Image& image = *later.AddComponent<Image>();
    image.setFillAmount(0.0f);
    found->SetTarget(mask.sharedPaintTexture());

    GameObject& bare = engine.activeScene().CreateGameObject("NoImage");
    bare.AddComponent<CoverageFillDriver>()->SetTarget(mask.sharedPaintTexture());

    // Starts after both drivers have been set up, so the single error counted below has to come
    // from the two engine steps.
    LogCapture log;
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "said once, not every frame";
    EXPECT_TRUE(log.contains("NoImage")) << "names the object";
}

} // namespace
} // namespace bd::test
