// The client checks peers: a server with a self-signed certificate is refused, and the same
// server is accepted once its certificate is the one authority trusted.
#include "Network/HttpClient.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace
{
// A TLS server on 127.0.0.1 with a fresh self-signed certificate for that address, answering
// each connection with one fixed response.
class SelfSignedServer
{
public:
    // The members are built in dependency order: key, certificate, the PEM file and TLS context
    // made from them, then the listening socket and the thread. Url() and CertificatePath()
    // therefore have their final values before Run can serve a connection.
    SelfSignedServer()
    {
        m_Key = EVP_EC_gen("P-256");
        m_Cert = X509_new();
        // X.509 versions are stored counting from zero, so 2 means version 3, the one that may
        // carry the extensions added below.
        X509_set_version(m_Cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_Cert), 1);
        // Validity starts 60 seconds in the past, so a small clock difference does not make the
        // certificate "not yet valid".
        X509_gmtime_adj(X509_getm_notBefore(m_Cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(m_Cert), 3600);
        X509_set_pubkey(m_Cert, m_Key);
        X509_NAME* name = X509_get_subject_name(m_Cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject, with a signature from its own key, is what makes the
        // certificate self-signed.
        X509_set_issuer_name(m_Cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, m_Cert, m_Cert, nullptr, nullptr, 0);
        for (const auto& extension : {std::make_pair(NID_subject_alt_name, "IP:127.0.0.1"),
                                      std::make_pair(NID_basic_constraints, "critical,CA:TRUE")})
        {
            X509_EXTENSION* made = X509V3_EXT_conf_nid(nullptr, &context, extension.first, extension.second);
            // X509_add_ext stores a copy, so the temporary is freed in every round.
            X509_add_ext(m_Cert, made, -1);
            X509_EXTENSION_free(made);
        }
        // Signing comes last because the signature covers the name, validity, key and extensions;
        // changing one of them afterwards would invalidate it.
        X509_sign(m_Cert, m_Key, EVP_sha256());
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        m_CertPath = (std::filesystem::temp_directory_path() / ("https_test_" + std::to_string(getpid()) + ".pem")).string();
        if (FILE* file = std::fopen(m_CertPath.c_str(), "w"))
        {
            PEM_write_X509(file, m_Cert);
            std::fclose(file);
        }
        m_Context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_Context, m_Cert);
        SSL_CTX_use_PrivateKey(m_Context, m_Key);

        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        // The port stays zero, so the system picks a free one and getsockname reads it back for
        // Url().
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_Listen, 4);
        socklen_t length = sizeof(address);
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Run(); });
    }
    ~SelfSignedServer()
    {
        // Run uses the socket and the context until it returns, so the thread is joined before
        // either is released.
        m_Stop = true;
        m_Thread.join();
        close(m_Listen);
        SSL_CTX_free(m_Context);
        X509_free(m_Cert);
        EVP_PKEY_free(m_Key);
        std::remove(m_CertPath.c_str());
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(m_Port) + "/"; }
    const std::string& CertificatePath() const { return m_CertPath; }

private:
    void Run()
    {
        while (!m_Stop)
        {
            // The 20 ms limit lets the loop look at m_Stop again when no client comes, which
            // bounds the wait in the destructor.
            pollfd entry = {m_Listen, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0)
                continue;
            const int fd = accept(m_Listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            SSL* ssl = SSL_new(m_Context);
            SSL_set_fd(ssl, fd);
            // A client that rejects the certificate can make this handshake fail. The connection
            // is then just released and the loop goes on, so the next fetch is still served.
            if (SSL_accept(ssl) == 1)
            {
                char buffer[4096];
                SSL_read(ssl, buffer, sizeof(buffer));
                const char response[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
                // The size less one leaves out the terminating zero; the body "secure" is the 6
                // bytes that Content-Length announces.
                SSL_write(ssl, response, int(sizeof(response) - 1));
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            close(fd);
        }
    }

    EVP_PKEY* m_Key = nullptr;
    X509* m_Cert = nullptr;
    SSL_CTX* m_Context = nullptr;
    std::string m_CertPath;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

struct Outcome : HttpTransferDelegate
{
    std::string body;
    std::string failure;
    bool ended = false;
    void OnResponse(int, int64_t, const std::string&) override {}
    void OnData(const uint8_t* bytes, size_t n) override { body.append(reinterpret_cast<const char*>(bytes), n); }
    void OnUploadProgress(uint64_t, uint64_t) override {}
    void OnFinished() override { ended = true; }
    void OnFailed(const std::string& message) override
    {
        failure = message;
        ended = true;
    }
};

Outcome Fetch(HttpClient& client, const std::string& url)
{
    Outcome outcome;
    HttpRequestSpec request;
    request.url = url;
    client.Start(request, &outcome);
    // At most 2000 rounds, so a transfer that stalls leaves the loop with ended still false.
    for (int i = 0; i < 2000 && !outcome.ended; ++i)
        client.Pump(10);
    return outcome;
}

TEST(HttpClient, ASelfSignedServerIsRefusedUnlessItsCertificateIsTrusted)
{
    SelfSignedServer server;
    HttpClient client;
    const Outcome refused = Fetch(client, server.Url());
    // Shows that the transfer really reported an end, rather than Fetch running out of rounds.
    EXPECT_TRUE(refused.ended);
    EXPECT_FALSE(refused.failure.empty());
    EXPECT_EQ(refused.body, "");

    // The same client is used again, so the authority file has to take effect for a request made
    // after an earlier refusal.
    client.SetCertificateAuthorityFile(server.CertificatePath());
    const Outcome trusted = Fetch(client, server.Url());
    EXPECT_EQ(trusted.failure, "");
    EXPECT_EQ(trusted.body, "secure");
}
} // namespace
