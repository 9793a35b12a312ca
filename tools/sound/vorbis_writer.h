#pragma once
// Encodes a track as Ogg Vorbis with a fixed stream serial number, so that the same samples
// always give the same bytes.

#include <string>

#include "synth.h"

namespace ardanel::sound {

constexpr int OGG_SERIAL = 0x41524441;  // "ARDA"

// The Ogg file of a track at a Vorbis quality between -0.1 and 1; empty when the encoder
// refuses the format.
std::string encode_ogg(const Track& track, float quality, int serial = OGG_SERIAL);

}  // namespace ardanel::sound
