#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/GameEvent.h"
#include "game/grooming/GroomingJob.h"
#include "game/grooming/SelectedTool.h"
#include "services/AdsManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Button;
class CanvasGroup;
class GameObject;
class Image;
class Material;
class ParticleSystem;
class RemoveBeard;
class Renderer;
class SeatHandling;
class StyleHandler;
class Text;
class Transform;

// The close-up work at the barber chairs. It holds the seat table the customers use
// (each seat's place with its SeatPlaceHandler, its camera point and its chair model
// with SeatHandling), and runs the working view: the first-person rig hidden, the
// close-up camera on the head, the reference model, the style's tool and its variants,
// the grooming job with its percentage and Complete button, Skip by a rewarded ad, and
// the unlock popups. The shop scene builder sets the fields; others reach it through
// `instance`, set on waking.
class WorkingAreaController : public Component {
public:
    int SelectedSeat = 0;
    GameObject* PlayerMain = nullptr;
    CanvasGroup* CanvasMain = nullptr;
    GameObject* SeatCamera = nullptr; // carries the close-up CameraFollow
    GameObject* SeatCanvas = nullptr;
    CanvasGroup* SeatCanvasItems = nullptr;
    // Per seat, index = seat number: the place marker, the camera point and the chair model.
    std::vector<Transform*> SeatPoint;
    std::vector<Transform*> SeatFollowPoint;
    std::vector<GameObject*> CharacterOnSeat;
    GameObject* ReferenceCharacterSeat = nullptr;
    GameObject* ReferenceCamera = nullptr; // its CameraFollow and audio listener
    // The reference view's close button; on the first visit the tutorial dialogue shows it.
    GameObject* ReferenceCloseBtn = nullptr;
    GameObject* ReferenceText = nullptr;
    // The customer being groomed; the percentage label and the Complete button show it.
    GroomingJob grooming;
    // What listens to `grooming` (this controller and the scene's views of it); after it,
    // so the listening ends before the job goes.
    std::vector<Subscription> groomingListeners;
    Text* PercentageText = nullptr;
    // The unseen mask meter: its coverage driver measures the paint on the seated face.
    Image* faceMaskFill = nullptr;
    Button* CompleteBtn = nullptr;
    Button* SkipBtn = nullptr;
    GameObject* SkipCustomerPopup = nullptr;
    // On the skip popup, shown once a skip's video could not be shown for this customer
    // (no network, no video) after the tutorial: the customer leaves unpaid, not counted.
    GameObject* LetGoBtn = nullptr;

    // Tool bar. SelectedImages: razor, trimmer, mask, shower, paint. AllTools: razor,
    // trimmer, mask, paint. LowerBar: razor, trimmer, mask, (none for the shower), paint.
    std::vector<GameObject*> SelectedImages;
    GameObject* LowerBarMain = nullptr;
    std::vector<GameObject*> LowerBar;
    SelectedTool myCurrentTool = SelectedTool::None;
    std::vector<Button*> AllTools;

    Text* CongratulationText = nullptr;
    GameObject* CongratulationPopup = nullptr;
    GameObject* NotEnoughPopup = nullptr;
    Text* NotEnoughText = nullptr; // optional: says how much more the item needs

    // Tools and their variants; the first child of each tool carries its drag.
    GameObject* Trimmer = nullptr;
    GameObject* TrimmerObject = nullptr;
    std::vector<std::shared_ptr<Material>> TrimmerMaterials;
    // The small parts that wear a skin's trim, and each skin's trim material.
    std::vector<Renderer*> TrimmerTrimParts;
    std::vector<std::shared_ptr<Material>> TrimmerTrim;
    std::vector<GameObject*> TrimmerSelected;
    GameObject* Razor = nullptr;
    GameObject* RazorObject = nullptr;
    std::vector<std::shared_ptr<Material>> RazorMaterial;
    std::vector<Renderer*> RazorTrimParts;
    std::vector<std::shared_ptr<Material>> RazorTrim;
    std::vector<GameObject*> RazorSelected;
    GameObject* FaceMask = nullptr;   // the mask brush
    GameObject* ShowerMask = nullptr; // the face shower
    GameObject* Paintable = nullptr;  // the mask painter (a SpherePainter)
    GameObject* Removeable = nullptr; // shown with the shower
    std::vector<GameObject*> FaceMaskSelected;
    int selectedFaceMask = 0;
    GameObject* HairColor = nullptr; // the hair-paint brush
    std::shared_ptr<Material> paintColor;
    Renderer* BrushColor = nullptr;
    std::vector<GameObject*> HairColorSelected;
    // Hair materials before and after a colouring; entry 0 of "before" is a chair's default.
    std::vector<std::shared_ptr<Material>> otherBeforepaintColor;
    std::vector<std::shared_ptr<Material>> otherAfterpaintColor;

    ParticleSystem* HairEffect = nullptr; // the cut bits, emitted where each piece was
    // A tool took a piece off the seated head; the brush painted one. The effects listen.
    GameEvent<const RemoveBeard&> pieceCut;
    GameEvent<const RemoveBeard&> piecePainted;
    // The player is at a barber chair: the first-person interaction rests meanwhile.
    bool isWorking = false;
    bool inTutorial = false;

    static inline WorkingAreaController* instance = nullptr;
    // The chosen razor and trimmer skins, kept for the run of the program.
    static inline int selectedRazorValue = 0;
    static inline int selectedTrimmerValue = 0;

    void Awake() override;
    void Update() override;

    // The first seat whose place is not taken, or -1 when every seat is.
    int returnEmptySeat() const;
    // Shows the walking customer `standingcharacter` on seat `seatIndex`'s chair model.
    void setCharacterOnSeat(GameObject* standingcharacter, int character, int legs, int seatIndex);
    // Hides seat `seatIndex`'s chair model and frees its place.
    void deActiveCharacterFromSeat(int seatIndex);
    // A random material of the "before" / "after" list; null when the list is empty.
    std::shared_ptr<Material> returnBeforeHairColor() const;
    std::shared_ptr<Material> returnAfterHairColor() const;

    // The player walked into taken seat `selected`'s place.
    void StartingWorkingOnCharacter(int selected);
    void ShowReferenceScene(bool playSound);
    void CloseReferenceScene();
    // The tutorial was skipped while the player was at a chair: the reference view's close
    // button, or the grooming controls it faded, are the player's again.
    void HandBackTheControls();
    // Writes `percentage` on the label: "0%" .. "100%".
    void ShowPercentage(float percentage);
    // A tool counted piece `rb` on the seated head.
    void CallBackForPercentage(RemoveBeard* rb);
    void CharacterDone(bool complete);
    void SkipBtnPress();
    void SkipYesRewarded();
    void CloseSkipPopup();
    void LetCustomerGo();

    void ChangeTool(int toolNumber);
    void changeRazor(int r);
    void changeTrimmer(int t);
    void changeFaceMask(int m);
    void changeHairColor(int h);

    void UnlockedItemPopup(const std::string& t);
    void CongratulationClose();
    void closeNotEnough();

    // The share of the seated face's mask covered in paint now (0..1; 0 without a meter).
    float MaskCoverage() const;
    // The seated model of `SelectedSeat`, or null when the seat table has no such seat.
    GameObject* SeatedModel() const;
    SeatHandling* SeatedSeat() const;
    // The chair model of `seatIndex` shows the customer who sat down in it (not only a
    // seat kept for one still on the way).
    bool ChairShowsItsCustomer(int seatIndex) const;
    StyleHandler* SeatedStyle() const;

private:
    enum class ChairExit {
        Completed, // groomed: to the register, counted when paid
        Skipped,   // skipped by a video: to the register as well
        LetGo,     // no video to skip with: out of the shop unpaid, not counted
    };
    void LeaveChair(ChairExit exit);
    void SkipVideoCannotShow();
    void successSkip();
    void failSkip();
    Routine GrantSkip();
    void BarFocus(int button);
    void HideBars();
    void ShowTools(bool razor, bool trimmer, bool mask, bool shower, bool paint);
    void SetMaskSurface(bool paintable);
    void OfferComplete();

    // The skip's rewarded actions run only while the working area exists.
    RewardOwner rewardOwner_;
};

} // namespace bd
