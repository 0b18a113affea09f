/*
 * Turns a block of NIF bytes into a linked graph of objects and back. Loading creates an empty
 * object for each block, streams the bytes into them while CLoader gathers their references,
 * checks the whole reference graph, and only then sets the pointers and publishes the top-level
 * objects. Saving runs the objects' Stream methods twice through CSaver, first to number the
 * objects and then to write them with those numbers. The overloads that take a file name wrap disk
 * access around the in-memory ones.
 */
#include "Platform/Gamebryo/NiStream.h"

#include "Platform/Win32/FileRead.h"

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Platform/Win32/FileReplace.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

const char* const NiStream::HEADER_STRING = "Gamebryo File Format, Version 10.2.0.0";

namespace
{
constexpr size_t MAX_HEADER_LINE = 128;
// Far deeper than any model, far shallower than what would exhaust the stack.
constexpr uint32_t MAX_REFERENCE_DEPTH = 1024;
// Files hold one or two; each distinct one takes a bit in the weak-reference check.
constexpr size_t MAX_TOP_LEVEL_OBJECTS = 64;
// Models are a few megabytes; a larger file is refused before it is read.
constexpr uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;
// The writer's user version; files of other user versions carry fields this
// reader does not know.
constexpr uint32_t USER_VERSION = 0;

std::string Hex(size_t uiValue)
{
    char acBuffer[32];
    std::snprintf(acBuffer, sizeof(acBuffer), "0x%zx", uiValue);
    return acBuffer;
}

// Prints one byte for each part, highest first: 0x0A020000 gives 10.2.0.0.
std::string VersionText(uint32_t uiVersion)
{
    return std::to_string(uiVersion >> 24) + "." + std::to_string((uiVersion >> 16) & 0xFF) + "." +
           std::to_string((uiVersion >> 8) & 0xFF) + "." + std::to_string(uiVersion & 0xFF);
}
// The bytes of the shortest block of a type (its empty object, every count
// 0), or 0 for a type no factory makes.
size_t GetMinimumBlockSize(const std::string& strType)
{
    // Both statics are shared by all streams of the process. The lock is held across Create and
    // Stream below, so neither may lead back into this function.
    static std::mutex s_kMutex;
    static std::map<std::string, size_t> s_kSizes;
    std::lock_guard<std::mutex> kLock(s_kMutex);
    auto it = s_kSizes.find(strType);
    if (it != s_kSizes.end())
        return it->second;
    NiObjectPtr spEmpty = NiFactoryRegistry::Create(strType);
    size_t uiSize = 0;
    if (spEmpty)
    {
        NiArchive::CNoLinks kNoLinks;
        std::vector<uint8_t> vucBytes;
        NiArchive kArchive(vucBytes, kNoLinks);
        spEmpty->Stream(kArchive);
        // At least 1, because Load takes 0 to mean an unknown type; a type that writes no bytes
        // must not look like one.
        uiSize = std::max<size_t>(vucBytes.size(), 1);
    }
    // The size is kept for the life of the process, 0 included, so a type has to be registered
    // before the first file that names it is loaded.
    s_kSizes.emplace(strType, uiSize);
    return uiSize;
}
} // namespace

// Collects the links of every block, then checks them all before any is set.
class NiStream::CLoader : public NiArchive::CLinkResolver
{
public:
    // Pairs a reference with the block it was read from, which the checks in Load need for the
    // parent table, the edges and the error texts.
    struct CLink
    {
        NiPendingLink m_kLink;
        uint32_t m_uiFromBlock;
    };

    int32_t IndexOf(NiObject*, bool) override { return -1; }
    // Load sets m_uiCurrentBlock before it streams each block; without that the link would be
    // charged to the wrong referrer.
    void AddLink(const NiPendingLink& kLink) override { m_vLinks.push_back({kLink, m_uiCurrentBlock}); }

    uint32_t m_uiCurrentBlock = 0;
    std::vector<CLink> m_vLinks;
};

// Numbers the objects reachable through strong references depth first, each
// before the objects it refers to, in the order its fields name them (the
// order other writers of the format use), without recursion.
class NiStream::CSaver : public NiArchive::CLinkResolver
{
public:
    // Has two modes. While collecting, it notes strong targets for Collect and gives no numbers;
    // afterwards it looks up the number given. A weak target that no strong reference reaches has
    // no number and comes out as -1, the same as null.
    int32_t IndexOf(NiObject* pkObject, bool bStrong) override
    {
        if (!pkObject)
            return -1;
        if (m_bCollecting)
        {
            if (bStrong)
                m_vpkFound.push_back(pkObject);
            return -1;
        }
        auto it = m_kIndices.find(pkObject);
        return it == m_kIndices.end() ? -1 : it->second;
    }
    void AddLink(const NiPendingLink&) override {}

    void Collect(const std::vector<NiObjectPtr>& vspRoots)
    {
        m_bCollecting = true;
        NiArchive kArchive(*this);
        std::vector<NiObject*> vpkStack;
        // Pushed in reverse so that the first root is popped, and therefore numbered, first.
        for (size_t i = vspRoots.size(); i-- > 0;)
            vpkStack.push_back(vspRoots[i]);
        while (!vpkStack.empty())
        {
            NiObject* pkObject = vpkStack.back();
            vpkStack.pop_back();
            // An object can be on the stack several times before it is numbered, so the test is
            // made on popping. If A refers to B and C, and B also refers to C, the order is A 0, B
            // 1, C 2, and the second C is skipped.
            if (!pkObject || m_kIndices.count(pkObject))
                continue;
            m_kIndices.emplace(pkObject, static_cast<int32_t>(m_vpkObjects.size()));
            m_vpkObjects.push_back(pkObject);
            m_vpkFound.clear();
            pkObject->Stream(kArchive);
            // Reversed for the same reason as the roots: the first field's object ends on top and
            // its whole subtree is numbered before the second field's.
            vpkStack.insert(vpkStack.end(), m_vpkFound.rbegin(), m_vpkFound.rend());
        }
        m_bCollecting = false;
    }

    // Plain pointers, kept alive by the stream's top-level objects; they are valid only while that
    // list and the graph below it stay unchanged. The position in this list is the block number in
    // the file.
    std::vector<NiObject*> m_vpkObjects;
    std::unordered_map<NiObject*, int32_t> m_kIndices;

private:
    std::vector<NiObject*> m_vpkFound;
    bool m_bCollecting = false;
};

NiStream::NiStream() : m_pkSearchPath(std::make_unique<NiSearchPath>()) {}

NiStream::~NiStream() = default;

// The result is a plain pointer past which the stream still holds its own reference; an index out
// of range gives null.
NiObject* NiStream::GetObjectAt(unsigned int uiIndex) const
{
    return uiIndex < m_vspTopObjects.size() ? m_vspTopObjects[uiIndex].Get() : nullptr;
}

void NiStream::InsertObject(NiObject* pkObject)
{
    if (pkObject)
        m_vspTopObjects.emplace_back(pkObject);
}

void NiStream::SetSearchPath(std::unique_ptr<NiSearchPath> pkSearchPath)
{
    // Null is replaced here so that m_pkSearchPath is never empty, since ResolveTextures uses it
    // without a test.
    m_pkSearchPath = pkSearchPath ? std::move(pkSearchPath) : std::make_unique<NiSearchPath>();
}

// Returns false so that a caller can record the error, drop the contents and leave in one
// statement.
bool NiStream::Refuse(const std::string& strError)
{
    m_strLastError = strError;
    m_vspTopObjects.clear();
    m_vuiGroups.clear();
    return false;
}

bool NiStream::Load(const char* pcFileName)
{
    m_strFileName = pcFileName ? pcFileName : "";
    std::error_code kError;
    const uintmax_t uiFileSize = std::filesystem::file_size(m_strFileName, kError);
    // A failed size query is passed over here, because the read below reports a missing or
    // unreadable file with its own message. The same limit is given to the reader, which covers a
    // size that could not be queried.
    if (!kError && uiFileSize > MAX_FILE_BYTES)
        return Refuse("header at offset 0x0: " + m_strFileName + " is larger than " + std::to_string(MAX_FILE_BYTES) +
                      " bytes");
    // Read with the bounded reader: a folder or a read error is a refusal,
    // never an exception out of the stream.
    std::string strData;
    switch (Platform::Win32::ReadFileContents(m_strFileName, MAX_FILE_BYTES, strData))
    {
    case Platform::Win32::EFileRead::Read:
        break;
    case Platform::Win32::EFileRead::TooLarge:
        return Refuse("header at offset 0x0: " + m_strFileName + " is larger than " + std::to_string(MAX_FILE_BYTES) +
                      " bytes");
    case Platform::Win32::EFileRead::Missing:
        return Refuse("cannot open " + m_strFileName);
    case Platform::Win32::EFileRead::Failed:
        return Refuse("cannot read " + m_strFileName);
    }
    const bool bLoaded = Load(strData.data(), strData.size());
    // ResolveTextures uses the name as the reference path during the load above, so it can be
    // cleared only now.
    m_strFileName.clear();
    return bLoaded;
}

bool NiStream::Load(const void* pvData, size_t uiSize)
{
    m_vspTopObjects.clear();
    m_vuiGroups.clear();
    m_strLastError.clear();
    const uint8_t* pucData = static_cast<const uint8_t*>(pvData);
    if (!pucData)
        uiSize = 0;

    // Header line.
    size_t uiLineEnd = 0;
    // The search stops after 128 bytes, so a binary file without a line break is not scanned to
    // its end. Only the start of the line is compared below; the version is decided by the binary
    // field that follows it.
    while (uiLineEnd < uiSize && uiLineEnd < MAX_HEADER_LINE && pucData[uiLineEnd] != '\n')
        ++uiLineEnd;
    const std::string strHeaderLine(reinterpret_cast<const char*>(pucData), uiLineEnd);
    if (uiLineEnd >= uiSize || pucData[uiLineEnd] != '\n' || strHeaderLine.rfind("Gamebryo File Format", 0) != 0)
        return Refuse("header at offset 0x0: not a Gamebryo file");

    CLoader kLoader;
    NiArchive kArchive(pucData + uiLineEnd + 1, uiSize - uiLineEnd - 1, kLoader);
    kArchive.SetRefuseNonFinite(true);
    // The archive counts from the byte after the line break, so messages add this base to give
    // file offsets. With the header line that Save writes, 38 characters and a line break, the
    // base is 39 and the version field is at 0x27.
    const size_t uiBase = uiLineEnd + 1;
    auto offset = [&]() { return Hex(uiBase + kArchive.GetPosition()); };

    uint32_t uiVersion = 0;
    kArchive.U32(uiVersion);
    if (kArchive.Failed())
        return Refuse("header at offset " + offset() + ": the file ends inside the header");
    if (uiVersion != NIF_VERSION)
        return Refuse("header at offset " + Hex(uiBase) + ": NIF version " + VersionText(uiVersion) +
                      " is not 10.2.0.0");
    uint32_t uiUserVersion = 0;
    kArchive.U32(uiUserVersion);
    // A failed read is left to the common test after the header's arrays, so that a cut-off file
    // is not reported as having a wrong user version.
    if (!kArchive.Failed() && uiUserVersion != USER_VERSION)
        return Refuse("header at offset " + offset() + ": user version " + std::to_string(uiUserVersion) +
                      " is not supported");
    uint32_t uiBlocks = 0;
    kArchive.U32(uiBlocks);
    std::vector<std::string> vstrTypes(kArchive.Count16(0, 4));
    for (std::string& strType : vstrTypes)
        kArchive.String(strType);
    std::vector<uint16_t> vusTypeIndex;
    kArchive.Array(vusTypeIndex, uiBlocks, 2, [&](uint16_t& us) { kArchive.U16(us); });
    std::vector<uint32_t> vuiGroups;
    kArchive.Array(vuiGroups, kArchive.Count(0, 4), 4, [&](uint32_t& ui) { kArchive.U32(ui); });
    if (kArchive.Failed())
        return Refuse("header at offset " + offset() + ": " + kArchive.GetError());

    // Every block's object exists before any block is read, so that a block
    // is checked against what it refers to as a whole. The blocks must fit
    // in the bytes left, each at least as long as the shortest block of its
    // type, before any of them is created.
    std::vector<size_t> vuiMinimumSizes(vstrTypes.size(), 0);
    for (size_t t = 0; t < vstrTypes.size(); ++t)
        vuiMinimumSizes[t] = GetMinimumBlockSize(vstrTypes[t]);
    // Summed in 64 bits, since many blocks of a large type could pass the range of 32 bits and
    // make the total look small.
    uint64_t uiNeeded = 0;
    for (uint32_t i = 0; i < uiBlocks; ++i)
    {
        const uint16_t usType = vusTypeIndex[i];
        if (usType >= vstrTypes.size())
            return Refuse("block " + std::to_string(i) + ": block type index " + std::to_string(usType) +
                          " is out of range");
        if (vuiMinimumSizes[usType] == 0)
            return Refuse("block " + std::to_string(i) + ": unknown block type \"" + vstrTypes[usType] + "\"");
        uiNeeded += vuiMinimumSizes[usType];
    }
    if (uiNeeded > kArchive.GetRemaining())
        return Refuse("header at offset " + offset() + ": " + std::to_string(uiBlocks) +
                      " blocks cannot fit in the bytes left");
    std::vector<NiObjectPtr> vspBlocks(uiBlocks);
    for (uint32_t i = 0; i < uiBlocks; ++i)
        vspBlocks[i] = NiFactoryRegistry::Create(vstrTypes[vusTypeIndex[i]]);

    for (uint32_t i = 0; i < uiBlocks; ++i)
    {
        const std::string strBlock = "block " + std::to_string(i) + " (" + vstrTypes[vusTypeIndex[i]] + ")";
        // Taken before the block is streamed, so the error names where the block starts and not
        // where the reading stopped.
        const std::string strOffset = offset();
        kLoader.m_uiCurrentBlock = i;
        vspBlocks[i]->Stream(kArchive);
        if (kArchive.Failed())
            return Refuse(strBlock + " at offset " + strOffset + ": " + kArchive.GetError());
    }

    // Footer.
    const std::string strFooterOffset = offset();
    std::vector<int32_t> viRoots;
    kArchive.Array(viRoots, kArchive.Count(0, 4), 4, [&](int32_t& i) { kArchive.I32(i); });
    if (kArchive.Failed())
        return Refuse("footer at offset " + strFooterOffset + ": " + kArchive.GetError());
    if (kArchive.GetRemaining() != 0)
        return Refuse("footer at offset " + offset() + ": " + std::to_string(kArchive.GetRemaining()) +
                      " bytes after the end of the file");
    for (int32_t iRoot : viRoots)
    {
        if (iRoot < 0 || static_cast<uint32_t>(iRoot) >= uiBlocks)
            return Refuse("footer at offset " + strFooterOffset + ": top-level reference " + std::to_string(iRoot) +
                          " is out of range");
    }

    // Links: range, kind, single parents, and no cycle of strong references.
    auto blockName = [&](uint32_t i) { return "block " + std::to_string(i) + " (" + vstrTypes[vusTypeIndex[i]] + ")"; };
    std::vector<int32_t> viParent(uiBlocks, -1);
    std::vector<std::vector<uint32_t>> vvuiEdges(uiBlocks);
    for (const CLoader::CLink& kLink : kLoader.m_vLinks)
    {
        // A link with a negative index is refused like any other out of range, so a null reference
        // must not be recorded as a link.
        const int32_t iTarget = kLink.m_kLink.m_iIndex;
        if (iTarget < 0 || static_cast<uint32_t>(iTarget) >= uiBlocks)
            return Refuse(blockName(kLink.m_uiFromBlock) + ": reference to block " + std::to_string(iTarget) +
                          " is out of range");
        if (!vspBlocks[iTarget]->GetRTTI()->IsKindOf(kLink.m_kLink.m_pkType))
            return Refuse(blockName(kLink.m_uiFromBlock) + ": reference to " + blockName(iTarget) + " where a " +
                          kLink.m_kLink.m_pkType->GetName() + " is expected");
        if (kLink.m_kLink.m_bChild)
        {
            // Any earlier parent counts, including the same one: a block that lists one child
            // twice is refused too.
            if (viParent[iTarget] != -1)
                return Refuse(blockName(iTarget) + " is a child of both " + blockName(viParent[iTarget]) + " and " +
                              blockName(kLink.m_uiFromBlock));
            viParent[iTarget] = static_cast<int32_t>(kLink.m_uiFromBlock);
        }
        if (kLink.m_kLink.m_bStrong)
            vvuiEdges[kLink.m_uiFromBlock].push_back(static_cast<uint32_t>(iTarget));
    }
    // Depth-first colouring with an explicit stack: 0 unseen, 1 open, 2 done.
    // A finished block knows the longest chain of strong references below
    // it, which bounds how deep updates, clones and releases recurse.
    std::vector<uint8_t> vucState(uiBlocks, 0);
    std::vector<uint32_t> vuiDepth(uiBlocks, 0);
    std::vector<uint32_t> vuiFinished;
    for (uint32_t uiStart = 0; uiStart < uiBlocks; ++uiStart)
    {
        if (vucState[uiStart])
            continue;
        // Each entry holds a block and the position of the next edge to follow from it, which
        // takes the place of a recursive call's frame.
        std::vector<std::pair<uint32_t, size_t>> vStack{{uiStart, 0}};
        vucState[uiStart] = 1;
        while (!vStack.empty())
        {
            // This reference into the vector is invalid once push_back has run, so the edge
            // position is advanced before that and kTop is not used after it.
            auto& kTop = vStack.back();
            if (kTop.second == vvuiEdges[kTop.first].size())
            {
                uint32_t uiDepth = 0;
                // The children are all finished by now, so their depths are known. A block without
                // strong references has depth 0; in a chain A to B to C, C gets 0, B 1 and A 2. A
                // chain of 1024 references passes and one of 1025 is refused.
                for (uint32_t uiChild : vvuiEdges[kTop.first])
                    uiDepth = std::max(uiDepth, vuiDepth[uiChild] + 1);
                if (uiDepth > MAX_REFERENCE_DEPTH)
                    return Refuse(blockName(kTop.first) + ": references nested deeper than " +
                                  std::to_string(MAX_REFERENCE_DEPTH));
                vuiDepth[kTop.first] = uiDepth;
                vucState[kTop.first] = 2;
                vuiFinished.push_back(kTop.first);
                vStack.pop_back();
                continue;
            }
            const uint32_t uiNext = vvuiEdges[kTop.first][kTop.second++];
            // An open block is still on the stack, so reaching it again closes a loop; a block
            // that refers to itself is caught the same way. A finished block is merely shared and
            // passes.
            if (vucState[uiNext] == 1)
                return Refuse(blockName(uiNext) + ": cycle of references through " + blockName(kTop.first));
            if (vucState[uiNext] == 0)
            {
                vucState[uiNext] = 1;
                vStack.push_back({uiNext, 0});
            }
        }
    }

    // A weak reference (bones, targets, palette entries, affected nodes) must
    // point at a block that every top-level object holding its referrer
    // also holds, so that it lives as long as the referrer can be reached.
    // Each block gets a bit for each top-level object holding it, passed
    // down the strong references from parents to children.
    std::vector<uint32_t> vuiRootBlocks;
    for (int32_t iRoot : viRoots)
    {
        // A root listed twice takes one bit here, though it still appears twice among the
        // top-level objects at the end.
        if (std::find(vuiRootBlocks.begin(), vuiRootBlocks.end(), static_cast<uint32_t>(iRoot)) == vuiRootBlocks.end())
            vuiRootBlocks.push_back(static_cast<uint32_t>(iRoot));
    }
    // Also keeps the shift below within the 64 bits of a holder mask.
    if (vuiRootBlocks.size() > MAX_TOP_LEVEL_OBJECTS)
        return Refuse("footer at offset " + strFooterOffset + ": more than " + std::to_string(MAX_TOP_LEVEL_OBJECTS) +
                      " top-level objects");
    std::vector<uint64_t> vuiHolders(uiBlocks, 0);
    for (size_t r = 0; r < vuiRootBlocks.size(); ++r)
        vuiHolders[vuiRootBlocks[r]] |= uint64_t{1} << r;
    // Blocks finish after their children, so walking the list backwards visits each block after
    // all its parents. Its mask is then complete before it is passed on, and one pass is enough.
    for (size_t i = vuiFinished.size(); i-- > 0;)
    {
        for (uint32_t uiChild : vvuiEdges[vuiFinished[i]])
            vuiHolders[uiChild] |= vuiHolders[vuiFinished[i]];
    }
    for (const CLoader::CLink& kLink : kLoader.m_vLinks)
    {
        const uint32_t uiTarget = static_cast<uint32_t>(kLink.m_kLink.m_iIndex);
        // Nonzero when some top-level object holds the referrer but not the target. With the
        // referrer held by roots 0 and 1 (binary 11) and the target by root 0 alone (01), 11 & ~01
        // leaves 10 and the file is refused. A referrer that no root holds has mask 0 and passes.
        if (!kLink.m_kLink.m_bStrong && (vuiHolders[kLink.m_uiFromBlock] & ~vuiHolders[uiTarget]) != 0)
            return Refuse(blockName(kLink.m_uiFromBlock) + ": points at " + blockName(uiTarget) +
                          ", which the top-level objects holding it do not hold");
    }

    // From here on nothing refuses the file. The slots lie inside the blocks, which vspBlocks
    // keeps alive until the function returns.
    for (const CLoader::CLink& kLink : kLoader.m_vLinks)
        kLink.m_kLink.m_pfnAssign(kLink.m_kLink.m_pvSlot, vspBlocks[kLink.m_kLink.m_iIndex]);
    // A separate pass, so that every block's references are set before the first PostLink runs.
    for (const NiObjectPtr& spBlock : vspBlocks)
        spBlock->PostLink();
    ResolveTextures(vspBlocks);
    // These references keep the graph alive once vspBlocks is gone.
    for (int32_t iRoot : viRoots)
        m_vspTopObjects.push_back(vspBlocks[iRoot]);
    m_vuiGroups = std::move(vuiGroups);
    return true;
}

void NiStream::ResolveTextures(const std::vector<NiObjectPtr>& vspBlocks)
{
    for (const NiObjectPtr& spBlock : vspBlocks)
    {
        NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(spBlock.Get());
        // Textures without a file name, such as those with embedded pixels only, have nothing to
        // look for.
        if (!pkTexture || pkTexture->GetFilename().empty())
            continue;
        m_pkSearchPath->SetFilePath(pkTexture->GetFilename().c_str());
        m_pkSearchPath->SetReferencePath(m_strFileName.c_str());
        m_pkSearchPath->Reset();
        char acPath[NiSearchPath::MAX_PATH_LENGTH];
        // The first candidate that is a regular file wins. If none is, the texture's platform file
        // name is left as it was and the load still succeeds. The error code overload keeps a bad
        // path from throwing.
        while (m_pkSearchPath->GetNextSearchPath(acPath, sizeof(acPath)))
        {
            std::error_code kError;
            if (std::filesystem::is_regular_file(acPath, kError))
            {
                pkTexture->SetPlatformFilename(acPath);
                break;
            }
        }
    }
}

bool NiStream::Save(std::vector<uint8_t>& vucOut)
{
    m_strLastError.clear();
    CSaver kSaver;
    // Must come before any writing: the header lists the type of every block, and a block may
    // refer to one that is written after it.
    kSaver.Collect(m_vspTopObjects);

    std::vector<std::string> vstrTypes;
    std::map<std::string, uint16_t> kTypeIndex;
    std::vector<uint16_t> vusTypeIndex;
    for (NiObject* pkObject : kSaver.m_vpkObjects)
    {
        const std::string strType = pkObject->GetRTTI()->GetName();
        if (!NiFactoryRegistry::IsRegistered(strType))
        {
            m_strLastError = "objects of class " + strType + " cannot be saved";
            return false;
        }
        // Types are numbered in order of first use. Objects of types NiNode, NiTriShape, NiNode
        // give two names and the indices 0, 1, 0.
        auto it = kTypeIndex.find(strType);
        if (it == kTypeIndex.end())
        {
            it = kTypeIndex.emplace(strType, static_cast<uint16_t>(vstrTypes.size())).first;
            vstrTypes.push_back(strType);
        }
        vusTypeIndex.push_back(it->second);
    }

    vucOut.assign(HEADER_STRING, HEADER_STRING + std::strlen(HEADER_STRING));
    vucOut.push_back('\n');
    NiArchive kArchive(vucOut, kSaver);
    // Copied into variables because U32 also serves for reading and takes its argument by a
    // reference it can write to.
    uint32_t uiVersion = NIF_VERSION;
    uint32_t uiUserVersion = USER_VERSION;
    uint32_t uiBlocks = static_cast<uint32_t>(kSaver.m_vpkObjects.size());
    kArchive.U32(uiVersion);
    kArchive.U32(uiUserVersion);
    kArchive.U32(uiBlocks);
    kArchive.Count16(static_cast<uint16_t>(vstrTypes.size()), 4);
    for (std::string& strType : vstrTypes)
        kArchive.String(strType);
    for (uint16_t& usType : vusTypeIndex)
        kArchive.U16(usType);
    kArchive.Count(static_cast<uint32_t>(m_vuiGroups.size()), 4);
    for (uint32_t& uiGroup : m_vuiGroups)
        kArchive.U32(uiGroup);
    // The order has to be the one Collect numbered, as a reference is stored as the position of
    // its block.
    for (NiObject* pkObject : kSaver.m_vpkObjects)
        pkObject->Stream(kArchive);
    kArchive.Count(static_cast<uint32_t>(m_vspTopObjects.size()), 4);
    for (NiObjectPtr& spRoot : m_vspTopObjects)
        kArchive.Ref(spRoot);
    if (kArchive.Failed())
    {
        m_strLastError = kArchive.GetError();
        vucOut.clear();
        return false;
    }
    return true;
}

bool NiStream::Save(const char* pcFileName)
{
    std::vector<uint8_t> vucData;
    // The whole file is built in memory first, so objects that cannot be saved leave an existing
    // file on disk untouched.
    if (!Save(vucData))
        return false;
    const std::string strFinal = pcFileName ? pcFileName : "";
    std::string strError;
    if (strFinal.empty() || !Platform::Win32::ReplaceFileContents(strFinal, vucData.data(), vucData.size(), &strError))
    {
        m_strLastError = "cannot write " + strFinal + (strError.empty() ? "" : " (" + strError + ")");
        return false;
    }
    return true;
}
