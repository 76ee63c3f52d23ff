#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A growable array of trivially copyable values on malloc/realloc. Growing
// doubles the capacity, and glibc grows large blocks with mremap, so the
// bytes already written are neither copied nor touched again.
template <typename T>
class CGrowBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CGrowBuffer() = default;
    ~CGrowBuffer() { std::free(m_data); }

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

    void PushBack(const T& value) { *Extend(1) = value; }

    // Drops values from the end (n at most size()).
    void Shrink(std::size_t newSize) { m_size = newSize; }

    void Clear()
    {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    void Grow(std::size_t n)
    {
        constexpr std::size_t kMaxCount = (std::size_t(-1) / 2) / sizeof(T);
        if (n > kMaxCount - m_size)
            throw std::bad_alloc();
        std::size_t wanted = m_capacity < 4096 / sizeof(T) ? 4096 / sizeof(T) : m_capacity;
        while (wanted < m_size + n)
            wanted = wanted <= kMaxCount / 2 ? wanted * 2 : kMaxCount;
        void* grown = std::realloc(m_data, wanted * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T*>(grown);
        m_capacity = wanted;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
