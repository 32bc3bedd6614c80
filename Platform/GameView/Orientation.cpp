#include "GameView/Orientation.h"

#include "GfxDevice/ScreenManager.h"

#include <cmath>

int ToEngineOrientation(int interfaceOrientation, int* outMask)
{
    const int e = interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
    if (outMask)
        *outMask = 1 << (e - 1);
    return e;
}

int ToInterfaceOrientation(int engineOrientation)
{
    return engineOrientation >= 1 && engineOrientation <= 4 ? engineOrientation : 1;
}

ViewTransform OrientationTransform(int engineOrientation)
{
    float angle = 0.0f;
    if (engineOrientation == kPortraitUpsideDown)
        angle = 3.1415927f;
    else if (engineOrientation == kLandscapeLeft)
        angle = 1.5707964f;
    else if (engineOrientation == kLandscapeRight)
        angle = -1.5707964f;
    else
        return ViewTransform();
    ViewTransform t;
    t.a = std::cos(angle);
    t.b = std::sin(angle);
    t.c = -std::sin(angle);
    t.d = std::cos(angle);
    return t;
}

void OrientView(OrientableView& view, int engineOrientation)
{
    const ViewTransform t = OrientationTransform(engineOrientation);
    const ViewTransform& cur = view.transform;
    const float det = cur.a * cur.d - cur.b * cur.c;
    ViewTransform inv;
    inv.a = cur.d / det;
    inv.b = -cur.b / det;
    inv.c = -cur.c / det;
    inv.d = cur.a / det;
    // M = inverse of the current transform, followed by T.
    ViewTransform m;
    m.a = inv.a * t.a + inv.b * t.c;
    m.b = inv.a * t.b + inv.b * t.d;
    m.c = inv.c * t.a + inv.d * t.c;
    m.d = inv.c * t.b + inv.d * t.d;
    const float w = view.width, h = view.height;
    view.transform = t;
    // The cosines of quarter turns are not exactly 0 in float: round the sizes to whole points.
    view.width = std::round(std::fabs(w * m.a + h * m.c));
    view.height = std::round(std::fabs(w * m.b + h * m.d));
}

unsigned SupportedInterfaceOrientations(int requested, int enabledMask)
{
    if (requested == kAutoRotation)
    {
        unsigned mask = 0;
        for (int o = 1; o <= 4; ++o)
            if (enabledMask & (1 << (o - 1)))
                mask |= 1u << o;
        return mask;
    }
    if (requested >= 1 && requested <= 4)
        return 1u << requested;
    return 2;
}

bool ShouldAutorotate(int requested)
{
    return requested == kAutoRotation;
}

bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation, int requested, int enabledMask)
{
    int mask = 0;
    const int e = ToEngineOrientation(interfaceOrientation, &mask);
    if (requested == kAutoRotation)
        return (enabledMask & mask) != 0;
    return e == requested;
}

void AttemptRotationToDeviceOrientation()
{
    // The host has no device rotation to re-evaluate: a changed enabled set takes effect through
    // the rotation answers above the next time the view controller is asked.
}
