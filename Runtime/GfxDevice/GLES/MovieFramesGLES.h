#pragma once

// The plain-GL work of the movie layer (Platform/Video), kept with the GL devices so that the GL
// headers stay here: the two textures a movie plays into, and the full-screen movie drawn over the
// game view (ES 2.0 and above). Frames are blue-first rows, top row first.

// Two texture names into names[0] and names[1]; deleting zeroes them (nothing when names[0] is 0).
void CreateMovieTexturesGLES(unsigned names[2]);
void DeleteMovieTexturesGLES(unsigned names[2]);
// Uploads width x height blue-first pixels into the texture, linear and clamped.
void UploadMovieTextureGLES(unsigned name, int width, int height, const void* pixels);

// The full-screen movie's program from its two stage texts, compiled and linked through the
// device's own steps (which log the GL's error text), with the position at attribute 0 and the
// texture coordinate at 1; 0 when a stage fails to compile or the program to link.
unsigned MakeMovieProgramGLES(const char* vertexSource, const char* fragmentSource);
// The texture the full-screen movie's frames go into.
unsigned CreateMovieFrameTextureGLES();
// Sets the viewport and plain state for the full-screen movie and clears to the colour.
void ClearMovieScreenGLES(int targetWidth, int targetHeight, const float color[4]);
// Draws the frame texture with the program as a quad of half extents (x, y) in clip space; with
// upload, width x height pixels go into the texture first (linear and clamped).
void DrawMovieFrameGLES(unsigned program, unsigned texture, bool upload, int width, int height, const void* pixels,
                        float x, float y);
