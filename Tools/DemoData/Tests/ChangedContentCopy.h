#pragma once

// A test's copy of one of the demo's content files with its first `from` written `to`, in a
// folder of the test's, and the place of the change ("PATH:LINE:COLUMN", counted from 1), where
// the builder's error for a fault the change makes begins.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "DemoData/DemoDataWriter.h"

inline std::string WriteChangedContentCopy(const std::string& folder, const std::string& file, const std::string& from, const std::string& to)
{
    std::ifstream in(std::string(kDemoContentFolder) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const size_t at = content.find(from);
    EXPECT_NE(at, std::string::npos) << file << " holds no '" << from << "'";
    if (at == std::string::npos)
        return "";
    content.replace(at, from.size(), to);
    std::ofstream(folder + "/" + file) << content;
    const std::string before = content.substr(0, at);
    const size_t line = size_t(std::count(before.begin(), before.end(), '\n')) + 1;
    const size_t lineStart = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
    return folder + "/" + file + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}
