#include "services/clips/GameSounds.h"

#include "platform/audio/synth/SynthVoice.h"
#include "services/clips/ClipRenderers.h"

namespace bd {

namespace {

using synth::SynthVoice;
using synth::Wave;

// Effects, as layered voices. Gains are relative within a clip; each clip is
// levelled afterwards. Pitches in Hz (C5 = 523.25).

constexpr SynthVoice kButtonClick[] = {
    {.wave = Wave::Sine, .hold = 0.02f, .freq = 1500, .freqEnd = 1000, .gain = 0.6f, .attack = 0.0008f, .decay = 0.008f, .release = 0.015f},
    {.wave = Wave::Sine, .hold = 0.02f, .freq = 620, .freqEnd = 520, .gain = 0.4f, .attack = 0.001f, .decay = 0.012f, .release = 0.02f},
    {.wave = Wave::NoiseBand, .hold = 0.003f, .freq = 4500, .gain = 0.3f, .attack = 0.0003f, .decay = 0.002f, .release = 0.004f, .q = 1.2f},
};

constexpr SynthVoice kNormalTap[] = {
    {.wave = Wave::Sine, .hold = 0.04f, .freq = 1100, .freqEnd = 900, .glide = 0.02f, .gain = 0.5f, .attack = 0.0005f, .decay = 0.018f, .release = 0.03f},
    {.wave = Wave::Triangle, .hold = 0.04f, .freq = 380, .freqEnd = 330, .gain = 0.35f, .attack = 0.001f, .decay = 0.025f, .release = 0.03f},
    {.wave = Wave::NoiseBand, .hold = 0.005f, .freq = 2800, .gain = 0.4f, .attack = 0.0003f, .decay = 0.003f, .release = 0.005f, .q = 1.5f},
};

// A rising "bloop": pitch sweeps up like a bubble.
constexpr SynthVoice kCustomerTap[] = {
    {.wave = Wave::Sine, .hold = 0.09f, .freq = 320, .freqEnd = 760, .glide = 0.07f, .gain = 0.7f, .attack = 0.004f, .decay = 0.06f, .release = 0.05f,
     .fmRatio = 2.0f, .fmIndex = 0.8f, .fmDecay = 0.04f},
    {.wave = Wave::Sine, .hold = 0.09f, .freq = 640, .freqEnd = 1520, .glide = 0.07f, .gain = 0.15f, .attack = 0.004f, .decay = 0.04f, .release = 0.04f},
    {.wave = Wave::NoiseBand, .hold = 0.003f, .freq = 1500, .gain = 0.2f, .attack = 0.0005f, .decay = 0.002f, .release = 0.004f, .q = 0.8f},
};

// Brass-like FM notes: G4 C5 E5 G5 climbing into a held C major chord.
constexpr SynthVoice kCompleteSound[] = {
    {.wave = Wave::Sine, .start = 0.00f, .hold = 0.10f, .freq = 392.00f, .gain = 0.35f, .attack = 0.01f, .decay = 0.3f, .release = 0.05f, .fmRatio = 1, .fmIndex = 2.2f, .fmDecay = 0.15f},
    {.wave = Wave::Sine, .start = 0.12f, .hold = 0.10f, .freq = 523.25f, .gain = 0.35f, .attack = 0.01f, .decay = 0.3f, .release = 0.05f, .fmRatio = 1, .fmIndex = 2.2f, .fmDecay = 0.15f},
    {.wave = Wave::Sine, .start = 0.24f, .hold = 0.10f, .freq = 659.25f, .gain = 0.35f, .attack = 0.01f, .decay = 0.3f, .release = 0.05f, .fmRatio = 1, .fmIndex = 2.2f, .fmDecay = 0.15f},
    {.wave = Wave::Sine, .start = 0.36f, .hold = 0.12f, .freq = 783.99f, .gain = 0.35f, .attack = 0.01f, .decay = 0.3f, .release = 0.05f, .fmRatio = 1, .fmIndex = 2.2f, .fmDecay = 0.15f},
    {.wave = Wave::Sine, .start = 0.52f, .hold = 0.70f, .freq = 523.25f, .gain = 0.25f, .attack = 0.015f, .decay = 0.6f, .release = 0.25f, .fmRatio = 1, .fmIndex = 1.8f, .fmDecay = 0.3f, .vibratoHz = 5.0f, .vibratoDepth = 0.003f},
    {.wave = Wave::Sine, .start = 0.52f, .hold = 0.70f, .freq = 659.25f, .gain = 0.25f, .attack = 0.015f, .decay = 0.6f, .release = 0.25f, .fmRatio = 1, .fmIndex = 1.8f, .fmDecay = 0.3f, .vibratoHz = 5.2f, .vibratoDepth = 0.003f},
    {.wave = Wave::Sine, .start = 0.52f, .hold = 0.70f, .freq = 783.99f, .gain = 0.25f, .attack = 0.015f, .decay = 0.6f, .release = 0.25f, .fmRatio = 1, .fmIndex = 1.8f, .fmDecay = 0.3f, .vibratoHz = 4.8f, .vibratoDepth = 0.003f},
    {.wave = Wave::Sine, .start = 0.52f, .hold = 0.70f, .freq = 1046.50f, .gain = 0.30f, .attack = 0.015f, .decay = 0.6f, .release = 0.25f, .fmRatio = 1, .fmIndex = 1.8f, .fmDecay = 0.3f, .vibratoHz = 5.0f, .vibratoDepth = 0.004f},
    {.wave = Wave::Triangle, .start = 0.52f, .hold = 0.60f, .freq = 130.81f, .gain = 0.35f, .attack = 0.01f, .decay = 0.5f, .release = 0.3f},
    {.wave = Wave::Sine, .start = 0.52f, .hold = 0.10f, .freq = 90, .freqEnd = 50, .gain = 0.4f, .attack = 0.002f, .decay = 0.08f, .release = 0.1f},
    // Sparkles on top of the chord.
    {.wave = Wave::Sine, .start = 0.56f, .hold = 0.05f, .freq = 2093.0f, .gain = 0.10f, .attack = 0.001f, .decay = 0.1f, .release = 0.2f},
    {.wave = Wave::Sine, .start = 0.68f, .hold = 0.05f, .freq = 2637.0f, .gain = 0.08f, .attack = 0.001f, .decay = 0.1f, .release = 0.2f},
    {.wave = Wave::Sine, .start = 0.80f, .hold = 0.05f, .freq = 3136.0f, .gain = 0.06f, .attack = 0.001f, .decay = 0.1f, .release = 0.2f},
};

// The sliding door: rising air, then a two-tone shop chime (B5, G5).
constexpr SynthVoice kDoorOpenSound[] = {
    {.wave = Wave::NoiseBand, .hold = 0.45f, .freq = 350, .freqEnd = 1600, .gain = 0.6f, .attack = 0.15f, .decay = 0.35f, .release = 0.2f, .q = 1.2f},
    {.wave = Wave::NoiseLow, .hold = 0.40f, .freq = 250, .gain = 0.35f, .attack = 0.1f, .release = 0.2f},
    {.wave = Wave::Sine, .start = 0.12f, .hold = 0.30f, .freq = 987.77f, .gain = 0.30f, .attack = 0.002f, .decay = 0.25f, .release = 0.15f, .fmRatio = 2, .fmIndex = 1.2f, .fmDecay = 0.1f},
    {.wave = Wave::Sine, .start = 0.12f, .hold = 0.10f, .freq = 2726.2f, .gain = 0.05f, .attack = 0.001f, .decay = 0.06f, .release = 0.1f},
    {.wave = Wave::Sine, .start = 0.32f, .hold = 0.30f, .freq = 783.99f, .gain = 0.30f, .attack = 0.002f, .decay = 0.25f, .release = 0.15f, .fmRatio = 2, .fmIndex = 1.2f, .fmDecay = 0.1f},
    {.wave = Wave::Sine, .start = 0.32f, .hold = 0.10f, .freq = 2163.8f, .gain = 0.05f, .attack = 0.001f, .decay = 0.06f, .release = 0.1f},
};

// Falling air, then the door meets its frame: a soft low thud.
constexpr SynthVoice kDoorCloseSound[] = {
    {.wave = Wave::NoiseBand, .hold = 0.38f, .freq = 1400, .freqEnd = 380, .gain = 0.6f, .attack = 0.1f, .decay = 0.3f, .release = 0.12f, .q = 1.2f},
    {.wave = Wave::NoiseLow, .hold = 0.35f, .freq = 250, .gain = 0.3f, .attack = 0.08f, .release = 0.1f},
    {.wave = Wave::Sine, .start = 0.40f, .hold = 0.10f, .freq = 160, .freqEnd = 70, .glide = 0.06f, .gain = 0.3f, .attack = 0.002f, .decay = 0.05f, .release = 0.1f},
    {.wave = Wave::NoiseLow, .start = 0.40f, .hold = 0.03f, .freq = 700, .gain = 0.35f, .attack = 0.001f, .decay = 0.015f, .release = 0.04f},
    {.wave = Wave::Sine, .start = 0.40f, .hold = 0.04f, .freq = 320, .freqEnd = 260, .gain = 0.15f, .attack = 0.001f, .decay = 0.025f, .release = 0.04f},
};

// A register key: mechanical tick plus a short rounded beep.
constexpr SynthVoice kCashButtonSound[] = {
    {.wave = Wave::Soft, .start = 0.004f, .hold = 0.065f, .freq = 1760, .gain = 0.35f, .attack = 0.002f, .release = 0.02f},
    {.wave = Wave::NoiseBand, .hold = 0.004f, .freq = 3500, .gain = 0.3f, .attack = 0.0003f, .decay = 0.002f, .release = 0.005f, .q = 2.0f},
    {.wave = Wave::Sine, .hold = 0.02f, .freq = 240, .gain = 0.2f, .attack = 0.0005f, .decay = 0.01f, .release = 0.02f},
};

// Two soft low buzzes, slightly falling: "no", kindly.
constexpr SynthVoice kWrongButtonSound[] = {
    {.wave = Wave::Soft, .start = 0.00f, .hold = 0.13f, .freq = 196, .freqEnd = 180, .gain = 0.45f, .attack = 0.008f, .release = 0.04f, .fmRatio = 1, .fmIndex = 0.5f},
    {.wave = Wave::Triangle, .start = 0.00f, .hold = 0.13f, .freq = 199, .freqEnd = 183, .gain = 0.3f, .attack = 0.008f, .release = 0.04f},
    {.wave = Wave::Soft, .start = 0.21f, .hold = 0.15f, .freq = 185, .freqEnd = 165, .gain = 0.45f, .attack = 0.008f, .release = 0.05f, .fmRatio = 1, .fmIndex = 0.5f},
    {.wave = Wave::Triangle, .start = 0.21f, .hold = 0.15f, .freq = 188, .freqEnd = 168, .gain = 0.3f, .attack = 0.008f, .release = 0.05f},
};

// "Ka": the drawer's mechanism; "ching": a bright inharmonic FM bell.
constexpr SynthVoice kCashAdded[] = {
    {.wave = Wave::NoiseBand, .hold = 0.01f, .freq = 2500, .gain = 0.5f, .attack = 0.0005f, .decay = 0.006f, .release = 0.01f, .q = 1.0f},
    {.wave = Wave::NoiseLow, .hold = 0.03f, .freq = 900, .gain = 0.4f, .attack = 0.001f, .decay = 0.015f, .release = 0.02f},
    {.wave = Wave::NoiseBand, .start = 0.045f, .hold = 0.008f, .freq = 3200, .gain = 0.4f, .attack = 0.0005f, .decay = 0.004f, .release = 0.008f, .q = 1.5f},
    {.wave = Wave::Sine, .start = 0.07f, .hold = 0.70f, .freq = 1975.5f, .gain = 0.40f, .attack = 0.001f, .decay = 0.3f, .release = 0.1f, .fmRatio = 1.41f, .fmIndex = 3.0f, .fmDecay = 0.05f},
    {.wave = Wave::Sine, .start = 0.07f, .hold = 0.70f, .freq = 1979.5f, .gain = 0.25f, .attack = 0.001f, .decay = 0.35f, .release = 0.1f},
    {.wave = Wave::Sine, .start = 0.07f, .hold = 0.50f, .freq = 2637.0f, .gain = 0.20f, .attack = 0.001f, .decay = 0.25f, .release = 0.1f},
    {.wave = Wave::Sine, .start = 0.07f, .hold = 0.20f, .freq = 5452.4f, .gain = 0.08f, .attack = 0.001f, .decay = 0.08f, .release = 0.1f},
};

// Two quick rising notes, C6 then G6.
constexpr SynthVoice kTapOnOk[] = {
    {.wave = Wave::Triangle, .hold = 0.05f, .freq = 1046.5f, .gain = 0.45f, .attack = 0.002f, .decay = 0.05f, .release = 0.03f},
    {.wave = Wave::Sine, .hold = 0.05f, .freq = 2093.0f, .gain = 0.10f, .attack = 0.002f, .decay = 0.03f, .release = 0.03f},
    {.wave = Wave::Triangle, .start = 0.07f, .hold = 0.08f, .freq = 1568.0f, .gain = 0.45f, .attack = 0.002f, .decay = 0.06f, .release = 0.06f},
    {.wave = Wave::Sine, .start = 0.07f, .hold = 0.08f, .freq = 3136.0f, .gain = 0.10f, .attack = 0.002f, .decay = 0.04f, .release = 0.06f},
};

// C5 E5 G5 C6 plucks rising into a ringing C6 + E6, over a rising swish.
constexpr SynthVoice kLetsPlay[] = {
    {.wave = Wave::Sine, .start = 0.000f, .hold = 0.10f, .freq = 523.25f, .gain = 0.4f, .attack = 0.002f, .decay = 0.12f, .release = 0.08f, .fmRatio = 1, .fmIndex = 1.5f, .fmDecay = 0.08f},
    {.wave = Wave::Sine, .start = 0.075f, .hold = 0.10f, .freq = 659.25f, .gain = 0.4f, .attack = 0.002f, .decay = 0.12f, .release = 0.08f, .fmRatio = 1, .fmIndex = 1.5f, .fmDecay = 0.08f},
    {.wave = Wave::Sine, .start = 0.150f, .hold = 0.10f, .freq = 783.99f, .gain = 0.4f, .attack = 0.002f, .decay = 0.12f, .release = 0.08f, .fmRatio = 1, .fmIndex = 1.5f, .fmDecay = 0.08f},
    {.wave = Wave::Sine, .start = 0.225f, .hold = 0.10f, .freq = 1046.5f, .gain = 0.4f, .attack = 0.002f, .decay = 0.12f, .release = 0.08f, .fmRatio = 1, .fmIndex = 1.5f, .fmDecay = 0.08f},
    {.wave = Wave::Sine, .start = 0.300f, .hold = 0.30f, .freq = 1046.5f, .gain = 0.35f, .attack = 0.002f, .decay = 0.25f, .release = 0.12f, .fmRatio = 1, .fmIndex = 1.2f, .fmDecay = 0.1f, .vibratoHz = 6.0f, .vibratoDepth = 0.004f},
    {.wave = Wave::Sine, .start = 0.300f, .hold = 0.30f, .freq = 1318.5f, .gain = 0.30f, .attack = 0.002f, .decay = 0.25f, .release = 0.12f, .fmRatio = 1, .fmIndex = 1.2f, .fmDecay = 0.1f, .vibratoHz = 6.0f, .vibratoDepth = 0.004f},
    {.wave = Wave::Triangle, .start = 0.000f, .hold = 0.30f, .freq = 130.81f, .freqEnd = 261.63f, .gain = 0.25f, .attack = 0.01f, .decay = 0.3f, .release = 0.1f},
    {.wave = Wave::NoiseBand, .start = 0.000f, .hold = 0.30f, .freq = 800, .freqEnd = 4000, .gain = 0.12f, .attack = 0.2f, .release = 0.06f, .q = 2.0f},
};

// Levels: effects around -18, the tool loops a little lower because they run for
// seconds, music and ambience well under both.
constexpr float kEffectLevel = -18.0f;
constexpr float kToolLoopLevel = -21.0f;

const ClipRecipe kRecipes[] = {
    {.name = "buttonClick", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel - 2.0f, .voices = kButtonClick},
    {.name = "NormalTap", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel - 2.0f, .voices = kNormalTap},
    {.name = "CustomerTap", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kCustomerTap},
    {.name = "CompleteSound", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kCompleteSound},
    {.name = "DoorOpenSound", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel - 1.0f, .voices = kDoorOpenSound},
    {.name = "DoorCloseSound", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel - 1.0f, .voices = kDoorCloseSound},
    {.name = "cashButtonSound", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kCashButtonSound},
    {.name = "wrongButtonSound", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kWrongButtonSound},
    {.name = "CashAdded", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kCashAdded},
    {.name = "TapOnOk", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kTapOnOk},
    {.name = "LetsPlay", .kind = ClipKind::Effect, .loudnessDb = kEffectLevel, .voices = kLetsPlay},
    {.name = "TrimmerLoop", .kind = ClipKind::Loop, .loudnessDb = kToolLoopLevel, .render = clips::RenderTrimmerLoop},
    {.name = "RazorLoop", .kind = ClipKind::Loop, .loudnessDb = kToolLoopLevel - 1.0f, .render = clips::RenderRazorLoop},
    {.name = "BrushLoop", .kind = ClipKind::Loop, .loudnessDb = kToolLoopLevel - 2.0f, .render = clips::RenderBrushLoop},
    {.name = "ShowerLoop", .kind = ClipKind::Loop, .loudnessDb = kToolLoopLevel - 1.0f, .render = clips::RenderShowerLoop},
    {.name = GameSounds::MainMusic, .kind = ClipKind::Music, .loudnessDb = -25.0f, .render = clips::RenderMainMusic},
    {.name = GameSounds::ShopAmbience, .kind = ClipKind::Ambience, .loudnessDb = -32.0f, .render = clips::RenderShopAmbience},
};

} // namespace

std::span<const ClipRecipe> GameSounds::Recipes() { return kRecipes; }

const SoundBank& GameSounds::Bank()
{
    static const SoundBank bank(kRecipes);
    return bank;
}

} // namespace bd
