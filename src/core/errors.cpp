/*
 * Gives each error code its fixed message and joins it with the place of the fault. The joined
 * report is stored in the exception and rebuilt when the place is filled in, so what() only hands
 * out a pointer and has nothing to allocate.
 */
#include "core/errors.h"

namespace candil {

const char* ErrorText(ErrorCode code) {
  switch (code) {
    case ErrorCode::kIllegalFunctionCall:
      return "Illegal function call";
    case ErrorCode::kOverflow:
      return "Overflow";
    case ErrorCode::kOutOfMemory:
      return "Out of memory";
    case ErrorCode::kSubscriptOutOfRange:
      return "Subscript out of range";
    case ErrorCode::kDuplicateDefinition:
      return "Duplicate definition";
    case ErrorCode::kDivisionByZero:
      return "Division by zero";
    case ErrorCode::kTypeMismatch:
      return "Type mismatch";
    case ErrorCode::kOutOfStringSpace:
      return "Out of string space";
    case ErrorCode::kBadFileNameOrNumber:
      return "Bad file name or number";
    case ErrorCode::kFileNotFound:
      return "File not found";
    case ErrorCode::kBadFileMode:
      return "Bad file mode";
    case ErrorCode::kFileAlreadyOpen:
      return "File already open";
    case ErrorCode::kDeviceIOError:
      return "Device I/O error";
    case ErrorCode::kDiskFull:
      return "Disk full";
    case ErrorCode::kInputPastEndOfFile:
      return "Input past end of file";
    case ErrorCode::kBadRecordNumber:
      return "Bad record number";
    case ErrorCode::kBadFileName:
      return "Bad file name";
    case ErrorCode::kTooManyFiles:
      return "Too many files";
    case ErrorCode::kPermissionDenied:
      return "Permission denied";
    case ErrorCode::kDiskNotReady:
      return "Disk not ready";
    case ErrorCode::kPathFileAccessError:
      return "Path/File access error";
    case ErrorCode::kPathNotFound:
      return "Path not found";
  }
  // Reached only by a value that matches no enumerator, such as an integer cast to ErrorCode.
  return "Unprintable error";
}

RunTimeError::RunTimeError(ErrorCode code, std::string place)
    : code_(code), place_(std::move(place)) {
  // An empty place is allowed: the report is then the message alone until SetPlaceIfMissing adds
  // one.
  Rebuild();
}

void RunTimeError::SetPlaceIfMissing(const std::string& place) {
  // Once a place is set, the report stays unchanged. Filling it in can invalidate a pointer
  // obtained earlier from what().
  if (place_.empty()) {
    place_ = place;
    Rebuild();
  }
}

void RunTimeError::Rebuild() {
  // Assigning first discards the old report, so a second call does not append to it. Code
  // kOverflow with place "in SaveGame" gives "Overflow in SaveGame".
  report_ = ErrorText(code_);
  if (!place_.empty()) report_ += " " + place_;
}

}  // namespace candil
