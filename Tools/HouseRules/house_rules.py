#!/usr/bin/env python3
"""The house rules, checked over the source tree.

  house_rules.py [--root DIR] RULE...     check the named rules (all of them when none is named)
  house_rules.py --self-test              plant one fault of each kind in a scratch tree and
                                          check that every rule reports it with its file and line

Rules:
  functions     no function, method or test over 120 lines in a .cpp, .h or .cs file
  skips         no test returns early without a skip the report shows (GTEST_SKIP,
                Assert.Ignore) or a failure
  includes      third-party headers only in the files docs/architecture.md names for them
  test-includes no test or benchmark reaches into another module's Tests/ folder
  names         no file, comment or test names the documents the project was written from

Each finding is printed as "path:line: what", and the exit status is 1 when there is any.
"""
import argparse
import bisect
import fnmatch
import os
import re
import subprocess
import sys
import tempfile

MAX_FUNCTION_LINES = 120
CODE_DIRS = ("Runtime", "Platform", "Classes", "Tools", "ScriptAssemblies", "Plugins", "Benchmarks")


def tracked_files(root):
    """The files of the tree: git's list where the root is a checkout, else every file."""
    try:
        out = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             cwd=root, capture_output=True, check=True).stdout
        files = [f for f in out.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if d not in (".git", "build")]
            files += [os.path.relpath(os.path.join(top, n), root) for n in names]
    return sorted(f for f in files if os.path.isfile(os.path.join(root, f)))


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def code_files(files, endings):
    return [f for f in files if f.endswith(endings) and f.split("/", 1)[0] in CODE_DIRS]


# ---------------------------------------------------------------------------------------------
# Stripping comments, strings and preprocessor lines: what is left is code whose braces can be
# matched. Every removed character becomes a space and newlines stay, so offsets keep their line.

def _blank(text):
    return re.sub(r"[^\n]", " ", text)


_CPP_TOKENS = re.compile(r'//|/\*|(?<![\w])(?:u8|u|U|L)?R"[^(\s"]{0,16}\(|"|(?<![0-9A-Za-z_])\'|^[ \t]*#', re.M)
_CS_TOKENS = re.compile(r'//|/\*|\$@"|@\$"|@"|\$"|"|\'|^[ \t]*#', re.M)


def strip_code(text, csharp):
    out = []
    tokens = _CS_TOKENS if csharp else _CPP_TOKENS
    pos, n = 0, len(text)
    while True:
        m = tokens.search(text, pos)
        if not m:
            out.append(text[pos:])
            return "".join(out)
        i, tok = m.start(), m.group(0)
        out.append(text[pos:i])
        if tok == "//":
            k = text.find("\n", i)
            k = n if k < 0 else k
        elif tok == "/*":
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
        elif tok.lstrip(" \t") == "#":
            # A preprocessor line (C++: with its continuations), or a C# directive.
            k = i
            while True:
                k = text.find("\n", k)
                if k < 0:
                    k = n
                elif not csharp and text[k - 1] == "\\":
                    k += 1
                    continue
                break
        elif tok.endswith("("):
            delim = tok[tok.index('R"') + 2:-1]
            k = text.find(")" + delim + '"', m.end())
            k = n if k < 0 else k + len(delim) + 2
        elif tok == "'":
            c = re.compile(r"'(\\.[^'\n]*|[^'\\\n])'").match(text, i)
            k = c.end() if c else i + 1
        else:
            k = _string_end(text, i, csharp)
        out.append(_blank(text[i:k]))
        pos = k


def _string_end(text, i, csharp):
    """The offset just past the string literal that starts at i."""
    n = len(text)
    prefix = re.match(r'[@$]*', text[i:]).group(0)
    verbatim, interpolated = "@" in prefix, "$" in prefix
    j = i + len(prefix) + 1
    depth = 0
    while j < n:
        c = text[j]
        if depth == 0:
            if verbatim and text[j:j + 2] == '""':
                j += 2
                continue
            if not verbatim and c == "\\":
                j += 2
                continue
            if c == '"':
                return j + 1
            if not verbatim and c == "\n":
                return j
            if interpolated and c == "{":
                if text[j:j + 2] == "{{":
                    j += 2
                    continue
                depth = 1
        else:
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
            elif c == '"':
                j = _string_end(text, j, csharp) - 1
        j += 1
    return n


# ---------------------------------------------------------------------------------------------
# Scopes: every brace at namespace, class or property level is classified from the text of the
# declaration before it; the braces inside a function are its blocks.

CONTROL = {"if", "for", "foreach", "while", "switch", "catch", "using", "lock", "fixed", "else", "do", "try",
           "finally", "unsafe", "checked", "unchecked"}


def matching_brace(code, i):
    depth = 0
    for j in range(i, len(code)):
        if code[j] == "{":
            depth += 1
        elif code[j] == "}":
            depth -= 1
            if depth == 0:
                return j
    return len(code) - 1


def _top_level(text):
    """The text with everything inside parentheses, brackets and angle brackets removed."""
    out, depth = [], 0
    for c in text:
        if c in "([":
            depth += 1
        elif c in ")]" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


_MACRO_LINE = re.compile(r"[ \t]*[A-Z][A-Z0-9_]*[ \t]*\((?:[^()\n]|\([^()\n]*\))*\)[ \t]*\n\s*")


def past_macro_lines(decl, pos=0):
    """The offset past macro invocations that stand on lines of their own before a declaration
    (a class's registration, say), which end without a semicolon."""
    while True:
        m = _MACRO_LINE.match(decl, pos)
        if not m or not decl[m.end():].strip():
            return pos
        pos = m.end()


def classify(decl, scope, csharp):
    t = decl.strip()
    if not csharp:
        t = t[past_macro_lines(t):]
    if csharp:
        t = re.sub(r"\bnew\s*\(\s*\)", "", t)
        while True:
            u = re.sub(r"\[[^\[\]]*\]", " ", t)
            if u == t:
                break
            t = u
    if scope == "property":
        return "function"
    if re.search(r"\bnamespace\b", t) and "(" not in t:
        return "namespace"
    if re.fullmatch(r"extern\s*", t):
        return "namespace"
    if "(" not in t and re.search(r"\b(class|struct|union|enum|interface|record)\b", t):
        return "class"
    top = _top_level(re.sub(r"\boperator\s*[^\s(]+\s*\(", "operator(", t))
    if re.search(r"(?<![=!<>])=(?!=)", top) or "=>" in top:
        return "init"
    if "(" not in t:
        return "property" if csharp and scope == "class" else "init"
    if not csharp:
        # A member's brace initializer inside a constructor's initializer list.
        after = t[t.find(")"):] if ")" in t else ""
        if re.search(r"\)\s*(const|noexcept|override|final|mutable|&|\s)*:(?!:)", after) and re.search(r"[\w>]$", t):
            return "init"
    return "function"


class Function:
    def __init__(self, start, open_pos, end, decl):
        self.start, self.open, self.end, self.decl = start, open_pos, end, decl


def functions(code, csharp):
    """The functions of a stripped source: where each declaration starts, its body's braces."""
    found = []
    stack = []  # (kind, open offset, declaration start offset)
    decl_start = 0
    i, n = 0, len(code)
    marks = re.compile(r"[{};:]")
    while True:
        m = marks.search(code, i)
        if not m:
            break
        i = m.start()
        c = code[i]
        if c == "{":
            scope = stack[-1][0] if stack else "namespace"
            if scope in ("namespace", "class", "property"):
                kind = classify(code[decl_start:i], scope, csharp)
                if kind == "init":
                    i = matching_brace(code, i) + 1
                    continue
                stack.append((kind, i, decl_start))
            else:
                stack.append(("block", i, None))
            decl_start = i + 1
        elif c == "}":
            if stack:
                kind, open_pos, start = stack.pop()
                if kind == "function":
                    found.append(Function(start, open_pos, i, code[start:open_pos]))
            decl_start = i + 1
        elif c == ";":
            decl_start = i + 1
        elif c == ":" and stack and stack[-1][0] == "class" and not csharp:
            # "public:" and friends end the text before a member's declaration.
            if re.search(r"\b(public|private|protected)\s*$", code[decl_start:i]):
                decl_start = i + 1
        i += 1
    return found


def first_code_offset(code, start):
    m = re.compile(r"\S").search(code, start)
    return m.start() if m else start


_line_starts = {}


def line_of(text, offset):
    """The 1-based line of an offset (the newline offsets of the last few texts are kept)."""
    key = hash(text)
    newlines = _line_starts.get(key)
    if newlines is None:
        if len(_line_starts) > 8:
            _line_starts.clear()
        newlines = _line_starts[key] = [m.start() for m in re.finditer("\n", text)]
    return bisect.bisect_left(newlines, offset) + 1


# ---------------------------------------------------------------------------------------------
# The rules.

def rule_functions(root, files):
    findings = []
    for path in code_files(files, (".cpp", ".h", ".cs")):
        csharp = path.endswith(".cs")
        code = strip_code(read(root, path), csharp)
        for f in functions(code, csharp):
            begin = first_code_offset(code, f.start)
            if not csharp:
                begin = f.start + past_macro_lines(code[f.start:f.open], begin - f.start)
            else:
                # Attributes above a method are not its lines.
                m = re.compile(r"(\[[^\]]*\]\s*)+").match(code, begin)
                if m:
                    begin = first_code_offset(code, m.end())
            first, last = line_of(code, begin), line_of(code, f.end)
            length = last - first + 1
            if length > MAX_FUNCTION_LINES:
                name = _function_name(code[begin:f.open])
                findings.append((path, first, f"{name} is {length} lines long (at most {MAX_FUNCTION_LINES})"))
    return findings


def _function_name(decl):
    decl = " ".join(decl.split())
    m = re.search(r"(TEST\w*\s*\([^)]*\))", decl)
    if m:
        return m.group(1)
    m = re.search(r"([~\w:<>]+|operator\s*\S+)\s*\([^()]*(\([^()]*\)[^()]*)*\)[^()]*$", decl)
    return (m.group(1) if m else decl[:60]) + "()"


# What makes a return honest: the block it ends reported a skip or a failure, or checked something
# (a branch that asserts what holds there and is done), or the test stops after a fatal failure.
CHECKED = re.compile(r"\b(GTEST_SKIP|GTEST_FAIL|FAIL|ADD_FAILURE\w*|SUCCEED|EXPECT_\w+|ASSERT_\w+|"
                     r"HasFatalFailure|HasFailure|IsSkipped|Expect\w*|"
                     r"(Assert|StringAssert|CollectionAssert)\s*\.\s*\w+)\b")
CPP_TEST = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(", re.M)
CS_TEST = re.compile(r"\[\s*(Test|TestCase|TestCaseSource|Theory)\b")


def _is_test(f, csharp):
    return bool(CS_TEST.search(f.decl)) if csharp else bool(CPP_TEST.search(f.decl))


def _block_kind(code, open_pos):
    """What a brace inside a function opens: a control block, or a nested function (lambda,
    anonymous method, local function), whose returns are its own."""
    j = open_pos - 1
    while j >= 0 and code[j].isspace():
        j -= 1
    if j < 0 or code[j] in "{};":
        return "control"
    if code[j] == "]" or (code[j] == ">" and j > 0 and code[j - 1] == "="):
        return "nested"
    if code[j] == ")":
        depth = 0
        while j >= 0:
            if code[j] == ")":
                depth += 1
            elif code[j] == "(":
                depth -= 1
                if depth == 0:
                    break
            j -= 1
        k = j - 1
        while k >= 0 and code[k].isspace():
            k -= 1
        if k >= 0 and code[k] == "]":
            return "nested"
        m = re.search(r"(\w+)\s*$", code[max(0, k - 40):k + 1])
        if m and m.group(1) in CONTROL:
            return "control"
        return "nested"
    m = re.search(r"(\w+)\s*$", code[max(0, j - 40):j + 1])
    if m and m.group(1) in CONTROL:
        return "control"
    if m and m.group(1) in ("mutable", "noexcept", "delegate"):
        return "nested"
    return "control"


def rule_skips(root, files):
    findings = []
    tests = [f for f in files if "/Tests/" in "/" + f and f.endswith((".cpp", ".cs"))]
    for path in code_files(tests, (".cpp", ".cs")):
        csharp = path.endswith(".cs")
        code = strip_code(read(root, path), csharp)
        for f in functions(code, csharp):
            if not _is_test(f, csharp):
                continue
            # Walk the body's blocks; a return in a nested function is that function's own.
            stack = [(f.open, "control")]
            i = f.open + 1
            while i < f.end:
                c = code[i]
                if c == "{":
                    stack.append((i, _block_kind(code, i)))
                elif c == "}":
                    stack.pop()
                elif code.startswith("return", i) and not (code[i - 1].isalnum() or code[i - 1] == "_") \
                        and re.match(r"return\s*;", code[i:]) and all(k == "control" for _, k in stack):
                    # What ran in this block before the return: a skip or a failure shows in the report.
                    before = code[stack[-1][0]:i]
                    if len(stack) == 1:
                        before = _statement_before(code, f.open, i)
                    if not CHECKED.search(before):
                        findings.append((path, line_of(code, i),
                                         f"{_function_name(f.decl)} returns early without a reported skip "
                                         "(GTEST_SKIP() or Assert.Ignore)"))
                i += 1
    return findings


def _statement_before(code, body_open, i):
    """The statement a return at a test's top level ends: from the end of the statement before."""
    j = i - 1
    depth = 0
    while j > body_open:
        c = code[j]
        if c in ")]":
            depth += 1
        elif c in "([":
            depth -= 1
        elif depth == 0 and c in ";{}":
            break
        j -= 1
    return code[j + 1:i]


# The third-party headers and where they may be included, from the table in
# docs/architecture.md: "| `<prefix>` | `glob`, `glob` | ... |" rows under "Third-party headers".
def header_table(root):
    text = read(root, "docs/architecture.md")
    section = re.search(r"^## Third-party headers\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not section:
        raise SystemExit("docs/architecture.md has no \"## Third-party headers\" table")
    rows = []
    for line in section.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].startswith("`"):
            continue
        prefixes = re.findall(r"`([^`]+)`", cells[0])
        places = re.findall(r"`([^`]+)`", cells[1])
        rows.append((prefixes, places))
    return rows


def rule_includes(root, files):
    rows = header_table(root)
    findings = []
    include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"]', re.M)
    for path in code_files(files, (".c", ".cc", ".cpp", ".h", ".hpp", ".inl")):
        text = read(root, path)
        for m in include.finditer(text):
            header = m.group(1)
            for prefixes, places in rows:
                if any(header == p or (p.endswith("/") and header.startswith(p)) for p in prefixes):
                    if not any(fnmatch.fnmatchcase(path, g) for g in places):
                        findings.append((path, line_of(text, m.start()),
                                         f"includes <{header}>, which docs/architecture.md keeps to "
                                         + ", ".join(places)))
                    break
    return findings


def _module_of(path):
    parts = path.split("/")
    if parts[0] in ("Runtime", "Platform", "Tools") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def rule_test_includes(root, files):
    findings = []
    cmake = [f for f in files if f.endswith(("CMakeLists.txt", ".cmake")) and f.split("/", 1)[0] in CODE_DIRS]
    reach = re.compile(r"(?:\$\{CMAKE_SOURCE_DIR\}/|\.\./)*((?:Runtime|Platform|Tools)/\w+)/Tests\b")
    for path in cmake:
        text = read(root, path)
        own = _module_of(path)
        for m in reach.finditer(text):
            if m.group(1) != own:
                findings.append((path, line_of(text, m.start()),
                                 f"reaches into {m.group(1)}/Tests/: shared test support belongs in Runtime/TestSupport/"))
    include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"((?:\.\./)*(?:(?:Runtime|Platform|Tools)/)?(\w+)/Tests/[^"]+)"', re.M)
    for path in code_files(files, (".cpp", ".h")):
        text = read(root, path)
        own = _module_of(path).split("/")[-1]
        for m in include.finditer(text):
            if m.group(2) != own:
                findings.append((path, line_of(text, m.start()),
                                 f"includes {m.group(1)} from another module's tests"))
    return findings


# Built from pieces, so that this file does not name what it looks for.
NAMES = re.compile(r"\bPart\s+\d+\.\d+\b|\bpiece-\d\d\b|\b" + "spec" + r"ification\b|\bthe " + "spec" + r"\b|"
                   r"\bper " + "spec" + r"\b|\b" + "spec" + r" says\b", re.I)


def rule_names(root, files):
    findings = []
    for path in files:
        if NAMES.search(path):
            findings.append((path, 1, "the file's name names the project's source documents"))
        try:
            text = read(root, path)
        except OSError:
            continue
        if "\0" in text[:4096]:
            continue
        for m in NAMES.finditer(text):
            findings.append((path, line_of(text, m.start()), f"names the project's source documents: \"{m.group(0)}\""))
    return findings


RULES = {
    "functions": rule_functions,
    "skips": rule_skips,
    "includes": rule_includes,
    "test-includes": rule_test_includes,
    "names": rule_names,
}


def check(root, names):
    files = tracked_files(root)
    findings = []
    for name in names:
        findings += [(name,) + f for f in RULES[name](root, files)]
    return findings


# ---------------------------------------------------------------------------------------------
# The self-test: each rule must find the fault planted for it, with its file and line, and
# nothing in the clean files beside it.

def _write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def self_test():
    body = "".join(f"    total += {i};\n" for i in range(117))
    planted = {
        # A signature, braces, 117 statements and a return: 121 lines; the 120-line one beside it passes.
        "functions": ("Runtime/Scene/Long.cpp", 3,
                      "// A long function.\n\nint Long(int total)\n{\n" + body + "    return total;\n}\n\n"
                      "int JustShortEnough(int total)\n{\n" + body[:-len("    total += 116;\n")] + "    return total;\n}\n"),
        "skips": ("Runtime/Scene/Tests/EarlyTests.cpp", 6,
                  "TEST(Early, Skipped)\n{\n    if (!Ready())\n        GTEST_SKIP() << \"not ready\";\n"
                  "    if (!Ready())\n        return;\n    auto f = [] { return; };\n}\n"),
        "includes": ("Runtime/Images/StrayGL.cpp", 2, "#include \"Images/Image.h\"\n#include <GLES2/gl2.h>\n"),
        # Two ways in: an include path in CMake, and a quoted include in a test; the module's own
        # test folder and the shared test support beside them pass.
        "test-includes": [("Runtime/Sprites/CMakeLists.txt", 2,
                           "orbel_module_tests(Sprites)\ntarget_include_directories(SpritesTests PRIVATE "
                           "\"${CMAKE_SOURCE_DIR}/Runtime/Scene/Tests\")\n"
                           "target_include_directories(SpritesTests PRIVATE \"${CMAKE_SOURCE_DIR}/Runtime/Sprites/Tests\")\n"),
                          ("Runtime/Sprites/Tests/SpriteDrawTests.cpp", 3,
                           "#include \"TestSupport/SceneRuntime.h\"\n#include \"Sprites/Tests/SpriteFixture.h\"\n"
                           "#include \"Scene/Tests/SceneFixture.h\"\n")],
        "names": ("Runtime/Scene/Named.cpp", 2, "// Fine.\n// As the " + "spec" + "ification says.\n"),
    }
    extra = {
        "Runtime/Scene/Tests/CSharpTests.cs": "class T {\n    [Test]\n    public void A()\n    {\n"
                                              "        if (!Ready) { Assert.Ignore(\"no device\"); return; }\n"
                                              "        Action a = () => { return; };\n    }\n}\n",
        "docs/architecture.md": "# A\n\n## Third-party headers\n\n| headers | where |\n|---|---|\n"
                                "| `GLES2/`, `EGL/` | `Runtime/GfxDevice/GLES*/*`, `*/Tests/*` |\n",
    }
    planted = {rule: faults if isinstance(faults, list) else [faults] for rule, faults in planted.items()}
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for faults in planted.values():
            for path, _, text in faults:
                _write(root, path, text)
        for path, text in extra.items():
            _write(root, path, text)
        for rule, faults in planted.items():
            found = check(root, [rule])
            want = sorted((rule, path, line) for path, line, _ in faults)
            got = sorted((r, p, l) for r, p, l, _ in found)
            if got != want:
                failures.append(f"{rule}: wanted {want}, found {found}")
    for f in failures:
        print("self-test:", f)
    if not failures:
        print(f"self-test: each of the {len(planted)} rules found its planted fault and nothing else")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("rules", nargs="*", metavar="RULE")
    args = parser.parse_args()
    unknown = [r for r in args.rules if r not in RULES]
    if unknown:
        parser.error("unknown rule " + ", ".join(unknown) + "; the rules: " + ", ".join(RULES))
    if args.self_test:
        return self_test()
    names = args.rules or list(RULES)
    findings = check(os.path.abspath(args.root), names)
    for rule, path, line, what in findings:
        print(f"{path}:{line}: {what} [{rule}]")
    if findings:
        print(f"{len(findings)} finding(s)")
        return 1
    print("house rules hold: " + ", ".join(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
