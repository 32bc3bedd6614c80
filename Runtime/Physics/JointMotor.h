#pragma once

#include <cstdint>

// A motor toward a target speed (degrees per second) with at most its force; free spin (non-zero)
// lets the joint outrun the target. The same layout serves scripts (OrbelEngine.JointMotor).
struct JointMotor
{
    float targetVelocity;
    float force;
    int32_t freeSpin;

    static const char* GetTypeString() { return "JointMotor"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity");
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin");
    }
};

static_assert(sizeof(JointMotor) == 12, "JointMotor is shared with scripts as raw bytes");
