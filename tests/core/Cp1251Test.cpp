#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

using namespace zxf;

TEST(Cp1251, RoundTripsRussianText)
{
    const QString text = QStringLiteral("Оконный двор: Ёлка, ёж, №5 «кавычки» — тире");
    const QByteArray bytes = ToCp1251(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(0)), 0xCE); // О
    EXPECT_EQ(FromCp1251(bytes), text);
}

TEST(Cp1251, UnrepresentableCharactersBecomeQuestionMarks)
{
    const QString text = QStringLiteral("A日Б😀");
    EXPECT_FALSE(IsCp1251Representable(text));
    EXPECT_EQ(ToCp1251(text), QByteArray("A?\xC1?"));
    EXPECT_TRUE(IsCp1251Representable(QStringLiteral("Ёё€№")));
}

TEST(Cp1251, CompareOrdersByCodePageBytes)
{
    struct Case { const char *a; const char *b; int sign; };
    const Case cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"Я", "a", 1},       // 0xDF after ASCII
        {"Ё", "А", -1},      // 0xA8 before 0xC0
        {"ё", "а", -1},      // 0xB8 before 0xE0; Unicode puts ё after я
        {"ё", "А", -1},      // 0xB8 before 0xC0; Unicode puts ё after every capital
        {"Ж", "ё", 1},       // 0xC6 after 0xB8; Unicode says the opposite
        {"а", "Я", 1},       // lower case after upper case
        {"xЁ", "xЕ", -1},
        {"Елка", "Ёлка", 1},
    };
    for (const auto &c : cases) {
        const int r = Cp1251Compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = Cp1251Compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(Cp1251, SortingPutsSmallYoBeforeTheSmallAlphabet)
{
    QStringList words{QStringLiteral("береза"), QStringLiteral("ёлка"), QStringLiteral("ель"), QStringLiteral("акация")};
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return Cp1251Compare(a, b) < 0; });
    EXPECT_EQ(words, (QStringList{QStringLiteral("ёлка"), QStringLiteral("акация"), QStringLiteral("береза"), QStringLiteral("ель")}));
}

// Every character is converted as Qt's converter converts it, also the second time, when its
// byte is already known.
TEST(Cp1251, EveryCharacterGetsTheConvertersByte)
{
    for (char16_t c = 0x80; c != 0; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString text(QChar{c});
        QStringEncoder reference("windows-1251"); // a fresh one: an error stays with it
        const QByteArray converted = reference.encode(text);
        const QByteArray expected = reference.hasError() ? QByteArray("?") : converted;
        ASSERT_EQ(ToCp1251(text), expected) << "U+" << std::hex << int(c);
        ASSERT_EQ(ToCp1251(text), expected) << "U+" << std::hex << int(c) << " again";
    }
}

TEST(Cp1251, SurrogatesBecomeOneQuestionMarkEach)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {QStringLiteral("a😀b"), "a?b"}, // a pair: one character
        {QString::fromUtf16(u"a\xD800" u"b"), "a?b"}, // a lone high surrogate
        {QString::fromUtf16(u"a\xDC00\xD800"), "a??"}, // a low one, then a high one at the end
        {QStringLiteral("Ж😀"), "\xC6?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ToCp1251(c.text), c.bytes);
        QByteArray room(c.text.size(), 'x');
        EXPECT_EQ(ToCp1251(c.text, room.data()), c.bytes.size());
        EXPECT_EQ(room.left(c.bytes.size()), c.bytes);
    }
}

TEST(Cp1251, EveryByteGetsTheConvertersCharacter)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const QByteArray bytes = QByteArray(1, char(byte)) + "x" + QByteArray(1, char(byte));
        const QString expected = QStringDecoder("windows-1251").decode(bytes);
        EXPECT_EQ(FromCp1251(bytes), expected) << "byte " << byte;
    }
}
