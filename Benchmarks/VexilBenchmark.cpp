// Parsing the project's shader sources (1,000 passes over all of them) beside a plain byte scan
// of the same texts that looks at every byte once. Both report bytes per second; their ratio is
// the cost of scanning and parsing over reading the text.
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::vector<std::string>& ProjectShaders()
{
    static const std::vector<std::string> s_Texts = [] {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ORBEL_SHADER_SOURCES_DIR))
            if (entry.path().extension() == ".shader")
            {
                std::ifstream file(entry.path(), std::ios::binary);
                std::stringstream text;
                text << file.rdbuf();
                texts.push_back(text.str());
            }
        return texts;
    }();
    return s_Texts;
}

int64_t TotalBytes()
{
    int64_t bytes = 0;
    for (const std::string& text : ProjectShaders())
        bytes += static_cast<int64_t>(text.size());
    return bytes;
}

void BM_ParseProjectShaders(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : ProjectShaders())
        {
            ShaderErrors messages;
            auto shader = Vexil::ParseShaderSource(text.data(), text.size(), kGfxRendererOpenGLES30, messages);
            benchmark::DoNotOptimize(shader.get());
        }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_ParseProjectShaders)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Counts line ends and quotes: one comparison per byte.
void BM_ByteScanProjectShaders(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : ProjectShaders())
        {
            int lines = 0;
            for (char c : text)
                lines += (c == '\n') + (c == '"');
            benchmark::DoNotOptimize(lines);
        }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_ByteScanProjectShaders)->Iterations(1000)->Unit(benchmark::kMicrosecond);
}
