#pragma once

// The folder's sounds, from the content folders' sounds files (Sounds.yaml): each clip an
// AudioClip by its stored fields, its samples made by the builder's code from what its
// `m_AudioData` names (a tone, or a synthesized sound of DemoSynth.h by name) and encoded as its
// `m_Type` says (16-bit PCM WAV or Ogg Vorbis). A clip streamed from a file (`m_Stream` 2) keeps
// its bytes in the first level's shared assets' resource image, the clip where they lie. The
// demo's file gives "Beep", "Hum" (streamed), "Engine" (3D) and "Click"; the game's folder holds
// the game's file's clips after those.
#include <cstdint>
#include <string>
#include <vector>

class AudioClip;
class Object;
struct DemoDataOptions;

class DemoAudioAssets
{
public:
    DemoAudioAssets() = default;
    DemoAudioAssets(const DemoAudioAssets&) = delete;
    DemoAudioAssets& operator=(const DemoAudioAssets&) = delete;
    ~DemoAudioAssets();
    // The clips of the demo's sounds file, and of the game's for the game's folder (none when the
    // audio classes are not registered); the streamed clips name resourceImageName as where their
    // bytes lie once WriteResourceImage wrote them. False with "file:line:col: message" for a
    // content fault.
    bool Make(const std::string& resourceImageName, const DemoDataOptions& options, std::string* error);
    void Collect(std::vector<Object*>& out) const;
    // The streamed clips' bytes, one after another, in the resource image beside the shared assets file.
    bool WriteResourceImage(const std::string& sharedAssetsPath, std::string* error) const;
    // The clip of that name, or null.
    AudioClip* Find(const char* name) const;

private:
    std::vector<AudioClip*> m_Clips;
    std::vector<uint8_t> m_ResourceBytes;
    bool m_Streams = false;
};
