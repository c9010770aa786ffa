/*
 * Five objects, each with a mesh renderer, are created in one scene and switched on and off as a
 * table case says, and the registry's order is then compared with the expected names. Each case
 * ends by destroying one object and stepping the engine, which must drop that renderer and leave
 * the others in place. The registry is reached without naming an engine, so what it returns is
 * filtered to the case's own objects first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderRegistry.h"

namespace bd {
namespace {

// The names of the registered renderers among `ours`, in registry order.
std::vector<std::string> Registered(const std::vector<GameObject*>& ours)
{
    std::vector<std::string> names;
    for (const Renderer* renderer : RenderRegistry::renderers()) {
        // Matching is by address. At the last check `ours` still holds the destroyed object's
        // pointer, which works because its entries are compared and not dereferenced.
        if (std::find(ours.begin(), ours.end(), &renderer->gameObject()) != ours.end()) {
            names.push_back(renderer->name());
        }
    }
    return names;
}

struct SwitchCase {
    const char* what;
    std::vector<std::pair<int, bool>> switches; // object index, active
    std::vector<std::string> expected;
};

class RenderRegistrySwitching : public ::testing::TestWithParam<SwitchCase> {};

// The registry holds each enabled renderer once, in enabling order, however objects
// are switched: first, last and middle ones leave, come back and are switched twice.
TEST_P(RenderRegistrySwitching, HoldsEachEnabledRendererOnceInEnablingOrder)
{
    Engine engine;
    std::vector<GameObject*> objects;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.AddComponent<MeshRenderer>(PrimitiveMesh::Create(PrimitiveType::Cube), nullptr);
        objects.push_back(&object);
    }
    // A renderer's place comes from its latest enabling: with {0, false}, {0, true} A leaves the
    // front and rejoins behind E. Switching to the state already held must change nothing.
    for (const auto& [index, active] : GetParam().switches) {
        objects[static_cast<size_t>(index)]->SetActive(active);
    }
    EXPECT_EQ(Registered(objects), GetParam().expected);
    const std::vector<std::string> before = Registered(objects);
    Destroy(objects[2]);
    engine.Step(1.0f / 60.0f);
    std::vector<std::string> after = before;
    // If the case already switched C off, there is nothing to erase and the order must stay as it
    // was.
    after.erase(std::remove(after.begin(), after.end(), "C"), after.end());
    EXPECT_EQ(Registered(objects), after) << "a destroyed renderer leaves, the others keep their order";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderRegistrySwitching,
    ::testing::Values(SwitchCase{"none", {}, {"A", "B", "C", "D", "E"}},
                      SwitchCase{"last out and back", {{4, false}, {4, true}}, {"A", "B", "C", "D", "E"}},
                      SwitchCase{"first out and back", {{0, false}, {0, true}}, {"B", "C", "D", "E", "A"}},
                      SwitchCase{"middle out", {{2, false}}, {"A", "B", "D", "E"}},
                      SwitchCase{"on twice", {{1, true}, {1, true}}, {"A", "B", "C", "D", "E"}},
                      SwitchCase{"off twice", {{3, false}, {3, false}}, {"A", "B", "C", "E"}},
                      SwitchCase{"all out, back in reverse",
                                 {{0, false}, {1, false}, {2, false}, {3, false}, {4, false},
                                  {4, true}, {3, true}, {2, true}, {1, true}, {0, true}},
                                 {"E", "D", "C", "B", "A"}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        // Test names may hold only letters, digits and underscores, so "last out and back" becomes
        // last_out_and_back.
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
} // namespace bd
