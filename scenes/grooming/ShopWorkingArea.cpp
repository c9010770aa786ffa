#include "scenes/grooming/ShopWorkingArea.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/PhysicsLayers.h"
#include "base/UiNames.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/grooming/DragSoundScript.h"
#include "game/grooming/GroomedHead.h"
#include "game/grooming/GroomingColors.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/day/ControlGates.h"
#include "game/customers/PersonLook.h"
#include "game/customers/SeatZoneContact.h"
#include "game/grooming/SelectedTool.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/UnlockItem.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ContentTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "scenes/FrontendLook.h"
#include "scenes/customers/PersonParts.h"
#include "scenes/grooming/CutHairFall.h"
#include "scenes/grooming/GroomHead.h"
#include "scenes/grooming/RazorWipe.h"
#include "scenes/grooming/ReferenceInset.h"
#include "scenes/grooming/ShavingFoam.h"
#include "scenes/grooming/PercentBar.h"
#include "scenes/grooming/ShowerSplash.h"
#include "scenes/grooming/ShownTogether.h"
#include "scenes/grooming/ToolSkin.h"
#include "scenes/grooming/WantedSwatch.h"
#include "scenes/grooming/WetPaint.h"
#include "scenes/customers/StyleTable.h"
#include "services/clips/GameSounds.h"

namespace bd {
namespace {

using look::Palette;

constexpr const char* kVariantsFile = "tool_variants.json";
// The dearest a skin or colour may be: far above the shipped 80, and a sum with the
// largest saved cash stays exact.
constexpr float kMaxToolPrice = 100000.0f;

// The customers face +z; the cameras start in front of them.
constexpr float kFacingYaw = 180.0f;
constexpr float kContactRadius = 0.010f;
// Over the head's top, in the close-up camera's space at the tools' depth.
constexpr float kAboveTheHead = 0.07f;
// Where a tool's working end sits on its body, in the close-up camera's space.
constexpr Vector3 kContactOverBody{0.0f, 0.09f, 0.02f};
constexpr float kMaskBrushRadius = 0.03f;

struct Variant {
    std::string name;
    Color color;
    float price = 0.0f;
    std::string key;
    ToolSkin skin; // razor and trimmer skins only
};
struct Variants {
    std::vector<Variant> razor, trimmer, mask, paint;
};

std::vector<Variant> LoadVariantList(const ContentTable& root, const char* field, std::size_t count, bool colored)
{
    std::vector<Variant> variants;
    for (const ContentTable& entry : root.GetEntries(field)) {
        if (colored) {
            entry.RejectUnknownFields({"name", "color", "price", "key", "finish", "pattern", "patternColor", "trim"});
        } else {
            entry.RejectUnknownFields({"name", "price", "key"});
        }
        Variant v;
        v.name = entry.GetNonEmptyString("name");
        if (colored) {
            v.skin = ToolSkin::Read(entry);
        }
        v.color = colored ? v.skin.color : Color::white();
        v.price = entry.GetFloatIn("price", 0.0f, kMaxToolPrice);
        v.key = entry.GetString("key");
        if (v.price > 0.0f && v.key.empty()) {
            entry.Fail("key", "must name the preference key that remembers the purchase");
        }
        variants.push_back(std::move(v));
    }
    if (variants.size() != count) {
        root.Fail(field, "must list " + std::to_string(count) + " entries");
    }
    return variants;
}

Variants LoadVariants()
{
    const ContentFile file = ContentFile::Load(kVariantsFile);
    const ContentTable root = file.root();
    root.RejectUnknownFields({"razorSkins", "trimmerSkins", "maskColors", "paintColors"});
    Variants v{LoadVariantList(root, "razorSkins", 3, true), LoadVariantList(root, "trimmerSkins", 3, true),
               LoadVariantList(root, "maskColors", GroomingColors::kMaskCount, false),
               LoadVariantList(root, "paintColors", GroomingColors::kPaintCount, false)};
    std::vector<std::string> keys;
    for (const auto* list : {&v.razor, &v.trimmer, &v.mask, &v.paint}) {
        for (const Variant& variant : *list) {
            if (variant.key.empty()) {
                continue;
            }
            for (const std::string& key : keys) {
                if (key == variant.key) {
                    root.Fail("key", "\"" + key + "\" is used by two variants; each needs its own");
                }
            }
            keys.push_back(variant.key);
        }
    }
    return v;
}

// Scene::Find sees active objects only; the seats builder leaves its models hidden.
GameObject* FindPlacedObject(const Scene& scene, std::string_view name)
{
    for (const auto& object : scene.objects()) {
        if (!object->isDestroyed() && object->name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

void SetLayerDeep(Transform& root, int layer)
{
    root.gameObject().setLayer(layer);
    for (Transform* child : root.children()) {
        SetLayerDeep(*child, layer);
    }
}

// A chair model's styles: the pieces each must remove and keep, shown before and after;
// a shave starts under the lather.
void FillChairStyles(StyleHandler& styles, const GroomHead& head, const std::vector<StyleEntry>& table, GameObject& lather)
{
    for (std::size_t s = 0; s < table.size(); ++s) {
        const StyleEntry& entry = table[s];
        Style& style = styles.AllStyles[s];
        ApplyStyleEntry(style, entry);
        style.FaceMask = entry.faceMask ? head.mask : nullptr;
        style.StartHairToColor = head.hairRenderers;
        style.RequiredHairToColor.clear();
        style.ObjectsToActive = GroupsOf(head, entry.before);
        style.ObjectsToActiveAfter = GroupsOf(head, entry.after);
        if (entry.tool == static_cast<int>(SelectedTool::RazorTool)) {
            style.ObjectsToActive.push_back(&lather);
        }
        style.Removeable = PiecesOf(head, entry.remove);
        style.UnRemoveable = PiecesOf(head, entry.keep);
    }
    for (GameObject* group : head.groups) {
        group->SetActive(false);
    }
}

// The reference model shows the finished look: only the groups that stay, the wanted
// hair colour on a colouring, and the wanted mask colour on a mask.
void FillReferenceStyles(StyleHandler& styles, const GroomHead& head, const std::vector<StyleEntry>& table)
{
    for (std::size_t s = 0; s < table.size(); ++s) {
        const StyleEntry& entry = table[s];
        Style& style = styles.AllStyles[s];
        style = Style{};
        style.styleName = entry.name;
        style.machineValue = entry.tool;
        style.isFaceMask = entry.faceMask;
        style.FaceMask = entry.faceMask ? head.mask : nullptr;
        style.isColoringHair = entry.coloring;
        style.ObjectsToActive = GroupsOf(head, entry.reference);
        // The customer's wanted hair: the paint on a colouring, their own hair otherwise
        // (a customer wants the hair it came with when it is not coloured).
        style.RequiredHairToColor = head.hairRenderers;
        style.UnRemoveable = PiecesOf(head, entry.reference); // shown again by every initialisation
    }
    for (GameObject* group : head.groups) {
        group->SetActive(false);
    }
}

// ----- tools

struct ToolParts {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* contact = nullptr;
    DragObjectWithMouse* drag = nullptr;
};

MeshRenderer& Part(Scene& scene, Transform& parent, const char* name, PrimitiveType shape, Vector3 at, Vector3 scale,
                   std::shared_ptr<Material> material)
{
    GameObject& part = scene.CreateGameObject(name, &parent);
    part.transform().setLocalPosition(at);
    part.transform().setLocalScale(scale);
    part.setLayer(PhysicsLayers::Tool);
    return *part.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(shape), std::move(material));
}

// A tool hanging in the close-up camera's view: the body the finger grabs (first child,
// with the drag and its sound) and the contact that glides over the face with its tag.
ToolParts AddTool(Scene& scene, Transform& camera, Camera& view, const std::string& name, const char* tag,
                  const AudioClip* buzz, Vector3 rest)
{
    ToolParts tool;
    tool.root = &scene.CreateGameObject(name, &camera);
    tool.body = &scene.CreateGameObject(name + "Body", &tool.root->transform());
    tool.body->transform().setLocalPosition(rest);
    tool.body->setLayer(PhysicsLayers::Tool);
    tool.body->AddComponent<BoxCollider>()->size = {0.07f, 0.16f, 0.05f};

    tool.contact = &scene.CreateGameObject(name + "Contact", &tool.root->transform());
    tool.contact->transform().setLocalPosition(rest + kContactOverBody);
    tool.contact->setTag(tag);
    tool.contact->setLayer(PhysicsLayers::Tool);
    auto& trigger = *tool.contact->AddComponent<SphereCollider>();
    trigger.radius = kContactRadius;
    trigger.isTrigger = true;
    tool.contact->AddComponent<Rigidbody>()->isKinematic = true;

    tool.drag = tool.body->AddComponent<DragObjectWithMouse>();
    tool.drag->mainCamera = &view;
    tool.drag->toMoveOnFace = tool.contact;
    tool.drag->LayerMaskForMachine = 1u << PhysicsLayers::Head;
    tool.drag->dialogueOpen = [] { return BookReadingScript::instance != nullptr && BookReadingScript::instance->isActive; };
    auto& source = *tool.body->AddComponent<AudioSource>();
    source.setPlayOnAwake(false);
    source.setLoop(true);
    auto& sound = *tool.body->AddComponent<DragSoundScript>();
    sound.cleaningSound = buzz;
    sound.loopSource = &source;
    // Full volume while the working end is anywhere on the head, half when it is held up
    // above it: a threshold across the face flipped the ramps back and forth as a trim
    // worked along the jaw. The body hangs kContactOverBody below the finger.
    sound.posYSoundThreshold = kAboveTheHead - kContactOverBody.y;
    tool.root->SetActive(false);
    Physics::Prewarm(*tool.root); // its colliders are made now, not on the frame it is first picked up
    return tool;
}

// ----- the working view's screen

constexpr Color kBar = Palette::backdrop.withAlpha(0.85f);

Text& Label(ui::Parent parent, const char* name, std::string text, const ui::RectPlacement& rect, int size, Color color)
{
    return look::AddShadowedText(parent, name, std::move(text), rect, {size, color, TextAnchor::MiddleCenter, true});
}

// A label the game rewrites; its shadow follows it.
Text& LiveLabel(ui::Parent parent, const char* name, std::string text, const ui::RectPlacement& rect, int size, Color color)
{
    return look::AddLiveShadowedText(parent, name, std::move(text), rect, {size, color, TextAnchor::MiddleCenter, true});
}

// The mark of a chosen choice: a gold frame behind the button and a green tick on its
// corner, so the choice is told by shape as well as colour; hidden until chosen. The
// frame is made before the button and the tick after it (ChosenTick), so the tick lies
// on top; the frame shows and hides it.
GameObject& SelectionMark(ui::Parent parent, const std::string& name, Vector2 size, Vector2 at)
{
    Image& ring = ui::MakePanel(parent, name + "Selected", ui::RectPlacement::Center(size + Vector2{16.0f, 16.0f}, at), Palette::gold, 20);
    ring.raycastTarget = false;
    ring.gameObject().AddComponent<ShownTogether>();
    ring.gameObject().SetActive(false);
    return ring.gameObject();
}

// A tick drawn as a stroke of overlapping round dots: the UI font has no check mark.
void AddTickGlyph(ui::Parent parent, Color ink)
{
    constexpr float kDot = 7.0f;
    const Vector2 corners[] = {{-9.0f, 1.0f}, {-3.0f, -5.0f}, {9.0f, 7.0f}};
    for (int leg = 0; leg < 2; ++leg) {
        const Vector2 from = corners[leg];
        const Vector2 to = corners[leg + 1];
        constexpr int kSteps = 6;
        for (int step = 0; step <= kSteps; ++step) {
            const float t = static_cast<float>(step) / kSteps;
            Image& dot = ui::MakePanel(parent, "Stroke", ui::RectPlacement::Center({kDot, kDot}, from + (to - from) * t), ink,
                                       kDot * 0.5f);
            dot.raycastTarget = false;
        }
    }
}

// The tick of `mark` on the upper-right corner of the button just made at `size`, `at`.
void ChosenTick(ui::Parent parent, GameObject& mark, Vector2 size, Vector2 at)
{
    const Vector2 corner = at + size * 0.5f - Vector2{4.0f, 4.0f};
    Image& tick = ui::MakePanel(parent, mark.name() + "Tick", ui::RectPlacement::Center({36, 36}, corner), Palette::green, 18);
    tick.raycastTarget = false;
    AddTickGlyph(tick, Palette::cream);
    tick.gameObject().SetActive(false);
    mark.GetComponent<ShownTogether>()->followers.push_back(&tick.gameObject());
}

// The picture of tool `tool` (razor, trimmer, mask, paint) drawn in ink on its plate.
void AddToolGlyph(ui::Parent plate, int tool)
{
    struct Shape {
        Vector2 size;
        Vector2 at;
        float radius;
    };
    // Reference units from the plate's middle; each tool a few rounded blocks.
    static const std::array<std::vector<Shape>, 4> kGlyphs{{
        // Razor: a folding blade with its edge and the handle it pivots on.
        {{{34, 12}, {-5, 6}, 3}, {{34, 3}, {-5, -1}, 1}, {{22, 8}, {12, -9}, 4}, {{6, 6}, {12, 1}, 3}},
        // Trimmer: a rounded body under a comb of teeth.
        {{{18, 28}, {0, -6}, 7}, {{24, 6}, {0, 10}, 2}, {{3, 6}, {-9, 16}, 1}, {{3, 6}, {-3, 16}, 1}, {{3, 6}, {3, 16}, 1},
         {{3, 6}, {9, 16}, 1}, {{6, 6}, {0, -10}, 3}},
        // Mask: a jar of cream with its lid.
        {{{30, 22}, {0, -7}, 6}, {{34, 8}, {0, 9}, 3}, {{16, 4}, {0, -5}, 2}},
        // Paint: a brush, bristles up.
        {{{18, 14}, {0, 11}, 6}, {{16, 7}, {0, 1}, 2}, {{8, 20}, {0, -12}, 4}},
    }};
    const Color ink = look::Darker(Palette::ink, 0.9f);
    for (const Shape& shape : kGlyphs[static_cast<std::size_t>(tool)]) {
        Image& part = ui::MakePanel(plate, "Glyph", ui::RectPlacement::Center(shape.size, shape.at), ink, shape.radius);
        part.raycastTarget = false;
    }
}

// A skin's swatch: its colour, its pattern drawn over it, its trim as an end cap, and a
// shine along the top of a glossy or mirror finish, so skins differ by more than hue.
void AddSkinSwatch(Image& chip, const ToolSkin& skin, Vector2 size, float alpha)
{
    auto mark = [&chip, alpha](const char* name, Vector2 at, Vector2 extent, Color color, float radius = 0.0f) {
        Image& part = ui::MakePanel(chip, name, ui::RectPlacement::Center(extent, at), color.withAlpha(color.a * alpha), radius);
        part.raycastTarget = false;
    };
    const Color ink = skin.patternColor;
    switch (skin.pattern) {
    case ToolSkin::Pattern::Plain: break;
    case ToolSkin::Pattern::Stripes:
        for (float y : {-7.0f, 7.0f}) {
            mark("Stripe", {6.0f, y}, {size.x - 12.0f, 5.0f}, ink);
        }
        break;
    case ToolSkin::Pattern::Weave:
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 10; ++column) {
                if (((row + column) & 1) == 0) {
                    mark("Weave", {-size.x * 0.5f + 18.0f + 10.0f * static_cast<float>(column), -size.y * 0.5f + 5.0f + 10.0f * static_cast<float>(row)},
                         {9.0f, 9.0f}, ink);
                }
            }
        }
        break;
    case ToolSkin::Pattern::Brushed:
        for (int line = 0; line < 6; ++line) {
            mark("Scratch", {6.0f + static_cast<float>(line % 3) * 4.0f, -15.0f + 6.0f * static_cast<float>(line)},
                 {size.x - 28.0f, 1.5f}, ink.withAlpha(0.8f));
        }
        break;
    case ToolSkin::Pattern::Bands:
        for (const auto& [x, width] : {std::pair{-26.0f, 14.0f}, std::pair{6.0f, 6.0f}, std::pair{30.0f, 18.0f}}) {
            mark("Band", {x, 0.0f}, {width, size.y}, ink.withAlpha(0.85f));
        }
        break;
    }
    mark("Trim", {-size.x * 0.5f + 6.0f, 0.0f}, {12.0f, size.y}, skin.trim, 6.0f);
    if (skin.finish == ToolSkin::Finish::Gloss || skin.finish == ToolSkin::Finish::Mirror) {
        mark("Shine", {6.0f, size.y * 0.5f - 5.0f}, {size.x - 24.0f, 3.0f}, Color::white().withAlpha(0.7f), 1.5f);
    }
}

struct ChoiceRow {
    std::vector<GameObject*> marks;
};

// The variant bar's choices: 170 x 96 each, one above the other with this gap.
constexpr float kChoiceWidth = 170.0f;
constexpr float kChoiceHeight = 96.0f;
constexpr float kChoiceGap = 16.0f;
constexpr std::size_t kMostChoices = 4;

// A column of variant buttons, the first on top, each with its name and a swatch; a
// locked one is covered by its unlock button with the price.
ChoiceRow AddChoices(RectTransform& panel, const std::vector<Variant>& variants, bool swatch,
                     const std::vector<Color>& swatches, void (WorkingAreaController::*choose)(int), WorkingAreaController& area,
                     bool skins = false)
{
    ChoiceRow row;
    const float width = kChoiceWidth;
    const float start = (static_cast<float>(variants.size()) - 1.0f) * (kChoiceHeight + kChoiceGap) / 2.0f;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const Variant& variant = variants[i];
        const Vector2 at{0.0f, start - static_cast<float>(i) * (kChoiceHeight + kChoiceGap)};
        GameObject& mark = SelectionMark(panel, UiNames::ChoicePrefix + std::to_string(i), {width, 96}, at);
        Button& button = look::AddButton(panel, UiNames::ChoicePrefix + std::to_string(i), "", ui::RectPlacement::Center({width, 96}, at),
                                         Palette::cream, 0, 16);
        ChosenTick(panel, mark, {width, 96}, at);
        // The name tells the choice apart; the swatch shows it, with a stripe pattern per index.
        Label(button, "Name", variant.name, ui::RectPlacement::At(TextAnchor::LowerCenter, {width, 34}, {0, 6}), 24, Palette::ink);
        if (swatch) {
            Image& chip = ui::MakePanel(button, "Swatch", ui::RectPlacement::At(TextAnchor::UpperCenter, {120, 40}, {0, -10}),
                                        swatches[i], 8);
            chip.raycastTarget = false;
            if (skins) {
                AddSkinSwatch(chip, variant.skin, {120, 40}, 1.0f);
            }
            for (std::size_t stripe = 0; !skins && stripe <= i; ++stripe) {
                Image& line = ui::MakePanel(chip, "Stripe", ui::RectPlacement::At(TextAnchor::MiddleLeft, {6, 40},
                                                                                 {10.0f + 14.0f * static_cast<float>(stripe), 0}),
                                            Palette::cream.withAlpha(0.8f));
                line.raycastTarget = false;
            }
        }
        const int index = static_cast<int>(i);
        button.onClick.AddListener([&area, choose, index] { (area.*choose)(index); });
        row.marks.push_back(&mark);
        if (variant.price > 0.0f) {
            Button& lock = look::AddButton(button, UiNames::UnlockPrefix + variant.name, "", ui::RectPlacement::Fill(), Palette::backdrop, 0, 16);
            // What the cash buys shows through the lock: the swatch dimmed, the name, the price.
            if (swatch) {
                Image& dim = ui::MakePanel(lock, "Swatch", ui::RectPlacement::At(TextAnchor::UpperCenter, {120, 22}, {0, -10}),
                                           swatches[i].withAlpha(0.55f), 6);
                dim.raycastTarget = false;
                if (skins) {
                    AddSkinSwatch(dim, variant.skin, {120, 22}, 0.55f);
                }
            }
            Label(lock, "Lock", variant.name, ui::RectPlacement::At(TextAnchor::UpperCenter, {width, 28}, {0, -32}), 20,
                  Palette::cream);
            Label(lock, UiNames::UnlockPrice, std::to_string(static_cast<int>(variant.price)) + " $",
                  ui::RectPlacement::At(TextAnchor::LowerCenter, {width, 36}, {0, 10}), 28, Palette::gold);
            auto& unlock = *lock.gameObject().AddComponent<UnlockItem>();
            unlock.unlockValue = variant.price;
            unlock.lockingString = variant.key;
            unlock.item = variant.name;
        }
    }
    return row;
}

// Under the inset, the colour a colouring or a mask wants, striped like its choice.
void AddWantedSwatch(RectTransform& inset, WorkingAreaController& area)
{
    Image& frame = ui::MakePanel(inset, "WantedColour", ui::RectPlacement::At(TextAnchor::LowerCenter, {150, 52}, {0, -60}), kBar, 14);
    frame.raycastTarget = false;
    Image& chip = ui::MakePanel(frame, UiNames::WantedSwatch, ui::RectPlacement::Insets(8, 8, 8, 8), Palette::cream, 8);
    chip.raycastTarget = false;
    auto& swatch = *frame.gameObject().AddComponent<WantedSwatch>();
    swatch.area = &area;
    swatch.chip = &chip;
    swatch.fade = &ui::AddCanvasGroup(frame, 0.0f);
    for (int stripe = 0; stripe < WantedSwatch::kMostStripes; ++stripe) {
        Image& line = ui::MakePanel(chip, "Stripe", ui::RectPlacement::At(TextAnchor::MiddleLeft, {6, 36},
                                                                         {10.0f + 14.0f * static_cast<float>(stripe), 0}),
                                    Palette::cream.withAlpha(0.8f));
        line.raycastTarget = false;
        swatch.stripes[stripe] = &line.gameObject();
    }
}

std::vector<Color> ColorsOf(const std::vector<Variant>& variants)
{
    std::vector<Color> colors;
    for (const Variant& v : variants) {
        colors.push_back(v.color);
    }
    return colors;
}

GameObject& AddSimplePopup(ui::Parent parent, const char* name, const char* title, const std::string& message,
                           const char* closeName, std::function<void()> close, Text** messageText = nullptr)
{
    look::MessagePopup popup = look::AddMessagePopup(parent, name, title, nullptr, message, closeName, "OK");
    popup.close.onClick.AddListener(std::move(close));
    if (messageText != nullptr) {
        *messageText = &popup.message;
    }
    popup.root.SetActive(false);
    return popup.root;
}

void AddWorkingView(Scene& scene, WorkingAreaController& area, const Variants& variants)
{
    Canvas& canvas = ui::MakeCanvas(scene, UiNames::SeatCanvas, 2);
    area.SeatCanvas = &canvas.gameObject();
    RectTransform& items = ui::MakeRect(canvas, UiNames::SeatCanvasItems, ui::RectPlacement::Fill());
    area.SeatCanvasItems = &ui::AddCanvasGroup(items);

    // The percentage at the top and a bar under it that follows it for every style. The
    // mask's coverage meter, which a face mask's percentage is read from, works unseen
    // behind the bar: shown, it stood empty through every other style.
    Image& pill = ui::MakePanel(items, UiNames::PercentagePill, ui::RectPlacement::At(TextAnchor::UpperCenter, {260, 84}, {0, -20}), kBar, 40);
    area.PercentageText = &LiveLabel(pill, UiNames::PercentageText, "0%", ui::RectPlacement::Fill(), 52, Palette::gold);
    Image& progress = look::AddProgressBar(items, UiNames::PercentageBar, ui::RectPlacement::At(TextAnchor::UpperCenter, {260, 40}, {0, -108}));
    area.groomingListeners.push_back(
        area.grooming.percentageChanged.Listen([bar = PercentBar(progress)](float percentage) { bar.Show(percentage); }));
    Image& meter = ui::MakeFilledImage(progress, "FaceMaskFill", ui::RectPlacement::Fill(), Color::clear(), FillMethod::Horizontal, 0.0f);
    meter.raycastTarget = false;
    area.faceMaskFill = &meter;
    meter.gameObject().AddComponent<CoverageFillDriver>()->image = &meter;

    area.CompleteBtn = &look::AddButton(items, UiNames::CompleteBtn, "COMPLETE", ui::RectPlacement::At(TextAnchor::UpperRight, {250, 96}, {-24, -24}),
                                        Palette::green, 34);
    area.CompleteBtn->onClick.AddListener([&area] { area.CharacterDone(true); });
    area.SkipBtn = &look::AddButton(items, UiNames::SkipBtn, "SKIP", ui::RectPlacement::At(TextAnchor::UpperRight, {200, 84}, {-24, -24}),
                                    Palette::orange, 34);
    look::AddAdBadge(*area.SkipBtn);
    area.SkipBtn->onClick.AddListener([&area] { area.SkipBtnPress(); });
    Button& again = look::AddButton(items, "ReferenceBtn", "LOOK", ui::RectPlacement::At(TextAnchor::UpperLeft, {170, 84}, {182, -24}),
                                    Palette::blue, 30);
    again.onClick.AddListener([&area] { area.ShowReferenceScene(true); });
    // The wanted look, filmed small beside the head (ReferenceInset draws into this frame);
    // an empty rect so the view shows through, with its caption on the top edge.
    RectTransform& inset = ui::MakeRect(items, UiNames::ReferenceInset, ui::RectPlacement::At(TextAnchor::UpperLeft, {190, 220}, {182, -128}));
    Image& wanted = ui::MakePanel(inset, "WantedCaption", ui::RectPlacement::At(TextAnchor::UpperCenter, {150, 36}, {0, 18}), kBar, 18);
    wanted.raycastTarget = false;
    LiveLabel(wanted, "WantedText", "WANTED", ui::RectPlacement::Fill(), 24, Palette::cream);
    AddWantedSwatch(inset, area);

    // The tool bar down the left side: razor, trimmer, mask, paint, and the shower's mark.
    Image& bar = ui::MakePanel(items, "ToolBar", ui::RectPlacement::At(TextAnchor::MiddleLeft, {150, 560}, {16, 10}), kBar, 24);
    const char* toolNames[] = {"RAZOR", "TRIMMER", "MASK", "PAINT"};
    const Color toolColors[] = {Palette::grey, Palette::blue, Palette::green, Palette::red};
    std::array<GameObject*, 4> marks{};
    for (int i = 0; i < 4; ++i) {
        const Vector2 at{0.0f, 214.0f - 112.0f * static_cast<float>(i)};
        marks[static_cast<std::size_t>(i)] = &SelectionMark(bar, toolNames[i], {120, 104}, at);
        Button& button = look::AddButton(bar, std::string(toolNames[i]) + "Btn", "", ui::RectPlacement::Center({120, 104}, at),
                                         Palette::cream, 0, 16);
        ChosenTick(bar, *marks[static_cast<std::size_t>(i)], {120, 104}, at);
        // Second child: the icon's plate, tinted white when usable, grey when not.
        Image& icon = ui::MakePanel(button, "Icon", ui::RectPlacement::At(TextAnchor::UpperCenter, {60, 48}, {0, -10}), toolColors[i], 10);
        icon.raycastTarget = false;
        AddToolGlyph(icon, i);
        Label(button, "Name", toolNames[i], ui::RectPlacement::At(TextAnchor::LowerCenter, {120, 30}, {0, 6}), 20, Palette::ink);
        const int tool = i < 3 ? i + 1 : static_cast<int>(SelectedTool::HairPaintTool);
        button.onClick.AddListener([&area, tool] { area.ChangeTool(tool); });
        area.AllTools.push_back(&button);
    }
    // Highlights: razor, trimmer, mask, shower (a tag under the bar, it has no button), paint.
    Image& shower = ui::MakePanel(bar, "ShowerSelected", ui::RectPlacement::At(TextAnchor::LowerCenter, {130, 56}, {0, -70}), Palette::blue, 14);
    Label(shower, "Name", "SHOWER", ui::RectPlacement::Fill(), 22, Palette::cream);
    shower.gameObject().SetActive(false);
    area.SelectedImages = {marks[0], marks[1], marks[2], &shower.gameObject(), marks[3]};

    // The variant bar down the right side, one panel per tool: beside the head, so the
    // chin and the beard a trim works on stay in sight (along the bottom it covered them).
    const Vector2 column{kChoiceWidth + 32.0f, kMostChoices * (kChoiceHeight + kChoiceGap) - kChoiceGap + 32.0f};
    Image& lower = ui::MakePanel(items, UiNames::LowerBarMain, ui::RectPlacement::At(TextAnchor::MiddleRight, column, {-16, -10}), kBar, 24);
    area.LowerBarMain = &lower.gameObject();
    auto panel = [&lower](const char* name) -> RectTransform& { return ui::MakeRect(lower, name, ui::RectPlacement::Fill()); };
    RectTransform& razorPanel = panel("RazorSkins");
    area.RazorSelected = AddChoices(razorPanel, variants.razor, true, ColorsOf(variants.razor), &WorkingAreaController::changeRazor, area, true).marks;
    RectTransform& trimmerPanel = panel("TrimmerSkins");
    area.TrimmerSelected =
        AddChoices(trimmerPanel, variants.trimmer, true, ColorsOf(variants.trimmer), &WorkingAreaController::changeTrimmer, area, true).marks;
    RectTransform& maskPanel = panel("MaskColours");
    area.FaceMaskSelected = AddChoices(maskPanel, variants.mask, true, {GroomingColors::kMask.begin(), GroomingColors::kMask.end()},
                                       &WorkingAreaController::changeFaceMask, area)
                                .marks;
    RectTransform& paintPanel = panel("PaintColours");
    area.HairColorSelected = AddChoices(paintPanel, variants.paint, true, {GroomingColors::kPaint.begin(), GroomingColors::kPaint.end()},
                                        &WorkingAreaController::changeHairColor, area)
                                 .marks;
    area.LowerBar = {&razorPanel.gameObject(), &trimmerPanel.gameObject(), &maskPanel.gameObject(), nullptr, &paintPanel.gameObject()};
    for (GameObject* p : area.LowerBar) {
        if (p != nullptr) {
            p->SetActive(false);
        }
    }
    lower.gameObject().SetActive(false);

    // The reference view's caption and close button, outside the working controls' group.
    // The caption takes the guide's place at the top (the two never show together), so
    // the head, framed low, stands clear of both.
    Image& caption = ui::MakePanel(canvas, UiNames::ReferenceText, ui::RectPlacement::At(TextAnchor::UpperCenter, {760, 90}, {-20, -150}), kBar, 30);
    Label(caption, "Caption", "This is the look your customer wants", ui::RectPlacement::Fill(), 34, Palette::cream);
    caption.gameObject().SetActive(false);
    area.ReferenceText = &caption.gameObject();
    Button& close = look::AddButton(canvas, UiNames::ReferenceCloseBtn, "GOT IT", ui::RectPlacement::At(TextAnchor::UpperRight, {230, 96}, {-24, -24}),
                                    Palette::green, 34);
    close.onClick.AddListener([&area] { area.CloseReferenceScene(); });
    close.gameObject().SetActive(false);
    area.ReferenceCloseBtn = &close.gameObject();

    // Popups over the working view.
    Canvas& popups = ui::MakeCanvas(scene, "SeatPopupCanvas", 6);
    look::Dialog skip = look::AddDialog(popups, UiNames::SkipCustomerPopup, "SKIP?", {640, 480}); // room for LET GO
    look::AddBodyText(skip.body, "Message", "Watch a video to send this\ncustomer on without finishing?",
                      ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 130}, {0, -36}));
    Button& yes = look::AddButton(skip.body, UiNames::SkipYesBtn, "WATCH", ui::RectPlacement::At(TextAnchor::LowerRight, {230, 90}, {-40, 4}),
                                  Palette::green, 34);
    look::AddAdBadge(yes);
    yes.onClick.AddListener([&area] { area.SkipYesRewarded(); });
    Button& no = look::AddButton(skip.body, UiNames::SkipNoBtn, "BACK", ui::RectPlacement::At(TextAnchor::LowerLeft, {200, 90}, {40, 4}),
                                 Palette::red, 34);
    no.onClick.AddListener([&area] { area.CloseSkipPopup(); });
    Button& letGo = look::AddButton(skip.body, UiNames::LetGoBtn, "LET GO", ui::RectPlacement::At(TextAnchor::LowerCenter, {200, 84}, {0, 100}),
                                    Palette::red, 30);
    letGo.onClick.AddListener([&area] { area.LetCustomerGo(); });
    letGo.gameObject().SetActive(false);
    area.LetGoBtn = &letGo.gameObject();
    skip.root.SetActive(false);
    area.SkipCustomerPopup = &skip.root;

    look::Dialog congrats = look::AddDialog(popups, UiNames::CongratulationPopup, "UNLOCKED!", {640, 400});
    look::AddBodyText(congrats.body, "Intro", "You can use it now:", ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 50}, {0, -30}));
    area.CongratulationText = &LiveLabel(congrats.body, UiNames::CongratulationText, "", ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 80}, {0, -86}),
                                     54, Palette::gold);
    Button& great = look::AddButton(congrats.body, UiNames::CongratulationCloseBtn, "GREAT", ui::RectPlacement::At(TextAnchor::LowerCenter, {230, 90}, {0, 4}),
                                    Palette::green, 34);
    great.onClick.AddListener([&area] { area.CongratulationClose(); });
    congrats.root.SetActive(false);
    area.CongratulationPopup = &congrats.root;

    area.NotEnoughPopup = &AddSimplePopup(popups, UiNames::NotEnoughPopup, "NOT ENOUGH CASH", "Serve more customers\nto buy this one.",
                                          UiNames::NotEnoughCloseBtn, [&area] { area.closeNotEnough(); }, &area.NotEnoughText);
    canvas.gameObject().SetActive(false);
}

} // namespace

void CheckGroomingContent()
{
    (void)LoadStyles();
    (void)LoadVariants();
    ModelCache::Get(kGroomHeadModel);
}

void AddShopWorkingArea(Scene& scene, WorkingAreaController& area, FirstPersonController& player)
{
    const std::vector<StyleEntry> styles = LoadStyles();
    const Variants variants = LoadVariants();

    area.PlayerMain = &player.gameObject();
    player.gameObject().AddComponent<SeatZoneContact>();
    auto& gates = *player.gameObject().AddComponent<ControlGates>();
    gates.player = &player;
    gates.stick = scene.Find("Joystick");
    if (GameObject* hud = scene.Find("ShopCanvas")) {
        area.CanvasMain = &ui::AddCanvasGroup(*hud);
        gates.lookArea = hud;
    }

    // The seat places' trigger volumes enclose the chairs and so the close-up camera's
    // view: a finger's grab ray must pass through them to the tools.
    for (Transform* place : area.SeatPoint) {
        place->gameObject().setLayer(Physics::kIgnoreRaycastLayer);
    }

    // Paint materials: entry h is paint choice h, tinted as the brush shows it.
    area.otherAfterpaintColor.clear();
    for (const Color& paint : GroomingColors::kPaint) {
        area.otherAfterpaintColor.push_back(Material::Create(ShaderKind::Lit, paint));
    }

    // The close-up camera, made first so it is the orbit a held tool pauses; the tools
    // hang in its view.
    GameObject& seatCamera = scene.CreateGameObject(UiNames::SeatCamera);
    auto& view = *seatCamera.AddComponent<Camera>();
    view.depth = 4.0f;
    view.nearClipPlane = 0.03f;
    view.fieldOfView = 50.0f;
    auto& orbit = *seatCamera.AddComponent<CameraFollow>();
    orbit.distance = 0.7f;
    orbit.currentX = kFacingYaw;
    orbit.currentY = 12.0f;
    orbit.rotationSpeed = 12.0f;
    orbit.minYRotation = -10.0f; // lower, the chair and the customer's lap stand in the way
    orbit.maxYRotation = 70.0f;
    // Each customer is met face first; at eye height the orbit turns as far as the sides
    // and a glimpse of the back of the head, never round behind the chair's back, which
    // filled the view with its red.
    orbit.faceTargetOnFollow = true;
    orbit.homePitch = orbit.currentY;
    orbit.yawRange = 125.0f;
    // Looking down from high up the view clears the chair's back, and the nape is there.
    orbit.yawOpensFromPitch = 35.0f;
    orbit.yawOpenAtPitch = 60.0f;
    area.SeatCamera = &seatCamera;

    for (GameObject* chair : area.CharacterOnSeat) {
        GroomHead head = AddGroomHead(scene, *chair, HeadUse::Chair);
        FitPersonLook(*chair->AddComponent<PersonLook>(), *chair, head, LookWearer::Chair);
        auto& seat = *chair->GetComponent<SeatHandling>();
        seat.ThickCharacterHead = head.collider;
        seat.FatFaceMask = head.mask;
        seat.groomedHead = head.root->GetComponent<GroomedHead>();
        ShavingFoam& lather = AddShavingFoam(scene, head);
        lather.Listen(area);
        FillChairStyles(*chair->GetComponent<StyleHandler>(), head, styles, lather.gameObject());
        // Aimed a little over the head's centre, so the head sits in the free band under
        // the percentage at the top, clear of the banner at the bottom.
        GameObject& follow = scene.CreateGameObject("SeatFollowPoint", &head.root->transform());
        follow.transform().setLocalPosition({0.0f, 0.035f, 0.0f});
        area.SeatFollowPoint.push_back(&follow.transform());
    }
    ReferenceInset* referenceInset = nullptr;
    if (GameObject* reference = FindPlacedObject(scene, "ReferenceCharacterSeat")) {
        area.ReferenceCharacterSeat = reference;
        GroomHead head = AddGroomHead(scene, *reference, HeadUse::Reference);
        FitPersonLook(*reference->AddComponent<PersonLook>(), *reference, head, LookWearer::Reference);
        reference->GetComponent<SeatHandling>()->ThickCharacterHead = head.collider;
        reference->GetComponent<SeatHandling>()->FatFaceMask = head.mask;
        reference->GetComponent<SeatHandling>()->groomedHead = head.root->GetComponent<GroomedHead>();
        FillReferenceStyles(*reference->GetComponent<StyleHandler>(), head, styles);

        GameObject& referenceCamera = scene.CreateGameObject(UiNames::ReferenceCamera);
        auto& camera = *referenceCamera.AddComponent<Camera>();
        camera.depth = 3.0f; // under the close-up camera, which covers it once the view closes
        camera.nearClipPlane = 0.05f;
        // The model stands well outside the shop; without a short reach the view shows the
        // shop's outside floating in the void behind the head.
        camera.farClipPlane = 3.0f;
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Palette::backdropLight;
        // Framed from far enough, and aimed above the head, that the head sits in the band
        // between the guide's panel at the top and the caption at the bottom: aimed at the
        // head itself the panel hid the very hair the player is meant to look at.
        GameObject& aim = scene.CreateGameObject("ReferenceFollowPoint", &head.root->transform());
        aim.transform().setLocalPosition({0.0f, 0.15f, 0.0f});
        auto& orbit = *referenceCamera.AddComponent<CameraFollow>();
        orbit.isRefereneceCamera = true;
        orbit.target = &aim.transform();
        orbit.distance = 0.95f;
        orbit.currentX = kFacingYaw;
        orbit.currentY = 10.0f;
        orbit.rotationSpeed = 12.0f;
        orbit.minYRotation = -20.0f;
        orbit.maxYRotation = 70.0f;
        orbit.setEnabled(false);
        referenceCamera.SetActive(false);
        area.ReferenceCamera = &referenceCamera;

        GameObject& insetCamera = scene.CreateGameObject("ReferenceInsetCamera");
        auto& insetLens = *insetCamera.AddComponent<Camera>();
        insetLens.depth = 5.0f; // over the close-up, into its frame only
        insetLens.nearClipPlane = 0.05f;
        insetLens.farClipPlane = 3.0f;
        insetLens.fieldOfView = 40.0f;
        insetLens.clearFlags = CameraClearFlags::SolidColor;
        insetLens.backgroundColor = Palette::backdropLight;
        insetLens.setEnabled(false);
        auto& insetView = *insetCamera.AddComponent<ReferenceInset>();
        insetView.camera = &insetLens;
        insetView.aim = &head.root->transform(); // the head itself, framed close: the frame is small
        insetView.yaw = kFacingYaw;
        insetView.distance = 0.6f;
        referenceInset = &insetView;
    }


    auto loop = [](const char* name) { return &GameSounds::Bank().Get(name); };
    // The tools wait low on the right, between the head and the variant bar.
    const Vector3 rest{0.14f, -0.125f, 0.34f};
    auto steel = Material::Create(ShaderKind::Lit, Color::Hex(0xB9C2CC));
    steel->SetFloat("_Glossiness", 0.7f);
    for (const Variant& skin : variants.razor) {
        area.RazorMaterial.push_back(skin.skin.BodyMaterial());
        area.RazorTrim.push_back(skin.skin.TrimMaterial());
    }
    for (const Variant& skin : variants.trimmer) {
        area.TrimmerMaterials.push_back(skin.skin.BodyMaterial());
        area.TrimmerTrim.push_back(skin.skin.TrimMaterial());
    }
    ToolParts razor = AddTool(scene, seatCamera.transform(), view, "Razor", "Razor", loop("RazorLoop"), rest);
    // A straight razor: the scale (its first part, which wears the skin), the pin the blade
    // turns on and the cap at the scale's end (the skin's trim), and the blade whose edge
    // meets the skin, with its thicker spine.
    auto dark = Material::Create(ShaderKind::Lit, Color::Hex(0x2B2A2E));
    Part(scene, razor.body->transform(), "RazorHandle", PrimitiveType::Capsule, {0, -0.02f, 0}, {0.02f, 0.065f, 0.011f},
         area.RazorMaterial[0]);
    MeshRenderer& pin = Part(scene, razor.body->transform(), "RazorPin", PrimitiveType::Cylinder, {0, 0.04f, 0},
                             {0.01f, 0.012f, 0.01f}, area.RazorTrim[0]);
    pin.transform().setLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    MeshRenderer& cap = Part(scene, razor.body->transform(), "RazorCap", PrimitiveType::Sphere, {0, -0.05f, 0},
                             {0.017f, 0.012f, 0.013f}, area.RazorTrim[0]);
    area.RazorTrimParts = {&pin, &cap};
    razor.contact->AddComponent<RazorWipe>();
    Part(scene, razor.body->transform(), "RazorTang", PrimitiveType::Cube, {0, 0.055f, 0.006f}, {0.012f, 0.035f, 0.003f}, steel);
    Part(scene, razor.contact->transform(), "RazorBlade", PrimitiveType::Cube, {}, {0.058f, 0.016f, 0.0025f}, steel);
    Part(scene, razor.contact->transform(), "RazorSpine", PrimitiveType::Cube, {0, 0.008f, 0}, {0.058f, 0.004f, 0.005f}, dark);
    area.Razor = razor.root;
    area.RazorObject = &razor.body->transform().GetChild(0).gameObject();

    ToolParts trimmer = AddTool(scene, seatCamera.transform(), view, "Trimmer", "Machine", loop("TrimmerLoop"), rest);
    // A clipper: the body (wearing the skin), its switch, neck and base (the skin's trim),
    // and the blade with a comb of teeth.
    Part(scene, trimmer.body->transform(), "TrimmerBodyMesh", PrimitiveType::Capsule, {}, {0.04f, 0.06f, 0.035f}, area.TrimmerMaterials[0]);
    MeshRenderer& toggle = Part(scene, trimmer.body->transform(), "TrimmerSwitch", PrimitiveType::Cube, {0, 0.015f, 0.018f},
                                {0.012f, 0.02f, 0.006f}, area.TrimmerTrim[0]);
    MeshRenderer& neck = Part(scene, trimmer.body->transform(), "TrimmerNeck", PrimitiveType::Cube, {0, 0.065f, 0.008f},
                              {0.036f, 0.02f, 0.02f}, area.TrimmerTrim[0]);
    MeshRenderer& base = Part(scene, trimmer.body->transform(), "TrimmerBase", PrimitiveType::Cylinder, {0, -0.058f, 0},
                              {0.03f, 0.006f, 0.027f}, area.TrimmerTrim[0]);
    area.TrimmerTrimParts = {&toggle, &neck, &base};
    Part(scene, trimmer.contact->transform(), "TrimmerHead", PrimitiveType::Cube, {}, {0.042f, 0.006f, 0.012f}, steel);
    for (int tooth = 0; tooth < 7; ++tooth) {
        Part(scene, trimmer.contact->transform(), "TrimmerTooth", PrimitiveType::Cube,
             {-0.018f + 0.006f * static_cast<float>(tooth), 0.0045f, 0.0f}, {0.0028f, 0.006f, 0.01f}, steel);
    }
    area.Trimmer = trimmer.root;
    area.TrimmerObject = &trimmer.body->transform().GetChild(0).gameObject();

    ToolParts maskBrush = AddTool(scene, seatCamera.transform(), view, "FaceMaskBrush", "Untagged", loop("BrushLoop"), rest);
    auto wood = Material::Create(ShaderKind::Lit, Palette::caramel);
    // A mask brush: a wooden handle, a steel ferrule and a wide flat tuft of bristles.
    Part(scene, maskBrush.body->transform(), "BrushHandle", PrimitiveType::Cylinder, {}, {0.018f, 0.06f, 0.018f}, wood);
    Part(scene, maskBrush.body->transform(), "BrushFerrule", PrimitiveType::Cube, {0, 0.07f, 0}, {0.03f, 0.02f, 0.012f}, steel);
    Part(scene, maskBrush.contact->transform(), "BrushTip", PrimitiveType::Sphere, {}, {0.04f, 0.03f, 0.014f},
         Material::Create(ShaderKind::Lit, Palette::cream));
    auto& painter = *maskBrush.contact->AddComponent<SpherePainter>();
    painter.radius = kMaskBrushRadius;
    area.FaceMask = maskBrush.root;
    area.Paintable = maskBrush.contact;

    ToolParts shower = AddTool(scene, seatCamera.transform(), view, "FaceShower", "Machine", loop("ShowerLoop"), rest);
    Part(scene, shower.body->transform(), "ShowerHandle", PrimitiveType::Cylinder, {}, {0.02f, 0.06f, 0.02f},
         Material::Create(ShaderKind::Lit, Palette::blue));
    // A shower head: the rose, its darker face and a ring of nozzles round it.
    Part(scene, shower.body->transform(), "ShowerNeck", PrimitiveType::Cylinder, {0, 0.07f, 0}, {0.012f, 0.015f, 0.012f}, steel);
    Part(scene, shower.contact->transform(), "ShowerHead", PrimitiveType::Cylinder, {}, {0.05f, 0.008f, 0.05f}, steel);
    auto nozzle = Material::Create(ShaderKind::Lit, Color::Hex(0x4A5560));
    Part(scene, shower.contact->transform(), "ShowerFace", PrimitiveType::Cylinder, {0, 0.0085f, 0}, {0.04f, 0.001f, 0.04f}, nozzle);
    for (int hole = 0; hole < 8; ++hole) {
        const float angle = static_cast<float>(hole) * 0.785398f;
        Part(scene, shower.contact->transform(), "ShowerNozzle", PrimitiveType::Sphere,
             {0.012f * std::cos(angle), 0.01f, 0.012f * std::sin(angle)}, {0.004f, 0.003f, 0.004f}, steel);
    }
    area.ShowerMask = shower.root;
    GameObject& spray = scene.CreateGameObject("ShowerSpray", &shower.contact->transform());
    auto& drops = *spray.AddComponent<ParticleSystem>();
    drops.startColor = Color::Hex(0xBFE3FF);
    drops.startSize = 0.012f;
    drops.startSpeed = 0.4f;
    drops.rateOverTime = 60.0f;
    drops.burstCount = 0;
    drops.gravityModifier = 0.2f;
    // Where the water meets the face it splashes: fine drops thrown wide, falling fast.
    GameObject& splashing = scene.CreateGameObject("ShowerSplash", &spray.transform());
    auto& splash = *splashing.AddComponent<ParticleSystem>();
    splash.startColor = Color::Hex(0xE6F4FF, 0.9f);
    splash.endColor = Color::Hex(0xBFE3FF, 0.0f);
    splash.maxParticles = 120;
    splash.startLifetime = 0.45f;
    splash.startSize = 0.006f;
    splash.sizeOverLifetime = 0.6f;
    splash.startSpeed = 0.55f;
    splash.coneAngle = 85.0f;
    splash.gravityModifier = 1.0f;
    splash.rateOverTime = 150.0f;
    splash.burstCount = 0;
    splash.playOnAwake = false;
    auto& splashes = *splashing.AddComponent<ShowerSplash>();
    splashes.shower = shower.drag;
    splashes.camera = &seatCamera.transform();
    area.Removeable = &spray;
    spray.SetActive(false);

    ToolParts paintBrush = AddTool(scene, seatCamera.transform(), view, "HairPaintBrush", "ColorBrush", loop("BrushLoop"), rest);
    // A paint brush: a slim handle, a steel ferrule, and a pointed tip wet with the paint.
    Part(scene, paintBrush.body->transform(), "PaintHandle", PrimitiveType::Cylinder, {}, {0.014f, 0.065f, 0.014f},
         Material::Create(ShaderKind::Lit, Palette::blue));
    Part(scene, paintBrush.body->transform(), "PaintFerrule", PrimitiveType::Cylinder, {0, 0.075f, 0}, {0.017f, 0.012f, 0.017f}, steel);
    MeshRenderer& tip = Part(scene, paintBrush.contact->transform(), "PaintTip", PrimitiveType::Capsule, {}, {0.022f, 0.02f, 0.022f},
                             Material::Create(ShaderKind::Lit, GroomingColors::kPaint[0]));
    tip.material()->SetFloat("_Glossiness", 0.85f); // wet paint shines
    area.HairColor = paintBrush.root;
    area.BrushColor = &tip;

    for (const ToolParts* tool : {&razor, &trimmer, &maskBrush, &shower, &paintBrush}) {
        SetLayerDeep(tool->body->transform(), PhysicsLayers::Tool);
    }

    GameObject& hairEffect = scene.CreateGameObject("HairEffect");
    auto& hairs = *hairEffect.AddComponent<ParticleSystem>();
    // Bits of cut hair, tinted per piece, tossed up a little to fall and settle on the cape.
    hairs.startColor = Color::white();
    hairs.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    hairs.maxParticles = 800;
    hairs.startLifetime = 5.0f;
    hairs.startSize = 0.005f;
    hairs.sizeOverLifetime = 1.0f;
    hairs.startSpeed = 0.25f;
    hairs.gravityModifier = 0.35f;
    hairs.coneAngle = 65.0f;
    hairs.burstCount = 0;
    hairs.floorBounce = 0.15f;
    hairs.looping = false;
    hairs.playOnAwake = false;
    hairEffect.transform().setRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f)); // the cone's +z points up
    area.HairEffect = &hairs;
    hairEffect.AddComponent<CutHairFall>()->Listen(area);
    scene.CreateGameObject("WetPaint").AddComponent<WetPaint>()->Listen(area);

    AddWorkingView(scene, area, variants);
    for (Transform* frame : area.SeatCanvasItems->transform().children()) {
        if (frame->gameObject().name() != UiNames::ReferenceInset) {
            continue;
        }
        if (referenceInset != nullptr) {
            referenceInset->frame = frame->gameObject().GetComponent<RectTransform>();
            referenceInset->controls = area.SeatCanvasItems;
            referenceInset->closeUp = &seatCamera;
        } else {
            frame->gameObject().SetActive(false); // no reference model to film
        }
    }
    seatCamera.SetActive(false);
}

} // namespace bd
