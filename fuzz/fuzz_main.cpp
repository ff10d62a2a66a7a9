// The libFuzzer entry of one fuzzer; VEXA_FUZZ_TARGET names its reader.
#include "fuzz/entries/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

namespace {

const vexa::fuzz::FuzzTarget &this_target()
{
    static const vexa::fuzz::FuzzTarget *target = [] {
        const auto *found = vexa::fuzz::find_fuzz_target(QStringLiteral(VEXA_FUZZ_TARGET));
        if (!found) {
            std::fprintf(stderr, "no fuzz target named %s\n", VEXA_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    return *target;
}

void run_one(const std::uint8_t *data, std::size_t size)
{
    const vexa::fuzz::FuzzTarget &target = this_target();
    if (const auto problem = target.run(data, size)) {
        // A broken promise is a finding like a crash: libFuzzer keeps the input.
        std::fprintf(stderr, "%s: %s\n", target.name, qPrintable(*problem));
        std::abort();
    }
}

} // namespace

// Called once before the timer of the first input starts: the first run of
// a reader pays for its one-time set-up (the scratch folder, Qt's plugins
// and codecs, static tables), which would otherwise count against the time
// limit of whatever input happens to come first.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::uint8_t warm_up[] = {'\n'};
    run_one(warm_up, 0);
    run_one(warm_up, sizeof warm_up);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    run_one(data, size);
    return 0;
}
