#pragma once

// Render functions of the built-in clips, one per clip, each adding its sound into a
// zeroed buffer.
// Internal to platform/audio/mix; the table in Synthesiser.cpp gives their names and lengths.

#include <span>

namespace engine::audio::synth {

// VehicleClips.cpp
void engine(std::span<float> out);
void engineOff(std::span<float> out);
void idle(std::span<float> out);
void reverse(std::span<float> out);
void skid(std::span<float> out);
void brake(std::span<float> out);
void nitro(std::span<float> out);
void nitroBlow(std::span<float> out);
void turbo(std::span<float> out);
void gearShift(std::span<float> out);
void engineStart(std::span<float> out);

// WorldClips.cpp
void wind(std::span<float> out);
void crash(std::span<float> out);
void fire(std::span<float> out);
void chopper(std::span<float> out);
void click(std::span<float> out);
void sliderTick(std::span<float> out);

// MusicClips.cpp
void jingle(std::span<float> out);
void menuMusic(std::span<float> out);
void gameMusic(std::span<float> out);

}  // namespace engine::audio::synth
