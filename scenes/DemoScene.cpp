#include "scenes/DemoScene.h"

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace bd {
namespace {

// Turns its object and reports once a second, so a headless run shows the loop working.
class DemoSpinner : public Component {
public:
    void Start() override { StartCoroutine(Report()); }
    void Update() override { transform().Rotate({0.0f, 90.0f * Time::deltaTime(), 0.0f}); }

private:
    Routine Report()
    {
        for (int second = 1;; ++second) {
            co_await WaitForSeconds{1.0f};
            Debug::Log("demo: " + std::to_string(second) + " s, frame " + std::to_string(Time::frameCount()));
        }
    }
};

} // namespace

void BuildDemoScene(Scene& scene)
{
    GameObject& spinner = scene.CreateGameObject("Spinner");
    spinner.AddComponent<DemoSpinner>();
}

} // namespace bd
