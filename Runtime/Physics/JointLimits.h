#pragma once

// An angle range in degrees with a bounce at each end. Each end carries a further value that is
// handed to the kit unchanged and never stored. Scripts share the layout (OrbelEngine.JointLimits).
struct JointLimits
{
    float min;
    float minBounce;
    float minHardness;
    float max;
    float maxBounce;
    float maxHardness;

    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min");
        transfer.Transfer(max, "max");
        transfer.Transfer(minBounce, "minBounce");
        transfer.Transfer(maxBounce, "maxBounce");
    }
};

static_assert(sizeof(JointLimits) == 24, "JointLimits is shared with scripts as raw bytes");
