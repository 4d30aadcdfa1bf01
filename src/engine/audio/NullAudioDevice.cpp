/*
 * Converts elapsed time into whole frames, renders them in blocks and carries the remainder over.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullAudioDevice::Pump(AudioMixer& mixer, double elapsedSeconds) {
    owedFrames_ += std::max(0.0, elapsedSeconds) * sampleRate_;
    // At 44100 Hz, 0.0001 s is 4.41 frames: 4 are rendered and 0.41 stays owed. The tiny offset
    // keeps rounding error from losing a frame.
    auto frames = static_cast<size_t>(std::floor(owedFrames_ + 1e-9));
    owedFrames_ = std::max(0.0, owedFrames_ - static_cast<double>(frames));
    constexpr size_t kBlockFrames = 4096;
    while (frames > 0) {
        const size_t block = std::min(frames, kBlockFrames);
        scratch_.resize(block * AudioMixer::kChannels);
        mixer.Render(scratch_);
        if (capturing_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
        frames -= block;
    }
}

}  // namespace engine
