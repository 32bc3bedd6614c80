/*
 * Uploads movie frames to GL textures and draws a frame as a textured quad with a small two-stage
 * program. UploadMovieTextureGLES fills either texture of a pair, while DrawMovieFrameGLES fills
 * and draws a single texture itself. Before that draw the program and its texture must exist, and
 * ClearMovieScreenGLES sets the viewport and fixed states it relies on. Nothing is remembered
 * between calls: the caller holds the GL names, and a GL context must be current.
 */
#include "GfxDevice/GLES/MovieFramesGLES.h"

#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#define MOVIE_GL_CHK(call) do { call; CheckOpenGLError(#call, __FILE__, __LINE__); } while (0)

void CreateMovieTexturesGLES(unsigned names[2])
{
    // Zeroed first, so that if GL hands out no names the pair stays 0 and DeleteMovieTexturesGLES
    // does nothing.
    names[0] = names[1] = 0;
    MOVIE_GL_CHK(glGenTextures(2, names));
}

void DeleteMovieTexturesGLES(unsigned names[2])
{
    if (names[0] != 0)
    {
        MOVIE_GL_CHK(glDeleteTextures(2, names));
        names[0] = names[1] = 0;
    }
}

void UploadMovieTextureGLES(unsigned name, int width, int height, const void* pixels)
{
    MOVIE_GL_CHK(glBindTexture(GL_TEXTURE_2D, name));
    // Four-byte pixels always fit this alignment: a row of 3 is 12 bytes. A left-over alignment of
    // 8 would make GL step 16 bytes a row and skew the picture.
    MOVIE_GL_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    // Blue-first pixels as they are, into an RGBA texture.
    MOVIE_GL_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels));
    MOVIE_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    // The default minifying filter needs mipmaps, and with only level 0 uploaded the texture would
    // be incomplete.
    MOVIE_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    MOVIE_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    MOVIE_GL_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    MOVIE_GL_CHK(glBindTexture(GL_TEXTURE_2D, 0));
}

#undef MOVIE_GL_CHK

unsigned MakeMovieProgramGLES(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = 0;
    if (CompileShaderGLES(vs, kGLSLLogVertex, vertexSource) && CompileShaderGLES(fs, kGLSLLogFragment, fragmentSource))
    {
        program = glCreateProgram();
        // Locations take effect only at the next link, so they are bound before it;
        // DrawMovieFrameGLES feeds these same two numbers.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_uv");
        if (!LinkProgramGLES(program, vs, fs))
        {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Reached on success and failure alike. A shader still attached to the program lives on until
    // it is detached or the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

unsigned CreateMovieFrameTextureGLES()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return texture;
}

void ClearMovieScreenGLES(int targetWidth, int targetHeight, const float color[4])
{
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor test and the colour mask but not the viewport, so both are reset
    // for the colour to reach the whole target.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color[0], color[1], color[2], color[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DrawMovieFrameGLES(unsigned program, unsigned texture, bool upload, int width, int height, const void* pixels,
                        float x, float y)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Without upload the texture keeps its last frame and parameters, so a new texture needs
    // upload on its first draw.
    if (upload)
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Rows arrive top first, so the top of the quad samples the texture's first row.
    const float vertices[] = {-x, -y, 0, 1, x, -y, 1, 1, -x, y, 0, 0, x, y, 1, 0};
    // With a buffer bound, the pointers below would be taken as offsets into it instead of
    // addresses in the local array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_frame"), 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices);
    // A vertex is 16 bytes: position, then texture coordinate. Half extents (1, 0.5) put the first
    // at (-1, -0.5) with coordinate (0, 1), and the quad covers the full width and the middle half
    // of the height.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
