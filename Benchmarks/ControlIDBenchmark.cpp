#include <benchmark/benchmark.h>

#include <vector>

#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/ObjectGUIState.h"

namespace
{
constexpr int kControls = 500;

// Hints as a GUI gives them: a few control kinds repeating.
std::vector<int> BenchmarkHints()
{
    std::vector<int> hints;
    for (int i = 0; i < kControls; ++i)
        hints.push_back(1000 + i % 7);
    return hints;
}

// One iteration: a layout pass and a repaint pass of the client, each asking for every control's
// ID in the same order, as the GUI manager runs them each frame.
void BM_ControlIDLayoutAndRepaint(benchmark::State& state)
{
    const std::vector<int> hints = BenchmarkHints();
    GUIEvent event;
    GUIState& gui = GetGUIState();
    gui.SetEventRecord(&event);
    ObjectGUIState client;
    for (auto _ : state)
    {
        for (int type : {int(GUIEvent::kLayout), int(GUIEvent::kRepaint)})
        {
            event.m_Type = type;
            gui.BeginCallback(&client);
            for (int hint : hints)
                benchmark::DoNotOptimize(gui.GetControlID(hint, kFocusKeyboard));
            gui.EndCallback();
        }
    }
    gui.SetEventRecord(nullptr);
    state.SetItemsProcessed(state.iterations() * 2 * kControls);
}

// The raw baseline: the same 1000 requests answered by indexing an array of stored IDs after a
// check of the hint.
void BM_PlainArrayLookupOfHints(benchmark::State& state)
{
    const std::vector<int> hints = BenchmarkHints(), storedHints = BenchmarkHints();
    std::vector<int> ids(hints.size());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = int(i) + 1;
    for (auto _ : state)
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < hints.size(); ++i)
                benchmark::DoNotOptimize(storedHints[i] == hints[i] ? ids[i] : 0);
    state.SetItemsProcessed(state.iterations() * 2 * kControls);
}

BENCHMARK(BM_ControlIDLayoutAndRepaint);
BENCHMARK(BM_PlainArrayLookupOfHints);
} // namespace

