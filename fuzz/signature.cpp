// The signature check of script configurations: any message, signature text and key text is accepted
// or refused with a reason, never a fault. The input is split into the three texts.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "scripting/Ed25519.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string publicKey = input.ConsumeRandomLengthString(64);
    const std::string signature = input.ConsumeRandomLengthString(128);
    const std::string message = input.ConsumeRemainingBytesAsString();
    scripting::Ed25519::Verify(message, signature, publicKey);
    return 0;
}
