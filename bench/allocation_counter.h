#pragma once
// Counts every heap allocation of a benchmark program, so that a benchmark can report how many its
// measured loop made. Include it in exactly one file of a program: it replaces the global operator
// new and delete. The functions are kept out of line: once inlined into a caller, GCC pairs the
// malloc and free underneath with the new and delete expressions and warns of a mismatch.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline int64_t allocations = 0;

}  // namespace bench

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++bench::allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++bench::allocations;
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
