#pragma once
// Conversions the binding families share: plain-value arrays copied in one block, string arrays,
// arrays of small script-class objects read into and written from native records, the 8-bit
// colour of a float colour, and engine objects made for a wrapper a script created.
#include <string>
#include <vector>

#include "Foundation/Math/Color.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/ClassRegistry.h"

// The managed class of array elements: a core-library class ("mscorlib.dll", "System", "Single")
// or an engine one ("OrbelEngine.dll", "OrbelEngine", "Vector3"); null when it is not loaded.
ScriptingClassPtr GetScriptingElementClass(const char* assembly, const char* nameSpace, const char* name);

// A new managed array of count elements of the class, filled with one copy of count ×
// elementSize bytes; null when the class is missing.
ScriptingArrayPtr ScriptingArrayFromBlock(ScriptingClassPtr elementClass, const void* data, int count, int elementSize);
// A native function that made the managed array itself hands it back as it is.
inline ScriptingArrayPtr ScriptingArrayFromContainer(ScriptingClassPtr, ScriptingArrayPtr array)
{
    return array;
}
template <class Container> ScriptingArrayPtr ScriptingArrayFromContainer(ScriptingClassPtr elementClass, const Container& values)
{
    return ScriptingArrayFromBlock(elementClass, values.data(), static_cast<int>(values.size()), sizeof(*values.data()));
}

// Replaces the native array with the managed array's elements (empty for a null array): the
// capacity grows first, then one block copy.
const void* ScriptingArrayElementsOrNull(ScriptingArrayPtr array, int elementSize, int* count);
template <class T> void ScriptingArrayToDynamicArray(ScriptingArrayPtr array, dynamic_array<T>& out)
{
    int count = 0;
    const T* first = static_cast<const T*>(ScriptingArrayElementsOrNull(array, sizeof(T), &count));
    out.assign(first, first + count);
}

// Strings: a new String array with one new managed string per element; the elements of a
// managed string array (null elements become "", a null array an empty vector).
ScriptingArrayPtr StringVectorToScriptArray(const std::vector<std::string>& strings);
std::vector<std::string> ScriptingStringArrayToVector(ScriptingArrayPtr array);

// Arrays of script-class objects and native records. Reading resizes the records to the array's
// length (new records zero-filled) and converts element after element; a null element raises
// NullReferenceException "(null)" and ends the conversion there (false: the caller returns at
// once). A null array leaves the records empty. Writing makes an array of the class and one new
// object per record, which the converter fills.
typedef void (*ScriptingObjectToRecord)(ScriptingObjectPtr element, void* record);
typedef void (*RecordToScriptingObject)(const void* record, ScriptingObjectPtr element);
bool ScriptingClassArrayToRecords(ScriptingArrayPtr array, void* records, int recordSize, ScriptingObjectToRecord convert);
ScriptingArrayPtr RecordsToScriptingClassArray(const void* records, int count, int recordSize, ScriptingClassPtr klass,
                                               RecordToScriptingObject convert);

template <class Record>
bool ScriptingClassArrayToVector(ScriptingArrayPtr array, dynamic_array<Record>& records,
                                 void (*convert)(ScriptingObjectPtr element, Record& record))
{
    records.resize_initialized(0);
    records.resize_initialized(static_cast<uint32_t>(ScriptingArrayLength(array)), Record());
    return ScriptingClassArrayToRecords(array, records.data(), sizeof(Record),
                                        reinterpret_cast<ScriptingObjectToRecord>(convert));
}

template <class Record>
ScriptingArrayPtr VectorToScriptingClassArray(const dynamic_array<Record>& records, ScriptingClassPtr klass,
                                              void (*convert)(const Record& record, ScriptingObjectPtr element))
{
    return RecordsToScriptingClassArray(records.data(), static_cast<int>(records.size()), sizeof(Record), klass,
                                        reinterpret_cast<RecordToScriptingObject>(convert));
}

// The address of an object's instance fields (right after the runtime's object header), and the
// store of a reference into a field of a managed object through the collector's write barrier.
void* ScriptingObjectFieldsAddress(ScriptingObjectPtr object);
void ScriptingObjectStoreReference(ScriptingObjectPtr object, void* fieldAddress, ScriptingObjectPtr value);

// Each channel c of r, g, b, a: v = max(0, c), 255 when v > 1, else v × 255; then + 0.5
// truncated toward zero.
ColorRGBA32 ColorRGBAfToColorRGBA32(const ColorRGBAf& color);

// The engine object a script's `new` stands for (the Internal_Create calls): allocated under the
// engine objects' label at 16-byte alignment, given a run-time instance ID, reset, bound to the
// wrapper and awoken with mode 4. Null (and nothing made) for a null wrapper or one already bound.
// A preparation step, when given, runs on the reset object before it is bound; when it answers
// false the object is deleted at once and null returned (the wrapper stays unbound).
typedef bool (*PrepareScriptCreatedObject)(Object& object, void* context);
Object* CreateEngineObjectForWrapper(ScriptingObjectPtr wrapper, ObjectFactory factory, PrepareScriptCreatedObject prepare = nullptr,
                                     void* context = nullptr);
template <class T> T* CreateEngineObjectForWrapper(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(CreateEngineObjectForWrapper(wrapper, &ProduceObjectOfClass<T>));
}
