/*
 * Builds the game's sound effects by layering tones and noise in a SoundSynth, one Make function
 * per sound. Each public accessor keeps its clip in a function-local static, so the synthesis runs
 * on the first call and later calls return the same clip. Find maps an authored name to an
 * accessor and so shares those clips. Times in the recipes are seconds from the start of the clip,
 * and frequencies are in Hz.
 */
#include "game/Audio/SoundLibrary.h"

#include <utility>

#include "engine/audio/SoundSynth.h"

namespace Korvane::Audio {

using Engine::Envelope;
using Engine::SoundSynth;
using Engine::Waveform;

namespace {

// Notes of the jingles, Hz.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f;
constexpr float A4 = 440.0f, F4 = 349.23f, D4 = 293.66f, A3 = 220.0f;

// Both layers start at 0; the click ends at 0.06 s, halfway through the 0.12 s of noise.
Engine::AudioClipPtr MakeAttack() {
    // A short swish: bright noise burst over a falling click.
    SoundSynth s(22050, 11);
    s.Noise(0.0f, 0.12f, 0.7f, 0.6f, {0.002f, 1.5f});
    s.Tone(Waveform::Triangle, 0.0f, 0.06f, 900.0f, 300.0f, 0.5f, {0.001f, 1.0f});
    return s.Build("attack");
}

// The noise covers only the first 0.05 s, the landing, while the sine goes on climbing from 180 to
// 420 Hz until 0.18 s.
Engine::AudioClipPtr MakeSpawn() {
    // A soft thump that rises: a unit lands and stands up.
    SoundSynth s(22050, 12);
    s.Tone(Waveform::Sine, 0.0f, 0.18f, 180.0f, 420.0f, 0.8f, {0.005f, 1.2f});
    s.Noise(0.0f, 0.05f, 0.4f, 0.2f, {0.001f, 1.0f});
    return s.Build("spawn");
}

// A saw sinks from 380 to 90 Hz in 0.3 s; the noise under it stops at 0.2 s, so the end is pure
// tone.
Engine::AudioClipPtr MakeDeath() {
    SoundSynth s(22050, 13);
    s.Tone(Waveform::Saw, 0.0f, 0.3f, 380.0f, 90.0f, 0.5f, {0.005f, 1.0f});
    s.Noise(0.0f, 0.2f, 0.3f, 0.3f, {0.002f, 1.5f});
    return s.Build("death");
}

// Three layers start together and drop out in turn: the short burst at 0.25 s, the rumble at 0.9 s
// and the long noise at 1.2 s, which sets the clip's tail.
Engine::AudioClipPtr MakeExplosion() {
    // Dark noise with a long tail over a sinking rumble.
    SoundSynth s(22050, 14);
    s.Noise(0.0f, 1.2f, 1.0f, 0.08f, {0.004f, 1.2f});
    s.Noise(0.0f, 0.25f, 0.6f, 0.7f, {0.001f, 2.0f});
    s.Tone(Waveform::Sine, 0.0f, 0.9f, 90.0f, 35.0f, 0.8f, {0.003f, 1.0f});
    return s.Build("explosion");
}

// A rising C major arpeggio. Each note is a square wave with a sine one octave below for body,
// such as 523.25 Hz over about 261.6 Hz.
Engine::AudioClipPtr MakeVictory() {
    SoundSynth s(22050, 15);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // Notes start at 0, 0.12, 0.24 and 0.36 s. The first three last 0.2 s and so overlap the
        // next by 0.08 s; the last is held until 0.96 s.
        float start = 0.12f * static_cast<float>(i);
        float length = i == 3 ? 0.6f : 0.2f;
        s.Tone(Waveform::Square, start, length, notes[i], notes[i], 0.25f, {0.005f, 1.0f});
        s.Tone(Waveform::Sine, start, length, notes[i] * 0.5f, notes[i] * 0.5f, 0.3f,
               {0.005f, 1.0f});
    }
    return s.Build("victory");
}

// The falling counterpart of the victory jingle, slower and with a single triangle voice.
Engine::AudioClipPtr MakeDefeat() {
    SoundSynth s(22050, 16);
    const float notes[] = {A4, F4, D4, A3};
    for (int i = 0; i < 4; ++i) {
        float start = 0.22f * static_cast<float>(i);
        float length = i == 3 ? 0.8f : 0.3f;
        // Each note sags by 3 percent while it sounds, for example from 440 to 426.8 Hz. Starts
        // are 0.22 s apart, so the final note runs from 0.66 to 1.46 s.
        s.Tone(Waveform::Triangle, start, length, notes[i], notes[i] * 0.97f, 0.5f, {0.01f, 1.0f});
    }
    return s.Build("defeat");
}

// One falling blip of 0.07 s, short enough for quick repeated taps.
Engine::AudioClipPtr MakeButton() {
    SoundSynth s(22050, 17);
    s.Tone(Waveform::Sine, 0.0f, 0.07f, 1200.0f, 800.0f, 0.7f, {0.001f, 1.5f});
    return s.Build("button");
}

Engine::AudioClipPtr MakeUnlock() {
    // A rising sparkle: quick arpeggio with a shimmer of bright noise.
    SoundSynth s(22050, 18);
    // Doubling E5 gives the E an octave higher, 1318.5 Hz, so the three notes keep rising.
    const float notes[] = {G5, C6, E5 * 2.0f};
    for (int i = 0; i < 3; ++i)
        s.Tone(Waveform::Sine, 0.08f * static_cast<float>(i), 0.35f, notes[i], notes[i], 0.4f,
               {0.003f, 1.0f});
    s.Noise(0.0f, 0.5f, 0.15f, 0.9f, {0.05f, 1.5f});
    return s.Build("unlock");
}

// The square sweep triples its pitch in 0.35 s; the C6 chime enters at 0.2 s, before the sweep
// ends, and rings until 0.5 s.
Engine::AudioClipPtr MakeUpgrade() {
    SoundSynth s(22050, 19);
    s.Tone(Waveform::Square, 0.0f, 0.35f, 300.0f, 900.0f, 0.3f, {0.005f, 0.8f});
    s.Tone(Waveform::Sine, 0.2f, 0.3f, C6, C6, 0.4f, {0.003f, 1.0f});
    return s.Build("upgrade");
}

Engine::AudioClipPtr MakePlane() {
    // A propeller passing by: a buzzing saw whose pitch and loudness rise and fall.
    SoundSynth s(22050, 20);
    s.Tone(Waveform::Saw, 0.0f, 0.8f, 95.0f, 120.0f, 0.35f, {0.8f, 0.0f});
    // Starts at 0.8 s and 120 Hz, exactly where the first saw ends, so the pitch turns from rising
    // to falling without a gap or a jump. Change the two lines together.
    s.Tone(Waveform::Saw, 0.8f, 0.8f, 120.0f, 85.0f, 0.35f, {0.001f, 1.0f});
    s.Noise(0.0f, 1.6f, 0.12f, 0.3f, {0.6f, 1.0f});
    return s.Build("plane");
}

Engine::AudioClipPtr MakePanel() {
    // A soft airy rise as a panel slides up: filtered noise under a gentle upward sine.
    SoundSynth s(22050, 21);
    s.Noise(0.0f, 0.18f, 0.25f, 0.15f, {0.04f, 1.2f});
    s.Tone(Waveform::Sine, 0.0f, 0.16f, 420.0f, 760.0f, 0.35f, {0.02f, 1.2f});
    return s.Build("panel");
}

}  // namespace

// The static is initialised once, even when threads race for the first call. The accessors below
// work the same way.
Engine::AudioClipPtr SoundLibrary::Attack() {
    static const Engine::AudioClipPtr clip = MakeAttack();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Spawn() {
    static const Engine::AudioClipPtr clip = MakeSpawn();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Death() {
    static const Engine::AudioClipPtr clip = MakeDeath();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Explosion() {
    static const Engine::AudioClipPtr clip = MakeExplosion();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Victory() {
    static const Engine::AudioClipPtr clip = MakeVictory();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Defeat() {
    static const Engine::AudioClipPtr clip = MakeDefeat();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Button() {
    static const Engine::AudioClipPtr clip = MakeButton();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Unlock() {
    static const Engine::AudioClipPtr clip = MakeUnlock();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Upgrade() {
    static const Engine::AudioClipPtr clip = MakeUpgrade();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Panel() {
    static const Engine::AudioClipPtr clip = MakePanel();
    return clip;
}
Engine::AudioClipPtr SoundLibrary::Plane() {
    static const Engine::AudioClipPtr clip = MakePlane();
    return clip;
}

// The match is exact and case-sensitive: "Attack" is found, "attack", the name given to the built
// clip, is not.
Engine::AudioClipPtr SoundLibrary::Find(std::string_view name) {
    using Maker = Engine::AudioClipPtr (*)();
    // The table holds accessors rather than clips, so a lookup synthesises only the sound it
    // matches. A new sound needs a row here to be reachable by name.
    static constexpr std::pair<std::string_view, Maker> SOUNDS[] = {
        {"Attack", &Attack},   {"Spawn", &Spawn},   {"Death", &Death},   {"Explosion", &Explosion},
        {"Victory", &Victory}, {"Defeat", &Defeat}, {"Button", &Button}, {"Unlock", &Unlock},
        {"Upgrade", &Upgrade}, {"Plane", &Plane},   {"Panel", &Panel}};
    for (const auto& [soundName, make] : SOUNDS)
        if (soundName == name) return make();
    return nullptr;
}

}  // namespace Korvane::Audio
