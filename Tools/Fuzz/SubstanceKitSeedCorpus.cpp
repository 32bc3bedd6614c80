// Writes the seed corpus of the procedural-texture kit's fuzzer with the kit's own package
// writer: a graph of every node kind with three outputs and a shuffled output, and a one-node
// package.
//   SubstanceKitSeedCorpus <corpus folder>
#include "ProceduralTextures/SubstancePackage.h"

#include <cstdio>
#include <string>

namespace
{
bool WriteSeed(const std::string& path, const SubstancePackage& package)
{
    SubstanceVector<unsigned char> bytes;
    WriteSubstancePackage(package, bytes);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close stands first in the condition, so the file is closed even after a short write, and
    // an error that shows only when buffered bytes are flushed still fails the seed.
    return std::fclose(file) == 0 && written;
}

// Here input is a position in the package's inputs, and a and b are positions in its node list; -1
// stands for none.
SubstancePackageNode SeedNode(uint8_t kind, int input, int a = -1, int b = -1)
{
    SubstancePackageNode node;
    node.kind = kind;
    node.input = input;
    node.a = a;
    node.b = b;
    node.c0[3] = node.c1[0] = node.c1[3] = 1;
    node.scalar = 2;
    return node;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    SubstancePackage all;
    // The order matters, since the nodes below name inputs by position: the image node takes input
    // 2, the image, and the blend node input 3, the float.
    const uint8_t types[] = {kSubstanceInputFloat4, kSubstanceInputInt, kSubstanceInputImage, kSubstanceInputFloat};
    for (uint32_t k = 0; k < 4; ++k)
    {
        SubstancePackageInput input;
        input.uid = 10 + k;
        input.type = types[k];
        all.inputs.push_back(input);
    }
    // The blend comes last and draws on nodes 0 and 4, the colour and the noise.
    all.nodes = {SeedNode(kSubstanceNodeColour, 0), SeedNode(kSubstanceNodeChecker, 1), SeedNode(kSubstanceNodeImage, 2),
                 SeedNode(kSubstanceNodeGradient, -1), SeedNode(kSubstanceNodeNoise, 1), SeedNode(kSubstanceNodeBlend, 3, 0, 4)};
    const int outputNodes[] = {1, 2, 5};
    for (uint32_t k = 0; k < 3; ++k)
    {
        SubstancePackageOutput output;
        output.uid = 20 + k;
        output.node = outputNodes[k];
        output.width = 8;
        output.height = 4;
        all.outputs.push_back(output);
    }
    // Starts as a copy of the first output, which gives it the same node and the 8 by 4 size.
    SubstancePackageOutput shuffled = all.outputs[0];
    shuffled.uid = 30;
    shuffled.kind = 1;
    shuffled.shuffle.levelsFlag = 1;
    for (int c = 0; c < 4; ++c)
    {
        // The uids run 20, 21, 22 and 20 again, so all three plain outputs are named; the second
        // number falls from 3 to 0.
        shuffled.shuffle.channels[c] = {uint32_t(20 + c % 3), uint32_t(3 - c)};
        shuffled.shuffle.levels[c] = {1.0f, 0.0f};
    }
    all.outputs.push_back(shuffled);

    SubstancePackage single;
    single.nodes = {SeedNode(kSubstanceNodeGradient, -1)};
    single.outputs = {all.outputs[0]};
    // The copied output still points at node 1, but this package has only node 0.
    single.outputs[0].node = 0;
    std::string folder = argv[1];
    // Both packages are validated before either is written, so an invalid one leaves no new seed
    // behind.
    if (ValidateSubstancePackage(all) != kSubstanceOk || ValidateSubstancePackage(single) != kSubstanceOk ||
        !WriteSeed(folder + "/every-node", all) || !WriteSeed(folder + "/one-node", single))
    {
        std::fprintf(stderr, "cannot write the seeds\n");
        return 1;
    }
    return 0;
}
