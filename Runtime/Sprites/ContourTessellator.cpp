/*
 * Feeds contours to the GLU tessellator and gathers the resulting triangle corners through its
 * callbacks. The object passes itself as polygon data, which is how the static callbacks reach its
 * storage, corner list and failure flag. Calls must nest as polygon, contour, points, and corners
 * pile up over successive polygons.
 */
#include "Sprites/ContourTessellator.h"

#include <GL/glu.h>

namespace
{
// The primitive type can be ignored because OnEdgeFlag leaves separate triangles as the only kind.
void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEnd(void*) {}
// Installing an edge-flag callback makes the tessellator hand out separate triangles only.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}
} // namespace

ContourTessellator::ContourTessellator(Winding winding)
{
    m_Tess = gluNewTess();
    if (m_Tess == nullptr)
        return;
    gluTessCallback(m_Tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(m_Tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(m_Tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(m_Tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&ContourTessellator::OnVertex));
    gluTessCallback(m_Tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&ContourTessellator::OnCombine));
    gluTessCallback(m_Tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&ContourTessellator::OnError));
    // Where two squares wound the same way overlap, the winding number is 2: outside by the odd
    // rule, inside by the non-zero one.
    gluTessProperty(m_Tess, GLU_TESS_WINDING_RULE, winding == kWindingOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    gluTessNormal(m_Tess, 0.0, 0.0, 1.0);
}

ContourTessellator::~ContourTessellator()
{
    if (m_Tess != nullptr)
        gluDeleteTess(m_Tess);
}

void ContourTessellator::BeginPolygon() { gluTessBeginPolygon(m_Tess, this); }
void ContourTessellator::BeginContour() { gluTessBeginContour(m_Tess); }
void ContourTessellator::EndContour() { gluTessEndContour(m_Tess); }
void ContourTessellator::EndPolygon() { gluTessEndPolygon(m_Tess); }

void ContourTessellator::AddPoint(double x, double y)
{
    double* vertex = NewVertex(x, y);
    // Passed twice: once as the coordinates, once as the pointer OnVertex gets back.
    gluTessVertex(m_Tess, vertex, vertex);
}

double* ContourTessellator::NewVertex(double x, double y)
{
    double* vertex = m_Storage.emplace_back();
    vertex[0] = x;
    vertex[1] = y;
    vertex[2] = 0.0;
    return vertex;
}

void ContourTessellator::OnVertex(void* vertex, void* data)
{
    static_cast<ContourTessellator*>(data)->m_Corners.push_back(static_cast<const double*>(vertex));
}

// Called where contour edges cross and a new vertex is needed; the weights go unused, as a vertex
// carries only its position.
void ContourTessellator::OnCombine(double coords[3], void*[4], float[4], void** out, void* data)
{
    *out = static_cast<ContourTessellator*>(data)->NewVertex(coords[0], coords[1]);
}

void ContourTessellator::OnError(unsigned, void* data)
{
    static_cast<ContourTessellator*>(data)->m_Failed = true;
}
