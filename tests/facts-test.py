#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks every tier's copy of the C interface's facts, and of the version,
against the one table (common/rvnumedit-facts.json) and project().

Usage: facts-test.py --source DIR --build DIR --library SO --numedit EXE
           [--python-module DIR] [--npm-tarball TGZ] [--postgresql-stage DIR]
           [--java-jar JAR]

Each tier is checked as a user meets it: the header and the library as a C
program sees them, numedit's help, the Python module and its stub, the npm
package as installed from its tarball, the PostgreSQL extension's staged
files. A tier whose option is not given is not built in this configuration;
the test says which it left out.
"""

import argparse
import ctypes
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as file:
        match = re.search(r"^project\(\S+ VERSION (\d+\.\d+\.\d+)", file.read(), re.M)
    return match.group(1)


def check_header(path, facts, version):
    with open(path, encoding="utf-8") as file:
        header = file.read()
    defines = dict(re.findall(r"^#define (RVNUMEDIT_\w+) (.+)$", header, re.M))
    enum = dict(re.findall(r"^\s+(RVNUMEDIT_\w+) = (\d+),?$", header, re.M))
    major, minor, patch = version.split(".")
    check(defines.get("RVNUMEDIT_VERSION_MAJOR") == major, "rvnumedit.h: RVNUMEDIT_VERSION_MAJOR")
    check(defines.get("RVNUMEDIT_VERSION_MINOR") == minor, "rvnumedit.h: RVNUMEDIT_VERSION_MINOR")
    check(defines.get("RVNUMEDIT_VERSION_PATCH") == patch, "rvnumedit.h: RVNUMEDIT_VERSION_PATCH")
    check(defines.get("RVNUMEDIT_VERSION_STRING") == f'"{version}"', "rvnumedit.h: VERSION_STRING")
    for status in facts["status"]:
        check(defines.get("RVNUMEDIT_" + status["name"]) == f"{status['flag']}u",
              f"rvnumedit.h: RVNUMEDIT_{status['name']}")
    for flag in facts["cobol_flags"]:
        check(defines.get("RVNUMEDIT_" + flag["name"]) == f"{flag['flag']}u",
              f"rvnumedit.h: RVNUMEDIT_{flag['name']}")
    check({k: int(v) for k, v in enum.items()} ==
          {"RVNUMEDIT_" + e["name"]: e["code"] for e in facts["errors"]},
          "rvnumedit.h: the error codes")
    check(defines.get("RVNUMEDIT_MESSAGE_SIZE") == str(facts["limits"]["MESSAGE_SIZE"]["value"]),
          "rvnumedit.h: RVNUMEDIT_MESSAGE_SIZE")
    # The bindings that write rvnumedit_cobol_options themselves (JavaScript,
    # Java) take its fields in the table's order.
    entry = re.search(r"typedef struct rvnumedit_cobol_options \{(.*?)\}", header, re.S)
    fields = re.findall(r"^\s+[\w ]+?\**\s*(\w+);", entry.group(1), re.M) if entry else []
    ordered = [o["c"] for o in facts["cobol_options"]] + [facts["cobol_sending"]["c"]]
    ordered += [o["c"] for o in facts["cobol_choices"]]
    check([f for f in fields if f in ordered] == ordered,
          "rvnumedit.h: rvnumedit_cobol_options' fields in the table's order")


def check_library(path, facts, version):
    lib = ctypes.CDLL(path)
    for name, args in (("rvnumedit_version", []), ("rvnumedit_facts_json", []),
                       ("rvnumedit_strerror", [ctypes.c_int]),
                       ("rvnumedit_status_word", [ctypes.c_uint]),
                       ("rvnumedit_status_text", [ctypes.c_uint, ctypes.c_int])):
        getattr(lib, name).restype = ctypes.c_char_p
        getattr(lib, name).argtypes = args
    check(lib.rvnumedit_version().decode() == version, "rvnumedit_version()")
    shown = json.loads(lib.rvnumedit_facts_json().decode("utf-8"))
    check(shown["version"] == version, "rvnumedit_facts_json(): version")
    check(shown["status"] == facts["status"], "rvnumedit_facts_json(): status")
    check(shown["errors"] == facts["errors"], "rvnumedit_facts_json(): errors")
    check(shown["cobol_flags"] == facts["cobol_flags"], "rvnumedit_facts_json(): cobol_flags")
    for error in facts["errors"]:
        check(lib.rvnumedit_strerror(error["code"]).decode() == error["text"],
              f"rvnumedit_strerror({error['code']})")
    # The order: each flag with every flag after it set too still names it.
    statuses = facts["status"]
    for i, status in enumerate(statuses):
        flags = sum(s["flag"] for s in statuses[i:])
        check(lib.rvnumedit_status_word(flags).decode() == status["word"],
              f"rvnumedit_status_word({flags})")
        for japanese, key in ((0, "en"), (1, "ja")):
            check(lib.rvnumedit_status_text(flags, japanese).decode("utf-8") == status[key],
                  f"rvnumedit_status_text({flags}, {japanese})")
    check(lib.rvnumedit_status_word(0).decode() == facts["ok"]["word"], "rvnumedit_status_word(0)")


def words(facts):
    return [s["word"] for s in facts["status"]] + [facts["ok"]["word"]]


def check_numedit(path, facts, version):
    check(subprocess.run([path, "--version"], capture_output=True, text=True,
                         check=True).stdout.splitlines()[0] == f"numedit {version}",
          "numedit --version")
    help_text = " ".join(subprocess.run([path, "--help"], capture_output=True, text=True,
                                        check=True).stdout.split())
    listed = ", ".join(words(facts)[:-1])
    check(listed in help_text, f"numedit --help: the status words in order ({listed})")


def check_python(module_dir, facts, version):
    program = "import rvnumedit\nprint(rvnumedit.__version__)\n"
    result = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                            env={**os.environ, "PYTHONPATH": module_dir}, check=True)
    check(result.stdout.strip() == version, "rvnumedit.__version__")
    with open(os.path.join(module_dir, "rvnumedit.pyi"), encoding="utf-8") as file:
        stub = " ".join(file.read().split())
    for name, listed in (("StatusWord", words(facts)),
                         ("ErrorCode", [e["name"] for e in facts["errors"]])):
        literal = re.search(rf"\b{name} = Literal\[([^]]*)\]", stub)
        check(literal is not None and json.loads(f"[{literal.group(1)}]") == listed,
              f"rvnumedit.pyi: {name}")
    check(f"{facts['cobol_sending']['python']}: str | None = ..." in stub,
          "rvnumedit.pyi: the sending item")
    for o in facts["cobol_choices"]:
        union = ", ".join(json.dumps(c["word"]) for c in o["choices"])
        check(f"{o['python']}: Literal[{union}] = ..." in stub, f"rvnumedit.pyi: {o['python']}")
    # Each choice's words as the module takes them: each word of the table
    # taken and shown back, and another refused with the table's words.
    tried = {o["python"]: [c["word"] for c in o["choices"]] + ["no-such-word"]
             for o in facts["cobol_choices"]}
    result = subprocess.run([sys.executable, "-c", PYTHON_CHOICES, json.dumps(tried)],
                            capture_output=True, text=True,
                            env={**os.environ, "PYTHONPATH": module_dir}, check=True)
    shown = json.loads(result.stdout)
    for o in facts["cobol_choices"]:
        name, listed = o["python"], [c["word"] for c in o["choices"]]
        check(shown[name] == listed, f"Python: the words {name}= takes")
        quoted = ", ".join(f"'{w}'" for w in listed)
        check(shown.get(name + " refused") ==
              f"CobolPicture(): {name}='no-such-word' is none of its words: {quoted}",
              f"Python: the words {name}= names when it refuses one")


# What the Python module takes of each choice option's words (argv[1]: a JSON
# object of the option's names and words to try), printed as JSON.
PYTHON_CHOICES = """
import json, sys, rvnumedit
shown = {}
for name, words in json.loads(sys.argv[1]).items():
    shown[name] = []
    for word in words:
        try:
            picture = rvnumedit.CobolPicture("9", sending="9", **{name: word})
        except ValueError as refused:
            shown[name + " refused"] = str(refused)
        else:
            shown[name].append(getattr(picture, name))
print(json.dumps(shown))
"""


def check_npm(tarball, facts, version):
    check(os.path.basename(tarball) == f"rvnumedit-{version}.tgz", "the npm tarball's name")
    with tempfile.TemporaryDirectory() as work:
        with tarfile.open(tarball) as archive:
            archive.extractall(work)  # our own tarball, just built
        package = os.path.join(work, "package")
        with open(os.path.join(package, "package.json"), encoding="utf-8") as file:
            check(json.load(file)["version"] == version, "package.json: version")
        with open(os.path.join(package, "index.d.ts"), encoding="utf-8") as file:
            types = file.read()
        for status in facts["status"]:
            check(re.search(rf"\b{status['name']}: {status['flag']};", types) is not None,
                  f"index.d.ts: EditStatus.{status['name']}")
        check(" | ".join(json.dumps(w) for w in words(facts)) in " ".join(types.split()),
              "index.d.ts: the status words")
        flat = " ".join(types.split())
        check(f"{facts['cobol_sending']['js']}?: string;" in flat, "index.d.ts: the sending item")
        for o in facts["cobol_choices"]:
            union = " | ".join(json.dumps(c["word"]) for c in o["choices"])
            check(f"{o['js']}?: {union};" in flat, f"index.d.ts: {o['js']}'s words")
        # Each choice's words as the package takes them: a word is taken when
        # the call is not refused for that option, and one not in the table is.
        sending = facts["cobol_sending"]["js"]
        tried = {o["js"]: [c["word"] for c in o["choices"]] + ["no-such-word"]
                 for o in facts["cobol_choices"]}
        program = (
            "const rv = await import(process.argv[1]);\n"
            "const tried = JSON.parse(process.argv[2]);\n"
            "const taken = (name, word) => { try {"
            f" rv.cobolEdit(new Uint8Array([0x31]), '9', {{{sending}: '9', [name]: word}});"
            " } catch (e) { return !e.message.startsWith(`options.${name}:`); } return true; };\n"
            "console.log(JSON.stringify({flags: rv.EditStatus,"
            " words: Object.values(rv.EditStatus).map((f) => rv.statusWord(f)),"
            " taken: Object.fromEntries(Object.entries(tried).map(([name, words]) =>"
            " [name, words.filter((w) => taken(name, w))]))}));\n")
        result = subprocess.run(["node", "--input-type=module", "-e", program,
                                 os.path.join(package, "index.js"), json.dumps(tried)],
                                capture_output=True, text=True, check=True)
        shown = json.loads(result.stdout)
        expected = {facts["ok"]["word"].upper(): 0}
        expected.update({s["name"]: s["flag"] for s in facts["status"]})
        check(shown["flags"] == expected, "JavaScript: EditStatus")
        for o in facts["cobol_choices"]:
            check(shown["taken"][o["js"]] == [c["word"] for c in o["choices"]],
                  f"JavaScript: the words of {o['js']}")


def check_postgresql(stage, facts, version):
    extension_version = ".".join(version.split(".")[:2])
    controls = []
    for root, _, files in os.walk(stage):
        controls += [os.path.join(root, f) for f in files if f == "rvnumedit.control"]
    check(len(controls) == 1, "PostgreSQL: one staged rvnumedit.control")
    if not controls:
        return
    with open(controls[0], encoding="utf-8") as file:
        control = file.read()
    check(f"default_version = '{extension_version}'" in control, "rvnumedit.control: version")
    script = os.path.join(os.path.dirname(controls[0]), f"rvnumedit--{extension_version}.sql")
    check(os.path.exists(script), f"PostgreSQL: {os.path.basename(script)} staged")
    if os.path.exists(script):
        with open(script, encoding="utf-8") as file:
            sql = " ".join(file.read().split())
        check(", ".join(words(facts)[:-1]) + " or " + words(facts)[-1] in sql,
              "the SQL script's comment: the status words")
        for o in [facts["cobol_sending"]] + facts["cobol_choices"]:
            check(f"{o['sql']} text DEFAULT ''" in sql, f"the SQL script: the argument {o['sql']}")
        for o in facts["cobol_choices"]:
            listed = ", ".join(c["word"] for c in o["choices"])
            check(f"{o['sql']} ({o['en']}: {listed})".replace("'", "''") in sql,
                  f"the SQL script's comment: the words of {o['sql']}")
    # The module's own table of the words, made beside the script's template.
    header = os.path.join(stage, os.pardir, "pgxs", "rvnumedit_choices.h")
    with open(header, encoding="utf-8") as file:
        tables = dict(re.findall(r"static const CobolChoiceWord (\w+)_words\[\] = \{(.*?)\};",
                                 file.read()))
    for o in facts["cobol_choices"]:
        listed = re.findall(r'\{"([^"]*)", (\d+)u\}', tables.get(o["sql"], ""))
        check(listed == [(c["word"], str(c["value"])) for c in o["choices"]],
              f"rvnumedit_choices.h: the words of {o['sql']} and their values")


# What the Java binding shows of the facts, printed by a program of a user's
# (run by the JDK's source launcher): a line a fact, its fields tab-separated.
JAVA_PROBE = """
import rvnumedit.*;
public class Probe {
  public static void main(String[] args) throws Exception {
    System.out.println("version\t" + RvNumEdit.VERSION + "\t" + RvNumEdit.version());
    for (EditStatus s : EditStatus.values())
      System.out.println(String.join("\t", "status", s.name(), "" + s.flag(), s.word(),
          s.text(false), s.text(true)));
    System.out.println(String.join("\t", "ok", EditStatus.OK_WORD,
        EditStatus.text(java.util.Set.of(), false), EditStatus.text(java.util.Set.of(), true)));
    for (ErrorCode e : ErrorCode.values())
      System.out.println(String.join("\t", "error", e.name(), "" + e.code(), e.text()));
    for (String name : args) {
      Object on = CobolOptions.class.getMethod("with" + Character.toUpperCase(name.charAt(0))
          + name.substring(1), boolean.class).invoke(CobolOptions.DEFAULT, true);
      System.out.println("cobol\t" + name + "\t" + CobolOptions.class.getMethod(name).invoke(on));
    }
    // The texts' withers, and each choice's enum with its words in order.
    for (java.lang.reflect.Method m : CobolOptions.class.getMethods())
      if (m.getName().startsWith("with") && m.getParameterTypes()[0] == String.class)
        System.out.println("text\t" + Character.toLowerCase(m.getName().charAt(4))
            + m.getName().substring(5));
    for (Class<?> c : CobolOptions.class.getClasses()) {
      StringBuilder line = new StringBuilder("choice\t" + c.getSimpleName());
      for (Object v : c.getEnumConstants())
        line.append('\t').append(c.getMethod("word").invoke(v));
      System.out.println(line);
    }
  }
}
"""


def check_java(jar, facts, version):
    with tempfile.TemporaryDirectory() as work:
        probe = os.path.join(work, "Probe.java")
        with open(probe, "w", encoding="utf-8") as file:
            file.write(JAVA_PROBE)
        names = [o["js"] for o in facts["cobol_flags"]]
        result = subprocess.run(
            ["java", "-cp", jar, f"-Djava.library.path={os.path.dirname(jar)}",
             "-Dfile.encoding=UTF-8", "-Dstdout.encoding=UTF-8", probe, *names],
            capture_output=True, check=True)
    lines = [line.split("\t") for line in result.stdout.decode("utf-8").splitlines()]
    check(lines[0] == ["version", version, version], "Java: RvNumEdit.VERSION and version()")
    shown = [line[1:] for line in lines if line[0] == "status"]
    check(shown == [[s["name"], str(s["flag"]), s["word"], s["en"], s["ja"]]
                    for s in facts["status"]], "Java: EditStatus, in order")
    ok = facts["ok"]
    check([line[1:] for line in lines if line[0] == "ok"] == [[ok["word"], ok["en"], ok["ja"]]],
          "Java: EditStatus.OK_WORD and its sentences")
    check([line[1:] for line in lines if line[0] == "error"] ==
          [[e["name"], str(e["code"]), e["text"]] for e in facts["errors"]], "Java: ErrorCode")
    check([line[1:] for line in lines if line[0] == "cobol"] == [[n, "true"] for n in names],
          "Java: CobolOptions' options by their JavaScript names")
    texts = sorted(o["js"] for o in facts["cobol_options"] + [facts["cobol_sending"]])
    check(sorted(line[1] for line in lines if line[0] == "text") == texts,
          "Java: CobolOptions' texts and sending item by their JavaScript names")
    choices = sorted([o["js"][0].upper() + o["js"][1:]] + [c["word"] for c in o["choices"]]
                     for o in facts["cobol_choices"])
    check(sorted(line[1:] for line in lines if line[0] == "choice") == choices,
          "Java: CobolOptions' enums, their words in the table's order")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--numedit", required=True)
    parser.add_argument("--python-module")
    parser.add_argument("--npm-tarball")
    parser.add_argument("--postgresql-stage")
    parser.add_argument("--java-jar")
    args = parser.parse_args()
    with open(os.path.join(args.source, "common", "rvnumedit-facts.json"), encoding="utf-8") as f:
        facts = json.load(f)
    version = project_version(args.source)

    check_header(os.path.join(args.build, "generated", "rvnumedit.h"), facts, version)
    check_library(args.library, facts, version)
    check_numedit(args.numedit, facts, version)
    with open(os.path.join(args.build, "common", "rvnumedit.pc.body"), encoding="utf-8") as file:
        check(f"\nVersion: {version}\n" in file.read(), "rvnumedit.pc: Version")
    with open(os.path.join(args.source, "docs", "library.md"), encoding="utf-8") as file:
        table = re.findall(r"^  \| (\d+) \| `RVNUMEDIT_(\w+)` \|", file.read(), re.M)
    check([(int(code), name) for code, name in table] ==
          [(e["code"], e["name"]) for e in facts["errors"]], "docs/library.md: the error codes")
    tiers = {"Python": (args.python_module, check_python),
             "npm": (args.npm_tarball, check_npm),
             "PostgreSQL": (args.postgresql_stage, check_postgresql),
             "Java": (args.java_jar, check_java)}
    for name, (where, checker) in tiers.items():
        if where:
            checker(where, facts, version)
        else:
            print(f"{name}: not built here, not checked")
    for failure in failures:
        print(f"differs from the facts table or project(): {failure}", file=sys.stderr)
    if not failures:
        print(f"every tier agrees with common/rvnumedit-facts.json and version {version}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
