#!/usr/bin/python3
"""The browser build played on an emulated phone, end to end:

    phone_drive.py --site build/web/site --platform PATH/floorbound-platform \
                   --levels PATH/floorbound-levels --out DIR

floorbound-platform serves the page and its API on loopback; headless Chromium, as a
portrait phone (390 × 844, device pixel ratio 3, touch), opens it: a new player's boot and
real-name form (typed through the phone's keyboard field), the loading bar, the home screen,
the first day's sign-in claimed by a tap, level 1 won by a touch drag, then the page reloaded
and level 2 shown from the profile kept in IndexedDB. Each step leaves a screenshot in DIR
(web_*.png), and the figures (download size, navigation to the first frame and to home) are
printed and written to DIR/web_figures.json.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

NAME = "测试玩家"
ID_CARD = "110105199003071239"
SECRET = "5c3e08d2bd56f8f5b2f6d2a39c4e1a7b"  # the development secret the page is built with

SIGN_IN = "UI/DailyReward/Window/Content"
SIGN_IN_DIM = "UI/DailyReward/Dim@0.5,0.9"
LEVEL = "World/LevelRoot/Level"
HERO_HOME = LEVEL + "/HeroTower/HeroSlot/HeroDrag"
TUTORIAL_CONTINUE = "UI/Tutorial/GuideGO/Round2/Continue"
CARD_BUTTON = "UI/Introduction/Cover/Card/Button"


def solution(levels, level):
    out = subprocess.run([levels, "solve", "--level", str(level)], check=True, text=True,
                         capture_output=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout
    moves = []
    for line in out.splitlines():
        words = line.split()
        # "  1. tower T slot S ..."
        if len(words) >= 5 and words[0].endswith(".") and words[0][:-1].isdigit():
            moves.append((int(words[2]), int(words[4])))
    if not moves:
        raise browser.Failure("no solution for level %d:\n%s" % (level, out))
    return moves


def level_started(phone):
    """Waits for the level screen and closes the cards of the pieces it introduces."""
    since = phone.seen
    phone.wait_log(r"Screen loaded: screens/level\.json")
    _, line = phone.wait_log(r"Pieces to introduce: \d+", since=since)
    for _ in range(int(re.search(r"Pieces to introduce: (\d+)", line).group(1))):
        mark = phone.seen
        phone.tap(CARD_BUTTON)
        phone.wait_log(r"Introduced ", since=mark)


def step(text):
    print("web:", text, flush=True)


def drive(phone, origin, levels, figures):
    phone.open(origin + "/")
    figures["navigation_to_first_frame_ms"] = round(phone.mark("first-frame"))
    step("first frame of the boot screen after %d ms" % figures["navigation_to_first_frame_ms"])
    # Everything has arrived by the first frame; a first visit downloads it all.
    figures["download_bytes"] = phone.downloaded()
    figures["download_bytes_total"] = sum(figures["download_bytes"].values())

    phone.wait_log(r'Received: \{"errno":1,.*"need_real_name":1')
    phone.wait_still("UI/VerifyPanel/Submit")
    phone.shot("web_1_boot_form")
    sound = "return Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
    if phone.js(sound) == "running":
        raise browser.Failure("the sound plays before any gesture")  # the browser would refuse
    phone.tap("UI/VerifyPanel/Name")
    phone.until("the sound to start with the first touch", lambda: phone.js(sound) == "running")
    phone.type(NAME)
    phone.tap("UI/VerifyPanel/Id")
    phone.type(ID_CARD)
    phone.shot("web_2_form_typed")
    phone.tap("UI/VerifyPanel/Submit")
    phone.wait_log(r'Received: \{"errno":1,.*"can_entry_game":1')
    step("the real-name form, typed, was accepted")
    phone.shot("web_3_bar")

    phone.wait_log(r"Screen loaded: screens/home\.json")
    phone.wait_log(r"the sign-in panel opens", since=0)  # logged as the screen loads
    claim = SIGN_IN + "/Day1/ClaimButton"
    phone.wait_still(claim)
    phone.shot("web_4_home_sign_in")
    step("home, the sign-in panel open")
    # The browser refuses the claim's save (its storage full): the player is told, and the
    # save is retried until the browser takes it again.
    phone.js("""
        const put = IDBObjectStore.prototype.put;
        window.floorboundRestorePut = () => { IDBObjectStore.prototype.put = put; };
        IDBObjectStore.prototype.put = function () {
          throw new DOMException("the test fills the storage", "QuotaExceededError");
        };""")
    phone.tap(claim)
    phone.wait_log(r"The browser did not store a write: the disk is full", since=0)
    phone.shot("web_5_sign_in_claimed_save_refused")
    if (phone.profile() or {}).get("coin") == 4000:
        raise browser.Failure("the refused save is in the store")
    phone.js("window.floorboundRestorePut()")
    phone.wait_profile("the first card claimed, saved again",
                       lambda p: p.get("claimDailyRewardIndex") == 1 and p.get("coin") == 4000)
    step("the sign-in card claimed by a tap; its refused save told and retried: 4000 coins stored")
    phone.tap(SIGN_IN_DIM)

    phone.tap("UI/StartButton")
    level_started(phone)
    hero = HERO_HOME
    for tower, slot in solution(levels, 1):
        floor = "%s/VisitTower%d/Slot2_%d" % (LEVEL, tower, slot)
        phone.drag(hero, floor)
        phone.tap(TUTORIAL_CONTINUE)  # level 1's tutorial holds the move until it is read
        phone.wait_log(r"Move to floor %d:%d ended" % (tower, slot), since=0)
        hero = floor + "/HeroDrag"
    phone.wait_log(r"Level 1 won", since=0)
    phone.wait_log(r"The end panel is up", since=0)
    phone.wait_still("UI/EndPanel/Panel/ContinueButton")
    phone.shot("web_6_level_1_won")
    phone.wait_profile("level 2 reached", lambda p: p.get("curLevelIndex") == 2)
    phone.until("the store's writes to be answered",
                lambda: phone.js("return Module.ccall('floorbound_pending_writes', 'number', [], []) == 0"))
    step("level 1 won by a touch drag; level 2 stored")

    phone.reload()
    figures["reload_to_first_frame_ms"] = round(phone.mark("first-frame"))
    phone.wait_log(r'Received: \{"errno":1,.*"need_real_name":0')
    at, _ = phone.wait_log(r"Screen loaded: screens/home\.json")
    # A returning player: no form, straight from the login to home.
    figures["reload_to_home_ms"] = round(at)
    phone.wait_still("UI/StartButton")
    phone.shot("web_7_reloaded_home")
    phone.tap("UI/StartButton")
    level_started(phone)
    phone.wait_still(HERO_HOME)
    profile = phone.profile()
    if not profile or profile.get("curLevelIndex") != 2:
        raise browser.Failure("after the reload the profile is at level %s"
                              % (profile and profile.get("curLevelIndex")))
    phone.shot("web_8_level_2")
    step("reloaded: the player's level 2 is shown")

    # An entry that is not text (no version of the game writes one) is kept aside, not lost.
    phone.driver.execute_async_script("""
        const done = arguments[0];
        const open = indexedDB.open("floorbound");
        open.onsuccess = () => {
          const tx = open.result.transaction("kv", "readwrite");
          tx.objectStore("kv").put({old: 42}, "legacy");
          tx.oncomplete = () => { open.result.close(); done(true); };
        };""")
    phone.reload()
    phone.wait_log(r"A stored entry that is not text was moved aside to legacy\.damaged-")
    aside = phone.driver.execute_async_script("""
        const done = arguments[0];
        const open = indexedDB.open("floorbound");
        open.onsuccess = () => {
          const get = open.result.transaction("aside").objectStore("aside").getAll();
          get.onsuccess = () => { open.result.close(); done(get.result); };
        };""")
    if aside != [{"old": 42}] or phone.stored("legacy") is not None:
        raise browser.Failure("the entry that is not text was not moved aside: %r" % aside)
    if (phone.profile() or {}).get("curLevelIndex") != 2:
        raise browser.Failure("moving an entry aside touched the profile")
    step("an entry that is not text was moved aside, the profile kept")


def without(scratch, out, origin):
    """A browser without WebAssembly, or without storage for the page, gets a clear message."""
    cases = [
        # (what the page lacks, the script that takes it away, what the player is told)
        ("WebAssembly", "delete globalThis.WebAssembly;", "message", "WebAssembly"),
        ("storage", "delete globalThis.indexedDB;", "banner", "进度不会保存"),
    ]
    for i, (what, script, element, told) in enumerate(cases):
        phone = browser.Phone(scratch, out, profile="chromium-without-%d" % i)
        try:
            # Such a browser, as the page sees it.
            phone.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            phone.open(origin + "/")
            text = phone.until("the page to tell " + what + " is missing", lambda: phone.js(
                "const m = document.getElementById(arguments[0]);"
                "return m && getComputedStyle(m).display != 'none' && m.textContent", element))
            if told not in text:
                raise browser.Failure("without %s the page says %s" % (what, text))
            if what == "storage":
                phone.wait_log(r"The browser's storage cannot be used")
                phone.mark("first-frame")  # the game still starts, without saving
            phone.shot("web_%d_without_%s" % (9 + i, what.lower()))
            step("without %s the page says so" % what)
        finally:
            phone.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--platform", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    scratch = browser.scratch_dir("web-phone")
    figures = {}
    platform = phone = None
    ok = False
    started = time.monotonic()
    try:
        platform = browser.Platform(args.platform, args.site, scratch, SECRET)
        phone = browser.Phone(scratch, args.out)
        drive(phone, platform.origin, args.levels, figures)
        without(scratch, args.out, platform.origin)
        ok = True
    except browser.Failure as e:
        print("web: FAILED:", e, flush=True)
        if phone:
            print("web: shot of the failure:", phone.shot("web_failure"))
    finally:
        if phone:
            phone.quit()
        if platform:
            platform.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    figures["seconds"] = round(time.monotonic() - started, 1)
    with open(os.path.join(args.out, "web_figures.json"), "w") as f:
        json.dump(figures, f, indent=2)
    print("web: figures", json.dumps(figures), flush=True)
    print("web: %d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
