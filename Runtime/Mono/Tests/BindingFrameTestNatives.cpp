/*
 * Small native functions that pass objects, records, arrays and strings through script bindings.
 * The pair functions convert between managed arrays and native records in both directions. The
 * block counters report live allocations under the dynamic array label, so tests can compare
 * counts around a call.
 */
#include "Mono/Tests/BindingFrameTestNatives.h"

#include "Foundation/Memory/MemoryManager.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "ObjectModel/TextAsset.h"

#include <cstring>

ColorRGBAf gFrameTestTint = {0, 0, 0, 0};

int FrameTest_AssetID(TextAsset* asset)
{
    return asset ? asset->GetInstanceID() : 0;
}

TextAsset* FrameTest_Same(TextAsset* asset)
{
    return asset;
}

int FrameTest_PPtrID(PPtr<TextAsset> asset)
{
    return asset.GetInstanceID();
}

int FrameTest_RecordValue(FrameTestRecord* record)
{
    return record->value;
}

int FrameTest_Sum(const dynamic_array<int>& values)
{
    int sum = 0;
    for (int value : values)
        sum += value;
    return sum;
}

dynamic_array<float> FrameTest_Doubled(const dynamic_array<float>& values)
{
    dynamic_array<float> doubled(kMemDynamicArray);
    for (float value : values)
        doubled.push_back(value * 2.0f);
    return doubled;
}

std::vector<std::string> FrameTest_Tagged(const std::vector<std::string>& values)
{
    std::vector<std::string> tagged;
    for (const std::string& value : values)
        tagged.push_back("<" + value + ">");
    return tagged;
}

ColorRGBA32 FrameTest_ToColor32(ColorRGBAf* color)
{
    return ColorRGBAfToColorRGBA32(*color);
}

int FrameTest_SumThenRequire(const dynamic_array<int>& values, TextAsset* asset)
{
    return FrameTest_Sum(values) + asset->GetInstanceID();
}

long long FrameTest_LiveArrayBlocks()
{
    return GetEngineMemoryManager().GetLabelAllocationCount(kMemDynamicArray);
}

long long FrameTest_LiveArrayBlocksWith(const dynamic_array<int>&)
{
    // The array is not read, but it is alive during the count, so a block it owns under this label
    // is included.
    return FrameTest_LiveArrayBlocks();
}

void FrameTest_Create(ScriptingObjectPtr wrapper)
{
    if (TextAsset* asset = CreateEngineObjectForWrapper<TextAsset>(wrapper))
        asset->SetScriptTextRaw("made by a script");
}

namespace
{
struct PairRecord
{
    int first, second, index;
};

void ReadPair(ScriptingObjectPtr element, PairRecord& record)
{
    // Copies first and second as one block, so the managed class must begin with two ints in this
    // order; index is left untouched.
    std::memcpy(&record, ScriptingObjectFieldsAddress(element), 2 * sizeof(int));
}

void WritePair(const PairRecord& record, ScriptingObjectPtr element)
{
    std::memcpy(ScriptingObjectFieldsAddress(element), &record, 2 * sizeof(int));
}
}

int FrameTest_ReadPairs(ScriptingArrayPtr pairs)
{
    dynamic_array<PairRecord> records(kMemDynamicArray);
    ScriptingClassArrayToVector(pairs, records, &ReadPair);
    // Records past a null element stay zero: count the converted ones (first is never 0 in the
    // tests' pairs).
    int converted = 0;
    // Stops at the first zero: firsts of 1, 0, 3 give 1, not 2.
    while (converted < int(records.size()) && records[std::size_t(converted)].first != 0)
        ++converted;
    return converted;
}

ScriptingArrayPtr FrameTest_MakePairs(int count)
{
    dynamic_array<PairRecord> records(kMemDynamicArray);
    // A count of 2 makes {1, 10} and {2, 20}; first starts at 1 because FrameTest_ReadPairs takes
    // 0 as the end. WritePair does not pass index on.
    for (int i = 0; i < count; ++i)
        records.push_back(PairRecord{i + 1, (i + 1) * 10, i});
    return VectorToScriptingClassArray(records, GetScriptingElementClass("MonoTestScripts.dll", "MonoTests", "PairObject"),
                                       &WritePair);
}

void* FrameTest_NewRecord(int value)
{
    return new FrameTestRecord{value};
}

void FrameTest_FreeRecord(void* record)
{
    // Takes only pointers from FrameTest_NewRecord; the cast gives delete the type the record was
    // allocated with.
    delete static_cast<FrameTestRecord*>(record);
}
