#pragma once
#include <memory>

namespace bd {

// Reads the first connected game controller once per frame, at the start of the
// Input phase (an Input feeder), and reports it to Gamepad. The windowed player owns
// one for the run; a controller plugged in later is picked up on the next frame.
class SdlGamepad {
public:
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

private:
    void Poll();

    struct Controller;
    std::unique_ptr<Controller> controller_;
    int feederId_ = 0;
};

} // namespace bd
