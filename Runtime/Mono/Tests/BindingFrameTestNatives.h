#pragma once
// Native side of the binding-frame test family (BindingFrameTestBindings.bindings): each call
// answers what the generated conversions handed it, so the scripts can check the conversions.
#include <string>
#include <vector>

#include "Foundation/Math/Color.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/PPtr.h"

class TextAsset;

// Native data owned by a managed object (the test scripts' RecordWrapper).
struct FrameTestRecord
{
    int value;
};

int FrameTest_AssetID(TextAsset* asset);
TextAsset* FrameTest_Same(TextAsset* asset);
int FrameTest_PPtrID(PPtr<TextAsset> asset);
int FrameTest_RecordValue(FrameTestRecord* record);
int FrameTest_Sum(const dynamic_array<int>& values);
dynamic_array<float> FrameTest_Doubled(const dynamic_array<float>& values);
std::vector<std::string> FrameTest_Tagged(const std::vector<std::string>& values);
ColorRGBA32 FrameTest_ToColor32(ColorRGBAf* color);
int FrameTest_SumThenRequire(const dynamic_array<int>& values, TextAsset* asset);
long long FrameTest_LiveArrayBlocks();
long long FrameTest_LiveArrayBlocksWith(const dynamic_array<int>& values);
void FrameTest_Create(ScriptingObjectPtr wrapper);
// Reads the pair objects into records; answers the records converted before a null element.
int FrameTest_ReadPairs(ScriptingArrayPtr pairs);
ScriptingArrayPtr FrameTest_MakePairs(int count);
// A record owned by the test, its address for a RecordWrapper's field.
void* FrameTest_NewRecord(int value);
void FrameTest_FreeRecord(void* record);
extern ColorRGBAf gFrameTestTint;
