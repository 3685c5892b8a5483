#pragma once

// Figure 4: the tool's own AES-128-CBC decryption of 1 MiB (TXAes::AESDecBuf) next to
// OpenSSL's EVP aes-128-cbc, once as OpenSSL runs on this machine (AES-NI where the processor
// has it) and once in a process of its own with AES-NI switched off through OPENSSL_ia32cap.

#include "Report.h"

namespace servo::bench {

struct CipherOptions {
    int repetitions = 21;
};

void RunCipherBench(const CipherOptions& options, Report& report);

// The measurement itself, in the child process: prints own-ns, openssl-ns and agree.
int CipherChild(const CipherOptions& options);

} // namespace servo::bench
