#!/usr/bin/env bash
# The portable game links dynamically only what every X11 desktop has: glibc
# (libc, libm and its other parts), the X11 and xcb client libraries (see below),
# xkbcommon(-x11), fontconfig, freetype and zlib; no Qt, no libstdc++, no
# libgcc, and no run path to look for anything else. Prints what it links
# and the glibc versions its symbols need.
#   portable-libraries.sh GAME
set -euo pipefail
game=$1
status=0

needed=$(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: readelf -d lists no NEEDED library in $game"; exit 1; }
# Of xcb, only the protocol libraries of libxcb's own source: the xcb-util
# helpers (icccm, image, keysyms, render-util, util, cursor) are missing on
# some desktops, so scripts/build-portable.sh links them in.
xcb='randr|render|shape|shm|sync|xfixes|xkb|xinerama|xinput|present|dri2|dri3|composite|damage|dpms|record|res|screensaver|xtest|xv|xvmc'
allowed="^(libc|libm|libdl|libpthread|librt|ld-linux-x86-64)\.so\.[0-9]+\$|^libX11(-xcb)?\.so\.[0-9]+\$|^libxcb(-($xcb))?\.so\.[0-9]+\$|^libxkbcommon(-x11)?\.so\.0\$|^libfontconfig\.so\.1\$|^libfreetype\.so\.6\$|^libz\.so\.1\$"
for library in $needed; do
    if [[ "$library" =~ $allowed ]]; then
        echo "needs $library"
    else
        echo "FAIL: needs $library, which a desktop may not have"
        status=1
    fi
done

if readelf -d "$game" | grep -qE '\((RPATH|RUNPATH)\)'; then
    echo "FAIL: a run path: $(readelf -d "$game" | grep -E '\((RPATH|RUNPATH)\)')"
    status=1
fi

# Symbols the dynamic loader must find: only glibc's versions, none of
# libstdc++ (GLIBCXX_, CXXABI_) or libgcc (GCC_).
symbols=$(objdump -T "$game")
if grep -qE 'GLIBCXX_|CXXABI_|GCC_[0-9]' <<< "$symbols"; then
    echo "FAIL: symbols of libstdc++ or libgcc:"
    grep -E 'GLIBCXX_|CXXABI_|GCC_[0-9]' <<< "$symbols" | head -n 5
    status=1
fi
versions=$(grep -oE 'GLIBC_[0-9]+(\.[0-9]+)*' <<< "$symbols" | sort -uV)
echo "glibc versions needed: $(tr '\n' ' ' <<< "$versions")"
echo "newest: $(tail -n1 <<< "$versions") (the oldest glibc it runs on)"
exit "$status"
