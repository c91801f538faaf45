#!/usr/bin/env bash
# floorbound-levels validate over a copy of the assets with broken pictures and sounds: each
# one is reported with the document that names it, and the check fails; the shipped assets
# pass.
#   validate_media.sh <floorbound-levels binary> <assets folder>
set -u
tool=$1
shipped=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/out"
  exit 1
}

"$tool" validate >"$work/out" 2>&1 || fail "the shipped assets do not validate"
grep -q ' 0 problem(s)' "$work/out" || fail "no summary of the media check"

cp -rs "$shipped" "$work/assets"
a=$work/assets
rm "$a/art/ui/coin.svg"                                               # missing
rm "$a/art/castles/earth-10.svg"
head -c 200 "$shipped/art/castles/earth-10.svg" >"$a/art/castles/earth-10.svg"  # cut off
rm "$a/art/towers/floor_hero.svg"
echo "not a picture" >"$a/art/towers/floor_hero.svg"                  # not an SVG
rm "$a/audio/click.wav"
echo "RIFF....WAVE" >"$a/audio/click.wav"                             # not a sound
rm "$a/audio/music_level.wav"                                         # missing
"$tool" validate --config "$a/config.json" >"$work/out" 2>&1 && fail "broken assets validate"
for expected in \
  'picture "art/ui/coin.svg": no such file' \
  'config.json: /castleImages/0: picture "art/castles/earth-10.svg": the SVG document is cut off' \
  'picture "art/towers/floor_hero.svg": not an SVG document' \
  'screens/parts/services.json: /components/0/sfxClip: sound "audio/click.wav"' \
  'sound "audio/music_level.wav": no such file' \
  ' 5 problem(s)'; do
  grep -qF -- "$expected" "$work/out" || fail "no line with: $expected"
done
echo "validate reports every broken picture and sound"
