#pragma once

// Stripping an animated character's hierarchy down to what must stay, and rebuilding it. An
// optimised animator writes its skeleton pose into memory; only transforms with components of
// their own, and those the caller names as exposed, survive, flattened under the avatar root,
// and skinned meshes take their bones from the animator's pose. Deoptimising recreates every
// skeleton node's transform from the avatar's paths and default pose. Main thread only.
#include <string>
#include <vector>

class GameObject;

// Nothing without an animator with an avatar and a transform hierarchy. An exposed name is a
// path below the game object once flattened; one that names nothing is warned about.
void OptimizeTransformHierarchy(GameObject& gameObject, const std::string* exposedNames, int count);
// Nothing without an animator with an avatar and an optimised hierarchy.
void DeoptimizeTransformHierarchy(GameObject& gameObject);
// Destroys every transform below the game object (itself included) that nothing needs: kept are
// those with components besides the transform, those named in boneNames (or extraName, when not
// empty), those at an exposed path, skinned meshes' bones when asked, and every ancestor of a
// kept one.
void RemoveUnneededTransforms(GameObject& gameObject, const std::vector<std::string>* boneNames, const std::string& extraName,
                              const std::string* exposedNames, int count, bool keepSkinnedBones);
