#pragma once
// An argument passed "by reference" in the legacy sense: when the caller hands
// in a variable, changes made by the callee (names normalised in place, for
// instance) show in it; when the caller hands in a temporary or a literal, the
// callee works on its own copy and the change is dropped.
#include <QString>
#include <concepts>
#include <type_traits>
#include <utility>

namespace messages {

template <class T>
class ByRef {
public:
    // A variable of the caller: written back.
    ByRef(T& ref) : ptr_(&ref) {}
    // A temporary, a constant or anything that converts to T: a private copy.
    template <class U>
        requires(std::constructible_from<T, U&&> &&
                 !(std::is_lvalue_reference_v<U> && std::same_as<std::remove_cvref_t<U>, T> &&
                   !std::is_const_v<std::remove_reference_t<U>>))
    ByRef(U&& value) : own_(std::forward<U>(value)), ptr_(&own_) {}
    ByRef(const char16_t* s)
        requires std::same_as<T, QString>
        : own_(QString::fromUtf16(s)), ptr_(&own_) {}

    ByRef(const ByRef& o) : own_(o.own_), ptr_(o.ptr_ == &o.own_ ? &own_ : o.ptr_) {}
    ByRef& operator=(const ByRef&) = delete;

    T& get() { return *ptr_; }
    const T& get() const { return *ptr_; }
    T& operator*() { return *ptr_; }
    T* operator->() { return ptr_; }
    operator T&() { return *ptr_; }

private:
    T own_{};
    T* ptr_;
};

using TextRef = ByRef<QString>;

// Trimmed and upper-cased: the form in which names are compared and stored.
inline QString normalizar(const QString& s) { return s.trimmed().toUpper(); }

}  // namespace messages
