/*
 * Builds the billboard's procedural graph in memory: two inputs, four nodes and two outputs,
 * filled in as plain values and returned in one package. Nodes name inputs and each other by
 * position in their lists, and outputs name nodes the same way, so the order of the lists is part
 * of the graph. The uids come from the header, because the code that makes the material repeats
 * them.
 */
#include "DemoData/DemoProcedural.h"

#include "ProceduralTextures/SubstancePackage.h"

#include <cstring>

const char kDemoBillboardPrototype[] = "Billboard";
const float kDemoBillboardTint[4] = {1.0f, 0.8f, 0.3f, 1.0f};
const float kDemoBillboardLight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kDemoBillboardDark[4] = {0.55f, 0.1f, 0.45f, 1.0f};
const float kDemoBillboardShadeBottom[4] = {0.4f, 0.4f, 0.4f, 1.0f};

namespace
{
void SetBillboardColour(float out[4], const float in[4]) { std::memcpy(out, in, 4 * sizeof(float)); }
} // namespace

SubstancePackage BuildDemoBillboardPackage()
{
    SubstancePackage package;
    SubstancePackageInput cells, tint;
    cells.uid = kDemoBillboardCellsUid;
    cells.type = kSubstanceInputInt;
    cells.value.i[0] = kDemoBillboardCells;
    tint.uid = kDemoBillboardTintUid;
    tint.type = kSubstanceInputFloat4;
    // The length is the destination's, so value.f must hold no more than the tint's four floats.
    std::memcpy(tint.value.f, kDemoBillboardTint, sizeof(tint.value.f));
    package.inputs = {cells, tint};

    // 0 the checker, 1 the tint, 2 the gradient up the texture, 3 the tint half-way into it.
    SubstancePackageNode checker, colour, gradient, blend;
    checker.kind = kSubstanceNodeChecker;
    checker.input = 0;
    SetBillboardColour(checker.c0, kDemoBillboardLight);
    SetBillboardColour(checker.c1, kDemoBillboardDark);
    colour.kind = kSubstanceNodeColour;
    colour.input = 1;
    gradient.kind = kSubstanceNodeGradient;
    gradient.scalar = 1.0f;
    SetBillboardColour(gradient.c0, kDemoBillboardShadeBottom);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SetBillboardColour(gradient.c1, white);
    blend.kind = kSubstanceNodeBlend;
    // Positions in package.nodes: 2 is the gradient, 1 the tint. Reordering that list means
    // changing these and the outputs' node numbers. At the bottom, red is half-way between 0.4 and
    // 1.0, so 0.7.
    blend.a = 2;
    blend.b = 1;
    blend.scalar = 0.5f;
    package.nodes = {checker, colour, gradient, blend};

    SubstancePackageOutput pattern, shade;
    pattern.uid = kDemoBillboardPatternUid;
    pattern.node = 0;
    shade.uid = kDemoBillboardShadeUid;
    shade.node = 3;
    // Pointers, so that the size reaches the two locals before they are copied into the list.
    for (SubstancePackageOutput* output : {&pattern, &shade})
        output->width = output->height = uint16_t(kDemoBillboardOutputSize);
    package.outputs = {pattern, shade};
    return package;
}
