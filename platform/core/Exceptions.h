#pragma once

#include <QString>

#include <stdexcept>

// The error that file, conversion and system failures raise. It carries a
// message for the user, in German, that the application's handler shows.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString &Message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// A file could not be opened, read, written, copied or renamed.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// A file's contents are not what the reader expects (a damaged data file).
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A system call failed.
class EOSError : public Exception {
public:
    using Exception::Exception;
};

// The message for the user of the exception that is being handled; called
// in a catch block. Our own errors give their message, other standard
// exceptions their text; running out of memory and anything else give a
// German text of their own.
QString CurrentExceptionMessage();
