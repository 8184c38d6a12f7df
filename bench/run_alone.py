#!/usr/bin/python3
"""Runs every benchmark of the given bench_* programs alone, each in a process of its own (state
one benchmark leaves behind, caches and allocations, never flatters the next), with its frames
presented to a window: under the session's display, or a virtual X server started here when
there is none (--offscreen: no window, nothing presented). Prints one line per benchmark with its
frame-time shares of the 16.7 ms budget.

    bench/run_alone.py [--filter REGEX] [--offscreen] [build/bench/bench_classic_frame ...]

With no programs named, every build/bench/bench_* program is run.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_xvfb():
    for n in range(900, 999):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            break
    proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "2560x2048x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(250):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return proc, f":{n}"
        time.sleep(0.02)
    proc.kill()
    sys.exit("Xvfb did not start")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("programs", nargs="*")
    ap.add_argument("--filter", default=".")
    ap.add_argument("--offscreen", action="store_true")
    args = ap.parse_args()
    programs = args.programs or sorted(glob.glob(os.path.join(ROOT, "build", "bench", "bench_*")))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    xvfb = None
    if args.offscreen:
        env["SDL_VIDEODRIVER"] = "dummy"
    else:
        env.pop("SDL_VIDEODRIVER", None)
        if not env.get("DISPLAY"):
            xvfb, env["DISPLAY"] = start_xvfb()
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores; "
          f"{'offscreen' if args.offscreen else 'display ' + env['DISPLAY']}")
    print(f"{'benchmark':64} {'median':>7} {'p99':>7} {'p99.9':>7} {'max':>7} {'cpu p99':>8} {'cpu max':>8}"
          "  % of 16.7 ms")
    try:
        for program in programs:
            names = subprocess.run([program, "--benchmark_list_tests"], env=env, capture_output=True,
                                   text=True).stdout.split()
            for name in names:
                if not re.search(args.filter, name):
                    continue
                out = subprocess.run([program, f"--benchmark_filter=^{re.escape(name)}$",
                                      "--benchmark_format=json"], env=env, capture_output=True, text=True)
                try:
                    runs = json.loads(out.stdout)["benchmarks"]
                except (ValueError, KeyError):
                    print(f"{name}: no result ({out.stderr.strip()[-200:]})")
                    continue
                for b in runs:
                    if b.get("error_occurred"):
                        print(f"{b['name']}: {b.get('error_message')}")
                        continue
                    cols = [b.get(k) for k in ("median_budget_pct", "p99_budget_pct", "p999_budget_pct",
                                               "max_budget_pct")]
                    cols += [b.get(k, b.get("cpu_" + k.replace("_cpu", ""))) for k in ("p99_cpu_budget_pct",
                                                                                     "max_cpu_budget_pct")]
                    shown = " ".join(f"{c:7.2f}" if c is not None else "      -" for c in cols[:4])
                    shown += " " + " ".join(f"{c:8.2f}" if c is not None else "       -" for c in cols[4:])
                    extra = "" if "presented" not in b else ("  presented" if b["presented"] else "  offscreen")
                    name = b["name"].replace("/iterations:3000", "").replace("/iterations:600", "")
                    print(f"{name[:64]:64} {shown}{extra}", flush=True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
