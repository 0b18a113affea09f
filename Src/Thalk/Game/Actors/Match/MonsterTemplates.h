#pragma once

#include "Platform/Gamebryo/NiMath.h"

#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CActor;
}

namespace Thalk
{
class CCharacterInit;

// The monster names of the compiled-in list, each with the folder of its
// model under "Data/3d/Monsters/"; refilled at each match load, kept from
// its first use to the game's release.
class CMonsterTemplates
{
public:
    static constexpr const char* LIST_FILE = "Data/3d/Monsters/MonsterList.xml";
    static constexpr const char* MODEL_FOLDER = "Data/3d/Monsters/";
    // The folder of a listed monster without model file.
    static constexpr const char* NO_FILE = "__no_file__";

    static CMonsterTemplates& GetInstance();
    static void Destroy();

    // False, the map as it was, when the list does not open; otherwise every
    // listed name (the first of a repeated one) takes the folder of the last
    // "<name>.kfm" found below the model folder, the folders walked in the
    // order of their full paths (a name found twice logs a warning); names
    // other than letters, digits, "_" and "-" are left out.
    bool Load();
    bool Has(const std::string& strName) const { return m_mapFolders.count(strName) != 0; }
    const std::string* FindFolder(const std::string& strName) const;
    // The record of "<folder>/<name>.kfm" at the position; an absent name
    // reads from an empty folder.
    std::unique_ptr<CCharacterInit> MakeCharacterInit(const std::string& strName, const NiPoint3& kPosition,
                                                      Sdk::CActor* pParent) const;
    const std::map<std::string, std::string>& GetFolders() const { return m_mapFolders; }

private:
    std::map<std::string, std::string> m_mapFolders;
};
} // namespace Thalk
