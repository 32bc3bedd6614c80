#pragma once
// Calls from engine code into managed methods.
#include "Mono/ScriptingTypes.h"

// Up to ten arguments in a fixed block (no heap use).
class ScriptingArguments
{
public:
    enum { kMaxArguments = 10 };
    enum Tag { kBoolean = 0, kInt = 1, kFloat = 2, kString = 3, kObject = 4, kArray = 6 };

    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    void AddString(const char* text);
    void AddObject(ScriptingObjectPtr object);
    void AddArray(ScriptingArrayPtr array);

    bool MatchesMethod(ScriptingMethodPtr method) const;
    int Count() const { return m_Count; }
    void SetCount(int count) { m_Count = count; }
    void** GetArgumentPointers() { return m_Count ? m_Pointers : nullptr; }

private:
    union Value
    {
        int i;
        float f;
        unsigned char b;
    };
    Value m_Values[kMaxArguments] = {};
    void* m_Pointers[kMaxArguments] = {};
    int m_Tags[kMaxArguments] = {};
    int m_Count = 0;
};

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    virtual ScriptingObjectPtr InvokeWithException(ScriptingExceptionPtr* exception);
    virtual bool Check();

    ScriptingObjectPtr Invoke();
    ScriptingObjectPtr InvokeChecked();
    bool InvokeReturningBool(ScriptingExceptionPtr* exception);

    ScriptingMethodPtr method = nullptr;
    ScriptingObjectPtr object = nullptr;
    int logObjectInstanceID = 0;
    ScriptingClassPtr classContext = nullptr;
    bool logExceptions = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObjectPtr InvokeWithArguments(ScriptingArguments* arguments, ScriptingExceptionPtr* exception);
    // Keeps and (when asked) logs a thrown exception; true when there was one.
    bool TakeException(ScriptingExceptionPtr thrown);
    bool CheckMethodAndObject();
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr method) : ScriptingInvocationNoArgs(method) {}
    // The method of that name in the class (any flags, base classes searched).
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr InvokeWithException(ScriptingExceptionPtr* exception) override;
    bool Check() override;
    void AdjustArgumentCount();

    ScriptingArguments& Arguments() { return m_Arguments; }

private:
    ScriptingArguments m_Arguments;
};

// Static calls: the method by class and name (any parameter count), invoked with the argument
// pointers; exceptions are logged without a context object and give a null result.
ScriptingObjectPtr CallStaticMethodByClass(ScriptingClassPtr klass, const char* methodName, void** arguments);
ScriptingObjectPtr CallStaticMethodByClassWithException(ScriptingClassPtr klass, const char* methodName,
                                                        void** arguments, ScriptingExceptionPtr* exception);
ScriptingObjectPtr CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments);
ScriptingObjectPtr CallStaticMethodByClassNameWithException(const char* className, const char* methodName,
                                                            void** arguments, ScriptingExceptionPtr* exception);
ScriptingObjectPtr ScriptingInvokeAndLogException(MonoMethod* method, void** arguments, ScriptingExceptionPtr* exception);

// Attachment of non-main threads (at most four at a time, reference counted per thread).
// Returns the thread identifier, or 0 when the table is full.
unsigned long AttachCurrentThreadToScripting(MonoDomain* domain);
bool DetachCurrentThreadFromScripting();
// The calling thread's current domain, the one other threads attach to.
MonoDomain* GetCurrentScriptingDomain();
