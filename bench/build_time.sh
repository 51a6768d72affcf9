#!/usr/bin/env bash
# Cold build-time benchmark of the CI configuration (scripts/test): a fresh build folder, configure, build and
# every test, then the release build of the executables and their end-to-end walk, pinned to two cores with
# no compile cache. Prints wall and CPU time per phase, CPU time per thousand
# lines of our code, and the ten most expensive translation units.
#
#   bench/build_time.sh [source-dir] [build-dir]     (defaults: this checkout, a new temporary folder;
#                                                    the release build goes to <build-dir>-release)
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
build=${2:-$(mktemp -d /tmp/talvaris-build-time.XXXXXX)}
cores=${TALVARIS_BENCH_CORES:-0,1}
jobs=$(( $(tr ',' '\n' <<<"$cores" | wc -l) ))
release="$build-release"
rm -rf "$build" "$release" && mkdir -p "$build" "$release"
export CCACHE_DISABLE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

# phase <name> <command...>: runs the command pinned, and prints its wall, user and system seconds.
phase() {
  local name=$1; shift
  TIMEFORMAT="$name: wall %R s, user %U s, sys %S s"
  { time taskset -c "$cores" "$@" >"$build/$name.log" 2>&1; } 2>>"$build/phases.txt" ||
    { echo "$name failed; see $build/$name.log" >&2; tail -30 "$build/$name.log" >&2; exit 1; }
  tail -1 "$build/phases.txt"
}

echo "build-time: $src -> $build, cores $cores, -j$jobs, $(nproc) cores on the machine"
phase configure cmake -S "$src" -B "$build" --preset asan
phase build cmake --build "$build" -j "$jobs"
phase tests ctest --test-dir "$build" -j "$jobs" --output-on-failure
phase release-configure cmake -S "$src" -B "$release" --preset release
phase release-build cmake --build "$release" -j "$jobs" --target talvaris talvaris-e2e talvaris-localbackend
phase release-walk "$src/e2e/walk.py" --build "$release"

lines=$(cd "$src" && git ls-files 'kit/*.cpp' 'kit/*.h' 'src/*.cpp' 'src/*.h' 'runner/*.cpp' 'runner/*.h' 'bench/*.cpp' \
          | xargs cat | wc -l)
awk -v lines="$lines" '
  { for (i = 1; i <= NF; i++) if ($i == "wall") w += $(i+1); else if ($i == "user" || $i == "sys") c += $(i+1) }
  END { printf "total: wall %.0f s (%.1f min), CPU %.0f s (%.1f min); %d lines of our code, %.2f CPU s per 1000 lines\n",
               w, w/60, c, c/60, lines, c / (lines/1000) }' "$build/phases.txt"

echo "most expensive translation units (seconds, from the build log):"
cat "$build/.ninja_log" "$release/.ninja_log" | awk -F'\t' '$4 ~ /\.o$/ { printf "%8.1f  %s\n", ($2-$1)/1000, $4 }' | sort -rn | head -10
