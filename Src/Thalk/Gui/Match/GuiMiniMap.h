#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/Rect.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Sdk
{
class CInputCommandContext;
class CInputKey;
class CSoundTicket;
} // namespace Sdk

namespace Thalk
{
class CActorMatch;
class CCharacter;
class CPathFind;
class CVisibilityListener;

// How the level picture holds the level's path grid: the grid keeps its
// proportions in the 800 x 600 picture, and the empty band of 2 x the band
// size lies below the level (vertical bands) or on its left (bands beside).
struct CMiniMapBands
{
    bool m_bVertical = false;
    std::int32_t m_iBandSize = 0;
    // Picture pixels per grid cell.
    float m_fScaleX = 0.0f;
    float m_fScaleY = 0.0f;
};

// The turn of the map view about the viewed hero: the offset of the map
// point shown at the centre from (0.5, 0.5), the angle in radians and the
// data window's pixel width over its height.
struct CMiniMapView
{
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fAngle = 0.0f;
    float m_fAspect = 1.0f;
};

// The level's lower and upper corners on the ground.
struct CMiniMapBounds
{
    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMaxY = 0.0f;
};

// One object the spot step shows this frame, as the match gives it.
struct CMiniMapSpotRequest
{
    enum EPool : std::uint8_t
    {
        POOL_OBJECTS = 0,
        POOL_TEAM1 = 1,
        POOL_TEAM2 = 2,
    };
    std::string m_strKind;
    std::string m_strImage;
    float m_fWorldX = 0.0f;
    float m_fWorldY = 0.0f;
    // Relative size; 0 takes the spot size of the frame.
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fAlpha = 1.0f;
    EPool m_ePool = POOL_OBJECTS;
    std::string m_strLabel;
    // Null for a mechanism: only character spots ask for an event marker.
    CCharacter* m_pCharacter = nullptr;
    float m_fDistance = 99999.0f;
};

// The corner mini-map of the match HUD: the level picture, the spots of the
// heroes, monsters, treasures and mechanisms, the pings of the team mates,
// small in the top right corner or over the whole screen.
class CGuiMiniMap : public CStateGuiEventsReceiver<CGuiMiniMap>
{
public:
    static constexpr const char* LAYOUT = "Gui/Layouts/Match/MiniMap.layout";
    static constexpr const char* IMAGE_SET = "MiniMapTacTac";
    static constexpr const char* DATA_WINDOW = "MiniMap/Img_And_Data/Map_Img/Map_Data";
    static constexpr const char* BACKGROUND_FILE = "Gui/minimap_bg.tga";
    static constexpr std::int32_t PICTURE_WIDTH = 800;
    static constexpr std::int32_t PICTURE_HEIGHT = 600;
    static constexpr float SPOT_PIXELS = 70.0f;
    // The ping records: at most that many, the oldest re-armed beyond.
    static constexpr std::size_t MAX_PINGS = 8;
    static constexpr float PING_LIFE_MS = 3000.0f;
    static constexpr float PING_RESTART_MS = 100.0f;
    static constexpr std::uint32_t PING_SENDER_PERIOD_MS = 250;
    static constexpr std::uint32_t PING_SOUND_PERIOD_MS = 300;

    struct CMapSpot
    {
        CEGUI::Window* m_pFrame = nullptr;
        CEGUI::Window* m_pHover = nullptr;
        CEGUI::Window* m_pIcon = nullptr;
        CEGUI::Window* m_pLayer = nullptr;
        CharacterPtr<CCharacter> m_kCharacter;
        float m_fLeft = 0.0f;
        float m_fTop = 0.0f;
    };
    struct CPingRecord
    {
        float m_fLifeLeft = PING_LIFE_MS;
        float m_fRestartDelay = PING_RESTART_MS;
        bool m_bRotate = false;
        bool m_bActive = false;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        std::uint32_t m_uiKind = 0;
        // The mini-map's clock when it was armed: the oldest is re-armed first.
        std::uint64_t m_uiArmedAt = 0;
        CEGUI::Window* m_pFrame = nullptr;
        CEGUI::Window* m_pIcon = nullptr;
    };

    CGuiMiniMap();
    ~CGuiMiniMap() override;

    // Loads the layout, finds the windows, binds the map button, the data
    // window's clicks and the "OpenMap"/"CloseMap"/"SendBlaze" commands. The
    // listener hears of each character spot while the map is at most half open.
    void Init(CVisibilityListener* pListener, std::int32_t iScreenWidth, std::int32_t iScreenHeight);
    void Release();
    bool IsInitialised() const { return m_bInitialised; }

    // Shows the root, slides the openness, animates the pings.
    void Update(std::uint32_t uiElapsedMs);
    // The view step and the spots of one frame. The yaw is the camera's
    // (radians); the hero's point is kept in the centre when the map turns.
    void UpdateSpots(const CMiniMapBounds& kBounds, bool bRotate, float fYaw, float fHeroX, float fHeroY,
                     float fMatchSeconds, const std::vector<CMiniMapSpotRequest>& vkSpots);
    // What the match shows this frame for its viewed hero (heroes, monsters,
    // treasures, then the mechanisms of the manager).
    static std::vector<CMiniMapSpotRequest> CollectSpots(CActorMatch& kMatch, const CCharacter& kViewed);
    // The tables of the spot step: kind text and image by what is shown.
    // A carried object: whether it is a treasure, its team and kind code.
    struct CCarried
    {
        bool m_bTreasure = false;
        std::int32_t m_iTeam = 0;
        std::int32_t m_iKind = 0;
    };
    static bool GetHeroSpot(std::int32_t iTeam, const CCarried& kCarried, bool bViewed, std::string& strKind,
                            std::string& strImage);
    static bool GetCarrierSpot(std::int32_t iCarrierTeam, std::int32_t iTreasureTeam, std::string& strKind,
                               std::string& strImage);
    static void GetMonsterSpot(std::int32_t iKind, std::string& strKind, std::string& strImage);
    static void GetTreasureSpot(std::int32_t iTeam, std::string& strKind, std::string& strImage);
    // False for a mechanism the map does not show; the size is 0 for the spot size.
    static bool GetMechanismSpot(std::int32_t iType, std::int32_t iState, std::int32_t iTeam, std::string& strKind,
                                 std::string& strImage, float& fWidth, float& fHeight);

    // A ping of a team mate (or of the player): false when it is dropped (off
    // the map, unknown kind, the sender's second ping within 250 ms).
    bool ShowPing(float fX, float fY, std::uint32_t uiKind, std::uint32_t uiSender);
    void UpdatePings(float fElapsedMs);

    bool OnOpenMap();
    void OnCloseMap();
    void OnOpenMapKey(Sdk::CInputKey* pKey);
    void OnCloseMapKey(Sdk::CInputKey* pKey);
    void OnSendBlazeKey(Sdk::CInputKey* pKey);
    bool OnMapButtonClicked(const CEGUI::EventArgs& args);
    bool OnMapClickedPing(const CEGUI::EventArgs& args);
    // The ping a click at that point of the data window sends (turned back
    // by the view); the left button sends "go" (1), any other "danger" (0).
    void SendPingAt(float fDataX, float fDataY, bool bLeftButton);
    void SetSendPingHeld(bool bHeld) { m_bSendPingHeld = bHeld; }
    bool IsSendPingHeld() const { return m_bSendPingHeld; }

    // The teammate pick (GuiMiniMapPick.cpp). The HUD switches the pick
    // mode on when the hero's teleport targeting starts; while it is on, the
    // team mate's spot nearest the cursor (closer than 0.05 of the data
    // window, never the viewed hero's) is marked every frame, and a left
    // click casts "Teleport" on its hero and closes the map.
    void SetPickMode(bool bOn) { m_bPickMode = bOn; }
    // The end of the hero's teleport targeting: the map closes when it picks.
    void LeavePickMode();
    bool IsInPickMode() const { return m_bPickMode; }
    void SetViewedHero(CCharacter* pViewed);
    void UpdateTeammatePick();
    bool OnMapClickedPick(const CEGUI::EventArgs& args);
    // The marked spot; null when none.
    const CMapSpot* GetMarkedSpot() const;

    // The level picture: the walkable cells at alpha 100 over the background,
    // a 3-pixel opaque outline, the rest clear; RGBA, first row at the top.
    // The cells are the grid's base values, row after row (i + j * width).
    static std::vector<std::uint8_t> BuildPicture(const std::vector<std::int32_t>& viCells, std::int32_t iGridWidth,
                                                  std::int32_t iGridHeight,
                                                  const std::vector<std::uint8_t>* pBackground);
    // The background scaled to the picture, RGBA; empty without a readable file.
    static std::vector<std::uint8_t> ReadBackground(const std::string& strFile);
    // Builds the picture of the grid, shows it and, when neither the level's
    // own picture nor a user copy exists, writes the copy in the user folder.
    bool BuildMapImage(const CPathFind& kGrid, const std::string& strLevel);
    bool BuildMapImage(const std::vector<std::int32_t>& viCells, std::int32_t iGridWidth, std::int32_t iGridHeight,
                       const CMiniMapBounds& kBounds, const std::string& strLevel);
    // The picture of a level given by the user folder and the data folder:
    // the data's "3d/Level/<L>/<L>.tga", else the user's "MiniMap/<L>.tga";
    // empty for a level name that may not build a path.
    static std::string GetCachePath(const std::string& strDataFolder, const std::string& strUserFolder,
                                    const std::string& strLevel, bool& bWrite);

    // The bands of a grid of that many cells; a grid without cells gives a
    // picture without level (scales 0).
    static CMiniMapBands ComputeBands(std::int32_t iGridWidth, std::int32_t iGridHeight);
    // A world point to the data window (0 to 1, x right, y down), turned by
    // the view when its angle is not 0. Bounds without extent map to 0.
    static void WorldToMap(const CMiniMapBounds& kBounds, const CMiniMapBands& kBands, const CMiniMapView& kView,
                           float fWorldX, float fWorldY, float& fMapX, float& fMapY);
    // The view transform and its inverse (for the clicks).
    static void RotateMapPoint(const CMiniMapView& kView, float& fX, float& fY);
    static void UnrotateMapPoint(const CMiniMapView& kView, float& fX, float& fY);
    // A ping of the network (game message 10) is shown only when its point
    // lies on the map, finite and in 0 to 1, and its kind is 0 (danger) or 1 (go).
    static bool IsPingValid(float fX, float fY, std::uint32_t uiKind);

    float GetOpenness() const { return m_fOpenness; }
    float GetOpenDirection() const { return m_fOpenDirection; }
    const CMiniMapView& GetView() const { return m_kView; }
    const CMiniMapBands& GetBands() const { return m_kBands; }
    const std::vector<CMapSpot>& GetSpots(CMiniMapSpotRequest::EPool ePool) const { return m_avkSpots[ePool]; }
    const std::vector<CEGUI::Window*>& GetLabels() const { return m_vpLabels; }
    const std::vector<CPingRecord>& GetPings() const { return m_vkPings; }
    std::uint32_t GetSoundsPlayed() const { return m_uiSoundsPlayed; }
    CEGUI::Window* GetRootWindow() const { return m_pRoot; }
    // The screen's pixels the map draws on while its picture shows: the
    // level's part of the picture when small, its whole square when open;
    // empty once the map button has put it away.
    CEGUI::Rectf GetShownArea() const;
    CEGUI::Window* GetDataWindow() const { return m_pData; }
    CEGUI::Window* GetPictureWindow() const { return m_pPicture; }
    CEGUI::Window* GetCameraWindow() const { return m_pCamera; }

private:
    void RegisterCommands();
    void ReleaseCommands();
    void SetInnerVisible(bool bVisible);
    CMapSpot& TakeSpot(const CMiniMapSpotRequest& kRequest, std::size_t& uiCounter);
    CEGUI::Window* TakeLabel(std::size_t& uiCounter);
    void PlaceSpot(const CMiniMapSpotRequest& kRequest, float fMapX, float fMapY, float fWidth, float fHeight,
                   std::size_t& uiCounter, std::size_t* pLabelCounter);
    void PlacePings(float fWidth, float fHeight);
    CPingRecord& TakePing();
    void PlayPingSound(std::uint32_t uiKind);
    void ReleasePicture();

    bool m_bInitialised = false;
    bool m_bPickMode = false;
    bool m_bSendPingHeld = false;
    bool m_bMapContext = false;
    CVisibilityListener* m_pListener = nullptr;
    std::unique_ptr<Sdk::CInputCommandContext> m_pCommands;
    float m_fOpenness = 0.0f;
    float m_fOpenDirection = -1.0f;
    CEGUI::Window* m_pRoot = nullptr;
    CEGUI::Window* m_pBackground = nullptr;
    CEGUI::Window* m_pContent = nullptr;
    CEGUI::Window* m_pPicture = nullptr;
    CEGUI::Window* m_pData = nullptr;
    CEGUI::Window* m_pCamera = nullptr;
    CEGUI::Window* m_pMapButton = nullptr;
    CMiniMapView m_kView;
    CMiniMapBounds m_kBounds;
    CMiniMapBands m_kBands;
    std::array<std::vector<CMapSpot>, 3> m_avkSpots;
    std::vector<CEGUI::Window*> m_vpLabels;
    std::vector<CPingRecord> m_vkPings;
    float m_fDataPixelWidth = 1.0f;
    float m_fDataPixelHeight = 1.0f;
    Sdk::CSoundTicket* m_pGoSound = nullptr;
    Sdk::CSoundTicket* m_pDangerSound = nullptr;
    bool m_bPicture = false;
    // The mini-map's own clock (ms of updates) for the ping limits.
    std::uint64_t m_uiClockMs = 0;
    std::uint64_t m_uiLastSoundMs = 0;
    bool m_bSoundPlayed = false;
    std::uint32_t m_uiSoundsPlayed = 0;
    std::map<std::uint32_t, std::uint64_t> m_mapLastPing;
    // The pings dropped, by why: a bad one, one too soon after its sender's
    // last. The first of each is logged, the others counted, and the counts
    // logged at the release: a flood of pings is not a flood of lines.
    std::uint64_t m_uiBadPingsDropped = 0;
    std::uint64_t m_uiEarlyPingsDropped = 0;
    CharacterPtr<CCharacter> m_kViewed;
    // The marked spot by pool and index; no pool for none.
    std::int32_t m_iMarkedPool = -1;
    std::size_t m_uiMarkedSpot = 0;
};
} // namespace Thalk
