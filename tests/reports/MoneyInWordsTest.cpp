#include "reports/MoneyInWords.h"

#include <gtest/gtest.h>

using namespace zxf;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

CurrencyWords words(const char *one, const char *few, const char *many, int gender, int decimals)
{
    CurrencyWords w;
    w.Nominative = u(one);
    w.Genitive = u(few);
    w.GenitivePlural = u(many);
    w.Gender = gender;
    w.DecNominative = u("копейка");
    w.DecGenitive = u("копейки");
    w.DecGenitivePlural = u("копеек");
    w.DecGender = 1;
    w.Dec = decimals;
    return w;
}

CurrencyWords roubles(int decimals = 2) { return words("рубль", "рубля", "рублей", 0, decimals); }
CurrencyWords hryvnias() { return words("гривна", "гривны", "гривен", 1, 2); }
CurrencyWords neuterUnits() { return words("песо", "песо", "песо", 2, 0); }

TEST(MoneyInWordsTest, WritesAmountsWithTheirWordForms)
{
    struct Case
    {
        const char *amount;
        CurrencyWords currency;
        const char *expected;
    };
    const Case cases[] = {
        {"0", roubles(), "Ноль рублей 00 копеек"},
        {"0.50", roubles(), "Ноль рублей 50 копеек"},
        {"1.01", roubles(), "Один рубль 01 копейка"},
        {"2.02", roubles(), "Два рубля 02 копейки"},
        {"12", roubles(), "Двенадцать рублей 00 копеек"},
        {"21", roubles(), "Двадцать один рубль 00 копеек"},
        {"22.22", roubles(), "Двадцать два рубля 22 копейки"},
        {"111.11", roubles(), "Сто одиннадцать рублей 11 копеек"},
        {"-21", roubles(), "Двадцать один рубль 00 копеек"},
        // thousands are feminine, whatever the currency
        {"1000", roubles(), "Одна тысяча рублей 00 копеек"},
        {"2000", roubles(), "Две тысячи рублей 00 копеек"},
        {"11000", roubles(), "Одиннадцать тысяч рублей 00 копеек"},
        {"1001001", roubles(), "Один миллион одна тысяча один рубль 00 копеек"},
        {"2000000", roubles(), "Два миллиона рублей 00 копеек"},
        {"1234567.89", roubles(),
         "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек"},
        {"3000000000", roubles(), "Три миллиарда рублей 00 копеек"},
        {"5000000000000", roubles(), "Пять триллионов рублей 00 копеек"},
        {"922337203685477.5807", roubles(),
         "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три миллиона шестьсот "
         "восемьдесят пять тысяч четыреста семьдесят семь рублей 58 копеек"},
        {"-922337203685477.5808", roubles(),
         "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три миллиона шестьсот "
         "восемьдесят пять тысяч четыреста семьдесят семь рублей 58 копеек"},
        // the units take the currency's gender
        {"1", hryvnias(), "Одна гривна 00 копеек"},
        {"2", hryvnias(), "Две гривны 00 копеек"},
        {"21", hryvnias(), "Двадцать одна гривна 00 копеек"},
        {"5", hryvnias(), "Пять гривен 00 копеек"},
        {"1", neuterUnits(), "Одно песо"},
        {"2", neuterUnits(), "Два песо"},
        {"1001", neuterUnits(), "Одна тысяча одно песо"},
        // fractional digits: as many as the currency has, rounded half up to them
        {"5", roubles(0), "Пять рублей"},
        {"5.5", roubles(1), "Пять рублей 5 копеек"},
        {"1.005", roubles(3), "Один рубль 005 копеек"},
        {"1.0001", roubles(4), "Один рубль 0001 копейка"},
        {"1.0022", roubles(4), "Один рубль 0022 копейки"},
        {"1.25", roubles(6), "Один рубль 250000 копеек"},
        {"1", roubles(5), "Один рубль 00 копеек"},
        {"0.125", roubles(), "Ноль рублей 13 копеек"},
        {"12.995", roubles(), "Тринадцать рублей 00 копеек"},
        {"0.96", roubles(0), "Один рубль"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MoneyInWords(Money::fromString(u(c.amount)), c.currency), u(c.expected)) << c.amount;
}

TEST(MoneyInWordsTest, CurrencyWithoutWordsLeavesNoGaps)
{
    EXPECT_EQ(MoneyInWords(Money::fromString(u("25")), CurrencyWords()), u("Двадцать пять"));
}

} // namespace
