// The kit's number texts and its password rule, as tables.
#include <gtest/gtest.h>

#include <cstdint>

#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// INT64_MIN is the hard row: its magnitude, 9223372036854775808, does not fit in a qint64, so a
// version that negates first and groups afterwards overflows there. The sign takes no place in a
// group: -1000 gives "-1 000".
TEST(UIKitNumbers, FmtGroupsDigitsByThreeWithAPlainSpace) {
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {12345, "12 345"},
        {1234567, "1 234 567"},
        {1000000, "1 000 000"},
        {-5, "-5"},
        {-1000, "-1 000"},
        {-1234567, "-1 234 567"},
        {INT64_MAX, "9 223 372 036 854 775 807"},
        {INT64_MIN, "-9 223 372 036 854 775 808"},
    };
    for (const auto& c : cases) EXPECT_EQ(UIKit::fmt(c.n), QString::fromUtf8(c.text)) << c.n;
    // The two spaces look alike in a failure message, so the forbidden one is checked by its code
    // point.
    EXPECT_FALSE(UIKit::fmt(1000).contains(QChar(0x202F))) << "never the narrow no-break space";
}

// The choice between whole and decimal is made on the value before rounding: 2.96 rounds to 3 but
// keeps its decimal, "3,0". The tolerance grows with the value: 50.0004 counts as whole, while
// 1.0001, nearer to its integer, gives "1,0". The exact tie 0.75 goes up to "0,8".
TEST(UIKitNumbers, FmtPctIsWholeOrOneDecimalAfterAComma) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {12.0, "12"},     {12.5, "12,5"},  {3.14, "3,1"},     {0.04, "0,0"},
        {0.05, "0,1"},    {0.0, "0"},      {100.0, "100"},    {2.96, "3,0"},
        {0.000004, "0"},  {50.0004, "50"}, {50.0006, "50,0"}, {0.75, "0,8"},
        {99.95, "100,0"}, {-2.5, "-2,5"},  {-12.0, "-12"},    {1.0001, "1,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(UIKit::fmt_pct(c.v), QString::fromUtf8(c.text)) << c.v;
}

// Equal power is enough: 1200 against 1200 is guaranteed, 1199 is not.
TEST(UIKitNumbers, PowerHintSaysWhetherVictoryIsGuaranteed) {
    const struct {
        qint64 ours, required;
        const char* text;
    } cases[] = {
        {1500, 1200, "Puissance requise : 1 200 · Victoire garantie"},
        {1200, 1200, "Puissance requise : 1 200 · Victoire garantie"},
        {1199, 1200, "Puissance requise : 1 200 · Victoire non garantie"},
        {0, 0, "Puissance requise : 0 · Victoire garantie"},
        {50, 1234567, "Puissance requise : 1 234 567 · Victoire non garantie"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIKit::power_hint(c.ours, c.required), QString::fromUtf8(c.text)) << c.ours;
    }
}

// The rows sit on both sides of the bounds of ours / theirs: 1.15 is already "Avantage net" and
// 1.14 is not, 0.85 is still "Serré" and 0.84 is not.
TEST(UIKitNumbers, PowerCompareGivesTheVerdictOfTheRatio) {
    const struct {
        qint64 ours, theirs;
        const char* verdict;
    } cases[] = {
        {115, 100, "Avantage net"},
        {114, 100, "Avantage"},
        {100, 100, "Avantage"},
        {85, 100, "Serré"},
        {84, 100, "Désavantage"},
        {0, 100, "Désavantage"},
        // With nothing against us the ratio is our own power.
        {1, 0, "Avantage"},
        {2, 0, "Avantage net"},
        {0, 0, "Désavantage"},
        {1150000, 1000000, "Avantage net"},
    };
    for (const auto& c : cases) {
        // The number goes through fmt, so 1000000 is expected as "1 000 000".
        const QString expected =
            QStringLiteral("Puissance adverse : %1 · %2 (la composition compte)")
                .arg(UIKit::fmt(c.theirs), QString::fromUtf8(c.verdict));
        EXPECT_EQ(UIKit::power_compare(c.ours, c.theirs), expected) << c.ours << " / " << c.theirs;
    }
}

// Capitals count in any of the scripts tried, digits only as ASCII, so QChar::isDigit would be too
// generous here. Length is in code points: "Abcde1" and an emoji are 7 characters but 8 UTF-16
// units, which QString::size() would let through.
TEST(UIKitNumbers, PasswordsNeedEightTo128CharactersACapitalAndADigit) {
    const QString rule = UIKit::PASSWORD_RULE;
    auto repeat = [](const QString& s, int n) { return s.repeated(n); };
    const struct {
        const char* what;
        QString password;
        bool passes;
    } cases[] = {
        {"eight with a capital and a digit", "Abcdefg1", true},
        {"no capital", "abcdefg1", false},
        {"no digit", "Abcdefgh", false},
        {"seven characters", "Abcdef1", false},
        {"an accented capital", QString::fromUtf8("Éabcdef1"), true},
        {"a Greek capital", QString::fromUtf8("Ωabcdef1"), true},
        {"a lower-case accent is no capital", QString::fromUtf8("éabcdef1"), false},
        {"an Arabic-Indic digit is no digit", QString::fromUtf8("Abcdefg٣"), false},
        {"a full-width digit is no digit", QString::fromUtf8("Abcdefg１"), false},
        {"128 characters", "A1" + repeat("x", 126), true},
        {"129 characters", "A1" + repeat("x", 127), false},
        // Seven letters and an emoji make eight characters, though the emoji is two UTF-16
        // units; 127 and an emoji are 128, 128 and an emoji 129.
        {"an emoji counts one (8)", QString::fromUtf8("Abcdef1😀"), true},
        {"an emoji counts one (7)", QString::fromUtf8("Abcde1😀"), false},
        {"an emoji counts one (128)", "A1" + repeat("x", 125) + QString::fromUtf8("😀"), true},
        {"an emoji counts one (129)", "A1" + repeat("x", 126) + QString::fromUtf8("😀"), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // An empty string means the password is accepted; a refusal gives the same sentence
        // whichever condition failed.
        EXPECT_EQ(UIKit::password_problem(c.password), c.passes ? QString() : rule) << c.what;
    }
    // The table compares with the constant itself, so a changed wording would pass there; this
    // line pins the text.
    EXPECT_EQ(rule, QString::fromUtf8("Le mot de passe doit contenir au moins 8 caractères, dont "
                                      "une majuscule et un chiffre."));
}

}  // namespace
}  // namespace ardanel
