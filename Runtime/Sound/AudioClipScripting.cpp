// The script side of clips: the reader and set-position callbacks of clips scripts fill, and the
// managed arrays they are handed.
#include "Sound/AudioClip.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Sound/AudioManager.h"

#include <algorithm>
#include <cstring>

namespace
{
const char kEngineAssembly[] = "OrbelEngine.dll";
// The most channels the audio kit gives a sound.
const int kMaxClipChannels = 32;

// Attaches a thread other than the main one to the script runtime for one callback.
class CallbackThreadScope
{
public:
    // The domain is the one PrepareScriptCallbacks stored. The main thread is not attached here,
    // so m_Attached stays false on it and the destructor leaves it alone.
    explicit CallbackThreadScope(void* domain)
    {
        if (!IsScriptingMainThread())
            m_Attached = AttachCurrentThreadToScripting(static_cast<MonoDomain*>(domain)) != 0;
    }
    ~CallbackThreadScope()
    {
        if (m_Attached)
            DetachCurrentThreadFromScripting();
    }
    // A copy would detach the same thread a second time.
    CallbackThreadScope(const CallbackThreadScope&) = delete;
    CallbackThreadScope& operator=(const CallbackThreadScope&) = delete;
    // False only when a thread other than the main one could not be attached; the caller must then
    // return without running script code.
    bool Usable() const { return m_Attached || IsScriptingMainThread(); }

private:
    bool m_Attached = false;
};
} // namespace

// Freeing the handles lets the script runtime collect the arrays. The lock is not taken, so no
// callback may still be asking for an array by now.
AudioScriptBuffers::~AudioScriptBuffers()
{
    for (const auto& entry : m_Arrays)
        ScriptingGCHandleFree(entry.second);
    for (const auto& entry : m_FilterArrays)
        ScriptingGCHandleFree(entry.second);
}

void* AudioScriptBuffers::GetReaderArray(int n)
{
    if (n < 1 || n > kReaderCapacity)
        return nullptr;
    return GetArray(m_Arrays, n);
}

void* AudioScriptBuffers::GetFilterArray(int n)
{
    if (n < 1 || n > kFilterCapacity)
        return nullptr;
    return GetArray(m_FilterArrays, n);
}

// Keeps one array per exact length, so the script sees just as many elements as the block has and
// later blocks of that length allocate nothing. Callers with the same n get the same array, so its
// content lasts only until the next use of that length. The lock covers both lookup and insertion;
// otherwise two threads could each make an array for a new length, and the handle overwritten in
// the map would never be freed.
void* AudioScriptBuffers::GetArray(std::map<int, uint32_t>& arrays, int n)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    auto found = arrays.find(n);
    if (found != arrays.end())
        return ScriptingGCHandleGetTarget(found->second);
    ScriptingClassPtr single = GetScriptingHost().common.Class(kCommonSingle);
    if (single == nullptr)
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(single, n);
    // A failure is not stored, so the next request for this length tries again.
    if (array == nullptr)
        return nullptr;
    // The native map alone does not keep a managed array alive; the handle does.
    arrays[n] = ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(array));
    return array;
}

void AudioClip::PrepareScriptCallbacks()
{
    // Kept for the callbacks, whose thread may have to attach to this domain first.
    m_ScriptDomain = GetCurrentScriptingDomain();
    // Cleared before the early return below, so a clip without a script object holds no methods
    // and both callbacks do nothing.
    m_ReaderMethod = m_SetPositionMethod = nullptr;
    m_ReaderThrew.store(false);
    if (GetCachedScriptingObject() == nullptr)
        return;
    ScriptingMethodRegistry& methods = GetScriptingHost().methods;
    m_ReaderMethod = methods.GetMethodByClassName(kEngineAssembly, "OrbelEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
    m_SetPositionMethod =
        methods.GetMethodByClassName(kEngineAssembly, "OrbelEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
}

bool AudioClip::InitUserClip(const std::string& name, int sampleCount, int channels, int frequency, bool threeD, bool stream)
{
    // The old content goes before the checks, so a refused call leaves the clip reset, not with
    // its former sound.
    Reset();
    ReleaseSounds();
    if (sampleCount < 1 || channels < 1 || frequency < 1)
        return false;
    if (channels > kMaxClipChannels)
    {
        ErrorString(FormatString("AudioClip.Create failed for \"%s\": a clip has at most %d channels, not %d", name.c_str(),
                                 kMaxClipChannels, channels)
                        .c_str());
        return false;
    }
    // A clip kept whole in memory holds its samples in one of the kit's blocks; a streamed one
    // is read in pieces, but its length still fits the kit's 32-bit field.
    const uint64_t bytes = uint64_t(sampleCount) * uint64_t(channels) * 4u;
    // The product is taken in 64 bits so that it cannot wrap: 600,000,000 samples of 2 channels
    // are 4,800,000,000 bytes, which is refused here, while 32 bits would give 505,032,704 and
    // pass.
    const uint64_t largest = stream ? 0xffffffffull : uint64_t(AudioKit::kLargestBlock);
    if (bytes > largest)
    {
        ErrorString(FormatString("AudioClip.Create failed for \"%s\": %llu bytes of samples are more than a %s clip holds "
                                 "(%llu)",
                                 name.c_str(), static_cast<unsigned long long>(bytes), stream ? "streamed" : "whole",
                                 static_cast<unsigned long long>(largest))
                        .c_str());
        return false;
    }
    m_ScriptCreated = true;
    m_ScriptSampleCount = sampleCount;
    m_ScriptStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    m_Format = AudioKit::kFormatPCMFloat;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    // Comes before LoadSound, so a read that starts while the sound loads already finds the
    // methods and the domain.
    PrepareScriptCallbacks();
    return LoadSound();
}

// The kit asks for length bytes of floats. The script is handed at most the reader array's
// 4096 floats at a time, so a larger request is split; a script that throws is logged once and
// the rest of the kit's buffer stays as the kit gave it.
int AudioClip::ReadFromScript(void* data, unsigned int length)
{
    ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(GetCachedScriptingObject());
    AudioManager* manager = GetAudioManagerPtr();
    if (object == nullptr || m_ReaderMethod == nullptr || manager == nullptr)
        return AudioKit::kOK;
    // After one exception the script is not called again; the clip gives silence until
    // PrepareScriptCallbacks clears the flag.
    if (m_ReaderThrew.load())
    {
        std::memset(data, 0, length);
        return AudioKit::kOK;
    }
    CallbackThreadScope scope(m_ScriptDomain);
    if (!scope.Usable())
        return AudioKit::kOK;
    const int total = int(length / 4);
    // Counts floats over all channels, not frames. A request for 10000 floats calls the script
    // with arrays of 4096, 4096 and 1808.
    for (int done = 0; done < total;)
    {
        const int n = std::min<int>(total - done, AudioScriptBuffers::kReaderCapacity);
        ScriptingArrayPtr array = static_cast<ScriptingArrayPtr>(manager->GetScriptBuffers().GetReaderArray(n));
        if (array == nullptr)
            break;
        ScriptingInvocation invocation(static_cast<ScriptingMethodPtr>(m_ReaderMethod));
        invocation.object = object;
        invocation.logExceptions = false;
        invocation.Arguments().AddArray(array);
        ScriptingExceptionPtr exception = nullptr;
        invocation.InvokeWithException(&exception);
        if (exception != nullptr)
        {
            LogScriptingException(exception, GetInstanceID(), "");
            m_ReaderThrew.store(true);
            // Pieces already copied are kept and only the rest is silenced: a throw in the second
            // piece of 10000 floats keeps the first 4096 and zeroes 5904.
            std::memset(static_cast<float*>(data) + done, 0, size_t(total - done) * sizeof(float));
            break;
        }
        // Copied out before the next turn, which reuses this same array when its piece has the
        // same length.
        std::memcpy(static_cast<float*>(data) + done, ScriptingArrayElementAddress(array, 0, sizeof(float)), size_t(n) * sizeof(float));
        done += n;
    }
    return AudioKit::kOK;
}

// Needs no array, so the audio manager is not involved. An exception is logged on each call that
// throws and does not set m_ReaderThrew, so reading goes on. The kit gets kOK on every path.
int AudioClip::SetPositionFromScript(unsigned int position)
{
    ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(GetCachedScriptingObject());
    if (object == nullptr || m_SetPositionMethod == nullptr)
        return AudioKit::kOK;
    CallbackThreadScope scope(m_ScriptDomain);
    if (!scope.Usable())
        return AudioKit::kOK;
    ScriptingInvocation invocation(static_cast<ScriptingMethodPtr>(m_SetPositionMethod));
    invocation.object = object;
    invocation.logExceptions = false;
    invocation.Arguments().AddInt(int(position));
    ScriptingExceptionPtr exception = nullptr;
    invocation.InvokeWithException(&exception);
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceID(), "");
    return AudioKit::kOK;
}
