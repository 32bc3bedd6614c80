#pragma once

// Environmental reverb: a zone places one of the kit's 3D reverbs at its game object (the
// listener hears it fully within the minimum distance, fading out towards the maximum), and the
// reverb filter puts the kit's SFX reverb into the chain of its source or listener. Both take
// their properties from the table of 27 environment presets or, with the preset User (and any
// value outside the table), from their own fields.
#include "Sound/AudioFilter.h"

namespace AudioKit
{
class Reverb;
struct ReverbProperties;
} // namespace AudioKit

enum ReverbPreset
{
    kReverbOff = 0,
    kReverbGeneric = 1,
    kReverbUser = 27,
    kReverbPresetTableSize = 27
};

// The preset's record, or null for User (every value from 27 up, and every negative value).
const AudioKit::ReverbProperties* GetReverbPresetRecord(int preset);

class AudioReverbZone : public Behaviour
{
    ORBEL_CLASS(AudioReverbZone, Behaviour, 167)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // The audio manager's per-frame step: the kit reverb follows the game object.
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The kit part of enabling (after an audio re-initialisation too): the reverb made when
    // missing, started and sent the zone.
    void CreateAndActivateReverb();
    void ReleaseReverb();
    AudioKit::Reverb* GetKitReverb() const { return m_Reverb; }

    // The record the kit receives: the preset's, or for User one made of the fields.
    void BuildRecord(AudioKit::ReverbProperties& record) const;

    // The fields; setters store, clamp (CheckConsistency) and push the zone.
    enum IntField
    {
        kRoom,
        kRoomHF,
        kRoomLF,
        kReflections,
        kReverb,
        kIntFieldCount
    };
    enum FloatField
    {
        kMinDistance,
        kMaxDistance,
        kDecayTime,
        kDecayHFRatio,
        kReflectionsDelay,
        kReverbDelay,
        kHFReference,
        kLFReference,
        kRoomRolloffFactor,
        kDiffusion,
        kDensity,
        kFloatFieldCount
    };
    int GetInt(IntField field) const { return m_Ints[field]; }
    void SetInt(IntField field, int value);
    float GetFloat(FloatField field) const { return m_Floats[field]; }
    void SetFloat(FloatField field, float value);
    int GetReverbPreset() const { return m_ReverbPreset; }
    // A new preset is applied to the fields and pushed; the same preset again does nothing.
    void SetReverbPreset(int preset);

private:
    void ApplyPresetToFields();
    void PushToKit();

    int m_Ints[kIntFieldCount] = {};
    float m_Floats[kFloatFieldCount] = {};
    int m_ReverbPreset = kReverbGeneric;
    AudioKit::Reverb* m_Reverb = nullptr;
};

class AudioReverbFilter : public AudioFilter
{
    ORBEL_CLASS(AudioReverbFilter, AudioFilter, 164)
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbFilter() override = default;

    void CheckConsistency() override;
    void Reset() override;
    // Applies the preset's values to the fields, then sends the 14 parameters.
    void Update() override;

    // The fields in the kit's parameter order, then the room rolloff (stored, never sent).
    enum Field
    {
        kDryLevel,
        kRoom,
        kRoomHF,
        kDecayTime,
        kDecayHFRatio,
        kReflectionsLevel,
        kReflectionsDelay,
        kReverbLevel,
        kReverbDelay,
        kDiffusion,
        kDensity,
        kHFReference,
        kRoomLF,
        kLFReference,
        kRoomRolloff,
        kFieldCount
    };
    float Get(Field field) const { return m_Values[field]; }
    // Stored unclamped, then Update.
    void Set(Field field, float value);
    int GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int preset);

private:
    void ApplyPresetToFields();

    float m_Values[kFieldCount] = {};
    int m_ReverbPreset = kReverbUser;
};

ORBEL_DECLARE_CLASS_ENTRY(AudioReverbZone);
ORBEL_DECLARE_CLASS_ENTRY(AudioReverbFilter);
