#pragma once

#include "Thalk/Gui/GuiToolTip.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Thalk
{
// A spell as its card shows it: the FX definition's name, its category,
// launch type and affected-target indices, whether it is an ultimate, its
// mana cost, its cooldown in seconds and its display values (name to text).
struct SGuiCardSpell
{
    static constexpr std::int32_t LAUNCH_PASSIVE = 2;

    std::string m_strName;
    std::int32_t m_iCategory = 10;
    std::int32_t m_iLaunchType = 6;
    std::int32_t m_iAffectedTarget = 8;
    bool m_bUltimate = false;
    float m_fMana = 0.0f;
    float m_fCooldown = 0.0f;
    std::map<std::string, std::string> m_mapValues;
};

// An item as its card shows it: its image, its label stem, its kind (0
// consumable to 6 unknown; 1 a charm), its localised description, the
// cooldown of its FX when it has one, else its own, its ten statistic
// modifiers and its remaining uses.
struct SGuiCardItem
{
    static constexpr std::int32_t KIND_CONSUMABLE = 0;
    static constexpr std::int32_t KIND_CHARM = 1;
    static constexpr std::size_t STATISTICS = 10;

    std::string m_strImage;
    // The label stem of the item's texts, and its own name, its title when
    // the texts lack its label.
    std::string m_strName;
    std::string m_strOwnName;
    std::int32_t m_iKind = 6;
    std::string m_strDescription;
    bool m_bHasFx = false;
    float m_fFxCooldown = 0.0f;
    float m_fCooldown = 0.0f;
    std::array<float, STATISTICS> m_afStatistics = {};
    std::int32_t m_iRemainingUses = 0;
};

// What the cards need of the game beyond the GUI: the FX definitions by name,
// the pictures of the catalogue's items and the match's spell shop. Without
// one, no spell is found, no item has a picture and no shop is open.
class CGuiCardHost
{
public:
    virtual ~CGuiCardHost() = default;
    // False when no FX definition has that name.
    virtual bool FindSpell(const std::string& strName, SGuiCardSpell& kSpell) const = 0;
    // The portrait image of the catalogue's equipable of that id; false when
    // the catalogue has none.
    virtual bool FindItemImage(std::int32_t iItemId, std::string& strImage) const = 0;
    // A match runs and its spell shop is open for that spell slot.
    virtual bool IsSpellShopOpenFor(std::int32_t iSlot) const = 0;
};

CGuiCardHost* GetGuiCardHost();
void SetGuiCardHost(CGuiCardHost* pHost);

// The card both card tool tips draw: an icon in the top right corner, a
// title, a description, an orange information line and a right-aligned line
// of a blue cost and a white cooldown after their pictograms, on a
// background of the given look (the cost pictogram only when asked for).
class CGuiCardToolTip : public CGuiToolTip
{
public:
    static constexpr float CARD_WIDTH = 0.184f;

    CGuiCardToolTip(const char* szBackground, bool bCostIcon);
    ~CGuiCardToolTip() override;

    const std::string& GetTitle() const { return m_sTitle; }
    std::string GetShownTitle() const override { return m_sTitle; }
    const std::string& GetDescription() const { return m_sDescription; }
    const std::string& GetInfo() const { return m_sInfo; }
    const std::string& GetCost() const { return m_sCost; }
    const std::string& GetCooldown() const { return m_sCooldown; }
    float GetLineHeight() const { return m_fLineHeight; }
    float GetTotalHeight() const { return m_fTotalHeight; }
    CEGUI::Window* GetBackground() const { return m_pBackground; }
    CEGUI::Window* GetIcon() const { return m_pIcon; }
    CEGUI::Window* GetCostIcon() const { return m_pCostIcon; }
    CEGUI::Window* GetCooldownIcon() const { return m_pCooldownIcon; }
    CEGUI::Window* GetTitleWindow() const { return m_pTitleText; }
    CEGUI::Window* GetDescriptionWindow() const { return m_pDescriptionText; }
    CEGUI::Window* GetInfoWindow() const { return m_pInfoText; }
    CEGUI::Window* GetCostWindow() const { return m_pCostText; }
    CEGUI::Window* GetCooldownWindow() const { return m_pCooldownText; }

protected:
    // The background shown, the frames hidden, the fonts set, the title,
    // description and information line measured and set: false without
    // windows or target.
    bool FillTexts();
    // The title, description, information line, frames and icon placed on
    // the card of m_fTotalHeight pixels.
    void PlaceCard() const;
    // The cost and cooldown line from the card's right edge, with the
    // pictogram row's y (scale of the card) as the result.
    float PlaceValueLine() const;

    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pCostIcon = nullptr;
    CEGUI::Window* m_pCooldownIcon = nullptr;
    CEGUI::Window* m_pFrameTop = nullptr;
    CEGUI::Window* m_pBackground = nullptr;
    CEGUI::Window* m_pFrameMiddle = nullptr;
    CEGUI::Window* m_pFrameBottom = nullptr;
    CEGUI::Window* m_pTitleText = nullptr;
    CEGUI::Window* m_pDescriptionText = nullptr;
    CEGUI::Window* m_pInfoText = nullptr;
    CEGUI::Window* m_pCostText = nullptr;
    CEGUI::Window* m_pCooldownText = nullptr;
    std::string m_sTitle;
    std::string m_sDescription;
    std::string m_sInfo;
    std::string m_sCost;
    std::string m_sCooldown;
    float m_fTitleHeight = 0.0f;
    float m_fDescriptionHeight = 0.0f;
    float m_fInfoHeight = 0.0f;
    float m_fLineHeight = 0.0f;
    float m_fTotalHeight = 0.0f;
    // The window whose font FillTexts measured last.
    CEGUI::Window* m_pLastMeasured = nullptr;

private:
    void OnWindowLost() override;
};

// The spell card: a spell, an empty spell slot, an entry named by a label
// stem or an item; a charm's statistic changes in rows (gains above,
// losses below) with their pictograms.
class CGuiSortToolTip : public CGuiCardToolTip
{
public:
    // Kinds of ShowSpell.
    static constexpr std::int32_t KIND_SPELL = 0;
    static constexpr std::int32_t KIND_ENTRY = 1;
    static constexpr std::int32_t KIND_FORMATTED_ENTRY = 2;
    static constexpr std::int32_t KIND_CHARACTERISTIC = 3;
    static constexpr std::int32_t KIND_FREE_TEXTS = 4;
    static constexpr const char* EMPTY_SLOT = "Empty";
    static constexpr const char* STAT_IMAGE_NAME = "DeltaCaracImg%d";
    static constexpr const char* STAT_TEXT_NAME = "DeltaCaracText%d";

    CGuiSortToolTip();
    ~CGuiSortToolTip() override;

    void Fill() override;

    // The owner is the hovered window: its identifier is the slot number of
    // an empty spell slot.
    void ShowSpell(CEGUI::Window* pTarget, CEGUI::Window* pOwner, const std::string& strLabel,
                   const std::string& strImage, std::int32_t iKind);
    void ShowForWindow(const std::string& strTarget, CEGUI::Window* pOwner, const std::string& strLabel,
                       const std::string& strImage, std::int32_t iKind);
    void ShowForFx(CEGUI::Window* pTarget, CEGUI::Window* pOwner, const SGuiCardSpell* pSpell,
                   const std::string& strImage, std::int32_t iKind);
    void ShowItem(CEGUI::Window* pTarget, CEGUI::Window* pOwner, SGuiCardItem kItem);

    const std::vector<float>& GetStatDeltas() const { return m_vfStatDeltas; }
    const std::vector<std::string>& GetStatImages() const { return m_vsStatImages; }

private:
    void StartShow(CEGUI::Window* pTarget, const void* pOwner);
    void PlaceStatistics(float fRowY, float fFontHeight);

    std::vector<float> m_vfStatDeltas;
    std::vector<std::string> m_vsStatImages;
};

// The item card: the spell card without cost pictogram nor statistic rows,
// on a "DynamiqList" background. Nothing fills its texts.
class CGuiItemToolTip : public CGuiCardToolTip
{
public:
    CGuiItemToolTip();

    void Fill() override;
};

// A hero's name over the six slots of its inventory, each with the item's
// picture and its count in a small white circle.
class CGuiHeroInventoryToolTip : public CGuiToolTip
{
public:
    static constexpr std::size_t SLOTS = 6;
    static constexpr const char* NAME_FONT = "Qlassik_TB-8";
    // One entry of the caller's inventory: catalogue id (0 empty), count and
    // the slot 0 to 5 that shows it.
    struct SEntry
    {
        std::int32_t m_iItemId = 0;
        std::int32_t m_iCount = 0;
        std::int32_t m_iSlot = 0;
    };

    CGuiHeroInventoryToolTip();
    ~CGuiHeroInventoryToolTip() override;

    void Fill() override;
    void Show(CEGUI::Window* pTarget, const void* pOwner, const std::string& strHeroName,
              const std::array<SEntry, SLOTS>& akEntries);

    CEGUI::Window* GetSlotImage(std::size_t uiSlot) const { return uiSlot < SLOTS ? m_apSlotImages[uiSlot] : nullptr; }
    CEGUI::Window* GetFrame() const { return m_pFrame; }
    CEGUI::Window* GetNameWindow() const { return m_pNameText; }

private:
    void OnWindowLost() override;

    std::array<CEGUI::Window*, SLOTS> m_apSlotImages = {};
    CEGUI::Window* m_pFrame = nullptr;
    CEGUI::Window* m_pNameText = nullptr;
};
} // namespace Thalk
