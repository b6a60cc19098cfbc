#pragma once

#include <QtGlobal>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values that grows through realloc. Past the C
// library's mapping threshold realloc moves the pages instead of copying
// them, so growing a large array never holds it twice (a QVector copies
// into a new block, for a moment twice the memory).
template <typename T>
class CPodArray
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");

public:
    CPodArray() = default;
    CPodArray(const CPodArray &stOther) { append(stOther.constData(), stOther.size()); }
    CPodArray(CPodArray &&stOther) noexcept { swap(stOther); }
    CPodArray &operator=(CPodArray stOther) noexcept
    {
        swap(stOther);
        return *this;
    }
    ~CPodArray() { std::free(m_lpData); }

    void swap(CPodArray &stOther) noexcept
    {
        std::swap(m_lpData, stOther.m_lpData);
        std::swap(m_nSize, stOther.m_nSize);
        std::swap(m_nCapacity, stOther.m_nCapacity);
    }

    int size() const { return m_nSize; }
    bool isEmpty() const { return m_nSize == 0; }
    const T *constData() const { return m_lpData; }
    const T *begin() const { return m_lpData; }
    const T *end() const { return m_lpData + m_nSize; }
    const T &operator[](int i) const { return m_lpData[i]; }
    T &operator[](int i) { return m_lpData[i]; }
    const T &first() const { return m_lpData[0]; }
    const T &last() const { return m_lpData[m_nSize - 1]; }
    T &last() { return m_lpData[m_nSize - 1]; }

    void append(const T &value)
    {
        if (m_nSize == m_nCapacity)
            grow(m_nSize + 1);
        m_lpData[m_nSize++] = value;
    }
    void append(const T *lpValues, int n)
    {
        if (n <= 0)
            return;
        if (m_nSize + n > m_nCapacity)
            grow(m_nSize + n);
        std::memcpy(static_cast<void *>(m_lpData + m_nSize), lpValues, size_t(n) * sizeof(T));
        m_nSize += n;
    }
    // n copies of value, in place of what was held.
    void assign(int n, const T &value)
    {
        m_nSize = 0;
        reserve(n);
        for (int i = 0; i < n; ++i)
            m_lpData[i] = value;
        m_nSize = n;
    }
    void reserve(int n)
    {
        if (n > m_nCapacity)
            setCapacity(n);
    }
    void squeeze() { setCapacity(m_nSize); }
    void clear() { CPodArray().swap(*this); }

private:
    void grow(int nNeeded) { setCapacity(int(qMin<qint64>(INT_MAX, qMax<qint64>(nNeeded, qint64(m_nCapacity) * 3 / 2 + 16)))); }
    void setCapacity(int n)
    {
        if (n == 0) {
            std::free(m_lpData);
            m_lpData = nullptr;
        } else {
            void *lpNew = std::realloc(static_cast<void *>(m_lpData), size_t(n) * sizeof(T));
            if (!lpNew)
                throw std::bad_alloc();
            m_lpData = static_cast<T *>(lpNew);
        }
        m_nCapacity = n;
    }

    T *m_lpData = nullptr;
    int m_nSize = 0;
    int m_nCapacity = 0;
};
