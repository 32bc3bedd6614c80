/*
 * Picks a clip's source, opens it as a kit sound, hands out channels for it and copies samples in
 * and out as floats. LoadSound is the centre: it releases what the clip holds, has CreateKitSound
 * open the source, then reads format, channels and frequency back from the result. SoundMode and
 * CreateKitSound test the sources in the same order (download, script, resource image, bytes in
 * memory), and the two must stay in step. m_Sound and m_Instances share ownership of the kit
 * sounds, so ReleaseSounds has to know which of them holds the main one. CreateChannel relies on a
 * finished LoadSound.
 */
#include "Sound/AudioClip.h"

#include "Audio/AudioKit.h"
#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "Loading/WWW.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Sound/AudioManager.h"
#include "Transfer/BinaryReadTransfer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

ORBEL_IMPLEMENT_CLASS(AudioClip)

namespace
{
bool IsTrackerSoundType(int type)
{
    return type == AudioKit::kTypeIT || type == AudioKit::kTypeMOD || type == AudioKit::kTypeS3M || type == AudioKit::kTypeXM;
}

// Types the kit keeps compressed in memory and decodes as they play.
bool IsCompressedSampleType(int type)
{
    return type == 2 || IsTrackerSoundType(type) || type == AudioKit::kTypeMPEG || type == AudioKit::kTypeWAV || type == 22;
}

AudioKit::Result ClipPCMRead(AudioKit::Sound* sound, void* data, unsigned int length)
{
    // The user pointer is the clip, put there by FillCreationInfo and again by LoadSound. Without
    // one the callback reports success and leaves the buffer untouched.
    void* user = nullptr;
    sound->getUserData(&user);
    return user ? static_cast<AudioClip*>(user)->ReadFromScript(data, length) : AudioKit::kOK;
}

AudioKit::Result ClipPCMSetPosition(AudioKit::Sound* sound, int, unsigned int position, AudioKit::TimeUnit)
{
    void* user = nullptr;
    sound->getUserData(&user);
    return user ? static_cast<AudioClip*>(user)->SetPositionFromScript(position) : AudioKit::kOK;
}

// Converts count values of a kit format to floats.
void ConvertToFloats(const uint8_t* bytes, int format, size_t count, float* out)
{
    // count is in single values, not frames: 100 stereo frames are 200 values.
    for (size_t i = 0; i < count; ++i)
    {
        switch (format)
        {
        case AudioKit::kFormatPCM8:
            // The factor is 1/128, so -128 gives -1.0 and 64 gives 0.5.
            out[i] = float(int8_t(bytes[i])) * 0.0078125f;
            break;
        case AudioKit::kFormatPCM16:
        {
            int16_t v;
            // Copied rather than read through a cast pointer, since the bytes need not be aligned
            // for a 16-bit load.
            std::memcpy(&v, bytes + 2 * i, 2);
            out[i] = float(v) * 0.000030517578f;
            break;
        }
        case AudioKit::kFormatPCM24:
        {
            const uint8_t* p = bytes + 3 * i;
            // The three little-endian bytes go into the top of a 32-bit word, and the shift back
            // by 8 spreads the sign. Bytes 00 00 80 become 0x80000000, then -8388608, which scales
            // to -1.0; a plain assembly of the low 24 bits would read as positive.
            const int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            out[i] = float(v) * 0.00000011920929f;
            break;
        }
        case AudioKit::kFormatPCM32:
        {
            int32_t v;
            std::memcpy(&v, bytes + 4 * i, 4);
            // Scaled in double because a float cannot hold all 32 bits; rounding happens once, at
            // the end.
            out[i] = float(double(v) * (1.0 / 2147483648.0));
            break;
        }
        default:
            // Other formats are taken as 32-bit floats and copied bit for bit. GetData checks the
            // format range before it calls here.
            std::memcpy(out + i, bytes + 4 * i, 4);
            break;
        }
    }
}

// Floats to a kit format: scaled and truncated toward zero to a 32-bit integer whose low bits are
// stored; 24-bit PCM keeps the low three bytes of value x 8388608.
void ConvertFromFloats(const float* values, int format, size_t count, uint8_t* bytes)
{
    for (size_t i = 0; i < count; ++i)
    {
        switch (format)
        {
        case AudioKit::kFormatPCM8:
            bytes[i] = uint8_t(int32_t(values[i] * 128.0f));
            break;
        case AudioKit::kFormatPCM16:
        {
            const int16_t v = int16_t(int32_t(values[i] * 32768.0f));
            std::memcpy(bytes + 2 * i, &v, 2);
            break;
        }
        case AudioKit::kFormatPCM24:
        {
            const int32_t v = int32_t(double(values[i]) * 8388608.0);
            // Low byte first, matching the read above: -0.5 becomes -4194304, stored as 00 00 C0.
            bytes[3 * i] = uint8_t(v);
            bytes[3 * i + 1] = uint8_t(v >> 8);
            bytes[3 * i + 2] = uint8_t(v >> 16);
            break;
        }
        case AudioKit::kFormatPCM32:
        {
            // Full scale does not fit: 1.0 gives 2147483648, one more than INT32_MAX, and
            // converting that to int32_t is undefined. The comparisons in double clamp both ends
            // before the cast.
            const double scaled = double(values[i]) * 2147483648.0;
            const int32_t v = scaled >= 2147483647.0 ? INT32_MAX : scaled <= -2147483648.0 ? INT32_MIN : int32_t(scaled);
            std::memcpy(bytes + 4 * i, &v, 4);
            break;
        }
        default:
            std::memcpy(bytes + 4 * i, values + i, 4);
            break;
        }
    }
}
} // namespace

int GetSoundTypeFromExtension(const std::string& extension)
{
    // The extension is compared without its dot, so "MP3" matches and ".mp3" is unknown.
    const std::string lowered = ToLowerASCII(extension);
    if (lowered == "ogg")
        return AudioKit::kTypeOggVorbis;
    if (lowered == "mp2" || lowered == "mp3")
        return AudioKit::kTypeMPEG;
    if (lowered == "wav")
        return AudioKit::kTypeWAV;
    if (lowered == "it")
        return AudioKit::kTypeIT;
    if (lowered == "xm")
        return AudioKit::kTypeXM;
    if (lowered == "s3m")
        return AudioKit::kTypeS3M;
    if (lowered == "mod")
        return AudioKit::kTypeMOD;
    return AudioKit::kTypeUnknown;
}

bool IsKnownNonVorbisType(const std::string& extension)
{
    const int type = GetSoundTypeFromExtension(extension);
    return type != AudioKit::kTypeUnknown && type != AudioKit::kTypeOggVorbis;
}

std::string GetAudioExtensionOfURL(const std::string& url)
{
    return ToLowerASCII(GetPathExtension(url));
}

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

AudioClip::~AudioClip()
{
    // Sounds go before the download, because a stream opened on the download may still be reading
    // from it.
    ReleaseSounds();
    DropDownload();
}

void AudioClip::Reset()
{
    // Restores the serialized settings only; the audio bytes, the resource location and a sound
    // already made stay as they are.
    Super::Reset();
    m_Format = 0;
    m_Type = 0;
    m_3D = true;
    m_UseHardware = false;
    m_Stream = 0;
}

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of these calls is the serialized layout, so moving one changes how existing data
    // is read.
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_Type, "m_Type", 16);
    transfer.Transfer(m_3D, "m_3D", 16);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 16);
    // Pads after the two bools so that m_Stream starts on an aligned position.
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 16);
    if constexpr (TransferFunction::IsReading())
    {
        // Streamed from a file with a resource image: (size, offset) in the image instead of bytes.
        CachedReader& reader = transfer.GetReader();
        if (m_Stream == kStreamFromFile && reader.GetResourceImage(2) != nullptr)
        {
            reader.SetActiveResourceImage(2);
            StreamedResource record;
            transfer.TransferStreamedResource(record);
            m_ResourcePath = record.path;
            m_ResourceOffset = record.offset;
            m_ResourceSize = record.size;
            // The bytes stay in the image and the kit reads them from there by path, offset and
            // size. The return skips m_AudioData, which such a record does not contain.
            m_AudioData.clear();
            return;
        }
    }
    if constexpr (TransferFunction::IsWriting())
    {
        // A clip that streams from a resource image stores where its bytes lie there.
        if (m_Stream == kStreamFromFile && !m_ResourcePath.empty())
        {
            // Size comes before offset, and the path is not written here. A clip set to
            // kStreamFromFile but without a path falls through and stores its bytes inline.
            transfer.Transfer(m_ResourceSize, "size");
            transfer.Transfer(m_ResourceOffset, "offset");
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

void AudioClip::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if (awakeMode & 2)
        return; // loaded on the loading thread, which made the sound already
    LoadSound();
}

void AudioClip::OnLoadedOnLoadingThread()
{
    LoadSound();
}

void AudioClip::SetStreamedResource(const std::string& path, uint32_t offset, uint32_t size)
{
    // Only records the location; an existing sound is unaffected until the next LoadSound.
    m_ResourcePath = path;
    m_ResourceOffset = offset;
    m_ResourceSize = size;
    m_Stream = kStreamFromFile;
    m_AudioData.clear();
}

void AudioClip::SetAudioData(const std::vector<uint8_t>& bytes, int type, int format, int loadType)
{
    m_AudioData = bytes;
    m_Type = type;
    m_Format = format;
    m_Stream = loadType;
}

uint32_t AudioClip::SoundMode() const
{
    uint32_t mode;
    if (m_FromDownload)
        mode = AudioKit::kCreateStream;
    else if (m_ScriptCreated)
        mode = AudioKit::kOpenUser | (m_ScriptStream ? uint32_t(AudioKit::kCreateStream) : 0u);
    else if (!m_ResourcePath.empty())
        mode = AudioKit::kCreateStream;
    else if (m_Stream == kCompressedInMemory && IsCompressedSampleType(m_Type))
        mode = AudioKit::kCreateCompressedSample | AudioKit::kOpenMemory;
    else if (m_Stream == kCompressedInMemory)
        mode = AudioKit::kCreateStream | AudioKit::kOpenMemory;
    else
        mode = AudioKit::kOpenMemory;
    // These flags apply whatever the source; the 3D choice comes from m_3D, which ReadSoundFormat
    // later reads back from the sound.
    mode |= AudioKit::kLoopNormal | AudioKit::kSoftware | AudioKit::kMpegSearch | AudioKit::k3DCustomRolloff |
            (m_3D ? AudioKit::k3D : AudioKit::k2D);
    if (IsTrackerSoundType(m_Type) || m_Type == AudioKit::kTypeMPEG)
        mode |= AudioKit::kAccurateTime;
    return mode;
}

void AudioClip::FillCreationInfo(AudioKit::CreateSoundExInfo& info) const
{
    info = AudioKit::CreateSoundExInfo();
    // Starts with the values for bytes in memory; the script and resource branches below then
    // override the length. A zero type or format leaves the kit to find it, and ReadSoundFormat
    // stores the answer.
    info.suggestedSoundType = m_Type;
    info.format = m_Format;
    info.length = unsigned(m_AudioData.size());
    info.defaultFrequency = m_Frequency;
    info.numChannels = m_Channels;
    info.userData = const_cast<AudioClip*>(this);
    if (m_ScriptCreated)
    {
        // Length in bytes at 4 per value, multiplied in 64 bits before narrowing: 2 channels of
        // 44100 samples give 352800.
        info.length = unsigned(uint64_t(m_Channels) * uint64_t(m_ScriptSampleCount) * 4u);
        info.pcmReadCallback = &ClipPCMRead;
        info.pcmSetPosCallback = &ClipPCMSetPosition;
    }
    else if (!m_ResourcePath.empty())
    {
        info.length = m_ResourceSize;
        info.fileOffset = m_ResourceOffset;
    }
}

AudioKit::Sound* AudioClip::CreateKitSound()
{
    // The caller owns the returned sound. Null means there is no manager, the download is not
    // ready, the clip has no bytes, or the kit could not open them.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (m_FromDownload)
    {
        // A streaming download can be opened while data still arrives; otherwise it must have
        // finished.
        if (m_Download == nullptr || (!m_StreamingDownload && !m_Download->IsDone()))
            return nullptr;
        return manager->CreateSoundFromDownload(m_Download, m_3D, m_Type, m_Format, m_Frequency, m_Channels, m_StreamingDownload);
    }
    AudioKit::CreateSoundExInfo info;
    FillCreationInfo(info);
    const uint32_t mode = SoundMode();
    AudioKit::Sound* sound = nullptr;
    if (m_ScriptCreated)
        sound = manager->CreateSound(GetName(), mode, &info, m_UseHardware);
    else if (!m_ResourcePath.empty())
        sound = manager->CreateSound(m_ResourcePath.c_str(), mode & ~uint32_t(AudioKit::kOpenMemory), &info, m_UseHardware);
    else if (!m_AudioData.empty())
    {
        // With kOpenMemory the first argument is the address of the bytes instead of a name, and
        // info.length tells their size.
        sound = manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, &info, m_UseHardware);
        // A sample keeps its own copy; only a stream reads from the clip's bytes.
        if (sound && !(mode & AudioKit::kCreateStream))
            std::vector<uint8_t>().swap(m_AudioData);
    }
    return sound;
}

void AudioClip::ReadSoundFormat()
{
    if (!m_Sound)
        return;
    int type = 0, format = 0, channels = 0, bits = 0;
    m_Sound->getFormat(&type, &format, &channels, &bits);
    // Type and format are filled in only when still 0, so values given by the caller or the
    // serialized data survive. Channels and bits are overwritten each time.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0.0f;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    // Truncated, but a frequency beyond the int range (int.MaxValue reads back as 2^31 in a
    // float) stays the largest int.
    m_Frequency = frequency >= 2147483648.0f ? INT_MAX : frequency > 0.0f ? int(frequency) : 0;
    uint32_t mode = 0;
    m_Sound->getMode(&mode);
    m_3D = (mode & AudioKit::k3D) != 0;
}

bool AudioClip::LoadSound()
{
    // The old sound goes first, so a failed load leaves the clip with none. m_LoadState becomes 0
    // only once a sound exists.
    ReleaseSounds();
    m_Sound = CreateKitSound();
    if (!m_Sound)
        return false;
    m_LoadState = 0;
    // Asked before ReadSoundFormat, which may fill in a zero m_Type and so change the answer.
    // Bytes kept compressed with type 0 open as a stream, yet once the type reads as MPEG,
    // SoundMode describes a compressed sample.
    const bool streamed = (SoundMode() & AudioKit::kCreateStream) != 0;
    // A software stream becomes the first instance, with no channel yet, so the first
    // CreateChannel can use it instead of opening another.
    if (streamed && !m_UseHardware && !(m_FromDownload && m_StreamingDownload))
        m_Instances.push_back({m_Sound, nullptr});
    ReadSoundFormat();
    if (m_ScriptCreated)
        m_Sound->setUserData(this);
    // A hardware stream is opened here just to learn its format. It is closed again, and
    // CreateChannel opens one when it is needed, so m_Sound is null although the load succeeded.
    if (m_UseHardware && streamed)
    {
        m_Sound->release();
        m_Sound = nullptr;
        m_Instances.clear();
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    // When there are instances, m_Sound is the sound of the first one, and releasing it separately
    // would release it twice. Each channel stops before its sound goes.
    if (!m_Instances.empty())
    {
        for (Instance& instance : m_Instances)
        {
            if (instance.channel)
                instance.channel->stop();
            if (instance.sound)
                instance.sound->release();
        }
        m_Instances.clear();
    }
    else if (m_Sound)
        m_Sound->release();
    m_Sound = nullptr;
}

bool AudioClip::IsReadyToPlay()
{
    // Clips from other sources report ready without a check for a sound. For a download this can
    // be polled: each call tries LoadSound again until a sound exists, and state 3 marks a failed
    // try.
    if (!m_FromDownload || m_LoadState == 0)
        return true;
    LoadSound();
    m_LoadState = m_Sound ? 0 : 3;
    return m_Sound != nullptr;
}

AudioKit::Channel* AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    AudioKit::Channel* channel = nullptr;
    // LoadSound leaves a hardware stream without m_Sound, and IsStreamed then answers false, so
    // the mode is asked as well.
    const bool streamed = IsStreamed() || (m_UseHardware && (SoundMode() & AudioKit::kCreateStream));
    if (!streamed)
        channel = manager->PlaySound(m_Sound, true);
    else if (m_FromDownload && m_StreamingDownload)
    {
        // One sound serves the clip here: each new channel replaces the previous sound, ending the
        // hold on it.
        if (m_Sound)
            m_Sound->release();
        m_Sound = CreateKitSound();
        channel = manager->PlaySound(m_Sound, true);
    }
    else if (m_UseHardware)
    {
        if (m_Sound)
            m_Sound->release();
        m_Sound = CreateKitSound();
        channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        // A stream has a single read position, so each simultaneous channel needs its own sound.
        // An instance is free when it has no channel, or its channel is neither playing nor
        // paused. Three overlapping plays thus use the sound from LoadSound plus two added below.
        for (Instance& instance : m_Instances)
        {
            bool playing = false, paused = false;
            if (instance.channel)
            {
                instance.channel->isPlaying(&playing);
                instance.channel->getPaused(&paused);
            }
            if (playing || paused)
                continue;
            instance.channel = manager->PlaySound(instance.sound, true);
            if (instance.channel)
            {
                channel = instance.channel;
                break;
            }
        }
        if (!channel)
        {
            AudioKit::Sound* sound = CreateKitSound();
            if (sound)
            {
                channel = manager->PlaySound(sound, true);
                // Kept even if no channel came back, so that ReleaseSounds frees the sound and a
                // later call can try it again.
                m_Instances.push_back({sound, channel});
            }
        }
    }
    if (channel)
        channel->setMode(m_3D ? AudioKit::k3D : AudioKit::k2D);
    return channel;
}

void AudioClip::Set3D(bool threeD)
{
    m_3D = threeD;
    if (m_Sound)
        m_Sound->setMode(threeD ? AudioKit::k3D : AudioKit::k2D);
    // Sounds of further instances are not changed themselves; CreateChannel sets the mode on each
    // channel it hands out.
    for (Instance& instance : m_Instances)
        if (instance.channel)
            instance.channel->setMode(threeD ? AudioKit::k3D : AudioKit::k2D);
}

float AudioClip::GetLength() const
{
    unsigned int length = 0;
    if (!m_Sound || m_Sound->getLength(&length, AudioKit::kTimeUnitMS) != AudioKit::kOK)
        return 0.0f;
    // Milliseconds to seconds: 2500 gives 2.5. Without m_Sound, as for a hardware stream between
    // plays, the length is 0.
    return float(length) / 1000.0f;
}

uint32_t AudioClip::GetSampleCount() const
{
    unsigned int length = 0;
    if (!m_Sound || m_Sound->getLength(&length, AudioKit::kTimeUnitPCM) != AudioKit::kOK)
        return 0;
    return length;
}

bool AudioClip::IsStreamed() const
{
    // Answered by the open sound rather than by m_Stream, so a clip without a sound is not
    // streamed.
    uint32_t mode = 0;
    return m_Sound && m_Sound->getMode(&mode) == AudioKit::kOK && (mode & AudioKit::kCreateStream);
}

void AudioClip::SetRecordingSound(AudioKit::Sound* sound)
{
    ReleaseSounds();
    // The clip now owns the sound and will release it. Type and format are zeroed first, or
    // ReadSoundFormat would keep the old clip's values.
    m_Sound = sound;
    m_Type = 0;
    m_Format = 0;
    ReadSoundFormat();
    m_LoadState = 0;
}

bool AudioClip::CanRebuildSound() const
{
    // Check this before reloading: LoadSound releases the current sound first, and a sample's
    // bytes are dropped once the kit has them, so such a clip would end up with no sound.
    return !m_AudioData.empty() || m_ScriptCreated || m_FromDownload || !m_ResourcePath.empty();
}

void AudioClip::SetData(const float* data, uint32_t count, int32_t offset)
{
    // The bit check also keeps bytes below from being 0, which the later divisions need.
    if (!m_Sound || m_Channels <= 0 || m_BitsPerSample < 8)
        return;
    if (IsStreamed())
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const uint32_t samples = GetSampleCount();
    if (offset < 0 || uint32_t(offset) >= samples)
        return;
    // Added in 64 bits so a large count cannot wrap. With 1000 samples, offset 900 and count 200,
    // 100 are discarded and 100 written.
    if (uint64_t(offset) + count > samples)
    {
        WarningStringObject(FormatString("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
                                         int(uint64_t(offset) + count - samples))
                                .c_str(),
                            GetInstanceID());
        count = samples - uint32_t(offset);
    }
    const uint32_t bytes = uint32_t(m_BitsPerSample / 8);
    void *p1 = nullptr, *p2 = nullptr;
    unsigned int l1 = 0, l2 = 0;
    // The kit locks bytes, so frames are multiplied by channels and sample size: 16-bit stereo at
    // offset 100 for 50 frames locks 200 bytes from byte 400.
    const AudioKit::Result result =
        m_Sound->lock(uint32_t(offset) * m_Channels * bytes, count * m_Channels * bytes, &p1, &p2, &l1, &l2);
    if (result != AudioKit::kOK)
    {
        ErrorStringObject(AudioKit::GetErrorText(result), GetInstanceID());
        return;
    }
    ConvertFromFloats(data, m_Format, l1 / bytes, static_cast<uint8_t*>(p1));
    m_Sound->unlock(p1, p2, l1, l2);
}

void AudioClip::GetData(float* data, uint32_t count, int32_t offset)
{
    if (!m_Sound || m_Channels <= 0 || m_BitsPerSample < 8)
        return;
    if (IsStreamed())
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const uint32_t samples = GetSampleCount();
    // Only the count is cut to the clip's length, not offset plus count, so the range may still
    // run past the end. After a cut, the rest of the caller's array is left unwritten.
    if (samples < count)
    {
        WarningStringObject(FormatString("Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), int(samples)).c_str(),
                            GetInstanceID());
        count = samples;
    }
    // Unlike SetData, which returns silently, a bad offset is logged here, and so is a count of 0,
    // including one cut to 0 by an empty clip.
    if (offset < 0 || uint32_t(offset) >= samples || count == 0)
    {
        ErrorStringObject(AudioKit::GetErrorText(AudioKit::kErrInvalidParam), GetInstanceID());
        return;
    }
    const uint32_t bytes = uint32_t(m_BitsPerSample / 8);
    const uint32_t wanted = count * m_Channels * bytes;
    void *p1 = nullptr, *p2 = nullptr;
    unsigned int l1 = 0, l2 = 0;
    const AudioKit::Result result = m_Sound->lock(uint32_t(offset) * m_Channels * bytes, wanted, &p1, &p2, &l1, &l2);
    if (result != AudioKit::kOK)
    {
        ErrorStringObject(AudioKit::GetErrorText(result), GetInstanceID());
        return;
    }
    // Relies on the kit numbering its PCM formats in one run from 8-bit to float.
    if (m_Format < AudioKit::kFormatPCM8 || m_Format > AudioKit::kFormatPCMFloat)
        ErrorStringObject("Conversion from this format NOT supported", GetInstanceID());
    else if (uint64_t(l1) + l2 > wanted)
        WarningStringObject(FormatString("Array can not hold the number of samples (%d)", int(uint64_t(l1) + l2 - wanted)).c_str(),
                            GetInstanceID());
    else
    {
        ConvertToFloats(static_cast<uint8_t*>(p1), m_Format, l1 / bytes, data);
        // A range the kit splits in two continues right after the l1 / bytes values of the first
        // part.
        if (p2)
            ConvertToFloats(static_cast<uint8_t*>(p2), m_Format, l2 / bytes, data + l1 / bytes);
    }
    // Reached from the error branches too, so a successful lock is matched by an unlock.
    m_Sound->unlock(p1, p2, l1, l2);
}

void AudioClip::DropDownload()
{
    // Gives back the reference taken in CreateFromDownload; the null afterwards makes a second
    // call harmless.
    if (m_Download)
        m_Download->Release();
    m_Download = nullptr;
}

bool AudioClip::CreateFromDownload(WWW* download, bool threeD, bool stream, int type)
{
    // The 3D setting and the type are stored before the checks, so they change even when the call
    // returns false.
    Set3D(threeD);
    const std::string& url = download->GetUrl();
    const std::string extension = GetAudioExtensionOfURL(url);
    // Type 0 asks for detection: an address ending in "song.MP3" gives "mp3" and so MPEG.
    if (type == 0)
        type = GetSoundTypeFromExtension(extension);
    m_Type = type;
    if (type == 0)
    {
        ErrorStringObject(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.", url.c_str()).c_str(),
                          GetInstanceID());
        return false;
    }
    if (stream && IsTrackerSoundType(type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.",
                          GetInstanceID());
        return false;
    }
    if (type == AudioKit::kTypeOggVorbis)
    {
        ErrorStringObject(FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()).c_str(), GetInstanceID());
        return false;
    }
    // Retained before the old one is dropped: if both are the same object, dropping first could
    // destroy it.
    download->Retain();
    DropDownload();
    m_Download = download;
    m_FromDownload = true;
    m_StreamingDownload = stream;
    // The result is ignored because a download still under way may give no sound yet;
    // IsReadyToPlay tries again later.
    LoadSound();
    return true;
}

bool AudioClip::CreateFromMemory(const uint8_t* bytes, size_t length, bool threeD, bool useHardware, int loadType, bool fromDownload,
                                 int type, int format)
{
    m_3D = threeD;
    m_UseHardware = useHardware;
    m_Stream = loadType;
    m_FromDownload = fromDownload;
    m_Type = type;
    m_Format = format;
    // The bytes are copied, so the caller keeps its own buffer. A null pointer or zero length
    // empties the clip's data.
    if (bytes && length)
        m_AudioData.assign(bytes, bytes + length);
    else
        m_AudioData.clear();
    return LoadSound();
}
