#include "RegisterNativeEngineClasses.h"

#include "RegisterCoreEngineClasses.h"

#include "Camera/CameraModule.h"
#include "IMGUI/GUILayer.h"
#include "LegacyParticles/LegacyParticlesModule.h"
#include "Navigation/NavigationModule.h"
#include "ObjectModel/ClassRegistry.h"
#include "Particles/ParticlesModule.h"
#include "Physics/PhysicsModule.h"
#include "Physics2D/Physics2DManager.h"
#include "Player/PreloadData.h"
#include "Sound/AudioModule.h"
#include "Sprites/SpritesModule.h"
#include "Substance/SubstanceModule.h"
#include "Terrain/TerrainData.h"
#include "Text/TextModule.h"
#include "Textures/TexturesModule.h"
#include "UI/Canvas.h"
#include "VideoTextures/WebCamTexture.h"

// The texture, shader and mesh classes sit above the graphics device, so the core list (which builds without
// it) leaves them to this one.
ORBEL_DECLARE_CLASS_ENTRY(Shader);
ORBEL_DECLARE_CLASS_ENTRY(ComputeShader);
ORBEL_DECLARE_CLASS_ENTRY(ScriptMapper);
ORBEL_DECLARE_CLASS_ENTRY(Material);
// Lightmap settings sit with the cameras, above the shaders.
ORBEL_DECLARE_CLASS_ENTRY(LightmapSettings);
ORBEL_DECLARE_CLASS_ENTRY(Mesh);
ORBEL_DECLARE_CLASS_ENTRY(Renderer);
ORBEL_DECLARE_CLASS_ENTRY(Pipeline);
ORBEL_DECLARE_CLASS_ENTRY(MeshFilter);
ORBEL_DECLARE_CLASS_ENTRY(MeshRenderer);
ORBEL_DECLARE_CLASS_ENTRY(SkinnedMeshRenderer);
// Animation clips sit above the renderers.
ORBEL_DECLARE_CLASS_ENTRY(Motion);
ORBEL_DECLARE_CLASS_ENTRY(AnimationClip);
ORBEL_DECLARE_CLASS_ENTRY(Animation);
// Avatars and animator controllers sit above the scene and the animator runtime.
ORBEL_DECLARE_CLASS_ENTRY(Avatar);
ORBEL_DECLARE_CLASS_ENTRY(RuntimeAnimatorController);
ORBEL_DECLARE_CLASS_ENTRY(AnimatorController);
ORBEL_DECLARE_CLASS_ENTRY(AnimatorOverrideController);
ORBEL_DECLARE_CLASS_ENTRY(Animator);
namespace
{
// The optional modules' entries of the module table.
void RegisterEngineModules()
{
    RegisterModule(&RegisterPhysicsClasses, nullptr);
    RegisterModule(&RegisterPhysics2DClasses, nullptr);
    RegisterModule(&RegisterAudioClasses, nullptr);
    RegisterModule(&RegisterTerrainClasses, nullptr);
    RegisterModule(&RegisterNavigationClasses, nullptr);
}
} // namespace

void RegisterNativeEngineClasses()
{
    RegisterCoreEngineClasses();
    RegisterTextureClasses();
    RegisterClass_WebCamTexture();
    RegisterClass_Shader();
    RegisterClass_ComputeShader();
    RegisterClass_ScriptMapper();
    RegisterClass_Material();
    RegisterSubstanceClasses();
    RegisterClass_LightmapSettings();
    RegisterClass_Mesh();
    RegisterClass_PreloadData();
    RegisterCameraClasses();
    RegisterClass_Renderer();
    RegisterClass_Pipeline();
    RegisterClass_MeshFilter();
    RegisterClass_MeshRenderer();
    RegisterSpritesClasses();
    RegisterTextClasses();
    RegisterGUIElementClasses();
    RegisterUIClasses();
    RegisterClass_SkinnedMeshRenderer();
    RegisterClass_Motion();
    RegisterClass_AnimationClip();
    RegisterClass_Animation();
    RegisterClass_Avatar();
    RegisterClass_RuntimeAnimatorController();
    RegisterClass_AnimatorController();
    RegisterClass_AnimatorOverrideController();
    RegisterClass_Animator();
    RegisterParticlesClasses();
    RegisterLegacyParticlesClasses();
}

void RegisterEngineModuleClasses()
{
    SetModuleRegistrationFunction(&RegisterEngineModules);
    RegisterAllModuleClasses();
}
