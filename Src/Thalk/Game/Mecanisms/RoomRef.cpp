/*
 * Replaces the room placeholders of a level scene with the rooms' models, including rooms nested
 * in rooms. Run starts one walk; at each tagged node VisitNode checks the name and the chain,
 * loads the room, swaps it in under the parent, renames its mechanisms and starts a nested walk
 * whose chain is longer by that room. The walks share the loaded-room list and the all-loaded flag
 * by reference, so a failure at any depth reaches Run's result while the other nodes are still
 * visited.
 */
#include "Thalk/Game/Mecanisms/RoomRef.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <algorithm>
#include <memory>

namespace Thalk
{
void VisitSceneTree(NiAVObject* pNode, const std::function<bool(NiAVObject*)>& fnVisit)
{
    // Held for the whole call: the visitor may detach the node from its parent, and its children
    // are still walked afterwards.
    const NiAVObjectPtr spHold = pNode;
    if (!pNode || !fnVisit(pNode))
        return;
    NiNode* pParent = NiDynamicCast<NiNode>(pNode);
    if (!pParent)
        return;
    // The count is read once and runs down, so a room appended to this parent by the visitor is
    // not visited again here; its nested walk has covered it.
    for (unsigned int i = pParent->GetArrayCount(); i-- > 0;)
    {
        if (NiAVObject* pChild = pParent->GetAt(i))
            VisitSceneTree(pChild, fnVisit);
    }
}

bool RoomRefPass::Run(NiNode* pRoot, const std::string& strFolder, std::vector<std::string>& vstrLoadedRooms,
                      const FRoomLoader& fnLoad)
{
    bool bAllLoaded = true;
    RoomRefManager kWalk(strFolder, bAllLoaded, vstrLoadedRooms, fnLoad, {});
    kWalk.Walk(pRoot);
    return bAllLoaded;
}

RoomRefManager::RoomRefManager(const std::string& strFolder, bool& bAllLoaded,
                               std::vector<std::string>& vstrLoadedRooms, const FRoomLoader& fnLoad,
                               std::vector<std::string> vstrChain)
    : m_strFolder(strFolder), m_bAllLoaded(bAllLoaded), m_vstrLoadedRooms(vstrLoadedRooms), m_fnLoad(fnLoad),
      m_vstrChain(std::move(vstrChain))
{
}

void RoomRefManager::Walk(NiAVObject* pNode)
{
    VisitSceneTree(pNode, [this](NiAVObject* pVisited) { return VisitNode(pVisited); });
}

bool RoomRefManager::FailRoom(const std::string& strRoom, const char* szWhy)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "ROOMREF %s refused : %s", strRoom.c_str(), szWhy);
    m_bAllLoaded = false;
    return false;
}

bool RoomRefManager::VisitNode(NiAVObject* pNode)
{
    if (!pNode || pNode->GetNameString().empty() || !NiIsKindOf<NiNode>(pNode))
        return true;
    const std::unique_ptr<Sdk::CDataTree> spTag = ParseUserPropBuffer(pNode);
    if (!spTag || !spTag->HasChild("RoomRef"))
        return true;
    const std::string strRoom = spTag->GetChildString("RoomRef");
    // The name builds a path: only plain names are looked up.
    if (!CMatchLoad::IsPlainName(strRoom))
        return FailRoom(strRoom, "not a plain name");
    // The chain holds only the enclosing rooms: the same room twice side by side is accepted, a
    // room inside itself would recurse without end.
    if (std::find(m_vstrChain.begin(), m_vstrChain.end(), strRoom) != m_vstrChain.end())
        return FailRoom(strRoom, "it contains itself");
    if (m_vstrChain.size() >= RoomRefPass::MAX_DEPTH)
        return FailRoom(strRoom, "rooms nest too deep");
    NiNode* pRoom = m_fnLoad ? m_fnLoad(strRoom) : nullptr;
    if (!pRoom)
        return FailRoom(strRoom, "its model does not load");
    const NiNodePtr spRoom = pRoom;

    // Must precede the renamer, whose prefix counts the occurrences in this list: the second copy
    // of a room gets number 2.
    m_vstrLoadedRooms.push_back(strRoom);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "ADDING ROOMREF%s", strRoom.c_str());
    pRoom->SetRotate(pNode->GetRotate());
    pRoom->SetTranslate(pNode->GetTranslate());
    if (NiNode* pParent = pNode->GetParent())
    {
        const NiAVObjectPtr spPlaceholder = pParent->DetachChild(pNode);
        pParent->AttachChild(pRoom, false);
    }

    RoomMecaRenamer kRenamer(strRoom, m_vstrLoadedRooms);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "ROOMREF %s instance %s", strRoom.c_str(),
                      kRenamer.GetPrefix().c_str());
    VisitSceneTree(pRoom, [&kRenamer](NiAVObject* pVisited) { return kRenamer.PrepareNode(pVisited); });

    std::vector<std::string> vstrChain = m_vstrChain;
    vstrChain.push_back(strRoom);
    RoomRefManager kNested(m_strFolder, m_bAllLoaded, m_vstrLoadedRooms, m_fnLoad, std::move(vstrChain));
    kNested.Walk(pRoom);
    return true;
}
} // namespace Thalk
