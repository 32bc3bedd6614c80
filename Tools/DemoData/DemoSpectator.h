#pragma once

// "Spectator": a stick figure watching the first level's ride from behind the crate, a box on
// each bone game object of a humanoid hierarchy (the fifteen bones a human avatar needs, with
// the chest and the neck). The data builder builds its human avatar from that hierarchy and
// gives it an animator whose controller plays the cheer.
#include <string>
#include <vector>

struct DemoSceneNode;
struct HumanDescription;

// The figure's nodes for a run starting at node firstIndex: the root "Spectator", its bones
// (named after the human bones they are), then the boxes, one under each bone.
std::vector<DemoSceneNode> DemoSpectatorNodes(int firstIndex);
// The figure's objects as a content file gives them (the first level's `procedural-items:
// Spectator`), in that order: each with its place and, under its parent (`parent: PATH`), the
// root with its script and its code part kDemoSpectatorAvatarPart, each box with the box mesh and
// its material at its size.
struct ContentNode;
ContentNode DemoSpectatorContent();
// The name of the code part that gives the figure's root its avatar and animator.
inline constexpr const char* kDemoSpectatorAvatarPart = "Spectator Avatar";
// Every bone mapped to the human bone of its name; the root and the bones are the skeleton
// bones, at their positions (the boxes are not).
const HumanDescription& DemoSpectatorDescription();

class Avatar;
class GameObject;
// A new human avatar named after the game object, built from the hierarchy under it (its
// named bones only); null, with the builder's text in error, when the description does not fit.
Avatar* MakeDemoHumanAvatar(GameObject& root, const HumanDescription& description, std::string* error);

class AnimationClip;
class AnimatorController;
// "Cheer", the human clip of the spectator's cheer (its right arm raised, the hand shaking, the
// body swaying over planted feet), and the controller "Spectator" playing it in a looping state
// with inverse kinematics on the feet; both null, with the reason in error, when the avatar is
// not human or a stored form does not read back.
struct DemoSpectatorCheer
{
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;
};
DemoSpectatorCheer MakeDemoSpectatorCheer(const Avatar& avatar, std::string* error);

// The figure's hierarchy optimised away: every bone exposed, flat under the root, the animator
// writing its pose to them, each box held by its bone again.
void OptimizeDemoSpectator(GameObject& root);
