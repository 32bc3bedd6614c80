/*
 * Applies one named change to a data folder on disk, chosen by a key and a value given as text.
 * Folder-level changes (a directory in place of an assembly, a shortened file) work on the file
 * system alone. The others read a serialized file into memory as raw objects, overwrite a few
 * bytes at offsets worked out from the object's layout, and write the file back to the same path.
 * A failure prints one line to stderr and comes back as false.
 */
#include "DataFolderMutations.h"

#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// These are compared with the class ID stored for each object, so they must equal the numbers in
// the files.
enum
{
    kGameObjectClass = 1,
    kTransformClass = 4,
    kTimeManagerClass = 5,
    kAnimatorClass = 95,
    kScriptManagerClass = 116,
    kFontClass = 128,
    kTerrainDataClass = 156,
};

struct StoredObject
{
    int32_t localID;
    int classID;
    std::vector<uint8_t> data;
};

// Order matters here: FirstOfClass takes the earliest match, "last-local-id" takes the final
// object, and WriteStoredFile hands both lists to the writer as they were read.
struct StoredFile
{
    std::vector<StoredObject> objects;
    std::vector<std::string> externals;
};

// The result is false in every case, so callers can write "return Fail(...)" or "return done ||
// Fail(...)".
bool Fail(const std::string& text)
{
    std::fprintf(stderr, "OrbelDataMutant: %s\n", text.c_str());
    return false;
}

// The file is read twice: SerializedDataFile supplies the object table and the external
// references, while the objects' bytes are cut from the plain copy, with byteStart counted from
// the start of the file.
bool ReadStoredFile(const std::string& path, StoredFile& out)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SerializedDataFile file;
    ResourceImage* images[3] = {nullptr, nullptr, nullptr};
    if (bytes.empty() || !file.InitializeRead(path, images, kFileCacheBlockSize, 2, 0))
        return Fail("cannot read " + path);
    for (const SerializedObjectEntry& entry : file.GetObjects())
    {
        const auto begin = bytes.begin() + entry.byteStart;
        out.objects.push_back({entry.localID, entry.classID, std::vector<uint8_t>(begin, begin + entry.byteSize)});
    }
    for (const FileIdentifier& external : file.GetExternalRefs())
        out.externals.push_back(external.pathName);
    return true;
}

bool WriteStoredFile(const std::string& path, const StoredFile& file)
{
    SerializedFileWriter writer;
    for (const StoredObject& object : file.objects)
        writer.AddRawObject(object.localID, object.classID, object.data);
    for (const std::string& external : file.externals)
        writer.AddExternalFile(external);
    return writer.WriteToFile(path) || Fail("cannot write " + path);
}

// The pointer leads into file.objects, so it holds only while that vector is not resized. Null
// means that no object of the class passed the accept test.
StoredObject* FirstOfClass(StoredFile& file, int classID, bool (*accept)(const StoredObject&))
{
    for (StoredObject& object : file.objects)
        if (object.classID == classID && accept(object))
            return &object;
    return nullptr;
}

// A word that would run past the data reads as 0, so the layout tests below can look at a count
// before they check the size.
int32_t Word(const StoredObject& object, size_t offset)
{
    int32_t value = 0;
    if (offset + 4 <= object.data.size())
        std::memcpy(&value, object.data.data() + offset, 4);
    return value;
}

// The four bytes must already exist: callers settle that beforehand through the accept test or a
// size check. The untyped pointer lets floats and integers share this path.
void SetWord(StoredObject& object, size_t offset, const void* value)
{
    std::memcpy(object.data.data() + offset, value, 4);
}

bool Any(const StoredObject&) { return true; }

// Terrain data ends with its heightmap's width, height and levels and the scale (three floats).
bool HasHeightmapTail(const StoredObject& object) { return object.data.size() >= 24; }

// Transform: game object (8 bytes), ten floats, children, then the parent (file ID, path ID).
bool HasParent(const StoredObject& object) { return object.data.size() >= 56 && Word(object, object.data.size() - 4) != 0; }

// Game object: component count, then (class ID, file ID, path ID) per component.
bool HasComponent(const StoredObject& object) { return Word(object, 0) >= 1 && object.data.size() >= 16; }
// Two components take 4 + 2 * 12 = 28 bytes, which puts the second one's path ID at 24.
bool HasTwoComponents(const StoredObject& object) { return Word(object, 0) >= 2 && object.data.size() >= 28; }

// Animator: game object (8 bytes), enabled (4 with its padding), avatar and controller (8 each),
// culling mode, update mode, then the flags.
const size_t kAnimatorControllerPathID = 24;
const size_t kAnimatorCullingMode = 28;
bool HasAnimatorFields(const StoredObject& object) { return object.data.size() >= 36; }

// Font: the name (length, bytes, padding to 4), then the ASCII start offset, kerning and line
// spacing, the character spacing and the character padding. The offset of the spacing word.
size_t FontSpacingOffset(const StoredObject& font) { return 4 + ((size_t(Word(font, 0)) + 3) & ~size_t(3)) + 12; }
// With a name of 5 bytes, padded to 8, the spacing word is at 4 + 8 + 12 = 24 and the padding word
// at 28, so 32 bytes are needed.
bool HasFontGaps(const StoredObject& object) { return object.data.size() >= 4 && object.data.size() >= FontSpacingOffset(object) + 8; }

// The script manager's stored names: after the script set (count, then two words each) come
// the name count and each name (length, bytes, padding to 4).
bool SetAssemblyName(StoredObject& manager, size_t index, const std::string& name)
{
    // A script set of 3 entries puts the name count at 4 + 8 * 3 = 28 and the first name's length
    // at 32.
    size_t at = 4 + 8 * size_t(Word(manager, 0));
    const size_t count = size_t(Word(manager, at));
    if (index >= count)
        return Fail("the assembly list has no entry " + std::to_string(index));
    at += 4;
    // Names vary in length, so the earlier ones are walked: a name of 10 bytes is padded to 12 and
    // takes 16 with its length.
    for (size_t i = 0; i < index; ++i)
        at += 4 + ((size_t(Word(manager, at)) + 3) & ~size_t(3));
    const size_t oldLength = size_t(Word(manager, at));
    // The zero fill supplies the padding: a name of 7 bytes gets a slot of 4 + 8 = 12.
    std::vector<uint8_t> replacement(4 + ((name.size() + 3) & ~size_t(3)), 0);
    const int32_t length = int32_t(name.size());
    std::memcpy(replacement.data(), &length, 4);
    std::memcpy(replacement.data() + 4, name.data(), name.size());
    auto begin = manager.data.begin() + long(at);
    manager.data.erase(begin, begin + long(4 + ((oldLength + 3) & ~size_t(3))));
    // The position is worked out again because the erase invalidated the iterator. The object may
    // now be longer or shorter, while the name count stays the same.
    manager.data.insert(manager.data.begin() + long(at), replacement.begin(), replacement.end());
    return true;
}

bool MutateStoredFile(const std::string& path, const std::string& key, const std::string& value);
} // namespace

bool MutateDataFolder(const std::string& folder, const std::string& key, const std::string& value)
{
    namespace fs = std::filesystem;
    if (key == "assembly-folder")
    {
        const fs::path path = fs::path(folder) / "Managed" / value;
        std::error_code error;
        // A file of that name would stop the directory from being made, and create_directories
        // returns false for a directory that already exists, so an old file or empty directory
        // goes first.
        fs::remove(path, error);
        return fs::create_directories(path, error) || Fail("cannot make the folder " + path.string());
    }
    // "levelN:KEY" changes that level file of the folder instead of "mainData".
    std::string fileName = "mainData";
    std::string field = key;
    // "level3:time-scale" gives the file "level3" and the field "time-scale". "assembly-folder"
    // was matched on the whole key above, so it takes no file prefix.
    const size_t colon = key.find(':');
    if (colon != std::string::npos)
    {
        fileName = key.substr(0, colon);
        field = key.substr(colon + 1);
    }
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos)
        return Fail("no file '" + fileName + "' in the folder");
    const std::string path = folder + "/" + fileName;
    if (field == "truncate")
    {
        // The file cut short: "half" keeps its first half, a number that many bytes.
        std::error_code error;
        const uintmax_t size = fs::file_size(path, error);
        if (error)
            return Fail("cannot read " + path);
        // Half of 101 bytes is 50. Text that is no number reads as 0 and empties the file.
        const uintmax_t kept = value == "half" ? size / 2 : uintmax_t(std::strtoull(value.c_str(), nullptr, 10));
        // resize_file would lengthen the file for a larger number, so only a real cut is accepted;
        // an empty file therefore always fails.
        if (kept >= size)
            return Fail("the file has only " + std::to_string(size) + " bytes");
        fs::resize_file(path, kept, error);
        return !error || Fail("cannot cut " + path);
    }
    return MutateStoredFile(path, field, value);
}

namespace
{
// The change is made in memory and written only at the end, so a refused key, value or object
// leaves the file as it was.
bool MutateStoredFile(const std::string& path, const std::string& key, const std::string& value)
{
    StoredFile file;
    if (!ReadStoredFile(path, file))
        return false;
    if (key == "fixed-timestep" || key == "time-scale")
    {
        StoredObject* time = FirstOfClass(file, kTimeManagerClass, &Any);
        // Exactly three words are expected, which also covers the writes at offsets 0 and 8.
        if (!time || time->data.size() != 12)
            return Fail("no time manager");
        const float stored = std::strtof(value.c_str(), nullptr);
        SetWord(*time, key == "fixed-timestep" ? 0 : 8, &stored);
    }
    else if (key == "father-path-id")
    {
        StoredObject* transform = FirstOfClass(file, kTransformClass, &HasParent);
        if (!transform)
            return Fail("no transform with a parent");
        // "self" makes the transform its own parent. Only the path ID changes; the file ID before
        // it stays.
        const int32_t pathID = value == "self" ? transform->localID : int32_t(std::strtol(value.c_str(), nullptr, 10));
        SetWord(*transform, transform->data.size() - 4, &pathID);
    }
    else if (key == "last-local-id")
    {
        if (file.objects.empty())
            return Fail("no object");
        // Only the object's ID changes: references to the old ID elsewhere in the file keep it.
        file.objects.back().localID = int32_t(std::strtol(value.c_str(), nullptr, 10));
    }
    else if (key == "first-component")
    {
        if (value != "second" && value != "itself")
            return Fail("first-component takes second or itself");
        StoredObject* gameObject = FirstOfClass(file, kGameObjectClass, value == "second" ? &HasTwoComponents : &HasComponent);
        if (!gameObject)
            return Fail("no game object with the components to change");
        // Offset 12 is the first component's path ID, after the count, class ID and file ID. The
        // entry keeps its class ID, which may then differ from the class of the object it names.
        const int32_t target = value == "second" ? Word(*gameObject, 24) : gameObject->localID;
        SetWord(*gameObject, 12, &target);
    }
    else if (key == "terrain-width" || key == "terrain-levels" || key == "terrain-scale")
    {
        StoredObject* data = FirstOfClass(file, kTerrainDataClass, &HasHeightmapTail);
        if (!data)
            return Fail("no terrain data");
        const size_t end = data->data.size();
        if (key == "terrain-scale")
        {
            const float stored = std::strtof(value.c_str(), nullptr);
            SetWord(*data, end - 12, &stored);
        }
        else
        {
            const int32_t stored = int32_t(std::strtol(value.c_str(), nullptr, 10));
            // Counted back from the end, the width is at 24, the height at 20, the levels at 16
            // and the first of the three scale floats at 12.
            SetWord(*data, key == "terrain-width" ? end - 24 : end - 16, &stored);
        }
    }
    else if (key == "animator-culling-mode" || key == "animator-controller")
    {
        StoredObject* animator = FirstOfClass(file, kAnimatorClass, &HasAnimatorFields);
        if (!animator)
            return Fail("no animator");
        if (key == "animator-controller" && value != "self")
            return Fail("animator-controller takes self");
        const int32_t stored = key == "animator-controller" ? animator->localID : int32_t(std::strtol(value.c_str(), nullptr, 10));
        SetWord(*animator, key == "animator-controller" ? kAnimatorControllerPathID : kAnimatorCullingMode, &stored);
    }
    else if (key == "font-spacing" || key == "font-padding")
    {
        StoredObject* font = FirstOfClass(file, kFontClass, &HasFontGaps);
        if (!font)
            return Fail("no font");
        const int32_t stored = int32_t(std::strtol(value.c_str(), nullptr, 10));
        SetWord(*font, FontSpacingOffset(*font) + (key == "font-padding" ? 4 : 0), &stored);
    }
    else if (key == "assembly-name")
    {
        StoredObject* manager = FirstOfClass(file, kScriptManagerClass, &Any);
        // The first colon ends the index, so the text after it may hold more colons; strtoul stops
        // there too.
        const size_t colon = value.find(':');
        if (!manager || colon == std::string::npos)
            return Fail("no script manager, or not INDEX:TEXT");
        if (!SetAssemblyName(*manager, size_t(std::strtoul(value.c_str(), nullptr, 10)), value.substr(colon + 1)))
            return false;
    }
    else
        return Fail("unknown mutation '" + key + "'");
    return WriteStoredFile(path, file);
}
} // namespace
