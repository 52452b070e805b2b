// https: a service's certificate is judged by the system's CA store alone. The variables that point other
// programs at another store (OpenSSL's SSL_CERT_FILE and SSL_CERT_DIR, the curl tool's CURL_CA_BUNDLE) and
// the https proxy variables change nothing.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include "platform/http/http.h"
#include "tests/support/fake_http.h"
#include "tests/support/plugin_host.h"

namespace {

// A key and a certificate for 127.0.0.1 signed by that key, as PEM files in a folder of their own: no store
// vouches for it but the one this test names.
class SelfSigned {
public:
    SelfSigned() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
        if (!key || !cert) throw std::runtime_error("no key or certificate");
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert.get(), name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
        const std::pair<int, const char*> extensions[] = {{NID_subject_alt_name, "IP:127.0.0.1"},
                                                          {NID_basic_constraints, "critical,CA:TRUE"}};
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            if (!ext) throw std::runtime_error(std::string("no extension ") + value);
            X509_add_ext(cert.get(), ext, -1);
            X509_EXTENSION_free(ext);
        }
        if (!X509_sign(cert.get(), key.get(), EVP_sha256())) throw std::runtime_error("not signed");

        // The store folder: the certificate under its subject hash, as c_rehash names it.
        char hash[16];
        std::snprintf(hash, sizeof hash, "%08lx.0", X509_subject_name_hash(cert.get()));
        std::filesystem::create_directory(Store());
        for (const std::string& file : {CertFile(), Store() + "/" + hash}) {
            std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(file.c_str(), "w"), std::fclose);
            if (!out || !PEM_write_X509(out.get(), cert.get()))
                throw std::runtime_error("cannot write " + file);
        }
        std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(KeyFile().c_str(), "w"), std::fclose);
        if (!out || !PEM_write_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
            throw std::runtime_error("cannot write the key");
    }
    std::string CertFile() const { return dir_.Path() + "/cert.pem"; }
    std::string KeyFile() const { return dir_.Path() + "/key.pem"; }
    std::string Store() const { return dir_.Path() + "/store"; }

private:
    support::TempDir dir_;
};

// An https service on 127.0.0.1 answering every post with "ok".
class HttpsService {
public:
    explicit HttpsService(const SelfSigned& cert) : server_(cert.CertFile().c_str(), cert.KeyFile().c_str()) {
        server_.Post(
            ".*", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound is listening: a connection waits in the backlog until the loop takes it.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~HttpsService() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/wms"; }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

// What a post by libcurl alone gives, trusting the named file: "ok", or libcurl's error.
std::string CurlPostTrusting(const std::string& url, const std::string& caFile) {
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "a=1");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, size * n);
            return size * n;
        });
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return code == CURLE_OK ? body : curl_easy_strerror(code);
}

TEST(Https, TrustsTheSystemStoreAloneWhateverTheEnvironmentNames) {
    const SelfSigned cert;
    const HttpsService service(cert);
    // The service itself is sound: trusting its certificate, a post gets its answer.
    ASSERT_EQ(CurlPostTrusting(service.Url(), cert.CertFile()), "ok");

    const std::string proxy = "http://127.0.0.1:" + std::to_string(fake::ClosedPort());
    for (const char* name : {"SSL_CERT_FILE", "SSL_CERT_DIR", "CURL_CA_BUNDLE", "https_proxy", "HTTPS_PROXY"})
        unsetenv(name);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"nothing set", nullptr},
        {"SSL_CERT_FILE", cert.CertFile().c_str()},
        {"SSL_CERT_DIR", cert.Store().c_str()},
        {"CURL_CA_BUNDLE", cert.CertFile().c_str()},
        // Any use of the proxy would fail on its closed port instead of on the certificate.
        {"https_proxy", proxy.c_str()},
        {"HTTPS_PROXY", proxy.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value) setenv(c.name, c.value, 1);
        std::optional<std::string> error;
        try {
            http::Options options;
            options.connectTimeoutMs = options.readTimeoutMs = 5000;
            http::Client client(options);
            client.Post(service.Url(), "a=1");
        } catch (const http::HttpError& e) {
            error = e.what();
        }
        ASSERT_TRUE(error) << "the self-signed certificate was trusted";
        EXPECT_EQ(error->rfind("SSL certificate problem: ", 0), 0u) << *error;
        if (c.value) unsetenv(c.name);
    }
}

}  // namespace
