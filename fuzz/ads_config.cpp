// The advertising configuration: any text applies or is logged, never a fault.
#include "FuzzSupport.h"
#include "play/AdsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AdsConfig config;
    ApplyAdsConfig(fuzz::AsText(data, size), config);
    return 0;
}
