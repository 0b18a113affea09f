#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace Test
{
// A file of the project's source tree, whole; empty when it cannot be read.
inline std::string ReadProjectFile(const std::string& strName)
{
    std::ifstream in(std::string(SKARVEL_PROJECT_DIR) + "/" + strName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace Test
