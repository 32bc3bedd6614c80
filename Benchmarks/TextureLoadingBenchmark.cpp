// A file of 100 textures (128 x 128 RGBA32, 64 KB of pixels each), written with the data
// builder's serialized-file writer, read on the loading thread, uploaded through the texture
// upload queue and integrated by the main thread in frames of a 4 ms budget, on the ES 3.0
// device; beside read() of the whole file and glTexImage2D of each texture's bytes.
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

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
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

void BM_LoadingThreadTextures(benchmark::State& state)
{
    const std::string& path = TextureFile(state);
    if (path.empty())
        return;
    std::vector<int> ids;
    for (auto _ : state)
    {
        CreatePersistentManager();
        PersistentManager& manager = GetPersistentManager();
        manager.SetIntegrationPollInterval(0.001);
        ids.clear();
        std::atomic<bool> read{false};
        std::thread loader([&] {
            manager.LoadFileCompletelyThreaded(path, nullptr, &ids, -1, false, nullptr);
            read.store(true);
            manager.WaitForIntegration();
        });
        // Each frame uploads what the loading thread queued, then integrates, as the preload
        // manager does.
        for (bool done = false; !done;)
        {
            UploadQueuedTextures();
            manager.IntegrateThreadLoadedObjects(0.004f);
            done = read.load() && !manager.HasThreadLoadedObjects();
            if (!done)
                std::this_thread::yield();
        }
        loader.join();
        UploadQueuedTextures();
        glFinish();
        state.PauseTiming();
        for (int id : ids)
            DeleteObjectByInstanceID(id);
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureCount);
}
BENCHMARK(BM_LoadingThreadTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawReadAndTexImage(benchmark::State& state)
{
    const std::string& path = TextureFile(state);
    if (path.empty())
        return;
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    GLuint textures[kTextureCount];
    for (auto _ : state)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (fd >= 0 && done < bytes.size())
        {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        if (fd >= 0)
            close(fd);
        glGenTextures(kTextureCount, textures);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < kTextureCount; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            const size_t offset = std::min(bytes.size() - kPixelBytes, size_t(i) * kPixelBytes);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data() + offset);
        }
        glFinish();
        glDeleteTextures(kTextureCount, textures);
    }
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureCount);
}
BENCHMARK(BM_RawReadAndTexImage)->Unit(benchmark::kMillisecond)->UseRealTime();
}
