/*
 * Checks calls in both directions between native code and scripts, with their arguments, results,
 * exceptions and threads. An invocation object names a method, collects arguments, can check them
 * against the signature, and then runs. A script exception ends as a null result, a stored
 * exception and, unless switched off, a log entry, which the tests read through a log capture. The
 * later tests cover static calls by name, attaching threads to the runtime, and finding the script
 * file and line in a stack trace.
 */
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/Tests/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <future>
#include <thread>

using namespace scripting_test;

namespace
{
class ScriptingInvoke : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartRuntime()); }

    ScriptingMethodPtr Method(const char* klass, const char* name)
    {
        return GetScriptingHost().methods.GetMethod(TestClass(klass), name);
    }
    ScriptingObjectPtr NewCalculator()
    {
        // Creating the object does not run its constructor. The next line does, and tests rely on
        // the offset of 100 that it sets.
        ScriptingObjectPtr calculator = ScriptingObjectNew(TestClass("Calculator"));
        ScriptingObjectRunDefaultConstructorLogged(calculator);
        return calculator;
    }
    static int Unbox(ScriptingObjectPtr boxed) { return *static_cast<int*>(mono_object_unbox(boxed)); }
    std::string CallStringMethod(const char* name, const char* argument = nullptr)
    {
        ScriptingInvocation invocation(TestClass("NativeCallers"), name);
        // A null argument means that the managed method takes none. It does not pass a null
        // string.
        if (argument)
            invocation.Arguments().AddString(argument);
        // Runs without checking the arguments first, so the name and argument must fit the managed
        // method.
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(invocation.Invoke()));
    }
};
}

TEST_F(ScriptingInvoke, StaticAndInstanceMethodsWithArguments)
{
    ScriptingInvocation add(TestClass("Calculator"), "Add");
    add.Arguments().AddInt(2);
    add.Arguments().AddInt(40);
    // Check only compares the call with the method's signature. InvokeChecked, used below, does
    // this and the call in one step.
    ASSERT_TRUE(add.Check());
    EXPECT_EQ(Unbox(add.Invoke()), 42);

    ScriptingInvocation join(TestClass("Calculator"), "Join");
    join.Arguments().AddString("text");
    join.Arguments().AddBoolean(true);
    join.Arguments().AddFloat(1.5f);
    // The text shows each argument as the script saw it, the native true having become a managed
    // Boolean.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(join.InvokeChecked())), "text|True|1.5");

    ScriptingInvocation addOffset(TestClass("Calculator"), "AddOffset");
    addOffset.object = NewCalculator();
    addOffset.Arguments().AddInt(5);
    // 5 plus the offset of 100 from the constructor. Without the constructor the result would be
    // 5.
    EXPECT_EQ(Unbox(addOffset.InvokeChecked()), 105);

    ScriptingInvocation positive(TestClass("Calculator"), "IsPositive");
    positive.object = addOffset.object;
    positive.Arguments().AddInt(3);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_TRUE(positive.InvokeReturningBool(&exception));
}

TEST_F(ScriptingInvoke, ParameterlessInstanceMethodsRunThroughTheirDirectEntryPoint)
{
    ScriptingObjectPtr calculator = NewCalculator();
    ScriptingInvocationNoArgs self(Method("Calculator", "Self"));
    self.object = calculator;
    // Returning the object itself shows that the direct call passes the right instance.
    EXPECT_EQ(self.InvokeChecked(), calculator);
    // Looked at after the call, which needs the entry point.
    EXPECT_NE(self.method->directEntryPoint, nullptr);

    LogCapture log;
    ScriptingInvocationNoArgs failing(Method("Calculator", "ThrowFromInstance"));
    failing.object = calculator;
    // An exception must not escape through the direct call: it becomes a null result, is kept in
    // the invocation and is logged.
    EXPECT_EQ(failing.InvokeChecked(), nullptr);
    ASSERT_NE(failing.exception, nullptr);
    EXPECT_TRUE(log.Contains("instance failure"));
}

TEST_F(ScriptingInvoke, ChecksRefuseWrongObjectOrArgumentsWithTheirMessages)
{
    LogCapture log;
    ScriptingInvocationNoArgs none;
    EXPECT_FALSE(none.Check());
    EXPECT_TRUE(log.Contains("Failed to call function because it was null"));

    ScriptingInvocation add(TestClass("Calculator"), "Add");
    // Add is static, so giving it an object is an error, even one of the right class.
    add.object = NewCalculator();
    add.logObjectInstanceID = 77;
    EXPECT_FALSE(add.Check());
    EXPECT_TRUE(log.Contains("Failed to call static function Add because an object was provided"));
    // The ID set on the invocation travels with the message, which ties the log entry to an
    // object.
    EXPECT_EQ(log.Entries().back().instanceID, 77);

    ScriptingInvocation addOffset(TestClass("Calculator"), "AddOffset");
    EXPECT_EQ(addOffset.InvokeChecked(), nullptr);
    EXPECT_TRUE(log.Contains("Failed to call instance function AddOffset because the no object was provided"));

    ScriptingInvocation tooMany(TestClass("Calculator"), "Add");
    for (int i = 0; i < 3; ++i)
        tooMany.Arguments().AddInt(i + 1);
    EXPECT_FALSE(tooMany.Check());
    // Cuts the arguments 1, 2, 3 down to the two that the method takes, so the sum below is 1 + 2
    // = 3.
    tooMany.AdjustArgumentCount();
    EXPECT_TRUE(tooMany.Check());
    EXPECT_EQ(Unbox(tooMany.Invoke()), 3);

    // An object argument must be of the parameter's class or derived from it.
    ScriptingInvocation takeObject(TestClass("Calculator"), "AddOffset");
    takeObject.object = NewCalculator();
    // The parameter is an integer, so an object of any class is refused here. The count is right,
    // which leaves the type as the reason.
    takeObject.Arguments().AddObject(NewCalculator());
    EXPECT_FALSE(takeObject.Check());
}

TEST_F(ScriptingInvoke, ScriptExceptionIsLoggedWithItsStackTraceAndSourceLine)
{
    LogCapture log;
    ScriptingInvocation thrower(TestClass("Calculator"), "Throw");
    thrower.Arguments().AddString("bad input");
    thrower.logObjectInstanceID = 12;
    EXPECT_EQ(thrower.Invoke(), nullptr);
    ASSERT_NE(thrower.exception, nullptr);
    // One exception gives one entry, although it passed through two script methods.
    ASSERT_EQ(log.Entries().size(), 1u);
    const ScriptingLogEntry& entry = log.Entries()[0];
    EXPECT_EQ(entry.mode, 0x20104);
    EXPECT_EQ(entry.instanceID, 12);
    EXPECT_EQ(entry.message, "InvalidOperationException: bad input");
    // The formatted trace writes a colon between class and method, and must hold both the method
    // that threw and the one that was called.
    EXPECT_NE(entry.stackTrace.find("MonoTests.Calculator:Nested"), std::string::npos) << entry.stackTrace;
    EXPECT_NE(entry.stackTrace.find("MonoTests.Calculator:Throw"), std::string::npos);
    EXPECT_NE(entry.rawStackTrace.find("Nested"), std::string::npos);
    EXPECT_NE(entry.file.find("BehaviourScripts.cs"), std::string::npos) << entry.file;
    EXPECT_GT(entry.line, 0);

    log.Clear();
    ScriptingInvocation quiet(TestClass("Calculator"), "Throw");
    quiet.Arguments().AddString("quiet");
    // Turns off the logging only. The exception is still caught and kept for the caller.
    quiet.logExceptions = false;
    EXPECT_EQ(quiet.Invoke(), nullptr);
    EXPECT_NE(quiet.exception, nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ScriptingInvoke, InternalCallsConvertArgumentsAndResults)
{
    ScriptingInvocation add(TestClass("NativeCallers"), "AddThroughNative");
    add.Arguments().AddInt(20);
    add.Arguments().AddInt(22);
    EXPECT_EQ(Unbox(add.Invoke()), 42);
    // The accented letter takes two bytes in UTF-8, so a conversion that is wrong in either
    // direction would change the text.
    EXPECT_EQ(CallStringMethod("EchoThroughNative", "h\xC3\xA9llo"), "echo:h\xC3\xA9llo");

    ScriptingInvocation scale(TestClass("NativeCallers"), "ScalePair");
    scale.Arguments().AddFloat(1.0f);
    scale.Arguments().AddFloat(2.0f);
    scale.Arguments().AddFloat(3.0f);
    // Compared exactly: the inputs are small whole numbers that a float holds without rounding.
    EXPECT_EQ(*static_cast<float*>(mono_object_unbox(scale.Invoke())), 9.0f);

    ScriptingInvocation counter(TestClass("NativeCallers"), "CounterRoundTrip");
    counter.Arguments().AddInt(17);
    EXPECT_EQ(Unbox(counter.Invoke()), 17);
}

TEST_F(ScriptingInvoke, InternalCallsRaiseManagedExceptionsForBadInput)
{
    // The managed method catches what the native call raised and returns the class name, a colon
    // and the message.
    EXPECT_EQ(CallStringMethod("RaiseAndCatch", "seven"), "ArgumentException:bad argument: seven");
    EXPECT_EQ(CallStringMethod("RequireNull"), "NullReferenceException:(null)");
    EXPECT_EQ(CallStringMethod("EchoNull"), "NullReferenceException");

    LogCapture log;
    ScriptingInvocation uncaught(TestClass("NativeCallers"), "RaiseUncaught");
    uncaught.Arguments().AddString("escaped");
    // Nothing in the script catches this one, so it ends in the invocation like an exception
    // thrown by script code.
    EXPECT_EQ(uncaught.Invoke(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "ArgumentException: bad argument: escaped");
    EXPECT_NE(log.Entries()[0].stackTrace.find("NativeCallers:RaiseUncaught"), std::string::npos);
}

TEST_F(ScriptingInvoke, StaticCallsByClassAndByName)
{
    // Each entry points at one argument: a string is passed as the object itself, a value type by
    // its address, as the flag further down is.
    void* args[] = {ScriptingStringNew("by class")};
    LogCapture log;
    EXPECT_EQ(CallStaticMethodByClass(TestClass("Calculator"), "Throw", args), nullptr);
    EXPECT_TRUE(log.Contains("InvalidOperationException: by class"));

    // A method that is not found gives null and a message, with no exception. The search by class
    // name words its message differently.
    EXPECT_EQ(CallStaticMethodByClass(TestClass("Calculator"), "Missing", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't call method Missing in class Calculator because it wasn't found."));
    EXPECT_EQ(CallStaticMethodByClassName("NoSuchClass", "Run", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't call method Run because the class NoSuchClass or method couldn't be found."));

    // Engine namespaces: the stack-trace helper answers a static call by name.
    void* postArgs[] = {ScriptingStringNew("  at A.B.C () [0x00000] in x.cs:3"), nullptr};
    mono_bool strip = 1;
    postArgs[1] = &strip;
    MonoObject* text = CallStaticMethodByClassName("StackTraceUtility", "PostprocessStacktrace", postArgs);
    // The rewrite puts a colon before the method name, drops the code offset and turns the
    // trailing file and line into the "(at file:line)" form that the file and line parser reads.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(text)), "A.B:C () (at x.cs:3)\n");
}

TEST_F(ScriptingInvoke, ThreadAttachmentIsCountedAndLimitedToFourThreads)
{
    MonoDomain* domain = mono_get_root_domain();
    // Runs on a new thread because attachment belongs to a thread, and a new one starts without
    // any.
    std::thread([&] {
        EXPECT_FALSE(IsScriptingThreadAttached());
        EXPECT_NE(AttachCurrentThreadToScripting(domain), 0u);
        // A second attach on the same thread raises its count to 2. The first detach leaves it
        // attached, the second lets go, and a third has nothing left to undo and returns false.
        EXPECT_NE(AttachCurrentThreadToScripting(domain), 0u);
        EXPECT_TRUE(DetachCurrentThreadFromScripting());
        EXPECT_TRUE(IsScriptingThreadAttached());
        // Calls into scripts work on the attached thread.
        ScriptingInvocation add(TestClass("Calculator"), "Add");
        add.Arguments().AddInt(1);
        add.Arguments().AddInt(2);
        EXPECT_NE(add.Invoke(), nullptr);
        EXPECT_TRUE(DetachCurrentThreadFromScripting());
        EXPECT_FALSE(DetachCurrentThreadFromScripting());
    }).join();

    // Holds all four threads attached at the same moment. Otherwise one might detach before the
    // next attached, and the limit would not be reached.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> holders;
    std::vector<std::future<unsigned long>> attached;
    for (int i = 0; i < 4; ++i)
    {
        std::promise<unsigned long> result;
        attached.push_back(result.get_future());
        // The promise moves into the lambda because the local one dies with this pass of the loop.
        // Everything else is captured by reference and must outlive the joins at the end.
        holders.emplace_back([&, result = std::move(result)]() mutable {
            result.set_value(AttachCurrentThreadToScripting(domain));
            released.wait();
            DetachCurrentThreadFromScripting();
        });
    }
    // Waiting for each result ensures that all four places are taken before the fifth thread
    // tries.
    for (auto& f : attached)
        EXPECT_NE(f.get(), 0u);
    std::thread([&] {
        // The fifth is turned away with 0. A refused attach does not count, so there is nothing to
        // detach.
        EXPECT_EQ(AttachCurrentThreadToScripting(domain), 0u);
        EXPECT_FALSE(DetachCurrentThreadFromScripting());
    }).join();
    // Must come before the joins, since the holders wait for it and would not finish.
    release.set_value();
    for (std::thread& t : holders)
        t.join();
}

TEST_F(ScriptingInvoke, UnattachedThreadIsRefused)
{
    LogCapture log;
    std::thread([&] {
        // The call must return null with a message and must not enter the runtime from a thread it
        // does not know.
        EXPECT_EQ(CallStaticMethodByClass(TestClass("Calculator"), "EmptyStatic", nullptr), nullptr);
    }).join();
    ASSERT_TRUE(log.Contains("Thread is not attached to scripting runtime"));
    EXPECT_EQ(log.Entries().back().mode, 0x40001);
}

// A stack trace with the file and line expected from it. An empty file and line -1 mean that no
// frame was found.
struct StackTraceCase
{
    const char* trace;
    const char* file;
    int line;
};

TEST(ScriptingStackTrace, FileAndLineOfTheFirstScriptFrame)
{
    // The base folder is shared by the whole process, so it is put back at the end for other
    // tests.
    const std::string savedBase = GetScriptingBaseFolder();
    SetScriptingBaseFolder("/project");
    // A relative path or one below the base folder counts as a script, and the first such frame
    // wins, even after an engine frame. With none, the first frame is taken, as for Api.cs:10.
    // Backslashes come back as forward slashes.
    const StackTraceCase cases[] = {
        {"A:B () (at Assets/Rider.cs:42)\n", "Assets/Rider.cs", 42},
        {"E:F () (at /engine/Src/Api.cs:10)\nA:B () (at Assets/Rider.cs:7)\n", "Assets/Rider.cs", 7},
        {"E:F () (at /engine/Src/Api.cs:10)\nG:H () (at /engine/Other.cs:3)\n", "/engine/Src/Api.cs", 10},
        {"A:B () (at /project/Assets/X.cs:5)\nC:D () (at Y.cs:9)\n", "/project/Assets/X.cs", 5},
        {"A:B () (at Assets\\Win\\Path.cs:12)\n", "Assets/Win/Path.cs", 12},
        {"no frames here", "", -1},
        {"", "", -1},
    };
    for (const StackTraceCase& c : cases)
    {
        std::string file;
        // The starting values equal the result for a trace without frames, so the parser may set
        // them or leave them alone in those cases.
        int line = -1;
        ParseStackTraceFileLine(c.trace, line, file);
        EXPECT_EQ(file, c.file) << c.trace;
        EXPECT_EQ(line, c.line) << c.trace;
    }
    SetScriptingBaseFolder(savedBase);
}

TEST(ScriptingRaise, NullChecksPassNonNullPointersThrough)
{
    int value = 0;
    // The pointer comes back unchanged, so a check can wrap an argument in place. Only the
    // non-null side is tested here.
    EXPECT_EQ(RaiseNullExceptionIfNull(&value), &value);
    EXPECT_EQ(RaiseNullExceptionIfNullArgument(&value), &value);
}
