#pragma once

#include "Gfx/ObjectLoader.h"
#include "Gfx/TexturePixels.h"
#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
// A scene put together as the game's are, from files written into a
// temporary folder: detailed skinned characters holding swords, each loaded
// through the game's object loader as an actor playing its walk or idle
// sequence; a textured level floor; crates grouped about the level; the
// main light; and a camera above and behind the level looking down on it.
// Every texture is drawn by this code and read back through the game's file
// system and image services.
class CGameScene
{
public:
    struct CLayout
    {
        unsigned int m_uiCharacters = 100;
        // Crates are added until the scene holds this many objects (0: none).
        unsigned int m_uiObjects = 0;
        float m_fLevelSize = 45.0f;
    };

    CGameScene();
    ~CGameScene();
    CGameScene(const CGameScene&) = delete;
    CGameScene& operator=(const CGameScene&) = delete;

    // False, with the reason, when a file cannot be written or loaded.
    bool Init(const CLayout& kLayout, std::string& strError);

    NiNode* GetScene() const { return m_spScene; }
    NiCamera* GetCamera() const { return m_spCamera; }
    // The scene's top-level parts, in the order a level hands them to the renderer.
    const std::vector<NiNodePtr>& GetParts() const { return m_vspParts; }
    // Objects in the scene graph, the root included.
    unsigned int CountObjects() const;
    // Plays the actors' sequences at that time; the scene's update places them.
    void Animate(float fTime);
    // Animate, then the scene's update.
    void Update(float fTime);

    Gfx::CObjectLoader& GetLoader() { return m_kLoader; }
    // The character's ".kfm" file, already read once by the loader.
    const std::string& GetCharacterFile() const { return m_strCharacterFile; }

private:
    bool WriteFiles(std::string& strError);
    bool AddCharacters(const CLayout& kLayout, std::string& strError);
    bool AddCrates(const CLayout& kLayout, std::string& strError);

    ::Test::CTempDir m_kFolder;
    Sdk::CFileSystem m_kFiles;
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pPixels;
    Gfx::CObjectLoader m_kLoader{NiCloningProcess::COPY_EXACT};
    std::string m_strCharacterFile;
    std::string m_strSwordFile;
    NiNodePtr m_spScene;
    NiCameraPtr m_spCamera;
    std::vector<NiNodePtr> m_vspParts;
    std::vector<NiActorManagerPtr> m_vspActors;
};

// Walks every object of the tree once, reading its world translation: the
// least any update or cull of the tree can cost.
float TraverseTree(NiAVObject* pkObject);
// Objects in the tree, its top included.
unsigned int CountObjects(NiAVObject* pkObject);
} // namespace Bench
