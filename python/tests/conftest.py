# SPDX-License-Identifier: MIT
"""Fixtures of the rvnumedit tests: the numedit program to compare with."""

import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def numedit():
    """Path of the numedit program built beside the module (NUMEDIT_EXE)."""
    path = os.environ.get("NUMEDIT_EXE")
    assert path and os.access(path, os.X_OK), "NUMEDIT_EXE must name the built numedit"
    return path


@pytest.fixture(scope="session")
def batch(numedit):
    """Runs numedit --batch (with --raw for bytes, and `options`) over lines
    of cases; returns its result lines as str or bytes, whatever it says on
    stderr."""

    def run(lines, raw=False, options=()):
        data = b"".join(line + b"\n" for line in lines) if raw else \
            "".join(line + "\n" for line in lines).encode("utf-8")
        done = subprocess.run([numedit] + (["--raw"] if raw else []) + list(options) + ["--batch"],
                              input=data, capture_output=True, timeout=120)
        out = done.stdout if raw else done.stdout.decode("utf-8")
        results = out.split(b"\n" if raw else "\n")
        assert results[-1] == (b"" if raw else "")
        return results[:-1]

    return run
