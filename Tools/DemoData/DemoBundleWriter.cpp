/*
 * Builds two bundles in memory, each with a single member, and writes them under Raw: one
 * uncompressed, one as a compressed web file. BundleMember makes the objects, serializes them and
 * deletes them, so only bytes reach the container writers. Both files are encoded before the first
 * is written.
 */
#include "DemoData/DemoBundleWriter.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Loading/AssetBundle.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/TextAsset.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "WebFileWriter/WebFileWriter.h"

namespace
{
// One member: the bundle (local ID 1) and its text (local ID 2).
WebFileMember BundleMember(const std::string& memberName, const std::string& bundleName, const std::string& text)
{
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    bundle->SetName(bundleName.c_str());
    TextAsset* readme = CreateObjectFromCode<TextAsset>();
    readme->SetName("readme");
    readme->SetScriptTextRaw(text);
    AssetInfo info;
    info.asset = PPtr<Object>(readme);
    bundle->m_Container.insert({"assets/readme.txt", info});
    // The main asset is the same entry as the container's, so both lead to the text.
    bundle->m_MainAsset = info;
    SerializedFileWriter writer;
    writer.AddObject(bundle, 1);
    writer.AddObject(readme, 2);
    // The bytes are taken while both objects still exist, so the deletes must stay after this.
    WebFileMember member{memberName, writer.WriteToMemory()};
    DeleteObjectNow(bundle);
    DeleteObjectNow(readme);
    return member;
}
} // namespace

// Needs a non-null error, set only on failure. If the second write fails, the first file stays on
// disk.
bool WriteDemoBundles(const std::string& dataFolder, std::string* error)
{
    const std::string raw = dataFolder + "/Raw";
    if (!CreateDirectoryRecursive(raw))
    {
        *error = "cannot create " + raw;
        return false;
    }
    const std::vector<WebFileMember> plain = {BundleMember("CAB-demo", "demo", "Bundled with the demo data, stored plain.")};
    const std::vector<WebFileMember> packed = {
        BundleMember("CAB-demo-compressed", "demo-compressed", "Bundled with the demo data, compressed.")};
    WebFileWriterOptions options;
    options.compressed = true;
    for (const auto& file : {std::make_pair(raw + "/demo.orbel3d", WriteUncompressedBundleFile(plain)),
                             std::make_pair(raw + "/demo-compressed.orbel3d", WriteWebFile(packed, options))})
        if (!WriteBytesToFile(file.first, file.second))
        {
            *error = "cannot write " + file.first;
            return false;
        }
    return true;
}
