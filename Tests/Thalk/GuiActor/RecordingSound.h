/*
 * Replaces the real sound manager in tests: creating a sound yields a ticket that holds only its
 * name, and the names created, played and released go into separate logs, in call order, for a
 * test to read back. The manager owns the tickets, so the raw pointers it hands out last until it
 * is destroyed, even after a release.
 */
#pragma once

#include "Sdk/App/SoundManager.h"

#include <memory>
#include <string>
#include <vector>

namespace GuiActorTest
{
// A sound manager that knows some sound names and records what it was asked.
class CRecordingSound : public Sdk::CSoundManager
{
public:
    class CTicket : public Sdk::CSoundTicket
    {
    public:
        explicit CTicket(std::string strName) : m_strName(std::move(strName)) {}
        int Next() override { return 0; }
        Sdk::CSoundGroup* GetGroup() const override { return nullptr; }
        std::string m_strName;
    };

    Sdk::CSoundTicket* CreateTicket(const std::string& strSound, int) override { return CreateTicket(strSound); }
    Sdk::CSoundTicket* CreateTicket(const std::string& strSound) override
    {
        // Logged before the name is checked, so "Missing" is recorded even though it gets null.
        m_vstrCreated.push_back(strSound);
        if (strSound == "Missing")
            return nullptr;
        m_vpTickets.push_back(std::make_unique<CTicket>(strSound));
        return m_vpTickets.back().get();
    }
    void ReleaseTicket(Sdk::CSoundTicket* pTicket) override
    {
        // The cast is unchecked: the ticket must come from CreateTicket.
        m_vstrReleased.push_back(static_cast<CTicket*>(pTicket)->m_strName);
    }
    bool Play(Sdk::CSoundTicket* pTicket) override
    {
        m_vstrPlayed.push_back(static_cast<CTicket*>(pTicket)->m_strName);
        return true;
    }
    bool Stop(Sdk::CSoundTicket*) override { return true; }

    std::vector<std::unique_ptr<CTicket>> m_vpTickets;
    std::vector<std::string> m_vstrCreated;
    std::vector<std::string> m_vstrPlayed;
    std::vector<std::string> m_vstrReleased;
};
} // namespace GuiActorTest
