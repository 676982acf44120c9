#!/usr/bin/env bash
# The portable game links dynamically only what every X11 desktop has: glibc
# (libc, libm and its other parts) with libgcc_s, libX11, libX11-xcb, libxcb,
# fontconfig and freetype; no Qt, no libstdc++, no xcb extension library and
# no xkbcommon (lean desktops lack them), and no run path to look for anything
# else. Its symbols need glibc 2.34 at most (RHEL 9 and its kin) and libgcc_s
# of GCC 7 at most. Prints what it links and the versions its symbols need.
#   portable-libraries.sh GAME
set -euo pipefail
game=$1
floor=2.34
gcc_floor=7.0.0
status=0

needed=$(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: readelf -d lists no NEEDED library in $game"; exit 1; }
allowed='^(libc|libm|libdl|libpthread|librt|ld-linux-x86-64)\.so\.[0-9]+$|^libgcc_s\.so\.1$|^libX11(-xcb)?\.so\.[0-9]+$|^libxcb\.so\.1$|^libfontconfig\.so\.1$|^libfreetype\.so\.6$'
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

# Symbols the dynamic loader must find: glibc's and libgcc_s's versions,
# none of libstdc++ (GLIBCXX_, CXXABI_).
symbols=$(objdump -T "$game")
if grep -qE 'GLIBCXX_|CXXABI_' <<< "$symbols"; then
    echo "FAIL: symbols of libstdc++:"
    grep -E 'GLIBCXX_|CXXABI_' <<< "$symbols" | head -n 5
    status=1
fi
newest() { sort -uV | tail -n1; }
versions=$(grep -oE 'GLIBC_[0-9]+(\.[0-9]+)*' <<< "$symbols" | sort -uV)
echo "glibc versions needed: $(tr '\n' ' ' <<< "$versions")"
glibc=$(newest <<< "$versions")
echo "newest: $glibc (the oldest glibc it runs on)"
if [ "$(printf '%s\n' "${glibc#GLIBC_}" "$floor" | newest)" != "$floor" ]; then
    echo "FAIL: needs $glibc, newer than glibc $floor:"
    grep -F "($glibc)" <<< "$symbols" | head -n 5
    status=1
fi
gcc=$(grep -oE 'GCC_[0-9]+(\.[0-9]+)*' <<< "$symbols" | newest || true)
echo "libgcc_s: ${gcc:-none}"
if [ -n "$gcc" ] && [ "$(printf '%s\n' "${gcc#GCC_}" "$gcc_floor" | newest)" != "$gcc_floor" ]; then
    echo "FAIL: needs $gcc of libgcc_s, newer than GCC $gcc_floor"
    status=1
fi
exit "$status"
