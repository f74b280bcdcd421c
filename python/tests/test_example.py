# SPDX-License-Identifier: MIT
"""The documented Python example and the quote of the Dask recipe match the files they quote."""

import os
import re
import subprocess
import sys

import pytest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def page(path, title=None):
    """A page of the documentation, or its section under `## title`."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as file:
        text = file.read()
    if title is None:
        return text
    start = text.index("\n## " + title + "\n")
    end = text.find("\n## ", start + 1)
    return text[start:end]


def blocks(text, language):
    return re.findall(r"```" + language + r"\n(.*?)```", text, re.S)


def read(path):
    """The file as the documentation quotes it: without its licence line."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as file:
        return re.sub(r"^# SPDX-License-Identifier: .*\n", "", file.read(), count=1, flags=re.M)


@pytest.mark.parametrize("path,title", [("README.md", "First examples"), ("docs/python.md", None)])
def test_example_prints_what_the_page_says(path, title):
    text = page(path, title)
    assert blocks(text, "python")[0] == read("python/example.py")
    done = subprocess.run([sys.executable, os.path.join(ROOT, "python", "example.py")],
                          capture_output=True, timeout=60, env=os.environ)
    assert done.returncode == 0, done.stderr
    assert done.stdout.decode("utf-8") == blocks(text, "text")[0]


def test_cluster_page_quotes_the_dask_recipe_as_it_is():
    quoted = blocks(page("docs/cluster.md"), "python")[0]
    assert quoted in read("python/edit_on_dask.py")
