#!/usr/bin/env bash
# Makes sure the Debian packages that running the programs (`run`) or building and running
# the tests and benchmarks as well (`test`, the default) need are installed.
# As root it installs what is missing; otherwise it prints the exact apt-get line and fails.
# Usage: scripts/deps.sh [run|test]
set -euo pipefail

SIMHOST_PACKAGES=(
  cmake make g++ pkg-config
  libjpeg-dev libgif-dev libcairo2-dev
  qt6-base-dev fonts-dejavu-core
  fp-utils libchm-dev
)
case "${1:-test}" in
  run) ;;
  # test also covers fuzz/run.sh: clang and its libFuzzer runtime, which Debian 12 ships in a
  # package of its own (only recommended, by libclang-common-14-dev, so a minimal install
  # such as apt-get --no-install-recommends leaves it out).
  test) SIMHOST_PACKAGES+=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils iproute2
                           clang libclang-rt-14-dev xvfb) ;;
  *) echo "usage: scripts/deps.sh [run|test]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "scripts/deps.sh: dpkg-query not found: the packages are named for Debian 12 (bookworm)." >&2
  echo "Install these or their counterparts by hand: ${SIMHOST_PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for p in "${SIMHOST_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The list names everything the build, the tests and the programs use, so recommended packages
# (systemd, GTK, Mesa, ... about 120 on a minimal Debian 12) are left out: a smaller, faster
# install, and one that shows at once when a needed package is only there by chance.
line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # apt's own errors still reach stderr; only its progress is dropped.
  if ! { apt-get update -qq >/dev/null && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
    echo "scripts/deps.sh: apt-get could not install the packages above (see its errors)." >&2
    echo "Try it by hand: apt-get update && $line" >&2
    exit 1
  fi
else
  # A minimal Debian has no sudo: give the plain root command first.
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  apt-get update && $line" >&2
  echo "or, where sudo is set up:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
