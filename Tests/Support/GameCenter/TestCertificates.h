#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Test
{
// A server certificate with its private key, as PEM files.
struct CTestServerCertificate
{
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

// A throw-away certificate authority made with the openssl tool (RSA-2048,
// SHA-256) in a folder of the caller's, for TLS tests on loopback. An
// authority of that name already in the folder is kept, so that a server
// started again there is trusted by the clients of the one before. Throws
// std::runtime_error with the tool's output when a command fails.
class CTestCertificateAuthority
{
public:
    CTestCertificateAuthority(const std::filesystem::path& folder, const std::string& strName);

    // PEM file of the authority's own certificate: the client's trust store.
    const std::filesystem::path& CertFile() const { return m_certFile; }

    // Issues a server certificate whose subject alternative names are the given
    // entries ("DNS:localhost", "IP:127.0.0.1"). An expired certificate was
    // valid for a while in the past only.
    CTestServerCertificate Issue(const std::string& strStem, const std::vector<std::string>& vAltNames,
                                 bool bExpired = false) const;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_configFile;
    std::filesystem::path m_keyFile;
    std::filesystem::path m_certFile;
};

// Runs the openssl tool with the arguments (no shell); throws on failure.
void RunOpenSsl(const std::vector<std::string>& vArguments, const std::filesystem::path& logFile);
} // namespace Test
