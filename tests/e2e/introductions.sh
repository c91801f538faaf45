#!/usr/bin/env bash
# A new piece's card shows once and never again, across a restart of the built game: level 3
# (the first sword) headless on one data folder, the card closed by a tap in the first run and
# not shown in the second; what the player has seen is stored under its own key, and the
# profile document keeps its members exactly.
#   introductions.sh <floorbound binary>
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data

fail() {
  echo "FAIL: $*"
  [[ -f $work/game.log ]] && tail -40 "$work/game.log"
  exit 1
}

run() {  # frames [script]
  local args=(--headless --data-dir "$data" --screen 2 --frames "$1")
  [[ -n ${2:-} ]] && args+=(--script "$2")
  "$bin" "${args[@]}" >"$work/game.log" 2>&1 || fail "the game failed"
}

# A profile at level 3, as the game makes it.
"$bin" --headless --data-dir "$data" --screen 1 --frames 2 >/dev/null 2>&1 || fail "no profile"
python3 - "$data/prefs.sqlite3" <<'PY' || fail "cannot set the level"
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
p = json.loads(db.execute("select value from kv where key = 'player_data'").fetchone()[0])
p["curLevelIndex"] = 3
db.execute("update kv set value = ? where key = 'player_data'", (json.dumps(p, separators=(",", ":")),))
db.commit()
PY
members() { "$bin" --data-dir "$data" --print-store player_data | python3 -c 'import json, sys; print(",".join(json.load(sys.stdin)))'; }
before=$(members)

printf '0 wait UI/Introduction/Cover/Card/Button 60000\n0 tap UI/Introduction/Cover/Card/Button\n' \
  >"$work/close.txt"
run 120 "$work/close.txt"
grep -qF "Pieces to introduce: 1" "$work/game.log" || fail "no card for the sword"
grep -qF "Introduced sword" "$work/game.log" || fail "the card was not closed"

run 30
grep -qF "Pieces to introduce: 0" "$work/game.log" || fail "the card came again after a restart"

seen=$("$bin" --data-dir "$data" --print-store seen_pieces) || fail "nothing stored as seen"
[[ $seen == *'"sword"'* ]] || fail "the sword is not stored as seen: $seen"
[[ $(members) == "$before" ]] || fail "the profile's members changed: $(members)"
echo "the sword's card showed once; stored: $seen"
