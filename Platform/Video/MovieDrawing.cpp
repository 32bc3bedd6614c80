// Drawing the full-screen movie's frame over the game view with plain GL (ES 2.0 and above).
#include "Video/FullScreenMovie.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <GLES2/gl2.h>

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
    GLuint program = 0;
    GLuint texture = 0;
    const MovieFrame* uploaded = nullptr;
    double uploadedTime = -1;
    bool failed = false;
};
MovieDrawState gMovieDraw;

} // namespace

// Compiling and linking go through the device's own steps, which log the GL's error text.
unsigned MakeMovieProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = 0;
    if (CompileShaderGLES(vs, kGLSLLogVertex, vertexSource) && CompileShaderGLES(fs, kGLSLLogFragment, fragmentSource))
    {
        program = glCreateProgram();
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_uv");
        if (!LinkProgramGLES(program, vs, fs))
        {
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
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
    const GLuint program = MakeMovieProgram(kMovieVertexShader, kMovieFragmentShader);
    gMovieDraw.program = program;
    gMovieDraw.failed = program == 0;
    if (program)
        glGenTextures(1, &gMovieDraw.texture);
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
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const float* c = player->backgroundColor;
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    const MovieFrame* frame = player->currentFrame();
    if (frame == nullptr || !PrepareMovieDrawing())
        return true;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gMovieDraw.texture);
    if (gMovieDraw.uploaded != frame || gMovieDraw.uploadedTime != frame->time)
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame->width, frame->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, frame->pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gMovieDraw.uploaded = frame;
        gMovieDraw.uploadedTime = frame->time;
    }
    float x = 1, y = 1;
    MovieQuadExtent(player->scalingMode, frame->width, frame->height, targetWidth, targetHeight, x, y);
    // Rows arrive top first, so the top of the quad samples the texture's first row.
    const float vertices[] = {-x, -y, 0, 1, x, -y, 1, 1, -x, y, 0, 0, x, y, 1, 0};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(gMovieDraw.program);
    glUniform1i(glGetUniformLocation(gMovieDraw.program, "u_frame"), 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}
