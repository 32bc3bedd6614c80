/*
 * Carries the finished mix to nowhere, to a WAV file or to an SDL2 playback device, and brings
 * recorded sound in from SDL2 capture devices. The WAV file is pushed to through Write, while the
 * sound card calls a pull function from SDL's thread once Start has run. Both kinds of SDL device
 * open through OpenFloatDevice, and each owner remembers whether it started the audio subsystem so
 * that it stops it exactly once. Captured samples cross threads through a queue under a mutex.
 */
#include "Audio/AudioKitOutputs.h"
#include "Audio/AudioKitDecoders.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace AudioKit
{
namespace
{
// Opening always succeeds, and the inherited Write drops the frames.
class NoSoundOutput final : public Output
{
public:
    bool Open(int, int, int) override { return true; }
};

// Lowest byte first, as WAV headers require, whatever the machine's own byte order: 44100 (0xAC44)
// in 2 bytes becomes 0x44, 0xAC.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// 16-bit PCM WAV of the whole mix; the sizes in the header are written when it closes.
class WavOutput final : public Output
{
public:
    explicit WavOutput(const std::string& path) : m_Path(path) {}
    ~WavOutput() override { Close(); }
    bool Open(int rate, int channels, int) override
    {
        m_File = std::fopen(m_Path.c_str(), "wb");
        if (!m_File)
            return false;
        m_Rate = rate;
        m_Channels = channels;
        m_Frames = 0;
        // Reserves the header's 44 bytes with a data size of zero, so that the samples start right
        // behind it.
        WriteHeader();
        return true;
    }
    void Write(const float* frames, int count) override
    {
        if (!m_File)
            return;
        m_Buffer.resize(size_t(count) * m_Channels);
        for (size_t i = 0; i < m_Buffer.size(); ++i)
        {
            // Samples beyond full scale would not fit 16 bits after scaling. The results run from
            // -32767 to 32767; 0.25 becomes 8192.
            const float v = std::clamp(frames[i], -1.0f, 1.0f);
            m_Buffer[i] = int16_t(std::lrint(v * 32767.0f));
        }
        std::fwrite(m_Buffer.data(), sizeof(int16_t), m_Buffer.size(), m_File);
        m_Frames += uint64_t(count);
        // The header's sizes follow every write, so a run that never closes the output still
        // leaves a whole file.
        std::fseek(m_File, 0, SEEK_SET);
        WriteHeader();
        // Returns to the end so that the next block is appended instead of overwriting the first
        // samples.
        std::fseek(m_File, 0, SEEK_END);
    }
    void Close() override
    {
        // Close runs twice when DestroyOutput is used, once directly and once from the destructor;
        // the null file makes the second call do nothing.
        if (!m_File)
            return;
        std::fseek(m_File, 0, SEEK_SET);
        WriteHeader();
        std::fclose(m_File);
        m_File = nullptr;
    }

private:
    void WriteHeader()
    {
        // Two bytes per sample. The cap keeps 36 + dataBytes within the header's 32-bit size
        // field; past about 4 GiB the stated size stops growing.
        const uint64_t dataBytes = std::min<uint64_t>(m_Frames * m_Channels * 2, 0xffffffffu - 36);
        std::vector<uint8_t> header;
        header.insert(header.end(), {'R', 'I', 'F', 'F'});
        PutLE(header, uint32_t(36 + dataBytes), 4);
        header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        PutLE(header, 16, 4);
        // Format tag 1 means integer PCM, whose format block is the 16 bytes announced just
        // before.
        PutLE(header, 1, 2);
        PutLE(header, uint32_t(m_Channels), 2);
        PutLE(header, uint32_t(m_Rate), 4);
        // Bytes per second: 44100 Hz in stereo gives 176400.
        PutLE(header, uint32_t(m_Rate * m_Channels * 2), 4);
        PutLE(header, uint32_t(m_Channels * 2), 2);
        PutLE(header, 16, 2);
        header.insert(header.end(), {'d', 'a', 't', 'a'});
        PutLE(header, uint32_t(dataBytes), 4);
        std::fwrite(header.data(), 1, header.size(), m_File);
    }

    std::string m_Path;
    std::FILE* m_File = nullptr;
    int m_Rate = 0, m_Channels = 0;
    uint64_t m_Frames = 0;
    std::vector<int16_t> m_Buffer;
};

// Starts the audio subsystem (noting it in `started`) and opens a device of float samples, output
// or capture, by name (null: the default). No changes are allowed: SDL converts to this format.
SDL_AudioDeviceID OpenFloatDevice(const char* name, bool capture, int rate, int channels, int frames, SDL_AudioCallback callback,
                                  void* user, bool& started)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    // Set before the device is opened, so the owner still shuts the subsystem down when the
    // opening fails.
    started = true;
    SDL_AudioSpec want = {}, have = {};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(channels);
    want.samples = Uint16(std::clamp(frames, 64, 8192));
    want.callback = callback;
    want.userdata = user;
    // Gives 0 on failure. A new device starts paused, and its callback brings no sound until the
    // owner unpauses it.
    return SDL_OpenAudioDevice(name, capture ? 1 : 0, &want, &have, 0);
}

// SDL2 audio: its callback thread pulls the mix.
class SoundCardOutput final : public Output
{
public:
    ~SoundCardOutput() override { Close(); }
    bool Open(int rate, int channels, int bufferFrames) override
    {
        m_Channels = channels;
        m_Device = OpenFloatDevice(nullptr, false, rate, channels, bufferFrames, &SoundCardOutput::Callback, this, m_SubsystemStarted);
        return m_Device != 0;
    }
    bool IsRealtime() const override { return true; }
    void Start(OutputPull pull, void* user) override
    {
        // The function and its argument must be in place before the device is unpaused, since the
        // callback may run on SDL's thread at once.
        m_Pull = pull;
        m_User = user;
        SDL_PauseAudioDevice(m_Device, 0);
    }
    void Close() override
    {
        // The device goes before the subsystem it belongs to. Clearing both fields makes a
        // repeated Close harmless.
        if (m_Device)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
        if (m_SubsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemStarted = false;
    }

private:
    static void Callback(void* user, Uint8* stream, int length)
    {
        SoundCardOutput* self = static_cast<SoundCardOutput*>(user);
        // The length is in bytes: 4096 bytes of stereo floats are 512 frames.
        const int frames = length / int(sizeof(float) * self->m_Channels);
        if (self->m_Pull)
            self->m_Pull(self->m_User, reinterpret_cast<float*>(stream), frames);
        else
            std::memset(stream, 0, size_t(length));
    }

    SDL_AudioDeviceID m_Device = 0;
    bool m_SubsystemStarted = false;
    int m_Channels = 2;
    OutputPull m_Pull = nullptr;
    void* m_User = nullptr;
};

// An SDL2 capture device: its callback thread appends to a queue the kit's recordings drain.
class SdlCapture final : public SoundCardCapture
{
public:
    ~SdlCapture() override
    {
        if (m_Device)
            SDL_CloseAudioDevice(m_Device); // waits for a running callback
        if (m_SubsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool Open(const std::string& name, int rate)
    {
        // Records one channel; SDL converts whatever the hardware delivers.
        m_Device = OpenFloatDevice(name.c_str(), true, rate, 1, 1024, &SdlCapture::Callback, this, m_SubsystemStarted);
        if (!m_Device)
            return false;
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }
    bool Take(std::vector<float>& into) override
    {
        // Read before the queue is drained: if the device stops in between, the next call reports
        // it, and samples queued by then are still handed over.
        const bool running = SDL_GetAudioDeviceStatus(m_Device) == SDL_AUDIO_PLAYING;
        std::lock_guard<std::mutex> guard(m_Mutex);
        into.insert(into.end(), m_Queue.begin(), m_Queue.end());
        m_Queue.clear();
        return running;
    }

private:
    static void Callback(void* user, Uint8* stream, int length)
    {
        SdlCapture* self = static_cast<SdlCapture*>(user);
        const float* samples = reinterpret_cast<const float*>(stream);
        std::lock_guard<std::mutex> guard(self->m_Mutex);
        // At most ten seconds wait for the kit (a recording drains it at each update).
        if (self->m_Queue.size() < size_t(10 * 192000))
            self->m_Queue.insert(self->m_Queue.end(), samples, samples + length / int(sizeof(float)));
    }

    SDL_AudioDeviceID m_Device = 0;
    bool m_SubsystemStarted = false;
    // Guards m_Queue, which the callback fills on SDL's thread while Take empties it on the
    // caller's.
    std::mutex m_Mutex;
    std::vector<float> m_Queue;
};
} // namespace

std::vector<SoundCardInput> ListSoundCardInputs()
{
    std::vector<SoundCardInput> inputs;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return inputs;
    // The argument 1 asks for capture devices. SDL may answer -1 when it cannot list them, and the
    // loop then does not run.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
    {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (!name)
            continue;
        SoundCardInput input;
        // Copied into a string because the name belongs to SDL, and the subsystem may be shut down
        // before the caller uses it.
        input.name = name;
        SDL_AudioSpec spec = {};
        // If the query fails or the rate lies outside 8000 to 192000 Hz, the input keeps its
        // default of 44100.
        if (SDL_GetAudioDeviceSpec(i, 1, &spec) == 0 && spec.freq >= 8000 && spec.freq <= 192000)
            input.rate = spec.freq;
        inputs.push_back(input);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return inputs;
}

std::unique_ptr<SoundCardCapture> OpenSoundCardCapture(const std::string& name, int rate)
{
    std::unique_ptr<SdlCapture> capture(new SdlCapture());
    // On failure the capture is destroyed here, and its destructor stops the subsystem if Open had
    // started it.
    if (!capture->Open(name, rate))
        return nullptr;
    return capture;
}

Output* CreateNoSoundOutput()
{
    // Null when the kit's allocator has no memory. The memory type must match the one
    // DestroyOutput frees with.
    return KitNew<NoSoundOutput>(kMemoryNormal);
}

Output* CreateWavOutput(const std::string& path)
{
    return KitNew<WavOutput>(kMemoryNormal, path);
}

Output* CreateSoundCardOutput()
{
    return KitNew<SoundCardOutput>(kMemoryNormal);
}

void DestroyOutput(Output* output)
{
    if (!output)
        return;
    // Stops the output while the object is still whole, so no callback of a sound card reaches a
    // half-destroyed one.
    output->Close();
    KitDelete(output, kMemoryNormal);
}

int CountSoundCardDevices()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    const int count = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL's -1 for an unknown count becomes 0.
    return count > 0 ? count : 0;
}
} // namespace AudioKit
