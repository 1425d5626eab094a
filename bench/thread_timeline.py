#!/usr/bin/env python3
# Shows how many threads of a solve are busy over its run: it starts the
# command, reads the state of each of its threads from /proc every few
# milliseconds, and prints the wall time, the serial start (until more than
# three threads exist), the time during which fewer than `cores` threads were
# runnable, the core-seconds left idle then, the mean number of runnable
# threads and the most threads alive at once; with --timeline also one entry
# per tenth of the run ("alive/runnable"). The command's own output follows.
# A runnable thread is not always on a processor: on a shared machine (and
# under the kernel's per-session groups) the threads may wait in the run
# queue for most of their time. The last line therefore splits the threads'
# runnable time, from /proc/.../schedstat, into time on a processor and time
# waiting for one; a high share of the latter says the machine, not the
# program, holds the threads back.
# Usage: bench/thread_timeline.py [--interval MS] [--cores N] [--timeline] -- command ...
# Example (cheron:26 of the long table on eight threads, from a folder that
# holds options.ini and the long problems made by scripts/make_sample_problems.py):
#   bench/thread_timeline.py --cores 8 --timeline -- taskset -c 0-7 build/rel/brenvolt \
#       --options options.ini --all --threads 8 --id 11 --nodes long.cp
import argparse
import os
import subprocess
import sys
import time


def sample(pid, sched):
    """(alive, runnable) threads of the process; None once it is gone. Keeps
    each thread's latest (processor ns, run-queue wait ns) in `sched`."""
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    alive = runnable = 0
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                stat = f.read()
        except OSError:
            continue  # the thread ended meanwhile
        # The name in parentheses may hold blanks: the state follows the last ')'.
        state = stat[stat.rindex(")") + 2:].split(None, 1)[0]
        alive += 1
        if state == "R":
            runnable += 1
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                on_cpu, queued = (int(v) for v in f.read().split()[:2])
            sched[tid] = (on_cpu, queued)
        except (OSError, ValueError):
            pass  # ended meanwhile, or a kernel without scheduler statistics
    return alive, runnable


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--interval", type=float, default=20, help="milliseconds between samples")
    ap.add_argument("--cores", type=int, default=8, help="cores the solve may use")
    ap.add_argument("--timeline", action="store_true")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    cmd = a.command[1:] if a.command[:1] == ["--"] else a.command
    if not cmd:
        ap.error("no command given")
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    rows = []
    sched = {}
    while proc.poll() is None:
        s = sample(proc.pid, sched)
        if s:
            rows.append((time.monotonic() - start, *s))
        time.sleep(a.interval / 1000)
    out, err = proc.communicate()
    wall = time.monotonic() - start
    serial = next((t for t, alive, _ in rows if alive > 3), wall)
    short = idle = area = 0.0
    for (t, _, run), (t2, _, _) in zip(rows, rows[1:] + [(wall, 0, 0)]):
        busy = min(run, a.cores)
        area += busy * (t2 - t)
        if t >= serial and busy < a.cores:
            short += t2 - t
            idle += (a.cores - busy) * (t2 - t)
    print(f"wall {wall:.2f} s, serial start {serial:.2f} s, fewer than {a.cores} runnable for {short:.2f} s "
          f"({idle:.1f} core-s idle), mean runnable {area / wall if wall else 0:.2f}, "
          f"most threads alive {max((r[1] for r in rows), default=0)}")
    if sched:
        on_cpu = sum(v[0] for v in sched.values()) / 1e9
        queued = sum(v[1] for v in sched.values()) / 1e9
        share = queued / (on_cpu + queued) if on_cpu + queued else 0
        print(f"on a processor {on_cpu:.2f} core-s, waiting for one {queued:.2f} core-s "
              f"({100 * share:.0f}% of the runnable time)")
    if a.timeline and rows:
        step = wall / 10
        marks = []
        for k in range(10):
            near = min(rows, key=lambda r: abs(r[0] - k * step))
            marks.append(f"{near[0]:.1f}s {near[1]}/{near[2]}")
        print("timeline (alive/runnable): " + " | ".join(marks))
    sys.stdout.write(out.decode(errors="replace"))
    sys.stderr.write(err.decode(errors="replace"))
    return proc.returncode


if __name__ == "__main__":
    sys.exit(main())
