/*
 * Builds two serialized files in memory, loads them from a data folder, then packs them into a web
 * file, decodes that through a stream and loads them again. Both routes reduce objects to summary
 * strings, and the folder's strings are the reference for the decoded ones. The web file goes
 * through twice, compressed and raw, each time cut into random pieces. Fixed seeds keep texts and
 * cuts the same from run to run.
 */
#include "TestSupport/LoadingTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "ObjectModel/TextAsset.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "WebFileWriter/WebFileWriter.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebFileHeader.h"

#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace
{
// Members written by the serialized-file writer, stored in web files and decoded by the streams,
// load the same objects as the same files in a data folder.
class WebFileMemberTest : public LoadingTest
{
protected:
    // Runs of 300 characters alternate between a repeating "abcdefg" and random letters, so the
    // text has parts that compress well and parts that don't. Index 299 still belongs to the first
    // kind, 300 to 599 are random, and 600 starts the repeating kind again.
    static std::string Pattern(size_t size, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::string text(size, ' ');
        for (size_t i = 0; i < size; ++i)
            text[i] = char('a' + (i / 300 % 2 ? random() % 26 : i % 7));
        return text;
    }
    // A bundle file (the bundle, then three texts, one large) and a second file of texts: the
    // members span three blocks and the second starts inside one.
    std::vector<WebFileMember> Members()
    {
        AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
        bundle->SetName("bundle");
        TextAsset* big = MakeText("big", Pattern(150000, 1).c_str());
        TextAsset* small = MakeText("small", "small text");
        TextAsset* empty = MakeText("empty", "");
        bundle->m_Container.insert({"assets/big.txt", Info(big)});
        // The next insert uses this path again on purpose: the container must keep both entries,
        // in this order, and the test checks that.
        bundle->m_Container.insert({"assets/small.txt", Info(small)});
        bundle->m_Container.insert({"assets/small.txt", Info(empty)});
        bundle->m_MainAsset = Info(big);
        std::vector<WebFileMember> members;
        members.push_back({"CAB-4f1c2d", WriteToMemoryAndForget({bundle, big, small, empty})});
        members.push_back({"CAB-4f1c2d.more", WriteToMemoryAndForget({MakeText("one", Pattern(90000, 2).c_str()),
                                                                      MakeText("two", "second")})});
        return members;
    }

    // What a test compares of an object: class, name, text, and for a bundle its paths with the
    // texts their assets hold.
    static std::string Summary(Object* object)
    {
        // A missing object becomes a string too, so a failed load shows up as a difference between
        // summaries instead of a crash.
        if (!object)
            return "<none>";
        std::string text = std::string(Object::ClassNameOfID(object->GetClassID())) + " " + object->GetName();
        if (object->Is<TextAsset>())
        {
            // Long texts by their length and hash.
            const std::string script(static_cast<TextAsset*>(object)->GetScriptText().c_str());
            // "small text" has 10 characters and is quoted whole; the 150000-character text
            // becomes its length, "#" and a hash. The hash is only good for comparing within one
            // run, since std::hash may differ between libraries.
            text += script.size() <= 20 ? " '" + script + "'"
                                        : " " + std::to_string(script.size()) + "#" + std::to_string(std::hash<std::string>()(script));
        }
        // Recurses into the assets listed, so a bundle that listed itself would never end; the one
        // made here lists only texts.
        if (AssetBundle* bundle = dynamic_cast<AssetBundle*>(object))
            for (const auto& entry : bundle->GetAllEntries())
                text += " [" + entry.first + " -> " + Summary(entry.second.asset.Resolve()) + "]";
        return text;
    }
    static std::vector<std::string> Summaries(const std::string& path, int count)
    {
        // Local IDs count from 1, in the order the objects were given to the writer.
        std::vector<std::string> out;
        for (int localID = 1; localID <= count; ++localID)
            out.push_back(Summary(Load(path, localID)));
        return out;
    }

    // Feeds the bytes from a second thread in random pieces, single bytes among them.
    static void FeedOnThread(FileStream& stream, const std::vector<uint8_t>& bytes, uint32_t seed)
    {
        std::thread producer([&] {
            std::mt19937 random(seed);
            for (size_t at = 0; at < bytes.size();)
            {
                // About one piece in three is a single byte; the others have 0 to 39999 bytes, and
                // the rest of the data caps the last one. An empty piece is written too and leaves
                // the position where it was.
                const size_t piece = std::min(bytes.size() - at, random() % 3 == 0 ? size_t(1) : size_t(random() % 40000));
                stream.Write(bytes.data() + at, piece);
                at += piece;
            }
        });
        // Joined first, so that Finish comes after the last write and the captured references
        // outlive the thread.
        producer.join();
        stream.Finish();
    }
};

TEST_F(WebFileMemberTest, DecodedMembersLoadTheObjectsOfTheDataFolder)
{
    const std::vector<WebFileMember> members = Members();
    // Objects per member, to be kept in step with Members(): the bundle with three texts, then two
    // texts.
    const int counts[] = {4, 2};
    std::vector<std::vector<std::string>> fromFolder;
    for (size_t i = 0; i < members.size(); ++i)
    {
        ASSERT_TRUE(WriteBytesToFile(PathOf(members[i].name), members[i].bytes));
        fromFolder.push_back(Summaries(PathOf(members[i].name), counts[i]));
    }
    // The expected prefix stops at "#" because the hash is not fixed.
    EXPECT_EQ(fromFolder[0][0].find("AssetBundle bundle [assets/big.txt -> TextAsset big 150000#"), 0u) << fromFolder[0][0];
    EXPECT_NE(fromFolder[0][0].find("[assets/small.txt -> TextAsset small 'small text'] [assets/small.txt -> TextAsset empty '']"),
              std::string::npos);

    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> file = WriteWebFile(members, options);
        WebFileHeader header;
        ASSERT_EQ(ParseWebFileHeader(header, file.data(), file.data() + file.size()), kWebFileHeaderComplete);
        ASSERT_EQ(header.compressed, compressed);
        std::unique_ptr<FileStream> stream;
        // Blocks() is reached through the concrete type before the pointer moves into the base
        // type. Moving a unique_ptr leaves the object in place, so this pointer stays valid.
        StreamBlocks* blocks = nullptr;
        if (compressed)
        {
            auto lzma = std::make_unique<CompressedFileStreamMemory>();
            blocks = &lzma->Blocks();
            stream = std::move(lzma);
        }
        else
        {
            auto raw = std::make_unique<UncompressedFileStream>();
            raw->SetExpectedSize(header.completeFileSize - header.headerSize);
            blocks = &raw->Blocks();
            stream = std::move(raw);
        }
        // The streams take only what follows the header.
        const std::vector<uint8_t> area(file.begin() + header.headerSize, file.end());
        FeedOnThread(*stream, area, compressed ? 5 : 6);
        ASSERT_EQ(stream->GetError(), "");
        EXPECT_EQ(stream->GetProcessedSize(), header.levels.back().dataEnd);
        EXPECT_EQ(blocks->Count(), 3);
        const std::vector<StreamFileEntry> files = stream->GetFiles();
        ASSERT_EQ(files.size(), members.size());
        for (size_t i = 0; i < files.size(); ++i)
        {
            const std::string path = (compressed ? "lzma/" : "raw/") + files[i].name;
            // The "lzma/" or "raw/" prefix keeps these paths apart from each other and from the
            // folder's files. Both members can lie in the same blocks, with start and end marking
            // each one's part.
            ASSERT_TRUE(GetPersistentManager().LoadStreamFromMemoryBlocks(path, files[i].blocks, files[i].start, files[i].end));
            EXPECT_EQ(Summaries(path, counts[i]), fromFolder[i]) << files[i].name;
        }
        // A loop of its own, so both members are open side by side while they are compared, and
        // closed before the stream is destroyed at the end of the pass.
        for (const StreamFileEntry& entry : files)
            GetPersistentManager().CloseFileOfPath((compressed ? "lzma/" : "raw/") + entry.name);
    }
}
} // namespace
