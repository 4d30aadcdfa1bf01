// WAV sounds: any input decodes to a clip or fails with a reason, never a fault; a decoded clip
// encodes to WAV bytes that decode again.
#include "FuzzSupport.h"
#include "engine/audio/AudioDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ClipDecodeResult decoded = engine::DecodeWav(fuzz::AsBytes(data, size), "fuzz");
    fuzz::Check(decoded.clip || !decoded.error.empty(), "a failed decode says why");
    if (!decoded.clip) return 0;
    const std::vector<uint8_t> encoded = engine::EncodeWav16(*decoded.clip);
    fuzz::Check(engine::DecodeWav(encoded, "again").clip != nullptr, "an encoded clip decodes");
    return 0;
}
