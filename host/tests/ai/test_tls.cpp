/*
 * Builds a fresh P-256 authority and a server certificate it signs, writes the authority
 * certificate as PEM into the object's own temporary directory, and loads the server certificate
 * and key into a TLS server context. Helpers wrap OpenSSL objects in unique_ptr deleters and turn
 * every failed step into a runtime_error through require.
 */
#include "test_tls.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace quenby::testing {
namespace {

// The deleters free keys and certificates on every path, including a throw from require.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

// Throwing makes the TestTls constructor fail outright instead of leaving an unusable context.
void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test TLS setup failed: ") + what);
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"));
  require(key != nullptr, "key");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Giving both issuer and subject lets "hash" and "keyid" values be computed from their keys.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  require(ext != nullptr, "extension");
  require(X509_add_ext(cert, ext, -1) == 1, "add extension");
  X509_EXTENSION_free(ext);
}

Cert new_cert(const char* common_name, long serial, EVP_PKEY* key, X509* issuer,
              EVP_PKEY* issuer_key) {
  Cert cert(X509_new());
  require(cert != nullptr, "certificate");
  // The version value counts from zero, so 2 means an X.509 v3 certificate, needed for extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Valid from one hour before creation until one day after.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  // A null issuer makes a self-signed authority: issuer name equals subject name.
  X509* signer = issuer == nullptr ? cert.get() : issuer;
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (issuer == nullptr) {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    add_extension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // "keyid" copies the issuer's subject key identifier, which the authority got from "hash"
    // above, so the authority must be built first.
    add_extension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  }
  require(X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0, "sign");
  return cert;
}

}  // namespace

TestTls::TestTls() {
  const Key ca_key = new_key();
  // The authority signs itself with its own key; the server certificate below is signed with the
  // same key.
  const Cert ca = new_cert("Quenby Test Authority", 1, ca_key.get(), nullptr, ca_key.get());
  const Key server_key = new_key();
  const Cert server = new_cert("localhost", 2, server_key.get(), ca.get(), ca_key.get());

  ca_bundle_ = dir_.path() / "test-ca.pem";
  FILE* file = std::fopen(ca_bundle_.c_str(), "w");
  require(file != nullptr, "write authority");
  const bool written = PEM_write_X509(file, ca.get()) == 1;
  // The file is closed before the check so a failed write does not leave it open.
  std::fclose(file);
  require(written, "write authority");

  // The context keeps its own references to the certificate and key, so the local objects can be
  // freed when the constructor returns.
  context_ = SSL_CTX_new(TLS_server_method());
  require(context_ != nullptr, "context");
  require(SSL_CTX_use_certificate(context_, server.get()) == 1, "use certificate");
  require(SSL_CTX_use_PrivateKey(context_, server_key.get()) == 1, "use key");
}

// Copying is deleted, so each context is freed exactly once.
TestTls::~TestTls() { SSL_CTX_free(context_); }

}  // namespace quenby::testing
