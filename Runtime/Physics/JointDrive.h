#pragma once

#include <cstdint>

// How a joint drives toward its targets: the mode (0 none, 1 position, 2 velocity, 3 both), the
// position spring and damper and the largest force. Scripts share the layout
// (OrbelEngine.JointDrive).
struct JointDrive
{
    int32_t mode;
    float positionSpring;
    float positionDamper;
    float maximumForce;

    static const char* GetTypeString() { return "JointDrive"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(mode, "mode");
        transfer.Transfer(positionSpring, "positionSpring");
        transfer.Transfer(positionDamper, "positionDamper");
        transfer.Transfer(maximumForce, "maximumForce");
    }
};

static_assert(sizeof(JointDrive) == 16, "JointDrive is shared with scripts as raw bytes");
