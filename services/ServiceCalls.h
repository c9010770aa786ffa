#pragma once

namespace bd {

class AdsManager;
class AudioClip;

// The few service calls every screen makes (the front end's and the shop day's), each safe
// when its service is missing (a scene started on its own with --scene, a test fixture
// without sound): the button click through the scene's SoundManager and the persistent
// ads gateway.
namespace services {

// Plays the SoundManager's `buttonClick` once on its effect source; nothing without one.
void PlayButtonClick();
// Plays `clip` once on the SoundManager's effect source; nothing without one.
void PlayEffect(const AudioClip* clip);
// The ads gateway, or null (the gateway logs why) when no scene created one.
AdsManager* Ads();

} // namespace services
} // namespace bd
