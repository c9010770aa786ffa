/*
 * Checks how two canvas groups, one on the popup and one on the panel inside it, combine when a
 * tap looks for its target. Each case sets flags on both groups, taps once and compares the
 * recorded button names.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/UITestSupport.h"

namespace bd {
namespace {
using test::MenuFixture;

// The settings popup (a full-screen dimmer holding a panel with CloseBtn) opened over
// the menu, with a second group on its panel: both groups must count.
TEST(NestedCanvasGroups, InnerAndOuterGroupsBothDecideWhatAPressHits)
{
    struct Case {
        const char* name;
        std::function<void(CanvasGroup& outer, CanvasGroup& inner)> setup;
        Vector2 tap;
        const char* clicked;
    };
    // CloseBtn lies on the panel, while the play point is under it (the panel spans x 340..940, y
    // 160..560), so "PlayBtn" means the whole popup let the tap through. In the first case the
    // combined alpha is 0.5 x 0.5 = 0.25, still above 0.
    const Case cases[] = {
        {"alphas multiply: 0.5 outside and 0.5 inside still takes clicks",
         [](CanvasGroup& o, CanvasGroup& i) { o.alpha = i.alpha = 0.5f; }, test::kClosePoint, "CloseBtn"},
        {"an inner group at alpha 0 lets the tap through its panel to the dimmer",
         [](CanvasGroup&, CanvasGroup& i) { i.alpha = 0.0f; }, test::kClosePoint, ""},
        {"an outer group at alpha 0 hides an inner one at alpha 1", [](CanvasGroup& o, CanvasGroup&) { o.alpha = 0.0f; },
         test::kPlayPoint, "PlayBtn"},
        {"an outer group that does not block wins over an inner one that does",
         [](CanvasGroup& o, CanvasGroup& i) {
             o.blocksRaycasts = false;
             i.blocksRaycasts = true;
         },
         test::kPlayPoint, "PlayBtn"},
        {"an outer non-interactable group locks buttons an inner group allows",
         [](CanvasGroup& o, CanvasGroup& i) {
             o.interactable = false;
             i.interactable = true;
         },
         test::kClosePoint, ""},
        {"a disabled group does not count",
         [](CanvasGroup& o, CanvasGroup&) {
             o.alpha = 0.0f;
             o.interactable = false;
             // Either setting above would stop the click on CloseBtn if this group still counted.
             o.setEnabled(false);
         },
         test::kClosePoint, "CloseBtn"},
    };
    for (const Case& c : cases) {
        MenuFixture menu;
        menu.popup->SetActive(true);
        // CloseBtn's parent is the panel, which gets its group here; the fixture adds one to the
        // popup's root alone.
        CanvasGroup& inner = *menu.close->transform().parent()->gameObject().AddComponent<CanvasGroup>();
        c.setup(*menu.popupGroup, inner);
        menu.Tap(c.tap);
        EXPECT_EQ(c.clicked, menu.Clicked()) << c.name;
    }
}

} // namespace
} // namespace bd
