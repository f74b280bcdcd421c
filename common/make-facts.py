#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes each tier's copy of the C interface's facts from rvnumedit-facts.json.

Usage: make-facts.py FACTS VERSION template IN OUT
       make-facts.py FACTS VERSION cxx OUT
       make-facts.py FACTS VERSION json

`template` copies IN to OUT with every @FACT_NAME@ replaced (the names are
the keys of PLACEHOLDERS below; an unknown one is an error); `cxx` writes
the library's own table, Facts.h; `json` prints the facts as the library
gives them at run time (rvnumedit_facts_json). VERSION is the project's,
from CMake's project(). OUT is written only when it changes, so that a
build does not redo what depends on it.
"""

import json
import re
import sys
import textwrap


def load(path, version):
    with open(path, encoding="utf-8") as file:
        facts = json.load(file)
    facts.pop("about", None)
    if not re.fullmatch(r"\d+\.\d+\.\d+", version):
        raise SystemExit(f"make-facts.py: version '{version}' is not MAJOR.MINOR.PATCH")
    major, minor, patch = (int(part) for part in version.split("."))
    facts["version"] = {"text": version, "major": major, "minor": minor, "patch": patch}
    flags = [s["flag"] for s in facts["status"]]
    if len(set(flags)) != len(flags) or any(f & (f - 1) or not 0 < f < 256 for f in flags):
        raise SystemExit("make-facts.py: each status flag must be one bit of its own below 256")
    codes = [e["code"] for e in facts["errors"]]
    if codes != list(range(len(codes))):
        raise SystemExit("make-facts.py: the error codes must run 0, 1, 2, ... in order")
    return facts


def runtime_json(facts):
    """The facts as rvnumedit_facts_json() gives them: compact, one line."""
    shown = {
        "version": facts["version"]["text"],
        "status": [{k: s[k] for k in ("name", "flag", "word", "en", "ja")}
                   for s in facts["status"]],
        "ok": facts["ok"],
        "errors": facts["errors"],
        "cobol_flags": facts["cobol_flags"],
        "cobol_options": facts["cobol_options"],
        "cobol_sending": facts["cobol_sending"],
        "cobol_choices": facts["cobol_choices"],
        "limits": {k: v["value"] for k, v in facts["limits"].items() if "value" in v},
    }
    return json.dumps(shown, ensure_ascii=False, separators=(",", ":"))


def c_comment(text, indent=""):
    """`text` as a C comment of lines up to 80 columns, `indent` before each."""
    lines = textwrap.wrap(text.replace("*/", "* /"), 74 - len(indent))
    body = f"\n{indent} * ".join(lines)
    return f"{indent}/* {body} */"


def c_error_codes(facts):
    lines = []
    errors = facts["errors"]
    for i, e in enumerate(errors):
        comma = "," if i + 1 < len(errors) else ""
        lines.append(c_comment(e["text"], "  "))
        lines.append(f"  RVNUMEDIT_{e['name']} = {e['code']}{comma}")
    return "\n".join(lines)


def c_defines(entries, key):
    return "\n".join(f"{c_comment(e['en'])}\n#define RVNUMEDIT_{e['name']} {e[key]}u"
                     for e in entries)


def c_cobol_choices(facts):
    """Each choice option's values: a comment naming the field, then a define a value."""
    blocks = []
    for o in facts["cobol_choices"]:
        values = "\n".join(f"{c_comment(c['word'] + ': ' + c['en'])}\n"
                           f"#define RVNUMEDIT_{c['name']} {c['value']}u" for c in o["choices"])
        blocks.append(f"{c_comment(o['c'] + ': ' + o['en'] + '.')}\n{values}")
    return "\n".join(blocks)


def c_limits(facts):
    return "\n".join(
        f"{c_comment(v['en'])}\n#define RVNUMEDIT_{k} {v['c']}" for k, v in facts["limits"].items())


def words(facts):
    return [s["word"] for s in facts["status"]] + [facts["ok"]["word"]]


def prose(items):
    return ", ".join(items[:-1]) + " or " + items[-1]


def ts_edit_status(facts):
    lines = [f"  {facts['ok']['word'].upper()}: 0;"]
    lines += [f"  /** {s['en']} */\n  {s['name']}: {s['flag']};" for s in facts["status"]]
    return "\n".join(lines)


def ts_cobol_item(facts):
    """The sending item and each choice option of TypeScript's CobolOptions, with its words."""
    sending = facts["cobol_sending"]
    lines = [f"  /** {sending['en']}; ASCII */\n  {sending['js']}?: string;"]
    for o in facts["cobol_choices"]:
        words = "; ".join(f"\"{c['word']}\": {c['en']}" for c in o["choices"])
        union = " | ".join(json.dumps(c["word"]) for c in o["choices"])
        lines.append(f"  /**\n   * {o['en']}: {words}\n   */\n  {o['js']}?: {union};")
    return "\n".join(lines)


def py_cobol_properties(facts):
    """A read-only property of the Python stub for each COBOL option."""
    return "\n".join(
        [f"    @property\n    def {o['python']}(self) -> bool:\n        \"\"\"{o['en']}.\"\"\""
         for o in facts["cobol_flags"]]
        + [f"    @property\n    def {o['python']}(self) -> AnyStr | None:\n"
           f"        \"\"\"{o['en']}.\"\"\"" for o in facts["cobol_options"]])


def choice_words(option):
    """The words of a choice option, each in quotes: 'number', 'raw' or 'hex'."""
    return [json.dumps(c["word"]) for c in option["choices"]]


def py_cobol_item_properties(facts):
    """A read-only property of the Python stub for the sending item and each choice option."""
    sending = facts["cobol_sending"]
    lines = [f"    @property\n    def {sending['python']}(self) -> str | None:\n"
             f"        \"\"\"{sending['en']}; None for none.\"\"\""]
    for o in facts["cobol_choices"]:
        lines.append(f"    @property\n    def {o['python']}(self) -> "
                     f"Literal[{', '.join(choice_words(o))}]:\n        \"\"\"{o['en']}.\"\"\"")
    return "\n".join(lines)


def sql_cobol_item(facts, form, skip=()):
    """The sending item and the choice options as SQL arguments, each `form`
    (a format of sql=), but the choice options named in `skip`."""
    return ", ".join([form.format(sql=facts["cobol_sending"]["sql"])]
                     + [form.format(sql=o["sql"]) for o in facts["cobol_choices"]
                        if o["name"] not in skip])


def pg_cobol_choices(facts):
    """The choice options as C tables of the PostgreSQL module: each one's SQL
    name, its field of rvnumedit_cobol_options and its words."""
    lists = "\n".join(
        f"static const CobolChoiceWord {o['sql']}_words[] = {{"
        + ", ".join(f"{{{json.dumps(c['word'])}, {c['value']}u}}" for c in o["choices"]) + "};"
        for o in facts["cobol_choices"])
    table = ",\n".join(
        f"    {{{json.dumps(o['sql'])}, {json.dumps(o['name'])}, "
        f"offsetof(rvnumedit_cobol_options, {o['c']}), {o['sql']}_words, {len(o['choices'])}}}"
        for o in facts["cobol_choices"])
    return f"{lists}\nstatic const CobolChoiceOption cobol_choice_options[] = {{\n{table}}};"


def status_word(name):
    """The word of the status flag RVNUMEDIT_<name>."""
    def word(facts):
        for status in facts["status"]:
            if status["name"] == name:
                return status["word"]
        raise SystemExit(f"make-facts.py: no status {name} in the table")
    return word


def sql_literal(text):
    """`text` as it stands inside an SQL string literal."""
    return text.replace("'", "''")


def java_string(text):
    """`text` as a Java string literal; the source is UTF-8."""
    def char(c):
        if c in '"\\':
            return "\\" + c
        return f"\\{ord(c):03o}" if ord(c) < 0x20 or ord(c) == 0x7F else c
    return '"' + "".join(char(c) for c in text) + '"'


def java_doc(text):
    """`text` in a Javadoc comment: HTML's characters, '@', '\\' and '*/' escaped."""
    for plain, escaped in (("&", "&amp;"), ("<", "&lt;"), (">", "&gt;"), ("@", "&#64;"),
                           ("\\", "&#92;"), ("*/", "*&#47;")):
        text = text.replace(plain, escaped)
    return text


def java_constants(entries, arguments):
    """The constants of a Java enum: `arguments(entry)` gives each one's Javadoc sentence,
    then the arguments of its constructor."""
    lines = []
    for entry in entries:
        doc, *args = arguments(entry)
        lines.append(f"  /** {java_doc(doc)}. */\n  {entry['name']}({', '.join(args)})")
    return ",\n".join(lines) + ";"


def java_cobol_options(facts):
    """CobolOptions' wither and getter for each option, by its JavaScript name (camelCase in
    Java too), and the table of their names and flags."""
    methods = []
    for o in facts["cobol_flags"]:
        name, doc, flag = o["js"], java_doc(o["en"]), o["flag"]
        methods.append(f"""  /**
   * A copy of these options with this one on or off: {doc}.
   *
   * @param on whether the option holds
   * @return the options, with this one as {{@code on}} says
   */
  public CobolOptions with{name[0].upper() + name[1:]}(boolean on) {{
    return with({flag}, on);
  }}

  /**
   * Whether this option is on: {doc}.
   *
   * @return true when it is on
   */
  public boolean {name}() {{
    return (flags & {flag}) != 0;
  }}
""")
    names = ", ".join(java_string(o["js"]) for o in facts["cobol_flags"])
    flags = ", ".join(str(o["flag"]) for o in facts["cobol_flags"])
    return ("\n".join(methods) + "\n  // The options' names and flags, in the table's order.\n"
            f"  static final String[] NAMES = {{{names}}};\n"
            f"  static final int[] FLAGS = {{{flags}}};")


def java_cobol_texts(facts):
    """CobolOptions' withers and getters of the text options (a String or code page 932
    bytes, of the picture's kind) and of the sending item (a String, ASCII), by their
    JavaScript names, and the table of their names, each the index of its text."""
    methods = []
    for i, o in enumerate(facts["cobol_options"]):
        name, doc = o["js"], java_doc(o["en"])
        upper = name[0].upper() + name[1:]
        methods.append(f"""  /**
   * A copy of these options with this one, for a picture given as a String: {doc}.
   *
   * @param text the text; null for none
   * @return the options, with this one as {{@code text}} says
   */
  public CobolOptions with{upper}(String text) {{
    return withText({i}, text);
  }}

  /**
   * A copy of these options with this one, for a picture of code page 932 bytes: {doc}.
   *
   * @param text the text's bytes, copied; null for none
   * @return the options, with this one as {{@code text}} says
   */
  public CobolOptions with{upper}(byte[] text) {{
    return withText({i}, text == null ? null : text.clone());
  }}

  /**
   * This option, given as a String: {doc}.
   *
   * @return the text, or null when it is none or was given as bytes
   */
  public String {name}() {{
    return texts[{i}] instanceof String text ? text : null;
  }}

  /**
   * This option, given as code page 932 bytes: {doc}.
   *
   * @return a copy of its bytes, or null when it is none or was given as a String
   */
  public byte[] {name}Bytes() {{
    return texts[{i}] instanceof byte[] text ? text.clone() : null;
  }}
""")
    sending, n = facts["cobol_sending"], len(facts["cobol_options"])
    doc = java_doc(sending["en"])
    methods.append(f"""  /**
   * A copy of these options with this one: {doc}. ASCII, under a picture of either type.
   *
   * @param description the description; null for none
   * @return the options, with this one as {{@code description}} says
   */
  public CobolOptions with{sending['js'][0].upper() + sending['js'][1:]}(String description) {{
    return withText({n}, description);
  }}

  /**
   * This option: {doc}.
   *
   * @return the description, or null for none
   */
  public String {sending['js']}() {{
    return (String) texts[{n}];
  }}
""")
    texts = facts["cobol_options"] + [sending]
    names = ", ".join(java_string(o["js"]) for o in texts)
    fields = ", ".join(java_string(o["name"].replace("_", " ")) for o in texts)
    return ("\n".join(methods) + "\n  // The texts' names, and the library's in its messages,"
            " in the table's order:\n  // the text options, then the sending item.\n"
            f"  static final String[] TEXT_NAMES = {{{names}}};\n"
            f"  static final String[] TEXT_FIELDS = {{{fields}}};")


def java_constant(word):
    """A choice's word as a Java constant: "gnucobol-3.1" is GNUCOBOL_3_1."""
    return re.sub(r"[^A-Z0-9]", "_", word.upper())


def java_cobol_choices(facts):
    """CobolOptions' enum of each choice option, named by its JavaScript name, its
    constants by their words, and its wither and getter; and which values of STORED are
    numbers and records."""
    blocks = []
    for k, o in enumerate(facts["cobol_choices"]):
        name, doc = o["js"], java_doc(o["en"])
        upper = name[0].upper() + name[1:]
        words = ", ".join(c["word"] for c in o["choices"])
        constants = ",\n".join(
            f"    /** {java_doc(c['en'])}: {java_doc(c['word'])}. */\n"
            f"    {java_constant(c['word'])}({c['value']}, {java_string(c['word'])})"
            for c in o["choices"])
        default = next(c for c in o["choices"] if c["value"] == 0)
        blocks.append(f"""  /** The values of an option: {doc}. */
  public enum {upper} {{
{constants};

    private final int value;
    private final String word;

    {upper}(int value, String word) {{
      this.value = value;
      this.word = word;
    }}

    /**
     * The word that numedit and the other bindings take for it.
     *
     * @return such as {{@code {java_string(o['choices'][-1]['word'])}}}
     */
    public String word() {{
      return word;
    }}

    /**
     * The constant of a word.
     *
     * @param word one of {java_doc(words)}
     * @return its constant
     * @throws IllegalArgumentException for a word that is none of them, naming those taken
     * @throws NullPointerException for a null word
     */
    public static {upper} of(String word) {{
      Objects.requireNonNull(word, "word");
      for ({upper} value : values()) {{
        if (value.word.equals(word)) {{
          return value;
        }}
      }}
      throw new IllegalArgumentException(
          {java_string(name + ': "')} + word + {java_string('" is none of ' + words)});
    }}

    /** The C interface's number of it. */
    int value() {{
      return value;
    }}

    static {upper} ofValue(int value) {{
      for ({upper} constant : values()) {{
        if (constant.value == value) {{
          return constant;
        }}
      }}
      throw new IllegalStateException({java_string(name + ': ')} + value);
    }}
  }}

  /**
   * A copy of these options with this one: {doc}.
   *
   * @param {name} the value; {{@link {upper}#{java_constant(default['word'])}}} by default
   * @return the options, with this one as {{@code {name}}} says
   * @throws NullPointerException for a null value
   */
  public CobolOptions with{upper}({upper} {name}) {{
    return withChoice({k}, Objects.requireNonNull({name}, {java_string(name)}).value());
  }}

  /**
   * This option: {doc}.
   *
   * @return its value
   */
  public {upper} {name}() {{
    return {upper}.ofValue(choices[{k}]);
  }}
""")
    stored = next(o for o in facts["cobol_choices"] if o["name"] == "STORED")
    k = facts["cobol_choices"].index(stored)
    value = {c["name"]: c["value"] for c in stored["choices"]}
    names = ", ".join(java_string(o["js"]) for o in facts["cobol_choices"])
    cases = "".join(f"      case {k} -> {o['js']}().word();\n"
                    for k, o in enumerate(facts["cobol_choices"][:-1]))
    blocks.append("  /** The word of choice option i. */\n  private String choiceWord(int i) {\n"
                  f"    return switch (i) {{\n{cases}"
                  f"      default -> {facts['cobol_choices'][-1]['js']}().word();\n    }};\n  }}\n")
    return ("\n".join(blocks) + "\n  // The choices' names, in the table's order.\n"
            f"  static final String[] CHOICE_NAMES = {{{names}}};\n\n"
            "  /** Whether each value is a number, moved into the sending item first. */\n"
            f"  boolean numbers() {{\n    return choices[{k}] == {value['VALUE_NUMBER']};\n  }}\n\n"
            "  /** Whether each value is the bytes the sending item stores, a byte[]. */\n"
            f"  boolean records() {{\n    return choices[{k}] == {value['VALUE_BYTES']};\n  }}")


PLACEHOLDERS = {
    "VERSION": lambda f: f["version"]["text"],
    "VERSION_MAJOR": lambda f: str(f["version"]["major"]),
    "VERSION_MINOR": lambda f: str(f["version"]["minor"]),
    "VERSION_PATCH": lambda f: str(f["version"]["patch"]),
    "C_ERROR_CODES": c_error_codes,
    "C_STATUS_FLAGS": lambda f: c_defines(f["status"], "flag"),
    "C_COBOL_FLAGS": lambda f: c_defines(f["cobol_flags"], "flag"),
    "C_COBOL_CHOICES": c_cobol_choices,
    "C_LIMITS": c_limits,
    "MESSAGE_SIZE": lambda f: str(f["limits"]["MESSAGE_SIZE"]["value"]),
    # "overflow", "no-sign-room", ..., "ok": a list in C, Python or TypeScript.
    "STATUS_WORDS": lambda f: ", ".join(json.dumps(w) for w in words(f)),
    # overflow, no-sign-room, sign-lost, truncated or ok
    "STATUS_WORDS_PROSE": lambda f: prose(words(f)),
    # "OK" | "BUFFER_TOO_SMALL" | ...
    "ERROR_NAMES_UNION": lambda f: " | ".join(json.dumps(e["name"]) for e in f["errors"]),
    # "overflow" | "no-sign-room" | ... | "ok": the words as a TypeScript type
    "STATUS_WORDS_UNION": lambda f: " | ".join(json.dumps(w) for w in words(f)),
    "TS_EDIT_STATUS": ts_edit_status,
    "TS_COBOL_OPTIONS": lambda f: "\n".join(
        [f"  /** {o['en']} */\n  {o['js']}?: boolean;" for o in f["cobol_flags"]]
        + [f"  /** {o['en']}: of the picture's kind */\n  {o['js']}?: string | Uint8Array;"
           for o in f["cobol_options"]]),
    # sending?: string; stored?: "number" | "raw" | "hex"; ...: the sending item and the
    # choice options of TypeScript's CobolOptions
    "TS_COBOL_ITEM": ts_cobol_item,
    # stored: "raw": the options under which each value is a stored record's bytes
    "TS_STORED_RECORDS": lambda f: next(
        f"{o['js']}: {json.dumps(c['word'])}" for o in f["cobol_choices"] if o["name"] == "STORED"
        for c in o["choices"] if c["name"] == "VALUE_BYTES"),
    # "OK", "BUFFER_TOO_SMALL", ...: a list in Python
    "ERROR_NAMES": lambda f: ", ".join(json.dumps(e["name"]) for e in f["errors"]),
    # decimal_comma: bool = ..., ..., currency_sign: AnyStr | None = ..., ...
    "PY_COBOL_OPTIONS": lambda f: ", ".join(
        [f"{o['python']}: bool = ..." for o in f["cobol_flags"]]
        + [f"{o['python']}: AnyStr | None = ..." for o in f["cobol_options"]]),
    # bool, bool, AnyStr | None, AnyStr | None: the options in a pickled picture's state
    "PY_COBOL_STATE": lambda f: ", ".join(
        ["bool" for _ in f["cobol_flags"]] + ["AnyStr | None" for _ in f["cobol_options"]]),
    "PY_COBOL_PROPERTIES": py_cobol_properties,
    # sending: str | None = ..., stored: Literal["number", "raw", "hex"] = ..., ...: the
    # sending item and the choice options as the stub's keywords
    "PY_COBOL_ITEM": lambda f: ", ".join(
        [f"{f['cobol_sending']['python']}: str | None = ..."]
        + [f"{o['python']}: Literal[{', '.join(choice_words(o))}] = ..."
           for o in f["cobol_choices"]]),
    # str | None, str, str, str: the sending item and choice options in a pickled state
    "PY_COBOL_ITEM_STATE": lambda f: ", ".join(
        ["str | None"] + ["str" for _ in f["cobol_choices"]]),
    "PY_COBOL_ITEM_PROPERTIES": py_cobol_item_properties,
    # The words of the flags that COBOL's editing sets, and of none.
    "STATUS_WORD_OVERFLOW": status_word("OVERFLOW"),
    "STATUS_WORD_TRUNCATED": status_word("TRUNCATED"),
    "STATUS_WORD_OK": lambda f: f["ok"]["word"],
    # decimal_comma boolean DEFAULT false, ..., currency_sign text DEFAULT '', ...:
    # COBOL's options as SQL arguments, the flags then the texts ('' for none,
    # as the functions are STRICT)
    "SQL_COBOL_ARGUMENTS": lambda f: ", ".join(
        [f"{o['sql']} boolean DEFAULT false" for o in f["cobol_flags"]]
        + [f"{o['sql']} text DEFAULT ''" for o in f["cobol_options"]]),
    # boolean, boolean, text, text: their types, as COMMENT ON FUNCTION names a function
    "SQL_COBOL_TYPES": lambda f: ", ".join(
        ["boolean" for _ in f["cobol_flags"]] + ["text" for _ in f["cobol_options"]]),
    # decimal_comma (DECIMAL-POINT IS COMMA: '','' is the point), ...: in an SQL literal
    "SQL_COBOL_OPTIONS_PROSE": lambda f: sql_literal(", ".join(
        f"{o['sql']} ({o['en']})" for o in f["cobol_flags"] + f["cobol_options"])),
    # sending text DEFAULT '', stored text DEFAULT '', ...: the sending item and the
    # choice options as SQL arguments ('' for none, or the default word)
    "SQL_COBOL_ITEM_ARGUMENTS": lambda f: sql_cobol_item(f, "{sql} text DEFAULT ''"),
    "SQL_COBOL_ITEM_TYPES": lambda f: sql_cobol_item(f, "text"),
    # the same for a stored record given as bytea, which has no stored= to say so
    "SQL_COBOL_RECORD_ARGUMENTS": lambda f: sql_cobol_item(f, "{sql} text DEFAULT ''",
                                                           ("STORED",)),
    "SQL_COBOL_RECORD_TYPES": lambda f: sql_cobol_item(f, "text", ("STORED",)),
    # sending (the sending item ...), stored (what each value is ...: 'number', ...): in an
    # SQL literal
    "SQL_COBOL_ITEM_PROSE": lambda f: sql_literal(", ".join(
        [f"{f['cobol_sending']['sql']} ({f['cobol_sending']['en']})"]
        + [f"{o['sql']} ({o['en']}: {', '.join(c['word'] for c in o['choices'])})"
           for o in f["cobol_choices"]])),
    # The choice options' words and fields, as C tables of the PostgreSQL module.
    "PG_COBOL_CHOICES": pg_cobol_choices,
    # Java: the enums EditStatus and ErrorCode, and CobolOptions' methods.
    "JAVA_EDIT_STATUS": lambda f: java_constants(f["status"], lambda s: (
        s["en"], str(s["flag"]), *(java_string(s[k]) for k in ("word", "en", "ja")))),
    "JAVA_OK_STATUS": lambda f: (
        "  /** The word of a status with no flag set. */\n"
        f"  public static final String OK_WORD = {java_string(f['ok']['word'])};\n"
        f"  private static final String OK_ENGLISH = {java_string(f['ok']['en'])};\n"
        f"  private static final String OK_JAPANESE = {java_string(f['ok']['ja'])};"),
    "JAVA_ERROR_CODES": lambda f: java_constants(f["errors"], lambda e: (
        e["text"], str(e["code"]), java_string(e["text"]))),
    "JAVA_COBOL_OPTIONS": java_cobol_options,
    # CobolOptions' text options and sending item, and the enum of each choice option.
    "JAVA_COBOL_TEXTS": java_cobol_texts,
    "JAVA_COBOL_CHOICES": java_cobol_choices,
}


def fill(template, facts):
    def replace(match):
        name = match.group(1)
        if name not in PLACEHOLDERS:
            raise SystemExit(f"make-facts.py: unknown placeholder @FACT_{name}@")
        return PLACEHOLDERS[name](facts)

    return re.sub(r"@FACT_([A-Z0-9_]+)@", replace, template)


def cxx_string(text):
    return json.dumps(text, ensure_ascii=False)


def cxx(facts):
    status = ",\n".join(
        f"    {{{s['flag']}u, {cxx_string(s['name'])}, {cxx_string(s['word'])}, "
        f"{cxx_string(s['en'])},\n     {cxx_string(s['ja'])}}}" for s in facts["status"])
    ok = facts["ok"]
    errors = ",\n".join(
        f"    {{{e['code']}, {cxx_string(e['name'])}, {cxx_string(e['text'])}}}"
        for e in facts["errors"])
    cobol = ",\n".join(
        f"    {{{o['flag']}u, {cxx_string(o['name'])}, {cxx_string(o['python'])}, "
        f"{cxx_string(o['js'])}, {cxx_string(o['sql'])}}}" for o in facts["cobol_flags"])

    def names(o):
        """An option's names, as CobolOption's fields: "name", "c", ..., "cli"."""
        return "{" + ", ".join(cxx_string(o[k])
                               for k in ("name", "c", "python", "js", "sql", "cli")) + "}"

    def choice_list(o):
        return f"k{o['name'].title().replace('_', '')}Choices"

    cobol_options = ",\n".join(f"    {names(o)}" for o in facts["cobol_options"])
    sending = names(facts["cobol_sending"])
    choice_lists = "\n".join(
        f"inline constexpr CobolChoice {choice_list(o)}[] = {{\n"
        + ",\n".join(f"    {{{c['value']}u, {cxx_string(c['name'])}, {cxx_string(c['word'])}}}"
                     for c in o["choices"]) + "};" for o in facts["cobol_choices"])
    choices = ",\n".join(f"    {{{names(o)}, {choice_list(o)}, {len(o['choices'])}u}}"
                         for o in facts["cobol_choices"])
    return f"""// Generated by common/make-facts.py from common/rvnumedit-facts.json: edit that.
// The C interface's facts as C++ tables, for the library and its programs.
#ifndef RVNUMEDIT_FACTS_H
#define RVNUMEDIT_FACTS_H

namespace RvNumEditFacts {{

// A status flag: its bit, name (RVNUMEDIT_<name>), word, English and
// Japanese sentence.
struct Status {{
  unsigned flag;
  const char* name;
  const char* word;
  const char* en;
  const char* ja;
}};

// The flags in the order of their precedence: the first one set names a
// status.
inline constexpr Status kStatuses[] = {{
{status}}};
// A status with no flag set.
inline constexpr Status kOk = {{0u, "OK", {cxx_string(ok['word'])}, {cxx_string(ok['en'])},
                             {cxx_string(ok['ja'])}}};

// An error code: its value, name (RVNUMEDIT_<name>) and fixed text.
struct Error {{
  int code;
  const char* name;
  const char* text;
}};
inline constexpr Error kErrors[] = {{
{errors}}};

// An option flag of COBOL's editing, and its name in each binding.
struct CobolFlag {{
  unsigned flag;
  const char* name;
  const char* python;
  const char* js;
  const char* sql;
}};
inline constexpr CobolFlag kCobolFlags[] = {{
{cobol}}};

// A text option of COBOL's editing (rvnumedit_cobol_options' field `c`),
// and its name in each binding and in numedit.
struct CobolOption {{
  const char* name;
  const char* c;
  const char* python;
  const char* js;
  const char* sql;
  const char* cli;
}};
inline constexpr CobolOption kCobolOptions[] = {{
{cobol_options}}};

// The sending item's description (rvnumedit_cobol_options' `sending`, ASCII).
inline constexpr CobolOption kCobolSending = {sending};

// One value of a choice option: its number, name (RVNUMEDIT_<name>) and the
// word each binding and numedit take for it.
struct CobolChoice {{
  unsigned value;
  const char* name;
  const char* word;
}};
{choice_lists}

// An option of COBOL's editing that takes one of a few values
// (rvnumedit_cobol_options' field `c`): its names, as a text option's, and
// its values.
struct CobolChoiceOption : CobolOption {{
  const CobolChoice* choices;
  unsigned count;
}};
inline constexpr CobolChoiceOption kCobolChoices[] = {{
{choices}}};

// All of the above, and the version, as rvnumedit_facts_json() gives them.
inline constexpr char kJson[] = {cxx_string(runtime_json(facts))};

}}  // namespace RvNumEditFacts

#endif  // RVNUMEDIT_FACTS_H
"""


def write(path, text):
    try:
        with open(path, encoding="utf-8") as file:
            if file.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    facts = load(argv[1], argv[2])
    command = argv[3]
    if command == "template" and len(argv) == 6:
        with open(argv[4], encoding="utf-8") as file:
            write(argv[5], fill(file.read(), facts))
    elif command == "cxx" and len(argv) == 5:
        write(argv[4], cxx(facts))
    elif command == "json" and len(argv) == 4:
        print(runtime_json(facts))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
