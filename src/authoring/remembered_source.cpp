/*
 * Serves repeated opens of a file from memory. Open looks the name up under an upper-case key; on
 * a miss it asks the wrapped source and stores the stamp and bytes, or the absence. Each call then
 * gets a fresh RememberedFile sharing the stored bytes.
 */
#include "authoring/remembered_source.h"

#include <utility>

namespace candil {

namespace {

class RememberedFile : public SourceFile {
 public:
  RememberedFile(const FileStamp& stamp, std::shared_ptr<const std::string> bytes)
      : stamp_(stamp), bytes_(std::move(bytes)) {}
  const FileStamp& stamp() const override { return stamp_; }
  std::string ReadAll() override { return *bytes_; }

 private:
  FileStamp stamp_;
  // Shared ownership keeps the contents valid even if the file object outlives the
  // RememberedSource.
  std::shared_ptr<const std::string> bytes_;
};

// DOS names match whatever their case: one entry for "AVENTURA.I" and "aventura.i".
DosPath KeyOf(const DosPath& path) {
  DosPath key = path;
  for (std::string& part : key) {
    for (char& c : part) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return key;
}

}  // namespace

std::unique_ptr<SourceFile> RememberedSource::Open(const DosPath& path) const {
  const DosPath key = KeyOf(path);
  auto found = files_.find(key);
  if (found == files_.end()) {
    Remembered remembered;
    if (std::unique_ptr<SourceFile> file = source_.Open(path)) {
      remembered.there = true;
      remembered.stamp = file->stamp();
      remembered.bytes = std::make_shared<const std::string>(file->ReadAll());
    }
    // Stored only after reading has finished, so an exception leaves no half-filled entry.
    found = files_.emplace(key, std::move(remembered)).first;
  }
  if (!found->second.there) return nullptr;
  return std::make_unique<RememberedFile>(found->second.stamp, found->second.bytes);
}

}  // namespace candil
