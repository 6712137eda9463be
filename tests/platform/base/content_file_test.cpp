// Content and settings files are read only when they are regular files of a bounded size.
#include "platform/base/content_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace cc {
namespace {

using Status = ContentFileRead::Status;

TEST(ContentFile, OnlyARegularFileWithinTheLimitIsRead) {
  test::TempDir dir;
  std::ofstream(dir / "small.json") << "{\"a\":1}";
  // One byte over the limit of 1024 used below, while the next file meets it exactly and must
  // still be read.
  std::ofstream(dir / "large.json") << std::string(1025, 'x');
  std::ofstream(dir / "exact.json") << std::string(1024, 'y');
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);  // nobody writes: a plain open would wait
  std::filesystem::create_directory(dir / "folder.json");
  // Links are followed: this one counts as the regular file it points to.
  std::filesystem::create_symlink(dir / "small.json", dir / "link.json");
  struct Case {
    const char* name;
    Status status;
    std::string text;
    // Only the end is compared, since what precedes it depends on the temporary directory. An
    // empty string matches any ending, so the cases that succeed do not check the error text.
    std::string error;  // the end of the reason
  };
  for (const Case& c : {
           Case{"small.json", Status::kRead, "{\"a\":1}", ""},
           Case{"exact.json", Status::kRead, std::string(1024, 'y'), ""},
           Case{"link.json", Status::kRead, "{\"a\":1}", ""},
           Case{"large.json", Status::kRefused, "", " is larger than 1024 bytes"},
           Case{"fifo.json", Status::kRefused, "", " is not a regular file"},
           Case{"folder.json", Status::kRefused, "", " is not a regular file"},
           Case{"absent.json", Status::kMissing, "", ": No such file or directory"},
       }) {
    SCOPED_TRACE(c.name);
    // The read of the fifo has to return at once. With no writer, waiting on it would hang the
    // test instead of failing it.
    const ContentFileRead read = ReadContentFile(dir / c.name, 1024);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.text, c.text);
    EXPECT_TRUE(read.error.ends_with(c.error)) << read.error;
  }
  EXPECT_TRUE(IsRegularFile(dir / "link.json"));
  EXPECT_FALSE(IsRegularFile(dir / "fifo.json"));
}

}  // namespace
}  // namespace cc
