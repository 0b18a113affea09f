#pragma once

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Format.h"

#include <map>
#include <memory>
#include <string>

namespace Thalk
{
// A registry that builds an actor of the class registered under a text key.
// Keys compare byte by byte, so they are case-sensitive. Every build goes
// through the kit's actor creation, with the owner as the new actor's parent.
template <class TBase, class TOwner, class TInit, class TKey = std::string> class CAbstractBuilder
{
public:
    class IValidator
    {
    public:
        virtual ~IValidator() = default;
        virtual bool IsValid(TBase* pObject) = 0;
    };

    class IBuilder : public IValidator
    {
    public:
        virtual TBase* Create(TOwner* pOwner, const TInit& kInit) = 0;
    };

    template <class T> class CFinalBuilder : public IBuilder
    {
    public:
        // Only an object of exactly T is valid: a derived class is not.
        bool IsValid(TBase* pObject) override { return Sdk::IsExactClass<T>(pObject); }

        TBase* Create(TOwner* pOwner, const TInit& kInit) override
        {
            Sdk::CGame* pGame = Sdk::GetGame();
            if (!pGame)
                return nullptr;
            return pGame->template CreateActor<T>(&kInit, pOwner);
        }
    };

    CAbstractBuilder() = default;
    CAbstractBuilder(const CAbstractBuilder&) = delete;
    CAbstractBuilder& operator=(const CAbstractBuilder&) = delete;

    // False, with a report, when the key is taken; the first class stays.
    template <class T> bool Register(const TKey& kKey)
    {
        if (m_mBuilders.find(kKey) != m_mBuilders.end())
        {
            static bool s_bSiteFlag = false;
            Report(&s_bSiteFlag, REGISTER_LINE, "Can not register already registered class '%s'!!!!", kKey);
            return false;
        }
        m_mBuilders.emplace(kKey, std::make_unique<CFinalBuilder<T>>());
        return true;
    }

    // Null, with a report, for a key that is not registered; null when the
    // build itself fails.
    TBase* Build(const TKey& kKey, TOwner* pOwner, const TInit& kInit)
    {
        IBuilder* pBuilder = GetBuilder(kKey);
        if (!pBuilder)
        {
            static bool s_bSiteFlag = false;
            Report(&s_bSiteFlag, BUILD_LINE, "Trying to build a not registered class '%s'!!!!", kKey);
            return nullptr;
        }
        return pBuilder->Create(pOwner, kInit);
    }

    IBuilder* GetBuilder(const TKey& kKey) const
    {
        const auto itBuilder = m_mBuilders.find(kKey);
        return itBuilder == m_mBuilders.end() ? nullptr : itBuilder->second.get();
    }

    std::size_t GetNbBuilders() const { return m_mBuilders.size(); }

private:
    static constexpr const char* SOURCE = "Thalk/Src/Thalk/Game/Actors/Match/ActorMatch";
    static constexpr int REGISTER_LINE = 206;
    static constexpr int BUILD_LINE = 228;

    // These two reports are made whether or not assertions are switched on;
    // only the site's own flag silences them.
    static void Report(bool* pbSiteFlag, int iLine, const char* szFormat, const TKey& kKey)
    {
        if (*pbSiteFlag)
            return;
        const std::string strKey(kKey);
        Sdk::Detail::ReportAssert("false", Sdk::Format(szFormat, strKey.c_str()), SOURCE, iLine, pbSiteFlag);
    }

    std::map<TKey, std::unique_ptr<IBuilder>> m_mBuilders;
};
} // namespace Thalk
