#pragma once

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Gui/GuiCustom.h"
#include "Thalk/Gui/GuiCustomText.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Gfx
{
class CRenderer;
}

namespace CEGUI
{
class String;
}

namespace Thalk
{
class CItemInfo;
namespace GC
{
namespace Hero
{
class Hero;
}
} // namespace GC
} // namespace Thalk

namespace Thalk
{
// One item of a slot: its number (it names the part files) and the
// geometries its part file added to the model, empty until first shown.
struct CGuiCustomItem
{
    int32_t m_iNumber = -1;
    std::vector<NiGeometry*> m_vpGeometries;
    bool m_bMerged = false;
    // From the game center's catalogue; a parts file's items keep these.
    bool m_bOffered = false;
    float m_fRealCost = 0.0f;
    uint32_t m_uiVirtualCost = 0;
    std::string m_strKey;
    // The catalogue's name of the item: its title when the texts have none.
    std::string m_strName;
    bool m_bOwned = false;
    // The catalogue's equipable: a purchase later makes it owned.
    uint32_t m_uiEquipableId = 0;
};

// A customisation slot: a part category with its items, the selected one,
// its two palettes and its two colours.
struct CGuiCustomSlot
{
    std::string m_strName;
    int32_t m_iSelected = 0;
    std::vector<CGuiCustomItem> m_vItems;
    GuiCustom::CPalette m_vPaletteA;
    GuiCustom::CPalette m_vPaletteB;
    GuiCustom::CCustomColour m_kColorA;
    GuiCustom::CCustomColour m_kColorB;
};

// The 3D content of a hero preview: a hero model with its parts, colours and
// weapon, in an environment scene with its camera, turned and zoomed by the
// mouse. Scenes are kept by the cache (GetScene); viewers borrow them.
class CGuiCustomScene
{
public:
    static constexpr float ROTATE_PER_PIXEL = 0.005f;
    static constexpr float MIN_PITCH = -0.0872665f;
    static constexpr float MAX_PITCH = 1.2566371f;
    static constexpr float ZOOM_PER_STEP = 0.05f;
    static constexpr float MIN_DISTANCE = 0.75f;
    static constexpr float MAX_DISTANCE = 3.5f;
    static constexpr float NEAR_PLANE = 0.001f;
    static constexpr float FAR_PLANE = 50.0f;
    static constexpr const char* THUMBNAIL_SCENE = "Data/Gui/3D/GUI_team_thumbnail.nif";
    static constexpr const char* CUSTOMISATION_SCENE = "Data/Gui/3D/GUI_custo_heroe_01.nif";

    explicit CGuiCustomScene(float fFrustumShift = 0.5f);
    ~CGuiCustomScene();
    CGuiCustomScene(const CGuiCustomScene&) = delete;
    CGuiCustomScene& operator=(const CGuiCustomScene&) = delete;

    // Loads the model of that name from the hero data folder, its parts
    // file's slots and palettes, then the scene file with its camera. False
    // when the model or the scene cannot be loaded: the scene then has no
    // root or no camera, and draws nothing.
    bool Load(Gfx::CRenderer* pRenderer, const std::string& strModel, const std::string& strSceneFile,
              bool bRandomLook);

    // Camera: a mouse drag in pixels, a wheel change, a pan, the window's
    // width over height.
    void Rotate(float fDx, float fDy);
    void Zoom(float fDelta);
    void SetPan(float fX, float fY);
    void SetAspectRatio(float fAspect);
    void UpdateCamera(bool bRefreshHeight);
    NiPoint3 GetLookTarget() const;
    void SetYaw(float fYaw) { m_fYaw = fYaw; }
    void SetPitch(float fPitch) { m_fPitch = fPitch; }
    void SetDistance(float fDistance) { m_fDistance = fDistance; }
    void SetLookHeightFactor(float fFactor) { m_fLookHeightFactor = fFactor; }
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    float GetDistance() const { return m_fDistance; }
    float GetLookHeight() const { return m_fLookHeight; }

    // One frame of the preview, the time step in milliseconds.
    void Update(const int32_t& iStepMs);

    // The idle animation: groups of sequences with their durations; the
    // preview plays group 0. Draws one of the group's sequences from the
    // preview's own generator and sets the timer to the group's duration in
    // seconds; an index outside the groups wraps to the last or the first.
    struct CAnimGroup
    {
        std::vector<uint32_t> m_vuiSequences;
        int32_t m_iDurationMs = 0;
    };
    static constexpr std::size_t ANIM_GROUPS = 21;
    static const std::array<CAnimGroup, ANIM_GROUPS>& GetAnimGroups();
    uint32_t ChooseAnimation(int32_t iGroup, float& fTimer);
    int32_t GetAnimGroup() const { return m_iAnimGroup; }
    float GetAnimTimer() const { return m_fAnimTimer; }

    // Slots, parts and colours.
    int32_t GetSlotCount() const { return m_iSlotCount; }
    const CGuiCustomSlot* GetSlot(int32_t iSlot) const;
    bool SelectItem(int32_t iSlot, int32_t iItem, bool bApplyColors);
    bool StepItem(int32_t iSlot, int32_t iDirection, bool bApplyColors);
    void SelectPart(const std::string& strSlot, int32_t iNumber, const GuiCustom::CCustomColour& kColorA,
                    const GuiCustom::CCustomColour& kColorB, bool bApplyColors);
    void SetSkinColor(const GuiCustom::CCustomColour& kColor, bool bApply);
    void SetSlotColorA(int32_t iSlot, const GuiCustom::CCustomColour& kColor, bool bApply);
    void SetSlotColorB(int32_t iSlot, const GuiCustom::CCustomColour& kColor, bool bApply);
    const GuiCustom::CCustomColour& GetSkinColor() const { return m_kSkinColor; }
    const GuiCustom::CPalette& GetSkinPalette() const { return m_vBasePalette; }
    int GetSlotColorIndexA(int32_t iSlot) const;
    int GetSlotColorIndexB(int32_t iSlot) const;
    void ApplyColors();
    void UpdatePartVisibility();
    void SetWeaponItem(int32_t iWeapon);
    void ReloadWeapon();
    int32_t GetWeaponItem() const { return m_iWeaponItem; }
    int32_t GetWeaponIndex() const { return m_iWeaponIndex; }

    // Looks: the text the menus, the game center and the match exchange.
    std::string WriteCustomXml() const;
    // A text that does not parse leaves the scene as it was.
    bool ApplyCustomXml(const std::string& strText);
    // The first item of every slot, random palette colours.
    void ApplyDefaultLook();
    // A game-center hero's weapon, parts with their packed colours and skin
    // colour; numbers that are not items or weapons select nothing.
    void ApplyHero(const GC::Hero::Hero& kHero);
    // The customisation screen's working copy held by the game center's data
    // cache (CGuiCustomHost): its parts in part order and its skin colour,
    // with the scene's own weapon. Nothing without a host.
    void ApplyEditedCustoms();
    // Writes the look into the working copy for the class (1 to 3): the
    // weapon of that name (the scene's weapon number on two digits when the
    // name is empty; the class's offered one when the catalogue has neither)
    // and, per slot, the catalogue's item of the selected number, copied
    // whole. Nothing is stored without a host or without any offered weapon.
    void StoreEditedCustoms(uint32_t uiClass, std::string strWeaponName);
    // The first offered item of a slot; -1 for none.
    int32_t GetFirstOfferedItem(int32_t iSlot) const;
    // The selected item's key ("Head_Wizard_03", or the catalogue's) and its
    // localised title ("_MinTitle"); empty outside the start menus.
    std::string GetSelectedItemKey(int32_t iSlot) const;
    CEGUI::String GetItemTitle(int32_t iSlot) const;
    CEGUI::String GetItemTitleAt(int32_t iSlot, int32_t iItem) const;
    // The customisation panel's items: one per equipment slot ("CustoSpe",
    // "Body", "Weapon") and the weapon's; the slot position and colour A of
    // the last other equipment slot, both colours of the body. Empty outside
    // the start menus. Defined with the start menus (it makes their item
    // records), so only they and the game may call it.
    void BuildCustoItemList(std::vector<CItemInfo>& vItems, int32_t& iSlot, GuiCustom::CCustomColour& kBodyA,
                            GuiCustom::CCustomColour& kBodyB, GuiCustom::CCustomColour& kOtherA) const;

    NiNode* GetRoot() const { return m_spRoot; }
    NiCamera* GetCamera() const { return m_spCamera; }
    Gfx::CObject* GetModel() const { return m_pModel.get(); }
    const std::string& GetModelName() const { return m_strModelName; }
    float GetTime() const { return m_fTime; }

    // The process-wide cache of scenes by model, scene file and caller key.
    // A cached scene is handed out again with the look applied: the text,
    // or the default look for an empty one.
    static CGuiCustomScene* GetScene(Gfx::CRenderer* pRenderer, const std::string& strModel,
                                     const std::string& strCustomText, const std::string& strSceneFile,
                                     const std::string& strExtraKey, float fFrustumShift = 0.5f);
    // The scene of a hero's class (1 Wizard, 2 Thief, 3 Executioner; null for
    // any other), with the hero's look or the default one.
    static CGuiCustomScene* GetSceneForHero(Gfx::CRenderer* pRenderer, float fFrustumShift, const GC::Hero::Hero& kHero,
                                            bool bApplyHero, const std::string& strSceneFile,
                                            const std::string& strExtraKey);
    static std::string MakeCacheKey(const std::string& strModel, const std::string& strSceneFile,
                                    const std::string& strExtraKey);
    static void DestroyScene(CGuiCustomScene*& pScene);
    // Deletes every cached scene and its engine objects.
    static void DestroyAllScenes();
    static std::size_t GetCachedSceneCount();

    // The camera a destroyed scene leaves to the next one loaded.
    struct CRememberedCamera
    {
        float m_fYaw = 0.0f;
        float m_fPitch = 0.0f;
        float m_fDistance = 2.0f;
        bool m_bValid = false;
    };
    static CRememberedCamera& RememberedCamera();

    // The slots of the class's catalogue categories: the body at 0, the
    // others from 1 on, "Hero" after the last counted one and not counted.
    // Names that cannot enter a path, numbers outside 0 to 127, positions past
    // the eighth and items past the 128th are ignored with a warning.
    void LoadPartsFromCache(uint32_t uiClass);

private:
    void ReadSlots();
    bool LoadEnvironment(const std::string& strSceneFile);
    bool MergePart(const std::string& strSlot, int32_t iNumber, std::vector<NiGeometry*>& vpAdded);
    void LoadSlotPalettes(CGuiCustomSlot& kSlot, int32_t iNumber);
    void FinishLook();
    void SetSlotColor(int32_t iSlot, const GuiCustom::CCustomColour& kColor, bool bColorA, bool bApply);
    void UpdateModel();

    NiNodePtr m_spRoot;
    NiCameraPtr m_spCamera;
    float m_fLookHeightFactor = 0.0f;
    float m_fFrustumShift;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fDistance = 2.0f;
    float m_fLookHeight = 0.0f;
    float m_fPanX = 0.0f;
    float m_fPanY = 0.0f;
    int32_t m_iSlotCount = 0;
    std::array<CGuiCustomSlot, GuiCustom::MAX_SLOTS> m_aSlots;
    std::unique_ptr<Gfx::CObject> m_pEnvironment;
    std::unique_ptr<Gfx::CObject> m_pModel;
    Gfx::CNodeNameMap m_mapNodeNames;
    std::string m_strModelName;
    GuiCustom::CPalette m_vBasePalette;
    GuiCustom::CCustomColour m_kSkinColor;
    int32_t m_iWeaponItem = 0;
    int32_t m_iWeaponIndex = -1;
    float m_fTime = 0.0f;
    int32_t m_iAnimGroup = 0;
    float m_fAnimTimer = 0.0f;
    Gfx::CObjectInit m_kInit;
};
} // namespace Thalk
