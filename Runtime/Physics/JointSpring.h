#pragma once

// A spring toward a target: the spring constant, its damper and the target position. The same
// layout serves scripts (OrbelEngine.JointSpring) and the stored form.
struct JointSpring
{
    float spring;
    float damper;
    float targetPosition;

    static const char* GetTypeString() { return "JointSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
        transfer.Transfer(targetPosition, "targetPosition", 0x800);
    }
};

static_assert(sizeof(JointSpring) == 12, "JointSpring is shared with scripts as raw bytes");
