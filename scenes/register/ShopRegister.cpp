/*
 * Builds the register's whole working set: its handler, the button that enters it, its camera, the
 * cash and card popups, the queue marks and the points and templates for the change.
 * AddShopRegister is the way in and the helpers each fill part of the CashRegisterHandler's
 * pointers. The views start hidden, and the buttons call back into the handler, which therefore
 * has to outlive them. The walking HUD must exist before this runs, since the enter button is
 * placed on it and the queue marks watch it.
 */
#include "scenes/register/ShopRegister.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "base/PhysicsLayers.h"
#include "base/UiNames.h"
#include "game/register/CashRegisterHandler.h"
#include "game/register/RegisterZoneContact.h"
#include "platform/content/ContentError.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "scenes/day/DayTuningTable.h"
#include "scenes/FrontendLook.h"
#include "scenes/register/QueueMarker.h"

namespace bd {
namespace {

using look::Palette;

// Behind the counter beside the till, at a standing barber's eyes, looking down at the
// customer paying at the first queue point, with the counter top in the lower left.
constexpr Vector3 kCameraPlace{4.4f, 1.75f, 0.05f};
// Degrees: tilted 14 down and turned 77 from +z towards -x, so the view runs mostly along -x.
constexpr Vector3 kCameraAngles{14.0f, -77.0f, 0.0f};
// The register's drawer, and the counter top on the barber's left where change is stacked.
constexpr Vector3 kDrawer{3.5f, 1.12f, 0.95f};
constexpr Vector3 kStackBase{3.42f, 1.065f, -0.12f};
// Turns the stack a quarter round the vertical, so its forward points along +x.
constexpr float kStackYaw = 90.0f;

// The buttons take the notes' paper colours, in the order of kDenominations.
constexpr std::array<Color, kDenominations.size()> kCashFaces{
    Color::Hex(0xE0A23A), Color::Hex(0x7FB069), Color::Hex(0xD97B6C), Color::Hex(0x7FA7D9), Color::Hex(0xCFCBB8),
    Color::Hex(0xD9B44A), Color::Hex(0xC9CCD1), Color::Hex(0xBFC3C9), Color::Hex(0xC7A06A), Color::Hex(0xB5653A),
};

void OnClick(Button& button, std::function<void()> action) { button.onClick.AddListener(std::move(action)); }

// One template per denomination: the model's node as a plain mesh, made on demand.
const std::array<Prefab, CashRegisterHandler::kDenominationCount>& CashTemplates()
{
    // Built once, on the first call, by a lambda called on the spot. The array then lives to the
    // end of the program, so the pointers to its elements that AddShopRegister stores stay valid.
    // If building throws, the static is not set, and the next call tries again.
    static const std::array<Prefab, CashRegisterHandler::kDenominationCount> templates = [] {
        std::array<Prefab, CashRegisterHandler::kDenominationCount> made;
        const std::shared_ptr<const Model> model = ModelCache::Get(kCashModel);
        for (std::size_t i = 0; i < kDenominations.size(); ++i) {
            const std::string node_name(kDenominations[i].modelNode);
            const int node = model->FindNode(node_name);
            // Both a missing node and a node without a mesh stop here, with the node's name in the
            // error, before a negative index could be used below.
            if (node < 0 || model->nodes()[static_cast<std::size_t>(node)].mesh < 0) {
                throw ContentError("content/" + std::string(kCashModel) + ": no mesh node \"" + node_name +
                                   "\"; remake it with scripts/models cash");
            }
            const ModelMesh& mesh = model->meshes()[static_cast<std::size_t>(model->nodes()[static_cast<std::size_t>(node)].mesh)];
            std::vector<std::shared_ptr<Material>> materials;
            for (int slot : mesh.materials) {
                // A slot without a material is kept as null rather than skipped, so the list stays
                // in step with the mesh's own slots.
                materials.push_back(slot >= 0 ? model->materials()[static_cast<std::size_t>(slot)] : nullptr);
            }
            made[i].name = node_name;
            // The build function runs long after this loop, so it keeps its own copies; holding
            // the model's shared pointer keeps the model alive for as long as the template.
            made[i].build = [model, shape = mesh.mesh, materials](GameObject& root) {
                MeshRenderer& renderer = *root.AddComponent<MeshRenderer>();
                renderer.setMesh(shape);
                renderer.setMaterials(materials);
                renderer.castShadows = false;
            };
        }
        return made;
    }();
    return templates;
}

// Makes one row of a screen: a fixed label on the left and a value on the right that starts empty.
// Only the value is returned, for the caller to hand to the register.
Text& ScreenLine(ui::Parent parent, const char* name, const char* label, float y, Color valueColor)
{
    ui::MakeText(parent, std::string(name) + "Label", label, ui::RectPlacement::At(TextAnchor::UpperLeft, {220, 44}, {22, y}),
                 {26, Palette::creamShade, TextAnchor::MiddleLeft, true});
    return ui::MakeText(parent, name, "", ui::RectPlacement::At(TextAnchor::UpperRight, {190, 44}, {-22, y}),
                        {34, valueColor, TextAnchor::MiddleRight, true});
}

// A dark register screen panel at the top of the view.
Image& ScreenPanel(ui::Parent parent, const char* name, Vector2 size, Vector2 offset)
{
    Image& panel = ui::MakePanel(parent, name, ui::RectPlacement::At(TextAnchor::UpperLeft, size, offset),
                                 Color::Hex(0x1E3A2E).withAlpha(0.94f), 18);
    // The panel only displays, so it must not catch taps meant for what lies behind it.
    panel.raycastTarget = false;
    return panel;
}

// Builds the cash view as two separate panels, the screen with the sums and the till with the
// keys. Both are children of the canvas and are hidden once filled; the register gets a pointer to
// each, so it can show them independently.
void AddCashPopup(Canvas& canvas, CashRegisterHandler& reg)
{
    // The screen: what is due, what was handed over, the change to give and what is counted.
    Image& screen = ScreenPanel(canvas, UiNames::CashScreen, {440, 230}, {28, -132});
    // The four rows are 52 apart and 44 high, so the last ends at 214, inside the panel's 230.
    reg.cashTotal = &ScreenLine(screen, UiNames::CashTotal, "DUE", -14, Palette::cream);
    reg.cashReceived = &ScreenLine(screen, UiNames::CashReceived, "HANDED OVER", -66, Palette::cream);
    reg.cashReturn = &ScreenLine(screen, UiNames::CashReturn, "CHANGE", -118, Palette::gold);
    reg.cashGiving = &ScreenLine(screen, UiNames::CashGiving, "COUNTED", -170, Color::red());
    screen.gameObject().SetActive(false);
    reg.CashScreen = &screen.gameObject();

    // The till: notes and coins in rows, then undo and clear, then OK.
    Image& popup = ui::MakePanel(canvas, UiNames::CashPopup, ui::RectPlacement::At(TextAnchor::MiddleRight, {470, 560}, {-24, -40}),
                                 Palette::backdrop.withAlpha(0.92f), 24);
    ui::MakeText(popup, "Title", "GIVE CHANGE", ui::RectPlacement::At(TextAnchor::UpperCenter, {420, 50}, {0, -10}),
                 {30, Palette::gold, TextAnchor::MiddleCenter, true});
    constexpr Vector2 kKey{136, 78};
    for (std::size_t i = 0; i < kDenominations.size(); ++i) {
        // Three keys to a row, filled from the left: key 4 falls in column 1 of row 1, at x = 18 +
        // 148 = 166 and y = -66 - 88 = -154.
        const float column = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        const Denomination& note = kDenominations[i];
        // The face colour is taken by the same index as the denomination, so the two lists must
        // keep the same order.
        Button& key = look::AddButton(popup, std::string(note.buttonName), std::string(note.label),
                                      ui::RectPlacement::At(TextAnchor::UpperLeft, kKey, {18 + column * 148, -66 - row * 88}),
                                      kCashFaces[i], 34, 14);
        const float value = note.dollars();
        // The value is captured by copy because the loop's variable is gone by the time the key is
        // pressed; the register is captured by reference.
        OnClick(key, [&reg, value] { reg.CashButton(value); });
    }
    // Placed in columns 1 and 2 of row 3: with ten denominations the last one stands alone in
    // column 0 there, and UNDO and CLEAR fill the rest of its row. A longer list would run into
    // them.
    Button& undo = look::AddButton(popup, UiNames::CashUndo, "UNDO", ui::RectPlacement::At(TextAnchor::UpperLeft, kKey, {18 + 148, -66 - 3 * 88}),
                                   Palette::grey, 30, 14);
    // Undo and clear go through the same CashButton as the notes, told apart by reserved values,
    // so those must never equal a denomination's worth.
    OnClick(undo, [&reg] { reg.CashButton(CashRegisterHandler::kUndoButton); });
    Button& clear = look::AddButton(popup, "CashClear", "CLEAR", ui::RectPlacement::At(TextAnchor::UpperLeft, kKey, {18 + 296, -66 - 3 * 88}),
                                    Palette::red, 30, 14);
    OnClick(clear, [&reg] { reg.CashButton(CashRegisterHandler::kClearButton); });
    Button& ok = look::AddButton(popup, UiNames::CashOk, "OK", ui::RectPlacement::At(TextAnchor::LowerCenter, {432, 84}, {0, 16}),
                                 Palette::green, 40);
    OnClick(ok, [&reg] { reg.OkBtnCash(); });
    popup.gameObject().SetActive(false);
    reg.CashPopup = &popup.gameObject();
}

// Builds the card view in the same way as the cash one: a display panel and a pad, each hidden
// once filled and each known to the register by its own pointer.
void AddCardPopup(Canvas& canvas, CashRegisterHandler& reg)
{
    // The terminal's screen: the amount due, and what has been typed.
    Image& screen = ScreenPanel(canvas, UiNames::CardScreen, {440, 190}, {28, -132});
    ui::MakeText(screen, "Label", "CARD PAYMENT", ui::RectPlacement::At(TextAnchor::UpperCenter, {440, 40}, {0, -10}),
                 {24, Palette::creamShade, TextAnchor::MiddleCenter, true});
    reg.cardScreenText = &ui::MakeText(screen, UiNames::CardScreenText, "", ui::RectPlacement::At(TextAnchor::UpperCenter, {440, 60}, {0, -48}),
                                       {50, Palette::gold, TextAnchor::MiddleCenter, true});
    reg.cardText = &ui::MakeText(screen, UiNames::CardText, "", ui::RectPlacement::At(TextAnchor::UpperCenter, {440, 56}, {0, -118}),
                                 {42, Color::white(), TextAnchor::MiddleCenter, true});
    screen.gameObject().SetActive(false);
    reg.CardScreen = &screen.gameObject();

    Image& popup = ui::MakePanel(canvas, UiNames::CardPopup, ui::RectPlacement::At(TextAnchor::MiddleRight, {400, 560}, {-24, -40}),
                                 Color::Hex(0x2B2F36).withAlpha(0.95f), 24);
    ui::MakeText(popup, "Title", "TYPE THE AMOUNT", ui::RectPlacement::At(TextAnchor::UpperCenter, {380, 50}, {0, -10}),
                 {28, Palette::cream, TextAnchor::MiddleCenter, true});
    // key, label, colour: a phone-style pad with the point and backspace beside the 0.
    constexpr Vector2 kKey{112, 76};
    // The first of each pair is sent to the register and the second is shown on the key. They
    // differ only for backspace, which sends "b" and shows "<".
    const std::array<std::pair<const char*, const char*>, 12> pad{{{"1", "1"}, {"2", "2"}, {"3", "3"},
                                                                    {"4", "4"}, {"5", "5"}, {"6", "6"},
                                                                    {"7", "7"}, {"8", "8"}, {"9", "9"},
                                                                    {".", "."}, {"0", "0"}, {"b", "<"}}};
    for (std::size_t i = 0; i < pad.size(); ++i) {
        // The same three-column grid as the till with smaller steps: the "0" is entry 10, so
        // column 1 of row 3, at x = 20 + 124 = 144 and y = -66 - 258 = -324.
        const float column = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        // A string of its own, copied into the click handler below, since the pad array is gone
        // once this function returns.
        const std::string key = pad[i].first;
        Button& button = look::AddButton(popup, "Key" + std::string(pad[i].second), pad[i].second,
                                         ui::RectPlacement::At(TextAnchor::UpperLeft, kKey, {20 + column * 124, -66 - row * 86}),
                                         key == "b" ? Palette::grey : Palette::cream, 40, 14);
        // The label is recoloured dark to read on the light key faces; a button without a label is
        // left alone.
        if (Text* label = ui::LabelOf(button)) {
            label->color = Palette::ink;
        }
        OnClick(button, [&reg, key] { reg.CardButton(key); });
    }
    Button& clear = look::AddButton(popup, "KeyClear", "C", ui::RectPlacement::At(TextAnchor::LowerLeft, {112, 84}, {20, 16}),
                                    Palette::red, 40, 14);
    // Clear is not in the pad's table because it sits in the bottom row beside OK, but it uses the
    // same CardButton with a letter of its own.
    OnClick(clear, [&reg] { reg.CardButton("c"); });
    Button& ok = look::AddButton(popup, UiNames::CardOk, "OK", ui::RectPlacement::At(TextAnchor::LowerRight, {236, 84}, {-20, 16}),
                                 Palette::green, 40);
    OnClick(ok, [&reg] { reg.OkBtnCard(); });
    popup.gameObject().SetActive(false);
    reg.CardPopup = &popup.gameObject();
}

// Who waits to pay: a pill under the day's (beside BACK at the register), and a NEXT bubble over the one to tap next,
// on a canvas of their own above the walking HUD and the register's view.
void AddQueueMarker(Scene& scene, CashRegisterHandler& reg, GameObject& hud)
{
    Canvas& canvas = ui::MakeCanvas(scene, "QueueCanvas", 3);
    // This offset matches QueueMarker's walkingAt, which replaces it each frame while the
    // register's view is off; change the two together.
    Image& pill = ui::MakePanel(canvas, UiNames::QueuePanel, ui::RectPlacement::At(TextAnchor::UpperCenter, {250, 64}, {0, -116}),
                                Color(0.08f, 0.03f, 0.02f, 0.55f), 32);
    pill.raycastTarget = false;
    look::AddShadowedText(pill, "Label", "TO PAY", ui::RectPlacement::Insets(26, 0, 90, 0),
                          {26, Palette::creamShade, TextAnchor::MiddleLeft, true});
    // The count is kept by reference because QueueMarker rewrites it whenever the queue's length
    // changes.
    Text& count = look::AddLiveShadowedText(pill, UiNames::QueueCount, "0", ui::RectPlacement::Insets(150, 0, 26, 0),
                                            {38, Palette::gold, TextAnchor::MiddleRight, true});
    Image& bubble = ui::MakePanel(canvas, UiNames::NextToPay, ui::RectPlacement::At(TextAnchor::LowerLeft, {150, 54}, {0, 0}),
                                  Palette::gold, 20);
    bubble.raycastTarget = false;
    // With the pivot at the middle of the lower edge, the bubble stands centred on top of the
    // point that QueueMarker projects. Its lower-left anchor makes that position count from the
    // canvas's corner, as screen coordinates do.
    bubble.rectTransform()->pivot = {0.5f, 0.0f};
    look::AddShadowedText(bubble, "Label", "NEXT", ui::RectPlacement::Insets(8, 2, 8, 2),
                          {32, Palette::ink, TextAnchor::MiddleCenter, true}, {0.0f, 0.0f});
    auto& marker = *canvas.gameObject().AddComponent<QueueMarker>();
    marker.reg = &reg;
    marker.walkingHud = &hud;
    // Both groups start at alpha 0, so neither mark shows until QueueMarker's first LateUpdate has
    // looked at the queue.
    marker.pill = &ui::AddCanvasGroup(pill, 0.0f);
    marker.pillRect = pill.rectTransform();
    marker.count = &count;
    marker.marker = bubble.rectTransform();
    marker.markerFade = &ui::AddCanvasGroup(bubble, 0.0f);
}

// Uses the register already placed in the scene, or makes one when the object is absent or lacks
// the component.
CashRegisterHandler& RegisterOf(Scene& scene, const ShopRoomLayout& room)
{
    GameObject* placed = scene.Find("CashRegisterHandler");
    CashRegisterHandler* reg = placed != nullptr ? placed->GetComponent<CashRegisterHandler>() : nullptr;
    if (reg == nullptr) {
        reg = scene.CreateGameObject("CashRegisterHandler").AddComponent<CashRegisterHandler>();
    }
    // Set on a placed register as well as a new one, so the day's tuning decides the limit in both
    // cases.
    reg->mostHandedOver = LoadDayTuning().priceCap;
    // Points already on the register are kept. The room's points are added, in the room's order,
    // only to an empty list, so nothing is listed twice; the first entry is the place at the
    // counter.
    if (reg->PointForQue.empty()) {
        for (const ShopMarker& point : room.queuePoints) {
            reg->PointForQue.push_back(point.transform);
        }
    }
    return *reg;
}

} // namespace

// Sets the register up in dependency order: the handler first, as all later parts are stored in
// it, then the HUD's button, the camera, the register's canvas, the queue marks and the points for
// the change. It throws a ContentError when the walking HUD is not there yet.
CashRegisterHandler& AddShopRegister(Scene& scene, const ShopRoomLayout& room, GameObject& player)
{
    CashRegisterHandler& reg = RegisterOf(scene, room);
    // A mask with only the payment layer's bit set: layer 8, for example, would give 256.
    reg.cashLayer = 1u << PhysicsLayers::Payment;
    reg.PlayerMain = &player;
    player.AddComponent<RegisterZoneContact>();

    GameObject* hud = scene.Find("ShopCanvas");
    if (hud == nullptr) {
        throw ContentError("the shop's register needs the walking HUD \"ShopCanvas\"; build the day's screens first");
    }
    // The HUD needs a group so that it can be faded; one that is already there is kept.
    // QueueMarker reads its alpha to tell whether the walking view is on.
    if (hud->GetComponent<CanvasGroup>() == nullptr) {
        ui::AddCanvasGroup(*hud);
    }
    reg.CanvasMain = hud;
    OnScreenButton& enter = ui::MakeOnScreenButton(*hud, UiNames::EnterCashRegister, std::string(CashRegisterHandler::kEnterButtonName),
                                                   "REGISTER", ui::RectPlacement::At(TextAnchor::LowerCenter, {300, 96}, {0, 84}),
                                                   Palette::gold, {38, Palette::ink, TextAnchor::MiddleCenter, true});
    // Hidden until the register is told to show it, through the pointer stored on the next line.
    enter.gameObject().SetActive(false);
    reg.EnterButton = &enter.gameObject();

    GameObject& cameraObject = scene.CreateGameObject("CashCamera");
    cameraObject.transform().SetPositionAndRotation(kCameraPlace, Quaternion::Euler(kCameraAngles));
    Camera& camera = *cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 58.0f;
    // A close near plane, so that things right in front of the camera behind the counter are not
    // cut away.
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 40.0f;
    camera.clearFlags = CameraClearFlags::Skybox;
    // Inactive from the start, so that this camera does not draw over the walking view before the
    // register is entered.
    cameraObject.SetActive(false);
    reg.CashCamera = &cameraObject;

    Canvas& view = ui::MakeCanvas(scene, UiNames::CashCanvas, 2);
    Button& exit = look::AddButton(view, UiNames::ExitCashRegister, "BACK", ui::RectPlacement::At(TextAnchor::UpperLeft, {200, 88}, {28, -28}),
                                   Palette::orange, 36);
    OnClick(exit, [&reg] { reg.exitCashRegister(); });
    AddCashPopup(view, reg);
    AddCardPopup(view, reg);
    // The canvas is hidden on top of its popups, which are hidden on their own. Showing it alone
    // therefore brings up just the BACK button, and each popup still has to be switched on.
    view.gameObject().SetActive(false);
    reg.CashCanvas = &view.gameObject();

    AddQueueMarker(scene, reg, *hud);

    GameObject& drawer = scene.CreateGameObject("CashGeneratingPoint");
    drawer.transform().setPosition(kDrawer);
    reg.cashGeneratingPoint = &drawer.transform();
    GameObject& stack = scene.CreateGameObject("CashMovementPoint");
    // The stack point carries a rotation as well as a place, while the drawer point needs only its
    // position.
    stack.transform().SetPositionAndRotation(kStackBase, Quaternion::Euler({0.0f, kStackYaw, 0.0f}));
    reg.cashMovementPoint = &stack.transform();
    const auto& templates = CashTemplates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        // The register holds plain pointers into the static array, in the order of kDenominations,
        // so an index means the same note in both.
        reg.CashObjects[i] = &templates[i];
    }
    return reg;
}

} // namespace bd
