// Reads any bytes as a data document, through codec detection and the xml or
// cfg reader into a data tree, and writes the tree back as text.
//
// The first byte chooses: even reads xml, odd reads cfg; bit 1 keeps the
// entity references raw. The rest is the document ("x<Game/>", "cKey value").

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DocumentWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    if (uiSize == 0)
        return 0;
    const Sdk::EDataTreeFormat eFormat = (pData[0] & 1) ? Sdk::FORMAT_CFG : Sdk::FORMAT_XML;
    const bool bRawText = (pData[0] & 2) != 0;
    const Sdk::CCodecChoice choice = {Sdk::CCodecChoice::CODEC_DETECT, nullptr};
    std::unique_ptr<Sdk::CDataTree> pTree(Sdk::CDataTreeFile::GetInstance().LoadFromMemory(
        nullptr, pData + 1, uint32_t(uiSize - 1), &choice, eFormat, bRawText, false));
    if (pTree)
    {
        std::string strText;
        Sdk::WriteDataTreeText(pTree.get(), "Root", &strText, eFormat, false);
        pTree->GetChildString("a/b\\c");
        pTree->FindChild("link");
    }
    return 0;
}
