#pragma once

#include <cstdint>

// The enumerations the data files name by text. Each parser answers the
// value of the name (ASCII case ignored) or, for a null or unknown name, the
// enumeration's default: "Unknown", except the actor kind ("Character").
namespace Thalk
{
std::int32_t ParseActorKind(const char* szName);
std::int32_t ParseJinxKind(const char* szName);
std::int32_t ParseActivationKind(const char* szName);
std::int32_t ParseZone(const char* szName);
std::int32_t ParseTargetKind(const char* szName);
std::int32_t ParseEffectCategory(const char* szName);
std::int32_t ParseCoordinateSpace(const char* szName);
std::int32_t ParseCastingKind(const char* szName);
std::int32_t ParseLaunchSide(const char* szName);
std::int32_t ParseConditionOperator(const char* szName);
std::int32_t ParseStateKind(const char* szName);
std::int32_t ParseRandomEvent(const char* szName);
std::int32_t ParseLevelTheme(const char* szName);
std::int32_t ParseTargetFilter(const char* szName);
std::int32_t ParseAttachLocation(const char* szName);
} // namespace Thalk
