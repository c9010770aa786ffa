/*
 * Checks which changes make Transform::ChangedSince report that a leaf's world pose may have
 * moved. Each case builds a fresh hierarchy, takes the change count, makes one change and asks the
 * leaf about that count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace bd {
namespace {

// A chain root > middle > leaf and an unrelated object: which changes tell the leaf
// its world pose may have moved since a count was taken, and which do not.
TEST(TransformChanges, ALeafHearsOfChangesToItselfAndItsParentsOnly)
{
    struct Case {
        const char* label;
        std::function<void(Transform& root, Transform& middle, Transform& leaf, Transform& other)> change;
        bool leafChanged;
    };
    const Case cases[] = {
        {"nothing", [](Transform&, Transform&, Transform&, Transform&) {}, false},
        {"another object moves", [](Transform&, Transform&, Transform&, Transform& o) { o.setPosition({1, 2, 3}); }, false},
        {"the leaf moves", [](Transform&, Transform&, Transform& l, Transform&) { l.setLocalPosition({0, 1, 0}); }, true},
        {"the leaf turns", [](Transform&, Transform&, Transform& l, Transform&) { l.Rotate({0, 30, 0}); }, true},
        {"the middle scales", [](Transform&, Transform& m, Transform&, Transform&) { m.setLocalScale({2, 2, 2}); }, true},
        {"the root turns", [](Transform& r, Transform&, Transform&, Transform&) { r.setLocalEulerAngles({0, 90, 0}); }, true},
        {"the leaf changes parent", [](Transform&, Transform&, Transform& l, Transform& o) { l.SetParent(&o, false); }, true},
        {"another object takes the leaf's parent as its own",
         [](Transform&, Transform& m, Transform&, Transform& o) { o.SetParent(&m, false); }, false},
    };
    // A new engine for each case keeps the moves and new parents of one out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Engine engine;
        Scene& scene = engine.activeScene();
        Transform& root = scene.CreateGameObject("Root").transform();
        Transform& middle = scene.CreateGameObject("Middle").transform();
        Transform& leaf = scene.CreateGameObject("Leaf").transform();
        Transform& other = scene.CreateGameObject("Other").transform();
        middle.SetParent(&root);
        leaf.SetParent(&middle);
        // Taken after the parents are set, since SetParent is itself a change. The count is static
        // and does not belong to this engine, so only comparison with a count taken here has
        // meaning.
        const std::uint64_t before = Transform::changeCount();
        EXPECT_FALSE(leaf.ChangedSince(before));
        c.change(root, middle, leaf, other);
        // Moving the root or middle must reach the leaf, while a new sibling under the middle must
        // not.
        EXPECT_EQ(leaf.ChangedSince(before), c.leafChanged);
        // Whatever happened, a count taken now covers it, so a reader that stores the new count is
        // not told twice.
        EXPECT_FALSE(leaf.ChangedSince(Transform::changeCount()));
    }
}

} // namespace
} // namespace bd
