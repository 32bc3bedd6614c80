/*
 * Converts packages between their byte form and the in-memory structs, and holds the one set of
 * rules that decides whether a package is valid. Reading checks the header and the exact size,
 * decodes the records into a local package, validates it and only then hands it over. Writing
 * emits the same records in the same order without validating, so the caller must pass a package
 * that already meets the rules. Field offsets in the reader and the sequence of writes in the
 * writer describe one layout and have to change together.
 */
#include "ProceduralTextures/SubstancePackage.h"

#include <cmath>
#include <cstring>

namespace
{
const unsigned char kPackageMagic[4] = {'O', 'S', 'P', 'K'};
const uint32_t kPackageVersion = 1;

uint32_t PackageReadU32(const unsigned char* p)
{
    // Assembled byte by byte, so neither the host's byte order nor the alignment of the pointer
    // matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t PackageReadU16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
float PackageReadF32(const unsigned char* p)
{
    uint32_t bits = PackageReadU32(p);
    float f;
    // Copies the bits rather than converting the number, so a NaN or infinity arrives intact and
    // is left for validation to refuse.
    std::memcpy(&f, &bits, 4);
    return f;
}
void PackageWriteU32(SubstanceVector<unsigned char>& out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back((unsigned char)(v >> (8 * k)));
}
void PackageWriteU16(SubstanceVector<unsigned char>& out, uint16_t v)
{
    out.push_back((unsigned char)v);
    out.push_back((unsigned char)(v >> 8));
}
void PackageWriteF32(SubstanceVector<unsigned char>& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PackageWriteU32(out, bits);
}
// Appends zero bytes for the spare fields. The reader skips those fields, so their contents do not
// survive a read and a write.
void PackageWriteBytes(SubstanceVector<unsigned char>& out, int count)
{
    out.insert(out.end(), size_t(count), (unsigned char)0);
}

bool IsKnownInputType(unsigned int type)
{
    // The known types have a gap: 0 to 5 and 8 to 10 pass, while 6, 7 and everything from 11 up
    // are refused.
    return type <= kSubstanceInputImage || (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4);
}

// A node's bound input must exist and be of a type the node reads.
bool BoundInputFits(const SubstancePackage& package, const SubstancePackageNode& node)
{
    // Without a bound input the other kinds fall back on their stored colours or scalar, but an
    // image node has to name an input.
    if (node.input == -1)
        return node.kind != kSubstanceNodeImage;
    // Negative numbers other than -1 are refused before the cast to an unsigned index.
    if (node.input < 0 || size_t(node.input) >= package.inputs.size())
        return false;
    unsigned int type = package.inputs[size_t(node.input)].type;
    switch (node.kind)
    {
    case kSubstanceNodeColour:
    case kSubstanceNodeBlend:
        return type <= kSubstanceInputFloat4;
    case kSubstanceNodeChecker:
    case kSubstanceNodeNoise:
        return IsSubstanceIntegerInput(type);
    case kSubstanceNodeImage:
        return type == kSubstanceInputImage;
    // Gradient nodes land here, so a gradient with a bound input is refused.
    default:
        return false;
    }
}

bool FloatsFinite(const float* f, int count)
{
    for (int k = 0; k < count; ++k)
        if (!std::isfinite(f[k]))
            return false;
    return true;
}

// Finds only outputs of kind 0, so a shuffled output can never serve as a shuffle source and
// shuffles cannot form chains or cycles.
const SubstancePackageOutput* FindNodeOutput(const SubstancePackage& package, uint32_t uid)
{
    for (const SubstancePackageOutput& output : package.outputs)
        if (output.uid == uid && output.kind == 0)
            return &output;
    return nullptr;
}
} // namespace

bool IsSubstanceIntegerInput(unsigned int type)
{
    return type == kSubstanceInputInt || (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4);
}

int SubstanceInputComponentCount(unsigned int type)
{
    // The float types 0 to 3 take 1 to 4 values.
    if (type <= kSubstanceInputFloat4)
        return int(type) + 1;
    if (type == kSubstanceInputInt)
        return 1;
    // The types 8, 9 and 10 take 2, 3 and 4 values.
    if (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4)
        return int(type) - 6;
    return 0;
}

int ValidateSubstancePackage(const SubstancePackage& package)
{
    if (package.inputs.size() > kSubstancePackageMaxInputs || package.nodes.size() > kSubstancePackageMaxNodes ||
        package.outputs.size() > kSubstancePackageMaxOutputs)
        return kSubstanceInvalidData;
    for (size_t i = 0; i < package.inputs.size(); ++i)
    {
        const SubstancePackageInput& input = package.inputs[i];
        // A flag bit other than the fixed one is refused, so unknown bits never pass through
        // unnoticed.
        if (input.uid == 0 || !IsKnownInputType(input.type) || (input.flags & ~kSubstanceInputFlagFixed) != 0)
            return kSubstanceInvalidData;
        // All four floats are checked whatever the type uses, and image inputs are checked too;
        // integers have no invalid bit patterns.
        if (!IsSubstanceIntegerInput(input.type) && !FloatsFinite(input.value.f, 4))
            return kSubstanceInvalidData;
        // Comparing with the earlier inputs only is enough to meet each pair once.
        for (size_t j = 0; j < i; ++j)
            if (package.inputs[j].uid == input.uid)
                return kSubstanceInvalidData;
    }
    for (size_t n = 0; n < package.nodes.size(); ++n)
    {
        const SubstancePackageNode& node = package.nodes[n];
        if (node.kind >= kSubstanceNodeKindCount || !BoundInputFits(package, node))
            return kSubstanceInvalidData;
        if (!FloatsFinite(node.c0, 4) || !FloatsFinite(node.c1, 4) || !FloatsFinite(&node.scalar, 1))
            return kSubstanceInvalidData;
        // A blend needs two sources, each with an index below its own: node 3 may read nodes 0 to
        // 2. That rules out cycles and lets the nodes be evaluated in a single pass. Every other
        // kind must carry -1 in both.
        bool needsSources = node.kind == kSubstanceNodeBlend;
        long long limit = (long long)n;
        if (needsSources ? (node.a < 0 || node.a >= limit || node.b < 0 || node.b >= limit) : (node.a != -1 || node.b != -1))
            return kSubstanceInvalidData;
    }
    for (size_t o = 0; o < package.outputs.size(); ++o)
    {
        const SubstancePackageOutput& output = package.outputs[o];
        // Width and height run from 1 to 4096, and RGBA8 is the one pixel format accepted.
        if (output.uid == 0 || output.kind > 1 || output.pixelFormat != kSubstancePixelRGBA8 ||
            (output.flags & ~kSubstanceOutputFlagHidden) != 0 || output.width == 0 || output.height == 0 ||
            output.width > kSubstancePackageMaxSize || output.height > kSubstancePackageMaxSize)
            return kSubstanceInvalidData;
        for (size_t j = 0; j < o; ++j)
            if (package.outputs[j].uid == output.uid)
                return kSubstanceInvalidData;
        // An output of a node needs only a valid node index; its shuffle fields are not looked at.
        if (output.kind == 0)
        {
            if (output.node < 0 || size_t(output.node) >= package.nodes.size())
                return kSubstanceInvalidData;
            continue;
        }
        // The four low and high pairs lie one after another, so they are checked as eight floats,
        // even when the levels flag is 0.
        if (output.shuffle.levelsFlag > 1 || !FloatsFinite(&output.shuffle.levels[0].low, 8))
            return kSubstanceInvalidData;
        for (const SubstanceShuffleDesc::Channel& channel : output.shuffle.channels)
        {
            // The source may stand before or after the shuffle in the list, since the search
            // covers all outputs. Sizes must be equal because a shuffle does not rescale.
            const SubstancePackageOutput* source = FindNodeOutput(package, channel.outputUid);
            if (!source || channel.channel > 3 || source->width != output.width || source->height != output.height)
                return kSubstanceInvalidData;
        }
    }
    return kSubstanceOk;
}

int ReadSubstancePackage(const void* data, size_t size, SubstancePackage& out)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // The size is tested before the magic and version are read, so a short buffer is never read
    // past its end.
    if (!bytes || size < kSubstancePackageHeaderSize || std::memcmp(bytes, kPackageMagic, 4) != 0 ||
        PackageReadU32(bytes + 4) != kPackageVersion)
        return kSubstanceInvalidData;
    // Widened to 64 bits so that the size computed below cannot overflow.
    uint64_t inputCount = PackageReadU32(bytes + 8);
    uint64_t nodeCount = PackageReadU32(bytes + 12);
    uint64_t outputCount = PackageReadU32(bytes + 16);
    // Checked before the resizes, so a huge count in the header cannot cause a huge allocation.
    if (inputCount > kSubstancePackageMaxInputs || nodeCount > kSubstancePackageMaxNodes || outputCount > kSubstancePackageMaxOutputs)
        return kSubstanceInvalidData;
    uint64_t expected = kSubstancePackageHeaderSize + inputCount * kSubstancePackageInputSize +
                        nodeCount * kSubstancePackageNodeSize + outputCount * kSubstancePackageOutputSize;
    // The size must match exactly, which covers every record read below and also refuses trailing
    // bytes. Three inputs, nodes and outputs take 20 + 72 + 156 + 264 = 512 bytes.
    if (expected != size)
        return kSubstanceInvalidData;

    SubstancePackage package;
    const unsigned char* p = bytes + kSubstancePackageHeaderSize;
    package.inputs.resize(size_t(inputCount));
    for (SubstancePackageInput& input : package.inputs)
    {
        input.uid = PackageReadU32(p);
        input.type = p[4];
        input.flags = p[5];
        // The raw 32 bits are stored through the integer view whatever the type; a float input
        // sees the same bits through the other view.
        for (int k = 0; k < 4; ++k)
            input.value.i[k] = int32_t(PackageReadU32(p + 8 + 4 * k));
        p += kSubstancePackageInputSize;
    }
    package.nodes.resize(size_t(nodeCount));
    for (SubstancePackageNode& node : package.nodes)
    {
        node.kind = p[0];
        node.a = int32_t(PackageReadU32(p + 4));
        node.b = int32_t(PackageReadU32(p + 8));
        node.input = int32_t(PackageReadU32(p + 12));
        // The two colours lie one after the other, c0 at bytes 16 to 31 and c1 at 32 to 47, though
        // one loop reads both.
        for (int k = 0; k < 4; ++k)
        {
            node.c0[k] = PackageReadF32(p + 16 + 4 * k);
            node.c1[k] = PackageReadF32(p + 32 + 4 * k);
        }
        node.scalar = PackageReadF32(p + 48);
        p += kSubstancePackageNodeSize;
    }
    package.outputs.resize(size_t(outputCount));
    for (SubstancePackageOutput& output : package.outputs)
    {
        output.uid = PackageReadU32(p);
        output.kind = p[4];
        output.pixelFormat = p[5];
        output.mipmapCount = p[6];
        output.node = int32_t(PackageReadU32(p + 8));
        output.flags = p[12];
        output.width = PackageReadU16(p + 16);
        output.height = PackageReadU16(p + 18);
        // Offsets from here count from the width field: the levels flag is at 4, the channels at 8
        // to 39 and the levels at 40 to 71, which ends the record at byte 88.
        const unsigned char* s = p + 16;
        output.shuffle.levelsFlag = PackageReadU32(s + 4);
        for (int c = 0; c < 4; ++c)
        {
            output.shuffle.channels[c].outputUid = PackageReadU32(s + 8 + 8 * c);
            output.shuffle.channels[c].channel = PackageReadU32(s + 12 + 8 * c);
            output.shuffle.levels[c].low = PackageReadF32(s + 40 + 8 * c);
            output.shuffle.levels[c].high = PackageReadF32(s + 44 + 8 * c);
        }
        p += kSubstancePackageOutputSize;
    }
    int status = ValidateSubstancePackage(package);
    if (status != kSubstanceOk)
        return status;
    // Reached only when everything has passed, so on an error the caller's package keeps its
    // contents.
    out = static_cast<SubstancePackage&&>(package);
    return kSubstanceOk;
}

void WriteSubstancePackage(const SubstancePackage& package, SubstanceVector<unsigned char>& out)
{
    // Earlier contents are dropped, so a buffer can be reused from one link to the next.
    out.clear();
    out.insert(out.end(), kPackageMagic, kPackageMagic + 4);
    PackageWriteU32(out, kPackageVersion);
    PackageWriteU32(out, uint32_t(package.inputs.size()));
    PackageWriteU32(out, uint32_t(package.nodes.size()));
    PackageWriteU32(out, uint32_t(package.outputs.size()));
    for (const SubstancePackageInput& input : package.inputs)
    {
        PackageWriteU32(out, input.uid);
        out.push_back(input.type);
        out.push_back(input.flags);
        PackageWriteBytes(out, 2);
        // Written through the integer view, which keeps the bits of float values unchanged.
        for (int k = 0; k < 4; ++k)
            PackageWriteU32(out, uint32_t(input.value.i[k]));
    }
    for (const SubstancePackageNode& node : package.nodes)
    {
        out.push_back(node.kind);
        PackageWriteBytes(out, 3);
        PackageWriteU32(out, uint32_t(node.a));
        PackageWriteU32(out, uint32_t(node.b));
        PackageWriteU32(out, uint32_t(node.input));
        // The colours need a loop each, since all of c0 comes before c1 in the record.
        for (int k = 0; k < 4; ++k)
            PackageWriteF32(out, node.c0[k]);
        for (int k = 0; k < 4; ++k)
            PackageWriteF32(out, node.c1[k]);
        PackageWriteF32(out, node.scalar);
    }
    for (const SubstancePackageOutput& output : package.outputs)
    {
        PackageWriteU32(out, output.uid);
        out.push_back(output.kind);
        out.push_back(output.pixelFormat);
        out.push_back(output.mipmapCount);
        PackageWriteBytes(out, 1);
        PackageWriteU32(out, uint32_t(output.node));
        out.push_back(output.flags);
        PackageWriteBytes(out, 3);
        // The shuffle description follows width and height.
        PackageWriteU16(out, output.width);
        PackageWriteU16(out, output.height);
        PackageWriteU32(out, output.shuffle.levelsFlag);
        // Channels and levels are two separate runs, all four channels first, so these loops
        // cannot be joined.
        for (int c = 0; c < 4; ++c)
        {
            PackageWriteU32(out, output.shuffle.channels[c].outputUid);
            PackageWriteU32(out, output.shuffle.channels[c].channel);
        }
        for (int c = 0; c < 4; ++c)
        {
            PackageWriteF32(out, output.shuffle.levels[c].low);
            PackageWriteF32(out, output.shuffle.levels[c].high);
        }
    }
}
