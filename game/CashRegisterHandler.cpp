/*
 * Runs the checkout: customers queue up and the one at the front is served, one sale at a time.
 * Entering the register, or finishing a sale, calls checkForCharacter, which opens a sale by
 * setting alreadySelected and getCash. TapAt then takes the offered payment, clears getCash and
 * opens the cash or the card popup. CashButton or CardButton builds up an amount, and the matching
 * OK handler accepts it only if it equals what is due. CharacterDone then removes the customer and
 * opens the next sale, while stopInput blocks the keys until that customer's payment is tapped.
 */
#include "game/CashRegisterHandler.h"

#include <algorithm>
#include <cmath>

#include "game/AICharacterControl.h"
#include "game/BookReadingScript.h"
#include "game/GameplayController.h"
#include "base/PrefKeys.h"
#include "game/RegisterAmounts.h"
#include "game/DayEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/Haptics.h"
#include "platform/kits/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/G_Analytics.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

constexpr std::string_view kCategory = "Gameplay";
// Upper end of the random sum a cash customer hands over.
constexpr float kMostHandedOver = 100.0f;
const Color kTooLittle = Color::red();
const Color kExact = Color::green();
const Color kTooMuch = Color::white();

// Takes a pointer to member, so callers can name a clip without a SoundManager at hand; with no
// instance the call is silent.
void Play(const AudioClip* SoundManager::*clip)
{
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->*clip);
    }
}

// Changes only the opacity, so the object stays active. An object without a CanvasGroup is left as
// it is.
void SetAlpha(GameObject* object, float alpha)
{
    if (object == nullptr) {
        return;
    }
    if (auto* group = object->GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    }
}

} // namespace

void CashRegisterHandler::Awake()
{
    // The first register to wake keeps the instance; a later one does not replace it.
    if (instance == nullptr) {
        RegisterInstance(instance);
    }
    alreadySelected = false;
    inCashRegister = false;
}

void CashRegisterHandler::Update()
{
    CheckEnter();
    CheckPaymentTap();
}

AICharacterControl* CashRegisterHandler::front() const
{
    return CharactersInRegister.empty() ? nullptr : CharactersInRegister.front();
}

// The queue's length is the index of the next free point, capped at the last one. With 3 points, 2
// waiting customers give point 2, and so do 5, so latecomers share the last point. Ask before
// AddCharacterInList, since adding the customer moves the answer on by one.
Transform* CashRegisterHandler::returnEmptyPosition() const
{
    if (PointForQue.empty()) {
        return nullptr;
    }
    return PointForQue[std::min(CharactersInRegister.size(), PointForQue.size() - 1)];
}

// A customer already queued is not added again, as a second entry would be served and charged
// twice. Adding does not open a sale; checkForCharacter does that.
void CashRegisterHandler::AddCharacterInList(AICharacterControl* customer)
{
    if (customer == nullptr ||
        std::find(CharactersInRegister.begin(), CharactersInRegister.end(), customer) != CharactersInRegister.end()) {
        return;
    }
    CharactersInRegister.push_back(customer);
}

// Point i belongs to the customer at index i. Customers beyond the last point keep the target they
// have.
void CashRegisterHandler::updatePositionInQue()
{
    for (std::size_t i = 0; i < CharactersInRegister.size() && i < PointForQue.size(); ++i) {
        CharactersInRegister[i]->target = PointForQue[i];
    }
}

void CashRegisterHandler::SetEnterButton(bool state) { SetActive(EnterButton, state); }

void CashRegisterHandler::CheckEnter()
{
    if (EnterButton == nullptr || !EnterButton->activeInHierarchy() || inCashRegister ||
        !VirtualInput::GetButtonDown(kEnterButtonName)) {
        return;
    }
    inCashRegister = true;
    Play(&SoundManager::NormalTap);
    SetPlayerInCashRegister();
}

void CashRegisterHandler::SetPlayerInCashRegister()
{
    DayEvents::Get().registerEntered.Raise();
    SetActive(PlayerMain, false);
    SetAlpha(CanvasMain, 0.0f);
    SetActive(CashCamera, true);
    SetActive(CashCanvas, true);
    G_Analytics::LogEvent(kCategory, "CashRegister_Enter");
    checkForCharacter();
}

// alreadySelected keeps an open sale from being started over. exitCashRegister leaves it set, so a
// player who walks away and returns finds the same sale where it stood.
void CashRegisterHandler::checkForCharacter()
{
    if (CharactersInRegister.empty() || alreadySelected) {
        return;
    }
    alreadySelected = true;
    front()->SetInCash();
    givingCashValue = 0.0f;
    givingCardValue = "0$";
    getCash = true;
}

void CashRegisterHandler::exitCashRegister()
{
    Play(&SoundManager::NormalTap);
    SetActive(PlayerMain, true);
    SetAlpha(CanvasMain, 1.0f);
    SetActive(CashCamera, false);
    SetActive(CashCanvas, false);
    inCashRegister = false;
    G_Analytics::LogEvent(kCategory, "CashRegister_Exit");
}

// Exactly one finger counts. A held finger is seen again on each frame, and TapAt clearing getCash
// is what keeps it from paying twice.
void CashRegisterHandler::CheckPaymentTap()
{
    if (!getCash || Input::touchCount() != 1) {
        return;
    }
    const Vector2 at = Input::GetTouch(0).position;
    TapAt(at.x, at.y);
}

// Casts a ray from the register's camera against cashLayer. The checks all come before any state
// changes, so a tap that misses, or lands while a dialogue is active, leaves getCash true and the
// player can try again.
void CashRegisterHandler::TapAt(float screenX, float screenY)
{
    if (!getCash || CashCamera == nullptr || front() == nullptr) {
        return;
    }
    const Camera* camera = CashCamera->GetComponent<Camera>();
    if (camera == nullptr) {
        return;
    }
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay({screenX, screenY, 0.0f}), hit, kTapRayLength, cashLayer)) {
        return;
    }
    if (BookReadingScript* dialogue = BookReadingScript::instance; dialogue != nullptr && dialogue->isActive) {
        return;
    }
    if (hit.collider == nullptr || !hit.collider->gameObject().CompareTag(kPaymentTag)) {
        return;
    }
    AICharacterControl& customer = *front();
    getCash = false;
    hit.collider->gameObject().SetActive(false);
    // The previous sale's OK handler locked the keys; they open again now that there is a payment
    // to work on.
    stopInput = false;
    customer.CashGiven();
    DayEvents::Get().paymentTapped.Raise();
    Play(&SoundManager::NormalTap);

    std::string_view event;
    if (customer.paymentMode != 0) {
        SetText(cardScreenText, FormatRegisterAmount(customer.cashValue));
        SetActive(CardPopup, true);
        SetActive(CardScreen, true);
        event = "PaymentMode_Card";
    } else {
        // For a price of 37.25 and a draw of 60.108, the customer hands over 60.11 and the change
        // due is 22.86. The difference is rounded too, because subtracting floats can leave a
        // stray fraction.
        receivedCashValue = RoundToCents(Random::Range(customer.cashValue, kMostHandedOver));
        totalCashValue = customer.cashValue;
        returnCashValue = RoundToCents(receivedCashValue - totalCashValue);
        SetText(cashReceived, FormatRegisterAmount(receivedCashValue));
        SetText(cashTotal, FormatRegisterAmount(totalCashValue));
        SetText(cashReturn, FormatRegisterAmount(returnCashValue));
        SetText(cashGiving, "0$");
        SetActive(CashPopup, true);
        SetActive(CashScreen, true);
        event = "PaymentMode_Cash";
    }
    G_Analytics::LogEvent(kCategory, event);
}

// The value is either a coin or note to count, or one of the two constants for clear and undo.
// Those are compared exactly, so their buttons must pass the constants themselves.
void CashRegisterHandler::CashButton(float value)
{
    if (stopInput) {
        return;
    }
    if (value == kClearButton) {
        Play(&SoundManager::cashButtonSound);
        allCashValues.clear();
        givingCashValue = 0.0f;
        removeAllCash();
    } else if (value == kUndoButton) {
        // With nothing counted, undo does nothing, so the sum cannot be taken below zero.
        if (!allCashValues.empty()) {
            Play(&SoundManager::NormalTap);
            givingCashValue -= allCashValues.back();
            allCashValues.pop_back();
            removeLastCash();
        }
    } else {
        Play(&SoundManager::cashButtonSound);
        const float counted = RoundToCents(value);
        allCashValues.push_back(counted);
        givingCashValue += counted;
        for (int i = 0; i < kDenominationCount; ++i) {
            // Compared in whole cents, not as floats. The index found also selects the model in
            // CashObjects.
            if (kDenominations[static_cast<std::size_t>(i)].cents == WholeCents(counted)) {
                generateCash(i);
                break;
            }
        }
    }
    RefreshCashGiving();
}

void CashRegisterHandler::RefreshCashGiving()
{
    // Rounding after each press keeps float errors from piling up over many coins.
    givingCashValue = RoundToCents(givingCashValue);
    if (cashGiving == nullptr) {
        return;
    }
    const long long counted = WholeCents(givingCashValue);
    const long long change = WholeCents(returnCashValue);
    // With 22.86 due, 20.00 counted is 2000 against 2286 cents and shows red, 22.86 shows green
    // and 25.00 shows white.
    cashGiving->color = counted == change ? kExact : (counted < change ? kTooLittle : kTooMuch);
    cashGiving->text = FormatRegisterAmount(givingCashValue);
}

// Counter is the height of the pile: each model flies to the current height and then raises it one
// step, so the third lands two steps above the first.
void CashRegisterHandler::generateCash(int index)
{
    const Prefab* model = index >= 0 && index < kDenominationCount ? CashObjects[static_cast<std::size_t>(index)] : nullptr;
    if (model == nullptr || cashGeneratingPoint == nullptr || cashMovementPoint == nullptr) {
        return;
    }
    GameObject& cash = Instantiate(*model, cashGeneratingPoint->position(), cashMovementPoint->rotation());
    Tween::MoveTo(cash, cashMovementPoint->position() + Vector3{0.0f, Counter, 0.0f}, kCashFlightSeconds)
        .setEase(Ease::Linear);
    cashObjectList.push_back(&cash);
    Counter += kCashStackStep;
}

void CashRegisterHandler::removeLastCash()
{
    if (cashObjectList.empty()) {
        return;
    }
    GameObject* cash = cashObjectList.back();
    // Taken off the list before it flies back, so that removeAllCash cannot destroy it as well;
    // the end of the flight does that. Lowering Counter lets the next model land in the freed
    // place.
    cashObjectList.pop_back();
    if (cashGeneratingPoint != nullptr) {
        Tween::MoveTo(*cash, cashGeneratingPoint->position(), kCashFlightSeconds)
            .setEase(Ease::Linear)
            .setOnComplete([cash] { Destroy(cash); });
    } else {
        Destroy(cash);
    }
    Counter -= kCashStackStep;
}

void CashRegisterHandler::removeAllCash()
{
    Counter = 0.0f;
    for (GameObject* cash : cashObjectList) {
        Destroy(cash);
    }
    cashObjectList.clear();
}

void CashRegisterHandler::WrongAmount()
{
    Play(&SoundManager::wrongButtonSound);
    if (PlayerPrefs::GetInt(PrefKeys::Vibration) == PrefKeys::kFlagOn) {
        Haptics::Play(HapticPattern::Warning);
    }
}

// Accepts the sale only once the payment has been tapped and the counted change equals the change
// due to the cent; otherwise it only signals the error and what was counted stays.
void CashRegisterHandler::OkBtnCash()
{
    AICharacterControl* customer = front();
    if (customer == nullptr || !alreadySelected || getCash || WholeCents(returnCashValue) != WholeCents(givingCashValue)) {
        WrongAmount();
        return;
    }
    Play(&SoundManager::CashAdded);
    if (GameplayController* day = GameplayController::instance) {
        // The day earns the price, not the sum handed over: 37.25 in the example, not 60.11. This
        // must come before CharacterDone, which takes the customer off the queue and checks for
        // the day's end.
        day->updateCashValue(customer->cashValue);
    }
    stopInput = true;
    SetText(cashGiving, "0$");
    CharacterDone();
    allCashValues.clear();
    returnCashValue = 0.0f;
    givingCashValue = 0.0f;
    removeAllCash();
}

// Keys are kept one by one so that "b" can take back the last. The dot counts towards
// kMaxCardKeys, and dotOnce allows a single one.
void CashRegisterHandler::CardButton(std::string_view key)
{
    if (stopInput) {
        return;
    }
    const std::size_t typed = allCardValues.size();
    if (key == ".") {
        if (typed < kMaxCardKeys && !dotOnce) {
            dotOnce = true;
            Play(&SoundManager::cashButtonSound);
            allCardValues.emplace_back(".");
        }
    } else if (key == "b") {
        if (typed > 0) {
            Play(&SoundManager::cashButtonSound);
            if (allCardValues.back() == ".") {
                // Deleting the dot frees it for use again: "12." becomes "12", and a new dot is
                // accepted.
                dotOnce = false;
            }
            allCardValues.pop_back();
        }
    } else if (key == "c") {
        Play(&SoundManager::cashButtonSound);
        dotOnce = false;
        allCardValues.clear();
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        if (typed < kMaxCardKeys) {
            allCardValues.emplace_back(key);
            Play(&SoundManager::cashButtonSound);
        }
    } else {
        return; // not a key of the keypad
    }
    RefreshCardText();
}

void CashRegisterHandler::RefreshCardText()
{
    // Rebuilt before the label check, because OkBtnCard compares this string even if there is no
    // label. The " $" goes on the label alone and stays out of the comparison.
    givingCardValue.clear();
    for (const std::string& key : allCardValues) {
        givingCardValue += key;
    }
    if (cardText == nullptr) {
        return;
    }
    const AICharacterControl* customer = front();
    const bool matches = customer != nullptr && CardAmountMatches(givingCardValue, customer->cashValue);
    cardText->color = matches ? kExact : kTooMuch;
    cardText->text = givingCardValue + " $";
}

void CashRegisterHandler::OkBtnCard()
{
    AICharacterControl* customer = front();
    if (customer == nullptr || !alreadySelected || getCash || !CardAmountMatches(givingCardValue, customer->cashValue)) {
        WrongAmount();
        return;
    }
    Play(&SoundManager::cashButtonSound);
    if (GameplayController* day = GameplayController::instance) {
        day->updateCashValue(customer->cashValue);
    }
    stopInput = true;
    SetText(cardText, "");
    // May already open the next customer's sale. The typed keys are cleared right after, so that
    // sale starts with an empty entry.
    CharacterDone();
    dotOnce = false;
    allCardValues.clear();
}

// The customer is released with AfterCash before being erased, since front() names the next one
// afterwards. The rest then move up a point, and CheckEndDay runs with the paid customer already
// out of the queue.
void CashRegisterHandler::CharacterDone()
{
    DayEvents::Get().customerPaid.Raise();
    Play(&SoundManager::TapOnOk);
    G_Analytics::LogEvent(kCategory, "CashRegister_CharacterCompleted");
    SetActive(CashPopup, false);
    SetActive(CashScreen, false);
    SetActive(CardPopup, false);
    SetActive(CardScreen, false);
    if (AICharacterControl* customer = front()) {
        customer->AfterCash();
        CharactersInRegister.erase(CharactersInRegister.begin());
    }
    updatePositionInQue();
    if (GameplayController* day = GameplayController::instance) {
        day->CheckEndDay();
    }
    // Must be false before the call below, which would otherwise return at once and leave the next
    // customer unserved.
    alreadySelected = false;
    checkForCharacter();
}

} // namespace bd
