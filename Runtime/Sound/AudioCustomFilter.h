#pragma once

// The script filter: a kit unit whose read callback hands each mixed block to the
// OnAudioFilterRead method of a script component, on the kit's mixer thread, and takes the
// result back. Owned by the script component, which deletes it with itself.
#include "ObjectModel/ModuleInterfaces.h"

class AudioSource;

class AudioCustomFilter final : public IAudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    ~AudioCustomFilter() override;

    // The unit, made when missing (bypassed until the component's enabled state is applied);
    // null when the kit refused it.
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    // Stops the source that plays the unit and releases the unit.
    void Release();

    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }

    // The kit's read callback: the script's output, or the input passed on unchanged when the
    // component is disabled or the script throws.
    int Read(float* in, float* out, unsigned int length, int inChannels, int outChannels);

    // The filter record behind a unit made by a script filter, or null (a built-in filter).
    static AudioCustomFilter* FromUnit(AudioKit::DSP* unit);

private:
    void* m_ScriptDomain = nullptr;
    AudioKit::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    AudioSource* m_PlayingSource = nullptr;
};
