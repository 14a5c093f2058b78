#pragma once
// The two failure kinds of the game: bad arguments and missing set-up.

#include <stdexcept>
#include <string>

namespace Engine {

/// An impossible enumeration value or a negative amount.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A reference the scene assembly must set is missing, or a catalogue is empty.
class SetupError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Outside data (a file) that cannot be used; the message names the file and the field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
