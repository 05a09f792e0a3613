// ICMP echo: only dotted IPv4 addresses, the request's bytes, which arriving messages answer a request,
// and a real exchange with this machine (127.0.0.1 only). The unanswered and failing paths of the update
// window run on a scripted client (tests/app).
#include "platform/IcmpClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Two digits make one byte, so "0800" becomes the bytes 08 00. Zero bytes are kept because the
// result carries its own length.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

constexpr std::uint32_t kLoopback = 0x7F000001;

// Records what it is asked and answers from a list.
class RecordingClient : public platform::EchoClient {
public:
    // Used up from the front, one for each Echo call. Once it is empty, Echo returns a default
    // EchoResult.
    std::vector<platform::EchoResult> answers;
    std::vector<std::uint32_t> addresses;
    std::vector<QByteArray> data;
    std::vector<int> timeouts;
    platform::EchoResult Echo(std::uint32_t address, const QByteArray& d, int timeoutMs) override
    {
        addresses.push_back(address);
        data.push_back(d);
        timeouts.push_back(timeoutMs);
        platform::EchoResult r = answers.empty() ? platform::EchoResult{} : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return r;
    }
};

// The system's echo where this process may open an ICMP socket of that kind.
bool usable(platform::IcmpEchoClient::Transport t, platform::EchoResult& r)
{
    platform::IcmpEchoClient c(t);
    r = c.Echo(kLoopback, "probe", 1000);
    // Only a failure whose text begins with "no ICMP socket" counts as unusable. A timeout or
    // another error still counts as usable, so the real test runs and fails instead of being
    // skipped. The client's error text and this prefix must change together.
    return !(r.kind == platform::EchoResult::Failed && r.error.startsWith(QStringLiteral("no ICMP socket")));
}
}  // namespace

struct AddressCase {
    const char* text;
    bool valid;
    std::uint32_t address;
};

class ParseIPv4 : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ParseIPv4, AcceptsOnlyFourDecimalOctets)
{
    std::uint32_t a = 0xDEADBEEF;
    EXPECT_EQ(platform::ParseIPv4(QString::fromUtf8(GetParam().text), a), GetParam().valid) << GetParam().text;
    EXPECT_EQ(a, GetParam().valid ? GetParam().address : 0xDEADBEEF) << "a refused text leaves the address alone";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseIPv4,
                         ::testing::Values(AddressCase{"127.0.0.1", true, kLoopback}, AddressCase{"192.168.000.010", true, 0xC0A8000A},
                                           AddressCase{"255.255.255.255", true, 0xFFFFFFFF}, AddressCase{"0.0.0.0", true, 0},
                                           AddressCase{"256.0.0.1", false, 0}, AddressCase{"1.2.3", false, 0},
                                           AddressCase{"1.2.3.4.5", false, 0}, AddressCase{"1..2.3", false, 0},
                                           AddressCase{" 1.2.3.4", false, 0}, AddressCase{"1.2.3.4 ", false, 0},
                                           AddressCase{"localhost", false, 0}, AddressCase{"0x7f.0.0.1", false, 0},
                                           AddressCase{"1.2.3.0001", false, 0}, AddressCase{"+1.2.3.4", false, 0},
                                           AddressCase{"", false, 0}, AddressCase{"\xd9\xa1.2.3.4", false, 0}));

TEST(IcmpMessages, EchoRequestLayoutAndChecksum)
{
    const QByteArray m = platform::icmp::EchoRequest(0x1234, 0x0102, "abcd");
    // Eight bytes of header and four of data.
    EXPECT_EQ(m.size(), 12);
    EXPECT_EQ(m.left(2), hex("0800"));
    // Skips type, code and the two checksum bytes. What follows is the identifier 1234 and the
    // sequence number 0102, high byte first, then "abcd" as 61626364.
    EXPECT_EQ(m.mid(4), hex("1234010261626364"));
    // The checksum makes the ones' complement sum of the whole message come out as zero.
    EXPECT_EQ(platform::icmp::Checksum(m.constData(), m.size()), 0);
    // Two 16-bit words, 0x4500 + 0x0073 = 0x4573, then complemented. The size is passed explicitly
    // because the data contains zero bytes.
    EXPECT_EQ(platform::icmp::Checksum("\x45\x00\x00\x73", 4), static_cast<std::uint16_t>(~0x4573));
    // An odd last byte counts as the high half of a word, so 01 is summed as 0x0100.
    EXPECT_EQ(platform::icmp::Checksum("\x01", 1), static_cast<std::uint16_t>(~0x0100));
}

struct AnswerCase {
    const char* name;
    QByteArray message;
    std::uint32_t source;
    bool answers;
};

class AnswersRequest : public ::testing::TestWithParam<AnswerCase> {};

// Only an echo reply from the target with the request's identifier and sequence number answers it.
TEST_P(AnswersRequest, OnlyTheMatchingEchoReplyFromTheTarget)
{
    EXPECT_EQ(platform::icmp::AnswersRequest(GetParam().message, GetParam().source, 0x0A000001, 0xBEEF, 7), GetParam().answers);
}

// The messages read as type, code, two checksum bytes, identifier, sequence number, data. The
// checksum is left at zero even in the accepted rows, so matching does not depend on it.
// "cut_short" has 7 bytes, one less than the header. "our_own_request" has type 8 instead of 0, as
// a raw socket on the loopback can see the request itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswersRequest,
    ::testing::Values(AnswerCase{"reply", hex("00000000beef0007616263"), 0x0A000001, true},
                      AnswerCase{"reply_without_data", hex("00000000beef0007"), 0x0A000001, true},
                      AnswerCase{"from_another_host", hex("00000000beef0007616263"), 0x0A000002, false},
                      AnswerCase{"destination_unreachable", hex("0301000000000000450000"), 0x0A000001, false},
                      AnswerCase{"our_own_request", hex("08000000beef0007616263"), 0x0A000001, false},
                      AnswerCase{"another_identifier", hex("00000000beee0007"), 0x0A000001, false},
                      AnswerCase{"an_earlier_sequence", hex("00000000beef0006"), 0x0A000001, false},
                      AnswerCase{"odd_code", hex("00010000beef0007"), 0x0A000001, false},
                      AnswerCase{"cut_short", hex("00000000beef00"), 0x0A000001, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& i) { return std::string(i.param.name); });

TEST(IcmpMessages, MessageOfARawPacket)
{
    // IPv4, header of 24 bytes (one option word), protocol ICMP, from 10.0.0.1.
    const QByteArray packet = hex("4600002000000000400100000a0000017f00000101010101") + hex("00000000beef0007");
    // The first byte, 0x46, means version 4 and a header of 6 words, so the message starts at byte
    // 24, not 20. The protocol is at byte 9 and the source address at bytes 12 to 15.
    QByteArray message;
    std::uint32_t source = 0;
    ASSERT_TRUE(platform::icmp::MessageOfIPv4Packet(packet, message, source));
    EXPECT_EQ(source, 0x0A000001u);
    EXPECT_EQ(message, hex("00000000beef0007"));
    EXPECT_FALSE(platform::icmp::MessageOfIPv4Packet(packet.left(19), message, source)) << "shorter than a header";
    QByteArray udp = packet;
    // Protocol 17 is UDP; the rest of the packet stays valid, so only this byte can cause the
    // refusal.
    udp[9] = 17;
    EXPECT_FALSE(platform::icmp::MessageOfIPv4Packet(udp, message, source)) << "not ICMP";
    QByteArray v6 = packet;
    // Only the version half changes to 6. The header length half is still 6 words.
    v6[0] = 0x66;
    EXPECT_FALSE(platform::icmp::MessageOfIPv4Packet(v6, message, source)) << "not IPv4";
    QByteArray longHeader = packet.left(22);
    // Claims 15 words, 60 bytes, where only 22 are present. The packet passes the 20-byte minimum,
    // so the claimed length has to be checked against the real size.
    longHeader[0] = 0x4F;
    EXPECT_FALSE(platform::icmp::MessageOfIPv4Packet(longHeader, message, source)) << "header longer than the packet";
}

// A real echo to this machine through each kind of socket the process may open.
TEST(IcmpEchoClient, ThisMachineAnswersThroughEveryUsableSocket)
{
    int tried = 0;
    for (const auto t : {platform::IcmpEchoClient::Automatic, platform::IcmpEchoClient::PingSocket, platform::IcmpEchoClient::RawSocket}) {
        platform::EchoResult probe;
        if (!usable(t, probe)) continue;
        ++tried;
        // A fresh client, since the probe in usable() used one of its own; the sequence numbers
        // checked below therefore start at 1.
        platform::IcmpEchoClient c(t);
        const QByteArray data = "abcdefghijklmnopqrstuvwa";
        for (int i = 1; i <= 3; ++i) {
            const platform::EchoResult r = c.Echo(kLoopback, data, 2000);
            EXPECT_EQ(r.kind, platform::EchoResult::Reply) << "transport " << t << ": " << r.error.toStdString();
            // The count includes the 8-byte ICMP header: 24 bytes of data come back as 32.
            EXPECT_EQ(r.bytesReceived, 8 + data.size());
            EXPECT_EQ(c.Sequence(), i) << "a running sequence number";
        }
        // After an exchange, InUse() must name the concrete kind of socket that was chosen.
        if (t == platform::IcmpEchoClient::Automatic) EXPECT_NE(c.InUse(), platform::IcmpEchoClient::Automatic);
    }
    if (tried == 0) GTEST_SKIP() << "this process may open no ICMP socket";
}

TEST(IdIcmpClient, NamesAreNeverResolvedAndNothingIsSent)
{
    TIdIcmpClient ping;
    // The client takes ownership below. The plain pointer is kept only to read the records and is
    // valid as long as `ping` holds the object.
    auto* rec = new RecordingClient;
    ping.SetEchoClient(std::unique_ptr<platform::EchoClient>(rec));
    int replies = 0;
    ping.OnReply = [&](TObject*, const TReplyStatus&) { ++replies; };
    // Two names, an octet above 255, an empty text and a trailing blank: each must fail as an
    // address, without a lookup.
    for (const char* host : {"localhost", "example.com", "10.0.0.300", "", "10.0.0.1 "}) {
        ping.Host = QString::fromLatin1(host);
        EXPECT_FALSE(ping.Ping(QStringLiteral("abc"))) << host;
        EXPECT_FALSE(ping.LastError().isEmpty());
    }
    // An empty record shows that the refusal came before Echo was called.
    EXPECT_TRUE(rec->addresses.empty());
    EXPECT_EQ(replies, 0);
}

TEST(IdIcmpClient, ReportsTheBytesOfTheReplyAndZeroAfterTheTimeOut)
{
    TIdIcmpClient ping;
    auto* rec = new RecordingClient;
    // One answer for each of the three pings below, in this order: reply, timeout, failure.
    rec->answers = {{platform::EchoResult::Reply, 32, {}}, {platform::EchoResult::TimedOut, 0, {}}, {platform::EchoResult::Failed, 0, QStringLiteral("Network is unreachable")}};
    ping.SetEchoClient(std::unique_ptr<platform::EchoClient>(rec));
    ping.Host = QStringLiteral("192.168.0.10");
    ping.ReceiveTimeout = 400;
    // Shorter than the eight characters sent, so the data must be cut to "abcde".
    ping.PacketSize = 5;
    std::vector<int> reported;
    ping.OnReply = [&](TObject* sender, const TReplyStatus& s) {
        EXPECT_EQ(sender, &ping);
        reported.push_back(s.BytesReceived);
    };
    EXPECT_TRUE(ping.Ping(QStringLiteral("abcdefgh")));
    // A timeout is still a completed ping: it returns true and reports 0 bytes. Only the failure
    // that follows returns false.
    EXPECT_TRUE(ping.Ping(QStringLiteral("abcdefgh")));
    EXPECT_FALSE(ping.Ping(QStringLiteral("abcdefgh")));
    EXPECT_EQ(ping.LastError(), QStringLiteral("Network is unreachable"));
    // Two entries for three pings: the failed one does not call OnReply, its reason is in
    // LastError().
    EXPECT_EQ(reported, (std::vector<int>{32, 0}));
    // The failed ping reached the echo client too, unlike a host text that is refused beforehand.
    EXPECT_EQ(rec->addresses, (std::vector<std::uint32_t>{0xC0A8000A, 0xC0A8000A, 0xC0A8000A}));
    EXPECT_EQ(rec->data.front(), QByteArray("abcde")) << "cut to the packet size";
    EXPECT_EQ(rec->timeouts.front(), 400);
}
