// Failures of the Qt test binaries print Qt values as text.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(QtPrinters, ValuesPrintAsText) {
    using ::testing::PrintToString;
    EXPECT_EQ(PrintToString(QStringLiteral("Forêt\n\"noire\"\t\\")),
              "\"Forêt\\n\\\"noire\\\"\\t\\\\\"");
    EXPECT_EQ(PrintToString(QString()), "\"\"");
    // Control characters without a short escape print as \x and two hex digits.
    EXPECT_EQ(PrintToString(QString(QChar(0x01))), "\"\\x01\"");
    EXPECT_EQ(PrintToString(QStringList{QStringLiteral("Lumière"), QStringLiteral("Ombre")}),
              "{ \"Lumière\", \"Ombre\" }");
    EXPECT_EQ(PrintToString(QByteArray("épée")), "\"épée\"");
    EXPECT_EQ(PrintToString(QByteArray("\x01\xff", 2)), "\"\\x01\\xff\"");
    // The explicit length keeps the bytes from the zero on; without it the array would end after
    // "a".
    EXPECT_EQ(PrintToString(QByteArray("a\0b", 3)), "\"a\\x00b\"");
    EXPECT_EQ(PrintToString(QColor(0x12, 0x34, 0xab)), "#1234ab");
    // Alpha is printed first, and only when the colour is not opaque: 04, then 010203.
    EXPECT_EQ(PrintToString(QColor(1, 2, 3, 4)), "#04010203");
    EXPECT_EQ(PrintToString(QColor()), "QColor(invalid)");
}

TEST(QtPrinters, AFailedComparisonShowsBothTexts) {
    // The macro passes only if the inner check fails with a message containing the given text.
    // This line looks for the left value, the next for the right one.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("été"), QStringLiteral("hiver")), "\"été\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QColor(255, 0, 0), QColor(0, 0, 255)), "#0000ff");
}

}  // namespace
