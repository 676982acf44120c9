#!/usr/bin/env bash
# Builds a static libsodium for 64-bit Windows (mingw-w64) from Debian's own
# libsodium source, once, into the cache the static Qt uses, so that the
# Windows game plays sealed quests without a DLL. A later run with the same
# source version, configure line and compiler returns at once. Prints
# progress on standard error and the installed prefix alone on the last
# line of standard output.
#
#   scripts/build-sodium.sh [--print-prefix]
#
# The cache is $OSRIC_QT_CACHE, or /var/cache/osricvantle when that can be
# written, or ~/.cache/osricvantle.
set -euo pipefail
main() {
cd "$(dirname "$0")/.."
print_only=0
[ "${1:-}" = --print-prefix ] && print_only=1
started=$SECONDS
say() {
    local t=$((SECONDS - started))
    printf 'build-sodium [%d min %02d s]: %s\n' $((t / 60)) $((t % 60)) "$*" >&2
}

# The very version the Linux builds use, so that every build seals and
# opens alike.
if ! version=$(dpkg-query -W -f='${Version}' libsodium-dev 2>/dev/null) || [ -z "$version" ]; then
    echo "build-sodium: libsodium-dev is not installed (bash scripts/install-deps.sh)" >&2
    exit 1
fi
upstream=${version%-*}
upstream=${upstream#*:}
host=x86_64-w64-mingw32
configure=(--host=$host --disable-shared --enable-static --disable-dependency-tracking --with-pic)
key=$(printf '%s\n' "$version" "${configure[@]}" "$($host-gcc-posix --version 2>/dev/null | head -n1)" \
      | sha256sum | cut -c1-12)

cache=${OSRIC_QT_CACHE:-}
if [ -z "$cache" ]; then
    if mkdir -p /var/cache/osricvantle 2>/dev/null && [ -w /var/cache/osricvantle ]; then
        cache=/var/cache/osricvantle
    else
        cache="${XDG_CACHE_HOME:-$HOME/.cache}/osricvantle"
    fi
fi
prefix="$cache/sodium-$upstream-mingw-$key"
if [ "$print_only" -eq 1 ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/.lock-sodium-$key"
if ! flock -n 9; then
    say "another build of this libsodium is running; waiting for it"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

src_root="$cache/src-sodium-$version"
srcdir="$src_root/libsodium-$upstream"
if [ ! -f "$srcdir/.unpacked" ]; then
    say "fetching Debian's libsodium $version source"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    if ! apt-get source --print-uris "libsodium=$version" >/dev/null 2>&1; then
        # No deb-src entry yet: the same mirrors as the machine's deb entries
        # (the entry scripts/build-qt.sh makes, if it has not made it yet).
        list=/etc/apt/sources.list.d/osricvantle-deb-src.sources
        sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources 2>/dev/null \
            | "${sudo[@]}" tee "$list" >/dev/null
        if [ ! -s "$list" ] && [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
                | "${sudo[@]}" tee /etc/apt/sources.list.d/osricvantle-deb-src.list >/dev/null
            "${sudo[@]}" rm -f "$list"
        fi
        "${sudo[@]}" apt-get update -q >/dev/null
    fi
    rm -rf "$src_root" && mkdir -p "$src_root"
    (cd "$src_root" && apt-get source -q --download-only "libsodium=$version" >/dev/null)
    dpkg-source --no-check -x "$(ls "$src_root"/libsodium_*.dsc)" "$srcdir" >/dev/null
    # The source carries no configure script; Debian's build makes it so too.
    (cd "$srcdir" && autoreconf -fi >/dev/null 2>&1)
    touch "$srcdir/.unpacked"
fi

build="$cache/build-sodium-$key"
rm -rf "$build" "$prefix"
mkdir -p "$build"
say "configuring for $host (log: $build/build.log)"
# The posix-threads compilers, as the rest of the Windows build uses.
if ! (cd "$build" && CC=$host-gcc-posix "$srcdir/configure" --prefix="$prefix" "${configure[@]}" > build.log 2>&1 \
      && make -j"$(nproc)" >> build.log 2>&1 && make install >> build.log 2>&1); then
    tail -n 40 "$build/build.log" >&2
    echo "build-sodium: the build failed; see $build/build.log" >&2
    exit 1
fi
printf '%s\n' "$version" "${configure[@]}" > "$prefix/.configure-line"
touch "$prefix/.complete"
rm -rf "$build"
say "done: $prefix"
echo "$prefix"
}

main "$@"
