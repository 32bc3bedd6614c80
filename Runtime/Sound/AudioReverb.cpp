/*
 * Turns reverb settings, either a row of the preset table or a component's own values, into what
 * the kit plays. A zone drives a kit reverb placed in space: it copies the preset into its fields,
 * clamps edits, and pushes a whole record together with its position and distances. A filter keeps
 * one flat array of floats and sends it to its effect parameter by parameter. Both treat a preset
 * outside the table as User, which leaves their own values in force. A zone's fields may change
 * before it has a reverb; creating the reverb pushes them.
 */
#include "Sound/AudioReverb.h"

#include "Audio/AudioKit.h"
#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"
#include "Sound/AudioManager.h"

#include <algorithm>

namespace
{
// The table's index runs one ahead of the environment given here: row 0 has environment -1, row 4
// has 3. A preset is looked up by its row, not by its environment.
constexpr AudioKit::ReverbProperties Preset(int environment, float envDiffusion, int room, int roomHF, float decayTime, float decayHFRatio,
                                            int reflections, float reflectionsDelay, int reverb, float reverbDelay, float diffusion,
                                            float density, unsigned flags, float modulationTime, float modulationDepth)
{
    AudioKit::ReverbProperties p;
    p.Instance = 0;
    p.Environment = environment;
    p.EnvDiffusion = envDiffusion;
    p.Room = room;
    p.RoomHF = roomHF;
    p.RoomLF = 0;
    p.DecayTime = decayTime;
    p.DecayHFRatio = decayHFRatio;
    p.DecayLFRatio = 1.0f;
    p.Reflections = reflections;
    p.ReflectionsDelay = reflectionsDelay;
    p.Reverb = reverb;
    p.ReverbDelay = reverbDelay;
    p.ModulationTime = modulationTime;
    p.ModulationDepth = modulationDepth;
    p.HFReference = 5000.0f;
    p.LFReference = 250.0f;
    p.Diffusion = diffusion;
    p.Density = density;
    p.Flags = flags;
    return p;
}

// Environment, EnvDiffusion, Room, RoomHF, DecayTime, DecayHFRatio, Reflections,
// ReflectionsDelay, Reverb, ReverbDelay, Diffusion, Density, Flags, ModulationTime,
// ModulationDepth; RoomLF 0, DecayLFRatio 1, HFReference 5000 and LFReference 250 in all.
const AudioKit::ReverbProperties kReverbPresets[kReverbPresetTableSize] = {
    Preset(-1, 1.0f, -10000, -10000, 1.0f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.0f, 0.0f, 0x33F, 0.25f, 0.0f), // 0 Off
    Preset(0, 1.0f, -1000, -100, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 1 Generic
    Preset(1, 1.0f, -1000, -6000, 0.17f, 0.1f, -1204, 0.001f, 207, 0.002f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 2 PaddedCell
    Preset(2, 1.0f, -1000, -454, 0.4f, 0.83f, -1646, 0.002f, 53, 0.003f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 3 Room
    Preset(3, 1.0f, -1000, -1200, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 100.0f, 60.0f, 0x3F, 0.25f, 0.0f), // 4 Bathroom
    Preset(4, 1.0f, -1000, -6000, 0.5f, 0.1f, -1376, 0.003f, -1104, 0.004f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 5 Livingroom
    Preset(5, 1.0f, -1000, -300, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 6 Stoneroom
    Preset(6, 1.0f, -1000, -476, 4.32f, 0.59f, -789, 0.02f, -289, 0.03f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 7 Auditorium
    Preset(7, 1.0f, -1000, -500, 3.92f, 0.7f, -1230, 0.02f, -2, 0.029f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 8 Concerthall
    Preset(8, 1.0f, -1000, 0, 2.91f, 1.3f, -602, 0.015f, -302, 0.022f, 100.0f, 100.0f, 0x1F, 0.25f, 0.0f), // 9 Cave
    Preset(9, 1.0f, -1000, -698, 7.24f, 0.33f, -1166, 0.02f, 16, 0.03f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 10 Arena
    Preset(10, 1.0f, -1000, -1000, 10.05f, 0.23f, -602, 0.02f, 198, 0.03f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 11 Hangar
    Preset(11, 1.0f, -1000, -4000, 0.3f, 0.1f, -1831, 0.002f, -1630, 0.03f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 12 CarpetedHallway
    Preset(12, 1.0f, -1000, -300, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 13 Hallway
    Preset(13, 1.0f, -1000, -237, 2.7f, 0.79f, -1214, 0.013f, 395, 0.02f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 14 StoneCorridor
    Preset(14, 0.3f, -1000, -270, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 15 Alley
    Preset(15, 0.3f, -1000, -3300, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 79.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 16 Forest
    Preset(16, 0.5f, -1000, -800, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 50.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 17 City
    Preset(17, 0.27f, -1000, -2500, 1.49f, 0.21f, -2780, 0.3f, -1434, 0.1f, 27.0f, 100.0f, 0x1F, 0.25f, 0.0f), // 18 Mountains
    Preset(18, 1.0f, -1000, -1000, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 100.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 19 Quarry
    Preset(19, 0.21f, -1000, -2000, 1.49f, 0.5f, -2466, 0.179f, -1926, 0.1f, 21.0f, 100.0f, 0x3F, 0.25f, 0.0f), // 20 Plain
    Preset(20, 1.0f, -1000, 0, 1.65f, 1.5f, -1363, 0.008f, -1153, 0.012f, 100.0f, 100.0f, 0x1F, 0.25f, 0.0f), // 21 ParkingLot
    Preset(21, 0.8f, -1000, -1000, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 80.0f, 60.0f, 0x3F, 0.25f, 0.0f), // 22 SewerPipe
    Preset(22, 1.0f, -1000, -4000, 1.49f, 0.1f, -449, 0.007f, 1700, 0.011f, 100.0f, 100.0f, 0x3F, 1.18f, 0.348f), // 23 Underwater
    Preset(23, 0.5f, -1000, 0, 8.39f, 1.39f, -115, 0.002f, 985, 0.03f, 100.0f, 100.0f, 0x1F, 0.25f, 0.0f), // 24 Drugged
    Preset(24, 0.6f, -1000, -400, 17.23f, 0.56f, -1713, 0.02f, -613, 0.03f, 100.0f, 100.0f, 0x1F, 0.25f, 0.31f), // 25 Dizzy
    Preset(25, 0.5f, -1000, -151, 7.56f, 0.91f, -626, 0.02f, 774, 0.03f, 100.0f, 100.0f, 0x1F, 0.25f, 0.0f), // 26 Psychotic
};

template<class T> T ClampReverbValue(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

void LogZoneKitError(int result)
{
    if (result != AudioKit::kOK)
        ErrorString(AudioKit::GetErrorText(result));
}
} // namespace

// Null is how the zone and the filter learn that their own values count.
const AudioKit::ReverbProperties* GetReverbPresetRecord(int preset)
{
    // A negative preset is no index into the table: it acts as User, as values past it do.
    return preset >= 0 && preset < kReverbPresetTableSize ? &kReverbPresets[preset] : nullptr;
}

ORBEL_IMPLEMENT_CLASS(AudioReverbZone)
ORBEL_IMPLEMENT_CLASS(AudioReverbFilter)

// ---- zone

template<class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Floats[kMinDistance], "m_MinDistance");
    transfer.Transfer(m_Floats[kMaxDistance], "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Ints[kRoom], "m_Room");
    transfer.Transfer(m_Ints[kRoomHF], "m_RoomHF");
    transfer.Transfer(m_Floats[kDecayTime], "m_DecayTime");
    transfer.Transfer(m_Floats[kDecayHFRatio], "m_DecayHFRatio");
    transfer.Transfer(m_Ints[kReflections], "m_Reflections");
    transfer.Transfer(m_Floats[kReflectionsDelay], "m_ReflectionsDelay");
    transfer.Transfer(m_Ints[kReverb], "m_Reverb");
    transfer.Transfer(m_Floats[kReverbDelay], "m_ReverbDelay");
    transfer.Transfer(m_Floats[kHFReference], "m_HFReference");
    transfer.Transfer(m_Floats[kRoomRolloffFactor], "m_RoomRolloffFactor");
    transfer.Transfer(m_Floats[kDiffusion], "m_Diffusion");
    transfer.Transfer(m_Floats[kDensity], "m_Density");
    transfer.Transfer(m_Floats[kLFReference], "m_LFReference");
    transfer.Transfer(m_Ints[kRoomLF], "m_RoomLF");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_Floats[kMinDistance] = 10.0f;
    m_Floats[kMaxDistance] = 15.0f;
    // ApplyPresetToFields reads the preset, so it has to follow this assignment. From Generic it
    // brings a room level of -1000 and a decay time of 1.49. The two distances are in no preset
    // and are set by hand.
    m_ReverbPreset = kReverbGeneric;
    ApplyPresetToFields();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    // The manager's list holds plain pointers to zones, so the zone must leave it before its
    // memory goes. The manager may already be gone by now, hence the test.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(*this);
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_Floats[kMinDistance] = 10.0f;
    m_Floats[kMaxDistance] = 15.0f;
    m_ReverbPreset = kReverbGeneric;
    ApplyPresetToFields();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    float* f = m_Floats;
    // The minimum is settled first because the maximum is raised to it: -5 and -8 become 0 and 0,
    // while 20 and 15 become 20 and 20.
    f[kMinDistance] = std::max(f[kMinDistance], 0.0f);
    f[kMaxDistance] = std::max(f[kMaxDistance], f[kMinDistance]);
    // The table's rows already lie inside the limits that follow, so clamping changes only a
    // zone's own values, not fields filled from a preset. A new row beyond a limit would show one
    // value in the field and play another.
    m_Ints[kRoom] = ClampReverbValue(m_Ints[kRoom], -10000, 0);
    m_Ints[kRoomHF] = ClampReverbValue(m_Ints[kRoomHF], -10000, 0);
    m_Ints[kRoomLF] = ClampReverbValue(m_Ints[kRoomLF], -10000, 0);
    m_Ints[kReflections] = ClampReverbValue(m_Ints[kReflections], -10000, 1000);
    m_Ints[kReverb] = ClampReverbValue(m_Ints[kReverb], -10000, 2000);
    f[kDecayTime] = ClampReverbValue(f[kDecayTime], 0.1f, 20.0f);
    f[kDecayHFRatio] = ClampReverbValue(f[kDecayHFRatio], 0.1f, 2.0f);
    f[kReflectionsDelay] = ClampReverbValue(f[kReflectionsDelay], 0.0f, 0.3f);
    f[kReverbDelay] = ClampReverbValue(f[kReverbDelay], 0.0f, 0.1f);
    f[kHFReference] = ClampReverbValue(f[kHFReference], 1000.0f, 20000.0f);
    f[kLFReference] = ClampReverbValue(f[kLFReference], 20.0f, 1000.0f);
    f[kRoomRolloffFactor] = ClampReverbValue(f[kRoomRolloffFactor], 0.0f, 10.0f);
    f[kDiffusion] = ClampReverbValue(f[kDiffusion], 0.0f, 100.0f);
    f[kDensity] = ClampReverbValue(f[kDensity], 0.0f, 100.0f);
}

// The preset is applied again after loading, so for a zone with a named preset the table wins over
// the numbers that were saved. While the zone has no reverb, the push does nothing.
void AudioReverbZone::OnLoadedOrCreated(int awakeMode)
{
    Behaviour::OnLoadedOrCreated(awakeMode);
    ApplyPresetToFields();
    PushToKit();
}

// A named preset is copied whole, including values for which the zone has no field, such as the
// flags and the modulation. Under User those are fixed to the ones in the Off row: environment -1,
// flags 0x33F, modulation 0.25 and 0.
void AudioReverbZone::BuildRecord(AudioKit::ReverbProperties& record) const
{
    if (const AudioKit::ReverbProperties* preset = GetReverbPresetRecord(m_ReverbPreset))
    {
        record = *preset;
        return;
    }
    record = AudioKit::ReverbProperties();
    record.Instance = 0;
    record.Environment = -1;
    record.EnvDiffusion = 1.0f;
    record.Room = m_Ints[kRoom];
    record.RoomHF = m_Ints[kRoomHF];
    record.RoomLF = m_Ints[kRoomLF];
    record.DecayTime = m_Floats[kDecayTime];
    record.DecayHFRatio = m_Floats[kDecayHFRatio];
    record.DecayLFRatio = 1.0f;
    record.Reflections = m_Ints[kReflections];
    record.ReflectionsDelay = m_Floats[kReflectionsDelay];
    record.Reverb = m_Ints[kReverb];
    record.ReverbDelay = m_Floats[kReverbDelay];
    record.ModulationTime = 0.25f;
    record.ModulationDepth = 0.0f;
    record.HFReference = m_Floats[kHFReference];
    record.LFReference = m_Floats[kLFReference];
    record.Diffusion = m_Floats[kDiffusion];
    record.Density = m_Floats[kDensity];
    record.Flags = 0x33F;
}

// Goes through BuildRecord, so under User these values are written back to themselves. That is why
// a change from Cave to User starts from Cave's numbers, such as a decay time of 2.91, which can
// then be edited; the flags do change, from 0x1F to 0x33F.
void AudioReverbZone::ApplyPresetToFields()
{
    AudioKit::ReverbProperties record;
    BuildRecord(record);
    m_Ints[kRoom] = record.Room;
    m_Ints[kRoomHF] = record.RoomHF;
    m_Ints[kRoomLF] = record.RoomLF;
    m_Floats[kDecayTime] = record.DecayTime;
    m_Floats[kDecayHFRatio] = record.DecayHFRatio;
    m_Ints[kReflections] = record.Reflections;
    m_Floats[kReflectionsDelay] = record.ReflectionsDelay;
    m_Ints[kReverb] = record.Reverb;
    m_Floats[kReverbDelay] = record.ReverbDelay;
    m_Floats[kHFReference] = record.HFReference;
    m_Floats[kLFReference] = record.LFReference;
    m_Floats[kDiffusion] = record.Diffusion;
    m_Floats[kDensity] = record.Density;
    m_Floats[kRoomRolloffFactor] = 0.0f;
}

// Sends the position and distances as well as the record, since an edit may have touched either.
// Without a reverb the values just wait in the fields until CreateAndActivateReverb pushes them.
void AudioReverbZone::PushToKit()
{
    if (m_Reverb == nullptr)
        return;
    Update();
    AudioKit::ReverbProperties record;
    BuildRecord(record);
    m_Reverb->setProperties(&record);
}

// Sends only the placement, not the record. Without a transform the zone sits at the origin.
void AudioReverbZone::Update()
{
    if (m_Reverb == nullptr)
        return;
    Vector3f position{0.0f, 0.0f, 0.0f};
    if (Transform* transform = GetComponent<Transform>())
        position = transform->GetPosition();
    const AudioKit::Vector at{position.x, position.y, position.z};
    m_Reverb->set3DAttributes(&at, m_Floats[kMinDistance], m_Floats[kMaxDistance]);
}

// A reverb kept from an earlier activation is used again; a new one is made only when there is
// none. While the kit is not running nothing is made, and a later call can try again.
void AudioReverbZone::CreateAndActivateReverb()
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager ? manager->GetKitSystem() : nullptr;
    if (system == nullptr)
        return;
    if (m_Reverb == nullptr)
    {
        const AudioKit::Result result = system->createReverb(&m_Reverb);
        // Null is the sign of no reverb that the other methods test, so a failed call must not
        // leave anything else here.
        if (result != AudioKit::kOK)
            m_Reverb = nullptr;
        LogZoneKitError(result);
    }
    if (m_Reverb)
        m_Reverb->setActive(true);
    PushToKit();
    // Steps the kit at once, so the change need not wait for the manager's next frame step.
    system->update();
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_Reverb)
        m_Reverb->release();
    // Nulled so that Update and PushToKit turn into no-ops, CreateAndActivateReverb makes a new
    // reverb, and a second release does nothing.
    m_Reverb = nullptr;
}

void AudioReverbZone::AddToManager()
{
    CreateAndActivateReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(*this);
}

// Only switches the reverb off and keeps it, so that AddToManager can switch it on again;
// ReleaseReverb is what frees it.
void AudioReverbZone::RemoveFromManager()
{
    if (m_Reverb)
        m_Reverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(*this);
}

// Stores the value, clamps and pushes: a room level of 500 ends as 0. While a named preset is set
// the pushed record still comes from the table, and the edit counts only once the preset becomes
// User.
void AudioReverbZone::SetInt(IntField field, int value)
{
    if (field < 0 || field >= kIntFieldCount)
        return;
    m_Ints[field] = value;
    CheckConsistency();
    PushToKit();
}

// The check runs over all fields, so one edit can move another: with distances 10 and 15, a
// minimum of 20 makes the maximum 20 too, and a maximum of 5 ends as 10.
void AudioReverbZone::SetFloat(FloatField field, float value)
{
    if (field < 0 || field >= kFloatFieldCount)
        return;
    m_Floats[field] = value;
    CheckConsistency();
    PushToKit();
}

// Setting the same preset again returns early and so keeps edits made to the fields since.
void AudioReverbZone::SetReverbPreset(int preset)
{
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    ApplyPresetToFields();
    PushToKit();
}

// ---- reverb filter

template<class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Values[kDryLevel], "m_DryLevel");
    transfer.Transfer(m_Values[kRoom], "m_Room");
    transfer.Transfer(m_Values[kRoomHF], "m_RoomHF");
    transfer.Transfer(m_Values[kRoomRolloff], "m_RoomRolloff");
    transfer.Transfer(m_Values[kDecayTime], "m_DecayTime");
    transfer.Transfer(m_Values[kDecayHFRatio], "m_DecayHFRatio");
    transfer.Transfer(m_Values[kReflectionsLevel], "m_ReflectionsLevel");
    transfer.Transfer(m_Values[kReverbLevel], "m_ReverbLevel");
    transfer.Transfer(m_Values[kReverbDelay], "m_ReverbDelay");
    transfer.Transfer(m_Values[kDiffusion], "m_Diffusion");
    transfer.Transfer(m_Values[kDensity], "m_Density");
    transfer.Transfer(m_Values[kHFReference], "m_HFReference");
    transfer.Transfer(m_Values[kRoomLF], "m_RoomLF");
    transfer.Transfer(m_Values[kLFReference], "m_LFReference");
    transfer.Transfer(m_Values[kReflectionsDelay], "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

namespace
{
// These three tables and m_Values share one index, the Field enum, so a field added or moved there
// needs its entry at the same place in each of them.
const float kReverbFilterDefaults[AudioReverbFilter::kFieldCount] = {0.0f,   0.0f,    0.0f,  1.0f,  0.5f,    -10000.0f, 0.0f, 0.0f,
                                                                     0.04f,  100.0f,  100.0f, 5000.0f, 0.0f, 250.0f,    10.0f};
const float kReverbFilterLow[AudioReverbFilter::kFieldCount] = {-10000.0f, -10000.0f, -10000.0f, 0.1f, 0.1f, -10000.0f, 0.0f, -10000.0f,
                                                                0.0f,      0.0f,      0.0f,      20.0f, -10000.0f, 20.0f, 0.0f};
const float kReverbFilterHigh[AudioReverbFilter::kFieldCount] = {0.0f, 0.0f,   0.0f,   20.0f,    2.0f, 1000.0f, 0.0f, 2000.0f,
                                                                 0.1f, 100.0f, 100.0f, 20000.0f, 0.0f, 10000.0f, 10.0f};
} // namespace

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, AudioKit::kDSPSFXReverb)
{
    std::copy(kReverbFilterDefaults, kReverbFilterDefaults + kFieldCount, m_Values);
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    std::copy(kReverbFilterDefaults, kReverbFilterDefaults + kFieldCount, m_Values);
    // User protects the defaults just copied: with a named preset the next Update would overwrite
    // most of them from the table.
    m_ReverbPreset = kReverbUser;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    for (int i = 0; i < kFieldCount; ++i)
        if (i != kReflectionsDelay)
            m_Values[i] = ClampReverbValue(m_Values[i], kReverbFilterLow[i], kReverbFilterHigh[i]);
}

// Unlike the zone's method of the same name, it returns early for User and touches nothing. The
// dry level is not written under any preset, so it stays the user's own.
void AudioReverbFilter::ApplyPresetToFields()
{
    const AudioKit::ReverbProperties* record = GetReverbPresetRecord(m_ReverbPreset);
    if (record == nullptr)
        return;
    m_Values[kRoom] = float(record->Room);
    m_Values[kRoomHF] = float(record->RoomHF);
    m_Values[kRoomLF] = float(record->RoomLF);
    m_Values[kDecayTime] = record->DecayTime;
    m_Values[kDecayHFRatio] = record->DecayHFRatio;
    m_Values[kReflectionsLevel] = float(record->Reflections);
    m_Values[kReverbLevel] = float(record->Reverb);
    m_Values[kReverbDelay] = record->ReverbDelay;
    m_Values[kHFReference] = record->HFReference;
    m_Values[kLFReference] = record->LFReference;
    m_Values[kDiffusion] = record->Diffusion;
    m_Values[kDensity] = record->Density;
}

// The preset is applied first, so a named one wins over an edit: under Cave, a decay time set to 5
// is back at 2.91 before it is sent. Edits last under User, or for values no preset writes, such
// as the dry level.
void AudioReverbFilter::Update()
{
    ApplyPresetToFields();
    // The fields up to the LF reference are in the kit's parameter order; the room rolloff is
    // not among them.
    for (int i = 0; i < AudioKit::kReverbParamCount; ++i)
        SendParameter(i, m_Values[i]);
}

void AudioReverbFilter::Set(Field field, float value)
{
    if (field < 0 || field >= kFieldCount)
        return;
    m_Values[field] = value;
    Update();
}

// Changing to User leaves the last preset's numbers in place as the starting point. Unlike the
// zone's setter there is no early return, so setting the same preset sends everything again.
void AudioReverbFilter::SetReverbPreset(int preset)
{
    m_ReverbPreset = preset;
    ApplyPresetToFields();
    Update();
}
