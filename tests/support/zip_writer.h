#pragma once
// Archives for tests, written with libzip itself.

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace candil::testing {

struct ZipEntry {
  std::string name;
  std::string bytes;  // a name ending in "/" is a folder
  bool encrypted = false;
  std::uint32_t unix_mode = 0;  // the entry's type and rights on Unix (a link's), when not 0
};

// Writes `entries` into a new archive at `path`, stored or deflated.
inline void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries,
                     bool stored = false) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const ZipEntry& entry : entries) {
    if (!entry.name.empty() && entry.name.back() == '/') {
      zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index =
        zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    EXPECT_GE(index, 0) << entry.name;
    if (entry.unix_mode != 0) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       entry.unix_mode << 16);
    }
    if (stored)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (entry.encrypted) {
      EXPECT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                        "clave"),
                0)
          << entry.name;
    }
  }
  EXPECT_EQ(zip_close(archive), 0);
}

}  // namespace candil::testing
