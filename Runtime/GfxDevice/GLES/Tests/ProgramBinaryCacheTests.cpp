/*
 * Builds GPU programs from text and checks, by counting recorded GL calls and looking at files on
 * disk, when a program is loaded from its cached binary and when it is compiled. The tag put into
 * a program's text decides its cache file, so building the same text twice is how a test asks for
 * a hit. Calls are counted from the last ResetCalls, which has to come before the creation being
 * measured. Tests that need binaries skip themselves when the device reports no support.
 */
#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/ProgramBinaryCache.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/File.h"
#include "Foundation/Math/Color.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <set>

namespace
{
// The driver hands out binaries only while its own shader cache is on; the executables also
// run with it switched off.
bool DriverCacheOff() { return std::getenv("MESA_SHADER_CACHE_DISABLE") != nullptr; }

class ProgramBinaryCacheTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ResetStates(0, 0, 0);
    }

    // A program text of its own per test, so that no test finds another's file.
    std::string Text(const char* tag)
    {
        // The tag is a comment line in the fragment text: it changes the text that CacheFile
        // derives the path from, but not what the shader draws.
        return ProgramText(kPassVertex, std::string("// ") + tag + "\n" + kPassFragment);
    }
    static std::string CacheFile(const MadeProgram& made)
    {
        return GetProgramBinaryCachePath(made.program->GetVertexText(), made.program->GetFragmentText());
    }
    void ExpectDraws(MadeProgram& made)
    {
        // A failed ASSERT leaves only this helper, which keeps Apply off an unsupported program;
        // the calling test goes on.
        ASSERT_TRUE(made.program->IsSupported());
        made.program->Apply(*made.output.params, nullptr);
        const uint8_t red[4] = {255, 0, 0, 255};
        DrawTriangles(Quad(-1, -1, 1, 1, 0), red);
        EXPECT_TRUE(PixelNear(30, 30, 255, 0, 0, 255)) << PixelText(30, 30);
    }
};

TEST_F(ProgramBinaryCacheTest, ProgramsBuildWithOrWithoutTheDriverCache)
{
    EXPECT_EQ(gGraphicsCaps.hasBinaryShaders, !DriverCacheOff());
    MadeProgram made(Text("either way"));
    ExpectDraws(made);
    if (gGraphicsCaps.hasBinaryShaders)
    {
        EXPECT_EQ(GetProgramBinaryCacheFolder(), CachesFolder() + "/OrbelShaderCache/");
        EXPECT_TRUE(FileExistsAtPath(CacheFile(made)));
    }
}

TEST_F(ProgramBinaryCacheTest, SecondCreationLoadsTheBinary)
{
    if (!gGraphicsCaps.hasBinaryShaders)
        GTEST_SKIP() << "no program binaries with the driver cache off";
    {
        // The scope ends the first program before the second is made, so the file is what the
        // second one can reuse.
        MadeProgram first(Text("second creation"));
        EXPECT_EQ(CountCalls("glCompileShader"), 2);
        EXPECT_EQ(CountCalls("glGetProgramBinary"), 1) << CallList();
        // 44 bytes come before the format word (the bare-binary case below erases just those) and
        // the word takes 4, so a size above 48 means that binary bytes follow.
        EXPECT_GT(FileSizeAtPath(CacheFile(first)), 48u);
    }
    ResetCalls();
    MadeProgram second(Text("second creation"));
    EXPECT_EQ(CountCalls("glProgramBinary"), 1) << CallList();
    EXPECT_EQ(CountCalls("glCompileShader"), 0);
    // Nothing was compiled for this program, so the attribute location has to come back with the
    // binary.
    EXPECT_EQ(glGetAttribLocation(second.GL(), "_glesColor"), 1);
    ExpectDraws(second);
}

TEST_F(ProgramBinaryCacheTest, DamagedOrForeignFilesAreBuiltFromText)
{
    if (!gGraphicsCaps.hasBinaryShaders)
        GTEST_SKIP() << "no program binaries with the driver cache off";
    struct Case
    {
        const char* what;
        void (*damage)(std::string& bytes);
    };
    // The flipped byte at size / 2 + 24 is inside the file and past its first 48 bytes whenever
    // the file is longer than 48: in a file of 1000 bytes it is byte 524. The last case keeps the
    // length, so only the contents can give it away.
    const Case cases[] = {
        {"shorter than a format word", [](std::string& b) { b.resize(3); }},
        {"cut inside the binary", [](std::string& b) { b.resize(b.size() - 7); }},
        {"a flipped binary byte", [](std::string& b) { b[b.size() / 2 + 24] ^= 0x5A; }},
        {"another driver's file", [](std::string& b) { b[24] ^= 1; }},   // renderer hash
        {"a bare driver binary", [](std::string& b) { b.erase(0, 44); }}, // format word and binary only
        {"not a cache file", [](std::string& b) { b.assign(b.size(), 'x'); }},
    };
    for (const Case& c : cases)
    {
        const std::string text = Text(c.what);
        std::string path;
        {
            MadeProgram made(text);
            path = CacheFile(made);
        }
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes)) << c.what;
        c.damage(bytes);
        ASSERT_TRUE(WriteWholeFile(bytes.data(), bytes.size(), path));
        ClearLogs();
        ResetCalls();
        {
            MadeProgram rebuilt(text);
            // Zero calls means that the damage is found before the driver is handed the bytes, not
            // by the driver turning them down.
            EXPECT_EQ(CountCalls("glProgramBinary"), 0) << c.what;
            EXPECT_EQ(CountCalls("glCompileShader"), 2) << c.what;
            ExpectDraws(rebuilt);
            EXPECT_TRUE(Errors().empty()) << c.what << ": " << Errors().front();
        }
        // The file was written again and serves the next creation.
        ResetCalls();
        MadeProgram again(text);
        EXPECT_EQ(CountCalls("glProgramBinary"), 1) << c.what;
    }
}

TEST_F(ProgramBinaryCacheTest, ClearingLeavesAnEmptyFolder)
{
    if (!gGraphicsCaps.hasBinaryShaders)
        GTEST_SKIP() << "no program binaries with the driver cache off";
    {
        MadeProgram made(Text("clearing"));
    }
    std::set<std::string> entries;
    ASSERT_TRUE(ListDirectoryEntries(GetProgramBinaryCacheFolder(), entries));
    EXPECT_FALSE(entries.empty());
    ClearProgramBinaryCache();
    EXPECT_TRUE(DirectoryExistsAtPath(GetProgramBinaryCacheFolder()));
    // Emptied by hand, so that names from the first listing cannot be taken for files that
    // survived.
    entries.clear();
    ASSERT_TRUE(ListDirectoryEntries(GetProgramBinaryCacheFolder(), entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(ProgramBinaryCacheTest, RenderersAndFoldersThatKeepTheCacheOff)
{
    GraphicsCaps caps = gGraphicsCaps;
    for (const char* renderer : {"Vivante GC1000 core", "Immersion.16"})
    {
        caps.rendererString = renderer;
        EXPECT_FALSE(InitProgramBinaryCache(caps)) << renderer;
    }
    // With the real renderer back, a refusal below can only be due to the folder.
    caps.rendererString = gGraphicsCaps.rendererString;
    const std::string folder = GetProgramBinaryCacheFolder();
    // No caches folder, or a relative one, would put the cache where nobody asked for it.
    for (const char* caches : {"", "relative/Caches"})
    {
        SetCachesFolder(caches);
        EXPECT_FALSE(InitProgramBinaryCache(caps)) << caches;
    }
    SetCachesFolder(CachesFolder());
    RemovePathRecursively("relative");
    EXPECT_EQ(GetProgramBinaryCacheFolder(), folder);
    // Also leaves the cache set up with the real caps for the tests that run after this one.
    EXPECT_EQ(InitProgramBinaryCache(caps), gGraphicsCaps.hasBinaryShaders);
}
}
