// The mini-map's windows, its slide between the corner and the whole screen,
// the spot pools, and the pings of the team mates.
#include "Thalk/Gui/Match/GuiMiniMap.h"

#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiWindowExtensions.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiVisibilityListener.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
constexpr const char* MAP_CONTEXT = "MiniMap";
constexpr const char* MAP_BUTTON = "Match/BackgroundMenu/mapButton";
constexpr const char* GO_IMAGE = "Marrak/MinimapMarkerTeamA";
constexpr const char* DANGER_IMAGE = "Marrak/MinimapMarkerTeamB";
constexpr const char* NEUTRAL_LAYER = "SecondLayerNeutralSZ";

CSoundManager* SoundManager()
{
    CSoundGame* pSoundGame = GetSoundGame();
    return pSoundGame ? pSoundGame->GetSoundManager() : nullptr;
}

CEGUI::UDim Rel(float fValue)
{
    return CEGUI::UDim(fValue, 0.0f);
}

void SetArea(CEGUI::Window* pWindow, float fX, float fY, float fWidth, float fHeight)
{
    pWindow->setPosition(CEGUI::UVector2(Rel(fX), Rel(fY)));
    pWindow->setSize(CEGUI::USize(Rel(fWidth), Rel(fHeight)));
}

// One number serves both axes: fAt 0.2 with fSize 0.6 leaves a margin of a fifth on each side.
// Mouse events pass through, so a click on a picture still reaches the data window that listens
// for it.
CEGUI::Window* MakeImage(CEGUI::Window* pParent, const std::string& strName, float fAt, float fSize)
{
    CEGUI::Window* pWindow =
        CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", Sdk::GuiUtf8ToCegui(strName));
    pWindow->setProperty("FrameEnabled", "false");
    pWindow->setProperty("BackgroundEnabled", "false");
    pWindow->setMousePassThroughEnabled(true);
    pWindow->setRiseOnClickEnabled(false);
    SetArea(pWindow, fAt, fAt, fSize, fSize);
    pParent->addChild(pWindow);
    return pWindow;
}

// Sets a picture only when it changes: the spot step runs every frame.
void SetImageOnce(CEGUI::Window* pWindow, const std::string& strImage)
{
    if (pWindow == nullptr)
        return;
    const CEGUI::String strWanted = Sdk::GuiUtf8ToCegui(strImage);
    if (pWindow->getProperty("Image") == strWanted)
        return;
    if (strImage.empty())
        pWindow->setProperty("Image", "");
    else
        HudWindows::SetImage(pWindow, strImage);
}

void Destroy(CEGUI::Window*& pWindow)
{
    if (pWindow != nullptr)
        GuiData::DestroyWindow(pWindow);
    pWindow = nullptr;
}
} // namespace

CGuiMiniMap::CGuiMiniMap() = default;

CGuiMiniMap::~CGuiMiniMap()
{
    Release();
}

void CGuiMiniMap::Init(CVisibilityListener* pListener, std::int32_t iScreenWidth, std::int32_t iScreenHeight)
{
    // Before anything is stored, since Release also clears the listener and the window pointers; a
    // second Init thus starts from nothing.
    Release();
    m_pListener = pListener;
    if (CSoundManager* pSounds = SoundManager())
    {
        m_pGoSound = pSounds->CreateTicket("BlazeGogogo");
        m_pDangerSound = pSounds->CreateTicket("BlazeDanger");
    }
    m_pMapButton = GuiData::GetWindow(MAP_BUTTON);
    if (!CGuiMatch::LoadHudLayout(LAYOUT))
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The mini-map layout \"%s\" did not load", LAYOUT);
    m_pRoot = GuiData::GetWindow("MiniMap");
    m_pBackground = GuiData::GetWindow("MiniMap/Fond");
    m_pContent = GuiData::GetWindow("MiniMap/Img_And_Data");
    m_pPicture = GuiData::GetWindow("MiniMap/Img_And_Data/Map_Img");
    m_pData = GuiData::GetWindow(DATA_WINDOW);
    m_pCamera = GuiData::GetWindow("MiniMap/Img_And_Data/Map_Img/Map_Data/Camera");
    m_bInitialised = m_pRoot && m_pBackground && m_pContent && m_pPicture && m_pData && m_pCamera;
    // With m_bInitialised false, Update and UpdateSpots do no window work and ShowPing refuses;
    // Release still unloads the layout if the root was found.
    if (!m_bInitialised)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The mini-map layout lacks one of its six windows");
        return;
    }
    Sdk::GuiGuard("setting the mini-map up",
                  [&]
                  {
                      SetInnerVisible(true);
                      m_pRoot->setAlwaysOnTop(true);
                      m_pRoot->setEnabled(true);
                      // The root stays hidden until the first Update; the inner windows are
                      // already on, as the map button switches those and not the root.
                      m_pRoot->setVisible(false);
                      m_pRoot->setZOrderingEnabled(true);
                      m_pRoot->moveToBack();
                  });
    Subscribe<&CGuiMiniMap::OnMapButtonClicked>(GetWindow(MAP_BUTTON), "MouseClick");
    Subscribe<&CGuiMiniMap::OnMapClickedPing>(GetWindow(DATA_WINDOW), "MouseClick");
    // The same click, ping first: each acts only in its own mode.
    Subscribe<&CGuiMiniMap::OnMapClickedPick>(GetWindow(DATA_WINDOW), "MouseClick");
    RegisterCommands();
    // The data window's pixels on the whole screen, from its layout size.
    const float fScreenWidth = static_cast<float>(std::max(iScreenWidth, 1));
    const float fScreenHeight = static_cast<float>(std::max(iScreenHeight, 1));
    // Full-screen pixels of the data window: a scale of 0.5 on a screen 1920 wide gives 960. The
    // floor of 1 keeps the divisions for the spot sizes from meeting zero.
    m_fDataPixelWidth = std::max(1.0f, fScreenWidth * m_pData->getWidth().d_scale);
    m_fDataPixelHeight = std::max(1.0f, fScreenHeight * m_pData->getHeight().d_scale);
    m_fOpenness = 0.0f;
    m_fOpenDirection = -1.0f;
}

void CGuiMiniMap::Release()
{
    if (m_uiBadPingsDropped + m_uiEarlyPingsDropped > 0)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Mini-map: pings dropped: %llu bad, %llu too soon",
                          static_cast<unsigned long long>(m_uiBadPingsDropped),
                          static_cast<unsigned long long>(m_uiEarlyPingsDropped));
    m_uiBadPingsDropped = 0;
    m_uiEarlyPingsDropped = 0;
    if (CSoundManager* pSounds = SoundManager())
        for (Sdk::CSoundTicket* pTicket : {m_pGoSound, m_pDangerSound})
            if (pTicket != nullptr)
            {
                pSounds->Stop(pTicket);
                pSounds->ReleaseTicket(pTicket);
            }
    m_pGoSound = nullptr;
    m_pDangerSound = nullptr;
    // Commands and event subscriptions go before the windows, so no key or click can come in while
    // the map is half taken down.
    ReleaseCommands();
    UnsubscribeAll();
    // The frames were made in code and hang in the layout's data window, so they are destroyed
    // before the layout is unloaded. By CEGUI's default a frame takes its child windows with it.
    for (std::vector<CMapSpot>& vkPool : m_avkSpots)
    {
        for (CMapSpot& kSpot : vkPool)
            Destroy(kSpot.m_pFrame);
        vkPool.clear();
    }
    for (CEGUI::Window*& pLabel : m_vpLabels)
        Destroy(pLabel);
    m_vpLabels.clear();
    for (CPingRecord& kPing : m_vkPings)
        Destroy(kPing.m_pFrame);
    m_vkPings.clear();
    m_mapLastPing.clear();
    ReleasePicture();
    // Noted before the pointers are nulled; without it the unload could not tell a loaded map from
    // one that never was, as Release also runs at the start of Init and from the destructor.
    const bool bLoaded = m_pRoot != nullptr;
    m_pRoot = m_pBackground = m_pContent = m_pPicture = m_pData = m_pCamera = m_pMapButton = nullptr;
    if (bLoaded)
        CGuiMatch::UnloadHudLayout(LAYOUT);
    m_bInitialised = false;
    m_pListener = nullptr;
}

void CGuiMiniMap::RegisterCommands()
{
    ReleaseCommands();
    auto pContext = std::make_unique<Sdk::CInputCommandContext>();
    if (!pContext->Init(Sdk::CInputCommandManager::GetInstance()))
        return;
    // Taken over only after Init succeeded, so a non-null m_pCommands means a context that was set
    // up. If that fails, the map is left without its keys.
    m_pCommands = std::move(pContext);
    m_pCommands->AddCommand<&CGuiMiniMap::OnOpenMapKey>("OpenMap", this);
    m_pCommands->AddCommand<&CGuiMiniMap::OnCloseMapKey>("CloseMap", this);
    m_pCommands->AddCommand<&CGuiMiniMap::OnSendBlazeKey>("SendBlaze", this);
}

void CGuiMiniMap::ReleaseCommands()
{
    if (!m_pCommands)
        return;
    // The commands point back to this object, so they are removed before the context is let go;
    // the null left behind turns a repeated call into a no-op.
    m_pCommands->RemoveAll();
    m_pCommands->Release();
    m_pCommands.reset();
}

void CGuiMiniMap::OnOpenMapKey(Sdk::CInputKey*)
{
    OnOpenMap();
}

void CGuiMiniMap::OnCloseMapKey(Sdk::CInputKey*)
{
    OnCloseMap();
}

// Sends nothing by itself: the flag is read by OnMapClickedPing, so a ping takes the held key and
// a click together. A null key counts as held.
void CGuiMiniMap::OnSendBlazeKey(Sdk::CInputKey* pKey)
{
    // A state command: it reports while the key is held.
    m_bSendPingHeld = pKey == nullptr || pKey->IsDown();
}

CEGUI::Rectf CGuiMiniMap::GetShownArea() const
{
    if (!m_bInitialised || !m_pPicture->isEffectiveVisible())
        return CEGUI::Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // Opening, the map lays its background over its whole square.
    if (m_fOpenness > 0.0f)
        return m_pRoot->getUnclippedOuterRect().get();
    // Small and unturned, it draws the level alone: the picture's empty band
    // (below the level or at its left) shows the scene as it is.
    CEGUI::Rectf kArea = m_pPicture->getUnclippedOuterRect().get();
    if (m_kView.m_fAngle == 0.0f && m_kBands.m_iBandSize > 0)
    {
        // The band counts twice: a size of 64 cuts 128 of the picture's rows or columns, scaled to
        // the pixels the picture has on screen.
        const float fBand = 2.0f * static_cast<float>(m_kBands.m_iBandSize);
        if (m_kBands.m_bVertical)
            kArea.d_max.d_y -= kArea.getHeight() * fBand / static_cast<float>(PICTURE_HEIGHT);
        else
            kArea.d_min.d_x += kArea.getWidth() * fBand / static_cast<float>(PICTURE_WIDTH);
    }
    return kArea;
}

void CGuiMiniMap::SetInnerVisible(bool bVisible)
{
    for (CEGUI::Window* pWindow : {m_pBackground, m_pContent, m_pPicture, m_pData, m_pCamera})
        if (pWindow != nullptr)
            pWindow->setVisible(bVisible);
}

bool CGuiMiniMap::OnOpenMap()
{
    if (!m_bInitialised)
        return false;
    HudWindows::SetContext(MAP_CONTEXT, true);
    m_bMapContext = true;
    m_fOpenDirection = 1.0f;
    return true;
}

void CGuiMiniMap::OnCloseMap()
{
    m_fOpenDirection = -1.0f;
    if (m_bMapContext)
        HudWindows::SetContext(MAP_CONTEXT, false);
    m_bMapContext = false;
    m_bPickMode = false;
}

bool CGuiMiniMap::OnMapButtonClicked(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (pMouse != nullptr && pMouse->button != CEGUI::LeftButton)
        return true;
    if (m_pPicture == nullptr)
        return true;
    Sdk::GuiGuard("switching the mini-map",
                  [&]
                  {
                      // Hiding also turns the slide to closing, and Update goes on shrinking the
                      // unseen map, so one hidden while open comes back small once the slide has
                      // run out.
                      if (m_pPicture->isVisible())
                      {
                          SetInnerVisible(false);
                          m_fOpenDirection = -1.0f;
                          HudWindows::SetContext(MAP_CONTEXT, false);
                          m_bMapContext = false;
                      }
                      else
                      {
                          SetInnerVisible(true);
                          HudWindows::SetContext(MAP_CONTEXT, true);
                          m_bMapContext = true;
                      }
                  });
    return true;
}

bool CGuiMiniMap::OnMapClickedPing(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!m_bSendPingHeld || pMouse == nullptr || m_pData == nullptr)
        return true;
    // Turns screen pixels into shares of the data window: a click at x 150 on a window from 100 to
    // 300 gives 0.25. An area without size is refused ahead of the division.
    const CEGUI::Rectf kArea = m_pData->getUnclippedOuterRect().get();
    if (kArea.getWidth() <= 0.0f || kArea.getHeight() <= 0.0f)
        return true;
    SendPingAt((pMouse->position.d_x - kArea.left()) / kArea.getWidth(),
               (pMouse->position.d_y - kArea.top()) / kArea.getHeight(), pMouse->button == CEGUI::LeftButton);
    return true;
}

void CGuiMiniMap::SendPingAt(float fDataX, float fDataY, bool bLeftButton)
{
    // The player clicks on a map that may be turned and shifted, so the point is brought back to
    // the unturned map before it is tested and sent; PlacePings does the turn the other way for
    // drawing.
    UnrotateMapPoint(m_kView, fDataX, fDataY);
    if (!IsPingValid(fDataX, fDataY, 0))
        return;
    // ShowPing draws kind 1 with GO_IMAGE and other kinds with DANGER_IMAGE; a button other than
    // the left one thus sends a danger ping.
    const std::uint8_t uiKind = bLeftButton ? 1 : 0;
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SendPing(fDataX, fDataY, uiKind);
}

void CGuiMiniMap::Update(std::uint32_t uiElapsedMs)
{
    // Runs even without the layout, as the waits between pings and between sounds are measured on
    // it.
    m_uiClockMs += uiElapsedMs;
    if (!m_bInitialised)
        return;
    m_pRoot->setVisible(true);
    // 0.01 per millisecond: a frame of 16 ms moves 0.16, the whole slide takes 100 ms. The clamp
    // lets the direction stay at 1 or -1 once the end is reached.
    m_fOpenness = std::clamp(m_fOpenness + m_fOpenDirection * static_cast<float>(uiElapsedMs) * 0.01f, 0.0f, 1.0f);
    UpdatePings(static_cast<float>(uiElapsedMs));
    UpdateTeammatePick();
}

void CGuiMiniMap::UpdateSpots(const CMiniMapBounds& kBounds, bool bRotate, float fYaw, float fHeroX, float fHeroY,
                              float fMatchSeconds, const std::vector<CMiniMapSpotRequest>& vkSpots)
{
    if (!m_bInitialised)
        return;
    m_kBounds = kBounds;
    // A switch used as a factor: 1 turns the map by the yaw and holds the camera at 0, while 0
    // keeps the map still and turns the camera by -fYaw. Pick mode forces 0.
    const float fR = bRotate && !m_bPickMode ? 1.0f : 0.0f;
    const float fMapAngle = fR * fYaw;
    const float fCameraAngle = m_bPickMode ? -fYaw : -fYaw * (1.0f - fR);
    // Started afresh so that WorldToMap finds the hero on the plain map, without last frame's turn
    // and shift. The finished view also serves SendPingAt, PlacePings and GetShownArea until the
    // next call.
    m_kView = CMiniMapView();
    const CEGUI::Sizef kDataPixels = m_pData->getPixelSize();
    if (kDataPixels.d_height > 0.0f)
        m_kView.m_fAspect = kDataPixels.d_width / kDataPixels.d_height;
    float fHu = 0.0f;
    float fHv = 0.0f;
    WorldToMap(m_kBounds, m_kBands, m_kView, fHeroX, fHeroY, fHu, fHv);
    // The hero's distance from the middle: at (0.7, 0.4) on a turning map the offsets are 0.2 and
    // -0.1; on a still map both are 0.
    m_kView.m_fOffsetX = fR * (fHu - 0.5f);
    m_kView.m_fOffsetY = fR * (fHv - 0.5f);
    m_kView.m_fAngle = fMapAngle;
    const float fOpen = m_fOpenness;
    Sdk::GuiGuard("placing the mini-map",
                  [&]
                  {
                      const float fCamW = m_pCamera->getWidth().d_scale;
                      const float fCamH = m_pCamera->getHeight().d_scale;
                      m_pCamera->setPosition(CEGUI::UVector2(Rel(fHu - fCamW * 0.5f), Rel(fHv - fCamH * 0.5f)));
                      GuiData::SetRotation(m_pCamera, fCameraAngle);
                      m_pCamera->setVisible(fR == 0.0f && m_pPicture->isVisible());
                      // The picture turns about the hero's point, moved to the middle;
                      // the data window moves back so that the spots keep their places.
                      const float fShiftX = fR * (fHu - 0.5f);
                      const float fShiftY = fR * (fHv - 0.5f);
                      // With the hero at 0.7 across, the picture moves by -0.2, the data window by
                      // 0.2, and the pivot falls on 0.5 + 0.2 = 0.7, the hero's own point.
                      m_pPicture->setPosition(CEGUI::UVector2(Rel(-fShiftX), Rel(-fShiftY)));
                      m_pData->setPosition(CEGUI::UVector2(Rel(fShiftX), Rel(fShiftY)));
                      SetWindowPivot(*m_pPicture, 0.5f + fShiftX, 0.5f + fShiftY);
                      GuiData::SetRotation(m_pPicture, fMapAngle);
                      // From 0.3 of the parent when closed to all of it when open, 0.65 halfway.
                      // The left edge at 1 - fG keeps the right edge fixed, so the map grows
                      // leftwards and down.
                      const float fG = 0.3f + 0.7f * fOpen;
                      m_pRoot->setSize(CEGUI::USize(Rel(fG), Rel(fG)));
                      m_pRoot->setPosition(CEGUI::UVector2(Rel(1.0f - fG), CEGUI::UDim(0.0f, 30.0f)));
                      m_pBackground->setAlpha(0.5f * fOpen);
                  });
    // The share is of the full-screen data window while the map itself shrinks, so spots are asked
    // larger when it is small: 130 closed, 100 halfway, 70 open.
    const float fJ = 130.0f - 60.0f * fOpen;
    const float fWidth = fJ / m_fDataPixelWidth;
    const float fHeight = fJ / m_fDataPixelHeight;
    const bool bLabels = fOpen > 0.5f;
    // The viewed hero blinks between 0.1 and 1.
    const float fBlink = (std::sin(15.0f * fMatchSeconds) + 1.0f) * 0.5f * 0.9f + 0.1f;
    // One count per pool, from zero at each call: requests take the pool's records in their order,
    // and what lies past the count is hidden afterwards. m_ePool indexes it, so its values have to
    // stay within 0 to 2.
    std::array<std::size_t, 3> auiCounters{};
    std::size_t uiLabels = 0;
    Sdk::GuiGuard("placing the mini-map spots",
                  [&]
                  {
                      for (const CMiniMapSpotRequest& kRequest : vkSpots)
                      {
                          if (kRequest.m_pCharacter != nullptr && fOpen <= 0.5f && m_pListener != nullptr)
                              m_pListener->OnSoundHeard(kRequest.m_pCharacter, kRequest.m_fDistance,
                                                        kRequest.m_strImage);
                          float fX = 0.0f;
                          float fY = 0.0f;
                          WorldToMap(m_kBounds, m_kBands, m_kView, kRequest.m_fWorldX, kRequest.m_fWorldY, fX, fY);
                          // Copied because the request is const. A negative alpha is the sign to
                          // blink; at match time 0 the sine is 0 and the spot shows at 0.5 * 0.9 +
                          // 0.1 = 0.55.
                          CMiniMapSpotRequest kShown = kRequest;
                          if (kShown.m_fAlpha < 0.0f)
                              kShown.m_fAlpha = fBlink;
                          PlaceSpot(kShown, fX, fY, kRequest.m_fWidth > 0.0f ? kRequest.m_fWidth : fWidth,
                                    kRequest.m_fHeight > 0.0f ? kRequest.m_fHeight : fHeight,
                                    auiCounters[kRequest.m_ePool], bLabels ? &uiLabels : nullptr);
                      }
                      // Records left from a fuller frame are hidden, not destroyed: with five in
                      // the pool and three used, indexes 3 and 4 go dark.
                      for (std::size_t uiPool = 0; uiPool < m_avkSpots.size(); ++uiPool)
                          for (std::size_t i = auiCounters[uiPool]; i < m_avkSpots[uiPool].size(); ++i)
                              m_avkSpots[uiPool][i].m_pFrame->setVisible(false);
                      for (std::size_t i = 0; i < m_vpLabels.size(); ++i)
                      {
                          if (i < uiLabels)
                              m_vpLabels[i]->moveToFront();
                          else
                              m_vpLabels[i]->setVisible(false);
                      }
                      PlacePings(fWidth, fHeight);
                      m_pRoot->invalidate(true);
                  });
}

CGuiMiniMap::CMapSpot& CGuiMiniMap::TakeSpot(const CMiniMapSpotRequest& kRequest, std::size_t& uiCounter)
{
    std::vector<CMapSpot>& vkPool = m_avkSpots[kRequest.m_ePool];
    // The counter moves up by one per call from 0, so the pool needs at most one more record to
    // hold it. The reference returned holds until that pool grows again.
    if (uiCounter >= vkPool.size())
    {
        // Names by pool and index: a spot never takes another's name.
        CMapSpot kSpot;
        const std::string strName =
            "Spot_" + std::to_string(static_cast<int>(kRequest.m_ePool)) + "_" + std::to_string(vkPool.size());
        kSpot.m_pFrame = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", strName);
        kSpot.m_pFrame->setClippedByParent(false);
        kSpot.m_pFrame->setMousePassThroughEnabled(true);
        kSpot.m_pFrame->setSize(
            CEGUI::USize(Rel(SPOT_PIXELS / m_fDataPixelWidth), Rel(SPOT_PIXELS / m_fDataPixelHeight)));
        m_pData->addChild(kSpot.m_pFrame);
        // Sizes nest: the ring is 0.6 of the frame and the icon 0.6 of the ring, thus 0.36 of the
        // frame. The short names can repeat, as CEGUI wants them unique among siblings only.
        CEGUI::Window* pRing = MakeImage(kSpot.m_pFrame, "Ring", 0.2f, 0.6f);
        kSpot.m_pHover = MakeImage(pRing, "AnimFight", 0.0f, 1.0f);
        kSpot.m_pHover->setClippedByParent(false);
        kSpot.m_pHover->setVisible(false);
        HudWindows::SetImage(kSpot.m_pHover, "Marrak/Picto_InFight");
        kSpot.m_pIcon = MakeImage(pRing, "Identity", 0.2f, 0.6f);
        kSpot.m_pIcon->moveToFront();
        kSpot.m_pHover->moveToBack();
        vkPool.push_back(kSpot);
    }
    return vkPool[uiCounter++];
}

CEGUI::Window* CGuiMiniMap::TakeLabel(std::size_t& uiCounter)
{
    if (uiCounter >= m_vpLabels.size())
    {
        CEGUI::Window* pLabel = CEGUI::WindowManager::getSingleton().createWindow(
            "ThalkLook/StaticText", "Text_" + std::to_string(m_vpLabels.size()));
        if (CEGUI::FontManager::getSingleton().isDefined("Qlassik_TB-8"))
            pLabel->setProperty("Font", "Qlassik_TB-8");
        pLabel->setProperty("VertFormatting", "TopAligned");
        pLabel->setProperty("HorzFormatting", "LeftAligned");
        pLabel->setProperty("FrameEnabled", "false");
        pLabel->setProperty("BackgroundEnabled", "true");
        pLabel->setAlwaysOnTop(true);
        pLabel->setClippedByParent(false);
        pLabel->setMousePassThroughEnabled(true);
        m_pData->addChild(pLabel);
        m_vpLabels.push_back(pLabel);
    }
    return m_vpLabels[uiCounter++];
}

void CGuiMiniMap::PlaceSpot(const CMiniMapSpotRequest& kRequest, float fMapX, float fMapY, float fWidth, float fHeight,
                            std::size_t& uiCounter, std::size_t* pLabelCounter)
{
    CMapSpot& kSpot = TakeSpot(kRequest, uiCounter);
    SetImageOnce(kSpot.m_pIcon, kRequest.m_strImage);
    const bool bNeutral = kRequest.m_strKind == "SpawnZoneNeutral";
    // Made the first time this record stands for a neutral zone and then kept; the visibility set
    // below hides it when the record serves another kind.
    if (bNeutral && kSpot.m_pLayer == nullptr)
    {
        kSpot.m_pLayer = MakeImage(kSpot.m_pIcon, NEUTRAL_LAYER, 0.2f, 0.6f);
        HudWindows::SetImage(kSpot.m_pLayer, "hachures/SpawnZone_TeamB");
    }
    if (kSpot.m_pLayer != nullptr)
        kSpot.m_pLayer->setVisible(bNeutral);
    kSpot.m_pIcon->setAlpha(kRequest.m_fAlpha);
    kSpot.m_kCharacter = kRequest.m_pCharacter;
    // The centre stays at the point whatever the size.
    kSpot.m_fLeft = fMapX - fWidth * 0.5f;
    kSpot.m_fTop = fMapY - fHeight * 0.5f;
    SetArea(kSpot.m_pFrame, kSpot.m_fLeft, kSpot.m_fTop, fWidth, fHeight);
    kSpot.m_pFrame->setVisible(true);
    if (pLabelCounter == nullptr || kRequest.m_strLabel.empty())
        return;
    CEGUI::Window* pLabel = TakeLabel(*pLabelCounter);
    pLabel->setVisible(true);
    // Escaped, so that characters of a label that CEGUI would read as markup come out as text.
    const CEGUI::String strText = Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(kRequest.m_strLabel));
    if (pLabel->getText() != strText)
        pLabel->setText(strText);
    pLabel->setPosition(CEGUI::UVector2(Rel(fMapX + 0.01f), Rel(fMapY + 0.01f)));
    // Pixels, not shares, so the label keeps its size while the map slides: the measured text plus
    // 12, one line high. Without a font the former size stays.
    if (const CEGUI::Font* pFont = pLabel->getFont())
        pLabel->setSize(CEGUI::USize(CEGUI::UDim(0.0f, pFont->getTextExtent(pLabel->getTextVisual()) + 12.0f),
                                     CEGUI::UDim(0.0f, pFont->getLineSpacing())));
}

CGuiMiniMap::CPingRecord& CGuiMiniMap::TakePing()
{
    // The record of an expired ping is taken first; UpdatePings refilled its life when it ran out.
    for (CPingRecord& kPing : m_vkPings)
        if (!kPing.m_bActive)
            return kPing;
    if (m_vkPings.size() >= MAX_PINGS)
    {
        CPingRecord& kOldest =
            *std::min_element(m_vkPings.begin(), m_vkPings.end(),
                              [](const CPingRecord& a, const CPingRecord& b) { return a.m_uiArmedAt < b.m_uiArmedAt; });
        // Taken in mid-life, so its life is filled up here; its frame, if visible, runs on without
        // the restart delay.
        kOldest.m_fLifeLeft = PING_LIFE_MS;
        return kOldest;
    }
    CPingRecord kPing;
    const std::string strName = "Blaze_" + std::to_string(m_vkPings.size());
    kPing.m_pFrame = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", strName);
    kPing.m_pFrame->setSize(CEGUI::USize(Rel(SPOT_PIXELS / m_fDataPixelWidth), Rel(SPOT_PIXELS / m_fDataPixelHeight)));
    kPing.m_pFrame->setClippedByParent(false);
    kPing.m_pFrame->setMousePassThroughEnabled(true);
    m_pData->addChild(kPing.m_pFrame);
    kPing.m_pIcon = MakeImage(kPing.m_pFrame, "Identity", 0.2f, 0.6f);
    kPing.m_pIcon->setAlwaysOnTop(true);
    m_vkPings.push_back(kPing);
    return m_vkPings.back();
}

bool CGuiMiniMap::ShowPing(float fX, float fY, std::uint32_t uiKind, std::uint32_t uiSender)
{
    // A ping must pass the validity test, then the wait per sender, then the test for a ready map.
    // Only one that passes all three is noted as its sender's last, so a refused ping does not
    // lengthen the wait.
    if (!IsPingValid(fX, fY, uiKind))
    {
        if (m_uiBadPingsDropped++ == 0)
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                              "Mini-map: ping (%g, %g) of kind %u of player %u dropped (the next bad ones are "
                              "counted)",
                              static_cast<double>(fX), static_cast<double>(fY), uiKind, uiSender);
        return false;
    }
    const auto itLast = m_mapLastPing.find(uiSender);
    if (itLast != m_mapLastPing.end() && m_uiClockMs - itLast->second < PING_SENDER_PERIOD_MS)
    {
        if (m_uiEarlyPingsDropped++ == 0)
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                              "Mini-map: ping of player %u dropped: too soon after its last (the next ones too soon "
                              "are counted)",
                              uiSender);
        return false;
    }
    if (!m_bInitialised)
        return false;
    m_mapLastPing[uiSender] = m_uiClockMs;
    bool bShown = false;
    Sdk::GuiGuard("showing a ping",
                  [&]
                  {
                      CPingRecord& kPing = TakePing();
                      kPing.m_fX = fX;
                      kPing.m_fY = fY;
                      kPing.m_uiKind = uiKind;
                      // Fixed at arrival: a ping that comes while the map is fully closed is later
                      // turned with it by PlacePings, one that comes at another openness is not.
                      kPing.m_bRotate = m_fOpenness == 0.0f;
                      kPing.m_bActive = true;
                      kPing.m_uiArmedAt = m_uiClockMs;
                      SetImageOnce(kPing.m_pIcon, uiKind == 1 ? GO_IMAGE : DANGER_IMAGE);
                      bShown = true;
                  });
    if (bShown)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                          "Mini-map: ping of player %u shown at (%g, %g), kind %u, map time %llu ms", uiSender,
                          static_cast<double>(fX), static_cast<double>(fY), uiKind,
                          static_cast<unsigned long long>(m_uiClockMs));
        PlayPingSound(uiKind);
    }
    return bShown;
}

void CGuiMiniMap::PlayPingSound(std::uint32_t uiKind)
{
    // A burst of pings sounds once per period.
    if (m_bSoundPlayed && m_uiClockMs - m_uiLastSoundMs < PING_SOUND_PERIOD_MS)
        return;
    m_bSoundPlayed = true;
    m_uiLastSoundMs = m_uiClockMs;
    ++m_uiSoundsPlayed;
    Sdk::CSoundTicket* pTicket = uiKind == 1 ? m_pGoSound : m_pDangerSound;
    if (CSoundManager* pSounds = SoundManager(); pSounds && pTicket)
        pSounds->Play(pTicket);
}

void CGuiMiniMap::UpdatePings(float fElapsedMs)
{
    for (CPingRecord& kPing : m_vkPings)
    {
        // Four states from two flags: visible and active counts the life down, visible and
        // inactive is hidden at once, hidden and active waits out the restart delay, hidden and
        // inactive rests.
        if (kPing.m_pFrame->isVisible())
        {
            if (!kPing.m_bActive)
            {
                kPing.m_pFrame->setVisible(false);
                continue;
            }
            kPing.m_fLifeLeft -= fElapsedMs;
            // The life may have passed below zero in this very frame; cut off at 0, it keeps the
            // alpha from turning negative.
            const float fT = std::max(kPing.m_fLifeLeft, 0.0f) / PING_LIFE_MS;
            // fT falls from 1 to 0. The size shoots from 0.1 up to 0.6 in the first tenth, then
            // sinks to 0.3; at fT 0.45 it is 0.3 + 0.3 * 0.5 = 0.45.
            const float fS = fT < 0.9f ? 0.3f + 0.3f * (fT / 0.9f) : 0.6f - 0.5f * ((fT - 0.9f) / 0.1f);
            kPing.m_pFrame->setAlpha(fT);
            SetArea(kPing.m_pIcon, (1.0f - 0.5f * fS) * 0.5f, (1.0f - fS) * 0.5f, 0.5f * fS, fS);
            if (kPing.m_fLifeLeft < 0.0f)
            {
                kPing.m_pFrame->setVisible(false);
                kPing.m_bActive = false;
                // Made ready for TakePing, which hands the record out again; the next ping in it
                // first waits PING_RESTART_MS before showing.
                kPing.m_fLifeLeft = PING_LIFE_MS;
                kPing.m_fRestartDelay = PING_RESTART_MS;
            }
        }
        else if (kPing.m_bActive)
        {
            kPing.m_fRestartDelay -= fElapsedMs;
            if (kPing.m_fRestartDelay < 0.0f)
                kPing.m_pFrame->setVisible(true);
        }
    }
}

void CGuiMiniMap::PlacePings(float fWidth, float fHeight)
{
    for (CPingRecord& kPing : m_vkPings)
    {
        if (!kPing.m_bActive)
            continue;
        // Turned in copies, so the stored point stays that of the unturned map; turning it in
        // place would add up from frame to frame.
        float fX = kPing.m_fX;
        float fY = kPing.m_fY;
        if (kPing.m_bRotate && m_kView.m_fAngle != 0.0f)
            RotateMapPoint(m_kView, fX, fY);
        SetArea(kPing.m_pFrame, fX - fWidth * 0.5f, fY - fHeight * 0.5f, fWidth, fHeight);
    }
}
} // namespace Thalk
