#pragma once

// The graphics device and the main display as the player loop reaches them, installed once the
// device exists and removed before it is destroyed. Until cameras render, the render step
// clears the main display to the player's clear colour.
void InstallPlayerLoopDevice();
void RemovePlayerLoopDevice();
