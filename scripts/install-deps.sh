#!/usr/bin/env bash
# Installs, on Debian 12, whatever the project needs to build, test and take
# screenshots that is not installed yet. Safe to run again: it installs nothing twice.
set -euo pipefail

packages=(
    g++ make cmake          # compiler and build
    qt6-base-dev            # Qt Core, Gui, Widgets, Test and the uic/moc tools
    xvfb xauth              # a virtual X server for screenshots
    imagemagick             # screenshots (import) and picture conversion
    fonts-wine              # a Tahoma for the window's fonts
    desktop-file-utils appstream  # validators the packaging tests run on the installed files
    dpkg-dev file           # the .deb: dpkg-shlibdeps works out Depends, file finds the programs
    x11-utils               # xwininfo: the desktop-entry launch test reads the window's class
    clang libclang-rt-14-dev  # the sanitizer build and the fuzz targets: clang, its sanitizer and libFuzzer runtimes
    valgrind                # memcheck over a full play of the quest (scripts/memcheck.sh)
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything needed is installed."
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "install-deps: missing ${missing[*]}, and neither root nor sudo is available." >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done."
