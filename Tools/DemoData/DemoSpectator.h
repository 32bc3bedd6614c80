#pragma once

// "Spectator": a stick figure watching the first level's ride from behind the crate, a box on
// each bone game object of a humanoid hierarchy (the fifteen bones a human avatar needs, with
// the chest and the neck). The data builder builds its human avatar from that hierarchy and
// gives it an animator without a controller, so it stands in its built pose.
#include <string>
#include <vector>

struct DemoSceneNode;
struct HumanDescription;

// The figure's nodes for a run starting at node firstIndex: the root "Spectator", its bones
// (named after the human bones they are), then the boxes, one under each bone.
std::vector<DemoSceneNode> DemoSpectatorNodes(int firstIndex);
// Every bone mapped to the human bone of its name; the root and the bones are the skeleton
// bones, at their positions (the boxes are not).
const HumanDescription& DemoSpectatorDescription();

class Avatar;
class GameObject;
// A new human avatar named after the game object, built from the hierarchy under it (its
// named bones only); null, with the builder's text in error, when the description does not fit.
Avatar* MakeDemoHumanAvatar(GameObject& root, const HumanDescription& description, std::string* error);
