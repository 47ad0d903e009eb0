#pragma once
// The one exception type inside the code: a run-time error with the legacy
// number and its description. Numbers keep their legacy meaning (5, 6, 9, 13,
// 53, 457 from the language run time; 3022, 3201, 3356 from the database).
#include <QString>
#include <exception>
#include <string>

namespace vb {

enum ErrNumber : long {
    errInvalidCall = 5,
    errOverflow = 6,
    errSubscript = 9,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectRequired = 424,
    errDuplicateKey = 457,
    errDbDuplicateKey = 3022,
    errDbForeignKey = 3201,
    errDbLocked = 3356,
    errDbGeneric = 3000,
};

class Error : public std::exception {
public:
    Error(long number, QString description);
    // Error with the standard description of a run-time number.
    explicit Error(long number);

    long number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // The standard Spanish description of a run-time error number.
    static QString standardDescription(long number);

private:
    long number_;
    QString description_;
    std::string what_;
};

}  // namespace vb
