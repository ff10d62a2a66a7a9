#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vexa::fuzz {

// One reader under test. `run` feeds it one input and returns a
// description of what went wrong when the reader's result breaks a rule
// it promises (a save that does not read back, an index that points
// outside its data); crashes, hangs and leaks are caught by the sanitizers
// and the fuzzer around it.
struct FuzzTarget
{
    const char *name;
    std::function<std::optional<QString>(const std::uint8_t *data, std::size_t size)> run;
};

// Every target, by name. The fuzzers run one each; the test suite replays
// the kept inputs of each through the same function.
const std::vector<FuzzTarget> &fuzz_targets();
const FuzzTarget *find_fuzz_target(const QString &name);

// The targets of each room, gathered by fuzz_targets().
void add_core_targets(std::vector<FuzzTarget> &targets);
void add_data_targets(std::vector<FuzzTarget> &targets);
void add_launch_targets(std::vector<FuzzTarget> &targets);
void add_extra_targets(std::vector<FuzzTarget> &targets);

} // namespace vexa::fuzz
