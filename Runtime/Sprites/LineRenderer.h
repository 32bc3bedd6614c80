#pragma once

#include "Renderers/Renderer.h"
#include "Sprites/LineBuilder.h"

#include <vector>

// Draws a polyline as a strip facing the camera, its width and colour changing linearly from
// the first point to the last; the points are in world space or the game object's space.
class LineRenderer : public Renderer
{
    ORBEL_CLASS(LineRenderer, Renderer, 120)
    LineRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~LineRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    void UpdateSceneRegistration() override;

    void SetVertexCount(int count);
    void SetPosition(int index, const Vector3f& position);
    int GetVertexCount() const { return int(m_Positions.size()); }
    const Vector3f& GetPosition(int index) const { return m_Positions[size_t(index)]; }
    void SetUseWorldSpace(bool value);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetWidth(float start, float end);
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    const LineParameters& GetParameters() const { return m_Parameters; }

    static void InitializeClass();

private:
    bool m_UseWorldSpace = true;
    LineParameters m_Parameters;
    std::vector<Vector3f, LabelledAllocator<Vector3f, kMemRenderer>> m_Positions;
};

ORBEL_DECLARE_CLASS_ENTRY(LineRenderer);

class Camera;

// The current camera's strip of the points (count at least 2) built into the device's streaming
// buffer and drawn with the renderer's property block; the box takes in the points. False when
// there is no current camera or no buffer.
bool DrawCameraFacingStrip(Renderer& renderer, LineParameters& params, const Vector3f* points, int count, float* box,
                           const VertexChannelBinding& channels);
