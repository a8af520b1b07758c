#pragma once

#include <QObject>

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace corvale {

// Type codes of the values that SendData, GetData and PeekData exchange.
enum SocketVarType : int {
    VarEmpty = 0,
    VarInteger = 2,
    VarLong = 3,
    VarSingle = 4,
    VarDouble = 5,
    VarCurrency = 6,
    VarDate = 7,
    VarString = 8,
    VarBoolean = 11,
    VarByte = 17,
    VarByteArray = 8209,
};

// A typed value as it travels: its type code and the bytes of its in-memory
// form (little-endian); text and byte arrays are their bytes as they are.
struct SocketValue {
    int type = VarEmpty;
    std::string bytes;

    static SocketValue Text(std::string text) { return {VarString, std::move(text)}; }
    static SocketValue ByteArray(std::string data) { return {VarByteArray, std::move(data)}; }
    template <class T>
    static SocketValue Of(int type, T value)
    {
        SocketValue v{type, std::string(sizeof(T), '\0')};
        std::memcpy(v.bytes.data(), &value, sizeof(T));
        return v;
    }
    // The value built from the bytes taken; bytes that were not there count as 0.
    template <class T>
    T As() const
    {
        T value{};
        std::memcpy(&value, bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
        return value;
    }
};

// One TCP stream or UDP datagram socket driven by events. Methods start an
// operation and return; what follows is raised as signals from the thread's
// event loop. Failures of a method are raised as ModelError with the socket
// error number and text and the method's source ("CSocket.Connect", ...).
class Socket : public QObject {
    Q_OBJECT

public:
    enum SocketState {
        SocketStateClosed = 0,
        SocketStateListening = 2,
        SocketStateResolvingHost = 4,
        SocketStateHostResolved = 5,
        SocketStateConnecting = 6,
        SocketStateConnected = 7,
        SocketStateClosing = 8,
        SocketStateError = 9,
    };
    enum SocketProtocol { ProtocolTcp = 0, ProtocolUdp = 1 };

    explicit Socket(QObject* parent = nullptr);
    ~Socket() override;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Replaces whatever is still unsent by the value's bytes and sends them.
    void SendData(const SocketValue& value);
    void SendData(std::string_view text) { SendData(SocketValue::Text(std::string(text))); }
    void PeekData(SocketValue& value, std::optional<int> type = {}, std::optional<int> maxLen = {});
    void GetData(SocketValue& value, std::optional<int> type = {}, std::optional<int> maxLen = {});
    // The whole receive buffer as bytes, emptied (GetData without type or length).
    std::string TakeAll();
    void Listen();
    void Connect(std::optional<std::string> remoteHost = {}, std::optional<long long> remotePort = {});
    void CloseSocket();
    void Bind(long long localPort, const std::string& localIP);
    void Accept(int requestID);

    int State() const { return m_state; }
    int SocketHandle() const { return m_handle; }
    long long RemotePort() const { return m_remotePort; }
    void SetRemotePort(long long value) { m_remotePort = value; }
    const std::string& RemoteHostIP() const { return m_remoteHostIP; }
    const std::string& RemoteHost() const { return m_remoteHost; }
    void SetRemoteHost(const std::string& value);
    int Protocol() const { return m_protocol; }
    void SetProtocol(int value);
    long long LocalPort() const { return m_localPort; }
    void SetLocalPort(long long value) { m_localPort = value; }
    const std::string& LocalIP() const { return m_localIP; }
    const std::string& LocalHostName() const { return m_localHostName; }
    std::int32_t BytesReceived() const { return m_bytesReceived; }
    // The address the connection's peer really has (empty without one).
    std::string PeerAddress() const;

    int NewHandle();

    // Called by the socket support module only.
    void PostSocketEvent(int code, int error);
    void PostGetHostEvent(std::uint32_t lookup, std::uint32_t address, const std::string& name, int error);

signals:
    void OnClose();
    void OnConnect();
    void OnConnectionRequest(int requestID);
    void OnDataArrival(int bytesTotal);
    // cancelDisplay is passed as false and never read back.
    void OnError(int number, const std::string& description, int scode, const std::string& source,
                 const std::string& helpFile, int helpContext, bool cancelDisplay);
    void OnSendComplete();
    void OnSendProgress(int bytesSent, int bytesRemaining);

private:
    bool EnsureSocket();
    void ReadSocketBufferSizes();
    int RecvToBuffer();
    void ExtractReceivedData(SocketValue& value, bool peek, std::optional<int> type, std::optional<int> maxLen);
    void DestroySocket();
    void SendBufferedData();
    void ConnectTo(in_addr address);
    void ReadLocalEnd(bool reverseLookup);
    void RaiseError(int number, const std::string& source);

    int m_lookupPurpose = 0;
    int m_protocol = ProtocolTcp;
    int m_state = SocketStateClosed;
    std::int32_t m_bytesReceived = 0;
    std::string m_localHostName;
    std::string m_localIP;
    long long m_localPort = 0;
    std::string m_remoteHost;
    std::string m_remoteHostIP;
    long long m_remotePort = 0;
    int m_handle = -1;
    std::uint32_t m_lookup = 0;
    std::string m_sendBuffer;
    std::string m_receiveBuffer;
    int m_receiveSize = 0;
    std::int32_t m_maxDatagram = 0;
    bool m_bound = false;
    bool m_broadcast = false;
};

}  // namespace corvale
