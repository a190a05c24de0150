#pragma once
// SHA-256 through OpenSSL's libcrypto, which uses the processor's own instructions where
// it has them. In a library of its own (candil_fingerprint) that the web build leaves
// out: the page hashes with the browser's crypto.

#include <string>
#include <string_view>

namespace candil {

// 64 lower-case hex digits, as sha256sum prints them.
std::string Sha256Hex(std::string_view bytes);

}  // namespace candil
