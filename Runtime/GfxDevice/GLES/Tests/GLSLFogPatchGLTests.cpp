// Fog variants made by the fog patcher compile and link on the driver at this executable's
// API level, and draw the fog-mixed colour.
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GLSLFogPatch.h"

#include "GLContext/GLContext.h"
#include "TestSupport/DriverResidency.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Level 3 adds the GLSL ES 3.00 pair to the dialects; at other levels the 1.00 pair is tested
// alone.
extern int gTestAPILevel;

namespace
{
// One context serves the whole suite. The tests use it through GL's current-context state and name
// it just to find its back buffer.
GLContext* g_FogContext = nullptr;

// Program texts as the device hands them to the patcher, one pair per GLSL dialect.
const char kVertex100[] =
    "attribute vec4 _glesVertex;\n"
    "uniform highp float _Depth;\n"
    "void main ()\n{\n  gl_Position = vec4 (_glesVertex.xy, _Depth, 1.0);\n}\n";
// Without a #version line the text is GLSL ES 1.00, which ES 2 and ES 3 contexts both compile.
// Fragment shaders have no default float precision and this one declares none, so floats that the
// patcher adds must come with a precision.
const char kFragment100[] =
    "uniform lowp vec4 _Color;\n"
    "void main ()\n{\n  gl_FragColor = _Color;\n}\n";
// #version has to stay ahead of everything but blanks and comments, so a patch that puts
// declarations at the very front of this text would not compile.
const char kVertex300[] =
    "#version 300 es\n"
    "in vec4 _glesVertex;\n"
    "uniform highp float _Depth;\n"
    "void main ()\n{\n  gl_Position = vec4 (_glesVertex.xy, _Depth, 1.0);\n}\n";
const char kFragment300[] =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform lowp vec4 _Color;\n"
    "layout(location = 0) out mediump vec4 _glesFragColor;\n"
    "void main ()\n{\n  _glesFragColor = _Color;\n}\n";

// Returns a shader that the caller must delete, or 0 after adding the driver's messages to log. A
// failed shader is deleted here, so 0 leaves nothing to free.
GLuint Compile(GLenum type, const std::string& text, std::string& log)
{
    GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
        // Appended, so that messages of the vertex and the fragment shader can stand in one log.
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A linked program, or 0 with the driver's messages in log.
GLuint Link(const std::string& vertexText, const std::string& fragmentText, std::string& log)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, log);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, log);
    // Tested after both compiles, so one run shows the errors of both stages. glDeleteShader
    // ignores 0, so both names can be passed whichever stage failed.
    if (!vertex || !fragment)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Takes effect at the next link, so it must come before glLinkProgram. The drawing test feeds
    // its quad to location 0.
    glBindAttribLocation(program, 0, "_glesVertex");
    glLinkProgram(program);
    // An attached shader is just marked for deletion and goes with the program, so callers have
    // the program alone to delete.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof(buffer), nullptr, buffer);
        log += buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

class GLSLFogPatchGL : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GLContextSettings settings;
        settings.apiLevel = gTestAPILevel;
        // The drawing test relies on this size: its viewport is 8 x 8 and it reads pixel (4, 4).
        settings.width = 8;
        settings.height = 8;
        g_FogContext = CreateGLContext(settings);
        ASSERT_NE(g_FogContext, nullptr);
        KeepGLDriverResident();
    }
    static void TearDownTestSuite()
    {
        DestroyGLContext(g_FogContext);
        g_FogContext = nullptr;
    }

    // Each dialect the executable's API level compiles.
    static std::vector<std::pair<const char*, const char*>> Dialects()
    {
        // Pairs of vertex and fragment text. The pointers refer to constant arrays, so copying the
        // list is cheap and the texts outlive it.
        std::vector<std::pair<const char*, const char*>> dialects = {{kVertex100, kFragment100}};
        if (gTestAPILevel == 3)
            dialects.push_back({kVertex300, kFragment300});
        return dialects;
    }
};

// Three modes times two forms per dialect: 6 programs at level 2 and 12 at level 3.
TEST_F(GLSLFogPatchGL, EveryModeAndFormCompilesAndLinks)
{
    for (const auto& dialect : Dialects())
        for (int mode = 1; mode <= 3; ++mode)
            for (bool premultiplied : {false, true})
            {
                // Fresh copies in each pass, because PatchGLSLFog edits both strings in place; a
                // reused string would be patched twice.
                std::string vertex = dialect.first, fragment = dialect.second, log;
                ASSERT_TRUE(PatchGLSLFog(vertex, fragment, mode, premultiplied));
                GLuint program = Link(vertex, fragment, log);
                EXPECT_NE(program, 0u) << "mode " << mode << (premultiplied ? " premultiplied\n" : " plain\n") << log << vertex << fragment;
                // Location queries on program 0 would raise a GL error and add misleading
                // failures.
                if (!program)
                    continue;
                // The driver gives -1 for a uniform that does not affect the output. A location of
                // 0 or more therefore shows that the fog code is in use, not merely declared.
                EXPECT_GE(glGetUniformLocation(program, "_orbel_FogParams"), 0);
                EXPECT_GE(glGetUniformLocation(program, "_orbel_FogColor"), 0);
                glDeleteProgram(program);
            }
}

TEST_F(GLSLFogPatchGL, LinearFogMixesTheColourByClipDepth)
{
    // Fog from 0 to 2 in clip depth: z = -1 / (end - start), w = end / (end - start); at a depth
    // of 0.5 the fog factor is 0.75, so red under blue fog reads (0.75, 0, 0.25).
    const float start = 0.0f, end = 2.0f, depth = 0.5f;
    // With these numbers z is -0.5 and w is 1, and 0.5 x -0.5 + 1 gives the factor 0.75.
    const float fogParams[4] = {0.0f, 0.0f, -1.0f / (end - start), end / (end - start)};
    // 0.75 x 255 = 191.25 and 0.25 x 255 = 63.75, rounded. The colour's alpha is 1, so the plain
    // and the premultiplied form must agree and share this row.
    const int expected[4] = {191, 0, 64, 255};
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

    // The context's own framebuffer is bound by name instead of assuming that it is 0.
    glBindFramebuffer(GL_FRAMEBUFFER, GetGLContextBackBuffer(g_FogContext));
    glViewport(0, 0, 8, 8);
    glDisable(GL_DEPTH_TEST);
    for (const auto& dialect : Dialects())
        for (bool premultiplied : {false, true})
        {
            std::string vertex = dialect.first, fragment = dialect.second, log;
            ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 1, premultiplied));
            GLuint program = Link(vertex, fragment, log);
            ASSERT_NE(program, 0u) << log;
            glUseProgram(program);
            // Uniforms go to the program in use, so glUseProgram comes first. The vertex shader
            // writes w = 1, so _Depth is the clip depth unchanged.
            glUniform1f(glGetUniformLocation(program, "_Depth"), depth);
            glUniform4f(glGetUniformLocation(program, "_Color"), 1.0f, 0.0f, 0.0f, 1.0f);
            glUniform4f(glGetUniformLocation(program, "_orbel_FogColor"), 0.0f, 0.0f, 1.0f, 1.0f);
            glUniform4fv(glGetUniformLocation(program, "_orbel_FogParams"), 1, fogParams);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            // With no buffer bound, glVertexAttribPointer takes quad as a client memory address.
            // GL reads it at the draw, so the array has to live until then.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glDisableVertexAttribArray(0);

            unsigned char pixel[4] = {};
            glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            // One step of tolerance allows for mediump arithmetic and rounding.
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pixel[c], expected[c], 1) << (premultiplied ? "premultiplied" : "plain") << " channel " << c;
            glUseProgram(0);
            glDeleteProgram(program);
        }
    // GL keeps an error recorded until it is asked for, so one query at the end covers the calls
    // of both loops.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}
