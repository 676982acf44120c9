#!/usr/bin/env bash
# The portable game, packed with a quest, on a machine we did not build on: a
# minimal Debian root of SUITE holding only the libraries every X11 desktop
# has, as a lean one installed without recommends: libX11, libX11-xcb,
# libxcb, fontconfig and freetype, and what they pull in; no xcb extension
# library, no xkbcommon, no xkb-data, no iconv module for Windows-1251, and no
# Qt (`dpkg -l | grep -c qt6` is 0 there). X runs outside:
# Xvfb and openbox of this machine, the socket bound into the root; the game
# runs inside it under chroot. The test reads the caption, the first message
# from the transcript (copied to the clipboard), answers wrongly in Cyrillic on
# a Russian layout and with a compose sequence, rightly with typed Latin text,
# and plays to the address. A screenshot is left in OUT-DIR. The prepared root
# is kept as a tarball beside the minimal one, so later runs unpack it in
# seconds.
#   portable-root.sh SUITE QUEST OUT-DIR tool GAME TOOL
#   portable-root.sh SUITE QUEST OUT-DIR studio STUDIO
# The tool packs GAME twice, so that it shows the quest of the second pack.
# Or the installed STUDIO (in PREFIX/bin) makes it through its menu, File ▸
# Game for Linux…, from the game it finds beside itself, as an organiser
# does with the package.
# Exit 77 (skipped) with the reason when the root cannot be made: not root,
# no debootstrap, or a suite the mirror does not serve.
set -euo pipefail
suite=$1 quest=$2 out=$3 maker=$4
case "$maker" in
    tool) game=$5 tool=$6 name=$suite ;;
    studio) studio=$5 name=$suite-studio ;;
    *) echo "FAIL: unknown maker $maker"; exit 1 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache="${HOME:-/root}/.cache/osricvantle-fresh-check"
caption="VemoChat: Osric Vantle"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "needs root to make and enter a Debian root (debootstrap, chroot, mounts)"
command -v debootstrap >/dev/null 2>&1 || skip "debootstrap is not installed"
for tool_name in Xvfb openbox xdotool xprop xclip import setxkbmap; do
    command -v "$tool_name" >/dev/null 2>&1 || fail "$tool_name is missing: scripts/install-deps.sh installs it"
done

# What every X11 desktop has; fontconfig brings a font.
desktop=(libx11-6 libx11-xcb1 libxcb1 libfontconfig1 libfreetype6)
prepared="$cache/$suite-desktop-libraries.tar"
key=$(printf '%s\n' "${desktop[@]}" | sha256sum | cut -c1-12)

root=$(mktemp -d /var/tmp/portable-root.XXXXXX)
mounted=() pids=()
source "$repo/scripts/virtual-display.sh"
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    virtual_display_stop
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    rm -rf "$root" "$root.home"
}
trap cleanup EXIT
mount_in() { mkdir -p "$root$2"; mount "${@:3}" "$1" "$root$2"; mounted+=("$root$2"); }

# One preparation of a root at a time, also between checkouts that share the cache.
mkdir -p "$cache"
exec 7>"$prepared.lock"
flock 7
if [ ! -f "$prepared" ] || [ "$(cat "$prepared.key" 2>/dev/null)" != "$key" ]; then
    set +e
    minimal=$(bash "$repo/scripts/minimal-root.sh" "$suite" --cache "$cache" 2> "$root.why" | tail -n1)
    code=$?
    set -e
    why=$(tail -n1 "$root.why"); rm -f "$root.why"
    case "$code" in
        0) ;;
        2|3) skip "no minimal $suite root: $why" ;;
        *) fail "no minimal $suite root: $why" ;;
    esac
    echo "preparing the $suite root with the desktop's libraries (once; cached in $prepared)"
    tar -C "$root" -xf "$minimal"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    mount_in proc /proc -t proc
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c 'apt-get update -q && apt-get install -y -q --no-install-recommends "$@" && apt-get clean' \
        install "${desktop[@]}" > "$cache/$suite-desktop-libraries.log" 2>&1 \
        || fail "apt-get in the $suite root failed; see $cache/$suite-desktop-libraries.log"
    umount -l "$root/proc"; mounted=()
    tar -C "$root" -cf "$prepared.part" . && mv "$prepared.part" "$prepared"
    echo "$key" > "$prepared.key"
    rm -rf "$root" && mkdir -p "$root"
fi
tar -C "$root" -xf "$prepared"
flock -u 7
# As on systems that ship glibc's code-page modules in a package of their own.
rm -f "$root"/usr/lib/*/gconv/CP1251.so
for absent in libxkbcommon0 libxcb-xkb1 libxcb-randr0 xkb-data; do
    ! chroot "$root" dpkg -s "$absent" > /dev/null 2>&1 || fail "the root holds $absent"
done

qt=$(chroot "$root" sh -c 'dpkg -l | grep -c qt6' || true)
[ "$qt" = 0 ] || fail "the root holds $qt packages of Qt 6"
echo "the $suite root holds $(chroot "$root" sh -c 'dpkg -l | grep -c ^ii') packages, none of Qt"

virtual_display_start -screen 0 1280x1024x24 -dpi 96 -noreset || fail "no virtual display"
export LC_ALL=C.UTF-8

# The window of process pid captioned caption, within 30 s; empty if none.
window_of() {
    local pid=$1 caption=$2 id name
    for _ in $(seq 300); do
        for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            name=$(xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
            [ "$name" = "$caption" ] && { echo "$id"; return; }
        done
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
}

# The organiser's game, under Russian names.
player="/home/игрок"
packed="$player/Игра на Пасху"
mkdir -p "$root$player"
if [ "$maker" = tool ]; then
    # Packed twice: first with another quest, which the second pack replaces.
    "$tool" pack "$repo/tests/packaging/data/second-game.xml" -o "$root$player/earlier" --program "$game" \
        > /dev/null || fail "pack failed"
    "$tool" pack "$quest" -o "$root$packed" --program "$root$player/earlier" > /dev/null || fail "pack failed"
    rm -f "$root$player/earlier"
else
    # The studio's save dialog offers the quest's name in its folder; Enter
    # takes it. A home of its own: no settings, no recovered work.
    cp "$quest" "$root$packed.xml"
    mkdir -m 700 "$root.home"
    env -i DISPLAY="$DISPLAY" HOME="$root.home" XDG_RUNTIME_DIR="$root.home" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        PATH=/usr/bin:/bin "$studio" "$root$packed.xml" > "$out/studio-$name.log" 2>&1 &
    studio_pid=$!
    pids+=("$studio_pid")
    studio_window=$(window_of "$studio_pid" "Игра на Пасху.xml — Osric Vantle Studio")
    [ -n "$studio_window" ] || fail "no studio window on the quest: $(cat "$out/studio-$name.log")"
    xdotool windowactivate --sync "$studio_window" key --clearmodifiers ctrl+b
    dialog=$(window_of "$studio_pid" "Game for Linux")
    [ -n "$dialog" ] || fail "File ▸ Game for Linux… opened no save dialog"
    xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
    made=$(window_of "$studio_pid" "The Game Is Made")
    [ -n "$made" ] || fail "the studio did not say the game is made (windows: $(xdotool search --onlyvisible --pid "$studio_pid" getwindowname %@ 2>/dev/null | tr '\n' ';'))"
    [ -x "$root$packed" ] || fail "the studio said the game is made, but $packed is not there"
    echo "the studio made $packed ($(stat -c %s "$root$packed") bytes)"
    kill "$studio_pid"; wait "$studio_pid" 2>/dev/null || true
fi

mount_in proc /proc -t proc
mount_in /dev /dev --bind
mount_in /tmp/.X11-unix /tmp/.X11-unix --bind
chroot "$root" /usr/bin/env -i DISPLAY="$DISPLAY" HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin "$packed" > "$out/portable-$name.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")

window=$(window_of "$game_pid" "$caption")
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window came: $(cat "$out/portable-$name.log")"
[ -n "$window" ] || fail "no window captioned \"$caption\" after 30 s"
echo "window \"$caption\" is up"

keys() { xdotool windowactivate --sync "$window" key --clearmodifiers --delay 60 "$@"; sleep 0.3; }
# The transcript: the one control whose text holds the first message; Tab
# reaches it from wherever the focus is (input box, tab strip).
first=$(sed -n '/<question>/,/<\/question>/{/question>/d;p}' "$quest" | sed '/^[[:space:]]*$/d' | head -n1 | sed 's/^[[:space:]]*//')
transcript() {
    local text
    for _ in 1 2 3 4; do
        # A copy from a control without text must not read the last one again.
        printf 'nothing copied' | xclip -selection clipboard 2>/dev/null
        keys Tab ctrl+a ctrl+c
        text=$(xclip -o -selection clipboard -target UTF8_STRING 2>/dev/null || true)
        if grep -qF -- "$first" <<< "$text"; then printf '%s\n' "$text"; return; fi
    done
    echo "(the transcript could not be copied)"
}
answer() {
    xdotool windowactivate --sync "$window" type --delay 40 "$1"
    keys Return
}

text=$(transcript)
grep -qF -- ": $first" <<< "$text" || fail "the first message is not in the transcript: $text"
echo "the first message is there"
keys shift+Tab
answer "nepravilno"
text=$(transcript)
grep -qF ": > Неверный ответ!!!" <<< "$text" || fail "no wrong-answer line: $text"
# The keymap the game reads from the server on a change of layout, through
# the xkbcommon built into it.
setxkbmap -layout ru
keys shift+Tab
answer "неправильно"
text=$(transcript)
grep -qF ": Vemo - неправильно" <<< "$text" || fail "Cyrillic typed on a Russian layout did not come: $text"
echo "typed on a Russian layout"
# A compose sequence, from the system's compose table for the locale.
setxkbmap -layout us -option compose:ralt
keys shift+Tab
xdotool windowactivate --sync "$window" type --delay 40 "caf"
keys Multi_key apostrophe e Return
text=$(transcript)
grep -qF ": Vemo - café" <<< "$text" || fail "the compose sequence gave no é: $text"
echo "composed é"
keys shift+Tab
answer "mukha"
answer "Yolka"
text=$(transcript)
grep -qF ": Лодочная станция у старого моста, квадрат В4" <<< "$text" || fail "the address did not come: $text"
import -window root "$out/portable-$name.png" 2>/dev/null || true
echo "played to the address; screenshot in $out/portable-$name.png"
printf '%s\n' "$text" | sed 's/^/  | /'
