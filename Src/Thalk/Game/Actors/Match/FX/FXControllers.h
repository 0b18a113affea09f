#pragma once

#include "Platform/Gamebryo/FxControllers.h"
#include "Platform/Gamebryo/NiMath.h"

#include <functional>

class NiAVObject;

namespace Thalk
{
// The trail defaults of a model and their bounds.
constexpr int TRAIL_STEPS = 16;
constexpr float TRAIL_DELTA = 0.02f;

// With the game's "Trail" option on, every triangle shape under a node
// whose "trail" text (steps, delta) parses gets a trail controller, the
// text's values passing down the subtree; nothing with the option off.
// Answers how many trails were attached.
int AttachTrails(NiAVObject* pRoot, bool bTrailOption);

// The beams of an FX model from the launcher to the target: every triangle
// shape (depth first, children last to first) gets a link controller with
// its "link" text's speed, ratio, width and square (defaults 1, 1, 0.3,
// true; ratio 0 as 1), its base texture repeating along the beam only.
int AttachLinkControllersToTree(NiAVObject* pRoot, CLinkController::FPoint fnLauncher, CLinkController::FPoint fnTarget,
                                CLinkController::FPoint fnCamera);
// Every time controller of the tree goes: the beam stops drawing.
void RemoveLinkControllersFromTree(NiAVObject* pRoot);
} // namespace Thalk
