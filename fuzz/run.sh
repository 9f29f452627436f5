#!/usr/bin/env bash
# Builds the fuzz targets on their own and runs each briefly over its seed corpus (the repo's
# forms and pictures plus fuzz/corpus/<kind>). Uses clang's libFuzzer (scripts/deps.sh installs
# clang and its runtime); where clang++ cannot link a libFuzzer binary it says so and falls back
# to g++ with the plain driver. Total time about FUZZ_SECONDS (default 36) seconds.
# An input that makes a target fail is kept as a seed in fuzz/corpus/<kind>/, so that every
# later run replays it (commit it with the fix).
#   fuzz/run.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-fuzz}"
targets=(dfm jpeg gif bmp hive phonebook hostini module discovery)
total="${FUZZ_SECONDS:-36}"
per=$(( total / ${#targets[@]} )); [ "$per" -ge 1 ] || per=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# libFuzzer is there when clang++ links a fuzzer binary (the runtime is a package of its own).
libfuzzer_links() {
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' > "$work/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1
}
cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  if command -v clang++ >/dev/null 2>&1 && libfuzzer_links; then
    cxx=clang++
  else
    echo "fuzz: no libFuzzer (clang++ and its runtime: run scripts/deps.sh); using g++ and the plain driver" >&2
    cxx=g++
  fi
fi
cc=gcc; [ "$cxx" = clang++ ] && cc=clang
echo "fuzz: building with $cxx"
cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

status=0
for t in "${targets[@]}"; do
  seeds="$work/$t"; mkdir -p "$seeds"
  [ -d "$here/corpus/$t" ] && cp -r "$here/corpus/$t/." "$seeds/"
  case $t in
    dfm)  find "$root/forms" "$root/tests/vcl/embed_data" -name '*.dfm' -exec cp {} "$seeds/" \; ;;
    jpeg) find "$root/forms" -iname '*.jp*g' -exec cp {} "$seeds/" \; ;;
    gif)  find "$root/forms" -iname '*.gif' -exec cp {} "$seeds/" \; ;;
    bmp)  find "$root/forms" \( -iname '*.bmp' -o -iname '*.ico' \) -exec cp {} "$seeds/" \; ;;
  esac
  echo "fuzz_$t: ${per}s over $(ls "$seeds" | wc -l) seeds"
  # libFuzzer grows the corpus folder as it goes; the driver only reads it.
  if ! (cd "$work" && "$build/fuzz_$t" -max_total_time="$per" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
      "$seeds" > "$work/$t.log" 2>&1); then
    status=1
    echo "fuzz_$t FAILED:"; tail -40 "$work/$t.log"
    mkdir -p "$here/corpus/$t"
    for crash in "$work"/crash-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$crash" ] || continue
      cp "$crash" "$here/corpus/$t/" && echo "kept as a seed: fuzz/corpus/$t/$(basename "$crash")"
      rm -f "$crash"
    done
    continue
  fi
  tail -n 1 "$work/$t.log"
done
exit $status
