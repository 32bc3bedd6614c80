/*
 * Looks up command-line options in the argument array handed to SetupArgv. The array is kept by
 * pointer and not copied, so it must outlive the lookups. The two mode flags are computed once in
 * SetupArgv, while the other queries scan the array on each call through FindArgument.
 */
#include "Foundation/Utilities/CommandLine.h"

#include "Foundation/Utilities/Word.h"

namespace
{
int s_ArgumentCount = 0;
const char* const* s_Arguments = nullptr;
bool s_BatchMode = false;
bool s_Automated = false;

int FindArgument(const char* name)
{
    for (int i = 0; i < s_ArgumentCount; ++i)
    {
        const char* argument = s_Arguments[i];
        if (argument && argument[0] == '-' && StrICmp(argument + 1, name) == 0)
            return i;
    }
    return -1;
}
}

void SetupArgv(int argumentCount, const char* const* arguments)
{
    s_ArgumentCount = arguments ? argumentCount : 0;
    s_Arguments = arguments;
    // HasArgument reads the stored array, so the flags must come after the two assignments above.
    s_BatchMode = HasArgument("batchmode");
    s_Automated = HasArgument("automated");
}

bool HasArgument(const char* name)
{
    return FindArgument(name) >= 0;
}

std::vector<std::string> GetArgumentValues(const char* name)
{
    std::vector<std::string> values;
    int index = FindArgument(name);
    if (index < 0)
        return values;
    // Values end at a leading '-', so "-size 10 20 -x" gives "10" and "20", and a negative number
    // cannot be a value.
    for (int i = index + 1; i < s_ArgumentCount && s_Arguments[i] && s_Arguments[i][0] != '-'; ++i)
        values.emplace_back(s_Arguments[i]);
    return values;
}

std::string GetFirstArgumentValue(const char* name)
{
    std::vector<std::string> values = GetArgumentValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsBatchMode()
{
    return s_BatchMode;
}

bool IsAutomated()
{
    return s_Automated;
}

bool IsHumanControllingUs()
{
    return !s_BatchMode && !s_Automated;
}
