/*
 * Builds a small shader program for one kind of texture and draws a full-viewport quad with it,
 * then reads the framebuffer back. The constructor composes the GLSL from the texture kind and API
 * level and fixes the bind target; Draw sets the GL state it depends on before each use. Both need
 * a current GL context, as does the destructor.
 */
#include "TestSupport/GLSampler.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>

GLSampler::GLSampler(SamplerKind kind, bool es3)
{
    std::string vertex = es3 ? "#version 300 es\nin vec2 p; out vec2 uv;" : "attribute vec2 p; varying vec2 uv;";
    // Maps the quad's -1..1 positions to 0..1 texture coordinates: -1 gives 0, 0 gives 0.5 and 1
    // gives 1.
    vertex += " void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* sampler = kind == kSample2D ? "sampler2D" : (kind == kSampleCube ? "samplerCube" : "sampler3D");
    // A cube map or volume is looked up at the uniform d, so the whole viewport shows a single
    // sample; a 2D texture varies over the quad.
    const char* coordinate = kind == kSample2D ? "uv" : "d";
    // GLSL ES 3.00 has no default precision for sampler3D, so one must be declared.
    std::string fragment = es3 ? "#version 300 es\nprecision mediump float; precision mediump sampler3D; in vec2 uv; out vec4 c;"
                               : "precision mediump float; varying vec2 uv;";
    fragment += std::string(" uniform ") + sampler + " t; uniform vec3 d; void main() { ";
    const char* lookup = es3 ? "texture" : (kind == kSampleCube ? "textureCube" : "texture2D");
    fragment += std::string(es3 ? "c" : "gl_FragColor") + " = " + lookup + "(t, " + coordinate + "); }";
    m_Program = glCreateProgram();
    const std::string* texts[2] = {&vertex, &fragment};
    for (int stage = 0; stage < 2; ++stage)
    {
        const GLuint shader = glCreateShader(stage ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        const char* text = texts[stage]->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(m_Program, shader);
        // An attached shader is only marked for deletion here; GL frees it when the program goes.
        glDeleteShader(shader);
    }
    // Attribute locations take effect at linking, so this must come before glLinkProgram. Draw
    // relies on p being at location 0.
    glBindAttribLocation(m_Program, 0, "p");
    glLinkProgram(m_Program);
    GLint linked = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    m_Target = kind == kSample2D ? GL_TEXTURE_2D : (kind == kSampleCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_3D);
}

GLSampler::~GLSampler() { glDeleteProgram(m_Program); }

std::vector<uint8_t> GLSampler::Draw(unsigned name, int width, int height, float dx, float dy, float dz)
{
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(m_Target, name);
    glUseProgram(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "t"), 0);
    // The 2D program doesn't use d, so its location may be -1, which glUniform3f ignores without
    // an error.
    glUniform3f(glGetUniformLocation(m_Program, "d"), dx, dy, dz);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // With no array buffer bound, the last argument below is an address in client memory rather
    // than an offset into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return pixels;
}
