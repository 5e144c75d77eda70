/*
 * Moves bytes between the link and its media behind one set of calls that switch on the medium.
 * Incoming bytes pass through Hand, or for a server client through that client's own
 * FrameSplitter, and reach receiver_ by queued calls on this object. Outgoing bytes go through
 * Write, or through WriteTo when a reply has to reach the server client whose frame it answers.
 * The endpoints must be set before Open, which reads them at that moment, as Rebind and a UDP
 * Write do.
 */
#include "link/LinkTransports.h"

#include <QByteArray>
#include <QTcpServer>
#include <algorithm>

#include "model/LinkFrame.h"
#include "tvwin/Comm.h"

// modem is built before modemClock_, so its clock function must not be called until the members
// are all made.
LinkTransports::LinkTransports(TComm* comm, QTcpServer* server, QObject* parent)
    : QObject(parent), modem([this] { return modemClock_.Now(); }, nullptr), comm_(comm), server_(server) {
  modem.port.receiver = [this](const uint8_t* bytes, int count) {
    Hand(reinterpret_cast<const char*>(bytes), size_t(count), ModemPort::kReadPiece);
  };
  connect(&udp_, &QUdpSocket::readyRead, this, &LinkTransports::ReadDatagrams);
  connect(&client_, &QTcpSocket::readyRead, this, [this] {
    const QByteArray data = client_.readAll();
    Hand(data.constData(), size_t(data.size()), kTcpPiece);
  });
  connect(&client_, &QTcpSocket::connected, this, [this] {
    // Whatever the other end said before our first request is no reply.
    client_.readAll();
    client_.write(clientPending_);
    clientPending_.clear();
  });
  connect(&client_, &QTcpSocket::errorOccurred, this, [this] {
    if (errorReporter_) errorReporter_(client_.errorString());
  });
  if (server_) connect(server_, &QTcpServer::newConnection, this, &LinkTransports::AcceptClient);
}

// The serial component belongs to the caller and may live on, but its handler captures this
// object.
LinkTransports::~LinkTransports() {
  if (comm_) comm_->OnReceiveData = nullptr;
}

void LinkTransports::Hand(const char* bytes, size_t count, size_t piece) {
  for (size_t at = 0; at < count; at += piece) {
    // A copy, since the caller's buffer may be gone when the queued call runs. A TCP read of 2500
    // bytes goes out as 1024, 1024 and 452, in that order.
    QByteArray chunk(bytes + at, qsizetype(std::min(piece, count - at)));
    QMetaObject::invokeMethod(
        this,
        [this, chunk] {
          if (receiver_) receiver_(reinterpret_cast<const uint8_t*>(chunk.constData()), int(chunk.size()));
        },
        Qt::QueuedConnection);
  }
}

void LinkTransports::ReadDatagrams() {
  while (udp_.hasPendingDatagrams()) {
    QByteArray datagram(qsizetype(std::max<qint64>(udp_.pendingDatagramSize(), 0)), 0);
    const qint64 n = udp_.readDatagram(datagram.data(), datagram.size());
    // A datagram is read even when too long, which takes it off the socket's queue; an empty or
    // over-long one then goes no further.
    if (n > 0 && size_t(n) <= kLargestDatagram) Hand(datagram.constData(), size_t(n), kLargestDatagram);
  }
}

void LinkTransports::AcceptClient() {
  while (QTcpSocket* c = server_->nextPendingConnection()) {
    // Ids start at 1 and are not reused: 0 can mean no particular client, and a late reply to a
    // client that left finds no entry instead of reaching a newcomer.
    const uint64_t id = nextClient_++;
    clients_[id] = {c, std::make_unique<FrameSplitter>()};
    connect(c, &QTcpSocket::readyRead, this, [this, id] { ReadClient(id); });
    connect(c, &QTcpSocket::disconnected, this, [this, id] {
      const auto it = clients_.find(id);
      if (it == clients_.end()) return;
      // Deleted later because the socket is still emitting this signal.
      if (it->second.socket) it->second.socket->deleteLater();
      clients_.erase(it);
    });
  }
}

void LinkTransports::ReadClient(uint64_t id) {
  const auto it = clients_.find(id);
  if (it == clients_.end() || !it->second.socket) return;
  const QByteArray data = it->second.socket->readAll();
  if (data.isEmpty()) return;
  serverClient_ = it->second.socket;
  // Each client has its own splitter, so half a frame from one is not joined to bytes from
  // another.
  it->second.frames->Feed(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                          [this, id](const uint8_t* frame, size_t length) {
                            QByteArray whole(reinterpret_cast<const char*>(frame), qsizetype(length));
                            QMetaObject::invokeMethod(
                                this,
                                [this, id, whole] {
                                  if (!receiver_) return;
                                  // Marks the client for the length of the call, so a reply made
                                  // inside it gets this id from ReplyTarget.
                                  handing_ = id;
                                  receiver_(reinterpret_cast<const uint8_t*>(whole.constData()),
                                            int(whole.size()));
                                  handing_ = 0;
                                },
                                Qt::QueuedConnection);
                          });
}

bool LinkTransports::WriteTo(TLinkMedium medium, uint64_t target, const uint8_t* bytes, size_t count) {
  // Target 0 falls back to Write, which for the server means the last client that sent data.
  if (medium != lmTCPServer || target == 0) return Write(medium, bytes, count);
  const auto it = clients_.find(target);
  if (it == clients_.end() || !it->second.socket) return false;
  return it->second.socket->write(reinterpret_cast<const char*>(bytes), qint64(count)) == qint64(count);
}

bool LinkTransports::OpenModemLine(const AnsiString& name) {
  // Kept even when opening fails; Open(lmModem) uses this name later.
  modemLine_ = name;
  return modem.Open(name);
}

uint16_t LinkTransports::ServerPort() const {
  return server_ && server_->isListening() ? server_->serverPort() : 0;
}

bool LinkTransports::BindUdp() { return udp_.bind(endpoints.udpLocalAddress, endpoints.udpLocalPort); }

bool LinkTransports::Open(TLinkMedium medium) {
  switch (medium) {
    case lmSerial:
      if (!comm_) return false;
      comm_->OnReceiveData = [this](QObject*, const char* bytes, uint16_t count) {
        Hand(bytes, count, link_frame::kMaxFrame);
      };
      try {
        comm_->StartComm();
      } catch (const ECommsError&) {
        return false;
      }
      return true;
    case lmModem:
      return modem.Open(modemLine_);
    case lmUDP:
      // A bound socket is left as it is, so a changed local address or port takes effect only
      // through Rebind or after a Close.
      return udp_.state() == QAbstractSocket::BoundState || BindUdp();
    case lmTCPClient:
      // Bytes left from an earlier attempt must not go out on the new connection. True means only
      // that connecting has begun; a failure is told later through errorOccurred.
      client_.abort();
      clientPending_.clear();
      client_.connectToHost(endpoints.tcpHost, endpoints.tcpPort);
      return true;
    case lmTCPServer:
      return server_ &&
             (server_->isListening() || server_->listen(endpoints.serverAddress, endpoints.serverPort));
    default:
      return false;
  }
}

void LinkTransports::Close(TLinkMedium medium) {
  switch (medium) {
    case lmSerial:
      if (comm_) comm_->StopComm();
      break;
    case lmModem:
      modem.Close();
      break;
    case lmUDP:
      udp_.close();
      break;
    case lmTCPClient:
      client_.abort();
      clientPending_.clear();
      break;
    case lmTCPServer:
      for (auto& [id, client] : clients_)
        if (client.socket) {
          // Disconnected from this object first: abort() emits disconnected, whose handler would
          // erase from clients_ while this loop walks it.
          client.socket->disconnect(this);
          client.socket->abort();
          client.socket->deleteLater();
        }
      clients_.clear();
      if (server_) server_->close();
      break;
    default:
      break;
  }
}

bool LinkTransports::Write(TLinkMedium medium, const uint8_t* bytes, size_t count) {
  const char* data = reinterpret_cast<const char*>(bytes);
  switch (medium) {
    case lmSerial:
      return comm_ && comm_->WriteCommData(data, uint16_t(count));
    case lmModem:
      return modem.Write(bytes, count);
    case lmUDP:
      return udp_.writeDatagram(data, qint64(count), endpoints.udpRemoteHost, endpoints.udpRemotePort) ==
             qint64(count);
    case lmTCPClient:
      if (client_.state() == QAbstractSocket::ConnectedState)
        return client_.write(data, qint64(count)) == qint64(count);
      if (client_.state() == QAbstractSocket::UnconnectedState) return false;
      // Still connecting: the bytes go out once it is connected (the frame
      // the link sends after the connection).
      clientPending_.append(data, qsizetype(count));
      return true;
    case lmTCPServer:
      return serverClient_ && serverClient_->write(data, qint64(count)) == qint64(count);
    default:
      return false;
  }
}

bool LinkTransports::Active(TLinkMedium medium) const {
  // A client that is still looking up its host or connecting counts as active too.
  return medium == lmTCPClient && client_.state() != QAbstractSocket::UnconnectedState;
}

void LinkTransports::Rebind(TLinkMedium medium) {
  if (medium != lmUDP) return;
  udp_.close();
  BindUdp();
}
