#pragma once
// Ports on the loopback address for the servers the tests start.
#include <QHostAddress>
#include <QTcpServer>

namespace testsupport {

// A port of the loopback address that nothing listens on now.
inline quint16 puertoLibre() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

}  // namespace testsupport
