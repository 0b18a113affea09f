#pragma once

#include "Thalk/Game/Actors/Items/ItemInfo.h"

namespace Thalk
{
// The running game as the items see it: FX from the FX definitions, images
// from the GUI's image sets. Installed by the "Actors" system for its life time.
class CGameItemLink final : public CItemHost
{
public:
    const FX* FindFx(const std::string& strName) const override;
    std::string GetFxName(const FX& kFx) const override;
    // The FX's data texts, the values its description inserts.
    Parameters GetFxParameters(const FX& kFx) const override;
    bool HasImage(const std::string& strImageSet, const std::string& strImage) const override;
    // Into the running match's pending FX names, loaded by its next preload.
    void AddFxToPreload(const std::string& strName) override;
};
} // namespace Thalk
