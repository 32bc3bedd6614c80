#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// How a type passes through the transfer kinds. A structure declares
//   static const char* GetTypeString();  template<class TransferFunction> void Transfer(TransferFunction&);
// (DECLARE_SERIALIZE does both); values of fixed size and the containers are handled here.
template<class T>
struct SerializeTraits
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return T::GetTypeString(); }
    template<class TransferFunction> static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

#define ORBEL_BASIC_SERIALIZE(TYPE, NAME)                     \
    template<>                                                \
    struct SerializeTraits<TYPE>                              \
    {                                                         \
        static constexpr bool kIsBasic = true;                \
        static const char* GetTypeString() { return NAME; }   \
    };
ORBEL_BASIC_SERIALIZE(int32_t, "int")
ORBEL_BASIC_SERIALIZE(uint32_t, "unsigned int")
ORBEL_BASIC_SERIALIZE(float, "float")
ORBEL_BASIC_SERIALIZE(double, "double")
ORBEL_BASIC_SERIALIZE(bool, "bool")
ORBEL_BASIC_SERIALIZE(char, "char")
ORBEL_BASIC_SERIALIZE(int8_t, "SInt8")
ORBEL_BASIC_SERIALIZE(uint8_t, "UInt8")
ORBEL_BASIC_SERIALIZE(int16_t, "SInt16")
ORBEL_BASIC_SERIALIZE(uint16_t, "UInt16")
ORBEL_BASIC_SERIALIZE(int64_t, "SInt64")
ORBEL_BASIC_SERIALIZE(uint64_t, "UInt64")
#undef ORBEL_BASIC_SERIALIZE

// Containers: element count, then the elements (an "Array" node in type trees).
template<class T, class A>
struct SerializeTraits<std::vector<T, A>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "vector"; }
    template<class TransferFunction> static void Transfer(std::vector<T, A>& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data); }
};

// Strings: an array of chars followed by alignment.
template<class Tr, class A>
struct SerializeTraits<std::basic_string<char, Tr, A>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "string"; }
    template<class TransferFunction> static void Transfer(std::basic_string<char, Tr, A>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
        transfer.Align();
    }
};

template<class K, class V, class C, class A>
struct SerializeTraits<std::map<K, V, C, A>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction> static void Transfer(std::map<K, V, C, A>& data, TransferFunction& transfer) { transfer.TransferSTLStyleSet(data); }
};

// A multimap is stored as a map; reading keeps every element, duplicate keys in stored order.
template<class K, class V, class C, class A>
struct SerializeTraits<std::multimap<K, V, C, A>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "map"; }
    template<class TransferFunction> static void Transfer(std::multimap<K, V, C, A>& data, TransferFunction& transfer) { transfer.TransferSTLStyleSet(data); }
};

template<class T, class C, class A>
struct SerializeTraits<std::set<T, C, A>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "set"; }
    template<class TransferFunction> static void Transfer(std::set<T, C, A>& data, TransferFunction& transfer) { transfer.TransferSTLStyleSet(data); }
};

template<class F, class S>
struct SerializeTraits<std::pair<F, S>>
{
    static constexpr bool kIsBasic = false;
    static const char* GetTypeString() { return "pair"; }
    template<class TransferFunction> static void Transfer(std::pair<F, S>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// Element type as it can be transferred (map elements without their const key).
template<class T> struct TransferElement { typedef T Type; };
template<class K, class V> struct TransferElement<std::pair<const K, V>> { typedef std::pair<K, V> Type; };

// Declares a structure's transfer routine and stored type name.
#define DECLARE_SERIALIZE(TYPE_NAME)                                       \
    static const char* GetTypeString() { return #TYPE_NAME; }              \
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

// Transfers a member under its own name.
#define TRANSFER(x) transfer.Transfer(x, #x)
