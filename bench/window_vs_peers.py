#!/usr/bin/python3
"""Tessel's games in play beside Debian's (LTris, Quadrapassel, LBreakout2), each under an X server
of its own so that the server's work for it is counted too.

Pairs: Classic vs LTris (its self-playing demo game); Hexa vs Quadrapassel and LTris; the brick
breaker's stage 1 and stage 120 vs LBreakout2 (its first level, the ball launched). Two sizes: a
640 x 960 window on a 1920 x 1200 screen (LTris and LBreakout2 keep their 640 x 480 windows;
Quadrapassel's window is resized to 640 x 960) and full screen on a 1920 x 1080 screen (Tessel's
window covers the screen, as F11 lays it over a display without a window manager; LTris and
LBreakout2 run with their full-screen setting; Quadrapassel's window is resized to the screen).

Each run starts a fresh Xvfb and one program, puts it in play, lets it settle, then measures over a
fixed wall-clock span the CPU time of the program (all threads) and of the X server, as shares of
one core, and the program's peak resident memory. Runs are interleaved (every program once per
round) and medians reported, with Tessel's ratio to each peer (program plus X server). Only
ratios within one run mean anything: the machine is shared.

    bench/window_vs_peers.py [--tessel build/desktop/tessel] [--rounds 3] [--seconds 8]
                             [--sizes 640x960,1920x1080] [--no-install]

The peers and tools come from Debian (ltris, quadrapassel, lbreakout2, xvfb, xdotool); missing
ones are installed with apt-get (as root or through sudo) unless --no-install is given, and then
left out.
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
PEERS = {"ltris": "/usr/games/ltris", "quadrapassel": "/usr/games/quadrapassel",
         "lbreakout2": "/usr/games/lbreakout2"}
# What each of our games is measured against.
PAIRS = [("classic", ["ltris"]), ("hexa", ["quadrapassel", "ltris"]), ("brick:1", ["lbreakout2"]),
         ("brick:120", ["lbreakout2"])]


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
    """A virtual X server of our own on a free display number, `width` x `height`."""

    def __init__(self, width, height):
        # Away from the numbers the windowed tests pick (200 to 699).
        for n in range(800, 900):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", f"{width}x{height}x24", "-nolisten",
                                      "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(250):
            if self.proc.poll() is not None:
                break  # another server took the number first
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                time.sleep(0.3)  # the socket is there a moment before the server answers on it
                return
            time.sleep(0.02)
        raise RuntimeError("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def tessel_script(path, game):
    """Keys as a player plays: Classic and Hexa turn, move and drop a block every 0.75 s (Hexa
    1.5 s), each to another column; the brick breaker launches the ball and sweeps the paddle from side to side."""
    lines = []
    if game.startswith("brick"):
        lines.append("260 key space")
        for i, frame in enumerate(range(300, 60 * 60, 50)):
            key = "left" if i % 2 else "right"
            lines += [f"{frame} keydown {key}", f"{frame + 35} keyup {key}"]
        lines += [f"{f} key space" for f in range(320, 60 * 60, 240)]  # a lost ball comes back
    else:
        # Columns spread from one block to the next, so that the board fills slowly.
        shifts = [0, 3, -3, 1, -2, 2, -1, 4, -4]
        every = 90 if game == "hexa" else 45  # Hexa's columns are short: a block every 1.5 s
        for i, frame in enumerate(range(300, 60 * 60, every)):
            n = shifts[i % len(shifts)]
            lines.append(f"{frame} key up")
            for k in range(abs(n)):
                lines.append(f"{frame + 3 + 3 * k} key {'left' if n < 0 else 'right'}")
            lines.append(f"{frame + 30} key space")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def xdotool(display, *args):
    r = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=False,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return r.stdout


def click(display, x, y, pause=0.8):
    xdotool(display, "mousemove", str(x), str(y))
    time.sleep(0.2)
    xdotool(display, "click", "1")
    time.sleep(pause)
    xdotool(display, "mousemove", "5", "5")  # no tooltip left under the pointer


# The menu entries that start a game, in the peer's 640 x 480 picture (LTris: New Game, Start Game
# with its self-playing "Demo" game type; LBreakout2: Local Game, Start Original Set, then a click
# to launch the ball).
PEER_PLAY = {
    "ltris": [(160, 268), (160, 226)],
    "lbreakout2": [(182, 271), (182, 280), (320, 400), (320, 400)],
}


def start_peer(display, program, size, work):
    full = size != (640, 960)
    os.makedirs(os.path.join(work, ".lgames"), exist_ok=True)
    if program in ("ltris", "lbreakout2") and full:
        with open(os.path.join(work, ".lgames", program + ".conf"), "w") as f:
            f.write("fullscreen=1\n")
    return [PEERS[program]], full


def put_peer_in_play(display, program, size, full):
    width, height = size
    if program == "quadrapassel":
        windows = xdotool(display, "search", "--onlyvisible", "--name", "Quadrapassel").split()
        if not windows:
            raise RuntimeError("no Quadrapassel window")
        click(display, 492, 536)  # its start button, in the window as it opens
        w = windows[0]
        xdotool(display, "windowmove", w, "0", "0")
        xdotool(display, "windowsize", w, str(width), str(height))
        return
    # A full-screen 640 x 480 picture sits in the middle of the screen.
    ox, oy = ((width - 640) // 2, (height - 480) // 2) if full else (0, 0)
    for x, y in PEER_PLAY[program]:
        click(display, ox + x, oy + y)


def run_one(program, size, args, work):
    """One program in play on a fresh X server. Returns (its cpu % of a core, the X server's,
    its peak MB)."""
    width, height = size
    full = size != (640, 960)
    display = Display(width, height) if full else Display(1920, 1200)
    env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy", HOME=work)
    env.pop("SDL_VIDEODRIVER", None)
    game = program.split("/", 1)[1] if program.startswith("tessel/") else None
    if game:
        script = os.path.join(work, "play.txt")
        tessel_script(script, game)
        cmd = [args.tessel, "--data-dir", os.path.join(work, "data"), "--window", f"{width}x{height}",
               "--offline", "--seed", "7", "--start", game, "--input", script]
    else:
        cmd, full = start_peer(display.name, program, size, work)
    proc = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, errors="replace")
    tail = []

    def read_log():
        for line in proc.stderr:
            tail[:] = (tail + [line.strip()])[-3:]

    threading.Thread(target=read_log, daemon=True).start()
    try:
        time.sleep(2.5)
        if not game:
            put_peer_in_play(display.name, program, size, full)
        time.sleep(3.0 if game else 1.0)  # Tessel: past the level's introduction, into play
        if proc.poll() is not None:
            raise RuntimeError(f"{program} ended early (status {proc.returncode}): {' / '.join(tail)}")
        c0, x0, t0 = cpu_seconds(proc.pid), cpu_seconds(display.proc.pid), time.monotonic()
        time.sleep(args.seconds)
        c1, x1, t1 = cpu_seconds(proc.pid), cpu_seconds(display.proc.pid), time.monotonic()
        mb = peak_mb(proc.pid)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        display.close()
    span = t1 - t0
    return (c1 - c0) / span * 100, (x1 - x0) / span * 100, mb


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tessel", default=os.path.join(ROOT, "build", "desktop", "tessel"))
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=8.0)
    ap.add_argument("--sizes", default="640x960,1920x1080")
    ap.add_argument("--no-install", action="store_true")
    args = ap.parse_args()
    if not args.no_install:
        install_peers()
    if not shutil.which("Xvfb") or not shutil.which("xdotool") or not os.path.exists(args.tessel):
        sys.exit("needs Xvfb, xdotool and a built tessel (" + args.tessel + ")")
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")]
    peers = [p for p, path in PEERS.items() if os.path.exists(path)]
    programs = ["tessel/" + game for game, _ in PAIRS] + peers
    load = os.getloadavg()
    runs = {}
    for r in range(args.rounds):
        for size in sizes:
            for program in programs:
                result = None
                for attempt in range(2):  # a peer's menu click can land before its menu is up
                    with tempfile.TemporaryDirectory() as work:
                        try:
                            result = run_one(program, size, args, work)
                            break
                        except RuntimeError as e:
                            print(f"round {r + 1}: {program} {size}: {e}", file=sys.stderr)
                if result is None:
                    continue
                runs.setdefault((program, size), []).append(result)
                print(f"round {r + 1}: {program:18} {size[0]}x{size[1]:<5} cpu {result[0]:5.1f} %  X server "
                      f"{result[1]:5.1f} %  peak {result[2]:5.1f} MB", file=sys.stderr)

    def med(program, size, i):
        values = [v[i] for v in runs.get((program, size), [])]
        return statistics.median(values) if values else None

    load_after = os.getloadavg()
    print(f"\n{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}; medians of {args.rounds} interleaved "
          f"runs of {args.seconds:g} s in play; load average {load[0]:.1f} before, {load_after[0]:.1f} after, "
          f"{os.cpu_count()} cores")
    print(f"{'program':18} {'screen':>10} {'own %':>7} {'X %':>7} {'total %':>8} {'peak MB':>8}")
    for size in sizes:
        for program in programs:
            own, xs, mb = med(program, size, 0), med(program, size, 1), med(program, size, 2)
            if own is not None:
                print(f"{program:18} {size[0]:>5}x{size[1]:<4} {own:7.1f} {xs:7.1f} {own + xs:8.1f} {mb:8.1f}")
    print()
    for size in sizes:
        for game, against in PAIRS:
            us = ("tessel/" + game, size)
            if med(*us, 0) is None:
                continue
            total = med(*us, 0) + med(*us, 1)
            for peer in against:
                if med(peer, size, 0) is None:
                    continue
                theirs = med(peer, size, 0) + med(peer, size, 1)
                print(f"{size[0]}x{size[1]}: {game} / {peer}: {total / theirs:5.2f}x "
                      f"({total:.1f} % vs {theirs:.1f} % of a core, X server included)")


if __name__ == "__main__":
    main()
