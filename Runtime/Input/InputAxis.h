#pragma once
#include <string>

class InputManager;

// One named virtual axis: keys, mouse movement or a joystick axis mapped to [-1, 1].
class InputAxis
{
public:
    enum Type
    {
        kKeyOrMouseButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2
    };

    InputAxis() = default;
    explicit InputAxis(const std::string& name) : m_Name(name) {}
    virtual ~InputAxis() = default;

    // Stored form: buttons as key names, value and raw value not stored.
    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Advances value and raw value by one frame of dt seconds from the manager's device state.
    virtual void Update(const InputManager& input, float deltaTime);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;
    int type = kKeyOrMouseButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;
};
