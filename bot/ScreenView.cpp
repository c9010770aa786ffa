/*
 * Flattens the live UI tree, the on-screen cameras and the renderers into per-frame lists that are
 * then searched by object name. Build walks a cached parent-before-child list of UI nodes, handing
 * layout, fade and press target down from parent to child, and afterwards works out which buttons
 * a tap on their middle reaches. It then picks the full-screen and inset cameras and stores their
 * matrices. Renderers are projected through those matrices only when asked for, so Build has to
 * run before the lookups. The gathered node pointers are reused from frame to frame until the
 * scene structure or the list of enabled canvases changes.
 */
#include "bot/ScreenView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {
namespace {

// A camera drawing onto the screen (not into a texture), while it draws.
bool DrawsOnScreen(const Camera& camera) { return camera.isActiveAndEnabled() && camera.targetTexture == nullptr; }

// Divides by w to get x and y from -1 to 1 and spreads them over the frame. In a frame at 0,0 of
// 800 by 600, x 0.5 and y 0 land at (600, 300). Depth is not tested, so the near and far planes
// play no part here.
std::optional<Vector2> Project(const Matrix4x4& matrix, Vector3 world, Rect frame)
{
    const Vector4 clip = matrix * Vector4{world.x, world.y, world.z, 1.0f};
    // With a perspective camera, w is zero or negative at or behind the camera; dividing by it
    // would overflow or mirror a point from behind into the frame.
    if (clip.w <= 1e-6f) {
        return std::nullopt;
    }
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    if (std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) {
        return std::nullopt;
    }
    return Vector2{frame.x + (x + 1.0f) * 0.5f * frame.width, frame.y + (y + 1.0f) * 0.5f * frame.height};
}

} // namespace

ScreenView::ScreenView()
{
    // Room for the busiest screen (the close-up: the tool bar, its variants, the HUD; a
    // head of several hundred pieces), so play grows nothing.
    nodes_.reserve(2048);
    seen_.reserve(2048);
    listed_.reserve(2048);
    drawnNodes_.reserve(2048);
    roots_.reserve(32);
    gatheredCanvases_.reserve(32);
    hits_.reserve(1024);
    buttons_.reserve(256);
    buttonNodes_.reserve(256);
    texts_.reserve(512);
    textNodes_.reserve(512);
    graphicNodes_.reserve(2048);
    graphicColours_.reserve(2048);
    drawn_.reserve(4096);
}

void ScreenView::Build()
{
    // Comes before SeeCameras, which scales the inset's rect by this size.
    screen_ = Canvas::screenSize();
    SeeUi();
    SeeCameras();
    // Only marks the renderer list as stale; the next drawn() call refills it with the matrices
    // just stored.
    drawnSeen_ = false;
}

// Appends the object and then its whole subtree, so a parent's index is lower than its children's
// and a subtree is one unbroken run. A canvas with children A (holding A1) and B becomes nodes 0,
// 1, 2, 3, with end 3 for A and 4 for the canvas. The first component of each kind wins.
void ScreenView::Add(const GameObject& object, int parent)
{
    const int index = static_cast<int>(nodes_.size());
    UiNode node;
    node.object = &object;
    node.parent = parent;
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (node.rect == nullptr) {
            node.rect = dynamic_cast<const RectTransform*>(c);
        }
        if (node.group == nullptr) {
            node.group = dynamic_cast<const CanvasGroup*>(c);
        }
        if (node.graphic == nullptr) {
            node.graphic = dynamic_cast<const Graphic*>(c);
            node.text = dynamic_cast<const Text*>(c);
        }
        if (node.target == nullptr) {
            // Tested as a button before as a plain handler, so that a component that is both keeps
            // its button pointer.
            if (const auto* button = dynamic_cast<const bd::Button*>(c)) {
                node.target = button;
                node.button = button;
            } else if (dynamic_cast<const PointerHandler*>(c) != nullptr) {
                node.target = c;
            }
        }
    }
    nodes_.push_back(node);
    for (const Transform* child : object.transform().children()) {
        Add(child->gameObject(), index);
    }
    // Written through the index because the recursive calls push into nodes_, which may move its
    // elements and leave a reference dangling.
    nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
}

void ScreenView::Gather()
{
    nodes_.clear();
    roots_.clear();
    gatheredCanvases_.clear();
    for (const Canvas* canvas : Canvas::enabledCanvases()) {
        // Nested canvases are recorded too, since SeeUi compares this list with all enabled
        // canvases; their nodes get no root of their own, as the walk down from the root canvas
        // reaches them.
        gatheredCanvases_.push_back(canvas);
        if (!canvas->isRootCanvas()) {
            continue;
        }
        UiRoot root;
        root.canvas = canvas;
        root.begin = static_cast<int>(nodes_.size());
        Add(canvas->gameObject(), -1);
        root.end = static_cast<int>(nodes_.size());
        roots_.push_back(root);
    }
    gatheredAt_ = Scene::structureChanges();
}

void ScreenView::SeeUi()
{
    const auto& canvases = Canvas::enabledCanvases();
    // The size test comes before std::equal, which would otherwise read past the end of a shorter
    // gathered list.
    if (gatheredAt_ != Scene::structureChanges() || canvases.size() != gatheredCanvases_.size() ||
        !std::equal(canvases.begin(), canvases.end(), gatheredCanvases_.begin())) {
        Gather();
    }
    // Root canvases by sortingOrder, ties in the order they were enabled, as the UI draws.
    for (std::size_t i = 1; i < roots_.size(); ++i) {
        const UiRoot moving = roots_[i];
        std::size_t j = i;
        // Strictly greater, so equal orders do not pass each other: orders 1, 0, 1 become 0, 1, 1
        // with the two 1s still in their former sequence.
        for (; j > 0 && roots_[j - 1].canvas->sortingOrder > moving.canvas->sortingOrder; --j) {
            roots_[j] = roots_[j - 1];
        }
        roots_[j] = moving;
    }
    // Old entries may linger here for skipped nodes. That is harmless as long as entries are read
    // only for nodes already visited in this walk: a parent, or a target, which is the node itself
    // or an ancestor.
    seen_.resize(nodes_.size());
    listed_.assign(nodes_.size(), 0);
    drawnNodes_.assign(nodes_.size(), 0);
    hits_.clear();
    buttons_.clear();
    buttonNodes_.clear();
    texts_.clear();
    textNodes_.clear();
    graphicNodes_.clear();
    graphicColours_.clear();
    for (const UiRoot& root : roots_) {
        if (!root.canvas->isActiveAndEnabled()) {
            continue;
        }
        for (int i = root.begin; i < root.end;) {
            const UiNode& node = nodes_[static_cast<std::size_t>(i)];
            if (!node.object->activeInHierarchy()) {
                // Jumps over the whole subtree, as nothing under an inactive object shows.
                i = node.end;
                continue;
            }
            UiSeen& seen = seen_[static_cast<std::size_t>(i)];
            if (node.parent < 0) {
                seen = UiSeen{};
                seen.frame = RectTransform::ScreenFrame(root.canvas->scaleFactor());
            } else {
                const UiSeen& above = seen_[static_cast<std::size_t>(node.parent)];
                // A node without a RectTransform passes its parent's frame on unchanged.
                seen.frame = node.rect != nullptr ? node.rect->FrameIn(above.frame) : above.frame;
                seen.alpha = above.alpha;
                seen.blocks = above.blocks;
                seen.target = above.target;
            }
            if (node.group != nullptr && node.group->enabled()) {
                // Fades multiply on the way down: a group at 0.5 inside another at 0.5 leaves
                // 0.25.
                seen.alpha *= std::clamp(node.group->alpha, 0.0f, 1.0f);
                // Once a group above stops blocking, no group below it can switch blocking on
                // again.
                seen.blocks = seen.blocks && node.group->blocksRaycasts;
            }
            if (node.target != nullptr && node.target->isActiveAndEnabled()) {
                // Replaces the inherited target, so a press goes to the nearest active one at or
                // above the graphic; a disabled button leaves the press to the target further up.
                seen.target = i;
            }
            if (node.graphic != nullptr && node.graphic->isActiveAndEnabled()) {
                const Rect rect = seen.frame.screenRect();
                // Tests the groups' alpha but not the graphic's own: an image with colour alpha 0
                // is not drawn, yet still catches taps. An area with target -1 is kept as well,
                // because it covers what lies beneath.
                if (node.graphic->raycastTarget && seen.blocks && seen.alpha > 0.0f) {
                    hits_.push_back({rect, seen.target});
                }
                const float alpha = node.graphic->color.a * seen.alpha;
                if (alpha > 0.0f) {
                    drawnNodes_[static_cast<std::size_t>(i)] = 1;
                    // graphicNodes_ and graphicColours_ run in parallel, as do texts_ with
                    // textNodes_ and buttons_ with buttonNodes_; each pair must grow together,
                    // since the lookups use one index for both.
                    graphicNodes_.push_back(i);
                    graphicColours_.push_back(node.graphic->color);
                    graphicColours_.back().a = alpha;
                    if (node.text != nullptr) {
                        texts_.push_back({node.text, node.object->name(), rect, node.graphic->color});
                        texts_.back().colour.a = alpha;
                        textNodes_.push_back(i);
                    }
                    const int at = seen.target;
                    const bd::Button* button = at >= 0 ? nodes_[static_cast<std::size_t>(at)].button : nullptr;
                    // A button is listed at its first drawn graphic, which may be a child's label,
                    // and listed_ keeps its further graphics from adding it again. The rect stored
                    // is the button's own, not that graphic's.
                    if (button != nullptr && listed_[static_cast<std::size_t>(at)] == 0) {
                        listed_[static_cast<std::size_t>(at)] = 1;
                        const UiSeen& own = seen_[static_cast<std::size_t>(at)];
                        buttons_.push_back({button, button->gameObject().name(), own.frame.screenRect(), false});
                        buttonNodes_.push_back(at);
                    }
                }
            }
            ++i;
        }
    }
    // A tap on a button's middle reaches it when it is the topmost target there.
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        // Needs the finished hits_ list, since something drawn later in the walk may lie over a
        // button listed earlier.
        ShownButton& shown = buttons_[b];
        if (!shown.button->IsInteractable()) {
            continue;
        }
        const Vector2 middle = shown.centre();
        // Walks from the last area added, the topmost, and lets the first one containing the
        // middle decide. A panel drawn over the button therefore leaves takesTaps false, while the
        // button's own label, whose target is the button, sets it.
        for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
            if (it->rect.Contains(middle)) {
                shown.takesTaps = it->target == buttonNodes_[b];
                break;
            }
        }
    }
}

void ScreenView::SeeCameras()
{
    view_ = nullptr;
    inset_ = nullptr;
    for (const Camera* camera : RenderRegistry::cameras()) {
        if (!DrawsOnScreen(*camera)) {
            continue;
        }
        // A reference to the slot itself, so the depth test below serves both the full-screen and
        // the inset camera.
        const Camera*& slot = camera->rect.whole() ? view_ : inset_;
        if (slot == nullptr || camera->depth >= slot->depth) {
            slot = camera; // the last of equal depth draws on top
        }
    }
    if (view_ != nullptr) {
        viewMatrix_ = view_->projectionMatrix() * view_->worldToCameraMatrix();
    }
    insetRect_ = {};
    if (inset_ != nullptr) {
        insetMatrix_ = inset_->projectionMatrix() * inset_->worldToCameraMatrix();
        const ViewportRect& r = inset_->rect;
        // The camera's rect is in fractions of the screen: 0.75, 0.5, 0.25, 0.25 on 800 by 400
        // gives a frame at (600, 200) of 200 by 100 pixels.
        insetRect_ = {r.x * screen_.x, r.y * screen_.y, r.width * screen_.x, r.height * screen_.y};
    }
}

ScreenView::LayerSight ScreenView::LayerInView(int layer, const GameObject& under) const
{
    LayerSight sight;
    Vector2 sum{};
    // Depth first over the shown objects only: a hidden one hides what hangs under it.
    const auto visit = [&](const auto& self, const Transform& at) -> void {
        const GameObject& object = at.gameObject();
        if (!object.activeSelf()) {
            return;
        }
        if (object.layer() == layer) {
            // enabled() is enough here, as the walk has already established that the object and
            // those above it are active.
            if (const Renderer* renderer = object.GetComponent<Renderer>(); renderer != nullptr && renderer->enabled()) {
                if (const Drawn drawn = See(*renderer); drawn.inView) {
                    sum = sum + drawn.at;
                    ++sight.count;
                }
            }
        }
        for (const Transform* child : at.children()) {
            self(self, *child);
        }
    };
    // Checks the ancestors of the starting object once; from there down activeSelf suffices.
    if (under.activeInHierarchy()) {
        visit(visit, under.transform());
    }
    // With nothing shown, the middle keeps its default and the division by zero is avoided;
    // callers tell this case by a count of 0.
    if (sight.count > 0) {
        sight.middle = sum / static_cast<float>(sight.count);
    }
    return sight;
}

bool ScreenView::DrawsThrough(std::string_view cameraObject) const
{
    // Reads the registry directly, so it also finds a camera that lost its slot to a deeper one in
    // SeeCameras.
    for (const Camera* camera : RenderRegistry::cameras()) {
        if (DrawsOnScreen(*camera) && camera->gameObject().name() == cameraObject) {
            return true;
        }
    }
    return false;
}

const std::vector<ScreenView::Drawn>& ScreenView::drawn() const
{
    if (!drawnSeen_) {
        SeeRenderers();
        drawnSeen_ = true;
    }
    return drawn_;
}

ScreenView::Drawn ScreenView::See(const Renderer& renderer) const
{
    const GameObject& object = renderer.gameObject();
    // The mask keeps the shift within 0 to 31, as a shift by 32 or more is undefined; layer 3
    // gives bit value 8.
    const std::uint32_t layer = 1u << (static_cast<unsigned>(object.layer()) & 31u);
    Drawn drawn;
    drawn.renderer = &renderer;
    drawn.object = &object;
    drawn.name = object.name();
    const Mesh* mesh = nullptr;
    if (renderer.kind() == RendererKind::Mesh) {
        mesh = static_cast<const MeshRenderer&>(renderer).mesh();
    } else if (renderer.kind() == RendererKind::SkinnedMesh) {
        mesh = static_cast<const SkinnedMeshRenderer&>(renderer).sharedMesh();
    }
    // Uses the middle of the mesh's bounds, since an object's origin may lie far from what it
    // draws; without a mesh the origin has to do.
    drawn.world = mesh != nullptr ? object.transform().localToWorldMatrix().MultiplyPoint3x4(mesh->bounds().center)
                                  : object.transform().position();
    // In view means that the middle falls inside the frame of a camera that draws this layer;
    // objects standing in front are not considered. The inset is tested separately, so one object
    // can show in both.
    if (view_ != nullptr && (view_->cullingMask & layer) != 0) {
        if (const auto at = Project(viewMatrix_, drawn.world, {0.0f, 0.0f, screen_.x, screen_.y})) {
            drawn.inView = true;
            drawn.at = *at;
        }
    }
    if (inset_ != nullptr && (inset_->cullingMask & layer) != 0) {
        if (const auto at = Project(insetMatrix_, drawn.world, insetRect_)) {
            drawn.inInset = true;
            drawn.insetAt = *at;
        }
    }
    return drawn;
}

void ScreenView::SeeRenderers() const
{
    drawn_.clear();
    for (const Renderer* renderer : RenderRegistry::renderers()) {
        if (renderer->isActiveAndEnabled()) {
            drawn_.push_back(See(*renderer));
        }
    }
}

const ScreenView::ShownButton* ScreenView::Tappable(std::string_view name) const
{
    for (const ShownButton& shown : buttons_) {
        // Goes on past a covered button to a later one of the same name, whereas Shown settles for
        // the first listed. Both return pointers into buttons_, which the next Build refills.
        if (shown.takesTaps && shown.name == name) {
            return &shown;
        }
    }
    return nullptr;
}

const ScreenView::ShownButton* ScreenView::Shown(std::string_view name) const
{
    for (const ShownButton& shown : buttons_) {
        if (shown.name == name) {
            return &shown;
        }
    }
    return nullptr;
}

const std::string* ScreenView::Label(std::string_view holder, std::string_view label) const
{
    for (std::size_t t = 0; t < texts_.size(); ++t) {
        if (texts_[t].name != label) {
            continue;
        }
        // Climbs from the text's own node up to the root canvas, so the holder may be any ancestor
        // or the label itself. A label of the right name under another holder is passed over and
        // the search goes on.
        for (int n = textNodes_[t]; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) {
            if (nodes_[static_cast<std::size_t>(n)].object->name() == holder) {
                return &texts_[t].text->text;
            }
        }
    }
    return nullptr;
}

std::optional<double> ScreenView::Number(std::string_view holder, std::string_view label) const
{
    const std::string* text = Label(holder, label);
    if (text == nullptr || text->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // strtod leaves end at the start when it finds no number: "12.5 $" gives 12.5, "$ 5" gives
    // nothing.
    return end != text->c_str() ? std::optional<double>(value) : std::nullopt;
}

std::optional<Color> ScreenView::Colour(std::string_view holder, std::string_view name) const
{
    for (std::size_t g = 0; g < graphicNodes_.size(); ++g) {
        if (nodes_[static_cast<std::size_t>(graphicNodes_[g])].object->name() != name) {
            continue;
        }
        for (int n = graphicNodes_[g]; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) {
            if (nodes_[static_cast<std::size_t>(n)].object->name() == holder) {
                return graphicColours_[g];
            }
        }
    }
    return std::nullopt;
}

bool ScreenView::UiShows(std::string_view name) const
{
    for (const UiNode& node : nodes_) {
        if (node.object->name() != name || !node.object->activeInHierarchy()) {
            continue;
        }
        // The node's position in nodes_ is its index, and its subtree runs from there up to end,
        // so a plain scan covers the node and its descendants.
        const int self = static_cast<int>(&node - nodes_.data());
        for (int n = self; n < node.end; ++n) {
            if (drawnNodes_[static_cast<std::size_t>(n)] != 0) {
                return true;
            }
        }
    }
    return false;
}

std::optional<ScreenView::Drawn> ScreenView::DrawnInView(std::string_view name) const
{
    for (const Renderer* renderer : RenderRegistry::renderers()) {
        if (renderer->isActiveAndEnabled() && renderer->gameObject().name() == name) {
            // A renderer of this name outside the frame does not end the search; a later one with
            // the same name may be in view.
            if (const Drawn drawn = See(*renderer); drawn.inView) {
                return drawn;
            }
        }
    }
    return std::nullopt;
}

std::optional<Color> ScreenView::ColourOf(const Drawn& drawn)
{
    const Material* material = drawn.renderer->material();
    return material != nullptr ? std::optional<Color>(material->color()) : std::nullopt;
}

std::optional<Vector2> ScreenView::OnScreen(Vector3 world) const
{
    // Without a full-screen camera this Build, viewMatrix_ may still hold an earlier frame's
    // matrix, so it must not be used.
    if (view_ == nullptr) {
        return std::nullopt;
    }
    return Project(viewMatrix_, world, {0.0f, 0.0f, screen_.x, screen_.y});
}

std::optional<Vector2> ScreenView::InInset(Vector3 world) const
{
    if (inset_ == nullptr) {
        return std::nullopt;
    }
    return Project(insetMatrix_, world, insetRect_);
}

} // namespace bd
