#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
}

namespace Thalk
{
class CCharacter;

// The windows of the damage markers: a marker takes its texts and pictures
// here and gives them back when it ends, hidden under "Match", so the many
// short markers of a fight make windows only while more show at once than
// ever before. The windows left go with the pool.
class CGuiDamageWindows
{
public:
    // The markers' windows stand under that parent; under the match HUD's
    // root without one.
    explicit CGuiDamageWindows(CEGUI::Window* pParent = nullptr) : m_pParent(pParent) {}
    ~CGuiDamageWindows();
    CGuiDamageWindows(const CGuiDamageWindows&) = delete;
    CGuiDamageWindows& operator=(const CGuiDamageWindows&) = delete;

    // A hidden text ("ThalkLook/StaticText") or picture ("ThalkLook/StaticImage")
    // window under the root, made with that name when none is free.
    CEGUI::Window* Take(bool bImage, CEGUI::Window& kRoot, const std::string& strName);
    void Give(CEGUI::Window* pWindow);
    std::size_t GetFreeCount() const { return m_vpFreeTexts.size() + m_vpFreeImages.size(); }
    std::size_t GetMadeCount() const { return m_uiMade; }
    CEGUI::Window* GetParent() const { return m_pParent; }

private:
    CEGUI::Window* m_pParent = nullptr;
    std::vector<CEGUI::Window*> m_vpFreeTexts;
    std::vector<CEGUI::Window*> m_vpFreeImages;
    std::size_t m_uiMade = 0;
};

// One floating marker above a character: a coloured number (-25, +10), a
// number with a heart, a potion or elixir label, or the fumble picture. It
// rises 0.7 world units a second above the character's head and ends after
// 0.7 s.
class CGuiDamage
{
public:
    static constexpr float LIFE_SECONDS = 0.7f;
    static constexpr float RISE_PER_SECOND = 0.7f;

    enum EColourKind : std::int32_t
    {
        COLOUR_NEUTRAL = 0,
        COLOUR_MANA = 1,
        COLOUR_LIFE = 2,
        COLOUR_LOVE = 3,
    };
    enum EKind : std::int32_t
    {
        KIND_NORMAL = 0,
        KIND_GOLD_LOSS = 1,
        KIND_FUMBLE = 2,
    };
    enum ESource : std::int32_t
    {
        SOURCE_POTION_CLASSIC = 0,
        SOURCE_POTION_DELUXE = 1,
        SOURCE_ELIXIR_CLASSIC = 2,
        SOURCE_ELIXIR_DELUXE = 3,
        SOURCE_NONE = 4,
    };

    // What a marker shows, worked out from its arguments alone.
    struct CLook
    {
        bool m_bFumble = false;
        std::string m_strText;
        // AARRGGBB.
        std::string m_strColour = "FFFFFFFF";
        std::string m_strFont = "Qlassik_TB-12-Border";
        // Label of the line above ("POTION_CLASSIC"...), or the text itself
        // when m_bSecondIsText; empty for none.
        std::string m_strSecondLabel;
        bool m_bSecondIsText = false;
        // "HeartTeam1" or "HeartTeam2"; empty for none.
        std::string m_strHeart;
    };
    static CLook Describe(std::int32_t iColourKind, float fValue, std::int32_t iKind, std::int32_t iSource);

    // World position to relative screen coordinates (y down); false behind the camera.
    using CProjector = std::function<bool(const NiPoint3&, float&, float&)>;

    // Its windows come from the pool and go back to it; without one they
    // are made and destroyed with the marker.
    CGuiDamage(std::uint32_t uiId, CCharacter* pCharacter, std::int32_t iColourKind, float fValue, std::int32_t iKind,
               std::int32_t iSource, CGuiDamageWindows* pPool = nullptr);
    ~CGuiDamage();
    CGuiDamage(const CGuiDamage&) = delete;
    CGuiDamage& operator=(const CGuiDamage&) = delete;

    // Moves the marker; true once it is finished.
    bool Update(const CProjector& fnProject, std::uint32_t uiElapsedMs);
    void ForgetCharacter() { m_kCharacter = nullptr; }
    // The marker's row over its character: markers shown at once on one
    // character stand one above the other, never on each other.
    void SetRow(std::int32_t iRow) { m_iRow = iRow; }
    std::int32_t GetRow() const { return m_iRow; }

    CCharacter* GetCharacter() const { return m_kCharacter.Get(); }
    CEGUI::Window* GetMainWindow() const { return m_pMainWindow; }
    CEGUI::Window* GetSecondWindow() const { return m_pSecondWindow; }
    float GetLifeLeft() const { return m_fLifeLeft; }
    const CLook& GetLook() const { return m_kLook; }

private:
    CEGUI::Window* CreateText(CEGUI::Window& kRoot, const std::string& strName, const std::string& strText,
                              const std::string& strFont, float fSize);
    CEGUI::Window* CreateImage(CEGUI::Window& kRoot, const std::string& strName, const std::string& strImage);
    CEGUI::Window* TakeWindow(bool bImage, CEGUI::Window& kRoot, const std::string& strName);

    CharacterPtr<CCharacter> m_kCharacter;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fLifeLeft = LIFE_SECONDS;
    float m_fHeight = 0.0f;
    std::int32_t m_iRow = 0;
    CLook m_kLook;
    CEGUI::Window* m_pMainWindow = nullptr;
    CEGUI::Window* m_pSecondWindow = nullptr;
    CGuiDamageWindows* m_pPool = nullptr;
};
} // namespace Thalk
