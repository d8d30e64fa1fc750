/*
 * Finds a font file, bakes its glyphs once and turns text into positioned quads. The constructor
 * fills the glyph list in rising codepoint order, then bakes bitmaps and kerning in parallel; from
 * then on glyphs are named by their index in that list, so its order must not change. Measuring
 * and layout share one line splitter, the same advances and the same kerning, which keeps aligned
 * text in step with its measured width. Metrics are kept at the bake size or in font units and
 * scaled when used.
 */
#include "platform/render/gl/Font.h"

#include <fontconfig/fontconfig.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/render/gl/ParallelFor.h"

namespace engine::gl {

namespace {

// What the game shows: ASCII, Latin-1 and the punctuation and symbols texts use.
std::vector<char32_t> characterSet() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                     0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2713, 0xFFFD})
    set.push_back(c);
  std::sort(set.begin(), set.end());  // glyphFor() searches them by codepoint
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

struct FontMatch {
  std::string family;
  std::string file;
};

// Resolves a fontconfig pattern to a family and file. Either string stays empty when the pattern
// does not parse or has no match. The values read belong to `found`, so they are copied into the
// result before it is destroyed.
FontMatch matchFont(FcConfig* config, const char* pattern) {
  FontMatch result;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!wanted) return result;
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules first and then the defaults.
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult status = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &status);
  if (found) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(found, FC_FAMILY, 0, &value) == FcResultMatch)
      result.family = reinterpret_cast<const char*>(value);
    if (FcPatternGetString(found, FC_FILE, 0, &value) == FcResultMatch)
      result.file = reinterpret_cast<const char*>(value);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(wanted);
  return result;
}

// Judges by the file extension alone, ignoring case; .otf passes too.
bool isTrueType(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ttf" || ext == ".otf";
}

}  // namespace

// Needs pos < text.size(). At least one byte is consumed, so a caller's loop always ends. A byte
// that breaks a sequence is left unread and starts the next character.
char32_t nextCodepoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  // The lead byte gives the number of continuation bytes; -1 marks a stray continuation byte (0x80
  // to 0xBF).
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0xFFFD;
  // The shifted mask keeps the lead byte's payload bits, and each continuation byte adds six. For
  // C3 A9, extra is 1, so C3 & 1F gives 3, and 3 << 6 | 29 gives E9, an e with an acute accent.
  char32_t c = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(pos++) & 0x3F);
  }
  return c;
}

std::filesystem::path Font::findUiFontFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw std::runtime_error("no font: fontconfig could not load its configuration");
  // fontconfig always answers with something: check that it is the family we asked for.
  FontMatch bold = matchFont(config, "DejaVu Sans:bold");
  // A bold answer from another family means the bold face is missing, so the regular face is asked
  // for. Otherwise the second query is skipped.
  FontMatch regular = bold.family == "DejaVu Sans" ? bold : matchFont(config, "DejaVu Sans");
  FontMatch any = matchFont(config, "sans-serif:bold");
  FcConfigDestroy(config);
  for (const FontMatch* m : {&bold, &regular})
    if (m->family == "DejaVu Sans" && !m->file.empty()) return m->file;
  if (!any.file.empty() && isTrueType(any.file)) return any.file;
  throw std::runtime_error(
      "no font: fontconfig finds neither DejaVu Sans nor another TrueType sans-serif face "
      "(install fonts-dejavu-core)");
}

Font::Font(const std::filesystem::path& fontFile) {
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font " + fontFile.string());
  // The font file is needed only while its glyphs are baked and its kerning read.
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stbtt_fontinfo info{};
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (data.empty() || offset < 0 || !stbtt_InitFont(&info, data.data(), offset))
    throw std::runtime_error("the font " + fontFile.string() + " is not a TrueType font");

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The descent is negative in font units, so the subtraction adds up: ascent 1900 and descent
  // -500 give a height of 2400 and an ascent factor of about 0.79.
  const float height = static_cast<float>(ascent - descent);
  ascentFactor_ = static_cast<float>(ascent) / height;
  lineHeightFactor_ = static_cast<float>(ascent - descent + gap) / height;
  bakeScale_ = stbtt_ScaleForPixelHeight(&info, kBakeSize);

  // Keep the characters the font has; '?' always, it stands in for the missing ones.
  for (char32_t c : characterSet()) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    // Index 0 is the font's missing-glyph shape. '?' is kept even then, so the fallback index set
    // below always has an entry to point to.
    if (index == 0 && c != U'?') continue;
    Glyph g;
    g.codepoint = c;
    g.index = index;
    glyphs_.push_back(std::move(g));
  }
  // Distance bitmaps are slow to make; the glyphs are independent, so bake them in parallel.
  parallelFor(static_cast<int>(glyphs_.size()), [&](int i) {
    // Each task writes only its own glyph and the list no longer grows, so the tasks need no lock.
    Glyph& g = glyphs_[i];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * bakeScale_;
    int xoff = 0, yoff = 0;
    // The outline sits at 128 and the value falls by 128 / kSpread per pixel, about 21.3, so it
    // reaches 0 six pixels outside.
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, bakeScale_, g.index, kSpread, 128,
                                           128.0f / kSpread, &g.width, &g.height, &xoff, &yoff);
    if (sdf) {
      g.distance.assign(sdf, sdf + static_cast<std::size_t>(g.width) * g.height);
      stbtt_FreeSDF(sdf, nullptr);
    } else {
      g.width = g.height = 0;  // a space: nothing to draw
    }
    g.offsetX = static_cast<float>(xoff);
    g.offsetY = static_cast<float>(yoff);
  });
  const std::size_t count = glyphs_.size();
  kerning_.assign(count * count, 0);
  // Each task fills one row of the table, the one for its left glyph, so no two tasks write the
  // same entry.
  parallelFor(static_cast<int>(count), [&](int left) {
    for (std::size_t right = 0; right < count; ++right)
      kerning_[left * count + right] = static_cast<std::int16_t>(
          stbtt_GetGlyphKernAdvance(&info, glyphs_[static_cast<std::size_t>(left)].index, glyphs_[right].index));
  });
  asciiGlyph_.assign(128, -1);
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    if (glyphs_[i].codepoint < 128) asciiGlyph_[glyphs_[i].codepoint] = static_cast<int>(i);
    if (glyphs_[i].codepoint == U'?') fallbackGlyph_ = static_cast<int>(i);
  }
}

Font::~Font() = default;

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void Font::releaseDistanceBitmaps() {
  for (Glyph& g : glyphs_) std::vector<std::uint8_t>().swap(g.distance);
}

// ASCII goes through a direct table and the rest through a binary search. Either way, a codepoint
// without a glyph yields the fallback, so callers can index with the result unchecked.
int Font::glyphFor(char32_t codepoint) const {
  if (codepoint < 128) {
    int i = asciiGlyph_[codepoint];
    return i >= 0 ? i : fallbackGlyph_;
  }
  // Glyphs past ASCII are stored in rising codepoint order.
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, char32_t c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == codepoint) return static_cast<int>(it - glyphs_.begin());
  return fallbackGlyph_;
}

float Font::kerning(int left, int right) const {
  return static_cast<float>(kerning_[static_cast<std::size_t>(left) * glyphs_.size() + right]) * bakeScale_;
}

// Kerning is added only between neighbours, not after the last glyph. The sum is in bake-size
// pixels until `scale` is applied.
float Font::lineWidth(const std::vector<int>& line, float scale) const {
  float width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += glyphs_[line[i]].advance;
    if (i + 1 < line.size()) width += kerning(line[i], line[i + 1]);
  }
  return width * scale;
}

namespace {

// Splits text into lines of glyph indices.
template <typename GlyphFor>
std::vector<std::vector<int>> splitLines(std::string_view text, GlyphFor glyphFor) {
  // Starts with one line, so the result is never empty and "a\n" gives two lines, the second
  // empty. Dropping '\r' makes a CRLF count as one break.
  std::vector<std::vector<int>> lines(1);
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = nextCodepoint(text, pos);
    if (c == U'\n') lines.emplace_back();
    else if (c != U'\r') lines.back().push_back(glyphFor(c));
  }
  return lines;
}

}  // namespace

Vec2 Font::measure(std::string_view text, float pixelSize) const {
  if (text.empty() || pixelSize <= 0) return {0, 0};
  auto lines = splitLines(text, [this](char32_t c) { return glyphFor(c); });
  float scale = pixelSize / kBakeSize, widest = 0;
  for (const auto& line : lines) widest = std::max(widest, lineWidth(line, scale));
  // Only the steps between lines use the line height: two lines at size 20 with a factor of 1.2
  // measure 24 + 20 = 44.
  return {widest, lineHeight(pixelSize) * static_cast<float>(lines.size() - 1) + pixelSize};
}

// Appends to `out` without clearing it, so several texts can gather in one list. The pen must
// advance exactly as lineWidth() adds up, or centred and right-aligned lines would drift.
void Font::layout(std::string_view text, float pixelSize, Align align,
                  std::vector<Placed>& out) const {
  if (text.empty() || pixelSize <= 0) return;
  auto lines = splitLines(text, [this](char32_t c) { return glyphFor(c); });
  const float scale = pixelSize / kBakeSize;
  float baseline = ascent(pixelSize);
  for (const auto& line : lines) {
    float pen = 0;
    if (align != Align::Left) {
      float width = lineWidth(line, scale);
      pen = align == Align::Centre ? -width * 0.5f : -width;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = glyphs_[line[i]];
      // A glyph without a bitmap, such as a space, makes no quad but still moves the pen.
      if (g.width > 0) {
        float x0 = pen + g.offsetX * scale, y0 = baseline + g.offsetY * scale;
        out.push_back({line[i], x0, y0, x0 + static_cast<float>(g.width) * scale,
                       y0 + static_cast<float>(g.height) * scale});
      }
      pen += g.advance * scale;
      if (i + 1 < line.size()) pen += kerning(line[i], line[i + 1]) * scale;
    }
    baseline += lineHeight(pixelSize);
  }
}

}  // namespace engine::gl
