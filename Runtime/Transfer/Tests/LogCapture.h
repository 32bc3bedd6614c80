#pragma once
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include <string>
#include <vector>

// Collects the messages logged while it lives (and keeps them off the console).
struct LogCapture
{
    static std::vector<std::string>& Entries()
    {
        static std::vector<std::string> entries;
        return entries;
    }
    LogCapture()
    {
        Entries().clear();
        SetLogEntryHandler([](const char* m, const char*, int) { Entries().push_back(m); }, true);
        SetConsoleHook([](int, const char*, va_list) { return 0; });
    }
    ~LogCapture()
    {
        SetLogEntryHandler(nullptr, false);
        SetConsoleHook(nullptr);
    }
    size_t Count() const { return Entries().size(); }
    const std::string& Message(size_t i) const { return Entries().at(i); }
    bool Contains(const std::string& text) const
    {
        for (auto& e : Entries())
            if (e.find(text) != std::string::npos)
                return true;
        return false;
    }
};
