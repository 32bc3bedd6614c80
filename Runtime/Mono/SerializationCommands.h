#pragma once
// The compiled form of a script class's serialized fields: one plain command record per field
// (the commands of a nested class or of an array's element class follow their parent command),
// kept per class and transfer kind in the class's script cache. Shared by the four visitors'
// callbacks; the runtime's own headers stay in the .cpp files.
#include <atomic>
#include <cstdint>

#include "Foundation/Utilities/LabelledString.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

struct ScriptCache;
struct SerializationCommand;
struct ScriptTransferState;

using SerializationCallback = void (*)(const SerializationCommand& command, ScriptTransferState& state);

// How a field's value is stored; the order is the order in which a field is tested.
enum ScriptFieldKind : uint8_t
{
    kFieldNone = 0,
    kFieldBool,
    kFieldInt,
    kFieldFloat,
    kFieldDouble,
    kFieldString,
    kFieldByte,
    kFieldVector3,
    kFieldVector2,
    kFieldVector4,
    kFieldRect,
    kFieldQuaternion,
    kFieldMatrix4x4,
    kFieldBounds,
    kFieldColor,
    kFieldColor32,
    kFieldLayerMask,
    kFieldAnimationCurve,
    kFieldGradient,
    kFieldRectOffset,
    kFieldGUIStyle,
    kFieldObjectReference,
    kFieldNestedClass,
    kFieldKindCount
};

// Runtime element-type codes the selection tests.
enum ScriptTypeCode : int32_t
{
    kTypeCodeBoolean = 2,
    kTypeCodeU1 = 5,
    kTypeCodeI4 = 8,
    kTypeCodeR4 = 12,
    kTypeCodeR8 = 13,
    kTypeCodeString = 14,
    kTypeCodeValueType = 17,
    kTypeCodeClass = 18,
    kTypeCodeGenericInstance = 21,
    kTypeCodeSZArray = 29,
};

// Meta flags of script fields in type trees and on the remap flag stack.
enum ScriptFieldMetaFlags : uint32_t
{
    kScriptFieldMeta = 0x800,
    kScriptBoolMeta = 0x100,
    kScriptVectorMeta = 0x200000,
    kScriptBitFieldMeta = 0x400001,
};

// One step of a transfer: a callback and its payload. Copied bytewise (lists of nested classes
// are spliced into their parent's list).
struct SerializationCommand
{
    SerializationCallback callback;
    ScriptingFieldPtr m_Field;
    const char* m_Name;        // owned by the runtime
    const char* m_TypeName;    // managed name of the field's declared type (owned by the runtime)
    ScriptingClassPtr m_FieldClass;
    int32_t m_TypeCode;
    int32_t m_Offset;          // as the runtime reports it: counts the object header
    uint32_t m_MetaFlags;
    ScriptingClassPtr m_Class; // plain fields: the field's class; arrays and lists: the element class
    int32_t m_ClassTypeCode;
    const char* m_ElementTypeName;
    SerializationCallback m_ElementCallback;
    int32_t m_ChildCount;      // commands right after this one that belong to it
    ScriptFieldKind m_Kind;    // of the field, or of the elements for arrays and lists
    bool m_IsList;
    // Lists: the list class's backing array and its size (found by name; the size does not follow
    // the array on this runtime).
    ScriptingFieldPtr m_ListItemsField;
    int32_t m_ListSizeOffset;
    // Callback commands: the method to call and whether this is the "before" or the "after" one.
    ScriptingMethodPtr m_Method;
    uint8_t m_Before;
    uint8_t m_After;
};

static_assert(std::is_trivially_copyable_v<SerializationCommand>, "commands are copied as bytes");

// {transfer kind, references only}: read {1, 0}, write {3, 0}, type tree {6, 0}, remap {7, 1}.
struct SerializationCommandKey
{
    uint8_t kind;
    uint8_t referencesOnly;
    bool operator==(const SerializationCommandKey& other) const
    {
        return kind == other.kind && referencesOnly == other.referencesOnly;
    }
};

constexpr SerializationCommandKey kReadCommandKey = {1, 0};
constexpr SerializationCommandKey kWriteCommandKey = {3, 0};
constexpr SerializationCommandKey kTypeTreeCommandKey = {6, 0};
constexpr SerializationCommandKey kRemapCommandKey = {7, 1};

// Appending grows the capacity to twice its value (1 from 0).
class SerializationCommandList
{
public:
    SerializationCommandList() : m_Commands(kMemDynamicArray) {}
    void Append(const SerializationCommand& command);
    void AppendRange(const SerializationCommand* first, const SerializationCommand* last);
    // Makes the list a copy of the range.
    void Assign(const SerializationCommand* first, const SerializationCommand* last);
    const SerializationCommand* begin() const { return m_Commands.begin(); }
    const SerializationCommand* end() const { return m_Commands.end(); }
    int size() const { return int(m_Commands.size()); }
    bool empty() const { return m_Commands.empty(); }

private:
    dynamic_array<SerializationCommand> m_Commands;
};

// The lists of one script class, one per transfer kind, in the order read, write, type tree,
// remap. Installed into the script cache with a compare-and-swap and only read afterwards.
struct SerializationCommandCache
{
    enum { kSlotCount = 7 };
    int count = 0;
    SerializationCommandKey keys[kSlotCount] = {};
    SerializationCommandList lists[kSlotCount];
};

// The list of the class for the key, compiling the class's four lists on first use; null without
// a script cache.
const SerializationCommandList* GetSerializationCommands(ScriptCache* cache, SerializationCommandKey key);

// Where the fields of the instance being transferred live. Runtime field offsets count the
// object header, which a value stored inline (a struct field, an array element) does not have.
struct ScriptInstanceRef
{
    bool m_HasObjectHeader;
    void* m_Data;
    ScriptingClassPtr m_Class;
};

struct ScriptCommandCursor
{
    const SerializationCommand* first;
    const SerializationCommand* current;
    const SerializationCommand* end;
    int left;
};

// {managed array, element count}; the count is -1 when there is no array.
struct ScriptArraySlot
{
    ScriptingArrayPtr array;
    int count;
};

// What one TransferScriptInstance shares between its commands.
struct ScriptTransferContext
{
    void* transfer;
    // Set by a read that refused a stored count: the remaining commands do not run.
    bool failed;
};

struct ScriptTransferState
{
    ScriptInstanceRef instance;
    ScriptCommandCursor* cursor;
    ScriptTransferContext* context;
    ScriptArraySlot* array;

    template <class T> T& Transfer() const { return *static_cast<T*>(context->transfer); }
};

// The callbacks one visitor puts into its commands.
struct ScriptVisitorCallbacks
{
    SerializationCommandKey key;
    SerializationCallback field[kFieldKindCount];   // null: the kind makes no command
    SerializationCallback element[kFieldKindCount]; // array element callbacks; null: no command
    SerializationCallback arrayWrapper;
    SerializationCallback callbackCommand;           // null: no callback commands
};

const ScriptVisitorCallbacks& GetScriptVisitorCallbacks(SerializationCommandKey key);

// Compiles one class (and, at the outermost call, its callback commands) into the list.
void BuildScriptCommands(SerializationCommandList& list, ScriptingClassPtr klass, int depth,
                         const ScriptVisitorCallbacks& callbacks);
// Runs the commands of a range, each exactly once.
void ExecuteScriptCommands(const SerializationCommand* first, const SerializationCommand* last,
                           const ScriptInstanceRef& instance, ScriptTransferContext& context);
// Runs the child commands of the current header command on the given instance and moves the
// cursor past them.
void RunChildCommands(const SerializationCommand& header, const ScriptTransferState& state,
                      const ScriptInstanceRef& child);
// Skips the header's children without running them.
void SkipChildCommands(const SerializationCommand& header, const ScriptTransferState& state);

// Runs one visitor's compiled commands over a script instance.
void RunScriptInstanceCommands(void* transfer, SerializationCommandKey key, ScriptingObjectPtr instance,
                               ScriptingClassPtr klass, ScriptCache* cache);

// ---- Field access --------------------------------------------------------------------------

constexpr int kScriptObjectHeaderSize = 2 * int(sizeof(void*));

inline void* ScriptFieldAddress(const ScriptInstanceRef& instance, int offset)
{
    return static_cast<char*>(instance.m_Data) + offset - (instance.m_HasObjectHeader ? 0 : kScriptObjectHeaderSize);
}
inline ScriptingObjectPtr ReadScriptReference(const void* address)
{
    return *static_cast<ScriptingObjectPtr const*>(address);
}
// Stores a reference into managed memory, through the collector's write barrier.
void StoreScriptReference(void* address, ScriptingObjectPtr value);
// A new object of the class with its parameterless constructor run (a thrown exception is logged).
ScriptingObjectPtr NewConstructedScriptObject(ScriptingClassPtr klass);
// The object held by a class-typed field, created with its constructor and stored when null.
ScriptingObjectPtr GetOrCreateFieldObject(const SerializationCommand& command, const ScriptInstanceRef& instance,
                                          ScriptingClassPtr klass, bool store);
// The instance a nested class's commands run on (a struct inline, a null class field created).
ScriptInstanceRef ResolveNestedInstance(const SerializationCommand& command, const ScriptInstanceRef& parent);
// The instance of element i of an array of nested classes (a null class element created and stored).
ScriptInstanceRef ResolveNestedElement(const SerializationCommand& command, ScriptingArrayPtr array, int index);

// The managed array and its element count of an array or list field (a list's size, not its
// backing array's length), and storing them back (a list made for a null list field).
void GetScriptArray(const SerializationCommand& command, const ScriptInstanceRef& instance, ScriptArraySlot& slot);
void SetScriptArray(const SerializationCommand& command, const ScriptInstanceRef& instance, const ScriptArraySlot& slot);
// A new empty array of the element class when the slot holds none.
void EnsureScriptArray(const SerializationCommand& command, ScriptArraySlot& slot);
// The slot's array when it has `length` elements, else a new array of the element class.
ScriptingArrayPtr ScriptArrayOfLength(const SerializationCommand& command, ScriptArraySlot& slot, int length);
int ScriptArrayElementSize(const SerializationCommand& command);

// The managed object for an instance ID read or remapped; on the loading thread through the
// thread-safe look-up.
ScriptingObjectPtr ScriptObjectFromInstanceID(int instanceID, bool loadingThread);

// The object when it is an instance of the class, else null: stored data may name an object of
// any class, which must never reach a field of another type.
ScriptingObjectPtr ScriptReferenceOfClass(ScriptingObjectPtr object, ScriptingClassPtr klass);
// The UTF-8 text of a managed string up to its first NUL, a surrogate without its other half as
// U+FFFD; empty for null (nothing is raised: writing never fails on field values).
void ScriptStringToUTF8(ScriptingStringPtr string, TempString& text);

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

// Records of modules above the script host (the GUI's styles and rect offsets) that script
// fields hold through a wrapper's first field, as the engine's own records are held: the module
// owning the record installs how one is made, copied, read, written and described. Until it
// does, fields of that kind are not stored.
struct ScriptFieldRecordCalls
{
    void* (*make)();
    void (*destroy)(void* record);
    void (*assign)(void* target, const void* source);
    void (*read)(BinaryReadTransfer& transfer, void* record, const char* name);
    void (*write)(BinaryWriteTransfer& transfer, void* record, const char* name);
    void (*describe)(TypeTreeBuilder& builder, const char* name, uint32_t metaFlags);
    // The fewest bytes one stored record takes (array counts are checked against it).
    size_t minStoredSize;
};
// For kFieldGUIStyle and kFieldRectOffset; installed before scripts load.
void SetScriptFieldRecordCalls(ScriptFieldKind kind, const ScriptFieldRecordCalls* calls);
const ScriptFieldRecordCalls* GetScriptFieldRecordCalls(ScriptFieldKind kind);

// Address of the native record a managed engine-record wrapper holds in its first field.
inline void** ScriptRecordPointerAddress(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + kScriptObjectHeaderSize);
}
