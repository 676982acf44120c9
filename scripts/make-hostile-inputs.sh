#!/usr/bin/env bash
# Writes large hostile inputs for questc into DIR (default /tmp/osric-hostile),
# for timing by hand with /usr/bin/time (docs/robustness.md keeps the figures).
# They are too large for git and too slow for a test under sanitizers.
set -euo pipefail

dir=${1:-/tmp/osric-hostile}
mkdir -p "$dir"
mib=$((16 * 1024 * 1024))

# A quest whose first message holds 1.7 M CJK characters (5.1 MB), each one
# outside Windows-1251, cycling through 20,000 distinct ones.
perl -CO -e '
    print "<quests>\n\t<quest>\n\t\t<question>\n";
    for my $i (0 .. 1_699_999) { print chr(0x4E00 + $i % 20000); print "\n" if $i % 1000 == 999; }
    print "\n\t\t</question>\n\t\t<answers>\n\t\t\t<answer value = \"\$ANY\"/>\n\t\t</answers>\n\t</quest>\n</quests>\n";
' >"$dir/cjk-5mb.xml"

# Every character from U+0100 up once (4.3 MB): no two misses of the
# code page are the same character.
perl -CO -e '
    print "<quests>\n\t<quest>\n\t\t<question>\n";
    for my $c (0x100 .. 0x10FFFF) { next if $c >= 0xD800 && $c <= 0xDFFF; print chr($c); print "\n" if $c % 1000 == 999; }
    print "\n\t\t</question>\n\t\t<answers>\n\t\t\t<answer value = \"\$ANY\"/>\n\t\t</answers>\n\t</quest>\n</quests>\n";
' 2>/dev/null >"$dir/every-character.xml"

# Exactly 16 MiB, the largest input questc reads, of each kind of bad byte.
head -c "$mib" /dev/urandom >"$dir/random-16mib.bin"
head -c "$mib" /dev/zero >"$dir/nul-16mib.bin"
# 0x98 has no Windows-1251 character, and no byte is valid UTF-8.
head -c "$mib" /dev/zero | tr '\0' '\230' >"$dir/byte98-16mib.bin"
# Valid two-byte UTF-8 sequences outnumber the stray 0xFF bytes: UTF-8 with
# an error every third byte.
perl -e 'print "\xD0\xB6\xFF" x (16 * 1024 * 1024 / 3)' >"$dir/stray-utf8-16mib.xml"
# 16 MiB of line feeds, and of nesting.
head -c "$mib" /dev/zero | tr '\0' '\n' >"$dir/lines-16mib.xml"
perl -e 'print "<a>" x (16 * 1024 * 1024 / 3)' >"$dir/nested-16mib.xml"

ls -l "$dir"
