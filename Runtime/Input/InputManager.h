#pragma once
#include <string>
#include <vector>

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Input/InputAxis.h"
#include "Input/KeyBits.h"
#include "ObjectModel/GameManager.h"

// Turns raw device state (fed by the platform layer) into named, smoothed virtual axes and buttons.
// Main thread only.
// One axis as code declares it: keys by name ("" for none), the type, axis and tuning values.
struct InputAxisSpec
{
    const char* name;
    int type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    int axis;
    float gravity;
    float sensitivity;
    float dead;
    bool snap;
    bool invert;
};

class InputManager : public GlobalGameManager
{
    ORBEL_CLASS(InputManager, GlobalGameManager, 13)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum
    {
        kJoystickRows = 12, // row 0 is the merge of all joysticks
        kJoystickAxisCount = 20
    };

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    void Reset() override;
    // After loading: starts from a clean device state.
    void CheckConsistency() override;

    void CreateDefaultAxes();
    // Appends axes after the existing ones.
    void AddAxes(const InputAxisSpec* specs, size_t count);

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
    // Whether some axis has the name.
    bool HasAxis(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    bool GetEatKeyPressOnTextFieldFocus() const;

    std::vector<InputAxis> m_Axes;
    KeyBits keysHeld;
    KeyBits keysDownThisFrame;
    KeyBits keysUpThisFrame;
    Vector3f mouseDelta = {0, 0, 0}; // x, y, and the scroll wheel in z
    Vector2f mousePosition = {0, 0};  // screen pixels as the platform layer supplies them
    float joystickAxes[kJoystickRows][kJoystickAxisCount];
    std::string inputString;
    std::string compositionString;
    Vector2f compositionCursorPos = {0, 0};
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

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();

ORBEL_DECLARE_CLASS_ENTRY(InputManager);
