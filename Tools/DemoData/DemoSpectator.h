#pragma once

// "Spectator": a stick figure watching the first level's ride from behind the crate, a box on
// each bone game object of a humanoid hierarchy (the fifteen bones a human avatar needs, with
// the chest and the neck), made from the first level's content file (FirstLevel.yaml). The data
// builder builds its human avatar from that hierarchy and gives it an animator whose controller
// plays the cheer.
#include <string>

struct HumanDescription;

// The name of the code part that gives the figure's root its avatar and animator.
inline constexpr const char* kDemoSpectatorAvatarPart = "Spectator Avatar";

class GameObject;
// The human description of the finished hierarchy under `root`: the root, then, depth first, every
// object below it named after a human bone, each mapped to that bone, the skeleton's bones at their
// objects' local places (the root at the avatar's origin). The objects of other names (the boxes)
// are none of its bones.
HumanDescription DemoHumanDescriptionOf(GameObject& root);

class Avatar;
// A new human avatar named after the game object, built from the hierarchy under it (its
// named bones only); null, with the builder's text in error, when the description does not fit.
Avatar* MakeDemoHumanAvatar(GameObject& root, const HumanDescription& description, std::string* error);

class AnimationClip;
class AnimatorController;
// "Cheer", the human clip of the spectator's cheer (its right arm raised, the hand shaking, the
// body swaying over planted feet), and the controller "Spectator" playing it in a looping state
// with inverse kinematics on the feet, from the spectator's animator file in `contentFolder`
// (SpectatorAnimator.yaml), the clip sampled by the procedure "Cheer" on the avatar's built pose;
// both null, with the reason in error ("file:line:col: ..." for a fault of the file), when the
// avatar is not human, the file has a fault or a stored form does not read back.
struct DemoSpectatorCheer
{
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
};
DemoSpectatorCheer MakeDemoSpectatorCheer(const Avatar& avatar, const std::string& contentFolder, std::string* error);

// The figure's hierarchy optimised away: every bone of the description exposed, flat under the
// root, the animator writing its pose to them, what each bone held that is no bone (its box) held
// by it again.
void OptimizeDemoSpectator(GameObject& root, const HumanDescription& description);
