// Ogg Vorbis sounds: any input decodes to a clip or fails with a reason, never a fault or a hang.
#include "FuzzSupport.h"
#include "engine/audio/AudioDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ClipDecodeResult decoded = engine::DecodeOgg(fuzz::AsBytes(data, size), "fuzz");
    fuzz::Check(decoded.clip || !decoded.error.empty(), "a failed decode says why");
    return 0;
}
