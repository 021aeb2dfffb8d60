// SPDX-License-Identifier: GPL-3.0-or-later
// What the web build's C++ library lacks of the C++20 the program uses: the
// libc++ of Debian's emscripten 3.1.6 (libc++ 13) has neither std::bit_cast
// nor std::from_chars for double, nor std::jthread (the figure's sweeps). web/CMakeLists.txt
// includes this ahead of every source file, so the program's sources stay plain C++20. The
// replacements lean on clang's bit-cast builtin and on musl's strtod, which
// rounds correctly, as from_chars does.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// A decimal number in the general format (no leading blanks or plus sign).
// Out of the range of double: result_out_of_range, and `value` is left alone.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const bool signed_start = first != last && (*first == '-' ? first + 1 : first) != last;
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (!signed_start || !(*digits == '.' || (*digits >= '0' && *digits <= '9')))
    return {first, errc::invalid_argument};
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double parsed = strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

// A thread that is joined when it is destroyed (without the stop token,
// which nothing here uses).
class jthread {
 public:
  template <class Function>
  explicit jthread(Function&& function) : thread_(std::forward<Function>(function)) {}
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    if (thread_.joinable()) thread_.join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~jthread() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  thread thread_;
};

}  // namespace std
#endif
