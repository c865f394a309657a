#pragma once
// A shared library opened on first use, for the parts of the package that
// only some runs need (the PNG encoder, gzip'd console fonts, the sixel
// encoder): a start-up without them does without linking them.
#include <dlfcn.h>

#include <type_traits>

namespace platform {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* name) : handle_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  // Closed unless kept.
  ~SharedLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }

  // Looks `symbol` up into `function`; a missing one leaves it null and
  // the library incomplete.
  template <class Function>
  void bind(Function& function, const char* symbol) {
    function = handle_ == nullptr
                   ? nullptr
                   : reinterpret_cast<std::remove_reference_t<Function>>(::dlsym(handle_, symbol));
    complete_ = complete_ && function != nullptr;
  }

  // True when the library opened and every symbol bound was found (and
  // `also` holds): it then stays loaded for the rest of the run.
  bool keep(bool also = true) {
    if (handle_ == nullptr || !complete_ || !also) return false;
    handle_ = nullptr;
    return true;
  }

 private:
  void* handle_;
  bool complete_ = true;
};

}  // namespace platform
