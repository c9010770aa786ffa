/*
 * Checks which texels a spherical brush paints on a mesh surface, and what the texture then
 * reports about uploads, coverage and padding. A surface bakes a map from texels to mesh points; a
 * stamp compares those points, placed in the world, with its centre and radius. Several tests
 * recompute that distance themselves and compare texel by texel. PaintAt offers a stamp to the
 * enabled surfaces of the scene, while PaintSphere addresses one surface, so tests that add
 * surfaces in a loop disable each one before the next.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/PrimitiveMesh.h"
#include "tests/support/PaintTestSupport.h"

namespace bd::test {
namespace {

// One case for the parameterised test: how the surface is placed and which stamp is put on it. The
// label also becomes part of the test's name.
struct PlacedStamp {
    const char* what;
    Vector3 position, eulerAngles, scale; // of the surface
    Vector3 center;                      // of the brush, world space
    float radius;
};

// GoogleTest finds this function by the argument's type and uses it to print the case. Without it
// a failure would show the struct as raw bytes.
void PrintTo(const PlacedStamp& stamp, std::ostream* out) { *out << stamp.what; }

// Joins the painting scene with a test parameter, so each placement runs in a fresh scene.
class SpherePainting : public PaintWorld, public ::testing::WithParamInterface<PlacedStamp> {};

// The texels whose surface point is within the radius are painted and no others,
// wherever the surface stands and however it is scaled (a squashed surface still
// takes a round world-space stamp).
TEST_P(SpherePainting, PaintsExactlyTheTexelsInside)
{
    const PlacedStamp& stamp = GetParam();
    // Width and height differ, so a mix-up of x and y would paint the wrong texels.
    constexpr int kWidth = 96, kHeight = 64;
    PaintableSurface& surface = AddSurface("Face", MakeUnitQuad(), kWidth, kHeight);
    ASSERT_TRUE(surface.Bake());
    // Moved after baking: stamps must use the transform at painting time.
    Transform& placed = surface.transform();
    placed.setPosition(stamp.position);
    placed.setEulerAngles(stamp.eulerAngles);
    placed.setLocalScale(stamp.scale);

    const int inside = PaintAt(stamp.center, stamp.radius, Color::green());

    const Matrix4x4 toWorld = placed.localToWorldMatrix();
    int expectedInside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The texel's point is taken to world space before measuring, since the stamp is round
            // there and not in the space of a stretched surface.
            const float distance = (toWorld.MultiplyPoint3x4(UnitQuadPoint(x, y, kWidth, kHeight)) - stamp.center).magnitude();
            if (std::fabs(distance - stamp.radius) < 1e-4f) {
                continue; // on the rim: either answer is right
            }
            const bool wanted = distance < stamp.radius;
            expectedInside += wanted ? 1 : 0;
            const Rgba8 expected = wanted ? Rgba8{0, 255, 0, 255} : kUnpainted;
            ASSERT_EQ(surface.paintTexture()->GetTexel(x, y), expected)
                << stamp.what << ": texel " << x << "," << y << " at distance " << distance;
        }
    }
    EXPECT_GT(expectedInside, 20) << "the case should paint a real patch";
    // The margin of 4 allows for rim texels, which the loop leaves out of its own count but the
    // painter may have included.
    EXPECT_NEAR(inside, expectedInside, 4);
}

// Off the surface plane, the sphere of radius 0.19 is centred 0.12 away from the quad and cuts a
// smaller disc of radius sqrt(0.0361 - 0.0144), about 0.147. The corner case hangs over two edges.
// The stretched case scales x by 3 and y by 0.5, so a round stamp covers an oval of texels.
INSTANTIATE_TEST_SUITE_P(
    Placements, SpherePainting,
    ::testing::Values(
        PlacedStamp{"centred", {}, {}, {1, 1, 1}, {0.0f, 0.0f, 0.0f}, 0.21f},
        PlacedStamp{"off the surface plane", {}, {}, {1, 1, 1}, {0.13f, -0.07f, 0.12f}, 0.19f},
        PlacedStamp{"over the corner", {}, {}, {1, 1, 1}, {-0.47f, 0.49f, 0.0f}, 0.23f},
        PlacedStamp{"moved and turned", {2.0f, 1.0f, -3.0f}, {30.0f, 50.0f, 10.0f}, {1, 1, 1}, {2.05f, 1.1f, -3.02f}, 0.17f},
        PlacedStamp{"stretched", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 20.0f}, {3.0f, 0.5f, 1.0f}, {0.4f, 0.05f, 1.03f}, 0.31f}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "moved and turned" becomes
        // "moved_and_turned".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(PaintWorld, OnlyEnabledSurfacesOnActiveObjectsTakePaint)
{
    PaintableSurface& enabled = AddSurface("Enabled", MakeUnitQuad(), 32, 32);
    PaintableSurface& disabled = AddSurface("Disabled", MakeUnitQuad(), 32, 32);
    PaintableSurface& hidden = AddSurface("Hidden", MakeUnitQuad(), 32, 32);
    disabled.setEnabled(false);
    hidden.gameObject().SetActive(false);

    EXPECT_GT(PaintAt({}, 0.2f, Color::red()), 0);
    EXPECT_GT(CountPainted(*enabled.paintTexture()), 0);
    EXPECT_EQ(CountPainted(*disabled.paintTexture()), 0) << "a switched-off surface takes no paint";
    EXPECT_EQ(CountPainted(*hidden.paintTexture()), 0) << "a surface on a hidden object takes no paint";

    disabled.setEnabled(true);
    PaintAt({}, 0.2f, Color::red());
    // The first surface has now had the same stamp twice and the other one once. Repainting the
    // same texels adds none, so the counts must agree.
    EXPECT_EQ(CountPainted(*disabled.paintTexture()), CountPainted(*enabled.paintTexture()))
        << "switched on again, it is painted like the other";

    enabled.setEnabled(false);
    const int before = CountPainted(*enabled.paintTexture());
    // Twice the earlier radius, so the count would grow if the disabled surface still took paint.
    PaintAt({}, 0.4f, Color::red());
    EXPECT_EQ(CountPainted(*enabled.paintTexture()), before) << "switching off keeps the paint and takes no more";
}

TEST_F(PaintWorld, TheBrushPaintsEachFrameWhileItsObjectIsActive)
{
    PaintableSurface& surface = AddSurface("Face", MakeUnitQuad(), 32, 32);
    // Here the brush object paints during the engine step, with no direct PaintAt call.
    brushObject.transform().setPosition({0.3f, 0.3f, 0.0f});
    brush.radius = 0.1f;
    brush.color = Color::blue();
    engine.Step(1.0f / 60.0f);
    const int first = CountPainted(*surface.paintTexture());
    EXPECT_GT(first, 0);

    // The new place is about 0.85 from the old one with a radius of 0.1, so paint there would
    // certainly raise the count.
    brushObject.transform().setPosition({-0.3f, -0.3f, 0.0f});
    brushObject.SetActive(false);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(CountPainted(*surface.paintTexture()), first) << "an inactive brush does not paint";
    brushObject.SetActive(true);
    engine.Step(1.0f / 60.0f);
    EXPECT_GT(CountPainted(*surface.paintTexture()), first);
}

TEST_F(PaintWorld, ClearRestoresTheUnpaintedTextureAndItsCounters)
{
    PaintableSurface& surface = AddSurface("Face", MakeUnitQuad(), 40, 40);
    PaintableTexture& texture = *surface.paintTexture();
    ChannelCoverage& alpha = texture.TrackCoverage(PaintChannel::Alpha, 0.5f);
    PaintAt({0.1f, 0.0f, 0.0f}, 0.3f, Color::red());
    PaintAt({-0.2f, 0.1f, 0.0f}, 0.2f, Color{1.0f, 235 / 255.0f, 4 / 255.0f, 1.0f});
    ASSERT_GT(alpha.coveredTexels(), 0);
    // Empties the pending rectangle, so what is pending after the clear was caused by the clear.
    texture.texture()->TakePendingUpload(); // as if drawn

    surface.Clear();
    EXPECT_EQ(CountPainted(texture), 0);
    EXPECT_EQ(alpha.coveredTexels(), 0);
    EXPECT_EQ(alpha.ratio(), 0.0f);
    EXPECT_EQ(texture.texture()->pendingUpload(), (PixelRect{0, 0, 40, 40})) << "the whole image is sent again";
    EXPECT_EQ(texture.texture()->GetPixel(3, 3), Color::clear());

    // A texture whose unpainted colour already meets the threshold reads fully covered.
    PaintableTexture white(8, 8, Color::white());
    ChannelCoverage& red = white.TrackCoverage(PaintChannel::Red, 0.5f);
    white.PaintTexel(1, 1, Rgba8::From(Color::black()));
    // One black texel among 8 * 8 = 64 leaves 63 that meet the red threshold, and clearing to
    // white brings it back.
    EXPECT_EQ(red.coveredTexels(), 63);
    white.Clear();
    EXPECT_EQ(red.coveredTexels(), 64);
    EXPECT_EQ(red.ratio(), 1.0f);
}

TEST_F(PaintWorld, PaintingSendsOnlyTheChangedRectangle)
{
    PaintableSurface& surface = AddSurface("Face", MakeUnitQuad(), 100, 100);
    Texture2D& image = *surface.paintTexture()->texture();
    // Drops the upload still due from creating the texture, which would otherwise hide the small
    // rectangle of the stamp.
    image.TakePendingUpload();
    const auto version = image.version();

    PaintAt({0.0f, 0.0f, 0.0f}, 0.1f, Color::red()); // texels 40..59 across
    const PixelRect sent = image.TakePendingUpload();
    EXPECT_GT(image.version(), version);
    // Texel centres lie at (i + 0.5) / 100 - 0.5. Texel 40 is at -0.095, inside the radius of 0.1,
    // and texel 39 at -0.105 is outside. By symmetry 59 is the last one in, which gives 20 texels
    // each way.
    EXPECT_EQ(sent, (PixelRect{40, 40, 20, 20}));

    const auto after = image.version();
    PaintAt({0.0f, 0.0f, 0.0f}, 0.1f, Color::red());
    EXPECT_EQ(image.version(), after) << "repainting the same colour changes nothing to send";
    EXPECT_TRUE(image.pendingUpload().empty());
}

// Seams and edges of the texture. Each quad is its own UV island; the islands sit
// apart in the texture while the quads meet on the mesh.
TEST_F(PaintWorld, PaintCrossesUvSeamsAndPadsIslandEdges)
{
    // At 64 texels the left island fills columns 0..23 (0.375 * 64 = 24) and the right one 40..63
    // (0.625 * 64 = 40). Two texels of padding add columns 24, 25, 38 and 39, leaving 26..37
    // untouched.
    constexpr int kSize = 64;
    // Left quad x -1..0 maps to u 0.0..0.375, right quad x 0..1 maps to u 0.625..1.0.
    auto mesh = MakeQuadMesh({{{-1.0f, -0.5f, 0.0f}, Vector3::right(), Vector3::up(), 0.0f, 0.0f, 0.375f, 1.0f},
                              {{0.0f, -0.5f, 0.0f}, Vector3::right(), Vector3::up(), 0.625f, 0.0f, 1.0f, 1.0f}});
    PaintableSurface& surface = AddSurface("Strip", mesh, kSize, kSize, /*seamPadding=*/2);
    PaintableTexture& texture = *surface.paintTexture();

    // On the seam of the mesh: both islands take paint along their facing edges.
    PaintAt({0.0f, 0.0f, 0.0f}, 0.15f, Color::blue());
    EXPECT_EQ(texture.GetTexel(23, 32), Rgba8::From(Color::blue())) << "left island, at its right edge";
    EXPECT_EQ(texture.GetTexel(40, 32), Rgba8::From(Color::blue())) << "right island, at its left edge";
    EXPECT_EQ(texture.GetTexel(25, 32), Rgba8::From(Color::blue())) << "padding beyond the left island's edge";
    EXPECT_EQ(texture.GetTexel(38, 32), Rgba8::From(Color::blue())) << "padding beyond the right island's edge";
    for (int x = 26; x <= 37; ++x) {
        EXPECT_EQ(texture.GetTexel(x, 32), kUnpainted) << "texel " << x << " lies between the islands";
    }
    EXPECT_EQ(texture.GetTexel(5, 32), kUnpainted) << "the far end of the left quad";

    // The coverage area is the islands plus their padding, so full paint reads 1.
    ChannelCoverage& alpha = texture.TrackCoverage(PaintChannel::Alpha, 0.5f);
    // Padding counts on the inner sides alone, because the outer sides and the full height already
    // reach the edge of the texture: 52 columns of 64 rows are 3328 texels.
    EXPECT_EQ(alpha.areaTexels(), (24 + 2 + 24 + 2) * kSize);
    PaintAt({}, 5.0f, Color::blue());
    EXPECT_EQ(alpha.ratio(), 1.0f);
    EXPECT_EQ(CountPainted(texture), alpha.areaTexels()) << "nothing outside the islands and padding is painted";
}

TEST_F(PaintWorld, PaddingRingsAroundAnIslandAndNothingFurther)
{
    struct Case {
        int padding;
        int paintedSide;
    };
    // The island spans texels 16..47, a side of 32, and padding adds its width on both sides: 32 +
    // 2 * 3 = 38 for the last case. The count is a full square, so the corners are padded too.
    for (const Case c : {Case{0, 32}, Case{1, 34}, Case{3, 38}}) {
        auto mesh = MakeQuadMesh({{{-0.5f, -0.5f, 0.0f}, Vector3::right(), Vector3::up(), 0.25f, 0.25f, 0.75f, 0.75f}});
        PaintableSurface& surface = AddSurface("Island", mesh, 64, 64, c.padding);
        PaintAt({}, 2.0f, Color::green());
        EXPECT_EQ(CountPainted(*surface.paintTexture()), c.paintedSide * c.paintedSide) << "padding " << c.padding;
        // The outermost corner of the padding is painted, while the column one step further out is
        // not.
        EXPECT_EQ(surface.paintTexture()->GetTexel(16 - c.padding, 16 - c.padding), Rgba8::From(Color::green()));
        EXPECT_EQ(surface.paintTexture()->GetTexel(15 - c.padding, 32), kUnpainted);
        // Keeps this case's surface out of the stamps of the cases that follow.
        surface.setEnabled(false);
    }
}

TEST_F(PaintWorld, UvsBeyondTheTextureAreClippedToIt)
{
    // UVs -0.5..1.5: only the middle half of the quad lies on the texture.
    auto mesh = MakeQuadMesh({{{-0.5f, -0.5f, 0.0f}, Vector3::right(), Vector3::up(), -0.5f, -0.5f, 1.5f, 1.5f}});
    PaintableSurface& surface = AddSurface("Oversized", mesh, 16, 16);
    PaintAt({}, 1.0f, Color::red());
    // The quad is one unit wide and spans two texture widths, so x from -0.25 to 0.25 fills the
    // whole texture.
    EXPECT_EQ(CountPainted(*surface.paintTexture()), 16 * 16);
    EXPECT_EQ(surface.texelMap().texelCount(), 16 * 16);

    // A control that stands in the same place with ordinary UVs: it proves that the stamp below
    // does hit the quads. At x = 0.4 the oversized quad has u = -0.5 + 0.9 * 2 = 1.3, which is off
    // the texture.
    PaintableSurface& plain = AddSurface("Plain", MakeUnitQuad(), 16, 16);
    plain.Clear();
    surface.Clear();
    PaintAt({0.4f, 0.4f, 0.0f}, 0.05f, Color::red());
    EXPECT_EQ(CountPainted(*surface.paintTexture()), 0) << "that corner of the quad has no texels";
    EXPECT_GT(CountPainted(*plain.paintTexture()), 0);
}

TEST_F(PaintWorld, ASurfaceWithoutWhatItNeedsSaysWhatIsMissing)
{
    struct Case {
        const char* what;
        bool mesh, uvs, texture;
        const char* message;
    };
    for (const Case& c : {Case{"no texture", true, true, false, "no paint texture"},
                          Case{"no mesh", false, false, true, "no mesh"},
                          Case{"no UVs", true, false, true, "without UVs"}}) {
        // The object is named after the case, so the log can be checked for the name as well as
        // for the reason.
        GameObject& object = engine.activeScene().CreateGameObject(c.what);
        if (c.mesh) {
            auto mesh = MakeUnitQuad();
            if (!c.uvs) {
                // Removes the UVs but keeps the vertices, to tell a mesh without UVs from no mesh
                // at all.
                mesh->SetUVs({});
            }
            object.AddComponent<MeshRenderer>(mesh, nullptr);
        }
        auto* surface = object.AddComponent<PaintableSurface>();
        if (c.texture) {
            surface->setPaintTexture(std::make_shared<PaintableTexture>(8, 8));
        }
        LogCapture log;
        EXPECT_FALSE(surface->Bake()) << c.what;
        // A second attempt that fails for the same reason: it must paint nothing and add no
        // further message, which the count below confirms.
        EXPECT_EQ(surface->PaintSphere({}, 1.0f, Rgba8{255, 0, 0, 255}), 0) << c.what;
        ASSERT_EQ(log.count(LogLevel::Error), 1) << c.what << ": reported once, not on every stamp";
        EXPECT_TRUE(log.contains(c.message)) << log.lines().front().text;
        EXPECT_TRUE(log.contains(c.what)) << "names the object: " << log.lines().front().text;
        surface->setEnabled(false);
    }
}

TEST_F(PaintWorld, AChangedMeshIsMappedAgain)
{
    auto mesh = MakeUnitQuad();
    PaintableSurface& surface = AddSurface("Face", mesh, 32, 32);
    PaintAt({0.3f, 0.0f, 0.0f}, 0.1f, Color::red());
    // Texel 25 of 32 has its centre at 25.5 / 32 - 0.5, about 0.297, well within the stamp at 0.3.
    EXPECT_EQ(surface.paintTexture()->GetTexel(25, 16), Rgba8::From(Color::red()));

    // Mirror the quad: the texel that lay at x = +0.3 now lies at x = -0.3.
    std::vector<Vector3> mirrored = mesh->vertices();
    for (Vector3& v : mirrored) {
        v.x = -v.x;
    }
    // Nothing asks the surface to bake again; it has to notice the new vertices by the next stamp.
    mesh->SetVertices(mirrored);
    surface.Clear();
    PaintAt({-0.3f, 0.0f, 0.0f}, 0.1f, Color::red());
    EXPECT_EQ(surface.paintTexture()->GetTexel(25, 16), Rgba8::From(Color::red()));
    // Texel 6 lay at -0.297 before the mirroring, so a map left over from the old vertices would
    // have painted this one instead.
    EXPECT_EQ(surface.paintTexture()->GetTexel(6, 16), kUnpainted);
}

// A round body spreads its texels through a grid of many cells in every direction:
// each stamp must paint exactly the texels whose surface point it holds.
TEST_F(PaintWorld, StampsOnACurvedSurfacePaintExactlyTheTexelsInside)
{
    PaintableSurface& head = AddSurface("Head", PrimitiveMesh::Create(PrimitiveType::Sphere), 128, 128);
    head.transform().setPosition({0.5f, 1.6f, 0.2f});
    head.transform().setEulerAngles({10.0f, 200.0f, 0.0f});
    // A quarter of the mesh's size, so the radii below, given in world units, have to be matched
    // against scaled points.
    head.transform().setLocalScale({0.25f, 0.25f, 0.25f});
    ASSERT_TRUE(head.Bake());
    const SurfaceTexelMap& map = head.texelMap();
    // With few cells the test would say little about searching the grid, so it insists on many.
    ASSERT_GT(head.texelMap().gridCellCount(), 1000);

    // The cases range from small patches to a radius of 0.2 placed close to the head's centre, and
    // include centres on either side of it.
    struct Stamp {
        Vector3 offset; // from the head's centre, world space
        float radius;
        Color color;
    };
    const Matrix4x4 toWorld = head.transform().localToWorldMatrix();
    for (const Stamp& stamp : {Stamp{{0.0f, 0.0f, -0.125f}, 0.05f, Color::red()},
                               Stamp{{0.09f, 0.06f, 0.0f}, 0.031f, Color::blue()},
                               Stamp{{0.0f, 0.13f, 0.01f}, 0.07f, Color::green()},
                               Stamp{{-0.03f, -0.02f, 0.0f}, 0.2f, Color::black()}}) {
        // Makes each stamp stand alone, so texels outside it can be expected to be unpainted.
        head.Clear();
        const Vector3 center = head.transform().position() + stamp.offset;
        PaintAt(center, stamp.radius, stamp.color);
        int painted = 0;
        // Walks the baked map, which gives both the mesh point and the texture coordinate of a
        // texel. Texels that belong to no surface point are not looked at here.
        for (int i = 0; i < map.texelCount(); ++i) {
            const float distance = (toWorld.MultiplyPoint3x4(map.pointAt(i)) - center).magnitude();
            if (std::fabs(distance - stamp.radius) < 1e-4f) {
                continue;
            }
            const TexelCoord t = map.texelAt(i);
            const bool wanted = distance < stamp.radius;
            painted += wanted ? 1 : 0;
            ASSERT_EQ(head.paintTexture()->GetTexel(t.x, t.y), wanted ? Rgba8::From(stamp.color) : kUnpainted)
                << "texel " << t.x << "," << t.y << " at " << distance << " from a stamp of radius " << stamp.radius;
        }
        EXPECT_GT(painted, 30);
    }
}

// A dragged brush repaints mostly what its last stamp painted, and the kit skips
// that part; the result must still be every texel of every stamp, and anything that
// wrote the texture in between (a clear, a single texel, another surface on the
// same texture) must be painted over again.
TEST_F(PaintWorld, ADraggedStrokePaintsTheWholeUnionOfItsStamps)
{
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 from, to; // the stroke, world space
        float radius;
    };
    const Case cases[] = {
        {"flat", MakeUnitQuad(), {-0.4f, -0.3f, 0.0f}, {0.35f, 0.2f, 0.05f}, 0.08f},
        {"curved", PrimitiveMesh::Create(PrimitiveType::Sphere), {-0.3f, 0.2f, -0.45f}, {0.3f, -0.1f, -0.4f}, 0.1f},
    };
    constexpr int kStamps = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintableSurface& surface = AddSurface(c.what, c.mesh, 96, 96);
        PaintableTexture& texture = *surface.paintTexture();
        ASSERT_TRUE(surface.Bake());
        const SurfaceTexelMap& map = surface.texelMap();
        std::vector<Vector3> centers;
        for (int i = 0; i < kStamps; ++i) {
            // Runs from 0 at the first stamp to exactly 1 at the last. The flat stroke is about
            // 0.9 long, so neighbouring stamps lie 0.023 apart with a radius of 0.08 and overlap
            // heavily.
            const float t = static_cast<float>(i) / (kStamps - 1);
            centers.push_back(c.from + (c.to - c.from) * t);
            PaintAt(centers.back(), c.radius, Color::red());
            if (i == 10) {
                texture.Clear();
                // Stamp 10 was painted just before the clear, so the expected union starts with
                // stamp 11.
                centers.clear(); // what came before is gone, this stamp too
            }
            if (i == 20) {
                // A texel inside the last stamp turns blue behind the brush's back.
                for (int k = 0; k < map.texelCount(); ++k) {
                    // Mesh points serve as world points here because these surfaces are never
                    // moved. Half the radius plus one step of the stroke is still less than the
                    // radius, so the next stamp is sure to hold this texel and must turn it red
                    // again.
                    if ((map.pointAt(k) - centers.back()).magnitude() < 0.5f * c.radius) {
                        texture.PaintTexel(map.texelAt(k).x, map.texelAt(k).y, Rgba8::From(Color::blue()));
                        // One foreign texel is enough to require repainting.
                        break;
                    }
                }
            }
        }
        int painted = 0;
        for (int k = 0; k < map.texelCount(); ++k) {
            float nearest = 1e9f;
            for (const Vector3& center : centers) {
                // A texel belongs to the union of equal spheres exactly when its nearest centre is
                // closer than the radius, so one minimum replaces a test against each stamp.
                nearest = std::min(nearest, (map.pointAt(k) - center).magnitude());
            }
            if (std::fabs(nearest - c.radius) < 1e-4f) {
                continue;
            }
            const bool wanted = nearest < c.radius;
            painted += wanted ? 1 : 0;
            const TexelCoord t = map.texelAt(k);
            ASSERT_EQ(texture.GetTexel(t.x, t.y), wanted ? Rgba8::From(Color::red()) : kUnpainted)
                << "texel " << t.x << "," << t.y << ", " << nearest << " from the nearest stamp";
        }
        // Guards against a stroke that touches almost nothing and would pass the comparison
        // trivially.
        EXPECT_GT(painted, 200);
        EXPECT_EQ(texture.TrackCoverage(PaintChannel::Red, 0.5f).coveredTexels(), texture.CountCovered(PaintChannel::Red, 0.5f));
        surface.setEnabled(false);
    }

    // Two surfaces on one texture: a stamp through the other one breaks the first's memory.
    auto shared = std::make_shared<PaintableTexture>(64, 64, Color::clear());
    PaintableSurface& left = AddSurface("Left", MakeUnitQuad(), 64, 64);
    PaintableSurface& right = AddSurface("Right", MakeUnitQuad(), 64, 64);
    left.setPaintTexture(shared);
    right.setPaintTexture(shared);
    // Moved far away, so a stamp at one quad does not reach the other. They still meet in the
    // texture, because both use the same UVs.
    right.transform().setPosition({5.0f, 0.0f, 0.0f});
    EXPECT_GT(left.PaintSphere({}, 0.2f, Rgba8{255, 0, 0, 255}), 0);
    EXPECT_GT(right.PaintSphere({5.0f, 0.0f, 0.0f}, 0.3f, Rgba8{0, 255, 0, 255}), 0) << "green over the same texels";
    // The green stamp of radius 0.3 covered the whole red patch of 0.2. Left must not treat this
    // nearly identical stamp as already done, or the texels would stay green.
    EXPECT_GT(left.PaintSphere({0.01f, 0.0f, 0.0f}, 0.2f, Rgba8{255, 0, 0, 255}), 0) << "red must go on again";
    // The centre of texel 32 is at 32.5 / 64 - 0.5, about 0.008, near the middle of the last red
    // stamp.
    EXPECT_EQ(shared->GetTexel(32, 32), (Rgba8{255, 0, 0, 255}));
}

} // namespace
} // namespace bd::test
