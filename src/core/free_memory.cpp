#include "core/free_memory.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
namespace {

constexpr size_t kLeastLarge = size_t(1) << 20;
constexpr size_t kLargePage = size_t(2) << 20;

struct LargeArray
{
    void *at = nullptr;
    size_t length = 0;
};

// The arrays mapped apart that are alive; a fixed table, since new[]
// cannot allocate for itself. Full, new[] falls back to the allocator.
struct LargeArrays
{
    std::atomic<bool> on{false};
    std::mutex lock;
    std::array<LargeArray, 32> live{};
};

LargeArrays &largeArrays()
{
    static LargeArrays arrays;
    return arrays;
}

} // namespace

void *mapLargeArray(size_t size)
{
    LargeArrays &arrays = largeArrays();
    if (size < kLeastLarge || size > SIZE_MAX / 4 || !arrays.on.load(std::memory_order_relaxed))
        return nullptr;
    std::lock_guard hold(arrays.lock);
    const auto slot = std::find_if(arrays.live.begin(), arrays.live.end(),
                                   [](const LargeArray &a) { return a.at == nullptr; });
    if (slot == arrays.live.end())
        return nullptr;
    const size_t length = (size + kLargePage - 1) & ~(kLargePage - 1);
    // One large page more, so the array can start on a boundary.
    void *mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto at = quintptr(mapped);
    const quintptr begin = (at + kLargePage - 1) & ~quintptr(kLargePage - 1);
    if (begin > at)
        munmap(mapped, begin - at);
    if (const quintptr end = at + length + kLargePage; end > begin + length)
        munmap(reinterpret_cast<void *>(begin + length), end - begin - length);
    auto *data = reinterpret_cast<void *>(begin);
    // Before the first byte: a page written before the advice is mapped small.
    madvise(data, length, MADV_HUGEPAGE);
    *slot = {data, length};
    return data;
}

bool unmapLargeArray(void *p)
{
    // Only such an array starts on a large page's boundary, bar chance.
    if (!p || (quintptr(p) & (kLargePage - 1)) != 0)
        return false;
    LargeArrays &arrays = largeArrays();
    std::lock_guard hold(arrays.lock);
    for (LargeArray &a : arrays.live) {
        if (a.at == p) {
            munmap(a.at, a.length);
            a = {};
            return true;
        }
    }
    return false;
}

void putLargeArraysInLargePages()
{
    largeArrays().on = true;
}

// The replaceable array forms; the single-object forms stay the library's.
void *operator new[](std::size_t size)
{
    if (void *p = mapLargeArray(size))
        return p;
    return ::operator new(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    if (void *p = mapLargeArray(size))
        return p;
    return ::operator new(size, std::nothrow);
}

void operator delete[](void *p) noexcept
{
    if (!unmapLargeArray(p))
        ::operator delete(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    operator delete[](p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    operator delete[](p);
}
#else
void *mapLargeArray(size_t)
{
    return nullptr;
}

bool unmapLargeArray(void *)
{
    return false;
}

void putLargeArraysInLargePages() {}
#endif

void keepPictureAtlasSmall()
{
    for (const char *name : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "512");
}
