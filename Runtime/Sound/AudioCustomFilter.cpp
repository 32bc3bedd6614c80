/*
 * Runs a script method as a unit in the audio kit's signal chain. GetOrCreateDSP registers
 * CustomFilterRead with the filter itself as user data; on each block the kit calls that function,
 * FromUnit turns the unit back into the filter, and Read passes the samples to the script and
 * back. The unit therefore holds a raw pointer to the filter and must be released before the
 * filter goes, which the destructor does through Release.
 */
#include "Sound/AudioCustomFilter.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Sound/AudioManager.h"
#include "Sound/AudioSource.h"

#include <cstring>
#include <string>

namespace
{
AudioKit::Result CustomFilterRead(AudioKit::DSP* dsp, float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    AudioCustomFilter* filter = AudioCustomFilter::FromUnit(dsp);
    return filter ? filter->Read(in, out, length, inChannels, outChannels) : AudioKit::kOK;
}

void LogFilterKitError(int result, const char* what)
{
    ErrorString((std::string(what) + AudioKit::GetErrorText(result)).c_str());
}
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour) : m_Behaviour(behaviour) {}

AudioCustomFilter::~AudioCustomFilter()
{
    Release();
}

// The cast is unchecked, so it holds only for units whose user data is an AudioCustomFilter. A
// unit with no user data gives null because user starts as null.
AudioCustomFilter* AudioCustomFilter::FromUnit(AudioKit::DSP* unit)
{
    void* user = nullptr;
    if (unit == nullptr || unit->getUserData(&user) != AudioKit::kOK)
        return nullptr;
    return static_cast<AudioCustomFilter*>(user);
}

AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP)
        return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return nullptr;
    AudioKit::DSPDescription description;
    std::strncpy(description.name, "script filter", sizeof(description.name) - 1);
    description.read = &CustomFilterRead;
    description.userData = this;
    const AudioKit::Result result = manager->GetKitSystem()->createDSP(&description, &m_DSP);
    if (result != AudioKit::kOK)
    {
        LogFilterKitError(result, "");
        // Left null so that a later call tries again.
        m_DSP = nullptr;
        return nullptr;
    }
    // Passes the signal through unprocessed until the component's enabled state is applied.
    m_DSP->setBypass(true);
    // Read may run on a thread that has to attach to this domain before it can call the script.
    m_ScriptDomain = GetCurrentScriptingDomain();
    return m_DSP;
}

void AudioCustomFilter::Release()
{
    if (m_DSP == nullptr)
        return;
    // The source forgets the unit and stops while the unit still exists. The member is cleared
    // first, so a call back into this filter during Stop finds no playing source.
    if (m_PlayingSource)
    {
        AudioSource* source = m_PlayingSource;
        m_PlayingSource = nullptr;
        source->ForgetPlayedFilter(m_DSP);
        source->Stop(true);
    }
    const AudioKit::Result result = m_DSP->release();
    if (result != AudioKit::kOK)
        LogFilterKitError(result, "");
    m_DSP = nullptr;
}

int AudioCustomFilter::Read(float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    // The kit's output already holds the input in the output's layout: whatever is not written
    // here passes through unchanged (a disabled component, a throwing script, a layout the
    // script's array cannot carry).
    if (m_Behaviour == nullptr || !m_Behaviour->GetEnabled() || inChannels != outChannels)
        return AudioKit::kOK;
    // Only a thread attached here is detached at the end. Every early return lies before a
    // successful attach; a return added further down would have to detach first.
    const bool attached = !IsScriptingMainThread() &&
                          AttachCurrentThreadToScripting(static_cast<MonoDomain*>(m_ScriptDomain)) != 0;
    if (!attached && !IsScriptingMainThread())
        return AudioKit::kOK;
    // The samples are interleaved, so a block of 1024 frames in 2 channels needs an array of 2048
    // floats. A count above the filter capacity gets no array and the block passes through.
    const int n = int(length) * inChannels;
    AudioManager* manager = GetAudioManagerPtr();
    ScriptingObjectPtr instance = m_Behaviour->GetInstance();
    ScriptingMethodPtr method = m_Behaviour->GetMethod(kSlotOnAudioFilterRead);
    ScriptingArrayPtr array =
        manager && n > 0 ? static_cast<ScriptingArrayPtr>(manager->GetScriptBuffers().GetFilterArray(n)) : nullptr;
    if (instance != nullptr && method != nullptr && array != nullptr)
    {
        // Points at the array's own elements, so what the script changes in place is read back
        // through it.
        float* values = static_cast<float*>(ScriptingArrayElementAddress(array, 0, sizeof(float)));
        std::memcpy(values, in, size_t(n) * sizeof(float));
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.logExceptions = false;
        invocation.Arguments().AddArray(array);
        invocation.Arguments().AddInt(inChannels);
        ScriptingExceptionPtr exception = nullptr;
        invocation.InvokeWithException(&exception);
        // A script that throws halfway may have changed part of the array; none of that reaches
        // the output.
        if (exception != nullptr)
            LogScriptingException(exception, m_Behaviour->GetInstanceID(), "");
        else
            std::memcpy(out, values, size_t(n) * sizeof(float));
    }
    if (attached)
        DetachCurrentThreadFromScripting();
    return AudioKit::kOK;
}
