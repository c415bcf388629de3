/*
 * Replaces the C allocator, every global operator new and delete, and pthread_mutex_lock for the
 * whole process, forwarding each to glibc and counting a call only when the calling thread's
 * counting flag is on. ThreadCallCounter records the thread's current totals and then turns the
 * flag on, and its getters return the difference, so they report calls made since that instance
 * was constructed. The totals are thread-local, so calls on other threads never add to them.
 */
#include "support/ThreadCallCounter.h"

#include <atomic>
#include <cstddef>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// glibc's own allocator entry points, which the replacements below forward to.
extern "C"
{
// Calling glibc's entry points directly keeps the replacements below from calling themselves.
void* __libc_malloc (size_t size);
void* __libc_calloc (size_t count, size_t size);
void* __libc_realloc (void* pointer, size_t size);
void __libc_free (void* pointer);
void* __libc_memalign (size_t alignment, size_t size);
}

namespace
{
// Plain thread-locals of the program itself: reading them allocates nothing.
thread_local bool counting = false;
// Running totals per thread; they are never reset and are only read as differences from a
// snapshot.
thread_local long heapCallCount = 0;
thread_local long mutexLockCount = 0;

void countHeapCall() noexcept
{
    if (counting)
        ++heapCallCount;
}

// A zero-byte request still gets a distinct non-null block, as operator new requires; failure
// throws instead of returning null.
void* allocateOrThrow (std::size_t size)
{
    countHeapCall();
    if (void* memory = __libc_malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    countHeapCall();
    if (void* memory = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void release (void* pointer) noexcept
{
    // free(nullptr) does nothing, so it is not counted as a heap call.
    if (pointer != nullptr)
        countHeapCall();
    __libc_free (pointer);
}

using MutexLockFunction = int (*) (pthread_mutex_t*);
// Address of the next pthread_mutex_lock in symbol lookup order, looked up on first use.
std::atomic<MutexLockFunction> realMutexLock { nullptr };
} // namespace

ThreadCallCounter::ThreadCallCounter() noexcept
    : heapCallsAtStart (heapCallCount), mutexLocksAtStart (mutexLockCount)
{
    // Turned on only after the snapshot above, so the starting totals are fixed before any counted
    // call.
    counting = true;
}

ThreadCallCounter::~ThreadCallCounter() { counting = false; }

long ThreadCallCounter::heapCalls() const noexcept { return heapCallCount - heapCallsAtStart; }
long ThreadCallCounter::mutexLocks() const noexcept { return mutexLockCount - mutexLocksAtStart; }

// Default visibility keeps these definitions exported even when the build hides symbols by
// default, so they take the place of the library versions.
#define PLIM_EXPORTED __attribute__ ((visibility ("default")))

extern "C"
{
PLIM_EXPORTED void* malloc (size_t size)
{
    countHeapCall();
    return __libc_malloc (size);
}

PLIM_EXPORTED void* calloc (size_t count, size_t size)
{
    countHeapCall();
    return __libc_calloc (count, size);
}

PLIM_EXPORTED void* realloc (void* pointer, size_t size)
{
    countHeapCall();
    return __libc_realloc (pointer, size);
}

PLIM_EXPORTED void free (void* pointer) { release (pointer); }

PLIM_EXPORTED void* memalign (size_t alignment, size_t size)
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

PLIM_EXPORTED void* aligned_alloc (size_t alignment, size_t size)
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

// Failure is reported as ENOMEM and leaves result untouched.
PLIM_EXPORTED int posix_memalign (void** result, size_t alignment, size_t size)
{
    countHeapCall();
    void* memory = __libc_memalign (alignment, size);
    if (memory == nullptr)
        return ENOMEM;
    *result = memory;
    return 0;
}

PLIM_EXPORTED int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (counting)
        ++mutexLockCount;

    auto lock = realMutexLock.load (std::memory_order_acquire);
    if (lock == nullptr)
    {
        // RTLD_NEXT finds the pthread_mutex_lock that this definition hides; two threads may both
        // look it up, but both store the same address.
        lock = reinterpret_cast<MutexLockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        realMutexLock.store (lock, std::memory_order_release);
    }
    return lock (mutex);
}
}

PLIM_EXPORTED void* operator new (std::size_t size) { return allocateOrThrow (size); }
PLIM_EXPORTED void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
// The nothrow forms return null on failure instead of throwing.
PLIM_EXPORTED void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    countHeapCall();
    return __libc_malloc (size == 0 ? 1 : size);
}
PLIM_EXPORTED void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    countHeapCall();
    return __libc_malloc (size == 0 ? 1 : size);
}
PLIM_EXPORTED void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
PLIM_EXPORTED void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }

// Every delete form ignores its size and alignment and frees through glibc, which accepts blocks
// from both malloc and memalign.
PLIM_EXPORTED void operator delete (void* pointer) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete[] (void* pointer) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
PLIM_EXPORTED void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
