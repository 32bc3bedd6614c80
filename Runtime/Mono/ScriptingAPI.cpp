/*
 * Wraps the Mono embedding API in the small set of calls the engine uses for managed objects,
 * strings, arrays, classes, fields, methods and handles. New objects, strings, boxes and arrays
 * are made in the calling thread's current domain, so that thread must be attached to the runtime.
 * Native wrapper data is read at field offsets that ScriptingSetupWrapperLayout takes from the
 * engine's base class, so it belongs before the first use of wrappers. Method calls go through a
 * direct native entry where the method allows it, and through the runtime's general invoke
 * otherwise.
 */
#include "Mono/ScriptingAPI.h"

#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/ScriptingMethodRegistry.h"
#include "Mono/ScriptingTypeRegistry.h"

#include "Foundation/Utilities/UTF8.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/threads.h>
#include <mono/utils/mono-error.h>

#include <cstring>
#include <pthread.h>

namespace
{
// Offsets (bytes from the object's start) of the wrapper fields; the defaults follow the
// runtime's 64-bit object header until the engine assembly gives the real ones.
int gInstanceIDOffset = 2 * sizeof(void*);
// With 8-byte pointers the defaults are 16 for the ID and 24 for the pointer. The ID needs only 4
// bytes, but the pointer must be aligned, so a whole pointer's width is allowed for it.
int gCachedPtrOffset = 2 * sizeof(void*) + sizeof(void*);

// Starts as the thread that runs static initialization and holds until ScriptingSetMainThread
// names another.
pthread_t gMainThread = pthread_self();

// Reads or writes raw memory inside a managed object. T must match the field's real type, and
// there is no write barrier, so it suits numbers and native pointers but not managed references.
template <class T> T& WrapperField(ScriptingObjectPtr object, int offset)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}
}

void ScriptingSetMainThread()
{
    gMainThread = pthread_self();
}

bool IsScriptingMainThread()
{
    // Thread handles are compared through pthread_equal because their type is opaque.
    return pthread_equal(pthread_self(), gMainThread) != 0;
}

bool IsScriptingThreadAttached()
{
    // The current domain is kept per thread, and a thread the runtime does not know has none.
    return mono_domain_get() != nullptr;
}

int ScriptingObjectGetInstanceID(ScriptingObjectPtr object)
{
    // A null object answers 0, so callers may pass a missing wrapper.
    return object ? WrapperField<int>(object, gInstanceIDOffset) : 0;
}

void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr object)
{
    return object ? WrapperField<void*>(object, gCachedPtrOffset) : nullptr;
}

// Unlike the getters, the two setters do not test for null; the object must exist.
void ScriptingObjectSetInstanceID(ScriptingObjectPtr object, int instanceID)
{
    WrapperField<int>(object, gInstanceIDOffset) = instanceID;
}

void ScriptingObjectSetCachedPtr(ScriptingObjectPtr object, void* pointer)
{
    WrapperField<void*>(object, gCachedPtrOffset) = pointer;
}

bool ScriptingSetupWrapperLayout(ScriptingClassPtr engineObjectClass)
{
    if (engineObjectClass == nullptr)
        return false;
    // Both fields are looked up before either offset is stored, so a class that lacks one leaves
    // the defaults untouched.
    MonoClassField* id = mono_class_get_field_from_name(engineObjectClass, "m_InstanceID");
    MonoClassField* cached = mono_class_get_field_from_name(engineObjectClass, "m_CachedPtr");
    if (id == nullptr || cached == nullptr)
        return false;
    // The runtime counts field offsets from the start of the object, header included, which is
    // what WrapperField adds to.
    gInstanceIDOffset = static_cast<int>(mono_field_get_offset(id));
    gCachedPtrOffset = static_cast<int>(mono_field_get_offset(cached));
    return true;
}

// Allocates the object with zeroed fields and runs no constructor;
// ScriptingObjectRunDefaultConstructor is the separate step for that.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    return klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object)
{
    return object ? mono_object_get_class(object) : nullptr;
}

bool IsBoxedTrue(ScriptingObjectPtr object)
{
    // The class must be exactly the runtime's Boolean, so a boxed integer 1 does not count as
    // true.
    if (object == nullptr || mono_object_get_class(object) != mono_get_boolean_class())
        return false;
    return *static_cast<unsigned char*>(mono_object_unbox(object)) != 0;
}

// The result points into the boxed object itself, not at a copy, so it is of use only while that
// object is alive. The object must be a boxed value type.
void* ScriptingObjectUnbox(ScriptingObjectPtr object)
{
    return object ? mono_object_unbox(object) : nullptr;
}

ScriptingObjectPtr ScriptingBoxInt(int value)
{
    // The runtime copies the value into the new box, so the address of a parameter is enough.
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

ScriptingObjectPtr ScriptingBoxBool(bool value)
{
    mono_bool b = value ? 1 : 0;
    return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &b);
}

// ---- Strings ------------------------------------------------------------------------------

std::string ScriptingStringToStdString(ScriptingStringPtr string)
{
    if (string == nullptr)
        return std::string();
    // Counts UTF-16 units, not characters: one outside the basic plane takes two.
    const int length = mono_string_length(string);
    const mono_unichar2* units = mono_string_chars(string);
    // Quick path for short ASCII text, where one unit is one byte. The buffer needs no terminator
    // because the length is passed on, so all 256 units fit and embedded NULs survive.
    if (length <= 256)
    {
        char buffer[256];
        int i = 0;
        for (; i < length && units[i] < 128; ++i)
            buffer[i] = static_cast<char>(units[i]);
        // A unit of 128 or more stops the copy early. The partial buffer is then dropped and the
        // whole string is converted below.
        if (i == length)
            return std::string(buffer, length);
    }
    // Every string crosses by one rule: its units as UTF-8, NULs kept, and a surrogate without
    // its other half as U+FFFD. The runtime's own conversion refuses such a string, which left
    // each internal call that takes one with a pending exception (and its message, itself
    // unloggable).
    std::string result;
    // A lower bound to save regrowth: a unit can need up to three bytes, so an a followed by an
    // e-acute is 2 units but 3 bytes.
    result.reserve(size_t(length));
    AppendUTF16AsUTF8(units, size_t(length), result);
    return result;
}

namespace
{
// Stands in for null text and for failed conversions, so the string makers below have an object to
// return in both cases.
ScriptingStringPtr EmptyString()
{
    return mono_string_empty(mono_domain_get());
}
}

ScriptingStringPtr ScriptingStringNew(const char* text)
{
    if (text == nullptr)
        return EmptyString();
    // Expects NUL-terminated UTF-8. Bytes the runtime cannot convert give null, which becomes the
    // empty string.
    MonoString* string = mono_string_new_wrapper(text);
    return string ? string : EmptyString();
}

ScriptingStringPtr ScriptingStringNewFromStdString(const std::string& text)
{
    // The size goes along as an int, so the text must be shorter than 2 GB.
    return ScriptingStringNewWithLength(text.data(), static_cast<int>(text.size()));
}

ScriptingStringPtr ScriptingStringNewWithLength(const char* bytes, int length)
{
    // Negative lengths must stop here: -1 would turn into 4294967295 in the unsigned cast below.
    if (bytes == nullptr || length <= 0)
        return EmptyString();
    MonoString* string = mono_string_new_len(mono_domain_get(), bytes, static_cast<unsigned>(length));
    return string ? string : EmptyString();
}

ScriptingStringPtr ScriptingStringNewFromUTF16(const char16_t* units)
{
    if (units == nullptr)
        return EmptyString();
    // The units must end with a zero unit, since no length is passed. The const is cast away only
    // to fit the runtime's parameter type.
    MonoString* string = mono_string_from_utf16(reinterpret_cast<mono_unichar2*>(const_cast<char16_t*>(units)));
    return string ? string : EmptyString();
}

int ScriptingStringLength(ScriptingStringPtr string)
{
    return string ? mono_string_length(string) : 0;
}

// ---- Arrays -------------------------------------------------------------------------------

int ScriptingArrayLength(ScriptingArrayPtr array)
{
    // For an array of several dimensions this is the total number of elements, not the length of
    // one dimension.
    return array ? static_cast<int>(mono_array_length(array)) : 0;
}

// For callers that already know the array exists; a null array is not caught here.
int ScriptingArrayLengthUnchecked(ScriptingArrayPtr array)
{
    return static_cast<int>(mono_array_length(array));
}

void* ScriptingArrayElementAddress(ScriptingArrayPtr array, int index, int elementSize)
{
    // Plain address arithmetic without a bounds check: with 12-byte elements, index 3 lies 36
    // bytes after the first. The size must be the array's real element size, which
    // ScriptingArrayElementSize gives.
    return mono_array_addr_with_size(array, elementSize, index);
}

int ScriptingArrayElementSize(ScriptingArrayPtr array)
{
    return array != nullptr ? mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array))) : 0;
}

ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int length)
{
    // Takes the class of the elements, not of the array. The elements start zeroed, which for
    // references means null.
    return mono_array_new(mono_domain_get(), elementClass, length);
}

namespace
{
ScriptingArrayPtr NewMultiArray(ScriptingClassPtr elementClass, int rank, const uintptr_t* lengths)
{
    // An array of several dimensions is a class of its own, made from the element class and the
    // rank, and the full constructor wants that class.
    MonoClass* arrayClass = mono_array_class_get(elementClass, rank);
    // Null for the lower bounds makes every dimension start at index 0.
    return mono_array_new_full(mono_domain_get(), arrayClass, const_cast<uintptr_t*>(lengths), nullptr);
}
}

ScriptingArrayPtr ScriptingArrayNew2D(int length0, int length1, ScriptingClassPtr elementClass)
{
    // The lengths are converted to unsigned, so they must not be negative: -1 would ask for an
    // enormous dimension.
    const uintptr_t lengths[] = {uintptr_t(length0), uintptr_t(length1)};
    return NewMultiArray(elementClass, 2, lengths);
}

ScriptingArrayPtr ScriptingArrayNew3D(int length0, int length1, int length2, ScriptingClassPtr elementClass)
{
    const uintptr_t lengths[] = {uintptr_t(length0), uintptr_t(length1), uintptr_t(length2)};
    return NewMultiArray(elementClass, 3, lengths);
}

void ScriptingStoreObjectReference(void* location, ScriptingObjectPtr value)
{
    // The store goes through the collector's write barrier. A plain assignment could leave a
    // collector that tracks references between heap regions unaware of the new one.
    mono_gc_wbarrier_generic_store(location, value);
}

void ScriptingArraySetObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value)
{
    // Through the runtime's store so the collector's write barrier sees the reference.
    mono_gc_wbarrier_set_arrayref(array, mono_array_addr_with_size(array, sizeof(void*), index), value);
}

// For arrays of references only: the slot is read as an object pointer, which would be nonsense
// for an array of value types. The index is not checked.
ScriptingObjectPtr ScriptingArrayGetObjectElement(ScriptingArrayPtr array, int index)
{
    return *static_cast<MonoObject**>(ScriptingArrayElementAddress(array, index, sizeof(void*)));
}

ScriptingStringPtr ScriptingArrayGetStringElement(ScriptingArrayPtr array, int index)
{
    // The cast is not checked, so the array must hold strings.
    return reinterpret_cast<MonoString*>(ScriptingArrayGetObjectElement(array, index));
}

// ---- Classes ------------------------------------------------------------------------------

const char* ScriptingClassGetName(ScriptingClassPtr klass)
{
    return mono_class_get_name(klass);
}

const char* ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return mono_class_get_namespace(klass);
}

std::string ScriptingClassGetFullName(ScriptingClassPtr klass)
{
    const std::string nameSpace = ScriptingClassGetNamespace(klass);
    const std::string name = ScriptingClassGetName(klass);
    // A class in the global namespace gets its bare name, without a leading dot.
    return nameSpace.empty() ? name : nameSpace + "." + name;
}

ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass)
{
    return mono_class_get_parent(klass);
}

const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass)
{
    // The name is that of the image the class was loaded from, owned by the runtime and not to be
    // freed by the caller.
    return mono_image_get_name(mono_class_get_image(klass));
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    // A class counts as a subclass of itself. The last argument makes interfaces count too, so a
    // class passes for an interface it implements.
    return mono_class_is_subclass_of(klass, other, true) != 0;
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return mono_class_is_enum(klass) != 0;
}

bool ScriptingClassIsInterface(ScriptingClassPtr klass)
{
    // Interface is a bit in the type attributes, so it is masked out and not compared with the
    // whole flags word.
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_INTERFACE) != 0;
}

bool ScriptingClassIsInterfaceOrGenericParameter(ScriptingClassPtr klass)
{
    if (ScriptingClassIsInterface(klass))
        return true;
    const int type = mono_type_get_type(mono_class_get_type(klass));
    // The two codes are the type parameters of a generic class and of a generic method.
    return type == MONO_TYPE_VAR || type == MONO_TYPE_MVAR;
}

bool ScriptingClassIsAbstract(ScriptingClassPtr klass)
{
    // Also true for interfaces and for static classes, because their metadata carries the abstract
    // bit as well.
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}

bool ScriptingClassIsGeneric(ScriptingClassPtr klass)
{
    // A generic instance has its own type code; a generic definition carries its arity in its name.
    if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
        return true;
    return std::strchr(mono_class_get_name(klass), '`') != nullptr;
}

ScriptingObjectPtr ScriptingClassToSystemType(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    // The Type object represents the class in the current domain and is handed out as a plain
    // object reference.
    return reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
}

ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr typeObject, ScriptingTypeRegistry& registry)
{
    return registry.GetTypeFromSystemType(typeObject);
}

ScriptingClassPtr ScriptingClassFromType(ScriptingTypePtr type)
{
    return type ? mono_class_from_mono_type(type) : nullptr;
}

ScriptingClassPtr ScriptingClassArrayOf(ScriptingClassPtr elementClass, int rank)
{
    return mono_array_class_get(elementClass, rank);
}

namespace
{
// Takes over the attribute list and frees it, so callers can pass a fresh list straight in. A null
// list means there are no attributes.
bool AttributeListHas(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass)
{
    if (info == nullptr)
        return false;
    // Kept in a variable because the list must be freed after the test. A null attribute class
    // gives false but still reaches the free.
    const bool has = attributeClass && mono_custom_attrs_has_attr(info, attributeClass);
    mono_custom_attrs_free(info);
    return has;
}
}

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return AttributeListHas(mono_custom_attrs_from_class(klass), attributeClass);
}

bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    return AttributeListHas(mono_custom_attrs_from_field(klass, field), attributeClass);
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    return AttributeListHas(mono_custom_attrs_from_method(method->monoMethod), attributeClass);
}

bool IsGenericListClass(ScriptingClassPtr klass)
{
    // The name alone is not enough, since any assembly may define a generic List; the image must
    // be the core library as well.
    return klass && std::strcmp(mono_class_get_name(klass), "List`1") == 0 &&
           mono_class_get_image(klass) == mono_get_corlib();
}

ScriptingFieldPtr GetGenericListArrayField(ScriptingClassPtr klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    void* iter = nullptr;
    // This call only moves the iterator past the first field; the next one returns the second. The
    // result therefore depends on the order in which the core library's list declares its fields.
    mono_class_get_fields(klass, &iter);
    return mono_class_get_fields(klass, &iter);
}

// ---- Fields -------------------------------------------------------------------------------

ScriptingClassPtr ScriptingFieldGetClass(ScriptingFieldPtr field)
{
    // Gives the class of the field's type, not the class that declares the field.
    return mono_class_from_mono_type(mono_field_get_type(field));
}

int ScriptingFieldGetOffset(ScriptingFieldPtr field)
{
    // Counted from the object's start, header included, even for a field of a value type.
    return static_cast<int>(mono_field_get_offset(field));
}

int ScriptingClassGetValueSize(ScriptingClassPtr klass)
{
    // Meant for value types: the size is that of the bare value without an object header. The null
    // argument says that the alignment is not wanted.
    return klass != nullptr ? int(mono_class_value_size(klass, nullptr)) : 0;
}

int ScriptingClassGetFieldOffset(ScriptingClassPtr klass, const char* fieldName)
{
    MonoClassField* field = klass ? mono_class_get_field_from_name(klass, fieldName) : nullptr;
    // -1 marks a missing class or field, as it cannot be mistaken for a real offset.
    return field ? static_cast<int>(mono_field_get_offset(field)) : -1;
}

int ScriptingClassGetValueFieldOffset(ScriptingClassPtr klass, const char* fieldName)
{
    const int offset = ScriptingClassGetFieldOffset(klass, fieldName);
    // Turns a boxed offset into one within the bare value. With a 16-byte header, a field at 20
    // lies at 4 in the struct. The missing mark is passed on first, or it would come out as -17.
    return offset < 0 ? -1 : offset - int(sizeof(MonoObject));
}

std::string FormatUnsupportedEnumFieldMessage(ScriptingFieldPtr field)
{
    // The runtime allocates this name for the caller, while the other names in the message stay
    // the runtime's own.
    char* typeName = mono_type_get_name(mono_field_get_type(field));
    std::string text = std::string("Unsupported enum type '") + (typeName ? typeName : "") + "' used for field '" +
                       mono_field_get_name(field) + "' in class '" + mono_class_get_name(mono_field_get_parent(field)) +
                       "'";
    // Freed only after the text has taken its copy, and with the runtime's own free function.
    mono_free(typeName);
    return text;
}

// ---- Methods ------------------------------------------------------------------------------

const char* ScriptingMethodGetName(ScriptingMethodPtr method)
{
    return mono_method_get_name(method->monoMethod);
}

int ScriptingMethodGetParamCount(ScriptingMethodPtr method)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    // Counts the declared parameters; the implicit this of an instance method is not among them.
    return signature ? static_cast<int>(mono_signature_get_param_count(signature)) : 0;
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method)
{
    return method->isInstance;
}

// A void method answers the runtime's void class, so null does not mean that nothing is returned
// but that there was no signature to read.
ScriptingClassPtr ScriptingMethodGetReturnClass(ScriptingMethodPtr method)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    MonoType* type = signature ? mono_signature_get_return_type(signature) : nullptr;
    return type ? mono_class_from_mono_type(type) : nullptr;
}

namespace
{
MonoType* ParamType(ScriptingMethodPtr method, int index)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    // An index outside the parameter list gives null, which the callers below turn into a null
    // class or type code 0.
    if (signature == nullptr || index < 0 || index >= static_cast<int>(mono_signature_get_param_count(signature)))
        return nullptr;
    void* iter = nullptr;
    MonoType* type = nullptr;
    // The runtime offers parameters only through an iterator, so reaching index 2 takes three
    // calls.
    for (int i = 0; i <= index; ++i)
        type = mono_signature_get_params(signature, &iter);
    return type;
}
}

ScriptingClassPtr ScriptingMethodGetParamClass(ScriptingMethodPtr method, int index)
{
    MonoType* type = ParamType(method, index);
    return type ? mono_class_from_mono_type(type) : nullptr;
}

ScriptingClassPtr ScriptingMethodGetFirstParamClass(ScriptingMethodPtr method, ScriptingTypeRegistry& registry)
{
    ScriptingClassPtr klass = ScriptingMethodGetParamClass(method, 0);
    // Passed through the registry, so the caller gets the class as the registry knows it, or
    // whatever it answers for one it does not.
    return klass ? registry.GetTypeFromClass(klass) : nullptr;
}

int ScriptingMethodGetParamTypeCode(ScriptingMethodPtr method, int index)
{
    MonoType* type = ParamType(method, index);
    // 0 is not the code of a real parameter type, so it can stand for a parameter that does not
    // exist.
    return type ? mono_type_get_type(type) : 0;
}

void GetClassMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry, std::vector<ScriptingMethodPtr>& out)
{
    void* iter = nullptr;
    // Lists the methods the class itself declares; inherited ones need a further call with the
    // parent class.
    while (MonoMethod* raw = mono_class_get_methods(klass, &iter))
    {
        // Methods for which the registry has no entry are left out. The others are appended, and
        // what the vector held before stays.
        if (ScriptingMethodPtr method = registry.GetMethodFromRaw(raw))
            out.push_back(method);
    }
}

ScriptingMethodPtr GetVirtualMethodForObject(ScriptingObjectPtr object, ScriptingMethodPtr method,
                                             ScriptingMethodRegistry& registry)
{
    // Finds the override that the object's actual class would run for this method. The object must
    // not be null.
    MonoMethod* raw = mono_object_get_virtual_method(object, method->monoMethod);
    return raw ? registry.GetMethodFromRaw(raw) : nullptr;
}

namespace
{
// Resolves the method's native entry on first use and keeps it with the method. Null means the
// caller has to use the general invoke.
void* DirectEntryPoint(ScriptingMethodPtr method)
{
    if (!method->directEntryResolved)
    {
        // Set before the attempt, so a method without an entry is not looked up again on each
        // call.
        method->directEntryResolved = true;
        if (method->directEntryAllowed || method->returnsBoolDirect)
            method->directEntryPoint = mono_method_get_unmanaged_thunk(method->monoMethod);
    }
    return method->directEntryPoint;
}
}

bool ScriptingInvokeMethodReturningBool(ScriptingMethodPtr method, ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    // The direct entry needs an instance as its first argument, so calls without an object take
    // the general path below.
    if (void* entry = method->returnsBoolDirect && object ? DirectEntryPoint(method) : nullptr)
    {
        using Thunk = MonoBoolean (*)(MonoObject*, MonoException**);
        // The native entry reports a managed exception through this extra last argument instead of
        // letting it unwind into native code.
        MonoException* thrown = nullptr;
        const MonoBoolean result = reinterpret_cast<Thunk>(entry)(object, &thrown);
        *exception = reinterpret_cast<MonoObject*>(thrown);
        // After an exception the returned value means nothing, so the answer is false whatever it
        // holds.
        return thrown == nullptr && result != 0;
    }
    MonoObject* result = mono_runtime_invoke(method->monoMethod, object, nullptr, exception);
    // The general invoke returns the bool in a box. A method that returns another type yields
    // false.
    return *exception == nullptr && IsBoxedTrue(result);
}

ScriptingObjectPtr ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments* arguments, ScriptingExceptionPtr* exception)
{
    // The direct call passes the object and nothing else, so the arguments are ignored on this
    // path. It relies on directEntryAllowed being set just for methods that take none.
    if (void* entry = method->directEntryAllowed ? DirectEntryPoint(method) : nullptr; entry && object)
    {
        using Thunk = MonoObject* (*)(MonoObject*, MonoException**);
        MonoException* thrown = nullptr;
        MonoObject* result = reinterpret_cast<Thunk>(entry)(object, &thrown);
        *exception = reinterpret_cast<MonoObject*>(thrown);
        // As with the bool variant, the result is dropped when the call threw.
        return thrown ? nullptr : result;
    }
    // Null stands for a call without arguments.
    void** args = arguments ? arguments->GetArgumentPointers() : nullptr;
    return mono_runtime_invoke(method->monoMethod, object, args, exception);
}

// Searches the object's own class for a constructor without parameters and runs it on the existing
// object. A class that has none is left as allocated, with no exception and no log line.
void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    void* iter = nullptr;
    MonoMethod* constructor = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iter))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        // A method whose signature cannot be loaded is logged and passed over, so it does not keep
        // the constructor from being found.
        if (signature == nullptr)
        {
            ScriptingLog(std::string("Error looking up signature for method ") + mono_class_get_name(klass) + "." +
                         mono_method_get_name(method));
            continue;
        }
        // Static constructors are named .cctor and so do not match. The parameter count tells the
        // default constructor from its overloads.
        if (std::strcmp(mono_method_get_name(method), ".ctor") == 0 && mono_signature_get_param_count(signature) == 0)
        {
            constructor = method;
            break;
        }
    }
    if (constructor == nullptr)
        return;
    // Managed code must not run on a thread the runtime does not know. The exception stays null
    // here, so the log line is the only sign that the constructor did not run.
    if (!IsScriptingThreadAttached())
    {
        ScriptingLog(kThreadNotAttachedMessage, kScriptingLogErrorNoStackTrace);
        return;
    }
    mono_runtime_invoke(constructor, object, nullptr, exception);
}

// For callers with no use for the exception: it is logged here and goes no further. A null object
// is accepted and ignored.
void ScriptingObjectRunDefaultConstructorLogged(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunDefaultConstructor(object, &exception);
    if (exception)
        LogScriptingException(exception, 0, "");
}

// ---- GC handles ---------------------------------------------------------------------------

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object)
{
    // The true asks for a pinned handle: the object is kept alive and also stays at its address,
    // so raw pointers to it remain valid until the handle is freed.
    return mono_gchandle_new(object, true);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    // Ends the protection the handle gave. From then on the object lives only as long as something
    // else refers to it, and the handle must not be used again.
    mono_gchandle_free(handle);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    // The handle must still be allocated. As handles made here are strong, their target cannot
    // have been collected meanwhile.
    return mono_gchandle_get_target(handle);
}
