#pragma once

#include "Foundation/Memory/StlAllocator.h"
#include "ProceduralTextures/SubstanceKit.h"

#include <cstdint>
#include <vector>

// The kit's package format, shared by packages and linked data. Little-endian, fixed records:
//   header (20 bytes): "OSPK", version 1, input count, node count, output count;
//   input (24 bytes): UID, type, flags (bit 0 fixed by the linker), 2 spare, four 32-bit values;
//   node (52 bytes): kind, 3 spare, source a, source b, bound input (-1 none), colour c0, c1, scalar;
//   output (88 bytes): UID, kind (0 a node, 1 shuffled), pixel format, mip count (0 the whole
//     chain), spare, node, flags (bit 0 not selected) and 3 spare, 16-bit width and height, then
//     the shuffle description's levels flag, channels and levels (zero for kind 0).
// Nodes name only earlier nodes, so they evaluate in order.

enum SubstanceNodeKind
{
    kSubstanceNodeColour = 0, // the bound float input's value, else c0
    kSubstanceNodeGradient = 1, // c0 to c1 across x (scalar 0) or y (scalar 1)
    kSubstanceNodeChecker = 2, // c0 and c1 in cells; cells per side from the bound int input or scalar
    kSubstanceNodeNoise = 3, // value noise between c0 and c1; frequency scalar, seed the bound int input
    kSubstanceNodeBlend = 4, // a to b by the bound float input or scalar
    kSubstanceNodeImage = 5, // the bound image input sampled, c0 while it has none
    kSubstanceNodeKindCount = 6
};

enum
{
    kSubstancePackageHeaderSize = 20,
    kSubstancePackageInputSize = 24,
    kSubstancePackageNodeSize = 52,
    kSubstancePackageOutputSize = 88,
    kSubstancePackageMaxInputs = 1024,
    kSubstancePackageMaxNodes = 1024,
    kSubstancePackageMaxOutputs = 1024,
    kSubstancePackageMaxSize = 4096,
    kSubstanceInputFlagFixed = 1,
    kSubstanceOutputFlagHidden = 1
};

template<class T>
using SubstanceVector = std::vector<T, LabelledAllocator<T, kMemSubstance>>;

struct SubstancePackageInput
{
    uint32_t uid = 0;
    uint8_t type = 0;
    uint8_t flags = 0;
    union
    {
        float f[4];
        int32_t i[4];
    } value = {};
};

struct SubstancePackageNode
{
    uint8_t kind = 0;
    int32_t a = -1;
    int32_t b = -1;
    int32_t input = -1;
    float c0[4] = {};
    float c1[4] = {};
    float scalar = 0;
};

struct SubstancePackageOutput
{
    uint32_t uid = 0;
    uint8_t kind = 0;
    uint8_t pixelFormat = kSubstancePixelRGBA8;
    uint8_t mipmapCount = 0;
    uint8_t flags = 0;
    int32_t node = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    SubstanceShuffleDesc shuffle = {};
};

struct SubstancePackage
{
    SubstanceVector<SubstancePackageInput> inputs;
    SubstanceVector<SubstancePackageNode> nodes;
    SubstanceVector<SubstancePackageOutput> outputs;
};

bool IsSubstanceIntegerInput(unsigned int type);
// How many values an input type takes (0 for images and unknown types).
int SubstanceInputComponentCount(unsigned int type);

// Reads and checks a package: every count against the size and the limits, every node's sources
// and bound input, every output's node, size, format and shuffle sources, every UID (non-zero,
// unique among inputs and among outputs). Answers kSubstanceOk or kSubstanceInvalidData.
int ReadSubstancePackage(const void* data, size_t size, SubstancePackage& out);
// The same checks on a package in memory.
int ValidateSubstancePackage(const SubstancePackage& package);
void WriteSubstancePackage(const SubstancePackage& package, SubstanceVector<unsigned char>& out);
