#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs every shell example of the README and of docs/numedit.md as written.

An example is a `$ COMMAND` line in a ```sh block (a line ending in `|` or
`\\` goes on to the next) and the lines after it, what the command prints:
its output, then what it writes to stderr. The commands run from a scratch
folder that looks like the top of the tree (docs/, common/ and python/ of the
source, build/default the build being tested), after the README's
`export PATH=$PWD/build/default/cli:$PATH`. The README's C++ example must also
be docs/example.cpp, as that command builds it, and its JavaScript example
docs/web.md's, which the npm package's test runs.

Usage: doc-examples.py SOURCE_DIR BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

PAGES = ["README.md", "docs/numedit.md"]


def examples(text):
    """(command, expected output) for each `$` line of the page's sh blocks."""
    found = []
    for block in re.findall(r"^```sh\n(.*?)^```$", text, re.S | re.M):
        lines = block.splitlines()
        i = 0
        while i < len(lines):
            if not lines[i].startswith("$ "):
                i += 1
                continue
            command = lines[i][2:]
            while command.endswith(("|", "\\")):
                i += 1
                command += "\n" + lines[i]
            i += 1
            output = []
            while i < len(lines) and not lines[i].startswith("$ "):
                output.append(lines[i] + "\n")
                i += 1
            found.append((command, "".join(output)))
    return found


def main():
    source, build = (os.path.abspath(path) for path in sys.argv[1:3])
    failures = 0
    with tempfile.TemporaryDirectory() as top:
        for name in ("docs", "common", "python"):
            os.symlink(os.path.join(source, name), os.path.join(top, name))
        os.mkdir(os.path.join(top, "build"))
        os.symlink(build, os.path.join(top, "build", "default"))
        env = dict(os.environ, LC_ALL="C.UTF-8")
        env["PATH"] = os.path.join(top, "build", "default", "cli") + os.pathsep + env["PATH"]
        count = 0
        for page in PAGES:
            with open(os.path.join(source, page), encoding="utf-8") as file:
                text = file.read()
            for command, expected in examples(text):
                count += 1
                done = subprocess.run(["bash", "-c", command], cwd=top, env=env,
                                      capture_output=True, timeout=120)
                got = (done.stdout + done.stderr).decode("utf-8", "replace")
                if got != expected:
                    failures += 1
                    print(f"{page}: $ {command}\n--- shown\n{expected}--- printed\n{got}",
                          file=sys.stderr)
        if count == 0:
            print("no examples found", file=sys.stderr)
            return 1

    with open(os.path.join(source, "README.md"), encoding="utf-8") as file:
        shown = re.findall(r"^```cpp\n(.*?)^```$", file.read(), re.S | re.M)
    with open(os.path.join(source, "docs", "example.cpp"), encoding="utf-8") as file:
        quoted = re.sub(r"^// SPDX-License-Identifier: .*\n", "", file.read(), count=1)
    if quoted not in shown:
        failures += 1
        print("the README's C++ example differs from docs/example.cpp", file=sys.stderr)

    # The README's JavaScript example and its output are docs/web.md's, which
    # the npm package's test runs.
    def package_blocks(page):
        with open(os.path.join(source, page), encoding="utf-8") as file:
            return re.findall(r"<!-- (example|output): package[^\n]*-->\n```\w+\n(.*?)```\n",
                              file.read(), re.S)
    readme_js = package_blocks("README.md")
    if not readme_js or readme_js != package_blocks(os.path.join("docs", "web.md")):
        failures += 1
        print("the README's JavaScript example differs from docs/web.md's", file=sys.stderr)
    if failures:
        return 1
    print(f"{count} examples print what the pages show")
    return 0


if __name__ == "__main__":
    sys.exit(main())
