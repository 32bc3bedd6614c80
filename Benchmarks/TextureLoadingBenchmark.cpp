// A file of 100 textures (128 x 128 RGBA32, 64 KB of pixels each), written with the data
// builder's serialized-file writer, read on a loading thread that lives through the run, uploaded
// through the texture upload queue and integrated by the main thread in frames of a 4 ms budget,
// on the ES 3.0 device; beside read() of the whole file and glTexImage2D of each texture's bytes,
// each alone and both in turn.
#include "BenchmarkInTurn.h"
#include "BenchmarkLoadingThread.h"
#include "HeadlessGfxDevice.h"

#include "Textures/Texture2D.h"
#include "Textures/TextureUploadQueue.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Images/TextureFormat.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kTextureCount = 100;
const int kSide = 128;
const size_t kPixelBytes = size_t(kSide) * kSide * 4;

void RegisterTextureClasses()
{
    RegisterClass_Texture();
    RegisterClass_Texture2D();
}

// The file's path, and the file removed when the program ends.
struct WrittenFile
{
    std::string path;
    ~WrittenFile()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
};

// The file, written once.
const std::string& TextureFile(benchmark::State& state)
{
    static WrittenFile written;
    std::string& path = written.path;
    if (!path.empty())
        return path;
    SetCurrentThreadAsMainThread();
    MemoryThreadInitialize();
    if (!EnsureHeadlessObjectRuntime(state, &RegisterTextureClasses))
        return path;
    const std::string file = (std::filesystem::temp_directory_path() / ("texture_loading_bench_" + std::to_string(getpid()))).string();
    SerializedFileWriter writer;
    std::vector<Texture2D*> textures;
    for (int i = 0; i < kTextureCount; ++i)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->InitTexture(kSide, kSide, kTexFormatRGBA32, 0, 1);
        std::memset(texture->GetRawImageData(), i, kPixelBytes);
        textures.push_back(texture);
        writer.AddObject(texture, i + 1);
    }
    writer.WriteToFile(file);
    for (Texture2D* texture : textures)
        DeleteObjectNow(texture);
    path = file;
    return path;
}

// One load through the engine: the loading thread reads the file; each frame uploads what it
// queued, then integrates, as the preload manager does; the last queued textures go up once the
// thread is done.
void LoadThroughEngine(BenchmarkLoadingThread& loader, std::vector<int>& ids)
{
    loader.LoadInFrames(ids, [] { UploadQueuedTextures(); });
    UploadQueuedTextures();
    glFinish();
}

// The loaded objects deleted and the manager cleaned up, outside the time.
void DeleteLoaded(benchmark::State& state, const std::vector<int>& ids)
{
    state.PauseTiming();
    for (int id : ids)
        DeleteObjectByInstanceID(id);
    CleanupPersistentManager();
    state.ResumeTiming();
}

// The same by the shortest route: one read() of the whole file into a buffer kept between
// loads, then glTexImage2D of each texture's bytes.
class RawLoad
{
public:
    explicit RawLoad(const std::string& path) : m_Path(path), m_Bytes(std::filesystem::file_size(path)) {}
    ~RawLoad() { GetGfxDevice().InvalidateState(); }

    void Run()
    {
        const int fd = open(m_Path.c_str(), O_RDONLY);
        size_t done = 0;
        while (fd >= 0 && done < m_Bytes.size())
        {
            const ssize_t got = read(fd, m_Bytes.data() + done, m_Bytes.size() - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        if (fd >= 0)
            close(fd);
        glGenTextures(kTextureCount, m_Textures);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < kTextureCount; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
            const size_t offset = std::min(m_Bytes.size() - kPixelBytes, size_t(i) * kPixelBytes);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Bytes.data() + offset);
        }
        glFinish();
        glDeleteTextures(kTextureCount, m_Textures);
    }

private:
    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
    GLuint m_Textures[kTextureCount];
};

void BM_LoadingThreadTextures(benchmark::State& state)
{
    const std::string& path = TextureFile(state);
    if (path.empty())
        return;
    BenchmarkLoadingThread loader(path);
    std::vector<int> ids;
    for (auto _ : state)
    {
        LoadThroughEngine(loader, ids);
        DeleteLoaded(state, ids);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureCount);
}
BENCHMARK(BM_LoadingThreadTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawReadAndTexImage(benchmark::State& state)
{
    const std::string& path = TextureFile(state);
    if (path.empty())
        return;
    RawLoad raw(path);
    for (auto _ : state)
        raw.Run();
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureCount);
}
BENCHMARK(BM_RawReadAndTexImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both loads side by side, one of each in turn: whatever else the machine does slows both alike,
// so their ratio holds where the separate runs' times wander. Wall time, as above.
void BM_EngineAndRawLoadsInTurn(benchmark::State& state)
{
    const std::string& path = TextureFile(state);
    if (path.empty())
        return;
    BenchmarkLoadingThread loader(path);
    RawLoad raw(path);
    std::vector<int> ids;
    InTurnTimes times(&SteadyMilliseconds);
    for (auto _ : state)
    {
        times.Run([&] { LoadThroughEngine(loader, ids); }, [&] { raw.Run(); });
        DeleteLoaded(state, ids);
    }
    times.Report(state);
}
BENCHMARK(BM_EngineAndRawLoadsInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
}
