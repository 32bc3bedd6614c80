#pragma once
// The game's sounds and music, synthesized from code: the ride's loops (engine, roll, platform,
// air), its one-shot sounds (crash, impact, finish), the menus' (medal, click) and a music loop
// for the menus and for each of the five worlds. Every clip is mono at kDemoGameClipRate; loops
// join their end to their start without a step, one-shot sounds fade to silence.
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
    bool threeD; // heard from where its source is (the rider's sounds)
};

// The clips in the order they are stored: "RideEngine", "RideRoll", "RidePlatform", "RideAir",
// "RideCrash", "RideImpact", "RideFinish", "MenuMedal", "MenuClick", "MusicMenu",
// "MusicWorld1" … "MusicWorld5".
const std::vector<DemoGameClip>& GetDemoGameClips();
// The clip's samples in -1 … 1, seconds × rate of them; empty for a name not in the list. The
// same samples on every call (the noise comes from fixed seeds).
std::vector<float> SynthesizeDemoGameClip(const std::string& name);
// The music loop of a world (1 to 5; any other number gets the menus' loop).
const char* DemoWorldMusic(int world);
