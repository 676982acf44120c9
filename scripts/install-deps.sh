#!/usr/bin/env bash
# Installs, on Debian 12, whatever the project needs to build, test and take
# screenshots that is not installed yet. Safe to run again: it installs nothing twice.
# Runs unattended: as root directly, otherwise through sudo, which asks for the
# password once (one sudo call for the update and the install).
set -euo pipefail
# Already done in this run (scripts/test.sh sets it after its own call).
[ -z "${OSRIC_DEPS_INSTALLED:-}" ] || exit 0

packages=(
    g++ make cmake          # compiler and build
    qt6-base-dev            # Qt Core, Gui, Widgets, Test and the uic/moc tools
    qt6-translations-l10n   # Qt's own translations: the standard context menus in the user's language
    qt6-l10n-tools          # lrelease builds the quest tool's Russian messages; lupdate checks they are complete
    fonts-wine              # a Tahoma for the window's fonts
    xvfb xauth openbox      # a virtual X server and a window manager for the tests of the real window
    x11-utils               # xprop and xwininfo: those tests read what the window system shows
    xdotool xclip           # the end-to-end tests type into the real window and read the clipboard it fills
    imagemagick             # screenshots (import) and picture conversion
    desktop-file-utils appstream  # validators the packaging tests run on the installed files
    dpkg-dev file           # the .deb: dpkg-shlibdeps works out Depends, file finds the programs
    lintian                 # the package test holds the .deb to Debian's policy checks
    clang libclang-rt-14-dev  # the sanitizer build and the fuzz targets: clang, its sanitizer and libFuzzer runtimes
    llvm-14                 # llvm-symbolizer: names in sanitizer stacks, which the leak suppressions match
    valgrind                # memcheck over a full play of the quest (scripts/memcheck.sh)
    ninja-build dpkg-dev    # the static Qt: Qt's configure generates for Ninja; dpkg-source unpacks Debian's source
    g++-mingw-w64-x86-64-posix  # the Windows cross compiler, with the posix threads Qt needs
    wine wine64             # runs the Windows programs and their tests
    debootstrap x11-xkb-utils  # the portable game's tests play it in minimal Debian roots without Qt (setxkbmap: layouts)
    # The static Qt for Linux (scripts/build-qt.sh linux) and the portable game on it:
    # the headers of what it links dynamically, and the xcb-util archives it links in.
    pkgconf libx11-dev libx11-xcb-dev libxcb1-dev libxcb-randr0-dev libxcb-render0-dev
    libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev libxcb-xfixes0-dev libxcb-xinerama0-dev
    libxcb-xkb-dev libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev
    libxcb-render-util0-dev libxcb-util-dev libxkbcommon-dev libxkbcommon-x11-dev
    libfontconfig-dev libfreetype-dev
    meson bison             # the static libxkbcommon the portable game links in (scripts/build-xkbcommon.sh)
    autoconf automake libtool  # scripts/build-sodium.sh: configure for libsodium's source, for the Windows build
    libsodium-dev           # sealed quests: XChaCha20-Poly1305 and Argon2id; its static archive for the portable game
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
# env, not an exported variable: sudo's env_reset would drop it, and debconf
# would then try to ask questions on a terminal that may not exist.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive sh -c \
    'apt-get update -q && apt-get install -y -q --no-install-recommends "$@"' install-deps "${missing[@]}"
echo "install-deps: done."
