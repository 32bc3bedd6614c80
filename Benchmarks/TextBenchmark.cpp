// UTF-8 to UTF-16 conversion of 1 MB of mixed text (ASCII, Latin, CJK and four-byte code
// points), the engine's decoder beside glibc's iconv as the reference. Both runs first check
// that they give the same units.
#include "Foundation/Utilities/UTF8.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace
{
// Built by a plain function, not an immediately called lambda: gcc would first try to run the
// lambda (implicitly constexpr) at compile time and spend seconds building the data there
// before giving up.
std::string MakeMixedText()
{
    const char* pieces[] = {"Ride the hill, ", "gr\xC3\xBC\xC3\x9F" "e ", "\xE4\xB8\x96\xE7\x95\x8C ",
                            "\xF0\x9F\x98\x80 ", "caf\xC3\xA9 ", "0123456789 ", "\xCE\xB1\xCE\xB2\xCE\xB3 "};
    std::vector<char> bytes;
    for (size_t i = 0; bytes.size() < (1u << 20); ++i)
    {
        const char* piece = pieces[(i * 5 + i / 7) % 7];
        bytes.insert(bytes.end(), piece, piece + std::strlen(piece));
    }
    return std::string(bytes.begin(), bytes.end());
}

const std::string& MixedText()
{
    static const std::string text = MakeMixedText();
    return text;
}

size_t ConvertWithIconv(const std::string& text, std::vector<uint16_t>& out)
{
    static iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* target = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(uint16_t);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &target, &outLeft) == size_t(-1))
        return 0;
    return (out.size() * sizeof(uint16_t) - outLeft) / sizeof(uint16_t);
}

size_t ConvertWithEngine(const std::string& text, std::vector<uint16_t>& out)
{
    size_t count = 0;
    return UTF8ToUTF16Buffer(text.data(), text.size(), out.data(), &count) ? count : 0;
}

void CheckSameUnits()
{
    const std::string& text = MixedText();
    std::vector<uint16_t> a(text.size()), b(text.size());
    const size_t na = ConvertWithEngine(text, a);
    const size_t nb = ConvertWithIconv(text, b);
    if (na == 0 || na != nb || std::memcmp(a.data(), b.data(), na * sizeof(uint16_t)) != 0)
        std::abort();
}

void BM_EngineUTF8ToUTF16(benchmark::State& state)
{
    CheckSameUnits();
    const std::string& text = MixedText();
    std::vector<uint16_t> out(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertWithEngine(text, out));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_EngineUTF8ToUTF16);

void BM_IconvUTF8ToUTF16(benchmark::State& state)
{
    const std::string& text = MixedText();
    std::vector<uint16_t> out(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertWithIconv(text, out));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_IconvUTF8ToUTF16);
}
