#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times the Python module against Python's own number formatting, and the Dask recipe.

Usage: PYTHONPATH=build/bench/python/module:python bench/python-bench.py
           [--values N] [--repeat R] [--lines N] [--dask-repeat R] [--no-dask] [--big N]

1. NumEditPattern("ZZZ,ZZ9.99").edit_many(values) against
   [format(float(v), ",.2f") for v in values], on the same N typical values,
   repetitions interleaved: the median of the repetitions' ratios, their
   range, and the fastest over the fastest.
2. num_edit_str(v, "ZZZ,ZZ9.99") a call against format(float(v), ",.2f") a
   call, each in a list comprehension over the same values, likewise.
3. edit_many over one list of 10,000,000 values (--big): its time, and how
   far the peak memory grows beside the results' own size.
4. The Dask recipe (python/edit_on_dask.py) over 4 files of N lines from
   tools/make-batch-sample.py, on a local cluster of 2 worker processes and
   of 1, against the recipe's own edit_lines run in this one process with no
   Dask; and what starting and stopping the cluster costs.
"""

import argparse
import os
import random
import runpy
import statistics
import subprocess
import sys
import tempfile
import time

import rvnumedit

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PATTERN = "ZZZ,ZZ9.99"


def typical_values(count):
    """Values as tools/make-batch-sample.py makes them, without their commas,
    so that float() reads every one."""
    make_value = runpy.run_path(os.path.join(ROOT, "tools", "make-batch-sample.py"))["make_value"]
    rng = random.Random(932)
    return [make_value(rng).replace(",", "") for _ in range(count)]


def timed(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def compare(name, ours, theirs, repeat):
    """Runs both `repeat` times, interleaved; prints and returns the median ratio."""
    mine, floor = [], []
    for _ in range(repeat):
        mine.append(timed(ours))
        floor.append(timed(theirs))
    ratios = [a / b for a, b in zip(mine, floor)]
    median = statistics.median(ratios)
    print(f"{name}: median {median:.2f}x (range {min(ratios):.2f}x to {max(ratios):.2f}x, "
          f"fastest {min(mine) / min(floor):.2f}x; "
          f"{statistics.median(mine) * 1e3:.0f} ms against {statistics.median(floor) * 1e3:.0f} ms)")
    return median


def bench_module(count, repeat):
    values = typical_values(count)
    compiled = rvnumedit.NumEditPattern(PATTERN)
    num_edit_str = rvnumedit.num_edit_str
    compare(f"edit_many over {count:,} values / format list",
            lambda: compiled.edit_many(values),
            lambda: [format(float(v), ",.2f") for v in values], repeat)
    compare(f"num_edit_str a call / format a call ({count:,} calls)",
            lambda: [num_edit_str(v, PATTERN) for v in values],
            lambda: [format(float(v), ",.2f") for v in values], repeat)


def high_water_mib():
    with open("/proc/self/status") as status:
        return int(next(line for line in status if line.startswith("VmHWM:")).split()[1]) // 1024


def bench_big(count):
    """edit_many over one list of `count` values: its time, and what the peak grew by."""
    values = [f"{n % 1_000_000}.{n % 100}" for n in range(count)]
    compiled = rvnumedit.NumEditPattern(PATTERN)
    before = high_water_mib()
    took = time.perf_counter()
    results = compiled.edit_many(values)
    took = time.perf_counter() - took
    needed = (sys.getsizeof(results) + sum(map(sys.getsizeof, results))) // 2**20
    print(f"edit_many over one list of {count:,} values: {took:.2f} s, peak grew "
          f"{high_water_mib() - before} MiB for {needed} MiB of results")


def bench_dask(lines, repeat):
    import distributed

    import edit_on_dask

    with tempfile.TemporaryDirectory(prefix="python-bench-") as folder:
        paths = []
        for seed in range(4):
            path = os.path.join(folder, f"cases-{seed}.tsv")
            with open(path, "wb") as out:
                subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make-batch-sample.py"),
                                str(lines), "--seed", str(seed)], stdout=out, check=True)
            paths.append(path)
        out_dir = os.path.join(folder, "out")
        os.mkdir(out_dir)

        def one_process():
            # The recipe's own work, block by block, with no Dask.
            for path in paths:
                with open(path, encoding="utf-8", errors="surrogateescape", newline="\n") as file, \
                        open(os.path.join(out_dir, os.path.basename(path)), "wb") as out:
                    first = True
                    while True:
                        block = file.readlines(edit_on_dask.BLOCK_SIZE)
                        if not block:
                            break
                        text, _, _ = edit_on_dask.edit_lines(block, first)
                        out.write(text.encode("utf-8", "surrogateescape"))
                        first = False

        # Both clusters stay up through the runs, which take turns with the
        # single process, so that the machine's load falls on all alike.
        clusters = {}
        for workers in (1, 2):
            start = time.perf_counter()
            cluster = edit_on_dask.local_cluster(workers)
            client = distributed.Client(cluster)
            client.wait_for_workers(workers)
            clusters[workers] = (cluster, client, time.perf_counter() - start)

        def cpu_time(client):
            # Of the workers, and of this process (the client and the scheduler).
            workers = sum(client.run(lambda: sum(os.times()[:2])).values()) if client else 0
            return workers, sum(os.times()[:2])

        wall = {name: [] for name in ("alone", 1, 2)}
        cpu = {name: [] for name in ("alone", 1, 2)}
        worker_cpu = {name: [] for name in ("alone", 1, 2)}
        for _ in range(repeat):
            for name in ("alone", 1, 2):
                client = clusters[name][1] if name != "alone" else None
                before = cpu_time(client)
                if client:
                    wall[name].append(timed(lambda: edit_on_dask.edit_files(client, paths, out_dir)))
                else:
                    wall[name].append(timed(one_process))
                after = cpu_time(client)
                worker_cpu[name].append(after[0] - before[0])
                cpu[name].append(after[0] - before[0] + after[1] - before[1])
        print(f"one process, no Dask, 4 files of {lines:,} lines: "
              f"median {statistics.median(wall['alone']):.2f} s "
              f"(fastest {min(wall['alone']):.2f} s), CPU {statistics.median(cpu['alone']):.2f} s")
        for workers in (1, 2):
            cluster, client, started = clusters[workers]
            start = time.perf_counter()
            client.close()
            cluster.close()
            stopped = time.perf_counter() - start
            ratios = [a / b for a, b in zip(wall[workers], wall["alone"])]
            print(f"Dask, {workers} worker process{'es' if workers > 1 else ''}: "
                  f"median {statistics.median(wall[workers]):.2f} s "
                  f"(fastest {min(wall[workers]):.2f} s), CPU {statistics.median(cpu[workers]):.2f} s "
                  f"(workers {statistics.median(worker_cpu[workers]):.2f} s); "
                  f"median {statistics.median(ratios):.2f}x one process (range {min(ratios):.2f}x "
                  f"to {max(ratios):.2f}x, fastest {min(wall[workers]) / min(wall['alone']):.2f}x); "
                  f"cluster start {started:.2f} s, stop {stopped:.2f} s")
        ratios = [a / b for a, b in zip(wall[2], wall[1])]
        print(f"Dask, 2 worker processes over 1: median {statistics.median(ratios):.2f}x "
              f"(range {min(ratios):.2f}x to {max(ratios):.2f}x)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--values", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--dask-repeat", type=int, default=5)
    parser.add_argument("--no-dask", action="store_true")
    parser.add_argument("--big", type=int, default=10_000_000,
                        help="values of the one long list (0: none)")
    args = parser.parse_args()
    bench_module(args.values, args.repeat)
    if args.big:
        bench_big(args.big)
    if not args.no_dask:
        bench_dask(args.lines, args.dask_repeat)


if __name__ == "__main__":
    main()
