#pragma once

#include <string>

// A folder of one test's own, made under TMPDIR (else /tmp) and removed with everything in it when
// the object goes. A folder that cannot be made fails the test (Path() is then empty).
class ScopedTempFolder
{
public:
    explicit ScopedTempFolder(const char* prefix = "orbel-test-");
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    const char* c_str() const { return m_Path.c_str(); }
    // A path inside the folder.
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }
    bool Valid() const { return !m_Path.empty(); }

private:
    std::string m_Path;
};

// The folder temporary files go in: TMPDIR when set and not empty, else /tmp.
std::string TemporaryRoot();
// Makes a new folder in TemporaryRoot() named by the prefix and six random characters and answers
// its path; the caller removes it. A folder that cannot be made fails the test and answers "".
std::string MakeTemporaryFolder(const char* prefix);
