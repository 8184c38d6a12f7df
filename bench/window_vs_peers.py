#!/usr/bin/python3
"""Tessel's window beside two Debian puzzle/arcade games (LTris, LBreakout2) under Xvfb.

For each program and scenario (an idle menu, a game in play) it starts the program in a virtual X
server, lets it settle, then measures over a fixed wall-clock span the CPU time of all its threads
as a share of one core, and its peak resident memory. Runs are interleaved (every program once per
round) and the medians are reported with Tessel's ratio to each peer. Tessel's own log gives the
time of its first frame. Only ratios and medians mean anything here: the machine is shared.

    bench/window_vs_peers.py [--tessel build/desktop/tessel] [--rounds 3] [--seconds 6]
                             [--variants auto,gpu] [--no-install]

The peers come from Debian ("ltris", "lbreakout2"); when missing they are installed with apt-get
(as root or through sudo) unless --no-install is given, and then left out.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
PEERS = {"ltris": "/usr/games/ltris", "lbreakout2": "/usr/games/lbreakout2"}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime, all threads


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def install_peers():
    missing = [p for p, path in PEERS.items() if not os.path.exists(path)]
    tools = [t for t in ("Xvfb", "xdotool") if not shutil.which(t)]
    packages = missing + [{"Xvfb": "xvfb", "xdotool": "xdotool"}[t] for t in tools]
    if not packages:
        return
    prefix = [] if os.geteuid() == 0 else (["sudo"] if shutil.which("sudo") else None)
    if prefix is None:
        print(f"cannot install {' '.join(packages)}: not root and no sudo", file=sys.stderr)
        return
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(prefix + ["apt-get", "install", "-y", *packages], env=env, check=False,
                   stdout=subprocess.DEVNULL)


class Display:
    """A virtual X server of our own on a free display number."""

    def __init__(self):
        # Away from the numbers the windowed tests pick (200 to 699).
        for n in range(800, 900):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(250):
            if self.proc.poll() is not None:
                break  # another server took the number first
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return
            time.sleep(0.02)
        raise RuntimeError("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def classic_script(path):
    """Moves, turns and drops: a block every 0.75 s, two or three moves each."""
    lines = []
    keys = ["left", "right", "up"]
    for i, frame in enumerate(range(240, 60 * 60, 45)):
        for k in range(2 + i % 2):
            lines.append(f"{frame + 6 * k} key {keys[(i + k) % 3]}")
        lines.append(f"{frame + 30} key space")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(display, x, y, pause=0.8):
    xdotool(display, "mousemove", str(x), str(y))
    time.sleep(0.2)
    xdotool(display, "click", "1")
    time.sleep(pause)


# The peers open their 640 x 480 window at the top-left corner of the screen; these are the menu
# entries that start a game (LTris: New Game, Start Game with its self-playing "Demo" game type;
# LBreakout2: Local Game, Start Original Set, then a click to launch the ball).
PEER_PLAY = {
    "ltris": [(160, 268), (160, 226)],
    "lbreakout2": [(182, 271), (182, 280), (320, 400), (320, 400)],
}


def run_one(display, program, scenario, args, work):
    """Starts one program, settles, measures. Returns (cpu share of a core in %, peak MB, first frame
    ms as seen from here, first frame ms as the program's log gives it)."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=work)
    env.pop("SDL_VIDEODRIVER", None)
    first = {}
    if program.startswith("tessel"):
        cmd = [args.tessel, "--data-dir", os.path.join(work, "data"), "--window", "640x960", "--offline",
               "--seed", "7"]
        if program != "tessel":
            cmd += ["--renderer", program.split(":", 1)[1]]
        if scenario == "menu":
            cmd += ["--start", "menu"]
        else:
            script = os.path.join(work, "play.txt")
            classic_script(script)
            cmd += ["--start", "classic", "--input", script]
    else:
        cmd = [PEERS[program]]
    started = time.monotonic()
    proc = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, errors="replace")

    tail = []

    def read_log():
        for line in proc.stderr:
            tail[:] = (tail + [line.strip()])[-3:]
            if "first frame shown" in line and "ms" not in first:
                first["ms"] = (time.monotonic() - started) * 1000
                first["own"] = float(line.split("shown")[1].split()[0])

    reader = threading.Thread(target=read_log, daemon=True)
    reader.start()
    try:
        time.sleep(2.0)
        if scenario == "play" and program in PEER_PLAY:
            for x, y in PEER_PLAY[program]:
                click(display, x, y)
        time.sleep(1.0)
        if proc.poll() is not None:
            raise RuntimeError(f"{program} ended early (status {proc.returncode}): {' / '.join(tail)}")
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(args.seconds)
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        mb = peak_mb(proc.pid)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return (c1 - c0) / (t1 - t0) * 100, mb, first.get("ms"), first.get("own")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tessel", default=os.path.join(ROOT, "build", "desktop", "tessel"))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=6.0)
    ap.add_argument("--variants", default="auto",
                    help="Tessel's --renderer values to run, comma-separated (auto, gpu, software)")
    ap.add_argument("--no-install", action="store_true")
    args = ap.parse_args()
    if not args.no_install:
        install_peers()
    if not shutil.which("Xvfb") or not os.path.exists(args.tessel):
        sys.exit("needs Xvfb and a built tessel (" + args.tessel + ")")

    programs = [("tessel" if v == "auto" else "tessel:" + v) for v in args.variants.split(",")]
    peers = [p for p, path in PEERS.items() if os.path.exists(path)]
    if not shutil.which("xdotool"):
        print("xdotool missing: the peers are measured at their menus only", file=sys.stderr)
    runs = {}
    display = Display()
    try:
        for r in range(args.rounds):
            for scenario in ("menu", "play"):
                for program in programs + peers:
                    if scenario == "play" and program in peers and not shutil.which("xdotool"):
                        continue
                    result = None
                    for attempt in range(2):  # a peer's menu click can land before its menu is up
                        with tempfile.TemporaryDirectory() as work:
                            try:
                                result = run_one(display.name, program, scenario, args, work)
                                break
                            except RuntimeError as e:
                                print(f"round {r + 1}: {program} {scenario}: {e}", file=sys.stderr)
                    if result is None:
                        continue
                    runs.setdefault((program, scenario), []).append(result)
                    print(f"round {r + 1}: {program:16} {scenario:5} cpu {result[0]:6.1f} %  peak "
                          f"{result[1]:6.1f} MB", file=sys.stderr)
    finally:
        display.close()

    def med(program, scenario, i):
        values = [v[i] for v in runs.get((program, scenario), []) if v[i] is not None]
        return statistics.median(values) if values else None

    print(f"\nmedians of {args.rounds} interleaved runs, {args.seconds:g} s each, 640-pixel-wide windows")
    print(f"{'program':16} {'scenario':8} {'cpu % of a core':>16} {'peak MB':>8}")
    for scenario in ("menu", "play"):
        for program in programs + peers:
            cpu, mb = med(program, scenario, 0), med(program, scenario, 1)
            if cpu is not None:
                print(f"{program:16} {scenario:8} {cpu:16.1f} {mb:8.1f}")
    print()
    for program in programs:
        for scenario in ("menu", "play"):
            for peer in peers:
                cpu, pcpu = med(program, scenario, 0), med(peer, scenario, 0)
                mb, pmb = med(program, scenario, 1), med(peer, scenario, 1)
                if cpu is not None and pcpu:
                    print(f"{program} / {peer} ({scenario}): cpu {cpu / pcpu:5.2f}x  memory {mb / pmb:5.2f}x")
        ff, own = med(program, "menu", 2), med(program, "menu", 3)
        if ff is not None:
            print(f"{program}: first frame {ff:.0f} ms after the start (median; its own log: {own:.0f} ms)")


if __name__ == "__main__":
    main()
