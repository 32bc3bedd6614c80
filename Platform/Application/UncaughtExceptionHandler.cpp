/*
 * Replaces the terminate handler with one that writes the exception's type, message and call stack
 * to the platform log as one entry, then hands over to the handler that was there before. The
 * helpers read the current exception and give fixed words when terminate was called without one.
 */
#include "Application/UncaughtExceptionHandler.h"

#include "Application/PlatformLog.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

namespace
{
std::terminate_handler gPreviousHandler = nullptr;
std::atomic<bool> gReporting{false};

std::string ExceptionTypeName()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return "no exception";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    // The mangled name stands in when demangling fails.
    std::string name = status == 0 && demangled != nullptr ? demangled : type->name();
    // __cxa_demangle allocates with malloc, hence free; null is fine.
    std::free(demangled);
    return name;
}

std::string ExceptionMessage()
{
    std::exception_ptr current = std::current_exception();
    if (!current)
        return "terminate called";
    try
    {
        std::rethrow_exception(current);
    }
    catch (const std::exception& exception)
    {
        return exception.what();
    }
    catch (...)
    {
    }
    // Something not derived from std::exception, such as an int, has no text to give.
    return std::string();
}

std::string CallStack()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += '\n';
        text += symbols != nullptr ? symbols[i] : "?";
    }
    std::free(symbols);
    return text;
}

[[noreturn]] void LogUncaughtException()
{
    // A failure while reporting ends the process at once.
    if (gReporting.exchange(true))
        std::abort();
    const std::string type = ExceptionTypeName();
    const std::string message = ExceptionMessage();
    const std::string stack = CallStack();
    PlatformLog("Uncaught exception: %s: %s\n%s", type.c_str(), message.c_str(), stack.c_str());
    if (gPreviousHandler != nullptr)
        gPreviousHandler();
    std::abort();
}
}

void InstallUncaughtExceptionHandler()
{
    std::terminate_handler previous = std::set_terminate(LogUncaughtException);
    // Installing twice must not record this handler as its own predecessor, or the real one would
    // be lost.
    if (previous != LogUncaughtException)
        gPreviousHandler = previous;
}
