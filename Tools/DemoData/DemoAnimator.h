#pragma once

// The demo sign's animator content, stored in the first level's shared assets: the clips
// "SignSwing" (the sign's own rotation about z tilting from -8 to 8 degrees and back in a 2 s
// loop) and "SignRest" (upright, 1 s), and the controller "Sign" whose "Swing" state plays the
// swing twice and cross-fades by exit time into "Rest", which swings again a second later.
#include <string>
#include <vector>

class Object;
class RuntimeAnimatorController;

// The tilt of the swing at a time, in degrees.
float DemoSignSwingTilt(float seconds);

struct DemoSignAnimatorAssets
{
    std::vector<Object*> clips;                     // "SignSwing", "SignRest"
    RuntimeAnimatorController* controller = nullptr; // "Sign"
};

// The sign's clips, then its controller.
void CollectDemoSignAnimatorAssets(const DemoSignAnimatorAssets& sign, std::vector<Object*>& assets);

// Null controller (with the reason in error) when the animator classes are not registered or a
// stored form does not read back.
DemoSignAnimatorAssets MakeDemoSignAnimatorAssets(std::string* error);
