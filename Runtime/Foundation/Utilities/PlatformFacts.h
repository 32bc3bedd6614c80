#pragma once

// Fixed facts about the player's platform, as scripts and the hardware report see them. They
// describe the handheld player this engine stands for, whatever machine it runs on.

// The runtime platform code of this player (the handheld player: 8).
int GetRuntimePlatformCode();
bool SupportsAccelerometer();
bool SupportsLocationService();
// The device type (1: handheld), also for tablets.
int GetDeviceType();
// The motion hardware of the host: an accelerometer (its samples come from the platform's
// input: a scripted input file headless), no gyroscope and no device-motion fusion.
bool HasGyroscope();
bool HasDeviceMotion();
// Location services are enabled by the user and the compass offers headings; readings come
// from the platform's input.
bool AreLocationServicesEnabled();
bool IsHeadingAvailable();
