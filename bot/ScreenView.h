#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace bd {

class Button;
class Camera;
class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class GameObject;
class Material;
class Renderer;
class Text;

// One frame of the screen as a player sees it, and nothing behind it: the buttons and
// texts drawn (active, not faded to alpha 0, with their screen rects, and whether a tap
// on a button's middle reaches it or lands on something lying over it), and the objects
// drawn by the renderers that are on, where the full-screen view shows them and where a
// small inset view (the close-up's WANTED frame) does. Built once a frame by the bot
// before it decides; its lists keep their room, so a steady frame allocates nothing.
class ScreenView {
public:
    struct ShownButton {
        const Button* button = nullptr;
        std::string_view name;
        Rect rect;
        bool takesTaps = false; // interactable, and the topmost thing under its middle
        Vector2 centre() const { return rect.center(); }
    };
    struct ShownText {
        const Text* text = nullptr;
        std::string_view name;
        Rect rect;
        Color colour; // as drawn, alpha times its groups' alpha
    };
    // A renderer that is on: where its object stands, and where the views show it.
    struct Drawn {
        const Renderer* renderer = nullptr;
        const GameObject* object = nullptr;
        std::string_view name;
        Vector3 world;        // the middle of what it draws
        bool inView = false;  // in front of the full-screen view's camera and in its frame
        Vector2 at;           // where the full-screen view shows it (screen pixels)
        bool inInset = false; // inside the inset's frame on screen
        Vector2 insetAt;
    };

    ScreenView();
    // Looks at the screen afresh. Everything read afterwards is this frame's until the
    // next Build; pointers stay valid while the frame runs.
    void Build();

    // A button with this object name that is drawn and takes a tap at its middle, or null.
    const ShownButton* Tappable(std::string_view name) const;
    // A button with this object name that is drawn, whether or not a tap reaches it.
    const ShownButton* Shown(std::string_view name) const;
    const std::vector<ShownButton>& buttons() const { return buttons_; }
    // The text of the label `label` drawn under an object named `holder`, or null.
    const std::string* Label(std::string_view holder, std::string_view label) const;
    // The number at the start of that label ("12.5 $", "3"), if it starts with one.
    std::optional<double> Number(std::string_view holder, std::string_view label) const;
    const std::vector<ShownText>& texts() const { return texts_; }
    // The colour, as drawn, of the first graphic named `name` drawn under an object named
    // `holder` (a swatch, a chip), or nothing.
    std::optional<Color> Colour(std::string_view holder, std::string_view name) const;
    // Whether anything drawn on the UI (a panel, an image, a text) carries this name or
    // lies under an object of this name.
    bool UiShows(std::string_view name) const;

    // Gathered on the first ask in a frame: most frames need no renderer at all.
    const std::vector<Drawn>& drawn() const;
    // The first drawn object of that name that the full-screen view shows; looks at the
    // renderers directly, without gathering them all.
    std::optional<Drawn> DrawnInView(std::string_view name) const;
    // Where the renderers on one layer under an object draw through the full-screen
    // view: the middle of the ones it shows, and how many (a tool hanging in the
    // close-up camera's view).
    struct LayerSight {
        Vector2 middle;
        int count = 0;
    };
    LayerSight LayerInView(int layer, const GameObject& under) const;
    // The colour of a drawn object's first material, as it is drawn.
    static std::optional<Color> ColourOf(const Drawn& drawn);

    // The camera whose view fills the screen, and the one drawing into a part of it.
    const Camera* viewCamera() const { return view_; }
    const Camera* insetCamera() const { return inset_; }
    // Where a point of the world shows through the full-screen view, if in front of it.
    std::optional<Vector2> OnScreen(Vector3 world) const;
    // The same through the inset view (screen pixels, inside the inset's frame).
    std::optional<Vector2> InInset(Vector3 world) const;
    Rect insetRect() const { return insetRect_; }
    // Whether a camera on an object of this name draws onto the screen (all of it or a part).
    bool DrawsThrough(std::string_view cameraObject) const;

private:
    // One object under a root canvas, in the order the UI draws (depth first), with the
    // components that decide how it shows: found once each time the scenes' objects
    // change, so a frame walks plain pointers instead of searching components.
    struct UiNode {
        const GameObject* object = nullptr;
        int parent = -1;       // index of the parent node, -1 for a canvas
        int end = 0;           // one past the last node of its subtree
        const RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        const Graphic* graphic = nullptr;
        const Text* text = nullptr;
        const Component* target = nullptr; // its first button or pointer handler
        const bd::Button* button = nullptr; // that target, when it is a button
    };
    struct UiRoot {
        const Canvas* canvas = nullptr;
        int begin = 0, end = 0;
    };
    // What a frame's walk found at a node: its layout, fade and the press target above it.
    struct UiSeen {
        RectTransform::Frame frame;
        float alpha = 1.0f;
        bool blocks = true;
        int target = -1; // the node whose target a press here goes to, or -1
    };
    struct HitArea {
        Rect rect;
        int target = -1;
    };
    void Gather();
    void Add(const GameObject& object, int parent);
    void SeeUi();
    void SeeCameras();
    void SeeRenderers() const;
    Drawn See(const Renderer& renderer) const;

    std::uint64_t gatheredAt_ = 0;
    std::vector<UiNode> nodes_;
    std::vector<UiRoot> roots_;
    std::vector<const Canvas*> gatheredCanvases_;
    std::vector<UiSeen> seen_;
    std::vector<HitArea> hits_;
    std::vector<char> listed_;     // per node: its button is in buttons_ this frame
    std::vector<char> drawnNodes_; // per node: its graphic is drawn this frame
    std::vector<int> graphicNodes_; // the nodes drawn this frame, in draw order
    std::vector<Color> graphicColours_;
    std::vector<ShownButton> buttons_;
    std::vector<int> buttonNodes_;
    std::vector<ShownText> texts_;
    std::vector<int> textNodes_;
    mutable std::vector<Drawn> drawn_;
    mutable bool drawnSeen_ = false;
    const Camera* view_ = nullptr;
    const Camera* inset_ = nullptr;
    Matrix4x4 viewMatrix_{};
    Matrix4x4 insetMatrix_{};
    Vector2 screen_{};
    Rect insetRect_{};
};

} // namespace bd
