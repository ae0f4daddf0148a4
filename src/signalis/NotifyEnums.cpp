/*
 * Translates the notification enumerations to and from the names used in JSON, by position in two
 * name tables whose order must match the enumerators' ordinals.
 */
#include "signalis/NotifyEnums.h"

#include <array>

namespace zxf {

namespace {

constexpr std::array<const char *, 6> RequestEventNames = {
    "teNone", "teUpdateInfoView", "teGeneralInfoView", "tePersonalInfoView", "teOpenSession",
    "teCloseSession"};
constexpr std::array<const char *, 3> FeedBackNames = {"tfNone", "tfUpdate", "tfQuestion"};

// A value past the end of the table falls back to the first name: ordinal 9 of TTypeOfRequestEvent
// gives "teNone".
template <typename Enum, std::size_t N>
QString NameOf(Enum value, const std::array<const char *, N> &names)
{
    const auto index = static_cast<std::size_t>(value);
    return QLatin1String(index < N ? names[index] : names[0]);
}

// A linear scan where the first case-insensitive match wins, so "TFQUESTION" yields tfQuestion,
// ordinal 2.
template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const QString &name, const std::array<const char *, N> &names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

QString EnumName(TTypeOfRequestEvent value) { return NameOf(value, RequestEventNames); }
QString EnumName(TTypeOfFeedBack value) { return NameOf(value, FeedBackNames); }

std::optional<TTypeOfRequestEvent> RequestEventFromName(const QString &name)
{
    return ValueOf<TTypeOfRequestEvent>(name, RequestEventNames);
}

std::optional<TTypeOfFeedBack> FeedBackFromName(const QString &name)
{
    return ValueOf<TTypeOfFeedBack>(name, FeedBackNames);
}

} // namespace zxf
