#!/usr/bin/env bash
# Plays the same input script from the boot screen, headless and with the game's clock fixed,
# several times and checks that every run is the same game: the same stored profile (its
# random id aside), the dates of the sign-in and of the quests' day included, and the same log.
# The login goes to the embedded platform, whose real-name form the script fills.
# The boot screen loads the home screen while its progress bar fills; that load must count in
# frames, not in how fast a thread reads a file, or a press at the earliest moment lands on the
# boot screen in some runs and on the start button in others.
#   determinism.sh <floorbound binary> <script> <runs> <level reached>
set -u
bin=$1
script=$2
runs=$3
reached=$4
work=$(mktemp -d)
export TZ=UTC
trap 'rm -rf "$work"' EXIT
clock="2024-06-01 09:30:00"
clock_stamp=1717234200  # its time stamp in UTC

fingerprint() {  # data-dir log
  python3 - "$1/prefs.sqlite3" <<'EOF_PY'
import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
doc = json.loads(db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()[0])
doc.pop("id")
print(json.dumps(doc, sort_keys=True))
EOF_PY
  # The simulated ad SDK answers from a thread of its own after delays of wall-clock time, as
  # the real one would; where its lines fall among the game's is not the game's to decide.
  # The platform's answer names a new random player and the port of its server.
  grep -vE 'Developer|AdSdk:|初始化成功|Received:' "$2"
}

first=""
same=0
reached_runs=0
for run in $(seq "$runs"); do
  data=$work/run$run
  timeout 180 "$bin" --headless --frames 3000 --clock "$clock" --script "$script" \
    --data-dir "$data" >"$work/log$run" 2>&1 ||
    { echo "FAIL: run $run exited with $?"; cat "$work/log$run"; exit 1; }
  print=$(fingerprint "$data" "$work/log$run")
  [[ -z $first ]] && first=$print
  if [[ $print == "$first" ]]; then
    same=$((same + 1))
  else
    echo "run $run differs from run 1:"
    diff <(echo "$first") <(echo "$print") | head -20
  fi
  grep -q "\"curLevelIndex\": $reached" <<<"$print" && reached_runs=$((reached_runs + 1))
done
echo "$same of $runs runs the same game; level $reached reached in $reached_runs of $runs"
# The dates come from the fixed clock: the first day's sign-in, claimed in the run's first
# minute of game time.
stamp=$(head -1 <<<"$first" | python3 -c 'import json,sys; print(json.load(sys.stdin)["lastClaimTimeStamp"])')
echo "sign-in claimed at time stamp $stamp (the clock starts at $clock_stamp)"
((stamp >= clock_stamp && stamp < clock_stamp + 60)) || { echo "FAIL: not the fixed clock's date"; exit 1; }
[[ $same == "$runs" && $reached_runs == "$runs" ]]
