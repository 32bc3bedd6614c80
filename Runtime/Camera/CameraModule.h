#pragma once

// Enters the camera module's classes into the class registry.
void RegisterCameraClasses();
