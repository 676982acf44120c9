#!/usr/bin/env bash
# Builds a static Qt from Debian's own qt6-base source, once, into a cache
# outside the clone, for one target:
#   windows  64-bit Windows, cross-compiled with mingw-w64 (posix threads)
#   linux    this machine's Linux with the xcb platform, for the portable game
# A later run with the same source version and configure line finds the
# build in the cache and returns at once. Prints progress with the phase and
# the elapsed time on standard error, and on the last line of standard output
# the installed prefix as the variable the CMake presets read it from:
#   OSRIC_QT_WINDOWS=PREFIX   or   OSRIC_QT_LINUX=PREFIX
# so that `export "$(bash scripts/build-qt.sh linux | tail -n1)"` makes the
# portable preset usable (and likewise the windows preset).
#
#   scripts/build-qt.sh windows|linux [--print-prefix]
#
# --print-prefix only prints where that build is (or would be) kept: the bare
# path, which the shared cache seeder (shared/qt/seed-cache.sh) reads as it
# stands. OSRIC_JOBS, if set, is the number of parallel jobs (default: every core).
# The cache is $OSRIC_QT_CACHE, or /var/cache/osricvantle when that can be
# written, or ~/.cache/osricvantle.
set -euo pipefail
# All in one function, so that bash has read the whole script before it runs:
# an edit to it during the long build cannot change what the run does.
main() {
cd "$(dirname "$0")/.."
repo=$PWD

target=${1:-}
print_only=0
[ "${2:-}" = --print-prefix ] && print_only=1
case "$target" in
    windows|linux) ;;
    *) echo "usage: $0 windows|linux [--print-prefix]" >&2; exit 2 ;;
esac

started=$SECONDS
say() {
    local t=$((SECONDS - started))
    printf 'build-qt %s [%d min %02d s]: %s\n' "$target" $((t / 60)) $((t % 60)) "$*" >&2
}

# The host Qt: the cross build takes its moc, rcc and uic, and both builds
# must be of the very version the host has, so the source is that version.
if ! version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || [ -z "$version" ]; then
    echo "build-qt: qt6-base-dev is not installed (bash scripts/install-deps.sh)" >&2
    exit 1
fi
upstream=${version%-*}    # 6.4.2+dfsg
upstream=${upstream#*:}

# Everything the build of Qt itself depends on is in this line, so that a
# change to it makes a new build rather than reusing an old one.
head=(-release -static -cmake-generator Ninja -nomake examples -nomake tests)
common=(-no-icu -no-dbus -no-opengl -no-glib
        -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-doubleconversion
        -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
        -no-feature-printsupport -no-feature-vulkan -no-feature-tabletevent
        -no-feature-androiddeployqt -no-feature-sessionmanager)
case "$target" in
windows)
    toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
    configure=("${head[@]}" -no-pkg-config "${common[@]}" -static-runtime -xplatform win32-g++ -qt-freetype
               -no-feature-direct2d -no-feature-directwrite3
               -qt-host-path /usr
               -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
               "-DCMAKE_TOOLCHAIN_FILE=$toolchain")
    # The toolchain file by its content, not its path: every clone has its
    # own path, and all of them share one build.
    keyed=("${configure[@]/#-DCMAKE_TOOLCHAIN_FILE=*/-DCMAKE_TOOLCHAIN_FILE}" "$(sha256sum < "$toolchain")"
           "$(x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n1)")
    ;;
linux)
    # Only what every X11 desktop has may be linked dynamically: the X and
    # xcb client libraries, xkbcommon, fontconfig, freetype, zlib, glibc.
    # pkg-config finds them.
    configure=("${head[@]}" "${common[@]}" -no-feature-testlib -xcb -bundled-xcb-xinput -xkbcommon
               -fontconfig -system-freetype
               -no-libudev -no-evdev -no-libinput -no-mtdev -no-tslib -no-gtk
               -no-feature-vnc -no-linuxfb -no-eglfs -no-kms -no-gbm -no-directfb
               -no-feature-xcb-sm -no-feature-xcb-glx-plugin)
    keyed=("${configure[@]}" "$(g++ --version | head -n1)")
    ;;
esac
key=$(printf '%s\n' "$upstream" "$target" "${keyed[@]}" | sha256sum | cut -c1-12)

cache=${OSRIC_QT_CACHE:-}
if [ -z "$cache" ]; then
    if mkdir -p /var/cache/osricvantle 2>/dev/null && [ -w /var/cache/osricvantle ]; then
        cache=/var/cache/osricvantle
    else
        cache="${XDG_CACHE_HOME:-$HOME/.cache}/osricvantle"
    fi
fi
case "$target" in windows) flavour=mingw variable=OSRIC_QT_WINDOWS ;; linux) flavour=linux-static variable=OSRIC_QT_LINUX ;; esac
prefix="$cache/qt-$upstream-$flavour-$key"
if [ "$print_only" -eq 1 ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    say "reusing $prefix"
    echo "$variable=$prefix"
    exit 0
fi

mkdir -p "$cache"
# One build of a key at a time; a second caller waits and then reuses it.
exec 9>"$cache/.lock-$flavour-$key"
if ! flock -n 9; then
    say "another build of this Qt is running; waiting for it"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    say "reusing $prefix"
    echo "$variable=$prefix"
    exit 0
fi

# Debian's source of the very version installed, fetched once.
src_root="$cache/src"
srcdir="$src_root/qtbase-$upstream"
if [ ! -f "$srcdir/.unpacked" ]; then
    say "fetching Debian's qt6-base $version source"
    bash "$repo/scripts/deb-src.sh" "qt6-base=$version"
    rm -rf "$src_root" && mkdir -p "$src_root"
    (cd "$src_root" && apt-get source -q --download-only "qt6-base=$version" >/dev/null)
    dsc=$(ls "$src_root"/qt6-base_*.dsc)
    dpkg-source --no-check -x "$dsc" "$srcdir" >/dev/null
    got=$(sed -n 's/^Version: //p' "$dsc")
    if [ "$got" != "$version" ]; then
        echo "build-qt: the source is $got, the installed Qt is $version" >&2
        exit 1
    fi
    touch "$srcdir/.unpacked"
fi

build="$cache/build-$flavour-$key"
rm -rf "$build" "$prefix"
mkdir -p "$build"
say "configuring (log: $build/configure.log)"
if ! (cd "$build" && "$srcdir/configure" -prefix "$prefix" "${configure[@]}" > configure.log 2>&1); then
    tail -n 40 "$build/configure.log" >&2
    echo "build-qt: configure failed; see $build/configure.log" >&2
    exit 1
fi
jobs=${OSRIC_JOBS:-$(nproc)}
say "building with $jobs jobs; the first time takes 10 to 40 minutes (log: $build/build.log)"
cmake --build "$build" --parallel "$jobs" > "$build/build.log" 2>&1 &
builder=$!
trap 'kill "$builder" 2>/dev/null || true' EXIT INT TERM
while kill -0 "$builder" 2>/dev/null; do
    sleep 30
    step=$(grep -o '^\[[0-9]*/[0-9]*\]' "$build/build.log" 2>/dev/null | tail -n1 || true)
    kill -0 "$builder" 2>/dev/null && say "building ${step:-…}"
done
if ! wait "$builder"; then
    trap - EXIT INT TERM
    grep -m5 -B2 -A10 'error' "$build/build.log" >&2 || tail -n 40 "$build/build.log" >&2
    echo "build-qt: the build failed; see $build/build.log" >&2
    exit 1
fi
trap - EXIT INT TERM

say "installing"
DESTDIR= cmake --install "$build" > "$build/install.log" 2>&1
printf '%s\n' "$upstream" "$target" "${configure[@]}" > "$prefix/.configure-line"
# Only a complete install is ever reused: an interrupted one is built again.
touch "$prefix/.complete"
rm -rf "$build"
say "done: $prefix"
echo "$variable=$prefix"
}

main "$@"
