#!/usr/bin/env bash
# Plays the same input script from the boot screen, headless, several times and checks that
# every run is the same game: the same stored profile (its random id aside) and the same log.
# The login goes to the embedded platform without the real-name form.
# The boot screen loads the home screen while its progress bar fills; that load must count in
# frames, not in how fast a thread reads a file, or a press at the earliest moment lands on the
# boot screen in some runs and on the start button in others.
#   determinism.sh <floorbound binary> <script> <runs>
set -u
bin=$1
script=$2
runs=$3
work=$(mktemp -d)
export FLOORBOUND_REQUIRE_REAL_NAME=0
trap 'rm -rf "$work"' EXIT

fingerprint() {  # data-dir log
  python3 - "$1/prefs.sqlite3" <<'EOF'
import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
doc = json.loads(db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()[0])
doc.pop("id")
# The wall clock's time of the day's first look at the quests.
doc.pop("lastQuestRefreshTimeStamp")
print(json.dumps(doc, sort_keys=True))
EOF
  # The simulated ad SDK answers from a thread of its own after delays of wall-clock time, as
  # the real one would; where its lines fall among the game's is not the game's to decide.
  # The platform's answer names a new random player and the port of its server.
  grep -vE 'Developer|AdSdk:|初始化成功|Received:' "$2"
}

first=""
same=0
won=0
for run in $(seq "$runs"); do
  data=$work/run$run
  timeout 180 "$bin" --headless --frames 700 --script "$script" --data-dir "$data" \
    >"$work/log$run" 2>&1 || { echo "FAIL: run $run exited with $?"; cat "$work/log$run"; exit 1; }
  print=$(fingerprint "$data" "$work/log$run")
  [[ -z $first ]] && first=$print
  if [[ $print == "$first" ]]; then
    same=$((same + 1))
  else
    echo "run $run differs from run 1:"
    diff <(echo "$first") <(echo "$print") | head -20
  fi
  grep -q '"curLevelIndex": 2' <<<"$print" && won=$((won + 1))
done
echo "$same of $runs runs the same game; level 1 won in $won of $runs"
[[ $same == "$runs" && $won == "$runs" ]]
