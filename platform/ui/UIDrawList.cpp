/*
 * Flattens the live UI hierarchy into a list of graphics with their final rects, colours and
 * scales, back to front. Collect sorts the enabled root canvases, then Visit walks each tree,
 * handing layout and group state down by value or const reference, so a parent affects its
 * descendants but not its siblings. Raycast builds the same list and reads it from the end, so
 * hits agree with what is drawn on top. The two working vectors are function statics reused by
 * every call, so calls must not overlap.
 */
#include "platform/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace bd {
namespace {

struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool underDisabledButton = false;
};

// A button that takes no presses looks it, all of it (lip, gloss, label, badge), not just
// its tinted face: its colours fade towards grey.
Color Disabled(Color color)
{
    // Pure red (1, 0, 0) has grey 0.30, so red becomes (0.30 + 0.70 * 0.25) * 0.8 = 0.38 and green
    // and blue 0.18; alpha drops to 0.75 of its value.
    const float grey = 0.30f * color.r + 0.59f * color.g + 0.11f * color.b;
    constexpr float kKeep = 0.25f; // of the colour's own hue
    constexpr float kDim = 0.8f;
    return Color((grey + (color.r - grey) * kKeep) * kDim, (grey + (color.g - grey) * kKeep) * kDim,
                 (grey + (color.b - grey) * kKeep) * kDim, color.a * 0.75f);
}

void Visit(const GameObject& object, const RectTransform::Frame& parentFrame, GroupState group, int sortingOrder,
           bool isCanvasRoot, std::vector<UIDrawItem>& out)
{
    if (!object.activeInHierarchy()) {
        return;
    }
    RectTransform::Frame frame = parentFrame;
    // A root canvas keeps the screen frame it was given; its own RectTransform is not consulted.
    if (!isCanvasRoot) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            frame = rect->FrameIn(parentFrame);
        }
    }
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
        group.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    const Button* button = object.GetComponent<Button>();
    // Nothing below clears this flag, so the whole subtree stays greyed.
    if (button != nullptr && button->isActiveAndEnabled() && !button->IsInteractable()) {
        group.underDisabledButton = true;
    }
    if (Graphic* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->isActiveAndEnabled()) {
        Color color = graphic->color;
        if (button != nullptr && button->isActiveAndEnabled() && button->targetGraphic == graphic) {
            color = color * button->currentTint();
        }
        // Greying follows the tint, so it works on the tinted colour.
        if (group.underDisabledButton) {
            color = Disabled(color);
        }
        color.a *= group.alpha;
        UIDrawItem item;
        item.graphic = graphic;
        item.screenRect = frame.screenRect();
        item.color = color;
        // A negative y scale mirrors the element, but sizes must stay positive.
        item.scale = frame.unitScale * std::fabs(frame.scale.y);
        // Only the group alpha counts here: a graphic whose own colour is fully transparent can
        // still be hit.
        item.raycastable = graphic->raycastTarget && group.blocksRaycasts && group.alpha > 0.0f;
        item.sortingOrder = sortingOrder;
        // Added before the children, so they draw over it.
        out.push_back(item);
    }
    for (const Transform* child : object.transform().children()) {
        Visit(child->gameObject(), frame, group, sortingOrder, false, out);
    }
}

std::vector<Canvas*>& SortedRoots()
{
    static std::vector<Canvas*> roots = [] {
        std::vector<Canvas*> v;
        v.reserve(32);
        return v;
    }();
    return roots;
}

std::vector<UIDrawItem>& RaycastScratch()
{
    static std::vector<UIDrawItem> scratch = [] {
        std::vector<UIDrawItem> v;
        v.reserve(512);
        return v;
    }();
    return scratch;
}

} // namespace

void UIDrawList::Collect(std::vector<UIDrawItem>& out)
{
    out.clear();
    std::vector<Canvas*>& roots = SortedRoots();
    roots.clear();
    for (Canvas* canvas : Canvas::enabledCanvases()) {
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* moving = roots[i];
        size_t j = i;
        // The strict comparison keeps canvases of equal order in their enabled order.
        for (; j > 0 && roots[j - 1]->sortingOrder > moving->sortingOrder; --j) {
            roots[j] = roots[j - 1];
        }
        roots[j] = moving;
    }
    for (const Canvas* canvas : roots) {
        Visit(canvas->gameObject(), RectTransform::ScreenFrame(canvas->scaleFactor()), GroupState{},
              canvas->sortingOrder, true, out);
    }
}

Graphic* UIDrawList::Raycast(Vector2 screenPoint)
{
    std::vector<UIDrawItem>& items = RaycastScratch();
    Collect(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->raycastable && it->screenRect.Contains(screenPoint)) {
            return it->graphic;
        }
    }
    return nullptr;
}

} // namespace bd
