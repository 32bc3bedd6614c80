#pragma once

#include <string>
#include <vector>

// Stores the process arguments (the program path included) and reads the "-batchmode" and
// "-automated" flags from them.
void SetupArgv(int argumentCount, const char* const* arguments);

// Whether some argument equals "-" + name, ASCII case ignored.
bool HasArgument(const char* name);
// The arguments after the first "-" + name, up to the next argument starting with '-'.
std::vector<std::string> GetArgumentValues(const char* name);
// The first of those values, or an empty string.
std::string GetFirstArgumentValue(const char* name);

bool IsBatchMode();
bool IsAutomated();
// Neither batch mode nor automated.
bool IsHumanControllingUs();
