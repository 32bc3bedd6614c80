#include "DemoData/DemoAudio.h"
#include "DemoData/ContentFields.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneBuilder.h"
#include "DemoData/DemoSynth.h"

#include "AudioWriter/AudioFileWriter.h"
#include "ObjectModel/ClassRegistry.h"
#include "Sound/AudioClip.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace
{
const char kSoundsContentFile[] = "Sounds.yaml";
// The stored sound types the builder encodes (the audio kit's numbers): 16-bit PCM WAV and Ogg Vorbis.
const int kWavType = 20, kOggVorbisType = 14;
// The stored sample formats run from none (0: the encoded data's own) to 32-bit float (5).
const int kMostSoundFormat = 5;
// The most a tone's parameters may be: eight channels, 192 kHz, ten minutes at that rate.
const int kMostToneChannels = 8;
const int kMostToneRate = 192000;
const int kMostToneFrames = 600 * kMostToneRate;

bool SoundFault(std::string* error, const ContentMark& mark, const std::string& text)
{
    SetError(error, mark.Text() + ": " + text);
    return false;
}

// A bound of a tone's parameter as a content file would write it ("0.5", "192000").
std::string ToneBound(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// A number of a tone's mapping within [least, most], whole when `whole`.
bool ReadToneNumber(const ContentNode& tone, const char* key, double least, double most, bool whole, const std::string& owner, double& out,
                    std::string* error)
{
    const std::string field = "field 'm_AudioData.tone." + std::string(key) + "' of " + owner;
    const ContentNode* node = tone.Get(key);
    if (node == nullptr)
        return SoundFault(error, tone.mark, field + " is missing");
    const char* end = node->text.data() + node->text.size();
    const auto read = std::from_chars(node->text.data(), end, out);
    if (node->kind != ContentNode::kScalar || read.ec != std::errc() || read.ptr != end || !std::isfinite(out))
        return SoundFault(error, node->mark, field + ": expects a number, not '" + node->text + "'");
    if (whole && out != std::floor(out))
        return SoundFault(error, node->mark, field + ": expects a whole number, not '" + node->text + "'");
    if (out < least || out > most)
        return SoundFault(error, node->mark, field + " is outside " + ToneBound(least) + " to " + ToneBound(most));
    return true;
}

// A clip's samples by what its `m_AudioData` names: `{tone: {frames, channels, rate, hertz,
// amplitude}}`, a sine tone, or `{synth: NAME}`, the synthesized sound of that name (mono at the
// synthesizer's rate).
bool MakeClipSamples(const ContentNode& data, const std::string& owner, std::vector<float>& samples, int& channels, int& rate,
                     std::string* error)
{
    if (data.kind != ContentNode::kMap || data.keys.size() != 1 || (data.keys[0] != "tone" && data.keys[0] != "synth"))
        return SoundFault(error, data.mark, "field 'm_AudioData' of " + owner + ": expects the samples' procedure ({tone: {...}} or {synth: NAME})");
    const ContentNode& given = data.items[0];
    if (data.keys[0] == "synth")
    {
        if (given.kind == ContentNode::kScalar)
            samples = SynthesizeDemoGameClip(given.text);
        if (samples.empty())
            return SoundFault(error, data.mark, "field 'm_AudioData.synth' of " + owner + ": no synthesized sound '" + given.text + "'");
        channels = 1;
        rate = kDemoGameClipRate;
        return true;
    }
    if (given.kind != ContentNode::kMap)
        return SoundFault(error, given.mark, "field 'm_AudioData.tone' of " + owner + ": expects {frames, channels, rate, hertz, amplitude}");
    for (size_t i = 0; i < given.keys.size(); ++i)
        if (given.keys[i] != "frames" && given.keys[i] != "channels" && given.keys[i] != "rate" && given.keys[i] != "hertz" &&
            given.keys[i] != "amplitude")
            return SoundFault(error, given.keyMarks[i], "field 'm_AudioData.tone." + given.keys[i] + "' of " + owner + ": a tone has no such parameter");
    double frames = 0, channelCount = 0, frameRate = 0, hertz = 0, amplitude = 0;
    if (!ReadToneNumber(given, "frames", 1, kMostToneFrames, true, owner, frames, error) ||
        !ReadToneNumber(given, "channels", 1, kMostToneChannels, true, owner, channelCount, error) ||
        !ReadToneNumber(given, "rate", 1, kMostToneRate, true, owner, frameRate, error) ||
        !ReadToneNumber(given, "hertz", 0, frameRate / 2, false, owner, hertz, error) ||
        !ReadToneNumber(given, "amplitude", 0, 1, false, owner, amplitude, error))
        return false;
    if (hertz <= 0)
        return SoundFault(error, given.Get("hertz")->mark, "field 'm_AudioData.tone.hertz' of " + owner + " is not above 0");
    channels = int(channelCount);
    rate = int(frameRate);
    samples = MakeTone(int(frames), channels, rate, hertz, float(amplitude));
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
    if (!IsClassRegistered(AudioClip::kClassID))
        return true;
    // The demo's clips, then the game's own after them.
    std::vector<std::string> files = {options.demoContentFolder + "/" + kSoundsContentFile};
    if (options.game)
        files.push_back(options.gameContentFolder + "/" + kSoundsContentFile);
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
            if (Find(asset.name.c_str()) != nullptr)
                return SoundFault(error, asset.mark, "a clip named '" + asset.name + "' is given before");
            ContentNode fields = asset.fields;
            ContentNode data;
            if (!TakeContentField(fields, "m_AudioData", data))
                return SoundFault(error, asset.mark, owner + " gives no samples (m_AudioData: {tone: {...}} or {synth: NAME})");
            auto* clip = static_cast<AudioClip*>(Object::CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            clip->Reset();
            clip->SetName(asset.name.c_str());
            m_Clips.push_back(clip);
            if (!SceneBuilder::SetContentObjectFields(*clip, fields, owner, error, noReferences))
                return false;
            const int type = clip->GetType(), format = clip->GetFormat(), loadType = clip->GetLoadType();
            if (type != kWavType && type != kOggVorbisType)
                return SoundFault(error, ClipFieldMark(asset, "m_Type"),
                                  "field 'm_Type' of " + owner + ": the builder encodes WAV (20) or Ogg Vorbis (14), not " + std::to_string(type));
            if (format < 0 || format > kMostSoundFormat)
                return SoundFault(error, ClipFieldMark(asset, "m_Format"),
                                  "field 'm_Format' of " + owner + " is outside 0 to " + std::to_string(kMostSoundFormat));
            if (loadType < AudioClip::kDecompressOnLoad || loadType > AudioClip::kStreamFromFile)
                return SoundFault(error, ClipFieldMark(asset, "m_Stream"), "field 'm_Stream' of " + owner + " is outside 0 to 2");
            std::vector<float> samples;
            int channels = 0, rate = 0;
            if (!MakeClipSamples(data, owner, samples, channels, rate, error))
                return false;
            const std::vector<uint8_t> bytes =
                type == kWavType ? WriteWavBytes(samples, channels, rate, 16) : WriteOggBytes(samples, channels, rate);
            if (loadType != AudioClip::kStreamFromFile)
            {
                clip->SetAudioData(bytes, type, format, loadType);
                continue;
            }
            // Streamed: the bytes follow the earlier streamed clips' in the resource image.
            clip->SetAudioData({}, type, format, loadType);
            clip->SetStreamedResource(resourceImageName, uint32_t(m_ResourceBytes.size()), uint32_t(bytes.size()));
            m_ResourceBytes.insert(m_ResourceBytes.end(), bytes.begin(), bytes.end());
            m_Streams = true;
        }
    }
    return true;
}

AudioClip* DemoAudioAssets::Find(const char* name) const
{
    for (AudioClip* clip : m_Clips)
        if (name && std::string(clip->GetName()) == name)
            return clip;
    return nullptr;
}

DemoAudioAssets::~DemoAudioAssets()
{
    for (AudioClip* clip : m_Clips)
        DeleteObjectNow(clip);
}

void DemoAudioAssets::Collect(std::vector<Object*>& out) const
{
    out.insert(out.end(), m_Clips.begin(), m_Clips.end());
}

bool DemoAudioAssets::WriteResourceImage(const std::string& sharedAssetsPath, std::string* error) const
{
    if (!m_Streams)
        return true;
    const std::string path = sharedAssetsPath + ".resS";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_ResourceBytes.data()), std::streamsize(m_ResourceBytes.size()));
    if (file)
        return true;
    if (error)
        *error = "could not write " + path;
    return false;
}
