#pragma once
// The access layer: every engine use of the embedded runtime goes through these functions.
#include <cstddef>
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

class ScriptingMethodRegistry;
class ScriptingTypeRegistry;

// Wrappers of engine objects: the managed OrbelEngine.Object holds the instance ID and the
// cached native pointer as its first two instance fields; their offsets come from the runtime
// once the engine assembly is loaded.
int ScriptingObjectGetInstanceID(ScriptingObjectPtr object);
void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr object);
void ScriptingObjectSetInstanceID(ScriptingObjectPtr object, int instanceID);
void ScriptingObjectSetCachedPtr(ScriptingObjectPtr object, void* pointer);
template <class T> T* ScriptingObjectGetCachedPtrAs(ScriptingObjectPtr object)
{
    return static_cast<T*>(ScriptingObjectGetCachedPtr(object));
}
// Reads the wrapper field offsets from the engine's managed Object class; false when missing.
bool ScriptingSetupWrapperLayout(ScriptingClassPtr engineObjectClass);

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
inline ScriptingObjectPtr ScriptingNullObject() { return nullptr; }
bool IsBoxedTrue(ScriptingObjectPtr object);
void* ScriptingObjectUnbox(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingBoxInt(int value);
ScriptingObjectPtr ScriptingBoxBool(bool value);

// Strings. A script string and its UTF-8 form hold the same text, NULs included; a surrogate
// of a script string without its other half converts to U+FFFD, ill-formed UTF-8 to the empty
// script string.
std::string ScriptingStringToStdString(ScriptingStringPtr string);
ScriptingStringPtr ScriptingStringNew(const char* text);
inline ScriptingStringPtr ScriptingStringNewFromCString(const char* text) { return ScriptingStringNew(text); }
ScriptingStringPtr ScriptingStringNewFromStdString(const std::string& text);
ScriptingStringPtr ScriptingStringNewWithLength(const char* bytes, int length);
ScriptingStringPtr ScriptingStringNewFromUTF16(const char16_t* units);
int ScriptingStringLength(ScriptingStringPtr string);

// Arrays.
int ScriptingArrayLength(ScriptingArrayPtr array);
int ScriptingArrayLengthUnchecked(ScriptingArrayPtr array);
void* ScriptingArrayElementAddress(ScriptingArrayPtr array, int index, int elementSize);
// The size of one element as the array stores it (its class's element size), 0 for null.
int ScriptingArrayElementSize(ScriptingArrayPtr array);
ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int length);
ScriptingArrayPtr ScriptingArrayNew2D(int length0, int length1, ScriptingClassPtr elementClass);
ScriptingArrayPtr ScriptingArrayNew3D(int length0, int length1, int length2, ScriptingClassPtr elementClass);
void ScriptingArraySetObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value);
// Stores an object reference into managed memory (a field of an object, of an array element or of
// an out struct) and tells the collector, which moves objects.
void ScriptingStoreObjectReference(void* location, ScriptingObjectPtr value);
ScriptingObjectPtr ScriptingArrayGetObjectElement(ScriptingArrayPtr array, int index);
ScriptingStringPtr ScriptingArrayGetStringElement(ScriptingArrayPtr array, int index);

// Classes.
const char* ScriptingClassGetName(ScriptingClassPtr klass);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
// "Namespace.Name", or the bare name for a class without namespace.
std::string ScriptingClassGetFullName(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass);
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
bool ScriptingClassIsInterface(ScriptingClassPtr klass);
bool ScriptingClassIsInterfaceOrGenericParameter(ScriptingClassPtr klass);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsGeneric(ScriptingClassPtr klass);
ScriptingObjectPtr ScriptingClassToSystemType(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr typeObject, ScriptingTypeRegistry& registry);
ScriptingClassPtr ScriptingClassFromType(ScriptingTypePtr type);
ScriptingClassPtr ScriptingClassArrayOf(ScriptingClassPtr elementClass, int rank);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
bool IsGenericListClass(ScriptingClassPtr klass);
ScriptingFieldPtr GetGenericListArrayField(ScriptingClassPtr klass);

// Fields.
ScriptingClassPtr ScriptingFieldGetClass(ScriptingFieldPtr field);
inline bool ScriptingFieldIsPublic(int attributes) { return (attributes & 0xF) == 6; }
std::string FormatUnsupportedEnumFieldMessage(ScriptingFieldPtr field);
int ScriptingFieldGetOffset(ScriptingFieldPtr field);
// The byte offset of the named instance field (the class's own or a base's) from the object's
// start, or -1 when the class has no such field.
int ScriptingClassGetFieldOffset(ScriptingClassPtr klass, const char* fieldName);
// The same field's offset in the unboxed value of a value type (past the object header), -1
// without such a field.
int ScriptingClassGetValueFieldOffset(ScriptingClassPtr klass, const char* fieldName);
// The size of a value type's fields (an array element's size), 0 without a class.
int ScriptingClassGetValueSize(ScriptingClassPtr klass);

// Methods.
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int ScriptingMethodGetParamCount(ScriptingMethodPtr method);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
ScriptingClassPtr ScriptingMethodGetReturnClass(ScriptingMethodPtr method);
ScriptingClassPtr ScriptingMethodGetParamClass(ScriptingMethodPtr method, int index);
ScriptingClassPtr ScriptingMethodGetFirstParamClass(ScriptingMethodPtr method, ScriptingTypeRegistry& registry);
// The runtime type code of a parameter (boolean, single, int32 ... as the runtime numbers them).
int ScriptingMethodGetParamTypeCode(ScriptingMethodPtr method, int index);
void GetClassMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry, std::vector<ScriptingMethodPtr>& out);
ScriptingMethodPtr GetVirtualMethodForObject(ScriptingObjectPtr object, ScriptingMethodPtr method,
                                             ScriptingMethodRegistry& registry);

class ScriptingArguments;
ScriptingObjectPtr ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments* arguments, ScriptingExceptionPtr* exception);
// A parameterless method answering bool, through its direct entry point when it has one (no
// boxed result); false when it threw (the exception in `exception`).
bool ScriptingInvokeMethodReturningBool(ScriptingMethodPtr method, ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void ScriptingObjectRunDefaultConstructorLogged(ScriptingObjectPtr object);

// GC handles: pinned, since native heap data never holds raw managed pointers.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object);
void ScriptingGCHandleFree(ScriptingGCHandle handle);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);

// Thread state.
bool IsScriptingThreadAttached();
bool IsScriptingMainThread();
