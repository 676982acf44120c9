#!/usr/bin/env bash
# Builds static libxkbcommon and libxkbcommon-x11 from Debian's own
# libxkbcommon source, once, into a cache outside the clone, for the portable
# game to link in: lean desktops have neither library. The keymaps and
# compose tables stay the system's: the XKB root is /usr/share/X11/xkb and
# the X locale root /usr/share/X11/locale, never the build's prefix, which
# exists on no player's machine. A later run with the same source version and
# options returns at once. Prints the installed prefix alone on the last line
# of standard output.
#
#   scripts/build-xkbcommon.sh
#
# The cache is the static Qt's (scripts/build-qt.sh): $OSRIC_QT_CACHE, or
# /var/cache/osricvantle when that can be written, or ~/.cache/osricvantle.
set -euo pipefail
main() {
cd "$(dirname "$0")/.."

say() { printf 'build-xkbcommon: %s\n' "$*" >&2; }

if ! version=$(dpkg-query -W -f='${Version}' libxkbcommon-dev 2>/dev/null) || [ -z "$version" ]; then
    say "libxkbcommon-dev is not installed (bash scripts/install-deps.sh)"
    exit 1
fi
upstream=${version%-*}
upstream=${upstream#*:}

# Everything the build depends on is in this line: a change makes a new build.
options=(--buildtype=release --default-library=static -Db_pie=true
         --sysconfdir=/etc -Dxkb-config-root=/usr/share/X11/xkb -Dx-locale-root=/usr/share/X11/locale
         -Denable-x11=true -Denable-wayland=false -Denable-xkbregistry=false
         -Denable-docs=false -Denable-tools=false)
key=$(printf '%s\n' "$version" "${options[@]}" "$(gcc --version | head -n1)" | sha256sum | cut -c1-12)

cache=${OSRIC_QT_CACHE:-}
if [ -z "$cache" ]; then
    if mkdir -p /var/cache/osricvantle 2>/dev/null && [ -w /var/cache/osricvantle ]; then
        cache=/var/cache/osricvantle
    else
        cache="${XDG_CACHE_HOME:-$HOME/.cache}/osricvantle"
    fi
fi
prefix="$cache/xkbcommon-$upstream-static-$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# One build of a key at a time; a second caller waits and then reuses it.
exec 9>"$cache/.lock-xkbcommon-$key"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Debian's source of the very version installed, fetched once. A folder of
# its own: build-qt.sh owns "$cache/src".
src_root="$cache/src-xkbcommon"
srcdir="$src_root/libxkbcommon-$version"
if [ ! -f "$srcdir/.unpacked" ]; then
    say "fetching Debian's libxkbcommon $version source"
    bash scripts/deb-src.sh "libxkbcommon=$version"
    rm -rf "$src_root" && mkdir -p "$src_root"
    (cd "$src_root" && apt-get source -q --download-only "libxkbcommon=$version" >/dev/null)
    dsc=$(ls "$src_root"/libxkbcommon_*.dsc)
    dpkg-source --no-check -x "$dsc" "$srcdir" >/dev/null
    got=$(sed -n 's/^Version: //p' "$dsc")
    if [ "$got" != "$version" ]; then
        say "the source is $got, the installed libxkbcommon-dev is $version"
        exit 1
    fi
    touch "$srcdir/.unpacked"
fi

build="$cache/build-xkbcommon-$key"
rm -rf "$build" "$prefix"
say "building (log: $build.log)"
if ! { meson setup "$build" "$srcdir" --prefix "$prefix" --libdir lib "${options[@]}" \
       && meson compile -C "$build" && meson install -C "$build"; } > "$build.log" 2>&1; then
    tail -n 30 "$build.log" >&2
    say "the build failed; see $build.log"
    exit 1
fi
mv "$build.log" "$prefix/build.log"
printf '%s\n' "$version" "${options[@]}" > "$prefix/.options"
touch "$prefix/.complete"
rm -rf "$build"
say "done: $prefix"
echo "$prefix"
}

main "$@"
