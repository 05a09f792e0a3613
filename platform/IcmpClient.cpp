/*
 * Sends an ICMP echo request over an IPv4 socket and waits for the reply that matches it.
 * TIdIcmpClient parses the host, cuts the data and hands both to an EchoClient; IcmpEchoClient
 * opens its socket at the first request, sends the message, then polls and reads until a reply
 * matches or the time is used up. Addresses stay in host byte order except in the socket
 * structures. Socket, identifier and running sequence number last as long as the client, so a late
 * reply to the previous request fails the sequence check.
 */
#include "platform/IcmpClient.h"

#include "platform/Process.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

bool ParseIPv4(const QString& text, std::uint32_t& address)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    std::uint32_t a = 0;
    for (const QString& p : parts) {
        // Three digits at most keep v within 999, so it cannot overflow; leading zeros are
        // decimal, "010" being 10.
        if (p.isEmpty() || p.size() > 3) return false;
        int v = 0;
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
            v = v * 10 + (c.unicode() - u'0');
        }
        if (v > 255) return false;
        a = (a << 8) | static_cast<std::uint32_t>(v);
    }
    // Written only on success; a refused text leaves the caller's value as it was.
    address = a;
    return true;
}

QString FormatIPv4(std::uint32_t a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

namespace icmp {

namespace {
std::uint16_t be16(const QByteArray& b, int at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}
constexpr int kHeader = 8;
constexpr unsigned char kEchoReply = 0;
constexpr unsigned char kEchoRequest = 8;
}  // namespace

// Adds big-endian words, folds the carries back into the low 16 bits and inverts. The bytes 08 00
// 00 00 00 01 00 01 add up to 0x0802, which gives 0xF7FD. The fold is a loop because it can carry
// again: 0x1FFFF becomes 0x10000, then 1.
std::uint16_t Checksum(const char* data, qsizetype size)
{
    std::uint32_t sum = 0;
    qsizetype i = 0;
    for (; i + 1 < size; i += 2)
        sum += (static_cast<unsigned char>(data[i]) << 8) | static_cast<unsigned char>(data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (i < size) sum += static_cast<unsigned char>(data[i]) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

QByteArray EchoRequest(std::uint16_t identifier, std::uint16_t sequence, const QByteArray& data)
{
    // The zero fill also sets the code and leaves the checksum field zero, as it must be while the
    // sum is taken over header and data.
    QByteArray m(kHeader, '\0');
    m[0] = static_cast<char>(kEchoRequest);
    m[4] = static_cast<char>(identifier >> 8);
    m[5] = static_cast<char>(identifier & 0xFF);
    m[6] = static_cast<char>(sequence >> 8);
    m[7] = static_cast<char>(sequence & 0xFF);
    m += data;
    const std::uint16_t sum = Checksum(m.constData(), m.size());
    m[2] = static_cast<char>(sum >> 8);
    m[3] = static_cast<char>(sum & 0xFF);
    return m;
}

bool MessageOfIPv4Packet(const QByteArray& packet, QByteArray& message, std::uint32_t& source)
{
    if (packet.size() < 20) return false;
    const auto b0 = static_cast<unsigned char>(packet[0]);
    // The low four bits count 32-bit words: 0x45 means 5 * 4 = 20 bytes, and options make it
    // longer.
    const int headerLength = (b0 & 0x0F) * 4;
    if ((b0 >> 4) != 4 || headerLength < 20 || packet.size() < headerLength) return false;
    if (static_cast<unsigned char>(packet[9]) != IPPROTO_ICMP) return false;
    source = (static_cast<std::uint32_t>(be16(packet, 12)) << 16) | be16(packet, 14);
    message = packet.mid(headerLength);
    return true;
}

bool AnswersRequest(const QByteArray& message, std::uint32_t source, std::uint32_t target, std::uint16_t identifier,
                    std::uint16_t sequence)
{
    if (message.size() < kHeader || source != target) return false;
    if (static_cast<unsigned char>(message[0]) != kEchoReply || message[1] != 0) return false;
    return be16(message, 4) == identifier && be16(message, 6) == sequence;
}

}  // namespace icmp

IcmpEchoClient::IcmpEchoClient(Transport transport) : wanted_(transport)
{
    std::random_device rd;
    // A random identifier makes it unlikely that a raw socket, which also sees replies meant for
    // other programs, takes one of them for its own.
    identifier_ = static_cast<std::uint16_t>(rd());
}

IcmpEchoClient::~IcmpEchoClient()
{
    if (fd_ >= 0) ::close(fd_);
}

bool IcmpEchoClient::open(QString& error)
{
    if (fd_ >= 0) return true;
    int err = 0;
    if (wanted_ != RawSocket) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ >= 0) {
            inUse_ = PingSocket;
            return true;
        }
        err = errno;
    }
    if (wanted_ != PingSocket) {
        fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ >= 0) {
            inUse_ = RawSocket;
            return true;
        }
        // With Automatic this replaces the ping socket's error, so the message names the reason of
        // the last try.
        err = errno;
    }
    error = QStringLiteral("no ICMP socket: %1").arg(QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

EchoResult IcmpEchoClient::Echo(std::uint32_t address, const QByteArray& data, int timeoutMs)
{
    // Starts as Failed, so the early returns below need only fill in the error.
    EchoResult result;
    if (!open(result.error)) return result;

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    // The first request carries 1; after 65535 the number wraps to 0.
    const std::uint16_t sequence = ++sequence_;
    const QByteArray request = icmp::EchoRequest(identifier_, sequence, data);
    if (::sendto(fd_, request.constData(), static_cast<size_t>(request.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // A ping socket's identifier is its port, set by the system at the first send whatever we wrote.
    std::uint16_t identifier = identifier_;
    if (inUse_ == PingSocket) {
        sockaddr_in self{};
        socklen_t len = sizeof self;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &len) == 0) identifier = ntohs(self.sin_port);
    }

    const std::uint32_t start = GetTickCount();
    // Larger than the longest IPv4 packet (65535 bytes), so no reply is cut.
    QByteArray buffer(65536, '\0');
    for (;;) {
        // The unsigned difference stays right when the tick count wraps: from 4294967290 to 4 is
        // 10 ms.
        const auto waited = static_cast<int>(static_cast<std::uint32_t>(GetTickCount() - start));
        // Worked out anew on each pass, so that unrelated packets and interrupted polls do not
        // lengthen the wait: with 5000 allowed and 1200 gone, 3800 remain.
        const int left = timeoutMs - waited;
        if (left <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0) {
            if (errno == EINTR) continue;
            result.error = QString::fromLocal8Bit(std::strerror(errno));
            return result;
        }
        if (ready == 0) break;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // Must not block: poll can report a packet that the read then does not get, and a blocking
        // read would ignore the deadline.
        const ssize_t n = ::recvfrom(fd_, buffer.data(), static_cast<size_t>(buffer.size()), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        // Nothing read, or an error the system queued for an earlier packet: no reply, keep waiting.
        if (n < 0) continue;
        QByteArray message = buffer.left(static_cast<qsizetype>(n));
        std::uint32_t source = ntohl(from.sin_addr.s_addr);
        // A raw socket delivers the IP header too, which is stripped here; a ping socket delivers
        // the bare ICMP message. The input is a separate copy because message is also the output.
        if (inUse_ == RawSocket && !icmp::MessageOfIPv4Packet(QByteArray(message), message, source)) continue;
        if (icmp::AnswersRequest(message, source, address, identifier, sequence)) {
            result.kind = EchoResult::Reply;
            result.bytesReceived = static_cast<int>(message.size());
            return result;
        }
    }
    result.kind = EchoResult::TimedOut;
    return result;
}

}  // namespace platform

TIdIcmpClient::TIdIcmpClient(QObject* owner) : QObject(owner), client_(std::make_unique<platform::IcmpEchoClient>()) {}

TIdIcmpClient::~TIdIcmpClient() = default;

void TIdIcmpClient::SetEchoClient(std::unique_ptr<platform::EchoClient> client) { client_ = std::move(client); }

bool TIdIcmpClient::Ping(const QString& data)
{
    lastError_.clear();
    std::uint32_t address = 0;
    if (!platform::ParseIPv4(Host, address)) {
        lastError_ = QStringLiteral("'%1' is not a dotted IPv4 address").arg(Host);
        return false;
    }
    // SetEchoClient accepts a null pointer, so the client may be absent.
    if (!client_) {
        lastError_ = QStringLiteral("no echo client");
        return false;
    }
    QByteArray bytes = data.toLatin1();
    // A negative PacketSize turns the cut off; 0 sends a request without data.
    if (PacketSize >= 0 && bytes.size() > PacketSize) bytes.truncate(PacketSize);
    const platform::EchoResult r = client_->Echo(address, bytes, ReceiveTimeout);
    if (r.kind == platform::EchoResult::Failed) {
        lastError_ = r.error;
        return false;
    }
    TReplyStatus status;
    status.BytesReceived = r.kind == platform::EchoResult::Reply ? r.bytesReceived : 0;
    if (OnReply) OnReply(this, status);
    return true;
}
