#pragma once

#include "Substance/SubstanceMaterialState.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One item of an enumeration input: its value and its text.
struct SubstanceEnumItem
{
    int value = 0;
    std::string text;

    DECLARE_SERIALIZE(SubstanceEnumItem)
};

// Bits of an input's flags.
enum SubstanceInputFlag : uint32_t
{
    kSubstanceInputNeverHinted = 1, // never pushed as a caching hint
    kSubstanceInputChanged = 2,     // changed since the last computation
    kSubstanceInputCached = 4,      // kept as a caching hint
    kSubstanceInputReapply = 8,     // pushed again at the next computation (after a link, a load, a clone)
    kSubstanceInputClamped = 16     // the value is clamped to [minimum, maximum]
};

// One named input of a procedural material.
struct SubstanceInput
{
    std::string name;
    std::string label;
    std::string group;
    int type = 1; // script-facing: 7 an enumeration, 8 a texture
    SubstanceValue value;
    int internalType = 0; // the kit's input type
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t linkedIdentifier = 0; // not stored: the UID in the current linked data
    std::vector<std::string> componentLabels;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0;
    uint32_t flags = kSubstanceInputReapply;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;

    DECLARE_SERIALIZE(SubstanceInput)
};

// The number of values of a kit input type (0 for images and kinds the engine does not push).
int SubstanceInputComponents(int internalType);
bool IsSubstanceIntegerType(int internalType);
