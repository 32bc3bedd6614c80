#pragma once
// Writes the demo data folder's two small asset bundles into its "Raw" folder: "demo.orbel3d",
// an uncompressed bundle file the player opens in place, and "demo-compressed.orbel3d", a
// compressed web file to load from memory. Each holds one bundle object listing a text asset
// under "assets/readme.txt".
#include <string>

bool WriteDemoBundles(const std::string& dataFolder, std::string* error);
