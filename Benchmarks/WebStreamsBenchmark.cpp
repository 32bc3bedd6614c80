// A web file whose data area unpacks to 20 MB (8 MB dictionary, as the player's downloads use)
// is decoded by the in-memory stream, fed in 131,072-byte chunks as the loader's worker feeds it,
// into its 102,400-byte blocks; beside it liblzma decodes the same LZMA stream into one buffer in
// one call. Both report unpacked bytes per second. Then the engine's CRC-32 beside zlib's over
// 1 MB.
#include "BenchmarkInTurn.h"
#include "WebFileWriter/WebFileWriter.h"
#include "Foundation/Utilities/Crc32.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebFileHeader.h"

#include <benchmark/benchmark.h>
#include <lzma.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace
{
const size_t kUnpackedSize = 20u << 20;
const size_t kChunk = 131072;

// Text-like runs with noise between them: compresses about as well as serialized assets.
std::vector<uint8_t> Content(size_t size)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 4096) % 3 == 0 ? uint8_t(random()) : uint8_t("m_LocalPosition m_Name PPtr<Object> "[i % 36]);
    return bytes;
}

struct WebFile
{
    std::vector<uint8_t> file;
    WebFileHeader header;
};

const WebFile& TwentyMegabyteFile()
{
    static const WebFile webFile = [] {
        WebFile w;
        WebFileWriterOptions options;
        options.lzmaDictionarySize = 8u << 20;
        const uint32_t directory = WebFileDirectorySize({{"CAB-bench", {}}});
        w.file = WriteWebFile({{"CAB-bench", Content(kUnpackedSize - directory)}}, options);
        ParseWebFileHeader(w.header, w.file.data(), w.file.data() + w.file.size());
        return w;
    }();
    return webFile;
}

void BM_WebFileThroughStream(benchmark::State& state)
{
    const WebFile& w = TwentyMegabyteFile();
    const uint8_t* area = w.file.data() + w.header.headerSize;
    const size_t length = w.file.size() - w.header.headerSize;
    for (auto _ : state)
    {
        CompressedFileStreamMemory stream;
        for (size_t at = 0; at < length; at += kChunk)
            stream.Write(area + at, std::min(kChunk, length - at));
        stream.Finish();
        if (!stream.GetError().empty() || stream.GetProcessedSize() != kUnpackedSize || stream.GetFiles().size() != 1)
            state.SkipWithError("the stream did not decode the file");
        benchmark::DoNotOptimize(stream.Blocks().Array());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUnpackedSize));
}
BENCHMARK(BM_WebFileThroughStream)->Unit(benchmark::kMillisecond);

void BM_RawLzmaIntoOneBuffer(benchmark::State& state)
{
    const WebFile& w = TwentyMegabyteFile();
    const uint8_t* area = w.file.data() + w.header.headerSize;
    const size_t length = w.file.size() - w.header.headerSize;
    std::vector<uint8_t> out(kUnpackedSize);
    for (auto _ : state)
    {
        lzma_stream stream = LZMA_STREAM_INIT;
        bool decoded = lzma_alone_decoder(&stream, UINT64_MAX) == LZMA_OK;
        stream.next_in = area;
        stream.avail_in = length;
        stream.next_out = out.data();
        stream.avail_out = out.size();
        decoded = decoded && lzma_code(&stream, LZMA_RUN) != LZMA_DATA_ERROR;
        if (!decoded || stream.total_out != kUnpackedSize)
            state.SkipWithError("liblzma did not decode the file");
        lzma_end(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUnpackedSize));
}
BENCHMARK(BM_RawLzmaIntoOneBuffer)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& Megabyte()
{
    static const std::vector<uint8_t> bytes = Content(1u << 20);
    return bytes;
}

void BM_EngineCrc32(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Megabyte();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32End(Crc32Update(Crc32Begin(), bytes.data(), bytes.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_EngineCrc32);

void BM_ZlibCrc32(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Megabyte();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, bytes.data(), uInt(bytes.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZlibCrc32);

// Both checksums of the same megabyte, one of each in turn, in the thread's CPU time; an
// "engine_per_raw" of at most 1 is the engine as fast as zlib.
void BM_EngineAndZlibCrc32InTurn(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Megabyte();
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run([&] { benchmark::DoNotOptimize(Crc32End(Crc32Update(Crc32Begin(), bytes.data(), bytes.size()))); },
                  [&] { benchmark::DoNotOptimize(crc32(0L, bytes.data(), uInt(bytes.size()))); });
    times.Report(state);
}
BENCHMARK(BM_EngineAndZlibCrc32InTurn);
} // namespace
