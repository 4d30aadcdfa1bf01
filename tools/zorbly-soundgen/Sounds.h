#pragma once
// The game's sounds, each synthesised from scratch.
#include "Synth.h"

namespace soundgen {

// Sixteen bars in C major at 96 beats a minute (40 s): keys melody, plucked arpeggios, pad,
// bass and a soft beat. The last bar leads back into the first, and the track is circular,
// so it repeats without a seam.
Track BackgroundTune();

Track ButtonSound();
Track PopupSound();
Track SlideSound();
Track CrashSound();
Track SuccessSound();
Track TitleSound();

}  // namespace soundgen
