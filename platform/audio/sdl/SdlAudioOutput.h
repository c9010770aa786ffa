#pragma once

namespace bd {

// The sound device of the windowed player: opens the default output through SDL and
// lets its callback pull the shared AudioMixer, which then takes its clock from the
// device instead of the frame hook. The windowed runner starts it after creating the
// window and stops it before SDL shuts down. Main thread only.
//
// Starts the output; true when a device is playing (or already was). When no device
// can be opened it logs one line, returns false and the game runs silent with
// playback still timed by the frames.
bool StartSdlAudioOutput();
// Closes the device (waiting for a callback in progress) and hands the clock back to the frames.
void StopSdlAudioOutput();
bool SdlAudioOutputRunning();
// Holds the device while the game is in the background (the mixer's clock stops with it).
void PauseSdlAudioOutput(bool paused);
// The rate the device runs at (0 while stopped).
int SdlAudioOutputSampleRate();

} // namespace bd
