#pragma once

#include "Foundation/Math/Matrix4x4.h"

// A fixed stack of 16 matrices: a new (or reset) stack has depth 1 with the identity in slot 0,
// and its top is slot depth - 1. A push stores the matrix in the top slot and raises the depth,
// so at most 15 matrices are saved; a pop lowers it again. A push on a full stack and a pop on
// an empty one log an error and change nothing.
class MatrixStack
{
public:
    enum { kMaxDepth = 16 };

    MatrixStack();
    void Reset();
    void Push(const Matrix4x4f& matrix);
    void Pop();
    const Matrix4x4f& GetTop() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int m_Depth = 1;
};

// The three process-wide stacks behind the scripts' GL.PushMatrix and GL.PopMatrix. Pushing
// saves the device's view, world and projection matrices; popping pops the world, view and
// projection stacks and sets the device's view, world and projection matrices from their
// tops, in this order.
// Nothing reaches a device while there is none. Main thread only.
void PushDeviceMatrices();
void PopDeviceMatrices();
void ResetDeviceMatrixStacks();
const MatrixStack& GetViewMatrixStack();
const MatrixStack& GetWorldMatrixStack();
const MatrixStack& GetProjectionMatrixStack();
