#pragma once

// Disables the vertex attribute arrays the ES 2.0 device uses (position, normal, colour and
// one texture coordinate per texture unit) and forgets which were enabled.
void ResetVertexAttributesGLES2();
