#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zxf {

// Ordinals are fixed: they cross the library boundary as one byte.
enum class TTypeOfRequestEvent : std::uint8_t {
    teNone,
    teUpdateInfoView,
    teGeneralInfoView,
    tePersonalInfoView,
    teOpenSession,
    teCloseSession
};

enum class TTypeOfFeedBack : std::uint8_t { tfNone, tfUpdate, tfQuestion };

enum class TTypeOfNews : std::uint8_t { tnGeneral, tnPersonal };

// In JSON the enumerations always travel as their names; a value outside the list is
// written as the first name.
QString EnumName(TTypeOfRequestEvent value);
QString EnumName(TTypeOfFeedBack value);
// Names are matched without regard to letter case; none for an unknown name.
std::optional<TTypeOfRequestEvent> RequestEventFromName(const QString &name);
std::optional<TTypeOfFeedBack> FeedBackFromName(const QString &name);

} // namespace zxf
