// The libFuzzer entry of one fuzzer; VEXA_FUZZ_TARGET names its reader.
#include "fuzz/entries/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const vexa::fuzz::FuzzTarget *target = [] {
        const auto *found = vexa::fuzz::find_fuzz_target(QStringLiteral(VEXA_FUZZ_TARGET));
        if (!found) {
            std::fprintf(stderr, "no fuzz target named %s\n", VEXA_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    if (const auto problem = target->run(data, size)) {
        // A broken promise is a finding like a crash: libFuzzer keeps the input.
        std::fprintf(stderr, "%s: %s\n", target->name, qPrintable(*problem));
        std::abort();
    }
    return 0;
}
