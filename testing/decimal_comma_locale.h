#pragma once
// A test's stretch under a locale whose decimal mark is a comma
// (de_DE.UTF-8), as a user in much of Europe runs the programs: files must
// hold the same bytes there as under C. The global C locale is set for the
// guard's lifetime and put back after.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace testkit {

class DecimalCommaLocale {
 public:
  static constexpr const char* kName = "de_DE.UTF-8";

  DecimalCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, kName) == nullptr) {
      ADD_FAILURE() << "the locale " << kName
                    << " is missing; make it with: apt-get install -y locales && sed -i "
                       "'s/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen && locale-gen";
      return;
    }
    const std::lconv* numbers = std::localeconv();
    if (numbers == nullptr || std::string(numbers->decimal_point) != ",") {
      ADD_FAILURE() << kName << " has no decimal comma here";
      return;
    }
    active_ = true;
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // False after a failure was added: the test should stop (ASSERT_TRUE).
  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace testkit
