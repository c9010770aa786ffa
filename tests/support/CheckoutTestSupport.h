#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/PhysicsLayers.h"
#include "base/UiNames.h"
#include "game/customers/AICharacterControl.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/register/CashRegisterHandler.h"
#include "game/tutorial/TutorialController.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {

// The shop day of DayTest with a register at the counter: three queue points, the
// register camera looking at the counter, every popup, screen and text, two counter
// points and a cash template per denomination. Customers are plain agents made here;
// each holds out a card and a note (tagged "CardCashLayer" on the payment layer) in
// front of the register camera, so a tap at the screen centre hits whichever is shown.
// A tutorial guide and its dialogue are added by AddTutorial.
class CheckoutTest : public DayTest {
protected:
    void TearDown() override
    {
        VirtualInput::Reset();
        DayTest::TearDown();
    }

    Scene& scene() { return engine->activeScene(); }

    GameObject& Make(const std::string& name, bool active = true, Transform* parent = nullptr)
    {
        GameObject& object = scene().CreateGameObject(name, parent);
        object.SetActive(active);
        return object;
    }
    Text* Label(const std::string& name) { return Make(name).AddComponent<Text>(); }

    void AddRegister(int points = 3)
    {
        Input::Install(*engine);
        GameObject& holder = Make("CashRegister");
        reg = holder.AddComponent<CashRegisterHandler>();
        reg->PlayerMain = &Make("Player");
        GameObject& canvas = Make("CanvasMain");
        canvas.AddComponent<CanvasGroup>();
        reg->CanvasMain = &canvas;
        GameObject& camera = Make("CashCamera", false);
        camera.transform().SetPositionAndRotation({0.0f, 1.5f, -2.0f}, Quaternion{});
        camera.AddComponent<Camera>();
        reg->CashCamera = &camera;
        reg->CashCanvas = &Make(UiNames::CashCanvas, false);
        reg->EnterButton = &Make("EnterButton", false);
        for (int i = 0; i < points; ++i) {
            GameObject& point = Make("QueuePoint" + std::to_string(i));
            point.transform().setPosition({0.0f, 0.0f, 1.0f + static_cast<float>(i)});
            reg->PointForQue.push_back(&point.transform());
        }
        reg->cashLayer = 1u << PhysicsLayers::Payment;
        reg->CashPopup = &Make(UiNames::CashPopup, false);
        reg->CashScreen = &Make(UiNames::CashScreen, false);
        reg->cashTotal = Label(UiNames::CashTotal);
        reg->cashReceived = Label(UiNames::CashReceived);
        reg->cashReturn = Label(UiNames::CashReturn);
        reg->cashGiving = Label(UiNames::CashGiving);
        reg->CardPopup = &Make(UiNames::CardPopup, false);
        reg->CardScreen = &Make(UiNames::CardScreen, false);
        reg->cardScreenText = Label(UiNames::CardScreenText);
        reg->cardText = Label(UiNames::CardText);
        GameObject& from = Make("CashGeneratingPoint");
        from.transform().setPosition({1.0f, 1.0f, 0.0f});
        reg->cashGeneratingPoint = &from.transform();
        GameObject& stack = Make("CashMovementPoint");
        stack.transform().setPosition({0.0f, 1.0f, 0.0f});
        reg->cashMovementPoint = &stack.transform();
        for (int i = 0; i < CashRegisterHandler::kDenominationCount; ++i) {
            cashModels[static_cast<std::size_t>(i)].name = "Cash" + std::to_string(i);
            cashModels[static_cast<std::size_t>(i)].build = [](GameObject&) {};
            reg->CashObjects[static_cast<std::size_t>(i)] = &cashModels[static_cast<std::size_t>(i)];
        }
    }

    // A groomed customer paying `price` by card or cash, queued the way the agent joins.
    AICharacterControl& Queue(float price, bool card)
    {
        GameObject& customer = Make("Queued" + std::to_string(++queued_));
        AICharacterControl& agent = *customer.AddComponent<AICharacterControl>();
        Step(); // a customer draws its payment mode when it starts; the test picks it after
        agent.cashValue = price;
        agent.paymentMode = card ? 1 : 0;
        agent.CardObject = &Held(customer, "Card");
        agent.CashObject = &Held(customer, "CashNote");
        agent.target = reg->returnEmptyPosition();
        reg->AddCharacterInList(&agent);
        return agent;
    }

    void PressEnter()
    {
        VirtualInput::SetButtonDown(CashRegisterHandler::kEnterButtonName);
        Step();
        VirtualInput::SetButtonUp(CashRegisterHandler::kEnterButtonName);
        Step();
    }
    // Walks into the counter's zone and presses the enter button.
    void EnterRegister()
    {
        reg->SetEnterButton(true);
        PressEnter();
    }
    // The player taps the middle of the register camera's view, where customers hold out payment.
    void TapPayment()
    {
        Physics::SyncTransforms();
        reg->TapAt(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f);
    }
    void Count(std::initializer_list<float> values)
    {
        for (float value : values) {
            reg->CashButton(value);
        }
    }
    void Type(std::string_view keys)
    {
        for (char key : keys) {
            reg->CardButton(std::string_view(&key, 1));
        }
    }
    int CashOnCounter() const { return static_cast<int>(reg->cashObjectList.size()); }

    // The guide with every marker and hand, and the dialogue with twelve short lines.
    void AddTutorial()
    {
        GameObject& guide = Make("TutorialController");
        tutorial = guide.AddComponent<TutorialController>();
        tutorial->startToDoor = &Make("startToDoor");
        tutorial->doorToSofa = &Make("doorToSofa", false);
        tutorial->sofaToChair = &Make("sofaToChair", false);
        tutorial->ChairToCashRegister = &Make("ChairToCashRegister", false);
        tutorial->joyStickHand = &Make("joyStickHand");
        tutorial->InteractableButton = &Make("InteractableButton");
        tutorial->interactableHand = &Make("interactableHand", false);
        tutorial->arrowPointing = &Make("arrowPointing", false);

        GameObject& panelRoot = Make("BookReading");
        dialogue = panelRoot.AddComponent<BookReadingScript>();
        dialogue->Task = Make(UiNames::DialogueTask, true, &panelRoot.transform()).AddComponent<Text>();
        dialogue->nextButton = Make(UiNames::NextButton, true, &panelRoot.transform()).AddComponent<Button>();
        dialogue->SkipButton = Make(UiNames::SkipButton, true, &panelRoot.transform()).AddComponent<Button>();
        dialogue->dailogueHolder = &Make(UiNames::DialogueHolder, false, &panelRoot.transform());
        dialogue->JoyStickController = Make("JoyStick").AddComponent<CanvasGroup>();
        dialogue->WorkingController = Make(UiNames::SeatCanvasItems).AddComponent<CanvasGroup>();
        dialogue->story.clear();
        for (int i = 0; i < 12; ++i) {
            dialogue->story.push_back("Line " + std::to_string(i));
        }
        GameObject& area = Make("WorkingArea");
        working = area.AddComponent<WorkingAreaController>();
        working->ReferenceCloseBtn = &Make(UiNames::ReferenceCloseBtn, false);
    }
    // Waits for the current line to be typed, then presses next.
    void ReadOn()
    {
        RunUntil([this] { return dialogue->lineComplete(); }, 10.0);
        dialogue->btnBook();
    }

    CashRegisterHandler* reg = nullptr;
    TutorialController* tutorial = nullptr;
    BookReadingScript* dialogue = nullptr;
    WorkingAreaController* working = nullptr;
    std::array<Prefab, CashRegisterHandler::kDenominationCount> cashModels{};

private:
    GameObject& Held(GameObject& customer, const char* name)
    {
        GameObject& held = Make(name, false, &customer.transform());
        held.setTag(std::string(CashRegisterHandler::kPaymentTag));
        held.setLayer(PhysicsLayers::Payment);
        held.transform().setPosition({0.0f, 1.5f, 0.0f});
        held.AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.05f};
        return held;
    }

    int queued_ = 0;
};

} // namespace bd::test
