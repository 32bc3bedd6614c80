#pragma once

// Integer ID of a shader property name: built-in vectors, matrices and textures carry their
// built-in index under the type bits; other names are numbered in a process-wide map.
struct FastPropertyName
{
    int index = -1;   // -1 unset

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }
    void Init(const char* name);
    const char* GetName() const;   // "<noninit>" when unset
    bool IsBuiltin() const { return index != -1 && (index & 0xC0000000) != 0; }
};
