// Tokens of 24 bytes: 5 of issue time, 7 random, 12 of HMAC-SHA256 over the first 12.
#include "scoreserver/version_token.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace scoreserver {

namespace {

// Turns an issue time and random bytes into signed text, and turns such text back into its time
// once the signature fits. MakeToken and ReadToken share Check and Alphabet, so a change to
// either, or to the byte layout, makes tokens already handed out unreadable. No state is kept
// between calls.
constexpr size_t TimeBytes = 5, NonceBytes = 7, CheckBytes = 12;
constexpr size_t SignedBytes = TimeBytes + NonceBytes;
constexpr size_t TokenBytes = SignedBytes + CheckBytes;
// 24 * 4 and 32 * 3 are both 96. The loops step by 3 bytes and 4 characters and rely on this to
// stay inside their arrays.
static_assert(TokenBytes * 4 == TokenLength * 3, "whole groups of base 64, no padding");

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

void Check(const TServiceKey& key, const uint8_t* signedPart, uint8_t* check) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), key.data());
    hmac_sha256_update(&ctx, SignedBytes, signedPart);
    hmac_sha256_digest(&ctx, CheckBytes, check);
}

// strchr also finds the closing null of Alphabet, which would turn a null character into 64; hence
// the test of c first.
int SymbolValue(char c) {
    const char* at = c ? std::strchr(Alphabet, c) : nullptr;
    return at ? static_cast<int>(at - Alphabet) : -1;
}

} // namespace

void RandomBytes(uint8_t* bytes, size_t count) {
    while (count > 0) {
        // getrandom may give fewer bytes than asked or be interrupted, so the loop goes on from
        // where it stopped.
        const ssize_t got = getrandom(bytes, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("no random bytes: ") + std::strerror(errno));
        }
        bytes += got;
        count -= static_cast<size_t>(got);
    }
}

std::string MakeToken(const TServiceKey& key, int64_t issued) {
    uint8_t raw[TokenBytes];
    for (size_t i = 0; i < TimeBytes; ++i) {
        // Highest byte first: an issue time of 258 becomes 0, 0, 0, 1, 2. Bits above the fortieth
        // are dropped.
        raw[i] = static_cast<uint8_t>(static_cast<uint64_t>(issued) >> (8 * (TimeBytes - 1 - i)));
    }
    RandomBytes(raw + TimeBytes, NonceBytes);
    Check(key, raw, raw + SignedBytes);
    std::string token;
    token.reserve(TokenLength);
    for (size_t i = 0; i < TokenBytes; i += 3) {
        // Three bytes make 24 bits, cut into four symbols from the top: 0, 0, 1 gives "AAAB".
        const uint32_t group = uint32_t{raw[i]} << 16 | uint32_t{raw[i + 1]} << 8 | raw[i + 2];
        for (int s = 18; s >= 0; s -= 6) token += Alphabet[(group >> s) & 63];
    }
    return token;
}

bool ReadToken(const TServiceKey& key, const std::string& token, int64_t& issued) {
    if (token.size() != TokenLength) return false;
    uint8_t raw[TokenBytes];
    for (size_t i = 0, o = 0; i < TokenLength; i += 4, o += 3) {
        uint32_t group = 0;
        for (size_t n = 0; n < 4; ++n) {
            const int v = SymbolValue(token[i + n]);
            if (v < 0) return false;
            group = group << 6 | static_cast<uint32_t>(v);
        }
        raw[o] = static_cast<uint8_t>(group >> 16);
        raw[o + 1] = static_cast<uint8_t>(group >> 8);
        raw[o + 2] = static_cast<uint8_t>(group);
    }
    uint8_t expected[CheckBytes];
    Check(key, raw, expected);
    // Compares in a time that does not depend on where the bytes differ. `issued` is set only
    // after this; whether the token is too old is left to the caller.
    if (!memeql_sec(expected, raw + SignedBytes, CheckBytes)) return false;
    uint64_t time = 0;
    for (size_t i = 0; i < TimeBytes; ++i) time = time << 8 | raw[i];
    issued = static_cast<int64_t>(time);
    return true;
}

} // namespace scoreserver
