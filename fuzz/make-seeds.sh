#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into fuzz/corpus/ from the quest
# the program carries and the quest fixtures of the tests. Run it again when
# those change; the seeds are kept in git so that a run needs no build.
set -euo pipefail
cd "$(dirname "$0")/.."

quest=resources/quest/quest.xml
corpus=fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{base64,loadquestdocument,questreader,questccheck}

# The document as the resource holds it, and the resource form itself: Base64
# in lines of 76 characters joined by CR LF, no line end after the last.
to1251() { iconv -f UTF-8 -t WINDOWS-1251 "$1"; }
resource() { base64 -w 76 | sed 's/$/\r/' | head -c -2; }

# The first accepted answer of each entry, one a line, in UTF-8.
first_answers() {
    awk '/<quest>/ { wanted = 1 } wanted && /<answer / {
             sub(/.*value *= *"/, ""); sub(/".*/, ""); print; wanted = 0 }' "$1"
}

to1251 "$quest" >/tmp/osric-seed-quest.$$
trap 'rm -f /tmp/osric-seed-quest.$$' EXIT
doc=/tmp/osric-seed-quest.$$

# base64: the quest's resource form, the Base64 fixtures, and the edge forms
# of padding and of texts written one after the other.
resource <"$doc" >"$corpus/base64/quest.b64"
for f in tests/engine/data/*.b64 tests/tools/data/*.b64; do
    cp "$f" "$corpus/base64/$(basename "$f")"
done
printf 'QQ==QkM=REVG' >"$corpus/base64/pads-inside"
printf 'QUJD\r\n REVG\t=\xd0\x96' >"$corpus/base64/noise"
printf 'Q' >"$corpus/base64/one-symbol"

# loadquestdocument: the quest in Windows-1251 and in UTF-16 behind its mark,
# and every XML fixture (read as Windows-1251, their markup intact).
cp "$doc" "$corpus/loadquestdocument/quest-1251.xml"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$quest"; } >"$corpus/loadquestdocument/quest-utf16.xml"
for f in tests/engine/data/*.xml tests/tools/data/*.xml; do
    cp "$f" "$corpus/loadquestdocument/$(basename "$f")"
done

# questreader: a document or a resource, NUL, then the inputs, one a line.
{ cat "$doc"; printf '\0'; first_answers "$quest"; } >"$corpus/questreader/quest-played"
{ cat "$doc"; printf '\0'; printf 'нет\n  ВЕТЕР \nnord\nБорей\n\tфлюгер\nещё\n'; } >"$corpus/questreader/quest-mixed"
{ resource <"$doc"; printf '\0'; first_answers "$quest"; } >"$corpus/questreader/resource-played"
for f in tests/engine/data/*.xml; do
    { to1251 "$f"; printf '\0'; first_answers "$f"; printf 'x\n'; } >"$corpus/questreader/$(basename "$f" .xml)"
done

# questccheck: every file questc's own tests check, the quest in its three forms.
for f in tests/tools/data/*; do
    cp "$f" "$corpus/questccheck/$(basename "$f")"
done
cp "$quest" "$corpus/questccheck/quest.xml"
cp "$doc" "$corpus/questccheck/quest-1251.xml"
resource <"$doc" >"$corpus/questccheck/quest.b64"
# Every kind of bad UTF-8 and every kind of character Windows-1251 lacks on
# one line, between line ends of each kind: CJK twice, a U+FEFF inside the
# text, a pair of surrogates, an encoded surrogate, an overlong form, a code
# point beyond Unicode, a sequence cut short.
printf '<q>\xe6\x97\xa5\r\xe6\x97\xa5\xef\xbb\xbf\r\n\xf0\x9f\x98\x80\xed\xa0\x80\n\xc0\xaf\xf4\x90\x80\x80\xe2\x82</q>' \
    >"$corpus/questccheck/every-utf8-fault"

for d in "$corpus"/*/; do
    echo "make-seeds: $(ls "$d" | wc -l) seeds in $d"
done
