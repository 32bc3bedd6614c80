// A polygon collider of one concave 64-point path (a star of 32 points and 32 notches) rebuilds
// its shapes: the path mapped into body space, tessellated by the odd rule, the triangles merged
// into convex pieces of at most 8 vertices, checked and made fixtures on its body. Beside it, the
// raw GLU tessellation of the same path into triangles, with nothing else; the ratio is what the
// collider adds to the tessellator. Each rebuild is followed by a world step, as in a game: the
// library files new proxies in a move buffer that only a step empties, and removing a proxy scans
// that buffer, so rebuilds without steps between them grow slower and slower. The step of the
// body alone is measured too, to be taken off.
#include <benchmark/benchmark.h>

#include "PhysicsBenchmarkRuntime.h"

#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Rigidbody2D.h"

#include <GL/glu.h>
#include <box2d/box2d.h>

#include <cmath>
#include <deque>
#include <vector>

namespace
{
const int kPoints = 64;

std::vector<Vector2f> StarPath()
{
    std::vector<Vector2f> points;
    for (int i = 0; i < kPoints; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(kPoints);
        const float radius = i % 2 == 0 ? 2.0f : 1.2f;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

struct EngineScene
{
    PolygonCollider2D* polygon = nullptr;
    EngineScene()
    {
        StartPhysicsBenchmarkRuntime(nullptr, &RegisterPhysics2DClasses, kPhysics2DSettingsIndex, Physics2DSettings::kClassID);
        static const char* const kPlain[] = {"Transform", nullptr};
        GameObject& object = CreateGameObject("Star", kPlain);
        AddComponentByClassID(object, Rigidbody2D::kClassID, nullptr);
        polygon = static_cast<PolygonCollider2D*>(AddComponentByClassID(object, PolygonCollider2D::kClassID, nullptr));
        const std::vector<Vector2f> path = StarPath();
        polygon->GetPolygon().SetPoints(path.data(), uint32_t(path.size()));
        polygon->RefreshShape();
    }
    ~EngineScene() { StopPhysicsBenchmarkRuntime(); }
};

void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEnd(void*) {}
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    static_cast<std::vector<const GLdouble*>*>(data)->push_back(static_cast<const GLdouble*>(vertex));
}
} // namespace

static void BM_EnginePolygonCollider2DRebuild(benchmark::State& state)
{
    EngineScene scene;
    for (auto _ : state)
    {
        scene.polygon->RefreshShape();
        GetPhysics2DWorld()->Step(0.02f, 8, 3);
        benchmark::DoNotOptimize(scene.polygon->GetShapeCount());
    }
    state.counters["pieces"] = double(scene.polygon->GetShapeCount());
}
BENCHMARK(BM_EnginePolygonCollider2DRebuild)->Unit(benchmark::kMicrosecond);

static void BM_WorldStepOfTheBodyAlone(benchmark::State& state)
{
    EngineScene scene;
    for (auto _ : state)
        GetPhysics2DWorld()->Step(0.02f, 8, 3);
}
BENCHMARK(BM_WorldStepOfTheBodyAlone)->Unit(benchmark::kMicrosecond);

static void BM_RawGluTessellation(benchmark::State& state)
{
    const std::vector<Vector2f> path = StarPath();
    std::vector<const GLdouble*> corners;
    for (auto _ : state)
    {
        corners.clear();
        std::deque<GLdouble[3]> storage;
        GLUtesselator* tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
        gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, 0.0, 0.0, 1.0);
        gluTessBeginPolygon(tess, &corners);
        gluTessBeginContour(tess);
        for (const Vector2f& p : path)
        {
            GLdouble* vertex = storage.emplace_back();
            vertex[0] = p.x;
            vertex[1] = p.y;
            vertex[2] = 0.0;
            gluTessVertex(tess, vertex, vertex);
        }
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["triangles"] = double(corners.size() / 3);
}
BENCHMARK(BM_RawGluTessellation)->Unit(benchmark::kMicrosecond);
