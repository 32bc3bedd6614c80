#pragma once
// The sound card as a test has it: SDL's disk driver, whose capture device reads a file the test
// writes, with the kit's output on the sound card so that its record drivers are the card's
// capture devices. The environment and the kit's settings are put back when it goes.
#include "Audio/AudioKit.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class DiskSoundCard
{
public:
    // The capture device hands over these mono float samples.
    DiskSoundCard(const std::string& capturePath, const std::vector<float>& samples)
    {
        {
            std::ofstream file(capturePath, std::ios::binary);
            file.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
        }
        for (Variable& v : m_Variables)
            if (const char* value = std::getenv(v.name))
                v.saved = value, v.had = true;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", capturePath.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        unsetenv("ORBEL_AUDIO_INPUTS");
        AudioKit::SetDefaultOutput(AudioKit::kOutputSoundCard, nullptr);
        AudioKit::SetRecordDrivers(nullptr);
    }
    ~DiskSoundCard()
    {
        AudioKit::SetDefaultOutput(AudioKit::kOutputNoSound, nullptr);
        for (const Variable& v : m_Variables)
            v.had ? setenv(v.name, v.saved.c_str(), 1) : unsetenv(v.name);
        AudioKit::SetRecordDrivers(nullptr);
    }
    DiskSoundCard(const DiskSoundCard&) = delete;
    DiskSoundCard& operator=(const DiskSoundCard&) = delete;

private:
    struct Variable
    {
        const char* name;
        std::string saved;
        bool had;
    };
    Variable m_Variables[4] = {{"SDL_AUDIODRIVER", "", false},
                               {"SDL_DISKAUDIOFILEIN", "", false},
                               {"SDL_DISKAUDIOFILE", "", false},
                               {"ORBEL_AUDIO_INPUTS", "", false}};
};
