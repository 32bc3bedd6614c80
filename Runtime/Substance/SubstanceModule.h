#pragma once

// Enters the procedural-texture classes into the class registry: substance archives (whose
// graphics start-up makes the substance system), procedural materials and procedural textures.
void RegisterSubstanceClasses();
