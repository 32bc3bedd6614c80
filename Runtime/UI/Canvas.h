#pragma once
// The root (or an inner node) of a retained UI tree of UI renderers laid out by rect transforms.
// A canvas owns the entries of every UI renderer whose nearest canvas it is, batches them into
// one mesh with a sub-mesh per batch and draws that mesh once a frame: over the screen after the
// cameras (mode 0, overlay), or handed to the cameras as one-frame renderers depth-tested among
// the scene (mode 1, camera). Other modes are never drawn. A canvas below another enabled one is
// drawn by its parent where its placeholder entry sorts. Main thread only.

#include "UI/CanvasBatching.h"

#include "Foundation/Math/Matrix4x4.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"

#include <vector>

class Camera;

enum CanvasRenderMode
{
    kCanvasRenderOverlay = 0,
    kCanvasRenderCamera = 1
};

class Canvas : public Behaviour
{
    ORBEL_CLASS(Canvas, Behaviour, 223)
    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void OnTransformChanged(int flags);

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode);
    float GetAlpha() const { return m_Alpha; }
    // Kept in [0, 1].
    void SetAlpha(float alpha);
    bool GetNormals() const { return m_Normals; }
    void SetNormals(bool value) { m_Normals = value; }
    bool GetPositionUVs() const { return m_PositionUVs; }
    void SetPositionUVs(bool value) { m_PositionUVs = value; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    // Never below 0.001.
    void SetScaleFactor(float factor);
    bool GetPixelPerfect() const { return m_PixelPerfect; }

    CanvasElementList& GetElementList() { return m_ElementList; }
    const CanvasBatchOutput& GetBatches() const { return m_Batches; }
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const std::vector<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    float GetSortKey() const { return m_SortKey; }
    // The product of the alphas of this canvas and every parent canvas above it.
    float GetEffectiveAlpha() const;

    void UpdateParentCanvas();
    void UpdateScreenLayout();
    void UpdateWorldToCanvas();
    void RebuildElementList();
    // Brings the entries and the batched mesh up to date; false when nothing is to be drawn.
    bool PrepareBatches();
    void DrawOverlay();
    // Every camera when camera is null.
    void SubmitToCameras(Camera* camera);
    const Matrix4x4f& GetOverlayMatrix();

    static void InitializeClass();
    static void CleanupClass();

private:
    void AddNestedCanvasElement(Canvas& child);
    void SetupOverlayMatrices();
    void DrawOverlayBatch(int index);
    void SubmitBatch(int index, const Matrix4x4f& matrix, int layer, Camera* camera);
    // The child canvas a nested batch stands for, when it is still one of this canvas's.
    Canvas* NestedCanvasOfBatch(int index) const;
    void MarkDirty();

    int m_RenderMode = kCanvasRenderCamera;
    PPtr<Camera> m_Camera;
    float m_Alpha = 1.0f;
    bool m_Normals = false;
    bool m_PositionUVs = false;
    Matrix4x4f m_OverlayMatrix;
    CanvasElementList m_ElementList;
    CanvasBatchOutput m_Batches;
    Canvas* m_ParentCanvas = nullptr;
    float m_SortKey = 0.0f;
    float m_ScaleFactor = 1.0f;
    bool m_PixelPerfect = true;
    std::vector<Canvas*> m_ChildCanvases;
};

// The enabled root canvases, larger world z first (null before the class is initialised).
const std::vector<Canvas*>* GetRootCanvases();

// The three frame steps: the overlay roots' screen layout (early in the frame), the camera
// canvases handed to the cameras (just before rendering), the overlay canvases drawn (after the
// cameras, before the immediate-mode GUI's repaint).
void UpdateCanvasLayouts();
void RenderCameraCanvases();
void RenderOverlayCanvases();

// Enters the UI classes into the class registry: UIRenderer, RectTransform and Canvas.
void RegisterUIClasses();

ORBEL_DECLARE_CLASS_ENTRY(Canvas);
