/*
 * Fills the condensed reply from text by key lookups, reading each news summary only inside its
 * own section so that its grp, last_id and last_title keys stay apart.
 */
#include "signalis/ResponseAPP_DTO.h"

#include "signalis/JsonTextTools.h"

namespace zxf {

namespace {

// A missing key, or a value that is not a base-10 integer, becomes 0.
qint32 IntValue(const QString &text, const char *key)
{
    bool ok = false;
    const qint32 value = JsonValue(text, QLatin1String(key)).toInt(&ok, 10);
    return ok ? value : 0;
}

QString TextValue(const QString &text, const char *key)
{
    return JsonValue(text, QLatin1String(key));
}

TNewsSummaryDTO ReadSummary(const QString &text, const char *sectionName)
{
    const QString section = ExtractSection(text, QLatin1String(sectionName));
    TNewsSummaryDTO summary;
    // Only the compact form "new_message":true sets the flag; letter case does not matter, because
    // the section is lowered first.
    summary.new_message = section.toLower().contains(QLatin1String("\"new_message\":true"));
    summary.grp = IntValue(section, "grp");
    summary.last_id = IntValue(section, "last_id");
    summary.last_title = TextValue(section, "last_title");
    return summary;
}

} // namespace

void TResponseAPP_DTO::FromJSON(const QString &text)
{
    user_data.vpnStatusParam = TextValue(text, "vpnStatusParam");
    user_data.hardNews = TextValue(text, "hardNews");
    user_data.timerInterval = IntValue(text, "timerInterval");
    // "user_data" comes first and has none of these keys, so they are found in "update_info".
    update_info.Id = IntValue(text, "Id");
    update_info.version = TextValue(text, "version");
    update_info.text = TextValue(text, "text");
    update_info.url = TextValue(text, "url");
    general_info = ReadSummary(text, "general_info");
    personal_info = ReadSummary(text, "personal_info");
}

} // namespace zxf
