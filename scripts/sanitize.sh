#!/usr/bin/env bash
# Builds the program and its tests under a sanitizer, in a build folder of its
# own, and runs them through CTest under Xvfb. Not part of test.sh: a full run
# takes far longer than the normal one.
#
#   scripts/sanitize.sh asan [ctest arguments]   AddressSanitizer and
#       UndefinedBehaviorSanitizer, into build-asan/
#   scripts/sanitize.sh tsan [ctest arguments]   ThreadSanitizer, into build-tsan/
#
# Without ctest arguments every test runs. Any report fails its test: ASan and
# UBSan stop the process, TSan ends it with exit code 66.
# BUILD_DIR overrides the build folder, BUILD_JOBS (4) the build's jobs,
# CTEST_JOBS (3) the tests run at once, TEST_TIMEOUT CTest's limit per test in
# seconds (900 under asan, 1800 under tsan).
# "scripts/sanitize.sh tsan -N" only builds and lists the tests.
# GL=none runs with Qt's GL integration off (QT_XCB_GL_INTEGRATION=none); by
# default Qt's GLX integration loads the system's GL driver.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-}
shift || true
case "$kind" in
  asan)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    timeout=${TEST_TIMEOUT:-900}
    # The GL driver is loaded before the ASan runtime (see below). Not
    # fast_unwind_on_malloc=0: it would name more leak frames, but deadlocks in
    # libgcc's unwinder, which allocates under its own lock.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1}:verify_asan_link_order=0"
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}
    ;;
  tsan)
    flags="-fsanitize=thread"
    timeout=${TEST_TIMEOUT:-1800}
    export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$here/tests/tsan.supp:second_deadlock_stack=1:history_size=7}
    ;;
  *)
    echo "usage: $0 asan|tsan [ctest arguments]" >&2
    exit 2
    ;;
esac
build=${BUILD_DIR:-$here/build-$kind}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/velmo-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_USE_CCACHE=ON -DVELMO_USE_GOLD=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
fi
# Under ASan each test starts with the software GL driver already loaded: Qt's
# GLX integration otherwise unloads it at exit, and the leak checker then takes
# the blocks that only the driver's own globals held for leaks. (Preloading the
# ASan runtime too would put the programs the tests start, such as xwininfo,
# under the leak checker.)
launcher=""
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [[ "$kind" == asan && -f "$driver" ]]; then
  launcher="env;LD_PRELOAD=$driver"
fi
cmake -S "$here" -B "$build" -DVELMO_TEST_TIMEOUT="$timeout" -DVELMO_USE_CCACHE=ON -DVELMO_USE_GOLD=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$launcher" >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-4}"
if [[ "${GL:-}" == none ]]; then
  export QT_XCB_GL_INTEGRATION=none
else
  unset QT_XCB_GL_INTEGRATION
fi
cd "$build"
# A session bus of the run's own: without one, libdbus forks its autolaunch
# helper from a threaded test, and under ASan the child can hang in the
# allocator, holding CTest's output pipe open.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- ctest --output-on-failure -j"${CTEST_JOBS:-3}" "$@"
