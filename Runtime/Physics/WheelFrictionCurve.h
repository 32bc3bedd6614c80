#pragma once

// A tire's force curve: the force rises to extremumValue at extremumSlip, falls to asymptoteValue
// at asymptoteSlip and stays there, all scaled by stiffnessFactor. Shared with scripts as raw bytes.
struct WheelFrictionCurve
{
    float extremumSlip;
    float extremumValue;
    float asymptoteSlip;
    float asymptoteValue;
    float stiffnessFactor;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(extremumValue, "extremumValue", 0x800);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
    }
};

static_assert(sizeof(WheelFrictionCurve) == 20, "WheelFrictionCurve is shared with scripts as raw bytes");
