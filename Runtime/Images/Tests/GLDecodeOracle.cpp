/*
 * Runs compressed image data through the GL driver and returns the pixels it produced. Get builds
 * a single instance on first use, and Init sets up the context, program, framebuffer and target
 * texture that later Decode calls share. Decode does not make the context current itself, so it
 * depends on the one Init made current still being so on the calling thread.
 */
#include "GLDecodeOracle.h"

#include "GLContext/GLContext.h"

#include <GLES3/gl3.h>

#include <cstdio>

namespace
{
// Needs no vertex buffer: ids 0 to 3 give corners (0,0), (1,0), (0,1) and (1,1), which as a
// triangle strip cover the whole viewport.
const char* kVertexShader = R"(#version 300 es
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pixel centres lie at .5, so 2.5 truncates to texel 2: each target pixel takes exactly one texel,
// unfiltered.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform highp sampler2D image;
out vec4 color;
void main()
{
    color = texelFetch(image, ivec2(gl_FragCoord.xy), 0);
}
)";

// A failed compile is only printed here. The shader is still returned, and the link status read in
// Init then reports the failure.
unsigned Compile(GLenum kind, const char* text)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "oracle shader: %s\n", log);
    }
    return shader;
}
}

GLDecodeOracle* GLDecodeOracle::Get()
{
    // The initializer runs once, so a failed Init leaves null for the rest of the process and is
    // not retried.
    static GLDecodeOracle* oracle = [] {
        GLDecodeOracle* made = new GLDecodeOracle();
        if (!made->Init())
        {
            delete made;
            return static_cast<GLDecodeOracle*>(nullptr);
        }
        return made;
    }();
    return oracle;
}

bool GLDecodeOracle::Init()
{
    GLContextSettings settings;
    settings.apiLevel = 3;
    settings.width = 16;
    settings.height = 16;
    GLContext* context = CreateGLContext(settings);
    if (!context || GetGLContextAPILevel(context) < 3 || !MakeGLContextCurrent(context))
        return false;
    m_Program = glCreateProgram();
    glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(m_Program);
    GLint linked = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    glGenFramebuffers(1, &m_Framebuffer);
    glGenTextures(1, &m_Target);
    return linked != 0;
}

std::vector<uint8_t> GLDecodeOracle::Decode(uint32_t internalFormat, int width, int height, const std::vector<uint8_t>& data)
{
    // Drains errors left by earlier calls, so that the check after the upload speaks for this
    // upload alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GLsizei(data.size()), data.data());
    std::vector<uint8_t> pixels;
    if (glGetError() == GL_NO_ERROR)
    {
        glBindTexture(GL_TEXTURE_2D, m_Target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Target, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(m_Program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(glGetUniformLocation(m_Program, "image"), 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        pixels.resize(size_t(width) * size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (glGetError() != GL_NO_ERROR)
            pixels.clear();
    }
    glDeleteTextures(1, &texture);
    return pixels;
}
