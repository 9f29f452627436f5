#!/usr/bin/env bash
# Builds the fuzz targets on their own and runs each briefly over its seed corpus (the repo's
# forms and pictures plus fuzz/corpus/<kind>). Uses clang's libFuzzer when clang++ exists,
# else g++ with the plain driver. Total time about FUZZ_SECONDS (default 24) seconds.
#   fuzz/run.sh [build-dir]
# Needs: apt-get install -y clang libjpeg-dev libgif-dev cmake (clang optional).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-fuzz}"
total="${FUZZ_SECONDS:-24}"
per=$(( total / 4 )); [ "$per" -ge 1 ] || per=1

cxx="${FUZZ_CXX:-}"
if [ -z "$cxx" ]; then
  if command -v clang++ >/dev/null 2>&1; then cxx=clang++; else cxx=g++; fi
fi
cc=gcc; [ "$cxx" = clang++ ] && cc=clang
cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for t in dfm jpeg gif bmp; do
  seeds="$work/$t"; mkdir -p "$seeds"
  [ -d "$here/corpus/$t" ] && cp -r "$here/corpus/$t/." "$seeds/"
  case $t in
    dfm)  find "$root/forms" "$root/platform/sysprograms/forms" "$root/tests/forms/embed_data" -name '*.dfm' -exec cp {} "$seeds/" \; ;;
    jpeg) find "$root/forms" -iname '*.jp*g' -exec cp {} "$seeds/" \; ;;
    gif)  find "$root/forms" -iname '*.gif' -exec cp {} "$seeds/" \; ;;
    bmp)  find "$root/forms" \( -iname '*.bmp' -o -iname '*.ico' \) -exec cp {} "$seeds/" \; ;;
  esac
  echo "fuzz_$t: ${per}s over $(ls "$seeds" | wc -l) seeds"
  # libFuzzer grows the corpus folder as it goes; the driver only reads it.
  (cd "$work" && "$build/fuzz_$t" -max_total_time="$per" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
      "$seeds" > "$work/$t.log" 2>&1) || { status=1; echo "fuzz_$t FAILED:"; tail -40 "$work/$t.log";
      mkdir -p "$root/fuzz/crashes"; cp "$work"/crash-* "$root/fuzz/crashes/" 2>/dev/null || true; continue; }
  tail -n 1 "$work/$t.log"
done
exit $status
