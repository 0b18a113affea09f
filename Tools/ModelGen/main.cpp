// Writes the models of a description file into an output folder:
//   SkarvelModelGen <description file> <output folder>
#include "ModelBuilder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <description file> <output folder>\n", argv[0]);
        return 2;
    }
    std::ifstream kFile(argv[1]);
    if (!kFile)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream kText;
    kText << kFile.rdbuf();
    std::string strFolder = argv[2];
    if (!strFolder.empty() && strFolder.back() != '/')
        strFolder += '/';
    std::string strError;
    // Plans and other inputs are found beside the description.
    std::string strInput = argv[1];
    const size_t uiSlash = strInput.find_last_of('/');
    strInput = uiSlash == std::string::npos ? std::string() : strInput.substr(0, uiSlash + 1);
    if (!ModelGen::RunDescription(kText.str(), strFolder, strError, strInput))
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], strError.c_str());
        return 1;
    }
    return 0;
}
