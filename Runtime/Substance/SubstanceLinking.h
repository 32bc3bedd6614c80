#pragma once

#include "Substance/SubstanceSystem.h"

#include <set>
#include <string>

class ProceduralMaterial;
class ProceduralTexture;

// Links a batch of materials into one linked package and one kit handle that every material that
// succeeds shares; the others are marked unsupported. One packing runs at a time.
void PackSubstances(SubstanceMaterialList& materials);

// The output cache of materials with loading behaviours 4 and 5: one folder of the download cache
// per material, one "%u.cache" file per output.
std::string GetSubstanceCacheEntryName(const ProceduralMaterial& material);
bool IsCachedDataAvailable(ProceduralMaterial& material);
// Reads every cached output into the system's current request; true when all were there.
bool LoadCachedOutputs(ProceduralMaterial& material, SubstanceSystem& system, std::set<uint32_t>& cached);
void SaveCachedOutputs(ProceduralMaterial& material, const SubstanceOutputMap& outputs, const std::set<uint32_t>& skip);

// The inputs' values as preset text, and preset text queued as input changes (false when the
// text is not a preset of version 1.0).
std::string GetPresets(ProceduralMaterial& material);
bool SetPresets(ProceduralMaterial& material, const std::string& text);

// The first generated texture of that name, else null.
ProceduralTexture* GetGeneratedTexture(ProceduralMaterial& material, const std::string& name);
