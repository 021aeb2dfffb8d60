#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer harness of a -DVELMORA_FUZZ=ON build for a while on
# its seed corpus (fuzz/corpus/NAME, which is only read: new inputs go to a
# scratch corpus under the build directory, crashes to BUILD/fuzz-artifacts).
# Usage: tools/run-fuzzers.sh BUILD_DIR [SECONDS_EACH] [NAME...]
# Exit code 0 when no harness found a crash, a leak or a hang.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/run-fuzzers.sh BUILD_DIR [SECONDS_EACH] [NAME...]}
seconds=${2:-5}
shift $(($# < 2 ? $# : 2))
names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(keyscript number_syntax dos_paths saved_picture command_line equation plot_command)

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
failed=0
for name in "${names[@]}"; do
  fuzzer="$build/fuzz/velmora_fuzz_$name"
  [[ -x "$fuzzer" ]] || { echo "FAIL: $fuzzer is not built"; failed=1; continue; }
  scratch="$build/fuzz-corpus/$name"
  mkdir -p "$scratch"
  if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
       "$scratch" "fuzz/corpus/$name" </dev/null >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "FAIL: fuzz $name found a fault; see $build/fuzz-$name.log and $artifacts"
    tail -n 30 "$build/fuzz-$name.log"
    failed=1
  fi
done
exit $failed
