#pragma once
#include <string>
#include <vector>

#include "Input/InputAxis.h"
#include "Input/KeyBits.h"

// Turns raw device state (fed by the platform layer) into named, smoothed virtual axes and buttons.
// Main thread only.
class InputManager
{
public:
    enum
    {
        kJoystickRows = 12, // row 0 is the merge of all joysticks
        kJoystickAxisCount = 20
    };

    InputManager();
    virtual ~InputManager();

    void Reset();
    void CheckConsistency();

    void CreateDefaultAxes();

    // Per-frame axis step at frame start; deltaTime is the time manager's frame time.
    void ProcessInput(float deltaTime);
    // End of frame: clears the frame's key edges, mouse movement and typed text.
    void EndFrame();
    void ResetInputState();

    void SetKeyState(int code, bool down);
    bool GetKey(int code) const { return keysHeld.Test(code) || keysDownThisFrame.Test(code); }
    bool GetKeyDown(int code) const { return keysDownThisFrame.Test(code); }
    bool GetKeyUp(int code) const { return keysUpThisFrame.Test(code); }
    bool GetAnyKey() const { return keysHeld.Any() || keysDownThisFrame.Any(); }
    bool GetAnyKeyDown() const { return keysDownThisFrame.Any(); }

    void SetJoystickPosition(int joystick, int axis, float value);
    float GetJoystickPosition(int joystick, int axis) const;

    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    bool GetEatKeyPressOnTextFieldFocus() const;

    std::vector<InputAxis> m_Axes;
    KeyBits keysHeld;
    KeyBits keysDownThisFrame;
    KeyBits keysUpThisFrame;
    float mouseDelta[3] = {0, 0, 0};   // x, y, scroll wheel
    float mousePosition[2] = {0, 0};
    float joystickAxes[kJoystickRows][kJoystickAxisCount];
    std::string inputString;
    std::string compositionString;
    float compositionCursorPos[2] = {0, 0};
    bool textFieldInput = false;
    bool eatKeyPressOnTextFieldFocus = true;
    int imeCompositionMode = 0;
    bool imeIsSelected = false;
    bool quitting = false;
    bool simulateMouseWithTouches = true;

private:
    template<class Check>
    bool AnyMatchingKey(const std::string& name, bool keyAxesOnly, Check check) const;
    float SelectLargest(const std::string& name, bool raw) const;
};
