// Reference counting shared by every object handed to or received from CEF.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

class CefBase {
 public:
  virtual void AddRef() const = 0;
  // Deletes the object when the count reaches 0; returns whether it did.
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;

 protected:
  virtual ~CefBase() = default;
};

// Implements CefBase once for a class over one atomic signed 32-bit count.
#define IMPLEMENT_REFCOUNTING(ClassName)                             \
 public:                                                             \
  void AddRef() const override { ref_count_.fetch_add(1); }          \
  bool Release() const override {                                    \
    if (ref_count_.fetch_sub(1) == 1) {                              \
      delete static_cast<const ClassName*>(this);                    \
      return true;                                                   \
    }                                                                \
    return false;                                                    \
  }                                                                  \
  bool HasOneRef() const override { return ref_count_.load() == 1; } \
                                                                     \
 private:                                                            \
  mutable std::atomic<std::int32_t> ref_count_{0};

// A counted reference.
template <class T>
class CefRefPtr {
 public:
  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}  // NOLINT: implicit like a pointer
  CefRefPtr(T* p) : ptr_(p) {   // NOLINT: implicit like a pointer
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr& other) : CefRefPtr(other.ptr_) {}
  CefRefPtr(CefRefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& other) : CefRefPtr(other.get()) {}  // NOLINT
  ~CefRefPtr() {
    if (ptr_) ptr_->Release();
  }
  CefRefPtr& operator=(CefRefPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool operator==(const CefRefPtr& other) const { return ptr_ == other.ptr_; }
  bool operator!=(const CefRefPtr& other) const { return ptr_ != other.ptr_; }

 private:
  T* ptr_ = nullptr;
};
