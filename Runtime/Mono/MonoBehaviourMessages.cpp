// Engine messages to scripts: the interest bits a script's handlers give its game object, and the
// class's handler that calls a script's message method with the message's argument.
#include "Mono/MonoBehaviour.h"

#include "Mono/Coroutine.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/MessageIdentifier.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Interest bits of the game object (collision stay, collision enter and exit, will render,
// animator move, animator IK, 2D collisions).
enum
{
    // Single bits, so GetMessageInterest can combine them: a script that handles collision stay
    // and collision enter gives 0x1 | 0x2 = 0x3.
    kInterestCollisionStay = 0x1,
    kInterestCollisionEnterExit = 0x2,
    kInterestWillRenderObject = 0x10,
    kInterestAnimatorMove = 0x40,
    kInterestAnimatorIK = 0x80,
    kInterestCollision2D = 0x100,
};

// A bit of a message's options in the script message table. HandleMessage drops a message that
// carries it while the behaviour is disabled; a message without it reaches disabled behaviours
// too.
constexpr int kNotSentToDisabled = 4;

// The message's argument for a handler of one parameter: a value of the parameter's own
// primitive kind, or an object (a value boxed for a reference-type parameter). False when the
// data cannot be passed to that parameter; the handler is then not called.
bool AddMessageArgument(ScriptingInvocation& invocation, ScriptingMethodPtr method, const MessageData& data,
                        int behaviourID)
{
    // The class may be null. The parameter then counts as a reference type: numbers are boxed and
    // the class checks on objects are skipped.
    ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, 0);
    const bool byValue = parameter != nullptr && mono_class_is_valuetype(parameter);
    ScriptingArguments& arguments = invocation.Arguments();
    MonoDomain* domain = mono_domain_get();
    switch (data.type)
    {
    case kMessageParamInt:
    {
        int value = static_cast<int>(data.data);
        if (byValue)
            arguments.AddInt(value);
        else
            arguments.AddObject(mono_value_box(domain, mono_get_int32_class(), &value));
        return true;
    }
    case kMessageParamBool:
    {
        if (byValue)
            arguments.AddBoolean(data.data != 0);
        else
            arguments.AddObject(ScriptingBoxBool(data.data != 0));
        return true;
    }
    case kMessageParamFloat:
    {
        // The data is read as a signed 32-bit whole number and converted by value, not taken as a
        // float's bit pattern: 3 arrives as 3.0f.
        float value = static_cast<float>(static_cast<int32_t>(data.data));
        if (byValue)
            arguments.AddFloat(value);
        else
            arguments.AddObject(mono_value_box(domain, mono_get_single_class(), &value));
        return true;
    }
    default:
        // The three primitive kinds have returned by now, so whatever follows deals with object
        // arguments only.
        break;
    }
    if (byValue)
        return false; // an object for a value-type parameter: nothing that can be passed
    // Stays null when no case below yields an object. That is no failure: the handler is still
    // called, with null as its argument.
    ScriptingObjectPtr object = nullptr;
    switch (data.type)
    {
    case kMessageParamControllerHit:
        // This argument is already a managed object and comes in scriptData, while the other kinds
        // are made from data. A mismatch would also be refused by the general check further down,
        // but silently; testing here puts the handler and both class names in the log.
        object = reinterpret_cast<ScriptingObjectPtr>(data.scriptData);
        if (object != nullptr && parameter != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), parameter))
        {
            ScriptingLog(std::string(ScriptingMethodGetName(method)) + " couldn't be called because the expected parameter " +
                             ScriptingClassGetName(parameter) + " doesn't match " +
                             ScriptingClassGetName(ScriptingObjectGetClass(object)) + ".",
                         kScriptingLogError, behaviourID);
            return false;
        }
        break;
    case kMessageParamCollision:
        // The native collision is turned into a managed object by the physics module. Without that
        // module the handler gets null.
        if (IPhysics* physics = GetPhysicsInterface())
            object = static_cast<ScriptingObjectPtr>(physics->ConvertNativeCollision(reinterpret_cast<void*>(data.data)));
        break;
    case kMessageParamCollision2D:
        if (IPhysics2D* physics = GetPhysics2DInterface())
            object = static_cast<ScriptingObjectPtr>(physics->CreateCollision2D(reinterpret_cast<void*>(data.data)));
        break;
    default:
        // Types above 0 and below kMessageParamInt carry an engine object, passed as its managed
        // counterpart. Any other type that gets here, 0 included, leaves the argument null.
        if (data.type > 0 && data.type < kMessageParamInt)
            object = ObjectToScriptingObject(reinterpret_cast<Object*>(data.data));
        break;
    }
    // A handler that declares an unrelated class is skipped without a log entry. Null objects
    // pass, as there is no class to compare.
    if (object != nullptr && parameter != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), parameter))
        return false;
    arguments.AddObject(object);
    return true;
}
} // namespace

// The script cache holds the callback slots first and the message handlers behind them, so message
// 0 is found at kScriptCallbackSlotCount and message 5 five places later.
ScriptingMethodPtr MonoBehaviour::GetMessageMethod(int messageID) const
{
    // m_Methods is set only while there is an instance, so a behaviour without one handles no
    // message. A negative number must be refused, since -1 would land on the last callback slot
    // and return an unrelated method.
    if (m_Methods == nullptr || m_ScriptCache == nullptr || messageID < 0)
        return nullptr;
    return m_ScriptCache->GetMethod(kScriptCallbackSlotCount + messageID);
}

uint32_t MonoBehaviour::GetMessageInterest()
{
    if (GetInstance() == nullptr)
        return 0;
    auto handles = [this](const MessageIdentifier& message) { return GetMessageMethod(message.messageID) != nullptr; };
    uint32_t mask = 0;
    if (handles(kOnCollisionStay))
        mask |= kInterestCollisionStay;
    // Enter and exit share one bit, so either handler is enough to set it.
    if (handles(kOnCollisionEnter) || handles(kOnCollisionExit))
        mask |= kInterestCollisionEnterExit;
    if (handles(kOnWillRenderObject))
        mask |= kInterestWillRenderObject;
    if (handles(kOnAnimatorMove))
        mask |= kInterestAnimatorMove;
    if (handles(kOnAnimatorIK))
        mask |= kInterestAnimatorIK;
    // In 2D one bit stands for enter, exit and stay together, whereas 3D stay has a bit of its
    // own.
    if (handles(kOnCollisionEnter2D) || handles(kOnCollisionExit2D) || handles(kOnCollisionStay2D))
        mask |= kInterestCollision2D;
    return mask;
}

// The enabled state is not looked at here. True therefore doesn't promise a call, because
// HandleMessage may still drop the message for a disabled behaviour.
bool MonoBehaviour::CanHandleMessage(Object* receiver, int messageID, MessageData&)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    return behaviour->GetInstance() != nullptr && behaviour->GetMessageMethod(messageID) != nullptr;
}

void MonoBehaviour::HandleMessage(Object* receiver, int messageID, MessageData& data)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ScriptingMethodPtr handler = behaviour->GetMessageMethod(messageID);
    // Tested again, so the method doesn't depend on CanHandleMessage having been asked first.
    if (instance == nullptr || handler == nullptr)
        return;
    const std::vector<ScriptMessage>& messages = GetScriptMessageTable();
    // The size test has to come before the table is indexed. A number beyond the table has no
    // options to read and is delivered even to a disabled behaviour.
    if (!behaviour->GetEnabled() && static_cast<std::size_t>(messageID) < messages.size() &&
        (messages[static_cast<std::size_t>(messageID)].options & kNotSentToDisabled))
        return;

    ScriptingInvocation invocation(handler);
    invocation.object = instance;
    invocation.logObjectInstanceID = behaviour->GetInstanceID();
    // A handler without parameters is called as well; the message's data is then ignored.
    if (ScriptingMethodGetParamCount(handler) == 1)
    {
        if (!AddMessageArgument(invocation, handler, data, behaviour->GetInstanceID()))
            return;
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.InvokeWithException(&exception);
    // The handler may have cut the behaviour off from its instance while it ran, so the instance
    // is asked for again before a coroutine is started on it. After an exception, or with a null
    // result, nothing is started.
    if (exception == nullptr && result != nullptr && behaviour->GetInstance() != nullptr)
        behaviour->StartCoroutineIfEnumerator(handler, result);
}

ScriptingArrayPtr GetRequiredComponentTypes(ScriptingClassPtr klass)
{
    ScriptingMethodPtr method = GetScriptingHost().common.Method(kCommonGetRequiredComponents);
    ScriptingObjectPtr type = klass ? ScriptingClassToSystemType(klass) : nullptr;
    // Null when the class is null or the helper method has not been found, which callers can't
    // tell apart from a class that yields no array.
    if (method == nullptr || type == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(type);
    return reinterpret_cast<ScriptingArrayPtr>(invocation.Invoke());
}
