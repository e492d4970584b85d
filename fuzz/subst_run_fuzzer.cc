// Whole subst runs on arbitrary template pages, sources, keyword lists,
// context lists and -c values, differential: the output page's bytes and the
// console output of the program's run (pass chain, streamed page, fix-up on
// the way) must equal the same run made in memory by the reference algorithms
// (subst/testing/reference_run.h); any difference aborts. The files live in a
// scratch directory in /dev/shm when there is one.
//
// Input (FuzzedDataProvider): the last two bytes hold the flags (bit 0 -l,
// bit 1 -r, bit 2 -ns, bit 3 subst-pre, bits 4-5 the number of -c values,
// bits 6-7 -sp 0 to 3, bit 8 a keyword list, bit 9 a context list, bit 10
// the page is arbitrary rather than a fixed page around the marker). From
// the front: the -c values, the keyword list's bytes, the context list's
// bytes and the page, each a random-length string; the rest is the source.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "platform/file_io.h"
#include "subst/driver.h"
#include "subst/testing/reference_run.h"

namespace {

const std::string& scratch_dir() {
  static const std::string dir = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/subst_run_fuzzer_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) fuzz::fail("cannot make a scratch directory");
    std::filesystem::create_directory(pattern + "/src");
    return pattern;
  }();
  return dir;
}

void put(const std::string& path, std::string_view bytes) {
  std::string err;
  if (!platform::write_file(path, bytes, err)) fuzz::fail("cannot write " + path + ": " + err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const unsigned flags = in.ConsumeIntegral<std::uint16_t>();
  const std::string dir = scratch_dir();
  std::vector<std::string> options;
  for (unsigned n = (flags >> 4) & 3; n > 0; --n) options.push_back("-c" + in.ConsumeRandomLengthString(64));
  const std::string keywords = in.ConsumeRandomLengthString(256);
  const std::string contexts = in.ConsumeRandomLengthString(256);
  std::string page = in.ConsumeRandomLengthString(512);
  if ((flags & 1024) == 0) {
    page = "<html>\r\n  <!-- substitution x.c -->\r\n" + page + "\r\n<!-- fin substitution x.c -->\r\n";
  }
  const std::string source = in.ConsumeRemainingBytesAsString();

  put(dir + "/page.htm", page);
  put(dir + "/src/x.c", source);
  platform::remove_file(dir + "/page.html");
  if (flags & 256) {
    put(dir + "/k", keywords);
    options.push_back("-m" + dir + "/k");
  }
  if (flags & 512) {
    put(dir + "/g", contexts);
    options.push_back("-g" + dir + "/g");
  }
  if (flags & 1) options.push_back("-l");
  if (flags & 2) options.push_back("-r");
  if (flags & 4) options.push_back("-ns");
  options.push_back("-sp" + std::to_string((flags >> 6) & 3));
  const subst::SubstVariant variant = flags & 8 ? subst::SubstVariant::SubstPre : subst::SubstVariant::Subst;

  subst::SubstRun run;
  std::vector<std::string> warnings;
  subst::parse_options(options, run, warnings);
  subst::ReferenceResult want;
  const bool has_marker =
      subst::reference_subst(page, source, dir + "/src", std::string("x.c"), run, variant, want);

  std::vector<std::string> args = {dir + "/page.htm", dir + "/src", "x.c"};
  args.insert(args.end(), options.begin(), options.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = subst::run_subst(args, variant, out, err);
  if (!has_marker) {
    fuzz::check(status == 1, "a page without the marker must fail");
    return 0;
  }
  fuzz::check(status == 0, "run failed: " + err.str());
  fuzz::check(out.str() == want.console, "console output differs from the reference");
  std::string got;
  std::string why;
  fuzz::check(platform::read_file(dir + "/page.html", got, why), "no output page: " + why);
  fuzz::check(got == want.page, "output page differs from the reference");
  return 0;
}
