// Speed of the marking passes and the renderer on a generated Java listing:
// the one-sweep passes side by side with in-place marking, so their ratio can
// be read off one run.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "splice/marking.h"
#include "splice/render.h"
#include "splice/testing/reference_marking.h"

namespace {

// Each benchmark builds its input with java_source before the timed loop, sized by its Arg, and
// reports throughput in bytes. The two marking benchmarks differ only in the pass they call, so
// the same Arg gives both the same source and the same copying cost. Rendering is timed alone, on
// text whose keywords were marked beforehand.
const std::vector<std::string> kKeywords = {
    "abstract", "boolean", "break",   "byte",    "case",       "catch",     "char",
    "class",    "continue", "default", "do",      "double",     "else",      "extends",
    "final",    "finally", "float",   "for",     "if",         "implements", "import",
    "instanceof", "int",   "interface", "long",  "new",        "package",   "private",
    "protected", "public", "return",  "short",   "static",     "super",     "switch",
    "this",     "throw",   "throws",  "try",     "void",       "while",     "null"};

// About `bytes` of Java with CR LF line ends, comments of both kinds included.
std::string java_source(std::size_t bytes) {
  static const char kBlock[] =
      "/**\r\n * Counts the words of a line. See http://example.org/doc\r\n */\r\n"
      "public class Counter extends Base implements Runnable {\r\n"
      "  private static final int LIMIT = 42; // the most we count\r\n"
      "  private long total = 0;\r\n"
      "  public void run() {\r\n"
      "    for (int i = 0; i < LIMIT; i++) {\r\n"
      "      if (i % 2 == 0 && total >= 0) { total += i; } else { continue; }\r\n"
      "    }\r\n"
      "    try { this.print(\"done: \" + total); } catch (Exception e) { return; }\r\n"
      "  }\r\n"
      "}\r\n";
  std::string text;
  while (text.size() < bytes) text += kBlock;
  // Whole blocks are appended, so the text can overshoot `bytes` by up to one block less a byte;
  // zero gives an empty string.
  return text;
}

void BM_MarkKeywords(benchmark::State& state) {
  const std::string source = java_source(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Marking rewrites its argument, so every iteration needs an unmarked copy; reusing one string
    // would time text that already holds marks.
    std::string text = source;
    splice::mark_keywords(text, kKeywords, std::nullopt, {});
    benchmark::DoNotOptimize(text.data());
  }
  // Counts the real source size rather than the Arg, which the last block may exceed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_MarkKeywordsInPlace(benchmark::State& state) {
  const std::string source = java_source(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string text = source;
    testing_support::reference_mark_keywords(text, kKeywords, std::nullopt, {});
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_RenderListing(benchmark::State& state) {
  std::string text = java_source(static_cast<std::size_t>(state.range(0)));
  splice::mark_keywords(text, kKeywords, std::nullopt, {});
  const splice::RenderOptions opts{"008000", true};
  for (auto _ : state) {
    // State and output start fresh each time, so no iteration continues the page of the one
    // before.
    splice::RenderState st;
    std::string out;
    splice::render_listing(text, {opts, {}, 4}, st, out);
    benchmark::DoNotOptimize(out.data());
  }
  // This size is taken after marking, so the rate is per byte of marked text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_MarkKeywords)->Arg(16 << 10)->Arg(128 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
// The reference pass takes time quadratic in the text: 128 KiB is 8 times 16 KiB and costs about
// 64 times as much.
BENCHMARK(BM_MarkKeywordsInPlace)->Arg(16 << 10)->Arg(128 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderListing)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
