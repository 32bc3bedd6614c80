#pragma once
// The two-player demo's ghost of the rider: a prefab of a transform and a network view that
// observes it, kept in the demo's first shared assets, listed with the network manager under its
// asset GUID and with the resources as "Ghost", where the demo's DemoNetRace script loads it to
// network-instantiate it on the host.

#include <vector>

class Object;

// The prefab's game object, then its components; empty when the network view class is not
// registered.
std::vector<Object*> MakeDemoNetGhostPrefab();
// Lists the prefab with the network manager (by GUID) or the resource manager (by path); other
// managers are left alone.
void ConfigureDemoNetGhost(Object& manager, const std::vector<Object*>& ghost);
