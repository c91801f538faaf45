#!/usr/bin/env bash
# The game under the faults an unlucky or hostile player meets, one small fixture a case, in
# four families: stored profiles, the store file, the assets, settings and the command line.
# Each case runs the real binary (headless, bounded by a timeout so that a hang fails) and
# checks that it either started and played on, with nothing readable lost and the player
# told, or stopped at once with one message naming the problem and a non-zero exit.
#   faults.sh <floorbound binary> <floorbound-levels binary> <source folder of tests/e2e>
#             [family ...]
# Cases that need a mount namespace (a read-only or a full file system) are skipped where
# unshare and mount are not allowed; the whole test exits 77 only if every case was skipped.
set -u
bin=$(realpath "$1")
levels_bin=$(realpath "$2")
here=$3
shift 3
families=${*:-documents store assets command scripts clock}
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
# (`tool=...` before a case runs another program of the build instead.)
play() {
  timeout 180 "${tool:-$bin}" "$@" >"$case_dir/game.log" 2>&1
  rc=$?
}
said() { grep -qF -- "$1" "$case_dir/game.log" 2>/dev/null; }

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
# Replaces the stored profile's text by what a Python expression on its bytes `text` makes,
# whatever bytes that gives (a file damaged on the device).
store_profile_text() {  # data-dir python
  python3 - "$1/prefs.sqlite3" "$2" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.text_factory = bytes
text = db.execute("SELECT value FROM kv WHERE key = 'player_data'").fetchone()[0]
text = eval(sys.argv[2])
db.execute("UPDATE kv SET value = CAST(? AS TEXT) WHERE key = 'player_data'", (text,))
db.commit()
EOF
}
# How many lines of the case's log hold the text.
count_said() { grep -cF -- "$1" "$case_dir/game.log"; }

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

# A profile at level 17 with 12,345 coins whose text has one member damaged: the game starts,
# tells the player, repairs that member alone and keeps the rest, and backs up the original.
mended_case() {  # name python-on-text problem repaired-name(JSON)
  begin "profile: $1"
  local data=$case_dir/data
  store_profile "$data" "d['curLevelIndex'] = 17; d['coin'] = 12345" &&
    store_profile_text "$data" "$2" || { fail_case "cannot set up the profile"; return; }
  play --headless --frames 60 --data-dir "$data"
  if [[ $rc != 0 ]]; then
    fail_case "exit code $rc"
  elif ! said "$3"; then
    fail_case "no \"$3\" in the log"
  elif ! said "Notice to the player: 存档中有无效数据"; then
    fail_case "the player is not told"
  elif [[ $(stored "$data" curLevelIndex) != 17 || $(stored "$data" coin) != 12345 ]]; then
    fail_case "level $(stored "$data" curLevelIndex), coins $(stored "$data" coin): not kept"
  elif [[ $(stored "$data" name) != "$4" ]]; then
    fail_case "the name is $(stored "$data" name), not $4"
  elif [[ -z $(backups "$data") ]]; then
    fail_case "no backup of the original"
  else
    pass_case
  fi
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

  # A name nested 200,000 deep (400 KB) used to overflow the parser's stack at every start;
  # one byte that is not UTF-8 used to cost the whole profile.
  mended_case "a name nested 200,000 deep" \
    "text.replace(b'\"name\":\"\"', b'\"name\":' + b'[' * 200000 + b']' * 200000)" \
    "name: nested deeper than 256 levels" '""'
  mended_case "a name with a byte that is not UTF-8" \
    "text.replace(b'\"name\":\"\"', b'\"name\":\"Mo\\xffLi\"')" \
    "name: bytes that are not UTF-8 are replaced by U+FFFD" $'"Mo\xef\xbf\xbdLi"'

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
  # The win cannot be kept: the run says so as it ends, in its log and its exit status.
  if [[ $rc == 77 ]]; then
    skip_case "no mount namespace"
  elif [[ $rc != 3 ]]; then
    fail_case "exit code $rc, not 3"
  elif ! said "Notice to the player: 无法保存进度：存档文件只读"; then
    fail_case "the player is not told"
  elif ! said "Exiting with progress that is not saved (the store is read-only)"; then
    fail_case "the exit does not say that the win is not saved"
  elif [[ $(stored "$data" coin) != 777 ]]; then
    fail_case "the profile was not kept"
  else
    pass_case
  fi

  full_case "store: full, then room again" 0
  # A new player's first start on a full disk: no store can be made, which is no stored
  # profile (not an unreadable one), so the session saves once there is room.
  full_case "store: full at a new player's first start, then room" 1

  lock_cases

  # A look from outside never writes: a read-only store is read, a missing key or store is
  # named, and no folder is made for it.
  begin "--print-store: a read-only store, a missing key, no store"
  data=$case_dir/data
  store_profile "$data" "d['coin'] = 4321"
  in_namespace "
    mount --bind '$data' '$data' && mount -o remount,bind,ro '$data' || exit 77
    '$bin' --data-dir '$data' --print-store player_data >'$case_dir/game.log' 2>&1 || exit 1
    '$bin' --data-dir '$data' --print-store nokey >>'$case_dir/game.log' 2>&1 && exit 2
    exit 0"
  rc=$?
  local gone=$case_dir/not-there
  "$bin" --data-dir "$gone" --print-store player_data >>"$case_dir/game.log" 2>&1
  local gone_rc=$?
  if [[ $rc == 77 ]]; then
    skip_case "no mount namespace"
  elif [[ $rc != 0 ]]; then
    fail_case "the read-only store (exit $rc)"
  elif ! grep -q '"coin":4321' "$case_dir/game.log"; then
    fail_case "the read-only store's profile was not printed"
  elif ! said "No value under \"nokey\" in $data/prefs.sqlite3"; then
    fail_case "the missing key is not named"
  elif [[ $gone_rc != 1 ]] || ! said "No saved game at $gone/prefs.sqlite3"; then
    fail_case "a data folder that does not exist: exit $gone_rc"
  elif [[ -e $gone ]]; then
    fail_case "--print-store made $gone"
  else
    pass_case
  fi
}

# Full: SQLite has no room even for its companion files. Level 1 is won while the disk is
# full; once there is room again, that win is saved.
full_case() {  # name new-player(0|1)
  begin "$1"
  local data=$case_dir/mnt/data
  mkdir -p "$case_dir/mnt"
  cat >"$case_dir/ns.sh" <<'EOF'
bin=$1 script=$2 dir=$3 new=$4
data=$dir/mnt/data log=$dir/game.log
mount -t tmpfs -o size=1m tmpfs "$dir/mnt" || exit 77
if [[ $new == 0 ]]; then "$bin" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1 || exit 3; fi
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
grep -q "无法读取存档" "$log" && { kill $game; exit 9; }
# Every failed write logs a line; a few more than the first retry mean that the win is being
# saved (the next timed retry comes seconds of game time after it).
waitfor '[[ $(failed_writes) -ge 6 ]]' || { kill $game; exit 5; }
[[ $(level) != 2 ]] || { kill $game; exit 6; }
rm "$dir/mnt/filler"
waitfor 'grep -q "The player profile is saved again" "$log"' || { kill $game; exit 7; }
waitfor '[[ $(level) == 2 ]]' || { kill $game; exit 8; }
kill $game
exit 0
EOF
  in_namespace "bash '$case_dir/ns.sh' '$bin' '$win_script' '$case_dir' '$2'"
  rc=$?
  case $rc in
    0) pass_case ;;
    77) skip_case "no mount namespace" ;;
    4) fail_case "the player was not told that the disk is full" ;;
    5) fail_case "no failed saves while the disk was full" ;;
    6) fail_case "something was saved on a full disk" ;;
    7) fail_case "nothing was saved once there was room" ;;
    8) fail_case "the win made while the disk was full is lost" ;;
    9) fail_case "the session was given up as unsaveable" ;;
    *) fail_case "exit code $rc" ;;
  esac
}

# Holds the write lock of the store in `data` from another program until the file
# $case_dir/release appears; returns once it holds it.
hold_lock() {  # data-dir
  rm -f "$case_dir/locked" "$case_dir/release"
  python3 - "$1/prefs.sqlite3" "$case_dir/locked" "$case_dir/release" <<'EOF' &
import os, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
open(sys.argv[2], "w").close()
deadline = time.time() + 300
while not os.path.exists(sys.argv[3]) and time.time() < deadline:
    time.sleep(0.02)
db.execute("COMMIT")
EOF
  locker=$!
  for _ in $(seq 600); do [[ -f $case_dir/locked ]] && return 0; sleep 0.05; done
  return 1
}
release_lock() { touch "$case_dir/release"; wait "$locker"; }
# Waits up to a minute for a fixed text in the case's log while the game runs.
wait_said() {  # text
  for _ in $(seq 1200); do said "$1" && return 0; kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
  said "$1"
}

# Another program holds the store locked (a backup tool, a second game) while level 1 is won.
lock_cases() {
  local mode data
  # Stopped by SIGTERM headless and by SIGINT offscreen (through SDL): the last save waits for
  # the lock, which goes only once the game is stopping, and keeps the win.
  for mode in headless offscreen; do
    local signal=TERM stopping="Stopping: Terminated"
    [[ $mode == offscreen ]] && signal=INT stopping="Stopping: Interrupt"
    begin "store: locked by another program, a win, SIG$signal ($mode), then the lock goes"
    data=$case_dir/data
    store_profile "$data" "" && hold_lock "$data" || { fail_case "cannot set up the lock"; continue; }
    local how=(--headless)
    [[ $mode == offscreen ]] && how=(--screenshot "$case_dir/shot.png")
    timeout 180 "$bin" "${how[@]}" --frames 1000000 --screen 2 --script "$win_script"       --data-dir "$data" >"$case_dir/game.log" 2>&1 &
    game=$!
    if ! wait_said "Notice to the player: 无法保存进度：另一个程序正在使用存档" ||
      ! wait_said "Level 1 won"; then
      kill "$game" 2>/dev/null; wait "$game"; release_lock
      fail_case "the player was not told of the lock, or level 1 was not won"
      continue
    fi
    kill -"$signal" "$game"
    wait_said "$stopping"
    release_lock
    wait "$game"
    rc=$?
    if [[ $rc != 0 ]]; then
      fail_case "exit code $rc"
    elif ! sed -n "/$stopping/,\$p" "$case_dir/game.log" | grep -q "saved again"; then
      fail_case "the win was not saved as the game stopped"
    elif [[ $(stored "$data" curLevelIndex) != 2 ]]; then
      fail_case "level 1's win is lost"
    else
      pass_case
    fi
  done

  # The player closes the window (the window manager's close, WM_DELETE_WINDOW) while the
  # lock is held; the lock goes once the game is stopping, and the win is kept.
  begin "store: locked by another program, a win, the window closed, then the lock goes"
  if ! type -P Xvfb xdotool >/dev/null; then
    skip_case "no Xvfb or xdotool"
    return
  fi
  data=$case_dir/data
  store_profile "$data" "" && hold_lock "$data" || { fail_case "cannot set up the lock"; return; }
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$case_dir/display" \
    2>"$case_dir/xvfb.log" &
  local xvfb=$!
  for _ in $(seq 600); do [[ -s $case_dir/display ]] && break; sleep 0.05; done
  # Mesa leaks inside the GL driver in ways suppressions cannot name.
  DISPLAY=:$(head -1 "$case_dir/display") SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 \
    timeout 180 "$bin" --screen 2 --script "$win_script" --data-dir "$data" \
    >"$case_dir/game.log" 2>&1 &
  game=$!
  local wid=""
  if wait_said "Level 1 won"; then
    wid=$(DISPLAY=:$(head -1 "$case_dir/display") xdotool search --name '^Floorbound$' | head -1)
  fi
  if [[ -z $wid ]]; then
    kill "$game" 2>/dev/null; wait "$game"; release_lock; kill "$xvfb"
    fail_case "no window, or level 1 was not won"
    return
  fi
  DISPLAY=:$(head -1 "$case_dir/display") python3 - "$wid" <<'EOF'
# What a window manager sends when the player closes a window.
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.l[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
EOF
  wait_said "Stopping: the window is closed"
  release_lock
  wait "$game"
  rc=$?
  kill "$xvfb" 2>/dev/null
  if [[ $rc != 0 ]]; then
    fail_case "exit code $rc"
  elif ! sed -n '/Stopping: the window is closed/,$p' "$case_dir/game.log" | grep -q "saved again"
  then
    fail_case "the win was not saved as the game stopped"
  elif [[ $(stored "$data" curLevelIndex) != 2 ]]; then
    fail_case "level 1's win is lost"
  else
    pass_case
  fi

  # The lock stays past the end of --frames: the last save gives up after a bounded wait, and
  # the log and the exit status say that the win is not saved.
  begin "store: locked by another program to the end of --frames"
  data=$case_dir/data
  store_profile "$data" "" && hold_lock "$data" || { fail_case "cannot set up the lock"; return; }
  local started=$SECONDS
  play --headless --frames 400 --screen 2 --script "$win_script" --data-dir "$data"
  local took=$((SECONDS - started))
  release_lock
  if [[ $rc != 3 ]]; then
    fail_case "exit code $rc, not 3"
  elif ! said "Exiting with progress that is not saved (another program is using the store)"; then
    fail_case "the exit does not say that the win is not saved"
  elif [[ $(stored "$data" curLevelIndex) != 1 ]]; then
    fail_case "something was saved through the lock"
  else
    echo "     (the run took $took s, its last save waits at most 2 s)"
    pass_case
  fi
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

  # Level data the rules refuse stops the start, naming the level (it used to start and
  # never end, or stop naming no level).
  asset_case "a level with no enemy tower" "$(config_change "d['levels'][4]['towers'] = []")" \
    1 'config.json: level 5: towers: a level needs at least one tower'
  asset_case "a level with an enemy kind that does not exist" \
    "$(config_change "d['levels'][4]['towers'][0]['slots'][0]['enemies'][0]['type'] = 99")" 1 \
    'config.json: level 5: levels[4].towers[0].slots[0].enemies[0].type: value must be 0 to 38, but is 99'

  # A picture that does not decode is drawn as the placeholder, with one log line however
  # often it is drawn (it used to draw nothing and say nothing).
  begin "assets: a cut-off coin picture, drawn"
  assets_copy
  (cd "$case_dir/assets" && truncate_asset art/ui/coin.svg)
  play --screenshot "$case_dir/shot.png" --frames 30 --screen 1 --assets "$case_dir/assets" \
    --data-dir "$case_dir/data"
  local lines
  lines=$(count_said "Picture art/ui/coin.svg does not decode")
  if [[ $rc != 0 ]]; then
    fail_case "exit code $rc"
  elif [[ $lines != 1 ]]; then
    fail_case "$lines log lines about the picture, not one"
  elif ! said "the SVG document is cut off"; then
    fail_case "the log does not say why"
  elif type -P convert >/dev/null &&
    [[ $(convert "$case_dir/shot.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
      -format '%[fx:mean>0]' info:) != 1 ]]; then
    fail_case "no placeholder on the screen"
  else
    pass_case
  fi

  # The level tool says what is wrong with the value given.
  tool=$levels_bin command_case "floorbound-levels: solve --level 0" 2 \
    '--level: 0 is no level number; levels are numbered from 1' solve --level 0
  tool=$levels_bin command_case "floorbound-levels: solve --level 101" 2 \
    '--level: there is no level 101; the configuration has levels 1 to 100' solve --level 101
  # Data the rules refuse is said as such, not solved "in 0 drops".
  begin "floorbound-levels: solve a level with no enemy tower"
  assets_copy
  (cd "$case_dir/assets" && eval "$(config_change "d['levels'][4]['towers'] = []")")
  tool=$levels_bin play solve --level 5 --config "$case_dir/assets/config.json"
  if [[ $rc != 1 ]]; then
    fail_case "exit code $rc, not 1"
  elif ! said "level 5: towers: a level needs at least one tower" || said "solvable"; then
    fail_case "not named as refused"
  else
    pass_case
  fi
}

# A change of the configuration made by a Python expression on `d`, for asset_case.
config_change() {  # python
  printf 'rm config.json && CHANGE=%q python3 -c %q "$shipped/config.json"' "$1" \
    'import json, os, sys; d = json.load(open(sys.argv[1])); exec(os.environ["CHANGE"]); json.dump(d, open("config.json", "w"))'
}

# Family 4: settings and the command line ------------------------------------------------------
command_case() {  # name expected-rc text args...
  begin "$1"
  local expected=$2 text=$3
  shift 3
  play "$@"
  if [[ $rc == 124 ]]; then
    fail_case "hung"
  elif [[ $rc != "$expected" ]]; then
    fail_case "exit code $rc, not $expected"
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
  command_case "command line: --frames -1" 2 '--frames: takes a whole number of frames from 0' \
    --headless --frames -1
  command_case "command line: --headless alone" 2 '--headless needs --frames N' --headless
  command_case "command line: --screen \"\"" 2 '--screen:  is no screen number or screen name' \
    --headless --frames 1 --screen ""
  command_case "command line: --clock on the 13th month" 2 \
    '--clock: takes a local date and time as YYYY-MM-DD HH:MM[:SS], not 2024-13-01 10:00' \
    --headless --frames 1 --clock "2024-13-01 10:00"

  # Every settings value is range-checked, naming it; it used to be brought into range
  # without a word.
  echo '{"adsdk": {"fillRate": 7}}' >"$settings/fill.json"
  echo '{"adsdk": {"loadDelayMs": -5}}' >"$settings/delay.json"
  command_case "settings: a fill rate of 7" 1 '"adsdk.fillRate" must be from 0 to 1, not 7' \
    --headless --frames 1 --settings "$settings/fill.json" --data-dir "$work/cmd"
  command_case "settings: a delay of -5 ms" 1 '"adsdk.loadDelayMs" must be 0 or more, not -5' \
    --headless --frames 1 --settings "$settings/delay.json" --data-dir "$work/cmd"
  command_case "settings: a folder" 1 "settings $settings: is a folder, not a settings file" \
    --headless --frames 1 --settings "$settings" --data-dir "$work/cmd"
  command_case "settings: a file that cannot be read" 1 \
    "settings $settings/fill.json/x: cannot read the file: Not a directory" \
    --headless --frames 1 --settings "$settings/fill.json/x" --data-dir "$work/cmd"

  # A font without Chinese draws every Chinese text as boxes: the log says so.
  FLOORBOUND_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf command_case \
    "settings: a font without Chinese characters" 0 'has no Chinese characters' \
    --screenshot "$work/latin.png" --frames 2 --screen 1 --data-dir "$work/cmd"

  # A relative XDG_DATA_HOME is not a place: the profile goes to ~/.local/share.
  begin "environment: a relative XDG_DATA_HOME"
  mkdir -p "$case_dir/home"
  (cd "$case_dir" && XDG_DATA_HOME=relative HOME=$case_dir/home \
    timeout 60 "$bin" --headless --frames 1 >"$case_dir/game.log" 2>&1)
  rc=$?
  if [[ $rc != 0 ]]; then
    fail_case "exit code $rc"
  elif [[ -e $case_dir/relative ]]; then
    fail_case "the relative folder was used"
  elif [[ ! -f $case_dir/home/.local/share/floorbound/prefs.sqlite3 ]]; then
    fail_case "no profile in ~/.local/share/floorbound"
  else
    pass_case
  fi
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

# Family 5: input scripts --------------------------------------------------------------------
# A script that the run does not play to its end tested less than it says: the exit says so,
# naming the step. One out of order or too long is refused before the run.
script_case() {  # name script-text expected-rc text frames
  local file=$work/scripts/$(tr -c 'a-zA-Z0-9\n' '_' <<<"$1").txt
  mkdir -p "$work/scripts"
  printf '%b' "$2" >"$file"
  command_case "script: $1" "$3" "${4//FILE/$file}" --headless --frames "$5" --script "$file" \
    --data-dir "$work/scripts/data"
}

scripts() {
  script_case "a step the run never reaches" '# late\n100000 key a\n' 1 \
    'Input script not finished: FILE:2: the run ended before this step'"'"'s time (100000 ms) came' 60
  script_case "a wait still holding when the frames run out" '0 wait UI/Nothing 600000\n' 1 \
    'Input script not finished: FILE:1: UI/Nothing had not shown when the run ended' 60
  script_case "a time before the step above" '100 key a\n50 key b\n' 1 \
    'Cannot read the input script FILE:2: the time 50 comes before the time 100 of the step on line 1' 60
  script_case "every step played" '0 key a\n500 key b\n' 0 '' 60
  # 100 MB used to take 7 s and 1.4 GB before the first frame.
  begin "script: 100 MB"
  truncate -s 100M "$case_dir/huge.txt"
  play --headless --frames 1 --script "$case_dir/huge.txt" --data-dir "$case_dir/data"
  if [[ $rc != 1 ]]; then
    fail_case "exit code $rc, not 1"
  elif ! said "104857600 bytes, longer than the 1 MB a script may have"; then
    fail_case "not refused for its size"
  else
    pass_case
  fi
}

# Family 6: the game's clock -----------------------------------------------------------------
# Days come and go with --clock, no faketime needed: the sign-in of the first day, nothing new
# later that day, and the second day's card the next morning.
clock() {
  begin "clock: the sign-in on two days"
  local data=$case_dir/data claim=$case_dir/claim.txt
  cat >"$claim" <<'EOF'
0 wait UI/DailyReward/Window/Content/Day1/ClaimButton
0 tap UI/DailyReward/Window/Content/Day1/ClaimButton
EOF
  sed 's/Day1/Day2/' "$claim" >"$case_dir/claim2.txt"
  TZ=UTC play --headless --frames 300 --screen 1 --clock "2024-06-01 09:30:00" --script "$claim" \
    --data-dir "$data"
  local first=$rc stamp
  stamp=$(stored "$data" lastClaimTimeStamp)
  TZ=UTC play --headless --frames 300 --screen 1 --clock "2024-06-01 18:00:00" --data-dir "$data"
  local later=$rc
  local laterOpened=0
  said "a new day, the sign-in panel opens" && laterOpened=1
  TZ=UTC play --headless --frames 300 --screen 1 --clock "2024-06-02 08:00:00" \
    --script "$case_dir/claim2.txt" --data-dir "$data"
  if [[ $first != 0 || $later != 0 || $rc != 0 ]]; then
    fail_case "exit codes $first, $later, $rc"
  elif ((stamp < 1717234200 || stamp >= 1717234200 + 60)); then
    fail_case "the first claim's time stamp $stamp is not the clock's (1717234200)"
  elif [[ $laterOpened == 1 ]]; then
    fail_case "the sign-in panel opened again on the same day"
  elif ! said "a new day, the sign-in panel opens"; then
    fail_case "the next day is no new day"
  elif [[ $(stored "$data" claimDailyRewardIndex) != 2 ]]; then
    fail_case "the second day's card was not claimed"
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
