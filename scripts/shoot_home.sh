#!/usr/bin/env bash
# Draws the README's pictures of the home screen offscreen (no display needed): the home
# screen, the open build window, the skin shop and the daily panels (sign-in, quests,
# achievements, library, name popup, leaderboard), each from a profile set up for it.
#   scripts/shoot_home.sh [floorbound binary] [output folder]
# Defaults: build/release/floorbound (or build/dev) and docs/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [[ -z $bin ]]; then
  for b in "$root/build/release/floorbound" "$root/build/dev/floorbound"; do
    [[ -x $b ]] && bin=$b && break
  done
fi
[[ -x $bin ]] || { echo "no floorbound binary; build first or pass its path" >&2; exit 1; }
out=${2:-$root/docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
export FLOORBOUND_FONT=${FLOORBOUND_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}

# shoot NAME PYTHON [SCRIPT-LINE...]: a fresh profile changed by PYTHON (over `p`), the home
# screen with the input script's taps, a 1080x1920 picture scaled to half.
shoot() {
  local name=$1 change=$2 data="$work/$1"
  shift 2
  mkdir -p "$data"
  "$bin" --data-dir "$data" --headless $first --frames $warm >/dev/null 2>&1
  python3 - "$data/prefs.sqlite3" "$change" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
p = json.loads(db.execute("select value from kv where key = 'player_data'").fetchone()[0])
exec(sys.argv[2])
db.execute("update kv set value = ? where key = 'player_data'", (json.dumps(p, separators=(",", ":")),))
db.commit()
PY
  printf '%s\n' "$@" >"$data/script.txt"
  "$bin" --data-dir "$data" $first --frames $frames --script "$data/script.txt" \
    --screenshot "$work/$name.png" >/dev/null 2>&1
  python3 - "$work/$name.png" "$out/$name.png" <<'PY' 2>/dev/null || cp "$work/$name.png" "$out/$name.png"
import subprocess, sys
subprocess.run(["convert", sys.argv[1], "-resize", "50%", sys.argv[2]], check=True)
PY
  echo "wrote $out/$name.png"
}

# Straight to the home screen, a few frames each; the leaderboard logs in through the boot
# screen first (with the real-name form off), since the ranking is the platform's.
first="--screen 1" warm=2 frames=90
export FLOORBOUND_REQUIRE_REAL_NAME=0

# The day's sign-in counts as claimed, so that only the tapped panel opens (the first run
# stamped the quests' refresh with the time of the drawing).
today="p['lastClaimTimeStamp'] = p['lastQuestRefreshTimeStamp']"
town="$today; p['coin'] = 2600; p['curLevelIndex'] = 12
for i, level in enumerate([3, 1, 2, 4, 0, 1, 5]): p['world']['castles'][0]['buildings'][i]['index'] = level"
shoot home "$town"
shoot build_window "$town" "100 press 930 1540" "150 release 930 1540"
shoot skin_shop "$today; p['coin'] = 3000; p['ownedSkinId'] = [1, 2, 4]; p['curSkinId'] = 2" \
  "100 press 105 330" "150 release 105 330"

# The daily panels.
shoot panel_daily_reward "p['coin'] = 8500; p['claimDailyRewardIndex'] = 2; p['claimDailyRewardCounts'] = 2"
shoot panel_daily_quest "$today; p['coin'] = 1800; p['curLevelIndex'] = 3
for q in p['questProgress']:
    q['progress'] = {1: 2, 2: 2, 3: 2, 4: 5, 6: 1, 11: 1}.get(q['questId'], 0)
    q['claimed'] = q['questId'] == 1" "100 press 105 750" "150 release 105 750"
shoot panel_achievement "$today; p['coin'] = 12000; p['curLevelIndex'] = 75; p['claimDailyRewardCounts'] = 12
p['ownedSkinId'] = [1, 2, 3, 4, 5]; p['completedAchievementId'] = [5, 8]" "100 press 105 960" "150 release 105 960"
shoot panel_library "$today; p['curLevelIndex'] = 12" "100 press 975 330" "150 release 975 330" \
  "600 press 320 870" "650 release 320 870"
shoot panel_set_info "$today" "100 press 975 540" "150 release 975 540" "600 press 540 770" \
  "650 release 540 770" "700 text 王小明" "900 press 540 1000" "950 release 540 1000"
# A name of the platform's 20 characters, typed into the name popup with a country chosen: the
# leaderboard ends it in "…" on its row and on the player's own row, with the level and flag.
first="" warm=200 frames=450
shoot panel_leaderboard "$today; p['curLevelIndex'] = 37" "0 wait UI/LeaderboardButton 30000" \
  "100 tap UI/LeaderboardButton" "600 tap UI/SetInfo/Window/Content/Username" \
  "700 text 龙腾四海笑傲江湖天下无双独孤求败问鼎苍穹" "3300 tap UI/SetInfo/Window/Content/Country" \
  "3700 press 540 1206" "3750 release 540 1206" "4100 tap UI/SetInfo/Window/Content/Save"
