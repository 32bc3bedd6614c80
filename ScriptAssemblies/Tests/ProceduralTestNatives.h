#pragma once
// What the C# procedural material tests cannot set up through the script API: a procedural
// material of a known graph with its archive and outputs.

class ProceduralMaterial;

// A material "Graph" of a graph of our kit with five inputs and two outputs:
//   "mix" (float, 0 to 1, stored 0.25) blends a gradient across x into a gradient across y,
//     both black to white, into the 8 x 4 raw output "Blend" (output type 3);
//   "flag" (boolean kept as a float, stored 0.6), "style" (enumeration of the items 3 "Flat",
//     5 "Round" and 9 "Sharp", stored 5), "tint" (float4 (0.1, 0.2, 0.3, 0.4), components "Red",
//     "Green", "Blue", "Alpha") shown by the 4 x 4 output "Tint" (format 3, not raw) and "image"
//     (an image input without a texture).
// Readable or not; with a broken archive, linking the material fails.
ProceduralMaterial* ProceduralTest_MakeMaterial(bool readable, bool brokenArchive);
// Destroys the material with its outputs and its archive.
void ProceduralTest_DestroyMaterial(ProceduralMaterial* material);
