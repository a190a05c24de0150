#pragma once
// The run-time errors of the old runtime: a code, its fixed text, and the place of the
// fault. One exception type, thrown where the fault is found and caught once, in main.

#include <exception>
#include <string>
#include <utility>

namespace candil {

enum class ErrorCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIOError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The message exactly as the old runtime printed it ("Subscript out of range").
const char* ErrorText(ErrorCode code);

class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(ErrorCode code, std::string place = {});

  ErrorCode code() const { return code_; }
  // "in base.i line 12", "in aventura.i line 40", "in SaveGame"; empty until known.
  const std::string& place() const { return place_; }
  bool has_place() const { return !place_.empty(); }
  // The layer that knows where the interpreter stands fills the place in once, on the
  // way out; later calls keep the first (innermost) place.
  void SetPlaceIfMissing(const std::string& place);
  // The file a "File not found" could not find, as the game named it (code page 437):
  // the cause Candil adds to the report. Empty for other errors.
  const std::string& file() const { return file_; }
  void set_file(std::string file) { file_ = std::move(file); }
  // Error text followed by the place: "Subscript out of range in base.i line 12".
  const char* what() const noexcept override { return report_.c_str(); }

 private:
  void Rebuild();
  ErrorCode code_;
  std::string place_;
  std::string file_;
  std::string report_;
};

// A picture the loader refuses ("No es GIF87."): the message has been printed on the
// screen already and the program ends.
class PictureRefused : public std::exception {
 public:
  explicit PictureRefused(std::string message, std::string picture = {}, bool missing = false)
      : message_(std::move(message)), picture_(std::move(picture)), missing_(missing) {}
  const char* what() const noexcept override { return message_.c_str(); }
  // The picture's file name (code page 437) once the loader knows it, and whether the
  // file was not there at all (a missing file reads as empty and is refused as such).
  const std::string& picture() const { return picture_; }
  bool missing() const { return missing_; }

 private:
  std::string message_;
  std::string picture_;
  bool missing_ = false;
};

// The player's input has ended (end of stdin in plain mode, the window closed): the
// program ends normally, without the key wait of the quit command.
class InputEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "input ended"; }
};

}  // namespace candil
