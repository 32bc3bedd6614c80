/*
 * Records serialization log messages in one static list, which the captureless hook can reach.
 * Construction empties the list and installs the hook and destruction removes it, so captures must
 * not overlap: an inner one would wipe the outer one's entries and end its recording.
 */
#pragma once
#include "Serialization/SerializationLog.h"
#include <string>
#include <vector>

// Collects the messages logged while it lives.
struct LogCapture
{
    struct Entry
    {
        std::string message;
        int mode;
    };
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }
    LogCapture()
    {
        Entries().clear();
        SetSerializationLogHook([](const std::string& m, int mode) { Entries().push_back({m, mode}); });
    }
    ~LogCapture() { SetSerializationLogHook(nullptr); }
    size_t Count() const { return Entries().size(); }
    // An index past the end throws std::out_of_range.
    const std::string& Message(size_t i) const { return Entries().at(i).message; }
    bool Contains(const std::string& text) const
    {
        for (auto& e : Entries())
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }
};
