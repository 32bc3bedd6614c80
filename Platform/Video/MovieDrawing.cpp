// Drawing the full-screen movie's frame over the game view (ES 2.0 and above); the GL work is the
// GL devices' (GfxDevice/GLES/MovieFramesGLES).
#include "Video/FullScreenMovie.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/GLES/MovieFramesGLES.h"

namespace
{
const char kMovieVertexShader[] =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_uv;\n"
    "varying vec2 v_uv;\n"
    "void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
// Frames are uploaded as they are decoded, blue first: the shader puts red back in front.
const char kMovieFragmentShader[] =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_frame;\n"
    "void main() { gl_FragColor = texture2D(u_frame, v_uv).bgra; }\n";

struct MovieDrawState
{
    unsigned program = 0;
    unsigned texture = 0;
    const MovieFrame* uploaded = nullptr;
    double uploadedTime = -1;
    bool failed = false;
};
MovieDrawState gMovieDraw;

} // namespace

// Compiling and linking go through the device's own steps, which log the GL's error text.
unsigned MakeMovieProgram(const char* vertexSource, const char* fragmentSource)
{
    const unsigned program = MakeMovieProgramGLES(vertexSource, fragmentSource);
    if (!program)
        ErrorString("The full-screen movie cannot be drawn: its GL program failed to build.");
    return program;
}

namespace
{
bool PrepareMovieDrawing()
{
    if (gMovieDraw.program || gMovieDraw.failed)
        return gMovieDraw.program != 0;
    const unsigned program = MakeMovieProgram(kMovieVertexShader, kMovieFragmentShader);
    gMovieDraw.program = program;
    gMovieDraw.failed = program == 0;
    if (program)
        gMovieDraw.texture = CreateMovieFrameTextureGLES();
    return program != 0;
}

// Half extents of the frame's quad in clip space for the scaling mode: 0 none (the frame's own
// pixels), 1 aspect fit, 2 aspect fill, 3 fill.
void MovieQuadExtent(int scalingMode, int frameW, int frameH, int targetW, int targetH, float& x, float& y)
{
    const float sx = float(targetW) / float(frameW), sy = float(targetH) / float(frameH);
    float scaleX = 1, scaleY = 1;
    switch (scalingMode)
    {
    case 1: scaleX = scaleY = sx < sy ? sx : sy; break;
    case 2: scaleX = scaleY = sx > sy ? sx : sy; break;
    case 3: scaleX = sx; scaleY = sy; break;
    default: break;
    }
    x = float(frameW) * scaleX / float(targetW);
    y = float(frameH) * scaleY / float(targetH);
}
} // namespace

bool DrawFullScreenMovie(int targetWidth, int targetHeight)
{
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    FullScreenMoviePlayer* player = context && context->presented ? context->moviePlayer : nullptr;
    if (player == nullptr || targetWidth <= 0 || targetHeight <= 0)
        return false;
    ClearMovieScreenGLES(targetWidth, targetHeight, player->backgroundColor);
    const MovieFrame* frame = player->currentFrame();
    if (frame == nullptr || !PrepareMovieDrawing())
        return true;
    const bool upload = gMovieDraw.uploaded != frame || gMovieDraw.uploadedTime != frame->time;
    if (upload)
    {
        gMovieDraw.uploaded = frame;
        gMovieDraw.uploadedTime = frame->time;
    }
    float x = 1, y = 1;
    MovieQuadExtent(player->scalingMode, frame->width, frame->height, targetWidth, targetHeight, x, y);
    DrawMovieFrameGLES(gMovieDraw.program, gMovieDraw.texture, upload, frame->width, frame->height,
                       frame->pixels.data(), x, y);
    return true;
}
