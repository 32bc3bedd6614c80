/*
 * Draws the game's texture as a screen-filling quad into one of three capture textures and reads
 * the result back into the pixel buffer of the same slot. The constructor builds the GL program,
 * the recorder and the slots; if a slot fails, the later ones stay unset and Grab() does nothing.
 * Each Grab() first pushes the frame drawn by an earlier call, moves to the next slot if the
 * recorder took it, and then draws the new frame. Construction, Grab() and destruction all issue
 * GL calls, so the same context must be current for them.
 */
#include "ScreenRecorder/ScreenGrabber.h"

#include <GLES2/gl2.h>

#include <vector>

// Names and locations of the GL objects behind the draw. program stays 0 when a shader does not
// compile or the link fails, and IsComplete() then answers false.
struct GrabProgram
{
    int width = 0, height = 0;
    GLuint program = 0;
    GLint position = -1, texCoord = -1, sampler = -1;
    GLuint framebuffer = 0;
    GLuint vertexBuffer = 0, indexBuffer = 0;
};

namespace
{
// Four corners of x, y, z, u, v. The bottom corners (y = -1) carry v = 1 and the top ones v = 0,
// which turns the picture over: glReadPixels starts at the bottom row, and that row was sampled at
// the source's v = 1 edge.
const GLfloat kGrabQuad[20] = {-1, 1, 0, 0, 0, -1, -1, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1, 0, 1, 0};
const GLushort kGrabQuadIndices[6] = {0, 1, 2, 0, 2, 3};
const char* const kGrabVertexShader =
    "attribute mediump vec3 a_position;\n"
    "attribute mediump vec2 a_texCoord;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vec4(a_position, 1.0);\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";
const char* const kGrabFragmentShader =
    "uniform sampler2D s_texture;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D( s_texture, v_texCoord );\n"
    "}\n";

// Returns 0 after a failed compile, so the caller tests the name alone. The version directive goes
// in as the first string because GLSL wants it ahead of all other code.
GLuint CompileGrabShader(GLenum type, const char* body)
{
    const char* sources[2] = {"#version 100 \n", body};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing NUL, so 1 means an empty log.
    if (length > 1)
    {
        std::vector<char> log(length);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        RecorderPrint("Error compiling shader:\n%s\n", log.data());
    }
    glDeleteShader(shader);
    return 0;
}

// A failed compile or link leaves grab.program 0 but still creates the framebuffer and both
// buffers, which the destructor deletes either way.
void MakeGrabProgram(GrabProgram& grab, int width, int height)
{
    grab.width = width;
    grab.height = height;
    const GLuint vertex = CompileGrabShader(GL_VERTEX_SHADER, kGrabVertexShader);
    const GLuint fragment = CompileGrabShader(GL_FRAGMENT_SHADER, kGrabFragmentShader);
    if (vertex && fragment)
    {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (!status)
        {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            // At least one zero byte is kept, so the print gets a valid string even without a log.
            std::vector<char> log(length > 1 ? length : 1, '\0');
            glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
            RecorderPrint("Error linking program:\n%s\n", log.data());
            glDeleteProgram(program);
            program = 0;
        }
        grab.program = program;
    }
    // A linked program keeps its attached shaders alive: deleting them here only marks them, and
    // they go when the program does.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    if (grab.program)
    {
        grab.position = glGetAttribLocation(grab.program, "a_position");
        grab.texCoord = glGetAttribLocation(grab.program, "a_texCoord");
        grab.sampler = glGetUniformLocation(grab.program, "s_texture");
    }
    glClearColor(0, 0, 0, 0);
    glGenFramebuffers(1, &grab.framebuffer);
    glGenBuffers(1, &grab.vertexBuffer);
    glGenBuffers(1, &grab.indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, grab.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kGrabQuad), kGrabQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, grab.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kGrabQuadIndices), kGrabQuadIndices, GL_STATIC_DRAW);
}
} // namespace

PixelBufferRef MakePixelBuffer(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    PixelBufferRef buffer(new PixelBuffer);
    buffer->width = width;
    buffer->height = height;
    buffer->bytesPerRow = width * 4;
    // Widened before the multiplication by the height. 1280 x 720 gives 5120 bytes per row and
    // 3,686,400 in all.
    buffer->pixels.assign(size_t(buffer->bytesPerRow) * height, 0);
    return buffer;
}

// The recorder is made before the slots, so a return out of the loop can leave
// HasProgramAndRecorder() true while IsComplete() is false.
ScreenGrabber::ScreenGrabber(int width, int height, int frameRate, float quality, int jpegMode)
    : m_Width(width), m_Height(height), m_FrameRate(frameRate), m_Mode(jpegMode)
{
    m_Program.reset(new GrabProgram);
    MakeGrabProgram(*m_Program, width, height);
    if (jpegMode != 0)
        m_Recorder = ScreenRecorder::MakeJPEGRecorder(quality, width, height);
    else
        m_Recorder = ScreenRecorder::MakeMP4Recorder(float(frameRate), quality, width, height);
    // Linux has no texture cache sharing a pixel buffer's memory with a GL texture: each buffer
    // gets a texture of its own, read back after the draw.
    for (int i = 0; i < 3; ++i)
    {
        m_PixelBuffers[i] = MakePixelBuffer(width, height);
        if (!m_PixelBuffers[i])
        {
            RecorderPrint("Failed to create CVPixelBuffer");
            return;
        }
        glGenTextures(1, &m_Textures[i]);
        glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR)
        {
            RecorderPrint("ScreenRecorder: Error at CVOpenGLESTextureCacheCreateTextureFromImage %d", int(error));
            glDeleteTextures(1, &m_Textures[i]);
            m_Textures[i] = 0;
            return;
        }
    }
}

// The pixel buffers are shared references: one the writer still holds outlives the reset here and
// is freed with its last reference.
ScreenGrabber::~ScreenGrabber()
{
    for (int i = 0; i < 3; ++i)
    {
        m_PixelBuffers[i].reset();
        if (m_Textures[i])
            glDeleteTextures(1, &m_Textures[i]);
    }
    m_Recorder.reset();
    if (m_Program)
    {
        if (m_Program->program)
            glDeleteProgram(m_Program->program);
        glDeleteFramebuffers(1, &m_Program->framebuffer);
        glDeleteBuffers(1, &m_Program->vertexBuffer);
        glDeleteBuffers(1, &m_Program->indexBuffer);
    }
}

// Weaker than IsComplete(): it can be true although the program did not link or a slot is empty.
bool ScreenGrabber::HasProgramAndRecorder() const
{
    return m_Program && m_Recorder;
}

bool ScreenGrabber::IsComplete() const
{
    if (!m_Program || !m_Program->program || !m_Recorder)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!m_PixelBuffers[i] || !m_Textures[i])
            return false;
    return true;
}

// Frames reach the recorder one call late. From index 0, the first call only draws into slot 0;
// the second pushes slot 0, steps to 1 and draws there; after slot 2 the index returns to 0.
void ScreenGrabber::Grab(unsigned textureName)
{
    if (!IsComplete())
        return;
    if (m_Pending)
    {
        // Any answer but 1 keeps the index, and the refused frame is then drawn over.
        if (m_Recorder->pushPixelBuffer(m_PixelBuffers[m_Index]) == 1)
            m_Index = (m_Index + 1) % 3;
        m_Pending = false;
    }
    // The writer still holds this buffer (its frame is not written yet): drawing into it would
    // change a frame already handed over, so this frame is dropped.
    if (m_PixelBuffers[m_Index].use_count() > 1)
        return;
    // Like the return above, this one leaves m_Pending false: the next call pushes nothing and
    // tries the same slot again.
    if (textureName == 0 || !glIsTexture(textureName))
    {
        RecorderPrint("ScreenRecorder: %u is not a texture; the frame is dropped", textureName);
        return;
    }
    // Of the state touched below, just these two bindings are put back at the end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_SavedRenderbuffer);
    const GrabProgram& grab = *m_Program;
    glBindBuffer(GL_ARRAY_BUFFER, grab.vertexBuffer);
    // With a buffer bound, the last argument is a byte offset into it: five 4-byte floats make the
    // stride of 20, and u, v start after three of them, at 12.
    glVertexAttribPointer(grab.position, 3, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(grab.texCoord, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(grab.position);
    glEnableVertexAttribArray(grab.texCoord);
    // Nothing clears the target, so the quad must replace each pixel; these tests and blending
    // could drop or mix some.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, grab.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Textures[m_Index], 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    bool drawn = false;
    if (status != GL_FRAMEBUFFER_COMPLETE)
        RecorderPrint("Frame buffer is not complete, %d\n", int(status));
    else
    {
        // The viewport has the capture size, whatever the source's size, and this is what scales
        // the picture.
        glViewport(0, 0, m_Width, m_Height);
        glUseProgram(grab.program);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, grab.indexBuffer);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureName);
        // Sets the sampler to texture unit 0. It must follow glUseProgram, as uniforms go to the
        // program in use.
        glUniform1i(grab.sampler, 0);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        // No memory is shared with the buffer here: its pixels are read back. The quad turned
        // the picture, so the first row read is the picture's top.
        PixelBuffer& buffer = *m_PixelBuffers[m_Index];
        // Rows of width * 4 bytes are multiples of 4 already, so no padding is added and they
        // match bytesPerRow.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.pixels.data());
        drawn = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_SavedFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(m_SavedRenderbuffer));
    // A frame that could not be drawn is not handed to the writer.
    m_Pending = drawn;
}
