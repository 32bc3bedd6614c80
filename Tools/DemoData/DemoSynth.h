#pragma once
// The game's sounds and music, synthesized from code: the ride's loops (engine, roll, platform,
// air), its one-shot sounds (crash, impact, finish), the menus' (medal, click) and a music loop
// for the menus and for each of the five worlds, each by its name (the clips' records, their 3D
// flags, load types and formats, are the game's sounds file's). Every clip is mono at
// kDemoGameClipRate; loops join their end to their start without a step, one-shot sounds fade to
// silence.
#include <string>
#include <vector>

const int kDemoGameClipRate = 22050;
// The music loops: four bars of four beats at 120 beats a minute.
const double kDemoMusicSeconds = 8.0;
// The engine's fundamental: 110 whole cycles in its one-second loop.
const double kDemoRideEngineHertz = 110.0;

struct DemoGameClip
{
    const char* name;
    double seconds;
    bool loop;
};

// The sounds the synthesizer makes, by the names the game's sounds file (Sounds.yaml) gives its
// clips' samples: "RideEngine", "RideRoll", "RidePlatform", "RideAir", "RideCrash", "RideImpact",
// "RideFinish", "MenuMedal", "MenuClick", "MusicMenu", "MusicWorld1" … "MusicWorld5".
const std::vector<DemoGameClip>& GetDemoGameClips();
// The clip's samples in -1 … 1, seconds × rate of them; empty for a name not in the list. The
// same samples on every call (the noise comes from fixed seeds).
std::vector<float> SynthesizeDemoGameClip(const std::string& name);
// The music loop of a world (1 to 5; any other number gets the menus' loop).
const char* DemoWorldMusic(int world);
