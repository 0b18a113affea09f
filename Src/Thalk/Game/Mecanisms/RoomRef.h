#pragma once

#include <functional>
#include <string>
#include <vector>

class NiAVObject;
class NiNode;

namespace Thalk
{
// Loads the model of a room by name and answers its root node, kept alive by
// the loader's owner; null when the model does not load.
using FRoomLoader = std::function<NiNode*(const std::string& strRoom)>;

// The room-reference pass of the match load: every placeholder node whose
// "UserPropBuffer" names a "RoomRef" is replaced by that room's model, the
// room's mechanisms get their instance names, and rooms inside rooms follow.
class RoomRefPass
{
public:
    // A chain of rooms inside rooms deeper than this is a failed room.
    static constexpr std::size_t MAX_DEPTH = 8;

    // False when some room failed (missing model, refused name, cycle or too
    // deep); the good rooms are in place and in the list either way.
    static bool Run(NiNode* pRoot, const std::string& strFolder, std::vector<std::string>& vstrLoadedRooms,
                    const FRoomLoader& fnLoad);
};

// One walk of the pass over a scene: the rooms on the chain that led to it
// (the level itself has none).
class RoomRefManager
{
public:
    RoomRefManager(const std::string& strFolder, bool& bAllLoaded, std::vector<std::string>& vstrLoadedRooms,
                   const FRoomLoader& fnLoad, std::vector<std::string> vstrChain);
    // VisitNode, then the children from the last to the first where it says so.
    void Walk(NiAVObject* pNode);
    // False when the node was a room reference that failed.
    bool VisitNode(NiAVObject* pNode);

private:
    bool FailRoom(const std::string& strRoom, const char* szWhy);

    const std::string& m_strFolder;
    bool& m_bAllLoaded;
    std::vector<std::string>& m_vstrLoadedRooms;
    const FRoomLoader& m_fnLoad;
    std::vector<std::string> m_vstrChain;
};

// Walks a room's scene from its root, children from the last to the first,
// descending only where the visitor answers true.
void VisitSceneTree(NiAVObject* pNode, const std::function<bool(NiAVObject*)>& fnVisit);
} // namespace Thalk
