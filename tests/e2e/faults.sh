#!/usr/bin/env bash
# The game under the faults an unlucky or hostile player meets, one small fixture a case, in
# four families: stored profiles, the store file, the assets, settings and the command line.
# Each case runs the real binary (headless, bounded by a timeout so that a hang fails) and
# checks that it either started and played on, with nothing readable lost and the player
# told, or stopped at once with one message naming the problem and a non-zero exit.
#   faults.sh <floorbound binary> <source folder of tests/e2e> [family ...]
# Cases that need a mount namespace (a read-only or a full file system) are skipped where
# unshare and mount are not allowed; the whole test exits 77 only if every case was skipped.
set -u
bin=$1
here=$2
shift 2
families=${*:-documents store assets command}
work=$(mktemp -d)
# The boot screen logs in to the embedded platform; new players skip the real-name form.
export FLOORBOUND_REQUIRE_REAL_NAME=0
trap 'if [[ -n ${KEEP:-} ]]; then echo "kept $work"; else rm -rf "$work"; fi' EXIT
shipped=$(cd "$here/../../assets" && pwd)
win_script=$here/win_level1.txt

passed=0
failed=0
skipped=0
case_name=""
case_dir=""

begin() {
  case_name=$1
  case_dir=$work/$(tr -c 'a-zA-Z0-9\n' '_' <<<"$1")
  mkdir -p "$case_dir"
}
fail_case() {
  echo "FAIL [$case_name]: $*"
  [[ -f $case_dir/game.log ]] && sed 's/^/    | /' "$case_dir/game.log" | grep -v Developer | tail -25
  failed=$((failed + 1))
}
pass_case() {
  echo "ok   [$case_name]"
  passed=$((passed + 1))
}
skip_case() {
  echo "skip [$case_name]: $*"
  skipped=$((skipped + 1))
}

# Runs the game in the case's folder with a bound on the time; `rc` gets its exit code.
play() {
  timeout 180 "$bin" "$@" >"$case_dir/game.log" 2>&1
  rc=$?
}
said() { grep -qF -- "$1" "$case_dir/game.log"; }

# The assets as links, so that a case can replace or remove one of them.
assets_copy() {
  cp -rs "$shipped" "$case_dir/assets"
}
# Replaces an asset of the copy by its first half.
truncate_asset() {
  local file=$case_dir/assets/$1
  local size
  size=$(stat -L -c %s "$file")
  rm "$file"
  head -c $((size / 2)) "$shipped/$1" >"$file"
}

# The stored profile, or one member of it ("" when it cannot be read).
stored() {  # data-dir [member]
  python3 - "$1/prefs.sqlite3" "${2:-}" <<'EOF'
import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
row = db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()
doc = json.loads(row[0]) if row else None
if doc is not None and sys.argv[2]:
    doc = doc[sys.argv[2]]
print(json.dumps(doc, separators=(",", ":"), ensure_ascii=False))
EOF
}
store_sound() {  # data-dir: integrity check and a profile that parses
  python3 - "$1/prefs.sqlite3" <<'EOF'
import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
json.loads(db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()[0])
EOF
}
backups() {  # data-dir: the backup keys of unreadable or repaired profiles
  python3 - "$1/prefs.sqlite3" <<'EOF'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
for (key,) in db.execute("SELECT key FROM kv WHERE key LIKE 'player_data_corrupt_%' ORDER BY key"):
    print(key)
EOF
}
stored_key() {  # data-dir key
  python3 - "$1/prefs.sqlite3" "$2" <<'EOF'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
print(db.execute("SELECT value FROM kv WHERE key = ?", (sys.argv[2],)).fetchone()[0])
EOF
}
# Stores a new profile changed by a Python expression on `d` ("d['coin'] = 5").
store_profile() {  # data-dir python
  "$bin" --headless --frames 1 --data-dir "$1" >/dev/null 2>&1 || return 1
  python3 - "$1/prefs.sqlite3" "$2" <<'EOF'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
d = json.loads(db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()[0])
exec(sys.argv[2])
db.execute("UPDATE kv SET value = ? WHERE key = 'player_data'", (json.dumps(d, separators=(",", ":")),))
db.commit()
EOF
}

# Family 1: stored profiles a player or another build left behind -----------------------------
# Each is read, repaired, saved, kept under a backup key, the player told, and the level
# screen starts (a level number of 0 used to crash it at every start).
document_case() {  # name python-change member expected
  begin "profile: $1"
  local data=$case_dir/data
  store_profile "$data" "$2" || { fail_case "cannot set up the profile"; return; }
  local original
  original=$(stored "$data")
  play --headless --frames 120 --screen 2 --data-dir "$data"
  [[ $rc == 0 ]] || { fail_case "exit code $rc"; return; }
  said "impossible values" || { fail_case "the repair is not logged"; return; }
  said "Notice to the player: 存档中有无效数据" || { fail_case "the player is not told"; return; }
  local got
  got=$(stored "$data" "$3")
  [[ $got == "$4" ]] || { fail_case "$3 is $got, not $4"; return; }
  local backup
  backup=$(backups "$data" | head -1)
  [[ -n $backup ]] || { fail_case "no backup of the original"; return; }
  [[ $(stored_key "$data" "$backup" | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin), separators=(",", ":"), ensure_ascii=False))') == "$original" ]] ||
    { fail_case "the backup is not the original"; return; }
  pass_case
}

documents() {
  document_case "level 0" "d['curLevelIndex'] = 0" curLevelIndex 1
  document_case "level -5" "d['curLevelIndex'] = -5" curLevelIndex 1
  document_case "a skin that does not exist" "d['curSkinId'] = 99; d['ownedSkinId'] = [1, 99]" \
    ownedSkinId '[1]'
  document_case "sign-in index 9" "d['claimDailyRewardIndex'] = 9" claimDailyRewardIndex 0
  document_case "six castles of eight buildings" \
    "[c['buildings'].append({'index': 2}) for c in d['world']['castles']]; d['world']['castles'][0]['buildings'][3]['index'] = 4" \
    world '{"castles":[{"name":"earth","buildings":[{"index":0},{"index":0},{"index":0},{"index":4},{"index":0},{"index":0},{"index":0}]},{"name":"desert","buildings":[{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0}]},{"name":"iceland","buildings":[{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0}]},{"name":"inferno","buildings":[{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0}]},{"name":"jade","buildings":[{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0}]},{"name":"olympus","buildings":[{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0},{"index":0}]}]}'
  document_case "coins below 0" "d['coin'] = -2147483599" coin 0

  # Coins near the limit are sound: read as stored, and a win keeps them at the limit.
  begin "profile: coins near INT_MAX plus a win"
  local data=$case_dir/data
  store_profile "$data" "d['coin'] = 2147483597" || { fail_case "cannot set up the profile"; return; }
  play --headless --frames 400 --screen 2 --script "$win_script" --data-dir "$data"
  if [[ $rc != 0 ]]; then
    fail_case "exit code $rc"
  elif [[ $(stored "$data" curLevelIndex) != 2 ]]; then
    fail_case "level 1 was not won"
  elif [[ $(stored "$data" coin) != 2147483647 ]]; then
    fail_case "coins are $(stored "$data" coin), not 2147483647"
  else
    pass_case
  fi
}

# Family 2: the store file -------------------------------------------------------------------
# A file that is no database is moved aside unchanged beside a new one, the player is told
# and the game starts; a read-only or full file system keeps the profile readable, the
# player is told that progress cannot be saved, and saving resumes once it can.
damaged_store_case() {  # name setup-command
  begin "store: $1"
  local data=$case_dir/data
  mkdir -p "$data"
  eval "$2"
  cp "$data/prefs.sqlite3" "$case_dir/original"
  play --headless --frames 120 --data-dir "$data"
  [[ $rc == 0 ]] || { fail_case "exit code $rc"; return; }
  local aside
  aside=$(ls "$data" | grep -E '^prefs\.sqlite3\.damaged-[0-9]{8}-[0-9]{6}$' | head -1)
  [[ -n $aside ]] || { fail_case "the damaged file was not moved aside: $(ls "$data")"; return; }
  cmp -s "$data/$aside" "$case_dir/original" || { fail_case "the moved file was changed"; return; }
  said "Notice to the player: 存档文件已损坏" || { fail_case "the player is not told"; return; }
  store_sound "$data" || { fail_case "the new store is not sound"; return; }
  [[ $(stored "$data" curLevelIndex) == 1 ]] || { fail_case "no new profile"; return; }
  pass_case
}

# Runs `script` (bash) in a private mount namespace as root; exit 77 means "cannot".
in_namespace() {
  if [[ $(id -u) != 0 ]] || ! unshare -m true 2>/dev/null; then return 77; fi
  unshare -m bash -c "$1"
}

store() {
  damaged_store_case "random bytes" 'head -c 8192 /dev/urandom >"$data/prefs.sqlite3"'
  damaged_store_case "a text file" 'echo "my notes" >"$data/prefs.sqlite3"'
  damaged_store_case "truncated" \
    'store_profile "$data" "d[\"coin\"] = 900" && truncate -s 5000 "$data/prefs.sqlite3"'

  begin "store: read-only"
  local data=$case_dir/data
  store_profile "$data" "d['coin'] = 777"
  in_namespace "
    mount --bind '$data' '$data' && mount -o remount,bind,ro '$data' || exit 77
    timeout 180 '$bin' --headless --frames 600 --screen 2 --script '$win_script' \
      --data-dir '$data' >'$case_dir/game.log' 2>&1"
  rc=$?
  if [[ $rc == 77 ]]; then
    skip_case "no mount namespace"
  elif [[ $rc != 0 ]]; then
    fail_case "exit code $rc"
  elif ! said "Notice to the player: 无法保存进度：存档文件只读"; then
    fail_case "the player is not told"
  elif [[ $(stored "$data" coin) != 777 ]]; then
    fail_case "the profile was not kept"
  else
    pass_case
  fi

  # Full: SQLite has no room even for its companion files. Level 1 is won while the disk is
  # full; once there is room again, that win is saved.
  begin "store: full, then room again"
  data=$case_dir/mnt/data
  mkdir -p "$case_dir/mnt"
  cat >"$case_dir/ns.sh" <<'EOF'
bin=$1 script=$2 dir=$3
data=$dir/mnt/data log=$dir/game.log
mount -t tmpfs -o size=1m tmpfs "$dir/mnt" || exit 77
"$bin" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1 || exit 3
dd if=/dev/zero of="$dir/mnt/filler" bs=4k 2>/dev/null
timeout 180 "$bin" --headless --frames 1000000 --screen 2 --script "$script" \
  --data-dir "$data" >"$log" 2>&1 &
game=$!
level() {  # the stored level number (read as a file nothing changes while the disk is full)
  python3 - "$data/prefs.sqlite3" <<'PY'
import json, sqlite3, sys
for mode in ("mode=ro", "immutable=1"):
    try:
        db = sqlite3.connect("file:%s?%s" % (sys.argv[1], mode), uri=True)
        row = db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()
        print(json.loads(row[0])["curLevelIndex"])
        break
    except sqlite3.OperationalError:
        continue
PY
}
failed_writes() { grep -cE 'cannot (use|store)' "$log"; }
waitfor() {  # a test, tried for up to a minute
  for _ in $(seq 1200); do eval "$1" && return 0; sleep 0.05; done
  return 1
}
waitfor 'grep -q "Notice to the player: 无法保存进度：磁盘已满" "$log"' || { kill $game; exit 4; }
# Every failed write logs a line; a few more than the first retry mean that the win is being
# saved (the next timed retry comes seconds of game time after it).
waitfor '[[ $(failed_writes) -ge 6 ]]' || { kill $game; exit 5; }
[[ $(level) == 1 ]] || { kill $game; exit 6; }
rm "$dir/mnt/filler"
waitfor 'grep -q "The player profile is saved again" "$log"' || { kill $game; exit 7; }
waitfor '[[ $(level) == 2 ]]' || { kill $game; exit 8; }
kill $game
exit 0
EOF
  in_namespace "bash '$case_dir/ns.sh' '$bin' '$win_script' '$case_dir'"
  rc=$?
  case $rc in
    0) pass_case ;;
    77) skip_case "no mount namespace" ;;
    4) fail_case "the player was not told that the disk is full" ;;
    5) fail_case "no failed saves while the disk was full" ;;
    6) fail_case "something was saved on a full disk" ;;
    7) fail_case "nothing was saved once there was room" ;;
    8) fail_case "the win made while the disk was full is lost" ;;
    *) fail_case "exit code $rc" ;;
  esac
}

# Family 3: the assets -------------------------------------------------------------------------
# A picture or a sound has a fallback (a placeholder, silence): the game starts and plays.
# Without a design, the configuration or a level template it stops at once, naming the file.
asset_case() {  # name setup expected-rc text [extra args]
  begin "assets: $1"
  assets_copy
  (cd "$case_dir/assets" && eval "$2")
  play --headless --frames 300 --assets "$case_dir/assets" --data-dir "$case_dir/data" "${@:5}"
  if [[ $rc == 124 ]]; then
    fail_case "hung"
  elif [[ $rc != "$3" ]]; then
    fail_case "exit code $rc, not $3"
  elif ! said "$4"; then
    fail_case "no \"$4\" in the log"
  elif [[ $3 == 0 ]] && ! store_sound "$case_dir/data"; then
    fail_case "no sound profile stored"
  else
    pass_case
  fi
}

assets() {
  asset_case "a missing music track" 'rm audio/music_level.wav' 0 \
    'no asset file "audio/music_level.wav"'
  asset_case "a missing music track, on the level screen" 'rm audio/music_level.wav' 0 \
    'no asset file "audio/music_level.wav"' --screen 2
  asset_case "a missing coin picture" 'rm art/ui/coin.svg' 0 'no asset file "art/ui/coin.svg"'
  asset_case "a truncated home screen" 'truncate_asset screens/home.json' 1 \
    'screens/home.json: not valid JSON'
  asset_case "a home screen with a wrong member" \
    'rm screens/home.json && python3 -c "import json; d=json.load(open(\"$shipped/screens/home.json\")); d[\"roots\"][0][\"colour\"]=1; json.dump(d, open(\"screens/home.json\", \"w\"))"' \
    1 'Stopped: cannot load screen 1: screens/home.json: /roots/0/colour: unknown key'
  asset_case "a truncated configuration" 'truncate_asset config.json' 1 'config.json: not valid JSON'
  asset_case "a truncated level template" 'truncate_asset levels/level_002.json' 1 \
    'levels/level_002.json: not valid JSON'
  asset_case "a missing level template" 'rm levels/level_002.json' 1 \
    'no asset file "levels/level_002.json"'
  asset_case "a missing screen part" 'rm screens/parts/services.json' 1 \
    'Cannot start: screens/parts/services.json'
}

# Family 4: settings and the command line ------------------------------------------------------
command_case() {  # name expected-rc text args...
  begin "$1"
  local expected=$2 text=$3
  shift 3
  play "$@"
  if [[ $rc == 124 ]]; then
    fail_case "hung"
  elif [[ $rc == 0 && $expected != 0 ]] || [[ $rc != 0 && $expected == 0 ]]; then
    fail_case "exit code $rc"
  elif ! said "$text"; then
    fail_case "no \"$text\" in the output"
  else
    pass_case
  fi
}

command() {
  local settings=$work/settings
  mkdir -p "$settings"
  echo '{"ads": {"appID": 5, "placement": []}}' >"$settings/wrong.json"
  echo '{"ads": {"appId": "typo"}, "colour": 1}' >"$settings/unknown.json"
  command_case "settings: a wrong-typed ad identifier" 1 '"ads.appID" must be a text, not a number' \
    --headless --frames 1 --settings "$settings/wrong.json" --data-dir "$work/cmd"
  command_case "settings: unknown members" 0 'Warning: settings' \
    --headless --frames 1 --settings "$settings/unknown.json" --data-dir "$work/cmd"
  command_case "command line: --screen 99999999999" 2 '--screen: 99999999999 is no screen number' \
    --headless --frames 1 --screen 99999999999
  command_case "command line: --screen 9" 1 'no screen number 9' \
    --headless --frames 1 --screen 9 --data-dir "$work/cmd"
  command_case "command line: --frames -1" 1 '--frames: takes a whole number of frames from 0' \
    --headless --frames -1
  command_case "command line: --headless alone" 2 '--headless needs --frames N' --headless
  begin "command line: no display"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$bin" \
    --data-dir "$work/cmd" >"$case_dir/game.log" 2>&1
  rc=$?
  if [[ $rc == 124 ]]; then
    fail_case "ran without a window"
  elif [[ $rc == 0 ]] || ! said "no display"; then
    fail_case "exit code $rc"
  else
    pass_case
  fi
}

for family in $families; do
  echo "== $family"
  "$family"
done
echo "passed $passed, failed $failed, skipped $skipped"
[[ $failed == 0 ]] || exit 1
[[ $passed == 0 ]] && exit 77
exit 0
