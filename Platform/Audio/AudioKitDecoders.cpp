/*
 * Turns a stretch of memory, a file region or a set of caller callbacks into a seekable byte
 * source, then finds an audio library that can decode it to interleaved float frames. Each library
 * pulls its bytes through small adapter functions whose user pointer is the source. OpenDecoder
 * tries the candidates in turn, rewinding before each, and the winner keeps the source pointer
 * until DestroyDecoder releases both. Open has to succeed before Read or SeekFrame, since it
 * creates the library handle and fills in the type, channels, rate and length. The source's
 * notReady flag separates data that has not arrived from data no decoder recognises.
 */
#include "Audio/AudioKitDecoders.h"

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace AudioKit
{
namespace
{

// Seeking and size of a source that knows its length.
class RangeSource : public ByteSource
{
public:
    // The position never passes m_Size, because Seek refuses anything beyond it and the derived
    // Read methods clamp to what is left. That keeps the subtraction m_Size - m_Position from
    // wrapping.
    explicit RangeSource(uint64_t size) : m_Size(size) {}
    bool Seek(uint64_t position) override
    {
        // A position equal to the size is accepted: it is the end of the data, where Read returns
        // 0.
        if (position > m_Size)
            return false;
        m_Position = position;
        return true;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

protected:
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

// Serves bytes from a private copy or straight from the caller's buffer. Without a copy, that
// buffer has to outlive the source.
class MemorySource final : public RangeSource
{
public:
    MemorySource(const void* data, size_t size, bool copy) : RangeSource(size), m_Owned(copy)
    {
        if (copy)
        {
            // An empty input still asks for one byte, so a null result can only mean that the
            // allocation failed.
            void* bytes = KitAlloc(size ? size : 1, kMemoryStreamFile);
            if (bytes && size)
                std::memcpy(bytes, data, size);
            m_Data = static_cast<const uint8_t*>(bytes);
            // With no buffer, a size of zero makes every Read return 0 instead of copying from
            // null.
            if (!bytes)
                m_Size = 0;
        }
        else
            m_Data = static_cast<const uint8_t*>(data);
    }
    ~MemorySource() override
    {
        // Only the copy made in the constructor is freed; borrowed memory stays with the caller.
        if (m_Owned)
            KitFree(const_cast<uint8_t*>(m_Data), kMemoryStreamFile);
    }
    size_t Read(void* destination, size_t size) override
    {
        const size_t n = std::min<uint64_t>(size, m_Size - m_Position);
        if (n)
            std::memcpy(destination, m_Data + m_Position, n);
        m_Position += n;
        return n;
    }

private:
    const uint8_t* m_Data = nullptr;
    bool m_Owned;
};

// Exposes a window of an open file as if it were a whole one: position 0 is byte m_Offset of the
// file. The source owns the handle and closes it.
class FileSource final : public RangeSource
{
public:
    FileSource(std::FILE* file, uint64_t offset, uint64_t size) : RangeSource(size), m_File(file), m_Offset(offset) {}
    ~FileSource() override { std::fclose(m_File); }
    size_t Read(void* destination, size_t size) override
    {
        const size_t n = std::min<uint64_t>(size, m_Size - m_Position);
        // The file is repositioned before each read, so the logical position alone decides which
        // bytes come back. With an offset of 600 and a position of 50, reading starts at file byte
        // 650.
        if (n == 0 || fseeko(m_File, off_t(m_Offset + m_Position), SEEK_SET) != 0)
            return 0;
        const size_t got = std::fread(destination, 1, n, m_File);
        // Advances by what was really read, so a short read leaves the position at the first byte
        // not delivered.
        m_Position += got;
        return got;
    }

private:
    std::FILE* m_File;
    uint64_t m_Offset;
};

// The caller's file callbacks (a download still arriving): a read the callbacks cannot answer
// yet marks the source not ready, and the bytes are asked for again later.
class CallbackSource final : public ByteSource
{
public:
    CallbackSource(const CreateSoundExInfo& info, void* handle, unsigned int size)
        : m_Info(info), m_Handle(handle), m_Size(size)
    {
    }
    ~CallbackSource() override
    {
        if (m_Info.userClose)
            m_Info.userClose(m_Handle, m_Info.userData);
    }
    size_t Read(void* destination, size_t size) override
    {
        // The flag describes the latest Read only, so a successful retry clears an earlier
        // not-ready state.
        notReady = false;
        size_t total = 0;
        while (total < size)
        {
            // Requests go out in pieces of at most 1 MiB; one of 2.5 MiB becomes pieces of 1, 1
            // and 0.5 MiB when each is answered in full.
            const unsigned int ask = unsigned(std::min<size_t>(size - total, 1u << 20));
            unsigned int got = 0;
            // Seek only records a position, so the handle is moved here, before every piece.
            // Without a userSeek callback, the reads simply follow the handle's own order.
            if (m_Info.userSeek && m_Info.userSeek(m_Handle, unsigned(m_Position), m_Info.userData) != kOK)
            {
                notReady = true;
                break;
            }
            const Result result = m_Info.userRead(m_Handle, static_cast<uint8_t*>(destination) + total, ask, &got, m_Info.userData);
            // A callback reporting more than was asked for must not push the total past the
            // destination buffer.
            got = std::min(got, ask);
            total += got;
            m_Position += got;
            // Bytes delivered along with a not-ready result still count, so the next Read
            // continues after them.
            if (result == kErrNotReady)
                notReady = true;
            if (result != kOK || got == 0)
                break;
        }
        return total;
    }
    bool Seek(uint64_t position) override
    {
        // A size of zero means the open callback reported none, so no upper limit can be checked.
        if (m_Size && position > m_Size)
            return false;
        m_Position = position;
        return true;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    CreateSoundExInfo m_Info;
    void* m_Handle;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

// ---- libsndfile: WAV and raw PCM

sf_count_t SndLength(void* user)
{
    return sf_count_t(static_cast<ByteSource*>(user)->Size());
}
// Resolves the three whence modes to an absolute position, and returns -1 if that is negative or
// refused by the source. With a size of 100, an offset of -10 from SEEK_END gives 90. The
// vorbisfile and mpg123 adapters go through here too.
sf_count_t SndSeek(sf_count_t offset, int whence, void* user)
{
    ByteSource* source = static_cast<ByteSource*>(user);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(source->Tell()) : int64_t(source->Size());
    const int64_t target = base + offset;
    if (target < 0 || !source->Seek(uint64_t(target)))
        return -1;
    return sf_count_t(source->Tell());
}
sf_count_t SndRead(void* destination, sf_count_t count, void* user)
{
    return sf_count_t(static_cast<ByteSource*>(user)->Read(destination, size_t(count)));
}
sf_count_t SndWrite(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t SndTell(void* user)
{
    return sf_count_t(static_cast<ByteSource*>(user)->Tell());
}

// Maps the stored sample type to the nearest kit format. Doubles are reported as float, and
// subtypes without a case, such as ADPCM, as 16-bit. This is only what gets reported: Read
// delivers floats for all of them.
int FormatOfSndSubtype(int subtype)
{
    switch (subtype)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return kFormatPCM8;
    case SF_FORMAT_PCM_24:
        return kFormatPCM24;
    case SF_FORMAT_PCM_32:
        return kFormatPCM32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return kFormatPCMFloat;
    default:
        return kFormatPCM16;
    }
}

class SndDecoder final : public Decoder
{
public:
    ~SndDecoder() override
    {
        if (m_File)
            sf_close(m_File);
    }
    // Raw data has no header, so channels, rate and format must come from info; for WAV, info is
    // ignored. When a check fails after the file was opened, the destructor closes it.
    bool Open(bool raw, const CreateSoundExInfo* info)
    {
        static SF_VIRTUAL_IO io = {&SndLength, &SndSeek, &SndRead, &SndWrite, &SndTell};
        SF_INFO sfInfo = {};
        if (raw)
        {
            if (!info || info->numChannels < 1 || info->numChannels > 32 || info->defaultFrequency < 1)
                return false;
            // Indexed directly by the kit format value, so the order here must match those
            // constants. Formats outside the PCM range are read as 16-bit.
            static const int kRawSubtypes[] = {SF_FORMAT_PCM_16, SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                               SF_FORMAT_PCM_32, SF_FORMAT_FLOAT};
            const int format = info->format >= kFormatPCM8 && info->format <= kFormatPCMFloat ? info->format : kFormatPCM16;
            sfInfo.format = SF_FORMAT_RAW | kRawSubtypes[format] | SF_ENDIAN_LITTLE;
            sfInfo.channels = info->numChannels;
            sfInfo.samplerate = info->defaultFrequency;
        }
        m_File = sf_open_virtual(&io, SFM_READ, &sfInfo, source);
        const int container = sfInfo.format & SF_FORMAT_TYPEMASK;
        // libsndfile can open other containers as well; turning them away here leaves the bytes to
        // the decoders tried later.
        if (!m_File || (!raw && container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_RF64) || sfInfo.channels < 1 || sfInfo.channels > 32 || sfInfo.samplerate < 1 || sfInfo.samplerate > 768000)
            return false;
        sf_command(m_File, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_FALSE);
        soundType = raw ? kTypeRaw : kTypeWAV;
        format = FormatOfSndSubtype(sfInfo.format & SF_FORMAT_SUBMASK);
        channels = sfInfo.channels;
        rate = sfInfo.samplerate;
        lengthFrames = sfInfo.frames;
        return true;
    }
    int64_t Read(float* destination, int64_t frames) override
    {
        // A read at the end of the audio may never reach the source, which would leave a flag set
        // by an earlier read standing.
        source->notReady = false;
        const sf_count_t got = sf_readf_float(m_File, destination, frames);
        return got > 0 ? got : 0;
    }
    bool SeekFrame(int64_t frame) override { return sf_seek(m_File, frame, SEEK_SET) == frame; }

private:
    SNDFILE* m_File = nullptr;
};

// ---- vorbisfile: Ogg Vorbis

size_t VorbisRead(void* destination, size_t size, size_t count, void* user)
{
    // The callback has to answer in items, not bytes: 10 bytes read with an item size of 4 count
    // as 2.
    const size_t bytes = static_cast<ByteSource*>(user)->Read(destination, size * count);
    return size ? bytes / size : 0;
}
int VorbisSeek(void* user, ogg_int64_t offset, int whence)
{
    return SndSeek(offset, whence, user) < 0 ? -1 : 0;
}
long VorbisTell(void* user)
{
    return long(static_cast<ByteSource*>(user)->Tell());
}

class VorbisDecoder final : public Decoder
{
public:
    ~VorbisDecoder() override
    {
        if (m_Open)
            ov_clear(&m_File);
    }
    bool Open()
    {
        // The close callback is null because the source does not belong to vorbisfile and must
        // survive a failed attempt.
        ov_callbacks callbacks = {&VorbisRead, &VorbisSeek, nullptr, &VorbisTell};
        if (ov_open_callbacks(source, &m_File, nullptr, 0, callbacks) != 0)
            return false;
        // Set as soon as the open succeeds, so the destructor also clears the file when the checks
        // below reject it. After a failed open there is nothing to clear.
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (!info || info->channels < 1 || info->channels > 32 || info->rate < 1)
            return false;
        soundType = kTypeOggVorbis;
        format = kFormatPCM16;
        channels = info->channels;
        rate = int(info->rate);
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        lengthFrames = total >= 0 ? total : -1;
        return true;
    }
    int64_t Read(float* destination, int64_t frames) override
    {
        int64_t done = 0;
        // One call may return fewer frames than requested, so the loop goes on until the request
        // is filled, the stream ends or an error comes back.
        while (done < frames)
        {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&m_File, &pcm, int(std::min<int64_t>(frames - done, 4096)), &section);
            if (got <= 0)
                break;
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < channels; ++c)
                    destination[(done + f) * channels + c] = pcm[c][f];
            done += got;
        }
        return done;
    }
    bool SeekFrame(int64_t frame) override { return ov_pcm_seek(&m_File, frame) == 0; }

private:
    OggVorbis_File m_File = {};
    bool m_Open = false;
};

// ---- mpg123: MPEG audio

mpg123_ssize_t MpegRead(void* user, void* destination, size_t size)
{
    return mpg123_ssize_t(static_cast<ByteSource*>(user)->Read(destination, size));
}
off_t MpegSeek(void* user, off_t offset, int whence)
{
    return off_t(SndSeek(offset, whence, user));
}

class MpegDecoder final : public Decoder
{
public:
    ~MpegDecoder() override
    {
        if (m_Handle)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }
    bool Open()
    {
        m_Handle = mpg123_new(nullptr, nullptr);
        if (!m_Handle)
            return false;
        mpg123_param(m_Handle, MPG123_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
        // Clears the default output formats so that only those added below, 32-bit float at the
        // listed rates, can be chosen. Read depends on this when it converts bytes to frames.
        mpg123_format_none(m_Handle);
        static const long kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
        for (long r : kRates)
            mpg123_format(m_Handle, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        // The reader callbacks must be installed before the handle is opened, because opening
        // starts using them.
        if (mpg123_replace_reader_handle(m_Handle, &MpegRead, &MpegSeek, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_Handle, source) != MPG123_OK)
            return false;
        long r = 0;
        int c = 0, encoding = 0;
        if (mpg123_getformat(m_Handle, &r, &c, &encoding) != MPG123_OK || c < 1 || r < 1)
            return false;
        // Walks the whole stream so that mpg123_length can give an exact figure instead of an
        // estimate from the first frames.
        mpg123_scan(m_Handle);
        soundType = kTypeMPEG;
        format = kFormatPCM16;
        channels = c;
        rate = int(r);
        const off_t length = mpg123_length(m_Handle);
        lengthFrames = length >= 0 ? length : -1;
        return true;
    }
    int64_t Read(float* destination, int64_t frames) override
    {
        size_t got = 0;
        // mpg123 counts in bytes: 4096 stereo frames are 32768 bytes, and the result is divided by
        // the same 8 bytes per frame. The done and new-format results can still carry decoded
        // data, so they are not treated as failures.
        const int result = mpg123_read(m_Handle, destination, size_t(frames) * channels * sizeof(float), &got);
        if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT)
            return 0;
        return int64_t(got / (sizeof(float) * channels));
    }
    bool SeekFrame(int64_t frame) override { return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0; }

private:
    mpg123_handle* m_Handle = nullptr;
};

// ---- libopenmpt: tracker modules, read whole and rendered at 44100 Hz stereo

class TrackerDecoder final : public Decoder
{
public:
    ~TrackerDecoder() override
    {
        if (m_Module)
            openmpt_module_destroy(m_Module);
    }
    // Needs the size up front, so a source that reports 0 is refused, as is anything above 256
    // MiB. The bytes can go once the module is created, since libopenmpt keeps what it needs.
    bool Open(int suggestedType)
    {
        const uint64_t size = source->Size();
        if (size == 0 || size > (256u << 20))
            return false;
        std::vector<uint8_t> bytes(size);
        source->Seek(0);
        if (source->Read(bytes.data(), bytes.size()) != bytes.size())
            return false;
        m_Module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), &openmpt_log_func_silent, nullptr,
                                                      &openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
        if (!m_Module)
            return false;
        const char* kind = openmpt_module_get_metadata(m_Module, "type");
        // Copied before the library's string is freed. A kind not listed below takes the type this
        // attempt was made with.
        const std::string type = kind ? kind : "";
        openmpt_free_string(kind);
        soundType = type == "it" ? kTypeIT : type == "xm" ? kTypeXM : type == "s3m" ? kTypeS3M : type == "mod" ? kTypeMOD
                                                                                                 : suggestedType;
        format = kFormatPCM16;
        channels = 2;
        rate = 44100;
        // The duration comes in seconds, so 2.5 seconds become 110250 frames.
        lengthFrames = int64_t(openmpt_module_get_duration_seconds(m_Module) * rate);
        return true;
    }
    int64_t Read(float* destination, int64_t frames) override
    {
        return int64_t(openmpt_module_read_interleaved_float_stereo(m_Module, rate, size_t(frames), destination));
    }
    bool SeekFrame(int64_t frame) override
    {
        // libopenmpt seeks by time, so frame 66150 is passed as 1.5 seconds.
        openmpt_module_set_position_seconds(m_Module, double(frame) / rate);
        return true;
    }

private:
    openmpt_module* m_Module = nullptr;
};

bool IsTrackerType(int type)
{
    return type == kTypeIT || type == kTypeXM || type == kTypeS3M || type == kTypeMOD;
}

// Runs one attempt from the first byte, whatever an earlier one consumed. Null means either no
// memory or an Open that failed. The source is detached before the failed decoder is deleted, and
// stays with the caller for the next attempt.
template<class D, class... Args> Decoder* TryDecoder(ByteSource* source, Args... args)
{
    source->Seek(0);
    D* decoder = KitNew<D>(kMemoryNormal);
    if (!decoder)
        return nullptr;
    decoder->source = source;
    if (decoder->Open(args...))
        return decoder;
    decoder->source = nullptr;
    KitDelete(decoder, kMemoryNormal);
    return nullptr;
}
} // namespace

int BitsOfFormat(int format)
{
    switch (format)
    {
    case kFormatPCM8:
        return 8;
    case kFormatPCM16:
        return 16;
    case kFormatPCM24:
        return 24;
    case kFormatPCM32:
    case kFormatPCMFloat:
        return 32;
    default:
        return 0;
    }
}

ByteSource* CreateMemorySource(const void* data, size_t size, bool copy)
{
    return KitNew<MemorySource>(kMemoryNormal, data, size, copy);
}

// A size of 0 means everything from the offset to the end of the file. The returned source takes
// over the open file.
ByteSource* CreateFileSource(const std::string& path, uint64_t offset, uint64_t size, Result& result)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        result = kErrFileNotFound;
        return nullptr;
    }
    fseeko(file, 0, SEEK_END);
    const uint64_t fileSize = uint64_t(ftello(file));
    // The offset is tested first so that the subtraction cannot wrap. In a 1000-byte file with an
    // offset of 600, a size of 500 is refused because only 400 bytes remain, while a size of 0
    // gives those 400.
    if (offset > fileSize || (size && size > fileSize - offset))
    {
        // A region outside the file holds no sound the kit can read.
        std::fclose(file);
        result = kErrFormat;
        return nullptr;
    }
    result = kOK;
    return KitNew<FileSource>(kMemoryNormal, file, offset, size ? size : fileSize - offset);
}

ByteSource* CreateCallbackSource(const char* name, const CreateSoundExInfo& info, Result& result)
{
    // Opening and reading are required; seeking and closing are optional and are checked where
    // they are used.
    if (!info.userOpen || !info.userRead)
    {
        result = kErrInvalidParam;
        return nullptr;
    }
    void* handle = nullptr;
    void* userData = info.userData;
    unsigned int size = 0;
    result = info.userOpen(name, 0, &size, &handle, &userData);
    // The callback's own error goes back unchanged, and no source exists yet, so userClose is not
    // called.
    if (result != kOK)
        return nullptr;
    return KitNew<CallbackSource>(kMemoryNormal, info, handle, size);
}

void DestroySource(ByteSource* source)
{
    KitDelete(source, kMemoryNormal);
}

// Takes over the source in every case: on success it lives in the decoder, and on failure it is
// destroyed here, so the caller must not touch it afterwards and needs a new one to retry.
Decoder* OpenDecoder(ByteSource* source, int suggestedType, bool raw, const CreateSoundExInfo* info, Result& result)
{
    Decoder* decoder = nullptr;
    if (raw || suggestedType == kTypeRaw)
        decoder = TryDecoder<SndDecoder>(source, true, info);
    else
    {
        // The suggested decoder first, then the others by what the bytes look like.
        const int order[] = {suggestedType, kTypeWAV, kTypeOggVorbis, kTypeMPEG, kTypeXM};
        for (int type : order)
        {
            if (type == kTypeWAV)
                decoder = TryDecoder<SndDecoder>(source, false, info);
            else if (type == kTypeOggVorbis)
                decoder = TryDecoder<VorbisDecoder>(source);
            else if (type == kTypeMPEG && (suggestedType == kTypeMPEG || suggestedType == kTypeAudioQueue))
                decoder = TryDecoder<MpegDecoder>(source);
            else if (IsTrackerType(type))
                decoder = TryDecoder<TrackerDecoder>(source, type);
            // Once bytes are missing, a failed attempt says nothing about the format, so the
            // remaining decoders are not asked.
            if (decoder || source->notReady)
                break;
        }
    }
    if (!decoder)
    {
        // The flag has to be read before the source is destroyed on the next line.
        result = source->notReady ? kErrNotReady : kErrFormat;
        DestroySource(source);
        return nullptr;
    }
    result = kOK;
    return decoder;
}

void DestroyDecoder(Decoder* decoder)
{
    if (!decoder)
        return;
    // The pointer is saved first because the decoder is about to go. The decoder goes before the
    // source, as its library handle still refers to it.
    ByteSource* source = decoder->source;
    KitDelete(decoder, kMemoryNormal);
    DestroySource(source);
}
} // namespace AudioKit
