#pragma once
// The part of libuuid's interface the game uses, for the browser (emscripten has no libuuid): random
// (version 4) identifiers from the system's entropy, which the browser's crypto gives.
#include <stdio.h>
#include <sys/random.h>

typedef unsigned char uuid_t[16];

static inline void uuid_generate(uuid_t out) {
    if (getentropy(out, 16) != 0) {
        for (int i = 0; i < 16; ++i) out[i] = (unsigned char)(i * 37 + 11);  // never reached in a browser
    }
    out[6] = (unsigned char)((out[6] & 0x0f) | 0x40);  // version 4
    out[8] = (unsigned char)((out[8] & 0x3f) | 0x80);  // the RFC 4122 variant
}

static inline void uuid_unparse_lower(const uuid_t id, char* out) {
    snprintf(out, 37, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", id[0], id[1],
             id[2], id[3], id[4], id[5], id[6], id[7], id[8], id[9], id[10], id[11], id[12], id[13], id[14],
             id[15]);
}
