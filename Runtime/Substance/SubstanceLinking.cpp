/*
 * Links batches of procedural materials into one shared kit handle, keeps their computed outputs
 * in the disk cache, and turns input values into preset text and back. A packing run pushes the
 * packages to a linker, selects the shuffled outputs, links them, opens a handle on the linked
 * bytes and hands it to the materials whose inputs are found there; a material that fails on the
 * way is flagged unsupported. Stored UIDs stay fixed while linked UIDs are rewritten by each run,
 * so cache files are named by the stored ones. Packing holds one mutex throughout; reading and
 * applying presets takes the input mutex.
 */
#include "Substance/SubstanceLinking.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Images/TextureFormat.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "WebStreams/Caching/Cache.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{
// ---- packing

// The material the collision callback renames for; valid only inside a packing run, which the
// packing mutex serialises (the worker's link step and a relink from SetInputValue alike).
ProceduralMaterial* gPackingMaterial = nullptr;

Mutex& PackingMutex()
{
    // A function-local static is constructed on first use, and the language makes that
    // construction thread-safe, so the first two callers cannot race.
    static Mutex s_Mutex;
    return s_Mutex;
}

ProceduralMaterial* AsProceduralMaterial(SubstanceMaterialState* state) { return dynamic_cast<ProceduralMaterial*>(state); }

// The linker calls this when a UID it is given is already taken and it picks another. Kind 0 is
// handled as an output and kind 1 as an input. The comparison is with the stored UIDs, which do
// not change, and the new number goes to the linked ones, so PushMaterialForPacking must have set
// the linked UIDs to the stored ones before the push that can trigger this.
void OnSubstanceUIDCollision(SubstanceLinkerContext*, unsigned int kind, unsigned int oldUid, unsigned int newUid)
{
    ProceduralMaterial* material = gPackingMaterial;
    if (!material)
        return;
    if (kind == 0)
    {
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (!texture)
                continue;
            if (texture->GetStoredOutputUID() == oldUid)
                texture->SetLinkedUID(newUid);
            // An alpha source is two UIDs in one 64-bit number: the stored one in the high half,
            // the linked one in the low half. With stored UID 5 renamed to 9, 0x0000000500000005
            // becomes 0x0000000500000009. The loop goes on after a match because several textures
            // can take their alpha from the same output.
            if (uint32_t(texture->GetAlphaSourceUID() >> 32) == oldUid)
                texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & 0xFFFFFFFF00000000ull) | newUid);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == oldUid)
            {
                input.linkedIdentifier = newUid;
                break;
            }
    }
}

// Our kit's format code for an engine format: only RGBA 8-bit outputs are ours.
unsigned int KitFormatFor(int engineFormat)
{
    switch (engineFormat)
    {
    case kTexFormatDXT1: return 1;
    case kTexFormatDXT5: return 17;
    // Both PVRTC variants share one kit code, so the presence of alpha is not passed on through
    // the format.
    case kTexFormatPVRTC_RGB4: case kTexFormatPVRTC_RGBA4: return 7;
    case kTexFormatETC1_RGB4: return 11;
    default: return 0;
    }
}

// Creates, for each texture, an extra output in the linker that rearranges source channels into
// the layout the texture uploads, and makes it the texture's linked output. Returns the first
// failing status, or kSubstanceOk; textures handled before a failure keep their new linked UIDs.
int ShuffleOutputs(SubstanceLinkerHandle* linker, ProceduralMaterial& material)
{
    for (ProceduralTexture* texture : material.GetTextures())
    {
        if (!texture)
            continue;
        const uint32_t uid = texture->GetLinkedOutputUID();
        // The UID of the source output is kept here because the shuffled output's UID replaces it
        // as the linked one further down.
        texture->SetPreLinkUID(uid);
        SubstanceShuffleDesc shuffle = {};
        const int usage = texture->GetUsageMode();
        // The starting point is the identity: channel c of the result comes from channel c of the
        // texture's own output. The branches below change just what differs.
        for (int c = 0; c < 4; ++c)
            shuffle.channels[c] = {uid, unsigned(c)};
        if (usage == 3)
        {
            // Channels 0 to 2 all read source channel 1 with the level pair reversed to {1, 0},
            // and channel 3 reads source channel 0 with the plain pair {0, 1}.
            shuffle.levelsFlag = 1;
            for (int c = 0; c < 3; ++c)
            {
                shuffle.channels[c] = {uid, 1};
                shuffle.levels[c] = {1.0f, 0.0f};
            }
            shuffle.channels[3] = {uid, 0};
            shuffle.levels[3] = {0.0f, 1.0f};
        }
        else if (usage == 4)
        {
            // The channels stay in place and channel 1 alone gets the reversed pair. The other
            // three pairs must be filled in as well, since the flag applies to the whole
            // description and the struct starts out as zeros.
            shuffle.levelsFlag = 1;
            shuffle.levels[0] = {0.0f, 1.0f};
            shuffle.levels[1] = {1.0f, 0.0f};
            shuffle.levels[2] = {0.0f, 1.0f};
            shuffle.levels[3] = {0.0f, 1.0f};
        }
        else
        {
            // The low half holds the alpha source's UID as the linker knows it after collisions.
            // It is not touched when that source texture gets its own shuffled output, so the
            // order of the textures in this loop does not matter. Without a source, or with a zero
            // UID, alpha comes from the texture's own output.
            const uint32_t alphaLinked = uint32_t(texture->GetAlphaSourceUID());
            const uint32_t alphaUid = texture->GetAlphaSource() != 0 && alphaLinked != 0 ? alphaLinked : uid;
            // A grayscale source has its value in channel 0; a colour source gives its own alpha,
            // channel 3.
            shuffle.channels[3] = {alphaUid, texture->GetAlphaSourceIsGrayscale() ? 0u : 3u};
        }
        // ARGB textures take alpha first.
        if (texture->GetUploadFormat() == kTexFormatARGB32)
        {
            // The rotation reads from a copy because it would otherwise overwrite entries it still
            // has to read. Index 0 moves to 1, 1 to 2, 2 to 3, and alpha at 3 wraps round to 0;
            // the level pairs move with their channels.
            const SubstanceShuffleDesc rgba = shuffle;
            for (int c = 0; c < 4; ++c)
            {
                shuffle.channels[(c + 1) % 4] = rgba.channels[c];
                shuffle.levels[(c + 1) % 4] = rgba.levels[c];
            }
        }
        unsigned int shuffled = 0;
        const int status = substanceLinkerHandleCreateShuffledOutput(linker, &shuffled, KitFormatFor(texture->GetUploadFormat()),
                                                                     unsigned(texture->GetMipmapsSetting()), 2, &shuffle);
        if (status != kSubstanceOk)
            return status;
        // From here on the linked UID names the shuffled output, which is the one
        // SelectPackedOutputs selects.
        texture->SetLinkedUID(shuffled);
        if (texture->GetAlphaSource() != 0)
        {
            // This texture now carries another output's alpha, so an input that alters that output
            // alters this texture too. If an input lists output 5 and texture 8 takes its alpha
            // from 5, the input gains 8. Stored UIDs are used on both sides, and since the
            // container is a set, repeating this at a later relink adds nothing.
            const uint32_t alphaStored = uint32_t(texture->GetAlphaSourceUID() >> 32);
            for (SubstanceInput& input : material.GetInputs())
                if (input.alteredTexturesUID.count(alphaStored))
                    input.alteredTexturesUID.insert(texture->GetStoredOutputUID());
        }
    }
    return kSubstanceOk;
}

// Reads the inputs' UIDs from the kit when the stored ones are missing (0).
bool ReadInputUIDs(ProceduralMaterial& material, SubstanceArchive& archive)
{
    // A separate linker context is used, with no collision callback, so linking the package here
    // renames nothing in the material and leaves the running batch's linker alone.
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    const unsigned char* data = nullptr;
    size_t size = 0;
    // The steps are chained so that the first failure stops the rest. The pointers start as null,
    // and the releases at the end test them, so a chain that stops halfway frees just what was
    // made.
    bool ok = substanceLinkerContextInit(&context, kSubstanceLinkerApiVersion, kSubstanceLinkerPlatform) == kSubstanceOk &&
              substanceLinkerHandleInit(&linker, context) == kSubstanceOk &&
              substanceLinkerHandlePushAssemblyMemory(linker, archive.GetPackageData(), archive.GetPackageSize()) == kSubstanceOk &&
              substanceLinkerHandleLink(linker, &data, &size) == kSubstanceOk;
    if (ok)
    {
        // A private copy aligned for the engine handle.
        std::vector<uint32_t> aligned((size + 3) / 4);
        // Storage made of 32-bit words gives 4-byte alignment, with the size rounded up: 10 bytes
        // need (10 + 3) / 4 = 3 words. The vector outlives the handle, which is released inside
        // this block.
        std::memcpy(aligned.data(), data, size);
        SubstanceEngineContext* engineContext = nullptr;
        SubstanceEngineHandle* handle = nullptr;
        if (substanceContextInit(&engineContext, nullptr, kSubstanceEngineApiVersion, 0) == kSubstanceOk &&
            substanceHandleInit(&handle, engineContext, aligned.data(), size, nullptr) == kSubstanceOk)
        {
            for (SubstanceInput& input : material.GetInputs())
            {
                SubstanceInputDesc description = {};
                // The stored index is looked up in this package's own link result, so it must
                // still be the index the input has there. An input whose description cannot be
                // read keeps the UID it had.
                if (substanceHandleGetInputDesc(handle, input.internalIndex, &description) == kSubstanceOk)
                    input.internalIdentifier = description.uid;
            }
            substanceHandleRelease(handle);
        }
        if (engineContext)
            substanceContextRelease(engineContext);
    }
    if (linker)
        substanceLinkerHandleRelease(linker);
    if (context)
        substanceLinkerContextRelease(context);
    return ok;
}

// Returns a 32-byte aligned copy that the caller must free with the same memory label, or null
// when the allocation fails. A size of zero still asks for one byte, so that null is left to mean
// failure.
unsigned char* CopyAligned(const unsigned char* data, size_t size)
{
    auto* copy = static_cast<unsigned char*>(MallocWithLabel(size ? size : 1, 32, kMemSubstance, kAllocateOptionMayFail, "", __LINE__));
    if (copy && size)
        std::memcpy(copy, data, size);
    return copy;
}

void MarkAll(std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(kProceduralFlagUnsupported);
}

// Pushes one material's assembly to the linker and prepares its identifiers; false (the material
// marked unsupported, or skipped) when it cannot join the batch.
bool PushMaterialForPacking(SubstanceLinkerHandle* linker, ProceduralMaterial* material)
{
    // A material flagged earlier is passed over without a new message.
    if (material->IsUnsupported())
        return false;
    SubstanceArchive* archive = material->GetArchive();
    if (!archive)
    {
        material->SetFlag(kProceduralFlagUnsupported);
        return false;
    }
    // The callback must know the material before the first push, as a collision can be reported
    // from inside the linker calls below.
    gPackingMaterial = material;
    // Each run starts again from the stored UIDs. Linked UIDs left from the previous run would
    // otherwise survive for outputs that do not collide this time.
    for (ProceduralTexture* texture : material->GetTextures())
        if (texture)
            texture->SetLinkedUID(texture->GetStoredOutputUID());
    std::vector<SubstanceInput>& inputs = material->GetInputs();
    // The first input stands for all of them: a zero UID there means that the stored data has
    // none, and the whole list is then read from the kit.
    if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !ReadInputUIDs(*material, *archive))
    {
        ErrorStringObject("Failed to initialize substance linker", material->GetInstanceID());
        material->SetFlag(kProceduralFlagUnsupported);
        return false;
    }
    for (SubstanceInput& input : inputs)
        input.linkedIdentifier = input.internalIdentifier;
    // The low half is reset to the stored UID in the high half, for the same reason as the
    // outputs' linked UIDs: the callback changes just the ones that collide.
    for (ProceduralTexture* texture : material->GetTextures())
        if (texture)
            texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & 0xFFFFFFFF00000000ull) | (texture->GetAlphaSourceUID() >> 32));
    std::set<std::string>& pushedNames = archive->GetPushedPrototypeNames();
    // One push of a package serves several prototypes, but two materials of the same prototype
    // need separate copies of its graph. For prototypes A, B and again A from one archive, the
    // first A pushes, B shares that push, and the second A pushes again; its UIDs then collide
    // with the first copy and the callback records the new ones.
    if (!archive->IsPushed() || pushedNames.count(material->GetPrototypeName()))
    {
        if (substanceLinkerHandlePushAssemblyMemory(linker, archive->GetPackageData(), archive->GetPackageSize()) != kSubstanceOk)
        {
            ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", material->GetInstanceID());
            material->SetFlag(kProceduralFlagUnsupported);
            return false;
        }
        archive->SetPushed(true);
    }
    pushedNames.insert(material->GetPrototypeName());
    // This has to follow the push, since the shuffled outputs refer to source UIDs that the linker
    // must already know, in their form after collisions. The test relies on kSubstanceOk being
    // zero.
    if (int status = ShuffleOutputs(linker, *material))
    {
        ErrorStringMsg("Failed to pack substance (ShuffleOutputs, %d)", status);
        material->SetFlag(kProceduralFlagUnsupported);
        return false;
    }
    if (material->HasFlag(kProceduralFlagFixedSizeAndSeed))
        for (SubstanceInput& input : inputs)
            if (input.name == "$outputsize" || input.name == "$randomseed")
            {
                // Four integers are passed whatever the input's component count, with the float
                // scalars truncated toward zero. A refusal by the linker ends the loop but does
                // not take the material out of the batch.
                const int values[4] = {int(input.value.scalar[0]), int(input.value.scalar[1]), int(input.value.scalar[2]),
                                       int(input.value.scalar[3])};
                if (substanceLinkerHandleFixInputValue(linker, input.linkedIdentifier, values) != kSubstanceOk)
                    break;
            }
    return true;
}

// Selects the batch's outputs; a material whose output cannot be selected leaves the batch. False
// when nothing can be selected (the batch marked unsupported).
bool SelectPackedOutputs(SubstanceLinkerHandle* linker, std::vector<ProceduralMaterial*>& batch)
{
    // Everything is unselected first, so that the linked data holds the outputs chosen below and
    // not each output of the pushed packages.
    if (substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectUnselectAll, 0) != kSubstanceOk)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkAll(batch);
        return false;
    }
    // Each texture's shuffled output is what the engine computes and delivers, so that one is
    // selected (our kit computes a shuffled output from its sources, selected or not).
    for (size_t m = batch.size(); m-- > 0;)
        for (ProceduralTexture* texture : batch[m]->GetTextures())
        {
            if (!texture)
                continue;
            // The loop over the batch runs backwards because erasing entry m moves just the
            // entries after it, which have been visited. After the erase batch[m] is a different
            // material or past the end, so the texture loop must be left at once. The batch may
            // end up empty with a true result; PackLocked checks for that.
            if (int status = substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectOne, texture->GetLinkedOutputUID()))
            {
                ErrorStringMsg("Failed to pack substance (Substance_Linker_Select_Select, %d)", status);
                batch[m]->SetFlag(kProceduralFlagUnsupported);
                batch.erase(batch.begin() + long(m));
                break;
            }
        }
    return true;
}

// The batch's linked data: kept in the archive for a lone material that asks for it, else a
// private copy (archiveOwns false). False, the batch marked unsupported, when it cannot be had.
bool LinkPackedData(SubstanceLinkerHandle* linker, std::vector<ProceduralMaterial*>& batch, unsigned char*& linked,
                    size_t& linkedSize, bool& archiveOwns)
{
    // The archive can keep data for one prototype, not for a mixture, so its storage is considered
    // just when the batch is a single material that has the flag.
    ProceduralMaterial* lone = batch.size() == 1 && batch[0]->HasFlag(kProceduralFlagArchiveOwnsLinkedData) ? batch[0] : nullptr;
    SubstanceArchive* loneArchive = lone ? lone->GetArchive() : nullptr;
    if (loneArchive && loneArchive->HasLinkedData(lone->GetPrototypeName()))
    {
        // Data saved by an earlier run is used as it is and the link is skipped. The archive still
        // owns these bytes, and archiveOwns tells the caller not to free them; the cast is needed
        // because the handle's creation path takes a non-const pointer variable.
        linked = const_cast<unsigned char*>(loneArchive->GetLinkedData(lone->GetPrototypeName()));
        linkedSize = loneArchive->GetLinkedDataSize(lone->GetPrototypeName());
        archiveOwns = true;
        return true;
    }
    const unsigned char* data = nullptr;
    if (substanceLinkerHandleLink(linker, &data, &linkedSize) != kSubstanceOk)
    {
        ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", batch[0]->GetInstanceID());
        MarkAll(batch);
        return false;
    }
    if (loneArchive)
    {
        if (loneArchive->SaveLinkedData(lone->GetPrototypeName(), data, linkedSize))
        {
            // The pointer is fetched from the archive again because it holds its own copy;
            // linkedSize already has the right value from the link.
            linked = const_cast<unsigned char*>(loneArchive->GetLinkedData(lone->GetPrototypeName()));
            archiveOwns = true;
        }
        else
            WarningStringMsg("Failed to save SBSBIN data for material %s", lone->GetName());
    }
    // Reached with a null pointer when there is no lone archive or when it could not save the
    // data, so a failed save costs the sharing and not the material. The caller must pass linked
    // in as null for this test to work.
    if (!linked)
        linked = CopyAligned(data, linkedSize);
    if (!linked)
    {
        ErrorString("Could not allocate memory for Substance linked data");
        MarkAll(batch);
        return false;
    }
    return true;
}

// Gives each material of the batch whose inputs all have their place in the linked handle that
// handle; the others are marked unsupported.
void JoinPackedHandle(SubstanceHandle* record, std::vector<ProceduralMaterial*>& batch)
{
    // The handle's inputs are searched by linked UID because linking several packages together
    // gives them new positions. For each input the description calls count up from 0 until one
    // fails, which marks the end of the handle's inputs.
    for (ProceduralMaterial* material : batch)
    {
        bool joined = true;
        for (SubstanceInput& input : material->GetInputs())
        {
            // This value means "not found" and replaces the index from the previous link, so a
            // stale index cannot pass for a match.
            input.internalIndex = 0xFFFFFFFFu;
            SubstanceInputDesc description = {};
            for (unsigned int k = 0; substanceHandleGetInputDesc(record->handle, k, &description) == kSubstanceOk; ++k)
                if (description.uid == input.linkedIdentifier)
                {
                    input.internalIndex = k;
                    break;
                }
            // Size and seed may be absent when PushMaterialForPacking has fixed them in the
            // linker, as a fixed input need not appear in the result. For a material without the
            // flag their absence is an error like that of another input.
            const bool fixedName = input.name == "$outputsize" || input.name == "$randomseed";
            if (input.internalIndex == 0xFFFFFFFFu && !(fixedName && material->HasFlag(kProceduralFlagFixedSizeAndSeed)))
            {
                ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
                material->SetFlag(kProceduralFlagUnsupported);
                joined = false;
                break;
            }
        }
        if (!joined)
            continue;
        // Each material that joins adds one to the count. PackLocked reads the count afterwards to
        // see whether the handle has a user.
        material->SetSubstanceHandle(record);
        ++record->refCount;
    }
}

// Runs the whole packing sequence for the given materials and must be called with the packing
// mutex held, as it sets the global that the collision callback reads. Failures are reported
// through the materials' unsupported flag, not through a result.
void PackLocked(std::vector<ProceduralMaterial*>& all)
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    // The callback is registered before the linker handle is made and before the first push, so no
    // collision can go unrecorded.
    if (substanceLinkerContextInit(&context, kSubstanceLinkerApiVersion, kSubstanceLinkerPlatform) != kSubstanceOk ||
        substanceLinkerContextSetCallback(context, kSubstanceLinkerCallbackUidCollision, reinterpret_cast<void*>(&OnSubstanceUIDCollision)) !=
            kSubstanceOk ||
        substanceLinkerHandleInit(&linker, context) != kSubstanceOk)
    {
        ErrorString("Failed to initialize substance linker");
        MarkAll(all);
        if (context)
            substanceLinkerContextRelease(context);
        return;
    }
    // Every exit clears the archives' pushed state and releases the linker.
    struct Cleanup
    {
        std::vector<ProceduralMaterial*>& all;
        SubstanceLinkerContext* context;
        // The linker is freed before the context it was made from. Clearing the archives covers
        // the complete list and not just the batch, because a material that dropped out may have
        // marked its archive as pushed.
        SubstanceLinkerHandle*& linker;
        ~Cleanup()
        {
            for (ProceduralMaterial* material : all)
                if (SubstanceArchive* archive = material->GetArchive())
                {
                    archive->SetPushed(false);
                    archive->GetPushedPrototypeNames().clear();
                }
            if (linker)
                substanceLinkerHandleRelease(linker);
            substanceLinkerContextRelease(context);
            gPackingMaterial = nullptr;
        }
    } cleanup{all, context, linker};

    std::vector<ProceduralMaterial*> batch;
    for (ProceduralMaterial* material : all)
        if (PushMaterialForPacking(linker, material))
            batch.push_back(material);
    // The pushes are over, so the callback has no material to rename for; a later call returns at
    // its null test.
    gPackingMaterial = nullptr;
    if (batch.empty())
        return;
    if (!SelectPackedOutputs(linker, batch))
        return;
    // Checked a second time because the selection can have removed the last material, and the code
    // below reads batch[0].
    if (batch.empty())
        return;

    auto* record = ORBEL_NEW(SubstanceHandle, kMemSubstance)();
    unsigned char* linked = nullptr;
    size_t linkedSize = 0;
    bool archiveOwns = false;
    if (!LinkPackedData(linker, batch, linked, linkedSize, archiveOwns))
    {
        ORBEL_DELETE(record, kMemSubstance);
        return;
    }
    // The archives' pushed state is cleared and the linker released by the clean-up.
    SubstanceSystem* system = GetSubstanceSystem();
    SubstanceEngineContext* engineContext = system ? system->GetContext() : nullptr;
    // A missing system or context is treated like a kit failure, and the linked bytes are freed
    // here just when they are a private copy.
    if (!engineContext || substanceHandleInit(&record->handle, engineContext, linked, linkedSize, nullptr) != kSubstanceOk)
    {
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", batch[0]->GetInstanceID());
        MarkAll(batch);
        if (!archiveOwns)
            ORBEL_FREE(kMemSubstance, linked);
        ORBEL_DELETE(record, kMemSubstance);
        return;
    }
    // The handle works on these bytes, so the record keeps hold of the private copy. Null says
    // that the bytes belong to the archive and are not the record's to free.
    record->linkedData = archiveOwns ? nullptr : linked;
    JoinPackedHandle(record, batch);
    // No material took the handle, so there is no one left to release it later, and the handle,
    // the private copy and the record go now. The handle goes first because it was opened on those
    // bytes.
    if (record->refCount == 0)
    {
        substanceHandleRelease(record->handle);
        if (!archiveOwns)
            ORBEL_FREE(kMemSubstance, linked);
        ORBEL_DELETE(record, kMemSubstance);
    }
}

// ---- cache

const char kHashFileName[] = "hash";

// Gives two lower-case hex digits per byte, high half first: byte 0x3f becomes "3f". The width is
// fixed, so different hashes give different texts, unlike the decimal entry names.
std::string HashText(const Hash128& hash)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : hash.bytes)
    {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}

std::string CacheFileName(const ProceduralTexture& texture)
{
    char name[32];
    // The longest name is "4294967295.cache", 16 characters and the terminator, which fits the
    // buffer. The stored UID is used because the linked one can differ from run to run.
    std::snprintf(name, sizeof(name), "%u.cache", texture.GetStoredOutputUID());
    return name;
}

// Reads in blocks until nothing more comes. A read error looks the same as the end of the file, so
// callers have to check the content's length themselves. When the file cannot be opened, out is
// left as it was.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    out.clear();
    uint8_t buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.insert(out.end(), buffer, buffer + read);
    std::fclose(file);
    return true;
}

bool WriteWholeFile(const std::string& path, const void* a, size_t aSize, const void* b, size_t bSize)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(a, 1, aSize, file) == aSize && (bSize == 0 || std::fwrite(b, 1, bSize, file) == bSize);
    // Buffered bytes may reach the disk just when the file is closed, so a failing fclose counts
    // as a failed write. It stands first in the expression so that the file is closed even after a
    // failed write.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// The entry folder when it belongs to this material: names are made of the hash's bytes in
// decimal, which two hashes can share, so the entry keeps the full hash beside the outputs.
bool EntryHoldsHash(const std::string& folder, const Hash128& hash)
{
    std::vector<uint8_t> stored;
    const std::string text = HashText(hash);
    return ReadWholeFile(JoinPath(folder, kHashFileName), stored) && std::string(stored.begin(), stored.end()) == text;
}

// A cache file begins with a 16-byte little-endian header: a 4-byte slot where the record's
// pixel pointer once stood (written 0, never read), width and height of level 0 (u16 each),
// the record's format and channel-order bytes, its mip count (0 for a full chain) and last
// byte, then N, the byte size of the pixel data that follows (u32). The fields go one by one:
// the record in memory is laid out for this machine's pointer size, the file is not.
const size_t kCacheHeaderSize = 16;

void WriteCacheHeader(const SubstanceTexture& record, uint32_t size, uint8_t header[kCacheHeaderSize])
{
    const auto put16 = [&](size_t at, uint16_t value) {
        header[at] = uint8_t(value);
        header[at + 1] = uint8_t(value >> 8);
    };
    // The zero fill also supplies bytes 0 to 3, the unused slot. Low bytes come first: a width of
    // 256 is stored as 00 01 at bytes 4 and 5.
    std::fill(header, header + kCacheHeaderSize, uint8_t(0));
    put16(4, record.width);
    put16(6, record.height);
    header[8] = record.pixelFormat;
    header[9] = record.channelsOrder;
    header[10] = record.mipmapCount;
    header[11] = record.spare;
    for (int i = 0; i < 4; ++i)
        header[12 + i] = uint8_t(size >> (8 * i));
}

// The caller must supply at least kCacheHeaderSize bytes; nothing is checked here. The buffer is
// set to null because the pixels are attached later.
void ReadCacheHeader(const uint8_t* header, SubstanceTexture& record, uint32_t& size)
{
    record.buffer = nullptr;
    record.width = uint16_t(header[4] | header[5] << 8);
    record.height = uint16_t(header[6] | header[7] << 8);
    record.pixelFormat = header[8];
    record.channelsOrder = header[9];
    record.mipmapCount = header[10];
    record.spare = header[11];
    // The bytes are widened to unsigned before shifting, since a byte of 128 or more shifted left
    // by 24 would not fit a signed int.
    size = uint32_t(header[12]) | uint32_t(header[13]) << 8 | uint32_t(header[14]) << 16 | uint32_t(header[15]) << 24;
}

// A cache file's record and pixels when its header is sound for the texture: a size the kit
// could make, a mip count the size has, and N matching both the file's length and at least the
// chain of the texture's upload format.
bool ReadCacheFile(const std::string& path, const ProceduralTexture& texture, SubstanceTexture& record, std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() < kCacheHeaderSize)
        return false;
    uint32_t size = 0;
    ReadCacheHeader(bytes.data(), record, size);
    const int width = record.width, height = record.height;
    // The exact length test catches files that were cut short as well as ones with extra bytes: N
    // = 1000 requires a file of 1016 bytes.
    if (width == 0 || height == 0 || bytes.size() != size_t(size) + kCacheHeaderSize)
        return false;
    const int fullChain = CalculateMipMapCount(width, height, 1);
    const int levels = record.mipmapCount == 0 ? fullChain : record.mipmapCount;
    if (levels > fullChain || record.pixelFormat != kSubstancePixelRGBA8)
        return false;
    // The kit's RGBA8 level 0 alone must fit in the data; the chain's size is then in range.
    if (int64_t(width) * height * 4 > int64_t(size) || size > uint32_t(INT32_MAX))
        return false;
    if (int64_t(size) < int64_t(CalculateMipMapsSize(width, height, texture.GetUploadFormat(), levels)))
        return false;
    pixels.assign(bytes.begin() + kCacheHeaderSize, bytes.end());
    return true;
}

// The existing manager is preferred, and GetCachingManager is the fallback when there is none yet.
Cache* CurrentCache()
{
    CachingManager* manager = GetExistingCachingManager();
    return manager ? &manager->GetCurrentCache() : &GetCachingManager().GetCurrentCache();
}

bool UsesCache(const ProceduralMaterial& material) { return material.GetLoadingBehavior() == 4 || material.GetLoadingBehavior() == 5; }
} // namespace

void PackSubstances(SubstanceMaterialList& materials)
{
    if (materials.empty())
        return;
    std::vector<ProceduralMaterial*> all;
    // Entries must not be null. A state that is not a ProceduralMaterial cannot be packed and is
    // flagged, so it does not look as if it were still waiting.
    for (SubstanceMaterialState* state : materials)
        if (ProceduralMaterial* material = AsProceduralMaterial(state))
            all.push_back(material);
        else
            state->SetFlag(kProceduralFlagUnsupported);
    // The list is sorted out before the lock is taken; from here to the end one packing run has
    // the callback's global to itself.
    Mutex::AutoLock lock(PackingMutex());
    PackLocked(all);
}

// Joins the hash's bytes as decimal numbers without separators or padding, so the name is not
// unique: bytes 1, 23 and bytes 12, 3 both give "123". This is why the entry's hash file is
// compared before its outputs are used.
std::string GetSubstanceCacheEntryName(const ProceduralMaterial& material)
{
    std::string name;
    for (uint8_t byte : const_cast<ProceduralMaterial&>(material).GetHash().bytes)
        name += std::to_string(unsigned(byte));
    return name;
}

// Answers whether all outputs could be loaded, by reading and checking each file in full, but
// changes nothing on disk. A null texture makes the answer false, where LoadCachedOutputs passes
// over it.
bool IsCachedDataAvailable(ProceduralMaterial& material)
{
    const std::string folder = CurrentCache()->GetEntryFolder(GetSubstanceCacheEntryName(material), false);
    std::vector<std::string> files;
    if (folder.empty() || !Cache::ReadEntryInfo(folder, nullptr, &files) || files.empty() || !EntryHoldsHash(folder, material.GetHash()))
        return false;
    for (ProceduralTexture* texture : material.GetTextures())
    {
        SubstanceTexture record = {};
        std::vector<uint8_t> pixels;
        if (!texture || !ReadCacheFile(JoinPath(folder, CacheFileName(*texture)), *texture, record, pixels))
            return false;
    }
    return true;
}

// Loads what the cache has and returns true when no non-null texture is left to compute. A partial
// hit returns false, yet the outputs that were read are still handed to the system and their
// stored UIDs added to cached.
bool LoadCachedOutputs(ProceduralMaterial& material, SubstanceSystem& system, std::set<uint32_t>& cached)
{
    if (!UsesCache(material) || material.HasFlag(kProceduralFlagSkipCache))
        return false;
    Cache* cache = CurrentCache();
    const std::string folder = cache->GetEntryFolder(GetSubstanceCacheEntryName(material), false);
    std::vector<std::string> files;
    if (folder.empty() || !Cache::ReadEntryInfo(folder, nullptr, &files) || files.empty())
        return false;
    // An entry of another material whose name is the same holds nothing for this one.
    if (!EntryHoldsHash(folder, material.GetHash()))
        return false;
    SubstanceOutputMap outputs;
    bool all = true;
    for (ProceduralTexture* texture : material.GetTextures())
    {
        if (!texture)
            continue;
        const std::string name = CacheFileName(*texture);
        const std::string path = JoinPath(folder, name);
        SubstanceTexture record = {};
        std::vector<uint8_t> pixels;
        void* buffer = nullptr;
        // The pixels go into memory from the system's own allocator, as kit outputs do not own a
        // std::vector. The record carries the buffer out of this function, which does not free it.
        if (ReadCacheFile(path, *texture, record, pixels) && (buffer = SubstanceSystem::OnMalloc(pixels.size(), 16)) != nullptr)
        {
            std::memcpy(buffer, pixels.data(), pixels.size());
            record.buffer = buffer;
            outputs[texture] = record;
            cached.insert(texture->GetStoredOutputUID());
            continue;
        }
        // A file that cannot be read as an output goes; the output is computed.
        RemovePathRecursively(path);
        // The name leaves the list as well, so that the entry's information written below does not
        // promise a file that is gone.
        files.erase(std::remove(files.begin(), files.end(), name), files.end());
        all = false;
    }
    system.SetCachedOutputs(outputs);
    // With just the hash file left the entry has no outputs, so the folder goes. Otherwise the
    // entry is marked as used now, with the shortened file list.
    if (files.empty() || (files.size() == 1 && files[0] == kHashFileName))
        RemovePathRecursively(folder);
    else
        cache->MarkEntryUsedNow(folder, files);
    return all;
}

// Writes the outputs that are not in skip, which holds stored output UIDs. The keys of outputs
// must be ProceduralTexture objects, as the cast below does not check. The flag set at the end
// makes later calls return at once.
void SaveCachedOutputs(ProceduralMaterial& material, const SubstanceOutputMap& outputs, const std::set<uint32_t>& skip)
{
    if (!UsesCache(material) || material.HasFlag(kProceduralFlagOutputsCached))
        return;
    Cache* cache = CurrentCache();
    const std::string folder = cache->GetEntryFolder(GetSubstanceCacheEntryName(material), true);
    if (folder.empty())
        return;
    std::vector<std::string> files;
    Cache::ReadEntryInfo(folder, nullptr, &files);
    const std::string hash = HashText(material.GetHash());
    // An empty file list means a new entry, which has no hash to compare yet.
    if (!files.empty() && !EntryHoldsHash(folder, material.GetHash()))
        return; // another material's entry of the same name stays as it is
    if (WriteWholeFile(JoinPath(folder, kHashFileName), hash.data(), hash.size(), nullptr, 0) &&
        std::find(files.begin(), files.end(), kHashFileName) == files.end())
        files.push_back(kHashFileName);
    for (const auto& output : outputs)
    {
        auto* texture = static_cast<ProceduralTexture*>(output.first);
        if (skip.count(texture->GetStoredOutputUID()))
            continue;
        const std::string name = CacheFileName(*texture);
        const std::string path = JoinPath(folder, name);
        const SubstanceTexture& record = output.second;
        bool ok = true;
        // For a baked or generated texture a file already on disk is kept as it is and just listed
        // again. In other states the file is written anew.
        if (!(FileExistsAtPath(path) && (texture->GetState() == ProceduralTexture::kStateBaked || texture->GetState() == ProceduralTexture::kStateGenerated)))
        {
            // A stored count of 0 stands for the full chain, the same reading as in ReadCacheFile.
            const int levels = record.mipmapCount ? record.mipmapCount : CalculateMipMapCount(record.width, record.height, 1);
            const uint32_t size = uint32_t(CalculateMipMapsSize(record.width, record.height, texture->GetUploadFormat(), levels));
            uint8_t header[kCacheHeaderSize];
            WriteCacheHeader(record, size, header);
            // Room is made for the header as well as the pixels, and before the file is opened, so
            // a refusal by the cache writes nothing.
            ok = cache->FreeSpace(uint64_t(size) + kCacheHeaderSize) && WriteWholeFile(path, header, kCacheHeaderSize, record.buffer, size);
            if (ok)
                SetNoBackupAttribute(path);
        }
        if (!ok)
        {
            // A failed write can leave part of a file behind, so the file is removed and its name
            // dropped from the list.
            RemovePathRecursively(path);
            files.erase(std::remove(files.begin(), files.end(), name), files.end());
        }
        else if (std::find(files.begin(), files.end(), name) == files.end())
            files.push_back(name);
    }
    if (files.empty() || (files.size() == 1 && files[0] == kHashFileName))
    {
        RemovePathRecursively(folder);
        return;
    }
    // The entry's information is written after the files, so it lists just those that were written
    // or kept.
    Cache::WriteEntryInfo(folder, files, int64_t(std::time(nullptr)));
    material.SetFlag(kProceduralFlagOutputsCached);
}

// ---- presets

namespace
{
// GetPresets writes this many values and SetPresets demands exactly as many, so both must use the
// same table. Types outside it give 0 and carry no value in a preset.
int PresetValueCount(int type)
{
    switch (type)
    {
    case 0: case 4: return 1;
    case 1: case 8: return 2;
    case 2: case 9: return 3;
    case 3: case 10: return 4;
    default: return 0;
    }
}

// Names are escaped so that a quote cannot end the attribute early.
std::string EscapeAttribute(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    return out;
}

// Undoes EscapeAttribute in a single pass from left to right. Text that has been replaced is not
// looked at again, so "&amp;quot;" gives "&quot;" and not a quote. An ampersand that starts none
// of the four entities is copied as it is.
std::string UnescapeAttribute(const std::string& text)
{
    static const struct
    {
        const char* entity;
        char c;
    } kEntities[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        for (const auto& e : kEntities)
            if (text.compare(i, std::strlen(e.entity), e.entity) == 0)
            {
                out.push_back(e.c);
                i += std::strlen(e.entity);
                replaced = true;
                break;
            }
        if (!replaced)
            out.push_back(text[i++]);
    }
    return out;
}

// The pieces of the attribute's value split at commas (an empty last piece dropped), or none
// when the line has no such attribute.
std::vector<std::string> ParseAttribute(const std::string& line, const std::string& name)
{
    std::vector<std::string> pieces;
    const size_t at = line.find(name);
    if (at == std::string::npos)
        return pieces;
    const size_t open = at + name.size();
    // The length test comes first so that both characters after the name exist before they are
    // read.
    if (open + 2 > line.size() || line[open] != '=' || line[open + 1] != '"')
        return pieces;
    const size_t close = line.find('"', open + 2);
    if (close == std::string::npos)
        return pieces;
    const std::string value = line.substr(open + 2, close - open - 2);
    size_t start = 0;
    for (;;)
    {
        const size_t comma = value.find(',', start);
        pieces.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // "1,2," gives two pieces, and so does "1,2". An empty value gives none, the same result as a
    // missing attribute.
    if (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}
} // namespace

std::string GetPresets(ProceduralMaterial& material)
{
    std::string text = "<sbspresets formatversion=\"1.0\" count=\"1\">\n";
    text += " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n";
    // The lock is held over the whole loop, so the text shows the inputs at one moment and not a
    // mixture of old and new values.
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    for (const SubstanceInput& input : material.GetInputs())
    {
        char number[64];
        text += " <presetinput identifier=\"" + EscapeAttribute(input.name) + "\" uid=\"";
        // The UID is printed as a signed number, so 4294967295 appears as -1. SetPresets finds
        // inputs by name and does not read this field.
        std::snprintf(number, sizeof(number), "%d", int(input.internalIdentifier));
        text += number;
        text += "\" type=\"";
        std::snprintf(number, sizeof(number), "%d", input.internalType);
        text += number;
        text += "\" value=\"";
        const int count = PresetValueCount(input.internalType);
        for (int k = 0; k < count; ++k)
        {
            if (IsSubstanceIntegerType(input.internalType))
                std::snprintf(number, sizeof(number), "%d", int(input.value.scalar[k]));
            else
                std::snprintf(number, sizeof(number), "%f", double(input.value.scalar[k]));
            text += (k ? "," : "") + std::string(number);
        }
        text += "\"/>\n";
    }
    text += " </sbspreset>\n";
    text += "</sbspresets>\n";
    return text;
}

// Applies a preset text line by line. False means that the first line lacks the expected format
// version and nothing was changed; after that the result is true even when lines are skipped. Each
// presetinput element must stand on one line, as GetPresets writes it.
bool SetPresets(ProceduralMaterial& material, const std::string& text)
{
    const size_t firstEnd = text.find('\n');
    const std::string first = text.substr(0, firstEnd);
    if (first.find("formatversion=\"1.0\"") == std::string::npos)
        return false;
    SubstanceSystem* system = GetSubstanceSystem();
    size_t position = firstEnd == std::string::npos ? text.size() : firstEnd + 1;
    while (position < text.size())
    {
        const size_t end = text.find('\n', position);
        const std::string line = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
        position = end == std::string::npos ? text.size() : end + 1;
        if (line.find("presetinput") != std::string::npos)
        {
            const std::vector<std::string> identifier = ParseAttribute(line, "identifier");
            if (identifier.size() != 1)
                continue;
            const std::string name = UnescapeAttribute(identifier[0]);
            // These two inputs are left as they are, whatever the preset says.
            if (name == "$normalformat" || name == "$outputsize")
                continue;
            // The lock is taken per line and covers both the lookup and the change, because the
            // pointer from FindInput refers into the material's inputs. It ends with this block,
            // so RebuildTextures runs without it.
            Mutex::AutoLock lock(GetSubstanceInputMutex());
            const SubstanceInput* input = material.FindInput(name);
            if (!input)
                continue;
            const std::vector<std::string> type = ParseAttribute(line, "type");
            // The preset's type must equal the input's present type, so a value saved for a
            // differently typed input of the same name is not applied.
            if (type.size() != 1 || std::atoi(type[0].c_str()) != input->internalType || input->internalType == 5 || input->internalType > 10)
                continue;
            const std::vector<std::string> values = ParseAttribute(line, "value");
            const int count = PresetValueCount(input->internalType);
            if (count == 0 || int(values.size()) != count)
                continue;
            SubstanceValue change;
            for (int k = 0; k < count; ++k)
                change.scalar[k] = float(std::atof(values[size_t(k)].c_str()));
            // With a system the change is queued for it; without one it is set on the material
            // directly.
            if (system)
                system->QueueInputChange(&material, name, change);
            else
                material.SetInputValue(name, change);
        }
        if (line.find("/sbspreset") != std::string::npos)
            break;
    }
    material.RebuildTextures();
    return true;
}

// Looks through the references in order and returns the first texture of that name, or null.
// References that do not resolve are passed over.
ProceduralTexture* GetGeneratedTexture(ProceduralMaterial& material, const std::string& name)
{
    for (PPtr<ProceduralTexture>& reference : material.GetTextureReferences())
        if (ProceduralTexture* texture = reference.Resolve())
            if (name == texture->GetName())
                return texture;
    return nullptr;
}
