#pragma once

// Whether scripts may read the screen back into textures. Granted when the process starts; the
// download classes withdraw it for good once a texture came from a site whose cross-domain
// policy does not allow it, so that its pixels cannot be read back through the screen. Main
// thread only.
bool GetScreenReadPermission();
void SetScreenReadPermission(bool allowed);
