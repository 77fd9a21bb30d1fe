#pragma once

#include <stdexcept>
#include <string>

// Base of every error the layer raises; the message is meant for the user.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A system resource (a timer, a window) was refused.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A stored form definition could not be read; the message names the line.
class EReadError : public Exception {
public:
    EReadError(int line, const std::string& message)
        : Exception("Form definition, line " + std::to_string(line) + ": " + message), FLine(line) {}
    int Line() const { return FLine; }

private:
    int FLine;
};

// A picture could not be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
