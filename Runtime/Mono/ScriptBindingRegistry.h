#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Mono/ScriptingTypes.h"

// One generated binding family: the internal calls of one table, by full name
// ("OrbelEngine.Transform::INTERNAL_get_position") with their native entry points.
struct ScriptBindingEntry
{
    const char* name;
    const void* function;
};

struct ScriptBindingFamily
{
    const char* name;
    const ScriptBindingEntry* entries;
    std::size_t count;
};

// Families join the registration list from static initialisers of the generated sources; when
// the runtime already runs, the family's calls are registered at once.
void AddScriptBindingFamily(const ScriptBindingFamily& family);

// Registers every family's internal calls with the runtime (once, after the root domain exists).
void RegisterScriptBindings();
// The runtime has shut down: the registered names are released; the families stay.
void ForgetScriptBindings();

bool IsInternalCallRegistered(const std::string& fullName);
std::vector<std::string> GetRegisteredInternalCalls();
// Every family's internal calls in the order they are registered (families, then table order).
std::vector<std::string> GetInternalCallsInRegistrationOrder();

// Internal calls declared by the classes of an assembly image, as "Namespace.Class::Method".
std::vector<std::string> GetDeclaredInternalCalls(ScriptingImagePtr image);
