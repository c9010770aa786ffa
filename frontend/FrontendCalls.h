#pragma once

namespace bd {

class AdsManager;
class AudioClip;

// The few outside calls every front-end screen makes, each safe when its service is
// missing (a scene started on its own with --scene, a test fixture without sound): the
// button click through the scene's SoundManager and the persistent ads gateway.
namespace frontend {

// Plays the SoundManager's `buttonClick` once on its effect source; nothing without one.
void PlayButtonClick();
// Plays `clip` once on the SoundManager's effect source; nothing without one.
void PlayEffect(const AudioClip* clip);
// The ads gateway, or null (the gateway logs why) when no scene created one.
AdsManager* Ads();

} // namespace frontend
} // namespace bd
