#pragma once

class TexEnv;

namespace Vexil
{
class PropertySheet;

// Starts the shader system's shared state on the first call: the global property sheet, the
// six default texture environments and the global LOD limit (the largest int). The clean-up releases them, forgets the last parsed
// shader name and frees the property-name, tag and keyword registries; a later start makes
// them anew.
void InitializeShaderSystem();
void CleanupShaderSystem();

// The sheet of values set for every shader; null while the shader system is not started.
PropertySheet* GetGlobalProperties();
// The environment lookups fall back to for a dimension code (codes outside 0-5 give code 0's).
TexEnv& GetDefaultTexEnv(int dimension);
}
