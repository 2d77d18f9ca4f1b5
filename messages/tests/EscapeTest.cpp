#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "messages/Escape.h"

namespace {

struct TEscapeCase {
  const char* Tag;
  std::string Text;
  std::string Expected;
  std::size_t MostChars = messages::kWholeText;
};

void PrintTo(const TEscapeCase& Case, std::ostream* Os) { *Os << Case.Tag; }

class EscapeForMessageTest : public testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeForMessageTest, KeepsAMessageOnOneReadableLine) {
  EXPECT_EQ(messages::EscapeForMessage(GetParam().Text, GetParam().MostChars), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeForMessageTest,
    testing::Values(
        TEscapeCase{"empty", "", ""},
        TEscapeCase{"ascii_as_it_is", "2019-05-06", "2019-05-06"},
        TEscapeCase{"japanese_as_it_is", "令和元年", "令和元年"},
        TEscapeCase{"outside_the_bmp_as_it_is", "\U00020bb7", "\U00020bb7"},
        TEscapeCase{"c0_and_del", "a\tb\n\x7f", "a\\x09b\\x0a\\x7f"},
        TEscapeCase{"nul", std::string("a\0b", 3), "a\\x00b"},
        TEscapeCase{"c1_csi", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
        TEscapeCase{"c1_ends_at_u009f", "\xc2\x9f", "\\xc2\\x9f"},
        TEscapeCase{"nbsp_after_c1_is_printable", "\xc2\xa0", "\xc2\xa0"},
        TEscapeCase{"stray_continuation_byte", "\x80x", "\\x80x"},
        TEscapeCase{"cut_sequence", "\xe4\xbb", "\\xe4\\xbb"},
        TEscapeCase{"lead_byte_then_ascii", "\xe4x", "\\xe4x"},
        TEscapeCase{"overlong_slash", "\xc0\xaf", "\\xc0\\xaf"},
        TEscapeCase{"overlong_three_bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        // Letters past the C1 range, which no other rule escapes: U+00E9 in
        // three bytes, U+4EE4 in four.
        TEscapeCase{"overlong_letter_three_bytes", "\xe0\x83\xa9", "\\xe0\\x83\\xa9"},
        TEscapeCase{"overlong_letter_four_bytes", "\xf0\x84\xbb\xa4", "\\xf0\\x84\\xbb\\xa4"},
        TEscapeCase{"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        TEscapeCase{"past_u10ffff", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        TEscapeCase{"latin1_byte", "caf\xe9", "caf\\xe9"},
        // Format characters, which change how the text around them shows: the
        // ends of their ranges, and the neighbours that show.
        TEscapeCase{"zero_width_space", "20\u200b19", "20\\xe2\\x80\\x8b19"},
        TEscapeCase{"hair_space_before_it_shows", "\u200a", "\u200a"},
        TEscapeCase{"right_to_left_override", "\u202e91", "\\xe2\\x80\\xae91"},
        TEscapeCase{"byte_order_mark_first", "\ufeffx", "\\xef\\xbb\\xbfx"},
        TEscapeCase{"byte_order_mark_inside", "x\ufeff", "x\\xef\\xbb\\xbf"},
        TEscapeCase{"soft_hyphen", "\u00ad", "\\xc2\\xad"},
        TEscapeCase{"isolates_end_at_206f", "\u2066\u206f\u2070", "\\xe2\\x81\\xa6\\xe2\\x81\\xaf\u2070"},
        TEscapeCase{"line_separator", "a\u2028b", "a\\xe2\\x80\\xa8b"},
        TEscapeCase{"paragraph_separator", "a\u2029", "a\\xe2\\x80\\xa9"},
        TEscapeCase{"unicode_15_hieroglyph_control", "\U0001343f", "\\xf0\\x93\\x90\\xbf"},
        TEscapeCase{"tag_characters", "\U000e0001\U000e007f\U000e0080",
                    "\\xf3\\xa0\\x80\\x81\\xf3\\xa0\\x81\\xbf\U000e0080"},
        // The cut: characters are counted, an escaped byte as one.
        TEscapeCase{"no_cut_keeps_a_long_text", std::string(10'000, 'x'), std::string(10'000, 'x')},
        TEscapeCase{"64_characters_stay_whole", std::string(64, 'x'), std::string(64, 'x'), 64},
        TEscapeCase{"65_characters_are_cut", std::string(65, 'x'), std::string(64, 'x') + "...", 64},
        // 63 ASCII, then a three-byte character: it is the 64th and stays whole.
        TEscapeCase{"cut_never_splits_a_character", std::string(63, 'x') + "令和",
                    std::string(63, 'x') + "令...", 64},
        TEscapeCase{"an_escaped_byte_counts_one", "\x01\x02\x03", "\\x01\\x02...", 2},
        TEscapeCase{"cut_at_nothing", "x", "...", 0},
        TEscapeCase{"cut_at_nothing_of_nothing", "", "", 0}),
    [](const testing::TestParamInfo<TEscapeCase>& Info) { return std::string(Info.param.Tag); });

}  // namespace
