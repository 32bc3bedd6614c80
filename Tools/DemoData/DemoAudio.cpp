/*
 * Turns the sounds listed in the content files into AudioClip objects with encoded WAV or Ogg
 * Vorbis data. For each clip, Make sets the listed fields, makes the samples from a tone or a
 * synthesized sound, and encodes them by the type the fields gave. A clip loaded into memory keeps
 * its bytes, while a streamed one gets an offset and a size in a byte image shared by all streamed
 * clips. WriteResourceImage writes that image out, so it must follow Make. The DemoAudioAssets
 * object owns the clips, and pointers handed out by Find and Collect last only as long as it does.
 */
#include "DemoData/DemoAudio.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneBuilder.h"
#include "DemoData/DemoSynth.h"

#include "AudioWriter/AudioFileWriter.h"
#include "ObjectModel/ClassRegistry.h"
#include "Sound/AudioClip.h"

#include <fstream>

namespace
{
// The same name in the demo's folder and in the game's.
const char kSoundsContentFile[] = "Sounds.yaml";
// The stored sound types the builder encodes (their numbers in a clip's stored form): 16-bit PCM
// WAV and Ogg Vorbis.
const int kWavType = 20, kOggVorbisType = 14;
// The stored sample formats run from none (0: the encoded data's own) to 32-bit float (5).
const int kMostSoundFormat = 5;
// The most a tone's parameters may be: eight channels, 192 kHz, and 2^24 samples of all its
// channels together (over six minutes of mono at 44.1 kHz, 64 MB as the builder makes them): each
// bound alone would let frames and channels together ask for more than a build holds.
const int kMostToneChannels = 8;
const int kMostToneRate = 192000;
const int kMostToneSamples = 1 << 24;

// A clip's samples by what its `m_AudioData` names: `{tone: {frames, channels, rate, hertz,
// amplitude}}`, a sine tone, or `{synth: NAME}`, the synthesized sound of that name (mono at the
// synthesizer's rate).
bool MakeClipSamples(const ContentNode& data, const std::string& owner, std::vector<float>& samples, int& channels, int& rate,
                     std::string* error)
{
    // The number of keys is tested first, so an empty mapping is refused without looking at its
    // first key.
    if (data.kind != ContentNode::kMap || data.keys.size() != 1 || (data.keys[0] != "tone" && data.keys[0] != "synth"))
        return ContentFaultAt(error, data.mark, "field 'm_AudioData' of " + owner + ": expects the samples' procedure ({tone: {...}} or {synth: NAME})");
    const ContentNode& given = data.items[0];
    if (data.keys[0] == "synth")
    {
        // Anything but a scalar leaves `samples` as the caller passed it, which is empty, so a
        // value of the wrong kind and a name that yields no sound end in the same fault below.
        if (given.kind == ContentNode::kScalar)
            samples = SynthesizeDemoGameClip(given.text);
        if (samples.empty())
            return ContentFaultAt(error, data.mark, "field 'm_AudioData.synth' of " + owner + ": no synthesized sound '" + given.text + "'");
        channels = 1;
        rate = kDemoGameClipRate;
        return true;
    }
    if (given.kind != ContentNode::kMap)
        return ContentFaultAt(error, given.mark, "field 'm_AudioData.tone' of " + owner + ": expects {frames, channels, rate, hertz, amplitude}");
    if (!CheckContentKeys(given, {"frames", "channels", "rate", "hertz", "amplitude"}, "field 'm_AudioData.tone' of " + owner, error))
        return false;
    const auto field = [&](const char* key) { return "field 'm_AudioData.tone." + std::string(key) + "' of " + owner; };
    int frames = 0;
    float hertz = 0, amplitude = 0;
    if (!ReadContentIntIn(given.Get("frames"), given.mark, field("frames"), 1, kMostToneSamples, frames, error) ||
        !ReadContentIntIn(given.Get("channels"), given.mark, field("channels"), 1, kMostToneChannels, channels, error))
        return false;
    // Each count may be in range while the two together are not: 3,000,000 frames of 8 channels
    // are 24,000,000 samples, above the 16,777,216 allowed.
    if (int64_t(frames) * channels > kMostToneSamples)
        return ContentFaultAt(error, given.Get("frames")->mark, field("frames") + " is " + std::to_string(frames) + " of " + std::to_string(channels) +
                                                                    " channels, more than a tone's " + std::to_string(kMostToneSamples) + " samples together");
    // The rate has to be read before the pitch, whose upper bound is half of it, the highest
    // frequency such a rate can carry: 22,050 hertz at 44,100.
    if (!ReadContentIntIn(given.Get("rate"), given.mark, field("rate"), 1, kMostToneRate, rate, error) ||
        !ReadContentFloatIn(given.Get("hertz"), given.mark, field("hertz"), 0, float(rate) / 2, hertz, error) ||
        !ReadContentFloatIn(given.Get("amplitude"), given.mark, field("amplitude"), 0, 1, amplitude, error))
        return false;
    // The range above starts at 0 itself, which would be silence and not a tone, so it is ruled
    // out separately.
    if (hertz <= 0)
        return ContentFaultAt(error, given.Get("hertz")->mark, field("hertz") + " is not above 0");
    samples = MakeTone(frames, channels, rate, hertz, amplitude);
    return true;
}

// The place a clip's field is given at, or the clip's own when it is left out.
const ContentMark& ClipFieldMark(const ContentAsset& asset, const char* key)
{
    const ContentNode* node = asset.fields.Get(key);
    return node != nullptr ? node->mark : asset.mark;
}
} // namespace

bool DemoAudioAssets::Make(const std::string& resourceImageName, const DemoDataOptions& options, std::string* error)
{
    // Without the class no clip can be created. This counts as success, with no clips made.
    if (!IsClassRegistered(AudioClip::kClassID))
        return true;
    // The demo's clips, then the game's own after them.
    std::vector<std::string> files = {options.demoContentFolder + "/" + kSoundsContentFile};
    if (options.game)
        files.push_back(options.gameContentFolder + "/" + kSoundsContentFile);
    // Refuses every reference to another object that a clip's fields might hold: it puts the
    // reason in `why` and gives 0 as the result.
    const ContentReferenceResolver noReferences = [](const ContentReference&, const std::string& type, std::string* why) {
        return *why = "a clip's " + type + " is not written from content", 0;
    };
    for (const std::string& file : files)
    {
        std::vector<ContentAsset> assets;
        if (!ReadContentAssetsFile(file, "AudioClip", assets, error))
            return false;
        for (const ContentAsset& asset : assets)
        {
            const std::string owner = "clip " + asset.name;
            // Searches the clips of all files so far, so a clip of the game cannot take the name
            // of one of the demo's.
            if (Find(asset.name.c_str()) != nullptr)
                return ContentFaultAt(error, asset.mark, "a clip named '" + asset.name + "' is given before");
            // A copy, because the samples' field is taken from it, while `asset` stays whole to
            // supply the places for later faults.
            ContentNode fields = asset.fields;
            ContentNode data;
            if (!TakeContentField(fields, "m_AudioData", data))
                return ContentFaultAt(error, asset.mark, owner + " gives no samples (m_AudioData: {tone: {...}} or {synth: NAME})");
            auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            clip->Reset();
            clip->SetName(asset.name.c_str());
            // Listed before anything else can fail, so the destructor also deletes a clip whose
            // fields or samples turn out faulty. After a failed Make the list may therefore hold
            // unfinished clips.
            m_Clips.push_back(clip);
            if (!SceneBuilder::SetContentObjectFields(*clip, fields, owner, error, noReferences))
                return false;
            // Read back from the clip and not from the content, so a field that was left out is
            // checked too, with the value the clip has without it.
            const int type = clip->GetType(), format = clip->GetFormat(), loadType = clip->GetLoadType();
            if (type != kWavType && type != kOggVorbisType)
                return ContentFaultAt(error, ClipFieldMark(asset, "m_Type"),
                                  "field 'm_Type' of " + owner + ": the builder encodes WAV (20) or Ogg Vorbis (14), not " + std::to_string(type));
            if (format < 0 || format > kMostSoundFormat)
                return ContentFaultAt(error, ClipFieldMark(asset, "m_Format"),
                                  "field 'm_Format' of " + owner + " is outside 0 to " + std::to_string(kMostSoundFormat));
            if (loadType < AudioClip::kDecompressOnLoad || loadType > AudioClip::kStreamFromFile)
                return ContentFaultAt(error, ClipFieldMark(asset, "m_Stream"), "field 'm_Stream' of " + owner + " is outside 0 to 2");
            std::vector<float> samples;
            int channels = 0, rate = 0;
            if (!MakeClipSamples(data, owner, samples, channels, rate, error))
                return false;
            // The type was checked above to be one of the two, so whatever is not WAV is Ogg
            // Vorbis here.
            const std::vector<uint8_t> bytes =
                type == kWavType ? WriteWavBytes(samples, channels, rate, 16) : WriteOggBytes(samples, channels, rate);
            if (loadType != AudioClip::kStreamFromFile)
            {
                clip->SetAudioData(bytes, type, format, loadType);
                continue;
            }
            // Streamed: the bytes follow the earlier streamed clips' in the resource image.
            clip->SetAudioData({}, type, format, loadType);
            // The offset is the image's size before these bytes are added, so this must come
            // before the insert. Streamed clips of 1000 and then 500 bytes get offset 0 with size
            // 1000, and offset 1000 with size 500.
            clip->SetStreamedResource(resourceImageName, uint32_t(m_ResourceBytes.size()), uint32_t(bytes.size()));
            m_ResourceBytes.insert(m_ResourceBytes.end(), bytes.begin(), bytes.end());
            m_Streams = true;
        }
    }
    return true;
}

// Gives null when no clip has the name, which Make relies on to detect repeats.
AudioClip* DemoAudioAssets::Find(const char* name) const
{
    return FindAssetNamed(m_Clips, name);
}

// Deletes every clip Make created, finished or not.
DemoAudioAssets::~DemoAudioAssets()
{
    for (AudioClip* clip : m_Clips)
        DeleteObjectNow(clip);
}

// Appends to `out` and keeps what it already holds. The clips still belong to this object.
void DemoAudioAssets::Collect(std::vector<Object*>& out) const
{
    out.insert(out.end(), m_Clips.begin(), m_Clips.end());
}

// The image goes next to the shared assets file, under its path with ".resS" added. The clips
// refer to it by the name given to Make, so that name has to match this file.
bool DemoAudioAssets::WriteResourceImage(const std::string& sharedAssetsPath, std::string* error) const
{
    // With no streamed clip there is nothing to write, and no file is made.
    if (!m_Streams)
        return true;
    const std::string path = sharedAssetsPath + ".resS";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If the file could not be opened, the write does nothing and the stream stays failed, so the
    // one test after it catches both cases.
    file.write(reinterpret_cast<const char*>(m_ResourceBytes.data()), std::streamsize(m_ResourceBytes.size()));
    if (file)
        return true;
    if (error)
        *error = "could not write " + path;
    return false;
}
