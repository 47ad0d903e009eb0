#pragma once
// The PKWARE Data Compression Library stream functions as libstorm exports
// them (its bundled implode/explode, which no installed header declares).
// Declared here from their published signature.
extern "C" {

// Callbacks: read fills buf with at most *size bytes and returns how many it
// gave (0 at the end); write takes *size bytes from buf.
typedef unsigned int (*DclReadFn)(char* buf, unsigned int* size, void* param);
typedef void (*DclWriteFn)(char* buf, unsigned int* size, void* param);

unsigned int implode(DclReadFn read_buf, DclWriteFn write_buf, char* work_buf, void* param,
                     unsigned int* type, unsigned int* dsize);
unsigned int explode(DclReadFn read_buf, DclWriteFn write_buf, char* work_buf, void* param);
}

namespace general::support {

// Compression modes and result codes of the two functions.
enum : unsigned int { kDclBinary = 0, kDclAscii = 1 };
enum : unsigned int { kDclOk = 0 };

// Generous zeroed work area: the library's structures are larger on 64-bit
// builds than its own documentation says.
constexpr unsigned int kDclWorkSize = 64 * 1024;

}  // namespace general::support
