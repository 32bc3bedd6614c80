/*
 * Joins script networking to the native network manager in both directions: script calls go down
 * to the manager, while arriving remote calls, view serialization and instantiate notices go up to
 * script methods. A remote call is packed and unpacked by the script method's declared parameters,
 * so both ends must agree on type, order and width. The upward routines are reached through hooks
 * that a static object installs while the program loads. The plain natives look the manager up on
 * each call and fall back to a neutral answer or do nothing without it. Stream and ping natives
 * find their native object through a pointer kept in the script object, which must be set before
 * use and cleared when that object goes away.
 */
#include "Networking/Bindings/NetworkBindings.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkView.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/AddressUtilities.h"
#include "NetworkKit/BitStream.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
// These two slots are cast from plain numbers, so they have to agree with where the host keeps the
// classes. A different class in a slot would make RPCScalarKind give it the wrong kind and width.
constexpr CommonScriptingEntry kCommonNetworkPlayer = static_cast<CommonScriptingEntry>(60);
constexpr CommonScriptingEntry kCommonNetworkViewID = static_cast<CommonScriptingEntry>(61);
// The most parameters a remote call's method may declare.
constexpr int kMaximumRPCParameters = 16;

// Looked up anew on each use and possibly null, so callers go through Ask or Tell or test the
// result themselves.
NetworkManager* NetManager()
{
    return GetNetworkManagerPtr();
}

// The manager's answer, or the fallback while there is no manager.
template <class Result, class Call> Result Ask(Result fallback, Call call)
{
    // The fallback's type fixes the return type. That is why some callers spell it out: a bare
    // nullptr or the enumerator kDisconnected would otherwise deduce a type that is not the wanted
    // pointer or int.
    NetworkManager* manager = NetManager();
    return manager != nullptr ? call(*manager) : fallback;
}

// Drops the request silently when there is no manager. The call runs before Tell returns, so
// lambdas may capture the caller's parameters by reference.
template <class Call> void Tell(Call call)
{
    if (NetworkManager* manager = NetManager())
        call(*manager);
}

// How a declared parameter travels.
enum RPCParameterKind
{
    kArgUnsupported,
    kArgBool,
    // Covers byte as well as int. The size tells them apart, and a byte is accepted just as an
    // array element.
    kArgInt,
    kArgFloat,
    kArgString,
    kArgPlayer,
    kArgViewID,
    kArgVector3,
    kArgQuaternion,
    // A one-dimensional array; what it holds is told by the element fields of RPCParameterType.
    kArgArray,
    // Takes no bits in the message: the receiver supplies it from what it knows of the arriving
    // call.
    kArgMessageInfo
};

// What a declared parameter class resolves to. The three element fields are filled in just for
// kArgArray and keep their defaults otherwise.
struct RPCParameterType
{
    RPCParameterKind kind = kArgUnsupported;
    RPCParameterKind element = kArgUnsupported;
    ScriptingClassPtr elementClass = nullptr;
    // Bytes per element in memory, used for the element address, for the copy and for checking an
    // arriving count against the bits left.
    int elementSize = 0;
};

ScriptingClassPtr NetCommon(CommonScriptingEntry entry)
{
    return GetScriptingHost().common.Class(entry);
}

// Matches by class identity, so a derived class gets no kind from its base. The size is assigned
// on a match and otherwise left as the caller had it.
RPCParameterKind RPCScalarKind(ScriptingClassPtr klass, int& size)
{
    // The host's table can yield null for a class, so without this test a null class could equal
    // such an entry and take on its kind.
    if (klass == nullptr)
        return kArgUnsupported;
    struct Entry
    {
        ScriptingClassPtr klass;
        RPCParameterKind kind;
        int size;
    };
    // Built on each call because the classes come from the running script domain. Sizes are widths
    // in memory, not on the wire: a bool is 1 byte here but travels as one bit. Strings and
    // message infos have 0, as they are not copied by width.
    const Entry entries[] = {
        {mono_get_boolean_class(), kArgBool, 1},
        {mono_get_byte_class(), kArgInt, 1},
        {mono_get_int32_class(), kArgInt, 4},
        {mono_get_single_class(), kArgFloat, 4},
        {NetCommon(kCommonNetworkPlayer), kArgPlayer, 4},
        {NetCommon(kCommonNetworkViewID), kArgViewID, 12},
        {NetCommon(kCommonVector3), kArgVector3, 12},
        {NetCommon(kCommonQuaternion), kArgQuaternion, 16},
        {mono_get_string_class(), kArgString, 0},
        {NetCommon(kCommonNetworkMessageInfo), kArgMessageInfo, 0},
    };
    for (const Entry& entry : entries)
        if (entry.klass == klass)
        {
            size = entry.size;
            return entry.kind;
        }
    return kArgUnsupported;
}

// Tries the class as a single value first and as an array second. An int gives kArgInt; a byte
// gives kArgUnsupported; a byte array gives kArgArray with element kArgInt and elementSize 1; a
// string array and a two-dimensional int array both stay unsupported.
RPCParameterType RPCTypeOf(ScriptingClassPtr klass)
{
    RPCParameterType type;
    int size = 0;
    type.kind = RPCScalarKind(klass, size);
    if (type.kind == kArgInt && size == 1)
        type.kind = kArgUnsupported; // a lone byte is not one of the call's types
    // A rejected lone byte gets this far too, but its rank is 0, so it leaves here as unsupported.
    if (type.kind != kArgUnsupported || klass == nullptr || mono_class_get_rank(klass) != 1)
        return type;
    ScriptingClassPtr element = mono_class_get_element_class(klass);
    const RPCParameterKind kind = RPCScalarKind(element, size);
    // Strings and message infos have no fixed width to copy as a block. An array of arrays also
    // ends here, since its element class is no single value.
    if (kind == kArgString || kind == kArgMessageInfo || kind == kArgUnsupported)
        return type;
    type.kind = kArgArray;
    type.element = kind;
    type.elementClass = element;
    type.elementSize = size;
    return type;
}

// Writes one fixed-width value from unboxed memory. It has to mirror ReadRPCValue case by case, or
// the receiver would read the following parameters out of place. Strings and arrays are written by
// PackScriptRPCParameters; for them, and for unsupported kinds, nothing is written here.
void WriteRPCValue(BitStream& block, RPCParameterKind kind, const void* data)
{
    switch (kind)
    {
    case kArgBool:
        block.WriteBit(*static_cast<const uint8_t*>(data) != 0);
        break;
    case kArgInt:
    case kArgPlayer:
    {
        int32_t value = 0;
        // Copied rather than read through a cast pointer, so the source needs no particular
        // alignment or type.
        std::memcpy(&value, data, 4);
        block.WriteI32(value);
        break;
    }
    case kArgFloat:
    case kArgVector3:
    case kArgQuaternion:
    {
        // The components lie 4 bytes apart, so a Vector3 is read at offsets 0, 4 and 8 and a
        // quaternion at 0, 4, 8 and 12.
        const int count = kind == kArgFloat ? 1 : kind == kArgVector3 ? 3 : 4;
        for (int i = 0; i < count; ++i)
        {
            float value = 0;
            std::memcpy(&value, static_cast<const uint8_t*>(data) + 4 * i, 4);
            StateDeltaPacker::WriteFloat(block, value);
        }
        break;
    }
    case kArgViewID:
        static_cast<const NetworkViewID*>(data)->Write(block);
        break;
    default:
        break;
    }
}

// False when the block ran out or a value is not a finite number.
bool ReadRPCValue(BitStream& block, RPCParameterKind kind, void* data)
{
    // The target needs room for the widest kind, the 16 bytes of a quaternion. A failure can leave
    // it half filled: if the second float of a Vector3 is infinite, the first is already stored.
    // The caller therefore has to drop the value when this returns false.
    switch (kind)
    {
    case kArgBool:
    {
        bool bit = false;
        if (!block.ReadBit(bit))
            return false;
        *static_cast<uint8_t*>(data) = bit ? 1 : 0;
        return true;
    }
    case kArgInt:
    case kArgPlayer:
    {
        int32_t value = 0;
        if (!block.ReadI32(value))
            return false;
        std::memcpy(data, &value, 4);
        return true;
    }
    case kArgFloat:
    case kArgVector3:
    case kArgQuaternion:
    {
        const int count = kind == kArgFloat ? 1 : kind == kArgVector3 ? 3 : 4;
        for (int i = 0; i < count; ++i)
        {
            float value = 0;
            if (!StateDeltaPacker::ReadFloat(block, value) || !std::isfinite(value))
                return false;
            std::memcpy(static_cast<uint8_t*>(data) + 4 * i, &value, 4);
        }
        return true;
    }
    case kArgViewID:
        return static_cast<NetworkViewID*>(data)->Read(block);
    // Strings, arrays and message infos are handled by the caller, so arriving here with one
    // counts as a mismatch.
    default:
        return false;
    }
}

// Used for error texts, where a class may be null, so it gives a printable word instead of
// failing.
std::string RPCClassName(ScriptingClassPtr klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "null";
}

// Writes (or, writing off, only checks) the supplied arguments by the method's declaration.
bool PackScriptRPCParameters(ScriptingMethodPtr method, BitStream& block, ScriptingArrayPtr args, NetworkView& view,
                             bool writing)
{
    const char* name = ScriptingMethodGetName(method);
    const int supplied = args != nullptr ? ScriptingArrayLength(args) : 0;
    const int declared = ScriptingMethodGetParamCount(method);
    const int context = view.GetInstanceID();
    // One argument fewer than declared is let through for a trailing message info. For a method
    // declared with an int, a string and a message info, two arguments pass, one is refused here,
    // and three pass this test but fail in the loop, where a supplied message info is not
    // supported.
    if (supplied != declared && supplied != declared - 1)
    {
        ErrorStringObject(
            FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't match "
                         "the rpc declaration. Expected %d but got %d parameters.",
                         name, declared, supplied)
                .c_str(),
            context);
        return false;
    }
    for (int i = 0; i < declared; ++i)
    {
        ScriptingClassPtr declaredClass = ScriptingMethodGetParamClass(method, i);
        const RPCParameterType type = RPCTypeOf(declaredClass);
        // Reached just when the call is one argument short, and then at the last declared
        // parameter. Everything before it has been checked and written, so a message info ends the
        // packing successfully, while another type really is missing.
        if (i == supplied)
        {
            if (type.kind == kArgMessageInfo)
                return true;
            ErrorStringObject(FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't "
                                           "match the RPC declaration. Expected %d but got %d parameters.",
                                           name, declared, supplied)
                                  .c_str(),
                              context);
            return false;
        }
        ScriptingObjectPtr argument = ScriptingArrayGetObjectElement(args, i);
        // Has to come before the class lookup and the unboxing, which both need an object. A null
        // string or null array is refused here as well, since the format has no mark for null.
        if (argument == nullptr)
        {
            ErrorStringObject(FormatString("Sending RPC failed because '%s' parameter %d was null", name, i).c_str(),
                              context);
            return false;
        }
        ScriptingClassPtr givenClass = ScriptingObjectGetClass(argument);
        // The classes must be identical, with no conversion. An int passed for a float parameter
        // is refused, because the receiver decodes by its declaration and would take the integer's
        // bits for a float.
        if (givenClass != declaredClass)
        {
            ErrorStringObject(FormatString("Sending RPC failed because '%s' parameter %d didn't match the RPC "
                                           "declaration. Expected '%s' but got '%s'",
                                           name, i, RPCClassName(declaredClass).c_str(),
                                           RPCClassName(givenClass).c_str())
                                  .c_str(),
                              context);
            return false;
        }
        if (type.kind == kArgUnsupported || type.kind == kArgMessageInfo)
        {
            ErrorStringObject(FormatString("Sending RPC failed because '%s' parameter %d (%s) is not supported.", name,
                                           i, RPCClassName(declaredClass).c_str())
                                  .c_str(),
                              context);
            return false;
        }
        if (type.kind == kArgViewID && !static_cast<const NetworkViewID*>(ScriptingObjectUnbox(argument))->HasWireForm())
        {
            // Written, it would leave its bits out and the receiver would read what follows out of place.
            ErrorStringObject(FormatString("Sending RPC '%s' failed because parameter %d, the view ID %s, has no network form "
                                           "(scene IDs reach 16383 and level prefixes 32767).",
                                           name, i, static_cast<const NetworkViewID*>(ScriptingObjectUnbox(argument))->ToString().c_str())
                                  .c_str(),
                              context);
            return false;
        }
        // The checking pass stops here and leaves the block untouched, so a further script with
        // the same method does not append the arguments again.
        if (!writing)
            continue;
        if (type.kind == kArgString)
        {
            const std::string text = ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(argument));
            if (text.size() >= 4096)
                ErrorStringObject("Strings sent via RPC calls may not be larger than 4096 UTF8 characters", context);
            StateDeltaPacker::WriteString(block, text);
        }
        else if (type.kind == kArgArray)
        {
            ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(argument);
            const int count = ScriptingArrayLength(array);
            // The count goes first and the elements follow as one block in their memory layout,
            // not through WriteRPCValue. Three ints give the count 3 and then 3 * 4 = 12 bytes,
            // and a bool inside an array takes a whole byte.
            block.WriteI32(count);
            // An empty array has no first element whose address could be taken, so its count is
            // the whole message.
            if (count > 0)
                block.WriteBytes(ScriptingArrayElementAddress(array, 0, type.elementSize),
                                 static_cast<size_t>(count) * static_cast<size_t>(type.elementSize));
        }
        else
            WriteRPCValue(block, type.kind, ScriptingObjectUnbox(argument));
    }
    return true;
}

// The script component's method of that name: 1 found, 0 not there, -1 an error (logged).
int FindScriptRPCMethod(Component& component, const char* name, NetworkView& view, ScriptingMethodPtr& method)
{
    // The three results steer ForEachScriptWithRPC: 0 lets it go on to the next script, while -1
    // ends the walk, because a script that cannot be used is an error and not merely one without
    // the method.
    if (component.GetClassID() != MonoBehaviour::kClassID)
    {
        ErrorStringObject("RPC call failed because the observed object is not a script.", view.GetInstanceID());
        return -1;
    }
    MonoBehaviour& script = static_cast<MonoBehaviour&>(component);
    method = script.FindMethod(name);
    if (method == nullptr)
    {
        // A missing method means plain absence just when the script itself is loaded. Without its
        // cache or its instance the lookup says nothing about the script, so this counts as an
        // error.
        if (script.GetScriptCache() == nullptr || script.GetInstance() == nullptr)
        {
            ErrorStringObject(
                FormatString("RPC call failed because the script couldn't be loaded. The function was '%s'.", name)
                    .c_str(),
                view.GetInstanceID());
            return -1;
        }
        return 0;
    }
    ScriptingClassPtr attribute = GetScriptingHost().common.Class(kCommonRPC);
    // Tested when sending and again when a call arrives, so a name carried by a message reaches
    // just those methods that are marked for remote calls. If the attribute class itself is not
    // available, the method is refused too.
    if (attribute == nullptr || !ScriptingMethodHasAttribute(method, attribute))
    {
        ErrorStringObject(
            FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC attribute. "
                         "You need to add the RPC attribute in front of the function declaration",
                         name, script.GetScriptClassName().c_str())
                .c_str(),
            view.GetInstanceID());
        return -1;
    }
    return 1;
}

// Each script component of the game object, in order, as a (component, method) pair of those that
// have the method; false when a lookup failed.
bool ForEachScriptWithRPC(GameObject& gameObject, const char* name, NetworkView& view,
                          const std::function<bool(MonoBehaviour&, ScriptingMethodPtr)>& visit, bool& anyFound)
{
    // The return value and anyFound tell different things. False means that a lookup failed,
    // possibly after earlier scripts were already visited. True covers both a full walk and one
    // that the visitor stopped, so callers keep the visitor's own result in a captured variable.
    anyFound = false;
    // The count is read again on each turn because a visit can run script code that changes the
    // component list.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        ScriptingMethodPtr method = nullptr;
        // An empty component slot counts as a script without the method, so the walk passes over
        // it.
        const int found = component != nullptr ? FindScriptRPCMethod(*component, name, view, method) : 0;
        if (found < 0)
            return false;
        if (found == 0)
            continue;
        anyFound = true;
        if (!visit(static_cast<MonoBehaviour&>(*component), method))
            return true;
    }
    return true;
}

// Checks the arguments against each script that has the method, but lets just the first one write
// them. With two such scripts the first checks and writes and the second checks alone. A mismatch
// in either fails the call, since the receiver may try both methods on the same bits.
bool PackRPCOnGameObject(GameObject& gameObject, const char* name, BitStream& block, ScriptingArrayPtr args,
                         NetworkView& view)
{
    bool first = true;
    bool ok = true;
    bool anyFound = false;
    const bool looked = ForEachScriptWithRPC(
        gameObject, name, view,
        [&](MonoBehaviour&, ScriptingMethodPtr method)
        {
            // The flag is passed as the writing argument and cleared right after, so one copy of
            // the arguments ends up in the block. Returning ok stops the walk at the first
            // mismatch.
            ok = PackScriptRPCParameters(method, block, args, view, first);
            first = false;
            return ok;
        },
        anyFound);
    // The block may already hold arguments by now, from the first script or from the parameters
    // before the bad one. A false result therefore means that its content must not be sent.
    if (!looked || !ok)
        return false;
    if (!anyFound)
    {
        ErrorStringObject(FormatString("RPC call failed because the function '%s' does not exist in the any script "
                                       "attached to'%s'",
                                       name, gameObject.GetName())
                              .c_str(),
                          view.GetInstanceID());
        return false;
    }
    return true;
}

// Reads the declared parameters from the block and calls the method; false when they did not
// match or the method threw.
bool UnpackAndInvokeScriptRPC(MonoBehaviour& script, ScriptingMethodPtr method, BitStream& block,
                              const NetworkMessageInfo& info)
{
    const int count = ScriptingMethodGetParamCount(method);
    ScriptingObjectPtr instance = script.GetInstance();
    // Comes before the fixed arrays are used, since a method with more than 16 parameters would
    // index past their end.
    if (count > kMaximumRPCParameters || instance == nullptr)
        return false;
    // Each slot holds the widest single value, a quaternion's 16 bytes. The runtime takes value
    // types by address, so these slots must stay alive until the invoke is done; strings and
    // arrays are references and go into the argument list as they are.
    alignas(8) uint8_t values[kMaximumRPCParameters][16] = {};
    void* arguments[kMaximumRPCParameters] = {};
    // The runtime takes a pointer it may write through, so the script is given a copy and the
    // caller's info stays as it was for the next script.
    NetworkMessageInfo infoCopy = info;
    bool matched = true;
    // Ends at the first parameter that fails, because the read position means nothing to the
    // parameters after it.
    for (int i = 0; i < count && matched; ++i)
    {
        const RPCParameterType type = RPCTypeOf(ScriptingMethodGetParamClass(method, i));
        switch (type.kind)
        {
        case kArgMessageInfo:
            arguments[i] = &infoCopy;
            break;
        case kArgString:
        {
            std::string text;
            if (!StateDeltaPacker::ReadString(block, text))
                matched = false;
            arguments[i] = ScriptingStringNewFromStdString(text);
            break;
        }
        case kArgArray:
        {
            // The product is computed in 64 bits, so a huge count cannot wrap round to a small
            // one. A count of 1000 ints needs 1000 * 4 * 8 = 32000 bits; with 64 bits left it is
            // refused before an array is made.
            int32_t length = 0;
            // The count is bound by the bits left before anything is made.
            if (!block.ReadI32(length) || length < 0 ||
                static_cast<uint64_t>(length) * static_cast<uint64_t>(type.elementSize) * 8u >
                    block.GetNumberOfUnreadBits())
            {
                matched = false;
                break;
            }
            ScriptingArrayPtr array = ScriptingArrayNew(type.elementClass, length);
            // The bits needed were counted above. An array of length 0 is still made and passed,
            // since the script expects an empty array and not null.
            if (length > 0)
                block.ReadBytes(ScriptingArrayElementAddress(array, 0, type.elementSize),
                                static_cast<size_t>(length) * static_cast<size_t>(type.elementSize));
            arguments[i] = array;
            break;
        }
        case kArgUnsupported:
            matched = false;
            break;
        default:
            matched = ReadRPCValue(block, type.kind, values[i]);
            arguments[i] = values[i];
            break;
        }
    }
    // Logged against the script rather than the view, so the message leads to the object whose
    // declaration differs from what arrived.
    if (!matched)
    {
        ErrorStringObject(FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                       "function declaration. '%s' of '%s'.",
                                       ScriptingMethodGetName(method), script.GetScriptClassName().c_str())
                              .c_str(),
                          script.GetInstanceID());
        return false;
    }
    // Managed code may be entered just from a thread the script runtime knows, so on another
    // thread the call is logged and given up.
    if (!IsScriptingThreadAttached())
    {
        ErrorString(kThreadNotAttachedMessage);
        return false;
    }
    ScriptingExceptionPtr exception = nullptr;
    // With the last argument given, an exception thrown by the script is stored there instead of
    // unwinding through native code. A method without parameters takes a null list.
    mono_runtime_invoke(method->monoMethod, instance, count > 0 ? arguments : nullptr, &exception);
    if (exception != nullptr)
    {
        // A throwing method counts as not having run, so InvokeRPCOnScripts goes on to the next
        // script that has it.
        LogScriptingException(exception, script.GetInstanceID(), "");
        return false;
    }
    return true;
}

// The arriving call: the first script with the method that runs it successfully ends it.
bool InvokeRPCOnScripts(NetworkView& view, const char* name, BitStream& block, const NetworkMessageInfo& info)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    // Each attempt moves the read position, so the start of the arguments is kept. If they begin
    // at bit 96 and the first script fails at bit 130, the second one is put back to 96 and sees
    // the whole list.
    const size_t start = block.GetReadOffset();
    bool ran = false;
    bool anyFound = false;
    ForEachScriptWithRPC(
        *gameObject, name, view,
        [&](MonoBehaviour& script, ScriptingMethodPtr method)
        {
            block.SetReadOffset(start);
            ran = UnpackAndInvokeScriptRPC(script, method, block, info);
            // The visitor's true means "go on", so the result is turned round: a successful run
            // stops the walk and a failed one tries the next script.
            return !ran;
        },
        anyFound);
    if (!anyFound)
        ErrorStringObject(
            FormatString("RPC call failed because the function '%s' does not exist in any script attached "
                         "to'%s'",
                         name, gameObject->GetName())
                .c_str(),
            view.GetInstanceID());
    return ran;
}

// OnSerializeNetworkView(BitStream, NetworkMessageInfo) of the observed script.
void SerializeScriptView(Component& component, StateDeltaPacker& packer, const NetworkMessageInfo& info)
{
    // The cast is not checked, so the caller has to pass a script component. An inactive object,
    // or a script without the method or without an instance, leaves the packer as it is, with
    // nothing read or written.
    MonoBehaviour& script = static_cast<MonoBehaviour&>(component);
    ScriptingMethodPtr method = script.GetMethod(kSlotOnSerializeNetworkView);
    ScriptingObjectPtr instance = script.GetInstance();
    if (!script.IsActiveInHierarchy() || instance == nullptr || method == nullptr)
        return;
    ScriptingClassPtr streamClass = GetScriptingHost().common.Class(kCommonBitStream);
    if (streamClass == nullptr)
        return;
    if (!IsScriptingThreadAttached())
    {
        ErrorString(kThreadNotAttachedMessage);
        return;
    }
    ScriptingObjectPtr stream = ScriptingObjectNew(streamClass);
    // The script's stream object borrows the packer and does not own it. The ScriptBitStream
    // natives find it through this pointer, and the packer's own direction decides whether the
    // script's Serialize calls read or write.
    ScriptingObjectSetNativeDataPointer(stream, &packer);
    NetworkMessageInfo infoCopy = info;
    void* arguments[2] = {stream, &infoCopy};
    ScriptingExceptionPtr exception = nullptr;
    // The exception is caught into a variable so that the pointer is cleared on the next step even
    // when the script throws.
    mono_runtime_invoke(method->monoMethod, instance, arguments, &exception);
    // A stream the script kept is of no use afterwards.
    ScriptingObjectSetNativeDataPointer(stream, nullptr);
    if (exception != nullptr)
        LogScriptingException(exception, script.GetInstanceID(), "");
}

// Tells a whole hierarchy about the instantiation: the scripts of one object in component order,
// then each child in turn with everything below it. A parent's scripts have therefore run before
// those of its children.
void CallScriptsNetworkInstantiate(GameObject& gameObject, const NetworkMessageInfo& info)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* script = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (script == nullptr)
            continue;
        // One broken component is reported and passed over, so the other scripts and the children
        // still get their notice.
        if (script->GetInstance() == nullptr)
        {
            ErrorStringObject(FormatString("Network instantiated object, %s, has a missing script component attached",
                                           gameObject.GetName())
                                  .c_str(),
                              gameObject.GetInstanceID());
            continue;
        }
        ScriptingMethodPtr method = script->GetMethod(kSlotOnNetworkInstantiate);
        if (method == nullptr)
            continue;
        // There is no message to read from, so the method may declare a message info or nothing at
        // all. Another parameter, such as an int, finds no bits and is logged as a mismatch.
        BitStream empty;
        UnpackAndInvokeScriptRPC(*script, method, empty, info);
    }
    if (Transform* transform = gameObject.GetComponent<Transform>())
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                CallScriptsNetworkInstantiate(child->GetGameObject(), info);
}

// The constructor does the registration, so defining one object is enough to connect the script
// side to the networking code.
struct InstallNetworkScriptHooks
{
    InstallNetworkScriptHooks()
    {
        SetNetworkRPCInvoker(&InvokeRPCOnScripts);
        SetNetworkScriptSerializer(&SerializeScriptView);
        SetNetworkInstantiateNotifier(&CallScriptsNetworkInstantiate);
    }
};
// Built during static initialization, in no fixed order against objects of other source files. The
// three setters therefore must not rely on such objects being ready.
const InstallNetworkScriptHooks kInstallNetworkScriptHooks;

// The pointer is null once the serialization callback has returned, so a script that kept its
// stream gets an exception here. Callers still test the result and so do not depend on the raise
// leaving the function.
StateDeltaPacker* BitStreamPackerOrThrow(ScriptingObjectPtr self)
{
    StateDeltaPacker* packer = self != nullptr ? ScriptingObjectGetNativeData<StateDeltaPacker>(self) : nullptr;
    if (packer == nullptr)
        RaiseNullReferenceException("CHECK_PTR");
    return packer;
}

// Works like the stream lookup: a ping that was destroyed, or not constructed, raises instead of
// being dereferenced.
PingTime* PingRecordOrThrow(ScriptingObjectPtr self)
{
    PingTime* ping = self != nullptr ? ScriptingObjectGetNativeData<PingTime>(self) : nullptr;
    if (ping == nullptr)
        RaiseNullReferenceException("GetRef");
    return ping;
}
} // namespace

// The sending side's way into the packing. Without a game object there are no scripts to take a
// declaration from, so the result is false and the block stays empty of arguments.
bool PackScriptRPCArguments(NetworkView& view, const char* name, BitStream& block, ScriptingArrayPtr args)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    return gameObject != nullptr && PackRPCOnGameObject(*gameObject, name, block, args, view);
}

std::string ScriptNetworkPlayer_GetIPAddress(int index)
{
    return Ask(std::string(), [&](NetworkManager& manager) { return manager.GetPlayerAddress(index); });
}

int ScriptNetworkPlayer_GetPort(int index)
{
    return Ask(0, [&](NetworkManager& manager) { return manager.GetPlayerPort(index); });
}

std::string ScriptNetworkPlayer_GetExternalIP()
{
    return Ask(std::string(), [&](NetworkManager& manager) { return manager.GetExternalAddress(); });
}

int ScriptNetworkPlayer_GetExternalPort()
{
    return Ask(0, [&](NetworkManager& manager) { return manager.GetExternalPort(); });
}

// Needs no manager, since the address comes from the machine's own network settings, and so it can
// answer before networking is started.
std::string ScriptNetworkPlayer_GetLocalIP()
{
    return GetLocalIP();
}

int ScriptNetworkPlayer_GetLocalPort()
{
    return Ask(0, [&](NetworkManager& manager) { return manager.GetInternalPort(); });
}

int ScriptNetworkPlayer_GetPlayerIndex()
{
    return Ask(-1, [&](NetworkManager& manager) { return manager.GetOwnPlayerID(); });
}

// The fallback is the text "0" and not an empty one, so the answer still reads as a decimal
// identity number.
std::string ScriptNetworkPlayer_GetGUID(int index)
{
    return Ask(std::string("0"), [&](NetworkManager& manager) { return manager.GetPlayerGUID(index); });
}

std::string ScriptNetworkPlayer_GetLocalGUID()
{
    return Ask(std::string("0"), [&](NetworkManager& manager) { return manager.GetOwnGUID(); });
}

bool ScriptNetworkViewID_IsMine(NetworkViewID* value)
{
    return Ask(false, [&](NetworkManager& manager) { return manager.IsViewIDMine(*value); });
}

// The player is written in either case: without a manager it becomes -1, so the script does not go
// on with what the variable held before.
void ScriptNetworkViewID_GetOwner(NetworkViewID* value, int* player)
{
    *player = NetManager() != nullptr ? NetManager()->GetViewIDOwner(*value) : -1;
}

// The pointer is used untested here and in the comparison below, so the script layer has to pass a
// valid view ID.
std::string ScriptNetworkViewID_GetString(NetworkViewID* value)
{
    return value->ToString();
}

bool ScriptNetworkViewID_Compare(NetworkViewID* lhs, NetworkViewID* rhs)
{
    return *lhs == *rhs;
}

// A constant null for scripts that need a view reference where there is none; the manager is not
// asked.
NetworkView* ScriptNetworkMessageInfo_NullNetworkView()
{
    return nullptr;
}

// The arguments are not packed here but in a callback that the view runs on its own block. The
// callback holds references to this call's name and arguments, so it must run before RPC returns.
// A false result tells the view that the packing failed.
void ScriptNetworkView_RPC(NetworkView* view, const std::string& name, int mode, ScriptingArrayPtr args)
{
    view->RPC(name.c_str(), mode,
              [&](BitStream& block) { return PackScriptRPCArguments(*view, name.c_str(), block, args); });
}

// Packs in the same way as the call by mode, but for the one player given by target.
void ScriptNetworkView_RPCTarget(NetworkView* view, const std::string& name, int target, ScriptingArrayPtr args)
{
    view->RPCToPlayer(name.c_str(), target,
                      [&](BitStream& block) { return PackScriptRPCArguments(*view, name.c_str(), block, args); });
}

NetworkViewID ScriptNetworkView_GetViewID(NetworkView* view)
{
    return view->GetViewID();
}

void ScriptNetworkView_SetViewID(NetworkView* view, NetworkViewID* id)
{
    view->SetViewID(*id);
}

void ScriptNetworkView_SetGroup(NetworkView* view, int group)
{
    // A negative group is as far outside 0-31 as 32 is.
    view->SetGroup(group < 0 ? 32u : static_cast<uint32_t>(group));
}

bool ScriptNetworkView_SetScope(NetworkView* view, int player, bool relevant)
{
    return view->SetScope(player, relevant);
}

NetworkView* ScriptNetworkView_Find(NetworkViewID* id)
{
    return Ask<NetworkView*>(nullptr, [&](NetworkManager& manager) { return manager.FindView(*id); });
}

// Answers -2 when there is no manager to start anything; the two connect calls use the same
// number.
int ScriptNetwork_InitializeServer(int connections, int listenPort, bool useNat)
{
    return Ask(-2, [&](NetworkManager& manager) { return manager.InitializeServer(connections, listenPort, useNat); });
}

// Kept for callers that do not pass the NAT choice; it is taken as off.
int ScriptNetwork_InitializeServerDeprecated(int connections, int listenPort)
{
    return ScriptNetwork_InitializeServer(connections, listenPort, false);
}

int ScriptNetwork_InitializeSecurity()
{
    return Ask(-1, [&](NetworkManager& manager) { return manager.InitializeSecurity(); });
}

int ScriptNetwork_ConnectToSingleIP(const std::string& address, int remotePort, int localPort,
                                    const std::string& password)
{
    return Ask(-2, [&](NetworkManager& manager) { return manager.Connect(address, remotePort, localPort, password); });
}

int ScriptNetwork_ConnectToIPs(const std::vector<std::string>& addresses, int remotePort, int localPort,
                               const std::string& password)
{
    return Ask(-2, [&](NetworkManager& manager)
               { return manager.ConnectToIPs(addresses, remotePort, localPort, password); });
}

// The second argument is fixed at true, so a script chooses just the timeout.
void ScriptNetwork_Disconnect(int timeout)
{
    Tell([&](NetworkManager& manager) { manager.Disconnect(timeout, true); });
}

void ScriptNetwork_CloseConnection(int target, bool sendNotification)
{
    Tell([&](NetworkManager& manager) { manager.CloseConnection(target, sendNotification); });
}

std::vector<int> ScriptNetwork_GetConnections()
{
    return Ask(std::vector<int>(), [&](NetworkManager& manager) { return manager.GetConnectedPlayerIDs(); });
}

int ScriptNetwork_GetPlayer()
{
    return Ask(-1, [&](NetworkManager& manager) { return manager.GetOwnPlayerID(); });
}

// Without a manager there is no pool to draw from, and the script gets a default-constructed ID.
NetworkViewID ScriptNetwork_AllocateViewID()
{
    return Ask(NetworkViewID(), [&](NetworkManager& manager) { return manager.AllocateViewID(); });
}

// The prefab, position and rotation are dereferenced, so they must not be null once a manager
// exists. A negative group becomes 0, because a plain cast would turn -3 into 4294967293.
// ScriptNetworkView_SetGroup differs: it maps negatives to 32, which is out of range.
Object* ScriptNetwork_Instantiate(Object* prefab, Vector3f* position, Quaternionf* rotation, int group)
{
    if (NetManager() == nullptr)
        return nullptr;
    return NetManager()->Instantiate(*prefab, *position, *rotation, group < 0 ? 0u : static_cast<uint32_t>(group));
}

void ScriptNetwork_Destroy(NetworkViewID* id)
{
    Tell([&](NetworkManager& manager) { manager.Destroy(*id); });
}

void ScriptNetwork_DestroyPlayerObjects(int playerID)
{
    Tell([&](NetworkManager& manager) { manager.DestroyPlayerObjects(playerID); });
}

void ScriptNetwork_RemoveRPCs(int playerID, NetworkViewID* id, unsigned int mask)
{
    Tell([&](NetworkManager& manager) { manager.RemoveRPCs(playerID, *id, mask); });
}

int ScriptNetwork_GetPeerType()
{
    return Ask<int>(kDisconnected, [&](NetworkManager& manager) { return manager.GetPeerType(); });
}

// The cast wraps a negative prefix: -1 reaches the manager as 4294967295.
void ScriptNetwork_SetLevelPrefix(int prefix)
{
    Tell([&](NetworkManager& manager) { manager.SetLevelPrefix(static_cast<uint32_t>(prefix)); });
}

int ScriptNetwork_GetLastPing(int player)
{
    return Ask(-1, [&](NetworkManager& manager) { return manager.GetLastPing(player); });
}

int ScriptNetwork_GetAveragePing(int player)
{
    return Ask(-1, [&](NetworkManager& manager) { return manager.GetAveragePing(player); });
}

double ScriptNetwork_GetTime()
{
    return Ask(0.0, [&](NetworkManager& manager) { return manager.GetTime(); });
}

void ScriptNetwork_SetReceivingEnabled(int player, int group, bool enabled)
{
    Tell([&](NetworkManager& manager) { manager.SetReceivingEnabled(player, group, enabled); });
}

// Uses the overload without a player, so the setting is made for the group as a whole; the native
// below names one player and picks the three-argument overload.
void ScriptNetwork_SetSendingGlobal(int group, bool enabled)
{
    Tell([&](NetworkManager& manager) { manager.SetSendingEnabled(group, enabled); });
}

void ScriptNetwork_SetSendingSpecific(int player, int group, bool enabled)
{
    Tell([&](NetworkManager& manager) { manager.SetSendingEnabled(player, group, enabled); });
}

std::string ScriptNetwork_GetIncomingPassword()
{
    return Ask(std::string(), [&](NetworkManager& manager) { return manager.GetIncomingPassword(); });
}

void ScriptNetwork_SetIncomingPassword(const std::string& password)
{
    Tell([&](NetworkManager& manager) { manager.SetIncomingPassword(password); });
}

int ScriptNetwork_GetLogLevel()
{
    return Ask(0, [&](NetworkManager& manager) { return manager.GetDebugLevel(); });
}

void ScriptNetwork_SetLogLevel(int level)
{
    Tell([&](NetworkManager& manager) { manager.SetDebugLevel(level); });
}

float ScriptNetwork_GetSendRate()
{
    return Ask(0.0f, [&](NetworkManager& manager) { return manager.GetSendRate(); });
}

// The test is written as a negated "greater than" so that NaN fails it too; "rate <= 0" would be
// false for NaN and let it in. Infinity needs the second test, since its interval would be 0. A
// rate of 20 passes and means 1 / 20 = 0.05 seconds between sends.
void ScriptNetwork_SetSendRate(float rate)
{
    // The send interval is 1 / rate: a rate that is not a positive number is refused.
    if (!(rate > 0.0f) || !std::isfinite(rate))
    {
        ErrorString("Network.sendRate must be a positive number; the send rate is unchanged.");
        return;
    }
    Tell([&](NetworkManager& manager) { manager.SetSendRate(rate); });
}

bool ScriptNetwork_GetMessageQueueRunning()
{
    return Ask(false, [&](NetworkManager& manager) { return manager.GetMessageQueueRunning(); });
}

void ScriptNetwork_SetMessageQueueRunning(bool running)
{
    Tell([&](NetworkManager& manager) { manager.SetMessageQueueRunning(running); });
}

int ScriptNetwork_GetMinimumAllocatableViewIDs()
{
    return Ask(0, [&](NetworkManager& manager) { return manager.GetMinimumAllocatableViewIDs(); });
}

void ScriptNetwork_SetMinimumAllocatableViewIDs(int count)
{
    Tell([&](NetworkManager& manager) { manager.SetMinimumAllocatableViewIDs(count); });
}

int ScriptNetwork_GetMaxConnections()
{
    return Ask(0, [&](NetworkManager& manager) { return manager.GetMaxConnections(); });
}

void ScriptNetwork_SetMaxConnections(int count)
{
    Tell([&](NetworkManager& manager) { manager.SetMaxConnections(count); });
}

// The Serialize natives go both ways through one parameter: when writing, the packer takes the
// value, and when reading, it replaces it. The script side holds the bool as an int, so any
// nonzero value travels as true and comes back as 1, for example 7 becomes 1.
void ScriptBitStream_Serializeb(ScriptingObjectPtr self, int* value)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
    {
        bool flag = *value != 0;
        packer->SerializeBool(flag);
        *value = flag ? 1 : 0;
    }
}

// Goes through a local because the packer takes a 16-bit integer by reference and a char16_t is a
// distinct type. One UTF-16 unit travels per call, so a character outside the basic plane takes
// two calls.
void ScriptBitStream_Serializec(ScriptingObjectPtr self, char16_t* value)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
    {
        uint16_t unit = static_cast<uint16_t>(*value);
        packer->SerializeScriptChar(unit);
        *value = static_cast<char16_t>(unit);
    }
}

void ScriptBitStream_Serializes(ScriptingObjectPtr self, short* value)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
    {
        int16_t number = *value;
        packer->SerializeShort(number);
        *value = number;
    }
}

void ScriptBitStream_Serializei(ScriptingObjectPtr self, int* value)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
    {
        int32_t number = *value;
        packer->SerializeInt(number);
        *value = number;
    }
}

// The packer works straight on the script's variable. The maxDelta limit is handed on as given,
// here and in the quaternion and vector versions.
void ScriptBitStream_Serializef(ScriptingObjectPtr self, float* value, float maxDelta)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
        packer->SerializeFloat(*value, maxDelta);
}

void ScriptBitStream_Serializeq(ScriptingObjectPtr self, Quaternionf* value, float maxDelta)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
        packer->SerializeQuaternion(*value, maxDelta);
}

void ScriptBitStream_Serializev(ScriptingObjectPtr self, Vector3f* value, float maxDelta)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
        packer->SerializeVector3(*value, maxDelta);
}

void ScriptBitStream_Serializen(ScriptingObjectPtr self, NetworkViewID* value)
{
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
        packer->SerializeViewID(*value);
}

// The text comes in as a constant, so the result is returned instead of being written back. The
// script side has to store the returned string, or a received text would be lost.
std::string ScriptBitStream_SerializeString(ScriptingObjectPtr self, const std::string& value)
{
    std::string text = value;
    if (StateDeltaPacker* packer = BitStreamPackerOrThrow(self))
        packer->SerializeString(text);
    return text;
}

// Asking a stream that is no longer attached raises as well, so a script cannot use this to test
// whether its stream is still usable.
bool ScriptBitStream_IsReading(ScriptingObjectPtr self)
{
    StateDeltaPacker* packer = BitStreamPackerOrThrow(self);
    return packer != nullptr && packer->IsReading();
}

bool ScriptBitStream_IsWriting(ScriptingObjectPtr self)
{
    StateDeltaPacker* packer = BitStreamPackerOrThrow(self);
    return packer != nullptr && packer->IsWriting();
}

// The record is made and attached even without a manager, so the other ping natives find it; in
// that case the ping is just not started. Attaching comes first, so the script object already
// holds the record when the manager begins.
void ScriptPing_Construct(ScriptingObjectPtr self, const std::string& address)
{
    PingTime* ping = PingTime::Create(address);
    ScriptingObjectSetNativeDataPointer(self, ping);
    Tell([&](NetworkManager& manager) { manager.StartPing(ping); });
}

// May run twice on one object: the pointer is cleared before the release, so a second run finds
// null and leaves. It reads the pointer directly, because the raising helper would turn that
// harmless second run into an exception. The record is released rather than deleted, since it was
// also handed to the manager.
void ScriptPing_Destroy(ScriptingObjectPtr self)
{
    PingTime* ping = ScriptingObjectGetNativeData<PingTime>(self);
    if (ping == nullptr)
        return;
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    ping->Release();
}

bool ScriptPing_IsDone(ScriptingObjectPtr self)
{
    PingTime* ping = PingRecordOrThrow(self);
    return ping != nullptr && ping->IsDone();
}

// Falls back to -1, which no elapsed time can equal, where the record is missing and the raise
// returns.
int ScriptPing_GetTime(ScriptingObjectPtr self)
{
    PingTime* ping = PingRecordOrThrow(self);
    return ping != nullptr ? ping->GetTime() : -1;
}

std::string ScriptPing_GetIP(ScriptingObjectPtr self)
{
    PingTime* ping = PingRecordOrThrow(self);
    return ping != nullptr ? ping->GetAddress() : std::string();
}
