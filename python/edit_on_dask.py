#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Edits VALUE<TAB>PATTERN files on a Dask cluster, as numedit --batch does.

Usage: python/edit_on_dask.py [--scheduler ADDRESS | --workers N]
           [--raw] [--status] [--strict] [--header] [--pattern P] OUTDIR FILE...

Each FILE is read in blocks of whole lines; the workers edit every block with
numedit's own line engine (rvnumedit.edit_batch_to), and OUTDIR/<name of FILE>
receives byte for byte what `numedit --batch [options] FILE` prints. A line
numedit cannot edit gives an empty result line and a message on stderr, and
the exit status is then 1; a file in UTF-16 is refused whole, as numedit
refuses it, and gives no result file.

Nothing is lost: each block's result is written by its worker to a part
file in OUTDIR, and the parts are joined into a temporary file in OUTDIR,
renamed into place only when every block of it has arrived, so a run that
fails part way leaves no partial result under a final name. An OUTDIR/<name>
that is one of the FILEs, or two FILEs of one name, are refused before any
work is done (exit 1), the files untouched.

Without --scheduler, a local cluster of N worker processes (2) is started on
127.0.0.1 and stopped at the end. With --scheduler, every worker of that
cluster needs the module (the package python3-rvnumedit) and must see the
FILEs and OUTDIR at the same paths.
"""

import argparse
import os
import secrets
import sys

# Dask is imported where it is used, so that a run refused is refused at once.

# Input bytes a block (8 MiB). Each block costs the client, the scheduler
# and its worker a few milliseconds besides the editing, so blocks are
# large; a worker holds no more than the block's input, as numedit's line
# engine edits it 64 KiB at a time and writes the results as it goes. A file
# of 16 MB is still shared out between two workers.
BLOCK_SIZE = 2**23


class Refused(Exception):
    """A run that would lose data or cannot start; its message, before any work."""


def read_lines(path, offset, size):
    """The lines of `path` that start in its bytes [offset, offset + size)."""
    with open(path, "rb") as file:
        begin = offset
        if offset:
            file.seek(offset - 1)
            file.readline()  # the line under way at `offset` is the block before's
            begin = file.tell()
        # The block ends with the line under way at its last byte: found
        # first, so that the block is read in one piece and never copied.
        end = begin
        if begin < offset + size:
            file.seek(offset + size - 1)
            file.readline()
            end = file.tell()
        file.seek(begin)
        return file.read(end - begin)


def edit_block(path, offset, size, options, part, temporary):
    """Edits a block of whole lines on a worker, as numedit --batch edits them,
    into the new file `part`.

    The worker reads the block and writes its result itself, so that only a
    few numbers travel back. Returns (lines read, [(line within the block,
    message)]); line 0 is a problem of the whole input (UTF-16), which then
    has no result and leaves no part. `temporary` is the file the client
    gathers the parts into: where it is gone, the run was given up while
    this block was under way, and the part is removed again.
    """
    import rvnumedit

    descriptor = os.open(part, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
    try:
        count, problems = rvnumedit.edit_batch_to(descriptor, read_lines(path, offset, size),
                                                  start=offset == 0, **options)
    finally:
        os.close(descriptor)
    # The part exists before this look: a client that gave up removed
    # `temporary` first and then removes every part it finds, this one
    # among them, or this look finds `temporary` gone.
    if any(number == 0 for number, _ in problems) or not os.path.exists(temporary):
        remove(part)
    return count, problems


def remove(path):
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass


def append(descriptor, part):
    """Appends the whole file `part` to the open file `descriptor`, copied by
    the kernel where the file system lets it."""
    with open(part, "rb") as source:
        try:
            while os.copy_file_range(source.fileno(), descriptor, 2**30):
                pass
            return
        except OSError:
            pass  # no copy_file_range here: the rest the plain way
        while chunk := source.read(2**20):
            view = memoryview(chunk)
            while view:
                view = view[os.write(descriptor, view):]


def plan(paths, out_dir):
    """The result path of each input path; Refused where the run would lose data."""
    if not os.path.isdir(out_dir):
        raise Refused(f"{out_dir}: not a directory")
    outputs = {}
    for path in paths:
        try:
            with open(path, "rb"):
                pass
        except OSError as error:
            raise Refused(f"{path}: {error.strerror}") from None
        if os.path.isdir(path):
            raise Refused(f"{path}: is a directory")
        out = os.path.join(out_dir, os.path.basename(path))
        if out in outputs:
            raise Refused(f"{outputs[out]} and {path} would both be written to {out}; "
                          "edit them into different folders")
        outputs[out] = path
    for out in outputs:
        if not os.path.lexists(out):
            continue
        for path in paths:
            if os.path.exists(out) and os.path.samefile(out, path):
                raise Refused(f"{out} would overwrite the input {path}; choose another OUTDIR")
    return [(path, out) for out, path in outputs.items()]


def temporary_file(out):
    """A new file beside `out`, to be renamed to it: (path, open file)."""
    folder, name = os.path.split(out)
    while True:
        path = os.path.join(folder, f".{name}.{secrets.token_hex(4)}.part")
        try:
            descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
        except FileExistsError:
            continue
        return path, os.fdopen(descriptor, "wb")


def edit_files(client, paths, out_dir, block_size=BLOCK_SIZE, timeout=None, **options):
    """Edits each of `paths` on the cluster of `client` into `out_dir`.

    `options` are edit_batch's (raw, status, strict, header, pattern).
    Returns the problems as "FILE: line N: message" texts, in input order;
    waits `timeout` seconds at most for each block (None: no limit). Raises
    Refused, before any work, where the run would lose data; any other
    failure leaves no partial result under a final name.

    Each worker writes its blocks' results to part files beside the result
    (the workers must see `out_dir` at the same path); the client then
    joins them, in order, into a temporary file renamed into place.
    """
    jobs = []
    try:
        blocks = []  # edit_block's arguments, all submitted at once
        for path, out in plan(paths, out_dir):
            temporary, file = temporary_file(out)
            file.close()
            parts = [f"{temporary}.{index}"
                     for index in range(-(-os.path.getsize(path) // block_size))]
            blocks += [(path, index * block_size, block_size, options, part, temporary)
                       for index, part in enumerate(parts)]
            jobs.append((path, out, temporary, parts, []))
        futures = iter(client.map(edit_block, *zip(*blocks), pure=False) if blocks else [])
        for _, _, _, parts, mine in jobs:
            mine += [next(futures) for _ in parts]
        messages = []
        for path, out, temporary, parts, futures in jobs:
            done = 0  # lines before the block being read
            refused = False
            for future in futures:
                count, problems = future.result(timeout)
                if any(number == 0 for number, _ in problems):
                    refused = True
                    messages += [f"{path}: {message}" for number, message in problems
                                 if number == 0]
                    break
                messages += [f"{path}: line {done + number}: {message}"
                             for number, message in problems]
                done += count
            if not refused:
                descriptor = os.open(temporary, os.O_WRONLY)
                try:
                    for part in parts:
                        append(descriptor, part)
                finally:
                    os.close(descriptor)
                os.replace(temporary, out)
            # Let go of the blocks: the cluster forgets them (a cancel would
            # wait on the scheduler).
            futures.clear()
            give_up(temporary, parts)
        return messages
    finally:
        for _, _, temporary, parts, futures in jobs:
            if futures:  # given up part way: stop the blocks not yet begun
                client.cancel(futures)
            give_up(temporary, parts)


def give_up(temporary, parts):
    """Removes a result's temporary file, then its parts: a block still under
    way finds the temporary file gone and removes its own part."""
    remove(temporary)
    for part in parts:
        remove(part)


def check_pattern(options):
    """Refused for a --pattern that numedit would refuse, before a cluster is started."""
    if options.get("pattern") is None:
        return
    try:
        import rvnumedit
    except ImportError:  # the workers have the module, this machine not: they say
        return
    try:
        rvnumedit.edit_batch(b"", **options)
    except ValueError as error:
        raise Refused(str(error)) from None


def local_cluster(workers):
    """A cluster of `workers` processes on this machine, reached on 127.0.0.1 only.

    The scheduler and every worker also serve HTTP (health, metrics, and the
    dashboard where bokeh is installed): on 127.0.0.1 too, at a free port.
    """
    import dask
    import distributed

    # Dask starts its workers with MALLOC_TRIM_THRESHOLD_ set, which also
    # fixes glibc's mmap threshold at 128 KiB: every block read is then a
    # fresh mmap whose pages fault in one by one, and a worker takes half as
    # long again. The workers here hold a block or two at most, so glibc's
    # own adaptive thresholds serve them better.
    environ = {name: value
               for name, value in dask.config.get("distributed.nanny.pre-spawn-environ").items()
               if name != "MALLOC_TRIM_THRESHOLD_"}
    with dask.config.set({"distributed.nanny.pre-spawn-environ": environ}):
        return distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                        host="127.0.0.1", dashboard_address="127.0.0.1:0",
                                        worker_dashboard_address="127.0.0.1:0")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of the local cluster (2)")
    for flag, meaning in [("--raw", "code page 932 bytes in and out"),
                          ("--status", "a status word after each result"),
                          ("--strict", "a VALUE that is not a plain number is a bad line"),
                          ("--header", "each FILE's first line is a heading, skipped")]:
        parser.add_argument(flag, action="store_true", help=meaning + ", as numedit's")
    parser.add_argument("--pattern", help="every line is a VALUE under PATTERN, as numedit's")
    parser.add_argument("out_dir")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    options = {name: getattr(args, name) for name in ("raw", "status", "strict", "header")}
    if args.pattern is not None:
        options["pattern"] = os.fsencode(args.pattern) if args.raw else args.pattern
    try:
        plan(args.files, args.out_dir)  # refused before a cluster is started
        check_pattern(options)
    except Refused as error:
        print(f"edit_on_dask: {error}", file=sys.stderr)
        return 1
    import distributed

    if args.scheduler:
        client = distributed.Client(args.scheduler, timeout="60s")
        cluster = None
    else:
        cluster = local_cluster(args.workers)
        client = distributed.Client(cluster, timeout="60s")
    try:
        messages = edit_files(client, args.files, args.out_dir, **options)
    except (Refused, OSError, distributed.TimeoutError) as error:
        # The files changed since the first look, or the cluster failed.
        messages = [str(error) or type(error).__name__]
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    for message in messages:
        print(f"edit_on_dask: {message}", file=sys.stderr)
    return 1 if messages else 0


if __name__ == "__main__":
    sys.exit(main())
