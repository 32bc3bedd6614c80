#pragma once

// The demo's sounds, generated here: "Beep", a WAV of a short 880 Hz tone kept in the clip and
// decompressed on load, "Hum", an Ogg Vorbis 220 Hz stereo tone streamed from the first level's
// shared assets' resource image (its bytes are written there, the clip keeps where), and
// "Engine", the rider's 3D engine tone: a second of a 110 Hz mono tone that loops seamlessly,
// and "Click", the HUD's tap sound: a twentieth of a second of a 1760 Hz mono tone, played as an
// interface sound. The game's folder holds the synthesized clips of DemoSynth.h besides.
#include <cstdint>
#include <string>
#include <vector>

class AudioClip;
class Object;

const int kDemoBeepRate = 22050;
const int kDemoBeepFrames = kDemoBeepRate / 4;
const double kDemoBeepHertz = 880.0;
const int kDemoHumRate = 44100;
const int kDemoHumFrames = kDemoHumRate;
const double kDemoHumHertz = 220.0;
const int kDemoEngineRate = 44100;
const int kDemoEngineFrames = kDemoEngineRate;
const double kDemoEngineHertz = 110.0;
const float kDemoEngineAmplitude = 0.5f;
const int kDemoClickRate = 44100;
const int kDemoClickFrames = kDemoClickRate / 20;
const double kDemoClickHertz = 1760.0;
const float kDemoClickAmplitude = 0.5f;

class DemoAudioAssets
{
public:
    // The clips (none when the audio classes are not registered); the streamed clip's bytes lie
    // in resourceImagePath's file once WriteResourceImage wrote it.
    explicit DemoAudioAssets(const std::string& resourceImageName, bool game = false);
    ~DemoAudioAssets();
    void Collect(std::vector<Object*>& out) const;
    // The streamed clip's bytes at the start of the resource image beside the shared assets file.
    bool WriteResourceImage(const std::string& sharedAssetsPath, std::string* error) const;
    AudioClip* Beep() const { return m_Beep; }
    AudioClip* Hum() const { return m_Hum; }
    AudioClip* Engine() const { return m_Engine; }
    AudioClip* Click() const { return m_Click; }
    // The clip of that name, or null.
    AudioClip* Find(const char* name) const;

private:
    std::vector<AudioClip*> All() const;

    AudioClip* m_Beep = nullptr;
    AudioClip* m_Hum = nullptr;
    AudioClip* m_Engine = nullptr;
    AudioClip* m_Click = nullptr;
    std::vector<AudioClip*> m_GameClips;
    std::vector<uint8_t> m_HumBytes;
};
