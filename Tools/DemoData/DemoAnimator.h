#pragma once

// The demo sign's animator content, stored in the first level's shared assets, from its content
// file: the clips "SignSwing" (the sign's own rotation about z tilting from -8 to 8 degrees and
// back in a 2 s loop) and "SignRest" (upright, 1 s), and the controller "Sign" whose "Swing" state
// plays the swing twice and cross-fades by exit time into "Rest", which swings again a second
// later. The clips' sampling and the controller's compiling are the builder's code, which the
// script tests' and the spectator's animators share.
#include <functional>
#include <map>
#include <string>
#include <vector>

class AnimationClip;
class AnimatorController;
class Object;
class RuntimeAnimatorController;
namespace motivo
{
struct ControllerConstant;
namespace memory
{
class Allocator;
}
} // namespace motivo

// The sign's animator file in the demo's content folder (SignAnimator.yaml): its clips by name, each
// its length and its tilt by a procedure of the builder, and its controller's parameters, layers,
// states and exit-time transitions by name (see docs/data.md).
extern const char kDemoSignAnimatorContentFile[];
// The spectator's animator file (SpectatorAnimator.yaml), of the same form: its human clip, whose
// values a procedure of the builder samples, and its controller (see docs/data.md).
extern const char kDemoSpectatorAnimatorContentFile[];

struct DemoSignAnimatorAssets
{
    std::vector<Object*> clips;                     // "SignSwing", "SignRest"
    RuntimeAnimatorController* controller = nullptr; // "Sign"
};

// The sign's clips, then its controller.
void CollectDemoSignAnimatorAssets(const DemoSignAnimatorAssets& sign, std::vector<Object*>& assets);

// The clips and the controller of the sign's animator file in `contentFolder`. Null controller when
// the animator classes are not registered, or, with the reason in error, when the file has a fault
// ("file:line:col: ..." naming it) or a stored form does not read back.
DemoSignAnimatorAssets MakeDemoSignAnimatorAssets(const std::string& contentFolder, std::string* error);

// A looping generic clip of the animator's own rotation about z, sampled from the tilt (degrees)
// over its length; null when its stored form does not read back.
AnimationClip* MakeDemoTiltClip(const char* name, float seconds, float (*tilt)(float));
struct GenericBinding;
// A clip of that type and those bindings whose muscle clip is there, without curves, for the
// caller to fill; null when its stored form does not read back.
AnimationClip* MakeDemoMuscleClip(const char* name, int type, const std::vector<GenericBinding>& bindings);
// A controller read back from its stored form: the constant the builder makes, the names behind
// its IDs (each hashed), the clips by reference. Null when it does not read back.
AnimatorController* MakeDemoStoredController(const char* name, motivo::ControllerConstant* (*build)(motivo::memory::Allocator&),
                                             const std::vector<std::string>& names, const std::vector<Object*>& clips);

// A human clip of an animator file (a clip with `human: {procedure: NAME, ...}`): its values, which
// the builder's procedure of that name samples (code: the samples need the avatar's rest pose).
struct DemoHumanClip
{
    struct Muscle
    {
        int muscle = 0;         // the body muscle's index (by its name in the file)
        float value = 0.0f;     // its value at rest
        float amplitude = 0.0f; // and the shake about it
    };
    std::string name;
    std::string procedure;
    float length = 0.0f;          // seconds
    float sampleRate = 0.0f;      // samples a second
    float sway = 0.0f;            // the body's sideways sway, once over the loop
    float shakesPerSecond = 0.0f; // of the muscles' shake
    std::vector<Muscle> muscles;
    // The muscle clip's settings.
    bool loopTime = false;
    bool keepOriginalOrientation = false;
    bool keepOriginalPositionXZ = false;
    bool loopBlendOrientation = false;
    bool loopBlendPositionY = false;
    bool loopBlendPositionXZ = false;
};
// The builder's human clip procedures by name: each makes the clip from its values, or returns null
// with the reason in error.
using DemoHumanClipProcedures = std::map<std::string, std::function<AnimationClip*(const DemoHumanClip&, std::string*)>>;

// The clips, then the controller, of the animator file at `path` whose clips are human clips, each
// made by the procedure it names. False, with the reason in error, when the file has a fault
// ("file:line:col: ..." naming it), a procedure fails or the controller does not read back.
bool MakeDemoHumanAnimator(const std::string& path, const DemoHumanClipProcedures& procedures, std::vector<Object*>& clips,
                           AnimatorController*& controller, std::string* error);
