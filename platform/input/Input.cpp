#include "platform/input/Input.h"

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/VirtualInput.h"

namespace bd {

// Lives inside the installed frame hook: when the engine drops its hooks (it is
// destroyed), the token goes with them and Input knows it is no longer installed,
// even if a later engine reuses the same address.
struct InputInstallToken {
    Engine* engine = nullptr;
    ~InputInstallToken();
};

namespace {

struct Feeder {
    int id;
    std::function<void()> run;
};

InputInstallToken* installedToken = nullptr;
std::vector<Feeder> feeders;
int nextFeederId = 1;
bool runningFeeders = false;

} // namespace

InputInstallToken::~InputInstallToken()
{
    if (installedToken == this) {
        installedToken = nullptr;
    }
}

void Input::Install(Engine& engine)
{
    if (installedToken != nullptr && installedToken->engine == &engine) {
        return;
    }
    Reset();
    auto token = std::make_shared<InputInstallToken>();
    token->engine = &engine;
    installedToken = token.get();
    engine.AddFrameHook(FramePhase::Input, [token] { Input::RunFrame(); }, "input");
}

bool Input::installed() { return installedToken != nullptr; }

int Input::AddFeeder(std::function<void()> feeder)
{
    feeders.reserve(8);
    const int id = nextFeederId++;
    feeders.push_back(Feeder{id, std::move(feeder)});
    return id;
}

void Input::RemoveFeeder(int id)
{
    for (Feeder& f : feeders) {
        if (f.id == id) {
            f.run = nullptr;
        }
    }
    if (!runningFeeders) {
        std::erase_if(feeders, [](const Feeder& f) { return !f.run; });
    }
}

void Input::RunFrame()
{
    runningFeeders = true;
    for (size_t i = 0; i < feeders.size(); ++i) {
        if (feeders[i].run) {
            feeders[i].run();
        }
    }
    runningFeeders = false;
    std::erase_if(feeders, [](const Feeder& f) { return !f.run; });
    state_.Commit(feed_);
    VirtualInput::Commit();
}

void Input::Reset()
{
    feed_.Clear();
    state_.Reset();
    VirtualInput::Reset();
    feeders.clear();
}

} // namespace bd
