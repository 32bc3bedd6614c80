// Parsing the project's shader sources (1,000 passes over all of them) beside the shortest honest
// route to the same texts' tokens: a plain lexer that splits each text into names, numbers,
// quoted strings and punctuation (comments and white space skipped) into a reused token list, and
// beside a byte scan that only looks at every byte once. All report bytes per second; parse over
// lexing is the cost of the parser's structure over finding the tokens, parse over the byte scan
// the cost over reading the text.
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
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

// The texts' tokens into one reused list: names (letters, digits, '_' and '.'), numbers, quoted
// strings, single punctuation; "//" and "/* */" comments and white space skipped.
void LexInto(const std::string& text, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c))
            ++p;
        else if (c == '/' && p + 1 < end && p[1] == '/')
            while (p < end && *p != '\n')
                ++p;
        else if (c == '/' && p + 1 < end && p[1] == '*')
        {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/'))
                ++p;
            p = p + 2 < end ? p + 2 : end;
        }
        else if (c == '"')
        {
            const char* start = p++;
            while (p < end && *p != '"')
                p += *p == '\\' && p + 1 < end ? 2 : 1;
            p = p < end ? p + 1 : end;
            tokens.emplace_back(start, size_t(p - start));
        }
        else if (std::isalnum(c) || c == '_' || c == '.')
        {
            const char* start = p;
            while (p < end && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '.'))
                ++p;
            tokens.emplace_back(start, size_t(p - start));
        }
        else
            tokens.emplace_back(p++, 1);
    }
}

void BM_LexProjectShaders(benchmark::State& state)
{
    std::vector<std::string_view> tokens;
    tokens.reserve(1 << 16);
    size_t count = 0;
    for (auto _ : state)
        for (const std::string& text : ProjectShaders())
        {
            LexInto(text, tokens);
            count += tokens.size();
        }
    benchmark::DoNotOptimize(count);
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_LexProjectShaders)->Iterations(1000)->Unit(benchmark::kMicrosecond);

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
