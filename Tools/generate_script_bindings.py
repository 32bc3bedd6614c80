#!/usr/bin/env python3
"""Generates script bindings from binding tables.

One table (<Family>.bindings) describes one binding family. For each table the generator
writes <Family>.gen.cpp (the native entry points, converting `this`, the arguments and the
result) and <Family>.gen.cs (the C# extern declarations); it also writes one registration
list (<list-name>.gen.cpp) that hands every family to the script host at start-up.

Table format, one declaration per line, '#' starts a comment:

    include "Module/Header.h"             C++ header the native functions need
    struct Vector3 = Vector3f             a managed struct passed by reference as a native type
    enum SendMessageOptions               a managed enumeration, passed by value as an int
    class OrbelEngine.Time [: Base]       following members belong to this managed class
    value OrbelEngine.Vector3             following members belong to this managed value type
                                          (instance members need `struct Vector3 = ...` first)
    <flags> <self> <ret> <Name>(<params>) = <cpp function>
                                          (<Name> .ctor: an extern constructor, `this ... void`)
    <flags> property <self> <type> <Name> [get {<cpp expr>}] [set {<cpp statement>}]

<flags>: any of public (default), internal, private, mainthread (raises when called from
another thread), override (the C# declaration overrides an inherited virtual member). <self>: static, or this (the managed wrapper, a ScriptingObjectPtr `self`),
or this:<NativeType> (the wrapper's engine object as `NativeType* self`, from its cached pointer or
its instance ID; null raises NullReferenceException). Parameter and result types: void bool int uint short ushort byte
sbyte char long ulong float double IntPtr, string (UTF-8 std::string; null raises
NullReferenceException), string? (null allowed, converts to ""), ref <Struct> (pointer to the
native struct), <T>[] (ScriptingArrayPtr), or any other managed class name (ScriptingObjectPtr).
In a value type, `this` is the struct itself: the native side receives a pointer to it
(`NativeType* self`). A struct result (the managed name of a struct declaration) is written through
a pointer the native entry receives last; the C# declaration has a matching trailing `out` parameter.
A hand-written function receives the converted self first (when not static), then the converted
parameters, and returns the native result type. In property expressions `self` and `value`
name the converted object and the assigned value.
"""

import argparse
import os
import re
import sys

PRIMITIVES = {
    # managed name: native type
    "bool": "bool", "int": "int", "uint": "unsigned int", "short": "short",
    "ushort": "unsigned short", "byte": "unsigned char", "sbyte": "signed char",
    "char": "char16_t", "long": "long long", "ulong": "unsigned long long",
    "float": "float", "double": "double", "IntPtr": "void*",
}

FLAG_WORDS = {"public", "internal", "private", "mainthread", "override"}

# Managed enumerations declared by the tables (`enum <Name>`): ints on the native side.
ENUMS = set()


class TableError(Exception):
    pass


class Param:
    def __init__(self, text, structs, where):
        text = text.strip()
        m = re.fullmatch(r"(ref\s+|out\s+)?([A-Za-z_][\w.]*(?:\[\])?\??)\s+([A-Za-z_]\w*)", text)
        if not m:
            raise TableError(f"{where}: cannot read parameter '{text}'")
        self.by_ref = (m.group(1) or "").strip()
        self.type = m.group(2)
        self.name = m.group(3)
        if self.by_ref:
            if self.type not in structs and self.type not in PRIMITIVES:
                raise TableError(f"{where}: '{self.by_ref} {self.type}' needs a struct declaration")
        if self.type == "void":
            raise TableError(f"{where}: a parameter cannot be void")

    def cs(self):
        t = self.type.rstrip("?")
        return f"{self.by_ref + ' ' if self.by_ref else ''}{t} {self.name}"


def native_value_type(managed, structs):
    if managed in PRIMITIVES:
        return PRIMITIVES[managed]
    if managed in ENUMS:
        return "int"
    if managed in structs:
        return structs[managed]
    if managed.endswith("[]"):
        return "ScriptingArrayPtr"
    if managed in ("string", "string?"):
        return "ScriptingStringPtr"
    return "ScriptingObjectPtr"


class Member:
    def __init__(self, cls, line, structs, where):
        self.cls = cls
        self.where = where
        words = line.split()
        self.flags = set()
        while words and words[0] in FLAG_WORDS:
            self.flags.add(words.pop(0))
        self.access = next((f for f in ("internal", "private") if f in self.flags), "public")
        self.main_thread = "mainthread" in self.flags
        self.override = "override" in self.flags
        self.self_by_pointer = False
        rest = " ".join(words)
        self.is_property = rest.startswith("property ")
        if self.is_property:
            self._parse_property(rest[len("property "):], structs)
        else:
            self._parse_method(rest, structs)

    def _parse_self(self, word):
        if word == "static":
            return None, None
        if word == "this":
            return "this", None
        if word.startswith("this:"):
            return "this", word[len("this:"):]
        raise TableError(f"{self.where}: expected static, this or this:<NativeType>, got '{word}'")

    def _parse_method(self, text, structs):
        m = re.fullmatch(r"(\S+)\s+(\S+)\s+([A-Za-z_]\w*|\.ctor)\s*\((.*)\)\s*=\s*([\w:]+)", text)
        if not m:
            raise TableError(f"{self.where}: cannot read method '{text}'")
        self.self_kind, self.self_native = self._parse_self(m.group(1))
        self.ret = m.group(2)
        self.name = m.group(3)
        params = m.group(4).strip()
        self.params = [Param(p, structs, self.where) for p in params.split(",")] if params else []
        self.function = m.group(5)
        if self.name == ".ctor" and (self.self_kind is None or self.ret != "void"):
            raise TableError(f"{self.where}: a constructor is an instance member returning void")

    def _parse_property(self, text, structs):
        m = re.match(r"(\S+)\s+(\S+)\s+([A-Za-z_]\w*)\s*(.*)$", text)
        if not m:
            raise TableError(f"{self.where}: cannot read property '{text}'")
        self.self_kind, self.self_native = self._parse_self(m.group(1))
        self.type = m.group(2)
        self.name = m.group(3)
        accessors = m.group(4)
        g = re.search(r"\bget\s*\{(.*?)\}", accessors)
        s = re.search(r"\bset\s*\{(.*?)\}", accessors)
        self.getter = g.group(1).strip() if g else None
        self.setter = s.group(1).strip() if s else None
        if not self.getter and not self.setter:
            raise TableError(f"{self.where}: property {self.name} has neither get nor set")
        if self.type in structs:
            raise TableError(f"{self.where}: struct property {self.name}: declare INTERNAL_get_/INTERNAL_set_ methods")


class Family:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.includes = []
        self.structs = {}
        self.classes = []  # (full name, base or None, [members])
        self.value_types = set()  # full names of the classes declared with `value`
        self._read()

    def _read(self):
        current = None
        with open(self.path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                where = f"{self.path}:{number}"
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                if line.startswith("include "):
                    self.includes.append(line[len("include "):].strip())
                elif line.startswith("struct "):
                    m = re.fullmatch(r"struct\s+(\w+)\s*=\s*([\w:]+)", line)
                    if not m:
                        raise TableError(f"{where}: cannot read struct '{line}'")
                    self.structs[m.group(1)] = m.group(2)
                elif line.startswith("enum "):
                    m = re.fullmatch(r"enum\s+(\w+)", line)
                    if not m:
                        raise TableError(f"{where}: cannot read enum '{line}'")
                    ENUMS.add(m.group(1))
                elif line.startswith("class ") or line.startswith("value "):
                    m = re.fullmatch(r"(class|value)\s+([\w.]+)\s*(?::\s*([\w.]+))?", line)
                    if not m:
                        raise TableError(f"{where}: cannot read class '{line}'")
                    current = (m.group(2), m.group(3), [])
                    self.classes.append(current)
                    if m.group(1) == "value":
                        if m.group(3):
                            raise TableError(f"{where}: a value type has no base")
                        self.value_types.add(m.group(2))
                else:
                    if current is None:
                        raise TableError(f"{where}: member before any class line")
                    member = Member(current[0], line, self.structs, where)
                    if current[0] in self.value_types and member.self_kind:
                        short = current[0].rpartition(".")[2]
                        if member.self_native or short not in self.structs:
                            raise TableError(f"{where}: `this` of value type {short} needs `struct {short} = ...`")
                        member.self_native = self.structs[short]
                        member.self_by_pointer = True
                    current[2].append(member)
        seen = set()
        for full, _, members in self.classes:
            for m in members:
                for name in icall_names(m):
                    if name in seen:
                        raise TableError(f"{self.path}: {name} declared twice")
                    seen.add(name)


def icall_names(member):
    base = member.cls + "::"
    if member.is_property:
        names = []
        if member.getter:
            names.append(base + "get_" + member.name)
        if member.setter:
            names.append(base + "set_" + member.name)
        return names
    return [base + member.name]


def c_identifier(text):
    return re.sub(r"\W", "_", text)


# ---- C++ -----------------------------------------------------------------------------------

def cpp_param_decl(p, structs):
    if p.by_ref:
        return f"{native_value_type(p.type, structs)}* {p.name}"
    return f"{native_value_type(p.type, structs)} {p.name}"


def cpp_convert_param(p, lines):
    """Appends conversion statements; returns the expression handed to the native function."""
    if p.by_ref:
        return p.name
    if p.type == "string":
        lines.append(f"    if ({p.name} == nullptr) {{ RaiseNullExceptionIfNullArgument(nullptr); return {{}}; }}")
        lines.append(f"    const std::string {p.name}_text = ScriptingStringToStdString({p.name});")
        return f"{p.name}_text"
    if p.type == "string?":
        lines.append(f"    const std::string {p.name}_text = ScriptingStringToStdString({p.name});")
        return f"{p.name}_text"
    return p.name


def cpp_return_type(managed, structs):
    if managed == "void":
        return "void"
    return native_value_type(managed, structs)


def cpp_wrap_result(managed, expr):
    if managed in ("string", "string?"):
        return f"ScriptingStringNewFromStdString({expr})"
    return expr


def cpp_entry(member, structs, name, fn_name, kind):
    """kind: 'method', 'get' or 'set'."""
    lines = []
    params = []
    if member.self_by_pointer:
        params.append(f"{member.self_native}* self")
    elif member.self_kind:
        params.append("ScriptingObjectPtr self_object")
    if kind == "method":
        params += [cpp_param_decl(p, structs) for p in member.params]
        ret = member.ret
    elif kind == "get":
        ret = member.type
    else:
        params.append(f"{native_value_type(member.type, structs)} value_in")
        ret = "void"
    struct_result = ret in structs
    if struct_result:
        params.append(f"{structs[ret]}* result_out")
    native_ret = "void" if struct_result else cpp_return_type(ret, structs)
    lines.append(f"static {native_ret} {fn_name}({', '.join(params)})")
    lines.append("{")
    if member.main_thread:
        lines.append("    if (!IsScriptingMainThread())")
        lines.append(f"    {{ RaiseOrbelException(\"%s can only be called from the main thread.\", \"{name}\"); return {{}}; }}")
    args = []
    if member.self_kind:
        if member.self_by_pointer:
            pass
        elif member.self_native:
            lines.append(f"    {member.self_native}* self = ScriptingObjectToNative<{member.self_native}>(self_object);")
            lines.append("    if (self == nullptr) { RaiseNullReferenceExceptionEmpty(); return {}; }")
        else:
            lines.append("    ScriptingObjectPtr self = self_object;")
        args.append("self")
    if kind == "method":
        args += [cpp_convert_param(p, lines) for p in member.params]
        call = f"{member.function}({', '.join(args)})"
        if ret == "void":
            lines.append(f"    {call};")
        elif struct_result:
            lines.append(f"    *result_out = {call};")
        else:
            lines.append(f"    return {cpp_wrap_result(ret, call)};")
    elif kind == "get":
        lines.append(f"    return {cpp_wrap_result(ret, '(' + member.getter + ')')};")
    else:
        value_param = Param(f"{member.type} value_in", structs, member.where)
        converted = cpp_convert_param(value_param, lines)
        lines.append(f"    auto&& value = {converted};")
        lines.append(f"    {member.setter};")
    lines.append("}")
    # `return {}` in a void function is not valid C++: use a plain return there.
    if native_ret == "void":
        lines = [l.replace("return {};", "return;") for l in lines]
    if struct_result and kind != "method":
        raise TableError(f"{member.where}: struct property {member.name}: declare INTERNAL_get_/INTERNAL_set_ methods")
    return lines


def write_cpp(family, out_dir):
    out = [f"// Generated by Tools/generate_script_bindings.py from {os.path.basename(family.path)}; do not edit.",
           '#include "Mono/ScriptBindingSupport.h"']
    out += [f"#include {inc}" for inc in family.includes]
    out.append("")
    out.append("namespace")
    out.append("{")
    entries = []
    for full, _, members in family.classes:
        for m in members:
            for name in icall_names(m):
                fn = c_identifier(name)
                kind = "method"
                if m.is_property:
                    kind = "get" if "::get_" in name else "set"
                out += cpp_entry(m, family.structs, name, fn, kind)
                out.append("")
                entries.append((name, fn))
    out.append("const ScriptBindingEntry kEntries[] = {")
    for name, fn in entries:
        out.append(f'    {{"{name}", reinterpret_cast<const void*>(&{fn})}},')
    if not entries:
        out.append("    {nullptr, nullptr},")
    out.append("};")
    out.append("}")
    out.append("")
    out.append(f"extern const ScriptBindingFamily kScriptBindingFamily_{c_identifier(family.name)} = "
               f'{{"{family.name}", kEntries, {len(entries)}}};')
    write_if_changed(os.path.join(out_dir, family.name + ".gen.cpp"), "\n".join(out) + "\n")


def write_list(families, out_dir, list_name):
    out = ["// Generated by Tools/generate_script_bindings.py; do not edit.",
           "// The registration list: every binding family of this library, handed to the script host.",
           '#include "Mono/ScriptBindingRegistry.h"', ""]
    for fam in families:
        out.append(f"extern const ScriptBindingFamily kScriptBindingFamily_{c_identifier(fam.name)};")
    out.append("")
    out.append("namespace")
    out.append("{")
    out.append("struct RegistrationList")
    out.append("{")
    out.append("    RegistrationList()")
    out.append("    {")
    for fam in families:
        out.append(f"        AddScriptBindingFamily(kScriptBindingFamily_{c_identifier(fam.name)});")
    out.append("    }")
    out.append("};")
    out.append("const RegistrationList kRegistrationList;")
    out.append("}")
    write_if_changed(os.path.join(out_dir, list_name + ".gen.cpp"), "\n".join(out) + "\n")


# ---- C# ------------------------------------------------------------------------------------

def write_cs(family, out_dir):
    out = [f"// Generated by Tools/generate_script_bindings.py from {os.path.basename(family.path)}; do not edit.",
           "using System;", "using System.Runtime.CompilerServices;", ""]
    attr = "[MethodImpl(MethodImplOptions.InternalCall)]"
    for full, base, members in family.classes:
        ns, _, cls = full.rpartition(".")
        indent = "    " if ns else ""
        if ns:
            out.append(f"namespace {ns}")
            out.append("{")
        kind = "struct" if full in family.value_types else "class"
        head = f"{indent}public partial {kind} {cls}"
        if base:
            head += f" : {base}"
        out.append(head)
        out.append(indent + "{")
        for m in members:
            static = "static " if not m.self_kind else ""
            if m.override:
                static = "override "
            if m.is_property:
                t = m.type.rstrip("?")
                out.append(f"{indent}    {m.access} {static}extern {t} {m.name}")
                out.append(indent + "    {")
                if m.getter:
                    out.append(f"{indent}        {attr} get;")
                if m.setter:
                    out.append(f"{indent}        {attr} set;")
                out.append(indent + "    }")
            else:
                params = [p.cs() for p in m.params]
                ret = m.ret.rstrip('?')
                if ret in family.structs:
                    params.append(f"out {ret} result")
                    ret = "void"
                out.append(f"{indent}    {attr}")
                if m.name == ".ctor":
                    out.append(f"{indent}    {m.access} extern {cls}({', '.join(params)});")
                else:
                    out.append(f"{indent}    {m.access} {static}extern {ret} {m.name}({', '.join(params)});")
        out.append(indent + "}")
        if ns:
            out.append("}")
        out.append("")
    write_if_changed(os.path.join(out_dir, family.name + ".gen.cs"), "\n".join(out))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--list-name", required=True)
    parser.add_argument("tables", nargs="*")
    args = parser.parse_args(argv)
    os.makedirs(args.output_dir, exist_ok=True)
    try:
        families = [Family(t) for t in sorted(args.tables)]
        names = {}
        for fam in families:
            for _, _, members in fam.classes:
                for m in members:
                    for n in icall_names(m):
                        if n in names:
                            raise TableError(f"{n} declared in {names[n]} and {fam.path}")
                        names[n] = fam.path
    except TableError as e:
        print(f"generate_script_bindings: {e}", file=sys.stderr)
        return 1
    for fam in families:
        write_cpp(fam, args.output_dir)
        write_cs(fam, args.output_dir)
    write_list(families, args.output_dir, args.list_name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
