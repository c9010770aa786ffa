#include "scenes/ShopRoomScene.h"

#include <memory>
#include <string>

#include "frontend/LoadingInGame.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "game/PrefKeys.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"
#include "scenes/SettingsPanel.h"
#include "services/SoundSetup.h"

namespace bd {
namespace {

using look::Palette;

std::shared_ptr<Material> Lit(Color color, float glossiness = 0.25f)
{
    auto material = Material::Create(ShaderKind::Lit, color);
    material->SetFloat("_Glossiness", glossiness);
    return material;
}

GameObject& Box(Scene& scene, const char* name, PrimitiveType type, std::shared_ptr<Material> material, Vector3 at,
                Vector3 scale)
{
    GameObject& object = scene.CreateGameObject(name);
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(type), std::move(material));
    return object;
}

std::shared_ptr<Texture2D> FloorTiles()
{
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool dark = ((x / 32) + (y / 32)) % 2 != 0;
            texture->SetPixel(x, y, dark ? Color::Hex(0x2E2A2B) : Color::Hex(0xEDE6DA));
        }
    }
    texture->Apply();
    texture->setName("Shop Floor Tiles");
    return texture;
}

void BuildRoom(Scene& scene)
{
    RenderSettings::ambientLight = Color(0.42f, 0.36f, 0.34f);
    GameObject& sun = scene.CreateGameObject("Ceiling Light");
    sun.transform().setEulerAngles({58.0f, -25.0f, 0.0f});
    Light& light = *sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.93f, 0.82f);
    light.intensity = 0.95f;

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0.0f, 2.3f, -6.2f});
    cameraObject.transform().LookAt({0.0f, 1.1f, 2.0f});
    Camera& camera = *cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 62.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 60.0f;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Palette::backdrop;

    auto floor = Material::Create(ShaderKind::Lit, Color::white(), FloorTiles());
    floor->setMainTextureScale({14.0f, 14.0f});
    floor->SetFloat("_Glossiness", 0.55f);
    Box(scene, "Floor", PrimitiveType::Plane, floor, {0, 0, 0}, {1.4f, 1.0f, 1.4f});

    const auto wall = Lit(Color::Hex(0xE8C9A0), 0.1f);
    const auto wainscot = Lit(Color::Hex(0x7A3E34), 0.2f);
    Box(scene, "Wall Back", PrimitiveType::Cube, wall, {0, 2.0f, 7.0f}, {14.0f, 4.0f, 0.2f});
    Box(scene, "Wall Left", PrimitiveType::Cube, wall, {-7.0f, 2.0f, 0}, {0.2f, 4.0f, 14.0f});
    Box(scene, "Wall Right", PrimitiveType::Cube, wall, {7.0f, 2.0f, 0}, {0.2f, 4.0f, 14.0f});
    Box(scene, "Ceiling", PrimitiveType::Cube, Material::Create(ShaderKind::Unlit, Color::Hex(0xB89E80)), {0, 4.05f, 0}, {14.0f, 0.1f, 14.0f});
    Box(scene, "Wall Front", PrimitiveType::Cube, wall, {0, 2.0f, -7.0f}, {14.0f, 4.0f, 0.2f});
    Box(scene, "Wainscot Back", PrimitiveType::Cube, wainscot, {0, 0.55f, 6.85f}, {14.0f, 1.1f, 0.1f});
    Box(scene, "Wainscot Left", PrimitiveType::Cube, wainscot, {-6.85f, 0.55f, 0}, {0.1f, 1.1f, 14.0f});
    Box(scene, "Wainscot Right", PrimitiveType::Cube, wainscot, {6.85f, 0.55f, 0}, {0.1f, 1.1f, 14.0f});

    // Two barber chairs facing the mirror wall.
    const auto leather = Lit(Color::Hex(0xB8342C), 0.55f);
    const auto chrome = Lit(Color::Hex(0xC9CCD1), 0.9f);
    const auto glass = Lit(Color::Hex(0xA9C6D6), 0.95f);
    const auto frame = Lit(Color::Hex(0x5A3A2A), 0.3f);
    for (float x : {-2.2f, 2.2f}) {
        Box(scene, "Chair Base", PrimitiveType::Cylinder, chrome, {x, 0.25f, 4.2f}, {0.7f, 0.25f, 0.7f});
        Box(scene, "Chair Seat", PrimitiveType::Cube, leather, {x, 0.75f, 4.2f}, {0.9f, 0.3f, 0.9f});
        Box(scene, "Chair Back", PrimitiveType::Cube, leather, {x, 1.35f, 3.8f}, {0.9f, 1.0f, 0.2f});
        Box(scene, "Chair Headrest", PrimitiveType::Cube, leather, {x, 2.0f, 3.8f}, {0.5f, 0.25f, 0.18f});
        Box(scene, "Chair Arm", PrimitiveType::Cube, chrome, {x - 0.5f, 1.0f, 4.2f}, {0.1f, 0.1f, 0.8f});
        Box(scene, "Chair Arm", PrimitiveType::Cube, chrome, {x + 0.5f, 1.0f, 4.2f}, {0.1f, 0.1f, 0.8f});
        Box(scene, "Mirror Frame", PrimitiveType::Cube, frame, {x, 2.1f, 6.86f}, {1.5f, 1.9f, 0.06f});
        Box(scene, "Mirror", PrimitiveType::Cube, glass, {x, 2.1f, 6.82f}, {1.3f, 1.7f, 0.04f});
    }

    // The waiting sofa on the left and the cash counter on the right.
    const auto sofa = Lit(Color::Hex(0x3C6FB4), 0.3f);
    Box(scene, "Sofa Seat", PrimitiveType::Cube, sofa, {-5.6f, 0.4f, 0.5f}, {1.0f, 0.5f, 3.0f});
    Box(scene, "Sofa Back", PrimitiveType::Cube, sofa, {-6.3f, 0.95f, 0.5f}, {0.3f, 1.0f, 3.0f});
    const auto wood = Lit(Color::Hex(0x8A5A3C), 0.35f);
    Box(scene, "Counter", PrimitiveType::Cube, wood, {5.2f, 0.55f, 1.0f}, {1.2f, 1.1f, 2.6f});
    Box(scene, "Counter Top", PrimitiveType::Cube, Lit(Color::Hex(0xF1E3CC), 0.5f), {5.2f, 1.12f, 1.0f}, {1.35f, 0.06f, 2.75f});
    Box(scene, "Register", PrimitiveType::Cube, Lit(Color::Hex(0x2F2A2B), 0.6f), {5.2f, 1.35f, 1.4f}, {0.5f, 0.4f, 0.5f});

    // A barber pole by the mirrors.
    Box(scene, "Pole", PrimitiveType::Cylinder, Lit(Color::Hex(0xF4F1EC), 0.7f), {0.0f, 2.0f, 6.7f}, {0.22f, 0.7f, 0.22f});
    Box(scene, "Pole Band", PrimitiveType::Cylinder, leather, {0.0f, 2.2f, 6.7f}, {0.24f, 0.12f, 0.24f});
    Box(scene, "Pole Band", PrimitiveType::Cylinder, sofa, {0.0f, 1.8f, 6.7f}, {0.24f, 0.12f, 0.24f});
}

void AddLoadingOverlay(Scene& scene)
{
    Canvas& canvas = ui::MakeCanvas(scene, "LoadingInGameCanvas", 15);
    RectTransform& holder = ui::MakeRect(canvas, "LoadingInGame", ui::RectPlacement::Fill());
    LoadingInGame& overlay = *holder.gameObject().AddComponent<LoadingInGame>();

    Image& popup = ui::MakePanel(holder, "LoadingPopup", ui::RectPlacement::Fill(), Palette::backdrop.withAlpha(0.96f));
    look::AddTitleRibbon(popup, ui::RectPlacement::At(TextAnchor::UpperCenter, {520, 118}, {0, -40}), 80);
    constexpr float kColumn = look::kPopupOffsetX;
    Image& bar = look::AddProgressBar(popup, "Bar", ui::RectPlacement::Center({640, 54}, {kColumn, 0}));
    RectTransform& plain = ui::MakeRect(popup, "LoadingText", ui::RectPlacement::Center({700, 46}, {kColumn, -64}));
    look::AddShadowedText(plain, "Label", "Closing up the shop...", ui::RectPlacement::Fill(),
                          {32, Palette::cream, TextAnchor::MiddleCenter, true});
    RectTransform& withAd = ui::MakeRect(popup, "LoadingAdText", ui::RectPlacement::Center({700, 46}, {kColumn, -64}));
    look::AddShadowedText(withAd, "Label", "Closing up... an ad is coming up", ui::RectPlacement::Fill(),
                          {32, Palette::gold, TextAnchor::MiddleCenter, true});
    popup.gameObject().SetActive(false);

    overlay.LoadingPopup = &popup.gameObject();
    overlay.LoadingText = &plain.gameObject();
    overlay.LoadingAdText = &withAd.gameObject();
    overlay.Bar = &bar;
}

} // namespace

void BuildShopRoomScene(Scene& scene)
{
    EnsureAdsManager(scene);
    EnsureBackgroundMusic(scene, SceneAmbience::OwnAmbience);
    AddSoundManager(scene, true);
    BuildRoom(scene);

    Canvas& hud = ui::MakeCanvas(scene, "ShopCanvas", 0);
    Button& settingsOpen = look::AddButton(hud, "SettingOpenButton", "",
                                           ui::RectPlacement::At(TextAnchor::UpperLeft, {96, 96}, {28, -28}), Palette::gold, 0, 30);
    look::AddSlidersIcon(settingsOpen, Palette::ink);
    Image& dayPill = ui::MakePanel(hud, "DayPanel", ui::RectPlacement::At(TextAnchor::UpperCenter, {300, 76}, {0, -28}),
                                   Color(0.08f, 0.03f, 0.02f, 0.55f), 38);
    dayPill.raycastTarget = false;
    look::AddShadowedText(dayPill, "DayText", "DAY " + std::to_string(PlayerPrefs::GetInt(PrefKeys::Day)),
                          ui::RectPlacement::Fill(), {40, Palette::cream, TextAnchor::MiddleCenter, true});

    AddSettingsPanel(scene, &settingsOpen, 10);
    AddLoadingOverlay(scene);
}

} // namespace bd
