// The working view's tools: which tool is out for the style, the tool bar's focus and
// the four variant choices (razor and trimmer skins, mask and paint colours).
#include "game/grooming/GroomingColors.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

constexpr Color kUsable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kNotUsable{0.5f, 0.5f, 0.5f, 1.0f};

void HideAll(const std::vector<GameObject*>& objects)
{
    for (GameObject* object : objects) {
        SetActive(object, false);
    }
}

void ShowEntry(const std::vector<GameObject*>& objects, int index)
{
    // An index outside the list shows nothing, which is how the -1 entries of kToolRows leave a
    // highlight or panel hidden.
    if (index >= 0 && index < static_cast<int>(objects.size())) {
        SetActive(objects[static_cast<std::size_t>(index)], true);
    }
}

// A tool button's icon is its second child's graphic.
void Tint(Button* button, Color color)
{
    // With fewer than two children there is no icon at index 1 to colour. A null button is
    // accepted because BarFocus passes its list entries unchecked.
    if (button == nullptr || button->transform().childCount() < 2) {
        return;
    }
    if (auto* icon = button->transform().GetChild(1).gameObject().GetComponent<Graphic>()) {
        icon->color = color;
    }
}

void Click()
{
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->ButtonSound();
    }
}

// One choice of marks: all hidden, then the chosen one shown.
void Mark(const std::vector<GameObject*>& marks, int index)
{
    HideAll(marks);
    ShowEntry(marks, index);
}

void Skin(GameObject* object, const std::vector<std::shared_ptr<Material>>& skins, int index)
{
    // An index outside the skins leaves the object with the material it already wears.
    if (object == nullptr || index < 0 || index >= static_cast<int>(skins.size())) {
        return;
    }
    if (auto* renderer = object->GetComponent<Renderer>()) {
        renderer->setMaterial(skins[static_cast<std::size_t>(index)]);
    }
}

void Trim(const std::vector<Renderer*>& parts, const std::vector<std::shared_ptr<Material>>& trims, int index)
{
    if (index < 0 || index >= static_cast<int>(trims.size())) {
        return;
    }
    for (Renderer* part : parts) {
        if (part != nullptr) {
            part->setMaterial(trims[static_cast<std::size_t>(index)]);
        }
    }
}

// What each tool puts out, in the order of the flags of ShowTools, its bar button
// (-1: the bar is left as it is), its highlight and its variant panel (-1: none).
struct ToolRow {
    bool razor, trimmer, mask, shower, paint;
    bool maskSurface;
    int barButton;
    int highlight;
    int variantPanel;
};

// Indexed directly by the tool number, so the rows must keep the order of SelectedTool's values.
// Button and highlight indices are separate because the shower has a highlight but no bar button:
// hair paint is button 3, but highlight and panel 4.
constexpr ToolRow kToolRows[kToolCount] = {
    /* None */ {false, false, false, false, false, false, -1, -1, -1},
    /* Razor */ {true, false, false, false, false, false, 0, 0, 0},
    /* Trimmer */ {false, true, false, false, false, false, 1, 1, 1},
    /* FaceMask */ {false, false, true, false, false, true, 2, 2, 2},
    /* FaceShower */ {false, false, false, true, false, true, -1, 3, -1},
    /* HairPaint */ {false, false, false, false, true, false, 3, 4, 4},
};

} // namespace

// Drives the whole switch from the tool's one row: the tool objects, the seat's mask surface, the
// bar and then the variant. Tool 4, for instance, puts out the shower, turns the mask surface on,
// shows highlight 3 and closes the variant panel. A number outside the table changes nothing.
void WorkingAreaController::ChangeTool(int toolNumber)
{
    if (toolNumber < 0 || toolNumber >= kToolCount) {
        return;
    }
    myCurrentTool = static_cast<SelectedTool>(toolNumber);
    const ToolRow& row = kToolRows[toolNumber];
    ShowTools(row.razor, row.trimmer, row.mask, row.shower, row.paint);
    SetMaskSurface(row.maskSurface);
    // Both branches hide the old highlights and panels, BarFocus through HideBars, so the two
    // ShowEntry calls below must come after them. Without a bar button, the buttons keep their
    // state and tint.
    if (row.barButton >= 0) {
        BarFocus(row.barButton);
    } else {
        HideBars();
    }
    ShowEntry(SelectedImages, row.highlight);
    ShowEntry(LowerBar, row.variantPanel);
    SetActive(LowerBarMain, row.variantPanel >= 0);

    // Razor and trimmer come back with the variant last chosen, while mask and hair paint restart
    // at variant 0. The change methods also play the button sound, so taking out one of these four
    // tools clicks.
    switch (myCurrentTool) {
    case SelectedTool::RazorTool: changeRazor(selectedRazorValue); break;
    case SelectedTool::TimmerTool: changeTrimmer(selectedTrimmerValue); break;
    case SelectedTool::FaceMaskTool: changeFaceMask(0); break;
    case SelectedTool::HairPaintTool: changeHairColor(0); break;
    case SelectedTool::None:
    case SelectedTool::FaceShowerTool: break;
    }
}

void WorkingAreaController::ShowTools(bool razor, bool trimmer, bool mask, bool shower, bool paint)
{
    SetActive(Razor, razor);
    SetActive(Trimmer, trimmer);
    SetActive(FaceMask, mask);
    // Paintable follows the mask flag and Removeable the shower flag, so no row of kToolRows shows
    // both at once.
    SetActive(Paintable, mask);
    SetActive(ShowerMask, shower);
    SetActive(Removeable, shower);
    SetActive(HairColor, paint);
}

void WorkingAreaController::SetMaskSurface(bool paintable)
{
    if (SeatHandling* seat = SeatedSeat()) {
        if (paintable) {
            seat->ActiveFaceMask();
        } else {
            seat->DeactiveFaceMask();
        }
    }
}

void WorkingAreaController::HideBars()
{
    HideAll(SelectedImages);
    HideAll(LowerBar);
}

void WorkingAreaController::BarFocus(int button)
{
    HideBars();
    // The buttons are all locked and greyed before the chosen one is opened again, so an index
    // outside the list leaves the whole bar locked.
    for (Button* tool : AllTools) {
        if (tool != nullptr) {
            tool->interactable = false;
        }
        Tint(tool, kNotUsable);
    }
    if (button >= 0 && button < static_cast<int>(AllTools.size()) && AllTools[static_cast<std::size_t>(button)] != nullptr) {
        AllTools[static_cast<std::size_t>(button)]->interactable = true;
        Tint(AllTools[static_cast<std::size_t>(button)], kUsable);
    }
}

void WorkingAreaController::changeRazor(int r)
{
    Click();
    // Kept so that ChangeTool can put the same skin back the next time the razor is taken out.
    selectedRazorValue = r;
    Mark(RazorSelected, r);
    Skin(RazorObject, RazorMaterial, r);
    Trim(RazorTrimParts, RazorTrim, r);
}

void WorkingAreaController::changeTrimmer(int t)
{
    Click();
    selectedTrimmerValue = t;
    Mark(TrimmerSelected, t);
    Skin(TrimmerObject, TrimmerMaterials, t);
    Trim(TrimmerTrimParts, TrimmerTrim, t);
}

void WorkingAreaController::changeFaceMask(int m)
{
    Click();
    selectedFaceMask = m;
    Mark(FaceMaskSelected, m);
    if (faceMaskFill != nullptr) {
        if (auto* fill = faceMaskFill->GetComponent<CoverageFillDriver>()) {
            const StyleHandler* seated = SeatedStyle();
            // Filling is allowed only when the chosen mask equals the seated style's mask value;
            // without a seated style it is switched off.
            fill->isAllowed = seated != nullptr && seated->returnMaskValue() == selectedFaceMask;
        }
    }
    if (m >= 0 && m < GroomingColors::kMaskCount && Paintable != nullptr) {
        if (auto* painter = Paintable->GetComponent<SpherePainter>()) {
            painter->color = GroomingColors::kMask[static_cast<std::size_t>(m)];
        }
    }
}

void WorkingAreaController::changeHairColor(int h)
{
    Click();
    Mark(HairColorSelected, h);
    // The two colours have separate bounds: paintColor comes from otherAfterpaintColor and the
    // brush's from the fixed palette, so an index outside one list leaves just that colour
    // unchanged.
    if (h >= 0 && h < static_cast<int>(otherAfterpaintColor.size())) {
        paintColor = otherAfterpaintColor[static_cast<std::size_t>(h)];
    }
    if (h >= 0 && h < GroomingColors::kPaintCount && BrushColor != nullptr && BrushColor->material() != nullptr) {
        BrushColor->material()->setColor(GroomingColors::kPaint[static_cast<std::size_t>(h)]);
    }
}

} // namespace bd
