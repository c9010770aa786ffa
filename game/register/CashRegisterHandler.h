#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Denominations.h"
#include "game/register/RegisterPayment.h"
#include "platform/engine/Component.h"

namespace bd {

class AICharacterControl;
class GameObject;
class Text;
class Transform;
struct Prefab;

// The shop's cash register: the queue of groomed customers in front of the counter, the
// register view the player steps into, and the payment of the front customer, either
// by counting out change on the cash popup (each note or coin flies onto the counter)
// or by typing the amount on the card terminal. Customers join through `instance`; the
// scene builder sets the fields and binds the popups' buttons to the Btn-style members.
class CashRegisterHandler : public Component {
public:
    // The cash popup's buttons and the CashObjects templates follow kDenominations.
    static constexpr int kDenominationCount = static_cast<int>(kDenominations.size());
    static constexpr float kClearButton = -1.0f;
    static constexpr float kUndoButton = -2.0f;
    static constexpr float kTapRayLength = 800.0f;
    static constexpr float kCashFlightSeconds = 0.2f;
    static constexpr float kCashStackStep = 0.01f;
    // The virtual button the enter button presses.
    static constexpr std::string_view kEnterButtonName = "CashRegister";
    static constexpr std::string_view kInteractButtonName = "Interact";
    // The tag of the card or note a called customer holds out.
    static constexpr std::string_view kPaymentTag = "CardCashLayer";

    static inline CashRegisterHandler* instance = nullptr;

    // The walking view's rig and controls, hidden and faded while at the register.
    GameObject* PlayerMain = nullptr;
    GameObject* CanvasMain = nullptr; // carries a CanvasGroup
    GameObject* CashCamera = nullptr; // carries the Camera the payment tap is cast through
    GameObject* CashCanvas = nullptr;
    GameObject* EnterButton = nullptr;
    // Front customer first.
    std::vector<AICharacterControl*> CharactersInRegister;
    std::vector<Transform*> PointForQue; // index 0 at the counter, then backwards

    // Bit N: the payment tap sees layer N.
    std::uint32_t cashLayer = 0;
    GameObject* CashPopup = nullptr;
    GameObject* CashScreen = nullptr;
    Text* cashTotal = nullptr;
    Text* cashReceived = nullptr;
    Text* cashReturn = nullptr;
    Text* cashGiving = nullptr;
    GameObject* CardPopup = nullptr;
    GameObject* CardScreen = nullptr;
    Text* cardScreenText = nullptr;
    Text* cardText = nullptr;
    // A cash customer hands over a random amount from the price up to this (the price cap
    // of content/day.json).
    float mostHandedOver = 100.0f;
    // The front customer's payment; the cash and card popups show it.
    RegisterPayment payment;
    // The player is in the register view.
    bool inCashRegister = false;
    Transform* cashGeneratingPoint = nullptr;
    Transform* cashMovementPoint = nullptr;
    std::array<const Prefab*, kDenominationCount> CashObjects{};
    std::vector<GameObject*> cashObjectList;
    float Counter = 0.0f;

    void Awake() override;
    void Update() override;

    // The queue point at the queue's current length, or the last one when the queue is
    // as long as the points or longer; null without points.
    Transform* returnEmptyPosition() const;
    // Joins the end of the queue; a customer already queued is not added again.
    void AddCharacterInList(AICharacterControl* customer);
    void updatePositionInQue();
    // The player's body entered (true) or left (false) the counter's "cashPlayer" zone.
    void SetEnterButton(bool state);
    void SetPlayerInCashRegister();
    void checkForCharacter();
    void exitCashRegister();

    // A denomination's dollars (kDenominations), kClearButton or kUndoButton.
    void CashButton(float value);
    void OkBtnCash();
    // "0" to "9", "." , "b" (backspace) or "c" (clear).
    void CardButton(std::string_view key);
    void OkBtnCard();
    void CharacterDone();

    void generateCash(int index);
    void removeLastCash();
    void removeAllCash();

    // The payment tap at a screen point (pixels, bottom-left origin): what a single
    // touch does each frame. Public so the scripted bot and tests can aim it.
    void TapAt(float screenX, float screenY);

private:
    void CheckEnter();
    void CheckPaymentTap();
    void RefreshCashGiving();
    void RefreshCardText();
    void EndWrongFlash();
    void WrongAmount();
    AICharacterControl* front() const;
    // A wrong amount shows too: the counted or typed figure stays red this long.
    static constexpr float kWrongFlashSeconds = 0.6f;
    float wrongFlashLeft_ = 0.0f;
    bool countStarted_ = false; // a till key was pressed for this payment
};

} // namespace bd
