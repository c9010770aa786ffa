/*
 * Builds a demo room that shows the renderer's features side by side: lit shapes, a transparent
 * sphere, a blend shape, particles, a render texture, UI and two animated people. BuildDemoScene
 * creates light and camera, then calls one builder per feature. Small components carry the motion,
 * each reading Time in its own Update. Two objects are passed between steps: the particle system
 * goes to the panel that switches it, and the camera's transform goes to the customers so that one
 * of them can look at it.
 */
#include "scenes/demo/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UIFactory.h"
#include "scenes/demo/DemoCustomers.h"

namespace bd {
namespace {

// Circles its object around `center` at `radius` and `height`, looking at the centre.
class DemoOrbit : public Component {
public:
    Vector3 center{0.0f, 1.0f, 0.0f};
    float radius = 6.0f;
    // Added to the centre's y, not measured from the floor: 1 + 4 puts the camera at y = 5, above
    // the walls, which end at 4. The radius of 6 stays inside the walls at 7.
    float height = 4.0f;
    // A full circle takes 360 / 12 = 30 seconds.
    float degreesPerSecond = 12.0f;
    // At 180 degrees the sine is 0 and the cosine -1, so the camera starts at z = -6 and looks
    // towards the back wall.
    float angle = 180.0f;

    // Places the object before its first Update, so a builder need not give it a position.
    void Start() override { Place(); }
    void Update() override
    {
        angle += degreesPerSecond * Time::deltaTime();
        Place();
    }

private:
    void Place()
    {
        const float a = angle * Mathf::Deg2Rad;
        transform().setPosition(center + Vector3{std::sin(a) * radius, height, std::cos(a) * radius});
        // Has to follow the move, because the direction to the centre depends on the new position.
        transform().LookAt(center);
    }
};

// Turns its object about y and bobs it, so lighting visibly moves over the shapes.
class DemoSpinner : public Component {
public:
    float degreesPerSecond = 40.0f;
    // Height of the swing to either side of the start position; at 0 the object turns without
    // moving.
    float bob = 0.0f;
    // The rest position is taken here, so the object must be in its place before Start runs.
    void Start() override { base_ = transform().position(); }
    void Update() override
    {
        transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f});
        if (bob > 0.0f) {
            // Computed from the rest position each time rather than added to the last one, so the
            // bobbing never drifts. One swing takes about 3.1 seconds.
            transform().setPosition(base_ + Vector3{0.0f, std::sin(Time::time() * 2.0f) * bob, 0.0f});
        }
    }

private:
    Vector3 base_;
};

// Breathes a blend shape between 0 and 100.
class DemoBreather : public Component {
public:
    void Update() override
    {
        if (auto* skin = GetComponent<SkinnedMeshRenderer>()) {
            // The sine runs from -1 to 1, which gives weights from 0 to 100; one breath takes
            // about 3.7 seconds.
            skin->SetBlendShapeWeight(0, 50.0f + 50.0f * std::sin(Time::time() * 1.7f));
        }
    }
};

// Paints a square texture of `cells` by `cells` squares in two colours and returns it ready for a
// material.
std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b)
{
    auto texture = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division finds the square a pixel is in. With size 64 and 2 cells, x = 40
            // gives 80 / 64 = 1 and y = 10 gives 0; the sum 1 is odd, so the pixel takes colour a.
            // Pixel (0, 0) takes b.
            const bool odd = ((x * cells / size) + (y * cells / size)) % 2 != 0;
            texture->SetPixel(x, y, odd ? a : b);
        }
    }
    // The pixels set above reach the renderer only through this call, so it comes after the loops.
    texture->Apply();
    texture->setName("Checker");
    return texture;
}

// Places a primitive with a material. The mesh is shared between all shapes of a type, so size
// comes from the object's scale alone.
GameObject& Shape(Scene& scene, const char* name, PrimitiveType type, std::shared_ptr<Material> material, Vector3 position,
                  Vector3 scale = Vector3::one())
{
    GameObject& object = scene.CreateGameObject(name);
    object.transform().setPosition(position);
    object.transform().setLocalScale(scale);
    object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(type), std::move(material));
    return object;
}

std::shared_ptr<Material> Lit(Color color, float glossiness = 0.3f)
{
    auto material = Material::Create(ShaderKind::Lit, color);
    material->SetFloat("_Glossiness", glossiness);
    return material;
}

void BuildRoom(Scene& scene)
{
    auto floor = Material::Create(ShaderKind::Lit, Color::white(),
                                  Checker(64, 2, Color::Hex(0xCFC5B8), Color::Hex(0x8C7E70)));
    // The texture holds 2 squares a side and repeats 6 times, so the floor shows 12 squares along
    // each edge.
    floor->setMainTextureScale({6.0f, 6.0f});
    floor->SetFloat("_Glossiness", 0.6f);
    // A plane is 10 units wide, so a scale of 1.4 gives 14, the length of the walls around it.
    Shape(scene, "Floor", PrimitiveType::Plane, floor, {0, 0, 0}, {1.4f, 1.0f, 1.4f});

    const auto wall = Lit(Color::Hex(0x6FA8A0), 0.1f);
    const auto trim = Lit(Color::Hex(0xF3EDE2), 0.2f);
    // The wall is 0.2 thick around z = 7, so its inner face lies at 6.9. The skirting and the
    // monitor are placed against that face.
    Shape(scene, "Wall Back", PrimitiveType::Cube, wall, {0, 2.0f, 7.0f}, {14.0f, 4.0f, 0.2f});
    Shape(scene, "Wall Front", PrimitiveType::Cube, wall, {0, 2.0f, -7.0f}, {14.0f, 4.0f, 0.2f});
    Shape(scene, "Wall Left", PrimitiveType::Cube, wall, {-7.0f, 2.0f, 0}, {0.2f, 4.0f, 14.0f});
    Shape(scene, "Wall Right", PrimitiveType::Cube, wall, {7.0f, 2.0f, 0}, {0.2f, 4.0f, 14.0f});
    // Runs from z = 6.8 to 6.9 and so just touches the wall; moving the wall means moving this
    // too.
    Shape(scene, "Skirting Back", PrimitiveType::Cube, trim, {0, 0.15f, 6.85f}, {14.0f, 0.3f, 0.1f});
    Shape(scene, "Skirting Left", PrimitiveType::Cube, trim, {-6.85f, 0.15f, 0}, {0.1f, 0.3f, 14.0f});
    Shape(scene, "Skirting Right", PrimitiveType::Cube, trim, {6.85f, 0.15f, 0}, {0.1f, 0.3f, 14.0f});
}

void BuildShapes(Scene& scene)
{
    const auto pedestal = Lit(Color::Hex(0xEEE8DF), 0.2f);
    struct Item {
        const char* name;
        PrimitiveType type;
        Color color;
        Vector3 at;
        Vector3 scale;
    } items[] = {
        {"Red Sphere", PrimitiveType::Sphere, Color::Hex(0xD6453D), {-2.5f, 1.55f, 1.5f}, {1.1f, 1.1f, 1.1f}},
        {"Blue Capsule", PrimitiveType::Capsule, Color::Hex(0x3E6FD8), {2.5f, 1.75f, 1.5f}, {0.7f, 0.7f, 0.7f}},
        {"Gold Cylinder", PrimitiveType::Cylinder, Color::Hex(0xE2B33C), {2.5f, 1.35f, -2.0f}, {0.8f, 0.5f, 0.8f}},
        {"Green Cube", PrimitiveType::Cube, Color::Hex(0x4FAE5B), {-2.5f, 1.45f, -2.0f}, {0.9f, 0.9f, 0.9f}},
    };
    for (const Item& item : items) {
        // A cylinder is 2 units tall before scaling, so 0.45 makes it 0.9 high; centred at y =
        // 0.45, it stands on the floor.
        Shape(scene, "Pedestal", PrimitiveType::Cylinder, pedestal, {item.at.x, 0.45f, item.at.z}, {1.2f, 0.45f, 1.2f});
        // Each shape gets a material of its own because the colours differ, whereas the pedestals
        // share one.
        GameObject& shape = Shape(scene, item.name, item.type, Lit(item.color, 0.7f), item.at, item.scale);
        auto* spinner = shape.AddComponent<DemoSpinner>();
        spinner->bob = 0.12f;
    }
    Shape(scene, "Glass", PrimitiveType::Sphere, Material::Create(ShaderKind::Transparent, Color(0.7f, 0.9f, 1.0f, 0.35f)),
          {0.0f, 2.6f, 0.0f}, {0.8f, 0.8f, 0.8f});

    // A pulsing blob: a sphere whose single blend shape pushes its top up.
    auto blob = PrimitiveMesh::Create(PrimitiveType::Sphere);
    // A blend shape needs one offset for each vertex, in the mesh's own vertex order.
    std::vector<Vector3> lift(blob->vertices().size());
    for (size_t i = 0; i < lift.size(); ++i) {
        const Vector3 v = blob->vertices()[i];
        // Offsets, not positions. The top vertex at y = 0.5 rises by 0.45 to 0.95, and a side
        // vertex at x = 0.5 draws in by 0.15 to 0.35. The max leaves the height of the lower half
        // alone, so the blob stretches upwards only.
        lift[i] = Vector3{v.x * -0.3f, std::max(v.y, 0.0f) * 0.9f, v.z * -0.3f};
    }
    blob->AddBlendShape("Stretch", std::move(lift));
    GameObject& blobObject = scene.CreateGameObject("Blob");
    blobObject.transform().setPosition({-4.3f, 0.55f, 3.9f});
    auto* skin = blobObject.AddComponent<SkinnedMeshRenderer>();
    skin->setSharedMesh(blob);
    skin->setMaterial(Lit(Color::Hex(0xB45BC9), 0.8f));
    // Finds the skin through GetComponent, so it has to sit on the same object as the renderer.
    blobObject.AddComponent<DemoBreather>();
}

// Sets up the sparkle fountain and returns its particle system, which the panel's button stops and
// starts.
ParticleSystem& BuildParticles(Scene& scene)
{
    GameObject& fountain = scene.CreateGameObject("Sparkles");
    fountain.transform().setPosition({0.0f, 0.2f, 0.0f});
    fountain.transform().setEulerAngles({-90.0f, 0.0f, 0.0f}); // +z points up
    auto* sparks = fountain.AddComponent<ParticleSystem>();
    // Leaves headroom: 90 a second living 1.6 seconds makes 144, and a burst adds 40. Bursts come
    // 2 seconds apart, so one has died before the next, and about 184 are alive at most.
    sparks->maxParticles = 300;
    sparks->rateOverTime = 90.0f;
    sparks->burstCount = 40;
    sparks->burstInterval = 2.0f;
    sparks->startSpeed = 4.2f;
    sparks->startLifetime = 1.6f;
    sparks->startSize = 0.075f;
    sparks->coneAngle = 18.0f;
    sparks->gravityModifier = 0.45f;
    sparks->startColor = Color(1.0f, 0.8f, 0.3f, 0.8f);
    // The alpha falls to 0 by the end of a particle's life, so sparks fade out rather than vanish.
    sparks->endColor = Color(1.0f, 0.35f, 0.15f, 0.0f);
    sparks->additive = true;
    return *sparks;
}

// A second camera renders the room from a corner into a texture shown on a wall screen.
void BuildMonitor(Scene& scene)
{
    // 384 by 216 is 16:9, as is the 4 by 2.25 screen below, so the picture is not stretched.
    auto feed = std::make_shared<RenderTexture>(384, 216);
    feed->setName("Monitor Feed");
    GameObject& cameraObject = scene.CreateGameObject("Monitor Camera");
    cameraObject.transform().setPosition({-6.0f, 3.4f, -6.0f});
    cameraObject.transform().LookAt({0.0f, 1.0f, 0.0f});
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->depth = -1.0f; // before the main camera, which shows its picture
    camera->fieldOfView = 55.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Hex(0x1B2430);
    // The camera and the screen's material both hold the texture through a shared pointer, so it
    // outlives this function.
    camera->targetTexture = feed;

    const auto frame = Lit(Color::Hex(0x2B2B2E), 0.5f);
    // Fills z from 6.82 to 6.90, flush with the wall. The screen at 6.80 sits 0.02 in front of it,
    // so the two surfaces don't flicker through each other.
    Shape(scene, "Monitor Frame", PrimitiveType::Cube, frame, {0.0f, 2.4f, 6.86f}, {4.4f, 2.6f, 0.08f});
    GameObject& screen =
        Shape(scene, "Monitor Screen", PrimitiveType::Quad, Material::Create(ShaderKind::Unlit, Color::white(), feed),
              {0.0f, 2.4f, 6.80f}, {4.0f, 2.25f, 1.0f});
    // The quad faces -z, into the room: the camera looking at it from inside sees its front.
    screen.transform().setRotation(Quaternion::identity());
}

// Drives the panel: the bar and ring fill and empty, the status line tells the time
// and what the button switched. Text is rewritten in place, so frames stay allocation-free.
class DemoPanel : public Component {
public:
    // BuildPanel sets all five pointers right after adding the component; Update and Toggle use
    // them without a check.
    Image* bar = nullptr;
    Image* ring = nullptr;
    Text* status = nullptr;
    Text* toggleLabel = nullptr;
    ParticleSystem* sparkles = nullptr;

    void Toggle()
    {
        if (sparkles->isPlaying()) {
            sparkles->Stop();
        } else {
            sparkles->Play();
        }
        // Asks for the state after the switch, so the label names what the next click will do.
        toggleLabel->text.assign(sparkles->isPlaying() ? "Stop sparkles" : "Start sparkles");
    }

    void Update() override
    {
        const float t = Time::time();
        bar->setFillAmount(0.5f + 0.5f * std::sin(t * 0.9f));
        // Fills in 4 seconds and then jumps back to empty: at t = 5 the value is 1.25, which
        // leaves 0.25.
        ring->setFillAmount(std::fmod(t * 0.25f, 1.0f));
        // A fixed buffer on the stack; snprintf cuts a longer line off at 63 characters and still
        // ends it properly.
        char line[64];
        // The two escaped bytes are a middle dot in UTF-8. The spaces after them also end the
        // escape, which would otherwise swallow any hex digits that followed.
        std::snprintf(line, sizeof line, "%.1f s  \xC2\xB7  %d sparks", static_cast<double>(t), sparkles->particleCount());
        status->text.assign(line);
    }
};

// Lays out the panel, then adds the DemoPanel that animates it. The driver comes last because it
// needs pointers to the finished widgets.
void BuildPanel(Scene& scene, ParticleSystem& sparkles)
{
    Canvas& canvas = ui::MakeCanvas(scene, "Demo Canvas");
    Image& panel = ui::MakePanel(canvas, "Panel", ui::RectPlacement::At(TextAnchor::UpperLeft, {420, 360}, {28, -28}),
                                 Color(0.10f, 0.12f, 0.16f, 0.86f), 22.0f);
    ui::AddCanvasGroup(panel, 0.95f);
    ui::MakeText(panel, "Title", "Barber Day", ui::RectPlacement::At(TextAnchor::UpperLeft, {380, 50}, {24, -18}),
                 {38, Color::white(), TextAnchor::MiddleLeft, true});
    ui::MakeText(panel, "Subtitle", "Light, particles, a render texture",
                 ui::RectPlacement::At(TextAnchor::UpperLeft, {380, 30}, {24, -66}),
                 {19, Color(0.78f, 0.82f, 0.88f), TextAnchor::MiddleLeft, false});

    // Has the same rectangle and corner radius as the fill made next, so it shows as the empty
    // part of the track. The ring is built from two layers in the same way.
    ui::MakePanel(panel, "Bar Back", ui::RectPlacement::At(TextAnchor::UpperLeft, {290, 26}, {24, -116}),
                  Color(1, 1, 1, 0.12f), 13.0f);
    Image& bar = ui::MakeFilledImage(panel, "Bar Fill", ui::RectPlacement::At(TextAnchor::UpperLeft, {290, 26}, {24, -116}),
                                     Color::Hex(0xF2B640), FillMethod::Horizontal, 0.6f);
    bar.cornerRadius = 13.0f;
    ui::MakePanel(panel, "Ring Back", ui::RectPlacement::At(TextAnchor::UpperLeft, {56, 56}, {340, -101}),
                  Color(1, 1, 1, 0.12f), 28.0f);
    Image& ring = ui::MakeFilledImage(panel, "Ring", ui::RectPlacement::At(TextAnchor::UpperLeft, {56, 56}, {340, -101}),
                                      Color::Hex(0x58C98B), FillMethod::Radial360, 0.3f);
    ring.cornerRadius = 28.0f;

    Text& status = ui::MakeText(panel, "Status", "", ui::RectPlacement::At(TextAnchor::UpperLeft, {380, 32}, {24, -172}),
                                {22, Color(0.92f, 0.94f, 0.97f), TextAnchor::MiddleLeft, false});
    // This label stands until the first click; from then on Toggle picks the text from the
    // particle system's state.
    Button& toggle = ui::MakeButton(panel, "ToggleBtn", "Stop sparkles",
                                    ui::RectPlacement::At(TextAnchor::LowerLeft, {372, 58}, {24, 84}),
                                    Color::Hex(0x3F8CEB), {24, Color::white(), TextAnchor::MiddleCenter, true});
    if (auto* image = toggle.GetComponent<Image>()) {
        image->cornerRadius = 14.0f;
    }
    Button& locked = ui::MakeButton(panel, "LockedBtn", "Locked button",
                                    ui::RectPlacement::At(TextAnchor::LowerLeft, {372, 50}, {24, 22}),
                                    Color::Hex(0x8A93A3), {21, Color::white(), TextAnchor::MiddleCenter, false});
    // Stays on the panel to show how a disabled button looks; it has no click handler.
    locked.interactable = false;
    if (auto* image = locked.GetComponent<Image>()) {
        image->cornerRadius = 14.0f;
    }

    auto* driver = panel.gameObject().AddComponent<DemoPanel>();
    driver->bar = &bar;
    driver->ring = &ring;
    driver->status = &status;
    driver->toggleLabel = ui::LabelOf(toggle);
    driver->sparkles = &sparkles;
    // Captures the driver's pointer, which stays good as long as the button does, since the driver
    // sits on the panel that is the button's parent.
    toggle.onClick.AddListener([driver] { driver->Toggle(); });
}

} // namespace

void BuildDemoScene(Scene& scene)
{
    // A static setting rather than part of the scene, so it keeps this value until other code sets
    // it again.
    RenderSettings::ambientLight = Color(0.36f, 0.38f, 0.44f);

    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().setEulerAngles({52.0f, -35.0f, 0.0f});
    auto* light = sun.AddComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 0.95f;

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    // No position is set for the camera here, because the orbit works it out from its own fields.
    cameraObject.AddComponent<DemoOrbit>();

    BuildRoom(scene);
    BuildShapes(scene);
    // Must come before the panel, which keeps a pointer to this particle system.
    ParticleSystem& sparkles = BuildParticles(scene);
    BuildMonitor(scene);
    BuildPanel(scene, sparkles);
    AddDemoCustomers(scene, cameraObject.transform());
}

} // namespace bd
