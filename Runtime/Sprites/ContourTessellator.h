#pragma once
// Triangles of flat 2D contours through the GLU tessellator, for the sprite outlines and the
// polygon collider. No GL context is needed, only the tessellator's callbacks; the tessellator's
// header stays in the .cpp.
#include <deque>
#include <vector>

struct GLUtesselator;

class ContourTessellator
{
public:
    // Which areas of overlapping contours are inside: those wound an odd number of times, or
    // those wound any number of times but none.
    enum Winding
    {
        kWindingOdd,
        kWindingNonZero
    };

    explicit ContourTessellator(Winding winding);
    ~ContourTessellator();
    ContourTessellator(const ContourTessellator&) = delete;
    ContourTessellator& operator=(const ContourTessellator&) = delete;

    // False when the tessellator could not be made; nothing is then handed out.
    bool IsValid() const { return m_Tess != nullptr; }

    void BeginPolygon();
    void BeginContour();
    void AddPoint(double x, double y);
    void EndContour();
    void EndPolygon();

    // True once the tessellator reported an error for any polygon.
    bool Failed() const { return m_Failed; }
    // The triangles' corners, three a triangle, each an (x, y, 0) triple that stays put while the
    // tessellator lives; corners of neighbouring triangles at one point are one pointer.
    const std::vector<const double*>& Corners() const { return m_Corners; }

private:
    static void OnVertex(void* vertex, void* data);
    static void OnCombine(double coords[3], void* neighbours[4], float weights[4], void** out, void* data);
    static void OnError(unsigned error, void* data);
    double* NewVertex(double x, double y);

    GLUtesselator* m_Tess = nullptr;
    // Every vertex handed to the tessellator stays put until it is deleted: its address is what
    // comes back in the vertex callback.
    std::deque<double[3]> m_Storage;
    std::vector<const double*> m_Corners;
    bool m_Failed = false;
};
