/*
 * Splits and checks tab-separated fields, and replaces a file by way of a temporary one. The
 * parsers set their output only once the whole field has passed, so a refused field leaves the
 * caller's value as it was.
 */
#include "Social/SocialTextRecords.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Files/PathUtilities.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::vector<std::string> SplitSocialRecord(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t tab = line.find('\t', start);
        // Empty fields are kept: "a\t\tb" gives three, and an empty line gives one.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool IsSocialFieldText(const std::string& text)
{
    return text.find_first_of("\t\r\n") == std::string::npos;
}

bool ParseSocialInt64(const std::string& text, int64_t& out)
{
    // strtoll would skip a leading space and take a plus sign.
    if (text.empty() || text[0] == ' ' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // "12x" stops before the end; overflow shows only in errno, hence cleared beforehand.
    if (end != text.c_str() + text.size() || errno == ERANGE)
        return false;
    out = v;
    return true;
}

bool ParseSocialPercent(const std::string& text, float& out)
{
    if (text.empty() || text[0] == ' ')
        return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof also reads "nan", which would slip past both range comparisons.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0f || v > 100.0f)
        return false;
    out = v;
    return true;
}

bool ParseSocialFlag(const std::string& text, bool& out)
{
    if (text != "0" && text != "1")
        return false;
    out = text == "1";
    return true;
}

bool WriteSocialFileAtomically(const std::string& path, const std::string& text)
{
    const std::string folder = PathParent(path);
    if (!folder.empty())
        CreateDirectoryRecursive(folder);
    // Written in the same folder, so the rename need not cross file systems.
    const std::string temporary = path + ".tmp";
    return WriteWholeFile(text.data(), text.size(), temporary) && RenamePath(temporary, path);
}
