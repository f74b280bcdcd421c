# SPDX-License-Identifier: MIT
"""The Dask recipe: edits on a local cluster of two worker processes agree with numedit --batch."""

import os
import random
import re
import subprocess
import sys

import psutil
import pytest

import edit_on_dask

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "edit_on_dask.py")
TIMEOUT = 120  # seconds, for each step

PATTERNS = ["", "ZZZ9", "Z,ZZZ,ZZ9", "ZZ9.99", "ZZZ,ZZ9.99", "999.99", "---9", "--,--9.99",
            "+++,++9.99", "¥¥¥,¥¥9", "\\\\\\\\,\\\\9", "ZZ9.ZZ", "漢9.9"]
# Lines numedit takes apart in its own ways, or cannot edit.
ODD_LINES = [b"", b"7", b"12\tZZ9\r", b"1\t2\t3", b"\xe2\x82\xac\tZZ9", b"1\t\xe2\x82\xac",
             b"\x81\x80\tZZ9", b"1.\xe6\xbc\xa2\t9.9", b"\xef\xbb\xbf5\tZZ9", b"1\x002\tZZ9",
             b"5\tZ\x009"]


def write_cases(path, rng, lines, bom):
    out = [b"\xef\xbb\xbf" if bom else b""]
    for number in range(lines):
        if number % 97 == 0:
            out.append(rng.choice(ODD_LINES) + b"\n")
            continue
        value = rng.choice(["", "-", "+"]) + str(rng.randrange(10 ** rng.randint(1, 9)))
        if rng.random() < 0.4:
            value += "." + str(rng.randrange(100))
        out.append(f"{value}\t{rng.choice(PATTERNS)}\n".encode("utf-8"))
    with open(path, "wb") as file:
        # One file ends without a newline.
        file.write(b"".join(out).rstrip(b"\n") if bom else b"".join(out))


@pytest.fixture(scope="module")
def cases(tmp_path_factory):
    folder = tmp_path_factory.mktemp("cases")
    rng = random.Random(17)
    paths = []
    for index, lines in enumerate([6000, 4500, 1, 3000, 0]):
        path = folder / f"cases-{index}.tsv"
        write_cases(path, rng, lines, bom=index == 1)
        paths.append(str(path))
    # numedit edits nothing of a file in UTF-16.
    utf16 = folder / "cases-utf16.tsv"
    utf16.write_bytes("12\tZZ9\n".encode("utf-16"))
    return paths + [str(utf16)]


def numedit_batch(numedit, path):
    done = subprocess.run([numedit, "--batch", path], capture_output=True, timeout=TIMEOUT)
    bad = [int(n) for n in re.findall(rb"^numedit: line (\d+):", done.stderr, re.M)]
    return done.stdout, bad


def bad_lines(messages, path):
    return [int(n) for n in re.findall(r"^" + re.escape(path) + r": line (\d+):",
                                       "\n".join(messages), re.M)]


def test_two_worker_processes_edit_as_numedit_does(cases, numedit, tmp_path):
    cluster = edit_on_dask.local_cluster(2)
    try:
        with edit_on_dask.distributed.Client(cluster, timeout=f"{TIMEOUT}s") as client:
            client.wait_for_workers(2, timeout=TIMEOUT)
            info = client.scheduler_info()
            addresses = [info["address"]] + [a for address, worker in info["workers"].items()
                                             for a in (address, worker["nanny"])]
            assert all(a.startswith("tcp://127.0.0.1:") for a in addresses), addresses
            pids = set(client.run(os.getpid).values()) | {os.getpid()}
            assert len(pids) == 3
            # Every socket that the scheduler, the nannies and the workers
            # listen on, HTTP included, is on the loopback address.
            listening = [(pid, c.laddr) for pid in pids
                         for c in psutil.Process(pid).connections(kind="inet")
                         if c.status == psutil.CONN_LISTEN]
            assert len(listening) >= 5
            assert all(address.ip == "127.0.0.1" for _, address in listening), listening
            # Small blocks: every file but the one-line one spans several partitions.
            messages = edit_on_dask.edit_files(client, cases, str(tmp_path), block_size=16384,
                                               timeout=TIMEOUT)
    finally:
        cluster.close(timeout=TIMEOUT)
    assert cluster.status.name == "closed"
    for path in cases:
        expected, bad = numedit_batch(numedit, path)
        with open(tmp_path / os.path.basename(path), "rb") as result:
            assert result.read() == expected, path
        assert bad_lines(messages, path) == bad, path
    assert messages[-1].endswith("cases-utf16.tsv: input looks like UTF-16; convert it to UTF-8")
    assert len(messages) > 20  # bad lines among them


def test_the_script_runs_its_own_cluster(cases, numedit, tmp_path):
    done = subprocess.run([sys.executable, SCRIPT, "--workers", "2", str(tmp_path)] + cases[:2],
                          capture_output=True, text=True, timeout=2 * TIMEOUT)
    assert done.returncode == 1  # some lines are bad
    for path in cases[:2]:
        expected, bad = numedit_batch(numedit, path)
        with open(tmp_path / os.path.basename(path), "rb") as result:
            assert result.read() == expected, path
        assert bad_lines([m.removeprefix("edit_on_dask: ") for m in done.stderr.splitlines()],
                         path) == bad
