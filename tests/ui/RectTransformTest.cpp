/*
 * Builds small UI trees in a fresh engine and checks the numbers that come out: screen rects, draw
 * order, final colours and the stored fill amount. No test steps a frame, so layout and draw
 * collection have to be right as soon as the tree is built or a property changes. The screen size
 * is set through a static call and not on the engine, so the tests that depend on it set it before
 * making their canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIFactory.h"

namespace bd {
namespace {

// One row of the layout table: a child inside a parent inside a canvas. Rects are x, y, width,
// height in screen pixels, with y growing upwards from the bottom edge.
struct LayoutCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    CanvasScaleMode mode;
    ui::RectPlacement parent; // under the canvas
    ui::RectPlacement child;  // under the parent
    float parentScale;
    Rect expected;       // the child's screen rect
};

TEST(RectTransform, ScreenRectsFollowAnchorsPivotsScaleAndTheCanvasFactor)
{
    using ui::RectPlacement;
    const RectPlacement full = RectPlacement::Fill();
    // Shrink uses the smaller of the width and height ratios to 1280 x 720. At 640 x 720 that is
    // min(0.5, 1) = 0.5, so the 300x100 box becomes 150x50 at ((640 - 150) / 2, (720 - 50) / 2) =
    // (245, 335). MatchHeight looks at the height alone, keeps factor 1 and gives x = (640 - 300)
    // / 2 = 170. In the last row the parent spans 490..790 by 310..410; doubling it about its
    // centre (640, 360) moves its lower left corner to (340, 260), where the 50x50 child appears
    // as 100x100.
    const LayoutCase cases[] = {
        {"centred box", 1280, 720, CanvasScaleMode::Shrink, full, RectPlacement::Center({300, 100}), 1, {490, 310, 300, 100}},
        {"twice the reference screen", 2560, 1440, CanvasScaleMode::Shrink, full, RectPlacement::Center({300, 100}), 1,
         {980, 620, 600, 200}},
        {"wider screen keeps the reference height", 1920, 720, CanvasScaleMode::Shrink, full,
         RectPlacement::Center({300, 100}), 1, {810, 310, 300, 100}},
        {"taller screen shrinks to fit the width", 640, 720, CanvasScaleMode::Shrink, full,
         RectPlacement::Center({300, 100}), 1, {245, 335, 150, 50}},
        {"match height on a taller screen", 640, 720, CanvasScaleMode::MatchHeight, full,
         RectPlacement::Center({300, 100}), 1, {170, 310, 300, 100}},
        {"pinned to the upper right corner", 1280, 720, CanvasScaleMode::Shrink, full,
         RectPlacement::At(TextAnchor::UpperRight, {100, 100}, {-20, -20}), 1, {1160, 600, 100, 100}},
        {"filled with an inset", 1280, 720, CanvasScaleMode::Shrink, full, RectPlacement::Fill(40), 1, {40, 40, 1200, 640}},
        {"four different margins", 1280, 720, CanvasScaleMode::Shrink, full, RectPlacement::Insets(10, 20, 30, 40), 1,
         {10, 20, 1240, 660}},
        {"a band across the top fifth", 1280, 720, CanvasScaleMode::Shrink, full, RectPlacement::Band(0.8f, 1.0f), 1,
         {0, 576, 1280, 144}},
        {"inside a corner box", 1280, 720, CanvasScaleMode::Shrink,
         RectPlacement::At(TextAnchor::LowerLeft, {200, 100}), RectPlacement::Center({50, 50}), 1, {75, 25, 50, 50}},
        {"a parent scaled about its centre scales its children", 1280, 720, CanvasScaleMode::Shrink,
         RectPlacement::Center({300, 100}), RectPlacement::At(TextAnchor::LowerLeft, {50, 50}), 2, {340, 260, 100, 100}},
    };
    for (const LayoutCase& c : cases) {
        // A new engine for each row, so no canvas from the previous row is left in the scene.
        Engine engine;
        Canvas::SetScreenSize(c.screenWidth, c.screenHeight);
        Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Canvas");
        canvas.scaleMode = c.mode;
        RectTransform& parent = ui::MakeRect(canvas, "Parent", c.parent);
        // Only x and y are scaled; the factor applies about the parent's pivot, which is why the
        // corner moves as well as the size.
        parent.transform().setLocalScale({c.parentScale, c.parentScale, 1});
        RectTransform& child = ui::MakeRect(parent, "Child", c.child);
        const Rect r = child.GetWorldRect();
        EXPECT_FLOAT_EQ(c.expected.x, r.x) << c.name;
        EXPECT_FLOAT_EQ(c.expected.y, r.y) << c.name;
        EXPECT_FLOAT_EQ(c.expected.width, r.width) << c.name;
        EXPECT_FLOAT_EQ(c.expected.height, r.height) << c.name;
        EXPECT_EQ(&canvas, child.rootCanvas());
    }
    // The size outlives the engines above, so put the reference screen back for whatever runs next
    // in this process.
    Canvas::SetScreenSize(1280, 720);
}

TEST(UIDrawList, DrawsCanvasesBySortingOrderAndChildrenAfterParentsWithGroupAlpha)
{
    Engine engine;
    Canvas::SetScreenSize(1280, 720);
    Scene& scene = engine.activeScene();
    Canvas& top = ui::MakeCanvas(scene, "Top", 3);
    // Made second but with the lower order, so creation order alone would give the wrong list.
    Canvas& bottom = ui::MakeCanvas(scene, "Bottom", -1);
    ui::MakePanel(top, "TopPanel", ui::RectPlacement::Fill(), Color::white());
    Image& outer = ui::MakePanel(bottom, "Outer", ui::RectPlacement::Fill(), Color(1, 1, 1, 0.8f));
    ui::AddCanvasGroup(outer, 0.5f);
    // A bare rect has no graphic and adds no draw item, yet its group must still fade what lies
    // below it.
    RectTransform& holder = ui::MakeRect(outer, "Holder", ui::RectPlacement::Fill());
    ui::AddCanvasGroup(holder, 0.5f);
    Image& inner = ui::MakePanel(holder, "Inner", ui::RectPlacement::Center({10, 10}), Color::white());
    // Inactive, so it must be missing from the collected names.
    ui::MakePanel(outer, "Sibling", ui::RectPlacement::Center({10, 10}), Color::white()).gameObject().SetActive(false);

    std::vector<UIDrawItem> items;
    UIDrawList::Collect(items);
    std::vector<std::string> names;
    for (const UIDrawItem& item : items) {
        names.push_back(item.graphic->name());
    }
    EXPECT_EQ((std::vector<std::string>{"Outer", "Inner", "TopPanel"}), names);
    EXPECT_FLOAT_EQ(0.4f, items[0].color.a);  // 0.8 x 0.5
    EXPECT_FLOAT_EQ(0.25f, items[1].color.a); // nested groups multiply
    EXPECT_EQ(&inner, items[1].graphic);
}

// The 2X CASH button after its use stayed lit: a button that takes no presses is drawn
// grey all over (its label and decorations too), and lit again when it takes them.
TEST(UIDrawList, AButtonThatTakesNoPressesLooksDisabledAllOver)
{
    Engine engine;
    Canvas::SetScreenSize(1280, 720);
    Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Canvas");
    const Color green(0.2f, 0.8f, 0.3f, 1.0f);
    Button& button = ui::MakeButton(canvas, "Twice", "2X CASH", ui::RectPlacement::Center({300, 80}), green);
    ui::MakePanel(button, "Badge", ui::RectPlacement::Center({40, 40}), Color(0.9f, 0.1f, 0.1f, 1.0f));
    // Collects afresh on each call, in draw order, so the same index means the same graphic before
    // and after the switch.
    const auto colours = [] {
        std::vector<UIDrawItem> items;
        UIDrawList::Collect(items);
        std::vector<Color> out;
        for (const UIDrawItem& item : items) {
            out.push_back(item.color);
        }
        return out;
    };
    const std::vector<Color> lit = colours();
    ASSERT_GE(lit.size(), 3u) << "face, label, badge";
    button.interactable = false;
    const std::vector<Color> off = colours();
    ASSERT_EQ(off.size(), lit.size());
    for (std::size_t i = 0; i < off.size(); ++i) {
        SCOPED_TRACE(i);
        // Spread is the gap between the strongest and weakest channel, and is 0 for a pure grey. A
        // colour of (0.2, 0.8, 0.3) has 0.6, so its disabled form may keep at most about 0.18.
        const float spread = std::max({off[i].r, off[i].g, off[i].b}) - std::min({off[i].r, off[i].g, off[i].b});
        const float litSpread = std::max({lit[i].r, lit[i].g, lit[i].b}) - std::min({lit[i].r, lit[i].g, lit[i].b});
        EXPECT_LE(spread, 0.3f * litSpread + 1e-4f) << "greyed";
        // Alpha may stay equal or drop, but must not rise; the small margin lets equal values
        // pass.
        EXPECT_LT(off[i].a, lit[i].a + 1e-4f);
    }
    button.interactable = true;
    EXPECT_EQ(colours()[1].r, lit[1].r) << "lit again";
}

TEST(Image, FillAmountStaysWithinZeroAndOne)
{
    Engine engine;
    Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Canvas");
    Image& bar = ui::MakeFilledImage(canvas, "Bar", ui::RectPlacement::Fill(), Color::green(), FillMethod::Radial360, 0.3f);
    EXPECT_FLOAT_EQ(0.3f, bar.fillAmount());
    EXPECT_EQ(ImageType::Filled, bar.type);
    // Pairs of value set and value read back. NaN compares false with everything, so a plain clamp
    // can let it through; here it must read back as 0.
    const float cases[][2] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.55f, 0.55f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        bar.setFillAmount(c[0]);
        EXPECT_FLOAT_EQ(c[1], bar.fillAmount()) << c[0];
    }
}

} // namespace
} // namespace bd
