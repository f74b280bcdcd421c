#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Edits VALUE<TAB>PATTERN files on a Dask cluster, as numedit --batch does.

Usage: python/edit_on_dask.py [--scheduler ADDRESS | --workers N] OUTDIR FILE...

Each FILE is read as a dask.bag in blocks of whole lines; the workers edit
every block with the rvnumedit module, and OUTDIR/<name of FILE> receives one
result line for each input line, in input order: byte for byte what
`numedit --batch FILE` prints. A line numedit cannot edit gives an empty
result line and a message on stderr, and the exit status is then 1.

Without --scheduler, a local cluster of N worker processes (2) is started on
127.0.0.1 and stopped at the end. With --scheduler, every worker of that
cluster needs the module: the package python3-rvnumedit.
"""

import argparse
import os
import sys

import dask
import dask.bag
import distributed

# Input bytes a partition: large enough that a worker's time goes to editing.
BLOCK_SIZE = 8 * 2**20


def edit_lines(lines, first):
    """Edits one partition's lines, as numedit --batch edits its input lines.

    Runs on a worker. `lines` end with "\\n" (the last may not); `first` says
    that they start their file, where a byte-order mark is skipped. Returns
    the results as one text, each line ended by "\\n", and the problems as
    (line number within the partition, message) pairs.
    """
    import rvnumedit

    patterns = {}  # each pattern analysed once a partition
    results = []
    problems = []
    for number, line in enumerate(lines, 1):
        if line.endswith("\n"):
            line = line[:-1]
        if line.endswith("\r"):
            line = line[:-1]
        if first and number == 1 and line.startswith("\ufeff"):
            line = line[1:]
        value, _, pattern = line.partition("\t")
        try:
            if "\0" in line:
                offset = len(line[:line.index("\0")].encode("utf-8", "surrogateescape"))
                raise ValueError(f"NUL at byte offset {offset} (only --raw takes a NUL, "
                                 "as the end of a text)")
            if "\t" in pattern:
                raise ValueError("more than one tab")
            compiled = patterns.get(pattern)
            if compiled is None:
                compiled = patterns[pattern] = rvnumedit.NumEditPattern(pattern)
            results.append(compiled.edit(value))
        except ValueError as error:
            results.append("")
            problems.append((number, str(error)))
    results.append("")
    return "\n".join(results), len(lines), problems


def edit_files(client, paths, out_dir, block_size=BLOCK_SIZE, timeout=None):
    """Edits each of `paths` on the cluster of `client` into `out_dir`.

    Returns the problems as "FILE: line N: message" texts, in input order;
    waits `timeout` seconds at most for each partition (None: no limit).
    """
    jobs = []
    for path in paths:
        with open(path, "rb") as file:
            start = file.read(2)
        if start in (b"\xff\xfe", b"\xfe\xff"):  # numedit edits none of it
            jobs.append((path, None))
            continue
        if not start:  # nothing to edit, and no block for Dask to read
            jobs.append((path, []))
            continue
        bag = dask.bag.read_text(path, blocksize=block_size, linedelimiter="\n",
                                 encoding="utf-8", errors="surrogateescape")
        parts = [dask.delayed(edit_lines)(part, index == 0)
                 for index, part in enumerate(bag.to_delayed())]
        jobs.append((path, client.compute(parts)))
    messages = []
    for path, futures in jobs:
        done = 0  # lines before the partition being written
        with open(os.path.join(out_dir, os.path.basename(path)), "wb") as out:
            if futures is None:
                messages.append(f"{path}: input looks like UTF-16; convert it to UTF-8")
                continue
            for future in futures:
                text, count, problems = future.result(timeout)
                out.write(text.encode("utf-8", "surrogateescape"))
                messages += [f"{path}: line {done + number}: {message}"
                             for number, message in problems]
                done += count
    return messages


def local_cluster(workers):
    """A cluster of `workers` processes on this machine, reached on 127.0.0.1 only.

    The scheduler and every worker also serve HTTP (health, metrics, and the
    dashboard where bokeh is installed): on 127.0.0.1 too, at a free port.
    """
    return distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                    host="127.0.0.1", dashboard_address="127.0.0.1:0",
                                    worker_dashboard_address="127.0.0.1:0")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of the local cluster (2)")
    parser.add_argument("out_dir")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.scheduler:
        client = distributed.Client(args.scheduler, timeout="60s")
        cluster = None
    else:
        cluster = local_cluster(args.workers)
        client = distributed.Client(cluster, timeout="60s")
    try:
        messages = edit_files(client, args.files, args.out_dir)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    for message in messages:
        print(f"edit_on_dask: {message}", file=sys.stderr)
    return 1 if messages else 0


if __name__ == "__main__":
    sys.exit(main())
