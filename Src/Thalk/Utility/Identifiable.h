#pragma once

#include "Sdk/Common/Assert.h"

#include <cstdint>
#include <map>

namespace Thalk
{
// A class-wide running id and an id -> object map, one per class T.
template <class T> class Identifiable
{
public:
    using Map = std::map<std::int32_t, T*>;

    Identifiable() = default;
    Identifiable(const Identifiable&) = delete;
    Identifiable& operator=(const Identifiable&) = delete;
    virtual ~Identifiable()
    {
        if (m_iId != -1)
            UnregisterId();
    }

    // -1 takes the next id; an explicit id moves the running id past it.
    void RegisterId(std::int32_t iId = -1)
    {
        if (m_iId != -1)
        {
            SDK_ASSERT_TEXT(false, "false", "");
            return;
        }
        if (iId == -1)
        {
            m_iId = static_cast<std::int32_t>(CurrentId()++);
        }
        else
        {
            SDK_ASSERT_TEXT(static_cast<std::uint32_t>(iId) >= CurrentId(), "_iId>=GetCurrentId()", "invalid");
            CurrentId() = static_cast<std::uint32_t>(iId) + 1;
            m_iId = iId;
        }
        m_pRegistered = static_cast<T*>(this);
        GetMap().emplace(m_iId, m_pRegistered);
    }

    void UnregisterId()
    {
        if (m_iId == -1)
        {
            SDK_ASSERT_TEXT(false, "false", "");
            return;
        }
        // After a round's reset the id may already be another object's.
        const auto it = GetMap().find(m_iId);
        if (it != GetMap().end() && it->second == m_pRegistered)
            GetMap().erase(it);
        m_iId = -1;
    }

    std::int32_t GetId() const { return m_iId; }

    static T* Find(std::int32_t iId)
    {
        const auto it = GetMap().find(iId);
        return it == GetMap().end() ? nullptr : it->second;
    }
    static Map& GetMap()
    {
        static Map s_map;
        return s_map;
    }
    static std::uint32_t GetCurrentId() { return CurrentId(); }
    // A new match or round starts the ids again.
    static void ResetIds()
    {
        GetMap().clear();
        CurrentId() = 0;
    }

private:
    static std::uint32_t& CurrentId()
    {
        static std::uint32_t s_uiCurrentId = 0;
        return s_uiCurrentId;
    }

    std::int32_t m_iId = -1;
    // Kept as registered: compared, never cast again while being destroyed.
    T* m_pRegistered = nullptr;
};
} // namespace Thalk
