/*
 * Checks the property store of materials and the change tracking of textures. A material answers
 * for the properties its shader declares and for those set by hand, and reads of unset ones give
 * neutral values. A texture separates editing from publishing: edits mark it dirty, and applying
 * them raises its version and queues a rectangle for upload. Taking that rectangle empties the
 * queue.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace bd {
namespace {

TEST(Material, HasPropertyAnswersForTheShaderAndForWhatWasSet)
{
    struct Case {
        ShaderKind shader;
        const char* property;
        bool expected;
    } cases[] = {
        {ShaderKind::Lit, "_Color", true},
        {ShaderKind::Lit, "_MainTex", true},
        {ShaderKind::Lit, "_ReflectionTex", false}, // a mirror only feeds shaders that read it
        {ShaderKind::Projector, "_ReflectionTex", true},
        {ShaderKind::Projector, "_ProjMatrix", true},
        {ShaderKind::Unlit, "_Wobble", false},
    };
    for (const Case& c : cases) {
        // A new material for each row has nothing set, so the answer comes from the shader kind
        // alone.
        EXPECT_EQ(Material(c.shader).HasProperty(c.property), c.expected) << c.property;
    }
    Material custom(ShaderKind::Unlit);
    // The table above shows that Unlit lacks this name, so only the set call can make it present.
    custom.SetFloat("_Wobble", 2.0f);
    EXPECT_TRUE(custom.HasProperty("_Wobble"));
}

TEST(Material, PropertiesKeepTheirValueAndTypeUnsetOnesReadNeutral)
{
    Material m(ShaderKind::Projector, Color::red());
    auto reflection = std::make_shared<RenderTexture>(256, 256);
    m.SetTexture("_ReflectionTex", reflection);
    const Matrix4x4 projection = Matrix4x4::Translate({0.5f, 0.5f, 0.5f});
    m.SetMatrix("_ProjMatrix", projection);

    EXPECT_EQ(m.color(), Color::red());
    // The material takes a shared pointer but gives back a raw one, hence the comparison with
    // get().
    EXPECT_EQ(m.GetTexture("_ReflectionTex"), reflection.get());
    EXPECT_EQ(m.GetMatrix("_ProjMatrix"), projection);
    EXPECT_EQ(m.GetMatrix("_Other"), Matrix4x4::identity());
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetFloat("_ProjMatrix"), 0.0f) << "a matrix does not read as a float";
    // Setting null is allowed and makes the property read like one that was never set.
    m.SetTexture("_ReflectionTex", nullptr);
    EXPECT_EQ(m.GetTexture("_ReflectionTex"), nullptr);
}

TEST(Texture2D, PixelEditsAreDirtyUntilApplied)
{
    Texture2D texture(4, 2, Color::black());
    EXPECT_FALSE(texture.dirty());
    const auto version = texture.version();
    texture.SetPixel(3, 1, Color::green());
    // The image is 4 by 2, so its last valid pixel is (3, 1).
    texture.SetPixel(9, 9, Color::red()); // off the edge: ignored
    EXPECT_TRUE(texture.dirty());
    EXPECT_EQ(texture.version(), version) << "uploads wait for Apply";
    texture.Apply();
    EXPECT_FALSE(texture.dirty());
    EXPECT_GT(texture.version(), version);
    EXPECT_EQ(texture.GetPixel(3, 1), Color::green());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::black());
}

TEST(Texture2D, RegionApplyQueuesOnlyTheChangedRectangleForUpload)
{
    Texture2D texture(8, 8, Color::black());
    // The initial whole-image rectangle has to be taken first, or it would swallow the small
    // regions joined below.
    EXPECT_EQ(texture.TakePendingUpload(), (PixelRect{0, 0, 8, 8})) << "a new image uploads whole";
    EXPECT_TRUE(texture.pendingUpload().empty()) << "taking it leaves nothing pending";

    const auto version = texture.version();
    // Four bytes per pixel and eight pixels per row: (2 * 8 + 1) * 4 = 68 is the first byte of
    // pixel (1, 2). Writing through the raw buffer bypasses SetPixel, yet the texture must still
    // count as dirty.
    texture.MutablePixels()[(2 * 8 + 1) * 4] = 255;
    EXPECT_TRUE(texture.dirty());
    texture.ApplyRegion({1, 2, 1, 1});
    texture.ApplyRegion({5, 6, 6, 6}); // runs off the edge: clipped
    EXPECT_FALSE(texture.dirty());
    EXPECT_GT(texture.version(), version);
    // {5, 6, 6, 6} is clipped to {5, 6, 3, 2}. Joined with {1, 2, 1, 1} it spans x from 1 to 8 and
    // y from 2 to 8, which is {1, 2, 7, 6}.
    EXPECT_EQ(texture.pendingUpload(), (PixelRect{1, 2, 7, 6})) << "both rectangles, joined and clipped";

    const auto before = texture.version();
    texture.ApplyRegion({20, 20, 2, 2});
    EXPECT_EQ(texture.version(), before) << "a rectangle wholly outside changes nothing";
    texture.Apply();
    // A full Apply widens the pending rectangle to the whole image.
    EXPECT_EQ(texture.TakePendingUpload(), (PixelRect{0, 0, 8, 8}));
}

} // namespace
} // namespace bd
