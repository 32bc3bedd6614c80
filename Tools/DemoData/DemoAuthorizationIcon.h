#pragma once
// The icon of the engine's permission dialog, drawn from code into the built-in resources.
#include <cstdint>

class Texture2D;

// Its local ID in the built-in file (the table names it "UserAuthorizationDialog/icon.png").
const int32_t kAuthorizationIconLocalID = 10430;

// A 32 x 32 picture of a camera beside a microphone, white on a blue rounded square.
Texture2D* MakeAuthorizationIcon();
