/*
 * Checks that the client connects over TLS to a server whose certificate it can verify, and
 * refuses one it cannot. Each test gets a fresh set of certificates made with the openssl command,
 * hands the server's key and certificate to a NodePeer, and passes the authority's file to the
 * client as an extra root. Outcomes are read from a ClientProbe on the client's side and from the
 * peer's reports on the other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ClientProbe.h"
#include "NodePeer.h"
#include "engine/net/socketio/SocketIoClient.h"

namespace {

using engine::net::SocketIoClient;
using engine::net::SocketIoOptions;
using namespace std::chrono_literals;

// A throwaway certificate authority and a server certificate it signed,
// valid for the name "localhost" only.
class TestCertificates {
 public:
  TestCertificates() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/socketio-tls-XXXXXX";
    if (!mkdtemp(pattern)) {
      throw std::runtime_error("mkdtemp failed");
    }
    dir_ = pattern;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(dir_ / "server.ext") << "subjectAltName=DNS:localhost\n";
    const std::string d = dir_.string();
    // With -nodes the private keys are stored unencrypted, so no command stops to ask for a
    // passphrase.
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string commands =
        "cd '" + d + "' && openssl req -x509" + key + " -keyout ca.key -out ca.pem -days 2 -subj /CN=socketio-test-ca" +
        " && openssl req" + key + " -keyout server.key -out server.csr -subj /CN=localhost" +
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2" +
        " -extfile server.ext";
    // The parentheses make the redirection cover the whole chain, and && lets the first failing
    // command decide the exit status.
    if (std::system(("(" + commands + ") >/dev/null 2>&1").c_str()) != 0) {
      throw std::runtime_error("openssl could not make the test certificates");
    }
  }
  ~TestCertificates() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Authority() const { return (dir_ / "ca.pem").string(); }
  std::string ServerKey() const { return (dir_ / "server.key").string(); }
  std::string ServerCertificate() const { return (dir_ / "server.pem").string(); }

 private:
  std::filesystem::path dir_;
};

class SecureConnectionTest : public ::testing::Test {
 protected:
  static NodePeer::Settings TlsPeer(const TestCertificates& certificates) {
    NodePeer::Settings settings;
    settings.tlsKeyFile = certificates.ServerKey();
    settings.tlsCertFile = certificates.ServerCertificate();
    return settings;
  }

  static SocketIoOptions Options(std::string authority) {
    SocketIoOptions options;
    // With no retries, a failed handshake stays the last thing that happens and cannot blur the
    // records.
    options.reconnection = false;
    options.connectTimeout = 5s;
    options.extraCertificateAuthorityFile = std::move(authority);
    return options;
  }

  TestCertificates certificates_;
};

TEST_F(SecureConnectionTest, ConnectsOverTlsToAServerItTrusts) {
  NodePeer peer(TlsPeer(certificates_));
  // The host must be the name localhost, since the certificate does not cover the numeric address.
  SocketIoClient client("wss://localhost:" + std::to_string(peer.Port()), Options(certificates_.Authority()));
  ClientProbe probe(client);
  client.Connect();
  // Waiting for an error as well ends the wait at once on failure, and the next line then prints
  // the reason.
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& r) { return r.connected == 1 || !r.errors.empty(); }));
  ASSERT_EQ(probe.Records().connected, 1) << ::testing::PrintToString(probe.Records().errors);

  client.Emit("joining", nlohmann::ordered_json{{"id", 3}});
  const auto joining = peer.WaitFor([](const nlohmann::ordered_json& r) { return r.value("name", "") == "joining"; });
  ASSERT_TRUE(joining);
  EXPECT_EQ((*joining)["args"][0], (nlohmann::ordered_json{{"id", 3}}));
}

TEST_F(SecureConnectionTest, RefusesServersItCannotVerify) {
  NodePeer peer(TlsPeer(certificates_));
  const std::string port = std::to_string(peer.Port());
  struct Case {
    const char* why;
    std::string address;
    std::string authority;
  };
  // Each case breaks one condition: the first uses the right name without the authority, the
  // second the right authority with a name the certificate lacks.
  const Case cases[] = {
      {"unknown authority", "wss://localhost:" + port, ""},
      {"certificate for another name", "wss://127.0.0.1:" + port, certificates_.Authority()},
  };
  for (const Case& c : cases) {
    SocketIoClient client(c.address, Options(c.authority));
    ClientProbe probe(client);
    client.Connect();
    ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& r) { return !r.errors.empty(); })) << c.why;
    EXPECT_EQ(probe.Records().connected, 0) << c.why;
    EXPECT_NE(probe.Records().errors.front().find("certificate verify failed"), std::string::npos)
        << c.why << ": " << probe.Records().errors.front();
  }
  // Zero wait is enough to search the reports already queued, and one look covers both cases
  // because they share the peer.
  EXPECT_FALSE(peer.WaitForType("connection", 0ms));
}

}  // namespace
