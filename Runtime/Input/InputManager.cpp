#include "Input/InputManager.h"

#include <cmath>
#include <cstring>

#include "Input/KeyNames.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"

namespace
{
const InputAxisSpec kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 0, 3, 3, 0.001f, true, false},
    {"Vertical", 0, "up", "down", "w", "s", 0, 3, 3, 0.001f, true, false},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 0, 1000, 1000, 0.001f, false, false},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 0, 1000, 1000, 0.001f, false, false},
    {"Fire3", 0, "left cmd", "", "mouse 2", "", 0, 1000, 1000, 0.001f, false, false},
    {"Jump", 0, "space", "", "", "", 0, 1000, 1000, 0.001f, false, false},
    {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, 0, false, false},
    {"Mouse Y", 1, "", "", "", "", 1, 0, 0.1f, 0, false, false},
    {"Mouse ScrollWheel", 1, "", "", "", "", 2, 0, 0.1f, 0, false, false},
    {"Horizontal", 2, "", "", "", "", 0, 0, 1, 0.19f, false, false},
    {"Vertical", 2, "", "", "", "", 1, 0, 1, 0.19f, false, true},
    {"Fire1", 0, "joystick button 0", "", "", "", 0, 1000, 1000, 0.001f, false, false},
    {"Fire2", 0, "joystick button 1", "", "", "", 0, 1000, 1000, 0.001f, false, false},
    {"Fire3", 0, "joystick button 2", "", "", "", 0, 1000, 1000, 0.001f, false, false},
    {"Jump", 0, "joystick button 3", "", "", "", 0, 1000, 1000, 0.001f, false, false},
};

int CodeOrNone(const char* name)
{
    return name[0] == '\0' ? 0 : KeyCodeFromName(name);
}

// Names compare by length first, then bytes.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(InputManager, &InitializeKeyNames, nullptr, &CleanupKeyNames)

// A key code travels as its name: empty for none or an unnamed code, 0 for an unknown name.
template<class TransferFunction>
static void TransferKeyName(TransferFunction& transfer, int& code, const char* name)
{
    std::string keyName = code == 0 ? std::string() : KeyNameFromCode(code);
    transfer.Transfer(keyName, name);
    if constexpr (TransferFunction::IsReading())
        code = keyName.empty() ? 0 : KeyCodeFromName(keyName);
}

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    TRANSFER(m_Name);
    TRANSFER(descriptiveName);
    TRANSFER(descriptiveNegativeName);
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    TRANSFER(gravity);
    TRANSFER(dead);
    TRANSFER(sensitivity);
    TRANSFER(snap);
    TRANSFER(invert);
    transfer.Align();
    TRANSFER(type);
    TRANSFER(axis);
    TRANSFER(joyNum);
}

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", 0x800);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(InputManager)

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    CreateDefaultAxes();
    keysHeld.Resize(kKeyCodeCount, false);
    keysDownThisFrame.Resize(kKeyCodeCount, false);
    keysUpThisFrame.Resize(kKeyCodeCount, false);
    std::memset(joystickAxes, 0, sizeof(joystickAxes));
}

InputManager::~InputManager() = default;

void InputManager::CreateDefaultAxes()
{
    AddAxes(kDefaultAxes, sizeof(kDefaultAxes) / sizeof(kDefaultAxes[0]));
}

void InputManager::AddAxes(const InputAxisSpec* specs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const InputAxisSpec& d = specs[i];
        InputAxis a(d.name);
        a.type = d.type;
        a.positiveButton = CodeOrNone(d.positive);
        a.negativeButton = CodeOrNone(d.negative);
        a.altPositiveButton = CodeOrNone(d.altPositive);
        a.altNegativeButton = CodeOrNone(d.altNegative);
        a.axis = d.axis;
        a.gravity = d.gravity;
        a.sensitivity = d.sensitivity;
        a.dead = d.dead;
        a.snap = d.snap;
        a.invert = d.invert;
        m_Axes.push_back(a);
    }
}

void InputManager::Reset()
{
    Super::Reset();
    m_Axes.clear();
    compositionString.clear();
    CreateDefaultAxes();
}

void InputManager::CheckConsistency()
{
    ResetInputState();
}

void InputManager::ProcessInput(float deltaTime)
{
    // Row 0 becomes the strongest deflection over all joysticks, axis by axis.
    for (int a = 0; a < kJoystickAxisCount; ++a)
        joystickAxes[0][a] = 0.0f;
    for (int j = 1; j < kJoystickRows; ++j)
        for (int a = 0; a < kJoystickAxisCount; ++a)
            if (std::fabs(joystickAxes[j][a]) > std::fabs(joystickAxes[0][a]))
                joystickAxes[0][a] = joystickAxes[j][a];

    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::EndFrame()
{
    keysDownThisFrame.ClearAll();
    keysUpThisFrame.ClearAll();
    mouseDelta = {0, 0, 0};
    inputString.clear();
}

void InputManager::ResetInputState()
{
    for (InputAxis& axis : m_Axes)
        axis.value = axis.rawValue = 0.0f;
    keysHeld.ClearAll();
    keysDownThisFrame.ClearAll();
    keysUpThisFrame.ClearAll();
    std::memset(joystickAxes, 0, sizeof(joystickAxes));
    mouseDelta = {0, 0, 0};
}

void InputManager::SetKeyState(int code, bool down)
{
    const bool held = keysHeld.Test(code);
    if (down && !held)
        keysDownThisFrame.Set(code, true);
    if (!down && held)
        keysUpThisFrame.Set(code, true);
    keysHeld.Set(code, down);
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxisCount)
        return;
    joystickAxes[joystick][axis] = value;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return joystickAxes[joystick][axis];
}

float InputManager::SelectLargest(const std::string& name, bool raw) const
{
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (!SameName(axis.m_Name, name))
            continue;
        // Raw reads of mouse and joystick axes report the smoothed value.
        const float v = raw && axis.type == InputAxis::kKeyOrMouseButton ? axis.rawValue : axis.value;
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return best;
}

bool InputManager::HasAxis(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
        if (SameName(axis.m_Name, name))
            return true;
    return false;
}

float InputManager::GetAxis(const std::string& name) const
{
    return SelectLargest(name, false);
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    return SelectLargest(name, true);
}

template<class Check>
bool InputManager::AnyMatchingKey(const std::string& name, bool keyAxesOnly, Check check) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (!SameName(axis.m_Name, name))
            continue;
        if (keyAxesOnly && axis.type != InputAxis::kKeyOrMouseButton)
            continue;
        if (check(axis.positiveButton) || check(axis.negativeButton) || check(axis.altPositiveButton) ||
            check(axis.altNegativeButton))
            return true;
    }
    return false;
}

bool InputManager::GetButton(const std::string& name) const
{
    return AnyMatchingKey(name, false, [this](int code) { return GetKey(code); });
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    return AnyMatchingKey(name, true, [this](int code) { return GetKeyDown(code); });
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    return AnyMatchingKey(name, true, [this](int code) { return GetKeyUp(code); });
}

bool InputManager::GetEatKeyPressOnTextFieldFocus() const
{
    if (eatKeyPressOnTextFieldFocus)
        return true;
    IGUIState* gui = GetGUIStateInterface();
    return gui != nullptr && gui->HasActiveTextEditor();
}

InputManager* GetInputManagerPtr()
{
    return GetManagerOfClass<InputManager>(kInputManagerIndex);
}

InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}
