// The command callbacks of the four visitors: what each field kind reads, writes, remaps and
// describes, for single fields and for arrays and lists.
#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Animation/Gradient.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Memory/StlAllocator.h"
#include "Foundation/Utilities/LabelledString.h"
#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/SerializationCommands.h"
#include "Transfer/Transfer.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Scratch storage for the array callbacks: elements are gathered here first, then copied to the
// managed array or to the stream.
template <class T> using TempVector = std::vector<T, LabelledAllocator<T, kMemTempAlloc>>;

// The stored form of a layer mask.
struct ScriptBitField
{
    uint32_t m_Bits;

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version is a property of the type description alone. The other visitors handle just
        // the 32-bit value, so nothing about the version enters the stream here.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kScriptBitFieldMeta);
    }
};

// The engine record each plain kind is stored as (its memory layout equals the managed value's),
// whether its node carries the vector flag and whether the stream is aligned after it.
template <ScriptFieldKind K> struct ValueKind;
// kVector affects descriptions alone. kAlign is applied when reading, writing and describing
// alike, so that the three agree on where the next field starts; a change to one entry therefore
// changes the stored layout.
#define ORBEL_VALUE_KIND(KIND, TYPE, VECTOR, ALIGN)                                                                    \
    template <> struct ValueKind<KIND>                                                                                 \
    {                                                                                                                  \
        using Type = TYPE;                                                                                             \
        static constexpr bool kVector = VECTOR;                                                                        \
        static constexpr bool kAlign = ALIGN;                                                                          \
    };
// Bool is held as uint8_t so that a stored byte such as 2 can be loaded and brought to 0 or 1
// before it counts as a bool.
ORBEL_VALUE_KIND(kFieldBool, uint8_t, false, true)
ORBEL_VALUE_KIND(kFieldByte, uint8_t, false, true)
ORBEL_VALUE_KIND(kFieldInt, int32_t, false, false)
ORBEL_VALUE_KIND(kFieldFloat, float, false, false)
ORBEL_VALUE_KIND(kFieldDouble, double, false, false)
ORBEL_VALUE_KIND(kFieldVector2, Vector2f, true, false)
ORBEL_VALUE_KIND(kFieldVector3, Vector3f, true, false)
ORBEL_VALUE_KIND(kFieldVector4, Vector4f, true, false)
ORBEL_VALUE_KIND(kFieldRect, Rectf, false, false)
ORBEL_VALUE_KIND(kFieldQuaternion, Quaternionf, true, false)
ORBEL_VALUE_KIND(kFieldMatrix4x4, Matrix4x4f, false, false)
ORBEL_VALUE_KIND(kFieldBounds, AABB, false, false)
ORBEL_VALUE_KIND(kFieldColor, ColorRGBAf, true, false)
ORBEL_VALUE_KIND(kFieldColor32, ColorRGBA32, false, false)
ORBEL_VALUE_KIND(kFieldLayerMask, ScriptBitField, false, false)
#undef ORBEL_VALUE_KIND

// Engine records held by managed wrapper classes.
template <ScriptFieldKind K> struct RecordKind;
template <> struct RecordKind<kFieldGradient>
{
    using Type = Gradient;
    // Lower bound in bytes for one stored element, used to refuse impossible array counts. With
    // 100 bytes left, a count of 2 gradients would need at least 136 and is refused. A value above
    // the true minimum would reject valid data.
    static constexpr size_t kMinStoredSize = 68;
};
template <> struct RecordKind<kFieldAnimationCurve>
{
    using Type = AnimationCurve;
    // With 100 bytes left, a count of 8 curves (96 bytes) passes and a count of 9 (108 bytes) is
    // refused.
    static constexpr size_t kMinStoredSize = 12;
};

void* FieldAddress(const SerializationCommand& command, const ScriptTransferState& state)
{
    return ScriptFieldAddress(state.instance, command.m_Offset);
}

bool OnLoadingThread(uint32_t options)
{
    // The result goes along with each lookup of an object by instance ID, both for single
    // reference fields and for reference arrays.
    return (options & kTransferLoadingThread) != 0;
}

// ---- Type-tree descriptions ---------------------------------------------------------------

// A field described with its address in the managed instance records where it lies, and so do
// the parts of a math value (the animation binding writes animated script fields there, "where.x"
// of a Vector3 as well as a float field). The managed values are laid out as the engine records.
template <class T>
void DescribeValue(TypeTreeBuilder& builder, const char* name, uint32_t metaFlags, bool vector, const void* address = nullptr)
{
    // A basic type becomes one leaf node with its address and byte size. Other types get a node
    // without an address of its own, and their parts are described inside it, down to the basic
    // leaves.
    if constexpr (SerializeTraits<T>::kIsBasic)
    {
        builder.OpenNode(name, SerializeTraits<T>::GetTypeString(), address, metaFlags);
        // The size is set between opening and closing because GetCurrentNode refers to the node
        // that is still open.
        builder.GetCurrentNode()->m_ByteSize = int32_t(sizeof(T));
        builder.CloseNode();
    }
    else
    {
        builder.OpenNode(name, T::GetTypeString(), nullptr, metaFlags);
        if (vector)
            builder.GetCurrentNode()->m_MetaFlag |= kScriptVectorMeta;
        // The type-tree builder only takes the parts' addresses; it reads and writes nothing.
        T* inPlace = static_cast<T*>(const_cast<void*>(address));
        if constexpr (std::is_same_v<T, AABB>)
        {
            // The box's two parts are described by hand so that both carry the vector flag. A null
            // box address is passed on as null, since taking a member's address through a null
            // pointer would give a bogus one.
            DescribeValue<Vector3f>(builder, "m_Center", 0, true, inPlace ? &inPlace->m_Center : nullptr);
            DescribeValue<Vector3f>(builder, "m_Extent", 0, true, inPlace ? &inPlace->m_Extent : nullptr);
        }
        else if (inPlace)
            inPlace->Transfer(builder);
        else
        {
            T value{};
            value.Transfer(builder);
        }
        builder.CloseNode();
    }
}

void DescribeString(TypeTreeBuilder& builder, const char* name, uint32_t metaFlags)
{
    // A string is described as an array of char followed by an alignment, which has to match
    // ReadString and WriteString. The text "abc" is a count of 3, three bytes, then the padding.
    builder.OpenNode(name, "string", nullptr, metaFlags);
    builder.OpenArrayNode("Array", "Array", nullptr, kMetaBaseField);
    DescribeValue<char>(builder, "data", 0, false);
    builder.CloseArrayNode();
    builder.Align();
    builder.CloseNode();
}

void DescribeReference(TypeTreeBuilder& builder, const char* name, uint32_t metaFlags, ScriptingClassPtr klass)
{
    // For a class called Foo the node type becomes "PPtr<$Foo>".
    const std::string type = std::string("PPtr<$") + ScriptingClassGetName(klass) + ">";
    builder.OpenNode(name, type.c_str(), nullptr, metaFlags);
    // The ID is a placeholder: describing needs a variable to pass, and its value does not come
    // from a field.
    int32_t instanceID = 0;
    builder.TransferPPtr(instanceID);
    builder.CloseNode();
}

// (name, type) containing "Array" with its "size"; the caller adds the "data" element.
void OpenArrayDescription(TypeTreeBuilder& builder, const SerializationCommand& command, const char* type)
{
    // The command's meta flags go on the outer node, not on the "Array" node inside it. Each call
    // must be paired with CloseArrayDescription, which closes both nodes.
    builder.OpenNode(command.m_Name, type, nullptr, command.m_MetaFlags);
    builder.OpenArrayNode("Array", "Array", nullptr, 0);
}

void CloseArrayDescription(TypeTreeBuilder& builder, bool align)
{
    builder.CloseArrayNode();
    // The alignment is noted after the array is closed but while the outer node is still open, the
    // same place DescribeString uses.
    if (align)
        builder.Align();
    builder.CloseNode();
}

// ---- Shared pieces of the binary forms ----------------------------------------------------

// A stored count, refused (and the rest of the instance left unread) when it is negative or more
// elements of at least minBytes each than the object has bytes left.
bool ReadCount(BinaryReadTransfer& transfer, const ScriptTransferState& state, size_t minBytes, int32_t& count)
{
    CachedReader& reader = transfer.GetReader();
    reader.Read(count);
    // The product is formed in 64 bits because a 32-bit one could wrap: 1073741824 elements of 4
    // bytes would come out as 0 and pass. Callers size their buffers from the count, so the test
    // has to come before any allocation. A count of 0 passes even with no bytes left.
    if (count >= 0 && uint64_t(count) * minBytes <= reader.RemainingInRange())
        return true;
    // The flag lives in the shared context, not in the state. Array callbacks run on a copy of the
    // state, yet the outer loops still see the failure.
    state.context->failed = true;
    return false;
}

// An array stored in a resource image: its count and offset are consumed and the array is left
// as it is.
bool ConsumeResourceImageArray(BinaryReadTransfer& transfer)
{
    CachedReader& reader = transfer.GetReader();
    // Without an active image nothing has been read yet, so the caller can go on to read an
    // ordinary count from the same position.
    if (reader.GetActiveResourceImage() == nullptr)
        return false;
    uint32_t count = 0, offset = 0;
    reader.Read(count);
    reader.Read(offset);
    // The image applies to this one array. If it stayed active, the next array would also be taken
    // for an image array and its count and first bytes would be swallowed as count and offset.
    reader.ClearActiveResourceImage();
    return true;
}

// The element count of an array; false when the array is left as it is (stored in a resource
// image, or its count refused).
bool ReadArrayCount(BinaryReadTransfer& transfer, const ScriptTransferState& state, size_t minBytes, int32_t& count)
{
    // The order matters: once an image array has been consumed, ReadCount must not run, or it
    // would take the bytes of the next field for a count. The short-circuit ensures that.
    return !ConsumeResourceImageArray(transfer) && ReadCount(transfer, state, minBytes, count);
}

bool ReadString(BinaryReadTransfer& transfer, const ScriptTransferState& state, TempString& text)
{
    int32_t length = 0;
    // One byte is the least a character can take, so the length is checked against the bytes left.
    // On refusal the text stays untouched and the alignment is skipped as well, since the rest of
    // the instance is not read.
    if (!ReadCount(transfer, state, 1, length))
        return false;
    text.resize(size_t(length));
    transfer.ReadBytes(text.data(), text.size());
    transfer.Align();
    return true;
}

void WriteString(BinaryWriteTransfer& transfer, const TempString& text)
{
    // The length counts UTF-8 bytes, not characters: "é" is stored with a length of 2. No
    // terminator is written, so the reader depends on this count.
    const int32_t length = int32_t(text.size());
    transfer.GetWriter().Write(length);
    transfer.GetWriter().Write(text.data(), text.size());
    transfer.Align();
}

ScriptingObjectPtr NewManagedString(const TempString& text)
{
    // The length is passed explicitly, as the stored form has no terminator.
    return reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewWithLength(text.data(), int(text.size())));
}

template <class Record> Record* RecordOf(ScriptingObjectPtr wrapper)
{
    // The wrapper's record pointer is untyped, and the cast checks nothing, so Record has to be
    // the type that belongs to the wrapper's class. The result is null both for a null wrapper and
    // for one whose pointer is null.
    return wrapper ? static_cast<Record*>(*ScriptRecordPointerAddress(wrapper)) : nullptr;
}

// The record of a wrapper, or the default record for a null wrapper or one without a record.
template <class Record> Record CopyRecordOut(ScriptingObjectPtr wrapper)
{
    // Returned by value, so the write transfer works on this copy and not on the record the
    // wrapper holds.
    if (Record* record = RecordOf<Record>(wrapper))
        return *record;
    return Record();
}

void CopyRecordIn(ScriptingObjectPtr wrapper, const Gradient& record)
{
    // Assigning into the existing record keeps the wrapper's pointer and its ownership unchanged.
    // A wrapper without a record is skipped, and the values read are dropped.
    if (Gradient* target = RecordOf<Gradient>(wrapper))
        *target = record;
}

void CopyRecordIn(ScriptingObjectPtr wrapper, const AnimationCurve& record)
{
    // As for gradients, the contents are replaced and the pointer stays.
    if (AnimationCurve* target = RecordOf<AnimationCurve>(wrapper))
        *target = record;
}

// ---- Records of higher modules, through their installed calls --------------------------------

const ScriptFieldRecordCalls* gRecordCalls[kFieldKindCount] = {};

// A record read into a scratch record, then copied into the wrapper's own.
void ReadOpaqueRecord(const ScriptFieldRecordCalls& calls, BinaryReadTransfer& transfer, ScriptingObjectPtr wrapper,
                      const char* name)
{
    // The stored record is read even when the wrapper has nowhere to put it, because the stream
    // must move past it before the next field is read. The scratch record belongs to this
    // function, which destroys it on the way out.
    void* scratch = calls.make();
    calls.read(transfer, scratch, name);
    if (void* target = RecordOf<void>(wrapper))
        calls.assign(target, scratch);
    calls.destroy(scratch);
}

// The wrapper's record, or a default one for a null wrapper or one without a record.
void WriteOpaqueRecord(const ScriptFieldRecordCalls& calls, BinaryWriteTransfer& transfer, ScriptingObjectPtr wrapper,
                       const char* name)
{
    if (void* record = RecordOf<void>(wrapper))
    {
        calls.write(transfer, record, name);
        return;
    }
    // Something must be stored even for a null wrapper: the reader expects a record at this place
    // and would otherwise take the next field's bytes for it.
    void* scratch = calls.make();
    calls.write(transfer, scratch, name);
    calls.destroy(scratch);
}

// ---- Single fields ------------------------------------------------------------------------

// Numbers, math types and colours: read and written in place (they hold no references).
template <class V, ScriptFieldKind K> void ValueField(const SerializationCommand& command, ScriptTransferState& state)
{
    using Kind = ValueKind<K>;
    V& transfer = state.Transfer<V>();
    if constexpr (V::IsBuildingTypeTree())
    {
        // A class can be described without an instance, as NestedClassArray does for its element
        // class. The address is then null instead of a bare offset posing as one.
        const void* address = state.instance.m_Data ? FieldAddress(command, state) : nullptr;
        DescribeValue<typename Kind::Type>(transfer, command.m_Name, command.m_MetaFlags, Kind::kVector, address);
        if constexpr (Kind::kAlign)
            transfer.Align();
    }
    else
    {
        // The reference points straight into the managed instance, so reading changes the field
        // without a separate store. That is why the engine type must match the managed layout byte
        // for byte.
        auto& value = *static_cast<typename Kind::Type*>(FieldAddress(command, state));
        transfer.Transfer(value, command.m_Name);
        // A stored byte other than 0 and 1 must not reach a managed bool, which compares bytes.
        if constexpr (K == kFieldBool && V::IsReading())
            value = value != 0;
        // Skips or writes the padding after one-byte values. It has to follow the same kAlign
        // setting as the description above.
        if constexpr (Kind::kAlign)
            transfer.Align();
    }
}

void ReadStringField(const SerializationCommand& command, ScriptTransferState& state)
{
    TempString text;
    // When the length is refused, the field keeps the string it had. Otherwise the managed string
    // is created after the stream has been read and then replaces the old one.
    if (ReadString(state.Transfer<BinaryReadTransfer>(), state, text))
        StoreScriptReference(FieldAddress(command, state), NewManagedString(text));
}

void WriteStringField(const SerializationCommand& command, ScriptTransferState& state)
{
    TempString text;
    // The managed text is converted first, because the stored length is the UTF-8 size and is not
    // known before the conversion.
    ScriptStringToUTF8(reinterpret_cast<ScriptingStringPtr>(ReadScriptReference(FieldAddress(command, state))), text);
    WriteString(state.Transfer<BinaryWriteTransfer>(), text);
}

void DescribeStringField(const SerializationCommand& command, ScriptTransferState& state)
{
    DescribeString(state.Transfer<TypeTreeBuilder>(), command.m_Name, command.m_MetaFlags);
}

int InstanceIDOfField(const SerializationCommand& command, const ScriptTransferState& state)
{
    return ScriptingObjectGetInstanceID(ReadScriptReference(FieldAddress(command, state)));
}

void StoreReferenceField(const SerializationCommand& command, const ScriptTransferState& state, int instanceID,
                         uint32_t options)
{
    // The ID is first turned into an object and then checked against the field's declared class,
    // so an ID whose object does not fit that class leaves null in the field. The old reference is
    // overwritten in either case.
    ScriptingObjectPtr object = ScriptObjectFromInstanceID(instanceID, OnLoadingThread(options));
    StoreScriptReference(FieldAddress(command, state), ScriptReferenceOfClass(object, command.m_Class));
}

void ReadReferenceField(const SerializationCommand& command, ScriptTransferState& state)
{
    BinaryReadTransfer& transfer = state.Transfer<BinaryReadTransfer>();
    int32_t instanceID = 0;
    // The transfer fills in a local ID, and the field receives the object found for it. The
    // options go along because they tell whether this is the loading thread.
    transfer.TransferPPtr(instanceID);
    StoreReferenceField(command, state, instanceID, transfer.GetOptions());
}

void WriteReferenceField(const SerializationCommand& command, ScriptTransferState& state)
{
    // The ID is a local copy because TransferPPtr takes a variable it may change; the managed
    // field is not written here.
    int32_t instanceID = InstanceIDOfField(command, state);
    state.Transfer<BinaryWriteTransfer>().TransferPPtr(instanceID);
}

void RemapReferenceField(const SerializationCommand& command, ScriptTransferState& state)
{
    ReferenceRemapTransfer& transfer = state.Transfer<ReferenceRemapTransfer>();
    int32_t instanceID = InstanceIDOfField(command, state);
    // The field's flags apply to this one reference. The pop has to follow directly, or the fields
    // after it would be visited with flags that are not theirs.
    transfer.PushTransferFlags(command.m_MetaFlags);
    transfer.TransferPPtr(instanceID);
    transfer.PopTransferFlags();
    // The object is looked up again from the ID the transfer left behind, so a changed ID ends up
    // in the field as the new object.
    StoreReferenceField(command, state, instanceID, transfer.GetOptions());
}

void DescribeReferenceField(const SerializationCommand& command, ScriptTransferState& state)
{
    DescribeReference(state.Transfer<TypeTreeBuilder>(), command.m_Name, command.m_MetaFlags, command.m_Class);
}

// Engine records: transferred through a copy; read and remap leave a wrapper in a null field.
template <ScriptFieldKind K> void ReadRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    // The record is read completely before the wrapper is fetched or made, and then copied in.
    // Creating the wrapper therefore does not interrupt the reading of the record.
    typename RecordKind<K>::Type record;
    state.Transfer<BinaryReadTransfer>().Transfer(record, command.m_Name);
    CopyRecordIn(GetOrCreateFieldObject(command, state.instance, command.m_Class, true), record);
}

template <ScriptFieldKind K> void WriteRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    // A null field is written as a default record, so the stream has the same layout whether or
    // not the script filled the field.
    auto record = CopyRecordOut<typename RecordKind<K>::Type>(ReadScriptReference(FieldAddress(command, state)));
    state.Transfer<BinaryWriteTransfer>().Transfer(record, command.m_Name);
}

void RemapRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    // The returned wrapper is not used: the call is made for its effect on a null field, and
    // nothing is handed to the transfer.
    GetOrCreateFieldObject(command, state.instance, command.m_Class, true);
}

template <ScriptFieldKind K> void DescribeRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    // A default record is enough here, since the description depends on the type and not on a
    // field's content.
    typename RecordKind<K>::Type record;
    state.Transfer<TypeTreeBuilder>().Transfer(record, command.m_Name, command.m_MetaFlags);
}

void ReadOpaqueRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    // Without installed calls the field is skipped entirely. Writing and describing skip it in the
    // same way, which keeps the three in step. If the calls were present while writing but absent
    // while reading, the following fields would be read from the wrong position.
    if (const ScriptFieldRecordCalls* calls = gRecordCalls[command.m_Kind])
        ReadOpaqueRecord(*calls, state.Transfer<BinaryReadTransfer>(),
                         GetOrCreateFieldObject(command, state.instance, command.m_Class, true), command.m_Name);
}

void WriteOpaqueRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    if (const ScriptFieldRecordCalls* calls = gRecordCalls[command.m_Kind])
        WriteOpaqueRecord(*calls, state.Transfer<BinaryWriteTransfer>(), ReadScriptReference(FieldAddress(command, state)),
                          command.m_Name);
}

void DescribeOpaqueRecordField(const SerializationCommand& command, ScriptTransferState& state)
{
    // The description leaves the field out under the same condition as reading and writing do.
    if (const ScriptFieldRecordCalls* calls = gRecordCalls[command.m_Kind])
        calls->describe(state.Transfer<TypeTreeBuilder>(), command.m_Name, command.m_MetaFlags);
}

// Nested classes: the class's own commands follow the header and run on the nested instance.
template <class V> void NestedClassField(const SerializationCommand& command, ScriptTransferState& state)
{
    V& transfer = state.Transfer<V>();
    // The child is resolved against the enclosing instance, and the commands that follow then take
    // their offsets from the child instead.
    const ScriptInstanceRef child = ResolveNestedInstance(command, state.instance);
    if constexpr (V::IsBuildingTypeTree())
    {
        // The description gets a node around the nested fields. The binary forms add no header or
        // count, so the nested fields lie inline between their neighbours.
        transfer.OpenNode(command.m_Name, command.m_TypeName, nullptr, command.m_MetaFlags);
        RunChildCommands(command, state, child);
        transfer.CloseNode();
    }
    else if constexpr (V::IsRemapping())
    {
        // The flags cover every reference inside the nested class. The pop below tests the same
        // condition, because an unmatched push or pop would change the flags of the fields that
        // follow.
        if (command.m_MetaFlags)
            transfer.PushTransferFlags(command.m_MetaFlags);
        RunChildCommands(command, state, child);
        if (command.m_MetaFlags)
            transfer.PopTransferFlags();
    }
    else
        RunChildCommands(command, state, child);
}

// OnBeforeSerialize before writing and remapping; OnAfterDeserialize after reading and after a
// remap that writes its results back.
template <class V> void CallReceiverMethod(const SerializationCommand& command, ScriptTransferState& state)
{
    bool call = false;
    if constexpr (V::IsWriting())
        call = command.m_Before != 0;
    else if constexpr (V::IsReading())
        call = command.m_After != 0;
    else if constexpr (V::IsRemapping())
        call = command.m_Before != 0 || state.Transfer<V>().IsReadBack();
    // A value without an object header cannot be cast to an object and invoked, and without data
    // there is no instance to call. When a type tree is built, none of the branches above applies,
    // so scripts are not called.
    if (!call || !state.instance.m_HasObjectHeader || state.instance.m_Data == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(command.m_Method);
    invocation.object = static_cast<ScriptingObjectPtr>(state.instance.m_Data);
    invocation.Invoke();
}

// ---- Arrays and lists ---------------------------------------------------------------------

// The wrapper of every array command: hands the field's array to the element callback and, for
// reads and remaps that write back, stores the result in the field.
template <class V> void TransferScriptArray(const SerializationCommand& command, ScriptTransferState& state)
{
    // The slot starts as "no array", with -1 for the count. Describing leaves it so, because it
    // needs no instance.
    ScriptArraySlot slot = {nullptr, -1};
    if constexpr (!V::IsBuildingTypeTree())
        GetScriptArray(command, state.instance, slot);
    // The write and remap callbacks size their buffers from slot.count, and -1 converted to size_t
    // would be enormous. A field without an array therefore has to be given one first. Reading
    // skips this, as it sets the length from the stored count.
    if constexpr (V::IsWriting() || V::IsRemapping())
        EnsureScriptArray(command, slot);
    // The slot is attached to a copy of the state, so the outer state's own array is not replaced
    // while this one is handled. The cursor and the context are still reached through shared
    // pointers, so command skipping and failures carry over.
    ScriptTransferState elementState = state;
    elementState.array = &slot;
    command.m_ElementCallback(command, elementState);
    bool store = V::IsReading();
    if constexpr (V::IsRemapping())
        store = state.Transfer<V>().IsReadBack();
    // This also runs after the element callback returned early, for instance on a refused count.
    // The slot then still holds what was fetched from the field, and that is put back.
    if (store)
        SetScriptArray(command, state.instance, slot);
}

template <ScriptFieldKind K> void ReadValueArray(const SerializationCommand& command, ScriptTransferState& state)
{
    using T = typename ValueKind<K>::Type;
    BinaryReadTransfer& transfer = state.Transfer<BinaryReadTransfer>();
    int32_t count = 0;
    // The stored size of an element equals sizeof(T), so this bound is exact: with 100 bytes left,
    // 25 ints pass and 26 are refused.
    if (!ReadArrayCount(transfer, state, sizeof(T), count))
        return;
    TempVector<T> buffer(static_cast<size_t>(count));
    if constexpr (K == kFieldMatrix4x4)
        for (T& element : buffer)
            transfer.Transfer(element, "data"); // stored row by row
    else
        transfer.ReadBytes(buffer.data(), buffer.size() * sizeof(T));
    if constexpr (ValueKind<K>::kAlign)
        transfer.Align();
    if constexpr (K == kFieldBool)
        for (T& element : buffer)
            element = element != 0;
    // The test comes after reading, so the stream position is right even when the array is left
    // alone. Without it the copy could overrun: 10 elements of 4 bytes are 40 bytes, but an array
    // with 1-byte elements has room for 10.
    if (ScriptArrayElementSize(command) != int(sizeof(T)))
        return;
    ScriptingArrayPtr array = ScriptArrayOfLength(command, *state.array, count);
    // An empty array has no element 0 whose address could be taken, and there is nothing to copy.
    if (count)
        std::memcpy(ScriptingArrayElementAddress(array, 0, sizeof(T)), buffer.data(), buffer.size() * sizeof(T));
}

template <ScriptFieldKind K> void WriteValueArray(const SerializationCommand& command, ScriptTransferState& state)
{
    using T = typename ValueKind<K>::Type;
    BinaryWriteTransfer& transfer = state.Transfer<BinaryWriteTransfer>();
    const ScriptArraySlot& slot = *state.array;
    TempVector<T> buffer(static_cast<size_t>(slot.count));
    // On a size mismatch the copy is skipped, but the count and that many full-size elements are
    // still written, so the stream agrees with the description.
    if (slot.count && ScriptArrayElementSize(command) == int(sizeof(T)))
        std::memcpy(buffer.data(), ScriptingArrayElementAddress(slot.array, 0, sizeof(T)), buffer.size() * sizeof(T));
    transfer.GetWriter().Write(int32_t(slot.count));
    // Matrices go through their own Transfer one by one because the stored order differs from the
    // memory order. ReadValueArray makes the same exception, and both must change together.
    if constexpr (K == kFieldMatrix4x4)
        for (T& element : buffer)
            transfer.Transfer(element, "data");
    else
        transfer.GetWriter().Write(buffer.data(), buffer.size() * sizeof(T));
    if constexpr (ValueKind<K>::kAlign)
        transfer.Align();
}

template <ScriptFieldKind K> void DescribeValueArray(const SerializationCommand& command, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = state.Transfer<TypeTreeBuilder>();
    OpenArrayDescription(builder, command, "vector");
    // No address is passed: the elements lie in a separate array object, not at an offset in the
    // instance. The command's flags are already on the outer node, so the element gets 0.
    DescribeValue<typename ValueKind<K>::Type>(builder, "data", 0, ValueKind<K>::kVector);
    CloseArrayDescription(builder, ValueKind<K>::kAlign);
}

void ReadStringArray(const SerializationCommand& command, ScriptTransferState& state)
{
    BinaryReadTransfer& transfer = state.Transfer<BinaryReadTransfer>();
    int32_t count = 0;
    // Each string takes at least the 4 bytes of its length, even when it is empty. With 100 bytes
    // left, a count of 26 is refused.
    if (!ReadArrayCount(transfer, state, 4, count))
        return;
    TempVector<TempString> buffer(static_cast<size_t>(count));
    // All strings are read before the managed array is touched. If a later string is refused, the
    // array keeps its old elements instead of being half replaced.
    for (TempString& text : buffer)
        if (!ReadString(transfer, state, text))
            return;
    ScriptingArrayPtr array = ScriptArrayOfLength(command, *state.array, count);
    for (int i = 0; i < count; ++i)
        ScriptingArraySetObjectElement(array, i, NewManagedString(buffer[size_t(i)]));
}

void WriteStringArray(const SerializationCommand&, ScriptTransferState& state)
{
    BinaryWriteTransfer& transfer = state.Transfer<BinaryWriteTransfer>();
    const ScriptArraySlot& slot = *state.array;
    // The texts are converted up front, then the count is written, then each text with its own
    // length and padding.
    TempVector<TempString> buffer(static_cast<size_t>(slot.count));
    for (int i = 0; i < slot.count; ++i)
        ScriptStringToUTF8(ScriptingArrayGetStringElement(slot.array, i), buffer[size_t(i)]);
    transfer.GetWriter().Write(int32_t(slot.count));
    for (const TempString& text : buffer)
        WriteString(transfer, text);
}

void DescribeStringArray(const SerializationCommand& command, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = state.Transfer<TypeTreeBuilder>();
    OpenArrayDescription(builder, command, "vector");
    DescribeString(builder, "data", 0);
    // No alignment for the array as a whole: each string element already ends with one.
    CloseArrayDescription(builder, false);
}

// Element i of the slot's array as the managed object of the instance ID (null when it is not
// of the element class).
void StoreReferenceElements(const SerializationCommand& command, ScriptArraySlot& slot, const TempVector<int32_t>& ids,
                            uint32_t options)
{
    // The array takes the number of IDs as its length, and each element is stored, so old
    // references do not survive at any index.
    ScriptingArrayPtr array = ScriptArrayOfLength(command, slot, int(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        ScriptingArraySetObjectElement(
            array, int(i),
            ScriptReferenceOfClass(ScriptObjectFromInstanceID(ids[i], OnLoadingThread(options)), command.m_Class));
}

TempVector<int32_t> ReferenceElementIDs(const ScriptArraySlot& slot)
{
    // The count must not be negative here. TransferScriptArray sees to that by calling
    // EnsureScriptArray before a write or remap callback runs.
    TempVector<int32_t> ids(static_cast<size_t>(slot.count));
    for (int i = 0; i < slot.count; ++i)
        ids[size_t(i)] = ScriptingObjectGetInstanceID(ScriptingArrayGetObjectElement(slot.array, i));
    return ids;
}

void ReadReferenceArray(const SerializationCommand& command, ScriptTransferState& state)
{
    BinaryReadTransfer& transfer = state.Transfer<BinaryReadTransfer>();
    int32_t count = 0;
    // Counts 8 bytes for each reference, so 100 bytes left allow 12 references and refuse 13.
    if (!ReadArrayCount(transfer, state, 8, count))
        return;
    TempVector<int32_t> ids(static_cast<size_t>(count));
    for (int32_t& id : ids)
        transfer.TransferPPtr(id);
    // The IDs are all read before the first object is looked up, so the lookups do not interleave
    // with reading.
    StoreReferenceElements(command, *state.array, ids, transfer.GetOptions());
}

void WriteReferenceArray(const SerializationCommand&, ScriptTransferState& state)
{
    BinaryWriteTransfer& transfer = state.Transfer<BinaryWriteTransfer>();
    TempVector<int32_t> ids = ReferenceElementIDs(*state.array);
    transfer.GetWriter().Write(int32_t(ids.size()));
    for (int32_t& id : ids)
        transfer.TransferPPtr(id);
}

void RemapReferenceArray(const SerializationCommand& command, ScriptTransferState& state)
{
    ReferenceRemapTransfer& transfer = state.Transfer<ReferenceRemapTransfer>();
    TempVector<int32_t> ids = ReferenceElementIDs(*state.array);
    // The flags are pushed once for the whole array rather than per element. Push and pop test the
    // same condition and no return lies between them, so they stay balanced.
    if (command.m_MetaFlags)
        transfer.PushTransferFlags(command.m_MetaFlags);
    for (int32_t& id : ids)
        transfer.TransferPPtr(id);
    if (command.m_MetaFlags)
        transfer.PopTransferFlags();
    // This fills the slot's array. Whether the array is then stored in the field is decided in
    // TransferScriptArray.
    StoreReferenceElements(command, *state.array, ids, transfer.GetOptions());
}

void DescribeReferenceArray(const SerializationCommand& command, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = state.Transfer<TypeTreeBuilder>();
    OpenArrayDescription(builder, command, "vector");
    DescribeReference(builder, "data", 0, command.m_Class);
    CloseArrayDescription(builder, false);
}

// Element i of an array of record wrappers, made with its constructor and stored when null.
ScriptingObjectPtr RecordElementOrNew(const SerializationCommand& command, ScriptingArrayPtr array, int i)
{
    ScriptingObjectPtr element = ScriptingArrayGetObjectElement(array, i);
    // A new element is put into the array before it is returned, so the caller can copy a record
    // into it without storing it again.
    if (element == nullptr)
    {
        element = NewConstructedScriptObject(command.m_Class);
        ScriptingArraySetObjectElement(array, i, element);
    }
    return element;
}

template <ScriptFieldKind K> void ReadRecordArray(const SerializationCommand& command, ScriptTransferState& state)
{
    using Record = typename RecordKind<K>::Type;
    BinaryReadTransfer& transfer = state.Transfer<BinaryReadTransfer>();
    int32_t count = 0;
    if (!ReadArrayCount(transfer, state, RecordKind<K>::kMinStoredSize, count))
        return;
    // The records are read into native copies first; the managed array is resized and missing
    // wrappers are made only afterwards.
    TempVector<Record> buffer(static_cast<size_t>(count));
    for (Record& record : buffer)
        transfer.Transfer(record, "data");
    ScriptingArrayPtr array = ScriptArrayOfLength(command, *state.array, count);
    for (int i = 0; i < count; ++i)
        CopyRecordIn(RecordElementOrNew(command, array, i), buffer[size_t(i)]);
}

template <ScriptFieldKind K> void WriteRecordArray(const SerializationCommand&, ScriptTransferState& state)
{
    using Record = typename RecordKind<K>::Type;
    BinaryWriteTransfer& transfer = state.Transfer<BinaryWriteTransfer>();
    const ScriptArraySlot& slot = *state.array;
    TempVector<Record> buffer;
    buffer.reserve(size_t(slot.count));
    // A null element contributes a default record, so the number of records written matches the
    // count.
    for (int i = 0; i < slot.count; ++i)
        buffer.push_back(CopyRecordOut<Record>(ScriptingArrayGetObjectElement(slot.array, i)));
    transfer.GetWriter().Write(int32_t(buffer.size()));
    for (Record& record : buffer)
        transfer.Transfer(record, "data");
}

template <ScriptFieldKind K> void DescribeRecordArray(const SerializationCommand& command, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = state.Transfer<TypeTreeBuilder>();
    OpenArrayDescription(builder, command, "vector");
    typename RecordKind<K>::Type record;
    builder.Transfer(record, "data");
    CloseArrayDescription(builder, false);
}

// Arrays of such records: elements made with their constructors where the array has none.
void ReadOpaqueRecordArray(const SerializationCommand& command, ScriptTransferState& state)
{
    const ScriptFieldRecordCalls* calls = gRecordCalls[command.m_Kind];
    // Returns before the count is read. WriteOpaqueRecordArray likewise writes nothing without
    // calls, not even a count, so the next field is found where the reader expects it.
    if (calls == nullptr)
        return;
    BinaryReadTransfer& transfer = state.Transfer<BinaryReadTransfer>();
    int32_t count = 0;
    if (!ReadArrayCount(transfer, state, calls->minStoredSize, count))
        return;
    // Unlike ReadRecordArray, this sizes the managed array before the elements are read: the
    // record type is unknown here, so no typed buffer can hold them. Each element goes through a
    // scratch record of its own.
    ScriptingArrayPtr array = ScriptArrayOfLength(command, *state.array, count);
    for (int i = 0; i < count; ++i)
        ReadOpaqueRecord(*calls, transfer, RecordElementOrNew(command, array, i), "data");
}

void WriteOpaqueRecordArray(const SerializationCommand& command, ScriptTransferState& state)
{
    const ScriptFieldRecordCalls* calls = gRecordCalls[command.m_Kind];
    if (calls == nullptr)
        return;
    BinaryWriteTransfer& transfer = state.Transfer<BinaryWriteTransfer>();
    const ScriptArraySlot& slot = *state.array;
    transfer.GetWriter().Write(int32_t(slot.count));
    for (int i = 0; i < slot.count; ++i)
        WriteOpaqueRecord(*calls, transfer, ScriptingArrayGetObjectElement(slot.array, i), "data");
}

void DescribeOpaqueRecordArray(const SerializationCommand& command, ScriptTransferState& state)
{
    const ScriptFieldRecordCalls* calls = gRecordCalls[command.m_Kind];
    // Without calls no node is opened at all, matching a stream in which the field does not
    // appear.
    if (calls == nullptr)
        return;
    TypeTreeBuilder& builder = state.Transfer<TypeTreeBuilder>();
    OpenArrayDescription(builder, command, "vector");
    calls->describe(builder, "data", 0);
    CloseArrayDescription(builder, false);
}

// Arrays of nested classes: every element runs the element class's commands in place.
template <class V> void NestedClassArray(const SerializationCommand& command, ScriptTransferState& state)
{
    V& transfer = state.Transfer<V>();
    // The element class's commands follow this one in the list, so the cursor stands on the first
    // of them. With 3 children, the range covers the 3 commands from there.
    const SerializationCommand* children = state.cursor->current;
    const SerializationCommand* childrenEnd = children + command.m_ChildCount;
    // The range has to be saved before the cursor moves past it. Skipping comes before the early
    // returns below, because an empty or refused array would otherwise let the child commands run
    // as if they were fields of the outer class.
    SkipChildCommands(command, state);
    ScriptArraySlot& slot = *state.array;
    if constexpr (V::IsBuildingTypeTree())
    {
        OpenArrayDescription(transfer, command, command.m_ElementTypeName);
        transfer.OpenNode("data", "Generic Mono", nullptr, 0);
        // One pass over the children describes the element type. The null instance makes value
        // fields record no address and keeps the receiver methods from being called.
        ExecuteScriptCommands(children, childrenEnd, ScriptInstanceRef{false, nullptr, command.m_Class}, *state.context);
        transfer.CloseNode();
        CloseArrayDescription(transfer, false);
        return;
    }
    int32_t count = slot.count;
    if constexpr (V::IsReading())
    {
        // The size of an element is not known from the command, so one byte each is assumed. That
        // still bounds the loop: with 100 bytes left, a count of 101 is refused.
        if (!ReadCount(transfer, state, 1, count))
            return;
        // The loop below takes the array from the slot, not from the return value.
        ScriptArrayOfLength(command, slot, count);
    }
    if constexpr (V::IsWriting())
        transfer.GetWriter().Write(count);
    if constexpr (V::IsRemapping())
        if (command.m_MetaFlags)
            transfer.PushTransferFlags(command.m_MetaFlags);
    // The failure flag is tested before each element: after a refused count inside one element,
    // the stream position no longer matches the next one. The same child range is run again for
    // every element, each time on a different instance.
    for (int i = 0; i < count && !state.context->failed; ++i)
        ExecuteScriptCommands(children, childrenEnd, ResolveNestedElement(command, slot.array, i), *state.context);
    // Reached even when the loop stopped early, so the flags pushed above are taken off again.
    if constexpr (V::IsRemapping())
        if (command.m_MetaFlags)
            transfer.PopTransferFlags();
}

// ---- The visitors' tables -----------------------------------------------------------------

// The visitor's callback of a family: reading, writing, describing or remapping.
template <class V>
SerializationCallback Pick(SerializationCallback read, SerializationCallback write, SerializationCallback describe,
                           SerializationCallback remap)
{
    // All four arguments are named at every call, so the callbacks are instantiated for each
    // visitor even where they are not used. A nullptr argument means that the visitor has no
    // callback for that kind.
    if constexpr (V::IsReading())
        return read;
    else if constexpr (V::IsWriting())
        return write;
    else if constexpr (V::IsBuildingTypeTree())
        return describe;
    else
        return remap;
}

template <class V> void FillValueKinds(ScriptVisitorCallbacks& table)
{
// Single fields share one template across visitors, while arrays have a separate function per
// direction. The nullptr for remapping is not picked, because MakeCallbacks does not call this
// function for the remap visitor.
#define ORBEL_VALUE_ENTRY(KIND)                                                                                        \
    table.field[KIND] = &ValueField<V, KIND>;                                                                          \
    table.element[KIND] = Pick<V>(&ReadValueArray<KIND>, &WriteValueArray<KIND>, &DescribeValueArray<KIND>, nullptr);
    ORBEL_VALUE_ENTRY(kFieldBool)
    ORBEL_VALUE_ENTRY(kFieldByte)
    ORBEL_VALUE_ENTRY(kFieldInt)
    ORBEL_VALUE_ENTRY(kFieldFloat)
    ORBEL_VALUE_ENTRY(kFieldDouble)
    ORBEL_VALUE_ENTRY(kFieldVector2)
    ORBEL_VALUE_ENTRY(kFieldVector3)
    ORBEL_VALUE_ENTRY(kFieldVector4)
    ORBEL_VALUE_ENTRY(kFieldRect)
    ORBEL_VALUE_ENTRY(kFieldQuaternion)
    ORBEL_VALUE_ENTRY(kFieldMatrix4x4)
    ORBEL_VALUE_ENTRY(kFieldBounds)
    ORBEL_VALUE_ENTRY(kFieldColor)
    ORBEL_VALUE_ENTRY(kFieldColor32)
    ORBEL_VALUE_ENTRY(kFieldLayerMask)
#undef ORBEL_VALUE_ENTRY
}

// Remapping visits only what can hold object references: reference fields and arrays, the engine
// records (whose wrappers a remap makes for null fields) and nested classes holding any of these.
template <class V> ScriptVisitorCallbacks MakeCallbacks(SerializationCommandKey key)
{
    // Zero-initialised, so an entry not set below stays null and marks a kind this visitor has no
    // callback for.
    ScriptVisitorCallbacks table = {};
    table.key = key;
    table.arrayWrapper = &TransferScriptArray<V>;
    table.callbackCommand = &CallReceiverMethod<V>;
    table.field[kFieldNestedClass] = &NestedClassField<V>;
    table.element[kFieldNestedClass] = &NestedClassArray<V>;
    // As a compile-time condition this also keeps ValueField from being instantiated for the remap
    // visitor, whose value entries remain null.
    if constexpr (!V::IsRemapping())
        FillValueKinds<V>(table);
    table.field[kFieldString] = Pick<V>(&ReadStringField, &WriteStringField, &DescribeStringField, nullptr);
    table.element[kFieldString] = Pick<V>(&ReadStringArray, &WriteStringArray, &DescribeStringArray, nullptr);
    table.field[kFieldObjectReference] =
        Pick<V>(&ReadReferenceField, &WriteReferenceField, &DescribeReferenceField, &RemapReferenceField);
    table.element[kFieldObjectReference] =
        Pick<V>(&ReadReferenceArray, &WriteReferenceArray, &DescribeReferenceArray, &RemapReferenceArray);
    table.field[kFieldGradient] = Pick<V>(&ReadRecordField<kFieldGradient>, &WriteRecordField<kFieldGradient>,
                                          &DescribeRecordField<kFieldGradient>, &RemapRecordField);
    // Remapping makes wrappers for null single fields but not for null array elements, hence the
    // nullptr here next to RemapRecordField above.
    table.element[kFieldGradient] = Pick<V>(&ReadRecordArray<kFieldGradient>, &WriteRecordArray<kFieldGradient>,
                                            &DescribeRecordArray<kFieldGradient>, nullptr);
    table.field[kFieldAnimationCurve] =
        Pick<V>(&ReadRecordField<kFieldAnimationCurve>, &WriteRecordField<kFieldAnimationCurve>,
                &DescribeRecordField<kFieldAnimationCurve>, &RemapRecordField);
    table.element[kFieldAnimationCurve] =
        Pick<V>(&ReadRecordArray<kFieldAnimationCurve>, &WriteRecordArray<kFieldAnimationCurve>,
                &DescribeRecordArray<kFieldAnimationCurve>, nullptr);
    // These two kinds go through gRecordCalls. The callbacks look the calls up on each use, so the
    // calls may be installed after this table has been built.
    for (ScriptFieldKind kind : {kFieldGUIStyle, kFieldRectOffset})
    {
        table.field[kind] = Pick<V>(&ReadOpaqueRecordField, &WriteOpaqueRecordField, &DescribeOpaqueRecordField, &RemapRecordField);
        table.element[kind] = Pick<V>(&ReadOpaqueRecordArray, &WriteOpaqueRecordArray, &DescribeOpaqueRecordArray, nullptr);
    }
    return table;
}
}

const ScriptVisitorCallbacks& GetScriptVisitorCallbacks(SerializationCommandKey key)
{
    // The first call builds all four tables, whichever key it asks for. They are initialised once,
    // even with several threads, and stay in place until the program ends, so callers may keep the
    // reference.
    static const ScriptVisitorCallbacks kRead = MakeCallbacks<BinaryReadTransfer>(kReadCommandKey);
    static const ScriptVisitorCallbacks kWrite = MakeCallbacks<BinaryWriteTransfer>(kWriteCommandKey);
    static const ScriptVisitorCallbacks kTypeTree = MakeCallbacks<TypeTreeBuilder>(kTypeTreeCommandKey);
    static const ScriptVisitorCallbacks kRemap = MakeCallbacks<ReferenceRemapTransfer>(kRemapCommandKey);
    if (key == kReadCommandKey)
        return kRead;
    if (key == kWriteCommandKey)
        return kWrite;
    if (key == kTypeTreeCommandKey)
        return kTypeTree;
    // Any key other than the three tested above gets the remap table.
    return kRemap;
}

void TransferScriptInstance(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache)
{
    // The key has to name the visitor type of the transfer passed with it. The callbacks chosen by
    // the key ask the state for the transfer as that type, so a mismatched pair would treat one
    // transfer class as another.
    RunScriptInstanceCommands(&transfer, kReadCommandKey, instance, klass, cache);
}

void TransferScriptInstance(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache)
{
    // Writing can still run script code on the instance: a class with a before-serialize method
    // has it called through CallReceiverMethod.
    RunScriptInstanceCommands(&transfer, kWriteCommandKey, instance, klass, cache);
}

void TransferScriptInstance(ReferenceRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache)
{
    // Despite being a visit of references, this can change the instance: reference fields are
    // stored again and null record fields receive wrappers.
    RunScriptInstanceCommands(&transfer, kRemapCommandKey, instance, klass, cache);
}

void TransferScriptInstance(TypeTreeBuilder& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                            ScriptCache* cache)
{
    // The instance serves to record where the value fields lie; their contents are not needed for
    // the description.
    RunScriptInstanceCommands(&transfer, kTypeTreeCommandKey, instance, klass, cache);
}

void SetScriptFieldRecordCalls(ScriptFieldKind kind, const ScriptFieldRecordCalls* calls)
{
    // The pointer is kept, not the calls themselves, so the structure must outlive the transfers
    // that use it. Passing null removes the calls, after which fields of that kind are skipped. A
    // kind at or beyond kFieldKindCount is ignored instead of writing past the array.
    if (kind < kFieldKindCount)
        gRecordCalls[kind] = calls;
}

const ScriptFieldRecordCalls* GetScriptFieldRecordCalls(ScriptFieldKind kind)
{
    // Null can mean two things: the kind is out of range, or no calls have been installed for it.
    return kind < kFieldKindCount ? gRecordCalls[kind] : nullptr;
}
