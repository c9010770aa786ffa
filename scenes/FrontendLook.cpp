/*
 * Builds the front end's widgets by nesting panels, rects and texts under a parent the caller
 * passes in. Larger pieces are made from smaller ones: the cash offer uses message popups, which
 * use dialogs and buttons, which use shadowed texts. Creation order matters, because siblings made
 * later are drawn over earlier ones. Some child names matter too, since "Face" and the "Shadow"
 * suffix are looked up again after building. Nothing is kept here between calls; callers get
 * references to the objects created.
 */
#include "scenes/FrontendLook.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/UiNames.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/day/TextEcho.h"

namespace bd::look {
namespace {

// Height of the darker strip that stays visible below a button's face.
constexpr float kButtonLip = 8.0f;

// Works on its own copy, so the caller can still place the unshifted original.
ui::RectPlacement Shifted(ui::RectPlacement rect, Vector2 by)
{
    rect.position = rect.position + by;
    return rect;
}

// A panel that ignores presses, so gloss, stripes and shadows laid over a button do not take the
// press meant for it.
Image& Decoration(ui::Parent parent, std::string name, const ui::RectPlacement& rect, Color color, float radius = 0.0f)
{
    Image& image = ui::MakePanel(parent, std::move(name), rect, color, radius);
    image.raycastTarget = false;
    return image;
}

} // namespace

// Scales red, green and blue and keeps alpha: 0.5 at factor 0.68 becomes 0.34. Nothing is clamped,
// so a factor above 1 can push a component past 1.
Color Darker(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

namespace {

// Undoes the sRGB curve for each component before weighting, as the weights hold for linear light.
// They add up to 1, so white gives 1 and black 0.
float Luminance(Color c)
{
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

} // namespace

// The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
// the divisor above zero: white and black give 1.05 / 0.05 = 21.
float ContrastRatio(Color a, Color b)
{
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Gold against cream comes to about 1.5, below the limit of 2, so gold gets ink; grey comes to
// about 3 and keeps cream. A ratio exactly at the limit also keeps cream.
Color LabelColorOn(Color face) { return ContrastRatio(Palette::cream, face) < kCreamLabelContrast ? Palette::ink : Palette::cream; }

void AddScreenCamera(Scene& scene, Color background)
{
    GameObject& object = scene.CreateGameObject("Main Camera");
    object.setTag("MainCamera");
    Camera& camera = *object.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
}

void AddBackdrop(ui::Parent parent)
{
    Image& base = ui::MakePanel(parent, "Backdrop", ui::RectPlacement::Fill(), Palette::backdrop);
    // Each glow's radius is half its side, 490 for 980, which rounds the square into a circle. The
    // side glows hang partly off their corners.
    Decoration(base, "Glow", ui::RectPlacement::Center({980, 980}, {0, 40}), Palette::backdropLight.withAlpha(0.55f), 490);
    Decoration(base, "Glow Left", ui::RectPlacement::At(TextAnchor::UpperLeft, {460, 460}, {-150, 170}),
               Palette::orange.withAlpha(0.07f), 230);
    Decoration(base, "Glow Right", ui::RectPlacement::At(TextAnchor::LowerRight, {560, 560}, {190, -170}),
               Palette::red.withAlpha(0.08f), 280);

    // A checkered floor along the bottom, like a barber shop's tiles.
    RectTransform& floor = ui::MakeRect(base, "Floor", ui::RectPlacement::Band(0.0f, 0.0f));
    // The height is set after creation, and the pivot on the bottom edge makes the 84 units grow
    // upward from the bottom of the screen.
    floor.sizeDelta.y = 84.0f;
    floor.pivot = {0.5f, 0.0f};
    // Starts 80 up, where the two rows of 40 unit tiles end, and reaches 6 past the floor's top: a
    // strip 10 high.
    Decoration(floor, "Skirting", ui::RectPlacement::Insets(0, 80, 0, -6), Palette::caramel.withAlpha(0.8f));
    constexpr float kTile = 40.0f;
    for (int row = 0; row < 2; ++row) {
        // Forty columns of 40 units cover 1600 units from the left edge; a wider parent would show
        // bare backdrop beyond them.
        for (int column = 0; column < 40; ++column) {
            // Row plus column alternates along both directions: tile (0, 0) is light, (0, 1) and
            // (1, 0) are dark.
            const bool light = (row + column) % 2 == 0;
            Decoration(floor, "Tile", ui::RectPlacement::At(TextAnchor::LowerLeft, {kTile, kTile}, {column * kTile, row * kTile}),
                       light ? Color::Hex(0x5C3B38) : Color::Hex(0x2A181A));
        }
    }
}

// The knob and the caps stick out past `height`, so leave room above and below. The knob is made
// first so that the top cap covers its foot.
void AddBarberPole(ui::Parent parent, std::string name, Vector2 center, float height)
{
    constexpr float kWidth = 54.0f;
    RectTransform& pole = ui::MakeRect(parent, std::move(name), ui::RectPlacement::Center({kWidth, height}, center));
    Decoration(pole, "Knob", ui::RectPlacement::At(TextAnchor::UpperCenter, {34, 34}, {0, 46}), Palette::gold, 17);
    Decoration(pole, "Cap Top", ui::RectPlacement::At(TextAnchor::UpperCenter, {kWidth + 20, 26}, {0, 20}),
               Darker(Palette::gold, 0.85f), 10);
    Image& glass = Decoration(pole, "Glass", ui::RectPlacement::Fill(), Palette::cream, 8);
    constexpr int kStripes = 11;
    // Eleven equal slots from the bottom up: a pole 330 high has slots of 30, with stripes 27 high
    // that leave a thin gap.
    const float stripe = height / kStripes;
    for (int i = 0; i < kStripes; ++i) {
        // Slots 0, 4 and 8 are red, slots 2, 6 and 10 blue, and the odd ones cream. Cream slots
        // need no image because the glass behind them is cream already.
        const Color color = i % 4 == 0 ? Palette::red : (i % 4 == 2 ? Palette::blue : Palette::cream);
        if (color == Palette::cream) {
            continue;
        }
        Decoration(glass, "Stripe", ui::RectPlacement::At(TextAnchor::LowerCenter, {kWidth - 8, stripe * 0.9f}, {0, i * stripe}),
                   color, 4);
    }
    // Insets of 8 on the left and 34 on the right leave a highlight 12 wide on the 54 wide glass.
    Decoration(glass, "Shine", ui::RectPlacement::Insets(8, 4, kWidth - 20, 4), Color(1, 1, 1, 0.35f), 5);
    Decoration(pole, "Cap Bottom", ui::RectPlacement::At(TextAnchor::LowerCenter, {kWidth + 20, 26}, {0, -20}),
               Darker(Palette::gold, 0.85f), 10);
}

Text& AddShadowedText(ui::Parent parent, std::string name, std::string text, const ui::RectPlacement& rect,
                      ui::TextStyle style, Vector2 shadowOffset)
{
    ui::TextStyle shadow = style;
    // The shadow fades with its text: an opaque text gets alpha 0.45, a half transparent one
    // 0.225.
    shadow.color = Color(0.10f, 0.04f, 0.03f, 0.45f * style.color.a);
    // Made before the text so that it lies underneath. AddLiveShadowedText and AddButton find it
    // by this name, so the suffix has to match theirs.
    ui::MakeText(parent, name + "Shadow", text, Shifted(rect, shadowOffset), shadow);
    return ui::MakeText(parent, std::move(name), std::move(text), rect, style);
}

Text& AddLiveShadowedText(ui::Parent parent, std::string name, std::string text, const ui::RectPlacement& rect,
                          ui::TextStyle style, Vector2 shadowOffset)
{
    // Taken before `name` is moved away in the next call.
    const std::string shadowName = name + "Shadow";
    Text& shown = AddShadowedText(parent, std::move(name), std::move(text), rect, style, shadowOffset);
    // The shadow is a sibling of the text and is found by name, so `name` should be unique under
    // its parent.
    Transform* shadow = shown.transform().parent()->Find(shadowName);
    auto& echo = *shown.gameObject().AddComponent<TextEcho>();
    echo.source = &shown;
    echo.target = shadow->gameObject().GetComponent<Text>();
    // Reserving up front lets the shadow's string hold texts up to kRoom without growing while the
    // game runs.
    echo.target->text.reserve(TextEcho::kRoom);
    return shown;
}

RectTransform& AddTitleRibbon(ui::Parent parent, const ui::RectPlacement& rect, int fontSize)
{
    RectTransform& ribbon = ui::MakeRect(parent, "TitleRibbon", rect);
    // The tails and the shine are sized from this, so `rect` needs a real height and not just
    // stretched anchors.
    const float h = rect.size.y;
    Decoration(ribbon, "Tail Left", ui::RectPlacement::At(TextAnchor::MiddleLeft, {120, h * 0.62f}, {-58, -26}),
               Darker(Palette::red, 0.6f), 12);
    Decoration(ribbon, "Tail Right", ui::RectPlacement::At(TextAnchor::MiddleRight, {120, h * 0.62f}, {58, -26}),
               Darker(Palette::red, 0.6f), 12);
    Image& lip = Decoration(ribbon, "Lip", ui::RectPlacement::Fill(), Darker(Palette::red, 0.72f), 24);
    Image& face = Decoration(lip, "Face", ui::RectPlacement::Insets(0, 10, 0, 0), Palette::red, 24);
    Decoration(face, "Shine", ui::RectPlacement::Insets(28, h * 0.62f, 28, 7), Color(1, 1, 1, 0.09f), 12);
    AddShadowedText(face, "Title", "Barber Day", ui::RectPlacement::Fill(), {fontSize, Palette::cream, TextAnchor::MiddleCenter, true},
                    {0, -5});
    return ribbon;
}

Button& AddButton(ui::Parent parent, std::string name, std::string label, const ui::RectPlacement& rect, Color face,
                  int fontSize, float cornerRadius)
{
    // With anchors apart, the parent decides the real size and rect.size does not tell it, so the
    // radius cannot be worked out from it.
    const bool stretched = rect.anchorMin.x != rect.anchorMax.x || rect.anchorMin.y != rect.anchorMax.y;
    // A negative cornerRadius means choose one: half the shorter side, so a 260 x 84 button gets
    // 42 and fully round ends, or 22 when stretched.
    const float radius = cornerRadius >= 0.0f ? cornerRadius
                                              : (stretched ? 22.0f : std::min(rect.size.x, rect.size.y) * 0.5f);
    Image& lip = ui::MakePanel(parent, std::move(name), rect, Darker(face, 0.68f), radius);
    // The Button sits on the lip, the outer object that carries `name`, while its tint goes to the
    // face alone.
    Button& button = *lip.gameObject().AddComponent<Button>();
    Image& faceImage = ui::MakePanel(lip, "Face", ui::RectPlacement::Insets(0, kButtonLip, 0, 0), face, radius);
    button.targetGraphic = &faceImage;
    // Only clearly wide buttons get a gloss: 260 x 84 passes, as 260 is more than 117.6, while a
    // round 84 x 84 one does not.
    if (!stretched && rect.size.x > rect.size.y * 1.4f) {
        const float glossInset = std::max(radius * 0.55f, 10.0f);
        Decoration(faceImage, "Gloss", ui::RectPlacement::Insets(glossInset, rect.size.y * 0.6f, glossInset, 5),
                   Color(1, 1, 1, 0.13f), std::max(radius * 0.5f, 6.0f));
    }
    // An empty label creates neither "Text" nor "TextShadow", so icon buttons have no such
    // children to look up.
    if (!label.empty()) {
        const Color ink = LabelColorOn(face);
        // The bottom inset includes the lip, which centres the label on the face and not on the
        // whole button.
        AddShadowedText(lip, "Text", std::move(label), ui::RectPlacement::Insets(10, kButtonLip + 2, 10, 2),
                        {fontSize, ink, TextAnchor::MiddleCenter, true}, {0, -3});
        // Comparing colours is enough here, because LabelColorOn returns one of the two palette
        // constants unchanged.
        if (ink == Palette::ink) {
            // A dark shadow muddies dark letters; a pale one lifts them off the face.
            lip.transform().Find("TextShadow")->gameObject().GetComponent<Text>()->color = Color(1, 1, 1, 0.35f);
        }
    }
    return button;
}

// The dimmer is the root and everything else hangs under it, so one SetActive switches the whole
// popup. It fills `parent`, which should therefore span the screen. Dimmer, card and inner are
// plain panels, not Decorations, so their raycastTarget is not switched off.
Dialog AddDialog(ui::Parent parent, std::string name, std::string title, Vector2 size, Vector2 offset)
{
    Image& dimmer = ui::MakePanel(parent, std::move(name), ui::RectPlacement::Fill(), Color(0.09f, 0.04f, 0.03f, 0.72f));
    Decoration(dimmer, "CardShadow", ui::RectPlacement::Center(size, offset + Vector2{0, -12}), Color(0, 0, 0, 0.35f), 36);
    Image& card = ui::MakePanel(dimmer, "Card", ui::RectPlacement::Center(size, offset), Palette::creamShade, 34);
    Image& inner = ui::MakePanel(card, "Inner", ui::RectPlacement::Insets(10, 14, 10, 10), Palette::cream, 28);

    // A card 660 wide gets a ribbon of about 488; from roughly 703 up the cap of 520 holds.
    const float ribbonWidth = std::min(size.x * 0.74f, 520.0f);
    Image& lip = Decoration(card, "TitleRibbon", ui::RectPlacement::At(TextAnchor::UpperCenter, {ribbonWidth, 84}, {0, 40}),
                            Darker(Palette::red, 0.72f), 22);
    Image& face = Decoration(lip, "Face", ui::RectPlacement::Insets(0, 8, 0, 0), Palette::red, 22);
    AddShadowedText(face, "Title", std::move(title), ui::RectPlacement::Fill(4), {42, Palette::cream, TextAnchor::MiddleCenter, true});

    // The larger top inset keeps content clear of the ribbon. A 660 x 420 card leaves a body of
    // 568 x 310.
    RectTransform& body = ui::MakeRect(inner, "Body", ui::RectPlacement::Insets(36, 28, 36, 58));
    // Built switched on, then hidden; the owner shows it through `root`.
    dimmer.gameObject().SetActive(false);
    return Dialog{dimmer.gameObject(), card, body};
}

Text& AddBodyText(ui::Parent parent, std::string name, std::string text, const ui::RectPlacement& rect, int fontSize)
{
    return ui::MakeText(parent, std::move(name), std::move(text), rect,
                        {fontSize, Palette::ink, TextAnchor::MiddleCenter, false});
}

// A null headline leaves that text out and moves the message up from -10 to 35 to use the space.
// With a headline, the 310 high body just fits all three: 80 at the top, 110 for the message and
// 84 for the button, which ends 6 below the message.
MessagePopup AddMessagePopup(ui::Parent parent, std::string name, std::string title, const char* headline,
                             std::string message, std::string closeName, std::string closeLabel)
{
    Dialog dialog = AddDialog(parent, std::move(name), std::move(title), {660, 420});
    if (headline != nullptr) {
        ui::MakeText(dialog.body, "Headline", headline, ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 80}),
                     {64, Palette::caramel, TextAnchor::MiddleCenter, true});
    }
    Text& text = AddBodyText(dialog.body, "Message", std::move(message),
                             ui::RectPlacement::Center({560, 110}, {0, headline != nullptr ? -10.0f : 35.0f}), 30);
    Button& close = AddButton(dialog.body, std::move(closeName), std::move(closeLabel),
                              ui::RectPlacement::At(TextAnchor::LowerCenter, {260, 84}), Palette::green);
    return {dialog.root, close, text};
}

// The amount is only text here, written in both the offer and the collected popup, so a change has
// to be made in both and in whatever code pays it out.
CashOfferPopups AddCashOfferPopups(ui::Parent parent)
{
    Dialog offer = AddDialog(parent, UiNames::WatchAdCash, "Free Cash", {700, 440});
    ui::MakeText(offer.body, "Headline", "+100 $", ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 90}),
                 {76, Palette::caramel, TextAnchor::MiddleCenter, true});
    AddBodyText(offer.body, "Message", "Watch a short video\nand the cash is yours.", ui::RectPlacement::Center({560, 90}), 30);
    // Two buttons 250 wide, centred 290 apart, leave a gap of 40 between them.
    Button& no = AddButton(offer.body, UiNames::WatchAdNoBtn, "NO THANKS", ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {-145, 0}),
                           Palette::grey, 32);
    Button& yes = AddButton(offer.body, UiNames::WatchAdYesBtn, "WATCH", ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {145, 0}),
                            Palette::green, 36);
    // A braced list is evaluated left to right, so the result popups are created after the offer
    // and lie over it when both are open.
    return {offer.root,
            no,
            yes,
            AddMessagePopup(parent, UiNames::NoInternetPopup, "No Internet", nullptr, "Please check your connection\nand try again.",
                            UiNames::NoInternetCloseBtn, "OK"),
            AddMessagePopup(parent, UiNames::AdNotAvailablePopup, "No Video Yet", nullptr,
                            "No video is ready right now.\nPlease try again in a moment.", UiNames::AdNotAvailableCloseBtn, "OK"),
            AddMessagePopup(parent, UiNames::GotCashPopup, "Well Done!", "+100 $", "The cash is yours. Happy cutting!",
                            UiNames::GotCashCloseBtn, "COLLECT")};
}

// A child of the button, so it moves and hides with it, sticking out 14 past the upper left
// corner.
void AddAdBadge(Button& button)
{
    Image& badge = Decoration(button, "AdBadge", ui::RectPlacement::At(TextAnchor::UpperLeft, {66, 36}, {-14, 14}), Palette::red, 18);
    ui::MakeText(badge, "Text", "AD", ui::RectPlacement::Fill(), {24, Palette::cream, TextAnchor::MiddleCenter, true});
}

void AddCoin(ui::Parent parent, const ui::RectPlacement& rect, int fontSize)
{
    // Half the height makes a circle only if `rect` is square. The face is inset by 5 and its
    // radius is 5 smaller, which keeps the rim even.
    const float radius = rect.size.y * 0.5f;
    Image& coin = Decoration(parent, "Coin", rect, Darker(Palette::gold, 0.8f), radius);
    Image& face = Decoration(coin, "Face", ui::RectPlacement::Fill(5), Palette::gold, radius - 5);
    ui::MakeText(face, "Sign", "$", ui::RectPlacement::Fill(), {fontSize, Darker(Palette::caramel, 0.8f), TextAnchor::MiddleCenter, true});
}

Image& AddProgressBar(ui::Parent parent, std::string name, const ui::RectPlacement& rect)
{
    // Each layer's radius shrinks by its inset, so the curves stay parallel: a bar 44 high uses
    // 22, 15 and 11. Below a height of 22 the fill's radius would turn negative.
    const float radius = rect.size.y * 0.5f;
    Image& frame = Decoration(parent, name + "Frame", rect, Darker(Palette::ink, 0.8f), radius);
    Image& track = Decoration(frame, "Track", ui::RectPlacement::Fill(7), Color::Hex(0x24151A), radius - 7);
    // The fill gets the plain `name`, the frame `name` plus "Frame", so a lookup by name finds the
    // part whose amount changes.
    Image& fill = ui::MakeFilledImage(track, std::move(name), ui::RectPlacement::Fill(4), Palette::orange, FillMethod::Horizontal,
                                      0.0f);
    fill.cornerRadius = radius - 11;
    return fill;
}

void AddSlidersIcon(Button& button, Color ink)
{
    // Drawn on the face AddButton makes; a button without such a child gets the icon directly.
    Transform* face = button.transform().Find("Face");
    ui::Parent parent = face != nullptr ? ui::Parent(face->gameObject()) : ui::Parent(button.gameObject());
    const float rows[] = {16.0f, 0.0f, -16.0f};
    // Rows are 16 apart but knobs are 17 across, so they are staggered sideways to keep neighbours
    // from touching.
    const float knobs[] = {-11.0f, 12.0f, -3.0f};
    for (int i = 0; i < 3; ++i) {
        Decoration(parent, "Slider", ui::RectPlacement::Center({50, 7}, {0, rows[i]}), ink, 3.5f);
        Decoration(parent, "Knob", ui::RectPlacement::Center({17, 17}, {knobs[i], rows[i]}), ink, 8.5f);
    }
}

} // namespace bd::look
