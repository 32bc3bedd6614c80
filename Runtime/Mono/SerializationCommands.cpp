/*
 * Turns the fields of a script class into a flat list of commands and runs that list over managed
 * instances. GetSerializationCommands builds one list for each of four keys and keeps them with
 * the script's cache; RunScriptInstanceCommands builds a temporary list when it gets none from
 * there. A nested class is a header command directly followed by its children, which the header's
 * callback runs or skips through a shared cursor. The remaining functions give callbacks access to
 * fields, arrays, lists and object references, and tolerate an instance without data where a
 * command can run without one.
 */
#include "Mono/SerializationCommands.h"

#include "Foundation/Memory/Allocation.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptFieldTransfer.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/utils/mono-error.h>

#include <cstring>

// ---- Command lists ------------------------------------------------------------------------

void SerializationCommandList::Append(const SerializationCommand& command)
{
    // Capacity goes 1, 2, 4, 8, so five appends to an empty list reserve four times. Growth may
    // move the storage, which invalidates pointers to commands already in the list.
    if (m_Commands.size() == m_Commands.capacity())
        m_Commands.Reserve(m_Commands.capacity() ? m_Commands.capacity() * 2 : 1);
    m_Commands.push_back(command);
}

void SerializationCommandList::AppendRange(const SerializationCommand* first, const SerializationCommand* last)
{
    // The range has to come from another list, since Append may move this list's storage while the
    // range is still being read.
    for (; first != last; ++first)
        Append(*first);
}

void SerializationCommandList::Assign(const SerializationCommand* first, const SerializationCommand* last)
{
    m_Commands.assign(first, last);
}

void ReleaseSerializationCommandCache(void* commandCache)
{
    // The cast gives the delete its real type, so the lists are destroyed as well; the memory
    // label is the one used for the allocation in GetSerializationCommands.
    ORBEL_DELETE(static_cast<SerializationCommandCache*>(commandCache), kMemScriptManager);
}

// The returned list belongs to the script's cache and must not be freed by the caller. Null means
// there is no cache or the key is not one of the four built here.
const SerializationCommandList* GetSerializationCommands(ScriptCache* cache, SerializationCommandKey key)
{
    if (cache == nullptr)
        return nullptr;
    for (;;)
    {
        auto* commands = static_cast<SerializationCommandCache*>(cache->serializationCommandCache.load(std::memory_order_acquire));
        if (commands == nullptr)
        {
            // Built without a lock: another thread may compile the same class meanwhile. The first to
            // install its cache wins; the other discards its own and uses the installed one.
            auto* built = ORBEL_NEW(SerializationCommandCache, kMemScriptManager)();
            for (SerializationCommandKey k : {kReadCommandKey, kWriteCommandKey, kTypeTreeCommandKey, kRemapCommandKey})
            {
                // Without a class the lists stay empty but are still installed, so the lookup then
                // answers an empty list and not null.
                if (cache->klass)
                    BuildScriptCommands(built->lists[built->count], cache->klass, 0, GetScriptVisitorCallbacks(k));
                built->keys[built->count++] = k;
            }
            void* expected = nullptr;
            // Release order on success makes the finished lists visible to a thread that loads the
            // pointer with acquire. After a lost exchange the loop starts again and picks up the
            // winner's pointer.
            if (!cache->serializationCommandCache.compare_exchange_strong(expected, built, std::memory_order_acq_rel))
            {
                ReleaseSerializationCommandCache(built);
                continue;
            }
            commands = built;
        }
        for (int i = 0; i < commands->count; ++i)
            if (commands->keys[i] == key)
                return &commands->lists[i];
        return nullptr;
    }
}

// ---- Field selection ----------------------------------------------------------------------

namespace
{
// Depth is 0 for the fields of the script class itself and grows by one with each nested class.
// The limit is what ends indirect cycles, such as class A holding a B that holds an A.
constexpr int kMaxNestingDepth = 8;

int TypeCodeOfClass(ScriptingClassPtr klass)
{
    return mono_type_get_type(mono_class_get_type(klass));
}

bool IsArrayOrListClass(ScriptingClassPtr klass)
{
    return TypeCodeOfClass(klass) == kTypeCodeSZArray || IsGenericListClass(klass);
}

// A class is stored inline only if it is marked serializable, is concrete and comes from an
// assembly in the script host's list. Core library classes are refused even when they carry the
// attribute.
bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    const uint32_t flags = mono_class_get_flags(klass);
    if (!(flags & MONO_TYPE_ATTR_SERIALIZABLE) || (flags & MONO_TYPE_ATTR_ABSTRACT) ||
        ScriptingClassIsInterfaceOrGenericParameter(klass))
        return false;
    MonoImage* image = mono_class_get_image(klass);
    return image != mono_get_corlib() && GetScriptingHost().assemblies.GetAssemblyIndexFromImage(image) >= 0;
}

// The kind of a value of the class, tested in the fixed order; `where` names the field in the
// unsupported-enum message.
ScriptFieldKind ClassifyKind(ScriptingClassPtr klass, int typeCode, const CommonScriptingClasses& common,
                             const char* fieldName, ScriptingClassPtr declaringClass)
{
    switch (typeCode)
    {
    case kTypeCodeBoolean: return kFieldBool;
    case kTypeCodeI4: return kFieldInt;
    case kTypeCodeR4: return kFieldFloat;
    case kTypeCodeR8: return kFieldDouble;
    case kTypeCodeString: return kFieldString;
    case kTypeCodeU1: return kFieldByte;
    default: break;
    }
    struct ClassKind
    {
        CommonScriptingEntry entry;
        ScriptFieldKind kind;
    };
    // These are value types and would otherwise reach the last test as nested classes, so they
    // have to be recognized by identity first.
    static const ClassKind kValueClasses[] = {
        {kCommonVector3, kFieldVector3}, {kCommonVector2, kFieldVector2}, {kCommonVector4, kFieldVector4},
        {kCommonRect, kFieldRect}, {kCommonQuaternion, kFieldQuaternion}, {kCommonMatrix4x4, kFieldMatrix4x4},
        {kCommonBounds, kFieldBounds}, {kCommonColor, kFieldColor}, {kCommonColor32, kFieldColor32},
        {kCommonLayerMask, kFieldLayerMask}};
    for (const ClassKind& entry : kValueClasses)
        if (klass == common.Class(entry.entry))
            return entry.kind;
    // An enum reports the value-type code and not that of its underlying type, so the switch above
    // does not catch it. One declared with a byte base is stored as kFieldByte, one with the
    // default int base as kFieldInt.
    if (mono_class_is_enum(klass))
    {
        const int underlying = mono_type_get_type(mono_class_enum_basetype(klass));
        if (underlying == kTypeCodeI4)
            return kFieldInt;
        if (underlying == kTypeCodeU1)
            return kFieldByte;
        ScriptingLog(std::string("Unsupported enum type '") + ScriptingClassGetFullName(klass) + "' used for field '" +
                         fieldName + "' in class '" + ScriptingClassGetName(declaringClass) + "'",
                     kScriptingLogError);
    }
    static const ClassKind kRecordClasses[] = {{kCommonAnimationCurve, kFieldAnimationCurve},
                                               {kCommonGradient, kFieldGradient},
                                               {kCommonRectOffset, kFieldRectOffset},
                                               {kCommonGUIStyle, kFieldGUIStyle}};
    for (const ClassKind& entry : kRecordClasses)
        if (klass == common.Class(entry.entry))
            return entry.kind;
    // Engine objects are stored as references. This has to come before the nested-class test,
    // which would accept the same type code and store the object's contents inline.
    if (typeCode == kTypeCodeClass && mono_class_is_subclass_of(klass, common.Class(kCommonEngineObject), false))
        return kFieldObjectReference;
    if (typeCode == kTypeCodeValueType || typeCode == kTypeCodeClass)
        return kFieldNestedClass;
    return kFieldNone;
}

// Decides whether a field takes part at all. The exclusions come first and win over attributes: a
// static or readonly field stays out even when it is marked with SerializeField.
bool ShouldSerializeScriptField(ScriptingFieldPtr field, ScriptingClassPtr klass, int depth,
                                const CommonScriptingClasses& common)
{
    const uint32_t attributes = mono_field_get_flags(field);
    if (attributes & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED))
        return false;
    MonoType* type = mono_field_get_type(field);
    ScriptingClassPtr fieldClass = mono_class_from_mono_type(type);
    const int typeCode = mono_type_get_type(type);
    if (typeCode == kTypeCodeClass)
    {
        ScriptingClassPtr delegate = common.Class(kCommonMulticastDelegate);
        // Delegates are ordinary classes by type code, so they are excluded by ancestry.
        if (fieldClass == delegate || mono_class_is_subclass_of(fieldClass, delegate, false))
            return false;
        // A plain class with a field of its own type would be expanded inside itself again and
        // again. Engine classes may have such a field because it is stored as a reference.
        if (fieldClass == klass && !mono_class_is_subclass_of(klass, common.Class(kCommonEngineObject), false))
            return false;
    }
    // At depth 8, fields with the class type code and arrays or lists are dropped, engine object
    // references among them. Numbers, strings and structs are still accepted there; a struct
    // cannot contain itself by value.
    if (depth >= kMaxNestingDepth && (typeCode == kTypeCodeClass || IsArrayOrListClass(fieldClass)))
        return false;
    if (std::strchr(mono_field_get_name(field), '.') != nullptr)
        return false;
    if (ScriptingFieldIsPublic(int(attributes)))
        return true;
    // The attribute on the class admits its non-public fields as a group; without it, each one
    // needs its own SerializeField.
    if (ScriptingClassHasAttribute(klass, common.Class(kCommonSerializePrivateVariables)))
        return true;
    return ScriptingFieldHasAttribute(klass, field, common.Class(kCommonSerializeField));
}

void AddCallbackCommand(SerializationCommandList& list, ScriptingClassPtr klass, bool before,
                        const ScriptVisitorCallbacks& callbacks)
{
    ScriptingHost& host = GetScriptingHost();
    ScriptingClassPtr receiver = host.common.Class(kCommonISerializationCallbackReceiver);
    ScriptingMethodPtr interfaceMethod =
        host.common.Method(before ? kCommonOnBeforeSerialize : kCommonOnAfterDeserialize);
    // Value types get no callback commands, even if they implement the interface.
    if (receiver == nullptr || interfaceMethod == nullptr || mono_class_is_valuetype(klass) ||
        !mono_class_is_assignable_from(receiver, klass))
        return;
    // The class's own implementation, found through a bare instance.
    ScriptingObjectPtr probe = ScriptingObjectNew(klass);
    // Resolving the override here, while the list is built, means that running the command needs
    // no method lookup.
    ScriptingMethodPtr method = probe ? GetVirtualMethodForObject(probe, interfaceMethod, host.methods) : nullptr;
    if (method == nullptr)
        return;
    SerializationCommand command = {};
    command.callback = callbacks.callbackCommand;
    command.m_Method = method;
    command.m_Before = before ? 1 : 0;
    command.m_After = before ? 0 : 1;
    list.Append(command);
}

SerializationCommand MakeFieldCommand(ScriptingFieldPtr field, ScriptingClassPtr fieldClass, int typeCode)
{
    // Fields not set below stay zero. The names point into the runtime's metadata and are not
    // copied, so a command must not outlive the image that its class comes from.
    SerializationCommand command = {};
    command.m_Field = field;
    command.m_Name = mono_field_get_name(field);
    command.m_TypeName = mono_class_get_name(fieldClass);
    command.m_FieldClass = fieldClass;
    command.m_TypeCode = typeCode;
    command.m_Offset = int32_t(mono_field_get_offset(field));
    command.m_MetaFlags = kScriptFieldMeta;
    // For a plain field m_Class repeats the field's class; AddScriptArrayFieldCommand replaces it
    // with the element class.
    command.m_Class = fieldClass;
    command.m_ClassTypeCode = typeCode;
    return command;
}

void BuildClassCommands(SerializationCommandList& list, ScriptingClassPtr klass, int depth,
                        const ScriptVisitorCallbacks& callbacks, bool outermost);

// A nested class (or the element class of an array of them) as a header command followed by the
// class's own commands.
void AddNestedCommands(SerializationCommandList& list, SerializationCommand header, ScriptingClassPtr nestedClass,
                       int depth, const ScriptVisitorCallbacks& callbacks)
{
    if (!IsSerializableNestedClass(nestedClass))
        return;
    // The children are collected in a list of their own because the header, appended by value,
    // must already hold their number.
    SerializationCommandList children;
    BuildClassCommands(children, nestedClass, depth + 1, callbacks, true);
    // A nested class without references contributes nothing to a references-only list, so its
    // header goes too. With other keys an empty class keeps its header.
    if (callbacks.key.referencesOnly && children.empty())
        return;
    // Counts the whole subtree, not just direct fields. Without callback commands, a class with an
    // int and a nested class of two ints has 1 + 1 + 2 = 4 children: the int, the inner header and
    // the inner two.
    header.m_ChildCount = children.size();
    list.Append(header);
    list.AppendRange(children.begin(), children.end());
}

void AddScriptArrayFieldCommand(SerializationCommandList& list, SerializationCommand command, int depth,
                                const ScriptVisitorCallbacks& callbacks)
{
    ScriptingClassPtr elementClass = nullptr;
    if (IsGenericListClass(command.m_FieldClass))
    {
        command.m_IsList = true;
        // The list's backing array and count are reached through its private fields; if either
        // name is not found, the field is left out.
        command.m_ListItemsField = mono_class_get_field_from_name(command.m_FieldClass, "_items");
        MonoClassField* size = mono_class_get_field_from_name(command.m_FieldClass, "_size");
        if (command.m_ListItemsField == nullptr || size == nullptr)
            return;
        command.m_ListSizeOffset = int32_t(mono_field_get_offset(size));
        // The field _items is declared as T[], so the element class of its type is T.
        elementClass = mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(command.m_ListItemsField)));
    }
    else
        elementClass = mono_class_get_element_class(command.m_FieldClass);
    if (elementClass == nullptr)
        return;
    const CommonScriptingClasses& common = GetScriptingHost().common;
    command.m_Class = elementClass;
    command.m_ClassTypeCode = TypeCodeOfClass(elementClass);
    // An array or list as the element is not classified but given kFieldNone, so arrays of arrays
    // depend on the callback table's entry for that kind.
    const ScriptFieldKind kind = IsArrayOrListClass(elementClass)
                                     ? kFieldNone
                                     : ClassifyKind(elementClass, command.m_ClassTypeCode, common, command.m_Name,
                                                    mono_field_get_parent(command.m_Field));
    command.m_Kind = kind;
    if (kind == kFieldBool)
        command.m_MetaFlags |= kScriptBoolMeta;
    command.callback = callbacks.arrayWrapper;
    command.m_ElementCallback = callbacks.element[kind];
    // The callback table has the last word: a kind without an element callback drops the whole
    // field.
    if (command.m_ElementCallback == nullptr)
        return;
    if (kind == kFieldNestedClass)
    {
        // The header is passed on by value, so everything the array needs must be set before this
        // call.
        command.m_ElementTypeName = mono_class_get_name(elementClass);
        AddNestedCommands(list, command, elementClass, depth, callbacks);
        return;
    }
    list.Append(command);
}

void AddScriptFieldCommand(SerializationCommandList& list, ScriptingFieldPtr field, int depth,
                           const ScriptVisitorCallbacks& callbacks)
{
    MonoType* type = mono_field_get_type(field);
    ScriptingClassPtr fieldClass = mono_class_from_mono_type(type);
    SerializationCommand command = MakeFieldCommand(field, fieldClass, mono_type_get_type(type));
    if (IsArrayOrListClass(fieldClass))
    {
        AddScriptArrayFieldCommand(list, command, depth, callbacks);
        return;
    }
    const ScriptFieldKind kind =
        ClassifyKind(fieldClass, command.m_TypeCode, GetScriptingHost().common, command.m_Name, mono_field_get_parent(field));
    command.m_Kind = kind;
    if (kind == kFieldBool)
        command.m_MetaFlags |= kScriptBoolMeta;
    command.callback = callbacks.field[kind];
    if (command.callback == nullptr)
        return;
    if (kind == kFieldNestedClass)
        AddNestedCommands(list, command, fieldClass, depth, callbacks);
    else
        list.Append(command);
}

void BuildClassCommands(SerializationCommandList& list, ScriptingClassPtr klass, int depth,
                        const ScriptVisitorCallbacks& callbacks, bool outermost)
{
    const CommonScriptingClasses& common = GetScriptingHost().common;
    if (outermost)
        AddCallbackCommand(list, klass, true, callbacks);
    // Base class fields come before the class's own, at the same depth. The climb stops below
    // MonoBehaviour, ScriptableObject and System.Object, whose fields are not script data.
    ScriptingClassPtr parent = mono_class_get_parent(klass);
    if (parent && parent != common.Class(kCommonMonoBehaviour) && parent != common.Class(kCommonScriptableObject) &&
        parent != common.Class(kCommonSystemObject))
        BuildClassCommands(list, parent, depth, callbacks, false);
    void* iter = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iter))
        if (ShouldSerializeScriptField(field, klass, depth, common))
            AddScriptFieldCommand(list, field, depth, callbacks);
    // Only the outermost call adds callbacks, so a class with script base classes gets one before
    // command at the front and one after command at the end, not a pair per level.
    if (outermost)
        AddCallbackCommand(list, klass, false, callbacks);
}
}

void BuildScriptCommands(SerializationCommandList& list, ScriptingClassPtr klass, int depth,
                         const ScriptVisitorCallbacks& callbacks)
{
    BuildClassCommands(list, klass, depth, callbacks, true);
}

// ---- Running commands ---------------------------------------------------------------------

void ExecuteScriptCommands(const SerializationCommand* first, const SerializationCommand* last,
                           const ScriptInstanceRef& instance, ScriptTransferContext& context)
{
    ScriptCommandCursor cursor = {first, first, last, int(last - first)};
    ScriptTransferState state = {instance, &cursor, &context, nullptr};
    while (cursor.current != cursor.end && !context.failed)
    {
        const SerializationCommand& command = *cursor.current;
        // The cursor moves on before the callback runs, so a header's callback finds its first
        // child at the cursor. It must run or skip the children; otherwise this loop would run
        // them against the parent instance.
        ++cursor.current;
        cursor.left = int(cursor.end - cursor.current);
        command.callback(command, state);
    }
}

void RunChildCommands(const SerializationCommand& header, const ScriptTransferState& state,
                      const ScriptInstanceRef& child)
{
    // The start is taken before the skip moves the cursor. With several elements, the caller has
    // to put the cursor back before each further call, or the next one would start beyond the
    // children.
    const SerializationCommand* first = state.cursor->current;
    SkipChildCommands(header, state);
    // The children get a cursor of their own but share the context, so a failure inside them also
    // stops the loops outside.
    ExecuteScriptCommands(first, first + header.m_ChildCount, child, *state.context);
}

void SkipChildCommands(const SerializationCommand& header, const ScriptTransferState& state)
{
    state.cursor->current += header.m_ChildCount;
    state.cursor->left = int(state.cursor->end - state.cursor->current);
}

void RunScriptInstanceCommands(void* transfer, SerializationCommandKey key, ScriptingObjectPtr instance,
                               ScriptingClassPtr klass, ScriptCache* cache)
{
    if (instance == nullptr || klass == nullptr)
        return;
    SerializationCommandList temporary;
    const SerializationCommandList* list = GetSerializationCommands(cache, key);
    if (list == nullptr)
    {
        BuildScriptCommands(temporary, klass, 0, GetScriptVisitorCallbacks(key));
        // The temporary list lives until this function returns, which covers the run below.
        list = &temporary;
    }
    ScriptTransferContext context = {transfer, false};
    ExecuteScriptCommands(list->begin(), list->end(), ScriptInstanceRef{true, instance, nullptr}, context);
}

// ---- Field access -------------------------------------------------------------------------

void StoreScriptReference(void* address, ScriptingObjectPtr value)
{
    // The collector must be told of references stored into managed memory; a plain pointer write
    // could leave the new object unseen by a partial collection.
    mono_gc_wbarrier_generic_store(address, value);
}

ScriptingObjectPtr NewConstructedScriptObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    ScriptingObjectRunDefaultConstructorLogged(object);
    return object;
}

ScriptingObjectPtr GetOrCreateFieldObject(const SerializationCommand& command, const ScriptInstanceRef& instance,
                                          ScriptingClassPtr klass, bool store)
{
    void* address = ScriptFieldAddress(instance, command.m_Offset);
    ScriptingObjectPtr object = ReadScriptReference(address);
    if (object == nullptr)
    {
        object = NewConstructedScriptObject(klass);
        // Without store the caller gets a fresh default object while the field stays null, so the
        // managed instance is not changed.
        if (store)
            StoreScriptReference(address, object);
    }
    return object;
}

ScriptInstanceRef ResolveNestedInstance(const SerializationCommand& command, const ScriptInstanceRef& parent)
{
    // Without data nothing is read or created; the result still tells value type from object and
    // names the class, so child commands can be run on it.
    if (parent.m_Data == nullptr)
        return ScriptInstanceRef{command.m_TypeCode != kTypeCodeValueType, nullptr, command.m_FieldClass};
    // A struct lies inside its parent, so it is used in place; a copy would lose what the child
    // commands write.
    if (command.m_TypeCode == kTypeCodeValueType)
        return ScriptInstanceRef{false, ScriptFieldAddress(parent, command.m_Offset), command.m_FieldClass};
    return ScriptInstanceRef{true, GetOrCreateFieldObject(command, parent, command.m_FieldClass, true), nullptr};
}

int ScriptArrayElementSize(const SerializationCommand& command)
{
    // The stride between elements: the full value size for structs, the size of a pointer for
    // classes. It relies on m_Class being the element class.
    return mono_class_array_element_size(command.m_Class);
}

ScriptInstanceRef ResolveNestedElement(const SerializationCommand& command, ScriptingArrayPtr array, int index)
{
    if (mono_class_is_valuetype(command.m_Class))
        return ScriptInstanceRef{false, ScriptingArrayElementAddress(array, index, ScriptArrayElementSize(command)),
                                 command.m_Class};
    ScriptingObjectPtr element = ScriptingArrayGetObjectElement(array, index);
    if (element == nullptr)
    {
        element = NewConstructedScriptObject(command.m_Class);
        // The new element goes into the array at once, so whatever the children fill in is kept.
        ScriptingArraySetObjectElement(array, index, element);
    }
    return ScriptInstanceRef{true, element, nullptr};
}

namespace
{
char* ListFieldAddress(ScriptingObjectPtr list, int offset)
{
    // The runtime counts field offsets of a class from the start of the object, header included,
    // so they are added to the object pointer directly.
    return reinterpret_cast<char*>(list) + offset;
}
}

void GetScriptArray(const SerializationCommand& command, const ScriptInstanceRef& instance, ScriptArraySlot& slot)
{
    // A count of -1 stands for no array at all, which SetScriptArray ignores; an existing empty
    // array has count 0.
    slot = {nullptr, -1};
    if (instance.m_Data == nullptr)
        return;
    ScriptingObjectPtr holder = ReadScriptReference(ScriptFieldAddress(instance, command.m_Offset));
    if (!command.m_IsList)
    {
        if (holder)
            slot = {reinterpret_cast<ScriptingArrayPtr>(holder), ScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(holder))};
        return;
    }
    if (holder == nullptr)
        return;
    auto* items = reinterpret_cast<ScriptingArrayPtr>(
        ReadScriptReference(ListFieldAddress(holder, int(mono_field_get_offset(command.m_ListItemsField)))));
    if (items == nullptr)
        return;
    int size = 0;
    std::memcpy(&size, ListFieldAddress(holder, command.m_ListSizeOffset), sizeof(size));
    const int length = ScriptingArrayLength(items);
    // A list usually has spare capacity: 3 elements in an array of 8 give count 3. The count is
    // also kept inside the array, so a size of 9 with length 8 becomes 8 and a negative one
    // becomes 0.
    slot = {items, size < 0 ? 0 : (size > length ? length : size)};
}

void SetScriptArray(const SerializationCommand& command, const ScriptInstanceRef& instance, const ScriptArraySlot& slot)
{
    if (instance.m_Data == nullptr || slot.count < 0)
        return;
    void* address = ScriptFieldAddress(instance, command.m_Offset);
    if (!command.m_IsList)
    {
        StoreScriptReference(address, reinterpret_cast<ScriptingObjectPtr>(slot.array));
        return;
    }
    // A list made for a null field reaches the field here.
    ScriptingObjectPtr list = ReadScriptReference(address);
    if (list == nullptr)
    {
        list = NewConstructedScriptObject(command.m_FieldClass);
        if (list == nullptr)
            return;
        StoreScriptReference(address, list);
    }
    // Both halves of the list are replaced: the array through the write barrier, since it is a
    // reference, and the size as a plain int.
    StoreScriptReference(ListFieldAddress(list, int(mono_field_get_offset(command.m_ListItemsField))),
                         reinterpret_cast<ScriptingObjectPtr>(slot.array));
    const int size = slot.count;
    std::memcpy(ListFieldAddress(list, command.m_ListSizeOffset), &size, sizeof(size));
}

void EnsureScriptArray(const SerializationCommand& command, ScriptArraySlot& slot)
{
    // Turns a null array or list into an empty array with count 0, which SetScriptArray then
    // accepts. The field itself is unchanged until that call.
    if (slot.array == nullptr)
        slot = {ScriptingArrayNew(command.m_Class, 0), 0};
}

ScriptingArrayPtr ScriptArrayOfLength(const SerializationCommand& command, ScriptArraySlot& slot, int length)
{
    // An array of exactly this length is reused with its elements, so existing element objects can
    // be filled again. Otherwise a new one is made and nothing is copied: a list of 3 with
    // capacity 8 gets a new array for length 3.
    if (slot.array == nullptr || ScriptingArrayLength(slot.array) != length)
        slot.array = ScriptingArrayNew(command.m_Class, length);
    slot.count = length;
    return slot.array;
}

ScriptingObjectPtr ScriptObjectFromInstanceID(int instanceID, bool loadingThread)
{
    if (instanceID == 0)
        return nullptr;
    // The loading thread resolves the ID with the variant meant for any thread; other callers take
    // the ordinary path, which may load the object.
    if (loadingThread)
        return ObjectToScriptingObject(ObjectFromInstanceIDAnyThread(instanceID));
    return InstanceIDToScriptingObject(instanceID);
}

ScriptingObjectPtr ScriptReferenceOfClass(ScriptingObjectPtr object, ScriptingClassPtr klass)
{
    // A stored reference may name an object that no longer fits the field's declared class; it
    // becomes null, so the field never receives an object of the wrong type.
    return object && klass && mono_object_isinst(object, klass) ? object : nullptr;
}

void ScriptStringToUTF8(ScriptingStringPtr string, TempString& text)
{
    // The engine's one conversion (a lone surrogate as U+FFFD), up to the first NUL as stored
    // fields always were.
    const std::string utf8 = ScriptingStringToStdString(string);
    // Passing c_str() leaves the length behind, so "ab", a NUL and "cd" is stored as "ab".
    text.assign(utf8.c_str());
}
