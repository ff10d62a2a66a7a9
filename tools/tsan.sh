#!/usr/bin/env bash
# Builds the thread suites with ThreadSanitizer into ./build-tsan, at the
# lowest priority, and runs them: the first run's parse and its MAME
# export, the software-list and machine-list readers' threads, the
# availability scan, the picture copy, the document index build and every
# other job behind the progress bar, the table's sort keys, the data cache
# read (its checksum thread) and the programs' start, which reads the cache
# on a worker. Any report fails the run (exit status 66).
#
#   tools/tsan.sh [extra gtest filter]
#
# VEXA_TSAN_NICE (default 19) and VEXA_TSAN_JOBS (default all cores) set the
# priority and the parallelism of the build and the run.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts_common.sh"
vexa_install_missing

tsan_build="${VEXA_TSAN_BUILD:-$VEXA_ROOT/build-tsan}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
nice -n 19 cmake -S "$VEXA_ROOT" -B "$tsan_build" -DVEXA_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
nice -n "${VEXA_TSAN_NICE:-19}" cmake --build "$tsan_build" -j"${VEXA_TSAN_JOBS:-$(nproc)}" --target vexa_thread_tests

suites=(
  'FirstRunWindow.*' 'FirstRunFaults.*' 'FirstRunParse*.*'
  'XmlGrowingFile.*' 'TextBlockQueue.*' 'XmlParseSl*.*' 'XmlParseMame*.*' 'RealMameXmlLists.*'
  'UseThreading.*' 'ExtraText.MenuCommand*' 'Scan.*' 'ScanFromMenu.*' 'CopyImages.*' 'ListModel*.*' 'TextRank*.*'
  'DataCache.*' 'StartupLoad.*' 'StartupProcess.*'
)
filter=$(IFS=:; echo "${suites[*]}")
[ $# -gt 0 ] && filter="$filter:$1"

export QT_QPA_PLATFORM=offscreen
export PATH="$PATH:/usr/games"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0 die_after_fork=0 second_deadlock_stack=1 exitcode=66 suppressions=$VEXA_ROOT/tools/tsan.supp}"
cd "$tsan_build/tests"
nice -n "${VEXA_TSAN_NICE:-19}" ./vexa_thread_tests --gtest_filter="$filter"
