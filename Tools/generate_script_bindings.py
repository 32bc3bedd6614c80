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
    object Camera [= NativeCamera]        a managed class whose wrappers stand for engine objects
                                          of the native class (by default of the same name; a
                                          dotted name needs `= Native`)
    handle MaterialPropertyBlock = Data   a managed class owning native data: its first field
                                          holds a `Data*`
    class OrbelEngine.Time [: Base]       following members belong to this managed class
    value OrbelEngine.Vector3             following members belong to this managed value type
                                          (instance members need `struct Vector3 = ...` first)
    <flags> <self> <ret> <Name>(<params>) = <cpp function>
                                          (<Name> .ctor: an extern constructor, `this ... void`)
    <flags> property <self> [raw] <type> <Name> [get {<cpp expr>}] [set {<cpp statement>}]
                                          (raw: an array setter's value as a raw parameter)

<flags>: any of public (default), internal, private, mainthread (raises when called from
another thread), override (the C# declaration overrides an inherited virtual member), direct (a
struct property whose accessors are the internal calls themselves, the value passed by value).
<self>: static, or this (the managed wrapper, a ScriptingObjectPtr `self`), or this:<NativeType>
(the wrapper's engine object as `NativeType* self`, from its cached pointer or its instance ID, of
that class or derived; null raises NullReferenceException with an empty message). In a class
declared `handle`, this:<NativeType> is the native data of the first field; a null object or
pointer raises NullReferenceException "GetRef".

Parameter types: void bool int uint short ushort byte sbyte char long ulong float double IntPtr
(a bool argument arrives as the runtime's one-byte boolean and counts as true when not zero),
string (UTF-8 std::string; null raises NullReferenceException "(null)"), string? (null allowed,
converts to ""), ref/out <Struct or primitive> (pointer to the native value), out <array of a
primitive or struct> (ScriptingArrayPtr*: the slot of the managed out array, where the native may
store a new array, as it was when it stores none), an `object` class
(`Native*` by the checked conversion: null for a null, destroyed or wrong-class wrapper; with a
trailing `!` such a null raises NullReferenceException "(null)"), <Managed>:<Native> (the same
conversion to a native class named in place), pptr <object class> (`PPtr<Native>` holding the
wrapper's instance ID, 0 for null), a `handle` class (`Native*`; null raises "GetRef"), wrapper
<Managed> (the plain ScriptingObjectPtr of a managed class that is declared `object`), raw <array>
(the managed array itself, a ScriptingArrayPtr that may be null, for natives that read its
elements where they lie), arrays of a
primitive, enumeration or struct (copied in one block into a `dynamic_array` of the native element
type; null raises "(null)", with a trailing `?` null gives an empty array), string[] (a
std::vector<std::string>, null elements ""), other arrays (ScriptingArrayPtr), any other managed
class name (ScriptingObjectPtr).

Results: the same types. An `object` class result is an engine object pointer, handed to scripts as
its wrapper; a primitive or struct array result is any container with data() and size() of the
native element type, copied in one block into a new managed array; string[] is a
std::vector<std::string>. In a value type, `this` is the struct itself: the native side receives a
pointer to it (`NativeType* self`). A struct result (the managed name of a struct declaration) is
written through a pointer the native entry receives last; the C# declaration has a matching
trailing `out` parameter. A struct property (not `direct`) becomes the internal calls
INTERNAL_get_<Name> (value written through an out pointer) and INTERNAL_set_<Name> (value read
through a reference) with a managed property around them. A hand-written function receives the
converted self first (when not static), then the converted parameters, and returns the native
result type. In property expressions `self` and `value` name the converted object and the
assigned value.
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

# The core library's classes of the primitives, for new managed arrays of them.
PRIMITIVE_CLASSES = {
    "bool": "Boolean", "int": "Int32", "uint": "UInt32", "short": "Int16", "ushort": "UInt16",
    "byte": "Byte", "sbyte": "SByte", "char": "Char", "long": "Int64", "ulong": "UInt64",
    "float": "Single", "double": "Double", "IntPtr": "IntPtr",
}

FLAG_WORDS = {"public", "internal", "private", "mainthread", "override", "direct"}

# Managed enumerations declared by the tables (`enum <Name>`): ints on the native side.
ENUMS = set()


class TableError(Exception):
    pass


class Types:
    """What one table declares about managed types."""

    def __init__(self):
        self.structs = {}  # managed struct name: native type
        self.objects = {}  # managed class name: native engine class
        self.handles = {}  # managed class name: native data type

    def is_plain(self, name):
        return name in PRIMITIVES or name in ENUMS or name in self.structs

    def native_element(self, name):
        if name in PRIMITIVES:
            return PRIMITIVES[name]
        if name in ENUMS:
            return "int"
        return self.structs[name]

    def element_class(self, name):
        """C++ expression for the managed class of array elements of a plain type."""
        if name in PRIMITIVES:
            return f'GetScriptingElementClass("mscorlib.dll", "System", "{PRIMITIVE_CLASSES[name]}")'
        short = name.rpartition(".")[2]
        return f'GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "{short}")'


class TypeRef:
    """A written type: Name, Name!, Name?, Name[], Name[]?, Managed:Native, Managed:Native!."""

    def __init__(self, text, types, where):
        m = re.fullmatch(r"([A-Za-z_][\w.]*)(?::([A-Za-z_][\w:]*))?(\[\])?([!?])?", text)
        if not m:
            raise TableError(f"{where}: cannot read type '{text}'")
        self.name = m.group(1)
        self.explicit_native = m.group(2)
        self.is_array = bool(m.group(3))
        self.required = m.group(4) == "!"
        self.nullable = m.group(4) == "?"
        self.types = types
        self.where = where
        if self.required and (self.is_array or not self.is_object()):
            raise TableError(f"{where}: '!' marks an engine-object argument ({text})")
        if self.explicit_native and self.is_array:
            raise TableError(f"{where}: arrays of engine objects are passed as ScriptingArrayPtr ({text})")

    def cs(self):
        return self.name + ("[]" if self.is_array else "")

    def is_string(self):
        return self.name == "string" and not self.is_array

    def is_object(self):
        return not self.is_array and (self.explicit_native is not None or self.name in self.types.objects)

    def object_native(self):
        return self.explicit_native or self.types.objects[self.name]

    def is_handle(self):
        return not self.is_array and self.name in self.types.handles

    def is_plain_array(self):
        return self.is_array and self.types.is_plain(self.name)

    def is_string_array(self):
        return self.is_array and self.name == "string"

    def is_struct(self):
        return not self.is_array and self.name in self.types.structs

    def entry_type(self):
        """The native type the runtime hands to the entry point (or takes back from it)."""
        if self.is_array:
            return "ScriptingArrayPtr"
        if self.name in PRIMITIVES:
            return PRIMITIVES[self.name]
        if self.name in ENUMS:
            return "int"
        if self.name in self.types.structs:
            return self.types.structs[self.name]
        if self.name == "string":
            return "ScriptingStringPtr"
        return "ScriptingObjectPtr"

    def argument_type(self):
        """The native type an argument arrives as: a managed bool is the runtime's one-byte boolean,
        true whenever it is not zero."""
        if self.name == "bool" and not self.is_array:
            return "unsigned char"
        return self.entry_type()


class Param:
    @classmethod
    def of(cls, type_ref, name):
        """A parameter of an already read type (a property setter's value)."""
        p = cls.__new__(cls)
        p.modifier = p.by_ref = ""
        p.type = type_ref
        p.name = name
        p.types = type_ref.types
        return p

    def __init__(self, text, types, where):
        text = text.strip()
        m = re.fullmatch(r"(?:(ref|out|pptr|wrapper|raw)\s+)?(\S+)\s+([A-Za-z_]\w*)", text)
        if not m:
            raise TableError(f"{where}: cannot read parameter '{text}'")
        self.modifier = m.group(1) or ""
        self.by_ref = self.modifier if self.modifier in ("ref", "out") else ""
        self.type = TypeRef(m.group(2), types, where)
        self.name = m.group(3)
        self.types = types
        if self.type.name == "void":
            raise TableError(f"{where}: a parameter cannot be void")
        if self.modifier == "out" and self.type.is_array:
            if not self.type.is_plain_array():
                raise TableError(f"{where}: 'out {self.type.cs()}' needs an array of a primitive or struct")
        elif self.by_ref and (self.type.is_array or not (self.type.is_struct() or self.type.name in PRIMITIVES)):
            raise TableError(f"{where}: '{self.by_ref} {self.type.name}' needs a struct declaration")
        if self.modifier in ("pptr", "wrapper") and not self.type.is_object():
            raise TableError(f"{where}: '{self.modifier}' needs an engine-object class ({self.type.name})")
        if self.modifier == "raw" and not self.type.is_array:
            raise TableError(f"{where}: 'raw' is for arrays ({self.type.name})")

    def cs(self):
        return f"{self.by_ref + ' ' if self.by_ref else ''}{self.type.cs()} {self.name}"

    def entry_decl(self):
        if self.by_ref and self.type.is_array:
            return f"ScriptingArrayPtr* {self.name}"
        if self.by_ref:
            return f"{self.types.native_element(self.type.name)}* {self.name}"
        return f"{self.type.argument_type()} {self.name}"

    def convert(self, lines):
        """Appends conversion statements; returns the expression handed to the native function."""
        t, n = self.type, self.name
        if self.by_ref or self.modifier in ("wrapper", "raw"):
            return n
        if self.modifier == "pptr":
            return f"ScriptingObjectToPPtr<{t.object_native()}>({n})"
        if t.name == "bool" and not t.is_array:
            return f"({n} != 0)"
        if t.is_string():
            if not t.nullable:
                lines.append(null_argument_check(n))
            lines.append(f"    const std::string {n}_text = ScriptingStringToStdString({n});")
            return f"{n}_text"
        if t.is_object():
            native = t.object_native()
            lines.append(f"    {native}* {n}_object = ScriptingObjectToNative<{native}>({n});")
            if t.required:
                lines.append(null_argument_check(f"{n}_object"))
            return f"{n}_object"
        if t.is_handle():
            native = self.types.handles[t.name]
            lines.append(f"    {native}* {n}_data = ScriptingObjectGetNativeData<{native}>({n});")
            lines.append(f'    if ({n}_data == nullptr) {{ RaiseNullReferenceException("GetRef"); return {{}}; }}')
            return f"{n}_data"
        if t.is_plain_array():
            if not t.nullable:
                lines.append(null_argument_check(n))
            lines.append(f"    dynamic_array<{self.types.native_element(t.name)}> {n}_values(kMemDynamicArray);")
            lines.append(f"    ScriptingArrayToDynamicArray({n}, {n}_values);")
            return f"{n}_values"
        if t.is_string_array():
            if not t.nullable:
                lines.append(null_argument_check(n))
            lines.append(f"    const std::vector<std::string> {n}_strings = ScriptingStringArrayToVector({n});")
            return f"{n}_strings"
        return n


def null_argument_check(value):
    """The statement raising NullReferenceException "(null)" when the value is null."""
    return f"    if ({value} == nullptr) {{ RaiseNullExceptionIfNullArgument(nullptr); return {{}}; }}"


def wrap_result(t, expr):
    """The statement value handed back to the runtime for a native result of written type t."""
    if t.is_string():
        return f"ScriptingStringNewFromStdString({expr})"
    if t.is_object():
        return f"ObjectToScriptingObject({expr})"
    if t.is_plain_array():
        return f"ScriptingArrayFromContainer({t.types.element_class(t.name)}, {expr})"
    if t.is_string_array():
        return f"StringVectorToScriptArray({expr})"
    if t.is_handle():
        raise TableError(f"{t.where}: a native-data class cannot be a result ({t.name})")
    return expr


class Member:
    def __init__(self, cls, line, types, where, handle_class):
        self.cls = cls
        self.where = where
        self.types = types
        words = line.split()
        self.flags = set()
        while words and words[0] in FLAG_WORDS:
            self.flags.add(words.pop(0))
        self.access = next((f for f in ("internal", "private") if f in self.flags), "public")
        self.main_thread = "mainthread" in self.flags
        self.override = "override" in self.flags
        self.direct = "direct" in self.flags
        self.self_by_pointer = False
        self.handle_class = handle_class
        rest = " ".join(words)
        self.is_property = rest.startswith("property ")
        if self.is_property:
            self._parse_property(rest[len("property "):])
        else:
            self._parse_method(rest)

    def _parse_self(self, word):
        if word == "static":
            return None, None
        if word == "this":
            return "this", None
        if word.startswith("this:"):
            return "this", word[len("this:"):]
        raise TableError(f"{self.where}: expected static, this or this:<NativeType>, got '{word}'")

    def _parse_method(self, text):
        m = re.fullmatch(r"(\S+)\s+(\S+)\s+([A-Za-z_]\w*|\.ctor)\s*\((.*)\)\s*=\s*([\w:<>]+)", text)
        if not m:
            raise TableError(f"{self.where}: cannot read method '{text}'")
        self.self_kind, self.self_native = self._parse_self(m.group(1))
        self.ret = None if m.group(2) == "void" else TypeRef(m.group(2), self.types, self.where)
        self.name = m.group(3)
        params = m.group(4).strip()
        self.params = [Param(p, self.types, self.where) for p in params.split(",")] if params else []
        self.function = m.group(5)
        if self.name == ".ctor" and (self.self_kind is None or self.ret is not None):
            raise TableError(f"{self.where}: a constructor is an instance member returning void")
        if self.direct:
            raise TableError(f"{self.where}: 'direct' is for struct properties")

    def _parse_property(self, text):
        m = re.match(r"(\S+)\s+(?:(raw)\s+)?(\S+)\s+([A-Za-z_]\w*)\s*(.*)$", text)
        if not m:
            raise TableError(f"{self.where}: cannot read property '{text}'")
        self.self_kind, self.self_native = self._parse_self(m.group(1))
        self.type = TypeRef(m.group(3), self.types, self.where)
        self.raw = m.group(2) is not None
        if self.raw and not self.type.is_array:
            raise TableError(f"{self.where}: 'raw' is for arrays ({self.type.name})")
        self.name = m.group(4)
        accessors = m.group(5)
        g = re.search(r"\bget\s*\{(.*?)\}", accessors)
        s = re.search(r"\bset\s*\{(.*?)\}", accessors)
        self.getter = g.group(1).strip() if g else None
        self.setter = s.group(1).strip() if s else None
        if not self.getter and not self.setter:
            raise TableError(f"{self.where}: property {self.name} has neither get nor set")
        self.struct_property = self.type.is_struct()
        if self.direct and not self.struct_property:
            raise TableError(f"{self.where}: 'direct' is for struct properties")
        self.wrapped = self.struct_property and not self.direct

    def self_is_handle(self):
        return self.self_native is not None and self.handle_class


class Family:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.includes = []
        self.types = Types()
        self.classes = []  # (full name, base or None, [members])
        self.value_types = set()  # full names of the classes declared with `value`
        self._read()

    @property
    def structs(self):
        return self.types.structs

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
                    m = re.fullmatch(r"struct\s+([\w.]+)\s*=\s*([\w:]+)", line)
                    if not m:
                        raise TableError(f"{where}: cannot read struct '{line}'")
                    self.types.structs[m.group(1)] = m.group(2)
                elif line.startswith("object "):
                    m = re.fullmatch(r"object\s+([\w.]+)(?:\s*=\s*([\w:]+))?", line)
                    if not m:
                        raise TableError(f"{where}: cannot read object '{line}'")
                    self.types.objects[m.group(1)] = m.group(2) or m.group(1)
                elif line.startswith("handle "):
                    m = re.fullmatch(r"handle\s+(\w+)\s*=\s*([\w:]+)", line)
                    if not m:
                        raise TableError(f"{where}: cannot read handle '{line}'")
                    self.types.handles[m.group(1)] = m.group(2)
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
                    short = current[0].rpartition(".")[2]
                    member = Member(current[0], line, self.types, where, short in self.types.handles)
                    if current[0] in self.value_types and member.self_kind:
                        if member.self_native or short not in self.types.structs:
                            raise TableError(f"{where}: `this` of value type {short} needs `struct {short} = ...`")
                        member.self_native = self.types.structs[short]
                        member.self_by_pointer = True
                    current[2].append(member)
        seen = set()
        for full, _, members in self.classes:
            for m in members:
                for name, _ in icall_entries(m):
                    if name in seen:
                        raise TableError(f"{self.path}: {name} declared twice")
                    seen.add(name)


def icall_entries(member):
    """(full internal-call name, kind) of each native entry the member declares; kind is
    'method', 'get' or 'set'."""
    base = member.cls + "::"
    if member.is_property:
        prefix = "INTERNAL_" if member.wrapped else ""
        entries = []
        if member.getter:
            entries.append((base + prefix + "get_" + member.name, "get"))
        if member.setter:
            entries.append((base + prefix + "set_" + member.name, "set"))
        return entries
    return [(base + member.name, "method")]


def icall_names(member):
    return [name for name, _ in icall_entries(member)]


def c_identifier(text):
    return re.sub(r"\W", "_", text)


# ---- C++ -----------------------------------------------------------------------------------

def convert_self(member, lines):
    """Appends the conversion of `this`; returns the argument handed on, or None."""
    if not member.self_kind:
        return None
    if member.self_by_pointer:
        return "self"
    native = member.self_native
    if native is None:
        lines.append("    ScriptingObjectPtr self = self_object;")
    elif member.self_is_handle():
        lines.append(f"    {native}* self = ScriptingObjectGetNativeData<{native}>(self_object);")
        lines.append('    if (self == nullptr) { RaiseNullReferenceException("GetRef"); return {}; }')
    else:
        lines.append(f"    {native}* self = ScriptingObjectToNativeOrThrow<{native}>(self_object);")
        lines.append("    if (self == nullptr) return {};")
    return "self"


def cpp_entry(member, types, name, fn_name, kind):
    """kind: 'method', 'get' or 'set'."""
    lines = []
    params = []
    if member.self_by_pointer:
        params.append(f"{member.self_native}* self")
    elif member.self_kind:
        params.append("ScriptingObjectPtr self_object")
    result_out = None   # native struct type written through result_out
    if kind == "method":
        params += [p.entry_decl() for p in member.params]
        ret = member.ret
        if ret is not None and ret.is_struct():
            result_out = types.structs[ret.name]
    elif kind == "get":
        ret = member.type
        if member.wrapped:
            result_out = types.structs[ret.name]
    else:
        ret = None
        if member.wrapped:
            params.append(f"{types.structs[member.type.name]}* value_in")
        else:
            params.append(f"{member.type.argument_type()} value_in")
    if result_out:
        params.append(f"{result_out}* result_out")
    native_ret = "void" if ret is None or result_out else ret.entry_type()
    lines.append(f"static {native_ret} {fn_name}({', '.join(params)})")
    lines.append("{")
    if member.main_thread:
        lines.append("    if (!IsScriptingMainThread())")
        lines.append(f"    {{ RaiseOrbelException(\"%s can only be called from the main thread.\", \"{name}\"); return {{}}; }}")
    args = []
    self_arg = convert_self(member, lines)
    if self_arg:
        args.append(self_arg)
    if kind == "method":
        args += [p.convert(lines) for p in member.params]
        call = f"{member.function}({', '.join(args)})"
    elif kind == "get":
        call = f"({member.getter})"
    else:
        call = None
        if member.wrapped:
            lines.append("    const auto& value = *value_in;")
        else:
            value_param = Param.of(member.type, "value_in")
            if member.raw:
                value_param.modifier = "raw"
            converted = value_param.convert(lines)
            lines.append(f"    auto&& value = {converted};")
        lines.append(f"    {member.setter};")
    if call is not None:
        if ret is None:
            lines.append(f"    {call};")
        elif result_out:
            lines.append(f"    *result_out = {call};")
        else:
            lines.append(f"    return {wrap_result(ret, call)};")
    lines.append("}")
    # `return {}` in a void function is not valid C++: use a plain return there.
    if native_ret == "void":
        lines = [l.replace("return {};", "return;") for l in lines]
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
            for name, kind in icall_entries(m):
                fn = c_identifier(name)
                out += cpp_entry(m, family.types, name, fn, kind)
                out.append("")
                entries.append((name, fn))
    # The table is named after its family, like the entry points after their members, so that
    # several families' sources can share one translation unit (batched builds).
    table = f"kEntries_{c_identifier(family.name)}"
    out.append(f"const ScriptBindingEntry {table}[] = {{")
    for name, fn in entries:
        out.append(f'    {{"{name}", reinterpret_cast<const void*>(&{fn})}},')
    if not entries:
        out.append("    {nullptr, nullptr},")
    out.append("};")
    out.append("}")
    out.append("")
    out.append(f"extern const ScriptBindingFamily kScriptBindingFamily_{c_identifier(family.name)} = "
               f'{{"{family.name}", {table}, {len(entries)}}};')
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

ATTR = "[MethodImpl(MethodImplOptions.InternalCall)]"


def cs_struct_property(m, indent, static, out):
    """A managed property around INTERNAL_get_/INTERNAL_set_ internal calls."""
    t = m.type.cs()
    modifier = "static " if not m.self_kind else ""
    out.append(f"{indent}    {m.access} {modifier}{t} {m.name}")
    out.append(indent + "    {")
    if m.getter:
        out.append(f"{indent}        get {{ {t} value; INTERNAL_get_{m.name}(out value); return value; }}")
    if m.setter:
        out.append(f"{indent}        set {{ INTERNAL_set_{m.name}(ref value); }}")
    out.append(indent + "    }")
    if m.getter:
        out.append(f"{indent}    {ATTR}")
        out.append(f"{indent}    private {modifier}extern void INTERNAL_get_{m.name}(out {t} value);")
    if m.setter:
        out.append(f"{indent}    {ATTR}")
        out.append(f"{indent}    private {modifier}extern void INTERNAL_set_{m.name}(ref {t} value);")


def write_cs(family, out_dir):
    out = [f"// Generated by Tools/generate_script_bindings.py from {os.path.basename(family.path)}; do not edit.",
           "using System;", "using System.Runtime.CompilerServices;", ""]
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
            if m.is_property and m.wrapped:
                cs_struct_property(m, indent, static, out)
            elif m.is_property:
                t = m.type.cs()
                out.append(f"{indent}    {m.access} {static}extern {t} {m.name}")
                out.append(indent + "    {")
                if m.getter:
                    out.append(f"{indent}        {ATTR} get;")
                if m.setter:
                    out.append(f"{indent}        {ATTR} set;")
                out.append(indent + "    }")
            else:
                params = [p.cs() for p in m.params]
                ret = m.ret.cs() if m.ret else "void"
                if m.ret is not None and m.ret.is_struct():
                    params.append(f"out {ret} result")
                    ret = "void"
                out.append(f"{indent}    {ATTR}")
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
        # The C++ names made from the families' and entries' names: file-local ones too must
        # differ, as a batched build compiles several families' sources as one.
        identifiers = {}
        for fam in families:
            family_id = "family " + c_identifier(fam.name)
            if family_id in identifiers:
                raise TableError(f"{fam.path} and {identifiers[family_id]} make the same C++ name")
            identifiers[family_id] = fam.path
            for _, _, members in fam.classes:
                for m in members:
                    for n in icall_names(m):
                        if n in names:
                            raise TableError(f"{n} declared in {names[n]} and {fam.path}")
                        names[n] = fam.path
                        entry_id = c_identifier(n)
                        if entry_id in identifiers:
                            raise TableError(f"{n} ({fam.path}) and {identifiers[entry_id]} make the "
                                             f"same C++ name {entry_id}")
                        identifiers[entry_id] = f"{n} ({fam.path})"
    except TableError as e:
        print(f"generate_script_bindings: {e}", file=sys.stderr)
        return 1
    try:
        for fam in families:
            write_cpp(fam, args.output_dir)
            write_cs(fam, args.output_dir)
    except TableError as e:
        print(f"generate_script_bindings: {e}", file=sys.stderr)
        return 1
    write_list(families, args.output_dir, args.list_name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
