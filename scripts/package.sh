#!/usr/bin/env bash
# Builds Quenby's Debian package (CPack), with the same files `cmake --install` puts in place and
# the runtime dependencies worked out from the libraries the program links.
#   scripts/package.sh                        optimised build in build/release, package in build/package
#   scripts/package.sh --build-dir DIR        package an existing build as it is
#   scripts/package.sh --output DIR           where the .deb goes
# Prints the path of the package on its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=""
output="$root/build/package"

while (($#)); do
  case "$1" in
    --build-dir) build="$(cd "$2" && pwd)"; shift 2 ;;
    --output) output="$2"; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0" | cut -c3-; exit 0 ;;
    *) echo "package.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

if [ -z "$build" ]; then
  "$root/scripts/setup.sh"
  build="$root/build/release"
  # -O2 as the default preset builds (GCC 12 warns falsely at -O3); CPack strips the debug data.
  (cd "$root/interface" && npm run --silent build)
  cmake -S "$root/host" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENBY_BUILD_TESTS=OFF -DQUENBY_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j2 --target quenby
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "package.sh: no CPack configuration in $build" >&2; exit 1; }

mkdir -p "$output"
output="$(cd "$output" && pwd)"
# CPack leaves its staging folder beside the package; only the package is kept.
log="$(cpack --config "$build/CPackConfig.cmake" -G DEB -B "$output" 2>&1)" ||
  { echo "$log" >&2; exit 1; }
rm -rf "$output/_CPack_Packages"
package="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log")"
[ -f "$package" ] || { echo "$log" >&2; echo "package.sh: CPack named no package" >&2; exit 1; }
echo "$package"
