/*
 * Measures the tool's AES-128-CBC decryption against OpenSSL's in child processes. RunCipherBench
 * starts this program again with --cipher-child, once unchanged and once with OPENSSL_ia32cap in
 * the environment. CipherChild decrypts the same random 1 MiB with both, checks that they agree
 * and prints median thread processor times as key/value lines. RunChildFor turns those times into
 * MB/s, and the two runs become two report rows, only the second with an aim.
 */
#include "CipherBench.h"

#include "ChildProcess.h"
#include "Measure.h"
#include "cipher/Xaes.h"
#include "support/ScriptedPlatform.h"

#include <array>
#include <cstdio>
#include <memory>
#include <openssl/evp.h>
#include <random>
#include <vector>

namespace servo::bench {

namespace {

// 1 MiB, a multiple of the 16-byte block, which the unpadded decryption below needs.
constexpr std::size_t Size = 1 << 20;
// Clears the AES-NI and PCLMULQDQ bits of OpenSSL's view of the processor.
constexpr const char* NoAesNi = "~0x200000200000000";

// Padding is switched off, so `in` must be whole blocks and `out` at least as long. Success also
// requires that exactly in.size() bytes came out.
bool OpenSslDecrypt(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                    const std::array<std::uint8_t, 16>& key, const std::array<std::uint8_t, 16>& iv) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    return ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) == 1 &&
           EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
           EVP_DecryptUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1 &&
           EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last) == 1 &&
           static_cast<std::size_t>(written + last) == in.size();
}

struct CipherFigures {
    bool ok = false;
    double ownMBs = 0;
    double openSslMBs = 0;
};

CipherFigures RunChildFor(const CipherOptions& options, const Environment& environment) {
    const ChildResult child = RunChild(
        OwnFolder() + "/servo-bench",
        {"--cipher-child", "--cipher-repetitions", std::to_string(options.repetitions)}, environment);
    CipherFigures figures;
    // A child that exited 0 but whose two outputs differed counts as failed too, and its output is
    // printed.
    figures.ok = child.Ok() && child.Value("agree") == 1;
    if (figures.ok) {
        // Converts bytes per nanosecond to MB/s: 1048576 bytes in 2000000 ns is 0.524 bytes/ns,
        // which is 524 MB/s.
        figures.ownMBs = Size / child.Value("own-ns") * 1e9 / 1e6;
        figures.openSslMBs = Size / child.Value("openssl-ns") * 1e9 / 1e6;
    } else {
        std::printf("cipher child failed (status %d): %s\n", child.exitStatus, child.output.c_str());
    }
    return figures;
}

} // namespace

int CipherChild(const CipherOptions& options) {
    // A fixed seed gives the same cipher text, key and IV in every child, so both processes
    // decrypt identical data.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> cipherText(Size);
    for (std::uint8_t& b : cipherText)
        b = static_cast<std::uint8_t>(byte(random));
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 16> iv{};
    for (std::uint8_t& b : key)
        b = static_cast<std::uint8_t>(byte(random));
    for (std::uint8_t& b : iv)
        b = static_cast<std::uint8_t>(byte(random));

    testing::ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    std::vector<std::uint8_t> own(Size);
    std::vector<std::uint8_t> reference(Size);
    bool agree = aes.AESDecBuf(cipherText, own, key, iv) && OpenSslDecrypt(cipherText, reference, key, iv) &&
                 own == reference;

    // Interleaved, so both see the same state of the machine; the median of each.
    std::vector<double> ownNs;
    std::vector<double> openSslNs;
    for (int i = 0; i < options.repetitions; ++i) {
        // Thread processor time leaves out any time the thread spent descheduled.
        std::int64_t start = ThreadCpuNs();
        // The decryption comes first in the && so it still runs and is timed after agree has
        // turned false.
        agree = aes.AESDecBuf(cipherText, own, key, iv) && agree;
        ownNs.push_back(static_cast<double>(ThreadCpuNs() - start));
        start = ThreadCpuNs();
        agree = OpenSslDecrypt(cipherText, reference, key, iv) && agree;
        openSslNs.push_back(static_cast<double>(ThreadCpuNs() - start));
    }
    agree = agree && own == reference;
    std::printf("own-ns %.0f\nopenssl-ns %.0f\nagree %d\n", Median(ownNs), Median(openSslNs), agree ? 1 : 0);
    return agree ? 0 : 1;
}

void RunCipherBench(const CipherOptions& options, Report& report) {
    const CipherFigures native = RunChildFor(options, {});
    // OpenSSL reads OPENSSL_ia32cap when it starts up, hence a process of its own rather than a
    // setting changed in this one.
    const CipherFigures noAesNi = RunChildFor(options, {{"OPENSSL_ia32cap", NoAesNi}});
    // If either child failed, no row is added; RunChildFor has already printed the failure.
    if (!native.ok || !noAesNi.ok)
        return;
    std::printf("cipher: own %.0f / %.0f MB/s; OpenSSL %.0f MB/s with AES-NI, %.0f MB/s without\n",
                native.ownMBs, noAesNi.ownMBs, native.openSslMBs, noAesNi.openSslMBs);
    // The AES-NI row has no aim and is always marked met. Only the row without AES-NI is held to
    // own/OpenSSL >= 0.8; for example, 420 against 500 MB/s gives 0.84.
    const double ratioNative = native.ownMBs / native.openSslMBs;
    const double ratio = noAesNi.ownMBs / noAesNi.openSslMBs;
    report.Add({"AES-128-CBC decryption of 1 MiB, own / OpenSSL (AES-NI)", Format("%.0f MB/s", native.ownMBs),
                Format("OpenSSL EVP %.0f MB/s", native.openSslMBs), Format("%.2f x", ratioNative), "(none)",
                true});
    report.Add({"AES-128-CBC decryption of 1 MiB, own / OpenSSL (AES-NI off)",
                Format("%.0f MB/s", noAesNi.ownMBs),
                Format("OpenSSL EVP %.0f MB/s, OPENSSL_ia32cap=%s", noAesNi.openSslMBs, NoAesNi),
                Format("%.2f x", ratio), ">= 0.8 x", ratio >= 0.8});
}

} // namespace servo::bench
