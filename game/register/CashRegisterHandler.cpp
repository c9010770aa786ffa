/*
 * Runs the till from a customer joining the queue to the money being booked. Stepping up to the
 * counter switches views and calls the front customer, and a tap on what they hold out moves the
 * payment on to counting change or typing the price. The key handlers change the payment first and
 * then redraw the figure from it, and an OK press goes through only when the amount is exact.
 * CharacterDone then takes the customer off the queue and calls the next, so the payment belongs
 * to whoever stands at the front.
 */
#include "game/register/CashRegisterHandler.h"

#include <algorithm>
#include <cmath>

#include "base/PrefKeys.h"
#include "game/customers/AICharacterControl.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/day/GameplayController.h"
#include "game/register/RegisterAmounts.h"
#include "game/Wallet.h"
#include "game/day/DayEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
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
const Color kTooLittle = Color::red();
const Color kExact = Color::green();
const Color kTooMuch = Color::white();
const Color kWrongFlash = Color::red();
const Color kNothingYet = Color::white(); // the neutral screen colour, before any note is counted

// Takes a pointer to the clip member rather than the clip itself, so callers need not check the
// instance: the member is read only once the sound manager is known to exist.
void Play(const AudioClip* SoundManager::*clip)
{
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->*clip);
    }
}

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
    if (instance == nullptr) {
        RegisterInstance(instance);
    }
    inCashRegister = false;
}

void CashRegisterHandler::Update()
{
    if (wrongFlashLeft_ > 0.0f) {
        // Unscaled time lets the flash end on schedule even when the game's time scale is changed.
        wrongFlashLeft_ -= Time::unscaledDeltaTime();
        if (wrongFlashLeft_ <= 0.0f) {
            EndWrongFlash();
        }
    }
    CheckEnter();
    CheckPaymentTap();
}

AICharacterControl* CashRegisterHandler::front() const
{
    return CharactersInRegister.empty() ? nullptr : CharactersInRegister.front();
}

Transform* CashRegisterHandler::returnEmptyPosition() const
{
    if (PointForQue.empty()) {
        return nullptr;
    }
    // The next customer's place equals the number already waiting: with 4 points, the first gets
    // index 0 and the seventh gets index 3, the last. The empty check above keeps the subtraction
    // from wrapping.
    return PointForQue[std::min(CharactersInRegister.size(), PointForQue.size() - 1)];
}

void CashRegisterHandler::AddCharacterInList(AICharacterControl* customer)
{
    if (customer == nullptr ||
        std::find(CharactersInRegister.begin(), CharactersInRegister.end(), customer) != CharactersInRegister.end()) {
        return;
    }
    CharactersInRegister.push_back(customer);
}

void CashRegisterHandler::updatePositionInQue()
{
    // Customers beyond the last point keep the target they had until the queue moves up.
    for (std::size_t i = 0; i < CharactersInRegister.size() && i < PointForQue.size(); ++i) {
        CharactersInRegister[i]->target = PointForQue[i];
    }
}

void CashRegisterHandler::SetEnterButton(bool state) { SetActive(EnterButton, state); }

void CashRegisterHandler::CheckEnter()
{
    // The Interact key and the controller's south button work every prompt, this one too.
    const bool pressed = VirtualInput::GetButtonDown(kEnterButtonName) || VirtualInput::GetButtonDown(kInteractButtonName) ||
                         Input::GetKeyDown(KeyCode::E);
    if (EnterButton == nullptr || !EnterButton->activeInHierarchy() || inCashRegister || !pressed) {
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
    checkForCharacter();
}

void CashRegisterHandler::checkForCharacter()
{
    // A payment already under way is left alone, because Call would wipe the counted notes and
    // typed keys. A player who leaves the register and returns thus carries on where they stopped.
    if (CharactersInRegister.empty() || payment.customerCalled()) {
        return;
    }
    payment.Call();
    front()->SetInCash();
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

void CashRegisterHandler::CheckPaymentTap()
{
    // A resting finger gets here each frame, but the first hit moves the payment out of Called, so
    // it is taken once.
    if (!payment.awaitingTap() || Input::touchCount() != 1) {
        return;
    }
    const Vector2 at = Input::GetTouch(0).position;
    TapAt(at.x, at.y);
}

void CashRegisterHandler::TapAt(float screenX, float screenY)
{
    if (!payment.awaitingTap() || CashCamera == nullptr || front() == nullptr) {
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
    // While a dialogue is active the payment stays untouched and can still be tapped afterwards.
    if (BookReadingScript* dialogue = BookReadingScript::instance; dialogue != nullptr && dialogue->isActive) {
        return;
    }
    if (hit.collider == nullptr || !hit.collider->gameObject().CompareTag(kPaymentTag)) {
        return;
    }
    AICharacterControl& customer = *front();
    hit.collider->gameObject().SetActive(false);
    customer.CashGiven();
    DayEvents::Get().paymentTapped.Raise();
    Play(&SoundManager::NormalTap);

    std::string_view event;
    if (customer.paymentMode != 0) {
        payment.TakeCard(CentsOf(customer.cashValue));
        SetText(cardScreenText, FormatRegisterCents(payment.due));
        SetActive(CardPopup, true);
        SetActive(CardScreen, true);
        event = "PaymentMode_Card";
    } else {
        // The sum handed over is drawn between the price and mostHandedOver, then rounded to
        // cents. A price of 25.50 with a draw of 40.257 gives 2550 due, 4026 handed over and 1476
        // change, shown as "14.76$". When both sums are equal the change is 0, and OK passes
        // without a note.
        payment.TakeCash(CentsOf(customer.cashValue), WholeCents(Random::Range(customer.cashValue, mostHandedOver)));
        SetText(cashReceived, FormatRegisterCents(payment.handedOver));
        SetText(cashTotal, FormatRegisterCents(payment.due));
        SetText(cashReturn, FormatRegisterCents(payment.change));
        countStarted_ = false;
        RefreshCashGiving(); // "0.00$", neutral until a note is counted
        SetActive(CashPopup, true);
        SetActive(CashScreen, true);
        event = "PaymentMode_Cash";
    }
    G_Analytics::LogEvent(kCategory, event);
}

void CashRegisterHandler::CashButton(float value)
{
    if (!payment.counting()) {
        return;
    }
    countStarted_ = true;
    if (value == kClearButton) {
        Play(&SoundManager::cashButtonSound);
        payment.ClearNotes();
        removeAllCash();
    } else if (value == kUndoButton) {
        if (payment.UndoNote()) {
            Play(&SoundManager::NormalTap);
            removeLastCash();
        }
    } else {
        Play(&SoundManager::cashButtonSound);
        // Matching in cents avoids comparing float dollars: 0.25 becomes 25. An amount outside
        // kDenominations still counts, but no model flies out for it.
        const Cents note = WholeCents(value);
        payment.AddNote(note);
        for (int i = 0; i < kDenominationCount; ++i) {
            if (kDenominations[static_cast<std::size_t>(i)].cents == note) {
                generateCash(i);
                break;
            }
        }
    }
    RefreshCashGiving();
}

void CashRegisterHandler::RefreshCashGiving()
{
    if (cashGiving == nullptr) {
        return;
    }
    if (!countStarted_) {
        cashGiving->color = kNothingYet;
    } else {
        // With 1476 change owed, 1000 counted is red, 1476 green and 1500 white.
        cashGiving->color = payment.CountIsChange() ? kExact : (payment.counted < payment.change ? kTooLittle : kTooMuch);
    }
    cashGiving->text = FormatRegisterCents(payment.counted);
}

void CashRegisterHandler::generateCash(int index)
{
    const Prefab* model = index >= 0 && index < kDenominationCount ? CashObjects[static_cast<std::size_t>(index)] : nullptr;
    if (model == nullptr || cashGeneratingPoint == nullptr || cashMovementPoint == nullptr) {
        return;
    }
    GameObject& cash = Instantiate(*model, cashGeneratingPoint->position(), cashMovementPoint->rotation());
    // Each note lands kCashStackStep above the one before, the third one 0.02 above the movement
    // point, so the pile grows instead of sharing one spot.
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
    // Taken off the list before it flies back, so a clear during the flight cannot destroy it a
    // second time.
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
    // The buzz alone is missed with the sound off: the figure that is wrong flashes red.
    Text* figure = payment.typing() ? cardText : (payment.counting() ? cashGiving : nullptr);
    // Outside counting and typing there is no figure to redden, and only the sound and the
    // vibration remain.
    if (figure != nullptr) {
        figure->color = kWrongFlash;
        wrongFlashLeft_ = kWrongFlashSeconds;
    }
    if (PlayerPrefs::GetInt(PrefKeys::Vibration) == PrefKeys::kFlagOn) {
        Haptics::Play(HapticPattern::Warning);
    }
}

void CashRegisterHandler::EndWrongFlash()
{
    wrongFlashLeft_ = 0.0f;
    // The colour is worked out anew from the payment, since keys may have been pressed while the
    // figure was red.
    if (payment.typing()) {
        RefreshCardText();
    } else if (payment.counting()) {
        RefreshCashGiving();
    }
}

void CashRegisterHandler::OkBtnCash()
{
    AICharacterControl* customer = front();
    if (customer == nullptr || !payment.counting() || !payment.CountIsChange()) {
        WrongAmount();
        return;
    }
    Play(&SoundManager::CashAdded);
    const Cents paid = payment.due;
    // Leaving the Counting stage here makes a second OK press fail the check above instead of
    // booking the money twice.
    payment.Pay();
    if (GameplayController* day = GameplayController::instance) {
        // Only the price is booked: the cash handed over less the change given back comes to just
        // that.
        day->AddCents(paid);
    }
    SetText(cashGiving, "0$");
    CharacterDone();
    // The next customer may already be called by now, but no note can be counted before their
    // payment is tapped, so this clears just the old pile.
    removeAllCash();
}

void CashRegisterHandler::CardButton(std::string_view key)
{
    if (!payment.typing()) {
        return;
    }
    if (key == "b") {
        if (payment.Backspace()) {
            Play(&SoundManager::cashButtonSound);
        }
    } else if (key == "c") {
        Play(&SoundManager::cashButtonSound);
        payment.ClearKeys();
    } else if (key.size() == 1 && (key[0] == '.' || (key[0] >= '0' && key[0] <= '9'))) {
        if (payment.TypeKey(key[0])) {
            Play(&SoundManager::cashButtonSound);
        }
    } else {
        return; // not a key of the keypad
    }
    RefreshCardText();
}

void CashRegisterHandler::RefreshCardText()
{
    if (cardText == nullptr) {
        return;
    }
    // Unlike the cash count, a short amount has no colour of its own: with 2550 due, "25." stays
    // white and "25.5" turns green.
    cardText->color = payment.TypedIsDue() ? kExact : kTooMuch;
    cardText->text = payment.typed() + " $";
}

void CashRegisterHandler::OkBtnCard()
{
    AICharacterControl* customer = front();
    if (customer == nullptr || !payment.typing() || !payment.TypedIsDue()) {
        WrongAmount();
        return;
    }
    Play(&SoundManager::cashButtonSound);
    const Cents paid = payment.due;
    payment.Pay();
    if (GameplayController* day = GameplayController::instance) {
        day->AddCents(paid);
    }
    SetText(cardText, "");
    CharacterDone();
}

void CashRegisterHandler::CharacterDone()
{
    // The OK handlers have already done this, and repeating it changes nothing. The Paid stage is
    // what lets checkForCharacter at the end call the next customer.
    payment.Pay();
    // Raised while the paying customer is still at the front of the queue.
    DayEvents::Get().customerPaid.Raise(); // the tap and the report, besides the tutorial's line
    SetActive(CashPopup, false);
    SetActive(CashScreen, false);
    SetActive(CardPopup, false);
    SetActive(CardScreen, false);
    if (AICharacterControl* customer = front()) {
        customer->AfterCash();
        CharactersInRegister.erase(CharactersInRegister.begin());
    }
    // The queue closes up before the next customer is called; both steps need the shortened list,
    // where the former second is now the front.
    updatePositionInQue();
    if (GameplayController* day = GameplayController::instance) {
        day->CheckEndDay();
    }
    checkForCharacter();
}

} // namespace bd
