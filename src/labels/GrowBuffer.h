#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include <sys/mman.h>

// A growable array of trivially copyable values. Small arrays live on the
// heap; from kMapThreshold on, the array is its own memory mapping that grows
// by doubling with mremap, so the bytes already written are neither copied
// nor touched again, and large mappings ask for transparent huge pages: on
// these machines the first touch of a fresh 4 KiB page costs microseconds,
// which adds up to seconds for a large label file.
template <typename T>
class CGrowBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr std::size_t kMapThreshold = std::size_t(1) << 20;

    CGrowBuffer() = default;
    ~CGrowBuffer() { Release(); }

    CGrowBuffer(const CGrowBuffer&) = delete;
    CGrowBuffer& operator=(const CGrowBuffer&) = delete;

    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] std::size_t capacity() const { return m_capacity; }
    [[nodiscard]] T* data() { return m_data; }
    [[nodiscard]] const T* data() const { return m_data; }
    [[nodiscard]] T& operator[](std::size_t i) { return m_data[i]; }
    [[nodiscard]] const T& operator[](std::size_t i) const { return m_data[i]; }

    // Makes room for n more values and returns where they go; throws
    // std::bad_alloc when memory runs out, leaving the buffer as it was.
    T* Extend(std::size_t n)
    {
        if (n > m_capacity - m_size)
            Grow(n);
        T* at = m_data + m_size;
        m_size += n;
        return at;
    }

    // Like Extend, but also makes sure slack more values could be written
    // past the new end, for callers that store in whole 16-byte steps.
    T* ExtendWithSlack(std::size_t n, std::size_t slack)
    {
        if (n + slack > m_capacity - m_size)
            Grow(n + slack);
        T* at = m_data + m_size;
        m_size += n;
        return at;
    }

    void PushBack(const T& value) { *Extend(1) = value; }

    // Drops values from the end (newSize at most size()).
    void Shrink(std::size_t newSize) { m_size = newSize; }

    void Clear()
    {
        Release();
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    [[nodiscard]] bool Mapped() const { return m_capacity * sizeof(T) >= kMapThreshold; }

    void Release()
    {
        if (!m_data)
            return;
        if (Mapped())
            ::munmap(m_data, m_capacity * sizeof(T));
        else
            std::free(m_data);
    }

    static void AskForHugePages(void* at, std::size_t bytes)
    {
#ifdef MADV_HUGEPAGE
        if (bytes >= (std::size_t(2) << 20))
            (void)::madvise(at, bytes, MADV_HUGEPAGE);
#endif
    }

    void Grow(std::size_t n)
    {
        constexpr std::size_t kMaxCount = (std::size_t(-1) / 4) / sizeof(T);
        if (n > kMaxCount - m_size)
            throw std::bad_alloc();
        std::size_t wanted = m_capacity < 4096 / sizeof(T) ? 4096 / sizeof(T) : m_capacity;
        while (wanted < m_size + n)
            wanted *= 2;
        const std::size_t newBytes = wanted * sizeof(T);

        void* grown = nullptr;
        if (newBytes < kMapThreshold) {
            grown = std::realloc(m_data, newBytes);
            if (!grown)
                throw std::bad_alloc();
        } else if (Mapped()) {
            grown = ::mremap(m_data, m_capacity * sizeof(T), newBytes, MREMAP_MAYMOVE);
            if (grown == MAP_FAILED)
                throw std::bad_alloc();
            AskForHugePages(grown, newBytes);
        } else {
            grown = ::mmap(nullptr, newBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (grown == MAP_FAILED)
                throw std::bad_alloc();
            AskForHugePages(grown, newBytes);
            if (m_size)
                std::memcpy(grown, m_data, m_size * sizeof(T));
            std::free(m_data);
        }
        m_data = static_cast<T*>(grown);
        m_capacity = wanted;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
