/*
 * Google Test cases that check the preference store through its calls and through the bytes in its
 * file. The fixture gives every test a temporary folder and points the static PlayerPrefs store at
 * a file there; Restart syncs and reopens that file, so a test can compare live values with
 * reloaded ones. Small helpers build file records by hand, so reading is checked without relying
 * on the store's own writer. The last test needs no store and checks only how an identifier
 * becomes a file name.
 */
#include "Preferences/PlayerPrefs.h"
#include "Preferences/PreferencesFile.h"

#include "TestSupport/LogCapture.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// A file that cannot be opened reads as an empty string, so comparing with non-empty expected
// bytes also proves that the file exists.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes can be read by the
    // next store call. Earlier content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The file format, written independently of the store: header, then length-prefixed records.
std::string U32(uint32_t v)
{
    // Lowest byte first, whatever the machine's own order: 99 becomes 63 00 00 00 in hexadecimal.
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
// The leading length does not count its own four bytes. For code 'q', key "first" and an
// eight-byte value the body is 1 + 4 + 5 + 8 = 18 bytes and the whole record 22.
std::string Record(char code, const std::string& key, const std::string& value)
{
    std::string body = std::string(1, code) + U32(uint32_t(key.size())) + key + value;
    return U32(uint32_t(body.size())) + body;
}
std::string Int64(long long v)
{
    // Low half first, so the eight bytes together are little-endian as well.
    return U32(uint32_t(v)) + U32(uint32_t(uint64_t(v) >> 32));
}
std::string Double(double d)
{
    uint64_t bits;
    // Copies the bit pattern instead of converting the number, so the file gets the exact double.
    std::memcpy(&bits, &d, sizeof(bits));
    return Int64((long long)bits);
}
const std::string kHeader = "ORBPREF1";

class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("orbel-prefs-");
        m_Path = m_Folder + "/com.orbel.test.prefs";
        PlayerPrefs::UseFile(m_Path);
    }
    void TearDown() override
    {
        // The store is pointed away from m_Path before its files are removed.
        PlayerPrefs::UseFile(std::string());
        std::remove(m_Path.c_str());
        std::remove((m_Path + ".damaged").c_str());
        // rmdir removes only an empty folder, so a test that makes further files there has to
        // delete them itself.
        rmdir(m_Folder.c_str());
    }
    // The application ends and starts again: the store reads its file afresh.
    void Restart()
    {
        // Sync has to come before UseFile, so that values set so far are in the file when it is
        // read again.
        PlayerPrefs::Sync();
        PlayerPrefs::UseFile(m_Path);
    }
    std::string m_Folder;
    std::string m_Path;
};
}

TEST_F(PlayerPrefsTest, EachKindReadsBackOnlyAsItselfAlsoAfterARestart)
{
    const float tenth = 0.1f;
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetFloat("volume", tenth);
    PlayerPrefs::SetString("name", "Rider \xC3\xA9");
    // The first pass checks the live values; the Restart at its end makes the second pass check
    // what came back from the file.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "before the restart" : "after the restart");
        struct Case
        {
            // The defaults 9, 1.5f and "d" differ from the stored values, so they show a getter of
            // the wrong kind: "level" holds 7, yet GetFloat must give 1.5f and not 7.0f.
            const char* key;
            int asInt;
            float asFloat;
            std::string asString;
        } cases[] = {
            {"level", 7, 1.5f, "d"},
            {"volume", 9, tenth, "d"},
            {"name", 9, 1.5f, "Rider \xC3\xA9"},
            {"missing", 9, 1.5f, "d"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.asInt, PlayerPrefs::GetInt(c.key, 9)) << c.key;
            const float f = PlayerPrefs::GetFloat(c.key, 1.5f);
            // Compares bits, because 0.1f has no exact binary form and any detour through rounded
            // text could change it.
            EXPECT_EQ(0, std::memcmp(&f, &c.asFloat, sizeof(f))) << c.key << ": " << f;
            EXPECT_EQ(c.asString, PlayerPrefs::GetString(c.key, "d")) << c.key;
            EXPECT_EQ(std::string(c.key) != "missing", PlayerPrefs::HasKey(c.key)) << c.key;
        }
        EXPECT_EQ(3u, PlayerPrefs::GetKeyCount());
        Restart();
    }
}

TEST_F(PlayerPrefsTest, KeysWithAtSignsNameTheSamePreferenceAsWithUnderscores)
{
    PlayerPrefs::SetInt("best@track@1", 42);
    EXPECT_EQ(42, PlayerPrefs::GetInt("best_track_1", 0));
    EXPECT_TRUE(PlayerPrefs::HasKey("best@track@1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("best_track_1"));
    PlayerPrefs::SetInt("best_track@1", 43);
    EXPECT_EQ(43, PlayerPrefs::GetInt("best@track_1", 0));
    // A count of one shows that the spellings share a single entry and are not kept side by side.
    EXPECT_EQ(1u, PlayerPrefs::GetKeyCount());
}

TEST_F(PlayerPrefsTest, DeletedKeysReadAsDefaultsAndStayGoneAfterARestart)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "two");
    PlayerPrefs::SetFloat("c", 3.0f);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(5, PlayerPrefs::GetInt("a", 5));
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ("two", PlayerPrefs::GetString("b"));
    PlayerPrefs::DeleteAll();
    Restart();
    EXPECT_EQ(0u, PlayerPrefs::GetKeyCount());
    EXPECT_EQ(2.5f, PlayerPrefs::GetFloat("c", 2.5f));
}

TEST_F(PlayerPrefsTest, KeysAndTextsThatAreNotUTF8BecomeEmpty)
{
    // C3 starts a two-byte sequence that never ends here. The whole key becomes empty, not
    // shortened to "bad", and the empty key is still usable.
    PlayerPrefs::SetString("bad\xC3", "kept");
    EXPECT_EQ("kept", PlayerPrefs::GetString(""));
    // ED A0 80 would encode a surrogate, which UTF-8 forbids. The key stays present with an empty
    // text, so the default "d" is not returned.
    PlayerPrefs::SetString("text", "x\xED\xA0\x80y");
    EXPECT_TRUE(PlayerPrefs::HasKey("text"));
    EXPECT_EQ("", PlayerPrefs::GetString("text", "d"));
}

TEST_F(PlayerPrefsTest, NumbersStoredWithOtherTypeCodesKeepTheirKind)
{
    // What another writer of the store may leave: a 32-bit integer and a double.
    WriteFile(m_Path, kHeader + Record('i', "lives", Int64(3)) + Record('d', "speed", Double(12.25)) +
                          Record('@', "who", U32(3) + "Ada"));
    // The file was written after SetUp had already named it, so this passes only if the store puts
    // off reading until the first access.
    EXPECT_EQ(3, PlayerPrefs::GetInt("lives", 0));
    EXPECT_EQ(0.5f, PlayerPrefs::GetFloat("lives", 0.5f));
    EXPECT_EQ(12.25f, PlayerPrefs::GetFloat("speed", 0.0f));
    EXPECT_EQ(-1, PlayerPrefs::GetInt("speed", -1));
    EXPECT_EQ("Ada", PlayerPrefs::GetString("who"));
}

TEST_F(PlayerPrefsTest, DamagedFilesLoseOnlyTheirBadRecordsWithOneErrorNamingTheFile)
{
    const std::string good = Record('q', "first", Int64(1));
    // The first case keeps 9 bytes of its last record: length, code and key length, but no key. In
    // the third the text claims 99 bytes and has 3, yet the record's own length is right, so the
    // good record after it is still found.
    struct Case
    {
        const char* what;
        std::string bytes;
        size_t keysLeft;
    } cases[] = {
        {"cut inside the last record", kHeader + good + Record('q', "second", Int64(2)).substr(0, 9), 1},
        {"unknown type code between good records", kHeader + good + Record('?', "odd", Int64(0)) + Record('f', "third", U32(0)), 2},
        {"value longer than its record", kHeader + Record('@', "s", U32(99) + "abc") + good, 1},
        {"record length past the end", kHeader + good + U32(1000) + "q", 1},
        {"not a preferences file", "hello, world", 0},
    };
    for (const Case& c : cases)
    {
        WriteFile(m_Path, c.bytes);
        PlayerPrefs::UseFile(m_Path);
        // The capture starts after UseFile and must still see the error, which the first access
        // below brings out by reading the file.
        LogCapture log;
        EXPECT_EQ(c.keysLeft, PlayerPrefs::GetKeyCount()) << c.what;
        // ASSERT stops the test here, since the next line indexes the first entry.
        ASSERT_EQ(1u, LogCapture::s_Entries.size()) << c.what;
        EXPECT_NE(std::string::npos, LogCapture::s_Entries[0].message.find(m_Path)) << c.what;
        // The damaged file is kept aside; the next write holds what could be read.
        EXPECT_EQ(c.bytes, ReadFile(m_Path + ".damaged")) << c.what;
        Restart();
        EXPECT_EQ(c.keysLeft, PlayerPrefs::GetKeyCount()) << c.what;
        EXPECT_TRUE(LogCapture::s_Entries.size() == 1) << c.what << ": the rewritten file reads cleanly";
        if (c.keysLeft > 0)
        {
            EXPECT_EQ(1, PlayerPrefs::GetInt("first", 0)) << c.what;
        }
    }
}

TEST_F(PlayerPrefsTest, BooleanPreferencesAreYesAndNo)
{
    SetBoolPreference("StatsDone", true);
    EXPECT_EQ("yes", PlayerPrefs::GetString("StatsDone"));
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));
    SetBoolPreference("StatsDone", false);
    EXPECT_FALSE(GetBoolPreference("StatsDone", true));
    PlayerPrefs::SetString("StatsDone", "YES");
    EXPECT_TRUE(GetBoolPreference("StatsDone", true));
    // "YES" is neither of the two stored words, so the caller's default comes back, first true and
    // then false.
    EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    PlayerPrefs::SetInt("StatsDone", 1);
    EXPECT_FALSE(GetBoolPreference("StatsDone", false));
}

TEST_F(PlayerPrefsTest, TheSlotReachesTheSameStore)
{
    IPlayerPrefs& store = GetPlayerPrefsStore();
    store.SetInt("OrbelGraphicsQuality", 2);
    store.SetFloat("f", 0.25f);
    store.SetString("s", "t");
    EXPECT_EQ(2, PlayerPrefs::GetInt("OrbelGraphicsQuality"));
    EXPECT_EQ(0.25f, store.GetFloat("f", 0));
    EXPECT_EQ("t", store.GetString("s", ""));
    store.Sync();
    EXPECT_EQ(kHeader, ReadFile(m_Path).substr(0, kHeader.size()));
    store.DeleteKey("s");
    EXPECT_FALSE(store.HasKey("s"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("f"));
}

TEST_F(PlayerPrefsTest, SettersReportAStoreThatCannotBeWritten)
{
    EXPECT_TRUE(PlayerPrefs::SetInt("kept", 1));
    // The store's folder would have to be made inside a regular file.
    const std::string blocker = m_Folder + "/not-a-folder";
    WriteFile(blocker, "x");
    // The path runs through a regular file, so no folder can be created there and every write has
    // to fail.
    PlayerPrefs::UseFile(blocker + "/Preferences/app.prefs");
    IPlayerPrefs& store = GetPlayerPrefsStore();
    EXPECT_FALSE(store.SetInt("lost", 1));
    EXPECT_FALSE(store.SetFloat("lost", 1.0f));
    EXPECT_FALSE(store.SetString("lost", "x"));
    EXPECT_EQ("x", PlayerPrefs::GetString("lost")) << "the value is still there for this run";
    // Otherwise the rmdir in TearDown would find the folder not empty.
    std::remove(blocker.c_str());
}

// Bytes other than letters, digits, dots, dashes and underscores become underscores one by one, so
// a two-byte é gives two of them. An empty identifier or one that starts with a dot gives the
// fallback name.
TEST(PreferencesFileName, TheBundleIdentifierCannotSteerThePath)
{
    struct Case
    {
        const char* identifier;
        const char* name;
    } cases[] = {
        {"com.Company.ProductName", "com.Company.ProductName.prefs"},
        {"com.orbel.ride-2_x", "com.orbel.ride-2_x.prefs"},
        {"../../etc/passwd", "OrbelPlayer.prefs"},
        {"a/../../b", "a_.._.._b.prefs"},
        {".hidden", "OrbelPlayer.prefs"},
        {"", "OrbelPlayer.prefs"},
        {"com.\xC3\xA9t\xC3\xA9", "com.__t__.prefs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, PreferencesFileNameForIdentifier(c.identifier)) << c.identifier;
}
