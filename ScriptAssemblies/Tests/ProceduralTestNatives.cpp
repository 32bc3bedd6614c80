/*
 * Builds a small procedural material entirely in memory and takes it down again. A substance
 * package is written to bytes and stored in an archive object, then a material is tied to that
 * archive and given output textures and named inputs. The package and the material describe the
 * same graph separately, joined by the uids and by the positions of the inputs, so a change to one
 * side needs the same change on the other. The material is linked once everything is attached, and
 * teardown finds the other objects through the material's own references.
 */
#include "ProceduralTestNatives.h"

#include "ObjectModel/ClassRegistry.h"
#include "ProceduralTextures/SubstancePackage.h"
#include "Scene/DestroyObject.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"

#include <cstring>

namespace
{
// Input and output uids are written into the package and again into the material's inputs and
// textures. An output uid also appears in the altered set of each input that drives it.
const uint32_t kMixUid = 100, kFlagUid = 101, kStyleUid = 102, kTintUid = 103, kImageUid = 104, kSizeUid = 105;
const uint32_t kBlendOutput = 200, kTintOutput = 201;

// Nodes and outputs refer to inputs and to one another by position in the package's lists, so
// inserting or reordering an entry shifts the numbers used further down.
SubstancePackage TestPackage()
{
    SubstancePackage package;
    // Runs parallel to uids below, and the loop's 6 must match both lengths. The order fixes each
    // input's position: mix is 0, flag 1, style 2, tint 3, image 4 and the output size 5.
    const uint8_t types[] = {kSubstanceInputFloat, kSubstanceInputFloat, kSubstanceInputInt, kSubstanceInputFloat4, kSubstanceInputImage,
                             kSubstanceInputInt2};
    const uint32_t uids[] = {kMixUid, kFlagUid, kStyleUid, kTintUid, kImageUid, kSizeUid};
    for (int i = 0; i < 6; ++i)
    {
        SubstancePackageInput input;
        input.uid = uids[i];
        input.type = types[i];
        package.inputs.push_back(input);
    }
    // Black to white across x (scalar 0) or y (scalar 1).
    auto gradient = [](float direction) {
        SubstancePackageNode node;
        node.kind = kSubstanceNodeGradient;
        const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
        std::memcpy(node.c0, black, sizeof(black));
        std::memcpy(node.c1, white, sizeof(white));
        node.scalar = direction;
        return node;
    };
    // These become nodes 0 to 3 in this order. The blend therefore reads nodes 0 and 1 and takes
    // its amount from input 0 (mix), while the tint node reads input 3 (tint).
    SubstancePackageNode acrossX = gradient(0), acrossY = gradient(1), blend, tint;
    blend.kind = kSubstanceNodeBlend;
    blend.a = 0;
    blend.b = 1;
    blend.input = 0;
    tint.kind = kSubstanceNodeColour;
    tint.input = 3;
    package.nodes = {acrossX, acrossY, blend, tint};
    // The node numbers are positions in package.nodes: 2 is the blend and 3 the tint.
    SubstancePackageOutput blended, tinted;
    blended.uid = kBlendOutput;
    blended.node = 2;
    blended.width = 8;
    blended.height = 4;
    tinted.uid = kTintOutput;
    tinted.node = 3;
    tinted.width = tinted.height = 4;
    package.outputs = {blended, tinted};
    return package;
}

// Fills just the identity of an input. Its value, range, labels and flags keep the defaults of
// SubstanceInput until the caller sets them. The index has to be the input's position in the
// package, and the altered set holds output uids, empty for an input that drives no listed output.
SubstanceInput NamedInput(const char* name, int type, int internalType, uint32_t uid, uint32_t index, std::set<uint32_t> altered)
{
    SubstanceInput input;
    input.name = name;
    input.type = type;
    input.internalType = internalType;
    input.internalIdentifier = uid;
    input.internalIndex = index;
    input.alteredTexturesUID = altered;
    return input;
}

ProceduralTexture& AddOutput(ProceduralMaterial& material, uint32_t uid, const char* name, int format, int type)
{
    ProceduralTexture& texture = *CreateObjectFromCode<ProceduralTexture>(kDidCopyOrCreate, kMemBaseObject);
    texture.SetFormatSetting(format);
    texture.SetProceduralOutputType(type);
    // Puts the same uid in both halves of the 64-bit value: 200 (0xC8) becomes 0x000000C8000000C8.
    // The widening cast comes first because a 32-bit value cannot be shifted by 32.
    texture.SetSubstanceTextureUID(uint64_t(uid) << 32 | uid);
    texture.SetName(name);
    material.AddTexture(&texture);
    return texture;
}
} // namespace

ProceduralMaterial* ProceduralTest_MakeMaterial(bool readable, bool brokenArchive)
{
    SubstanceArchive& archive = *CreateObjectFromCode<SubstanceArchive>(kDidCopyOrCreate, kMemBaseObject);
    SubstanceVector<unsigned char> bytes;
    WriteSubstancePackage(TestPackage(), bytes);
    // Cutting the finished bytes in half keeps the start of a real package and loses its end. This
    // has to happen before the archive receives the data and its length.
    if (brokenArchive)
        bytes.resize(bytes.size() / 2);
    archive.SetPackageData(bytes.data(), bytes.size());

    ProceduralMaterial& material = *CreateObjectFromCode<ProceduralMaterial>(kDidCopyOrCreate, kMemBaseObject);
    material.SetName("Graph");
    material.SetPrototypeName("Graph");
    material.SetSubstancePackage(&archive);
    material.SetLoadingBehavior(0);
    AddOutput(material, kBlendOutput, "Blend", 1, 3);
    AddOutput(material, kTintOutput, "Tint", 3, 0);

    // A reference to the material's own list, so each push_back adds to the material. It stores a
    // copy, which is why every input is completed before it is pushed. The pushes follow the
    // internal indices 0 to 5.
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    SubstanceInput mix = NamedInput("mix", 1, kSubstanceInputFloat, kMixUid, 0, {kBlendOutput});
    mix.label = "Mix";
    mix.group = "Blend";
    mix.flags |= kSubstanceInputClamped;
    mix.minimum = 0;
    mix.maximum = 1;
    mix.step = 0.05f;
    mix.value.scalar[0] = 0.25f;
    inputs.push_back(mix);
    // Type 0 over a float internal type lets the stored value be 0.6, which is neither 0 nor 1.
    SubstanceInput flag = NamedInput("flag", 0, kSubstanceInputFloat, kFlagUid, 1, {});
    flag.value.scalar[0] = 0.6f;
    inputs.push_back(flag);
    SubstanceInput style = NamedInput("style", 7, kSubstanceInputInt, kStyleUid, 2, {});
    style.enumValues = {{3, "Flat"}, {5, "Round"}, {9, "Sharp"}};
    // Stores the item's value, not its position: 5 selects "Round", which is second in the list.
    style.value.scalar[0] = 5;
    inputs.push_back(style);
    SubstanceInput tint = NamedInput("tint", 4, kSubstanceInputFloat4, kTintUid, 3, {kTintOutput});
    tint.componentLabels = {"Red", "Green", "Blue", "Alpha"};
    const float tintValue[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::memcpy(tint.value.scalar, tintValue, sizeof(tintValue));
    inputs.push_back(tint);
    inputs.push_back(NamedInput("image", 8, kSubstanceInputImage, kImageUid, 4, {}));
    inputs.push_back(NamedInput("$outputsize", 2, kSubstanceInputInt2, kSizeUid, 5, {}));
    // Made empty, the material was marked unsupported: it starts again from its stored form.
    material.SetMaterialFlags(readable ? kProceduralFlagReadable : 0);
    // Comes last so that the archive, both textures, all the inputs and the flags are in place
    // when the references are resolved.
    material.ResolveReferences(false);
    return &material;
}

void ProceduralTest_DestroyMaterial(ProceduralMaterial* material)
{
    if (material == nullptr)
        return;
    // The archive and the textures are collected first because the references to them live in the
    // material, which is destroyed before them. A reference may resolve to null, hence the checks
    // below.
    Object* archive = material->GetSubstancePackage().Resolve();
    std::vector<Object*> textures;
    for (PPtr<ProceduralTexture>& reference : material->GetTextureReferences())
        textures.push_back(reference.Resolve());
    DestroyObjectWithChecks(material, true);
    for (Object* texture : textures)
        if (texture != nullptr)
            DestroyObjectWithChecks(texture, true);
    if (archive != nullptr)
        DestroyObjectWithChecks(archive, true);
}
