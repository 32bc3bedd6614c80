#!/usr/bin/env python3
"""The house rules, checked over the source tree.

  house_rules.py [--root DIR] RULE...     check the named rules (all of them when none is named)
  house_rules.py --self-test              plant the faults each rule must catch in a scratch tree
                                          and check that every one is reported with its file and
                                          line, and nothing in the clean code beside them

Rules:
  functions     no function, method or test over 120 lines in a .cpp, .h or .cs file
  skips         no test returns early without a skip the report shows (GTEST_SKIP,
                Assert.Ignore), a failure or a check that can fail, nor does a helper it calls
                before its checks; no test reports a pass it did not check (Assert.Pass)
  includes      third-party headers only in the files docs/architecture.md names for them
  test-includes no test or benchmark reaches into another module's Tests/ folder
  layers        every module is in docs/architecture.md's layer map, and no module includes a
                header of one on its own layer or above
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
    def __init__(self, start, open_pos, end, decl, name=None):
        self.start, self.open, self.end, self.decl, self.name = start, open_pos, end, decl, name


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
                    # A variable's or field's initialiser: its lambdas are functions of their own.
                    end = matching_brace(code, i)
                    found += _lambdas(code, decl_start, i, end, csharp)
                    i = end + 1
                    decl_start = i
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


_CPP_LAMBDA_HEAD = re.compile(r"\]\s*(?:\((?:[^()]|\([^()]*\))*\)\s*)?(?:(?:mutable|constexpr|noexcept)\s*)*"
                              r"(?:->\s*[\w:<>,*&\s]+?)?\s*$")
_CS_LAMBDA_HEAD = re.compile(r"(?:=>|\bdelegate\s*(?:\([^()]*\))?)\s*$")


def _lambdas(code, decl_start, open_pos, end, csharp):
    """The lambdas (and C# anonymous methods) of an initialiser that runs from decl_start to the
    brace pair open_pos..end: each outermost one is a function, from the line of its head."""
    head = _CS_LAMBDA_HEAD if csharp else _CPP_LAMBDA_HEAD
    found = []
    i = open_pos
    while i <= end:
        if code[i] == "{":
            before = code[max(decl_start, i - 400):i]
            m = head.search(before)
            if m:
                close = matching_brace(code, i)
                start = i - len(before) + m.start()
                # The whole declaration where the initialiser is the lambda itself.
                if i == open_pos:
                    start = decl_start
                found.append(Function(start, i, close, code[start:i], "a lambda"))
                i = close + 1
                continue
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
                name = f.name or _function_name(code[begin:f.open])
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
# SUCCEED() and Assert.Pass check nothing: a test that cannot run says so with a skip.
CHECKED = re.compile(r"\b(GTEST_SKIP|GTEST_FAIL|FAIL|ADD_FAILURE\w*|EXPECT_\w+|ASSERT_\w+|"
                     r"HasFatalFailure|HasFailure|IsSkipped|Expect\w*|"
                     r"(Assert|StringAssert|CollectionAssert)\s*\.\s*(?!Pass\b)\w+)\b")
# The checks whose arguments are a condition: one of literals alone holds whatever the code does.
CONDITIONAL = re.compile(r"(EXPECT_|ASSERT_)\w+|(Assert|StringAssert|CollectionAssert)\s*\.\s*(?!Ignore|Fail|Inconclusive)\w+")
PASS = re.compile(r"\bAssert\s*\.\s*Pass\b")
LITERAL_WORDS = {"true", "false", "nullptr", "null", "NULL"}
CPP_TEST = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(", re.M)
CS_TEST = re.compile(r"\[\s*(Test|TestCase|TestCaseSource|Theory)\b")


def _is_test(f, csharp):
    return bool(CS_TEST.search(f.decl)) if csharp else bool(CPP_TEST.search(f.decl))


def _arguments(code, i):
    """The text between the parentheses of the call whose name ends at i (None when none follow)."""
    m = re.compile(r"\s*(?:<[^<>()]*(?:<[^<>()]*>[^<>()]*)*>\s*)?\(").match(code, i)
    if not m:
        return None
    depth = 0
    for j in range(m.end() - 1, len(code)):
        if code[j] == "(":
            depth += 1
        elif code[j] == ")":
            depth -= 1
            if depth == 0:
                return code[m.end():j]
    return code[m.end():]


def _top_level_arguments(args):
    out, depth, current = [], 0, []
    for c in args:
        if c in "([{":
            depth += 1
        elif c in ")]}" and depth:
            depth -= 1
        if c == "," and depth == 0:
            out.append("".join(current))
            current = []
        else:
            current.append(c)
    return out + ["".join(current)]


def _holds_trivially(args):
    """Whether a check's condition is made of literals only (true, 1 == 1, a string blanked out)."""
    words = re.findall(r"[A-Za-z_]\w*", re.sub(r"\b\d[\w.']*", " ", args))
    return all(w in LITERAL_WORDS for w in words)


def _checks(text):
    """Whether a stripped text reports a skip or a failure, or checks a condition that can fail."""
    for m in CHECKED.finditer(text):
        if not CONDITIONAL.fullmatch(m.group(0)):
            return True
        args = _arguments(text, m.end())
        if args is None:
            return True
        if re.search(r"\.\s*That$", m.group(0)):
            # Assert.That(actual, constraint): what is checked is the actual value.
            args = _top_level_arguments(args)[0]
        if not _holds_trivially(args):
            return True
    return False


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


def _silent_returns(code, f, whole=False):
    """The offsets of the plain returns of a function (not those of the lambdas in it) that end a
    block which checked nothing (whole: that come before any check of the function's body)."""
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
            if whole:
                before = _own_body(code, f, i)
            elif len(stack) == 1:
                before = _statement_before(code, f.open, i)
            if not _checks(before):
                yield i
        i += 1


def _own_body(code, f, end=None):
    """A function's body (up to end) without the lambdas in it."""
    out, stack = [], [(f.open, "control")]
    for i in range(f.open + 1, end or f.end):
        c = code[i]
        if c == "{":
            stack.append((i, _block_kind(code, i)))
        elif c == "}":
            stack.pop()
        if all(k == "control" for _, k in stack):
            out.append(c)
    return "".join(out)


def rule_skips(root, files):
    findings = []
    tests = [f for f in files if "/Tests/" in "/" + f and f.endswith((".cpp", ".cs"))]
    for path in code_files(tests, (".cpp", ".cs")):
        csharp = path.endswith(".cs")
        code = strip_code(read(root, path), csharp)
        found = functions(code, csharp)
        cases = [f for f in found if _is_test(f, csharp)]
        for f in cases:
            for i in _silent_returns(code, f):
                findings.append((path, line_of(code, i),
                                 f"{_function_name(f.decl)} returns early without a reported skip "
                                 "(GTEST_SKIP() or Assert.Ignore)"))
        # A void helper that checks for the tests calling it: a return before any of its checks
        # that reports nothing skips them all, and the test passes.
        bodies = [code[f.open:f.end] for f in cases]
        for f in found:
            name = _function_name(f.decl)[:-2].split("::")[-1].split(".")[-1]
            if f in cases or not re.fullmatch(r"\w+", name) or not re.search(r"\bvoid\s+[\w:.]*\b" + name + r"\s*\(", f.decl) \
                    or not CHECKED.search(_own_body(code, f)):
                continue
            callers = [c for c, body in zip(cases, bodies) if re.search(r"\b" + name + r"\s*[(<]", body)]
            if not callers:
                continue
            for i in _silent_returns(code, f, whole=True):
                findings.append((path, line_of(code, i),
                                 f"{name}() returns early without a reported skip or failure, and "
                                 f"{_function_name(callers[0].decl)} passes on"))
        for m in PASS.finditer(code):
            findings.append((path, line_of(code, m.start()),
                             "Assert.Pass reports a pass that checked nothing; a test that cannot run says so "
                             "with Assert.Ignore"))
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
            # The row of the longest prefix the header has: a folder's row holds for each of its
            # headers but those a row of their own names.
            matches = [(len(p), places) for prefixes, places in rows for p in prefixes
                       if header == p or (p.endswith("/") and header.startswith(p))]
            if matches:
                places = max(matches, key=lambda row: row[0])[1]
                if not any(fnmatch.fnmatchcase(path, g) for g in places):
                    findings.append((path, line_of(text, m.start()),
                                     f"includes <{header}>, which docs/architecture.md keeps to "
                                     + ", ".join(places)))
    return findings


def _module_of(path):
    parts = path.split("/")
    if parts[0] in ("Runtime", "Platform", "Tools") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


_CMAKE_ROOTS = re.compile(r"\$\{(CMAKE_SOURCE_DIR|PROJECT_SOURCE_DIR|CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR)\}")


def _cmake_path(path, token):
    """A path a CMake file names, relative to the tree's root (None when it is outside it)."""
    here = os.path.dirname(path)
    token = _CMAKE_ROOTS.sub(lambda m: "@root@" if m.group(1) in ("CMAKE_SOURCE_DIR", "PROJECT_SOURCE_DIR")
                             else "@here@", token)
    if token.startswith("@root@"):
        full = token[len("@root@"):].lstrip("/")
    elif token.startswith("@here@"):
        full = os.path.join(here, token[len("@here@"):].lstrip("/"))
    elif "@" in token or "$" in token or token.startswith("/"):
        return None
    else:
        full = os.path.join(here, token)
    full = os.path.normpath(full)
    return None if full.startswith("..") else full


def rule_test_includes(root, files):
    findings = []
    cmake = [f for f in files if f.endswith(("CMakeLists.txt", ".cmake")) and f.split("/", 1)[0] in CODE_DIRS]
    # Every path a CMake file names that ends in, or goes through, a Tests folder: from the root,
    # from the file's own folder, or relative to it.
    reach = re.compile(r'[^\s"()]*\bTests(?:/[^\s"()]*)?(?=[\s")]|$)')
    for path in cmake:
        text = read(root, path)
        own = _module_of(path)
        for m in reach.finditer(text):
            target = _cmake_path(path, m.group(0))
            if not target or "/" not in target:
                continue
            parts = target.split("/")
            folder = "/".join(parts[:parts.index("Tests")]) if "Tests" in parts else ""
            module = _module_of(folder + "/Tests/x")
            if folder and module != own:
                findings.append((path, line_of(text, m.start()),
                                 f"reaches into {folder}/Tests/: shared test support belongs in Runtime/TestSupport/"))
    include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]((?:\.\./)*(?:(?:Runtime|Platform|Tools)/)?(\w+)/Tests/[^">]+)[">]', re.M)
    for path in code_files(files, (".cpp", ".h")):
        text = read(root, path)
        own = _module_of(path).split("/")[-1]
        for m in include.finditer(text):
            if m.group(2) != own:
                findings.append((path, line_of(text, m.start()),
                                 f"includes {m.group(1)} from another module's tests"))
    return findings


# The layer map, from the table in docs/architecture.md: "| <layer> | `Module`, `Module` | ... |"
# rows under "The layer map". A module is a folder of Runtime/; the bindings library is every
# Runtime/*/Bindings/ folder, and a name ending in "/" is a top-level folder (the app shell).
BINDINGS = "OrbelScriptBindings"


def layer_map(root):
    text = read(root, "docs/architecture.md")
    section = re.search(r"^## The layer map\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not section:
        raise SystemExit("docs/architecture.md has no \"## The layer map\" table")
    layers = {}
    for line in section.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and cells[0].isdigit():
            for name in re.findall(r"`([^`]+)`", cells[1]):
                layers[name] = int(cells[0])
    return layers


def _layer_module(path, layers):
    """The module of the layer map a file belongs to (None for a test, a file outside the map)."""
    parts = path.split("/")
    if "Tests" in parts:
        return None
    if parts[0] == "Runtime" and len(parts) > 2:
        name = BINDINGS if "Bindings" in parts else parts[1]
    else:
        name = parts[0] + "/"
    return name if name in layers else None


def rule_layers(root, files):
    layers = layer_map(root)
    known = set(files)
    findings = []
    # Every module is in the map.
    for path in files:
        m = re.fullmatch(r"Runtime/(\w+)/CMakeLists.txt", path)
        if m and m.group(1) not in layers and re.search(r"\borbel_module\s*\(\s*" + m.group(1) + r"\b", read(root, path)):
            findings.append((path, 1, f"the module {m.group(1)} is not in docs/architecture.md's layer map"))
    # No include reaches a module of the same layer or above. A quoted include is looked for beside
    # the including file first, then under Runtime/, the modules' include root.
    include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)
    for path in code_files(files, (".c", ".cc", ".cpp", ".h", ".hpp", ".inl")):
        own = _layer_module(path, layers)
        if not own:
            continue
        text = read(root, path)
        for m in include.finditer(text):
            header = m.group(2)
            near = [os.path.normpath(os.path.join(os.path.dirname(path), header))] if m.group(1) == '"' else []
            found = next((c for c in near + ["Runtime/" + header] if c in known), None)
            other = found and _layer_module(found, layers)
            if other and other != own and layers[other] >= layers[own]:
                findings.append((path, line_of(text, m.start()),
                                 f"includes {header}: {other.rstrip('/')} (layer {layers[other]}) is not below "
                                 f"{own.rstrip('/')} (layer {layers[own]}) in docs/architecture.md's layer map; "
                                 "a lower module reaches a higher one through an interface slot"))
    return findings


# Built from pieces, so that this file does not name what it looks for.
# A section's number is also looked for run into a name (a test named after one), where the word
# is written with a capital.
NAMES = re.compile(r"\b[Pp]art\s+\d+\.\d+\b|Part_?\d+|\b[Pp]iece[-_]?\d\d\b|(?i:\b" + "spec" + r"ification\b|\bthe " + "spec" + r"\b|"
                   r"\bper " + "spec" + r"\b|\b" + "spec" + r" says\b)")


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
    "layers": rule_layers,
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


# Where a planted file's fault is: the line this mark starts (the mark is removed before writing).
MARK = "@@"


def _fault(path, text):
    """A planted file and the line of its fault, which the mark shows."""
    line = text[:text.index(MARK)].count("\n") + 1
    return path, line, text.replace(MARK, "")


def _planted_faults():
    """Per rule, the files each holding one fault it must report, with the fault's line; the clean
    code beside each fault must pass."""
    body = "".join(f"    total += {i};\n" for i in range(117))
    short = body[:-len("    total += 116;\n")]
    # Statements for a 131-line lambda, and for one of 120 lines (121 with the C# brace's own line).
    long_lambda = "".join(f"        total += {i};\n" for i in range(128))
    short_lambda = long_lambda[:-len("".join(f"        total += {i};\n" for i in range(117, 128)))]
    return {
        "functions": [
            # A signature, braces, 117 statements and a return: 121 lines; the 120-line one passes.
            _fault("Runtime/Scene/Long.cpp",
                   "// A long function.\n\n@@int Long(int total)\n{\n" + body + "    return total;\n}\n\n"
                   "int JustShortEnough(int total)\n{\n" + short + "    return total;\n}\n"),
            # A 131-line lambda at namespace scope; a 120-line one in a table beside it passes.
            _fault("Runtime/Scene/LongLambda.cpp",
                   "#include <functional>\n\n@@auto Step = [](int total) {\n" + long_lambda + "    return total;\n};\n\n"
                   "const std::function<int(int)> kSteps[] = {\n    [](int total) {\n" + short_lambda
                   + "        return total;\n    },\n};\n"),
            # A C# lambda of 121 lines in a field's initialiser.
            _fault("ScriptAssemblies/Engine/LongField.cs",
                   "class Steps\n{\n@@    System.Func<int, int> step = (int total) =>\n    {\n"
                   + short_lambda + "        return total;\n    };\n"
                   "    System.Func<int, int> twice = total => 2 * total;\n}\n"),
        ],
        "skips": [
            # A silent return; the one after a reported skip and the lambda's own return pass.
            _fault("Runtime/Scene/Tests/EarlyTests.cpp",
                   "TEST(Early, Skipped)\n{\n    if (!Ready())\n        GTEST_SKIP() << \"not ready\";\n"
                   "    if (!Ready())\n@@        return;\n    auto f = [] { return; };\n}\n"),
            # A return after a check that holds whatever the code does; one after a real check passes.
            _fault("Runtime/Scene/Tests/TrivialTests.cpp",
                   "TEST(Trivial, Checked)\n{\n    if (!Ready())\n    {\n        EXPECT_TRUE(Fallback());\n"
                   "        return;\n    }\n    if (Value() == 0)\n    {\n        EXPECT_EQ(1, 1);\n"
                   "@@        return;\n    }\n    EXPECT_EQ(2, Value());\n}\n"),
            # A helper a test calls that returns before its checks; one that fails first passes.
            _fault("Runtime/Scene/Tests/HelperTests.cpp",
                   "void CheckAll(int n)\n{\n    if (n == 0)\n@@        return;\n    EXPECT_GT(n, 0);\n}\n\n"
                   "void CheckSome(int n)\n{\n    if (n == 0)\n    {\n        ADD_FAILURE() << \"none\";\n"
                   "        return;\n    }\n    EXPECT_GT(n, 0);\n}\n\n"
                   "TEST(Helper, Checks)\n{\n    CheckAll(Value());\n    CheckSome(Value());\n}\n"),
            # A test that ends in a pass it did not check; an ignored one passes.
            _fault("Runtime/Scene/Tests/CSharpTests.cs",
                   "class T {\n    [Test]\n    public void A()\n    {\n"
                   "        if (!Ready) { Assert.Ignore(\"no device\"); return; }\n"
                   "        Action a = () => { return; };\n    }\n\n    [Test]\n    public void B()\n    {\n"
                   "        Run();\n@@        Assert.Pass();\n    }\n}\n"),
        ],
        "includes": [
            _fault("Runtime/Images/StrayGL.cpp", "#include \"Images/Image.h\"\n@@#include <GLES2/gl2.h>\n"),
            # Any GL/ header but the one a row of its own allows here.
            _fault("Runtime/Sprites/StrayGLX.cpp", "#include <GL/glu.h>\n@@#include <GL/glx.h>\n"),
        ],
        # Into another module's test folder: by an include path in CMake, from the root or relative,
        # and by an include, quoted or in angle brackets; the module's own test folder and the
        # shared test support pass.
        "test-includes": [
            _fault("Runtime/Sprites/CMakeLists.txt",
                   "orbel_module_tests(Sprites)\n@@target_include_directories(SpritesTests PRIVATE "
                   "\"${CMAKE_SOURCE_DIR}/Runtime/Scene/Tests\")\n"
                   "target_include_directories(SpritesTests PRIVATE \"${CMAKE_SOURCE_DIR}/Runtime/Sprites/Tests\")\n"),
            _fault("Runtime/Text/CMakeLists.txt",
                   "orbel_module_tests(Text)\ntarget_include_directories(TextTests PRIVATE Tests)\n"
                   "@@target_include_directories(TextTests PRIVATE ../Scene/Tests)\n"),
            _fault("Runtime/Sprites/Tests/SpriteDrawTests.cpp",
                   "#include \"TestSupport/SceneRuntime.h\"\n#include \"Sprites/Tests/SpriteFixture.h\"\n"
                   "@@#include \"Scene/Tests/SceneFixture.h\"\n"),
            _fault("Runtime/Text/Tests/TextDrawTests.cpp",
                   "#include <Text/Tests/TextFixture.h>\n@@#include <Scene/Tests/SceneFixture.h>\n"),
        ],
        "layers": [
            # A module's include of one above it; includes of modules below, and a test's of any
            # module, pass.
            _fault("Runtime/Scene/Upward.cpp",
                   "#include \"Scene/Transform.h\"\n#include \"Foundation/Log.h\"\n@@#include \"Camera/Camera.h\"\n"),
            _fault("Runtime/Camera/Camera.h",
                   "#pragma once\n#include \"Scene/Transform.h\"\n@@#include \"Camera/Bindings/CameraBindings.h\"\n"),
            # A module the map leaves out.
            _fault("Runtime/Orphan/CMakeLists.txt", "@@orbel_module(Orphan DEPENDS Foundation)\n"),
        ],
        "names": [
            _fault("Runtime/Scene/Named.cpp", "// Fine.\n@@// As the " + "spec" + "ification says.\n"),
            # A section's number run into a test's name; a department's number is no section's.
            _fault("Runtime/Scene/Tests/NamedTests.cpp",
                   "TEST(Department12, Loads)\n{\n    EXPECT_TRUE(Loads());\n}\n\n"
                   "@@TEST(LevelsPart" + "12, Load)\n{\n    EXPECT_TRUE(Loads());\n}\n"),
        ],
    }


# The files the planted ones need beside them: the headers the layers' includes reach (the tables
# the rules read are the tree's own docs/architecture.md).
_SCRATCH_FILES = {
    "Runtime/Foundation/Log.h": "#pragma once\n",
    "Runtime/Scene/Transform.h": "#pragma once\n#include \"Foundation/Log.h\"\n",
    "Runtime/Scene/CMakeLists.txt": "orbel_module(Scene DEPENDS Foundation)\n",
    "Runtime/Camera/Bindings/CameraBindings.h": "#pragma once\n#include \"Camera/Camera.h\"\n",
    "Runtime/Scene/Tests/SceneFixture.h": "#pragma once\n#include \"Camera/Camera.h\"\n",
}


def self_test(tree):
    planted = _planted_faults()
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for faults in planted.values():
            for path, _, text in faults:
                _write(root, path, text)
        for path, text in _SCRATCH_FILES.items():
            _write(root, path, text)
        _write(root, "docs/architecture.md", read(tree, "docs/architecture.md"))
        for rule, faults in planted.items():
            found = check(root, [rule])
            want = {(path, line) for path, line, _ in faults}
            got = {(p, l) for _, p, l, _ in found}
            for path, line in sorted(want - got):
                failures.append(f"{rule}: the fault planted at {path}:{line} was not reported")
            for _, path, line, what in found:
                if (path, line) not in want:
                    failures.append(f"{rule}: reported clean code, {path}:{line}: {what}")
    for f in failures:
        print("self-test:", f)
    if not failures:
        count = sum(len(faults) for faults in planted.values())
        print(f"self-test: the {len(planted)} rules found each of the {count} planted faults and nothing else")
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
        return self_test(os.path.abspath(args.root))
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
