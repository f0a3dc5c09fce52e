#ifndef TARSENIO_DAYCACHE_H
#define TARSENIO_DAYCACHE_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A few thousand days repeat many times, and each local-time lookup asks
// the C library for the time zone again: a conversion keeps the days it
// made, one slot for each of a few thousand (cheaper than a map for a
// million events).
//
// Meant as a thread_local of threads that end: it must have no destructor.
// With MinGW's emulated thread storage such a destructor runs at the
// thread's end among the storage's own clean-up, and a map's destructor
// read freed memory there (worker threads of a load crashed under Wine).
template <typename Key, typename Value>
struct DayCache
{
    static_assert(std::is_trivially_destructible<Value>::value &&
                  std::is_trivially_destructible<Key>::value);
    static const size_t kSlots = 4096;
    struct Slot
    {
        Key key;
        Value value;
        bool used = false;
    };
    Slot slots[kSlots];

    Slot& For(Key key)
    {
        const uint64_t mixed = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return slots[mixed >> 52];
    }
};

#endif
