#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{
// A waypoint of a patrol itinerary: an invisible mechanism whose settings
// give its itinerary and its place in it; the waypoint manager orders them.
class MecaWayPoint : public CMecanism
{
public:
    static constexpr float DEFAULT_ZONE = 4.0f;

    MecaWayPoint(NiAVObject* pNode, const std::string& strName, int32_t iType);

    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    // Answers whether the match has a path grid.
    bool SetState(int32_t iState, CCharacter* pUser) override;
    void Update(float fTime) override;
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    // (grid origin + grid position) x cell size; (0, 0) without a path grid.
    NiPoint2 GetWorldPosition() const;

    int32_t GetItinerary() const { return m_iItineraire; }
    int32_t GetIndex() const { return m_iIndex; }
    float GetZone() const { return m_fWayPointZone; }

private:
    int32_t m_iItineraire = 0;
    int32_t m_iIndex = 0;
    float m_fWayPointZone = DEFAULT_ZONE;
};
} // namespace Thalk
