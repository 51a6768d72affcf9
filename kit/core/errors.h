// The canonical error kinds. Throw the one that names what went wrong:
//   ArgumentError  a caller passed an invalid value (the message names it);
//   StateError     the call is not valid in the object's current state;
//   FormatError    outside data (JSON, text, a file) does not have the expected form;
//   TimeoutError   an operation did not finish in its time;
//   CancelledError an operation was cancelled before it finished.
//
//   if (size < 0) throw kit::ArgumentError("size must not be negative: " + std::to_string(size));
#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// The base of all kit errors; what() is the message given.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class ArgumentError : public Error {
 public:
  using Error::Error;
};

class StateError : public Error {
 public:
  using Error::Error;
};

class FormatError : public Error {
 public:
  using Error::Error;
};

class TimeoutError : public Error {
 public:
  using Error::Error;
  TimeoutError() : Error("operation timed out") {}
};

class CancelledError : public Error {
 public:
  using Error::Error;
  CancelledError() : Error("operation cancelled") {}
};

// The message of any exception, for reports: what() for std::exception, a fixed text otherwise.
std::string describeException(const std::exception_ptr& error);

}  // namespace kit
