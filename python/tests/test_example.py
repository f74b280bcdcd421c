# SPDX-License-Identifier: MIT
"""The README's Python example and its quote of the Dask recipe match the files they quote."""

import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def section(title):
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    start = text.index("\n## " + title + "\n")
    end = text.find("\n## ", start + 1)
    return text[start:end]


def blocks(text, language):
    return re.findall(r"```" + language + r"\n(.*?)```", text, re.S)


def read(path):
    """The file as the README quotes it: without its licence line."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as file:
        return re.sub(r"^# SPDX-License-Identifier: .*\n", "", file.read(), count=1, flags=re.M)


def test_readme_example_prints_what_the_readme_says():
    text = section("Use from Python")
    assert blocks(text, "python")[0] == read("python/example.py")
    done = subprocess.run([sys.executable, os.path.join(ROOT, "python", "example.py")],
                          capture_output=True, timeout=60, env=os.environ)
    assert done.returncode == 0, done.stderr
    assert done.stdout.decode("utf-8") == blocks(text, "text")[0]


def test_readme_quotes_the_dask_recipe_as_it_is():
    quoted = blocks(section("Past one machine"), "python")[0]
    assert quoted in read("python/edit_on_dask.py")
