#pragma once

#include <cstdint>
#include <string>

// Integer ID of a shader property name. The two top bits are the kind: 01 built-in vector,
// 10 built-in matrix, 11 built-in texture (the low 30 bits are then the built-in index, the
// slot of the value in the device's built-in block); 00 an ordinary name, numbered from 0 in
// order of first use by the process-wide name registry. -1 is "not initialised".
struct FastPropertyName
{
    int index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // A name keeps the first ID it was given; null gives -1.
    void Init(const char* name);
    // The registered name whose 28-bit hash is the given one (the last in byte-wise order
    // on a collision), or -1.
    void InitFromHash(uint32_t hash28);
    // Text of the ID ("<noninit>" for -1 and IDs never handed out); owned by the registry or
    // the built-in tables. An alias reads back as its table name.
    const char* GetName() const;

    bool IsBuiltin() const { return index != -1 && (index & 0xC0000000) != 0; }
    bool IsBuiltinVector() const { return (static_cast<uint32_t>(index) & 0xC0000000u) == 0x40000000u; }
    bool IsBuiltinMatrix() const { return (static_cast<uint32_t>(index) & 0xC0000000u) == 0x80000000u; }
    bool IsBuiltinTexture() const { return index != -1 && (static_cast<uint32_t>(index) & 0xC0000000u) == 0xC0000000u; }
    int BuiltinIndex() const { return index & 0x3FFFFFFF; }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

    // Stored form: the name text, "name" ("string").
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsRemapping())
            return;
        std::string name = GetName();
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
            Init(name.c_str());
    }
};

// Low 28 bits of the standard CRC-32 of the name's bytes (what animation bindings store).
uint32_t ComputePropertyNameHash(const char* name);

// Frees the name registry and the built-in name tables; the next Init builds both again.
// Ordinary IDs keep counting from where they were.
void CleanupPropertyNames();
