/*
 * Tests the linker, the package reader and the engine together, mostly by following one path:
 * build a package from structs, write it to bytes, push it into a linker, link, start an engine on
 * the linked data and compare computed pixels with values worked out by hand. The helpers build
 * the records, and KitLinked owns the linker and engine objects of a test. Callbacks are plain
 * functions, so they record what they see in globals that a test clears before using them. The
 * later tests feed broken or randomly changed packages to the same entry points and expect an
 * error code.
 */
#include "ProceduralTextures/SubstanceKit.h"
#include "ProceduralTextures/SubstancePackage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Both colours must hold at least four floats, as the loop indexes them without a check. The
// defaults describe a node with no bound input and no sources, which suits every kind but blend
// and image.
SubstancePackageNode KitNode(uint8_t kind, std::vector<float> c0, std::vector<float> c1 = {0, 0, 0, 0}, float scalar = 0, int input = -1, int a = -1, int b = -1)
{
    SubstancePackageNode node;
    node.kind = kind;
    node.a = a;
    node.b = b;
    node.input = input;
    for (int k = 0; k < 4; ++k)
    {
        node.c0[k] = c0[size_t(k)];
        node.c1[k] = c1[size_t(k)];
    }
    node.scalar = scalar;
    return node;
}

// The value stays all zero and the input is not fixed; a caller that needs another default sets it
// afterwards.
SubstancePackageInput KitInput(uint32_t uid, uint8_t type)
{
    SubstancePackageInput input;
    input.uid = uid;
    input.type = type;
    return input;
}

// Makes an output of a node; a mip count of 0 asks for the whole chain.
SubstancePackageOutput KitOutput(uint32_t uid, int node, uint16_t width, uint16_t height, uint8_t mips = 0)
{
    SubstancePackageOutput output;
    output.uid = uid;
    output.node = node;
    output.width = width;
    output.height = height;
    output.mipmapCount = mips;
    return output;
}

std::vector<unsigned char> KitBytes(const SubstancePackage& package)
{
    SubstanceVector<unsigned char> bytes;
    WriteSubstancePackage(package, bytes);
    // Copied out of the labelled allocator's vector so that the tests can compare and edit plain
    // vectors.
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// A package of a float4 colour input, an int input, an image input and three outputs.
SubstancePackage KitSamplePackage()
{
    // Each node binds the input of its own index: the colour node input 0, the checker input 1,
    // the image node input 2. The int input defaults to 2, which gives the checker two cells per
    // side. Tests name inputs by those indices and outputs by the UIDs 20 to 22.
    SubstancePackage package;
    package.inputs.push_back(KitInput(10, kSubstanceInputFloat4));
    package.inputs.push_back(KitInput(11, kSubstanceInputInt));
    package.inputs.push_back(KitInput(12, kSubstanceInputImage));
    package.inputs[1].value.i[0] = 2;
    package.nodes.push_back(KitNode(kSubstanceNodeColour, {0, 0, 0, 1}, {0, 0, 0, 0}, 0, 0));
    package.nodes.push_back(KitNode(kSubstanceNodeChecker, {1, 0, 0, 1}, {0, 0, 1, 1}, 0, 1));
    package.nodes.push_back(KitNode(kSubstanceNodeImage, {0, 1, 0, 1}, {0, 0, 0, 0}, 0, 2));
    package.outputs.push_back(KitOutput(20, 0, 2, 2));
    package.outputs.push_back(KitOutput(21, 1, 4, 4));
    package.outputs.push_back(KitOutput(22, 2, 2, 2, 1));
    return package;
}

// Owns one linker and one engine for a test and releases whatever was created, also when a test
// stops early. Open comes first, then the pushes and linker edits, then LinkAndInit, then Compute.
struct KitLinked
{
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    SubstanceEngineContext* context = nullptr;
    SubstanceEngineHandle* handle = nullptr;
    // A copy of the linked bytes, held as a member so that it outlives the engine handle, which
    // the destructor body releases first.
    std::vector<unsigned char> linked;

    ~KitLinked()
    {
        // Released in the reverse order of creation, handles before their contexts. Each pointer
        // is tested because a test may fill only some of them, or release one itself and set it to
        // null.
        if (handle)
            substanceHandleRelease(handle);
        if (context)
            substanceContextRelease(context);
        if (linker)
            substanceLinkerHandleRelease(linker);
        if (linkerContext)
            substanceLinkerContextRelease(linkerContext);
    }
    // Returns void because the fatal assertions need that. A failure leaves this helper only, and
    // the test goes on to its next statement.
    void Open()
    {
        ASSERT_EQ(substanceLinkerContextInit(&linkerContext, kSubstanceLinkerApiVersion, kSubstanceLinkerPlatform), kSubstanceOk);
        ASSERT_EQ(substanceLinkerHandleInit(&linker, linkerContext), kSubstanceOk);
    }
    int Push(const std::vector<unsigned char>& bytes) { return substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size()); }
    void LinkAndInit(void* userData = nullptr)
    {
        const unsigned char* data = nullptr;
        size_t size = 0;
        ASSERT_EQ(substanceLinkerHandleLink(linker, &data, &size), kSubstanceOk);
        // The pointer from the linker is good only until the next link or the release of the
        // linker handle, so the bytes are copied at once.
        linked.assign(data, data + size);
        ASSERT_EQ(substanceContextInit(&context, userData, kSubstanceEngineApiVersion, 0), kSubstanceOk);
        ASSERT_EQ(substanceHandleInit(&handle, context, linked.data(), linked.size(), nullptr), kSubstanceOk);
    }
    // Computes one output and takes its pixels (the whole chain).
    std::vector<unsigned char> Compute(unsigned int uid, SubstanceTexture* record = nullptr)
    {
        // The order matters: outputs are pushed, computed, then fetched. Non-fatal expectations
        // are used because this method returns a value.
        EXPECT_EQ(substanceHandlePushOutputs(handle, kSubstanceOutputListByUid, &uid, 1, 0), kSubstanceOk);
        EXPECT_EQ(substanceHandleCompute(handle, 0), kSubstanceOk);
        SubstanceTexture texture = {};
        EXPECT_EQ(substanceHandleGetOutputs(handle, kSubstanceOutputListByUid, uid, 1, &texture), kSubstanceOk);
        if (record)
            *record = texture;
        // Adds up four bytes per pixel over the chain, halving each side down to 1. A 4x4 output
        // with three levels takes 64 + 16 + 4 = 84 bytes.
        size_t bytes = 0;
        for (int level = 0, w = texture.width, h = texture.height; level < texture.mipmapCount; ++level, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
            bytes += size_t(w) * size_t(h) * 4;
        const unsigned char* p = static_cast<const unsigned char*>(texture.buffer);
        std::vector<unsigned char> pixels(p, p + bytes);
        // Fetching an output passes its buffer to the caller, so it is freed here, after the copy
        // and under the label it was allocated with.
        FreeWithLabel(texture.buffer, kMemSubstance);
        // A record handed back to the caller therefore still holds the size and format, but its
        // buffer pointer is already freed.
        return pixels;
    }
};

// Builds a run of equal pixels; for a 2x2 output with its whole chain the count is 5, four pixels
// plus one.
std::vector<unsigned char> KitRepeat(std::vector<unsigned char> pixel, int count)
{
    std::vector<unsigned char> out;
    for (int k = 0; k < count; ++k)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}
} // namespace

TEST(SubstanceKit, NodesComputeTheirPixelsAndMips)
{
    const unsigned char R[4] = {255, 0, 0, 255}, B[4] = {0, 0, 255, 255};
    // The 4x4 checker of two cells per side: 2x2 blocks of red and blue; its 2x2 mip has one
    // pixel per cell and its 1x1 mip averages two red and two blue pixels.
    std::vector<unsigned char> checker;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Two pixels share a cell, so the halved coordinates are cell numbers and an odd sum
            // is blue: pixel (2, 0) has cell sum 1.
            const unsigned char* c = ((x / 2 + y / 2) & 1) ? B : R;
            checker.insert(checker.end(), c, c + 4);
        }
    for (const unsigned char* c : {R, B, B, R})
        checker.insert(checker.end(), c, c + 4);
    // The mean of 255, 255, 0 and 0 is 127.5, which rounds up to 128 for red and for blue.
    for (unsigned char v : {128, 0, 128, 255})
        checker.push_back(v);

    KitLinked kit;
    kit.Open();
    ASSERT_EQ(kit.Push(KitBytes(KitSamplePackage())), kSubstanceOk);
    kit.LinkAndInit();

    SubstanceTexture record = {};
    // The expected bytes hold three levels in a row, 84 in all, so this one comparison covers the
    // mips as well as the first level.
    EXPECT_EQ(kit.Compute(21, &record), checker);
    EXPECT_EQ(record.width, 4);
    EXPECT_EQ(record.height, 4);
    // The output asked for 0 levels, meaning the whole chain, and the record reports the real
    // number: 4, 2 and 1 pixels a side.
    EXPECT_EQ(record.mipmapCount, 3);
    EXPECT_EQ(record.pixelFormat, kSubstancePixelRGBA8);

    // The colour input: its default until a value is pushed, then the value (0.25, 0.5, 0.75, 1
    // in bytes 63.75, 127.5, 191.25, 255 rounded), over the 2x2 level and its 1x1 mip.
    EXPECT_EQ(kit.Compute(20), KitRepeat({0, 0, 0, 0}, 5));
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The input is named by its index in the linked data, not by its UID 10. The bound input wins
    // over the node's own colour, which is why the default above was transparent black rather than
    // c0 with its alpha of 1.
    ASSERT_EQ(substanceHandlePushSetInput(kit.handle, 0, 0, kSubstanceInputFloat4, colour, 0), kSubstanceOk);
    EXPECT_EQ(kit.Compute(20), KitRepeat({64, 128, 191, 255}, 5));

    // The int input sets the checker's cells: four per side on 4x4 alternates every pixel.
    const int cells = 4;
    ASSERT_EQ(substanceHandlePushSetInput(kit.handle, 0, 1, kSubstanceInputInt, &cells, 0), kSubstanceOk);
    std::vector<unsigned char> fine = kit.Compute(21);
    // Only the first two pixels are compared; with cells one pixel wide, they are red then blue.
    EXPECT_EQ(std::vector<unsigned char>(fine.begin(), fine.begin() + 8), (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 255}));

    // The image node: its fallback colour without an image, the image's pixels with one (one
    // level, as the output asks).
    EXPECT_EQ(kit.Compute(22), KitRepeat({0, 255, 0, 255}, 4));
    // Sixteen different bytes, so a swapped channel, row or column would show up in the
    // comparison.
    std::vector<unsigned char> image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    SubstanceTextureInput imageRecord = {};
    imageRecord.texture.buffer = image.data();
    // The image's size goes in the outer fields; those of the nested texture record stay zero.
    imageRecord.width = imageRecord.height = 2;
    imageRecord.pixelFormat = kSubstancePixelRGBA8;
    ASSERT_EQ(substanceHandlePushSetInput(kit.handle, 0, 2, kSubstanceInputImage, &imageRecord, 0), kSubstanceOk);
    // Image and output are both 2x2 and the output has a single level, so the bytes come back
    // unchanged.
    EXPECT_EQ(kit.Compute(22), image);
}

TEST(SubstanceKit, GradientBlendNoiseAndShuffledOutputs)
{
    SubstancePackage package;
    package.inputs.push_back(KitInput(5, kSubstanceInputInt));
    package.nodes.push_back(KitNode(kSubstanceNodeGradient, {0, 0, 0, 1}, {1, 1, 1, 1}));
    package.nodes.push_back(KitNode(kSubstanceNodeColour, {1, 0, 0.5f, 1}));
    package.nodes.push_back(KitNode(kSubstanceNodeBlend, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.5f, -1, 0, 1));
    package.nodes.push_back(KitNode(kSubstanceNodeNoise, {0, 0, 0, 1}, {1, 1, 1, 1}, 4, 0));
    package.outputs.push_back(KitOutput(1, 0, 2, 1, 1));
    package.outputs.push_back(KitOutput(2, 1, 2, 1, 1));
    package.outputs.push_back(KitOutput(3, 2, 2, 1, 1));
    package.outputs.push_back(KitOutput(4, 3, 8, 8, 1));

    KitLinked kit;
    kit.Open();
    // The shuffled output is created after the push because its sources are looked up by UID in
    // the merged package.
    ASSERT_EQ(kit.Push(KitBytes(package)), kSubstanceOk);
    // Red from blue, green from red, blue from green; alpha through levels 1 to 0.
    SubstanceShuffleDesc shuffle = {};
    shuffle.levelsFlag = 1;
    // Entry c is the source channel for output channel c, so 2 in the first place takes red from
    // blue.
    const unsigned int channels[4] = {2, 0, 1, 3};
    for (int c = 0; c < 4; ++c)
    {
        // The first member is the output UID, here the plain colour (1, 0, 0.5, 1); the second is
        // the channel within it.
        shuffle.channels[c] = {2, channels[c]};
        shuffle.levels[c] = {0.0f, 1.0f};
    }
    // Reversed levels invert the channel: an alpha of 1 becomes 1 + 1 * (0 - 1) = 0.
    shuffle.levels[3] = {1.0f, 0.0f};
    unsigned int shuffled = 0;
    // The UIDs 1 to 5 are taken, four by outputs and one by the input, so the new output gets 6.
    ASSERT_EQ(substanceLinkerHandleCreateShuffledOutput(kit.linker, &shuffled, kSubstancePixelRGBA8, 1, 2, &shuffle), kSubstanceOk);
    // The refused call leaves the UID from the call before untouched, and the test still uses it
    // below.
    EXPECT_EQ(substanceLinkerHandleCreateShuffledOutput(kit.linker, &shuffled, kSubstancePixelDXT5, 1, 2, &shuffle), kSubstanceUnsupportedFormat);
    kit.LinkAndInit();

    // Pixel centres at x 0.25 and 0.75 of the width.
    EXPECT_EQ(kit.Compute(1), (std::vector<unsigned char>{64, 64, 64, 255, 191, 191, 191, 255}));
    // Halfway between the gradient and (1, 0, 0.5, 1).
    EXPECT_EQ(kit.Compute(3), (std::vector<unsigned char>{159, 32, 96, 255, 223, 96, 159, 255}));
    // The source (1, 0, 0.5, 1) gives red 0.5, rounded to 128, green 1, blue 0 and the inverted
    // alpha 0.
    EXPECT_EQ(kit.Compute(shuffled), KitRepeat({128, 255, 0, 0}, 2));

    // Noise: the same seed gives the same image, another seed another, values within the colours.
    std::vector<unsigned char> first = kit.Compute(4);
    EXPECT_EQ(kit.Compute(4), first);
    // Replaces the default seed of 0; the input has index 0 as the package's only one.
    const int seed = 77;
    ASSERT_EQ(substanceHandlePushSetInput(kit.handle, 0, 0, kSubstanceInputInt, &seed, 0), kSubstanceOk);
    std::vector<unsigned char> other = kit.Compute(4);
    EXPECT_NE(other, first);
    // The noise runs between opaque black and opaque white, so each pixel must be grey with full
    // alpha.
    for (size_t p = 0; p < other.size(); p += 4)
        EXPECT_TRUE(other[p] == other[p + 1] && other[p + 3] == 255);
}

// Checker cells and noise frequencies stored in a package are clamped to 1..4096 before they
// become counts, however far beyond any integer the float lies (the reader refuses what is not
// finite): on a 3 x 1 output, 4096 cells give red, red, blue at
// the pixel centres (u of 1/6, 1/2, 5/6 times 4096 floors to 682, 2048 and 3413), one cell red.
TEST(SubstanceKit, StoredCountsBeyondAnyIntegerAreClamped)
{
    // The first two are the limits themselves and serve as references. The next two lie above the
    // top and the last two below the bottom.
    const float scalars[] = {4096, 1, 1e30f, 5000, -1e30f, 0.5f};
    SubstancePackage package;
    for (float scalar : scalars)
    {
        // Each scalar adds a checker and then a noise node, so checkers have even indices and
        // noise nodes odd ones. The third scalar has nodes 4 and 5, hence the output UIDs 104 and
        // 105.
        int node = int(package.nodes.size());
        package.nodes.push_back(KitNode(kSubstanceNodeChecker, {1, 0, 0, 1}, {0, 0, 1, 1}, scalar));
        package.outputs.push_back(KitOutput(uint32_t(100 + node), node, 3, 1, 1));
        package.nodes.push_back(KitNode(kSubstanceNodeNoise, {0, 0, 0, 1}, {1, 1, 1, 1}, scalar));
        package.outputs.push_back(KitOutput(uint32_t(100 + node + 1), node + 1, 8, 8, 1));
    }
    KitLinked kit;
    kit.Open();
    ASSERT_EQ(kit.Push(KitBytes(package)), kSubstanceOk);
    kit.LinkAndInit();

    const std::vector<unsigned char> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
    // Cells 682 and 2048 are even and therefore red, while 3413 is odd and blue.
    std::vector<unsigned char> many = red;
    many.insert(many.end(), red.begin(), red.end());
    many.insert(many.end(), blue.begin(), blue.end());
    EXPECT_EQ(kit.Compute(100), many);
    EXPECT_EQ(kit.Compute(102), KitRepeat(red, 3));
    // No noise pixels are worked out by hand; the images at the two limits are the references for
    // the clamped ones.
    std::vector<unsigned char> noiseMany = kit.Compute(101), noiseOne = kit.Compute(103);
    // Beyond the top: as 4096; below the bottom: as 1.
    const unsigned int high[] = {104, 106}, low[] = {108, 110};
    // These are the checker UIDs, and the noise of the same scalar is one higher.
    for (unsigned int uid : high)
    {
        EXPECT_EQ(kit.Compute(uid), many) << uid;
        EXPECT_EQ(kit.Compute(uid + 1), noiseMany) << uid;
    }
    for (unsigned int uid : low)
    {
        EXPECT_EQ(kit.Compute(uid), KitRepeat(red, 3)) << uid;
        EXPECT_EQ(kit.Compute(uid + 1), noiseOne) << uid;
    }
}

// Pushing packages into one linker: UIDs that an earlier push holds are renamed, outputs first,
// and every renaming reaches the collision callback.
namespace
{
// Holds kind, old UID and new UID in the order of the calls. It is a global because the callback
// gets only the context, and nothing empties it between tests but the tests themselves.
std::vector<std::tuple<unsigned, unsigned, unsigned>> g_KitCollisions;
void KitRecordCollision(SubstanceLinkerContext*, unsigned int kind, unsigned int oldUid, unsigned int newUid)
{
    g_KitCollisions.emplace_back(kind, oldUid, newUid);
}
} // namespace

TEST(SubstanceKit, PushedTwiceRenamesCollidingUids)
{
    SubstancePackage a = KitSamplePackage();
    SubstancePackage disjoint;
    disjoint.inputs.push_back(KitInput(30, kSubstanceInputFloat));
    disjoint.nodes.push_back(KitNode(kSubstanceNodeColour, {0, 0, 0, 1}, {0, 0, 0, 0}, 0, 0));
    disjoint.outputs.push_back(KitOutput(31, 0, 1, 1));
    // Takes one input UID and one output UID from the sample package, 11 and 20, so just one
    // renaming of each kind is expected.
    SubstancePackage sharing = disjoint;
    sharing.inputs[0].uid = 11;
    sharing.outputs[0].uid = 20;

    using Renaming = std::tuple<unsigned, unsigned, unsigned>;
    struct Case
    {
        const char* name;
        SubstancePackage second;
        std::vector<Renaming> renamings;
        // The output UIDs the engine should list, in order: the first package's, then the second's
        // under their final names.
        std::vector<unsigned> outputUids;
    } cases[] = {
        // The largest UID of both is 22: new ones follow it.
        {"twice", a, {{0, 20, 23}, {0, 21, 24}, {0, 22, 25}, {1, 10, 26}, {1, 11, 27}, {1, 12, 28}}, {20, 21, 22, 23, 24, 25}},
        {"disjoint", disjoint, {}, {20, 21, 22, 31}},
        {"sharing", sharing, {{0, 20, 23}, {1, 11, 24}}, {20, 21, 22, 23}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, as the linker is also new for each case.
        g_KitCollisions.clear();
        KitLinked kit;
        kit.Open();
        ASSERT_EQ(substanceLinkerContextSetCallback(kit.linkerContext, kSubstanceLinkerCallbackUidCollision, reinterpret_cast<void*>(&KitRecordCollision)), kSubstanceOk);
        ASSERT_EQ(kit.Push(KitBytes(a)), kSubstanceOk);
        // A push into an empty linker has nothing to collide with.
        EXPECT_TRUE(g_KitCollisions.empty());
        ASSERT_EQ(kit.Push(KitBytes(c.second)), kSubstanceOk);
        EXPECT_EQ(g_KitCollisions, c.renamings);
        kit.LinkAndInit();
        std::vector<unsigned> uids;
        SubstanceOutputDesc desc;
        // Walks the indices until the engine answers that there is no such output, which also
        // shows that the list has no extra entries.
        for (unsigned k = 0; substanceHandleGetOutputDesc(kit.handle, k, &desc) == kSubstanceOk; ++k)
            uids.push_back(desc.uid);
        EXPECT_EQ(uids, c.outputUids);
    }

    // The renamed copy computes on its own inputs: the second copy's colour input (UID 26) is
    // the fourth input; the first copy's output keeps its default.
    KitLinked kit;
    kit.Open();
    ASSERT_EQ(kit.Push(KitBytes(a)), kSubstanceOk);
    ASSERT_EQ(kit.Push(KitBytes(a)), kSubstanceOk);
    kit.LinkAndInit();
    SubstanceInputDesc input;
    // The inputs of the second push are appended after the three of the first, so its first input
    // has index 3.
    ASSERT_EQ(substanceHandleGetInputDesc(kit.handle, 3, &input), kSubstanceOk);
    EXPECT_EQ(input.uid, 26u);
    const float white[4] = {1, 1, 1, 1};
    ASSERT_EQ(substanceHandlePushSetInput(kit.handle, 0, 3, kSubstanceInputFloat4, white, 0), kSubstanceOk);
    // UID 23 is the renamed copy of output 20. White here shows that its node was shifted to the
    // second copy's colour input rather than left on the first.
    EXPECT_EQ(kit.Compute(23), KitRepeat({255, 255, 255, 255}, 5));
    // The first copy has a colour input of its own, which nobody set, so it stays transparent
    // black.
    EXPECT_EQ(kit.Compute(20), KitRepeat({0, 0, 0, 0}, 5));
}

TEST(SubstanceKit, SelectionAndFixedInputsShapeTheLinkedData)
{
    KitLinked kit;
    kit.Open();
    ASSERT_EQ(kit.Push(KitBytes(KitSamplePackage())), kSubstanceOk);
    ASSERT_EQ(substanceLinkerHandleSelectOutputs(kit.linker, kSubstanceSelectUnselectAll, 0), kSubstanceOk);
    const unsigned char* data = nullptr;
    size_t size = 0;
    // All three outputs are hidden now, so linking has nothing to deliver.
    EXPECT_EQ(substanceLinkerHandleLink(kit.linker, &data, &size), kSubstanceNothingSelected);
    // The failed selection changes nothing; the outputs stay hidden until the next call picks 21.
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(kit.linker, kSubstanceSelectOne, 99), kSubstanceNotFound);
    ASSERT_EQ(substanceLinkerHandleSelectOutputs(kit.linker, kSubstanceSelectOne, 21), kSubstanceOk);
    // All four values are required by the signature, though an int input uses only the first.
    const int four[4] = {4, 0, 0, 0};
    ASSERT_EQ(substanceLinkerHandleFixInputValue(kit.linker, 11, four), kSubstanceOk);
    // Image inputs cannot be fixed, as the value given is made of numbers.
    EXPECT_EQ(substanceLinkerHandleFixInputValue(kit.linker, 12, four), kSubstanceTypeMismatch);
    kit.LinkAndInit();

    SubstanceOutputDesc output;
    // The engine numbers only the selected outputs, so 21, second in the package, has index 0 and
    // index 1 does not exist.
    ASSERT_EQ(substanceHandleGetOutputDesc(kit.handle, 0, &output), kSubstanceOk);
    EXPECT_EQ(output.uid, 21u);
    EXPECT_EQ(substanceHandleGetOutputDesc(kit.handle, 1, &output), kSubstanceNotFound);
    std::vector<unsigned> inputs;
    SubstanceInputDesc input;
    // The fixed input 11 is gone from the engine's list, and the image input 12 moves up from
    // index 2 to index 1.
    for (unsigned k = 0; substanceHandleGetInputDesc(kit.handle, k, &input) == kSubstanceOk; ++k)
        inputs.push_back(input.uid);
    EXPECT_EQ(inputs, (std::vector<unsigned>{10, 12}));
    // The fixed four cells per side alternate every pixel.
    std::vector<unsigned char> pixels = kit.Compute(21);
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 8), (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 255}));
    unsigned int hidden = 20;
    // A hidden output is unknown to the engine even though its record is in the linked data.
    EXPECT_EQ(substanceHandlePushOutputs(kit.handle, kSubstanceOutputListByUid, &hidden, 1, 0), kSubstanceNotFound);
    const float grey = 0.5f;
    // The type must be the input's own: a single float does not fit the float4 input.
    EXPECT_EQ(substanceHandlePushSetInput(kit.handle, 0, 0, kSubstanceInputFloat, &grey, 0), kSubstanceTypeMismatch);
    // Two inputs are left with indices 0 and 1, so index 2, valid before the fixing, is now
    // refused.
    EXPECT_EQ(substanceHandlePushSetInput(kit.handle, 0, 2, kSubstanceInputFloat4, &grey, 0), kSubstanceNotFound);
}

// The callbacks run inside the computation in this order per pushed output: the budget request
// when the output's chain exceeds the budget, the image locks, the allocation, the unlocks, then
// the output's completion; unretrieved outputs are freed through the free callback.
namespace
{
// One line of text per callback, in call order, so a test can compare a whole sequence at once.
std::vector<std::string> g_KitEvents;
SubstanceHardwareSwitch KitSwitch(uint32_t budget)
{
    SubstanceHardwareSwitch record = {};
    // Sets all 32 processor bytes, 4 to 35, to the value for use.
    for (int k = 4; k < 36; ++k)
        record.bytes[k] = 9;
    // The budget is stored lowest byte first: 20 becomes 20, 0, 0, 0.
    for (int k = 0; k < 4; ++k)
        record.bytes[68 + k] = uint8_t(budget >> (8 * k));
    return record;
}
void KitOnCompleted(SubstanceEngineHandle* handle, unsigned int index)
{
    // The index is the output's place in the engine's list, not its UID, so 22 is reported as 2.
    // The suffix shows that the user data can be reached from the handle.
    g_KitEvents.push_back("completed " + std::to_string(index) + (substanceContextGetUserData(substanceHandleGetContext(handle)) ? " user" : ""));
}
void KitOnBudget(SubstanceEngineHandle* handle)
{
    g_KitEvents.push_back("budget");
    // A budget of 0 means no limit, so one call settles the matter for the rest of the
    // computation. It switches the hardware from inside a running computation.
    SubstanceHardwareSwitch raised = KitSwitch(0);
    substanceHandleSwitchHard(handle, 0, &raised, nullptr, 0);
}
void* KitOnMalloc(size_t size, size_t alignment)
{
    g_KitEvents.push_back("malloc " + std::to_string(size));
    // Uses the same label as FreeWithLabel in the free callback, because the two must match.
    return MallocWithLabel(size, int(alignment), kMemSubstance, kAllocateOptionNone, "", __LINE__);
}
void KitOnFree(void* p)
{
    g_KitEvents.push_back("free");
    FreeWithLabel(p, kMemSubstance);
}
void KitOnLock(SubstanceEngineHandle*, void*, unsigned int index, void*, SubstanceTextureInput* image)
{
    // Marks a missing image in the text, so an unexpected null would change the event and fail the
    // comparison.
    g_KitEvents.push_back("lock " + std::to_string(index) + (image ? "" : " null"));
}
void KitOnUnlock(SubstanceEngineHandle*, void*, unsigned int index, SubstanceTextureInput*)
{
    g_KitEvents.push_back("unlock " + std::to_string(index));
}
} // namespace

TEST(SubstanceKit, CallbacksRunInsideTheComputationInOrder)
{
    g_KitEvents.clear();
    KitLinked kit;
    kit.Open();
    ASSERT_EQ(kit.Push(KitBytes(KitSamplePackage())), kSubstanceOk);
    int user = 1;
    // Only the address matters; the completion callback tests it for null.
    kit.LinkAndInit(&user);
    const std::pair<unsigned, void*> callbacks[] = {
        {kSubstanceCallbackOutputCompleted, reinterpret_cast<void*>(&KitOnCompleted)},
        {kSubstanceCallbackRaiseBudget, reinterpret_cast<void*>(&KitOnBudget)},
        {kSubstanceCallbackMalloc, reinterpret_cast<void*>(&KitOnMalloc)},
        {kSubstanceCallbackFree, reinterpret_cast<void*>(&KitOnFree)},
        {kSubstanceCallbackInputImageLock, reinterpret_cast<void*>(&KitOnLock)},
        {kSubstanceCallbackInputImageUnlock, reinterpret_cast<void*>(&KitOnUnlock)},
    };
    // The callbacks are set on the context after the handle was made from it, and the computation
    // below still calls them.
    for (const auto& callback : callbacks)
        ASSERT_EQ(substanceContextSetCallback(kit.context, callback.first, callback.second), kSubstanceOk);
    // Code 7 is not among the known callback codes.
    EXPECT_EQ(substanceContextSetCallback(kit.context, 7, nullptr), kSubstanceInvalidArgument);

    std::vector<unsigned char> image(16, 7);
    SubstanceTextureInput imageRecord = {};
    imageRecord.texture.buffer = image.data();
    imageRecord.width = imageRecord.height = 2;
    ASSERT_EQ(substanceHandlePushSetInput(kit.handle, 0, 2, kSubstanceInputImage, &imageRecord, 0), kSubstanceOk);
    // A budget of 20 bytes: the 2x2 image output (one level, 16 bytes) fits; the 4x4 checker's
    // chain (64 + 16 + 4 bytes) does not, and the raised budget holds for the rest.
    SubstanceHardwareSwitch tight = KitSwitch(20);
    ASSERT_EQ(substanceHandleSwitchHard(kit.handle, 0, &tight, nullptr, 0), kSubstanceOk);
    // Not in package order, so the events below also show that outputs are computed in the order
    // they were pushed.
    const unsigned int uids[] = {22, 21, 20};
    ASSERT_EQ(substanceHandlePushOutputs(kit.handle, kSubstanceOutputListByUid, uids, 3, 0), kSubstanceOk);
    // Pushing inputs and outputs and switching the hardware only record the request; no callback
    // runs before the computation.
    EXPECT_TRUE(g_KitEvents.empty());
    ASSERT_EQ(substanceHandleCompute(kit.handle, 0), kSubstanceOk);
    // Only output 22 reads the image, so there is a single lock. Its 16 bytes fit the budget of
    // 20, the 84 of the checker do not, and after the raise the last chain of 16 + 4 = 20 bytes
    // brings no second request.
    EXPECT_EQ(g_KitEvents, (std::vector<std::string>{"lock 2", "malloc 16", "unlock 2", "completed 2 user", "budget", "malloc 84",
                                                     "completed 1 user", "malloc 20", "completed 0 user"}));

    // Taking an output hands its pixels over; the others are freed with the handle. A hint
    // pushes nothing and a flush drops what was pushed.
    g_KitEvents.clear();
    SubstanceTexture texture;
    ASSERT_EQ(substanceHandleGetOutputs(kit.handle, kSubstanceOutputListByUid, 22, 1, &texture), kSubstanceOk);
    // The first fetch took the output away, so a second one finds nothing.
    EXPECT_EQ(substanceHandleGetOutputs(kit.handle, kSubstanceOutputListByUid, 22, 1, &texture), kSubstanceNotFound);
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(texture.buffer), static_cast<unsigned char*>(texture.buffer) + 16), image);
    // Taken pixels belong to the test. Freeing them through the callback's own function records
    // the first of the three events expected at the end.
    KitOnFree(texture.buffer);
    ASSERT_EQ(substanceHandlePushOutputs(kit.handle, kSubstanceOutputListByUid | kSubstanceHintFlag, uids, 3, 0), kSubstanceOk);
    ASSERT_EQ(substanceHandlePushOutputs(kit.handle, kSubstanceOutputListByUid, uids, 1, 0), kSubstanceOk);
    // The real push is dropped before the computation, which therefore runs with no work and adds
    // no event.
    ASSERT_EQ(substanceHandleFlush(kit.handle), kSubstanceOk);
    ASSERT_EQ(substanceHandleCompute(kit.handle, 0), kSubstanceOk);
    // Outputs 21 and 20 were computed but never fetched, so the release frees both, after the one
    // freed by hand.
    substanceHandleRelease(kit.handle);
    // Keeps the destructor of the kit from releasing the handle a second time.
    kit.handle = nullptr;
    EXPECT_EQ(g_KitEvents, (std::vector<std::string>{"free", "free", "free"}));
}

// Hostile and truncated packages answer an error at push and at engine start, never read out of
// bounds (the sanitizer run checks), and leave the linker as it was.
TEST(SubstanceKit, HostilePackagesAnswerAnError)
{
    const SubstancePackage good = KitSamplePackage();
    const std::vector<unsigned char> goodBytes = KitBytes(good);
    // Copies the good bytes and overwrites four at the given offset. The value goes in with the
    // host's byte order, which matches the format on a little-endian machine.
    auto patchU32 = [&](size_t offset, uint32_t value) {
        std::vector<unsigned char> bytes = goodBytes;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // The node records start at 20 + 3 * 24 = 92 and the output records at 92 + 3 * 52 = 248; the
    // offsets in the cases below count from these.
    const size_t nodes = kSubstancePackageHeaderSize + 3 * kSubstancePackageInputSize;
    const size_t outputs = nodes + 3 * kSubstancePackageNodeSize;
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Each case departs from the good package in one respect, so it is that one rule which has to
    // refuse it. Raising the node count to 4, for instance, asks for 564 bytes where 512 are
    // given.
    std::vector<Case> cases = {
        {"empty", {}},
        {"bad magic", patchU32(0, 0x4B505358)},
        {"bad version", patchU32(4, 2)},
        {"input count huge", patchU32(8, 0xFFFFFFFFu)},
        {"node count one more", patchU32(12, 4)},
        {"output count huge", patchU32(16, 0x40000000u)},
        {"trailing byte", [&] { auto b = goodBytes; b.push_back(0); return b; }()},
        {"input type 6", [&] { auto b = goodBytes; b[kSubstancePackageHeaderSize + 4] = 6; return b; }()},
        {"input type 11", [&] { auto b = goodBytes; b[kSubstancePackageHeaderSize + 4] = 11; return b; }()},
        {"node kind 6", [&] { auto b = goodBytes; b[nodes] = 6; return b; }()},
        {"node bound input past the end", patchU32(nodes + 12, 3)},
        {"checker bound to a colour input", patchU32(nodes + kSubstancePackageNodeSize + 12, 0)},
        {"image node bound to nothing", patchU32(nodes + 2 * kSubstancePackageNodeSize + 12, 0xFFFFFFFFu)},
        {"colour node with a source", patchU32(nodes + 4, 0)},
        {"output node past the end", patchU32(outputs + 8, 3)},
        {"output node negative", patchU32(outputs + 8, 0xFFFFFFFFu)},
        {"zero output UID", patchU32(outputs, 0)},
        {"duplicate output UID", patchU32(outputs + kSubstancePackageOutputSize, 20)},
        {"duplicate input UID", patchU32(kSubstancePackageHeaderSize + kSubstancePackageInputSize, 10)},
        {"compressed output", [&] { auto b = goodBytes; b[outputs + 5] = kSubstancePixelDXT1; return b; }()},
        {"output width 0", [&] { auto b = goodBytes; b[outputs + 16] = b[outputs + 17] = 0; return b; }()},
        {"output width 65535", [&] { auto b = goodBytes; b[outputs + 16] = b[outputs + 17] = 0xFF; return b; }()},
        {"NaN colour", patchU32(nodes + 16, 0x7FC00000u)},
    };
    {
        // Blend sources that are not earlier nodes; a shuffle naming a missing output.
        SubstancePackage blend = good;
        // The new node has index 3 and names 3 as its second source, while only 0 to 2 would be
        // earlier nodes.
        blend.nodes.push_back(KitNode(kSubstanceNodeBlend, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.5f, -1, 0, 3));
        cases.push_back({"blend of itself", KitBytes(blend)});
        blend.nodes.back().b = -1;
        cases.push_back({"blend of nothing", KitBytes(blend)});
        SubstancePackage shuffled = good;
        SubstancePackageOutput output = KitOutput(40, 0, 2, 2);
        output.kind = 1;
        for (auto& channel : output.shuffle.channels)
            channel = {20, 0};
        // The other three channels name output 20, which exists and has the right size, so the
        // missing 99 alone causes the error.
        output.shuffle.channels[2].outputUid = 99;
        shuffled.outputs.push_back(output);
        cases.push_back({"shuffle of a missing output", KitBytes(shuffled)});
        // Output 21 exists but is 4x4, while the shuffled output is 2x2.
        output.shuffle.channels[2] = {21, 0};
        shuffled.outputs.back() = output;
        cases.push_back({"shuffle of another size", KitBytes(shuffled)});
    }
    // Steps of 7 up to 511 cut the 512 bytes inside the header and inside records of every kind;
    // the full length is never reached.
    for (size_t length = 0; length < goodBytes.size(); length += 7)
        cases.push_back({"truncated", std::vector<unsigned char>(goodBytes.begin(), goodBytes.begin() + long(length))});

    KitLinked kit;
    kit.Open();
    // The kit's engine handle stays null through the loop, and one context serves all the cases.
    ASSERT_EQ(substanceContextInit(&kit.context, nullptr, kSubstanceEngineApiVersion, 0), kSubstanceOk);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A copy of exactly the case's size, so reading past it is caught.
        unsigned char* heap = new unsigned char[c.bytes.empty() ? 1 : c.bytes.size()];
        if (!c.bytes.empty())
            std::memcpy(heap, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(kit.linker, heap, c.bytes.size()), kSubstanceInvalidData);
        delete[] heap;
        // Words rather than bytes, so the data is aligned and the engine judges its contents. The
        // extra word keeps the pointer non-null for the empty case.
        std::vector<uint32_t> aligned((c.bytes.size() + 3) / 4 + 1);
        if (!c.bytes.empty())
            std::memcpy(aligned.data(), c.bytes.data(), c.bytes.size());
        SubstanceEngineHandle* handle = nullptr;
        EXPECT_EQ(substanceHandleInit(&handle, kit.context, aligned.data(), c.bytes.size(), nullptr), kSubstanceInvalidData);
        // A refused start must not write the caller's handle.
        EXPECT_EQ(handle, nullptr);
    }
    // Room for the 512 bytes moved along by one: 130 words are 520 bytes.
    std::vector<uint32_t> aligned(goodBytes.size() / 4 + 2);
    std::memcpy(reinterpret_cast<unsigned char*>(aligned.data()) + 1, goodBytes.data(), goodBytes.size());
    // The bytes are good and only their address is odd, so the answer is an invalid argument
    // instead of invalid data.
    EXPECT_EQ(substanceHandleInit(&kit.handle, kit.context, reinterpret_cast<unsigned char*>(aligned.data()) + 1, goodBytes.size(), nullptr), kSubstanceInvalidArgument);

    // Nothing of the refused packages joined: the good one pushes without renaming and links.
    g_KitCollisions.clear();
    substanceLinkerContextSetCallback(kit.linkerContext, kSubstanceLinkerCallbackUidCollision, reinterpret_cast<void*>(&KitRecordCollision));
    ASSERT_EQ(kit.Push(goodBytes), kSubstanceOk);
    EXPECT_TRUE(g_KitCollisions.empty());
    const unsigned char* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(substanceLinkerHandleLink(kit.linker, &data, &size), kSubstanceOk);
    // Linking an unedited package gives back the very bytes that were pushed, since the writer
    // keeps the order of records and the spare bytes were zero already.
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), goodBytes);

    // Wrong versions and null arguments.
    SubstanceLinkerContext* linkerContext = nullptr;
    EXPECT_EQ(substanceLinkerContextInit(&linkerContext, 0x10000, kSubstanceLinkerPlatform), kSubstanceVersionMismatch);
    SubstanceEngineContext* context = nullptr;
    // The linker and the engine have different version numbers, so passing the linker's to the
    // engine is a mismatch.
    EXPECT_EQ(substanceContextInit(&context, nullptr, kSubstanceLinkerApiVersion, 0), kSubstanceVersionMismatch);
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(kit.linker, nullptr, 20), kSubstanceInvalidArgument);
}

// Packages with random bytes changed: every push either succeeds with a package that reads back
// or answers an error; none crashes or reads past the bytes.
TEST(SubstanceKit, MutatedPackagesNeverReadOutOfBounds)
{
    const std::vector<unsigned char> goodBytes = KitBytes(KitSamplePackage());
    // A fixed seed makes every run go through the same mutations, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<unsigned char> bytes = goodBytes;
        // One to four bytes are overwritten, and a few changes leave much of the structure intact,
        // which lets some packages get beyond the header checks.
        int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes; ++k)
            bytes[random() % bytes.size()] = (unsigned char)random();
        // About one round in eight also cuts the data to a shorter length, possibly to nothing.
        if (random() % 8 == 0)
            bytes.resize(random() % bytes.size());
        SubstancePackage package;
        int status = ReadSubstancePackage(bytes.data(), bytes.size(), package);
        ASSERT_TRUE(status == kSubstanceOk || status == kSubstanceInvalidData);
        if (status == kSubstanceOk)
        {
            // What the reader accepted must pass the same checks again as a package in memory.
            EXPECT_EQ(ValidateSubstancePackage(package), kSubstanceOk);
        }
    }
}
