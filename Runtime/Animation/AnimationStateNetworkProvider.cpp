// The networking code's access to the states of animation components: one provider per process,
// made and installed with the animation class and removed at its clean-up.

#include "Animation/Animation.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <algorithm>
#include <cmath>

namespace
{
class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int GetStateCount(Object& component) override { return AnimationOf(component).GetStateCount(); }

    void WriteStates(Object& component, AnimationStateRecord* records, int count) override
    {
        Animation& animation = AnimationOf(component);
        const int states = std::min(count, animation.GetStateCount());
        for (int i = 0; i < states; ++i)
        {
            const AnimationState& state = *animation.GetStateAtIndex(i);
            records[i].enabled = state.GetEnabled() ? 1 : 0;
            records[i].weight = state.GetWeight();
            records[i].time = float(state.GetTime());
        }
    }

    // A peer's records: those past this component's states are ignored, and one whose weight or
    // time is not a finite number is skipped with an error.
    void ReadStates(Object& component, const AnimationStateRecord* records, int count) override
    {
        Animation& animation = AnimationOf(component);
        const int states = std::min(count, animation.GetStateCount());
        for (int i = 0; i < states; ++i)
        {
            const AnimationStateRecord& record = records[i];
            if (!std::isfinite(record.weight) || !std::isfinite(record.time))
            {
                ErrorStringObject("An animation state record from the network has a weight or time that is not a finite "
                                  "number; it is skipped.",
                                  component.GetInstanceID());
                continue;
            }
            AnimationState& state = *animation.GetStateAtIndex(i);
            state.SetEnabled(record.enabled != 0);
            state.SetWeight(record.weight);
            state.SetTime(record.time);
        }
    }

private:
    static Animation& AnimationOf(Object& component) { return static_cast<Animation&>(component); }
};
} // namespace

void InstallAnimationStateNetworkProvider()
{
    delete GetAnimationStateNetworkProvider();
    SetAnimationStateNetworkProvider(new AnimationStateNetworkProvider());
}

void RemoveAnimationStateNetworkProvider()
{
    delete GetAnimationStateNetworkProvider();
    SetAnimationStateNetworkProvider(nullptr);
}
