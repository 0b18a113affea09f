#pragma once

#include <set>
#include <string>
#include <vector>

namespace Thalk
{
class FX;
class FXManager;
class StateFXManager;

// Appends the FX and, depth first, the FX it leads to: its name followed by
// "_Result", its success and its failure FX. A name the manager does not
// know ends that branch; an FX already in the list is not followed again, so
// FX that name each other end the walk.
void CollectLinkedFx(std::vector<const FX*>& vList, const FX* pFx, const FXManager& kManager);

// What a match preloads for its pending FX names and state FX names: the
// linked FX of every pending name, the state FX they apply and the model
// files of all of them, in set order. Both pending sets are emptied.
std::set<std::string> CollectPendingPreloadFiles(std::set<std::string>& kPendingFx,
                                                 std::set<std::string>& kStateFxNames, const FXManager& kManager,
                                                 const StateFXManager& kStates);
} // namespace Thalk
