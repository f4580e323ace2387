/*
 * Shapes text with HarfBuzz and draws glyphs with FreeType, both reading one font file held in
 * memory. Font::Get opens a face on first request and keeps it; Shape then answers in ems,
 * whatever the size, and Rasterise draws a glyph index from Shape at a pixel size. Rasterise is
 * const, yet it sets the size and overwrites the glyph slot of the shared FreeType face, so calls
 * on one font must not overlap.
 */
#include "engine/ui/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/assets/AssetFolders.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

struct FaceInfo {
    const char* file;
    float lineHeight;
};

// Indexed by the value of eFont, so the order must follow its enumerators.
constexpr std::array kFaces = {
    FaceInfo{"Fonts/Inter-Medium.otf", 1.3f},          FaceInfo{"Fonts/Inter-SemiBold.otf", 1.3f},
    FaceInfo{"Fonts/Inter-ExtraBold.otf", 1.3f},       FaceInfo{"Fonts/BebasNeue-Bold.otf", 1.0f},
    FaceInfo{"Fonts/MaterialIcons-Regular.ttf", 1.0f},
};

// Sideways shift per unit of height: a point 10 pixels above the baseline moves 2 pixels right.
constexpr float kItalicSlant = 0.2f;

template <typename T, auto Release>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Release), Release>>;

// An unreadable file gives an empty string, which FreeType refuses, so the constructor's throw
// covers that case too.
std::string ReadFontFile(const char* file) { return ReadFile(GeneratedAssetFolder() / file).value_or(""); }

// FreeType counts in 64ths of a pixel: 12.5 becomes 800.
FT_Pos ToFixed6(float pixels) { return std::lround(pixels * 64); }

}  // namespace

// The order of members matters, as they are destroyed in reverse: the shaper and the outlines read
// `bytes` in place, and the face must go before its library.
struct Font::Face {
    std::string bytes;
    Owned<FT_LibraryRec_, FT_Done_FreeType> library;
    Owned<FT_FaceRec_, FT_Done_Face> outlines;
    Owned<hb_font_t, hb_font_destroy> shaper;
    float emsPerUnit = 0;
};

const Font& Font::Get(eFont id) {
    // Fonts never change once open, so they need no resetting.
    static std::array<std::optional<Font>, kFaces.size()> fonts;
    std::optional<Font>& font = fonts.at(static_cast<std::size_t>(id));
    // If opening throws, the slot stays empty and the next call tries again.
    if (!font) font.emplace(id);
    return *font;
}

Font::Font(eFont id) : m_id(id), m_face(std::make_unique<Face>()) {
    const char* file = kFaces.at(static_cast<std::size_t>(id)).file;
    m_face->bytes = ReadFontFile(file);
    const std::string& bytes = m_face->bytes;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("Cannot start the font rasteriser");
    m_face->library.reset(library);
    FT_Face outlines = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), std::ssize(bytes), 0, &outlines))
        throw std::runtime_error(std::string("Cannot open the font ") + file);
    m_face->outlines.reset(outlines);
    m_face->emsPerUnit = 1.0f / static_cast<float>(outlines->units_per_EM);

    // HarfBuzz counts references: the font holds the face and the face holds the blob, so both
    // handles may go at the end of the constructor.
    const Owned<hb_blob_t, hb_blob_destroy> blob(
        hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), 0));
    m_face->shaper.reset(hb_font_create(face.get()));

    // Loaded unscaled, so the bearing is in font units: 700 of 1000 gives 0.7. Icons keep the
    // default of 1.
    if (id != eFont::Icons && FT_Load_Char(outlines, 'H', FT_LOAD_NO_SCALE) == 0)
        m_capHeight = static_cast<float>(outlines->glyph->metrics.horiBearingY) * m_face->emsPerUnit;
}

Font::~Font() = default;

float Font::LineHeight() const { return kFaces[static_cast<std::size_t>(m_id)].lineHeight; }

bool Font::Has(char32_t character) const { return FT_Get_Char_Index(m_face->outlines.get(), character) != 0; }

std::vector<ShapedGlyph> Font::Shape(std::string_view text) const {
    const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, -1);
    // Set before guessing, which fills in only what is still unset: script and language come from
    // the text, but the row runs left to right.
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(m_face->shaper.get(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    const auto ems = [&](hb_position_t units) { return static_cast<float>(units) * m_face->emsPerUnit; };
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index, and `cluster` the byte offset of the
        // first character merged into the glyph.
        glyphs[i] = {infos[i].codepoint, infos[i].cluster, ems(positions[i].x_advance), ems(positions[i].x_offset),
                     ems(positions[i].y_offset)};
    }
    return glyphs;
}

GlyphBitmap Font::Rasterise(std::uint32_t glyph, float pixelSize, float shift, bool italic) const {
    FT_Face face = m_face->outlines.get();
    // Light hinting only moves outlines vertically, which keeps the shaper's advances true.
    const FT_Int32 hinting = m_id == eFont::Icons ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT;
    // At 72 dots per inch a point is a pixel, so the size passes through unchanged.
    if (FT_Set_Char_Size(face, 0, ToFixed6(pixelSize), 72, 72) != 0) return {};
    // Embedded bitmaps are declined because the steps below need an outline to slant and shift.
    if (FT_Load_Glyph(face, glyph, hinting | FT_LOAD_NO_BITMAP) != 0) return {};

    FT_GlyphSlot slot = face->glyph;
    if (italic) {
        const FT_Matrix slant{0x10000, static_cast<FT_Fixed>(kItalicSlant * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &slant);
    }
    FT_Outline_Translate(&slot->outline, ToFixed6(shift), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};

    const FT_Bitmap& source = slot->bitmap;
    GlyphBitmap bitmap{static_cast<int>(source.width), static_cast<int>(source.rows), slot->bitmap_left,
                       slot->bitmap_top, std::vector<std::uint8_t>(std::size_t{source.width} * source.rows)};
    // Copied row by row because FreeType's rows may be padded to `pitch` bytes, while `coverage`
    // is packed. The slot is reused by the next load, so the pixels cannot stay there.
    for (std::ptrdiff_t row = 0; row < bitmap.height; ++row)
        std::copy_n(source.buffer + row * source.pitch, bitmap.width, bitmap.coverage.begin() + row * bitmap.width);
    return bitmap;
}

}  // namespace Engine
