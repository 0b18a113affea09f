/*
 * Drives the openssl command line tool to build a small certificate authority in a folder and to
 * sign server certificates with it. The constructor lays down the config, database and serial
 * files, then makes the self-signed authority; Issue makes a key and a request and has `openssl
 * ca` sign it against those same files. Both go through RunOpenSsl, which waits for the tool and
 * turns a failed run into an exception carrying its log. What lasts between calls lies on disk;
 * the object holds only paths.
 */
#include "Support/GameCenter/TestCertificates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace Test
{
namespace
{
void WriteText(const std::filesystem::path& path, const std::string& strText)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << strText;
    // A failed open is caught here too: it leaves the stream failed, and writing to such a stream
    // does nothing.
    if (!file)
    {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A missing file reads as an empty string, so a failure can still be reported when there is no
// log.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// "YYYYMMDDHHMMSSZ" of now plus the offset, as `openssl ca` takes it.
std::string UtcStamp(std::chrono::hours offset)
{
    const std::time_t time = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + offset);
    std::tm utc{};
    // The Z that ends the stamp means UTC; local time here would shift the validity by the zone's
    // offset.
    gmtime_r(&time, &utc);
    char szStamp[32];
    std::strftime(szStamp, sizeof(szStamp), "%Y%m%d%H%M%SZ", &utc);
    return szStamp;
}

std::string ConfigText(const std::filesystem::path& folder)
{
    const std::string strFolder = folder.string();
    // The CN under [ dn ] gives way to the -subj of each command. unique_subject = no lets one
    // subject be signed again, as when Issue is called twice with the same stem.
    return "[ req ]\n"
           "distinguished_name = dn\n"
           "prompt = no\n"
           "[ dn ]\n"
           "CN = unused\n"
           "[ v3_ca ]\n"
           "basicConstraints = critical,CA:TRUE\n"
           "keyUsage = critical,keyCertSign,cRLSign\n"
           "subjectKeyIdentifier = hash\n"
           "[ ca ]\n"
           "default_ca = test_ca\n"
           "[ test_ca ]\n"
           "database = " +
           strFolder +
           "/index.txt\n"
           "new_certs_dir = " +
           strFolder +
           "/issued\n"
           "serial = " +
           strFolder +
           "/serial\n"
           "default_md = sha256\n"
           "policy = policy_any\n"
           "unique_subject = no\n"
           "[ policy_any ]\n"
           "commonName = supplied\n";
}
} // namespace

// The first argument names the openssl command and is quoted in the error, so the list must not be
// empty.
void RunOpenSsl(const std::vector<std::string>& vArguments, const std::filesystem::path& logFile)
{
    std::vector<std::string> vArgv{"openssl"};
    vArgv.insert(vArgv.end(), vArguments.begin(), vArguments.end());
    // These point into the strings of vArgv, which must not change until the spawn is done.
    std::vector<char*> vPointers;
    for (std::string& strArgument : vArgv)
    {
        vPointers.push_back(strArgument.data());
    }
    vPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With no input to read, a command that asks something on stdin meets end of file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open of descriptor 1, so that errors land in the same log as the output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int iSpawn = posix_spawnp(&pid, "openssl", &actions, nullptr, vPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (iSpawn != 0)
    {
        throw std::runtime_error("cannot start the openssl tool");
    }
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    // A tool ended by a signal counts as failed, like one with a non-zero exit code.
    if (!WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
    {
        throw std::runtime_error("openssl " + vArguments.front() + " failed: " + ReadText(logFile));
    }
}

// The other paths are built from m_folder, so it has to stay declared first in the class.
CTestCertificateAuthority::CTestCertificateAuthority(const std::filesystem::path& folder, const std::string& strName)
    : m_folder(folder / strName), m_configFile(m_folder / "openssl.cnf"), m_keyFile(m_folder / "ca.key"),
      m_certFile(m_folder / "ca.crt")
{
    // With only one of the two files present, all is made anew, and the database and serial start
    // over.
    if (std::filesystem::exists(m_keyFile) && std::filesystem::exists(m_certFile))
    {
        return;
    }
    // Also makes m_folder itself, which the writes below need.
    std::filesystem::create_directories(m_folder / "issued");
    // `openssl ca` wants its database file to exist, even with no entry yet.
    WriteText(m_folder / "index.txt", "");
    WriteText(m_folder / "serial", "1000\n");
    WriteText(m_configFile, ConfigText(m_folder));
    RunOpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-sha256", "-nodes", "-days", "30", "-config",
                m_configFile.string(), "-extensions", "v3_ca", "-subj", "/CN=" + strName, "-keyout", m_keyFile.string(),
                "-out", m_certFile.string()},
               m_folder / "ca.log");
}

CTestServerCertificate CTestCertificateAuthority::Issue(const std::string& strStem,
                                                        const std::vector<std::string>& vAltNames, bool bExpired) const
{
    CTestServerCertificate certificate{m_folder / (strStem + ".crt"), m_folder / (strStem + ".key")};
    const std::filesystem::path requestFile = m_folder / (strStem + ".csr");
    const std::filesystem::path extensionFile = m_folder / (strStem + ".ext");
    const std::filesystem::path logFile = m_folder / (strStem + ".log");

    std::string strAltNames;
    for (const std::string& strName : vAltNames)
    {
        strAltNames += (strAltNames.empty() ? "" : ",") + strName;
    }
    WriteText(extensionFile, "[ server ]\n"
                             "basicConstraints = CA:FALSE\n"
                             "keyUsage = critical,digitalSignature,keyEncipherment\n"
                             "extendedKeyUsage = serverAuth\n"
                             "subjectAltName = " +
                                 strAltNames + "\n");
    // -nodes leaves the key without a passphrase, so nothing has to be typed to load it.
    RunOpenSsl({"req", "-new", "-newkey", "rsa:2048", "-sha256", "-nodes", "-config", m_configFile.string(), "-subj",
                "/CN=" + strStem, "-keyout", certificate.keyFile.string(), "-out", requestFile.string()},
               logFile);
    // Expired runs from 60 days ago (-1440 hours) to 30 days ago (-720); otherwise from a day ago
    // to 30 days ahead.
    const std::string strStart = UtcStamp(std::chrono::hours(bExpired ? -24 * 60 : -24));
    const std::string strEnd = UtcStamp(std::chrono::hours(bExpired ? -24 * 30 : 24 * 30));
    // Signing updates index.txt and serial in the folder, although the method is const. -batch
    // keeps the tool from asking for confirmation. The log is truncated by this run, so it holds
    // the signing only.
    RunOpenSsl({"ca",
                "-batch",
                "-notext",
                "-config",
                m_configFile.string(),
                "-cert",
                m_certFile.string(),
                "-keyfile",
                m_keyFile.string(),
                "-startdate",
                strStart,
                "-enddate",
                strEnd,
                "-extfile",
                extensionFile.string(),
                "-extensions",
                "server",
                "-in",
                requestFile.string(),
                "-out",
                certificate.certFile.string()},
               logFile);
    return certificate;
}
} // namespace Test
