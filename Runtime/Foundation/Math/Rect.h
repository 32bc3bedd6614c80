#pragma once

#include "Foundation/Math/FieldTransfer.h"

// Rectangle: corner x, y and size width, height (16 bytes).
struct Rectf
{
    float x, y, width, height;

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        static const char* const kNames[4] = {"x", "y", "width", "height"};
        TransferFloatFields(transfer, &x, kNames, 4);
    }
};

static_assert(sizeof(Rectf) == 16, "Rectf is shared with scripts as raw bytes");
