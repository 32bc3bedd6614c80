/*
 * Calls the registration function of one class after another: camera, scene settings, lights,
 * occlusion, halos and flares. It keeps no state and checks no result.
 */
#include "Camera/CameraModule.h"

#include "Camera/Camera.h"
#include "Camera/Flare.h"
#include "Camera/Halo.h"
#include "Camera/LODGroup.h"
#include "Camera/Light.h"
#include "Camera/LightProbes.h"
#include "Camera/OcclusionArea.h"
#include "Camera/OcclusionPortal.h"
#include "Camera/Projector.h"
#include "Camera/RenderSettings.h"
#include "Camera/SceneSettings.h"
#include "Camera/Skybox.h"
#include "Camera/WindZone.h"

void RegisterCameraClasses()
{
    // A class of this module needs its own line in this list; one left out is not registered by
    // this function.
    RegisterClass_Camera();
    RegisterClass_SceneSettings();
    RegisterClass_LODGroup();
    RegisterClass_Skybox();
    RegisterClass_RenderSettings();
    RegisterClass_Light();
    RegisterClass_LightProbes();
    RegisterClass_LightProbeGroup();
    RegisterClass_OcclusionArea();
    RegisterClass_OcclusionPortal();
    RegisterClass_WindZone();
    RegisterClass_Projector();
    RegisterClass_Halo();
    RegisterClass_HaloLayer();
    RegisterClass_HaloManager();
    RegisterClass_Flare();
    RegisterClass_LensFlare();
    RegisterClass_FlareLayer();
}
