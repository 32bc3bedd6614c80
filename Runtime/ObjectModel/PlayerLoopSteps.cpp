#include "ObjectModel/PlayerLoopSteps.h"

namespace
{
PlayerLoopStepFunc gSteps[kPlayerLoopStepCount];

bool IsStep(int step)
{
    return step >= 0 && step < kPlayerLoopStepCount;
}
}

void SetPlayerLoopStep(int step, PlayerLoopStepFunc function)
{
    if (IsStep(step))
        gSteps[step] = function;
}

PlayerLoopStepFunc GetPlayerLoopStep(int step)
{
    return IsStep(step) ? gSteps[step] : nullptr;
}

void RunPlayerLoopStep(int step)
{
    if (PlayerLoopStepFunc function = GetPlayerLoopStep(step))
        function();
}

void ClearPlayerLoopSteps()
{
    for (PlayerLoopStepFunc& step : gSteps)
        step = nullptr;
}
