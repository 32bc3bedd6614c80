/*
 * Keeps three file-local matrix stacks and copies matrices between them and the current graphics
 * device. Saving reads the device's view, world and projection matrices and pushes one on each
 * stack; restoring pops all three and writes their tops back. Because the three move together,
 * their depths stay equal.
 */
#include "GfxDevice/MatrixStack.h"

#include "GfxDevice/GfxDevice.h"

#include "Foundation/Logging/LogAssert.h"

namespace
{
MatrixStack gViewStack, gWorldStack, gProjectionStack;
} // namespace

MatrixStack::MatrixStack()
{
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetIdentity();
}

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // The save goes into the current top slot before the depth rises: at depth 1 it fills slot 0
    // and leaves depth 2, so the matching pop makes slot 0 the top again.
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

void PushDeviceMatrices()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Returning before any push leaves all three depths unchanged.
    if (!device)
        return;
    Matrix4x4f matrix;
    device->GetViewMatrix(matrix);
    gViewStack.Push(matrix);
    device->GetWorldMatrix(matrix);
    gWorldStack.Push(matrix);
    device->GetProjectionMatrix(matrix);
    gProjectionStack.Push(matrix);
}

void PopDeviceMatrices()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    gWorldStack.Pop();
    gViewStack.Pop();
    gProjectionStack.Pop();
    // The view first: setting it resets the world.
    device->SetViewMatrix(gViewStack.GetTop());
    device->SetWorldMatrix(gWorldStack.GetTop());
    device->SetProjectionMatrix(gProjectionStack.GetTop());
}

void ResetDeviceMatrixStacks()
{
    gViewStack.Reset();
    gWorldStack.Reset();
    gProjectionStack.Reset();
}

const MatrixStack& GetViewMatrixStack() { return gViewStack; }
const MatrixStack& GetWorldMatrixStack() { return gWorldStack; }
const MatrixStack& GetProjectionMatrixStack() { return gProjectionStack; }
