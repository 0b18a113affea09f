#pragma once

#include "Thalk/Game/Mecanisms/MecaSound.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <string>

namespace Thalk
{
// The name of the area that covers a door's passage: the door's name with
// its first marker ("_Door", "_BreakDoor") turned into "_Area", or the name
// followed by "_Area" when it has no marker.
std::string GetLinkedAreaName(const std::string& strName, const std::string& strMarker);

// A door that opens and closes. With its linked area it opens and closes the
// passage through that area (and a closing door kills who stands in it);
// without one it blocks and frees its own footprint.
class MecaDoor : public CMecanism
{
public:
    static constexpr const char* NAME_MARKER = "_Door";

    MecaDoor(NiAVObject* pNode, const std::string& strName);

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    // 6 opens; with a linked area every other state closes (7).
    bool SetState(int32_t iState, CCharacter* pUser) override;
    bool IsValidState(int32_t iState) const override;
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;

    // Whether the point lies on a cell of the linked area (whatever its state).
    bool IsInLinkedArea(float fX, float fY) const;
    CMecanism* FindLinkedArea() const;
    bool HasDoorSound() const { return m_kDoorSound.IsSet(); }

    // The monsters standing in the area die, the heroes are caught.
    void CrushCharacters(const CMecanism& kArea);

private:
    // The door's passage as the grid now holds it: how many of its area's cells are free.
    void LogPassage(const CMecanism& kArea, const CPathFind* pGrid) const;
    void CountHeroStatistic(int32_t iState, CCharacter* pUser) const;
    void PlayDoorSound() const;

    CMecaSound m_kDoorSound;
    mutable CMecanism* m_pLinkedArea = nullptr;
    mutable std::size_t m_uiLinkedAreaStamp = static_cast<std::size_t>(-1);
};
} // namespace Thalk
