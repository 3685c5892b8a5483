// The service dump import from a file, as the high-level write runs it. The first byte chooses
// what the rest is: 0, the file itself; otherwise a plain text that is encrypted with the
// service dump key first (so that the fuzzer reaches the text), followed by the rest of the
// file after the 512 bytes of ciphertext.

#include "files/ServiceDump.h"
#include "fuzz/FuzzSupport.h"
#include "support/ServiceDumps.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::vector<std::uint8_t> file;
    if (data[0] == 0) {
        file.assign(rest.begin(), rest.end());
    } else {
        // Text up to a zero byte (at most 512 bytes), then the bytes after it.
        const auto textEnd =
            std::find(rest.begin(), rest.begin() + std::min<std::size_t>(rest.size(), 512), std::uint8_t{0});
        file = testing::EncryptDumpText(std::string(rest.begin(), textEnd));
        if (textEnd != rest.end())
            file.insert(file.end(), textEnd + 1, rest.end());
    }
    const std::string path = fuzz::ScratchFolder::Get().Write("dump.svc", file);

    testing::ScriptedPlatform platform;
    cipher::TXAes aes(platform);
    std::array<std::uint8_t, 95> destination;
    destination.fill(0xEE);
    const files::DumpImport import = files::ImportServiceDump(path, destination, "SV-A100", aes);
    const files::ImportResult result = import.result;

    const bool untouched =
        std::all_of(destination.begin(), destination.end(), [](auto b) { return b == 0xEE; });
    switch (result) {
    case files::ImportResult::Imported:
        fuzz::Require(import.reason.empty() && import.error.empty(), "a good import says nothing");
        break;
    case files::ImportResult::Refused:
        fuzz::Require(untouched, "a refused dump stores nothing");
        fuzz::Require(file.size() > files::ServiceDumpMaxFileSize || !import.reason.empty(),
                      "a refusal of a file of allowed size says why");
        break;
    case files::ImportResult::Aborted:
        fuzz::Require(untouched, "an aborted import stores nothing");
        fuzz::Require(!import.error.empty(), "an aborted import has an error to show");
        break;
    }
    return 0;
}
