#include "bot/BotEyes.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace bd {

const std::string& BotEyes::SceneName() { return Engine::current().activeScene().name(); }

bool BotEyes::Covered() { return Input::IsCovered(); }

Button* BotEyes::ShownButton(std::string_view objectName)
{
    Button* button = ui::FindButton(objectName);
    if (button == nullptr || !button->IsInteractable()) {
        return nullptr;
    }
    return button;
}

Vector2 BotEyes::ScreenPlace(const Button& button)
{
    const RectTransform* rect = button.GetComponent<RectTransform>();
    return rect != nullptr ? rect->GetWorldRect().center() : Vector2{};
}

std::optional<std::string> BotEyes::LabelText(std::string_view objectName, std::string_view labelName)
{
    const GameObject* holder = FindGameObject(objectName);
    if (holder == nullptr) {
        return std::nullopt;
    }
    for (const Text* text : holder->GetComponentsInChildren<Text>()) {
        if (text->gameObject().name() == labelName) {
            return text->text;
        }
    }
    return std::nullopt;
}

std::optional<double> BotEyes::LabelNumber(std::string_view objectName, std::string_view labelName)
{
    const std::optional<std::string> text = LabelText(objectName, labelName);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (end == text->c_str()) {
        return std::nullopt;
    }
    return value;
}

Transform* BotEyes::Find(std::string_view objectName)
{
    GameObject* object = FindGameObject(objectName);
    return object != nullptr ? &object->transform() : nullptr;
}

FirstPersonController* BotEyes::Player() { return FindObjectOfType<FirstPersonController>(); }

} // namespace bd
