#pragma once
#include <string>

#include "platform/engine/Scene.h"
#include "platform/math/Color.h"
#include "platform/ui/UIFactory.h"

// The front end's shared look, as a designer's style sheet: one warm palette (barber
// red, orange, caramel and cream on a dark espresso backdrop) and the few composite
// widgets every screen is built from. Screens keep clear of where the ads service puts
// its test views: the 300 x 250 MREC at the middle of the left edge and the 320 x 50
// banner at the bottom centre (content/deployment.json), so popups sit right of centre
// and bottom-centre stays free of buttons.
namespace bd::look {

struct Palette {
    static constexpr Color backdrop = Color::Hex(0x3A2326);
    static constexpr Color backdropLight = Color::Hex(0x553234);
    static constexpr Color cream = Color::Hex(0xFFF3DF);
    static constexpr Color creamShade = Color::Hex(0xE9CFA8);
    static constexpr Color ink = Color::Hex(0x4A2B22);
    static constexpr Color inkSoft = Color::Hex(0x7A5646);
    static constexpr Color red = Color::Hex(0xD94A3D);
    static constexpr Color orange = Color::Hex(0xF39237);
    static constexpr Color gold = Color::Hex(0xF6C143);
    static constexpr Color caramel = Color::Hex(0xC77D43);
    static constexpr Color green = Color::Hex(0x4CAF6A);
    static constexpr Color blue = Color::Hex(0x3C6FB4);
    static constexpr Color grey = Color::Hex(0x9A8A80);
};

// Where popups sit: right of the MREC, which is shown while most of them are open.
inline constexpr float kPopupOffsetX = 170.0f;

Color Darker(Color color, float factor = 0.7f);

// How far apart two colours read, as the web's contrast ratio of their luminances: 1 for
// the same colour, 21 for black on white. Components are taken as sRGB, as designers
// write them.
float ContrastRatio(Color a, Color b);
// Cream labels on a face below this ratio are hard to read; such faces get ink labels.
// The orange of PLAY (about 2.1) is the palest face that keeps cream.
inline constexpr float kCreamLabelContrast = 2.0f;
// The label colour for a button face: cream, or ink on a face too pale for cream.
Color LabelColorOn(Color face);

// A camera that clears the screen to the backdrop colour, for screens without a 3D room.
void AddScreenCamera(Scene& scene, Color background = Palette::backdrop);

// The warm backdrop: base colour, soft light circles and a checkered barber-shop floor
// strip along the bottom.
void AddBackdrop(ui::Parent parent);
// A striped barber pole, `height` tall, centred at `center` (reference units from the
// parent's middle).
void AddBarberPole(ui::Parent parent, std::string name, Vector2 center, float height);
// The "Barber Day" title on a red ribbon.
RectTransform& AddTitleRibbon(ui::Parent parent, const ui::RectPlacement& rect, int fontSize);
// Text with a soft dark copy under it, so it reads on any background.
Text& AddShadowedText(ui::Parent parent, std::string name, std::string text, const ui::RectPlacement& rect,
                      ui::TextStyle style, Vector2 shadowOffset = {0.0f, -3.0f});
// The same for a text the game rewrites (a counter, a percentage, a wish): its shadow
// repeats whatever the text shows (a TextEcho on the text), where a plain shadow would
// keep the first words under the new ones.
Text& AddLiveShadowedText(ui::Parent parent, std::string name, std::string text, const ui::RectPlacement& rect,
                          ui::TextStyle style, Vector2 shadowOffset = {0.0f, -3.0f});

// A rounded casual button: a darker lip under a coloured face with a gloss, and a bold
// label (child "Text", drawn over its soft shadow "TextShadow": change both to relabel)
// in the colour LabelColorOn picks for the face.
// The face is the tinted graphic, so presses darken it.
Button& AddButton(ui::Parent parent, std::string name, std::string label, const ui::RectPlacement& rect, Color face,
                  int fontSize = 38, float cornerRadius = -1.0f);

// A popup as every screen shows it: a dimmer over the screen, a cream card with a red
// title ribbon on its top edge, and a `body` area for its content. Switch it with
// root.SetActive.
struct Dialog {
    GameObject& root;
    Image& card;
    RectTransform& body;
};
Dialog AddDialog(ui::Parent parent, std::string name, std::string title, Vector2 size,
                 Vector2 offset = {kPopupOffsetX, 0.0f});
// A line (or lines, split by '\n') of ink text in a dialog's body.
Text& AddBodyText(ui::Parent parent, std::string name, std::string text, const ui::RectPlacement& rect, int fontSize = 32);

// A one-button message popup: a title, an optional big headline, body lines and a
// green close button named `closeName`.
struct MessagePopup {
    GameObject& root;
    Button& close;
    Text& message;
};
MessagePopup AddMessagePopup(ui::Parent parent, std::string name, std::string title, const char* headline,
                             std::string message, std::string closeName, std::string closeLabel);

// The "+100 $ for a video" offer as the menu and the shop show it ("WatchAdCash" with
// "WatchAdNoBtn" and "WatchAdYesBtn"), followed by its three result popups: no internet,
// no video ready, and the cash collected. Hidden; the caller wires the buttons.
struct CashOfferPopups {
    GameObject& offer;
    Button& no;
    Button& yes;
    MessagePopup noInternet;
    MessagePopup noVideo;
    MessagePopup gotCash;
};
CashOfferPopups AddCashOfferPopups(ui::Parent parent);

// The small red "AD" tag on a button's corner: pressing it plays a video.
void AddAdBadge(Button& button);
// A gold coin with a "$", for a cash counter.
void AddCoin(ui::Parent parent, const ui::RectPlacement& rect, int fontSize = 36);

// A progress bar: a dark frame, a track and a Filled orange fill starting empty; returns the fill.
Image& AddProgressBar(ui::Parent parent, std::string name, const ui::RectPlacement& rect);

// The settings icon (three sliders) drawn on a button's face.
void AddSlidersIcon(Button& button, Color ink);

} // namespace bd::look
