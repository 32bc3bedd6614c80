// Vertex buffers and the streaming buffer of both GLES devices.
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES20/DynamicVBOGLES2.h"
#include "GfxDevice/GLES20/VBOGLES2.h"
#include "GfxDevice/GLES30/DynamicVBOGLES3.h"
#include "GfxDevice/GLES30/VBOGLES3.h"

#include "Foundation/Memory/Allocation.h"

// Makes and deletes vertex buffers with the ES 2.0 or ES 3.0 class that m_IsES3 picks, and keeps
// one streaming buffer that is built on first request and then handed to later callers until it is
// destroyed.
VBO* GfxDeviceGLESBase::CreateVBO()
{
    VBO* vbo = m_IsES3 ? static_cast<VBO*>(ORBEL_NEW(GLES3VBO, kMemVertexData)()) : static_cast<VBO*>(ORBEL_NEW(GLES2VBO, kMemVertexData)());
    AddVBOToList(vbo);
    return vbo;
}

void GfxDeviceGLESBase::DeleteVBO(VBO* vbo)
{
    if (vbo)
        ORBEL_DELETE(vbo, kMemVertexData);   // the destructor unlinks it
}

DynamicVBO* GfxDeviceGLESBase::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = m_IsES3 ? static_cast<DynamicVBO*>(ORBEL_NEW(DynamicGLES3VBO, kMemDynamicGeometry)())
                               : static_cast<DynamicVBO*>(ORBEL_NEW(DynamicGLES2VBO, kMemDynamicGeometry)());
    return m_DynamicVBO;
}

void GfxDeviceGLESBase::DestroyDynamicVBO()
{
    if (m_DynamicVBO)
        ORBEL_DELETE(m_DynamicVBO, kMemDynamicGeometry);
    // GetDynamicVBO takes a null pointer as the sign to build a buffer, and a second destroy then
    // does nothing.
    m_DynamicVBO = nullptr;
}
