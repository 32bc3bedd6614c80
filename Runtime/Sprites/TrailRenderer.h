#pragma once

#include "Renderers/Renderer.h"
#include "Sprites/LineBuilder.h"

#include <deque>

// Leaves a fading ribbon behind a moving game object: its world position is recorded with the
// time whenever it has moved far enough, points older than m_Time are dropped, and the points
// are drawn newest first as a camera-facing strip coloured by five keys. With m_Autodestruct
// the game object is destroyed once the trail has faded.
class TrailRenderer : public Renderer
{
    ORBEL_CLASS(TrailRenderer, Renderer, 96)
    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~TrailRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    // The per-frame update: drops old points, records a new one when the object moved.
    void UpdateSceneRegistration() override;
    void OnTransformChangedMessage(int changeFlags);

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool value) { m_Autodestruct = value; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    ColorRGBA32* GetColors() { return m_Colors; }

    int GetPointCount() const { return int(m_Positions.size()); }
    // Newest first.
    const Vector3f& GetPoint(int index) const { return m_Positions[size_t(index)]; }

    static void InitializeClass();

private:
    bool m_Moved = false;
    bool m_HadTrail = false;
    std::deque<Vector3f, LabelledAllocator<Vector3f, kMemRenderer>> m_Positions;
    std::deque<float, LabelledAllocator<float, kMemRenderer>> m_Times;
    float m_TrailBounds[6] = {0, 0, 0, 0, 0, 0};
    ColorRGBA32 m_Colors[5] = {};
    LineParameters m_Parameters;
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
};

ORBEL_DECLARE_CLASS_ENTRY(TrailRenderer);
