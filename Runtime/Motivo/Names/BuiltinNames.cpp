/*
 * Fills one table that pairs every built-in name with the CRC-32 of its text, and hands out the
 * table or a single ID by index. The texts are a constant array; the constructor of the table
 * hashes them in order, and the ID lookup goes through the table getter, so either function may be
 * called first.
 */
#include "Motivo/Names/BuiltinNames.h"

#include "Foundation/Utilities/Crc32.h"

#include <cstring>

namespace motivo
{
namespace
{
// The position of a text is its public index, so inserting or reordering entries shifts what
// callers read. A list shorter than kBuiltinNameCount would leave null pointers at the end, which
// strlen below can't take.
const char* const kBuiltinNameTexts[kBuiltinNameCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax", "MaxMin", "MaxMax",
    "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB",
    "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX",
    "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime",
    "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT",
    "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT",
    "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ",
    "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX",
    "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve",
};

struct BuiltinNameTable
{
    BuiltinName entries[kBuiltinNameCount];

    BuiltinNameTable()
    {
        for (int i = 0; i < kBuiltinNameCount; ++i)
        {
            const char* text = kBuiltinNameTexts[i];
            // The length from strlen leaves the terminating zero out of the hash.
            entries[i].id = Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text)));
            // Only the pointer is stored; the literals live as long as the program.
            entries[i].name = text;
        }
    }
};
} // namespace

const BuiltinName* GetBuiltinNameTable()
{
    // A function-local static, so the table is also ready for a caller that runs during static
    // initialisation.
    static const BuiltinNameTable table;
    return table.entries;
}

uint32_t GetBuiltinNameID(int index)
{
    return GetBuiltinNameTable()[index].id;
}
} // namespace motivo
