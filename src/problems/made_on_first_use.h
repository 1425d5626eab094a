// Parts of a problem that most problems never fill (the rare keywords of a
// file entry, the sea-snake findings of a solve), held behind one pointer so
// that a collection of thousands of idle problems does not pay for their
// empty containers.
#pragma once
#include <atomic>
#include <memory>
#include <utility>

// The record a slot holds, made on the first call. Threads may ask at once
// (the window and the best-defence thread, a solve's workers): the first
// one's record stands and the others' are given back.
template <class T> T& MadeOnFirstUse(std::atomic<T*>& slot) {
    T* held = slot.load(std::memory_order_acquire);
    if (held) return *held;
    auto made = std::make_unique<T>();
    if (!slot.compare_exchange_strong(held, made.get(), std::memory_order_acq_rel)) return *held;
    return *made.release();
}

// A container made on the first write. Reads (`*`, `->`) never make it:
// before the first write they see an empty one. Writes go through Make(),
// Clear() and assignment, which makes nothing for an empty value. Making it
// is safe from several threads at once; its contents need the same care as
// a container held inline.
template <class T> class TMadeOnFirstUse {
  public:
    TMadeOnFirstUse() = default;
    TMadeOnFirstUse(const TMadeOnFirstUse& other) : m_pHeld(Copy(other)) {}
    TMadeOnFirstUse& operator=(const TMadeOnFirstUse& other) {
        if (this != &other) delete m_pHeld.exchange(Copy(other), std::memory_order_acq_rel);
        return *this;
    }
    ~TMadeOnFirstUse() { delete m_pHeld.load(std::memory_order_relaxed); }

    TMadeOnFirstUse& operator=(const T& value) {
        if (value.empty() && !IfMade()) return *this;
        Make() = value;
        return *this;
    }
    TMadeOnFirstUse& operator=(T&& value) {
        if (value.empty() && !IfMade()) return *this;
        Make() = std::move(value);
        return *this;
    }

    const T& operator*() const {
        const T* held = IfMade();
        return held ? *held : Empty();
    }
    const T* operator->() const { return &**this; }

    T& Make() { return MadeOnFirstUse(m_pHeld); }
    const T* IfMade() const { return m_pHeld.load(std::memory_order_acquire); }
    void Clear() {
        if (T* held = m_pHeld.load(std::memory_order_acquire)) held->clear();
    }

    friend bool operator==(const TMadeOnFirstUse& a, const TMadeOnFirstUse& b) { return *a == *b; }
    friend bool operator==(const TMadeOnFirstUse& a, const T& b) { return *a == b; }

  private:
    static T* Copy(const TMadeOnFirstUse& other) {
        const T* held = other.IfMade();
        return held && !held->empty() ? new T(*held) : nullptr;
    }
    static const T& Empty() {
        static const T empty{};
        return empty;
    }

    std::atomic<T*> m_pHeld{nullptr};
};
