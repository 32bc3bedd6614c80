#pragma once

#include <string>
#include <vector>

// What the player was asked to do on its command line.
struct PlayerOptions
{
    std::string dataFolder;     // the folder holding "Managed/"
    int frames = -1;            // quit after this many presented frames (-1: no limit)
    double seconds = 0.0;       // quit after this run time (0: no limit)
    bool window = false;
    std::string screenshotPath;
    int apiLevel = 3;
    int msaaSamples = 0;
    int targetFrameRate = -1;   // -1: not set (30 per second)
    std::string inputPath;      // scripted input file
    std::string recordInputPath; // the run's input is recorded here; empty: not recorded
    std::string statsUrl;       // where the hardware report goes; empty: none is made
    std::string audioWavPath;   // the audio mix is written here; empty: no file
    int netHostPort = 0;        // run as a network server on this port (0: not)
    std::string netJoinAddress; // connect as a network client to this address (empty: not)
    int netJoinPort = 0;
    bool netJoinMaster = false; // join the first host the master server lists
    std::string netMasterAddress; // the master server: a host registers there (empty: default)
    int netMasterPort = 0;
    bool netRelay = false;      // host and join through the relay proxy
    std::string netProxyAddress; // the relay proxy, a numeric IPv4 address (empty: default)
    int netProxyPort = 0;
    bool stateHash = false;     // print the simulated state's hash after every player-loop step
    // Test-only (ORBEL_TEST_SCREENSHOT_FRAMES): the presented frames (the nth as --frames n ends)
    // written as screenshots of their own beside the --screenshot path, instead of the last one.
    std::vector<int> screenshotFrames;
};

const PlayerOptions& GetPlayerOptions();
void SetPlayerOptions(const PlayerOptions& options);

struct ScriptedInputEvent;
// The parsed scripted input the player replays frame by frame.
void SetScriptedInput(std::vector<ScriptedInputEvent> events);
