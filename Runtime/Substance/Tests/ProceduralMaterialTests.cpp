// Procedural materials: validation of input values, presets, packing with our kit (renamed UIDs,
// pushes per prototype, the archive's linked data, relinking), the stored form, and generations
// through the substance system into procedural textures on a recording device and, sampled, on
// the headless device at the run's level (ES 3.0, or 2.0 when the driver is told so), compared
// with the kit's own computation for the same inputs.

#include "TestSupport/SubstanceTestMaterial.h"
#include "TestSupport/SubstanceTestObjects.h"

#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TextureSampling.h"
#include "TestSupport/TextureTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Substance/SubstanceLinking.h"
#include "Substance/SubstanceModule.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"
#include "Foundation/Files/DataFolders.h"
#include "WebStreams/Caching/Cache.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

// Checks procedural materials from their stored input values to the pixels on the device. A
// fixture starts the class runtime and the substance system and makes an archive holding one
// two-output graph, over which NewMaterial builds its materials. Tests then link directly through
// Link, or generate through QueueSubstance and WaitForMaterial; after that Uploaded reads what the
// recording device received and KitPixels gives the expected bytes from a separate kit run. The
// cache fixture adds a temporary library folder, and the headless one runs the same setup on the
// running device. Teardown deletes the objects before the runtime, and the device last.
ORBEL_DECLARE_CLASS_ENTRY(Material);

namespace
{
typedef std::vector<uint8_t> Bytes;
// These UIDs differ from the positions 0, 1 and 2 of the same inputs. Stored inputs carry both
// numbers, and the kit's push calls take the position, so the two must not be mixed up.
const uint32_t kTintUid = 100, kCellsUid = 101, kSizeUid = 102;
const uint32_t kColourOutput = 200, kCheckerOutput = 201;

// A colour output (4 x 4) of the "tint" float4 input and a checker output (8 x 8) of black and
// white with the "cells" integer input's cells a side.
SubstancePackage MaterialPackage()
{
    SubstancePackage package;
    SubstancePackageInput tint, cells, size;
    tint.uid = kTintUid;
    tint.type = kSubstanceInputFloat4;
    cells.uid = kCellsUid;
    cells.type = kSubstanceInputInt;
    // The graph's default of 2 cells a side. NewMaterial stores the same 2 in its "cells" input,
    // so a material left alone matches KitPixels called with 2.
    cells.value.i[0] = 2;
    size.uid = kSizeUid;
    // No node reads this input. It is here for the tests that fix "$outputsize" into the graph or
    // free it again.
    size.type = kSubstanceInputInt2;
    package.inputs = {tint, cells, size};
    SubstancePackageNode colour, checker;
    colour.kind = kSubstanceNodeColour;
    // A position in package.inputs, not a UID: 0 is tint, and the checker's 1 is cells. Reordering
    // the inputs list would rewire the nodes, and the outputs' node numbers depend on the nodes
    // list in the same way.
    colour.input = 0;
    checker.kind = kSubstanceNodeChecker;
    checker.input = 1;
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    std::memcpy(checker.c0, black, sizeof(black));
    std::memcpy(checker.c1, white, sizeof(white));
    package.nodes = {colour, checker};
    SubstancePackageOutput a, b;
    a.uid = kColourOutput;
    a.node = 0;
    a.width = a.height = 4;
    b.uid = kCheckerOutput;
    b.node = 1;
    b.width = b.height = 8;
    package.outputs = {a, b};
    return package;
}

// Only the fields that identify an input are filled in; type, flags, limits and value keep their
// defaults, and tests set them afterwards. The altered set names the outputs that a change of this
// input recomputes.
SubstanceInput Input(const char* name, int internalType, uint32_t uid, uint32_t index, std::set<uint32_t> altered)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.internalIdentifier = uid;
    input.internalIndex = index;
    input.alteredTexturesUID = altered;
    return input;
}

// Tests use either the recording device made here or, in the headless suite, the device already
// running. In the second case m_Device stays null, so Uploaded must not be called there and
// TearDown leaves the device alone.
class ProceduralMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new RecordingGfxDevice();
        StartClasses(m_Device);
    }
    // The classes on the device (the running one when null), the substance system and the
    // archive of the test graph.
    void StartClasses(GfxDevice* device)
    {
        // The order is fixed: the runtime first, then the class registrations, then the init
        // callbacks. The device is set before the post-init callbacks, so the substance system
        // starts with the device of this test in place.
        InitObjectRuntime();
        RegisterTextureClasses();
        RegisterClass_Material();
        RegisterSubstanceClasses();
        RunClassRegistrations();
        RunClassInitCallbacks();
        if (device)
            SetGfxDevice(device);
        RunClassPostInitCallbacks(); // the substance system
        m_Archive = &Make<SubstanceArchive>();
        // The graph is written into the kit's package form and handed to the archive as bytes, so
        // linking starts from stored data as it would for a loaded asset.
        SubstanceVector<unsigned char> bytes;
        WriteSubstancePackage(MaterialPackage(), bytes);
        m_Archive->SetPackageData(bytes.data(), bytes.size());
    }
    void TearDown() override
    {
        // The live objects are listed before the first is deleted, so the walk does not run over a
        // set that is changing. They must go while the class runtime is still up, since the two
        // cleanup calls below take it down.
        std::vector<Object*> live;
        Object::CollectDerivedObjects(Object::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        if (m_Device)
        {
            // The device is detached before it is deleted, so nothing can reach it through the
            // global afterwards. This comes after the objects and the class cleanup, so whatever
            // those release still finds a device.
            SetGfxDevice(nullptr);
            delete m_Device;
        }
    }
    // A material of the archive's graph with both outputs (raw, without alpha) and its three
    // inputs, as the asset pipeline stores it.
    ProceduralMaterial& NewMaterial(const char* prototype = "Graph", int loadingBehavior = 0)
    {
        ProceduralMaterial& material = Make<ProceduralMaterial>();
        material.SetName(prototype);
        material.SetPrototypeName(prototype);
        material.SetSubstancePackage(m_Archive);
        material.SetLoadingBehavior(loadingBehavior);
        for (uint32_t uid : {kColourOutput, kCheckerOutput})
        {
            ProceduralTexture& texture = Make<ProceduralTexture>();
            // Setting 3 gives raw pixels that compare byte for byte with the kit's. The packing
            // tests switch single outputs to 0 or 2 to make a link fail.
            texture.SetFormatSetting(3);
            // The UID goes into both 32-bit halves: 200 becomes 200 * 2^32 + 200 = 858993459400.
            // It is widened first because shifting a 32-bit value by 32 is undefined. Linking may
            // later rename the linked UID, while the stored one stays 200.
            texture.SetSubstanceTextureUID(uint64_t(uid) << 32 | uid);
            texture.SetName(uid == kColourOutput ? "Colour" : "Checker");
            // The order of these calls sets the positions the tests rely on: GetTextures()[0] is
            // the colour output and [1] the checker.
            material.AddTexture(&texture);
        }
        std::vector<SubstanceInput>& inputs = material.GetInputs();
        // The indices 0, 1 and 2 follow the order of package.inputs, and the tests also address
        // GetInputs() by these positions.
        inputs.push_back(Input("tint", kSubstanceInputFloat4, kTintUid, 0, {kColourOutput}));
        inputs.push_back(Input("cells", kSubstanceInputInt, kCellsUid, 1, {kCheckerOutput}));
        // back() is "cells" only until the next push_back, so this line has to stay between the
        // two.
        inputs.back().value.scalar[0] = 2; // the graph's default, as stored
        inputs.push_back(Input("$outputsize", kSubstanceInputInt2, kSizeUid, 2, {}));
        material.SetMaterialFlags(0);
        // Runs last, when the package, textures and inputs are all in place. A test that adds an
        // image input or replaces the texture references afterwards has to call it again.
        material.ResolveReferences(false);
        return material;
    }
    // The level-0 pixels of the output as the kit computes it for the inputs, shuffled as the
    // material's textures are.
    Bytes KitPixels(uint32_t outputUid, const float tint[4], int cells)
    {
        Bytes pixels = KitOutputPixels(MaterialPackage(), outputUid, [&](SubstanceEngineHandle* handle) {
            substanceHandlePushSetInput(handle, 0, 0, kSubstanceInputFloat4, tint, 0);
            // The kit reads integer values through a pointer, so the single count is passed as the
            // first element of a full four-component array with the rest zero.
            const int cellValues[4] = {cells, 0, 0, 0};
            substanceHandlePushSetInput(handle, 0, 1, kSubstanceInputInt, cellValues, 0);
        });
        // A non-fatal check, because the ASSERT macros return without a value and this function
        // returns bytes. With an empty result the loop below does nothing, and the caller's
        // comparison fails as well.
        EXPECT_FALSE(pixels.empty());
        // The textures' shuffle takes alpha from the red channel: no alpha source, grayscale.
        for (size_t i = 0; i < pixels.size(); i += 4)
            pixels[i + 3] = pixels[i];
        // A black checker cell leaves the kit as 0, 0, 0, 255 and is returned as 0, 0, 0, 0; a
        // white one stays 255 throughout. For a colour, alpha repeats red whatever alpha the tint
        // had.
        return pixels;
    }
    // The level-0 bytes of the texture's last recorded upload.
    Bytes Uploaded(ProceduralTexture& texture)
    {
        // Searches from the newest record back, since a texture that was generated twice has two.
        // The test happens before the decrement, so the body sees size - 1 down to 0, and an empty
        // list ends at once without the unsigned index wrapping.
        for (size_t i = m_Device->uploads2D.size(); i-- > 0;)
            if (m_Device->uploads2D[i].texture == texture.GetTextureID())
            {
                const RecordedUpload& upload = m_Device->uploads2D[i];
                // An upload can hold further mip levels after the first; width * height * 4 cuts
                // it to level 0, which is 64 bytes for the 4 x 4 output.
                return Bytes(upload.pixels.begin(), upload.pixels.begin() + upload.width * upload.height * 4);
            }
        // An empty result means nothing was uploaded for this texture since the records were last
        // cleared. It never equals valid kit pixels, so a missing generation shows up as a failed
        // comparison.
        return Bytes();
    }
    // Packs on the calling thread, past the queue and the worker, so the results can be checked as
    // soon as it returns. All materials passed in one call form one batch, which decides who
    // shares a handle and who is renamed.
    static void Link(std::vector<ProceduralMaterial*> materials)
    {
        SubstanceMaterialList list(materials.begin(), materials.end());
        PackSubstances(list);
    }

    RecordingGfxDevice* m_Device = nullptr;
    // Made with the object runtime and deleted with the other live objects in TearDown, so tests
    // must not delete it.
    SubstanceArchive* m_Archive = nullptr;
};
} // namespace

// Integers round half up, as floor(x + 0.5) does: 2.5 gives 3, and -2.5 gives -2 rather than -3. A
// clamped integer is held between its limits cut to whole numbers: -1.5 and 4.7 become -1 and 4,
// so 9 gives 4 and not the 5 that rounding 4.7 would give. Flag value 16 switches the clamp on,
// type 7 marks an enumeration and type 8 an image.
TEST(ProceduralMaterialInputs, ValuesAreValidatedByKindRangeAndItems)
{
    auto input = [](int internalType, int type, uint32_t flags, float minimum, float maximum) {
        SubstanceInput result;
        result.internalType = internalType;
        result.type = type;
        result.flags = flags;
        result.minimum = minimum;
        result.maximum = maximum;
        return result;
    };
    SubstanceInput enumeration = input(kSubstanceInputInt, 7, 0, 0, 0);
    enumeration.enumValues = {{3, "three"}, {5, "five"}};
    SubstanceInput emptyEnumeration = input(kSubstanceInputInt, 7, 0, 0, 0);
    const struct
    {
        const char* name;
        SubstanceInput input;
        // Components a case leaves out are zero in both arrays, so the loop also checks that
        // validation leaves the unused ones at 0.
        float in[4];
        float out[4];
    } cases[] = {
        {"clamped float above", input(kSubstanceInputFloat, 1, 16, 0, 1), {1.5f}, {1.0f}},
        {"clamped float below", input(kSubstanceInputFloat2, 1, 16, 0, 1), {-1, 0.25f}, {0, 0.25f}},
        {"unclamped float", input(kSubstanceInputFloat, 1, 0, 0, 1), {1.5f}, {1.5f}},
        {"integer rounds half up", input(kSubstanceInputInt, 1, 0, 0, 0), {2.5f}, {3}},
        {"negative integer", input(kSubstanceInputInt, 1, 0, 0, 0), {-2.5f}, {-2}},
        {"clamped integer", input(kSubstanceInputInt3, 1, 16, -1.5f, 4.7f), {9, -9, 1.4f}, {4, -1, 1}},
        {"known item", enumeration, {5}, {5}},
        {"unknown item takes the first", enumeration, {4}, {3}},
        {"enumeration without items rounds as an integer", emptyEnumeration, {4.6f}, {5}},
        {"image input is left alone", input(kSubstanceInputImage, 8, 16, 0, 1), {7, 8}, {7, 8}},
    };
    for (const auto& c : cases)
    {
        // Validation writes into the array it is given, so it works on a copy of the constant
        // case.
        float value[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        ProceduralMaterial::ValidateInputValue(c.input, value);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(value[k], c.out[k]) << c.name << ", component " << k;
    }
}

TEST_F(ProceduralMaterialTest, PresetsWriteTheInputsAndReadBackChanges)
{
    ProceduralMaterial& material = NewMaterial();
    // A reference to the vector itself, which stays valid over the push_back below. A reference to
    // one of its elements might not.
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    inputs[0].value.scalar[0] = 0.5f;
    inputs[0].value.scalar[1] = 1;
    // Written as 3: the preset text cuts an integer input to a whole number, whereas validation
    // would round 3.7 to 4.
    inputs[1].value.scalar[0] = 3.7f;
    // The name holds a quote, an ampersand and both angle brackets, so it must be escaped on
    // writing and restored on reading before the input can be found by name.
    inputs.push_back(Input("say \"hi\" & <go>", kSubstanceInputFloat2, 7, 3, {}));
    inputs.back().value.scalar[0] = 0.5f;
    inputs.back().value.scalar[1] = 1;
    const std::string text = GetPresets(material);
    // The type attribute is the internalType number, and it decides how many values are written:
    // four for the float4, one for the integer, two for the two-component kinds. Floats have six
    // decimals.
    EXPECT_EQ(text,
              "<sbspresets formatversion=\"1.0\" count=\"1\">\n"
              " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n"
              " <presetinput identifier=\"tint\" uid=\"100\" type=\"3\" value=\"0.500000,1.000000,0.000000,0.000000\"/>\n"
              " <presetinput identifier=\"cells\" uid=\"101\" type=\"4\" value=\"3\"/>\n"
              " <presetinput identifier=\"$outputsize\" uid=\"102\" type=\"8\" value=\"0,0\"/>\n"
              " <presetinput identifier=\"say &quot;hi&quot; &amp; &lt;go&gt;\" uid=\"7\" type=\"1\" value=\"0.500000,1.000000\"/>\n"
              " </sbspreset>\n"
              "</sbspresets>\n");

    // Read back (no kit handle: the values apply at once).
    std::string changed = text;
    // The pattern is 9 characters long, and only the "cells" line has a value that is exactly 3.
    changed.replace(changed.find("value=\"3\""), 9, "value=\"6\"");
    // The closing quote in the pattern selects the two-component input, because tint's line goes
    // on with a comma after the same two numbers. Only the 17 characters of the numbers are
    // replaced, so the quote and the tag's end stay.
    changed.replace(changed.find("0.500000,1.000000\"/>"), 17, "0.250000,0.750000");
    // Cleared so that the 6 expected below can only come from the text.
    inputs[1].value.scalar[0] = 0;
    EXPECT_TRUE(SetPresets(material, changed));
    EXPECT_EQ(inputs[1].value.scalar[0], 6);
    EXPECT_EQ(inputs[3].value.scalar[0], 0.25f) << "the quoted name round-trips";
    EXPECT_EQ(inputs[3].value.scalar[1], 0.75f);

    // The answer reports the header, not whether a value was applied: it is false only when the
    // first line lacks the format version. Entries that are malformed, unknown or of the wrong
    // type are skipped and the answer is still true. The rows offer 9 while the input holds 6, so
    // an entry applied by mistake would show.
    const struct
    {
        const char* name;
        std::string text;
        bool answer;
    } bad[] = {
        {"empty", "", false},
        {"no version", "<sbspresets count=\"1\">\n <presetinput identifier=\"cells\" type=\"4\" value=\"9\"/>\n", false},
        {"version not on the first line", "\n<sbspresets formatversion=\"1.0\">\n", false},
        {"no line feed at all", "<sbspresets formatversion=\"1.0\"> <presetinput identifier=\"cells\" type=\"4\" value=\"9\"/>", true},
        {"wrong type", "formatversion=\"1.0\"\n<presetinput identifier=\"cells\" type=\"0\" value=\"9\"/>\n", true},
        {"too many values", "formatversion=\"1.0\"\n<presetinput identifier=\"cells\" type=\"4\" value=\"9,9\"/>\n", true},
        {"unknown input", "formatversion=\"1.0\"\n<presetinput identifier=\"nothing\" type=\"4\" value=\"9\"/>\n", true},
        {"no quotes", "formatversion=\"1.0\"\n<presetinput identifier=cells type=4 value=9/>\n", true},
        {"unterminated value", "formatversion=\"1.0\"\n<presetinput identifier=\"cells\" type=\"4\" value=\"9", true},
        {"two identifiers", "formatversion=\"1.0\"\n<presetinput identifier=\"cells,tint\" type=\"4\" value=\"9\"/>\n", true},
    };
    for (const auto& c : bad)
    {
        EXPECT_EQ(SetPresets(material, c.text), c.answer) << c.name;
        EXPECT_EQ(inputs[1].value.scalar[0], 6) << c.name << ": the input is unchanged";
    }
}

TEST_F(ProceduralMaterialTest, PackingRenamesTheSecondCopyOfAPrototypeAndSharesOneHandle)
{
    ProceduralMaterial& first = NewMaterial("Graph");
    ProceduralMaterial& second = NewMaterial("Graph");
    ProceduralMaterial& other = NewMaterial("Other");
    Link({&first, &second, &other});
    for (ProceduralMaterial* material : {&first, &second, &other})
    {
        // Fatal checks, because the handle is dereferenced right after the loop.
        ASSERT_FALSE(material->IsUnsupported());
        ASSERT_NE(material->GetSubstanceHandle(), nullptr);
    }
    EXPECT_EQ(first.GetSubstanceHandle(), second.GetSubstanceHandle());
    // One reference for each material of the batch, so the handle lives until the last of the
    // three releases it.
    EXPECT_EQ(first.GetSubstanceHandle()->refCount, 3);
    // The second copy's inputs and outputs were renamed; another prototype reuses the first copy.
    EXPECT_EQ(first.GetInputs()[0].linkedIdentifier, kTintUid);
    // Two materials of one prototype need separate values inside the same handle. The second copy
    // therefore gets UIDs of its own, and for the same reason its inputs get other positions in
    // the handle.
    EXPECT_NE(second.GetInputs()[0].linkedIdentifier, kTintUid);
    EXPECT_EQ(other.GetInputs()[0].linkedIdentifier, kTintUid);
    EXPECT_NE(first.GetInputs()[0].internalIndex, second.GetInputs()[0].internalIndex);
    EXPECT_NE(first.GetTextures()[0]->GetLinkedOutputUID(), second.GetTextures()[0]->GetLinkedOutputUID());
    EXPECT_EQ(first.GetTextures()[0]->GetStoredOutputUID(), kColourOutput);
    EXPECT_FALSE(m_Archive->IsPushed()) << "the pushed state goes after the run";
    EXPECT_TRUE(m_Archive->GetPushedPrototypeNames().empty());
}

TEST_F(ProceduralMaterialTest, AFailedMaterialLeavesTheOthersAndThePushedStateClear)
{
    ProceduralMaterial& good = NewMaterial("Graph");
    ProceduralMaterial& compressed = NewMaterial("Graph");
    compressed.GetTextures()[0]->SetFormatSetting(0); // a compressed output our kit cannot make
    // Has to exist before Link, as the message looked for below is logged during packing.
    LogCapture log;
    // The failing material goes first, so the good one is packed after a failure and would suffer
    // from any state left behind.
    Link({&compressed, &good});
    EXPECT_TRUE(compressed.IsUnsupported());
    EXPECT_EQ(compressed.GetSubstanceHandle(), nullptr);
    EXPECT_FALSE(good.IsUnsupported());
    EXPECT_NE(good.GetSubstanceHandle(), nullptr);
    EXPECT_NE(log.AllText().find("Failed to pack substance (ShuffleOutputs, 6)"), std::string::npos) << log.AllText();

    // A batch that fails whole leaves no pushed state behind either, so the next batch pushes.
    ProceduralMaterial& alone = NewMaterial("Graph");
    alone.GetTextures()[1]->SetFormatSetting(2);
    Link({&alone});
    EXPECT_TRUE(alone.IsUnsupported());
    EXPECT_FALSE(m_Archive->IsPushed());
    EXPECT_TRUE(m_Archive->GetPushedPrototypeNames().empty());
    // Had the failed batch left "Graph" marked as pushed, this material would count as a second
    // copy and its inputs would be renamed. The unchanged tint UID below shows that it does not.
    ProceduralMaterial& next = NewMaterial("Graph");
    Link({&next});
    EXPECT_FALSE(next.IsUnsupported());
    EXPECT_EQ(next.GetInputs()[0].linkedIdentifier, kTintUid) << "a fresh push: nothing to rename";
}

TEST_F(ProceduralMaterialTest, ALoneMaterialKeepsItsLinkedDataInTheArchive)
{
    ProceduralMaterial& material = NewMaterial("Graph");
    // Set before linking, because the flag decides at that point whether the handle or the archive
    // keeps the linked data.
    material.SetFlag(kProceduralFlagArchiveOwnsLinkedData);
    Link({&material});
    ASSERT_NE(material.GetSubstanceHandle(), nullptr);
    EXPECT_TRUE(m_Archive->HasLinkedData("Graph"));
    EXPECT_EQ(material.GetSubstanceHandle()->linkedData, nullptr) << "the archive owns the data";
    const uint8_t* kept = m_Archive->GetLinkedData("Graph");
    // Drops the material's handle but not the archive's data. The second link must then find the
    // same address, where a fresh link would have stored new data.
    material.ReleaseHandle();
    Link({&material});
    ASSERT_NE(material.GetSubstanceHandle(), nullptr);
    EXPECT_EQ(m_Archive->GetLinkedData("Graph"), kept) << "linked once, used again";
}

TEST_F(ProceduralMaterialTest, GenerationsComputeWhatTheKitComputesForTheInputs)
{
    ProceduralMaterial& a = NewMaterial("Graph", 1);
    ProceduralMaterial& b = NewMaterial("Graph", 1);
    SubstanceSystem& system = *GetSubstanceSystem();
    const float tintA[4] = {1, 0.5f, 0, 1}, tintB[4] = {0, 0.25f, 1, 1};
    // Without a kit handle the values are stored at once; both wait for linking.
    a.SetProceduralVector("tint", tintA);
    b.SetProceduralVector("tint", tintB);
    // Rounded to a whole number: floor(4.4 + 0.5) is 4, which is the count passed to KitPixels for
    // b.
    b.SetProceduralFloat("cells", 4.4f); // an integer input: 4
    system.QueueSubstance(&a);
    system.QueueSubstance(&b);
    // The wait also uploads finished outputs on this thread, so only after it returns do the
    // device's records hold the pixels.
    system.WaitForMaterial(&a);
    system.WaitForMaterial(&b);
    ASSERT_NE(a.GetSubstanceHandle(), nullptr);
    EXPECT_EQ(a.GetSubstanceHandle(), b.GetSubstanceHandle()) << "linked in one batch";
    // "cells" was not set on a, so its expected images use the stored default of 2.
    EXPECT_EQ(Uploaded(*a.GetTextures()[0]), KitPixels(kColourOutput, tintA, 2));
    EXPECT_EQ(Uploaded(*a.GetTextures()[1]), KitPixels(kCheckerOutput, tintA, 2));
    EXPECT_EQ(Uploaded(*b.GetTextures()[0]), KitPixels(kColourOutput, tintB, 4));
    EXPECT_EQ(Uploaded(*b.GetTextures()[1]), KitPixels(kCheckerOutput, tintB, 4));
    EXPECT_TRUE(a.GetTextures()[0]->HasBeenGenerated());

    // A change of one input recomputes only the outputs it alters.
    const size_t uploads = m_Device->uploads2D.size();
    a.SetProceduralFloat("cells", 1);
    a.RebuildTextures();
    system.WaitForMaterial(&a);
    // The "cells" input alters only the checker output, so exactly one record is added and the
    // colour texture keeps its earlier upload.
    ASSERT_EQ(m_Device->uploads2D.size(), uploads + 1);
    EXPECT_EQ(Uploaded(*a.GetTextures()[1]), KitPixels(kCheckerOutput, tintA, 1));
    EXPECT_EQ(a.GetProceduralFloat("cells"), 1);
}

TEST_F(ProceduralMaterialTest, ChangingTheFixedOutputSizeRelinksFirst)
{
    ProceduralMaterial& fixed = NewMaterial("Graph");
    fixed.SetFlag(kProceduralFlagFixedSizeAndSeed);
    Link({&fixed});
    ASSERT_NE(fixed.GetSubstanceHandle(), nullptr);
    // All bits set is the index of an input that the linked handle does not have.
    EXPECT_EQ(fixed.GetInputs()[2].internalIndex, 0xFFFFFFFFu) << "fixed into the graph: not an input of the handle";
    SubstanceValue size;
    size.scalar[0] = size.scalar[1] = 8;
    // Setting the size on a material whose size is fixed clears the flag and links again within
    // this call. The new handle and the real index 2 are therefore checked without any wait.
    fixed.SetInputValue("$outputsize", size);
    EXPECT_FALSE(fixed.HasFlag(kProceduralFlagFixedSizeAndSeed));
    ASSERT_NE(fixed.GetSubstanceHandle(), nullptr);
    EXPECT_EQ(fixed.GetInputs()[2].internalIndex, 2u) << "relinked with the input free";

    ProceduralMaterial& free = NewMaterial("Graph");
    Link({&free});
    SubstanceHandle* before = free.GetSubstanceHandle();
    free.SetInputValue("$outputsize", size);
    EXPECT_EQ(free.GetSubstanceHandle(), before) << "without the bit the value is pushed like any other";
    // The value is stored and marked as changed, but with no generation requested here the mark is
    // still there to see.
    EXPECT_TRUE(free.GetInputs()[2].flags & kSubstanceInputChanged);
}

TEST_F(ProceduralMaterialTest, ByNameOperationsAnswerDefaultsForUnknownNames)
{
    ProceduralMaterial& material = NewMaterial();
    material.GetInputs()[1].type = 7;
    material.GetInputs()[1].enumValues = {{2, "two"}, {6, "six"}};
    material.GetInputs()[1].value.scalar[0] = 6;
    EXPECT_TRUE(material.HasProceduralProperty("cells"));
    EXPECT_FALSE(material.HasProceduralProperty("nothing"));
    EXPECT_EQ(material.GetProceduralFloat("nothing"), 0);
    EXPECT_FALSE(material.GetProceduralBoolean("nothing"));
    // Enumerations are read and set by the position of the item, not its value: the stored 6 is
    // the second item, hence 1. Positions 0 and 1 are valid here and -1 means no match.
    EXPECT_EQ(material.GetProceduralEnum("cells"), 1);
    EXPECT_EQ(material.GetProceduralEnum("nothing"), -1);
    material.SetProceduralEnum("cells", 2); // outside the items: nothing
    EXPECT_EQ(material.GetProceduralEnum("cells"), 1);
    material.SetProceduralEnum("cells", 0);
    EXPECT_EQ(material.GetProceduralEnum("cells"), 0);
    // Written straight into the input, because the setters would validate it and replace an
    // unknown 4 with the first item's value.
    material.GetInputs()[1].value.scalar[0] = 4;
    EXPECT_EQ(material.GetProceduralEnum("cells"), -1) << "a stored value matching no item";
    material.SetProceduralFloat("nothing", 3); // no effect, no failure
    material.CacheProceduralProperty("tint", true);
    EXPECT_TRUE(material.IsProceduralPropertyCached("tint"));
    material.ClearCache();
    EXPECT_FALSE(material.IsProceduralPropertyCached("tint"));
    EXPECT_EQ(GetGeneratedTexture(material, "Checker"), material.GetTextures()[1]);
    // Texture names are compared with case, so "checker" does not find "Checker".
    EXPECT_EQ(GetGeneratedTexture(material, "checker"), nullptr);
}

TEST_F(ProceduralMaterialTest, CacheSizesSetTheWorkingLevel)
{
    ProceduralMaterial& material = NewMaterial();
    // The working level is not the cache size itself: sizes 0, 1 and 2 give the next level up, 3
    // stays 3, and 4 or an out-of-range 9 gives 0.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 0}, {9, 0}};
    for (const auto& c : cases)
    {
        material.SetCacheSize(c.first);
        EXPECT_EQ(material.GetWorkingLevel(), c.second) << c.first;
    }
    material.SetLoadTimeGenerated(false);
    EXPECT_EQ(material.GetLoadingBehavior(), 0);
    EXPECT_FALSE(material.IsLoadTimeGenerated());
    // An animated material counts as generated at load even though its loading behaviour was just
    // set to 0.
    material.SetFlag(kProceduralFlagAnimated);
    EXPECT_TRUE(material.IsLoadTimeGenerated());
}

TEST_F(ProceduralMaterialTest, StoredFormRoundTripsAndResetsWhatAReadResets)
{
    // The prototype name is empty on purpose and the object gets its name separately, so the read
    // has to fill the first from the second.
    ProceduralMaterial& written = NewMaterial("");
    written.SetName("Named");
    written.SetMaterialFlags(0x1 | 0x4 | 0x1000);
    written.GetInputs()[0].flags = kSubstanceInputCached | kSubstanceInputClamped;
    written.GetInputs()[1].enumValues = {{1, "one"}};
    written.GetHash().bytes[3] = 77;
    SerializedFileWriter writer;
    const Bytes bytes = writer.WriteObjectData(written);
    ProceduralMaterial& copy = ReadObject<ProceduralMaterial>(bytes);
    EXPECT_EQ(copy.GetMaterialFlags(), 0x4u | 0x1000u) << "bit 0 goes, the others stay";
    EXPECT_EQ(copy.GetPrototypeName(), "Named") << "an empty prototype name reads as the material's name";
    ASSERT_EQ(copy.GetInputs().size(), 3u);
    // The clamp setting survives, the cached mark is dropped, and the reapply mark is added on
    // reading so that the value is given to a new handle again.
    EXPECT_EQ(copy.GetInputs()[0].flags, uint32_t(kSubstanceInputClamped | kSubstanceInputReapply));
    EXPECT_EQ(copy.GetInputs()[1].enumValues.size(), 1u);
    EXPECT_EQ(copy.GetInputs()[0].alteredTexturesUID, std::set<uint32_t>{kColourOutput});
    EXPECT_EQ(copy.GetHash().bytes[3], 77);
    // Counts the stored references rather than resolved textures, since the copy has not resolved
    // anything yet.
    EXPECT_EQ(copy.GetTextureReferences().size(), 2u);
}

TEST_F(ProceduralMaterialTest, ACloneSharesTexturesUntilItsFirstRebuild)
{
    ProceduralMaterial& source = NewMaterial("Graph", 0);
    source.SetMaterialFlags(0xA0 | 0x4);
    ProceduralMaterial* clone = ProceduralMaterial::Clone(source);
    ASSERT_NE(clone, nullptr);
    // The source has 0x80, 0x20 and 0x04. The clone keeps 0x80 and 0x04, loses 0x20 and gains
    // 0x08, which makes 0x8C.
    EXPECT_EQ(clone->GetMaterialFlags(), 0x4u | 0x88u);
    EXPECT_EQ(clone->GetTextures()[0], source.GetTextures()[0]);
    EXPECT_EQ(clone->GetSubstanceHandle(), nullptr);
    // The first rebuild gives the clone textures of its own. Without that its generation would
    // write into the source's textures, which the last check requires to be untouched.
    clone->RebuildTextures();
    EXPECT_NE(clone->GetTextures()[0], source.GetTextures()[0]);
    EXPECT_EQ(clone->GetTextures()[0]->GetMaterial(), clone);
    EXPECT_TRUE(clone->HasFlag(kProceduralFlagGenerateAfterLink)) << "loading behaviour 0 still generates once linked";
    GetSubstanceSystem()->WaitForMaterial(clone);
    EXPECT_TRUE(clone->GetTextures()[0]->HasBeenGenerated());
    EXPECT_FALSE(source.GetTextures()[0]->HasBeenGenerated());
}

TEST_F(ProceduralMaterialTest, CacheEntryNamesAreTheHashBytesInDecimal)
{
    ProceduralMaterial& material = NewMaterial();
    material.GetHash().bytes[1] = 10;
    material.GetHash().bytes[2] = 200;
    // The 16 bytes are written one after another without padding: 0, 10, 200 and thirteen zeros.
    // Different hashes can therefore give one name, a case the cache test below depends on.
    EXPECT_EQ(GetSubstanceCacheEntryName(material), "010200" + std::string(13, '0'));
}

// ---- the output cache, device reloads and per-object copies

namespace
{
class ProceduralCacheTest : public ProceduralMaterialTest
{
protected:
    void SetUp() override
    {
        // The library folder is in place before the base set-up starts the classes, so no cache of
        // this run opens anywhere else.
        m_Library = MakeTemporaryFolder("substancecache");
        SetLibraryFolder(m_Library);
        ProceduralMaterialTest::SetUp();
    }
    void TearDown() override
    {
        // The objects go first, then the caching manager and its index. The folder is removed
        // last, when nothing that uses its files is left.
        ProceduralMaterialTest::TearDown();
        DestroyCachingManagerForTests();
        ReleaseCacheIndex();
        SetLibraryFolder(std::string());
        std::filesystem::remove_all(m_Library);
    }
    // A material generated at load through the cache, with its hash and tint.
    ProceduralMaterial& CachedMaterial(std::vector<uint8_t> hash, const float tint[4])
    {
        // Loading behaviour 4 sends the generation through the cache: stored outputs are read if
        // they match, otherwise they are computed and written.
        ProceduralMaterial& material = NewMaterial("Graph", 4);
        // Fills only the leading bytes and leaves the rest of the 16 as they were. Two materials
        // share cached outputs when these bytes agree, whatever their tints are.
        std::copy(hash.begin(), hash.end(), material.GetHash().bytes);
        std::copy(tint, tint + 4, material.GetInputs()[0].value.scalar);
        return material;
    }
    void Generate(ProceduralMaterial& material)
    {
        GetSubstanceSystem()->QueueSubstance(&material);
        GetSubstanceSystem()->WaitForMaterial(&material);
    }
    std::string m_Library;
};
} // namespace

TEST_F(ProceduralCacheTest, ASecondRunReadsTheCacheAndACutOrCollidingEntryIsRecomputed)
{
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
    ProceduralMaterial& first = CachedMaterial({1, 22}, red);
    Generate(first);
    ASSERT_TRUE(first.HasFlag(kProceduralFlagOutputsCached));
    EXPECT_EQ(Uploaded(*first.GetTextures()[0]), KitPixels(kColourOutput, red, 2));

    // The next run's material of the same hash reads the outputs: its own tint is not computed.
    ProceduralMaterial& second = CachedMaterial({1, 22}, green);
    // Same hash but a green tint: red pixels on this material can only have come from the files
    // that the first one wrote.
    EXPECT_TRUE(IsCachedDataAvailable(second));
    Generate(second);
    EXPECT_EQ(Uploaded(*second.GetTextures()[0]), KitPixels(kColourOutput, red, 2));
    EXPECT_EQ(Uploaded(*second.GetTextures()[1]), KitPixels(kCheckerOutput, red, 2));

    // Bytes 12, 2 name the same folder as 1, 22: the entry is another material's and not read.
    ProceduralMaterial& colliding = CachedMaterial({12, 2}, blue);
    // Bytes 1 and 22 and bytes 12 and 2 both print as 122, so the folder name alone cannot tell
    // the entries apart. The answer below must therefore be false although the folder exists.
    EXPECT_EQ(GetSubstanceCacheEntryName(colliding), GetSubstanceCacheEntryName(first));
    EXPECT_FALSE(IsCachedDataAvailable(colliding));
    Generate(colliding);
    EXPECT_EQ(Uploaded(*colliding.GetTextures()[0]), KitPixels(kColourOutput, blue, 2));

    // A file one byte short is not read: the output is computed and the file replaced.
    const std::string folder = GetCachingManager().GetCurrentCache().GetEntryFolder(GetSubstanceCacheEntryName(first), false);
    // Each output has its own file named by its UID, so one damaged file spoils only that output.
    const std::string file = folder + "/" + std::to_string(kColourOutput) + ".cache";
    ASSERT_TRUE(std::filesystem::exists(file));
    // One byte less than the header's data size promises. That single bad file already makes the
    // whole entry count as unavailable.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
    ProceduralMaterial& third = CachedMaterial({1, 22}, green);
    EXPECT_FALSE(IsCachedDataAvailable(third));
    Generate(third);
    EXPECT_EQ(Uploaded(*third.GetTextures()[0]), KitPixels(kColourOutput, green, 2)) << "computed";
    EXPECT_EQ(Uploaded(*third.GetTextures()[1]), KitPixels(kCheckerOutput, red, 2)) << "the sound file is still read";
    EXPECT_TRUE(IsCachedDataAvailable(CachedMaterial({1, 22}, blue))) << "written again";

    // A header that asks for more than the texture can hold is not trusted either.
    std::vector<uint8_t> bytes(16 + 4, 0);
    const uint16_t huge = 60000;
    std::memcpy(bytes.data() + 4, &huge, 2);
    std::memcpy(bytes.data() + 6, &huge, 2);
    const uint32_t n = 4;
    std::memcpy(bytes.data() + 12, &n, 4);
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    EXPECT_FALSE(IsCachedDataAvailable(CachedMaterial({1, 22}, blue)));
}

// One-level outputs are cached with their header at its offsets: pointer slot 0..3 (zero),
// width 4, height 6, format 8, channel order 9, mip count 10, N 12; the next run reads them.
// A file of the old layout (the in-memory record of a 64-bit pointer, then N) is not.
TEST_F(ProceduralCacheTest, CacheHeadersKeepEachFieldAtItsOffsetAndOldLayoutsAreRecomputed)
{
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    // The return type is spelled out because a lambda would otherwise deduce a value and try to
    // copy the material. With one mip level per texture, the data after the header is exactly
    // level 0.
    const auto oneLevel = [&](const float tint[4]) -> ProceduralMaterial& {
        ProceduralMaterial& material = CachedMaterial({3, 4}, tint);
        for (ProceduralTexture* texture : material.GetTextures())
            texture->SetMipmapsSetting(1);
        return material;
    };
    ProceduralMaterial& first = oneLevel(red);
    Generate(first);
    ASSERT_TRUE(first.HasFlag(kProceduralFlagOutputsCached));
    const std::string folder = GetCachingManager().GetCurrentCache().GetEntryFolder(GetSubstanceCacheEntryName(first), false);
    const std::string file = folder + "/" + std::to_string(kColourOutput) + ".cache";
    const auto readFile = [&]() {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<uint8_t> bytes = readFile();
    ASSERT_GE(bytes.size(), 16u);
    const auto u16 = [&](size_t at) { return unsigned(bytes[at] | bytes[at + 1] << 8); };
    // Put together from the low byte up. The top byte is widened to unsigned first, because a
    // value of 128 or more shifted by 24 as an int would reach the sign bit.
    const uint32_t n = uint32_t(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | uint32_t(bytes[15]) << 24);
    const Bytes level0 = Uploaded(*first.GetTextures()[0]);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), std::vector<uint8_t>(4, 0)) << "no pointer on disk";
    // For the 4 x 4 colour output this is 4 * 4 * 4 = 64 bytes, so N is 64 and the file is 80
    // bytes long.
    EXPECT_EQ(size_t(u16(4)) * u16(6) * 4, level0.size()) << "width and height of level 0";
    EXPECT_EQ(bytes[8], 0) << "the kit's RGBA8 code";
    EXPECT_EQ(bytes[10], 1) << "one level";
    EXPECT_EQ(n, level0.size());
    EXPECT_EQ(bytes.size(), size_t(n) + 16);

    ProceduralMaterial& second = oneLevel(green);
    EXPECT_TRUE(IsCachedDataAvailable(second));
    Generate(second);
    EXPECT_EQ(Uploaded(*second.GetTextures()[0]), KitPixels(kColourOutput, red, 2)) << "read, not computed";

    // The old layout: 8 pointer bytes, width and height at 8 and 10, N at 12.
    std::vector<uint8_t> old(bytes);
    // Stored low byte first, this puts non-zero bytes in the slot that must be zero. Read with the
    // current offsets, the width would be 0x7F12 and the height 0.
    const uint64_t pointer = 0x00007f1234567890ull;
    std::memcpy(old.data(), &pointer, 8);
    // Width and height move up by four bytes, over the format and mip count fields. N stays at 12
    // and the length is unchanged, so neither of those gives the old layout away.
    old[8] = bytes[4], old[9] = bytes[5], old[10] = bytes[6], old[11] = bytes[7];
    {
        // The inner block closes the stream, so the bytes are on disk before the next material
        // looks for the entry.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
    }
    ProceduralMaterial& third = oneLevel(green);
    EXPECT_FALSE(IsCachedDataAvailable(third));
    Generate(third);
    EXPECT_EQ(Uploaded(*third.GetTextures()[0]), KitPixels(kColourOutput, green, 2)) << "computed";
    const std::vector<uint8_t> again = readFile();
    ASSERT_GE(again.size(), 16u);
    // The old-layout file had the height's low byte, 4, at this place, so a 1 shows that the file
    // was replaced.
    EXPECT_EQ(again[10], 1) << "written again in the new layout";
    EXPECT_TRUE(IsCachedDataAvailable(oneLevel(red)));
}

TEST_F(ProceduralMaterialTest, ADeviceReloadRegeneratesOrReuploadsByLoadingBehaviour)
{
    ProceduralMaterial& generated = NewMaterial("Graph", 1);
    GetSubstanceSystem()->QueueSubstance(&generated);
    GetSubstanceSystem()->WaitForMaterial(&generated);
    ProceduralMaterial& baked = NewMaterial("Graph", 3);
    ProceduralTexture& bakedTexture = *baked.GetTextures()[0];
    const uint8_t pixels[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // Two by two pixels of 4 bytes, matching the 16 bytes given. Loading behaviour 3 marks the
    // material as baked: its textures carry their pixels and are not computed.
    bakedTexture.SetBakedData(pixels, sizeof(pixels), TextureParameters{2, 2, 1, kTexFormatRGBA32});
    bakedTexture.UploadBakedData();
    ASSERT_TRUE(generated.GetTextures()[0]->HasBeenGenerated());
    // From here on the records hold only what the reload does.
    m_Device->ClearRecords();

    Texture::ReloadAll(true, true);
    // Nothing waits between the reload and this check, so the generation and its upload must be
    // finished when ReloadAll returns.
    EXPECT_TRUE(generated.GetTextures()[0]->HasBeenGenerated()) << "generated again after the reload";
    EXPECT_EQ(Uploaded(*generated.GetTextures()[0]), KitPixels(kColourOutput, generated.GetInputs()[0].value.scalar, 2));
    EXPECT_NE(std::find(m_Device->deleted.begin(), m_Device->deleted.end(), bakedTexture.GetTextureID()), m_Device->deleted.end())
        << "a baked material's textures are unloaded and uploaded instead";
    EXPECT_EQ(baked.GetSubstanceHandle(), nullptr) << "and never linked";
}

TEST_F(ProceduralMaterialTest, PerObjectCopiesOfProceduralMaterialsAreProceduralMaterials)
{
    ProceduralMaterial& source = NewMaterial("Graph", 0);
    // The archive merely serves as an object to own the copy. Asking again with the same owner
    // returns the existing copy instead of making a copy of it.
    Material* copy = Material::GetInstantiatedCopy(&source, m_Archive);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->Is<ProceduralMaterial>());
    EXPECT_STREQ(copy->GetName(), "Graph (Instance)");
    EXPECT_TRUE(static_cast<ProceduralMaterial*>(copy)->HasFlag(kProceduralFlagTexturesFromClone));
    EXPECT_EQ(Material::GetInstantiatedCopy(copy, m_Archive), copy) << "the owner's copy is itself";
    Material& plain = Make<Material>();
    Material* plainCopy = Material::GetInstantiatedCopy(&plain, m_Archive);
    ASSERT_NE(plainCopy, nullptr);
    EXPECT_FALSE(plainCopy->Is<ProceduralMaterial>());
}

TEST_F(ProceduralMaterialTest, ImageInputsAreWhiteWithoutATextureAndRedWhenItsPixelsAreGone)
{
    ProceduralMaterial& material = NewMaterial();
    SubstanceInput image = Input("image", kSubstanceInputImage, 150, 7, {});
    image.type = 8;
    material.GetInputs().push_back(image);
    // The image input was added after NewMaterial resolved the material, so it has to resolve
    // again to get its entry in GetTextureInputs().
    material.ResolveReferences(false);
    ASSERT_EQ(material.GetTextureInputs().size(), 1u);

    // A 4 x 4 RGB 16-bit image without a texture: 48 values of white widened, 96 bytes.
    SubstanceTextureInput record = {};
    record.width = record.height = 4;
    record.pixelFormat = kSubstancePixelRGB16;
    // The 7 is the input's internalIndex, not its position in the list. 4 x 4 pixels with 3
    // channels give the 48 values, and white widens from 255 to 255 * 257 = 65535.
    material.ApplyTextureInput(7, &record);
    // Kept as a reference, so the checks after the second call see the updated entry. It stays
    // valid because no further image input is added.
    const TextureInput& input = material.GetTextureInputs()[0];
    ASSERT_NE(input.buffer, nullptr);
    EXPECT_EQ(input.record->texture.buffer, input.buffer);
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(input.buffer[i], 65535) << i;

    // A texture that keeps no pixels in memory: red, and the reasons logged.
    Texture2D& gone = Make<Texture2D>();
    material.SetProceduralTexture("image", &gone);
    record.pixelFormat = kSubstancePixelRGBA8;
    LogCapture log;
    material.ApplyTextureInput(7, &record);
    const uint8_t* pixels = static_cast<const uint8_t*>(input.record->texture.buffer);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(input.buffer, nullptr) << "no widened copy for 8-bit pixels";
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_NE(log.AllText().find("Incorrect ProceduralMaterial input"), std::string::npos);
    EXPECT_NE(log.AllText().find("Unexpected error (Texture input is not in RAM), try a reimport"), std::string::npos);

    // Unknown indices and formats are refused.
    material.ApplyTextureInput(99, &record);
    // Back to the valid index 7, so that the refusal comes from the format and its message appears
    // in the log.
    record.pixelFormat = 2;
    material.ApplyTextureInput(7, &record);
    EXPECT_NE(log.AllText().find("Failed to push Substance texture input : unsupported format"), std::string::npos);
}

TEST_F(ProceduralMaterialTest, TimeUpdatesOnceTheRatePassesAndWhenTheClockGoesBack)
{
    ProceduralMaterial& material = NewMaterial("Graph", 0);
    material.GetInputs().push_back(Input("$time", kSubstanceInputFloat, 160, 8, {}));
    // The value moves when enough time has passed since the last update: 0.05 after 0 and 0.1
    // after 0.05 do, while 0.08 is only 0.03 later and does not. At 0.02 the clock is behind the
    // last update, so the value follows at once.
    const struct
    {
        float now;
        float stored; // "$time" afterwards
    } steps[] = {{0.01f, 0}, {0.05f, 0.05f}, {0.05f, 0.05f}, {0.08f, 0.05f}, {0.1f, 0.1f}, {0.02f, 0.02f}};
    for (const auto& step : steps)
    {
        material.UpdateTime(step.now);
        EXPECT_EQ(material.GetProceduralFloat("$time"), step.stored) << "at " << step.now;
    }
    material.SetAnimationUpdateRate(0);
    // Far past any earlier interval, so only the rate of 0 can be what holds the value at 0.02.
    material.UpdateTime(5);
    EXPECT_EQ(material.GetProceduralFloat("$time"), 0.02f) << "a rate of 0 stops the updates";
}

TEST_F(ProceduralMaterialTest, AnUnloadOnlyReloadTakesEveryOutputOffTheDeviceAndGeneratesNothing)
{
    ProceduralMaterial& generated = NewMaterial("Graph", 1);
    GetSubstanceSystem()->QueueSubstance(&generated);
    GetSubstanceSystem()->WaitForMaterial(&generated);
    ProceduralMaterial& baked = NewMaterial("Graph", 3);
    const uint8_t pixels[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    baked.GetTextures()[0]->SetBakedData(pixels, sizeof(pixels), TextureParameters{2, 2, 1, kTexFormatRGBA32});
    baked.GetTextures()[0]->UploadBakedData();
    ASSERT_TRUE(generated.GetTextures()[0]->HasBeenGenerated());
    m_Device->ClearRecords();

    // The second argument is what separates this from the full reload above: with false, textures
    // leave the device and nothing brings them back.
    Texture::ReloadAll(true, false);
    for (ProceduralMaterial* material : {&generated, &baked})
        for (ProceduralTexture* texture : material->GetTextures())
        {
            SCOPED_TRACE(texture->GetName());
            EXPECT_EQ(texture->GetState(), ProceduralTexture::kStateNothing);
            EXPECT_EQ(texture->GetDataWidth(), 0) << "forgotten, so that a later generation is a first one";
            if (texture->GetRuntimeFlags() & ProceduralTexture::kHasDeviceTexture)
                ADD_FAILURE() << "still on the device";
        }
    // The texture IDs can still be read after the unload, which lets the deletions be matched to
    // their textures.
    EXPECT_NE(std::find(m_Device->deleted.begin(), m_Device->deleted.end(), generated.GetTextures()[1]->GetTextureID()), m_Device->deleted.end());
    EXPECT_NE(std::find(m_Device->deleted.begin(), m_Device->deleted.end(), baked.GetTextures()[0]->GetTextureID()), m_Device->deleted.end());
    EXPECT_TRUE(m_Device->uploads2D.empty()) << "nothing is uploaded again";
    EXPECT_FALSE(GetSubstanceSystem()->IsMaterialQueued(&generated)) << "nor generated";
}

TEST_F(ProceduralMaterialTest, StoredInputsOfUnknownOutputsOrAnEnumerationWithoutItemsLoadAndDoNoHarm)
{
    ProceduralMaterial& written = NewMaterial("Graph", 1);
    std::vector<SubstanceInput>& inputs = written.GetInputs();
    inputs[0].alteredTexturesUID = {kColourOutput, 777};
    inputs[1].type = 7; // an enumeration of no items over the integer input
    inputs[1].enumValues.clear();
    // 4000000000 is above the largest signed 32-bit value, so it comes back unchanged only if UIDs
    // are stored and read as unsigned.
    inputs[1].alteredTexturesUID = {999, kCheckerOutput, 4000000000u};
    const float tint[4] = {0.2f, 0.4f, 0.6f, 1};
    std::copy(tint, tint + 4, inputs[0].value.scalar);
    SerializedFileWriter writer;
    const Bytes bytes = writer.WriteObjectData(written);
    // Copied before the material goes, since the vector would go with it. The textures outlive the
    // material and are attached to the one read back.
    const std::vector<ProceduralTexture*> textures = written.GetTextures();
    DeleteObjectNow(&written);

    // Started before the read, so a message from loading would also break the empty-log check
    // further down.
    LogCapture log;
    ProceduralMaterial& material = ReadObject<ProceduralMaterial>(bytes);
    // The stored references name the writer's file, which nothing here loads: the material is
    // pointed at the live archive and outputs again.
    material.SetSubstancePackage(m_Archive);
    material.GetTextureReferences() = {PPtr<ProceduralTexture>(textures[0]), PPtr<ProceduralTexture>(textures[1])};
    material.ResolveReferences(false);
    ASSERT_FALSE(material.IsUnsupported());
    EXPECT_EQ(material.GetInputs()[1].alteredTexturesUID, (std::set<uint32_t>{999, kCheckerOutput, 4000000000u}));
    material.SetProceduralFloat("cells", 2.6f); // no items: rounded as an integer, 3
    GetSubstanceSystem()->QueueSubstance(&material);
    GetSubstanceSystem()->WaitForMaterial(&material);
    ASSERT_TRUE(material.GetTextures()[1]->HasBeenGenerated());
    EXPECT_EQ(material.GetProceduralFloat("cells"), 3);
    EXPECT_EQ(Uploaded(*material.GetTextures()[0]), KitPixels(kColourOutput, tint, 3));
    EXPECT_EQ(Uploaded(*material.GetTextures()[1]), KitPixels(kCheckerOutput, tint, 3));
    EXPECT_EQ(log.AllText(), "") << "nothing to report";

    // A change of an input whose outputs are all unknown computes nothing.
    material.GetInputs()[0].alteredTexturesUID = {777};
    const size_t uploads = m_Device->uploads2D.size();
    material.SetProceduralFloat("tint", 0.9f);
    material.RebuildTextures();
    GetSubstanceSystem()->WaitForMaterial(&material);
    EXPECT_EQ(m_Device->uploads2D.size(), uploads);
    EXPECT_EQ(log.AllText(), "");
}

// ---- on the headless device

namespace
{
class ProceduralMaterialDeviceTest : public HeadlessDeviceSuite<ProceduralMaterialTest, 64>
{
protected:
    // Replaces the base set-up entirely, so no recording device is made. The null tells
    // StartClasses to keep the device that the suite already runs.
    void SetUp() override { StartClasses(nullptr); }
};
} // namespace

TEST_F(ProceduralMaterialDeviceTest, BothOutputsSampleAsTheKitComputesThemForTheMaterialsInputs)
{
    ProceduralMaterial& material = NewMaterial("Graph", 1);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1};
    std::copy(tint, tint + 4, material.GetInputs()[0].value.scalar);
    material.GetInputs()[1].value.scalar[0] = 4;
    // The draws below are compared byte for byte, so a filter that blends neighbouring texels
    // would change the pixels at the checker's edges.
    for (ProceduralTexture* texture : material.GetTextures())
        texture->SetFilterMode(0);
    GetSubstanceSystem()->QueueSubstance(&material);
    GetSubstanceSystem()->WaitForMaterial(&material);
    ProceduralTexture& colour = *material.GetTextures()[0];
    ProceduralTexture& checker = *material.GetTextures()[1];
    ASSERT_TRUE(colour.HasBeenGenerated());
    ASSERT_TRUE(checker.HasBeenGenerated());

    SamplerProgram program(kSample2D);
    // Drawn at the texture's own size, so each drawn pixel stands for one texel and the result
    // lines up with the kit's level 0.
    EXPECT_EQ(program.Draw(colour.GetTextureID(), 4, 4), KitPixels(kColourOutput, tint, 4));
    EXPECT_EQ(program.Draw(checker.GetTextureID(), 8, 8), KitPixels(kCheckerOutput, tint, 4));
}
