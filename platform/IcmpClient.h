// ICMP echo: asks a device whether it answers. Hosts are dotted IPv4 addresses only; names are never
// resolved, so nothing typed into an address box can send a query to a name server.
#pragma once

#include "platform/Types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Four decimal numbers of one to three digits, each 0..255, joined by "."; nothing else, not even blanks.
// The address in host byte order.
bool ParseIPv4(const QString& text, std::uint32_t& address);
QString FormatIPv4(std::uint32_t address);

struct EchoResult {
    enum Kind { Reply, TimedOut, Failed };
    Kind kind = Failed;
    int bytesReceived = 0;  // the matching reply's ICMP message: header and data
    QString error;          // Failed: why
};

// One echo exchange at a time. Implementations keep their own identifier and running sequence number.
class EchoClient {
public:
    virtual ~EchoClient() = default;
    // Sends one echo request carrying data and waits at most timeoutMs for the reply that answers it.
    virtual EchoResult Echo(std::uint32_t address, const QByteArray& data, int timeoutMs) = 0;
};

// The system's echo: an unprivileged ping socket where the system grants it (net.ipv4.ping_group_range),
// otherwise a raw socket (which needs CAP_NET_RAW). Only an echo reply from the target carrying this
// client's identifier and the request's sequence number answers; anything else that arrives (a
// destination-unreachable from a router, replies to other programs, our own request on loopback) is
// passed over while the wait goes on.
class IcmpEchoClient : public EchoClient {
public:
    enum Transport { Automatic, PingSocket, RawSocket };
    explicit IcmpEchoClient(Transport transport = Automatic);
    ~IcmpEchoClient() override;
    IcmpEchoClient(const IcmpEchoClient&) = delete;
    IcmpEchoClient& operator=(const IcmpEchoClient&) = delete;

    EchoResult Echo(std::uint32_t address, const QByteArray& data, int timeoutMs) override;
    // The transport in use once the first request opened a socket.
    Transport InUse() const { return inUse_; }
    std::uint16_t Sequence() const { return sequence_; }

private:
    bool open(QString& error);
    Transport wanted_;
    Transport inUse_ = Automatic;
    int fd_ = -1;
    std::uint16_t identifier_ = 0;
    std::uint16_t sequence_ = 0;
};

namespace icmp {
// The Internet checksum (ones' complement sum of 16-bit words).
std::uint16_t Checksum(const char* data, qsizetype size);
// An echo request message: type 8, code 0, checksum, identifier, sequence number, data.
QByteArray EchoRequest(std::uint16_t identifier, std::uint16_t sequence, const QByteArray& data);
// The ICMP message a raw IPv4 packet carries, and its source address; false when it carries none.
bool MessageOfIPv4Packet(const QByteArray& packet, QByteArray& message, std::uint32_t& source);
// True when the message is the echo reply from target to the request with this identifier and sequence.
bool AnswersRequest(const QByteArray& message, std::uint32_t source, std::uint32_t target, std::uint16_t identifier,
                    std::uint16_t sequence);
}  // namespace icmp

}  // namespace platform

// The echo client in the shape the update window uses: a host, a receive time-out, a packet size and a
// reply event that reports the received byte count (0 when the time-out passed).
struct TReplyStatus {
    int BytesReceived = 0;
};

class TIdIcmpClient : public QObject {
    Q_OBJECT
public:
    explicit TIdIcmpClient(QObject* owner = nullptr);
    ~TIdIcmpClient() override;

    QString Host;
    int ReceiveTimeout = 5000;
    int PacketSize = 1024;
    std::function<void(TObject* Sender, const TReplyStatus& Status)> OnReply;

    // Sends one request whose data are the text's characters as single bytes, cut to PacketSize, and
    // returns after the reply or the time-out, both reported through OnReply. False, without a report,
    // when it could not be sent: a host that is not a dotted IPv4 address, or no socket (LastError says).
    bool Ping(const QString& data);
    QString LastError() const { return lastError_; }

    // The client underneath; tests put a scripted one in.
    void SetEchoClient(std::unique_ptr<platform::EchoClient> client);
    platform::EchoClient* EchoClient() const { return client_.get(); }

private:
    std::unique_ptr<platform::EchoClient> client_;
    QString lastError_;
};
