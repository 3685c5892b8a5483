// The service dump's decrypted text: the header lines, the count and the byte lines.

#include "files/ServiceDump.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace servo;
    constexpr std::size_t capacity = 95;
    const files::DumpParse parse = files::ParseServiceDump({data, size}, "SV-A100", capacity);
    if (parse.kind == files::DumpParse::Kind::Ok) {
        fuzz::Require(parse.bytes.size() <= capacity, "a dump never carries more than the block holds");
        fuzz::Require(parse.message.empty(), "a good dump has no message");
    } else {
        // The bytes read before a bad line stay in the parse; the import stores none of them.
        fuzz::Require(!parse.message.empty(), "every refusal says why");
    }
    return 0;
}
