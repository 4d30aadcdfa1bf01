// PNG images: any input decodes or fails (logged), never a fault or an exception; a decoded image
// encodes and decodes again to the same size.
#include "engine/render/Png.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<engine::Image> image = engine::DecodePng(fuzz::AsBytes(data, size));
    if (!image) return 0;
    const std::vector<uint8_t> encoded = engine::EncodePng(*image);
    std::optional<engine::Image> again = engine::DecodePng(encoded);
    fuzz::Check(again && again->Width() == image->Width() && again->Height() == image->Height(),
                "a decoded image survives encoding");
    return 0;
}
