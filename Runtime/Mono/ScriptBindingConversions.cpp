/*
 * Moves data between managed and native form for the script bindings: arrays of plain blocks,
 * strings and class records, colours, and the native pointer a managed object carries in its first
 * instance field. Where the layout of a record is not known here, a converter from the caller
 * fills each element. CreateEngineObjectForWrapper builds a native object and joins it to an
 * existing managed wrapper.
 */
#include "Mono/ScriptBindingConversions.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>

ScriptingClassPtr GetScriptingElementClass(const char* assembly, const char* nameSpace, const char* name)
{
    return GetScriptingHost().types.GetType(assembly, nameSpace, name);
}

ScriptingArrayPtr ScriptingArrayFromBlock(ScriptingClassPtr elementClass, const void* data, int count, int elementSize)
{
    if (elementClass == nullptr)
        return nullptr;
    // A negative count gives an empty array, not a failure. The bytes are copied raw, past the
    // collector's write barrier, so the element type must hold no references and match
    // elementSize.
    count = std::max(count, 0);
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, count);
    if (array != nullptr && count > 0)
        std::memcpy(ScriptingArrayElementAddress(array, 0, elementSize), data, std::size_t(count) * std::size_t(elementSize));
    return array;
}

const void* ScriptingArrayElementsOrNull(ScriptingArrayPtr array, int elementSize, int* count)
{
    *count = ScriptingArrayLength(array);
    // The pointer leads into the managed array itself, so it is good only while the array stays
    // reachable.
    return *count > 0 ? ScriptingArrayElementAddress(array, 0, elementSize) : nullptr;
}

ScriptingArrayPtr StringVectorToScriptArray(const std::vector<std::string>& strings)
{
    ScriptingClassPtr stringClass = GetScriptingHost().common.Class(kCommonString);
    if (stringClass == nullptr)
        stringClass = mono_get_string_class();
    const int count = static_cast<int>(strings.size());
    ScriptingArrayPtr array = ScriptingArrayNew(stringClass, count);
    for (int i = 0; i < count; ++i)
        ScriptingArraySetObjectElement(array, i, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(strings[i])));
    return array;
}

std::vector<std::string> ScriptingStringArrayToVector(ScriptingArrayPtr array)
{
    const int count = ScriptingArrayLength(array);
    std::vector<std::string> strings;
    strings.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        strings.push_back(ScriptingStringToStdString(ScriptingArrayGetStringElement(array, i)));
    return strings;
}

bool ScriptingClassArrayToRecords(ScriptingArrayPtr array, void* records, int recordSize, ScriptingObjectToRecord convert)
{
    const int count = ScriptingArrayLength(array);
    for (int i = 0; i < count; ++i)
    {
        ScriptingObjectPtr element = ScriptingArrayGetObjectElement(array, i);
        if (element == nullptr)
        {
            // Records before this element are already written, so on false the caller holds a
            // partly filled block.
            RaiseNullExceptionIfNull(nullptr);
            return false;
        }
        convert(element, static_cast<char*>(records) + std::size_t(i) * std::size_t(recordSize));
    }
    return true;
}

ScriptingArrayPtr RecordsToScriptingClassArray(const void* records, int count, int recordSize, ScriptingClassPtr klass,
                                               RecordToScriptingObject convert)
{
    if (klass == nullptr)
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(klass, count);
    for (int i = 0; i < count; ++i)
    {
        ScriptingObjectPtr element = ScriptingObjectNew(klass);
        // Stored before the conversion, so that the array keeps the element reachable if the
        // converter allocates and a collection runs.
        ScriptingArraySetObjectElement(array, i, element);
        convert(static_cast<const char*>(records) + std::size_t(i) * std::size_t(recordSize), element);
    }
    return array;
}

void* ScriptingObjectFieldsAddress(ScriptingObjectPtr object)
{
    return reinterpret_cast<char*>(object) + sizeof(MonoObject);
}

void ScriptingObjectStoreReference(ScriptingObjectPtr object, void* fieldAddress, ScriptingObjectPtr value)
{
    // The write barrier tells the collector of the new reference; after a plain store it could
    // miss the value.
    mono_gc_wbarrier_set_field(object, fieldAddress, value);
}

namespace
{
// The offset of the first instance field of a class: its own or, when the class declares none,
// its nearest base's that does (base fields come first).
int FirstInstanceFieldOffset(MonoClass* klass)
{
    // The walk goes on to the root, and each ancestor with an instance field overwrites the offset
    // found so far. A class whose first field is at 24, with a base whose first field is at 16,
    // gives 16.
    int offset = -1;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if (mono_field_get_flags(field) & 0x10) // static
                continue;
            offset = static_cast<int>(mono_field_get_offset(field));
            break;
        }
    }
    return offset;
}
}

void* ScriptingObjectGetNativeDataPointer(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    // Most calls in a row concern one class.
    thread_local MonoClass* lastClass = nullptr;
    // Kept per thread, so the pair needs no lock. A class without instance fields is remembered as
    // -1 and gives null without another walk.
    thread_local int lastOffset = -1;
    MonoClass* klass = mono_object_get_class(object);
    if (klass != lastClass)
    {
        lastOffset = FirstInstanceFieldOffset(klass);
        lastClass = klass;
    }
    if (lastOffset < 0)
        return nullptr;
    void* pointer = nullptr;
    // The offset counts from the start of the object, header included.
    std::memcpy(&pointer, reinterpret_cast<char*>(object) + lastOffset, sizeof(pointer));
    return pointer;
}

void ScriptingObjectSetNativeDataPointer(ScriptingObjectPtr object, void* pointer)
{
    if (object == nullptr)
        return;
    const int offset = FirstInstanceFieldOffset(mono_object_get_class(object));
    if (offset >= 0)
        std::memcpy(reinterpret_cast<char*>(object) + offset, &pointer, sizeof(pointer));
}

ColorRGBA32 ColorRGBAfToColorRGBA32(const ColorRGBAf& color)
{
    auto channel = [](float c) {
        // The argument order matters for NaN: the comparison is false, so max returns its first
        // argument, 0. Values above 1 become 255 before the cast, which keeps it in range. An
        // input of 0.5 gives 127.5, and adding 0.5 makes 128.
        const float v = std::max(0.0f, c);
        const float x = v > 1.0f ? 255.0f : v * 255.0f;
        return static_cast<uint8_t>(static_cast<int>(x + 0.5f));
    };
    ColorRGBA32 result;
    result.r = channel(color.r);
    result.g = channel(color.g);
    result.b = channel(color.b);
    result.a = channel(color.a);
    return result;
}

Object* CreateEngineObjectForWrapper(ScriptingObjectPtr wrapper, ObjectFactory factory, PrepareScriptCreatedObject prepare, void* context)
{
    // A wrapper that already has a native object is left alone, so a second call cannot replace
    // it.
    if (wrapper == nullptr || ScriptingObjectGetCachedPtr(wrapper) != nullptr || factory == nullptr)
        return nullptr;
    Object* object = factory(kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    // The ID and the default values come before prepare, which may then overwrite the defaults.
    object->AssignNewInstanceID();
    object->Reset();
    if (prepare != nullptr && !prepare(*object, context))
    {
        // The wrapper is not connected yet, so deleting the object here leaves no managed pointer
        // to it.
        DeleteObjectNow(object);
        return nullptr;
    }
    ConnectScriptingObjectToNative(wrapper, object);
    // Runs last, when the object has its ID, its prepared values and its wrapper.
    object->OnLoadedOrCreated(kDidCopyOrCreate);
    return object;
}
