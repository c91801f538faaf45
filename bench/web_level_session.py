#!/usr/bin/python3
"""Level 90 played to its win in the browser build, against the desktop's software renderer,
in one run:

    bench/web_level_session.py --site build/web/site \
        --platform build/release/tools/platform_server/floorbound-platform \
        --levels build/release/tools/levels/floorbound-levels \
        --desktop build/release/bench/level_session_bench

The browser: headless Chromium as a phone (390 x 844 at a device pixel ratio of 3, so a
1170 x 2080 game viewport), a new player brought to level 90 through the stored profile, the
solver's drops made by touch drags. Per frame it gives the game's own work on the page's
thread (update, drawing, handing the frame to WebGL) and the CPU of all of Chromium's
processes (the page, and the GPU process where SwiftShader draws without a GPU). The desktop:
bench/level_session_bench's software case (540 x 960, a fixed step), whose frame time is the
same work with the pixels drawn on the frame thread. The browser runs twice: as the phone, and
at the desktop case's 540 x 960 (the same pixels). Prints the figures as JSON.
"""

import argparse
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402
import phone_drive  # noqa: E402

LEVEL = 90
TICKS = os.sysconf("SC_CLK_TCK")


def chromium_cpu_seconds(profile_dir):
    """CPU time of the Chromium of this run (the process whose command line names its profile)
    and of all its descendants (the page's renderer, the GPU process, ...)."""
    parents, cpu, roots = {}, {}, []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().decode(errors="replace")
        except OSError:
            continue
        parents[pid] = fields[1]
        cpu[pid] = int(fields[11]) + int(fields[12])  # utime, stime
        if profile_dir in cmdline:
            roots.append(pid)
    total = 0
    for pid in cpu:
        p = pid
        while p in parents and p not in roots:
            p = parents[p]
        if p in roots:
            total += cpu[pid]
    return total / TICKS


def browser_session(args, metrics):
    scratch = browser.scratch_dir("web-bench")
    platform = browser.Platform(args.platform, args.site, scratch, phone_drive.SECRET)
    phone = browser.Phone(scratch, scratch, metrics=metrics)
    try:
        phone.open(platform.origin + "/")
        phone.wait_log(r'need_real_name":1')
        phone.tap("UI/VerifyPanel/Name")
        phone.type(phone_drive.NAME)
        phone.tap("UI/VerifyPanel/Id")
        phone.type(phone_drive.ID_CARD)
        phone.tap("UI/VerifyPanel/Submit")
        phone.wait_log(r"Screen loaded: screens/home\.json")
        phone.until("the store's writes",
                    lambda: phone.js("return Module.ccall('floorbound_pending_writes', 'number', [], []) == 0"))
        profile = phone.profile()
        profile["curLevelIndex"] = LEVEL
        phone.driver.execute_async_script("""
            const [text, done] = arguments;
            const open = indexedDB.open("floorbound");
            open.onsuccess = () => {
              const tx = open.result.transaction("kv", "readwrite");
              tx.objectStore("kv").put(text, "player_data");
              tx.oncomplete = () => { open.result.close(); done(true); };
            };""", json.dumps(profile, ensure_ascii=False, separators=(",", ":")))
        phone.reload()
        phone.wait_log(r"Screen loaded: screens/home\.json")
        phone.wait_log(r"the sign-in panel opens", since=0)  # not claimed today
        phone.tap(phone_drive.SIGN_IN_DIM)
        phone.tap("UI/StartButton")
        phone_drive.level_started(phone)
        hero = phone_drive.HERO_HOME
        phone.wait_still(hero)
        moves = phone_drive.solution(args.levels, LEVEL)
        phone.frame_stats()  # from here on
        cpu0, wall0 = chromium_cpu_seconds(scratch), time.monotonic()
        for tower, slot in moves:
            floor = "%s/VisitTower%d/Slot2_%d" % (phone_drive.LEVEL, tower, slot)
            phone.drag(hero, floor)
            phone.wait_log(r"Move to floor %d:%d ended" % (tower, slot), since=0)
            hero = floor + "/HeroDrag"
        phone.wait_log(r"Level %d won" % LEVEL, since=0)
        phone.wait_log(r"The end panel is up", since=0)
        phone.wait_still("UI/EndPanel/Panel/ContinueButton")
        stats = phone.frame_stats()
        cpu, wall = chromium_cpu_seconds(scratch) - cpu0, time.monotonic() - wall0
        stats["chromium_cpu_ms_per_frame"] = round(1000 * cpu / max(1, stats["frames"]), 2)
        stats["wall_ms_per_frame"] = round(1000 * wall / max(1, stats["frames"]), 2)
        stats["moves"] = len(moves)
        phone.shot("web_level_90_won")
        return stats
    finally:
        phone.quit()
        platform.stop()


def desktop_session(binary):
    out = subprocess.run(
        [binary, "--benchmark_filter=Software", "--benchmark_format=json"],
        check=True, capture_output=True, text=True,
        env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")).stdout
    run = json.loads(out)["benchmarks"][0]
    keep = ("frames", "p50_ms", "p99_ms", "max_ms", "max_thread_cpu_ms", "over_16_7ms")
    return {k: run[k] for k in keep if k in run}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for name in ("--site", "--platform", "--levels", "--desktop"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    desktop = desktop_session(args.desktop)
    figures = {"desktop_software_540x960": desktop}
    # The phone, and a page of the desktop window's size (the same pixels as the desktop case).
    for name, metrics in (("browser_phone_1170x2532", browser.PHONE),
                          ("browser_540x960", {"width": 540, "height": 960, "pixelRatio": 1.0,
                                               "touch": True})):
        web = browser_session(args, metrics)
        web["cpu_ratio_to_desktop_p50"] = round(web["chromium_cpu_ms_per_frame"] / desktop["p50_ms"], 2)
        web["work_ratio_to_desktop_p50"] = round(web["p50_ms"] / desktop["p50_ms"], 2)
        figures[name] = web
    print(json.dumps(figures, indent=2))


if __name__ == "__main__":
    main()
