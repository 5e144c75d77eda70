#pragma once
// The transports of the controller link: the main form's serial component and
// server socket, a UDP socket and a TCP client socket of their own, and the
// modem line. They only move bytes: what arrives is handed to the receiver
// by a queued call, never from inside a component's own signal, in chunks of
// at most 2048 bytes (serial), 1024 bytes (TCP, modem) or one datagram (UDP;
// one over 2048 bytes, longer than any frame, is dropped whole).
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "link/LinkTiming.h"
#include "link/ModemLink.h"
#include "model/FrameSplitter.h"
#include "model/LinkHost.h"

class QTcpServer;
class TComm;

// Where the sockets go; set by whoever opens the link.
struct LinkEndpoints {
  QHostAddress udpLocalAddress = QHostAddress(QHostAddress::AnyIPv4);
  uint16_t udpLocalPort = 0;  // 0: any free port
  QHostAddress udpRemoteHost = QHostAddress(QHostAddress::LocalHost);
  uint16_t udpRemotePort = 0;
  QHostAddress tcpHost = QHostAddress(QHostAddress::LocalHost);
  uint16_t tcpPort = 0;
  QHostAddress serverAddress = QHostAddress(QHostAddress::Any);
  uint16_t serverPort = 0;
};

class LinkTransports final : public QObject, public ModelTransport {
 public:
  // comm and server stay the caller's; either may be null (that medium can't open).
  LinkTransports(TComm* comm, QTcpServer* server, QObject* parent = nullptr);
  ~LinkTransports() override;

  // Receives every chunk, on the owner's thread, after the event that brought it.
  using Receiver = std::function<int(const uint8_t* bytes, int count)>;
  void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
  // Told the TCP client socket's error text; the link's own resends go on.
  using ErrorReporter = std::function<void(const QString& text)>;
  void SetErrorReporter(ErrorReporter reporter) { errorReporter_ = std::move(reporter); }

  LinkEndpoints endpoints;
  ModemLink modem;

  bool Open(TLinkMedium medium) override;
  void Close(TLinkMedium medium) override;
  bool Write(TLinkMedium medium, const uint8_t* bytes, size_t count) override;
  bool Active(TLinkMedium medium) const override;
  void Rebind(TLinkMedium medium) override;
  // The server's clients are told apart: each one's bytes are cut into frames
  // of their own, and a reply goes to the client whose frame it answers.
  uint64_t ReplyTarget(TLinkMedium medium) const override { return medium == lmTCPServer ? handing_ : 0; }
  bool WriteTo(TLinkMedium medium, uint64_t target, const uint8_t* bytes, size_t count) override;
  bool HasModemLine(const AnsiString& name) const override { return modem.HasLine(name); }
  bool OpenModemLine(const AnsiString& name) override;

  // The largest piece of a TCP read and the largest datagram taken.
  static constexpr size_t kTcpPiece = 1024;
  static constexpr size_t kLargestDatagram = 2048;

  // The UDP socket's own port while bound; the client socket's state; the
  // server's client that answers go to.
  QTcpSocket* ServerPeer() const { return serverClient_; }
  uint16_t UdpLocalPort() const { return udp_.localPort(); }
  // The server's listening port; 0 when it doesn't listen.
  uint16_t ServerPort() const;
  QAbstractSocket::SocketState ClientState() const { return client_.state(); }

 private:
  void Hand(const char* bytes, size_t count, size_t piece);
  void ReadDatagrams();
  void AcceptClient();
  void ReadClient(uint64_t id);
  bool BindUdp();

  TComm* comm_;
  QTcpServer* server_;
  SteadyLinkClock modemClock_;
  AnsiString modemLine_;  // the line the modem medium opens
  QUdpSocket udp_;
  QTcpSocket client_;
  QByteArray clientPending_;           // written while the client connects
  QPointer<QTcpSocket> serverClient_;  // the last client that sent data
  struct ServerClient {
    QPointer<QTcpSocket> socket;
    std::unique_ptr<FrameSplitter> frames;
  };
  std::map<uint64_t, ServerClient> clients_;
  uint64_t nextClient_ = 1;
  uint64_t handing_ = 0;  // the client whose frame the receiver is taking
  Receiver receiver_;
  ErrorReporter errorReporter_;
};
