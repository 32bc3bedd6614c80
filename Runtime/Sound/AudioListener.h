#pragma once

// The ears of the scene: sends its position, velocity and orientation to the audio kit and puts
// the filters of its game object on "FX_IgnoreVol", in front of everything not routed around
// the listener's effects. Sources measure their distance to the first enabled listener.
#include "Foundation/Math/Vector3.h"
#include "Sound/AudioSource.h"

class AudioListener : public AudioBehaviour
{
    ORBEL_CLASS(AudioListener, AudioBehaviour, 81)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;

    static void InitializeClass();

    void AttachListenerFilters();
    void ReleaseFilters();
    void UpdateListener3D();

    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }

private:
    void ResolveVelocityUpdateMode();

    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    int m_VelocityUpdateMode = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(AudioListener);
