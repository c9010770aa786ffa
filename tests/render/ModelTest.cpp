/*
 * Loads a small glTF binary with known content and checks what the loader makes of it: nodes,
 * meshes, materials, blend shapes, skins and clips, all turned into the engine's space and units.
 * The same model is then instantiated into a scene, where its skinned renderers must bake the
 * expected vertices. The cache is checked for sharing one model per file. The last tests feed
 * missing, damaged and extreme files to the loader and expect a ContentError that begins with the
 * name given for the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"

// The fixture is written by tests/render/data/make_fixtures.py with known glTF values;
// each expectation below is that value seen through the mirror into the engine's space.

namespace bd {
namespace {

// The folder comes from the build as a macro.
const std::filesystem::path kData = BD_TEST_DATA_DIR;

// Calls Model::Load directly rather than the cache. A ContentError thrown here fails the test that
// asked for the fixture.
std::shared_ptr<const Model> Fixture() { return Model::Load(kData / "fixture.glb", "fixture.glb"); }

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between the two, so this tolerance lets through about 1.6 degrees.
void ExpectNear(Quaternion actual, Quaternion expected, const std::string& what)
{
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-4f) << what;
}

// A name that is not found fails the test but returns node 0, so the caller can go on. The
// reference points into the model, which is why the tests keep the model in a local variable.
const ModelNode& NodeNamed(const Model& model, const char* name)
{
    const int index = model.FindNode(name);
    EXPECT_GE(index, 0) << name;
    return model.nodes().at(static_cast<size_t>(std::max(index, 0)));
}

TEST(ModelTest, NodeTreeKeepsNamesTagsAndHierarchy)
{
    const auto model = Fixture();
    ASSERT_EQ(model->nodes().size(), 7u);
    ASSERT_EQ(model->rootNodes().size(), 4u);
    // Root nodes are listed as indices into nodes(), not as nodes.
    EXPECT_EQ(model->nodes()[static_cast<size_t>(model->rootNodes()[0])].name, "Root");

    const ModelNode& tri = NodeNamed(*model, "Tri");
    // The part after '#' becomes the tag and is cut from the name, so the node is found as plain
    // "Tri".
    EXPECT_EQ(tri.tag, "Marker"); // from "Tri#Marker"
    EXPECT_EQ(model->nodes()[static_cast<size_t>(tri.parent)].name, "Root");
    EXPECT_EQ(NodeNamed(*model, "Spine").tag, "Bone"); // from the node's extras
    EXPECT_EQ(NodeNamed(*model, "Hips").tag, "Untagged");
    EXPECT_FALSE(tri.castShadows);
    EXPECT_TRUE(NodeNamed(*model, "Body").castShadows);
    // Paths join the names from the root node down with '/'. The clips name their targets in the
    // same form.
    EXPECT_EQ(model->NodePath(model->FindNode("Spine")), "Armature/Hips/Spine");
    EXPECT_EQ(model->FindNode("Nobody"), -1);
}

TEST(ModelTest, MirrorsGltfSpaceIntoTheEngines)
{
    const auto model = Fixture();
    // glTF +z ends at the engine's -z; a yaw of +90 about y becomes -90.
    ExpectNear(NodeNamed(*model, "Root").localPosition, {1, 2, -3}, "root position");
    ExpectNear(NodeNamed(*model, "Tri").localPosition, {0, 0, -5}, "child at glTF +z");
    // Kept for the matrix node below, which has to come out with the same rotation.
    const Quaternion rootRotation = NodeNamed(*model, "Root").localRotation;
    ExpectNear(rootRotation, Quaternion::Euler(0, -90, 0), "root rotation");
    // The mirrored rotation still turns a mirrored direction into the mirror of its turned self:
    // glTF turns +z to +x under this yaw, so the engine turns -z to +x.
    ExpectNear(rootRotation * Vector3{0, 0, -1}, {1, 0, 0}, "rotated direction");
    // A node given by a matrix: the same yaw with a uniform scale of 2, read apart and mirrored.
    const ModelNode& byMatrix = NodeNamed(*model, "ByMatrix");
    ExpectNear(byMatrix.localPosition, {1, 2, -3}, "matrix translation");
    ExpectNear(byMatrix.localScale, {2, 2, 2}, "matrix scale");
    ExpectNear(byMatrix.localRotation, rootRotation, "matrix rotation");

    const Mesh& mesh = *model->meshes().at(0).mesh;
    ASSERT_EQ(mesh.vertexCount(), 6);
    // Both parts share one vertex list, with the second part's vertices after the first's.
    ExpectNear(mesh.vertices()[4], {1, 0, -1}, "second part's vertex");
    // Every triangle's front (cross(b - a, c - a)) still faces along its mirrored normal.
    for (size_t i = 0; i < mesh.triangles().size(); i += 3) {
        const Vector3 a = mesh.vertices()[mesh.triangles()[i]];
        const Vector3 b = mesh.vertices()[mesh.triangles()[i + 1]];
        const Vector3 c = mesh.vertices()[mesh.triangles()[i + 2]];
        // Mirroring one axis reverses the winding, so the corner order has to be swapped for the
        // front to stay on the normal's side. With the old order this vector would point the other
        // way and the dot product would be near -1.
        const Vector3 face = Vector3::Cross(b - a, c - a).normalized();
        ExpectNear(mesh.normals()[mesh.triangles()[i]], {0, 0, -1}, "normal");
        EXPECT_GT(Vector3::Dot(face, mesh.normals()[mesh.triangles()[i]]), 0.99f) << "triangle " << i / 3;
    }
    // glTF's v runs down the image; ours runs up.
    EXPECT_FLOAT_EQ(mesh.uv()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(mesh.uv()[2].y, 0.0f);
}

TEST(ModelTest, PrimitivesBecomeMaterialSlots)
{
    const auto model = Fixture();
    const ModelMesh& twoSlots = model->meshes().at(0);
    ASSERT_EQ(twoSlots.mesh->subMeshCount(), 2);
    // The parts follow each other in one index list, so the second starts after the first
    // triangle's three indices.
    EXPECT_EQ(twoSlots.mesh->subMesh(1).indexStart, 3u);
    EXPECT_EQ(twoSlots.mesh->subMesh(1).indexCount, 3u);
    // One entry for each part, giving the index of its material in the model.
    EXPECT_EQ(twoSlots.materials, (std::vector<int>{0, 1}));

    const Material& red = *model->materials().at(0);
    EXPECT_EQ(red.name(), "Red");
    EXPECT_EQ(red.color(), Color(1, 0, 0, 1));
    // Glossiness is 1 minus roughness.
    EXPECT_FLOAT_EQ(red.GetFloat("_Glossiness"), 0.75f); // roughness 0.25
    const Material& checker = *model->materials().at(1);
    // Colour factors are linear in glTF; we keep sRGB-encoded colours.
    const Color emission = checker.GetColor("_EmissionColor");
    // A linear factor of about 0.214 encodes to 0.5 in sRGB, while 0 and 1 stay as they are.
    EXPECT_NEAR(emission.r, 0.5f, 1e-3f);
    EXPECT_NEAR(emission.g, 0.0f, 1e-3f);
    EXPECT_NEAR(emission.b, 1.0f, 1e-3f);
    // The cast gives null for a missing texture as well as for one of another type.
    auto* texture = dynamic_cast<Texture2D*>(checker.mainTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->filterMode(), FilterMode::Point);
    EXPECT_EQ(texture->wrapMode(), TextureWrapMode::Clamp);
    // The image's top row (red, green) is our top row; its bottom-left pixel is blue.
    EXPECT_EQ(texture->GetPixel(0, 1), Color(1, 0, 0, 1));
    // Pixel rows count from the bottom, so y = 1 is the top row of this two-row image.
    EXPECT_EQ(texture->GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1));
}

TEST(ModelTest, MorphTargetsBecomeBlendShapesAcrossParts)
{
    const auto model = Fixture();
    const ModelMesh& twoSlots = model->meshes().at(0);
    const Mesh& mesh = *twoSlots.mesh;
    // Each part brings its own offsets, but the mesh has a single shape whose offsets cover the
    // vertices of both.
    ASSERT_EQ(mesh.blendShapeCount(), 1);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Blink"), 0);
    const BlendShape& blink = mesh.blendShape(0);
    ExpectNear(blink.deltaVertices[0], {0, 0, -0.5f}, "first part's offset, mirrored");
    ExpectNear(blink.deltaVertices[5], {0, 0.25f, 0}, "second part's offset");
    ExpectNear(blink.deltaVertices[3], {0, 0, 0}, "unmoved vertex");
    // Weights are percentages in the engine, so a glTF weight of 0.25 arrives as 25.
    EXPECT_EQ(twoSlots.defaultWeights, (std::vector<float>{25.0f}));
}

TEST(ModelTest, SkinCarriesJointsBindPosesAndWeights)
{
    const auto model = Fixture();
    ASSERT_EQ(model->skins().size(), 1u);
    const ModelSkin& skin = model->skins()[0];
    // The order matters: bone indices in the vertex weights and the bind poses both count along
    // this list.
    EXPECT_EQ(skin.joints, (std::vector<int>{model->FindNode("Hips"), model->FindNode("Spine")}));
    const Mesh& quad = *model->meshes().at(1).mesh;
    ASSERT_EQ(quad.bindPoses().size(), 2u);
    // Sending the origin through the matrix leaves just its translation.
    ExpectNear(quad.bindPoses()[1].MultiplyPoint3x4({0, 0, 0}), {0, -1, 2}, "bind pose translation, mirrored");
    ASSERT_EQ(quad.boneWeights().size(), 4u);
    // Vertex 1 hangs on two bones. Its second influence is joint 1, the spine, and the 0.75 on the
    // first leaves 0.25 for it.
    EXPECT_EQ(quad.boneWeights()[1].boneIndex[1], 1);
    EXPECT_FLOAT_EQ(quad.boneWeights()[1].weight[0], 0.75f);
}

TEST(ModelTest, ClipsNameTheirNodesByPathAndConvertValues)
{
    const auto model = Fixture();
    const AnimationClip* wave = model->FindClip("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->length, 1.5f);
    ASSERT_EQ(wave->channels.size(), 3u);
    // Finds a channel by its node's path. A missing path is recorded as a failure and the first
    // channel returned instead, which exists because the count was asserted above. The written
    // return type makes this a reference; without it each call would copy the channel.
    const auto channel = [&](const char* path) -> const AnimationChannel& {
        for (const AnimationChannel& c : wave->channels) {
            if (c.targetPath == path) {
                return c;
            }
        }
        ADD_FAILURE() << "no channel for " << path;
        return wave->channels.front();
    };
    const AnimationChannel& spine = channel("Armature/Hips/Spine");
    ASSERT_EQ(spine.rotation.values.size(), 2u);
    // A property the clip does not animate leaves its track empty.
    EXPECT_TRUE(spine.position.empty());
    // A turn about x changes sign under the mirror, just as the yaw does.
    ExpectNear(spine.rotation.values[1], Quaternion::Euler(-90, 0, 0), "x turn, mirrored");
    const AnimationChannel& hips = channel("Armature/Hips");
    ExpectNear(hips.position.values[1], {0, 1.5f, -4}, "hips key, mirrored");
    const AnimationChannel& tri = channel("Root/Tri");
    EXPECT_EQ(tri.weights.shapeCount, 1);
    // One value per key for each shape. With one shape and two keys that makes two values, turned
    // from 0..1 into percentages.
    EXPECT_EQ(tri.weights.values, (std::vector<float>{0.0f, 100.0f}));
    EXPECT_EQ(model->FindClip("Dance"), nullptr);
}

TEST(ModelTest, InstantiateBuildsObjectsThatShareTheModelsMeshes)
{
    Engine engine;
    Scene& scene = engine.activeScene();
    const auto model = Fixture();
    GameObject& first = model->Instantiate(scene);
    GameObject& second = model->Instantiate(scene);
    // The instance is named after the file, without its extension.
    EXPECT_EQ(first.name(), "fixture");
    // The model's four root nodes become children of one new object.
    ASSERT_EQ(first.transform().childCount(), 4);
    Transform* root = first.transform().Find("Root");
    ASSERT_NE(root, nullptr);
    Transform* tri = root->Find("Tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->gameObject().tag(), "Marker");
    // The root stands at (1,2,-3) and its yaw of -90 turns the child's (0,0,-5) into (5,0,0),
    // which gives (6,2,-3).
    ExpectNear(tri->position(), {1 + 5, 2, -3}, "world position through the turned root");

    auto* firstTri = tri->gameObject().GetComponent<SkinnedMeshRenderer>(); // blend shapes need one
    auto* secondTri = second.transform().Find("Root")->Find("Tri")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(firstTri, nullptr);
    ASSERT_NE(secondTri, nullptr);
    // Both instances point at the very same mesh; weights and bones belong to each renderer.
    EXPECT_EQ(firstTri->sharedMesh(), secondTri->sharedMesh());
    EXPECT_EQ(firstTri->materials().size(), 2u);
    EXPECT_FALSE(firstTri->castShadows);
    // The mesh's default weight is already set on a new instance.
    EXPECT_FLOAT_EQ(firstTri->GetBlendShapeWeight(0), 25.0f);

    auto* body = first.transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->bones().size(), 2u);
    EXPECT_EQ(body->bones()[1]->gameObject().name(), "Spine");
    // At rest each vertex follows its bones: bone 0 stands 1 up and 2 back of its bind pose,
    // bone 1 half a metre above its own.
    const Mesh* baked = body->BakedMesh();
    ExpectNear(baked->vertices()[0], {0, 1, -2}, "vertex on bone 0");
    ExpectNear(baked->vertices()[2], {1, 1.5f, 0}, "vertex on bone 1");
    // Three quarters of bone 0's shift (0,1,-2) plus one quarter of bone 1's (0,0.5,0) is
    // (0,0.875,-1.5), added to the vertex at (1,0,0).
    ExpectNear(baked->vertices()[1], {1, 0.875f, -1.5f}, "vertex shared 3:1");
    // Drawn again (a second camera, the shadow map) with nothing moved: no new upload.
    const std::uint64_t version = body->BakedMesh()->version();
    EXPECT_EQ(body->BakedMesh()->version(), version);
    // Raises bone 0 by one, so vertex 0, which follows it alone, goes from y = 1 to y = 2.
    body->bones()[0]->setLocalPosition({0, 2, -2});
    ExpectNear(body->BakedMesh()->vertices()[0], {0, 2, -2}, "the vertex follows a moved bone");
    EXPECT_NE(body->BakedMesh()->version(), version);
}

TEST(ModelTest, CacheSharesOneModelPerFile)
{
    setenv("BD_CONTENT_DIR", kData.c_str(), 1);
    // Emptied first, so that a model cached earlier in this process cannot answer for the folder
    // just set.
    ModelCache::Clear();
    const auto a = ModelCache::Get("fixture.glb");
    const auto b = ModelCache::Get("fixture.glb");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_THROW(ModelCache::Get("absent.glb"), ContentError);
    // Cleared again along with the variable, so later tests see neither this folder nor its
    // models.
    ModelCache::Clear();
    unsetenv("BD_CONTENT_DIR");
}

// Turns a load into text: the error's message, or "(loaded)" when nothing was thrown, which
// matches no expected message. Other exception types are not caught and fail the test.
std::string LoadError(const std::filesystem::path& path, const std::string& shownAs)
{
    try {
        Model::Load(path, shownAs);
    } catch (const ContentError& error) {
        return error.what();
    }
    return "(loaded)";
}

TEST(ModelTest, MissingOrMalformedFilesFailNamingTheFile)
{
    EXPECT_EQ(LoadError(kData / "absent.glb", "content/models/absent.glb"),
              "content/models/absent.glb: the model file is missing (make it with scripts/models)");
    // A folder counts as a missing file and gets the same message.
    EXPECT_EQ(LoadError(kData, "content/models"), "content/models: the model file is missing (make it with scripts/models)");
    const std::string malformed = LoadError(kData / "malformed.glb", "content/models/malformed.glb");
    // rfind with position 0 looks only at the very start, so this tests for a prefix; the reader's
    // own details may follow.
    EXPECT_EQ(malformed.rfind("content/models/malformed.glb: not a readable glTF binary", 0), 0u) << malformed;
}

// Copies the bytes because the offset need not be aligned for a 32-bit read. GLB numbers are
// little-endian, so the value comes out right on a host of that byte order.
std::uint32_t ReadU32(const std::string& bytes, size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

void WriteU32(std::string& bytes, size_t at, std::uint32_t v) { std::memcpy(bytes.data() + at, &v, sizeof v); }

// The GLB with its JSON chunk replaced (padded, lengths fixed); the binary chunk stays.
std::string WithJson(const std::string& glb, std::string json)
{
    // A GLB has a 12-byte header with the total length at 8; the JSON chunk's length is at 12, its
    // type at 16 and its text from 20.
    const std::uint32_t jsonLength = ReadU32(glb, 12);
    // Chunks have to end on a multiple of four bytes, and JSON is padded with spaces: 9 characters
    // become 12.
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    // The tail is cut using the old JSON length, before the new lengths are written over it.
    std::string out = glb.substr(0, 20) + json + glb.substr(20 + jsonLength);
    WriteU32(out, 8, static_cast<std::uint32_t>(out.size()));
    WriteU32(out, 12, static_cast<std::uint32_t>(json.size()));
    return out;
}

// Damaged copies of the fixture: each must fail with the file named, never read out of
// bounds nor take the memory a damaged count asks for.
TEST(ModelTest, DamagedFilesFailInsteadOfReadingOutOfBounds)
{
    std::ifstream in(kData / "fixture.glb", std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string json = original.substr(20, ReadU32(original, 12));
    // One way to damage the fixture. An empty "from" leaves the JSON alone, and "keep" is how many
    // bytes of the file remain, by default all of them.
    struct Damage {
        const char* what;
        std::string from, to;
        size_t keep = std::string::npos;
    };
    const Damage cases[] = {
        {"cut short", "", "", original.size() / 2},
        {"a node's mesh that does not exist", R"("mesh":1,)", R"("mesh":7,)"},
        {"an accessor longer than its data", R"("count":4,"type":"VEC3")", R"("count":9,"type":"VEC3")"},
        {"an accessor with an absurd count", R"("count":4,"type":"VEC3")", R"("count":4000000000000,"type":"VEC3")"},
        {"a child listed twice", R"("children":[4])", R"("children":[3])"},
        {"a joint that is no node", R"("joints":[3,4])", R"("joints":[3,40])"},
        {"a clip sampler that does not exist", R"("sampler":2,)", R"("sampler":5,)"},
        {"a texture without its image", R"("source":0)", R"("source":3)"},
        {"a skin's skeleton that is no node", R"("skeleton":3)", R"("skeleton":40)"},
        {"a buffer shorter than the image's view", R"("byteLength":688)", R"("byteLength":646)"},
    };
    // The process id keeps test runs at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bd-model-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Damage& damage : cases) {
        std::string bytes = original.substr(0, damage.keep);
        if (!damage.from.empty()) {
            std::string damaged = json;
            const size_t at = damaged.find(damage.from);
            // Stops when the fixture no longer contains the text to damage; otherwise the case
            // would go on with nothing changed.
            ASSERT_NE(at, std::string::npos) << damage.what;
            damaged.replace(at, damage.from.size(), damage.to);
            // The lengths are made to fit the new JSON, so the loader meets the damage itself and
            // not a broken container.
            bytes = WithJson(original, damaged);
        }
        const std::filesystem::path file = folder / "damaged.glb";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const std::string error = LoadError(file, "content/models/damaged.glb");
        EXPECT_EQ(error.rfind("content/models/damaged.glb: ", 0), 0u) << damage.what << ": " << error;
    }
    std::filesystem::remove_all(folder);
}

// Found by fuzzing: numbers read as floats that no index fits, failing before their cast.
TEST(ModelTest, IndicesAndJointsNoIntFitsFailNamingTheFile)
{
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"index-past-uint32.glb", "past its"},    // index 0xffffffff rounds past the largest uint32
        {"joint-past-int.glb", "JOINTS_0 names"}, // a float joint of 3e27
    };
    for (const auto& c : cases) {
        // As a float, 4294967295 becomes 4294967296, one more than a uint32 holds, and 3e27 is far
        // past the largest int. Casting such a value first would be undefined behaviour, so the
        // range check has to work on the float.
        const std::string error = LoadError(kData / c.file, "content/models/fuzzed.glb");
        EXPECT_EQ(error.rfind("content/models/fuzzed.glb: ", 0), 0u) << c.file << ": " << error;
        // Makes sure the file failed for the intended reason and not for some other one.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
    }
}

} // namespace
} // namespace bd
