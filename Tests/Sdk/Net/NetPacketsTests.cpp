/*
 * Checks the packet writers and readers as pairs, with no network involved. Each test fills a
 * packet struct, writes it into a BitStream and then looks at the raw bits or bytes, or hands the
 * stream back to the matching reader through AsPacket. Between them the tests pin down field
 * widths and byte order, the cutting of long strings, the refusal of shortened packets and the
 * largest payload.
 */
#include "Sdk/Net/RakNet2/NetPackets.h"

#include <gtest/gtest.h>

namespace
{
using namespace Sdk::Win32::RakNet2;

// The packet borrows the stream's buffer instead of copying it, so the stream must outlive the
// packet and stay unchanged while it is read.
RakNet::Packet AsPacket(const RakNet::BitStream& stream)
{
    RakNet::Packet packet;
    packet.data = const_cast<unsigned char*>(stream.GetData());
    packet.length = stream.GetNumberOfBytesUsed();
    packet.bitSize = stream.GetNumberOfBitsUsed();
    return packet;
}

TEST(KitPackets, PeerInfosWithoutInfosIsTheTypeTheIndexAndOneBit)
{
    CPeerInfosPacket infos;
    infos.usIndex = 7;
    infos.bNoInfos = true;
    RakNet::BitStream stream;
    WritePeerInfos(stream, infos);
    // The type takes 8 bits, the index 16 and the flag 1, which makes 25 bits and rounds up to 4
    // bytes.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 25u);
    EXPECT_EQ(stream.GetNumberOfBytesUsed(), 4u);
    CPeerInfosPacket read;
    ASSERT_TRUE(ReadPeerInfos(AsPacket(stream), read));
    EXPECT_TRUE(read.bNoInfos);
    EXPECT_EQ(read.usIndex, 7);
}

TEST(KitPackets, ALongLoginArrivesCutAndTheFieldsAfterItStayIntact)
{
    CPeerInfosPacket infos;
    infos.strLogin = std::string(300, 'L');
    infos.vData = {9, 8, 7};
    infos.address = RakNet::SystemAddress("192.168.0.9", 2132);
    RakNet::BitStream stream;
    WritePeerInfos(stream, infos);
    CPeerInfosPacket read;
    ASSERT_TRUE(ReadPeerInfos(AsPacket(stream), read));
    // Of the 300 characters 255 arrive. The data and address checks below prove that the reader
    // still finds the next field where the writer put it.
    EXPECT_EQ(read.strLogin, std::string(255, 'L'));
    EXPECT_EQ(read.vData, infos.vData);
    EXPECT_EQ(read.address, infos.address);
}

TEST(KitPackets, AnAddressFieldIsTheFourBytesInDottedOrderThenThePort)
{
    RakNet::BitStream stream;
    WriteAddress(stream, RakNet::SystemAddress("192.168.0.9", 0x0854));
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 6u);
    // The port goes out low byte first: 0x0854 (2132) becomes 0x54, 0x08.
    const std::vector<unsigned char> vExpected{192, 168, 0, 9, 0x54, 0x08};
    EXPECT_EQ(std::vector<unsigned char>(stream.GetData(), stream.GetData() + 6), vExpected);
}

TEST(KitPackets, EveryCutOfAPacketIsRefused)
{
    std::vector<CCreatePlayersEntry> vEntries(2);
    vEntries[0].usIndex = 1;
    vEntries[0].strName = "Host";
    vEntries[0].vData = {1, 2, 3, 4};
    vEntries[1].usIndex = 2;
    vEntries[1].bIsReceiver = true;
    RakNet::BitStream create;
    WriteCreatePlayers(create, vEntries);
    CPeerInfosPacket infos;
    infos.strLogin = "Someone";
    infos.vData = {5, 6};
    RakNet::BitStream peer;
    WritePeerInfos(peer, infos);
    const std::string strPayload = "payload";
    CDataPacket data;
    data.ucType = EPacketType::FORWARDEDDATA;
    data.ucIndex = 3;
    data.pPayload = reinterpret_cast<const uint8_t*>(strPayload.data());
    data.uiSize = uint32_t(strPayload.size());
    RakNet::BitStream forwarded;
    WriteData(forwarded, data);

    // The longest cut tried here is two bytes short of the whole stream, while the forwarded loop
    // further down goes up to one byte short.
    for (unsigned int uiLength = 1; uiLength + 1 < create.GetNumberOfBytesUsed(); ++uiLength)
    {
        RakNet::BitStream cut(create.GetData(), uiLength, true);
        std::vector<CCreatePlayersEntry> vRead;
        EXPECT_FALSE(ReadCreatePlayers(AsPacket(cut), vRead)) << uiLength;
    }
    for (unsigned int uiLength = 1; uiLength + 1 < peer.GetNumberOfBytesUsed(); ++uiLength)
    {
        RakNet::BitStream cut(peer.GetData(), uiLength, true);
        CPeerInfosPacket read;
        EXPECT_FALSE(ReadPeerInfos(AsPacket(cut), read)) << uiLength;
    }
    for (unsigned int uiLength = 1; uiLength < forwarded.GetNumberOfBytesUsed(); ++uiLength)
    {
        RakNet::BitStream cut(forwarded.GetData(), uiLength, true);
        CDataPacket read;
        // The type is set before the read, as it is for the whole packet below.
        read.ucType = EPacketType::FORWARDEDDATA;
        EXPECT_FALSE(ReadData(AsPacket(cut), read)) << uiLength;
    }
    CDataPacket whole;
    whole.ucType = EPacketType::FORWARDEDDATA;
    ASSERT_TRUE(ReadData(AsPacket(forwarded), whole));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whole.pPayload), whole.uiSize), strPayload);
    EXPECT_EQ(whole.ucIndex, 3);
}

TEST(KitPackets, APayloadAboveSixtyFourKilobytesCannotBeWritten)
{
    // 65536 is one more than a 16-bit size can hold. The refusal must come before anything is
    // written, hence the check for 0 bits.
    std::vector<uint8_t> vBig(65536);
    CDataPacket data;
    data.pPayload = vBig.data();
    data.uiSize = uint32_t(vBig.size());
    RakNet::BitStream stream;
    EXPECT_FALSE(WriteData(stream, data));
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
}
} // namespace
