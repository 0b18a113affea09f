#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CCharacter;
class CMecanism;
class CMecanismManager;

// The links, the pending-action queue and the game-event action lists of
// the level, as the mechanism manager reaches them. The manager owns one
// and forwards its ParseLinks, ParseGameEvents, OnMecanismChanged,
// RunPendingActions, checksum and dump to it.
class IMecaLinks
{
public:
    virtual ~IMecaLinks() = default;

    // Deletes every link (each with its conditions and actions) and empties
    // the pending queue; a new level load starts with it.
    virtual void Clear() = 0;
    // The "Link" elements of one "MecaLinks" element; the prefix ("" for the
    // level, the room instance prefix otherwise) is put before every
    // condition name and action target. False fails the load.
    virtual bool ParseLinks(CMecanismManager& kManager, const Sdk::CDataTree& kMecaLinks,
                            const std::string& strPrefix) = 0;
    // The level file's "GameEvents" element.
    virtual void ParseGameEvents(CMecanismManager& kManager, const Sdk::CDataTree& kGameEvents) = 0;
    // Every link that names the mechanism evaluates its condition and queues
    // its actions or its else actions.
    virtual void OnMecanismChanged(CMecanismManager& kManager, CMecanism* pMecanism, CCharacter* pInstigator) = 0;
    // Counts the pending actions down by the step and runs the due ones.
    virtual void RunPendingActions(CMecanismManager& kManager, int32_t iStepMs) = 0;
    // Recomputes every link's checksum and answers their sum in list order,
    // each addition rounded to a 32-bit float.
    virtual float ComputeCrc(float fCrc) = 0;
    virtual void DumpAll(Sdk::CLog* pLog) const = 0;
};
} // namespace Thalk
