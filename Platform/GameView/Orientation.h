#pragma once

// Engine orientations and the platform's interface orientations (both 1..4), rotation
// transforms of views, and the rotation answers the view controllers give the platform.

// 1..4 map to themselves with mask 1 << (n - 1); anything else gives 1 and mask 1.
int ToEngineOrientation(int interfaceOrientation, int* outMask = nullptr);
// 1..4 map to themselves; anything else gives 1.
int ToInterfaceOrientation(int engineOrientation);

// A 2x2 affine matrix without translation: x' = a x + c y, y' = b x + d y.
struct ViewTransform
{
    float a = 1, b = 0, c = 0, d = 1;
};

// 2: a half turn, 3: a quarter turn (1.5707964 radians), 4: the other quarter turn; else identity.
ViewTransform OrientationTransform(int engineOrientation);

// A view's bounds size in points and its transform.
struct OrientableView
{
    float width = 0;
    float height = 0;
    ViewTransform transform;
};
// Sets the orientation's transform and sizes the bounds for it: a quarter turn from the current
// transform swaps width and height, a half turn keeps them.
void OrientView(OrientableView& view, int engineOrientation);

// The view controller's rotation answers from the screen manager's requested orientation and
// enabled-orientations mask.
unsigned SupportedInterfaceOrientations(int requestedOrientation, int enabledMask);
bool ShouldAutorotate(int requestedOrientation);
bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation, int requestedOrientation, int enabledMask);

// Lets the platform re-evaluate the shown orientation after the enabled set changed.
void AttemptRotationToDeviceOrientation();
