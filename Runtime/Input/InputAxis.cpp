#include "Input/InputAxis.h"

#include <algorithm>

#include "Input/InputManager.h"

namespace
{
// Clamps to [-1, 1], cuts out the dead zone and stretches the rest back to the full range.
float ApplyDeadZone(float v, float dead)
{
    if (v > 1.0f)
        return 1.0f;
    if (v < -1.0f)
        return -1.0f;
    if (v > -dead && v < dead)
        return 0.0f;
    if (v > 0.0f)
        return (v - dead) / (1.0f - dead);
    return -((-v - dead) / (1.0f - dead));
}
} // namespace

void InputAxis::Update(const InputManager& input, float dt)
{
    float v = value;
    float r = rawValue;
    // The stored value is kept inverted between frames.
    if (invert)
        v = -v;

    switch (type)
    {
        case kJoystickAxis:
            r = input.GetJoystickPosition(joyNum, axis);
            v = ApplyDeadZone(r * sensitivity, dead);
            break;
        case kMouseMovement:
            r = axis == 0 ? input.mouseDelta.x : axis == 1 ? input.mouseDelta.y : input.mouseDelta.z;
            v = r * sensitivity;
            break;
        case kKeyOrMouseButton:
        {
            const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
            const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
            r = 0.0f;
            if (positive && negative)
            {
            }
            else if (positive)
            {
                if (snap && v < 0.0f)
                    v = 0.0f;
                else
                {
                    v += dt * sensitivity;
                    if (v < 0.0f)
                        v += dt * gravity;
                }
                v = std::min(v, 1.0f);
                r = 1.0f;
            }
            else if (negative)
            {
                if (snap && v > 0.0f)
                    v = 0.0f;
                else
                {
                    v -= dt * sensitivity;
                    if (v > 0.0f)
                        v -= dt * gravity;
                }
                v = std::max(v, -1.0f);
                r = -1.0f;
            }
            else if (gravity != 0.0f)
            {
                if (v > 0.0f)
                    v = std::max(v - dt * gravity, 0.0f);
                else if (v < 0.0f)
                    v = std::min(v + dt * gravity, 0.0f);
            }
            break;
        }
        default:
            break;
    }

    if (invert)
    {
        v = -v;
        r = -r;
    }
    value = v;
    rawValue = r;
}
