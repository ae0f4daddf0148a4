#include "reports/MoneyInWords.h"

#include <QStringList>
#include <array>
#include <cstdint>

namespace zxf {

namespace {

constexpr std::uint64_t kScale = 10000; // Money counts ten-thousandths
constexpr std::uint64_t kLimitUnits = 999'999'999'999'999ULL;

enum Gender { Masculine = 0, Feminine = 1, Neuter = 2 };

// The word of a number 1..19 in the given gender; empty for 0.
QString smallNumber(int n, int gender)
{
    static const std::array<const char *, 20> words = {
        "",           "один",        "два",        "три",          "четыре",
        "пять",       "шесть",       "семь",       "восемь",       "девять",
        "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
        "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    if (n == 1 && gender == Feminine)
        return QStringLiteral("одна");
    if (n == 1 && gender == Neuter)
        return QStringLiteral("одно");
    if (n == 2 && gender == Feminine)
        return QStringLiteral("две");
    return QString::fromUtf8(words[std::size_t(n)]);
}

// The number 0..19 that chooses the word form after a number 0..999: its last two digits
// from 10 to 19, else its last digit.
int lastNumber(int n)
{
    const int twoDigits = n % 100;
    return twoDigits / 10 == 1 ? twoDigits : twoDigits % 10;
}

// One of three forms: after 1, after 2 to 4, after anything else.
const QString &formAfter(int last, const QString &one, const QString &few, const QString &many)
{
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

// The words of a number 0..999 (nothing for 0).
void appendTriad(QStringList &parts, int n, int gender)
{
    static const std::array<const char *, 10> hundreds = {"",        "сто",      "двести",  "триста",    "четыреста",
                                                          "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};
    static const std::array<const char *, 10> tens = {
        "", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
    if (n >= 100)
        parts << QString::fromUtf8(hundreds[std::size_t(n / 100)]);
    const int rest = n % 100;
    if (rest >= 20) {
        parts << QString::fromUtf8(tens[std::size_t(rest / 10)]);
        if (rest % 10 != 0)
            parts << smallNumber(rest % 10, gender);
    } else if (rest > 0) {
        parts << smallNumber(rest, gender);
    }
}

struct Scale
{
    std::uint64_t size;
    int gender;
    const char *one;
    const char *few;
    const char *many;
};

// The whole units in words, followed by the currency unit in its form.
void appendWholePart(QStringList &parts, std::uint64_t units, const CurrencyWords &words)
{
    static const std::array<Scale, 4> scales = {{
        {1'000'000'000'000ULL, Masculine, "триллион", "триллиона", "триллионов"},
        {1'000'000'000ULL, Masculine, "миллиард", "миллиарда", "миллиардов"},
        {1'000'000ULL, Masculine, "миллион", "миллиона", "миллионов"},
        {1'000ULL, Feminine, "тысяча", "тысячи", "тысяч"},
    }};
    const qsizetype wordsBefore = parts.size();
    for (const Scale &scale : scales) {
        const int group = int(units / scale.size % 1000);
        if (group == 0)
            continue;
        appendTriad(parts, group, scale.gender);
        const QString one = QString::fromUtf8(scale.one);
        const QString few = QString::fromUtf8(scale.few);
        const QString many = QString::fromUtf8(scale.many);
        parts << formAfter(lastNumber(group), one, few, many);
    }
    const int group = int(units % 1000);
    appendTriad(parts, group, words.Gender);
    if (parts.size() == wordsBefore)
        parts << QStringLiteral("ноль");
    parts << formAfter(lastNumber(group), words.Nominative, words.Genitive, words.GenitivePlural);
}

std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

QString MoneyInWords(Money amount, const CurrencyWords &words)
{
    const std::int64_t raw = amount.raw();
    // The magnitude in unsigned arithmetic: the most negative count has no positive twin.
    std::uint64_t magnitude = raw < 0 ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    if (magnitude / kScale > kLimitUnits)
        return {};
    const int digits = std::max(words.Dec, 0);
    // Fewer fractional digits than Money holds: the amount is rounded half up to them first,
    // so that 12,995 with two digits reads thirteen units 00, never twelve units 100.
    if (digits < 4) {
        const std::uint64_t step = powerOfTen(4 - digits);
        magnitude = (magnitude + step / 2) / step * step;
    }
    const std::uint64_t units = magnitude / kScale;
    QStringList parts;
    appendWholePart(parts, units, words);
    if (digits > 0) {
        const std::uint64_t fraction = magnitude % kScale;
        const std::uint64_t shown =
            digits <= 4 ? fraction / powerOfTen(4 - digits) : fraction * powerOfTen(std::min(digits, 18) - 4);
        const int width = digits <= 4 ? digits : 2; // leading zeros up to the currency's digits
        parts << QStringLiteral("%1").arg(shown, width, 10, QLatin1Char('0'));
        parts << formAfter(lastNumber(int(shown % 1000)), words.DecNominative, words.DecGenitive,
                           words.DecGenitivePlural);
    }
    parts.removeAll(QString());
    QString text = parts.join(QLatin1Char(' ')).trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace zxf
