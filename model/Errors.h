#pragma once

#include <stdexcept>
#include <string>

// Typed errors of the model. Each carries a text fit for a message box.

// Cell access outside the allocated grid (SetVoxel, GetVoxel).
class RangeError : public std::out_of_range {
public:
    RangeError() : std::out_of_range("Range check error") {}
};

// A file that cannot be opened, read or written; the text names the cause.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file refused for what it holds (a model of another kind, a file cut
// short, bytes that are no project); nothing was read into a document or
// written. what() begins with the file's path and says what is wrong with
// it; every refusal is shown the same way, as a warning.
class FileRefused : public IoError {
public:
    using IoError::IoError;
};

// A write the output took only part of, where the writer does not stop with
// a result of its own (inside a VXL section's span data). The text names what
// was being written; the output that refused the bytes knows why, so its
// owner adds the reason.
class ShortWriteError : public IoError {
public:
    using IoError::IoError;
};
