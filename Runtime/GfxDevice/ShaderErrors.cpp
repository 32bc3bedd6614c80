/*
 * Orders, adds, searches and prunes the shader messages kept in m_Records.
 */
#include "GfxDevice/GpuProgram.h"

#include <iterator>
#include <tuple>

bool ShaderErrors::Record::operator<(const Record& o) const
{
    // Tuples compare field by field from the left, so text decides before platform or line, and
    // two records are equivalent when all seven fields match.
    return std::tie(message, messageDetails, platform, api, line, warning, runtime) <
           std::tie(o.message, o.messageDetails, o.platform, o.api, o.line, o.warning, o.runtime);
}

void ShaderErrors::AddError(const std::string& message, int line, bool warning, bool runtime)
{
    Record record;
    record.message = message;
    record.line = line;
    record.warning = warning;
    record.runtime = runtime;
    m_Records.insert(record);
}

bool ShaderErrors::HasErrorRecords() const
{
    for (const Record& record : m_Records)
        if (!record.warning)
            return true;
    return false;
}

void ShaderErrors::RemoveNonRuntimeRecords()
{
    // erase returns the iterator after the removed record, so the walk never advances from an
    // erased one.
    for (auto it = m_Records.begin(); it != m_Records.end();)
        it = it->runtime ? std::next(it) : m_Records.erase(it);
}
