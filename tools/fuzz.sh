#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into ./build-fuzz (at the lowest priority)
# and runs each for SECONDS, one after the other.
#
#   tools/fuzz.sh SECONDS [TARGET...]
#
# Each run starts from the seeds in fuzz/seeds/TARGET and the kept findings
# in tests/fixtures/fuzz/TARGET, and grows its own corpus in
# CORPUS/TARGET. An input that crashes, hangs (over 1 s), leaks or breaks a
# reader's promise lands in build-fuzz/findings/TARGET; the figures of every
# run are in build-fuzz/fuzz_summary.txt. The exit status is 1 when any run
# found something.
#
# Settings from the environment:
#   VEXA_FUZZ_CORPUS   where the corpora grow (default build-fuzz/corpus); a
#                      folder outside the tree keeps them across builds, and
#                      every run is then also logged in its fuzz_runs.txt
#   VEXA_FUZZ_NICE     priority of the runs (default 0: at 19 a run on a
#                      loaded machine gets next to no time)
#   VEXA_FUZZ_NO_BUILD set to 1 to run the fuzzers as they are built
#   VEXA_FUZZ_TIMEOUT  seconds after which an input counts as a hang and ends
#                      the run (default 1). On a loaded machine pass more (say
#                      5): inputs over 1 s are still kept, as slow-unit-*
#                      findings, to be timed again when the machine is quiet
#   VEXA_FUZZ_MAX_LEN  libFuzzer's -max_len
source "$(dirname "${BASH_SOURCE[0]}")/../scripts_common.sh"

seconds="${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}"
shift
vexa_install_missing
vexa_install_fuzz_tools

fuzz_build="${VEXA_FUZZ_BUILD:-$VEXA_ROOT/build-fuzz}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ "${VEXA_FUZZ_NO_BUILD:-0}" != 1 ]; then
  nice -n 19 cmake -S "$VEXA_ROOT" -B "$fuzz_build" -DVEXA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  nice -n 19 cmake --build "$fuzz_build" -j"$(nproc)"
fi
corpus_root="${VEXA_FUZZ_CORPUS:-$fuzz_build/corpus}"
run_log=""
[ -n "${VEXA_FUZZ_CORPUS:-}" ] && run_log="$corpus_root/fuzz_runs.txt"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$fuzz_build"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
summary="$fuzz_build/fuzz_summary.txt"
printf '%-22s %8s %12s %8s %9s %5s\n' target seconds executions corpus findings slow >"$summary"
status=0
for target in "${targets[@]}"; do
  exe="$fuzz_build/fuzz/fuzz_$target"
  [ -x "$exe" ] || { echo "no fuzzer named $target" >&2; exit 2; }
  corpus="$corpus_root/$target"
  findings="$fuzz_build/findings/$target"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus")
  for dir in "$VEXA_ROOT/fuzz/seeds/$target" "$VEXA_ROOT/tests/fixtures/fuzz/$target"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  options=(-max_total_time="$seconds" -timeout="${VEXA_FUZZ_TIMEOUT:-1}" -report_slow_units=1 -rss_limit_mb=2048
           -max_len="${VEXA_FUZZ_MAX_LEN:-65536}" -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "$VEXA_ROOT/fuzz/dicts/$target.dict" ] && options+=(-dict="$VEXA_ROOT/fuzz/dicts/$target.dict")
  log="$fuzz_build/fuzz_$target.log"
  echo "fuzzing $target for $seconds s"
  start=$(date +%s)
  set +e
  nice -n "${VEXA_FUZZ_NICE:-0}" "$exe" "${options[@]}" "${inputs[@]}" >"$log" 2>&1
  result=$?
  set -e
  elapsed=$(( $(date +%s) - start ))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$findings" -type f -name 'slow-unit-*' | wc -l)
  row=$(printf '%-22s %8s %12s %8s %9s %5s' "$target" "$elapsed" "${executions:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$found" "$slow")
  echo "$row" >>"$summary"
  [ -n "$run_log" ] && echo "$(date -u +%FT%TZ) $row" >>"$run_log"
  if [ "$result" -ne 0 ] || [ "$found" -ne 0 ] || [ "$slow" -ne 0 ]; then
    echo "  finding in $target (exit $result): see $log and $findings" >&2
    status=1
  fi
done
cat "$summary"
exit $status
