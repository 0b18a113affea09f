#pragma once

#include <string>

namespace Thalk
{
class CCharacter;

// What the mini-map's spot step tells of a character it lists: a sound (or a
// sight) at a distance from the viewed hero, with the icon to show.
class CVisibilityListener
{
public:
    virtual ~CVisibilityListener() = default;
    virtual bool OnSoundHeard(CCharacter* pSource, float fDistance, const std::string& strIcon) = 0;
};
} // namespace Thalk
