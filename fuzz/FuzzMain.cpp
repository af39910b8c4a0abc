// libFuzzer's entry point for one target, chosen when the executable is built.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return iv::fuzz::IRONVALE_FUZZ_TARGET(data, size);
}
