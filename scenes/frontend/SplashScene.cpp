/*
 * Draws the splash from rounded panels and text, with no image files. The logo and the tagline
 * each hang under a rect with a CanvasGroup, so one alpha fades everything below it. SplashIntro
 * is given both groups and the logo's transform and animates them, while Splash sits beside it on
 * the same object. Both groups are built at alpha 0, so they stay unseen until the intro raises
 * them.
 */
#include "scenes/frontend/SplashScene.h"

#include "frontend/Splash.h"
#include "platform/engine/GameObject.h"
#include "scenes/FrontendLook.h"
#include "scenes/frontend/SplashIntro.h"

namespace bd {
namespace {

using look::Palette;

constexpr Color kPaper = Color::Hex(0xFFF6E8);
constexpr Color kSeed = Color::Hex(0xC98B4A);
constexpr Color kLeaf = Color::Hex(0x5BA56B);

// A radius of half the shorter side gives round ends: 125 makes the 250 by 250 glow a circle, and
// 19 makes an 82 by 38 leaf a pill. These shapes are decoration and take no pointer hits.
Image& Shape(ui::Parent parent, const char* name, const ui::RectPlacement& rect, Color color, float radius)
{
    Image& image = ui::MakePanel(parent, name, rect, color, radius);
    image.raycastTarget = false;
    return image;
}

// A seed with a two-leaf sprout: the studio's mark.
void AddSeedMark(ui::Parent parent)
{
    // The parts are placed from this rect's middle, so the mark can be moved or scaled as a whole.
    RectTransform& mark = ui::MakeRect(parent, "SeedMark", ui::RectPlacement::Center({240, 260}, {0, 70}));
    Shape(mark, "Glow", ui::RectPlacement::Center({250, 250}, {0, -40}), Palette::gold.withAlpha(0.22f), 125);
    Shape(mark, "Stem", ui::RectPlacement::Center({14, 70}, {0, 70}), look::Darker(kLeaf, 0.85f), 7);
    Shape(mark, "Leaf Left", ui::RectPlacement::Center({82, 38}, {-42, 104}), kLeaf, 19);
    // Stands 14 higher than the left leaf and in another shade, so the sprout is not a mirror
    // image.
    Shape(mark, "Leaf Right", ui::RectPlacement::Center({82, 38}, {42, 118}), look::Darker(kLeaf, 1.12f), 19);
    Image& seed = Shape(mark, "Seed", ui::RectPlacement::Center({150, 184}, {0, -40}), look::Darker(kSeed, 0.8f), 75);
    // Nested in the darker seed and inset by 5 to 10, so a rim of the outer shade shows around it.
    // Its radius is 75 less the side inset of 7.
    Image& face = Shape(seed, "Face", ui::RectPlacement::Insets(7, 10, 7, 5), kSeed, 68);
    Shape(face, "Shine", ui::RectPlacement::Center({34, 74}, {-30, 22}), Color(1, 1, 1, 0.28f), 17);
}

} // namespace

void BuildSplashScene(Scene& scene)
{
    // Takes the same colour as the Paper panel, so the two match.
    look::AddScreenCamera(scene, kPaper);
    Canvas& canvas = ui::MakeCanvas(scene, "SplashCanvas", 0);
    Image& paper = ui::MakePanel(canvas, "Paper", ui::RectPlacement::Fill(), kPaper);
    Shape(paper, "Halo", ui::RectPlacement::Center({860, 860}, {0, 30}), Palette::creamShade.withAlpha(0.45f), 430);

    RectTransform& logo = ui::MakeRect(canvas, "Logo", ui::RectPlacement::Center({760, 460}, {0, 30}));
    CanvasGroup& logoGroup = ui::AddCanvasGroup(logo, 0.0f);
    AddSeedMark(logo);
    ui::MakeText(logo, "StudioName", "SEED STUDIO", ui::RectPlacement::Center({760, 90}, {0, -130}),
                 {78, Palette::ink, TextAnchor::MiddleCenter, true});
    ui::MakePanel(logo, "Rule", ui::RectPlacement::Center({260, 6}, {0, -186}), Palette::caramel, 3).raycastTarget = false;

    RectTransform& tagline = ui::MakeRect(canvas, "Tagline", ui::RectPlacement::Center({760, 50}, {0, -210}));
    CanvasGroup& taglineGroup = ui::AddCanvasGroup(tagline, 0.0f);
    ui::MakeText(tagline, "Presents", "presents a barber shop story", ui::RectPlacement::Fill(),
                 {30, Palette::inkSoft, TextAnchor::MiddleCenter, false});

    GameObject& splash = scene.CreateGameObject("Splash");
    splash.AddComponent<Splash>();
    SplashIntro& intro = *splash.AddComponent<SplashIntro>();
    intro.logoGroup = &logoGroup;
    // Scaling the parent's transform makes the mark, the name and the rule pop together; the
    // tagline is a sibling and keeps its size.
    intro.logo = &logo.transform();
    intro.taglineGroup = &taglineGroup;
}

} // namespace bd
