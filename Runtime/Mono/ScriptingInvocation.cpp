#include "Mono/ScriptingInvocation.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingLog.h"
#include "Mono/ScriptingMethod.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <mutex>
#include <pthread.h>

// ---- Arguments ----------------------------------------------------------------------------

void ScriptingArguments::AddBoolean(bool value)
{
    m_Values[m_Count].i = 0;
    m_Values[m_Count].b = value ? 1 : 0;
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Tags[m_Count++] = kBoolean;
}

void ScriptingArguments::AddInt(int value)
{
    m_Values[m_Count].i = value;
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Tags[m_Count++] = kInt;
}

void ScriptingArguments::AddFloat(float value)
{
    m_Values[m_Count].f = value;
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Tags[m_Count++] = kFloat;
}

void ScriptingArguments::AddString(const char* text)
{
    m_Pointers[m_Count] = ScriptingStringNew(text);
    m_Tags[m_Count++] = kString;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    m_Pointers[m_Count] = object;
    m_Tags[m_Count++] = kObject;
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    m_Pointers[m_Count] = array;
    m_Tags[m_Count++] = kArray;
}

bool ScriptingArguments::MatchesMethod(ScriptingMethodPtr method) const
{
    if (m_Count != ScriptingMethodGetParamCount(method))
        return false;
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Tags[i] != kObject || m_Pointers[i] == nullptr)
            continue;
        MonoClass* parameter = ScriptingMethodGetParamClass(method, i);
        MonoClass* argument = mono_object_get_class(static_cast<MonoObject*>(m_Pointers[i]));
        if (!mono_class_is_subclass_of(argument, parameter, false))
            return false;
    }
    return true;
}

// ---- Invocation ---------------------------------------------------------------------------

bool ScriptingInvocationNoArgs::CheckMethodAndObject()
{
    if (method == nullptr)
    {
        ScriptingLog("Failed to call function because it was null");
        return false;
    }
    if (method->isInstance && object == nullptr)
    {
        ScriptingLog(std::string("Failed to call instance function ") + ScriptingMethodGetName(method) +
                         " because the no object was provided",
                     kScriptingLogError, logObjectInstanceID);
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        ScriptingLog(std::string("Failed to call static function ") + ScriptingMethodGetName(method) +
                         " because an object was provided",
                     kScriptingLogError, logObjectInstanceID);
        return false;
    }
    return true;
}

bool ScriptingInvocationNoArgs::Check()
{
    return CheckMethodAndObject();
}

bool ScriptingInvocationNoArgs::TakeException(ScriptingExceptionPtr thrown)
{
    if (thrown == nullptr)
        return false;
    exception = thrown;
    if (logExceptions)
        LogScriptingException(exception, logObjectInstanceID, "");
    return true;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArguments(ScriptingArguments* arguments,
                                                                  ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    ScriptingObjectPtr result = ScriptingInvokeMethod(method, object, arguments, exceptionOut);
    return TakeException(*exceptionOut) ? nullptr : result;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithException(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWithArguments(nullptr, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke()
{
    ScriptingExceptionPtr local = nullptr;
    return InvokeWithException(&local);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked()
{
    return Check() ? Invoke() : nullptr;
}

bool ScriptingInvocationNoArgs::InvokeReturningBool(ScriptingExceptionPtr* exceptionOut)
{
    // A parameterless bool method of an object answers through its direct entry point.
    if (method != nullptr && method->returnsBoolDirect && object != nullptr)
    {
        const bool result = ScriptingInvokeMethodReturningBool(method, object, exceptionOut);
        return !TakeException(*exceptionOut) && result;
    }
    ScriptingObjectPtr result = InvokeWithException(exceptionOut);
    return *exceptionOut == nullptr && IsBoxedTrue(result);
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(GetScriptingHost().methods.GetMethod(klass, methodName, kScriptingMethodAny))
{
}

ScriptingObjectPtr ScriptingInvocation::InvokeWithException(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWithArguments(&m_Arguments, exceptionOut);
}

bool ScriptingInvocation::Check()
{
    return CheckMethodAndObject() && m_Arguments.MatchesMethod(method);
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method == nullptr)
        return;
    const int parameters = ScriptingMethodGetParamCount(method);
    if (m_Arguments.Count() > parameters)
        m_Arguments.SetCount(parameters);
}

// ---- Static calls -------------------------------------------------------------------------

ScriptingObjectPtr ScriptingInvokeAndLogException(MonoMethod* method, void** arguments, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    if (!IsScriptingThreadAttached())
    {
        ScriptingLog(kThreadNotAttachedMessage, kScriptingLogErrorNoStackTrace);
        return nullptr;
    }
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, exception);
    if (*exception)
    {
        LogScriptingException(*exception, 0, "");
        return nullptr;
    }
    return result;
}

ScriptingObjectPtr CallStaticMethodByClassWithException(ScriptingClassPtr klass, const char* methodName,
                                                        void** arguments, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    MonoMethod* method = klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        ScriptingLog(std::string("Couldn't call method ") + methodName + " in class " +
                     (klass ? mono_class_get_name(klass) : "") + " because it wasn't found.");
        return nullptr;
    }
    return ScriptingInvokeAndLogException(method, arguments, exception);
}

ScriptingObjectPtr CallStaticMethodByClass(ScriptingClassPtr klass, const char* methodName, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    return CallStaticMethodByClassWithException(klass, methodName, arguments, &exception);
}

ScriptingObjectPtr CallStaticMethodByClassNameWithException(const char* className, const char* methodName,
                                                            void** arguments, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    MonoMethod* method = FindMethodInEngineNamespaces(className, methodName);
    if (method == nullptr)
    {
        ScriptingLog(std::string("Couldn't call method ") + methodName + " because the class " + className +
                     " or method couldn't be found.");
        return nullptr;
    }
    return ScriptingInvokeAndLogException(method, arguments, exception);
}

ScriptingObjectPtr CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    return CallStaticMethodByClassNameWithException(className, methodName, arguments, &exception);
}

// ---- Thread attachment --------------------------------------------------------------------

namespace
{
// The runtime's thread object is not kept here: a pointer to it kept where the runtime cannot
// see it can go stale while the thread is attached (loading threads attached through level loads
// then failed the runtime's own check at their detach), so the detach asks the runtime for the
// calling thread's object.
struct AttachedThread
{
    pthread_t thread;
    int count;
};

std::mutex gAttachMutex;
AttachedThread gAttached[4] = {};
}

MonoDomain* GetCurrentScriptingDomain()
{
    return mono_domain_get();
}

unsigned long AttachCurrentThreadToScripting(MonoDomain* domain)
{
    std::lock_guard<std::mutex> lock(gAttachMutex);
    const pthread_t self = pthread_self();
    for (AttachedThread& entry : gAttached)
    {
        if (entry.count > 0 && pthread_equal(entry.thread, self))
        {
            ++entry.count;
            return static_cast<unsigned long>(self);
        }
    }
    for (AttachedThread& entry : gAttached)
    {
        if (entry.count == 0)
        {
            mono_thread_attach(domain);
            entry.thread = self;
            entry.count = 1;
            return static_cast<unsigned long>(self);
        }
    }
    return 0;
}

bool DetachCurrentThreadFromScripting()
{
    std::lock_guard<std::mutex> lock(gAttachMutex);
    const pthread_t self = pthread_self();
    for (AttachedThread& entry : gAttached)
    {
        if (entry.count > 0 && pthread_equal(entry.thread, self))
        {
            if (--entry.count == 0)
            {
                mono_thread_detach(mono_thread_current());
                entry = AttachedThread{};
            }
            return true;
        }
    }
    return false;
}
