#pragma once
// The largest single allocation made while a watch lives: how a test sees
// that the numbers a file claims of itself did not decide what was
// allocated; and the heap in use. Without the address sanitizer (which lends the hook) it sees
// nothing and answers 0.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUELBO_ALLOCATION_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELBO_ALLOCATION_HOOK 1
#endif
#endif

#ifdef QUELBO_ALLOCATION_HOOK
// The sanitizer runtime's own entry point (its header does not ship with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

class AllocationWatch {
 public:
  AllocationWatch() {
    install();
    largestSeen().store(0);
    watching().store(true);
  }
  ~AllocationWatch() { watching().store(false); }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  std::size_t largest() const { return largestSeen().load(); }
  // The heap in use now, as the sanitizer's allocator counts it; 0 where it does not.
  static std::size_t heapInUse() {
#ifdef QUELBO_ALLOCATION_HOOK
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
  }
  static bool sees() {
#ifdef QUELBO_ALLOCATION_HOOK
    return true;
#else
    return false;
#endif
  }

 private:
  static std::atomic<std::size_t>& largestSeen() {
    static std::atomic<std::size_t> largest{0};
    return largest;
  }
  static std::atomic<bool>& watching() {
    static std::atomic<bool> on{false};
    return on;
  }
  static void onMalloc(const volatile void*, std::size_t size) {
    if (!watching().load()) return;
    std::size_t seen = largestSeen().load();
    while (size > seen && !largestSeen().compare_exchange_weak(seen, size)) {
    }
  }
  static void onFree(const volatile void*) {}
  // The hooks cannot be taken out again: installed once, switched by `watching`.
  static void install() {
#ifdef QUELBO_ALLOCATION_HOOK
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    (void)installed;
#endif
  }
};

}  // namespace testsupport
